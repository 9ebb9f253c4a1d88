/*
 * Shows a label as a link, underlined with a hand cursor, whose colour comes from StaticLinkState.
 * A left press calls Open, which hands the label text and ShellOpen to State.Click, beeps on
 * failure and then reapplies the colour so any change the state made is shown.
 */
#include "shell/frame/StaticLink.h"

#include "framework/ui/ShellOpen.h"
#include "framework/ui/WxText.h"
#include "zelkit/windows/ui/ZelThemeColours.h"

#include <wx/utils.h>

CStaticLink::CStaticLink(wxWindow* p_parent, wxWindowID i_id, const std::string& s_label, const std::string& s_link,
                         long l_style)
    : wxGenericStaticText(p_parent, i_id, ToWx(s_label), wxDefaultPosition, wxDefaultSize, l_style), State(s_link)
{
    SetFont(GetFont().Underlined());
    SetCursor(wxCursor(wxCURSOR_HAND));
    ApplyColour();
    Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent&) { Open(); });
}

StaticLinkState::ClickResult CStaticLink::Open()
{
    const auto s_text = FromWx(GetLabel());
    // If the label cannot be converted, Click receives an empty string.
    const StaticLinkState::ClickResult e_result = State.Click(s_text.value_or(std::string()), ShellOpen);
    if (e_result == StaticLinkState::e_failed)
        wxBell();
    ApplyColour();
    return e_result;
}

void CStaticLink::ApplyColour()
{
    const std::uint32_t u = State.GetColour();
    // Red is taken from bits 16–23, green from 8–15 and blue from 0–7, so 0x0000FF gives (0, 0,
    // 255).
    const wxColour col_link((u >> 16) & 0xFF, (u >> 8) & 0xFF, u & 0xFF);
    // Blue and purple are as dark as a dark theme's dialog: there they are
    // lightened, keeping their hue, until the link reads.
    const wxWindow* p_under = GetParent() != nullptr ? GetParent() : this;
    SetForegroundColour(ZelContrastColour(col_link, p_under->GetBackgroundColour()));
    Refresh();
}
