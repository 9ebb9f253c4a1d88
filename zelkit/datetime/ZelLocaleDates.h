// What the library reads of the user's locale for dates: the texts of the
// locale's date settings (LC_TIME) as the environment gives them, the day
// and month name tables filled from them, and the short date form made fit
// for code page 1252.
//
// The texts are read in the character set of the date settings themselves,
// not in that of the process's character type: a user who sets only
// LC_TIME (LC_CTYPE left at "C") still gets the locale's own names and
// forms, not the bytes of one character set read as another.
#pragma once

#include "zelkit/datetime/ZelOleDateTime.h"

#include <optional>
#include <string>

// The text of one date item of the user's locale (an nl_langinfo item:
// DAY_1, ABMON_1, D_FMT, ...) as UTF-8; nothing when the locale cannot be
// read or its text cannot be converted. Each item is read once and kept
// until the environment names other settings (LC_ALL, LC_TIME, LANG or
// LOCPATH changed), when it is read again.
std::optional<std::string> ZelUserDateItem(int i_item);

// A strftime date format (UTF-8) in code page 1252. Literal text that the
// code page cannot hold (the year, month and day marks of "%Y年%m月%d日") is
// not dropped: between two fields it becomes "/", so that the fields never
// run together ("%Y/%m/%d"); before the first field and after the last it
// is left out. Every other part stays as it is.
std::string ZelHoldableDateFormat(const std::string& s_format);

// The user's short date form (D_FMT) as ZelHoldableDateFormat makes it;
// empty when the locale cannot be read.
std::string ZelUserShortDateFormat();

// Fills the date helpers' name tables from the user's locale now (what the
// first date constructed does): ZelWholeNameTables over
// ZelOleDateTime::LocaleName.
void ZelLoadLocaleNames();

// A source that gives each name table whole: the source's names when it
// has all of them, else all the English ones. One date then never mixes
// two languages ("Monday, 8 lipca"), as taking the names one by one would
// whenever code page 1252 holds some of a locale's names and not others.
ZelOleDateTime::NameSource ZelWholeNameTables(const ZelOleDateTime::NameSource& f_source);
