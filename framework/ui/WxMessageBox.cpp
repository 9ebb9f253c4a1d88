#include "framework/ui/WxMessageBox.h"
#include "framework/ui/DialogOwner.h"
#include "framework/ui/WxText.h"

#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

namespace {

// The sets of buttons a box shows.
enum ButtonSet { e_ok, e_okCancel, e_yesNo, e_yesNoCancel, e_retryCancel, e_abortRetryIgnore, n_buttonSets };

// The desktop's message box, one for each set of buttons, made once and
// shown again for every message, rather than made and taken down each
// time: the toolkit keeps for good some kilobytes of every box it makes
// and takes down, and a long day of messages grew by as much with each.
// A box is made as wx makes it (the buttons, their labels and order, the
// text that can be selected and copied); each showing sets the rest (the
// text, the title, the kind of message, the default button, the window it
// stands over) and starts without a size, place or focus of its own, as a
// new box does.
GtkWidget* g_aKept[n_buttonSets] = {};

void MakeBox(ButtonSet e_set)
{
    const GtkButtonsType e_buttons = e_set == e_ok         ? GTK_BUTTONS_OK
                                     : e_set == e_okCancel ? GTK_BUTTONS_OK_CANCEL
                                     : e_set == e_yesNo    ? GTK_BUTTONS_YES_NO
                                                           : GTK_BUTTONS_NONE;
    GtkWidget* p_box = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_INFO, e_buttons, "%s", "");
    GtkDialog* p_dialog = GTK_DIALOG(p_box);
    // The labels as wx gives them: the toolkit's own for its stock buttons.
    switch (e_set) {
    case e_yesNoCancel:
        gtk_dialog_add_button(p_dialog, "gtk-no", GTK_RESPONSE_NO);
        gtk_dialog_add_button(p_dialog, "gtk-cancel", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(p_dialog, "gtk-yes", GTK_RESPONSE_YES);
        break;
    case e_retryCancel:
        gtk_dialog_add_button(p_dialog, "_Retry", GTK_RESPONSE_OK);
        gtk_dialog_add_button(p_dialog, "gtk-cancel", GTK_RESPONSE_CANCEL);
        break;
    case e_abortRetryIgnore:
        gtk_dialog_add_button(p_dialog, "_Retry", GTK_RESPONSE_NO);
        gtk_dialog_add_button(p_dialog, "_Ignore", GTK_RESPONSE_CANCEL);
        gtk_dialog_add_button(p_dialog, "_Abort", GTK_RESPONSE_YES);
        break;
    default: break;
    }
    GtkWidget* p_area = gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(p_box));
    GList* p_children = gtk_container_get_children(GTK_CONTAINER(p_area));
    for (GList* p = p_children; p != nullptr; p = p->next)
        if (GTK_IS_LABEL(p->data))
            gtk_label_set_selectable(GTK_LABEL(p->data), TRUE);
    g_list_free(p_children);
    // Ours for the program's life; a box destroyed all the same (by the
    // toolkit's end) is made again.
    g_aKept[e_set] = p_box;
    g_object_add_weak_pointer(G_OBJECT(p_box), reinterpret_cast<gpointer*>(&g_aKept[e_set]));
}

// The kept box answers as wx's dialog would; -1 when it is up already (a
// message from within another's loop), and wx's dialog is shown instead.
int ShowKept(ButtonSet e_set, const wxString& s_text, const wxString& s_caption, long l_style)
{
    GtkWidget*& p_box = g_aKept[e_set];
    // Before the toolkit is up wx's own dialog knows what to do.
    if (g_type_class_peek(GDK_TYPE_DISPLAY) == nullptr || (p_box != nullptr && gtk_widget_get_visible(p_box)))
        return -1;
    // What wx's dialog would be, for the hooks that follow every modal
    // window (the keyboard given back after it) and for the window it
    // stands over; it makes no window of its own until shown.
    wxMessageDialog stand_in(DialogOwner(), s_text, s_caption, l_style);
    const int i_hooked = wxModalDialogHook::CallEnter(&stand_in);
    if (i_hooked != wxID_NONE)
        return i_hooked;
    wxModalDialogHookExitGuard exit_guard(&stand_in);
    if (p_box == nullptr)
        MakeBox(e_set);
    GtkWindow* p_window = GTK_WINDOW(p_box);
    GtkMessageType e_type = l_style & wxYES ? GTK_MESSAGE_QUESTION : GTK_MESSAGE_INFO;
    if (l_style & wxICON_ERROR)
        e_type = GTK_MESSAGE_ERROR;
    else if (l_style & wxICON_WARNING)
        e_type = GTK_MESSAGE_WARNING;
    else if (l_style & wxICON_QUESTION)
        e_type = GTK_MESSAGE_QUESTION;
    else if (l_style & wxICON_INFORMATION)
        e_type = GTK_MESSAGE_INFO;
    g_object_set(p_box, "message-type", e_type, "text", static_cast<const char*>(s_text.utf8_str()), "use-markup",
                 FALSE, nullptr);
    gtk_window_set_title(p_window, s_caption != wxMessageBoxCaptionStr ? static_cast<const char*>(s_caption.utf8_str())
                                                                       : nullptr);
    gint i_default = GTK_RESPONSE_OK;
    if (l_style & wxCANCEL_DEFAULT)
        i_default = GTK_RESPONSE_CANCEL;
    else if (l_style & wxNO_DEFAULT)
        i_default = GTK_RESPONSE_NO;
    else if (l_style & wxYES_NO)
        i_default = GTK_RESPONSE_YES;
    gtk_dialog_set_default_response(GTK_DIALOG(p_box), i_default);
    wxWindow* p_parent = stand_in.GetParent();
    gtk_window_set_transient_for(p_window,
                                 p_parent != nullptr ? GTK_WINDOW(static_cast<GtkWidget*>(p_parent->GetHandle())) : nullptr);
    // The keyboard goes where a new box puts it: the box picks it as it maps.
    gtk_window_set_focus(p_window, nullptr);
    if (wxWindow* p_capture = wxWindow::GetCapture())
        p_capture->GTKReleaseMouseAndNotify();
    if (p_parent != nullptr)
        gtk_window_present(GTK_WINDOW(static_cast<GtkWidget*>(p_parent->GetHandle())));
    // Modal: while it is up the toolkit passes the other windows no input,
    // their close buttons included.
    const gint i_response = gtk_dialog_run(GTK_DIALOG(p_box));
    if (p_box != nullptr) {
        gtk_widget_hide(p_box);
        // The box no longer has the keyboard: the toolkit would hear so
        // from the window manager, but not once the window is taken off
        // the display, and the next showing would count as active before
        // the window manager made it so.
        if (GdkWindow* p_gdk = gtk_widget_get_window(p_box)) {
            GdkEvent* p_event = gdk_event_new(GDK_FOCUS_CHANGE);
            p_event->focus_change.window = GDK_WINDOW(g_object_ref(p_gdk));
            p_event->focus_change.send_event = TRUE;
            p_event->focus_change.in = FALSE;
            gtk_widget_send_focus_change(p_box, p_event);
            gdk_event_free(p_event);
        }
        // Taken off the display: the next showing gets the size and place
        // of a new box, and holds no window it stood over.
        gtk_widget_unrealize(p_box);
        gtk_window_set_transient_for(GTK_WINDOW(p_box), nullptr);
    }
    switch (i_response) {
    case GTK_RESPONSE_OK: return wxID_OK;
    case GTK_RESPONSE_YES: return wxID_YES;
    case GTK_RESPONSE_NO: return wxID_NO;
    default: return wxID_CANCEL;
    }
}

