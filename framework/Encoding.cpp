/*
 * Converts text between code page 1252 bytes and UTF-8 or UTF-16, and prepares text and refused
 * characters for a window. The conversions share a_high, the table for bytes 0x80 to 0x9F, the
 * only bytes this code does not map to the code point of their own value. Utf8ToCp1252, Utf8Shown
 * and DescribeCharacter each decode UTF-8 themselves, each with its own strictness. SequenceLength
 * lets Utf8ToCp1252Shown cut its input into single characters, which it passes one at a time to
 * Utf8ToCp1252.
 */
#include "framework/Encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace {

// Code points of bytes 0x80 to 0x9F; 0 where the code page leaves a hole.
const std::uint16_t a_high[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Appends u as UTF-8 in one to four bytes, chosen by its size; for example 0xE9 is below 0x800, so
// it becomes 0xC0|(0xE9>>6) = 0xC3, then 0x80|0x29 = 0xA9.
void PutUtf8(std::string& s, std::uint32_t u)
{
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | (u >> 6));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else if (u < 0x10000) {
        s += static_cast<char>(0xE0 | (u >> 12));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xF0 | (u >> 18));
        s += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
        s += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
}

} // namespace

std::string Cp1252ToUtf8(const std::string& s_cp1252)
{
    std::string s_out;
    // Each input byte yields at least one UTF-8 byte, so the input size is a lower bound worth
    // reserving.
    s_out.reserve(s_cp1252.size());
    for (const char c : s_cp1252) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u < 0xA0) {
            // The holes have no character; keep them as the C1 control of
            // the same number so nothing is lost.
            PutUtf8(s_out, a_high[u - 0x80] ? a_high[u - 0x80] : u);
        } else {
            PutUtf8(s_out, u);
        }
    }
    return s_out;
}

std::u16string Cp1252ToUtf16(const std::string& s_cp1252)
{
    std::u16string s_out;
    s_out.reserve(s_cp1252.size());
    for (const char c : s_cp1252) {
        const auto u = static_cast<unsigned char>(c);
        // Every table entry and every byte is below 0x10000, so each byte gives exactly one UTF-16
        // unit; a hole falls to the else branch and keeps its own number.
        if (u >= 0x80 && u < 0xA0 && a_high[u - 0x80])
            s_out += static_cast<char16_t>(a_high[u - 0x80]);
        else
            s_out += static_cast<char16_t>(u);
    }
    return s_out;
}

// Decodes one sequence at a time from its lead byte, then maps the code point back to a byte:
// directly below 0x80 and from 0xA0 to 0xFF, through a search of a_high otherwise. The first
// failure ends the whole conversion. For example "é" is C3 A9: the lead gives 0x03, the
// continuation adds 0x29, u = (0x03<<6)|0x29 = 0xE9, written as the byte 0xE9.
std::optional<std::string> Utf8ToCp1252(const std::string& s_utf8, std::string* s_bad)
{
    std::string s_out;
    s_out.reserve(s_utf8.size());
    const auto n = s_utf8.size();
    for (std::size_t i = 0; i < n;) {
        const auto u0 = static_cast<unsigned char>(s_utf8[i]);
        std::uint32_t u = 0;
        std::size_t n_len = 0;
        if (u0 < 0x80) {
            u = u0;
            n_len = 1;
        } else if ((u0 & 0xE0) == 0xC0) {
            u = u0 & 0x1F;
            n_len = 2;
        } else if ((u0 & 0xF0) == 0xE0) {
            u = u0 & 0x0F;
            n_len = 3;
        } else if ((u0 & 0xF8) == 0xF0) {
            u = u0 & 0x07;
            n_len = 4;
        } else {
            if (s_bad)
                *s_bad = "an invalid byte";
            return std::nullopt;
        }
        // A lead byte announcing more bytes than remain means the text ends in the middle of a
        // character.
        if (i + n_len > n) {
            if (s_bad)
                *s_bad = "an incomplete character";
            return std::nullopt;
        }
        for (std::size_t k = 1; k < n_len; ++k) {
            const auto uk = static_cast<unsigned char>(s_utf8[i + k]);
            if ((uk & 0xC0) != 0x80) {
                if (s_bad)
                    *s_bad = "an invalid byte";
                return std::nullopt;
            }
            u = (u << 6) | (uk & 0x3F);
        }
        // Code points 0x80 to 0x9F and those above 0xFF reach the search; for a hole it accepts
        // the C1 control of that number, so what Cp1252ToUtf8 made of a hole converts back to the
        // same byte.
        int i_byte = -1;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            i_byte = static_cast<int>(u);
        } else {
            for (int k = 0; k < 32; ++k) {
                if (a_high[k] == u || (a_high[k] == 0 && u == static_cast<std::uint32_t>(0x80 + k))) {
                    i_byte = 0x80 + k;
                    break;
                }
            }
        }
        if (i_byte < 0) {
            if (s_bad)
                *s_bad = s_utf8.substr(i, n_len);
            return std::nullopt;
        }
        s_out += static_cast<char>(i_byte);
        i += n_len;
    }
    return s_out;
}

