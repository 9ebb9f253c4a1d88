#include "framework/ui/WxText.h"
#include "framework/Encoding.h"
#include "framework/MessageBox.h"

#include <algorithm>
#include <memory>
#include <unordered_set>
#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

wxString ToWx(const std::string& s_cp1252) { return wxString::FromUTF8(Cp1252ToUtf8(s_cp1252)); }

std::optional<std::string> FromWx(const wxString& s, std::string* s_bad)
{
    const wxScopedCharBuffer buf = s.utf8_str();
    return Utf8ToCp1252(std::string(buf.data(), buf.length()), s_bad);
}

namespace {

// What a guarded box remembers between its change notices: the text before
// the user's action at hand, taken as the action begins (a key, a click, a
// paste, the box taking the keyboard), since the program also puts text
// in without a notice; and each change the box keeps.
//
// A paste over a selection, and a character typed over one, reach the box
// as two changes in a row: the selection goes, then the new text comes. A
// refused text goes back to what the box held before both, so a change
// that only takes text away is not kept here until the next action.
struct KeptText {
    wxString sKept;
    // The message is on its way; no second one for the same burst.
    bool bTelling = false;
    // Where the caret goes back to (or what is selected again) in the text
    // kept, after the last refusal.
    long lBegin = 0;
    long lEnd = 0;
};

// The caret where the refused change began, or what it replaced selected.
void PlaceAfterRefusal(wxTextCtrl& box, long l_begin, long l_end)
{
    if (l_end > l_begin)
        box.SetSelection(l_begin, l_end);
    else
        box.SetInsertionPoint(std::clamp(l_begin, 0L, box.GetLastPosition()));
}

// The part of s_kept that the change to s_now replaced, [l_begin, l_end):
// empty when the change only added.
void ChangedPart(const wxString& s_kept, const wxString& s_now, long& l_begin, long& l_end)
{
    const size_t n_kept = s_kept.length();
    const size_t n_now = s_now.length();
    size_t n_prefix = 0;
    while (n_prefix < n_kept && n_prefix < n_now && s_kept[n_prefix] == s_now[n_prefix])
        ++n_prefix;
    size_t n_suffix = 0;
    while (n_suffix < n_kept - n_prefix && n_suffix < n_now - n_prefix
           && s_kept[n_kept - 1 - n_suffix] == s_now[n_now - 1 - n_suffix])
        ++n_suffix;
    l_begin = static_cast<long>(n_prefix);
    l_end = static_cast<long>(n_kept - n_suffix);
}

} // namespace

void WxRefuseUnkeepableText(wxTextCtrl& box)
{
    // The boxes guarded, each until it goes.
    static std::unordered_set<const wxWindow*> s_guarded;
    if (!s_guarded.insert(&box).second)
        return;
    box.Bind(wxEVT_DESTROY, [p_window = static_cast<const wxWindow*>(&box)](wxWindowDestroyEvent& event) {
        event.Skip();
        if (event.GetEventObject() == p_window)
            s_guarded.erase(p_window);
    });
    auto p_state = std::make_shared<KeptText>();
    p_state->sKept = box.GetValue();
    wxTextCtrl* p_box = &box;

    const auto f_actionBegins = [p_state, p_box](wxEvent& event) {
        event.Skip();
        p_state->sKept = p_box->GetValue();
    };
    const auto f_click = [f_actionBegins](wxMouseEvent& event) { f_actionBegins(event); };
    box.Bind(wxEVT_LEFT_DOWN, f_click);
    box.Bind(wxEVT_MIDDLE_DOWN, f_click);
    box.Bind(wxEVT_RIGHT_DOWN, f_click);
    box.Bind(wxEVT_KEY_DOWN, [f_actionBegins](wxKeyEvent& event) { f_actionBegins(event); });
    box.Bind(wxEVT_SET_FOCUS, [f_actionBegins](wxFocusEvent& event) { f_actionBegins(event); });
    box.Bind(wxEVT_TEXT_PASTE, [f_actionBegins](wxClipboardTextEvent& event) { f_actionBegins(event); });
    box.Bind(wxEVT_TEXT, [p_state, p_box](wxCommandEvent& event) {
        if (event.GetEventObject() != p_box) {
            event.Skip();
            return;
        }
        const wxString s_now = p_box->GetValue();
        std::string s_bad;
        const bool b_keepable = FromWx(s_now, &s_bad).has_value();
        // While the message is on its way, what else a burst of typing
        // brings is refused with it: the text stays as it was before the
        // refused character, as in a cell.
        if (b_keepable && !p_state->bTelling) {
            event.Skip();
            if (s_now.length() >= p_state->sKept.length())
                p_state->sKept = s_now;
            return;
        }
        // Back to the text before the change, the caret where the change
        // began, what the change replaced selected again.
        long l_begin = 0;
        long l_end = 0;
        ChangedPart(p_state->sKept, s_now, l_begin, l_end);
        p_state->lBegin = l_begin;
        p_state->lEnd = l_end;
        p_box->ChangeValue(p_state->sKept);
        PlaceAfterRefusal(*p_box, l_begin, l_end);
        // A paste places the caret after what it put in once its change
        // notice is over: the caret and selection are placed again then.
        const wxWeakRef<wxTextCtrl> p_weak(p_box);
        const wxString s_kept = p_state->sKept;
        wxTheApp->CallAfter([p_weak, s_kept, l_begin, l_end] {
            if (p_weak && p_weak->GetValue() == s_kept)
                PlaceAfterRefusal(*p_weak, l_begin, l_end);
        });
        if (p_state->bTelling)
            return;
        p_state->bTelling = true;
        // Not from the box's own change notice: the message takes the
        // keyboard and runs a loop of its own.
        wxTheApp->CallAfter([p_state, p_weak, s_bad] {
            TellUnkeepableCharacter(s_bad.empty() ? std::string("an unknown character") : s_bad);
            p_state->bTelling = false;
            if (!p_weak || !p_weak->IsShownOnScreen() || !p_weak->IsEnabled())
                return;
            p_weak->SetFocus();
            // A one-line box selects its whole text as it takes the
            // keyboard back, as the desktop's boxes do. The message took
            // the box's selection away: a text of many lines, which keeps
            // its caret, has it back where it was.
            if (p_weak->IsMultiLine() && p_weak->GetValue() == p_state->sKept)
                PlaceAfterRefusal(*p_weak, p_state->lBegin, p_state->lEnd);
        });
    });
}

