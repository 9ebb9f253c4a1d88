// Day and month names and the short date form under the user's locale:
// real locales of the machine (scripts/setup generates them), set through
// the environment as a desktop session sets them.
#include "testsupport/UserLocale.h"
#include "zelkit/datetime/ZelEnglishDateNames.h"
#include "zelkit/datetime/ZelLocaleDates.h"
#include "zelkit/datetime/ZelOleDateTime.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using NT = ZelOleDateTime::NameTable;

int Count(NT e_table) { return e_table <= ZelOleDateTime::ntAbbrevDayNames ? 7 : 12; }

std::vector<std::string> Table(NT e_table)
{
    std::vector<std::string> v;
    for (int i = 0; i < Count(e_table); ++i) {
        switch (e_table) {
        case ZelOleDateTime::ntDayNames: v.emplace_back(ZelOleDateTime::DayNames[i]); break;
        case ZelOleDateTime::ntAbbrevDayNames: v.emplace_back(ZelOleDateTime::AbbrevDayNames[i]); break;
        case ZelOleDateTime::ntMonthNames: v.emplace_back(ZelOleDateTime::MonthNames[i]); break;
        case ZelOleDateTime::ntAbbrevMonthNames: v.emplace_back(ZelOleDateTime::AbbrevMonthNames[i]); break;
        }
    }
    return v;
}

std::vector<std::string> English(NT e_table)
{
    std::vector<std::string> v;
    for (int i = 0; i < Count(e_table); ++i) {
        switch (e_table) {
        case ZelOleDateTime::ntDayNames: v.emplace_back(ZelEnglishDateNames::aDays[i]); break;
        case ZelOleDateTime::ntAbbrevDayNames: v.emplace_back(ZelEnglishDateNames::aAbbrevDays[i]); break;
        case ZelOleDateTime::ntMonthNames: v.emplace_back(ZelEnglishDateNames::aMonths[i]); break;
        case ZelOleDateTime::ntAbbrevMonthNames: v.emplace_back(ZelEnglishDateNames::aAbbrevMonths[i]); break;
        }
    }
    return v;
}

const NT aTables[] = {ZelOleDateTime::ntDayNames, ZelOleDateTime::ntAbbrevDayNames, ZelOleDateTime::ntMonthNames,
                      ZelOleDateTime::ntAbbrevMonthNames};
const char* const aTableNames[] = {"day names", "short day names", "month names", "short month names"};

// Each table as the locale's names (when bFromLocale) or all English.
struct NamesCase {
    const char* pLocale;
    bool bFromLocale;
    // A name of the locale that the code page holds, in a table that still
    // has to be English (the old mix), or null.
    NT eHeldTable;
    int iHeldIndex;
    const char* pHeldName;
};

void ExpectWholeTables(const NamesCase& c, const std::string& s_how)
{
    ZelLoadLocaleNames();
    for (int t = 0; t < 4; ++t) {
        const NT e_table = aTables[t];
        std::vector<std::string> v_locale;
        for (int i = 0; i < Count(e_table); ++i)
            v_locale.push_back(ZelOleDateTime::LocaleName(e_table, i));
        if (c.bFromLocale) {
            for (const std::string& s : v_locale)
                ASSERT_FALSE(s.empty()) << c.pLocale << s_how << ": every " << aTableNames[t] << " is held";
            EXPECT_EQ(Table(e_table), v_locale) << c.pLocale << s_how << ": " << aTableNames[t] << " from the locale";
        } else {
            EXPECT_EQ(Table(e_table), English(e_table)) << c.pLocale << s_how << ": " << aTableNames[t] << " in English";
        }
    }
    if (c.pHeldName != nullptr) {
        EXPECT_EQ(ZelOleDateTime::LocaleName(c.eHeldTable, c.iHeldIndex), c.pHeldName)
            << c.pLocale << s_how << ": the locale has this name, and yet its table is English";
    }
}

