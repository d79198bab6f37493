/*
 * Table tests of Base64Encode, Base64Decode and HtmlEscape. Each case holds an input and the
 * expected output, and the input or a case name is streamed into any failure message.
 */
#include <gtest/gtest.h>

#include "uCommon.h"

using namespace lectern;

namespace {
std::string Bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}
} // namespace

// One input byte gives two characters plus "==", two bytes give three plus "=", and three give
// four with no padding.
TEST(Base64Encode, PadsShortGroups) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"M", "TQ=="},
        {"Ma", "TWE="},
        {"Man", "TWFu"},
        {"Many", "TWFueQ=="},
        {Bytes({0xFF, 0xFE, 0x00}), "//4A"},
        {"any carnal pleasure.", "YW55IGNhcm5hbCBwbGVhc3VyZS4="},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Encode(c.in), c.out) << c.in;
}

// Dropping 0 to 7 leading bytes gives lengths 256 down to 249, which cover every remainder modulo
// 3, while byte values from 8 up stay in every input.
TEST(Base64, RoundTripsEveryByteValue) {
    std::string all;
    for (int i = 0; i < 256; ++i)
        all += static_cast<char>(i);
    for (std::size_t n = 0; n < 8; ++n)
        EXPECT_EQ(Base64Decode(Base64Encode(all.substr(n))), all.substr(n));
}

// Characters outside the alphabet are skipped, an incomplete trailing group yields nothing, and
// decoding ends after the first group that holds a pad.
TEST(Base64Decode, LenientRules) {
    const struct {
        const char* name;
        std::string in, out;
    } cases[] = {
        {"empty", "", ""},
        {"only foreign characters", " \r\n-_\x80\xFF\t", ""},
        {"spaces and CR LF anywhere", " T W\r\nFu\r\neQ =\t=", "Many"},
        {"dash and underscore are skipped, not URL-safe digits", "TW-Fu_", "Man"},
        {"unpadded single byte gives nothing", "TQ", ""},
        {"unpadded four bytes gives the first three", "TWFueQ", "Man"},
        {"stops after the first padded group", "TQ==TWFu", "M"},
        {"stops at a single pad too", "TWE=TWFu", "Ma"},
        {"pad first in a group", "=AAA", Bytes({0xFC, 0x00, 0x00})},
        {"pad second in a group", "A=AA", Bytes({0xFF, 0xF0, 0x00})},
        {"all pads", "====", Bytes({0xFF})},
        {"pad in the third place ends after one byte", "AA=A", Bytes({0x00})},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Base64Decode(c.in), c.out) << c.name;
}

// Only a CR LF pair becomes <br />; a lone CR or LF stays, so "\r\r\n\n" keeps its first CR and
// its last LF.
TEST(HtmlEscape, ReplacesTheNinePatterns) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"<&>", "&lt;&amp;&gt;"},
        {"&lt;", "&amp;lt;"},
        {"one\r\ntwo", "one<br />two"},
        {"one\ntwo\rthree", "one\ntwo\rthree"},
        {"\r\r\n\n", "\r<br />\n"},
        {"say \"hi\" it's", "say &quot;hi&quot; it's"},
        {"«Книга» ® ©", "&laquo;Книга&raquo; &reg; &copy;"},
        {"plain текст", "plain текст"},
        // Other characters that share the lead byte stay as they are.
        {"\xC2\xA0\xC2\xA7", "\xC2\xA0\xC2\xA7"},
        {"\xC2", "\xC2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HtmlEscape(c.in), c.out) << c.in;
}