namespace {

// The length of the UTF-8 sequence a lead byte starts; 1 for a byte that
// starts none, so that a walk always moves on.
std::size_t SequenceLength(unsigned char u0)
{
    if (u0 >= 0xF0 && u0 < 0xF8)
        return 4;
    // Bytes 0xF8 to 0xFF reach this test and give 1, as they start no sequence.
    if (u0 >= 0xE0)
        return u0 < 0xF0 ? 3 : 1;
    if (u0 >= 0xC0)
        return 2;
    return 1;
}

// Characters that draw nothing of their own: a message names them by their
// code only, since between quotes they would show as nothing at all.
bool ShowsNothing(std::uint32_t u)
{
    return u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0xAD || (u >= 0x200B && u <= 0x200F)
        || (u >= 0x2028 && u <= 0x202E) || (u >= 0x2060 && u <= 0x206F) || (u >= 0xFE00 && u <= 0xFE0F)
        || u == 0xFEFF || (u >= 0xFFF9 && u <= 0xFFFB) || (u >= 0xE0000 && u <= 0xE0FFF)
        || (u >= 0xD800 && u <= 0xDFFF);
}

} // namespace

// Any failed check replaces only the byte at i with U+FFFD and resumes at the next byte. For
// example "\xE2\x28": 0x28 is no continuation byte, so 0xE2 becomes U+FFFD and "(" is kept as it
// stands. Lead bytes 0xC0, 0xC1, 0xF5 and up, and stray continuation bytes, leave n_len at 0 and
// so are never valid.
std::string Utf8Shown(const std::string& s_bytes)
{
    std::string s_out;
    s_out.reserve(s_bytes.size());
    const std::size_t n = s_bytes.size();
    for (std::size_t i = 0; i < n;) {
        const auto u0 = static_cast<unsigned char>(s_bytes[i]);
        std::size_t n_len = 0;
        std::uint32_t u = 0;
        if (u0 < 0x80) {
            n_len = 1;
            u = u0;
        } else if (u0 >= 0xC2 && u0 <= 0xDF) {
            n_len = 2;
            u = u0 & 0x1F;
        } else if (u0 >= 0xE0 && u0 <= 0xEF) {
            n_len = 3;
            u = u0 & 0x0F;
        } else if (u0 >= 0xF0 && u0 <= 0xF4) {
            n_len = 4;
            u = u0 & 0x07;
        }
        bool b_valid = n_len > 0 && i + n_len <= n;
        for (std::size_t k = 1; b_valid && k < n_len; ++k) {
            const auto uk = static_cast<unsigned char>(s_bytes[i + k]);
            b_valid = (uk & 0xC0) == 0x80;
            u = (u << 6) | (uk & 0x3F);
        }
        // No overlong form, no surrogate, nothing past U+10FFFF.
        if (b_valid && n_len > 1)
            b_valid = !(n_len == 3 && u < 0x800) && !(n_len == 4 && u < 0x10000) && !(u >= 0xD800 && u <= 0xDFFF)
                      && u <= 0x10FFFF;
        if (b_valid) {
            s_out.append(s_bytes, i, n_len);
            i += n_len;
        } else {
            // These three bytes are U+FFFD in UTF-8.
            s_out += "\xEF\xBF\xBD";
            ++i;
        }
    }
    return s_out;
}

// Each piece is converted on its own, so a character the code page cannot hold costs one "?"
// instead of the whole text; a piece that fails for any reason becomes a single "?".
std::string Utf8ToCp1252Shown(const std::string& s_utf8)
{
    std::string s_out;
    s_out.reserve(s_utf8.size());
    for (std::size_t i = 0; i < s_utf8.size();) {
        // The min keeps a truncated final sequence inside the string; Utf8ToCp1252 then refuses
        // the short piece.
        const std::size_t n_len = std::min(SequenceLength(static_cast<unsigned char>(s_utf8[i])), s_utf8.size() - i);
        const std::optional<std::string> s_one = Utf8ToCp1252(s_utf8.substr(i, n_len));
        s_out += s_one ? *s_one : std::string("?");
        i += n_len;
    }
    return s_out;
}

std::string DescribeCharacter(const std::string& s_bad)
{
    // An empty s_bad reads as lead 0, below 0x80, and is given back as it is.
    const auto u0 = s_bad.empty() ? 0u : static_cast<unsigned char>(s_bad[0]);
    const std::size_t n_len = SequenceLength(static_cast<unsigned char>(u0));
    // Not one whole character: already a description ("an invalid byte").
    if (u0 < 0x80 || n_len == 1 || s_bad.size() != n_len)
        return s_bad;
    // The lead byte keeps its low 7 − n_len bits (0x1F, 0x0F or 0x07). For "\xE2\x80\x8B" that is
    // 0x02, then (0x02<<6)|0x00 = 0x80 and (0x80<<6)|0x0B = 0x200B, which ShowsNothing reports,
    // giving "the invisible character U+200B".
    std::uint32_t u = u0 & (0x7Fu >> n_len);
    for (std::size_t k = 1; k < n_len; ++k)
        u = (u << 6) | (static_cast<unsigned char>(s_bad[k]) & 0x3Fu);
    char sz_code[16];
    // %04X pads to at least four hex digits: 0xE9 reads U+00E9, while 0x1F600 keeps all five.
    std::snprintf(sz_code, sizeof sz_code, "U+%04X", static_cast<unsigned>(u));
    if (ShowsNothing(u))
        return std::string("the invisible character ") + sz_code;
    return "the character \"" + s_bad + "\" (" + sz_code + ")";
}
