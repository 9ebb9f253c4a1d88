/*
 * Helpers that editing sheets use for typed input. They convert typed UTF-8 to the stored code
 * page and report any character it cannot hold. They also read a digits-only number without
 * overflow, check whether a box still shows its page's value, and build the range message.
 */
#include "sheets/SheetRules.h"

#include "framework/Encoding.h"
#include "framework/MessageBox.h"

#include <cctype>

std::optional<std::string> AcceptTypedText(const std::string& s_utf8)
{
    std::string s_bad;
    std::optional<std::string> s_text = Utf8ToCp1252(s_utf8, &s_bad);
    if (!s_text)
        TellUnkeepableCharacter(s_bad);
    return s_text;
}

// Example with u_max 100: "  12345 " is trimmed, then reads 1, 12, 123. Because 123 exceeds 100,
// the rest is still checked for digits but no longer added, so 123 is returned. An empty or blank
// text, or one with a sign such as "+5", gives nothing.
std::optional<std::uint64_t> ReadBoxNumber(const std::string& s_text, std::uint64_t u_max)
{
    std::size_t i_begin = 0;
    std::size_t i_end = s_text.size();
    while (i_begin < i_end && std::isspace(static_cast<unsigned char>(s_text[i_begin])))
        ++i_begin;
    while (i_end > i_begin && std::isspace(static_cast<unsigned char>(s_text[i_end - 1])))
        --i_end;
    if (i_begin == i_end)
        return std::nullopt;
    std::uint64_t u_read = 0;
    for (std::size_t i = i_begin; i < i_end; ++i) {
        const char c = s_text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        if (u_read <= u_max)
            u_read = u_read * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return u_read;
}

// The comparison is exact: " 7" and "07" do not count as showing 7.
bool BoxShows(const std::string& s_text, std::uint64_t u_shown) { return s_text == std::to_string(u_shown); }

std::string BoxRangeMessage(std::uint64_t u_min, std::uint64_t u_max)
{
    return "Please enter an integer between " + std::to_string(u_min) + " and " + std::to_string(u_max) + ".";
}
