// The user's locale for the length of a scope, set through the environment
// as a desktop session sets it, and whether the machine has a locale at all
// (scripts/setup generates the ones the tests use).
//
// The library reads the user's settings from the environment into locale
// objects of its own, so the process's locale needs no change.
#pragma once

#include "testsupport/EnvScope.h"

#include <locale.h>
#include <optional>
#include <string>

class UserLocaleScope {
public:
    enum Setting { eAll, eTimeOnly };

    // eAll sets LC_ALL; eTimeOnly sets LC_TIME alone, the character type
    // and the rest left at "C". The other locale variables are unset.
    UserLocaleScope(const std::string& s_locale, Setting e_setting)
        : All("LC_ALL", e_setting == eAll ? std::optional<std::string>(s_locale) : std::nullopt),
          Time("LC_TIME", e_setting == eTimeOnly ? std::optional<std::string>(s_locale) : std::nullopt),
          Lang("LANG", std::nullopt), CType("LC_CTYPE", std::nullopt)
    {
    }

private:
    EnvScope All;
    EnvScope Time;
    EnvScope Lang;
    EnvScope CType;
};

inline bool IsLocaleInstalled(const char* p_locale)
{
    const locale_t h_locale = newlocale(LC_ALL_MASK, p_locale, static_cast<locale_t>(nullptr));
    if (h_locale == static_cast<locale_t>(nullptr))
        return false;
    freelocale(h_locale);
    return true;
}
