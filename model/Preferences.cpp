/*
 * Reads and writes the event's preferences and the export dialogs' last choices, and maps the
 * dialogs' control ids to the stored kinds. When storing, each Serialize writes every field in one
 * fixed order. When loading, it reads a field only from the file version that first held it.
 * Otherwise it sets the value an older file meant, or keeps the one already held. The travel
 * minutes pass through one range rule, TravelMinutesInRange, whether they are set, read as a span
 * or mended after a load.
 */
#include "model/Preferences.h"

#include "framework/Archive.h"
#include "model/General.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>

namespace {

// Reads one 32-bit word; each caller casts it back to the field's own type, just as storing cast
// each field to DWORD.
DWORD ReadPreferenceDword(CArchive& ar)
{
    DWORD u = 0;
    ar >> u;
    return u;
}

// An export kind is taken from a file only when it is one of the kinds.
bool IsExportKind(DWORD u_kind)
{
    // Values 0 to 4 pass; a larger value from a file is not taken, so the current kind stays in
    // place.
    return u_kind <= 4;
}

// These words sit in the preferences record between the suppressed messages and the font size.
// They are written as zeros and read past unused.
constexpr int kPreferencesReservedWords = 6;

} // namespace

// ---- Preferences ----

UINT Preferences::TravelMinutesInRange(UINT u_minutes)
{
    // A value past either end becomes that end: 0 gives 1, and 2000 gives 1440.
    return std::clamp<UINT>(u_minutes, kMinTravelMinutes, kMaxTravelMinutes);
}

CHighTimeSpan Preferences::GetTravelTime() const
{
    // The stored minutes are clamped again here, so a value a file brought in unmended still
    // yields a span within range.
    return CHighTimeSpan(0, 0, static_cast<std::int32_t>(TravelMinutesInRange(uTravelMinutes)));
}

BOOL Preferences::MendTravelMinutes()
{
    // For example, a file holding 0 leaves uTravelMinutes at 1 and returns TRUE; 30 stays 30 and
    // returns FALSE.
    const UINT u_stored = uTravelMinutes;
    uTravelMinutes = TravelMinutesInRange(u_stored);
    return uTravelMinutes != u_stored ? TRUE : FALSE;
}

void Preferences::Serialize(CArchive& ar)
{
    const UINT u_version = GetArchiveVersionChecked(ar);
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(bAllowTravel) << static_cast<DWORD>(uTravelMinutes)
           << static_cast<DWORD>(bFillEmptySlots);
        GroupEventLimits.Serialize(ar);
        GroupDayLimits.Serialize(ar);
        ar << static_cast<DWORD>(eGroupRotation);
        GroupVenueAllocs.Serialize(ar);
        ar << static_cast<DWORD>(bSkipBuildOptions) << uSuppressedMessages;
        for (int i = 0; i < kPreferencesReservedWords; ++i)
            ar << DWORD(0);
        ar << static_cast<DWORD>(uReportFontSize) << static_cast<DWORD>(bGroupUsesVenueLimits);
        GroupVenueLimits.Serialize(ar);
        ar << static_cast<DWORD>(lMaxGroupSize);
        PartEventLimits.Serialize(ar);
        PartDayLimits.Serialize(ar);
        ar << static_cast<DWORD>(bPartUsesVenueLimits);
        PartVenueLimits.Serialize(ar);
        PartRosterLim.Serialize(ar);
        return;
    }

    // The very first files had no travel time at all.
    bAllowTravel = u_version >= 2 ? static_cast<BOOL>(ReadPreferenceDword(ar)) : 0;
    // Before version 7 the field keeps the value the object already held.
    if (u_version >= 7)
        uTravelMinutes = ReadPreferenceDword(ar);
    bFillEmptySlots = static_cast<BOOL>(ReadPreferenceDword(ar));
    GroupEventLimits.Serialize(ar);
    // Files before version 6 had no day limits, so the group default becomes no limits.
    if (u_version >= 6)
        GroupDayLimits.Serialize(ar);
    else
        GroupDayLimits.uType = SchedLim::e_no_limits;
    if (u_version >= 10) {
        const DWORD e_rotation = ReadPreferenceDword(ar);
        // The value is checked before it is assigned, so a refused file leaves the rotation as it
        // was. A DWORD cannot be negative, so only the upper bound is tested.
        if (e_rotation > e_day_rotation)
            CArchive::ThrowBadSchema("unknown group rotation in the preferences");
        eGroupRotation = e_rotation;
    }
    if (u_version >= 11)
        GroupVenueAllocs.Serialize(ar);
    else
        GroupVenueAllocs.RemoveAll();
    if (u_version >= 13) {
        bSkipBuildOptions = static_cast<BOOL>(ReadPreferenceDword(ar));
        uSuppressedMessages = ReadPreferenceDword(ar);
        for (int i = 0; i < kPreferencesReservedWords; ++i)
            ReadPreferenceDword(ar);
        // A stored size of 0 keeps the current font size instead of taking 0.
        const DWORD u_font_size = ReadPreferenceDword(ar);
        if (u_font_size != 0)
            uReportFontSize = u_font_size;
    }
    if (u_version >= 18) {
        bGroupUsesVenueLimits = static_cast<BOOL>(ReadPreferenceDword(ar));
        GroupVenueLimits.Serialize(ar);
    } else {
        bGroupUsesVenueLimits = 0;
        GroupVenueLimits.RemoveAll();
    }
    // Files before version 28 get kDefaultMaxGroupSize.
    lMaxGroupSize = u_version >= 28 ? static_cast<LONG>(ReadPreferenceDword(ar)) : kDefaultMaxGroupSize;
    // Before version 34 every participant default is reset to no limits, and the venue limits are
    // off and empty.
    if (u_version >= 34) {
        PartEventLimits.Serialize(ar);
        PartDayLimits.Serialize(ar);
        bPartUsesVenueLimits = static_cast<BOOL>(ReadPreferenceDword(ar));
        PartVenueLimits.Serialize(ar);
    } else {
        bPartUsesVenueLimits = 0;
        PartEventLimits.uType = SchedLim::e_no_limits;
        PartDayLimits.uType = SchedLim::e_no_limits;
        PartVenueLimits.RemoveAll();
    }
    if (u_version >= 38)
        PartRosterLim.Serialize(ar);
    else
        PartRosterLim.uType = SchedLim::e_no_limits;
}

