/*
 * Turns HTML bytes into the text a reader sees of the body. SniffCharset picks the declared
 * charset from the head. ExtractBodyText either converts Windows-1251 itself by table or leaves
 * decoding to libxml2, then runs libxml2's HTML parser in SAX mode. The OnStart, OnEnd and OnText
 * callbacks reach a SaxState through the context's _private field, skip everything inside hidden
 * elements by counting depth, and feed TextBuilder, which collapses white space and turns block,
 * break and cell edges into CR LF or a tab. Classify maps a tag name to bit flags, so one element
 * can be both block and preformatted.
 */
#include "HtmlParser.h"

#include "CodePage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>
#include <libxml/parserInternals.h>

namespace lectern {

namespace {

// Lower-cases byte by byte; each byte is cast to unsigned char first because tolower accepts only
// such values or EOF.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Flags are combined with | in Classify: "pre" gets kBlock|kPre (2|8 = 10) and "textarea" gets
// kHidden|kPre (1|8 = 9).
enum Kind : unsigned { kHidden = 1, kBlock = 2, kCell = 4, kPre = 8, kBreak = 16 };

// Returns the flags for a tag name, or 0 for a name not in the table (such as "span" or "a"),
// whose text then simply passes through. The lookup is case-sensitive.
unsigned Classify(const char* name) {
    // Built once, on the first call, by an immediately invoked lambda; the string_view keys point
    // at string literals, which live for the whole program.
    static const std::unordered_map<std::string_view, unsigned> kinds = [] {
        std::unordered_map<std::string_view, unsigned> m;
        // Elements whose content is never shown.
        for (const char* h : {"head", "script", "style", "noscript", "template", "title", "iframe",
                              "object", "select", "option", "textarea"})
            m[h] |= kHidden;
        for (const char* b : {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ul", "ol", "li", "dl",
                              "dt", "dd", "table", "tr", "caption", "thead", "tbody", "tfoot",
                              "blockquote", "pre", "address", "center", "form", "fieldset", "legend",
                              "hr", "section", "article", "header", "footer", "nav", "aside", "main",
                              "figure", "figcaption", "body", "html", "menu", "dir", "listing", "xmp",
                              "plaintext", "details", "summary"})
            m[b] |= kBlock;
        // Cells get no kBlock, so a cell starts no new line and only asks for a tab gap.
        m["td"] |= kCell;
        m["th"] |= kCell;
        for (const char* p : {"pre", "listing", "xmp", "plaintext", "textarea"})
            m[p] |= kPre;
        m["br"] |= kBreak;
        return m;
    }();
    const auto it = kinds.find(name);
    return it == kinds.end() ? 0 : it->second;
}

// Builds the text: collapses white space and turns block edges into single line breaks.
class TextBuilder {
public:
    // Appends one text chunk. Outside pre, a run of blanks only sets space_, and Flush writes a
    // single space just before the next visible byte, so "  a \n b " gives "a b" (no leading space
    // because out_ was empty). Inside pre every byte is kept except CR, and LF becomes CR LF.
    void Text(std::string_view s, bool pre) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            // 0xC2 0xA0 is the UTF-8 form of U+00A0; both bytes must sit in this chunk to be
            // recognised.
            const bool nbsp = c == 0xC2 && i + 1 < s.size() &&
                              static_cast<unsigned char>(s[i + 1]) == 0xA0;
            if (nbsp) {
                // A no-break space shows as a space and does not collapse.
                Flush();
                out_ += ' ';
                ++i;
                continue;
            }
            // Example: "a\r\nb" inside pre stays "a\r\nb", because the CR is dropped and the LF is
            // rewritten as CR LF.
            if (pre) {
                if (c == '\r')
                    continue;
                if (c == '\n') {
                    Flush();
                    out_ += "\r\n";
                    continue;
                }
                Flush();
                out_ += static_cast<char>(c);
                continue;
            }
            // Only these ASCII blanks collapse; every other byte, including each byte of a UTF-8
            // sequence, is copied after a Flush.
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                space_ = true;
                continue;
            }
            Flush();
            out_ += static_cast<char>(c);
        }
    }

    // Asks Flush for a CR LF before the next visible text, so consecutive edges such as </p><div>
    // give one line break. A block at the very start, while out_ is empty, gives none. It also
    // drops a pending space.
    void Break() {
        // A line break where there is text and none yet.
        space_ = false;
        pendingBreak_ = !out_.empty();
    }

    // Used for br: writes CR LF at once and drops any pending break, so <br><br> gives two line
    // breaks, unlike consecutive block edges.
    void LineBreak() {
        space_ = false;
        pendingBreak_ = false;
        out_ += "\r\n";
    }

    // Asks for a tab only when the cell follows text on the same line. For <tr><td>a<td>b, the
    // first td comes after the row's pending break and gets no tab, while the second gives "a\tb".
    void CellGap() {
        if (!out_.empty() && !pendingBreak_ && !EndsWithBreak())
            gap_ = true;
        space_ = false;
    }

    // Trims trailing blanks, CR and LF, then moves out_ away, leaving it moved-from, so it is
    // called once, after parsing.
    std::string Take() {
        while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\r' || out_.back() == '\n' ||
                                 out_.back() == '\t'))
            out_.pop_back();
        return std::move(out_);
    }

