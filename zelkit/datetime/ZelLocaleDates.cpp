#include "zelkit/datetime/ZelLocaleDates.h"

#include "framework/Encoding.h"
#include "zelkit/datetime/ZelEnglishDateNames.h"

#include <iconv.h>
#include <langinfo.h>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The text in the character set named as UTF-8.
std::optional<std::string> ToUtf8(const std::string& s_text, const std::string& s_codeset)
{
    if (s_codeset == "UTF-8")
        return s_text;
    bool b_ascii = true;
    for (const char c : s_text)
        b_ascii = b_ascii && static_cast<unsigned char>(c) < 0x80;
    if (b_ascii)
        return s_text;
    if (s_codeset.empty())
        return std::nullopt;
    const iconv_t h_iconv = iconv_open("UTF-8", s_codeset.c_str());
    if (h_iconv == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    std::string s_in = s_text;
    std::string s_out(s_text.size() * 4 + 4, '\0');
    char* p_in = s_in.data();
    std::size_t n_in = s_in.size();
    char* p_out = s_out.data();
    std::size_t n_out = s_out.size();
    const std::size_t n_result = iconv(h_iconv, &p_in, &n_in, &p_out, &n_out);
    iconv_close(h_iconv);
    if (n_result == static_cast<std::size_t>(-1) || n_in != 0)
        return std::nullopt;
    s_out.resize(s_out.size() - n_out);
    return s_out;
}

// The item read from the user's date settings now, in a locale object of
// their own: the process's locale neither matters nor changes.
std::optional<std::string> ReadUserDateItem(int i_item)
{
    const locale_t h_locale = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(nullptr));
    if (h_locale == static_cast<locale_t>(nullptr))
        return std::nullopt;
    const char* p_text = nl_langinfo_l(static_cast<nl_item>(i_item), h_locale);
    const char* p_codeset = nl_langinfo_l(_NL_TIME_CODESET, h_locale);
    const std::string s_text = p_text != nullptr ? p_text : "";
    const std::string s_codeset = p_codeset != nullptr ? p_codeset : "";
    freelocale(h_locale);
    return ToUtf8(s_text, s_codeset);
}

// The items read so far and the environment they were read under. Making
// and freeing a locale object costs a fifth of a millisecond, most of it in
// the kernel; a list that names the day of each of its lines asked for the
// short date form tens of thousands of times. Any thread may ask, and
// dates made before main (the first one fills the name tables) ask too.
struct ReadItems {
    std::mutex Mutex;
    std::string sReadUnder;
    std::map<int, std::optional<std::string>> mItems;
};

ReadItems& GetReadItems()
{
    static ReadItems read;
    return read;
}

bool IsFlag(char c) { return c == '-' || c == '_' || c == '0' || c == '^' || c == '#'; }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::optional<std::string> ZelUserDateItem(int i_item)
{
    // The environment the texts were read under: a change of any of these
    // variables is a change of the user's date settings, which are then read
    // again. A locale's files changed on disk under the same names are not
    // seen until the program starts again, as by the desktop's programs.
    static const char* const a_variables[] = {"LC_ALL", "LC_TIME", "LANG", "LOCPATH"};
    std::string s_environment;
    for (const char* p_name : a_variables) {
        const char* p_value = std::getenv(p_name);
        // A variable unset and one set empty read alike (both say "not
        // here"), but the marks keep "A" + "" apart from "" + "A".
        s_environment += p_value != nullptr ? p_value : "";
        s_environment += '\0';
    }

    ReadItems& read = GetReadItems();
    std::lock_guard<std::mutex> lock(read.Mutex);
    if (s_environment != read.sReadUnder) {
        read.mItems.clear();
        read.sReadUnder = std::move(s_environment);
    }
    if (const auto it = read.mItems.find(i_item); it != read.mItems.end())
        return it->second;
    std::optional<std::string> s_text = ReadUserDateItem(i_item);
    read.mItems.emplace(i_item, s_text);
    return s_text;
}

