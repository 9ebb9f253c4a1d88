// A drag from another program, as the desktop carries it, for display tests
// under a window manager: a small window of a process of its own (a child of
// the test: drag-source-program.py beside this file, as a file manager or a
// text editor is) offers files, text or both (a file manager offers a file's
// path as text too); the real pointer, through the X server's test
// extension, presses on it, moves to the point given and lets go there,
// with Shift held if asked (a file manager's drag then offers a move
// alone). The toolkit's drag and drop then takes the drag over the
// program's windows as it takes one from a file manager: through the X
// server, the widget under the pointer asked first, then each widget
// around it in turn, until one takes it, and the data read from the other
// process once the drop is made.
//
// The pointer moves a step at a time, each once the window under it has
// answered the last (the source tells of a move only then, and drops the
// moves made meanwhile), and is let go at the target once the window there
// has answered the move to the target itself (this process sees its
// widgets told of it) and the source has that answer; the source tells the
// test, when asked, the action it has. Nothing waits a fixed time.
//
// The extension's and the toolkit's functions are looked up at run time,
// as in XInput.h, so that the tests need none of their headers.
#pragma once

#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/display.h>
#include <wx/dnd.h>
#include <wx/filefn.h>
#include <wx/process.h>
#include <wx/stream.h>
#include <wx/utils.h>

namespace dragsource {

// The pointer through the X server's test extension.
class XPointer {
public:
    XPointer()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* p_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr || p_xtst == nullptr)
            return;
        auto pfn_open = reinterpret_cast<void* (*)(const char*)>(dlsym(p_x11, "XOpenDisplay"));
        // A round trip, not only a flush: the server has then made the
        // pointer's move or press before the test goes on.
        pfnSync = reinterpret_cast<int (*)(void*, int)>(dlsym(p_x11, "XSync"));
        pfnMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(p_xtst, "XTestFakeMotionEvent"));
        pfnButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(p_xtst, "XTestFakeButtonEvent"));
        pfnKey = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(p_xtst, "XTestFakeKeyEvent"));
        pfnKeycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(p_x11, "XKeysymToKeycode"));
        if (pfn_open != nullptr && pfnSync != nullptr && pfnMotion != nullptr && pfnButton != nullptr)
            pDisplay = pfn_open(nullptr);
    }
    bool IsAvailable() const { return pDisplay != nullptr; }
    void MoveTo(const wxPoint& pt)
    {
        pfnMotion(pDisplay, -1, pt.x, pt.y, 0);
        pfnSync(pDisplay, 0);
    }
    void Button(bool b_down)
    {
        pfnButton(pDisplay, 1, b_down ? 1 : 0, 0);
        pfnSync(pDisplay, 0);
    }
    void Shift(bool b_down)
    {
        if (pfnKey == nullptr || pfnKeycode == nullptr)
            return;
        pfnKey(pDisplay, pfnKeycode(pDisplay, 0xffe1 /* Shift_L */), b_down ? 1 : 0, 0);
        pfnSync(pDisplay, 0);
    }

private:
    void* pDisplay = nullptr;
    int (*pfnSync)(void*, int) = nullptr;
    int (*pfnMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*pfnButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*pfnKey)(void*, unsigned, int, unsigned long) = nullptr;
    unsigned char (*pfnKeycode)(void*, unsigned long) = nullptr;
};

inline XPointer& Pointer()
{
    static XPointer s_pointer;
    return s_pointer;
}

// Whether the toolkit has X events not yet handled, once all it sent has
// been through the server (a round trip on its own connection: what the
// server sent back to this process before its reply is then queued here).
inline bool ToolkitHasEventsInFlight()
{
    auto pfn_display = wmstack::Find<void* (*)()>("gdk_display_get_default");
    auto pfn_sync = wmstack::Find<void (*)(void*)>("gdk_display_sync");
    auto pfn_pending = wmstack::Find<int (*)()>("gdk_events_pending");
    if (!pfn_display || !pfn_sync || !pfn_pending || pfn_display() == nullptr)
        return false;
    pfn_sync(pfn_display());
    return pfn_pending() != 0;
}

