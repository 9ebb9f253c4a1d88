#include "framework/ui/WxDropTargets.h"

#include <wx/toplevel.h>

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

WxWholeWindowDropTarget::WxWholeWindowDropTarget(wxTopLevelWindow& window, wxDropTarget* p_target)
    : pWidget(window.GetHandle()), pTarget(p_target)
{
#ifdef __WXGTK__
    // On the toolkit's window itself, around the client area and the bars:
    // the toolkit offers a drag to the widget under the pointer and then to
    // each widget around it in turn, until one takes it.
    if (pWidget != nullptr)
        pTarget->GtkRegisterWidget(pWidget);
#endif
}

WxWholeWindowDropTarget::~WxWholeWindowDropTarget()
{
#ifdef __WXGTK__
    if (pWidget != nullptr)
        pTarget->GtkUnregisterWidget(pWidget);
#endif
}
