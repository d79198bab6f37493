#include "HtmlParser.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <memory>
#include <vector>

#include <libxml/HTMLparser.h>
#include <libxml/encoding.h>

namespace lectern {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Elements whose content is never shown.
bool IsHidden(const char* name) {
    static const char* const hidden[] = {"head", "script", "style", "noscript", "template",
                                         "title", "iframe", "object", "select", "option", "textarea"};
    for (const char* h : hidden)
        if (std::strcmp(name, h) == 0)
            return true;
    return false;
}

bool IsBlock(const char* name) {
    static const char* const blocks[] = {
        "p",       "div",     "h1",     "h2",       "h3",     "h4",      "h5",    "h6",
        "ul",      "ol",      "li",     "dl",       "dt",     "dd",      "table", "tr",
        "caption", "thead",   "tbody",  "tfoot",    "blockquote", "pre", "address", "center",
        "form",    "fieldset", "legend", "hr",      "section", "article", "header", "footer",
        "nav",     "aside",   "main",   "figure",   "figcaption", "body", "html",  "menu",
        "dir",     "listing", "xmp",    "plaintext", "details", "summary"};
    for (const char* b : blocks)
        if (std::strcmp(name, b) == 0)
            return true;
    return false;
}

bool IsCell(const char* name) { return std::strcmp(name, "td") == 0 || std::strcmp(name, "th") == 0; }

bool IsPre(const char* name) {
    return std::strcmp(name, "pre") == 0 || std::strcmp(name, "listing") == 0 ||
           std::strcmp(name, "xmp") == 0 || std::strcmp(name, "plaintext") == 0 ||
           std::strcmp(name, "textarea") == 0;
}

// Builds the text: collapses white space and turns block edges into single line breaks.
class TextBuilder {
public:
    void Text(std::string_view s, bool pre) {
        for (std::size_t i = 0; i < s.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(s[i]);
            const bool nbsp = c == 0xC2 && i + 1 < s.size() &&
                              static_cast<unsigned char>(s[i + 1]) == 0xA0;
            if (nbsp) {
                // A no-break space shows as a space and does not collapse.
                Flush();
                out_ += ' ';
                ++i;
                continue;
            }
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
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f') {
                space_ = true;
                continue;
            }
            Flush();
            out_ += static_cast<char>(c);
        }
    }

    void Break() {
        // A line break where there is text and none yet.
        space_ = false;
        pendingBreak_ = !out_.empty();
    }

    void LineBreak() {
        space_ = false;
        pendingBreak_ = false;
        out_ += "\r\n";
    }

    void CellGap() {
        if (!out_.empty() && !pendingBreak_ && !EndsWithBreak())
            gap_ = true;
        space_ = false;
    }

    std::string Take() {
        while (!out_.empty() && (out_.back() == ' ' || out_.back() == '\r' || out_.back() == '\n' ||
                                 out_.back() == '\t'))
            out_.pop_back();
        return std::move(out_);
    }

private:
    bool EndsWithBreak() const { return out_.size() >= 2 && out_.compare(out_.size() - 2, 2, "\r\n") == 0; }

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
    bool space_ = false;
    bool pendingBreak_ = false;
    bool gap_ = false;
};

void Walk(const xmlNode* root, TextBuilder& b) {
    // Iterative walk: a page may nest deeply.
    struct Frame {
        const xmlNode* node;
        bool pre;
    };
    std::vector<std::pair<Frame, bool>> stack;  // (frame, leaving)
    stack.push_back({{root, false}, false});
    while (!stack.empty()) {
        auto [frame, leaving] = stack.back();
        stack.pop_back();
        const xmlNode* n = frame.node;
        if (n->type == XML_TEXT_NODE || n->type == XML_CDATA_SECTION_NODE) {
            if (n->content)
                b.Text(reinterpret_cast<const char*>(n->content), frame.pre);
            continue;
        }
        if (n->type != XML_ELEMENT_NODE && n->type != XML_DOCUMENT_NODE &&
            n->type != XML_HTML_DOCUMENT_NODE)
            continue;
        const char* name = n->name ? reinterpret_cast<const char*>(n->name) : "";
        const bool element = n->type == XML_ELEMENT_NODE;
        if (leaving) {
            if (element && IsBlock(name))
                b.Break();
            continue;
        }
        if (element) {
            if (IsHidden(name))
                continue;
            if (std::strcmp(name, "br") == 0) {
                b.LineBreak();
                continue;
            }
            if (IsBlock(name))
                b.Break();
            else if (IsCell(name))
                b.CellGap();
        }
        stack.push_back({frame, true});
        const bool pre = frame.pre || (element && IsPre(name));
        std::vector<const xmlNode*> children;
        for (const xmlNode* c = n->children; c; c = c->next)
            children.push_back(c);
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back({{*it, pre}, false});
    }
}

const xmlNode* FindBody(const xmlNode* n) {
    std::vector<const xmlNode*> stack{n};
    while (!stack.empty()) {
        const xmlNode* x = stack.back();
        stack.pop_back();
        if (x->type == XML_ELEMENT_NODE && x->name && std::strcmp(reinterpret_cast<const char*>(x->name), "body") == 0)
            return x;
        for (const xmlNode* c = x->children; c; c = c->next)
            stack.push_back(c);
    }
    return nullptr;
}

struct DocFree {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};

} // namespace

std::string SniffCharset(std::string_view html) {
    // Only the head counts; a page that never closes it is looked at in its first part.
    std::string head = Lower(html.substr(0, std::min<std::size_t>(html.size(), 16384)));
    const auto end = head.find("</head");
    if (end != std::string::npos)
        head.resize(end);
    std::size_t pos = 0;
    while ((pos = head.find("<meta", pos)) != std::string::npos) {
        const auto close = head.find('>', pos);
        const std::string tag = head.substr(pos, close == std::string::npos ? std::string::npos : close - pos);
        pos += 5;
        const auto cs = tag.find("charset");
        if (cs == std::string::npos)
            continue;
        std::size_t i = cs + 7;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '\t' || tag[i] == '\r' || tag[i] == '\n'))
            ++i;
        if (i >= tag.size() || tag[i] != '=')
            continue;
        ++i;
        while (i < tag.size() && (tag[i] == ' ' || tag[i] == '"' || tag[i] == '\''))
            ++i;
        std::size_t j = i;
        while (j < tag.size() && (std::isalnum(static_cast<unsigned char>(tag[j])) || tag[j] == '-' ||
                                  tag[j] == '_' || tag[j] == ':' || tag[j] == '.'))
            ++j;
        if (j > i)
            return tag.substr(i, j - i);
    }
    return "windows-1251";
}

std::string ExtractBodyText(std::string_view html) {
    if (html.empty() || html.size() > static_cast<std::size_t>(INT_MAX))
        return {};
    std::string charset = SniffCharset(html);
    // libxml2 knows Windows-1251 through iconv; a name it does not know falls back to it.
    if (xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(charset.c_str()))
        xmlCharEncCloseFunc(handler);
    else
        charset = "windows-1251";
    const int options =
        HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
        XML_PARSE_HUGE;  // word processors nest deeply
    std::unique_ptr<xmlDoc, DocFree> doc(htmlReadMemory(html.data(), static_cast<int>(html.size()),
                                                        nullptr, charset.c_str(), options));
    if (!doc)
        return {};
    const xmlNode* body = FindBody(reinterpret_cast<const xmlNode*>(doc.get()));
    TextBuilder b;
    Walk(body ? body : reinterpret_cast<const xmlNode*>(doc.get()), b);
    return b.Take();
}

} // namespace lectern