// The places at which the drag's source has told this process's windows of
// the pointer, as the toolkit hands each on to the widgets there: every
// move the source sends (an XdndPosition) is offered, here, to the widget
// under it and then to those around it, the first emission made before
// any of them answers. Once that emission is over, the window has sent
// the source its answer to the move (an XdndStatus): the toolkit's widgets
// and the program's targets answer within it.
class MotionWatch {
public:
    static MotionWatch& Get()
    {
        static MotionWatch s_watch;
        return s_watch;
    }
    // From now on, whether the source told of a move to the screen point.
    void Await(const wxPoint& pt)
    {
        ptAwaited = pt;
        bArrived = false;
    }
    bool HasArrived() const { return bArrived; }
    bool IsWatching() const { return bWatching; }

private:
    MotionWatch()
    {
        auto pfn_type = wmstack::Find<std::size_t (*)()>("gtk_widget_get_type");
        auto pfn_lookup = wmstack::Find<unsigned (*)(const char*, std::size_t)>("g_signal_lookup");
        auto pfn_add = wmstack::Find<unsigned long (*)(unsigned, unsigned, Hook, void*, void (*)(void*))>(
            "g_signal_add_emission_hook");
        pfnObject = wmstack::Find<void* (*)(const void*)>("g_value_get_object");
        pfnInt = wmstack::Find<int (*)(const void*)>("g_value_get_int");
        pfnToplevel = wmstack::Find<void* (*)(void*)>("gtk_widget_get_toplevel");
        pfnTranslate = wmstack::Find<int (*)(void*, void*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
        pfnWindow = wmstack::Find<void* (*)(void*)>("gtk_widget_get_window");
        pfnOrigin = wmstack::Find<int (*)(void*, int*, int*)>("gdk_window_get_origin");
        if (pfn_type == nullptr || pfn_lookup == nullptr || pfn_add == nullptr || pfnObject == nullptr
            || pfnInt == nullptr || pfnToplevel == nullptr || pfnTranslate == nullptr || pfnWindow == nullptr
            || pfnOrigin == nullptr)
            return;
        const unsigned u_signal = pfn_lookup("drag-motion", pfn_type());
        bWatching = u_signal != 0 && pfn_add(u_signal, 0, &MotionWatch::OnMotion, this, nullptr) != 0;
    }

    // A value as the toolkit passes a signal's parameters: its type, then
    // two words of data.
    struct Value {
        std::size_t uType;
        unsigned long long aData[2];
    };
    using Hook = int (*)(void*, unsigned, const void*, void*);

    // drag-motion (widget, context, x, y, time): x and y in the widget's own
    // coordinates.
    static int OnMotion(void*, unsigned u_params, const void* p_params, void* p_data)
    {
        MotionWatch& watch = *static_cast<MotionWatch*>(p_data);
        const Value* a_params = static_cast<const Value*>(p_params);
        if (u_params < 4)
            return 1;
        void* p_widget = watch.pfnObject(&a_params[0]);
        void* p_top = p_widget != nullptr ? watch.pfnToplevel(p_widget) : nullptr;
        void* p_window = p_top != nullptr ? watch.pfnWindow(p_top) : nullptr;
        int i_x = 0, i_y = 0, i_left = 0, i_top = 0;
        if (p_window != nullptr
            && watch.pfnTranslate(p_widget, p_top, watch.pfnInt(&a_params[2]), watch.pfnInt(&a_params[3]), &i_x, &i_y)
            && (watch.pfnOrigin(p_window, &i_left, &i_top), true) && wxPoint(i_left + i_x, i_top + i_y) == watch.ptAwaited)
            watch.bArrived = true;
        // Stays connected.
        return 1;
    }

    bool bWatching = false;
    wxPoint ptAwaited{-1, -1};
    bool bArrived = false;
    void* (*pfnObject)(const void*) = nullptr;
    int (*pfnInt)(const void*) = nullptr;
    void* (*pfnToplevel)(void*) = nullptr;
    int (*pfnTranslate)(void*, void*, int, int, int*, int*) = nullptr;
    void* (*pfnWindow)(void*) = nullptr;
    int (*pfnOrigin)(void*, int*, int*) = nullptr;
};

// Whether the toolkit offers a move to the pointer's place to a widget of
// this process: one that takes drops, from the widget there up to its
// top-level window, the window sensitive to input. Under a disabled window
// (a modal dialog up, a build) no widget is asked.
inline bool AsksWidgets()
{
    using wmstack::Find;
    auto pfn_display = Find<void* (*)()>("gdk_display_get_default");
    auto pfn_seat = Find<void* (*)(void*)>("gdk_display_get_default_seat");
    auto pfn_pointer = Find<void* (*)(void*)>("gdk_seat_get_pointer");
    auto pfn_at = Find<void* (*)(void*, int*, int*)>("gdk_device_get_window_at_position");
    auto pfn_user = Find<void (*)(void*, void**)>("gdk_window_get_user_data");
    auto pfn_parent = Find<void* (*)(void*)>("gtk_widget_get_parent");
    auto pfn_toplevel = Find<void* (*)(void*)>("gtk_widget_get_toplevel");
    auto pfn_sensitive = Find<int (*)(void*)>("gtk_widget_is_sensitive");
    auto pfn_data = Find<void* (*)(void*, const char*)>("g_object_get_data");
    if (pfn_display == nullptr || pfn_seat == nullptr || pfn_pointer == nullptr || pfn_at == nullptr
        || pfn_user == nullptr || pfn_parent == nullptr || pfn_toplevel == nullptr || pfn_sensitive == nullptr
        || pfn_data == nullptr || pfn_display() == nullptr)
        return false;
    // The window of this process the X server has under the pointer, as the
    // drag's source finds it.
    void* p_window = pfn_at(pfn_pointer(pfn_seat(pfn_display())), nullptr, nullptr);
    void* p_widget = nullptr;
    if (p_window != nullptr)
        pfn_user(p_window, &p_widget);
    if (p_widget == nullptr || !pfn_sensitive(pfn_toplevel(p_widget)))
        return false;
    for (void* p = p_widget; p != nullptr; p = pfn_parent(p))
        if (pfn_sensitive(p) && pfn_data(p, "gtk-drag-dest") != nullptr)
            return true;
    return false;
}

// Waits, handling this process's events, until f_holds says so (true) or
// i_ms have passed (false). It looks again each millisecond: a drag's step
// waits for several answers in turn.
inline bool WaitClosely(const std::function<bool()>& f_holds, int i_ms)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(i_ms);
    while (!f_holds()) {
        if (std::chrono::steady_clock::now() > t_end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The other program: its process, what it says (a line at a time) and what
// it is told.
class OtherProgram : public wxProcess {
public:
    OtherProgram() : wxProcess(wxPROCESS_REDIRECT) {}
    void OnTerminate(int, int) override { bEnded = true; }

    bool Start(const wxPoint& pt)
    {
        // The system's own interpreter, for which the toolkit's bindings
        // are installed (an interpreter of the user's own may come first
        // in the path).
        const char* p_python = wxFileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
        const std::string s_x = std::to_string(pt.x);
        const std::string s_y = std::to_string(pt.y);
        const char* a_argv[] = {p_python, ROTAVEX_DRAG_SOURCE_PROGRAM, s_x.c_str(), s_y.c_str(), nullptr};
        lPid = wxExecute(a_argv, wxEXEC_ASYNC, this);
        return lPid > 0;
    }
    bool HasEnded() const { return bEnded; }
    long GetPid() const { return lPid; }

    void Tell(const std::string& s_line)
    {
        const std::string s = s_line + "\n";
        GetOutputStream()->Write(s.data(), s.size());
    }
    // The next line it says, waiting for it at most i_ms.
    bool NextLine(std::string& s_line, int i_ms = 30000)
    {
        const bool b_got = WaitClosely([this] { return ReadLine(); }, i_ms);
        if (b_got) {
            s_line = vLines.front();
            vLines.erase(vLines.begin());
        }
        return b_got;
    }
    // The next line that begins with the word, those before it passed over
    // (kept in what was said).
    bool NextLineOf(const std::string& s_word, std::string& s_line, int i_ms = 30000)
    {
        const auto t_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(i_ms);
        while (std::chrono::steady_clock::now() < t_end) {
            const int i_left = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                       t_end - std::chrono::steady_clock::now())
                                       .count());
            if (!NextLine(s_line, std::max(i_left, 1)))
                return false;
            vSaid.push_back(s_line);
            if (s_line.rfind(s_word, 0) == 0)
                return true;
        }
        return false;
    }
    std::vector<std::string> vSaid;

    // What it wrote on its error output so far (why it did not start).
    std::string ErrorText()
    {
        std::string s_text;
        wxInputStream* p_err = GetErrorStream();
        while (p_err != nullptr && IsErrorAvailable()) {
            const int c = p_err->GetC();
            if (p_err->LastRead() == 0)
                break;
            s_text += char(c);
        }
        return s_text;
    }

private:
    bool ReadLine()
    {
        if (!vLines.empty())
            return true;
        wxInputStream* p_in = GetInputStream();
        while (p_in != nullptr && IsInputAvailable()) {
            const int c = p_in->GetC();
            if (p_in->LastRead() == 0)
                break;
            if (c == '\n') {
                vLines.push_back(sPartial);
                sPartial.clear();
                return true;
            }
            sPartial += char(c);
        }
        return !vLines.empty();
    }

    long lPid = 0;
    bool bEnded = false;
    std::string sPartial;
    std::vector<std::string> vLines;
};

} // namespace dragsource

