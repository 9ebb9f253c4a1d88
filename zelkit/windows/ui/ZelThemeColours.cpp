#include "zelkit/windows/ui/ZelThemeColours.h"

#include <wx/settings.h>

namespace {

// How far the selection without the focus lies from the list's background
// towards its text: 200 on a scale from white (255) to black (0).
constexpr double dUnfocusedShare = 55.0 / 255.0;

} // namespace

wxColour ZelContrastColour(const wxColour& c_move, const wxColour& c_fixed, double d_ratio)
{
    return ZelToWxColour(ZelContrastColour(ZelFromWxColour(c_move), ZelFromWxColour(c_fixed), d_ratio));
}

void ZelGetSelectionColours(bool b_focused, const wxColour& col_list_back, const wxColour& col_list_text,
                            wxColour& col_back, wxColour& col_text)
{
    if (b_focused) {
        col_back = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
        col_text = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHTTEXT);
    } else {
        col_back = ZelToWxColour(
            ZelMixColour(ZelFromWxColour(col_list_back), ZelFromWxColour(col_list_text), dUnfocusedShare));
        col_text = col_list_text;
    }
    col_back = ZelContrastColour(col_back, col_text);
}
