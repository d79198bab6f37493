/*
 * Checks BuildScrambleKey, Scramble and the hidden-string codec. The key must be stable, 88 Base64
 * characters, and dependent on what the string held before. Scramble with true must undo Scramble
 * with false for any bytes and length. DecodeHiddenString must read back what EncodeHiddenString
 * made.
 */
#include <gtest/gtest.h>

#include <random>

#include "uCommon.h"

using namespace lectern;

namespace {
// Builds the key into an empty string.
std::string Key() {
    std::string k;
    BuildScrambleKey(k);
    return k;
}
} // namespace

TEST(Scramble, KeyIsStableBase64) {
    const std::string key = Key();
    EXPECT_EQ(key.size(), 88u);
    EXPECT_EQ(key, Key());
    EXPECT_EQ(key.find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
              std::string::npos);
    // A string that already holds text still comes back with 88 characters but a different key, so
    // its content takes part in the result.
    std::string prefixed = "x";
    BuildScrambleKey(prefixed);
    EXPECT_EQ(prefixed.size(), 88u);  // 66 bytes still make 22 groups
    EXPECT_NE(prefixed, key);
}

TEST(Scramble, ZeroBytesGiveTheKeyRotatedByOne) {
    const std::string key = Key();
    // Scrambling 88 zero bytes forward returns the key rotated left by one character.
    EXPECT_EQ(Scramble(std::string(88, '\0'), false), key.substr(1) + key.substr(0, 1));
}

TEST(Scramble, SubtractUndoesAdd) {
    EXPECT_EQ(Scramble("", false), "");
    EXPECT_EQ(Scramble("", true), "");
    std::mt19937 rng(7);
    // 87, 88 and 89 sit on either side of the key's length; the fixed seed makes the data
    // repeatable, and the first and last bytes are forced to 0x00 and 0xFF.
    for (std::size_t n : {1u, 87u, 88u, 89u, 300u}) {
        std::string data(n, '\0');
        for (auto& c : data)
            c = static_cast<char>(rng());
        data[0] = '\0';
        data[n - 1] = '\xFF';
        const std::string scrambled = Scramble(data, false);
        EXPECT_EQ(scrambled.size(), n);
        EXPECT_EQ(Scramble(scrambled, true), data) << n;
    }
}

TEST(HiddenString, ReadsBackWhatWasMade) {
    for (const char* text : {"", "Автор книги", "Строка состояния: «кавычки», № 5 — тире"}) {
        const auto hidden = EncodeHiddenString(text);
        ASSERT_TRUE(hidden.has_value());
        EXPECT_EQ(DecodeHiddenString(*hidden), text);
    }
    // Text the encoder cannot represent gives nullopt rather than a lossy string.
    EXPECT_FALSE(EncodeHiddenString("漢字").has_value());
    EXPECT_EQ(DecodeHiddenString(""), "");
    EXPECT_EQ(EncodeHiddenString(std::string(85, 'a'))->size(), 116u);
}