// The other program's window, placed in a corner of the screen clear of
// the rectangle given.
class DragSourceWindow {
public:
    // What one drag offers: files (as a file list), text, or both.
    struct Offer {
        std::vector<std::string> vFiles;
        std::string sText;
    };

    explicit DragSourceWindow(const wxRect& rc_clear)
    {
        const wxRect rc_screen = wxDisplay(0u).GetGeometry();
        const wxSize sz(140, 100);
        const int i_right = rc_screen.GetRight() - sz.x - 10;
        const int i_bottom = rc_screen.GetBottom() - sz.y - 10;
        for (const wxPoint& pt : {wxPoint(i_right, i_bottom), wxPoint(i_right, 10), wxPoint(10, i_bottom), wxPoint(10, 10)})
            if (!wxRect(pt, sz).Inflate(10).Intersects(rc_clear)) {
                bClear = true;
                pProgram = new dragsource::OtherProgram;
                EXPECT_TRUE(pProgram->Start(pt)) << "the drag source's program starts";
                std::string s_line;
                EXPECT_TRUE(pProgram->NextLineOf("ready", s_line))
                    << "the drag source is on screen; it said: " << pProgram->ErrorText();
                int i_x = 0, i_y = 0, i_w = 0, i_h = 0;
                if (std::sscanf(s_line.c_str(), "ready %d %d %d %d", &i_x, &i_y, &i_w, &i_h) == 4)
                    rcPad = wxRect(i_x, i_y, i_w, i_h);
                break;
            }
    }
    ~DragSourceWindow()
    {
        if (pProgram == nullptr)
            return;
        // Its input closed, the program ends; one that does not is ended.
        pProgram->CloseOutput();
        if (!WaitUntil([this] { return pProgram->HasEnded(); }, 5000)) {
            wxProcess::Kill(int(pProgram->GetPid()), wxSIGKILL);
            WaitUntil([this] { return pProgram->HasEnded(); }, 5000);
        }
        if (pProgram->HasEnded())
            delete pProgram;
        else
            pProgram->Detach();
    }
    DragSourceWindow(const DragSourceWindow&) = delete;
    DragSourceWindow& operator=(const DragSourceWindow&) = delete;

