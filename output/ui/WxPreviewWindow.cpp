#include "output/ui/WxPreviewWindow.h"

#include <wx/print.h>
#include <wx/prntbase.h>

namespace {

// Whether the canvas shows the end of its page in the direction: the last
// (b_down) or the first of its rows. A page that fits shows both.
bool AtPageEnd(const wxWindow& canvas, bool b_down)
{
    const int i_pos = canvas.GetScrollPos(wxVERTICAL);
    if (!b_down)
        return i_pos <= 0;
    return i_pos + canvas.GetScrollThumb(wxVERTICAL) >= canvas.GetScrollRange(wxVERTICAL);
}

} // namespace

void ShowPreviewWindow(wxPreviewFrame& frame)
{
    wxPreviewControlBar* p_bar = frame.GetControlBar();
    wxPrintPreviewBase* p_preview = p_bar != nullptr ? p_bar->GetPrintPreview() : nullptr;
    wxPreviewCanvas* p_canvas = p_preview != nullptr ? p_preview->GetCanvas() : nullptr;
    if (p_canvas != nullptr) {
        // Before the canvas's own keys, which scroll on these and turn the
        // page only with Ctrl.
        p_canvas->Bind(wxEVT_CHAR, [p_canvas, p_bar](wxKeyEvent& event) {
            const int i_key = event.GetKeyCode();
            const bool b_down = i_key == WXK_PAGEDOWN || i_key == WXK_NUMPAD_PAGEDOWN;
            const bool b_up = i_key == WXK_PAGEUP || i_key == WXK_NUMPAD_PAGEUP;
            wxPrintPreviewBase* p_shown = p_bar->GetPrintPreview();
            if (event.GetModifiers() != wxMOD_NONE || (!b_down && !b_up) || p_shown == nullptr
                || !AtPageEnd(*p_canvas, b_down)) {
                event.Skip();
                return;
            }
            const int i_page = p_shown->GetCurrentPage();
            if (b_down && i_page < p_shown->GetMaxPage())
                p_bar->OnNext();
            else if (b_up && i_page > p_shown->GetMinPage())
                p_bar->OnPrevious();
        });
    }
    frame.Show();
    frame.Raise();
    if (p_canvas != nullptr)
        p_canvas->SetFocus();
}
