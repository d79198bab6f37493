// lectern-pack: the publisher's tool. Makes book executables and inspects them.

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "BookSource.h"
#include "Check.h"
#include "ContentAccess.h"
#include "ResWriter.h"
#include "Search.h"
#include "uBook.h"

// Passed to posix_spawnp so the spawned tool inherits this process's environment.
extern char** environ;

namespace fs = std::filesystem;

namespace {

using namespace lectern;
using namespace lectern::pack;

// Exit 1 means a failure, a check with findings, or a search with no hits; 2 means bad usage.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: lectern-pack COMMAND ARGS\n"
    "  build SOURCE -o OUTPUT [--viewer VIEWER] [--copy-ext]\n"
    "              make a book executable from a book folder, a .res file or a Windows\n"
    "              executable that holds a book (an OUTPUT ending in .res gets the bare\n"
    "              package); --copy-ext copies the folder's ext/ (media) beside OUTPUT\n"
    "  list BOOK   every resource: type, name, language, size\n"
    "  toc FILE    page number, depth, ID and title of every page, in reading order\n"
    "  info FILE   title, author, mail address, information (and, for a book, the\n"
    "              hidden strings and the version label)\n"
    "  check SOURCE  whatever would break the book, one line a finding\n"
    "  search BOOK QUERY\n"
    "              the pages whose title or text holds QUERY: page number and title;\n"
    "              exit 0 with results, 1 with none\n"
    "FILE is a manifest, a book folder, a .res file or a book executable.\n";

// Caught in main, which prints the message and the usage text and exits with kExitUsage.
struct UsageError {
    std::string message;
};

// Keeps each field on one output line: a newline becomes the two characters \n, and a backslash is
// doubled so the escapes stay unambiguous.
std::string EscapeLine(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// Parse errors are rethrown as FileError naming manifest.xml for a folder, or the source path
// otherwise; a FileError from Manifest passes through unchanged.
void LoadBook(const BookSource& src, TBook& book) {
    const std::string_view manifest = src.Manifest();
    try {
        book.LoadFromBytes(manifest);
    } catch (const std::exception& e) {
        throw FileError{src.kind == SourceKind::Folder ? (fs::path(src.path) / "manifest.xml").string()
                                                        : src.path,
                        e.what()};
    }
}

// Counts ancestors, so the book is 0 and its direct sections are 1.
int Depth(const TPage* page) {
    int depth = 0;
    for (const TPage* p = page->Parent; p; p = p->Parent)
        ++depth;
    return depth;
}

int CmdToc(const std::string& file) {
    const BookSource src = LoadSource(file);
    TBook book;
    LoadBook(src, book);
    int number = 0;
    for (const TPage* page = &book; page; page = page->NextPage(), ++number)
        std::cout << number << '\t' << Depth(page) << '\t' << page->ID << '\t' << page->Title
                  << '\n';
    return 0;
}

// A bare manifest prints only the four manifest fields. A resource file adds its hidden strings
// and version label; a folder adds the same fields taken from book.ini.
int CmdInfo(const std::string& file) {
    const BookSource src = LoadSource(file);
    TBook book;
    LoadBook(src, book);
    std::cout << "Title: " << EscapeLine(book.Title) << '\n'
              << "Author: " << EscapeLine(book.Author) << '\n'
              << "AuthorMail: " << EscapeLine(book.AuthorMail) << '\n'
              << "Info: " << EscapeLine(book.Info) << '\n';
    if (src.kind == SourceKind::Resources) {
        const Package package(*src.resources, src.path);
        std::cout << "HiddenAuthor: " << EscapeLine(package.ReadHiddenString(0)) << '\n'
                  << "StatusText: " << EscapeLine(package.ReadHiddenString(1)) << '\n'
                  << "Version: " << GetVersionLabel(src.path) << '\n';
    } else if (src.kind == SourceKind::Folder) {
        // A folder without book.ini prints the three extra fields empty.
        const BookSettings s = src.settings.value_or(BookSettings{});
        std::cout << "HiddenAuthor: " << EscapeLine(s.author) << '\n'
                  << "StatusText: " << EscapeLine(s.statusText) << '\n'
                  << "Version: " << (s.hasVersion ? s.version.fileVersion + " beta" : "") << '\n';
    }
    return 0;
}

int CmdList(const std::string& file) {
    const BookSource src = LoadSource(file);
    if (src.kind == SourceKind::Manifest)
        throw FileError{file, "a manifest holds no resources"};
    for (const auto& e : src.entries) {
        std::ostringstream lang;
        lang << "0x" << std::hex << std::setw(4) << std::setfill('0') << e.language;
        std::cout << e.type.ToString() << '\t' << e.name.ToString() << '\t' << lang.str() << '\t'
                  << e.data.size() << '\n';
    }
    return 0;
}

// Runs argv[0], found through PATH, and waits for it. EINTR is retried. An abnormal end or a
// non-zero exit throws FileError naming the last argument, which for objcopy is the output.
void RunTool(const std::vector<std::string>& argv) {
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0)
        throw FileError{argv[0], std::string("cannot run: ") + std::strerror(rc)};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0)
        if (errno != EINTR)
            throw FileError{argv[0], std::strerror(errno)};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw FileError{argv.back(), argv[0] + " failed"};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    // Checked after close so that a failed final flush also counts as a write error.
    if (!f)
        throw FileError{path.string(), "cannot write"};
}