    // Whether a corner clear of the rectangle was found.
    bool IsClear() const { return bClear; }
    bool IsShownOnScreen() const { return !rcPad.IsEmpty(); }
    // Whether the last drop asked the drag's source to delete what it
    // offered (as a move does).
    bool AskedToDelete() const { return bAskedToDelete; }

    // Drags the offer from the other program's window to the screen point
    // and lets go there, Shift held throughout if asked; the drop's result
    // as the drag's source has it: wxDragCopy or wxDragMove when a window
    // took it, wxDragNone when none did.
    wxDragResult DragTo(const wxPoint& pt_screen, const Offer& offer, bool b_shift = false)
    {
        using dragsource::Pointer;
        EXPECT_TRUE(Pointer().IsAvailable()) << "the X test extension answers";
        EXPECT_TRUE(IsShownOnScreen()) << "the drag source is on screen";
        if (!Pointer().IsAvailable() || !IsShownOnScreen())
            return wxDragError;
        std::string s_files;
        for (const std::string& s : offer.vFiles)
            s_files += (s_files.empty() ? "" : "\x1f") + s;
        std::string s_text = offer.sText;
        std::replace(s_text.begin(), s_text.end(), '\n', '\x1e');
        std::string s_line;
        pProgram->Tell("offer\t" + s_files + "\t" + s_text);
        EXPECT_TRUE(pProgram->NextLineOf("offer", s_line)) << "the drag source takes the offer";
        bAskedToDelete = false;

        wxPoint pt_now = rcPad.GetPosition() + wxPoint(rcPad.width / 2, rcPad.height / 2);
        Pointer().MoveTo(pt_now);
        Pump();
        if (b_shift)
            Pointer().Shift(true);
        Pointer().Button(true);
        // Towards the target a step at a time, as a hand moves, each step
        // taken once the last is answered: the source tells the window
        // under the pointer of a move only when that window has answered
        // the one before, and drops the moves made meanwhile.
        const int i_step = 40;
        while (pt_now != pt_screen) {
            const wxPoint pt_gap = pt_screen - pt_now;
            const int i_far = std::max(std::abs(pt_gap.x), std::abs(pt_gap.y));
            pt_now = i_far <= i_step ? pt_screen : pt_now + wxPoint(pt_gap.x * i_step / i_far, pt_gap.y * i_step / i_far);
            if (pt_now == pt_screen)
                dragsource::MotionWatch::Get().Await(pt_now);
            Pointer().MoveTo(pt_now);
            s_line = pt_now == pt_screen ? AnsweredAtTarget() : Answered();
        }
        // At the target the source has the answer of the window there: the
        // drop goes to it, or to none.
        EXPECT_EQ(s_line.rfind("pong ", 0), 0u) << "the drag source answers";
        Pointer().Button(false);
        if (b_shift)
            Pointer().Shift(false);
        const bool b_ended = pProgram->NextLineOf("end", s_line);
        EXPECT_TRUE(b_ended) << "the drag ended";
        for (const std::string& s : pProgram->vSaid)
            if (s == "delete")
                bAskedToDelete = true;
        pProgram->vSaid.clear();
        Pump();
        if (s_line == "end copy")
            return wxDragCopy;
        if (s_line == "end move")
            return wxDragMove;
        return b_ended ? wxDragNone : wxDragError;
    }

private:
    // The action the source has for the pointer's place, once the window
    // there has answered: the first question has the source handle the
    // move and tell the window under the pointer of it; each question
    // waits until this process has answered everything it was told, and
    // the source has handled every event the server sent it and sent on
    // what that handling made. The second question's answer is the
    // window's answer to the move.
    std::string Answered()
    {
        std::string s_line;
        for (int i = 0; i < 2; ++i) {
            dragsource::WaitClosely([] { return !dragsource::ToolkitHasEventsInFlight(); }, 5000);
            pProgram->Tell("ping");
            if (!pProgram->NextLineOf("pong", s_line))
                return std::string();
        }
        return s_line;
    }

