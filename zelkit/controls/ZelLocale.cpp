#include "zelkit/controls/ZelLocale.h"

#include "zelkit/datetime/ZelLocaleDates.h"

#include <langinfo.h>
#include <locale.h>
#include <utility>

namespace {

// The user's settings as the environment gives them (LC_ALL, LC_xxx,
// LANG), read into a locale object of their own so that the process's
// locale neither matters nor changes.
class UserLocale : public IZelLocalePort {
public:
    Measure GetMeasureSystem() override
    {
        const locale_t h_locale = newlocale(LC_MEASUREMENT_MASK, "", static_cast<locale_t>(nullptr));
        if (h_locale == static_cast<locale_t>(nullptr))
            return measureUnknown;
        // The first byte is the system: 1 metric, 2 U.S.
        const char* p_value = nl_langinfo_l(_NL_MEASUREMENT_MEASUREMENT, h_locale);
        Measure e_measure = measureUnknown;
        if (p_value != nullptr)
            e_measure = p_value[0] == 2 ? measureUS : measureMetric;
        freelocale(h_locale);
        return e_measure;
    }

    std::string GetShortDateFormat() override { return ZelUserShortDateFormat(); }
};

UserLocale g_userLocale;
IZelLocalePort* g_pLocale = &g_userLocale;

} // namespace

IZelLocalePort& ZelGetLocalePort() { return *g_pLocale; }

IZelLocalePort* ZelSetLocalePort(IZelLocalePort* p_port)
{
    IZelLocalePort* p_old = g_pLocale;
    g_pLocale = p_port ? p_port : &g_userLocale;
    return p_old;
}

ZelFixedLocale::ZelFixedLocale(Measure e_measure, std::string s_dateFormat)
    : eMeasure(e_measure), sDateFormat(std::move(s_dateFormat)), pPrevious(ZelSetLocalePort(this))
{
}

ZelFixedLocale::~ZelFixedLocale() { ZelSetLocalePort(pPrevious); }