int ShowBox(const wxString& s_text, const wxString& s_caption, std::uint32_t u_style)
{
    long l_style = 0;
    const std::uint32_t u_type = u_style & MB_TYPEMASK;
    switch (u_type) {
    case MB_OKCANCEL: l_style = wxOK | wxCANCEL; break;
    case MB_YESNOCANCEL: l_style = wxYES_NO | wxCANCEL; break;
    case MB_YESNO: l_style = wxYES_NO; break;
    // wx's dialog has no retry or abort buttons of its own: the remaining
    // sets keep their meaning under relabelled OK, Yes and No buttons.
    case MB_RETRYCANCEL: l_style = wxOK | wxCANCEL; break;
    case MB_ABORTRETRYIGNORE: l_style = wxYES_NO | wxCANCEL; break;
    default: l_style = wxOK; break;
    }
    switch (u_style & MB_ICONMASK) {
    case MB_ICONHAND: l_style |= wxICON_ERROR; break;
    case MB_ICONQUESTION: l_style |= wxICON_QUESTION; break;
    case MB_ICONEXCLAMATION: l_style |= wxICON_WARNING; break;
    case MB_ICONASTERISK: l_style |= wxICON_INFORMATION; break;
    default: break;
    }
    const std::uint32_t u_def = (u_style & MB_DEFMASK) >> 8;
    if ((l_style & wxYES_NO) && u_def == 1)
        l_style |= wxNO_DEFAULT;
    if ((l_style & wxOK) && (l_style & wxCANCEL) && u_def == 1)
        l_style |= wxCANCEL_DEFAULT;

    const ButtonSet e_set = u_type == MB_RETRYCANCEL         ? e_retryCancel
                            : u_type == MB_ABORTRETRYIGNORE  ? e_abortRetryIgnore
                            : (l_style & wxYES_NO) == 0      ? ((l_style & wxCANCEL) != 0 ? e_okCancel : e_ok)
                            : (l_style & wxCANCEL) != 0      ? e_yesNoCancel
                                                             : e_yesNo;
    int i = wxTheApp != nullptr ? ShowKept(e_set, s_text, s_caption, l_style) : -1;
    if (i == -1) {
        wxMessageDialog dlg(DialogOwner(), s_text, s_caption, l_style);
        if (u_type == MB_RETRYCANCEL)
            dlg.SetOKCancelLabels("&Retry", wxID_CANCEL);
        if (u_type == MB_ABORTRETRYIGNORE)
            dlg.SetYesNoCancelLabels("&Abort", "&Retry", "&Ignore");
        i = dlg.ShowModal();
    }
    switch (u_type) {
    case MB_RETRYCANCEL: return i == wxID_OK ? IDRETRY : IDCANCEL;
    case MB_ABORTRETRYIGNORE: return i == wxID_YES ? IDABORT : i == wxID_NO ? IDRETRY : IDIGNORE;
    default: break;
    }
    switch (i) {
    case wxID_OK: return IDOK;
    case wxID_YES: return IDYES;
    case wxID_NO: return IDNO;
    default: return IDCANCEL;
    }
}

} // namespace

int WxMessageBoxPort::Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style)
{
    return ShowBox(ToWx(s_text), ToWx(s_caption), u_style);
}

int WxMessageBoxPort::ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style)
{
    return ShowBox(wxString::FromUTF8(s_utf8), ToWx(s_caption), u_style);
}
