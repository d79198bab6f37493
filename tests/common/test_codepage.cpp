#include <gtest/gtest.h>

#include "CodePage.h"
#include "TextCase.h"

using namespace lectern;

TEST(CodePage, ConvertsWindows1251BothWays) {
    const std::string cp = "\xCA\xED\xE8\xE3\xE0 \xAB\xB8\xBB \xB9";  // Книга «ё» №
    EXPECT_EQ(Cp1251ToUtf8(cp), "Книга «ё» №");
    EXPECT_EQ(Utf8ToCp1251("Книга «ё» №"), cp);
    EXPECT_EQ(Cp1251ToUtf8("ascii"), "ascii");
    EXPECT_EQ(Utf8ToCp1251(""), "");
}

TEST(CodePage, RefusesWhatWindows1251CannotHold) {
    EXPECT_FALSE(Utf8ToCp1251("日本").has_value());
    EXPECT_FALSE(Utf8ToCp1251("\xFF\xFE").has_value());
}

TEST(TextCase, LowersRussianAndLatin) {
    EXPECT_EQ(LowerRussian("ПРИВЕТ, Мир! ЁЖ ABC"), "привет, мир! ёж abc");
    EXPECT_EQ(LowerRussian("{ABCDEF01-2345}"), "{abcdef01-2345}");
    // Characters whose full mapping differs from the simple one take the full rules.
    EXPECT_EQ(LowerRussian("İ"), "i\xCC\x87");
    EXPECT_EQ(LowerRussian("ΟΔΟΣ"), "οδος");
    EXPECT_EQ(LowerRussian("ÀÉ «Ж» ǅ 𐐀"), "àé «ж» ǆ 𐐨");
    // Malformed text does not throw.
    EXPECT_FALSE(LowerRussian("\xD0").empty());
}
