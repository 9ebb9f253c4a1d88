/*
 * Formats a date by a date picture and turns a strftime format into a picture; GetShortDatePicture
 * feeds the locale port's format through that conversion. FormatDatePicture scans the picture
 * once, left to right. It copies quoted text and every character other than d, M and y, and reads
 * each run of one of those letters as a single field. DatePictureFromStrftime gathers literal text
 * and flushes it through AppendLiteral only before each picture code it emits and once at the end,
 * so text between codes becomes a single quoted run.
 */
#include "model/DatePicture.h"

#include "zelkit/controls/ZelLocale.h"
#include "zelkit/datetime/ZelOleDateTime.h"

#include <cstdlib>

namespace {

std::string PaddedNumber(std::int64_t ll_value, int n_minDigits)
{
    // The sign goes in front of the padding, so -5 with two digits gives "-05".
    std::string s_digits = std::to_string(ll_value < 0 ? -ll_value : ll_value);
    if (static_cast<int>(s_digits.size()) < n_minDigits)
        s_digits.insert(0, static_cast<std::size_t>(n_minDigits) - s_digits.size(), '0');
    return ll_value < 0 ? "-" + s_digits : s_digits;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Literal text of a strftime format as picture text: quoted when it holds
// a letter or a quote, which the picture would otherwise read.
void AppendLiteral(std::string& s_out, const std::string& s_text)
{
    bool b_quote = false;
    for (char c : s_text)
        b_quote = b_quote || IsLetter(c) || c == '\'';
    if (!b_quote) {
        s_out += s_text;
        return;
    }
    // A quote inside is doubled, so o'c becomes 'o''c', which FormatDatePicture reads back as o'c.
    s_out += '\'';
    for (char c : s_text) {
        s_out += c;
        if (c == '\'')
            s_out += '\'';
    }
    s_out += '\'';
}

} // namespace

std::string FormatDatePicture(const CHighTime& dt_date, const std::string& s_picture)
{
    if (dt_date.GetStatus() != CHighTime::valid)
        return {};
    const ZelOleDateTime o_date(dt_date);
    const std::int64_t ll_year = o_date.GetYear();
    // Keeps the result in 0..99 for negative years too: -1 % 100 is -1, plus 100 is 99, and 99 %
    // 100 is 99.
    const std::int64_t ll_yearInCentury = (ll_year % 100 + 100) % 100;
    std::string s_out;
    const std::size_t n_length = s_picture.size();
    std::size_t i = 0;
    while (i < n_length) {
        const char c = s_picture[i];
        // A quote left open takes the rest of the picture as text, and an empty pair '' at the top
        // level adds nothing.
        if (c == '\'') {
            ++i;
            while (i < n_length) {
                if (s_picture[i] == '\'') {
                    if (i + 1 < n_length && s_picture[i + 1] == '\'') {
                        s_out += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                s_out += s_picture[i++];
            }
            continue;
        }
        if (c != 'd' && c != 'M' && c != 'y') {
            s_out += c;
            ++i;
            continue;
        }
        std::size_t n_run = 0;
        // The whole run is consumed, so dddd is one full day name and not two dd fields.
        while (i < n_length && s_picture[i] == c) {
            ++n_run;
            ++i;
        }
        switch (c) {
        case 'd':
            // A single d gives no padding (5), while dd gives 05. A run of three passes true, the
            // abbreviated name; longer runs pass false.
            if (n_run <= 2)
                s_out += PaddedNumber(o_date.GetDay(), static_cast<int>(n_run));
            else
                s_out += o_date.GetDayName(n_run == 3);
            break;
        case 'M':
            if (n_run <= 2)
                s_out += PaddedNumber(o_date.GetMonth(), static_cast<int>(n_run));
            else
                s_out += o_date.GetMonthName(n_run == 3);
            break;
        default:
            // A single y of 2005 gives "5" and yy gives "05"; yyy and longer give the whole year.
            if (n_run <= 2)
                s_out += PaddedNumber(ll_yearInCentury, static_cast<int>(n_run));
            else
                s_out += PaddedNumber(ll_year, 4);
            break;
        }
    }
    return s_out;
}

std::string DatePictureFromStrftime(const std::string& s_format)
{
    std::string s_out;
    std::string s_literal;
    const std::size_t n_length = s_format.size();
    std::size_t i = 0;
    while (i < n_length) {
        // A % as the last character has no code after it, so it stays literal.
        if (s_format[i] != '%' || i + 1 >= n_length) {
            s_literal += s_format[i++];
            continue;
        }
        std::size_t j = i + 1;
        bool b_noPad = false;
        // Of the flags, only '-' drops padding, so %-d gives d and %_m gives MM. Width digits and
        // the E or O modifier are skipped.
        while (j < n_length && (s_format[j] == '-' || s_format[j] == '_' || s_format[j] == '0' ||
                                s_format[j] == '^' || s_format[j] == '#')) {
            b_noPad = b_noPad || s_format[j] == '-';
            ++j;
        }
        while (j < n_length && s_format[j] >= '1' && s_format[j] <= '9')
            ++j;
        if (j < n_length && (s_format[j] == 'E' || s_format[j] == 'O'))
            ++j;
        // A format ending inside a specifier, such as "%-", drops that tail, but literal text
        // already gathered is still flushed below.
        if (j >= n_length)
            break;
        const char c_code = s_format[j];
        i = j + 1;
        const char* p_picture = nullptr;
        switch (c_code) {
        case 'd': p_picture = b_noPad ? "d" : "dd"; break;
        case 'e': p_picture = "d"; break;
        case 'm': p_picture = b_noPad ? "M" : "MM"; break;
        case 'y': p_picture = "yy"; break;
        case 'Y': p_picture = "yyyy"; break;
        case 'b':
        case 'h': p_picture = "MMM"; break;
        case 'B': p_picture = "MMMM"; break;
        case 'a': p_picture = "ddd"; break;
        case 'A': p_picture = "dddd"; break;
        case 'D': p_picture = "MM/dd/yy"; break;
        case 'F': p_picture = "yyyy-MM-dd"; break;
        // These codes join the pending literal, so they are quoted together with the text around
        // them; %n and %t become one space.
        case '%': s_literal += '%'; break;
        case 'n': s_literal += ' '; break;
        case 't': s_literal += ' '; break;
        default: break; // codes of no date part are left out
        }
        if (p_picture != nullptr) {
            AppendLiteral(s_out, s_literal);
            s_literal.clear();
            s_out += p_picture;
        }
    }
    AppendLiteral(s_out, s_literal);
    return s_out;
}

std::string GetShortDatePicture()
{
    // Asked of the port each time, so that the form follows the locale the
    // library's controls show; the user's own locale keeps what it read
    // until the environment changes, so asking costs little.
    const std::string s_format = ZelGetLocalePort().GetShortDateFormat();
    // An empty format from the port falls back to %m/%d/%y, which converts to MM/dd/yy.
    return DatePictureFromStrftime(s_format.empty() ? std::string("%m/%d/%y") : s_format);
}