    // The action the source has once the window at the target has answered
    // the move there: the source sends that move when the window has
    // answered the one before, at its own pace and this process's, and
    // the drop goes by the answer the source holds when the button is let
    // go, so that an answer to a move on the way would be stale.
    std::string AnsweredAtTarget()
    {
        // Where no widget is asked (the window there disabled, or none of
        // its widgets takes drops), the toolkit answers no as it takes the
        // move, and every answer on the way there was no as well.
        if (!dragsource::MotionWatch::Get().IsWatching() || !dragsource::AsksWidgets())
            return Answered();
        // A window the pointer has just left may still be what the source
        // finds there (it learns where windows stand from the server, at its
        // own pace): that one, no longer on screen, asks no widget, and the
        // round trips say when its answer is in.
        if (!dragsource::WaitClosely([] { return dragsource::MotionWatch::Get().HasArrived(); }, 10000))
            return Answered();
        // The answer is sent; once the server has it for the source, the
        // source is asked.
        dragsource::ToolkitHasEventsInFlight();
        std::string s_line;
        pProgram->Tell("ping");
        if (!pProgram->NextLineOf("pong", s_line))
            return std::string();
        return s_line;
    }

    dragsource::OtherProgram* pProgram = nullptr;
    bool bClear = false;
    wxRect rcPad;
    bool bAskedToDelete = false;
};
