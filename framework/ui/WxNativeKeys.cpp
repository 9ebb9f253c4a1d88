#include "framework/ui/WxNativeKeys.h"

#include <wx/event.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

namespace {

// The generic "event" signal comes before "key-press-event", whose first
// handler is the list box's own: only here can Enter be heard first.
gboolean OnNativeEvent(GtkWidget*, GdkEvent* p_event, gpointer p_window)
{
    if (gdk_event_get_event_type(p_event) != GDK_KEY_PRESS)
        return FALSE;
    guint u_keyval = 0;
    GdkModifierType e_state = static_cast<GdkModifierType>(0);
    if (!gdk_event_get_keyval(p_event, &u_keyval) || !gdk_event_get_state(p_event, &e_state))
        return FALSE;
    int i_code = 0;
    switch (u_keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_ISO_Enter: i_code = WXK_RETURN; break;
    case GDK_KEY_KP_Enter: i_code = WXK_NUMPAD_ENTER; break;
    default: return FALSE;
    }
    auto* p_target = static_cast<wxWindow*>(p_window);
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = i_code;
    event.SetShiftDown((e_state & GDK_SHIFT_MASK) != 0);
    event.SetControlDown((e_state & GDK_CONTROL_MASK) != 0);
    event.SetAltDown((e_state & GDK_MOD1_MASK) != 0);
    event.SetMetaDown((e_state & GDK_META_MASK) != 0);
    event.SetTimestamp(gdk_event_get_time(p_event));
    event.SetEventObject(p_target);
    event.SetId(p_target->GetId());
    return p_target->HandleWindowEvent(event) ? TRUE : FALSE;
}

} // namespace

void WxHearEnterFirst(wxWindow& window)
{
    // A list box is a tree view inside a scrolled window; the tree view
    // holds the focus and hears the keys.
    auto* p_widget = static_cast<GtkWidget*>(window.GetHandle());
    if (p_widget == nullptr)
        return;
    if (GTK_IS_SCROLLED_WINDOW(p_widget)) {
        if (GtkWidget* p_child = gtk_bin_get_child(GTK_BIN(p_widget)))
            p_widget = p_child;
    }
    // The tree view goes with the window, and the handler with it.
    g_signal_connect(p_widget, "event", G_CALLBACK(OnNativeEvent), &window);
}

#else

// Elsewhere the toolkit's list box hands its keys to wx first.
void WxHearEnterFirst(wxWindow&) {}

#endif
