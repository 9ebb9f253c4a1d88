#include "framework/ui/WxDropTargets.h"

#include <wx/toplevel.h>
#include <wx/window.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

bool WxDragOffersFiles(const wxDropTarget& target)
{
#ifdef __WXGTK__
    GdkDragContext* p_context = target.m_dragContext;
    if (p_context == nullptr)
        return false;
    for (GList* p = gdk_drag_context_list_targets(p_context); p != nullptr; p = p->next)
        if (wxDataFormat(static_cast<GdkAtom>(p->data)) == wxDF_FILENAME)
            return true;
#else
    (void)target;
#endif
    return false;
}

bool WxTextDropData::IsSupportedFormat(const wxDataFormat& format, Direction dir) const
{
    return wxTextDataObject::IsSupportedFormat(format, dir) && (!fTakes || fTakes());
}

namespace {

std::function<bool(const wxWindow&)>& Refusal()
{
    static std::function<bool(const wxWindow&)> s_refuses;
    return s_refuses;
}

} // namespace

void WxRefuseDrops(std::function<bool(const wxWindow& top)> f_refuses) { Refusal() = std::move(f_refuses); }

#ifdef __WXGTK__
namespace {

// The target a widget's guard speaks for: its window's drop target as it
// stands (a window may be given another), or one of its own; and the
// top-level window it lies in.
struct DropGuard {
    wxWindow* pWindow = nullptr;
    wxDropTarget* pTarget = nullptr;
    wxWindow* pTop = nullptr;
    wxDropTarget* Target() const { return pWindow != nullptr ? pWindow->GetDropTarget() : pTarget; }
    bool IsRefused() const
    {
        const wxWindow* p_top = pTop != nullptr ? pTop : (pWindow != nullptr ? wxGetTopLevelParent(pWindow) : nullptr);
        return p_top != nullptr && Refusal() && Refusal()(*p_top);
    }
};

// Whether the target reads a format the drag offers (and so answers it).
bool Reads(wxDropTarget& target, GdkDragContext* p_context)
{
    target.GTKSetDragContext(p_context);
    const bool b_reads = target.GTKGetMatchingPair(true) != nullptr;
    target.GTKSetDragContext(nullptr);
    return b_reads;
}

// Runs before wx's own answer. A drag from another program that offers a
// move alone is answered with a copy where the target takes it: wx would
// answer only with an action the drag offers, so that no window took it.
// Every other drag wx answers.
gboolean OnDragMotion(GtkWidget* p_widget, GdkDragContext* p_context, gint x, gint y, guint u_time, gpointer p_data)
{
    const DropGuard& guard = *static_cast<DropGuard*>(p_data);
    if (guard.Target() != nullptr && guard.IsRefused()) {
        // Answered here, and no widget around asked: the drag is refused.
        gdk_drag_status(p_context, GdkDragAction(0), u_time);
        g_signal_stop_emission_by_name(p_widget, "drag-motion");
        return TRUE;
    }
    wxDropTarget* p_target = guard.Target();
    const GdkDragAction e_actions = gdk_drag_context_get_actions(p_context);
    if (p_target == nullptr || gtk_drag_get_source_widget(p_context) != nullptr || (e_actions & GDK_ACTION_COPY) != 0
        || (e_actions & GDK_ACTION_MOVE) == 0)
        return FALSE;
    wxDragResult e_result = wxDragNone;
    if (Reads(*p_target, p_context)) {
        p_target->GTKSetDragContext(p_context);
        e_result = p_target->m_firstMotion ? p_target->OnEnter(x, y, wxDragCopy) : p_target->OnDragOver(x, y, wxDragCopy);
        p_target->GTKSetDragContext(nullptr);
        p_target->m_firstMotion = false;
    }
    g_signal_stop_emission_by_name(p_widget, "drag-motion");
    if (!wxIsDragResultOk(e_result))
        return FALSE;
    gdk_drag_status(p_context, GDK_ACTION_COPY, u_time);
    return TRUE;
}

// Runs before wx's own drop: a drop the target reads no format of goes on
// to the widget around it, without wx's word of failure to the dragging
// program.
gboolean OnDragDrop(GtkWidget* p_widget, GdkDragContext* p_context, gint, gint, guint u_time, gpointer p_data)
{
    const DropGuard& guard = *static_cast<DropGuard*>(p_data);
    if (guard.Target() != nullptr && guard.IsRefused()) {
        // Work began between the last move and the drop: it fails.
        gtk_drag_finish(p_context, FALSE, FALSE, u_time);
        g_signal_stop_emission_by_name(p_widget, "drag-drop");
        return TRUE;
    }
    wxDropTarget* p_target = guard.Target();
    if (p_target == nullptr || Reads(*p_target, p_context))
        return FALSE;
    p_target->m_firstMotion = true;
    g_signal_stop_emission_by_name(p_widget, "drag-drop");
    return FALSE;
}

// Runs before the toolkit control's own handling of a drag: a drag in no
// format the control reads goes on to the widget around it.
gboolean OnForeignDrag(GtkWidget* p_widget, GdkDragContext* p_context, gint, gint, guint, gpointer p_signal)
{
    if (gtk_drag_dest_find_target(p_widget, p_context, nullptr) == GDK_NONE)
        g_signal_stop_emission_by_name(p_widget, static_cast<const char*>(p_signal));
    return FALSE;
}

void FreeGuard(gpointer p_data, GClosure*) { delete static_cast<DropGuard*>(p_data); }

// Puts the guard's handlers on the widget ahead of the target's own, which
// are (re)connected after them: a signal's handlers run in the order they
// were connected.
void GuardWidget(GtkWidget* p_widget, wxDropTarget& target, DropGuard* p_guard)
{
    target.GtkUnregisterWidget(p_widget);
    g_signal_connect_data(p_widget, "drag-motion", G_CALLBACK(OnDragMotion), p_guard, FreeGuard, GConnectFlags(0));
    g_signal_connect(p_widget, "drag-drop", G_CALLBACK(OnDragDrop), p_guard);
    target.GtkRegisterWidget(p_widget);
}

} // namespace
#endif

