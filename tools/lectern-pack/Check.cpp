/*
 * Lists, one string per finding, whatever would keep a book from working, without stopping at the
 * first one. It starts from the problems met while loading. It then parses the manifest, and a
 * parse failure becomes a finding rather than an exception. A bare manifest ends there. For other
 * sources it compares RT_HTML page entries with the manifest's page count in both directions, and
 * scans each page for a charset declaration and for package references that lead nowhere. For
 * resource files it also measures the hidden strings. Where formats every location to suit the
 * source kind.
 */
#include "Check.h"

#include <filesystem>
#include <regex>
#include <set>

#include "ContentAccess.h"
#include "uBook.h"

namespace fs = std::filesystem;

namespace lectern::pack {

namespace {

// A folder gives a file path such as "book/pages/PAGE3.html"; other kinds give "book.exe:
// RT_HTML/PAGE3".
std::string Where(const BookSource& src, const std::string& origin) {
    if (src.kind == SourceKind::Folder)
        return (fs::path(src.path) / origin).string();
    return src.path + ": " + origin;
}

// The part of a reference after the package's own prefix: "/RT_HTML/PAGE3" or
// "res://…/RT_RCDATA/IMG2" give ("RT_HTML", "PAGE3") and ("RT_RCDATA", "IMG2").
bool PackageReference(const std::string& url, std::string& type, std::string& name) {
    // Only upper-case RT_HTML or RT_RCDATA, at the start or after a slash, followed by a final
    // name segment, counts. Web and mail links are excluded first.
    static const std::regex re(R"((?:^|/)(RT_HTML|RT_RCDATA)/([^/?#]+)$)");
    std::smatch m;
    if (url.rfind("http:", 0) == 0 || url.rfind("https:", 0) == 0 ||
        url.rfind("mailto:", 0) == 0 || !std::regex_search(url, m, re))
        return false;
    type = m[1];
    name = m[2];
    return true;
}

} // namespace

std::vector<std::string> CheckBook(const BookSource& src) {
    // Starts from the problems LoadSource already recorded, such as book.ini strings that could
    // not be encoded.
    std::vector<std::string> findings = src.problems;
    const std::string manifestWhere =
        src.kind == SourceKind::Folder ? Where(src, "manifest.xml") : Where(src, "RT_RCDATA/MANIFEST");

    TBook book;
    bool haveBook = false;
    // A FileError from Manifest itself (no MANIFEST entry) keeps its own file; parse errors are
    // placed at the manifest's location.
    try {
        book.LoadFromBytes(src.Manifest());
        haveBook = true;
    } catch (const FileError& e) {
        findings.push_back(e.file + ": " + e.reason);
    } catch (const std::exception& e) {
        findings.push_back(manifestWhere + ": " + e.what());
    }
    // A bare manifest has no pages or resources to check.
    if (src.kind == SourceKind::Manifest)
        return findings;

    // The book object is page 0, so a manifest with two sections below the book counts 3.
    int pageCount = 0;
    if (haveBook)
        for (const TPage* p = &book; p; p = p->NextPage())
            ++pageCount;

    // Pages the package holds, by number.
    std::set<int> pages;
    for (const auto& e : src.entries) {
        if (e.type.isNumber || e.name.isNumber)
            continue;
        std::string type = e.type.text, name = e.name.text;
        // Names are upper-cased so that a lower-case "page3" in a resource file is checked like
        // PAGE3.
        for (auto* s : {&type, &name})
            for (char& c : *s)
                c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (type != "RT_HTML")
            continue;
        const auto n = PageNumberFromAddress("/RT_HTML/" + name);
        // The round trip through the number keeps only names written exactly as PAGE plus
        // to_string(n); PAGE007 is reported.
        if (n && "PAGE" + std::to_string(*n) == name)
            pages.insert(*n);
        else
            findings.push_back(Where(src, src.Origin(e)) + ": not a page entry name (PAGE<n>)");
    }
    if (haveBook) {
        // Every page number from 0 to pageCount-1 needs an entry; the message names the file or
        // entry the publisher must add.
        for (int n = 0; n < pageCount; ++n)
            if (!pages.count(n))
                findings.push_back(Where(src, src.kind == SourceKind::Folder
                                                  ? "pages/PAGE" + std::to_string(n) + ".html"
                                                  : "RT_HTML/PAGE" + std::to_string(n)) +
                                   ": missing: the manifest has " + std::to_string(pageCount) +
                                   " pages");
        // The other direction: page entries the manifest never reaches.
        for (int n : pages)
            if (n >= pageCount)
                findings.push_back(Where(src, src.Origin(*src.Find("RT_HTML", PageResourceName(n)))) +
                                   ": no section of the manifest has page number " +
                                   std::to_string(n) + " (it has " + std::to_string(pageCount) +
                                   " pages)");
    }

    // Matches src, href, background or data attributes in any case, with double-quoted,
    // single-quoted or bare values.
    static const std::regex attr(
        R"re(\b(?:src|href|background|data)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re",
        std::regex::icase);
    static const std::regex charset(R"(<meta\b[^>]*charset\s*=)", std::regex::icase);
    for (int n : pages) {
        const ResourceEntry* e = src.Find("RT_HTML", PageResourceName(n));
        const std::string where = Where(src, src.Origin(*e));
        const std::string html(e->data);
        // Only text before the first "</head" is searched for the charset; a page without one is
        // searched whole.
        const auto headEnd = html.find("</head");
        const std::string head = html.substr(0, headEnd == std::string::npos ? html.size() : headEnd);
        if (!std::regex_search(head, charset))
            findings.push_back(where + ": no charset declaration in the head");
        // Each distinct URL is reported at most once per page.
        std::set<std::string> reported;
        for (std::sregex_iterator it(html.begin(), html.end(), attr), end; it != end; ++it) {
            const std::string url = (*it)[1].matched   ? (*it)[1].str()
                                    : (*it)[2].matched ? (*it)[2].str()
                                                       : (*it)[3].str();
            std::string type, name;
            if (!PackageReference(url, type, name) || !reported.insert(url).second)
                continue;
            const auto number = PageNumberFromAddress("/RT_HTML/" + name);
            const bool isPage = number && (type == "RT_HTML" || type == "rt_html");
            // A page link is judged by its number against the manifest, not by entry lookup, so
            // links past the last page are named as such.
            if (isPage && haveBook && (*number < 0 || *number >= pageCount))
                findings.push_back(where + ": link to page number " + std::to_string(*number) +
                                   ", which does not exist");
            else if (!src.Find(type, name))
                findings.push_back(where + ": refers to " + url + ", which the package lacks");
        }
    }

    if (src.kind == SourceKind::Resources)
        for (int id : {0, 1}) {
            // The large limit lets an overlong string be read in full, so its length can be
            // compared with the 255 characters that are read.
            const std::string text = src.resources->LoadString(static_cast<unsigned>(id), 100000);
            if (text.size() > 255)
                findings.push_back(Where(src, "string " + std::to_string(id)) + ": hidden string of " +
                                   std::to_string(text.size()) + " characters, at most 255 are read");
        }
    return findings;
}

} // namespace lectern::pack
