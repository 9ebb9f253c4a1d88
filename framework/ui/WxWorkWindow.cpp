#include "framework/ui/WxWorkWindow.h"

#include <wx/app.h>
#include <wx/eventfilter.h>
#include <wx/settings.h>
#include <wx/toplevel.h>
#include <wx/weakref.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif
#endif

namespace {

using Clock = std::chrono::steady_clock;

// The display server's time now, in ms, as its events are stamped; 0 when
// it cannot be told.
std::uint32_t ServerTimeNow(wxTopLevelWindow& window)
{
#if defined(__WXGTK__) && defined(GDK_WINDOWING_X11)
    auto* p_widget = static_cast<GtkWidget*>(window.GetHandle());
    GdkWindow* p_gdk = p_widget != nullptr ? gtk_widget_get_window(p_widget) : nullptr;
    if (p_gdk != nullptr && GDK_IS_X11_WINDOW(p_gdk))
        return gdk_x11_get_server_time(p_gdk);
#else
    (void)window;
#endif
    return 0;
}

// The window with the frame the window manager put round it: its title
// bar holds the close box.
wxRect FrameOnScreen(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    auto* p_widget = static_cast<GtkWidget*>(window.GetHandle());
    GdkWindow* p_gdk = p_widget != nullptr ? gtk_widget_get_window(p_widget) : nullptr;
    if (p_gdk != nullptr) {
        GdkRectangle rc{};
        gdk_window_get_frame_extents(p_gdk, &rc);
        if (rc.width > 0 && rc.height > 0)
            return wxRect(rc.x, rc.y, rc.width, rc.height);
    }
#endif
    return window.GetScreenRect();
}

bool IsButtonEvent(wxEventType e_type)
{
    static const wxEventType a_types[] = {
        wxEVT_LEFT_DOWN,   wxEVT_LEFT_UP,   wxEVT_LEFT_DCLICK,   wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP,
        wxEVT_MIDDLE_DCLICK, wxEVT_RIGHT_DOWN, wxEVT_RIGHT_UP,    wxEVT_RIGHT_DCLICK, wxEVT_AUX1_DOWN,
        wxEVT_AUX1_UP,     wxEVT_AUX1_DCLICK, wxEVT_AUX2_DOWN,   wxEVT_AUX2_UP,     wxEVT_AUX2_DCLICK,
    };
    return std::find(std::begin(a_types), std::end(a_types), e_type) != std::end(a_types);
}

// The clicks kept from the program's windows after work windows went.
class ClickShield : public wxEventFilter {
public:
    struct Place {
        // Where the window was on screen, its frame included.
        wxRect rcScreen;
        // The windows that were up then: a window shown afterwards (a
        // report where the progress window was) takes its clicks.
        std::vector<wxWeakRef<wxWindow>> vBeneath;
        // The last server time of a kept click; 0 when the server's time is
        // unknown, and then the clock below alone.
        std::uint32_t uUntil = 0;
        // Handled after this, a click is the user's next one, however it
        // is stamped (the events waited while the program worked).
        Clock::time_point tUntil;
    };

    // The places the window was beneath of, still watched, are watched for
    // the double-click time from now.
    void Renew(const wxWindow* p_beneath, std::uint32_t u_now, int i_double_ms)
    {
        const Clock::time_point t_now = Clock::now();
        for (Place& place : vPlaces) {
            const bool b_beneath = std::any_of(place.vBeneath.begin(), place.vBeneath.end(),
                                               [p_beneath](const wxWeakRef<wxWindow>& p) { return p.get() == p_beneath; });
            if (!b_beneath || place.tUntil < t_now)
                continue;
            if (place.uUntil != 0 && u_now != 0)
                place.uUntil = std::max(place.uUntil, u_now + static_cast<std::uint32_t>(i_double_ms));
            place.tUntil = std::max(place.tUntil, t_now + std::chrono::milliseconds(10 * i_double_ms));
        }
    }

    void Add(Place place)
    {
        if (!bAdded) {
            wxEvtHandler::AddFilter(this);
            bAdded = true;
        }
        vPlaces.push_back(std::move(place));
    }