private:
    // True when the next text would start a new line.
    bool EndsWithBreak() const { return out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "\r\n") == 0; }

    // Writes what the pending state asks for before a visible byte, with priority break, then tab,
    // then space; each branch clears the weaker requests, so a break swallows a pending gap or
    // space. Spaces are stripped before a CR LF, and a space is never written at the start of out_
    // or after a space, tab or line break.
    void Flush() {
        if (pendingBreak_) {
            if (!EndsWithBreak()) {
                while (!out_.empty() && out_.back() == ' ')
                    out_.pop_back();
                out_ += "\r\n";
            }
            pendingBreak_ = false;
            gap_ = false;
            space_ = false;
        } else if (gap_) {
            out_ += '\t';
            gap_ = false;
            space_ = false;
        } else if (space_) {
            if (!out_.empty() && out_.back() != ' ' && !EndsWithBreak() && out_.back() != '\t')
                out_ += ' ';
            space_ = false;
        }
    }

    std::string out_;
    // A collapsible blank was seen since the last visible byte.
    bool space_ = false;
    // A block edge asked for CR LF before the next text.
    bool pendingBreak_ = false;
    // A table cell asked for a tab before the next text.
    bool gap_ = false;
};

// Discards libxml2's error messages; ExtractBodyText installs it.
void Silent(void*, const char*, ...) {}

// Where needle (lower case) stands in text at or after from, ignoring the case of ASCII.
std::size_t FindNoCase(std::string_view text, std::string_view needle, std::size_t from) {
    // Lower-cases each text byte and compares it with the needle byte as given, so the needle must
    // already be lower case; a from past the end is clamped and gives npos. Example:
    // FindNoCase("<HEAD></Head>", "</head", 0) gives 6.
    const auto it = std::search(text.begin() + static_cast<std::ptrdiff_t>(std::min(from, text.size())),
                                text.end(), needle.begin(), needle.end(), [](char a, char b) {
                                    return std::tolower(static_cast<unsigned char>(a)) == b;
                                });
    return it == text.end() ? std::string_view::npos : static_cast<std::size_t>(it - text.begin());
}

// Deleter for unique_ptr: frees any document the context holds, then the context itself.
struct CtxtFree {
    void operator()(htmlParserCtxt* c) const {
        if (c->myDoc)
            xmlFreeDoc(c->myDoc);
        htmlFreeParserCtxt(c);
    }
};

// Receives the parser's events; no document tree is built.
struct SaxState {
    TextBuilder builder;
    int hidden = 0;  // depth inside elements whose content is not shown
    // Depth inside preformatted elements; text is kept verbatim while it is above 0.
    int pre = 0;
};

// Turns a null name into "", for which Classify returns 0.
const char* Name(const xmlChar* name) { return name ? reinterpret_cast<const char*>(name) : ""; }

