#include "framework/ui/FocusKeeper.h"
#include "framework/ui/WxWorkWindow.h"

#include <algorithm>
#include <iterator>
#include <vector>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/eventfilter.h>
#include <wx/modalhook.h>
#include <wx/panel.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

namespace {

// A focused control, with its parents up to its top-level window, nearest
// first.
struct NotedFocus {
    std::vector<wxWeakRef<wxWindow>> vChain;
    wxWeakRef<wxWindow> pTopLevel;
};

NotedFocus NoteFocus(wxWindow* p_focus)
{
    NotedFocus noted;
    wxWindow* p_top = p_focus != nullptr ? wxGetTopLevelParent(p_focus) : nullptr;
    if (p_top == nullptr)
        return noted;
    noted.pTopLevel = p_top;
    for (wxWindow* p = p_focus; p != nullptr && p != p_top; p = p->GetParent())
        noted.vChain.emplace_back(p);
    return noted;
}

bool IsWithin(const wxWindow* p_window, const wxWindow* p_ancestor)
{
    for (; p_window != nullptr; p_window = p_window->GetParent())
        if (p_window == p_ancestor)
            return true;
    return false;
}

bool IsUsable(const wxWindow* p_window)
{
    return p_window != nullptr && !p_window->IsBeingDeleted() && p_window->IsShown() && p_window->IsEnabled();
}

void GiveBack(const NotedFocus& noted)
{
    wxWindow* p_top = noted.pTopLevel.get();
    if (!IsUsable(p_top))
        return;
    for (wxWindow* p_window : wxTopLevelWindows) {
        auto* p_other = dynamic_cast<wxTopLevelWindow*>(p_window);
        if (p_other != nullptr && p_other != p_top && p_other->IsShown() && p_other->IsActive())
            return;
    }
    wxWindow* p_target = nullptr;
    for (const wxWeakRef<wxWindow>& p : noted.vChain)
        if (p.get() != nullptr && !p->IsBeingDeleted()) {
            p_target = p.get();
            break;
        }
    if (p_target == nullptr || !p_target->IsShownOnScreen() || !p_target->IsEnabled())
        return;
    if (IsWithin(wxWindow::FindFocus(), p_target))
        return;
    p_target->SetFocus();
}

// The controls inside the window that take the keyboard, in the Tab order
// (the order of the children): a book's tab strip and its page shown, the
// controls of a panel, never a control's own parts. p_marker keeps its
// place whether it takes the keyboard now or not.
void CollectTabStops(wxWindow& window, const wxWindow* p_marker, std::vector<wxWindow*>& v_stops)
{
    for (wxWindow* p_child : window.GetChildren()) {
        if (p_child->IsTopLevel())
            continue;
        if (p_child == p_marker) {
            v_stops.push_back(p_child);
            continue;
        }
        if (!p_child->IsShownOnScreen())
            continue;
        const bool b_book = dynamic_cast<wxBookCtrlBase*>(p_child) != nullptr;
        const bool b_panel = !b_book && dynamic_cast<wxPanel*>(p_child) != nullptr && !p_child->GetChildren().empty();
        if (!b_panel && p_child->IsEnabled() && p_child->AcceptsFocusFromKeyboard()) {
            v_stops.push_back(p_child);
            if (!b_book)
                continue;
        }
        CollectTabStops(*p_child, p_marker, v_stops);
    }
}

// The keyboard, left nowhere by a control that greyed while it had it, to
// the control before it in the Tab order, else the one after it.
void HandOnFromGreyed(wxWindow* p_greyed)
{
    if (p_greyed == nullptr || p_greyed->IsBeingDeleted())
        return;
    auto* p_top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(p_greyed));
    if (p_top == nullptr || !IsUsable(p_top) || !p_top->IsActive() || IsWithin(wxWindow::FindFocus(), p_top))
        return;
    // Enabled again meanwhile: it keeps the keyboard.
    if (p_greyed->IsShownOnScreen() && p_greyed->IsEnabled()) {
        p_greyed->SetFocus();
        return;
    }
    std::vector<wxWindow*> v_stops;
    CollectTabStops(*p_top, p_greyed, v_stops);
    const auto it_at = std::find(v_stops.begin(), v_stops.end(), p_greyed);
    if (it_at == v_stops.end())
        return;
    std::vector<wxWindow*> v_order(std::make_reverse_iterator(it_at), v_stops.rend());
    v_order.insert(v_order.end(), it_at + 1, v_stops.end());
    for (wxWindow* p_stop : v_order) {
        if (!p_stop->IsShownOnScreen() || !p_stop->IsEnabled())
            continue;
        p_stop->SetFocus();
        if (IsWithin(wxWindow::FindFocus(), p_top))
            return;
    }
}

