// lectern-pack: the publisher's tool. Inspects manifests and book executables.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "uBook.h"

namespace {

using namespace lectern;

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char* const kUsage =
    "usage: lectern-pack COMMAND ARGS\n"
    "  toc FILE    the contents: page number, depth, ID and title, one page a line\n"
    "  info FILE   the book's title, author, mail address and information\n";

// Failures that name the file they concern.
struct FileError {
    std::string file;
    std::string reason;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw FileError{path, "cannot open the file"};
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad())
        throw FileError{path, "cannot read the file"};
    return s.str();
}

void LoadBook(const std::string& path, TBook& book) {
    const std::string bytes = ReadFile(path);
    try {
        book.LoadFromBytes(bytes);
    } catch (const std::exception& e) {
        throw FileError{path, e.what()};
    }
}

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

int Depth(const TPage* page) {
    int depth = 0;
    for (const TPage* p = page->Parent; p; p = p->Parent)
        ++depth;
    return depth;
}

int CmdToc(const std::string& file) {
    TBook book;
    LoadBook(file, book);
    int number = 0;
    for (const TPage* page = &book; page; page = page->NextPage(), ++number)
        std::cout << number << '\t' << Depth(page) << '\t' << page->ID << '\t'
                  << page->Title << '\n';
    return 0;
}

int CmdInfo(const std::string& file) {
    TBook book;
    LoadBook(file, book);
    std::cout << "Title: " << EscapeLine(book.Title) << '\n'
              << "Author: " << EscapeLine(book.Author) << '\n'
              << "AuthorMail: " << EscapeLine(book.AuthorMail) << '\n'
              << "Info: " << EscapeLine(book.Info) << '\n';
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cerr << kUsage;
        return args.empty() ? kExitUsage : 0;
    }
    const std::string& cmd = args[0];
    try {
        if ((cmd == "toc" || cmd == "info") && args.size() == 2)
            return cmd == "toc" ? CmdToc(args[1]) : CmdInfo(args[1]);
    } catch (const FileError& e) {
        std::cerr << "lectern-pack: " << e.file << ": " << e.reason << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        std::cerr << "lectern-pack: " << e.what() << '\n';
        return kExitFailure;
    }
    std::cerr << kUsage;
    return kExitUsage;
}
