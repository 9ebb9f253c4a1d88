// Which of the program's windows a window manager stacks on top, which it
// gave the focus, and where it put their frames, for display tests that
// run under one (the launcher's WM flag). Without a window manager nothing stacks or focuses windows, and
// HasWindowManager is false: such a test skips.
//
// The toolkit's own windows count too, its message boxes among them: the
// toolkit's functions are looked up at run time, as in GtkPrintToFile.h,
// so that the tests need none of its headers.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <dlfcn.h>
#include <functional>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/toplevel.h>
#include <wx/window.h>

namespace wmstack {

struct GList {
    void* data;
    GList* next;
    GList* prev;
};

template <class Fn>
Fn Find(const char* p_name)
{
    return reinterpret_cast<Fn>(dlsym(RTLD_DEFAULT, p_name));
}

// The type name of a toolkit object: an instance starts with its class,
// which starts with its type.
inline std::string TypeName(void* p_instance)
{
    auto p_typeName = Find<const char* (*)(std::size_t)>("g_type_name");
    if (p_typeName == nullptr || p_instance == nullptr)
        return {};
    return p_typeName(**static_cast<std::size_t**>(p_instance));
}

} // namespace wmstack

// Whether a window manager runs on the display and tells the stacking order.
inline bool HasWindowManager()
{
    using namespace wmstack;
    auto p_screen = Find<void* (*)()>("gdk_screen_get_default");
    auto p_atom = Find<void* (*)(const char*)>("gdk_atom_intern_static_string");
    auto p_supports = Find<int (*)(void*, void*)>("gdk_x11_screen_supports_net_wm_hint");
    if (p_screen == nullptr || p_atom == nullptr || p_supports == nullptr || p_screen() == nullptr)
        return false;
    return p_supports(p_screen(), p_atom("_NET_CLIENT_LIST_STACKING")) != 0;
}

// The toolkit window (GtkWindow*) of the program that the window manager
// stacks highest among those on screen; null when it tells nothing.
inline void* TopmostToolkitWindow()
{
    using namespace wmstack;
    auto p_screen = Find<void* (*)()>("gdk_screen_get_default");
    auto p_stack = Find<GList* (*)(void*)>("gdk_screen_get_window_stack");
    auto p_toplevels = Find<GList* (*)()>("gtk_window_list_toplevels");
    auto p_window = Find<void* (*)(void*)>("gtk_widget_get_window");
    auto p_visible = Find<int (*)(void*)>("gtk_widget_get_visible");
    auto p_free = Find<void (*)(GList*)>("g_list_free");
    auto p_unref = Find<void (*)(void*)>("g_object_unref");
    if (!p_screen || !p_stack || !p_toplevels || !p_window || !p_visible || !p_free || !p_unref)
        return nullptr;
    GList* p_stacked = p_stack(p_screen());
    GList* p_windows = p_toplevels();
    void* p_top = nullptr;
    // The stack runs from the bottom to the top.
    for (GList* p_s = p_stacked; p_s != nullptr; p_s = p_s->next)
        for (GList* p_w = p_windows; p_w != nullptr; p_w = p_w->next)
            if (p_visible(p_w->data) && p_window(p_w->data) == p_s->data)
                p_top = p_w->data;
    p_free(p_windows);
    for (GList* p_s = p_stacked; p_s != nullptr; p_s = p_s->next)
        p_unref(p_s->data);
    p_free(p_stacked);
    return p_top;
}

// Whether the window manager gave the toolkit window the focus.
inline bool IsActiveToolkitWindow(void* p_gtk_window)
{
    auto p_active = wmstack::Find<int (*)(void*)>("gtk_window_is_active");
    return p_active != nullptr && p_gtk_window != nullptr && p_active(p_gtk_window) != 0;
}

// The toolkit window of a wx top-level window.
inline void* ToolkitWindowOf(const wxTopLevelWindow& window)
{
    return window.GetHandle();
}

// The toolkit window a toolkit dialog is kept above (its transient parent).
inline void* TransientParentOf(void* p_gtk_window)
{
    auto p_parent = wmstack::Find<void* (*)(void*)>("gtk_window_get_transient_for");
    return p_parent != nullptr && p_gtk_window != nullptr ? p_parent(p_gtk_window) : nullptr;
}

// Whether the display shows the window's own top-level window under the
// pointer, and nothing over it there: not the frame the window manager
// still draws for a dialog the program has already hidden, nor a menu
// still going, which on a busy machine stay a while over the window they
// stood over and take a click made there.
inline bool ShowsUnderPointer(const wxWindow& window)
{
    using namespace wmstack;
    auto p_widgetWindow = Find<void* (*)(void*)>("gtk_widget_get_window");
    auto p_display = Find<void* (*)()>("gdk_display_get_default");
    auto p_seat = Find<void* (*)(void*)>("gdk_display_get_default_seat");
    auto p_pointer = Find<void* (*)(void*)>("gdk_seat_get_pointer");
    auto p_at = Find<void* (*)(void*, int*, int*)>("gdk_device_get_window_at_position");
    auto p_toplevel = Find<void* (*)(void*)>("gdk_window_get_toplevel");
    if (!p_widgetWindow || !p_display || !p_seat || !p_pointer || !p_at || !p_toplevel)
        return true;
    const wxWindow* p_top = wxGetTopLevelParent(const_cast<wxWindow*>(&window));
    void* p_own = p_top != nullptr && p_top->GetHandle() != nullptr ? p_widgetWindow(p_top->GetHandle()) : nullptr;
    void* p_disp = p_display();
    void* p_device = p_disp != nullptr && p_seat(p_disp) != nullptr ? p_pointer(p_seat(p_disp)) : nullptr;
    if (p_own == nullptr || p_device == nullptr)
        return true;
    void* p_under = p_at(p_device, nullptr, nullptr);
    return p_under != nullptr && p_toplevel(p_under) == p_own;
}

