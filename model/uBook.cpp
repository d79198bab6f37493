/*
 * Reads a book manifest into a TBook. libxml2 parses the bytes with network access off, and the
 * first parser error is captured for the message. Root attributes then fill the book's details,
 * and nested Part elements become a tree of child pages. The callback reaches a FirstError record
 * through the parser context's _private field, so that field must be set before parsing starts.
 * The root's Version decides whether Info elements, Base64 text passed through Cp1251ToUtf8, are
 * read, and every manifest failure surfaces as ManifestError.
 */
#include "uBook.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <memory>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include "CodePage.h"
#include "uCommon.h"

namespace lectern {

namespace {

// These deleters let unique_ptr release the document and the context with libxml2's own free
// functions on every exit, throws included.
struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct CtxtFree {
    void operator()(xmlParserCtxt* c) const { xmlFreeParserCtxt(c); }
};

// The qualified name, as a DOM reports it: "prefix:local" or "local".
std::string NodeName(const xmlNode* node) {
    std::string name = reinterpret_cast<const char*>(node->name);
    if (node->ns && node->ns->prefix)
        name = std::string(reinterpret_cast<const char*>(node->ns->prefix)) + ":" + name;
    return name;
}

bool HasAttribute(const xmlNode* node, const char* name) {
    return xmlHasProp(node, reinterpret_cast<const xmlChar*>(name)) != nullptr;
}

// An absent attribute reads as empty text.
std::string Attribute(const xmlNode* node, const char* name) {
    // xmlGetProp returns a copy that the caller owns, so it is copied into a std::string and
    // released with xmlFree.
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    if (!value)
        return {};
    std::string s = reinterpret_cast<const char*>(value);
    xmlFree(value);
    return s;
}

// The text of an element that holds a single text node (or nothing at all).
std::string ElementText(const xmlNode* node) {
    const xmlNode* child = node->children;
    if (!child)
        return {};
    // A second child fails, and so does a child other than text or CDATA, such as a comment or
    // nested element. An element with no children reads as empty.
    if (child->next || (child->type != XML_TEXT_NODE && child->type != XML_CDATA_SECTION_NODE))
        throw ManifestError("manifest: line " + std::to_string(xmlGetLineNo(node)) +
                            ": element <" + NodeName(node) +
                            "> does not contain a single text node");
    return child->content ? reinterpret_cast<const char*>(child->content) : "";
}

// The first error the parser reports: later ones are mostly its consequences.
struct FirstError {
    bool set = false;
    int line = 0;
    int column = 0;
    std::string message;
};

// libxml2 calls this for each structured error with the context as data, because LoadFromBytes
// sets userData to it. Warnings (levels below XML_ERR_ERROR) and every error after the first are
// ignored.
void CaptureFirstError(void* data, xmlErrorPtr error) {
    auto* ctxt = static_cast<xmlParserCtxtPtr>(data);
    auto* first = ctxt ? static_cast<FirstError*>(ctxt->_private) : nullptr;
    if (!first || first->set || !error || error->level < XML_ERR_ERROR)
        return;
    first->set = true;
    first->line = error->line;
    // For parser errors, int2 carries the column.
    first->column = error->int2;
    first->message = error->message ? error->message : "";
    // Trailing newlines and spaces are trimmed so the text fits inside the one-line message built
    // by LoadFromBytes.
    while (!first->message.empty() &&
           (first->message.back() == '\n' || first->message.back() == ' '))
        first->message.pop_back();
}

int ParseVersion(const std::string& text) {
    // Whole decimal number with an optional sign, as the conversion of a Pascal-era
    // manifest writer accepts it; surrounding blanks are not allowed.
    const char* begin = text.c_str();
    char* end = nullptr;
    // The first character must be a digit, or a sign followed by a digit, which rejects leading
    // blanks that strtol would skip. For example, "+7" gives 7, while " 7" and "-" fail.
    bool ok = !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) ||
                                ((text[0] == '-' || text[0] == '+') && text.size() > 1 &&
                                 std::isdigit(static_cast<unsigned char>(text[1]))));
    long value = 0;
    if (ok) {
        errno = 0;
        value = std::strtol(begin, &end, 10);
        // end must reach the terminator, so "7x" fails. ERANGE fails too, as does a value outside
        // int, such as "3000000000" where long is 64-bit.
        ok = errno == 0 && *end == '\0' && value >= INT_MIN && value <= INT_MAX;
    }
    if (!ok)
        throw ManifestError("manifest: Version \"" + text + "\" is not a whole number");
    return static_cast<int>(value);
}