class LocaleDates : public ::testing::Test {
protected:
    void TearDown() override { ZelOleDateTime::ResetNames(); }
};

} // namespace

TEST_F(LocaleDates, EachNameTableIsWhollyTheLocalesOrWhollyEnglish)
{
    const NamesCase a_cases[] = {
        {"de_DE.UTF-8", true, ZelOleDateTime::ntDayNames, 0, nullptr},
        // Saturday, Sunday and Friday have names the code page holds; the
        // other days do not.
        {"pl_PL.UTF-8", false, ZelOleDateTime::ntDayNames, 6, "sobota"},
        {"tr_TR.UTF-8", false, ZelOleDateTime::ntAbbrevDayNames, 1, "Pzt"},
        {"ru_RU.UTF-8", false, ZelOleDateTime::ntDayNames, 0, nullptr},
        {"ja_JP.UTF-8", false, ZelOleDateTime::ntDayNames, 0, nullptr},
    };
    for (const NamesCase& c : a_cases) {
        ASSERT_TRUE(IsLocaleInstalled(c.pLocale)) << c.pLocale << " is installed (scripts/setup generates it)";
        {
            UserLocaleScope user(c.pLocale, UserLocaleScope::eAll);
            ExpectWholeTables(c, " (LC_ALL)");
        }
        {
            // Only the date settings: the character type stays "C".
            UserLocaleScope user(c.pLocale, UserLocaleScope::eTimeOnly);
            ExpectWholeTables(c, " (only LC_TIME)");
        }
    }

    // What the German tables hold, letters of the code page included.
    UserLocaleScope user("de_DE.UTF-8", UserLocaleScope::eTimeOnly);
    ZelLoadLocaleNames();
    const ZelOleDateTime o_date(2024, 3, 2);
    EXPECT_EQ(o_date.GetDayName(), "Samstag");
    EXPECT_EQ(o_date.GetDayName(true), "Sa");
    EXPECT_EQ(o_date.GetMonthName(), "M\xE4rz");
    EXPECT_EQ(o_date.GetMonthName(true), "M\xE4r");
}

TEST_F(LocaleDates, ATableTakesTheSourcesNamesOnlyWhenItHasEveryOne)
{
    // Names for every day but Wednesday, for every month, and for no short
    // month: days and short months stay English, months change.
    ZelOleDateTime::InstallNames(ZelWholeNameTables([](NT e_table, int i_index) -> std::string {
        switch (e_table) {
        case ZelOleDateTime::ntDayNames: return i_index == 3 ? "" : "dzie\xF1" + std::to_string(i_index);
        case ZelOleDateTime::ntAbbrevDayNames: return "d" + std::to_string(i_index);
        case ZelOleDateTime::ntMonthNames: return "m" + std::to_string(i_index);
        case ZelOleDateTime::ntAbbrevMonthNames: return "";
        }
        return "";
    }));
    EXPECT_EQ(Table(ZelOleDateTime::ntDayNames), English(ZelOleDateTime::ntDayNames));
    EXPECT_EQ(Table(ZelOleDateTime::ntAbbrevDayNames)[6], "d6");
    EXPECT_EQ(Table(ZelOleDateTime::ntMonthNames)[11], "m11");
    EXPECT_EQ(Table(ZelOleDateTime::ntAbbrevMonthNames), English(ZelOleDateTime::ntAbbrevMonthNames));

    // English tables come back whole over names of another language.
    ZelOleDateTime::InstallNames(ZelWholeNameTables([](NT, int i_index) -> std::string {
        return i_index == 0 ? "" : "x";
    }));
    for (NT e_table : aTables)
        EXPECT_EQ(Table(e_table), English(e_table));
}

