#include "framework/Encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

TEST(Encoding, EveryCodePageByteRoundTrips)
{
    std::string s_all;
    for (int i = 1; i < 256; ++i)
        s_all += static_cast<char>(i);
    const auto back = Utf8ToCp1252(Cp1252ToUtf8(s_all));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, s_all);
}

TEST(Encoding, KnownCharacters)
{
    EXPECT_EQ(Cp1252ToUtf8("\x80"), "\xE2\x82\xAC"); // euro sign
    EXPECT_EQ(Cp1252ToUtf8("\xE9"), "\xC3\xA9");     // e acute
    EXPECT_EQ(Utf8ToCp1252("\xE2\x80\x9C" "a\xE2\x80\x9D"), std::optional<std::string>("\x93" "a\x94"));
}

TEST(Encoding, Utf16UnitsAreTheCodePointsOfUtf8)
{
    EXPECT_EQ(Cp1252ToUtf16("A\x80\xE9\x81"), std::u16string(u"A\u20AC\u00E9\u0081"));
    // Every byte gives one unit, the code point its UTF-8 form spells.
    for (int i = 1; i < 256; ++i) {
        const std::string s_byte(1, static_cast<char>(i));
        const std::u16string s_wide = Cp1252ToUtf16(s_byte);
        ASSERT_EQ(s_wide.size(), 1u) << i;
        const std::string s_utf8 = Cp1252ToUtf8(s_byte);
        char32_t u = static_cast<unsigned char>(s_utf8[0]);
        if (s_utf8.size() == 2)
            u = ((u & 0x1F) << 6) | (s_utf8[1] & 0x3F);
        else if (s_utf8.size() == 3)
            u = ((u & 0x0F) << 12) | ((s_utf8[1] & 0x3F) << 6) | (s_utf8[2] & 0x3F);
        EXPECT_EQ(static_cast<char32_t>(s_wide[0]), u) << i;
    }
}

TEST(Encoding, RefusesWhatTheCodePageCannotHold)
{
    std::string s_bad;
    EXPECT_FALSE(Utf8ToCp1252("ok \xE2\x88\x9E", &s_bad)); // infinity sign
    EXPECT_EQ(s_bad, "\xE2\x88\x9E");
    EXPECT_FALSE(Utf8ToCp1252("\xC3", &s_bad));            // cut short
    EXPECT_FALSE(Utf8ToCp1252("\xFF", &s_bad));            // not UTF-8
}

TEST(Encoding, ARefusedCharacterIsNamedAsItShowsWithItsCode)
{
    struct Case {
        std::string sBad;
        std::string sNamed;
    };
    const Case a_cases[] = {
        {"\xD0\xA1", "the character \"\xD0\xA1\" (U+0421)"},           // Cyrillic capital Es
        {"\xE4\xB8\xAD", "the character \"\xE4\xB8\xAD\" (U+4E2D)"},   // a CJK ideograph
        {"\xF0\x9F\x8E\xB5", "the character \"\xF0\x9F\x8E\xB5\" (U+1F3B5)"}, // an emoji
        {"\xC2\x80", "the invisible character U+0080"},                 // a C1 control
        {"\xE2\x80\x8B", "the invisible character U+200B"},             // zero-width space
        {"\xE2\x80\xAE", "the invisible character U+202E"},             // right-to-left override
        {"an invalid byte", "an invalid byte"},
        {"an incomplete character", "an incomplete character"},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(DescribeCharacter(c.sBad), c.sNamed);
    // What Utf8ToCp1252 names is what is described.
    std::string s_bad;
    ASSERT_FALSE(Utf8ToCp1252("Caf\xC3\xA9 \xD0\xA5\xD0\xBE\xD1\x80", &s_bad));
    EXPECT_EQ(DescribeCharacter(s_bad), "the character \"\xD0\xA5\" (U+0425)");
}

// A path's bytes as a window shows them: UTF-8 kept, every other byte the
// replacement character (a name in Latin-1 from an old archive; a broken,
// overlong or surrogate sequence).
TEST(Encoding, AFileNameShowsWithEachByteThatIsNoUtf8Replaced)
{
    const std::string s_fffd = "\xEF\xBF\xBD";
    const std::pair<std::string, std::string> a_cases[] = {
        {"/home/ann/plain.eve", "/home/ann/plain.eve"},
        {"/tmp/M\xC3\xBCller \xE2\x98\x83 \xF0\x9F\x8E\xB5.eve", "/tmp/M\xC3\xBCller \xE2\x98\x83 \xF0\x9F\x8E\xB5.eve"},
        {"/tmp/M\xFCller.eve", "/tmp/M" + s_fffd + "ller.eve"},
        {"\xE9t\xE9", s_fffd + "t" + s_fffd},
        {"a\xC3", "a" + s_fffd},
        {"\xC0\xAF", s_fffd + s_fffd},
        {"\xED\xA0\x80", s_fffd + s_fffd + s_fffd},
        {"\xF4\x90\x80\x80", s_fffd + s_fffd + s_fffd + s_fffd},
        {"", ""},
    };
    for (const auto& [s_bytes, s_shown] : a_cases)
        EXPECT_EQ(Utf8Shown(s_bytes), s_shown) << s_bytes;
}

TEST(Encoding, TextForACodePageWindowMarksWhatItCannotHold)
{
    EXPECT_EQ(Utf8ToCp1252Shown("Caf\xC3\xA9 \xE2\x82\xAC 5"), "Caf\xE9 \x80 5");
    EXPECT_EQ(Utf8ToCp1252Shown("\"\xD0\xA1\" (U+0421)"), "\"?\" (U+0421)");
    EXPECT_EQ(Utf8ToCp1252Shown("a\xF0\x9F\x8E\xB5" "b\xFF" "c\xE2\x82"), "a?b?c?");
}

} // namespace