class Reader {
public:
    Reader(TBook& book, int version) : book_(book), version_(version) {}

    // Recurses over element children only. Each Part becomes a child page of page with its Title
    // and ID, where an absent ID gets a random one through AssignID, and the Part's own Parts go
    // below it. Names are compared with their prefix, so only unprefixed Part and Info match, and
    // any other element is ignored.
    void ReadParts(const xmlNode* element, TPage& page) {
        for (const xmlNode* child = element->children; child; child = child->next) {
            if (child->type != XML_ELEMENT_NODE)
                continue;
            const std::string name = NodeName(child);
            if (name == "Part") {
                TPage* sub = page.AddPage(Attribute(child, "Title"), Attribute(child, "ID"));
                if (child->children)
                    ReadParts(child, *sub);
            } else if (version_ == 1 && name == "Info") {
                // This runs only in version 1. A later Info replaces an earlier one, and a
                // malformed one throws after the pages before it were added.
                book_.Info = Cp1251ToUtf8(Base64Decode(ElementText(child)));
            }
        }
    }

private:
    TBook& book_;
    int version_;
};

} // namespace

// A fresh book has a fixed default title and a random ID.
TBook::TBook() {
    Title = "Новая книга";
    AssignID("");
}

void TBook::LoadFromStream(std::istream& stream) {
    std::string bytes{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    if (stream.bad())
        throw ManifestError("manifest: cannot read the stream");
    LoadFromBytes(bytes);
}

void TBook::LoadFromBytes(std::string_view manifest) {
    std::unique_ptr<xmlParserCtxt, CtxtFree> ctxt(xmlNewParserCtxt());
    if (!ctxt)
        throw std::bad_alloc();
    FirstError first;
    // The callback finds first through _private, and setting userData makes libxml2 hand the
    // context itself to the callback as data. Both must be in place before parsing.
    ctxt->_private = &first;
    ctxt->userData = ctxt.get();
    ctxt->sax->serror = CaptureFirstError;
    // No network, no external DTDs or entities: a manifest must not reach outside itself.
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    // xmlCtxtReadMemory takes an int length, so larger input is refused rather than cut short by
    // the cast.
    if (manifest.size() > static_cast<std::size_t>(INT_MAX))
        throw ManifestError("manifest: too large");
    std::unique_ptr<xmlDoc, DocFree> doc(xmlCtxtReadMemory(
        ctxt.get(), manifest.data(), static_cast<int>(manifest.size()), "manifest", nullptr,
        options));
    // A document can come back despite errors, so a captured error or a cleared wellFormed flag
    // also fails. Up to here nothing in the book has changed.
    if (!doc || !ctxt->wellFormed || first.set) {
        std::string message = "manifest is not well-formed XML";
        if (first.set)
            message += ": line " + std::to_string(first.line) + ", column " +
                       std::to_string(first.column) + ": " + first.message;
        throw ManifestError(message);
    }
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    if (!root)
        throw ManifestError("manifest has no root element");

    // Without a Version attribute the version is 0, so Info is skipped. The root attributes are
    // assigned before the parts, so an error among the parts leaves them and the pages read before
    // it.
    const int version = HasAttribute(root, "Version") ? ParseVersion(Attribute(root, "Version")) : 0;
    Title = Attribute(root, "Title");
    Author = Attribute(root, "Author");
    AuthorMail = Attribute(root, "AuthorMail");
    AssignID(Attribute(root, "ID"));
    Reader(*this, version).ReadParts(root, *this);
}

} // namespace lectern