TEST_F(LocaleDates, AShortDateFormKeepsItsFieldsApart)
{
    struct Case {
        const char* pFormat;
        const char* pHeld;
    };
    const Case a_cases[] = {
        {"%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5", "%Y/%m/%d"},           // %Y年%m月%d日
        {"%Y\xEB\x85\x84 %m\xEC\x9B\x94 %d\xEC\x9D\xBC", "%Y/%m/%d"},         // %Y년 %m월 %d일
        {"\xE6\x97\xA5%-d %B", "%-d %B"},                                     // a mark before the first field
        {"%d.%m.%Y", "%d.%m.%Y"},
        {"%e de %B de %Y", "%e de %B de %Y"},
        {"%d\xC3\xA9%m %%", "%d\xE9%m %%"},                                   // letters the code page holds
        {"%Ey\xE5\xB9\xB4%Om", "%Ey/%Om"},
        {"", ""},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(ZelHoldableDateFormat(c.pFormat), c.pHeld) << c.pFormat;
}

TEST_F(LocaleDates, TheJapaneseShortDateReadsYearMonthDayApart)
{
    ASSERT_TRUE(IsLocaleInstalled("ja_JP.UTF-8")) << "ja_JP.UTF-8 is installed (scripts/setup generates it)";
    const CHighTime dt_date(2024, 7, 6);
    {
        UserLocaleScope user("ja_JP.UTF-8", UserLocaleScope::eAll);
        EXPECT_EQ(ZelUserDateItem(D_FMT).value_or(""), "%Y\xE5\xB9\xB4%m\xE6\x9C\x88%d\xE6\x97\xA5");
        EXPECT_EQ(ZelUserShortDateFormat(), "%Y/%m/%d");
        EXPECT_EQ(dt_date.Format(ZelUserShortDateFormat().c_str()), "2024/07/06");
    }
    {
        UserLocaleScope user("ja_JP.UTF-8", UserLocaleScope::eTimeOnly);
        EXPECT_EQ(ZelUserShortDateFormat(), "%Y/%m/%d") << "only LC_TIME set";
    }
    {
        UserLocaleScope user("de_DE.UTF-8", UserLocaleScope::eTimeOnly);
        EXPECT_EQ(ZelUserShortDateFormat(), "%d.%m.%Y");
    }
}

// The user's settings are read once and kept, but a change of any variable
// that names them is a change of the settings: each is followed at once,
// and going back reads the first again.
TEST_F(LocaleDates, TheShortDateFollowsEveryVariableThatNamesTheSettings)
{
    ASSERT_TRUE(IsLocaleInstalled("ja_JP.UTF-8")) << "ja_JP.UTF-8 is installed (scripts/setup generates it)";
    ASSERT_TRUE(IsLocaleInstalled("de_DE.UTF-8")) << "de_DE.UTF-8 is installed (scripts/setup generates it)";
    EnvScope all("LC_ALL", std::nullopt), time("LC_TIME", std::nullopt), lang("LANG", std::nullopt);
    EXPECT_EQ(ZelUserShortDateFormat(), "%m/%d/%y");
    struct Case {
        const char* pVariable;
        const char* pLocale;
        const char* pFormat;
    };
    const Case a_cases[] = {
        {"LANG", "de_DE.UTF-8", "%d.%m.%Y"},
        {"LANG", "ja_JP.UTF-8", "%Y/%m/%d"},
        {"LC_TIME", "de_DE.UTF-8", "%d.%m.%Y"}, // over LANG
        {"LC_ALL", "ja_JP.UTF-8", "%Y/%m/%d"},  // over both
    };
    std::vector<std::unique_ptr<EnvScope>> v_set;
    for (const Case& c : a_cases) {
        v_set.push_back(std::make_unique<EnvScope>(c.pVariable, std::string(c.pLocale)));
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(ZelUserShortDateFormat(), c.pFormat) << c.pVariable << "=" << c.pLocale;
    }
    while (!v_set.empty())
        v_set.pop_back();
    EXPECT_EQ(ZelUserShortDateFormat(), "%m/%d/%y") << "each variable put back";
}
