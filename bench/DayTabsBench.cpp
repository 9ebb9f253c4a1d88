// The day tabs of the timetable turned by a held arrow key: the program runs
// in-process with its four panes over a generated event (the generator's
// default: 60 days of 8 hourly timeslots in 40 venues, 2,000 groups), the
// tab strip has the keyboard, and a thread of its own holds the arrow keys
// down through the X server's test extension while the server repeats them
// (after 250 ms, 30 times a second unless --rate=N says otherwise): Right
// to the last tab, Left back to the first, then Right twice, about 120
// turns for 60 days.
//
// Printed: the key presses the tabs had and the turns they took, the time
// the keys were held, how long after the last key the grid of the day
// showing was on screen with nothing left to handle (the catch-up), and
// the program's processor time per turn (every thread, over the keys and
// the catch-up).
//
// Needs a display with the test extension: run it under one of its own,
//   testsupport/run-on-display build/bin/day_tabs_bench [--rate=N] [--days=N ...]
// (any option of the event generator).
#include "app/InstallViews.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "generators/EventGenerator.h"
#include "generators/ProcessFigures.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/timetable/DayGrid.h"
#include "shell/timetable/TimetableView.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/XTestDevice.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/notebook.h>
#include <wx/timer.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

constexpr unsigned long XK_Left = 0xff51;
// The server's repeat delay the bench sets, in ms.
constexpr int iRepeatDelay = 250;

// Whether the toolkit has X events not yet handled, once all it sent has
// been through the server.
bool ToolkitHasEventsInFlight()
{
    static auto pfn_display = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    static auto pfn_sync = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
    static auto pfn_pending = reinterpret_cast<int (*)()>(dlsym(RTLD_DEFAULT, "gdk_events_pending"));
    if (!pfn_display || !pfn_sync || !pfn_pending || pfn_display() == nullptr)
        return false;
    pfn_sync(pfn_display());
    return pfn_pending() != 0;
}
constexpr unsigned long XK_Right = 0xff53;

// Runs the program's event loop until the condition holds, looking every
// 10 ms; false after the seconds given.
bool RunUntil(const std::function<bool()>& f_done, double d_seconds)
{
    wxGUIEventLoop loop;
    const auto t_start = Clock::now();
    bool b_done = false;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (f_done()) {
            b_done = true;
            loop.Exit();
        } else if (Since(t_start) > d_seconds) {
            loop.Exit();
        }
    });
    timer.Start(10);
    loop.Run();
    timer.Stop();
    return b_done;
}

} // namespace

