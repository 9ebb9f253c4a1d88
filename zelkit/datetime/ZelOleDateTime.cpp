/*
 * Keeps four name tables of fixed-size C strings that start English and are replaced at most once
 * automatically: every constructor calls Init, and the first call fills the tables from the user's
 * locale through ZelLoadLocaleNames, which ends in InstallNames. The rest wraps CHighTime and
 * CHighTimeSpan with fixed-layout text readers and writers, a free-form time reader, calendar-day
 * arithmetic and three-way comparisons that rank status before ticks. The span class turns second
 * counts into texts such as "1h0m1s" and reads them back. The flag and the tables are globals
 * shared by every object, and no lock guards them.
 */
#include "zelkit/datetime/ZelOleDateTime.h"

#include "framework/Encoding.h"
#include "zelkit/datetime/ZelEnglishDateNames.h"
#include "zelkit/datetime/ZelLocaleDates.h"
#include "zelkit/base/ZelStringArray.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <langinfo.h>
#include <limits>

namespace {

// Set by InstallNames rather than by Init, so a call to ResetNames or InstallNames made before the
// first date is constructed also stops that construction from loading the locale's names.
bool bNamesInitialised = false;

// Copies at most nMaxNameLength bytes and always writes the terminator, which fits because each
// entry holds nMaxNameLength + 1 chars. A longer name is cut, not refused.
void SetName(char* p_entry, const std::string& s_name)
{
    const std::size_t n_length = std::min<std::size_t>(s_name.size(), ZelOleDateTime::nMaxNameLength);
    std::memcpy(p_entry, s_name.data(), n_length);
    p_entry[n_length] = '\0';
}

// The text of a fixed-layout field: at most n_count characters from
// n_first, fewer (or none) where the text is shorter.
std::string Field(const std::string& s_text, std::size_t n_first, std::size_t n_count)
{
    // Checking n_first first turns a start past the end into an empty text where substr would
    // throw std::out_of_range. substr itself clamps the count, so Field("093", 2, 2) is "3".
    return n_first < s_text.size() ? s_text.substr(n_first, n_count) : std::string();
}

// atoi reads an empty field as 0 and stops at the first non-digit, so a field of "9a" gives 9 and
// a field of ".3" gives 0.
std::int32_t FieldValue(const std::string& s_text, std::size_t n_first, std::size_t n_count)
{
    return std::atoi(Field(s_text, n_first, n_count).c_str());
}

// A null text reads as empty, and a c_drop of '\0' means there is no separator, so nothing is
// removed.
std::string Without(const char* p_text, char c_drop)
{
    std::string s_text = p_text ? p_text : "";
    if (c_drop != '\0')
        std::erase(s_text, c_drop);
    return s_text;
}

// Two-digit years pivot at 90: 89 becomes 2089 and 90 becomes 1990.
std::int32_t CenturyYear(std::int32_t i_year) { return i_year < 90 ? 2000 + i_year : 1900 + i_year; }

// A separator for a format: "%" must be doubled to stand for itself.
std::string FormatSeparator(char c_sep)
{
    // '\0' means no separator at all, which gives the packed layouts "%H%M" and "%d%m%y" that the
    // fixed-layout setters read.
    if (c_sep == '\0')
        return {};
    if (c_sep == '%')
        return "%%";
    return std::string(1, c_sep);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The number at the start of a text, read as atoi reads it (leading white
// space, a sign, digits), but held at a value no clock shows where the
// digits run on, so that a long run can neither overflow nor wrap round
// into an hour or minute.
std::int32_t LeadingNumber(const std::string& s_text)
{
    // Applying min at each digit keeps the value at most 1000000, so i_value * 10 + 9 stays below
    // 10000010 and can never overflow. "99999999" reads as 1000000, and the range check in
    // SetTimeFromString refuses that.
    constexpr std::int32_t iBeyond = 1000000;
    std::size_t n = 0;
    while (n < s_text.size() && ZelStringArray::isspace(s_text[n]))
        ++n;
    bool b_negative = false;
    // A sign is accepted here, so a negative part comes back negative and is refused later by the
    // range check, not silently read as 0.
    if (n < s_text.size() && (s_text[n] == '-' || s_text[n] == '+'))
        b_negative = s_text[n++] == '-';
    std::int32_t i_value = 0;
    for (; n < s_text.size() && IsDigit(s_text[n]); ++n)
        i_value = std::min(i_value * 10 + (s_text[n] - '0'), iBeyond);
    return b_negative ? -i_value : i_value;
}

} // namespace

// The tables start as the English names (written out so that they hold
// them before any code of the library runs).
char ZelOleDateTime::DayNames[nDayNames][nMaxNameLength + 1] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                                 "Thursday", "Friday", "Saturday"};
// Index 0 of the day tables is Sunday, as DAY_1 and ABDAY_1 are in nl_langinfo, which LocaleName
// maps index i onto.
char ZelOleDateTime::AbbrevDayNames[nDayNames][nMaxNameLength + 1] = {"Sun", "Mon", "Tue", "Wed",
                                                                       "Thu", "Fri", "Sat"};
// Index 0 of the month tables is January, matching MON_1 and ABMON_1.
char ZelOleDateTime::MonthNames[nMonthNames][nMaxNameLength + 1] = {
    "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November",
    "December"};
char ZelOleDateTime::AbbrevMonthNames[nMonthNames][nMaxNameLength + 1] = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// ---------------------------------------------------------------------------
// Name tables

void ZelOleDateTime::Init()
{
    // Only the first constructed date reaches ZelLoadLocaleNames; its InstallNames sets the flag,
    // so every later construction returns here.
    if (bNamesInitialised)
        return;
    ZelLoadLocaleNames();
}

void ZelOleDateTime::InstallNames(const NameSource& f_source)
{
    // The flag is set before the source is asked, so a source that yields no names at all is still
    // not asked again.
    bNamesInitialised = true;
    for (int i = 0; i < nDayNames; ++i) {
        const std::string s_long = f_source(ntDayNames, i);
        // An empty name leaves the entry as it was, English or installed earlier. A source may
        // therefore replace only some names, which is why ZelLoadLocaleNames passes whole tables.
        if (!s_long.empty())
            SetName(DayNames[i], s_long);
        const std::string s_short = f_source(ntAbbrevDayNames, i);
        if (!s_short.empty())
            SetName(AbbrevDayNames[i], s_short);
    }
    for (int i = 0; i < nMonthNames; ++i) {
        const std::string s_long = f_source(ntMonthNames, i);
        if (!s_long.empty())
            SetName(MonthNames[i], s_long);
        const std::string s_short = f_source(ntAbbrevMonthNames, i);
        if (!s_short.empty())
            SetName(AbbrevMonthNames[i], s_short);
    }
}

void ZelOleDateTime::ResetNames()
{
    // Puts the English names back and, through InstallNames, also marks the tables loaded, so no
    // later construction replaces them with the locale's names.
    InstallNames([](NameTable e_table, int i_index) -> std::string {
        switch (e_table) {
        case ntDayNames: return ZelEnglishDateNames::aDays[i_index];
        case ntAbbrevDayNames: return ZelEnglishDateNames::aAbbrevDays[i_index];
        case ntMonthNames: return ZelEnglishDateNames::aMonths[i_index];
        case ntAbbrevMonthNames: return ZelEnglishDateNames::aAbbrevMonths[i_index];
        }
        return {};
    });
}

std::string ZelOleDateTime::LocaleName(NameTable e_table, int i_index)
{
    // Each table maps index i onto the first item of its kind plus i, so day index 0 reads DAY_1.
    nl_item i_item = 0;
    switch (e_table) {
    case ntDayNames: i_item = DAY_1 + i_index; break;
    case ntAbbrevDayNames: i_item = ABDAY_1 + i_index; break;
    case ntMonthNames: i_item = MON_1 + i_index; break;
    case ntAbbrevMonthNames: i_item = ABMON_1 + i_index; break;
    }
    const std::optional<std::string> s_name = ZelUserDateItem(i_item);
    if (!s_name)
        return {};
    // A name that code page 1252 cannot hold comes back empty, which InstallNames and
    // ZelWholeNameTables treat as a missing name.
    return Utf8ToCp1252(*s_name).value_or(std::string());
}

// ---------------------------------------------------------------------------
// ZelOleDateTime

ZelOleDateTime::ZelOleDateTime()
{
    // A default date is null, not invalid; SetDateOnly and SetTimeOnly later fill only the part
    // they are given.
    Init();
    eStatus = null;
}

ZelOleDateTime::ZelOleDateTime(const VARIANT& o_variant)
{
    Init();
    // Only VT_DATE is read; every other variant type, an empty one included, gives invalid rather
    // than null.
    if (o_variant.vt == VT_DATE) {
        CHighTime::operator=(COleDateTime(o_variant.date));
    } else {
        eStatus = invalid;
    }
}

// Every constructor calls Init, so whichever way the first date is made, the names are loaded
// before it can be formatted.
ZelOleDateTime::ZelOleDateTime(CalendarTime o_time) : CHighTime(o_time) { Init(); }
ZelOleDateTime::ZelOleDateTime(const SYSTEMTIME& o_time) : CHighTime(o_time) { Init(); }
ZelOleDateTime::ZelOleDateTime(const FILETIME& o_time) : CHighTime(o_time) { Init(); }
ZelOleDateTime::ZelOleDateTime(const COleDateTime& o_date) : CHighTime(o_date) { Init(); }
ZelOleDateTime::ZelOleDateTime(const CHighTime& o_time) : CHighTime(o_time) { Init(); }

ZelOleDateTime::ZelOleDateTime(std::int32_t i_year, std::int32_t i_month, std::int32_t i_day, std::int32_t i_hour,
                               std::int32_t i_minute, std::int32_t i_second)
    : CHighTime(i_year, i_month, i_day, i_hour, i_minute, i_second)
{
    Init();
}

ZelOleDateTime& ZelOleDateTime::operator=(const CHighTime& o_time)
{
    CHighTime::operator=(o_time);
    return *this;
}

ZelOleDateTime& ZelOleDateTime::operator=(CalendarTime o_time)
{
    CHighTime::operator=(o_time);
    return *this;
}

// GetPresentTime supplies the current date and time.
void ZelOleDateTime::SetToCurrentTime() { CHighTime::operator=(GetPresentTime()); }

bool ZelOleDateTime::IsSameDate(const ZelOleDateTime& o_other) const
{
    // Year plus day of year is the calendar day, so the times of day may differ. The result is
    // false unless IsValid holds for both dates.
    return IsValid() && o_other.IsValid() && GetYear() == o_other.GetYear() &&
           GetDayOfYear() == o_other.GetDayOfYear();
}

bool ZelOleDateTime::IsSameMonth(const ZelOleDateTime& o_other) const
{
    return IsValid() && o_other.IsValid() && GetYear() == o_other.GetYear() && GetMonth() == o_other.GetMonth();
}

// Compares the time of day to the second and ignores the dates.
bool ZelOleDateTime::IsSameTime(const ZelOleDateTime& o_other) const
{
    return IsValid() && o_other.IsValid() && GetHour() == o_other.GetHour() &&
           GetMinute() == o_other.GetMinute() && GetSecond() == o_other.GetSecond();
}

std::int32_t ZelOleDateTime::SetDateOnly(std::int32_t i_year, std::int32_t i_month, std::int32_t i_day)
{
    // When IsValid fails for the temporary date, the other overload returns its status and this
    // date stays unchanged.
    return SetDateOnly(ZelOleDateTime(i_year, i_month, i_day));
}

std::int32_t ZelOleDateTime::SetDateOnly(const ZelOleDateTime& o_date)
{
    // An invalid date stays invalid. A null one takes the date alone through SetDate, and a valid
    // one keeps its own hour, minute and second.
    if (eStatus == invalid)
        return eStatus;
    if (!o_date.IsValid())
        return o_date.eStatus;
    if (eStatus == null)
        SetDate(o_date.GetYear(), o_date.GetMonth(), o_date.GetDay());
    else
        SetDateTime(o_date.GetYear(), o_date.GetMonth(), o_date.GetDay(), GetHour(), GetMinute(), GetSecond());
    return eStatus;
}

std::int32_t ZelOleDateTime::SetTimeOnly(std::int32_t i_hour, std::int32_t i_minute, std::int32_t i_second)
{
    // Today's date only carries the three parts, because the other overload takes just the time of
    // day from it. An out-of-range part makes that temporary fail IsValid, so its status is
    // returned and this date is left alone.
    ZelOleDateTime o_time = GetPresentTime();
    o_time.SetDateTime(o_time.GetYear(), o_time.GetMonth(), o_time.GetDay(), i_hour, i_minute, i_second);
    return SetTimeOnly(o_time);
}

std::int32_t ZelOleDateTime::SetTimeOnly(const ZelOleDateTime& o_time)
{
    if (eStatus == invalid)
        return eStatus;
    if (!o_time.IsValid())
        return o_time.eStatus;
    // As in SetDateOnly: a null date gets only the time, and a valid one keeps its year, month and
    // day.
    if (eStatus == null)
        SetTime(o_time.GetHour(), o_time.GetMinute(), o_time.GetSecond());
    else
        SetDateTime(GetYear(), GetMonth(), GetDay(), o_time.GetHour(), o_time.GetMinute(), o_time.GetSecond());
    return eStatus;
}

namespace {
// The ticks since midnight of a tick count's day.
std::int64_t TimeOfDay(std::int64_t ll_ticks)
{
    // C++ % truncates toward zero, so a tick count before the epoch leaves a negative remainder.
    // Adding one day brings it into the day: -1 tick becomes llTicksPerDay - 1, the last tick of
    // the day before.
    const std::int64_t ll_rest = ll_ticks % CHighTimeSpan::llTicksPerDay;
    return ll_rest < 0 ? ll_rest + CHighTimeSpan::llTicksPerDay : ll_rest;
}
} // namespace

ZelOleDateTime ZelOleDateTime::GetDate() const
{
    // Null and invalid dates come back unchanged; a valid one loses its time of day.
    if (!IsValid())
        return *this;
    // The midnight before the earliest count cannot be held.
    return CHighTime(llTime) - CHighTimeSpan(TimeOfDay(llTime));
}

ZelOleDateTime ZelOleDateTime::GetTime() const
{
    if (!IsValid())
        return *this;
    // Placing the time of day on one fixed date lets two results be compared by their time alone.
    return CHighTime(2000, 1, 1) + CHighTimeSpan(TimeOfDay(llTime));
}

// With ':' this formats "%H:%M"; with '\0' it gives "%H%M", the layout that SetHHMM reads when its
// separator is '\0'.
std::string ZelOleDateTime::FormatHHMM(char c_sep) const { return Format(("%H" + FormatSeparator(c_sep) + "%M").c_str()); }

std::string ZelOleDateTime::FormatAMPM(BOOL b_lower, char c_gap, char c_sep) const
{
    // With c_gap ' ' and c_sep ':' the format is "%#I:%M %p". Only bytes below 0x80 change case,
    // so code page 1252 letters in a %p text are kept as they are.
    std::string s_text = Format(("%#I" + FormatSeparator(c_sep) + "%M" + FormatSeparator(c_gap) + "%p").c_str());
    for (char& c : s_text)
        if (static_cast<unsigned char>(c) < 0x80)
            c = static_cast<char>(b_lower ? std::tolower(static_cast<unsigned char>(c))
                                          : std::toupper(static_cast<unsigned char>(c)));
    return s_text;
}

// "%j" is three digits and "%y" two, so with '\0' the text is the five-character layout that
// SetDDDYY reads.
std::string ZelOleDateTime::FormatDDDYY(char c_sep) const { return Format(("%j" + FormatSeparator(c_sep) + "%y").c_str()); }

std::string ZelOleDateTime::FormatDDMMYY(char c_sep) const
{
    const std::string s_sep = FormatSeparator(c_sep);
    // With '\0' this gives day, month and two-digit year packed into six digits, the layout
    // SetDDMMYY reads: day 8, month 7, year 24 give "080724".
    return Format(("%d" + s_sep + "%m" + s_sep + "%y").c_str());
}

std::string ZelOleDateTime::FormatDDMMYYYY(char c_sep) const
{
    const std::string s_sep = FormatSeparator(c_sep);
    return Format(("%d" + s_sep + "%m" + s_sep + "%Y").c_str());
}

BOOL ZelOleDateTime::SetHHMM(const char* p_text, char c_sep)
{
    // The separator is removed first, then fixed positions are read: "09:30" with ':' becomes
    // "0930", giving 9 and 30. A different separator stays in the text: "09.30" with ':' reads
    // minutes from ".3", which is 0.
    const std::string s_text = Without(p_text, c_sep);
    return SetTime(FieldValue(s_text, 0, 2), FieldValue(s_text, 2, 2), 0);
}

BOOL ZelOleDateTime::SetHHMMSS(const char* p_text, char c_sep)
{
    const std::string s_text = Without(p_text, c_sep);
    // Same as SetHHMM with a third pair: "09:30:15" becomes "093015", giving 9, 30 and 15.
    return SetTime(FieldValue(s_text, 0, 2), FieldValue(s_text, 2, 2), FieldValue(s_text, 4, 2));
}

BOOL ZelOleDateTime::SetDDMMYY(const char* p_text)
{
    const std::string s_text = p_text ? p_text : "";
    // Packed digits with no separator: "080724" gives day 8, month 7 and year 24, read as 2024. A
    // text that contains separators is misread.
    return SetDate(CenturyYear(FieldValue(s_text, 4, 2)), FieldValue(s_text, 2, 2), FieldValue(s_text, 0, 2));
}

BOOL ZelOleDateTime::SetDDDYY(const char* p_text)
{
    const std::string s_text = p_text ? p_text : "";
    // Three digits of day of year come first, then a two-digit year. Unlike the other setters,
    // this one marks the date invalid itself when the day is out of range.
    const std::int32_t i_dayOfYear = FieldValue(s_text, 0, 3);
    if (i_dayOfYear < 1 || i_dayOfYear > 366) {
        eStatus = invalid;
        return FALSE;
    }
    // The day of year is passed as the day of January.
    return SetDateTime(CenturyYear(FieldValue(s_text, 3, 2)), 1, i_dayOfYear, 0, 0, 0);
}

BOOL ZelOleDateTime::SetDDMMYYYY(const char* p_text)
{
    const std::string s_text = p_text ? p_text : "";
    // The year takes four digits at offset 4: "08072024" gives 8, 7 and 2024.
    return SetDate(FieldValue(s_text, 4, 4), FieldValue(s_text, 2, 2), FieldValue(s_text, 0, 2));
}

BOOL ZelOleDateTime::SetTimeFromString(const char* p_text)
{
    // Spaces are dropped anywhere, so "9 : 30 pm" reads like "9:30pm".
    const std::string s_text = Without(p_text, ' ');
    std::int32_t i_hours = 0, i_minutes = 0, i_seconds = 0;
    std::string s_rest;

    // A colon is preferred and a dot is used only when the text has no colon. The second field
    // ends only at the same character, so "9.30.15" gives 9, 30 and 15.
    std::size_t n_sep = s_text.find(':');
    if (n_sep == std::string::npos)
        n_sep = s_text.find('.');
    if (n_sep != std::string::npos) {
        const char c_sep = s_text[n_sep];
        // An empty hour field reads as 0, so ":30" is half past midnight.
        i_hours = LeadingNumber(s_text.substr(0, n_sep));
        const std::size_t n_second = s_text.find(c_sep, n_sep + 1);
        if (n_second != std::string::npos) {
            i_minutes = LeadingNumber(s_text.substr(n_sep + 1, n_second - n_sep - 1));
            s_rest = s_text.substr(n_second + 1);
            i_seconds = LeadingNumber(s_rest);
        } else {
            s_rest = s_text.substr(n_sep + 1);
            i_minutes = LeadingNumber(s_rest);
        }
        // The digits of the last number are stripped so that only a suffix remains: "9:30pm"
        // leaves "30pm" and then "pm".
        std::size_t n_digits = 0;
        while (n_digits < s_rest.size() && IsDigit(s_rest[n_digits]))
            ++n_digits;
        s_rest.erase(0, n_digits);
    } else {
        // With no separator there must be at least two characters, the first a digit, so "9" alone
        // is refused while "9pm" is read.
        if (s_text.size() < 2 || !IsDigit(s_text[0]))
            return FALSE;
        std::size_t n_digits = 0;
        while (n_digits < s_text.size() && IsDigit(s_text[n_digits]))
            ++n_digits;
        // An odd count of digits ("930", "93000") has a one-digit hour.
        std::size_t n_pos = n_digits % 2 == 1 ? 1 : 2;
        i_hours = std::atoi(s_text.substr(0, n_pos).c_str());
        if (n_pos + 2 <= n_digits) {
            i_minutes = std::atoi(s_text.substr(n_pos, 2).c_str());
            n_pos += 2;
            if (n_pos + 2 <= n_digits) {
                i_seconds = std::atoi(s_text.substr(n_pos, 2).c_str());
                n_pos += 2;
            }
        }
        s_rest = s_text.substr(n_pos);
    }

    // The suffix is compared without regard to case, so "PM" and "pm" read alike.
    for (char& c : s_rest)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Only hours 1 to 11 move to the afternoon; "12pm" stays 12 and "0pm" stays 0. For "am", only
    // 12 changes, to 0.
    if (s_rest == "pm") {
        if (i_hours >= 1 && i_hours <= 11)
            i_hours += 12;
    } else if (s_rest == "am") {
        if (i_hours == 12)
            i_hours = 0;
    } else if (!s_rest.empty()) {
        return FALSE;
    }
    // A time of day that no clock shows is not a time.
    if (i_hours < 0 || i_hours > 23 || i_minutes < 0 || i_minutes > 59 || i_seconds < 0 || i_seconds > 59)
        return FALSE;
    // Working on a copy means that a failure leaves this date exactly as it was.
    ZelOleDateTime o_result = *this;
    if (o_result.SetTimeOnly(i_hours, i_minutes, i_seconds) != valid)
        return FALSE;
    *this = o_result;
    return TRUE;
}

std::string ZelOleDateTime::GetDayName(bool b_abbreviated) const
{
    // The day number is 1-based into tables that start at Sunday. A result below 1 gives an empty
    // name instead of reading before the table.
    const std::int32_t i_day = GetDayOfWeek();
    if (i_day < 1)
        return {};
    return b_abbreviated ? AbbrevDayNames[i_day - 1] : DayNames[i_day - 1];
}

std::string ZelOleDateTime::GetMonthName(bool b_abbreviated) const
{
    const std::int32_t i_month = GetMonth();
    if (i_month < 1)
        return {};
    return b_abbreviated ? AbbrevMonthNames[i_month - 1] : MonthNames[i_month - 1];
}

std::int32_t ZelOleDateTime::GetNumCalendarDays(const ZelOleDateTime& o_last) const
{
    return GetNumCalendarDays(*this, o_last);
}

std::int32_t ZelOleDateTime::GetNumCalendarDays(const ZelOleDateTime& o_first, const ZelOleDateTime& o_last)
{
    // The count includes both ends and ignores the times of day: moving the first date's time onto
    // the last date leaves a whole number of days. 23:00 on one day and 01:00 on the next give 2;
    // the same day gives 1, and a last date one day earlier gives 0.
    if (!o_first.IsValid() || !o_last.IsValid())
        return 0;
    // The last day at the first one's time of day.
    const CHighTime o_lastAtTime = o_last.GetDate() + (o_first - o_first.GetDate());
    const CHighTimeSpan o_days = o_lastAtTime - o_first;
    // A span that cannot be held fails its status check, and 0 is returned rather than a wrong
    // count.
    if (o_days.GetStatus() != valid)
        return 0;
    return static_cast<std::int32_t>(o_days.GetDays() + 1);
}

std::int32_t ZelOleDateTime::GetYearDays() const
{
    if (!IsValid())
        return 0;
    // The day's number within its year: 1 January gives 1.
    return GetNumCalendarDays(ZelOleDateTime(GetYear(), 1, 1), *this);
}

std::int32_t ZelOleDateTime::GetNumMonthDays() const
{
    if (!IsValid())
        return 0;
    const std::int32_t i_month = GetMonth();
    // Every month has at least 28 days, so only days 29 to 31 are tried; counting stops at the
    // first day that does not give a date in the same month.
    std::int32_t i_days = 28;
    while (i_days < 31 && ZelOleDateTime(GetYear(), i_month, i_days + 1).GetMonth() == i_month)
        ++i_days;
    return i_days;
}

CalendarTime ZelOleDateTime::GetAsCalendarTime() const
{
    if (!IsValid())
        return CalendarTime{0};
    // mktime reads the fields as local time and normalises them.
    std::tm o_tm{};
    o_tm.tm_year = GetYear() - 1900;
    o_tm.tm_mon = GetMonth() - 1;
    o_tm.tm_mday = GetDay();
    o_tm.tm_hour = GetHour();
    o_tm.tm_min = GetMinute();
    o_tm.tm_sec = GetSecond();
    // A result of 0 stands for both "no time" and the epoch itself.
    o_tm.tm_isdst = -1; // the run time decides whether summer time applies
    const std::time_t t_time = std::mktime(&o_tm);
    if (t_time == static_cast<std::time_t>(-1))
        return CalendarTime{0};
    return CalendarTime{static_cast<std::int64_t>(t_time)};
}

namespace {
// Invalid < null < valid; among valid values the ticks decide.
int StatusRank(CHighTime::HighTimeStatus e_status)
{
    switch (e_status) {
    case CHighTime::invalid: return 0;
    case CHighTime::null: return 1;
    case CHighTime::valid: return 2;
    }
    return 0;
}

int CompareValues(CHighTime::HighTimeStatus e_a, std::int64_t ll_a, CHighTime::HighTimeStatus e_b, std::int64_t ll_b)
{
    // When the statuses differ, the rank alone decides. Two null or two invalid values are equal
    // whatever their ticks.
    if (e_a != e_b)
        return StatusRank(e_a) < StatusRank(e_b) ? -1 : 1;
    if (e_a != CHighTime::valid || ll_a == ll_b)
        return 0;
    return ll_a < ll_b ? -1 : 1;
}
} // namespace

int ZelOleDateTime::Compare(const ZelOleDateTime& o_a, const ZelOleDateTime& o_b)
{
    return CompareValues(o_a.eStatus, o_a.llTime, o_b.eStatus, o_b.llTime);
}

int ZelOleDateTime::Compare(const void* p_a, const void* p_b)
{
    // This overload has the shape of a qsort comparator; both pointers must point to
    // ZelOleDateTime objects.
    return Compare(*static_cast<const ZelOleDateTime*>(p_a), *static_cast<const ZelOleDateTime*>(p_b));
}

// ---------------------------------------------------------------------------
// ZelOleDateTimeSpan

BOOL ZelOleDateTimeSpan::GetAsSplitTimeSpan(SplitTimeSpan& o_split, bool b_totals) const
{
    if (!IsValid())
        return FALSE;
    // The Total fields are written only when b_totals is set; otherwise they keep whatever the
    // caller had in them.
    o_split.lDays = GetDays();
    o_split.lHours = GetHours();
    o_split.lMinutes = GetMinutes();
    o_split.lSeconds = GetSeconds();
    if (b_totals) {
        o_split.lTotalDays = GetTotalDays();
        o_split.lTotalHours = GetTotalHours();
        o_split.lTotalMinutes = GetTotalMinutes();
        o_split.lTotalSeconds = GetTotalSeconds();
    }
    return TRUE;
}

std::string ZelOleDateTimeSpan::GetAsText(std::int64_t ll_seconds, FormatUnits e_units)
{
    // Zero is handled here because the loop below shows no part when every count is 0.
    if (ll_seconds == 0)
        return "0s";
    // Unsigned, so that the most negative count has a length too.
    std::uint64_t u_rest = ll_seconds < 0 ? 0 - static_cast<std::uint64_t>(ll_seconds) : static_cast<std::uint64_t>(ll_seconds);
    auto split = [&u_rest](bool b_use, std::uint64_t u_unit) {
        if (!b_use)
            return std::uint64_t{0};
        const std::uint64_t u_count = u_rest / u_unit;
        u_rest %= u_unit;
        return u_count;
    };
    // A braced list evaluates its elements from left to right, which this relies on because split
    // changes u_rest. When a unit's condition fails, its count stays in u_rest for the smaller
    // units: with fuDays the weeks test fails, so no weeks are split off.
    const std::uint64_t a_parts[5] = {
        split(e_units == fuAll || e_units > fuDays, 604800), split(e_units == fuAll || e_units > fuHours, 86400),
        split(e_units == fuAll || e_units > fuMinutes, 3600), split(e_units == fuAll || e_units > fuSeconds, 60),
        u_rest};
    const char a_letters[5] = {'w', 'd', 'h', 'm', 's'};
    std::string s_text;
    for (int i = 0; i < 5; ++i) {
        bool b_smallerNonZero = false;
        for (int j = i + 1; j < 5; ++j)
            b_smallerNonZero = b_smallerNonZero || a_parts[j] != 0;
        // Weeks and seconds only when they count; the units between also
        // when they stand between two that do ("1h0m1s").
        const bool b_show = a_parts[i] != 0 || (i > 0 && i < 4 && !s_text.empty() && b_smallerNonZero);
        if (b_show)
            s_text += std::to_string(a_parts[i]) + a_letters[i];
    }
    return ll_seconds < 0 ? "-" + s_text : s_text;
}

BOOL ZelOleDateTimeSpan::SetFromText(const char* p_text)
{
    // A lone "-" also fails: the loop below meets '\0' where it needs a digit.
    if (p_text == nullptr || *p_text == '\0')
        return FALSE;
    const char* p = p_text;
    const bool b_negative = *p == '-';
    if (b_negative)
        ++p;
    // Seconds per unit letter.
    auto unit_seconds = [](char c) -> std::int64_t {
        switch (c) {
        case 'w': return 604800;
        case 'd': return 86400;
        case 'h': return 3600;
        case 'm': return 60;
        case 's': return 1;
        default: return 0;
        }
    };
    std::int64_t ll_seconds = 0;
    // Each piece is digits followed by exactly one lowercase unit letter. Units may repeat and
    // come in any order, so "1m1m" is 120 seconds, while a bare "90" is refused because '\0' is no
    // unit.
    do {
        if (!IsDigit(*p))
            return FALSE;
        std::int64_t ll_number = 0;
        while (IsDigit(*p)) {
            // Overflow returns FALSE rather than wrapping to a wrong length.
            if (__builtin_mul_overflow(ll_number, std::int64_t{10}, &ll_number) ||
                __builtin_add_overflow(ll_number, std::int64_t{*p - '0'}, &ll_number))
                return FALSE;
            ++p;
        }
        const std::int64_t ll_unit = unit_seconds(*p);
        if (ll_unit == 0)
            return FALSE;
        ++p;
        std::int64_t ll_part = 0;
        if (__builtin_mul_overflow(ll_number, ll_unit, &ll_part) ||
            __builtin_add_overflow(ll_seconds, ll_part, &ll_seconds))
            return FALSE;
    } while (*p != '\0');
    std::int64_t ll_ticks = 0;
    // The multiplication is checked as well. ll_ticks is never negative here, so its negation
    // cannot overflow.
    if (__builtin_mul_overflow(ll_seconds, llTicksPerSecond, &ll_ticks))
        return FALSE;
    *this = CHighTimeSpan(b_negative ? -ll_ticks : ll_ticks);
    return TRUE;
}

int ZelOleDateTimeSpan::Compare(const ZelOleDateTimeSpan& o_a, const ZelOleDateTimeSpan& o_b)
{
    // Spans are compared the same way as dates: status rank first, then length.
    return CompareValues(o_a.eStatus, o_a.llSpan, o_b.eStatus, o_b.llSpan);
}

int ZelOleDateTimeSpan::Compare(const void* p_a, const void* p_b)
{
    return Compare(*static_cast<const ZelOleDateTimeSpan*>(p_a), *static_cast<const ZelOleDateTimeSpan*>(p_b));
}
