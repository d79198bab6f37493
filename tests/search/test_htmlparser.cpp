/*
 * Tests the HTML text extractor used for search. ExtractBodyText decodes a page with the charset
 * that SniffCharset finds in its head, falling back to Windows-1251. It drops head and script-like
 * content, collapses white space and turns blocks, cells and line breaks into CRLF and tab
 * separators. Page builds test pages that declare Windows-1251, and Cp supplies the bytes for that
 * encoding. Further cases check deep nesting, broken markup, stray bytes and that nothing is
 * written to stderr.
 */
#include <gtest/gtest.h>

#include "CodePage.h"
#include "HtmlParser.h"

using namespace lectern;

namespace {
std::string Page(const std::string& body, const std::string& head = "") {
    // Every page built here declares Windows-1251 in its head.
    return "<html><head><meta http-equiv=Content-Type content=\"text/html; charset=windows-1251\">" +
           head + "</head><body>" + body + "</body></html>";
}
// Dereferences the conversion result without checking it, so it is only used on text that
// Windows-1251 can represent.
std::string Cp(const std::string& utf8) { return *Utf8ToCp1251(utf8); }
} // namespace

TEST(HtmlParser, DisplayedText) {
    const struct {
        const char* name;
        std::string html;
        std::string text;
    } cases[] = {
        {"paragraphs are lines", Page("<p>one</p><p>two</p>"), "one\r\ntwo"},
        {"white space collapses", Page("<p>  a \r\n\t b  </p>"), "a b"},
        {"inline elements join", Page("<p>a<b>b</b><i>c</i> d</p>"), "abc d"},
        {"no-break space is a space", Page("<p>a&nbsp;&nbsp;b</p>"), "a  b"},
        {"entities decode", Page("<p>&lt;&amp;&gt; &laquo;x&raquo; &#1046;</p>"), "<&> «x» Ж"},
        {"br breaks a line", Page("<p>a<br>b</p>"), "a\r\nb"},
        {"head, script, style, noscript and template are left out",
         Page("<script>s()</script><style>p{}</style><noscript>n</noscript><template>t</template><p>x</p>",
              "<title>T</title><style>q{}</style>"),
         "x"},
        {"no white space before the first text", Page("\r\n  <div>\r\n <p> first</p></div>"), "first"},
        {"headings and lists are blocks", Page("<h1>H</h1><ul><li>a</li><li>b</li></ul>"), "H\r\na\r\nb"},
        {"cells are separated", Page("<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>"),
         "a\tb\r\nc"},
        {"pre keeps its spaces", Page("<pre>a  b\nc</pre>"), "a  b\r\nc"},
        {"Windows-1251 bytes", Page(Cp("<p>Привет, мир</p>")), "Привет, мир"},
        {"empty", "", ""},
        {"no body", "<p>loose</p>", "loose"},
        {"a body tag inside a head script is not the body",
         "<html><head><script>document.write('<body>hidden')</script></head><BODY><p>shown</p></body></html>",
         "shown"},
        {"no head close", "<html><head><title>t</title><body><p>b</p></body></html>", "b"},
    };
    // Output lines are separated by CRLF and table cells by a tab.
    for (const auto& c : cases)
        EXPECT_EQ(ExtractBodyText(c.html), c.text) << c.name;
}

TEST(HtmlParser, CharsetFromTheHead) {
    EXPECT_EQ(SniffCharset(Page("")), "windows-1251");
    EXPECT_EQ(SniffCharset("<html><head><meta charset=\"UTF-8\"></head>"), "utf-8");
    EXPECT_EQ(SniffCharset("<head><META HTTP-EQUIV='Content-Type' CONTENT='text/html; charset=koi8-r'>"), "koi8-r");
    EXPECT_EQ(SniffCharset("<p>no head</p>"), "windows-1251");
    // A meta tag in the body is ignored, so the default applies.
    EXPECT_EQ(SniffCharset("<head></head><body><meta charset=utf-8>"), "windows-1251");
    // A non-ASCII byte before the declaration must not change how the page decodes.
    const std::string koi = "<html><head><title>\xF0\xD2\xC9</title><meta charset=koi8-r></head><body>\xF0\xD2\xC9\xD7\xC5\xD4</body></html>";
    // A non-ASCII title placed before the meta tag does not stop the later declaration from being
    // used for the body.
    EXPECT_EQ(ExtractBodyText(koi), "Привет");
    const std::string utf8 = "<html><head><meta charset=\"utf-8\"></head><body>Привет</body></html>";
    EXPECT_EQ(ExtractBodyText(utf8), "Привет");
    // An unknown charset falls back to Windows-1251.
    EXPECT_EQ(ExtractBodyText("<head><meta charset=x-unknown></head><body>" + Cp("Ток") + "</body>"), "Ток");
}

TEST(HtmlParser, SurvivesDeepAndBrokenMarkup) {
    std::string deep;
    // A thousand unclosed divs check that deep nesting is handled and its text still comes out.
    for (int i = 0; i < 1000; ++i)
        deep += "<div>";
    deep += "x";
    EXPECT_EQ(ExtractBodyText(Page(deep)), "x");
    EXPECT_EQ(ExtractBodyText(Page("<p>a<b>b</p>c</i></table>")), "ab\r\nc");
    // The explicit length keeps the leading NUL bytes, which a C string would cut off.
    EXPECT_EQ(ExtractBodyText(std::string("\0\0<p>\xFF", 6)).size() <= 4, true);
    // Bytes that the declared charset cannot hold print nothing.
    testing::internal::CaptureStderr();
    // The length 69 is given explicitly so that the embedded NUL byte and the text after it stay
    // in the input.
    ExtractBodyText(std::string("<html><head><meta charset=euc-jp></head><body>a\xFF\xFE\x00..1 b</body></html>", 69));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}