void WxSetDropTarget(wxWindow& window, wxDropTarget* p_target)
{
    window.SetDropTarget(p_target);
#ifdef __WXGTK__
    if (p_target != nullptr && window.GetConnectWidget() != nullptr)
        GuardWidget(window.GetConnectWidget(), *p_target, new DropGuard{&window, nullptr, nullptr});
#endif
}

void WxLeaveForeignDrops(wxWindow& window)
{
#ifdef __WXGTK__
    GtkWidget* p_widget = window.GetHandle();
    if (p_widget == nullptr)
        return;
    static const char s_motion[] = "drag-motion";
    static const char s_drop[] = "drag-drop";
    g_signal_connect(p_widget, s_motion, G_CALLBACK(OnForeignDrag), const_cast<char*>(s_motion));
    g_signal_connect(p_widget, s_drop, G_CALLBACK(OnForeignDrag), const_cast<char*>(s_drop));
#else
    (void)window;
#endif
}

WxWholeWindowDropTarget::WxWholeWindowDropTarget(wxTopLevelWindow& window, wxDropTarget* p_target)
    : pWidget(window.GetHandle()), pTarget(p_target)
{
#ifdef __WXGTK__
    // On the toolkit's window itself, around the client area and the bars:
    // the toolkit offers a drag to the widget under the pointer and then to
    // each widget around it in turn, until one takes it.
    if (pWidget != nullptr)
        GuardWidget(pWidget, *pTarget, new DropGuard{nullptr, pTarget.get(), &window});
#endif
}

WxWholeWindowDropTarget::~WxWholeWindowDropTarget()
{
#ifdef __WXGTK__
    if (pWidget != nullptr) {
        pTarget->GtkUnregisterWidget(pWidget);
        g_signal_handlers_disconnect_matched(pWidget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             reinterpret_cast<gpointer>(OnDragMotion), nullptr);
        g_signal_handlers_disconnect_matched(pWidget, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                                             reinterpret_cast<gpointer>(OnDragDrop), nullptr);
    }
#endif
}