// userData is set to the context, so ctx is the parser context and _private holds the SaxState.
// Inside a hidden element, every start tag of any kind only deepens hidden, so OnEnd can unwind by
// count alone. Attributes are ignored.
void OnStart(void* ctx, const xmlChar* tag, const xmlChar**) {
    auto* s = static_cast<SaxState*>(static_cast<htmlParserCtxtPtr>(ctx)->_private);
    const unsigned kind = Classify(Name(tag));
    if (s->hidden > 0 || (kind & kHidden)) {
        ++s->hidden;
        return;
    }
    // Checked in this order, so a tag acts on only the first of kBreak, kBlock and kCell it
    // carries.
    if (kind & kBreak)
        s->builder.LineBreak();
    else if (kind & kBlock)
        s->builder.Break();
    else if (kind & kCell)
        s->builder.CellGap();
    if (kind & kPre)
        ++s->pre;
}

// While hidden, each end tag undoes one start; otherwise a block end asks for a break so that text
// after </p> starts a new line. The pre > 0 guard keeps a stray end tag from driving the count
// negative.
void OnEnd(void* ctx, const xmlChar* tag) {
    auto* s = static_cast<SaxState*>(static_cast<htmlParserCtxtPtr>(ctx)->_private);
    if (s->hidden > 0) {
        --s->hidden;
        return;
    }
    const unsigned kind = Classify(Name(tag));
    if (kind & kBlock)
        s->builder.Break();
    if ((kind & kPre) && s->pre > 0)
        --s->pre;
}

// Text, ignorable white space and CDATA all arrive here; hidden content and empty chunks are
// dropped.
void OnText(void* ctx, const xmlChar* text, int length) {
    auto* s = static_cast<SaxState*>(static_cast<htmlParserCtxtPtr>(ctx)->_private);
    if (s->hidden > 0 || length <= 0)
        return;
    s->builder.Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)),
                    s->pre > 0);
}

// Windows-1251 to UTF-8 by table: the common case, and much faster than a converter.
const std::array<std::string, 128>& Cp1251Table() {
    // table[i] holds the UTF-8 form of byte 0x80 + i, each byte converted on its own by
    // Cp1251ToUtf8, once per program.
    static const std::array<std::string, 128> table = [] {
        std::array<std::string, 128> t;
        for (int i = 0; i < 128; ++i)
            t[static_cast<std::size_t>(i)] = Cp1251ToUtf8(std::string(1, static_cast<char>(0x80 + i)));
        return t;
    }();
    return table;
}

// Bytes below 0x80 are copied; the others are replaced from the table, so byte 0xCA uses
// table[0x4A]. Reserving one and a half times the input is only a first guess, and the string
// grows as needed.
std::string Cp1251Bytes(std::string_view bytes) {
    const auto& table = Cp1251Table();
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    for (char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out += c;
        else
            out += table[b - 0x80];
    }
    return out;
}

} // namespace

// Returns the value of the first "charset=" found in a meta tag. For <meta
// http-equiv="Content-Type" content="text/html; CHARSET=UTF-8">, the tag is lower-cased, "charset"
// is found, blanks up to '=' are skipped, and the run of letters, digits, '-', '_', ':' and '.'
// gives "utf-8". A meta whose first "charset" is not followed by '=' is passed over.
std::string SniffCharset(std::string_view html) {
    // Only the head counts; a page that never closes it is looked at in its first part.
    std::string_view head = html.substr(0, std::min<std::size_t>(html.size(), 16384));
    auto find = [&](std::string_view needle, std::size_t from) { return FindNoCase(head, needle, from); };
    if (const auto end = find("</head", 0); end != std::string_view::npos)
        head = head.substr(0, end);
    // pos + 5 steps past the "<meta" just found.
    for (std::size_t pos = find("<meta", 0); pos != std::string_view::npos; pos = find("<meta", pos + 5)) {
        const auto close = head.find('>', pos);
        // A meta with no '>' runs to the end of the head view.
        const std::string tag = Lower(head.substr(pos, close == std::string_view::npos ? head.size() - pos : close - pos));
        const auto cs = tag.find("charset");
        if (cs == std::string::npos)
            continue;
        // 7 is the length of "charset".
        std::size_t i = cs + 7;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n'))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        // Skips an opening quote; the closing quote ends the value because quotes are not among
        // the allowed characters.
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '"' || tag[i] == '\''))
            ++i;
        std::size_t j = i;
        while (j < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == '-' ||
                                  tag[j] == '_' || tag[j] == ':' || tag[j] == '.'))
            ++j;
        // A value with none of the allowed characters moves on to the next meta.
        if (j > i)
            return tag.substr(i, j - i);
    }
    // The fallback when no meta declares a charset.
    return "windows-1251";
}

