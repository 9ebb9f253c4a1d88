// A long day's use in one process, loop by loop: each loop of
// bench/ProgramLoops.h (open and close, a group's sheet, open with the
// sheet, the print preview, the HTML export and Save As, a build with
// Check and Roster, the desktop's own chooser and message boxes, and every
// road chained) repeated in the program running in-process, and after
// each turn the allocator's live bytes and the turn's wall and processor
// time. A program that gives back what each step took keeps the live bytes
// level after the first few turns (the toolkit's caches fill then), and
// the time per turn level.
//
// Printed per loop: each of the first and last turns (all of them with
// --all), then the live bytes' growth per turn over the second half of the
// turns, and the mean processor time of the first five turns against the
// last five.
//
// Needs a display: run it under one of its own, with a window manager,
// and the toolkit's small blocks given straight back to the allocator
// (else they wait in the toolkit's caches for a quarter of a minute after
// they are freed, and a turn's figure hangs on the machine's pace):
//   G_SLICE=always-malloc testsupport/run-on-display --wm build/bin/memory_loops_bench
//       [--loops=N] [--only=NAME,NAME] [--event=FILE] [--roster-size=0|1|2]
//       [--build-seconds=S] [--all] [--animations] [--quick-exit]
// --loops: turns of each loop (30); --only: the loops by name (all);
// --event: the event the open loops open (the sample "Music camp");
// --roster-size: the generated event of the build loop (0: 50 groups,
// 1: 500, 2: 2,000; the roster benchmark's presets); --build-seconds: Stop
// in the build's progress window after so long (0: the build runs to its
// end); --animations: the desktop's animations left on (the loops measure
// with them off, see SetDesktopAnimations); --quick-exit: ends without
// taking anything down, for a heap profiler (heaptrack) to count what the
// turns kept as never freed.
#include "bench/ProgramLoops.h"

#include "app/InstallSheets.h"
#include "app/InstallViews.h"
#include "framework/Settings.h"
#include "generators/RosterGenerator.h"
#include "model/DocumentPorts.h"
#include "shell/frame/RotavexApp.h"
#include "testsupport/ProgramFolder.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>
#include <wx/init.h>

namespace fs = std::filesystem;
using namespace programloops;

namespace {

struct Options {
    int nLoops = 30;
    std::vector<std::string> vOnly;
    fs::path fsEvent = fs::path(ROTAVEX_SAMPLE_TIMETABLES) / "Music camp.eve";
    int iRosterSize = 0;
    int iBuildSeconds = 0;
    bool bAll = false;
    bool bAnimations = false;
    bool bQuickExit = false;
};

bool ParseOptions(int argc, char** argv, Options& options)
{
    for (int i = 1; i < argc; ++i) {
        const std::string s_arg = argv[i];
        const auto f_value = [&](const char* p_name) -> const char* {
            const size_t n = std::strlen(p_name);
            return s_arg.compare(0, n, p_name) == 0 ? argv[i] + n : nullptr;
        };
        if (const char* p = f_value("--loops="))
            options.nLoops = std::max(1, std::atoi(p));
        else if (const char* p = f_value("--only=")) {
            std::string s_list = p;
            for (size_t i_at = 0; i_at <= s_list.size();) {
                const size_t i_end = std::min(s_list.find(',', i_at), s_list.size());
                options.vOnly.push_back(s_list.substr(i_at, i_end - i_at));
                i_at = i_end + 1;
            }
        } else if (const char* p = f_value("--event="))
            options.fsEvent = p;
        else if (const char* p = f_value("--roster-size="))
            options.iRosterSize = std::clamp(std::atoi(p), 0, 2);
        else if (const char* p = f_value("--build-seconds="))
            options.iBuildSeconds = std::max(0, std::atoi(p));
        else if (s_arg == "--all")
            options.bAll = true;
        else if (s_arg == "--animations")
            options.bAnimations = true;
        else if (s_arg == "--quick-exit")
            options.bQuickExit = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return false;
        }
    }
    for (const std::string& s_name : options.vOnly)
        if (FindLoop(s_name) == nullptr) {
            std::fprintf(stderr, "no loop named %s\n", s_name.c_str());
            return false;
        }
    return true;
}