// The toolkit's own dialog of the type named (its last one) on screen, if
// any: wx keeps the desktop's dialogs out of its own list of windows.
inline void* ShownToolkitDialog(const char* p_type)
{
    using namespace wmstack;
    auto p_toplevels = Find<GList* (*)()>("gtk_window_list_toplevels");
    auto p_visible = Find<int (*)(void*)>("gtk_widget_get_visible");
    auto p_free = Find<void (*)(GList*)>("g_list_free");
    if (!p_toplevels || !p_visible || !p_free)
        return nullptr;
    GList* p_windows = p_toplevels();
    void* p_dialog = nullptr;
    for (GList* p_w = p_windows; p_w != nullptr; p_w = p_w->next)
        if (p_visible(p_w->data) && TypeName(p_w->data) == p_type)
            p_dialog = p_w->data;
    p_free(p_windows);
    return p_dialog;
}

// The message box (GtkMessageDialog) on screen, if any.
inline void* ShownMessageBox()
{
    return ShownToolkitDialog("GtkMessageDialog");
}

// The desktop's file chooser (GtkFileChooserDialog) on screen, if any.
inline void* ShownFileChooser()
{
    return ShownToolkitDialog("GtkFileChooserDialog");
}

// Answers a toolkit message box as its button with the response given
// (GTK_RESPONSE_OK is -5) would.
inline void AnswerMessageBox(void* p_box, int i_response = -5)
{
    if (auto p_response = wmstack::Find<void (*)(void*, int)>("gtk_dialog_response"); p_response && p_box)
        p_response(p_box, i_response);
}

// What the window shows on the display now, read back from the display
// server (so what its last painting left there); an invalid image when the
// display cannot be read. Parts another window covers read as that window.
// The image is in the toolkit's points: on a scaled desktop the display's
// pixels come as many times as many, and each point reads its first pixel.
inline wxImage CaptureOnScreen(wxWindow& window)
{
    using namespace wmstack;
    auto p_capture = Find<void* (*)(void*, int, int, int, int)>("gdk_pixbuf_get_from_window");
    auto p_pixels = Find<unsigned char* (*)(void*)>("gdk_pixbuf_get_pixels");
    auto p_stride = Find<int (*)(void*)>("gdk_pixbuf_get_rowstride");
    auto p_channels = Find<int (*)(void*)>("gdk_pixbuf_get_n_channels");
    auto p_width = Find<int (*)(void*)>("gdk_pixbuf_get_width");
    auto p_unref = Find<void (*)(void*)>("g_object_unref");
    const wxSize size = window.GetClientSize();
    if (!p_capture || !p_pixels || !p_stride || !p_channels || !p_width || !p_unref || size.x <= 0 || size.y <= 0)
        return {};
    void* p_pixbuf = p_capture(window.GTKGetDrawingWindow(), 0, 0, size.x, size.y);
    if (p_pixbuf == nullptr)
        return {};
    wxImage image(size);
    const unsigned char* p_data = p_pixels(p_pixbuf);
    const int i_stride = p_stride(p_pixbuf);
    const int n_channels = p_channels(p_pixbuf);
    const int i_scale = std::max(1, p_width(p_pixbuf) / size.x);
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            const unsigned char* p = p_data + y * i_scale * i_stride + x * i_scale * n_channels;
            image.SetRGB(x, y, p[0], p[1], p[2]);
        }
    p_unref(p_pixbuf);
    return image;
}

// The window on screen with the frame the window manager put round it (its
// title bar and borders); the window alone while it has no frame.
inline wxRect FrameOnScreen(wxTopLevelWindow& window)
{
    using namespace wmstack;
    struct GdkRect {
        int x, y, width, height;
    };
    auto p_window = Find<void* (*)(void*)>("gtk_widget_get_window");
    auto p_extents = Find<void (*)(void*, GdkRect*)>("gdk_window_get_frame_extents");
    void* p_gdk = p_window != nullptr && window.GetHandle() != nullptr ? p_window(window.GetHandle()) : nullptr;
    if (p_extents == nullptr || p_gdk == nullptr)
        return window.GetScreenRect();
    GdkRect rc{};
    p_extents(p_gdk, &rc);
    return wxRect(rc.x, rc.y, rc.width, rc.height);
}

// Lets the toolkit and the window manager work until the condition holds,
// for at most the time given; whether it held.
inline bool WaitUntil(const std::function<bool()>& f_holds, int i_ms = 3000)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(i_ms);
    while (!f_holds()) {
        if (std::chrono::steady_clock::now() > t_end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}
