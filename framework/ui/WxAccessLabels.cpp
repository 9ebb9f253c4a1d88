#include "framework/ui/WxAccessLabels.h"

#include <wx/event.h>
#include <wx/eventfilter.h>
#include <wx/module.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// The window or the first window in it that the keyboard may give the
// focus to now, in tab order.
wxWindow* FirstTakingFocus(wxWindow& window)
{
    if (window.IsTopLevel() || !window.IsShown() || !window.IsEnabled())
        return nullptr;
    if (window.AcceptsFocusFromKeyboard())
        return &window;
    if (dynamic_cast<wxStaticText*>(&window) != nullptr)
        return nullptr;
    for (wxWindow* p_child : window.GetChildren())
        if (wxWindow* p_found = FirstTakingFocus(*p_child))
            return p_found;
    return nullptr;
}

// The first window after p_after among its siblings that takes the focus.
wxWindow* NextTakingFocus(wxWindow& after)
{
    wxWindow* p_parent = after.GetParent();
    if (p_parent == nullptr)
        return nullptr;
    bool b_past = false;
    for (wxWindow* p_sibling : p_parent->GetChildren()) {
        if (p_sibling == &after) {
            b_past = true;
            continue;
        }
        if (b_past) {
            if (wxWindow* p_found = FirstTakingFocus(*p_sibling))
                return p_found;
        }
    }
    return nullptr;
}

// A radio button stands for its group: the key goes to the checked one, as
// Tab does.
wxWindow* CheckedOfGroup(wxWindow* p_window)
{
    auto* p_radio = dynamic_cast<wxRadioButton*>(p_window);
    if (p_radio == nullptr || p_radio->GetValue())
        return p_window;
    for (wxRadioButton* p = p_radio->GetFirstInGroup(); p != nullptr; p = p->GetNextInGroup())
        if (p->GetValue() && p->IsShown() && p->IsEnabled())
            return p;
    return p_window;
}

#ifdef __WXGTK__

// The wx label whose toolkit label this is: a static text is its label
// itself, a static box shows its title in the frame's label.
wxWindow* FindLabelWindow(wxWindow& window, GtkWidget* p_label)
{
    auto* p_widget = static_cast<GtkWidget*>(window.GetHandle());
    if (dynamic_cast<wxStaticText*>(&window) != nullptr && p_widget == p_label)
        return &window;
    if (dynamic_cast<wxStaticBox*>(&window) != nullptr && p_widget != nullptr && GTK_IS_FRAME(p_widget)
        && gtk_frame_get_label_widget(GTK_FRAME(p_widget)) == p_label)
        return &window;
    for (wxWindow* p_child : window.GetChildren()) {
        if (p_child->IsTopLevel())
            continue;
        if (wxWindow* p_found = FindLabelWindow(*p_child, p_label))
            return p_found;
    }
    return nullptr;
}

wxWindow* FindLabelWindow(GtkWidget* p_label)
{
    for (wxWindow* p_top : wxTopLevelWindows) {
        auto* p_widget = static_cast<GtkWidget*>(p_top->GetHandle());
        if (p_widget == nullptr || !gtk_widget_is_ancestor(p_label, p_widget))
            continue;
        if (wxWindow* p_found = FindLabelWindow(*p_top, p_label))
            return p_found;
    }
    return nullptr;
}

// In place of the label's own handling, for the labels of wx windows.
gboolean OnLabelAccessKey(GtkWidget* p_label, gboolean b_cycling, gpointer)
{
    if (wxWindow* p_window = FindLabelWindow(p_label)) {
        if (wxWindow* p_target = WxAccessTarget(*p_window))
            p_target->SetFocus();
        else
            wxBell();
        return TRUE;
    }
    gboolean b_done = FALSE;
    g_signal_chain_from_overridden_handler(p_label, b_cycling, &b_done);
    return b_done;
}

#endif

} // namespace

#ifdef __WXGTK__

void WxFollowAccessLabels()
{
    static bool b_following = false;
    if (b_following)
        return;
    b_following = true;
    // The class stays loaded for the override to stand.
    g_type_class_ref(GTK_TYPE_LABEL);
    g_signal_override_class_handler("mnemonic-activate", GTK_TYPE_LABEL, G_CALLBACK(OnLabelAccessKey));
}

#else

// Elsewhere the dialog manager gives a label's key to the next control.
void WxFollowAccessLabels() {}

#endif

wxWindow* WxAccessTarget(wxWindow& label)
{
    wxWindow* p_target = nullptr;
    if (dynamic_cast<wxStaticBox*>(&label) != nullptr) {
        for (wxWindow* p_child : label.GetChildren())
            if ((p_target = FirstTakingFocus(*p_child)) != nullptr)
                break;
    }
    if (p_target == nullptr)
        p_target = NextTakingFocus(label);
    return CheckedOfGroup(p_target);
}

namespace {

// A letter typed with Alt held is an access key, never text: the character
// event it makes is kept from every window, so that no character handler
// (a number field's validator refusing letters) takes it before the
// toolkit gives it to the label or button that shows it.
class AltLettersToAccessKeys : public wxEventFilter {
public:
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() != wxEVT_CHAR)
            return Event_Skip;
        const auto& key = static_cast<const wxKeyEvent&>(event);
        if (key.AltDown() && !key.ControlDown() && !key.MetaDown() && key.GetUnicodeKey() > WXK_SPACE)
            return Event_Ignore;
        return Event_Skip;
    }
};

// Every window of the process follows its labels' keys from the start.
class WxAccessLabelsModule : public wxModule {
public:
    bool OnInit() override
    {
        WxFollowAccessLabels();
        wxEvtHandler::AddFilter(&Filter);
        return true;
    }
    void OnExit() override { wxEvtHandler::RemoveFilter(&Filter); }

private:
    AltLettersToAccessKeys Filter;

private:
    wxDECLARE_DYNAMIC_CLASS(WxAccessLabelsModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(WxAccessLabelsModule, wxModule);

} // namespace