double Mean(const std::vector<Turn>& v_turns, size_t i_from, size_t n)
{
    double d_sum = 0;
    size_t n_counted = 0;
    for (size_t i = i_from; i < v_turns.size() && n_counted < n; ++i, ++n_counted)
        d_sum += v_turns[i].dCpu;
    return n_counted == 0 ? 0 : d_sum / static_cast<double>(n_counted);
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    if (!ParseOptions(argc, argv, options))
        return 2;
    // The desktop's data of the run's own, before the toolkit starts: the
    // list of recently used files every file chooser adds to lives there,
    // and the toolkit reads it again whenever another program writes it.
    const fs::path fs_folder = MakeTestFolder("rvx-memory-loops");
    setenv("XDG_DATA_HOME", (fs_folder / "desktop").c_str(), 1);
    wxApp::SetInstance(new CRotavexApp);
    static char a_name[] = "memory-loops-bench";
    static char* a_argv[] = {a_name, nullptr};
    int i_argc = 1;
    if (!wxEntryStart(i_argc, a_argv)) {
        std::fprintf(stderr, "no display\n");
        return 2;
    }
    SetDesktopAnimations(options.bAnimations);
    CRotavexApp::InitServices(false);
    InstallDialogPorts();
    InstallSheets();

    fs::create_directories(fs_folder / "out");
    const fs::path fs_event = fs_folder / options.fsEvent.filename();
    const fs::path fs_generated = fs_folder / "generated.eve";
    LoopAnswers answers;
    {
        std::error_code ec;
        fs::copy_file(options.fsEvent, fs_event, ec);
        if (ec) {
            std::fprintf(stderr, "cannot copy %s: %s\n", options.fsEvent.c_str(), ec.message().c_str());
            return 1;
        }
        benchevent::ResetKeyCounters();
        auto p_doc = benchevent::GenerateRosterEvent(benchevent::RosterPreset(options.iRosterSize, 1));
        p_doc->SetEventName("Generated");
        if (!GetEventFilePort().Save(*p_doc, fs_generated.string())) {
            std::fprintf(stderr, "the generated event was not saved\n");
            return 1;
        }
    }

    ConfigureProgramSettings(fs_folder);
    RegisterPaneViews();
    if (!TheApp()->StartUp(fs_event.string())) {
        std::fprintf(stderr, "the program did not start: %s\n", answers.sLastBox.c_str());
        return 1;
    }
    TheApp()->GetMainFrame()->SetSize(1200, 800);
    Settle();

    DialogPlayer player;
    DesktopHand hand;
    int i_exit = 0;
    std::printf("%-14s %5s %12s %10s %8s %8s\n", "loop", "turn", "live KiB", "+KiB", "wall s", "cpu s");
    for (const Loop& loop : Loops()) {
        if (!options.vOnly.empty()
            && std::find(options.vOnly.begin(), options.vOnly.end(), loop.pName) == options.vOnly.end())
            continue;
        LoopPlace place;
        place.fsEvent = std::string(loop.pName) == "open-build" ? fs_generated : fs_event;
        place.fsOut = fs_folder / "out";
        place.pPlayer = &player;
        place.pAnswers = &answers;
        place.pHand = &hand;
        place.iBuildSeconds = options.iBuildSeconds;
        // Where the loop starts: the event closed.
        Close(place);
        const std::size_t n_start = LiveBytes();
        std::vector<Turn> v_turns;
        const StepResult s_result = RunLoop(loop, place, options.nLoops, [&](int i_turn, const Turn& turn) {
            const std::size_t n_before = v_turns.empty() ? n_start : v_turns.back().nLive;
            v_turns.push_back(turn);
            const bool b_show = options.bAll || i_turn < 5 || i_turn >= options.nLoops - 5;
            if (b_show)
                std::printf("%-14s %5d %12.1f %+10.1f %8.3f %8.3f\n", loop.pName, i_turn + 1, turn.nLive / 1024.0,
                            (static_cast<double>(turn.nLive) - static_cast<double>(n_before)) / 1024.0, turn.dWall,
                            turn.dCpu);
            else if (i_turn == 5)
                std::printf("%-14s %5s\n", loop.pName, "...");
            std::fflush(stdout);
        });
        if (!s_result.empty()) {
            std::printf("%-14s failed: %s\n", loop.pName, s_result.c_str());
            i_exit = 1;
            continue;
        }
        const size_t n = v_turns.size();
        const size_t i_half = n / 2;
        const double d_growth = n > i_half + 1 ? (static_cast<double>(v_turns[n - 1].nLive)
                                                  - static_cast<double>(v_turns[i_half].nLive))
                                                     / static_cast<double>(n - 1 - i_half) / 1024.0
                                               : 0;
        std::printf("%-14s growth per turn over turns %zu..%zu: %+.2f KiB; cpu first five %.3f s, last five %.3f s\n",
                    loop.pName, i_half + 1, n, d_growth, Mean(v_turns, 0, 5), Mean(v_turns, n >= 5 ? n - 5 : 0, 5));
        std::fflush(stdout);
    }

    if (options.bQuickExit) {
        // Everything the turns kept is still held: a heap profiler counts it
        // as not freed, and two runs of different lengths tell what grows.
        fs::remove_all(fs_folder);
        std::fflush(stdout);
        std::_Exit(i_exit);
    }
    TheApp()->GetDocument()->GetEvent().SetModifiedFlag(false);
    TheApp()->GetDocument()->Modify(false);
    TheApp()->ShutDown();
    CSettingsStore::Get().Configure("", "");
    wxEntryCleanup();
    fs::remove_all(fs_folder);
    return i_exit;
}