class FocusKeeper : public wxModalDialogHook, public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        const wxEventType e_type = event.GetEventType();
        if (e_type == wxEVT_SET_FOCUS)
            OnFocus(dynamic_cast<wxWindow*>(event.GetEventObject()));
        else if (e_type == wxEVT_KILL_FOCUS)
            OnFocusLost(static_cast<wxFocusEvent&>(event));
        else if (e_type == wxEVT_ACTIVATE && static_cast<wxActivateEvent&>(event).GetActive())
            OnActivate(dynamic_cast<wxWindow*>(event.GetEventObject()));
        else if (e_type == wxEVT_SHOW && static_cast<wxShowEvent&>(event).IsShown())
            OnShown(dynamic_cast<wxTopLevelWindow*>(event.GetEventObject()));
        return Event_Skip;
    }

protected:
    int Enter(wxDialog* p_dialog) override
    {
        // The window that last really took the focus: the toolkit names a
        // window that was only told to take it (as a sheet's first page is,
        // while the sheet is made) the focused one before the focus has
        // moved at all.
        wxWindow* p_focus = pLastFocus.get();
        if (p_focus == nullptr || p_focus->IsBeingDeleted() || !p_focus->IsShownOnScreen())
            p_focus = wxWindow::FindFocus();
        NotedFocus noted = NoteFocus(p_focus);
        if (noted.pTopLevel.get() == p_dialog)
            noted = NotedFocus();
        vModal.push_back(std::move(noted));
        return wxID_NONE;
    }
    void Exit(wxDialog*) override
    {
        if (vModal.empty())
            return;
        NotedFocus noted = std::move(vModal.back());
        vModal.pop_back();
        // After the handler that ran the window, and so after what it did
        // with the window's answer.
        if (wxTheApp != nullptr && noted.pTopLevel.get() != nullptr)
            wxTheApp->CallAfter([noted] { GiveBack(noted); });
    }

private:
    void OnFocus(wxWindow* p_window)
    {
        pLastFocus = p_window;
        NotedFocus noted = NoteFocus(p_window);
        if (noted.pTopLevel.get() == nullptr)
            return;
        // One entry a top-level window; those of windows gone go too.
        const wxWindow* p_top = noted.pTopLevel.get();
        const auto f_old = [p_top](const NotedFocus& n) {
            return n.pTopLevel.get() == nullptr || n.pTopLevel.get() == p_top;
        };
        vLast.erase(std::remove_if(vLast.begin(), vLast.end(), f_old), vLast.end());
        vLast.push_back(std::move(noted));
    }
    void OnFocusLost(const wxFocusEvent& event)
    {
        // Lost to no other control, by a control that has greyed (or whose
        // parent has).
        auto* p_window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (p_window == nullptr || event.GetWindow() != nullptr || p_window->IsEnabled() || wxTheApp == nullptr)
            return;
        // Once the handler that greyed it is over: it may enable other
        // controls, or give the keyboard on itself.
        const wxWeakRef<wxWindow> p_ref(p_window);
        wxTheApp->CallAfter([p_ref] { HandOnFromGreyed(p_ref.get()); });
    }
    // A window shown over the main window while that takes no input (a
    // print preview, which disables the program's other windows as it
    // opens) holds the program's keys, as a modal dialog does: a click on
    // the main window gives the keyboard back to it instead of leaving
    // the keys to a window that ignores them.
    static void OnShown(wxTopLevelWindow* p_window)
    {
        if (p_window == nullptr || wxTheApp == nullptr || p_window->IsBeingDeleted())
            return;
        const wxWindow* p_main = wxTheApp->GetTopWindow();
        if (p_main == nullptr || p_main == p_window || !p_main->IsShown() || p_main->IsEnabled())
            return;
        WxTakeProgramKeys(*p_window);
    }
    void OnActivate(wxWindow* p_top)
    {
        if (p_top == nullptr || wxTheApp == nullptr)
            return;
        // Once the toolkit has given the window its own focused widget.
        const wxWeakRef<wxWindow> p_ref(p_top);
        wxTheApp->CallAfter([this, p_ref] {
            wxWindow* p = p_ref.get();
            auto* p_window = dynamic_cast<wxTopLevelWindow*>(p);
            if (p_window == nullptr || !p_window->IsActive() || IsWithin(wxWindow::FindFocus(), p_window))
                return;
            for (const NotedFocus& noted : vLast)
                if (noted.pTopLevel.get() == p_window) {
                    GiveBack(noted);
                    return;
                }
        });
    }

    // One entry per modal window up, the innermost last.
    std::vector<NotedFocus> vModal;
    // The control that last took the focus, in all and in each top-level
    // window.
    wxWeakRef<wxWindow> pLastFocus;
    std::vector<NotedFocus> vLast;
};

} // namespace

void WxKeepFocus()
{
    // Never destroyed: the toolkit's list of hooks may go before a static
    // would at the program's end.
    static FocusKeeper* p_keeper = [] {
        auto* p = new FocusKeeper;
        p->Register();
        wxEvtHandler::AddFilter(p);
        return p;
    }();
    (void)p_keeper;
}
