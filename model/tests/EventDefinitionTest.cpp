/*
 * Checks the three kinds of day sets (calendar dates, week days and named custom days) and the
 * event definition that chooses among them. Small helpers build each kind, and the tests then
 * compare identifiers, names, neighbour lists, generated slots and archive bytes with fixed
 * values. Two pieces of state are shared across tests: the static custom-day key counter, and the
 * date helpers' name tables. The fixture resets the name tables before each test, and tests that
 * install locale or custom names reset them again when they finish. Tests that count custom-day
 * keys set the counter first, because earlier tests move it.
 */
#include "model/DatePicture.h"
#include "model/EventDefinition.h"
#include "model/KeyList.h"
#include "model/tests/DayTimes.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/UserLocale.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/datetime/ZelLocaleDates.h"

#include <gtest/gtest.h>

using daytimes::Slot;
using daytimes::Slots;
using daytimes::Starts;
using testbytes::Builder;
using Strings = std::vector<std::string>;

namespace {

// Day and month names come from shared tables, so each test starts from the English ones whatever
// an earlier test installed; every expected name such as "Monday" or "Mar" depends on this reset.
class EnglishNames : public ::testing::Test {
protected:
    void SetUp() override { ZelOleDateTime::ResetNames(); }
};

// Keeps the dates in the order given; sorting them is left to CalendarDays::SetDates.
ZelArray<ZelOleDateTime> Dates(std::initializer_list<ZelOleDateTime> a_dates)
{
    ZelArray<ZelOleDateTime> a;
    for (const ZelOleDateTime& d : a_dates)
        a.Add(d);
    return a;
}

// The picture is set before the dates so that names read like "4 Mar 2024".
CalendarDays Calendar(std::initializer_list<ZelOleDateTime> a_dates)
{
    CalendarDays days;
    days.SetDatePicture("d MMM yyyy");
    days.SetDates(Dates(a_dates));
    return days;
}

// Flag i marks week day i, with 0 as Sunday. The day order then runs from i_firstDay and wraps, so
// {0, 1, 6} from Monday gives identifiers 1, 6, 0.
WeekDays Week(std::initializer_list<int> a_days, int i_firstDay = 1)
{
    WeekDays days;
    days.SetFirstDay(i_firstDay);
    Flags flags(7);
    for (int i : a_days)
        flags[i] = 1;
    days.SetDays(flags);
    return days;
}

ZelStringArray Names(std::initializer_list<const char*> a_names)
{
    ZelStringArray a;
    for (const char* p : a_names)
        a.Add(p);
    return a;
}

// Identifiers in index order: day numbers for a calendar, week-day numbers for a week, and keys
// for custom days.
std::vector<LONG> Ids(const DayDefBase& days)
{
    std::vector<LONG> v;
    for (int i = 0; i < days.GetNumDays(); ++i)
        v.push_back(days.GetDayId(i));
    return v;
}

// A layout told apart by its one slot's start hour.
DayDefSlots Layout(int i_hour)
{
    DayDefSlots layout;
    layout.SetSlots(Slots({Slot(i_hour, 0, 60)}), TRUE);
    return layout;
}

TEST_F(EnglishNames, IsConsecutivePerKind)
{
    struct Case {
        const DayDefBase* pDays;
        int iDay1, iDay2;
        BOOL bFollows;
        const char* pWhat;
    };
    // SetDates sorts, so indexes 0, 1 and 2 are 30 Dec, 31 Dec and 1 Jan.
    const CalendarDays year_end = Calendar({{2023, 12, 30}, {2024, 1, 1}, {2023, 12, 31}});
    const CalendarDays gap = Calendar({{2023, 12, 31}, {2024, 1, 2}});
    const WeekDays week = Week({0, 1, 6}); // from Monday: 1, 6, 0
    CustomDays custom;
    custom.SetDays(Names({"One", "Two", "Three"}));
    // A set flag on a day means the next day, wrapping past the last, follows it; so only the pair
    // (2, 0) counts as consecutive here.
    custom.SetConsecutive(2, TRUE);
    const Case a_cases[] = {
        {&year_end, 0, 1, TRUE, "30 then 31 December"},
        {&year_end, 1, 2, TRUE, "31 December then 1 January"},
        {&year_end, 2, 1, FALSE, "backwards"},
        {&year_end, 2, 0, FALSE, "a calendar does not wrap"},
        {&gap, 0, 1, FALSE, "31 December then 2 January"},
        {&week, 1, 2, TRUE, "6 then 0: the week wraps"},
        {&week, 2, 1, FALSE, "0 then 6"},
        {&week, 2, 0, TRUE, "0 then 1"},
        {&week, 0, 1, FALSE, "1 then 6"},
        {&custom, 2, 0, TRUE, "the flagged last day wraps to the first"},
        {&custom, 1, 2, FALSE, "the second's flag is clear"},
        {&custom, 0, 1, FALSE, "the first's flag is clear"},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(c.pDays->IsConsecutive(c.iDay1, c.iDay2), c.bFollows) << c.pWhat;

    // The week is ordered from Monday, so Sunday's 0 comes last.
    EXPECT_EQ(Ids(week), (std::vector<LONG>{1, 6, 0}));
    // An index past the chosen days is refused by the day check itself,
    // even one inside the week.
    for (auto [i_day1, i_day2] : {std::pair{0, 5}, std::pair{3, 0}}) {
        // Index 5 or 3 lies inside the seven-day week but past the three chosen days.
        try {
            week.IsConsecutive(i_day1, i_day2);
            ADD_FAILURE() << i_day1 << ", " << i_day2 << " was accepted";
        } catch (const ZelAssertException& e) {
            // The message is matched on the failed condition's text, so the refusal has to come
            // from the bound check on the chosen days and not from some later step.
            EXPECT_NE(std::string(e.GetText()).find("< Days.GetSize()"), std::string::npos) << e.GetText();
        }
    }
}

// The neighbours and the identifier lookup are worked out when the days
// change: after every kind of change they must answer what the days' own
// rules answer when asked one pair at a time.
TEST_F(EnglishNames, NeighboursAndLookupsFollowEveryChangeOfTheDays)
{
    // Builds the expected neighbours by asking IsConsecutive about every pair, scanning from the
    // last day down to match GetNeighbours' order. A day that follows i_day gets shift -1 and one
    // that precedes it gets +1. Because of the else, a day that is both before and after i_day
    // appears once, with -1.
    auto check = [](const DayDefBase& days, const char* p_what) {
        for (int i_day = 0; i_day < days.GetNumDays(); ++i_day) {
            std::vector<std::pair<int, int>> v_expected;
            for (int i = days.GetNumDays() - 1; i >= 0; --i) {
                if (days.IsConsecutive(i_day, i))
                    v_expected.emplace_back(i, -1);
                else if (days.IsConsecutive(i, i_day))
                    v_expected.emplace_back(i, +1);
            }
            std::vector<std::pair<int, int>> v_found;
            for (const DayDefBase::Neighbour& n : days.GetNeighbours(i_day))
                v_found.emplace_back(n.iDay, n.nShift);
            EXPECT_EQ(v_found, v_expected) << p_what << ", day " << i_day;
            // Finds the first index holding i_day's identifier; the loop ends at i_day at the
            // latest, and FindDayId must return this first one even when identifiers repeat.
            int i_first = 0;
            while (days.GetDayId(i_first) != days.GetDayId(i_day))
                ++i_first;
            EXPECT_EQ(days.FindDayId(days.GetDayId(i_day)), i_first) << p_what << ", day " << i_day;
        }
        // -7 matches none of these sets' identifiers, so the lookup reports -1.
        EXPECT_EQ(days.FindDayId(-7), -1) << p_what;
    };

    CalendarDays calendar = Calendar({{2023, 12, 31}, {2024, 1, 2}, {2024, 1, 1}});
    check(calendar, "dates across the year's end");
    // A damaged file may repeat a date: both copies are neighbours, and
    // the identifier names the first.
    calendar.SetDates(Dates({{2024, 3, 1}, {2024, 3, 2}, {2024, 3, 2}, {2024, 3, 4}}));
    check(calendar, "a repeated date");
    calendar.Reset();
    check(calendar, "no dates");
    // 81878 was 5 March 2024's identifier before Reset emptied the calendar.
    EXPECT_EQ(calendar.FindDayId(81878), -1);

    WeekDays week = Week({0, 1, 6});
    check(week, "a wrapping week");
    week.SetFirstDay(0);
    // Changing the first day alone does not reorder; SortDays redoes the order, and the neighbours
    // must follow it.
    week.SortDays();
    check(week, "the week sorted from Sunday");
    week.SetDays(Flags(7));
    check(week, "no week days");

    CustomDays custom;
    custom.SetDays(Names({"Only"}));
    // With one day, the flag makes the day follow itself.
    custom.SetConsecutive(0, TRUE);
    check(custom, "a single day that follows itself");
    custom.SetDays(Names({"One", "Two", "Three"}));
    custom.SetConsecutive(0, TRUE);
    custom.SetConsecutive(2, TRUE);
    check(custom, "linked custom days");
    // Rows taken from the old days 2 and 0 both carry set flags, so after SetDays each of the two
    // days follows the other.
    ZelArray<CustomDays::Day> a_rows;
    a_rows.Add(custom.GetDay(2));
    a_rows.Add(custom.GetDay(0));
    custom.SetDays(a_rows);
    check(custom, "custom days reordered by rows");
    const CustomDays copy(custom);
    check(copy, "a copy");
    CustomDays loaded;
    testbytes::Load(loaded, testbytes::Store(custom), 40);
    check(loaded, "custom days read from a file");
    // With two days that each follow the other, day 0 has day 1 as both neighbours, and the list
    // holds it once.
    EXPECT_EQ(loaded.GetNeighbours(0).size(), 1u);
}

// Identifiers count days from 1 January 1800 and ignore the time. For example, 2000-01-01 is 200 *
// 365 days plus 48 leap days (1804 to 1996, less 1900), which gives 73048.
TEST_F(EnglishNames, CalendarDayIdsNamesAndDates)
{
    struct Case {
        ZelOleDateTime oDate;
        LONG lId;
    };
    const Case a_cases[] = {
        {{1800, 1, 1}, 0}, {{1800, 1, 2}, 1}, {{1799, 12, 31}, -1}, {{2000, 1, 1, 23, 59}, 73048},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(CalendarDays::GetCalendarDayId(c.oDate), c.lId) << c.oDate.Format("%Y-%m-%d");

    // The 4 March date sorts first even though it is given second; its 10:00 time does not affect
    // its identifier, 81877.
    CalendarDays days = Calendar({{2024, 3, 5}, {2024, 3, 4, 10}});
    EXPECT_EQ(days.GetDayName(0), "4 Mar 2024") << "dates are sorted";
    EXPECT_EQ(days.GetDayName(1), "5 Mar 2024");
    EXPECT_EQ(Ids(days), (std::vector<LONG>{81877, 81878}));
    EXPECT_EQ(days.FindDayId(81878), 1);
    EXPECT_EQ(days.FindDayId(81879), -1);
    EXPECT_EQ(days.FindDate({2024, 3, 5, 18, 30}), 1) << "the same calendar date at another time";
    EXPECT_EQ(days.FindDayByName("5 Mar 2024"), 1);
    // Name lookup is case-sensitive.
    EXPECT_EQ(days.FindDayByName("5 mar 2024"), -1);

    // A date already present keeps its layout; a new one starts empty.
    days.GetDaySlots(1) = Layout(8);
    days.SetDates(Dates({{2024, 3, 6}, {2024, 3, 5}}));
    EXPECT_EQ(Starts(days.GetDaySlots(0).GetSlots()), Strings({"08:00"}));
    EXPECT_EQ(days.GetDaySlots(1).GetNumSlots(), 0);
    EXPECT_EQ(Ids(days), (std::vector<LONG>{81878, 81879}));
}

TEST_F(EnglishNames, DatePictures)
{
    const CHighTime dt_tuesday(2024, 3, 5, 14, 30);
    struct Case {
        const char* pPicture;
        const char* pText;
    };
    // Runs longer than four letters still give the full name. Quoted text is copied, with ''
    // giving an apostrophe, and an unclosed quote runs to the end. "y" gives the year's last two
    // digits without padding, so 2024 gives 24 and 2005 gives 5.
    const Case a_cases[] = {
        {"d/M/yy", "5/3/24"},
        {"dd.MM.yyyy", "05.03.2024"},
        {"dddd, MMMM d", "Tuesday, March 5"},
        {"ddd dd MMM", "Tue 05 Mar"},
        {"ddddd MMMMM", "Tuesday March"},
        {"'Day' d 'o''clock'", "Day 5 o'clock"},
        {"y yyy", "24 2024"},
        {"d 'open", "5 open"},
        {"", ""},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(FormatDatePicture(dt_tuesday, c.pPicture), c.pText) << c.pPicture;
    EXPECT_EQ(FormatDatePicture(CHighTime(2005, 11, 20), "y/yy"), "5/05");
    CHighTime dt_null;
    dt_null.SetStatus(CHighTime::null);
    // A null date formats as empty text whatever the picture.
    EXPECT_EQ(FormatDatePicture(dt_null, "d"), "");

    // The names are the date helpers' tables.
    ZelOleDateTime::InstallNames([](ZelOleDateTime::NameTable e_table, int i_index) -> std::string {
        return e_table == ZelOleDateTime::ntDayNames && i_index == 2 ? "Dienstag" : "";
    });
    EXPECT_EQ(FormatDatePicture(dt_tuesday, "dddd d"), "Dienstag 5");
    // Restored at once so the tests below see English names again.
    ZelOleDateTime::ResetNames();

    // %e and %-d become d, %D expands to MM/dd/yy, other text is quoted, and %% becomes %.
    const Case a_formats[] = {
        {"%m/%d/%y", "MM/dd/yy"},   {"%d.%m.%Y", "dd.MM.yyyy"}, {"%Y-%m-%d", "yyyy-MM-dd"},
        {"%e %B %Y", "d MMMM yyyy"}, {"%-d. %b", "d. MMM"},      {"%D", "MM/dd/yy"},
        {"%d de %B", "dd' de 'MMMM"}, {"%a %d%%", "ddd dd%"},
    };
    for (const Case& c : a_formats)
        EXPECT_EQ(DatePictureFromStrftime(c.pPicture), c.pText) << c.pPicture;
    EXPECT_FALSE(GetShortDatePicture().empty());
}

TEST_F(EnglishNames, WeekDaysSortAndKeepTheirLayouts)
{
    WeekDays week = Week({0, 1, 5});
    EXPECT_EQ(Ids(week), (std::vector<LONG>{1, 5, 0}));
    EXPECT_EQ(week.GetDayName(0), "Monday");
    week.SetFullName(FALSE);
    EXPECT_EQ(week.GetDayName(2), "Sun");

    // Each day gets a layout starting at 8 plus its identifier: Sunday 08:00, Monday 09:00 and
    // Friday 13:00, so a layout shows which day it went with.
    for (int i = 0; i < week.GetNumDays(); ++i)
        week.GetDaySlots(i) = Layout(8 + week.GetDayId(i));
    week.SetFirstDay(0);
    week.SortDays();
    EXPECT_EQ(Ids(week), (std::vector<LONG>{0, 1, 5}));
    EXPECT_EQ(Starts(week.GetDaySlots(0).GetSlots()), Strings({"08:00"})) << "a layout moves with its day";
    EXPECT_EQ(Starts(week.GetDaySlots(2).GetSlots()), Strings({"13:00"}));

    // Friday keeps its 13:00 layout; Wednesday is new and empty. The order still runs from Sunday,
    // as set above.
    Flags flags(7);
    flags[5] = 1;
    flags[3] = 1;
    week.SetDays(flags);
    EXPECT_EQ(Ids(week), (std::vector<LONG>{3, 5}));
    EXPECT_EQ(week.GetDaySlots(0).GetNumSlots(), 0);
    EXPECT_EQ(Starts(week.GetDaySlots(1).GetSlots()), Strings({"13:00"}));
}

// Day names under the user's locale, as the timetable's tabs, lists,
// exports and prints show them: each kind of name is the locale's whole or
// English whole, so that one event's days never mix two languages, and the
// locale's short date keeps its fields apart where its own marks cannot be
// kept.
TEST_F(EnglishNames, DayNamesUnderTheUsersLocaleAreInOneLanguage)
{
    struct Case {
        const char* pLocale;
        Strings vLong;
        Strings vShortWeek;
    };
    const Case a_cases[] = {
        {"de_DE.UTF-8",
         {"Samstag, 6 Juli 2024", "Montag, 8 Juli 2024", "Freitag, 12 Juli 2024", "Dienstag, 3 Dez 2024"},
         {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
        {"pl_PL.UTF-8",
         {"Saturday, 6 July 2024", "Monday, 8 July 2024", "Friday, 12 July 2024", "Tuesday, 3 Dec 2024"},
         {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {"tr_TR.UTF-8",
         {"Saturday, 6 July 2024", "Monday, 8 July 2024", "Friday, 12 July 2024", "Tuesday, 3 Dec 2024"},
         {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
        {"ru_RU.UTF-8",
         {"Saturday, 6 July 2024", "Monday, 8 July 2024", "Friday, 12 July 2024", "Tuesday, 3 Dec 2024"},
         {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
    };
    for (const Case& c : a_cases) {
        // A missing locale fails the test instead of skipping it.
        ASSERT_TRUE(IsLocaleInstalled(c.pLocale)) << c.pLocale << " is installed (scripts/setup generates it)";
        UserLocaleScope user(c.pLocale, UserLocaleScope::eAll);
        // The names are reloaded after the scope sets the locale; without this the tables would
        // still hold the previous locale's names.
        ZelLoadLocaleNames();
        CalendarDays days = Calendar({{2024, 7, 6}, {2024, 7, 8}, {2024, 7, 12}});
        days.SetDatePicture("dddd, d MMMM yyyy");
        Strings v_names;
        for (int i = 0; i < days.GetNumDays(); ++i)
            v_names.push_back(days.GetDayName(i));
        // A short month picture checks that short month names follow the same one-language rule.
        v_names.push_back(FormatDatePicture(CHighTime(2024, 12, 3), "dddd, d MMM yyyy"));
        EXPECT_EQ(v_names, c.vLong) << c.pLocale;

        WeekDays week = Week({0, 1, 2, 3, 4, 5, 6});
        week.SetFullName(FALSE);
        Strings v_week;
        for (int i = 0; i < week.GetNumDays(); ++i)
            v_week.push_back(week.GetDayName(i));
        EXPECT_EQ(v_week, c.vShortWeek) << c.pLocale;
    }

    // A calendar event without a picture of its own shows the locale's
    // short date; the Japanese one's year, month and day marks cannot be
    // kept, and the fields stay apart instead of running together.
    for (UserLocaleScope::Setting e_setting : {UserLocaleScope::eAll, UserLocaleScope::eTimeOnly}) {
        ASSERT_TRUE(IsLocaleInstalled("ja_JP.UTF-8")) << "ja_JP.UTF-8 is installed (scripts/setup generates it)";
        UserLocaleScope user("ja_JP.UTF-8", e_setting);
        ZelLoadLocaleNames();
        CalendarDays days = Calendar({{2024, 7, 6}, {2024, 12, 12}});
        // An empty picture falls back to the locale's short date picture.
        days.SetDatePicture("");
        EXPECT_EQ(GetShortDatePicture(), "yyyy/MM/dd") << (e_setting == UserLocaleScope::eAll ? "LC_ALL" : "LC_TIME");
        EXPECT_EQ(days.GetDayName(0), "2024/07/06");
        EXPECT_EQ(days.GetDayName(1), "2024/12/12");
    }
    // Returns the shared tables to English for the tests that follow.
    ZelOleDateTime::ResetNames();
}

TEST(CustomDays, SetDaysKeepsKeysFlagsAndLayoutsByName)
{
    // The counter is shared by every CustomDays, so it is set here to make the new keys 4 and 5
    // and to leave it at 6.
    CustomDays::SetKeyCounter(4);
    CustomDays days;
    days.SetDays(Names({"Arrival", "Workshop"}));
    days.SetConsecutive(0, TRUE);
    days.GetDaySlots(0) = Layout(8);
    days.GetDaySlots(1) = Layout(9);
    EXPECT_EQ(Ids(days), (std::vector<LONG>{4, 5}));
    EXPECT_EQ(CustomDays::GetKeyCounter(), 6);

    // Days are matched by name. Workshop keeps key 5 and its 09:00 layout, Excursion takes key 6
    // and moves the counter to 7, and Arrival's key 4 is dropped.
    days.SetDays(Names({"Workshop", "Excursion"}));
    EXPECT_EQ(days.GetNames().GetSize(), 2);
    EXPECT_EQ(days.GetNames()[0], "Workshop");
    EXPECT_EQ(days.GetNames()[1], "Excursion");
    EXPECT_EQ(Ids(days), (std::vector<LONG>{5, 6}));
    EXPECT_FALSE(days.GetDay(0).bConsecutive);
    EXPECT_FALSE(days.GetDay(1).bConsecutive);
    EXPECT_EQ(Starts(days.GetDaySlots(0).GetSlots()), Strings({"09:00"}));
    EXPECT_EQ(days.GetDaySlots(1).GetNumSlots(), 0);
    EXPECT_EQ(CustomDays::GetKeyCounter(), 7);
    EXPECT_EQ(days.FindDayId(4), -1) << "Arrival is gone";
}

TEST(DayDefBase, GenerateAndFillDays)
{
    // Three calendar days as an old file gives them: the first day starts
    // at its own time, the last ends at its own.
    CalendarDays calendar;
    calendar.SetDates(Dates({{2024, 3, 1}, {2024, 3, 2}, {2024, 3, 3}}));
    // The first day starts at 10:00 from the first time, the last day ends at 15:00 from the
    // second, and the middle day uses 09:00 to 17:00, giving 7 + 8 + 6 = 21 hourly slots.
    calendar.GenerateAllDays(CHighTime(2024, 3, 1, 10, 0, 0), CHighTime(2024, 3, 3, 15, 0, 0),
                             CHighTime(2024, 3, 1, 9, 0, 0), CHighTime(2024, 3, 1, 17, 0, 0), 60);
    EXPECT_EQ(calendar.GetDaySlots(0).GetNumSlots(), 7); // 10:00 to 17:00
    EXPECT_EQ(calendar.GetDaySlots(1).GetNumSlots(), 8); // 09:00 to 17:00
    EXPECT_EQ(calendar.GetDaySlots(2).GetNumSlots(), 6); // 09:00 to 15:00
    EXPECT_EQ(calendar.GetNumTimeslots(), 21);

    // Two custom days that run into each other; the first has a slot past
    // midnight, so the second's generated slots start after it.
    CustomDays days;
    days.SetDays(Names({"Night", "Morning"}));
    days.SetConsecutive(0, TRUE);
    days.SetConsecutive(1, TRUE);
    // 23:00 for 120 minutes ends at 01:00 on Morning's day; since Morning follows Night, its 00:00
    // to 03:00 range is cut to 01:00 and 02:00.
    days.GetDaySlots(0).SetSlots(Slots({Slot(23, 0, 120)}), TRUE);
    days.FillEmptyDays(CHighTime(2000, 1, 1, 0, 0, 0), CHighTime(2000, 1, 1, 3, 0, 0), 60);
    EXPECT_EQ(Starts(days.GetDaySlots(0).GetSlots()), Strings({"23:00"})) << "a day with slots is left alone";
    EXPECT_EQ(Starts(days.GetDaySlots(1).GetSlots()), Strings({"01:00", "02:00"}));

    // With 0 minutes, nothing is regenerated and the three slots stay; the 30-minute call reports
    // 2 and rebuilds Night as 09:00 and 09:30.
    EXPECT_EQ(days.RegenerateDays(CHighTime(2000, 1, 1, 9, 0, 0), CHighTime(2000, 1, 1, 10, 0, 0), 0), 0);
    EXPECT_EQ(days.GetNumTimeslots(), 3);
    EXPECT_EQ(days.RegenerateDays(CHighTime(2000, 1, 1, 9, 0, 0), CHighTime(2000, 1, 1, 10, 0, 0), 30), 2);
    EXPECT_EQ(Starts(days.GetDaySlots(0).GetSlots()), Strings({"09:00", "09:30"}));
}

// An empty layout in its archive form.
Builder& EmptyLayout(Builder& b)
{
    CHighTime dt_null;
    dt_null.SetStatus(CHighTime::null);
    return b.Dwords({0, 1}).Raw(daytimes::TimeBytes(dt_null)).Raw(daytimes::TimeBytes(dt_null)).Dwords({0, 0}).Count(0);
}

TEST_F(EnglishNames, CalendarDaysArchive)
{
    // Version 6 keeps the dates in the framework's old form and has no
    // 24-hour flag.
    Builder v6;
    // Version 6 order: layout count, layout, separator, picture, date count, then each date in the
    // framework's old date form.
    EmptyLayout(v6.Dword(1)).String("-").String("d MMM yyyy").Dword(1).Raw(daytimes::OleBytes(2024, 3, 5));
    CalendarDays days;
    testbytes::Load(days, v6, 6);
    ASSERT_EQ(days.GetNumDays(), 1);
    EXPECT_EQ(days.GetDate(0), ZelOleDateTime(2024, 3, 5));
    EXPECT_EQ(Ids(days), (std::vector<LONG>{81878}));
    EXPECT_EQ(days.GetSeparator(), "-");
    EXPECT_EQ(days.GetDayName(0), "5 Mar 2024");

    Builder v40;
    // The version 40 form adds a word after the layouts (1 here, written after Set24Hour(TRUE)),
    // stores dates as CHighTime, and must match byte for byte both ways.
    EmptyLayout(v40.Dword(1)).Dword(1).String("-").String("d MMM yyyy").Dword(1);
    v40.Raw(daytimes::TimeBytes(CHighTime(2024, 3, 5)));
    days.Set24Hour(TRUE);
    EXPECT_EQ(testbytes::Store(days), v40.Get());
    CalendarDays back;
    testbytes::Load(back, v40, 40);
    EXPECT_TRUE(back.Is24Hour());
    EXPECT_EQ(Ids(back), (std::vector<LONG>{81878}));
    EXPECT_EQ(testbytes::Store(back), v40.Get());

    // Damaged data.
    CHighTime dt_invalid(2024, 3, 5);
    dt_invalid.SetStatus(CHighTime::invalid);
    Builder invalid;
    EmptyLayout(invalid.Dword(1)).Dword(0).String("").String("").Dword(1).Raw(daytimes::TimeBytes(dt_invalid));
    EXPECT_THROW(testbytes::Load(back, invalid, 40), CArchiveException) << "a date that is not valid";
    Builder no_layout;
    // One date is stored with no layout to go with it.
    no_layout.Dwords({0, 0}).String("").String("").Dword(1).Raw(daytimes::TimeBytes(CHighTime(2024, 3, 5)));
    EXPECT_THROW(testbytes::Load(back, no_layout, 40), CArchiveException) << "a day without a layout";
    Builder too_many;
    // The date count is far larger than the bytes that follow, so the load has to refuse it before
    // reading.
    too_many.Dwords({0, 0}).String("").String("").Dword(0x10000000).Raw(daytimes::TimeBytes(CHighTime(2024, 3, 5)));
    EXPECT_THROW(testbytes::Load(back, too_many, 40), CArchiveException) << "more dates than bytes";
    Builder many_layouts;
    many_layouts.Dword(0x7FFFFFFF).Dword(0);
    EXPECT_THROW(testbytes::Load(back, many_layouts, 40), CArchiveException) << "more layouts than bytes";
    // Each failed load above must leave the days exactly as the last good load gave them.
    EXPECT_EQ(testbytes::Store(back), v40.Get()) << "a failed load leaves the days as they were";
}

TEST(CustomDays, Archive)
{
    // Version 10: names and keys in two counted lists, no flags. The
    // stored counter lies below a loaded key.
    Builder v10;
    EmptyLayout(EmptyLayout(v10.Dword(2))).Dword(1);
    // Keys 4 and 9 follow in a list counted 2. The stored counter 3 is below key 9, so after the
    // load the counter is raised to 10.
    v10.Dword(2).String("Arrival").String("Workshop").Dwords({2, 4, 9}).Dword(3);
    CustomDays days;
    testbytes::Load(days, v10, 10);
    EXPECT_EQ(days.GetNames()[1], "Workshop");
    EXPECT_EQ(Ids(days), (std::vector<LONG>{4, 9}));
    EXPECT_FALSE(days.GetDay(0).bConsecutive);
    EXPECT_TRUE(days.Is24Hour());
    EXPECT_EQ(CustomDays::GetKeyCounter(), 10) << "new days never take a loaded key";

    days.SetConsecutive(1, TRUE);
    Builder v40;
    EmptyLayout(EmptyLayout(v40.Dword(2))).Dword(1);
    // Version 40 writes each day's name, key and flag together, then the counter, which is now 10.
    v40.String("Arrival").Dwords({4, 0}).String("Workshop").Dwords({9, 1}).Dword(10);
    EXPECT_EQ(testbytes::Store(days), v40.Get());
    // Set to 12 only to show that the load puts back the file's 10.
    CustomDays::SetKeyCounter(12);
    CustomDays back;
    testbytes::Load(back, v40, 40);
    EXPECT_TRUE(back.GetDay(1).bConsecutive);
    EXPECT_EQ(CustomDays::GetKeyCounter(), 10) << "the file's counter is restored";

    Builder mismatch;
    EmptyLayout(EmptyLayout(mismatch.Dword(2))).Dword(0);
    // Two names but a key list counted 1.
    mismatch.Dword(2).String("A").String("B").Dwords({1, 4}).Dword(5);
    EXPECT_THROW(testbytes::Load(back, mismatch, 10), CArchiveException) << "i_amt == n_days";
    Builder three_days;
    EmptyLayout(EmptyLayout(three_days.Dword(2))).Dword(0);
    three_days.Dword(3).String("A").String("B").String("C").Dwords({3, 1, 2, 3}).Dword(5);
    EXPECT_THROW(testbytes::Load(back, three_days, 10), CArchiveException) << "more days than layouts";
    // The failed loads leave the two days from the earlier good load.
    EXPECT_EQ(back.GetNumDays(), 2);
}

TEST(EventDefinition, ArchiveKindsAndBadData)
{
    EventDefinition def;
    Flags flags(7);
    flags[6] = 1;
    flags[2] = 1;
    def.GetWeekDays().SetDays(flags);
    // Passing the week-day member selects the week-day kind, and GetDayDef then refers to that
    // same member.
    def.SetDayDef(def.GetWeekDays());
    EXPECT_EQ(def.GetDaySel(), EventDefinition::eWeekDays);
    Builder week;
    week.Dword(1);
    EmptyLayout(EmptyLayout(week.Dword(2))).Dword(0).Dwords({1, 1, 7}).Count(2).Dwords({2, 6});
    EXPECT_EQ(testbytes::Store(def), week.Get());
    EventDefinition back;
    testbytes::Load(back, week, 40);
    EXPECT_EQ(Ids(back.GetDayDef()), (std::vector<LONG>{2, 6}));
    EXPECT_EQ(&back.GetDayDef(), &back.GetWeekDays());

    struct Case {
        Builder bytes;
        const char* pWhat;
    };
    Builder one_layout;
    EmptyLayout(one_layout);
    // Each case must be refused: kind 3, a week declared with 8 days, day number 7 outside 0 to 6,
    // and a count of 3000 with too few bytes after it.
    Case a_cases[] = {
        {Builder().Dword(3), "an unknown kind"},
        {Builder().Dwords({1, 0, 0, 1, 1, 8}).Count(0), "a week of eight days"},
        {Builder().Dword(1).Dword(1).Raw(one_layout).Dwords({0, 1, 1, 7}).Count(1).Dword(7),
         "a week-day number outside the week"},
        {Builder().Dwords({1, 0, 0, 1, 1, 7}).Count(3000).Dword(1), "more week days than bytes"},
    };
    for (Case& c : a_cases)
        EXPECT_THROW(testbytes::Load(back, c.bytes, 40), CArchiveException) << c.pWhat;
}

} // namespace