// ---- MiscOptions ----

int MiscOptions::SetTextExportKind(int i_controlId)
{
    if (i_controlId < IDC_TEXT_KIND_FIRST || i_controlId > IDC_TEXT_KIND_LAST)
        return 0;
    // Control ids 1107 to 1110 map in order to kinds 1 to 4: 1109 gives 3.
    const LONG l_kind = i_controlId - IDC_TEXT_KIND_FIRST + 1;
    // Choosing the kind already held reports 0, so the caller learns only of real changes.
    if (l_kind == lTextExportKind)
        return 0;
    lTextExportKind = l_kind;
    return 1;
}

int MiscOptions::GetTextExportKindId() const
{
    // A kind outside 1 to 4, such as 0 read from a file, shows as the first control.
    if (lTextExportKind < 1 || lTextExportKind > 4)
        return IDC_TEXT_KIND_FIRST;
    return IDC_TEXT_KIND_FIRST + lTextExportKind - 1;
}

int MiscOptions::SetHtmlExportKind(int i_controlId)
{
    LONG l_kind;
    // Only the two HTML controls choose a kind; any other id returns 0 and changes nothing.
    if (i_controlId == IDC_HTML_KIND_4)
        l_kind = 4;
    else if (i_controlId == IDC_HTML_KIND_2)
        l_kind = 2;
    else
        return 0;
    if (l_kind == lHtmlExportKind)
        return 0;
    lHtmlExportKind = l_kind;
    return 1;
}

int MiscOptions::GetHtmlExportKindId() const
{
    return lHtmlExportKind == 4 ? IDC_HTML_KIND_4 : IDC_HTML_KIND_2;
}

int MiscOptions::SetExportFileName(const std::string& s_path)
{
    ZelFileName name(s_path, kMaxFileNameLength);
    // The extension is dropped before comparing, so "report.txt" and then "report.csv" both come
    // to "report", and the second call reports no change.
    name.RemoveExtension();
    if (name.GetName() == ExportFileName.GetName())
        return 0;
    ExportFileName = name;
    return 1;
}

LONG MiscOptions::GetFurtherOption(int i) const
{
    ZEL_ASSERT(0 <= i && i < kNumFurtherOptions);
    return aFurtherOptions[i];
}

void MiscOptions::SetFurtherOption(int i, LONG l_value)
{
    ZEL_ASSERT(0 <= i && i < kNumFurtherOptions);
    aFurtherOptions[i] = l_value;
}

void MiscOptions::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << static_cast<DWORD>(lTextExportKind) << static_cast<DWORD>(lFirstOption);
        ExportFileName.Serialize(ar);
        ar << static_cast<DWORD>(lSecondOption);
        HtmlItems.Serialize(ar);
        ar << static_cast<DWORD>(lHtmlExportKind);
        for (LONG l_option : aFurtherOptions)
            ar << static_cast<DWORD>(l_option);
        return;
    }

    // Files up to version 9 hold no export choices; the values already held stay.
    const UINT u_version = GetArchiveVersion(ar);
    if (u_version <= 9)
        return;
    const DWORD u_text_kind = ReadPreferenceDword(ar);
    if (IsExportKind(u_text_kind))
        lTextExportKind = static_cast<LONG>(u_text_kind);
    lFirstOption = static_cast<LONG>(ReadPreferenceDword(ar));
    ExportFileName.Serialize(ar);
    // Versions 10 to 38 reset the second option to 1 and clear the HTML items.
    if (u_version >= 39) {
        lSecondOption = static_cast<LONG>(ReadPreferenceDword(ar));
        HtmlItems.Serialize(ar);
    } else {
        lSecondOption = 1;
        HtmlItems.RemoveAll();
    }
    // Versions 10 to 38 leave the HTML kind and the further options as they were before loading;
    // only version 39 sets their defaults.
    if (u_version >= 40) {
        const DWORD u_html_kind = ReadPreferenceDword(ar);
        if (IsExportKind(u_html_kind))
            lHtmlExportKind = static_cast<LONG>(u_html_kind);
        for (LONG& l_option : aFurtherOptions)
            l_option = static_cast<LONG>(ReadPreferenceDword(ar));
    } else if (u_version == 39) {
        // Version 39 files had the HTML items but not yet these choices.
        lHtmlExportKind = 4;
        const LONG a_defaults[kNumFurtherOptions] = {0, 1, 0, 1};
        std::copy(a_defaults, a_defaults + kNumFurtherOptions, aFurtherOptions);
    }
}