int main(int argc, char** argv)
{
    int i_rate = 30;
    std::vector<char*> v_args{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--rate=", 7) == 0)
            i_rate = std::max(1, std::atoi(argv[i] + 7));
        else
            v_args.push_back(argv[i]);
    }
    benchevent::EventOptions options;
    std::string s_error;
    if (!benchevent::ParseEventOptions(static_cast<int>(v_args.size()), v_args.data(), options, s_error)) {
        std::fprintf(stderr, "%s\n", s_error.c_str());
        return 2;
    }
    wxApp::SetInstance(new CRotavexApp);
    static char s_name[] = "day-tabs-bench";
    static char* a_argv[] = {s_name, nullptr};
    int i_argc = 1;
    if (!wxEntryStart(i_argc, a_argv)) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    CRotavexApp::InitServices(false);
    InstallDialogPorts();
    // The keyboard of the X server's test extension, on a connection of its
    // own, for the thread that holds the keys.
    xtest::XTestDevice keys;
    if (!keys.IsAvailable()) {
        std::fprintf(stderr, "no X test extension\n");
        return 2;
    }
    ScriptedMessageBox boxes;

    const fs::path fs_folder = MakeTestFolder("rvx-daytabs-bench");
    const fs::path fs_event = fs_folder / "days.eve";
    {
        benchevent::ResetKeyCounters();
        auto p_doc = benchevent::GenerateEvent(options);
        if (!GetEventFilePort().Save(*p_doc, fs_event.string())) {
            std::fprintf(stderr, "the event was not saved\n");
            return 1;
        }
    }
    ConfigureProgramSettings(fs_folder);
    RegisterPaneViews();
    if (!TheApp()->StartUp(fs_event.string())) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    CMainFrame& frame = *TheApp()->GetMainFrame();
    frame.SetSize(1200, 800);
    frame.Move(0, 0);
    auto* p_view = dynamic_cast<CRotavexView*>(frame.GetPaneView(1, 1));
    const Timetable* p_timetable = TheApp()->GetDocument()->GetEvent().GetTimetable();
    if (p_view == nullptr || p_view->GetTabs() == nullptr || p_timetable == nullptr) {
        std::fprintf(stderr, "no timetable pane\n");
        return 1;
    }
    wxNotebook& tabs = *p_view->GetTabs();
    const int n_days = static_cast<int>(tabs.GetPageCount());
    // The keys go to the window under the pointer (no window manager) or
    // the active one: the pointer over the tabs, which take the keyboard.
    const wxRect rc_tabs = tabs.GetScreenRect();
    keys.MoveToPixel(rc_tabs.x + 20, rc_tabs.y + 10);
    tabs.SetFocus();
    if (!RunUntil([&] { return wxWindow::FindFocus() == &tabs && tabs.GetSelection() == 0 && p_view->GetDayGrid(); },
                  30)) {
        std::fprintf(stderr, "the tabs did not take the keyboard\n");
        return 1;
    }

    int n_turns = 0;
    int n_down = 0;
    tabs.Bind(wxEVT_KEY_DOWN, [&](wxKeyEvent& event) {
        ++n_down;
        event.Skip();
    });
    tabs.Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, [&](wxBookCtrlEvent& event) {
        ++n_turns;
        event.Skip();
    });

    std::atomic<bool> b_sent{false};
    Clock::time_point t_last_key;
    const double d_cpu_start = ProcessCpuSeconds();
    const auto t_start = Clock::now();
    std::thread sender([&] {
        // Held as a hand holds it: the server repeats the key at its rate
        // after its delay, as many times as turn the tabs to the end.
        const int i_interval = 1000 / i_rate;
        keys.SetRepeat(iRepeatDelay, static_cast<unsigned>(i_interval));
        for (const unsigned long u_key : {XK_Right, XK_Left}) {
            keys.Key(u_key, true);
            std::this_thread::sleep_for(std::chrono::milliseconds(iRepeatDelay + (n_days - 2) * i_interval + i_interval / 2));
            keys.Key(u_key, false);
        }
        for (int i = 0; i < 2; ++i) {
            keys.Key(XK_Right, true);
            keys.Key(XK_Right, false);
        }
        t_last_key = Clock::now();
        b_sent = true;
    });
    // Caught up: every key handled, nothing left to do, and the grid of
    // the day whose tab shows on screen.
    const bool b_caught_up = RunUntil(
        [&] {
            DayGrid* p_grid = p_view->GetDayGrid();
            const int i_tab = tabs.GetSelection();
            return b_sent && !ToolkitHasEventsInFlight() && !wxTheApp->HasPendingEvents() && p_grid != nullptr
                   && i_tab >= 0 && p_grid->GetCore().GetDayName(0) == p_timetable->GetDay(i_tab).GetName();
        },
        600);
    sender.join();
    const double d_total = Since(t_start);
    const double d_cpu = ProcessCpuSeconds() - d_cpu_start;
    const double d_keys = std::chrono::duration<double>(t_last_key - t_start).count();

    std::printf("%-48s %7d\n", "key presses the tabs had (repeats too)", n_down);
    std::printf("%-48s %7d\n", "turns of the tabs", n_turns);
    std::printf("%-48s %7.3f s  (repeating %d a second)\n", "time the keys were held", d_keys, i_rate);
    std::printf("%-48s %7.3f s%s\n", "catch-up after the last key", d_total - d_keys,
                b_caught_up ? "" : "  (not caught up in 600 s)");
    std::printf("%-48s %7.1f ms\n", "processor time per turn", n_turns > 0 ? 1000.0 * d_cpu / n_turns : 0.0);

    TheApp()->GetDocument()->GetEvent().SetModifiedFlag(false);
    TheApp()->ShutDown();
    CSettingsStore::Get().Configure("", "");
    wxEntryCleanup();
    fs::remove_all(fs_folder);
    return b_caught_up ? 0 : 1;
}