// Returns an empty string for empty input or for input longer than INT_MAX, because libxml2 takes
// the length as an int.
std::string ExtractBodyText(std::string_view html) {
    if (html.empty() || html.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    // A page's faults are not the reader's business: libxml2 would print some of them (bad
    // bytes for the declared charset) on stderr.
    xmlSetGenericErrorFunc(nullptr, Silent);
    std::string charset = SniffCharset(html);
    // libxml2 knows Windows-1251 through iconv; a name it does not know falls back to it.
    if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(charset.c_str()))
        xmlCharEncCloseFunc(handler);
    else
        charset = "windows-1251";
    // The declared charset decides; the document's own hint must not switch it midway.
    int options = HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING |
                  HTML_PARSE_NONET | HTML_PARSE_IGNORE_ENC |
                  XML_PARSE_HUGE;  // word processors nest deeply
    // Only the body is shown: the head (with a word processor's long style sheet) need not
    // be parsed. It is skipped when the page closes its head before opening its body.
    std::string_view input = html;
    // The search for "<body" starts at the end of the head, so a match inside the head is never
    // used; without both marks the whole page is parsed.
    if (const auto headEnd = FindNoCase(html, "</head", 0); headEnd != std::string_view::npos)
        if (const auto body = FindNoCase(html, "<body", headEnd); body != std::string_view::npos)
            input = html.substr(body);
    std::string utf8;
    // Windows-1251, under either name, is converted here by table, and the parser is then told the
    // input is UTF-8.
    if (charset == "windows-1251" || charset == "cp1251") {
        utf8 = Cp1251Bytes(input);
        input = utf8;
        charset = "UTF-8";
    }
    // Conversion can enlarge the input (a byte of 0x80 or above can become several UTF-8 bytes),
    // so the int limit is checked again.
    if (input.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    // CtxtFree releases the context on every return path.
    std::unique_ptr<htmlParserCtxt, CtxtFree> ctxt(
        htmlCreateMemoryParserCtxt(input.data(), static_cast<int>(input.size())));
    if (!ctxt)
        return {};
    // Zero-initialised, so every callback not set below is null; copying it over *ctxt->sax
    // replaces the whole default handler, and the parser reports only these events.
    htmlSAXHandler sax{};
    sax.startElement = OnStart;
    sax.endElement = OnEnd;
    sax.characters = OnText;
    // Ignorable white space is still routed to OnText, so blanks between tags act as separators
    // and pre keeps them.
    sax.ignorableWhitespace = OnText;
    sax.cdataBlock = OnText;
    *ctxt->sax = sax;
    // The state lives on the stack because the parse below runs to completion before the function
    // returns.
    SaxState state;
    ctxt->_private = &state;
    // userData becomes the ctx argument of every callback, which is how the callbacks find
    // _private.
    ctxt->userData = ctxt.get();
    // Options are set before the encoding switch and the parse.
    htmlCtxtUseOptions(ctxt.get(), options);
    if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(charset.c_str()))
        xmlSwitchToEncoding(ctxt.get(), handler);
    // The parse result is not checked; with recovery on, a damaged page still yields whatever text
    // was reported.
    htmlParseDocument(ctxt.get());
    return state.builder.Take();
}

} // namespace lectern