    int FilterEvent(wxEvent& event) override
    {
        if (vPlaces.empty() || !IsButtonEvent(event.GetEventType()))
            return Event_Skip;
        const Clock::time_point t_now = Clock::now();
        vPlaces.erase(std::remove_if(vPlaces.begin(), vPlaces.end(),
                                     [t_now](const Place& place) { return place.tUntil < t_now; }),
                      vPlaces.end());
        auto* p_window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (p_window == nullptr)
            return Event_Skip;
        wxWindow* p_top = wxGetTopLevelParent(p_window);
        const wxPoint pt_screen = p_window->ClientToScreen(static_cast<wxMouseEvent&>(event).GetPosition());
        const auto u_stamp = static_cast<std::uint32_t>(event.GetTimestamp());
        // The window system stamps every click it delivers; one without a
        // stamp was made by the program itself, never the rest of a double
        // click on a window that went.
        if (u_stamp == 0)
            return Event_Skip;
        for (const Place& place : vPlaces) {
            if (!place.rcScreen.Contains(pt_screen))
                continue;
            if (place.uUntil != 0 && static_cast<std::int32_t>(u_stamp - place.uUntil) > 0)
                continue;
            const bool b_beneath = std::any_of(place.vBeneath.begin(), place.vBeneath.end(),
                                               [p_top](const wxWeakRef<wxWindow>& p) { return p.get() == p_top; });
            if (b_beneath)
                return Event_Processed;
        }
        return Event_Skip;
    }

private:
    std::vector<Place> vPlaces;
    bool bAdded = false;
};

bool IsKeyEvent(wxEventType e_type)
{
    return e_type == wxEVT_KEY_DOWN || e_type == wxEVT_KEY_UP || e_type == wxEVT_CHAR || e_type == wxEVT_CHAR_HOOK;
}

// The keys kept from a window that takes input again after work held it:
// those typed before that moment, which waited while the program was busy
// ending the work, were meant for the work's windows.
//
// The server hands the keys over in the order it stamped them, so the
// first key stamped after the moment ends the watch: those before it have
// all been handled by then. A clock would not do: on a busy machine the
// program may take longer than any clock allows to reach the keys that
// waited, and a key let through then opened the venue behind the work.
class KeyShield : public wxEventFilter {
public:
    // The server stamps to the millisecond, and takes the time of the last
    // event it handled for the moment asked, until its clock is read
    // afresh: a key handled just before the window took input again bears
    // that very time, so it counts as before.
    void Add(wxWindow& beneath, std::uint32_t u_now)
    {
        if (!bAdded) {
            wxEvtHandler::AddFilter(this);
            bAdded = true;
        }
        const Clock::time_point t_now = Clock::now();
        vWatches.erase(std::remove_if(vWatches.begin(), vWatches.end(),
                                      [&](const Watch& watch) { return watch.tUntil < t_now || watch.pBeneath.get() == &beneath; }),
                       vWatches.end());
        // With no key at all, the watch ends long before the server's
        // millisecond count could come round and make a later stamp look
        // earlier.
        vWatches.push_back({wxWeakRef<wxWindow>(&beneath), u_now, t_now + std::chrono::hours(1)});
    }

    int FilterEvent(wxEvent& event) override
    {
        if (vWatches.empty() || !IsKeyEvent(event.GetEventType()))
            return Event_Skip;
        // A key the program sends itself has no stamp, and is its own.
        const auto u_stamp = static_cast<std::uint32_t>(event.GetTimestamp());
        auto* p_window = dynamic_cast<wxWindow*>(event.GetEventObject());
        if (u_stamp == 0 || p_window == nullptr)
            return Event_Skip;
        const wxWindow* p_top = wxGetTopLevelParent(p_window);
        const Clock::time_point t_now = Clock::now();
        bool b_kept = false;
        vWatches.erase(std::remove_if(vWatches.begin(), vWatches.end(),
                                      [&](const Watch& watch) {
                                          if (watch.tUntil < t_now || watch.pBeneath.get() == nullptr)
                                              return true;
                                          if (static_cast<std::int32_t>(u_stamp - watch.uSince) > 0)
                                              return true;
                                          if (watch.pBeneath.get() == p_top)
                                              b_kept = true;
                                          return false;
                                      }),
                       vWatches.end());
        return b_kept ? Event_Processed : Event_Skip;
    }

private:
    struct Watch {
        wxWeakRef<wxWindow> pBeneath;
        // The server's time when the window took input again.
        std::uint32_t uSince;
        Clock::time_point tUntil;
    };
    std::vector<Watch> vWatches;
    bool bAdded = false;
};

KeyShield& Keys()
{
    // Never destroyed, as the shield of clicks.
    static KeyShield* p_keys = new KeyShield;
    return *p_keys;
}

ClickShield& Shield()
{
    // Never destroyed: the toolkit's list of filters may go before a
    // static would at the program's end.
    static ClickShield* p_shield = new ClickShield;
    return *p_shield;
}

} // namespace

void WxTakeProgramKeys(wxTopLevelWindow& window)
{
#ifdef __WXGTK__
    // A modal window of the toolkit: it gets the keys of the program's
    // other windows, and tells the window manager it stands above them.
    if (auto* p_widget = static_cast<GtkWidget*>(window.GetHandle()))
        gtk_window_set_modal(GTK_WINDOW(p_widget), TRUE);
#else
    (void)window;
#endif
}

