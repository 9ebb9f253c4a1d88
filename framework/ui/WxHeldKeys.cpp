#include "framework/ui/WxHeldKeys.h"

#include <wx/module.h>

#ifdef __WXGTK__
#include <gtk/gtk.h>

#include <map>

#ifdef GDK_WINDOWING_X11
#include <X11/XKBlib.h>
#include <gdk/gdkx.h>
#endif

namespace {

// A key that is down, as its presses have come.
struct HeldKey {
    // The top-level window its first press went to; null once that window
    // is gone (a weak pointer of the toolkit's).
    GtkWidget* pWindow = nullptr;
    // The display server's time of its last press, in ms.
    guint32 uLastPress = 0;
    // Its repeats and its release do nothing.
    bool bIgnored = false;
};

// By the key's hardware code, which is the same for its presses and its
// release whatever the modifiers make of its symbol.
std::map<guint16, HeldKey> g_Held;

// The longest gap between two presses of a held key: the display's delay
// before a key repeats, with room for a busy server. Read again when a gap
// is longer, in case the user set a longer delay meanwhile.
guint32 g_uRepeatGapMs = 0;

guint32 ReadRepeatGap()
{
    guint32 u_delay = 660;
#ifdef GDK_WINDOWING_X11
    GdkDisplay* p_display = gdk_display_get_default();
    if (p_display != nullptr && GDK_IS_X11_DISPLAY(p_display)) {
        unsigned int u_server_delay = 0;
        unsigned int u_interval = 0;
        if (XkbGetAutoRepeatRate(GDK_DISPLAY_XDISPLAY(p_display), XkbUseCoreKbd, &u_server_delay, &u_interval))
            u_delay = u_server_delay + u_interval;
    }
#endif
    return u_delay + 500;
}

void Forget(std::map<guint16, HeldKey>::iterator it)
{
    if (it->second.pWindow != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(it->second.pWindow), reinterpret_cast<gpointer*>(&it->second.pWindow));
    g_Held.erase(it);
}

void SetWindow(HeldKey& key, GtkWidget* p_window)
{
    if (key.pWindow != nullptr)
        g_object_remove_weak_pointer(G_OBJECT(key.pWindow), reinterpret_cast<gpointer*>(&key.pWindow));
    key.pWindow = p_window;
    if (p_window != nullptr)
        g_object_add_weak_pointer(G_OBJECT(p_window), reinterpret_cast<gpointer*>(&key.pWindow));
}

// The toolkit hands every key event of the process to its snoopers before
// any window sees it, a window that is not ours (its message boxes) too,
// and whatever widget has grabbed the keyboard; TRUE keeps it from them.
gint SnoopKey(GtkWidget* p_grab, GdkEventKey* p_event, gpointer)
{
    if (p_event->is_modifier)
        return FALSE;
    GtkWidget* p_window = p_grab != nullptr ? gtk_widget_get_toplevel(p_grab) : nullptr;
    const guint16 u_code = p_event->hardware_keycode;
    auto it = g_Held.find(u_code);
    if (p_event->type == GDK_KEY_RELEASE) {
        if (it == g_Held.end())
            return FALSE;
        const bool b_ignored = it->second.bIgnored || it->second.pWindow != p_window;
        Forget(it);
        return b_ignored ? TRUE : FALSE;
    }
    if (p_event->type != GDK_KEY_PRESS)
        return FALSE;
    if (it != g_Held.end()) {
        const guint32 u_gap = p_event->time - it->second.uLastPress;
        if (u_gap > g_uRepeatGapMs) {
            g_uRepeatGapMs = ReadRepeatGap();
            if (u_gap > g_uRepeatGapMs) {
                // Its release went elsewhere: this is a press of its own.
                Forget(it);
                it = g_Held.end();
            }
        }
    }
    if (it == g_Held.end()) {
        HeldKey& key = g_Held[u_code];
        key.uLastPress = p_event->time;
        SetWindow(key, p_window);
        return FALSE;
    }
    // A repeat.
    HeldKey& key = it->second;
    key.uLastPress = p_event->time;
    if (key.pWindow != p_window)
        key.bIgnored = true;
    return key.bIgnored ? TRUE : FALSE;
}

bool g_bHeldKeysInstalled = false;

} // namespace

void WxGuardHeldKeys()
{
    if (g_bHeldKeysInstalled)
        return;
    g_bHeldKeysInstalled = true;
    g_uRepeatGapMs = ReadRepeatGap();
    // The toolkit's one hook that sees every key before the windows do,
    // the toolkit's own dialogs' included; its successor exists only in
    // the next major version.
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_key_snooper_install(SnoopKey, nullptr);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

void WxIgnoreHeldKeys()
{
    for (auto& [u_code, key] : g_Held)
        key.bIgnored = true;
}

#else

// Elsewhere the toolkit's windows take the keys as they come.
void WxGuardHeldKeys() {}
void WxIgnoreHeldKeys() {}

#endif

namespace {

// Every window of the process holds back held keys from the start.
class WxHeldKeysModule : public wxModule {
public:
    bool OnInit() override
    {
        WxGuardHeldKeys();
        return true;
    }
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(WxHeldKeysModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(WxHeldKeysModule, wxModule);

} // namespace