std::string ZelHoldableDateFormat(const std::string& s_format)
{
    struct Part {
        bool bField;
        std::string sText;
    };
    std::vector<Part> v_parts;
    const auto f_literal = [&](const std::string& s_text) {
        if (v_parts.empty() || v_parts.back().bField)
            v_parts.push_back({false, {}});
        v_parts.back().sText += s_text;
    };
    const std::size_t n_length = s_format.size();
    std::size_t i = 0;
    while (i < n_length) {
        if (s_format[i] != '%') {
            f_literal(std::string(1, s_format[i++]));
            continue;
        }
        if (i + 1 < n_length && s_format[i + 1] == '%') {
            f_literal("%%");
            i += 2;
            continue;
        }
        std::size_t j = i + 1;
        while (j < n_length && IsFlag(s_format[j]))
            ++j;
        while (j < n_length && IsAsciiDigit(s_format[j]))
            ++j;
        if (j < n_length && (s_format[j] == 'E' || s_format[j] == 'O'))
            ++j;
        if (j >= n_length || static_cast<unsigned char>(s_format[j]) >= 0x80) {
            // No conversion follows: the "%" is plain text.
            f_literal("%%");
            ++i;
            continue;
        }
        v_parts.push_back({true, s_format.substr(i, j + 1 - i)});
        i = j + 1;
    }

    std::string s_out;
    for (std::size_t k = 0; k < v_parts.size(); ++k) {
        const Part& part = v_parts[k];
        if (part.bField) {
            s_out += part.sText;
            continue;
        }
        if (std::optional<std::string> s_held = Utf8ToCp1252(part.sText)) {
            s_out += *s_held;
            continue;
        }
        // Literal parts alternate with fields, so a part inside the list
        // stands between two of them.
        if (k > 0 && k + 1 < v_parts.size())
            s_out += '/';
    }
    return s_out;
}

std::string ZelUserShortDateFormat()
{
    const std::optional<std::string> s_format = ZelUserDateItem(D_FMT);
    return s_format ? ZelHoldableDateFormat(*s_format) : std::string();
}

void ZelLoadLocaleNames() { ZelOleDateTime::InstallNames(ZelWholeNameTables(&ZelOleDateTime::LocaleName)); }

ZelOleDateTime::NameSource ZelWholeNameTables(const ZelOleDateTime::NameSource& f_source)
{
    using NameTable = ZelOleDateTime::NameTable;
    struct Table {
        NameTable eTable;
        const char* const* pEnglish;
        int nNames;
    };
    static const Table a_tables[] = {
        {ZelOleDateTime::ntDayNames, ZelEnglishDateNames::aDays, ZelOleDateTime::nDayNames},
        {ZelOleDateTime::ntAbbrevDayNames, ZelEnglishDateNames::aAbbrevDays, ZelOleDateTime::nDayNames},
        {ZelOleDateTime::ntMonthNames, ZelEnglishDateNames::aMonths, ZelOleDateTime::nMonthNames},
        {ZelOleDateTime::ntAbbrevMonthNames, ZelEnglishDateNames::aAbbrevMonths, ZelOleDateTime::nMonthNames}};
    // The source is asked once, here, so that the tables do not depend on
    // when the names are installed.
    auto p_names = std::make_shared<std::vector<std::vector<std::string>>>(4);
    for (const Table& table : a_tables) {
        std::vector<std::string>& v_names = (*p_names)[static_cast<std::size_t>(table.eTable)];
        for (int i = 0; i < table.nNames; ++i) {
            std::string s_name = f_source(table.eTable, i);
            if (s_name.empty()) {
                v_names.clear();
                break;
            }
            v_names.push_back(std::move(s_name));
        }
        if (v_names.empty())
            v_names.assign(table.pEnglish, table.pEnglish + table.nNames);
    }
    return [p_names](NameTable e_table, int i_index) -> std::string {
        const std::vector<std::string>& v_names = (*p_names)[static_cast<std::size_t>(e_table)];
        return i_index >= 0 && i_index < static_cast<int>(v_names.size()) ? v_names[static_cast<std::size_t>(i_index)]
                                                                         : std::string();
    };
}