void WxKeepClicksFromBeneath(wxTopLevelWindow& window)
{
    if (wxTheApp == nullptr)
        return;
    const int i_double_ms = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), 200);
    ClickShield::Place place;
    place.rcScreen = FrameOnScreen(window);
    for (wxWindow* p_top : wxTopLevelWindows)
        if (p_top != &window && p_top->IsShown())
            place.vBeneath.emplace_back(p_top);
    const std::uint32_t u_now = ServerTimeNow(window);
    if (u_now != 0)
        place.uUntil = u_now + static_cast<std::uint32_t>(i_double_ms);
    // The server's stamps decide; the clock only ends the watch, long after
    // a double click could last even on a busy machine.
    place.tUntil = Clock::now() + std::chrono::milliseconds(u_now != 0 ? 10 * i_double_ms : i_double_ms);
    Shield().Add(std::move(place));
}

void WxBeneathTakesInputAgain(wxTopLevelWindow& beneath)
{
    const int i_double_ms = std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), 200);
    const std::uint32_t u_now = ServerTimeNow(beneath);
    Shield().Renew(&beneath, u_now, i_double_ms);
    if (u_now != 0 && wxTheApp != nullptr)
        Keys().Add(beneath, u_now);
}

// ---- WxStillWindow ----

#ifdef __WXGTK__

struct WxStillWindow::Picture {
    // Weak: the window may go first.
    GtkWidget* pWidget = nullptr;
    cairo_surface_t* pSurface = nullptr;
    gulong uHandler = 0;
};

namespace {

// The window's background, then its picture over it; nothing inside it
// paints.
gboolean DrawStill(GtkWidget* p_widget, cairo_t* p_cr, gpointer p_data)
{
    auto* p_picture = static_cast<cairo_surface_t*>(p_data);
    gtk_render_background(gtk_widget_get_style_context(p_widget), p_cr, 0, 0, gtk_widget_get_allocated_width(p_widget),
                          gtk_widget_get_allocated_height(p_widget));
    cairo_set_source_surface(p_cr, p_picture, 0, 0);
    cairo_paint(p_cr);
    return TRUE;
}

} // namespace

WxStillWindow::WxStillWindow(wxTopLevelWindow& window) : pPicture(std::make_unique<Picture>())
{
    auto* p_widget = static_cast<GtkWidget*>(window.GetHandle());
    if (p_widget == nullptr || !gtk_widget_get_realized(p_widget))
        return;
    const int i_width = gtk_widget_get_allocated_width(p_widget);
    const int i_height = gtk_widget_get_allocated_height(p_widget);
    if (i_width <= 0 || i_height <= 0)
        return;
    // Kept by the display, beside the window, at the window's scale: each
    // drawing of the window copies it there. A picture of the process's
    // own was sent to the display again at every drawing, through a pool
    // of shared memory the drawing library kept for some while after (some
    // 400 KB for a main window, held or not at a given moment as the
    // machine's pace had it).
    cairo_surface_t* p_surface =
        gdk_window_create_similar_surface(gtk_widget_get_window(p_widget), CAIRO_CONTENT_COLOR_ALPHA, i_width, i_height);
    if (p_surface == nullptr || cairo_surface_status(p_surface) != CAIRO_STATUS_SUCCESS) {
        if (p_surface != nullptr)
            cairo_surface_destroy(p_surface);
        return;
    }
    cairo_t* p_cr = cairo_create(p_surface);
    gtk_widget_draw(p_widget, p_cr);
    cairo_destroy(p_cr);
    pPicture->pSurface = p_surface;
    pPicture->pWidget = p_widget;
    g_object_add_weak_pointer(G_OBJECT(p_widget), reinterpret_cast<gpointer*>(&pPicture->pWidget));
    // Before the window's own drawing, which draws the controls in it.
    pPicture->uHandler = g_signal_connect(p_widget, "draw", G_CALLBACK(DrawStill), p_surface);
}

WxStillWindow::~WxStillWindow()
{
    if (GtkWidget* p_widget = pPicture->pWidget) {
        g_signal_handler_disconnect(p_widget, pPicture->uHandler);
        g_object_remove_weak_pointer(G_OBJECT(p_widget), reinterpret_cast<gpointer*>(&pPicture->pWidget));
        gtk_widget_queue_draw(p_widget);
    }
    if (pPicture->pSurface != nullptr)
        cairo_surface_destroy(pPicture->pSurface);
}

#else

struct WxStillWindow::Picture {
    wxWindow* pWindow = nullptr;
};

// Elsewhere the window is frozen, as the toolkit freezes it.
WxStillWindow::WxStillWindow(wxTopLevelWindow& window) : pPicture(std::make_unique<Picture>())
{
    window.Freeze();
    pPicture->pWindow = &window;
}

WxStillWindow::~WxStillWindow()
{
    pPicture->pWindow->Thaw();
}

#endif