// The viewer is looked for beside this executable.
std::string DefaultViewer() {
    return (fs::path(ExecutablePath()).parent_path() / "lectern-viewer").string();
}

// Options may come in any order; the first argument without a dash is the source, and any further
// one is an error. Output is written under a hidden temporary name in the same folder and renamed
// into place, so OUTPUT is either complete or untouched.
int CmdBuild(const std::vector<std::string>& args) {
    std::string source, output, viewer;
    bool copyExt = false;
    for (std::size_t i = 1; i < args.size(); ++i) {
        if (args[i] == "--copy-ext")
            copyExt = true;
        else if (args[i] == "-o" && i + 1 < args.size())
            output = args[++i];
        else if (args[i] == "--viewer" && i + 1 < args.size())
            viewer = args[++i];
        else if (source.empty() && !args[i].empty() && args[i][0] != '-')
            source = args[i];
        else
            throw UsageError{"unexpected argument: " + args[i]};
    }
    if (source.empty() || output.empty())
        throw UsageError{"build needs SOURCE and -o OUTPUT"};
    const BookSource src = LoadSource(source);
    if (src.kind == SourceKind::Manifest)
        throw FileError{source, "a manifest alone is not a book: give the book folder"};
    // Only the first problem is shown; check lists them all.
    if (!src.problems.empty())
        throw FileError{source, src.problems.front()};
    // A book must at least open.
    TBook book;
    LoadBook(src, book);

    const std::string image = WriteRes(src.entries);
    const fs::path out = fs::absolute(output);
    // The temporary file sits in OUTPUT's own folder, so the final rename stays on one filesystem.
    const fs::path tmpOut = out.parent_path() / ("." + out.filename().string() + ".tmp");
    // The extension test is case-sensitive: "book.RES" gets a viewer attached.
    if (out.extension() == ".res") {
        // The bare package, for builds that attach it to an executable themselves.
        WriteBytes(tmpOut, image);
        fs::rename(tmpOut, out);
        return 0;
    }
    if (viewer.empty())
        viewer = DefaultViewer();
    if (!fs::exists(viewer))
        throw FileError{viewer, "no viewer here (give one with --viewer)"};
    if (ResourceFile::Open(viewer).Container() != ResourceContainer::Elf)
        throw FileError{viewer, "the viewer is not an ELF executable"};

    const fs::path tmpRes = out.parent_path() / ("." + out.filename().string() + ".res.tmp");
    try {
        WriteBytes(tmpRes, image);
        // objcopy drops any .rsrc section the viewer already has and adds one holding the packed
        // image, writing the result to the temporary output.
        RunTool({"objcopy", "--remove-section", ".rsrc", "--add-section",
                 ".rsrc=" + tmpRes.string(), "--set-section-flags", ".rsrc=readonly,noload",
                 viewer, tmpOut.string()});
        // rwxr-xr-x, so the book can be run.
        fs::permissions(tmpOut,
                        fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
        // Read back what was written: a book that cannot be opened must not leave here.
        if (ResourceFile::Open(tmpOut.string()).Entries().size() != src.entries.size())
            throw FileError{out.string(), "the written book does not read back"};
        fs::rename(tmpOut, out);
    } catch (...) {
        std::error_code ec;
        fs::remove(tmpRes, ec);
        fs::remove(tmpOut, ec);
        throw;
    }
    fs::remove(tmpRes);
    // --copy-ext only has an effect for folder sources that have an ext folder; otherwise it is
    // ignored.
    if (copyExt && src.kind == SourceKind::Folder && fs::is_directory(fs::path(source) / "ext")) {
        // Media are not packed: they travel in a folder beside the book.
        std::error_code ec;
        fs::copy(fs::path(source) / "ext", out.parent_path() / "ext",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        if (ec)
            throw FileError{(out.parent_path() / "ext").string(), "cannot copy the media: " + ec.message()};
    }
    return 0;
}

int CmdSearch(const std::string& file, const std::string& rawQuery) {
    // The query is checked before anything is loaded; e.g. " \t " normalizes to empty and gives
    // exit 2.
    const std::string query = NormalizeQuery(rawQuery);
    if (query.empty()) {
        std::cerr << "Введите ключевое слово для поиска.\n";
        return kExitUsage;
    }
    const BookSource src = LoadSource(file);
    // Searching reads page resources through a Package, which needs an opened resource file.
    if (src.kind != SourceKind::Resources)
        throw FileError{file, "search needs a book executable or a .res file"};
    TBook book;
    LoadBook(src, book);
    const Package package(*src.resources, src.path);
    BookSearch search(book, package);
    bool any = false;
    // Hits print in the order Run reports them; without a progress callback the search is not
    // stopped early.
    search.Run(query, [&](const SearchHit& hit) {
        std::cout << hit.pageNumber << '\t' << hit.title << '\n';
        any = true;
    });
    return any ? 0 : kExitFailure;
}

int CmdCheck(const std::string& source) {
    const BookSource src = LoadSource(source);
    const std::vector<std::string> findings = CheckBook(src);
    for (const auto& f : findings)
        std::cout << f << '\n';
    return findings.empty() ? 0 : kExitFailure;
}

} // namespace

// --help is honoured only as the first argument.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    try {
        if (args.empty())
            throw UsageError{"no command"};
        const std::string& cmd = args[0];
        if (cmd == "build")
            return CmdBuild(args);
        // search takes two arguments and build parses its own, so both are handled before the
        // two-argument rule that applies to every other command.
        if (cmd == "search") {
            if (args.size() != 3)
                throw UsageError{"search needs BOOK and QUERY"};
            return CmdSearch(args[1], args[2]);
        }
        if (args.size() != 2)
            throw UsageError{cmd + ": wrong number of arguments"};
        if (cmd == "toc")
            return CmdToc(args[1]);
        if (cmd == "info")
            return CmdInfo(args[1]);
        if (cmd == "list")
            return CmdList(args[1]);
        if (cmd == "check")
            return CmdCheck(args[1]);
        throw UsageError{"unknown command: " + cmd};
    } catch (const UsageError& e) {
        std::cerr << "lectern-pack: " << e.message << '\n' << kUsage;
        return kExitUsage;
    } catch (const FileError& e) {
        std::cerr << "lectern-pack: " << e.file << ": " << e.reason << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        std::cerr << "lectern-pack: " << e.what() << '\n';
        return kExitFailure;
    }
}
