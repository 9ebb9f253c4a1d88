// A day's use in one process: the loops of bench/ProgramLoops.h that once
// kept memory for every turn (a group's sheet, open with the sheet and
// close, the six sheets, the print preview, the HTML export with Save As,
// the desktop's own chooser and message boxes, every road chained), each
// turned twenty times in the program's window under a window manager, the
// sheets walked and the desktop's dialogs answered by real clicks and
// keys. The first turns fill the toolkit's caches: its drawing keeps a
// little from each turn for a few turns, less each time, and it trims
// some of its caches once, six to eight turns in. So the turns after the
// first five are the ones judged, by the growth per turn that runs through
// them (JudgedGrowth). Not timed: only what the allocator holds after each
// turn counts, whatever the machine's pace. The desktop's animations are
// off (SetDesktopAnimations): the passing colours of the theme's fades
// fill caches of the toolkit's own at a pace of their own.
#include "bench/ProgramLoops.h"

#include "app/InstallSheets.h"
#include "framework/Settings.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/RotavexAppEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace programloops;

namespace {

// The desktop's data of the test's own, set before the toolkit starts: the
// list of recently used files that every file chooser adds to lives there,
// and the toolkit reads the list again whenever it changes. Shared with
// every other program on the machine, it grew with their files and this
// process held more after each time another test wrote it.
const std::filesystem::path fsDesktopData = [] {
    const std::filesystem::path fs_data = MakeTestFolder("rvx-day-desktop-data");
    setenv("XDG_DATA_HOME", fs_data.c_str(), 1);
    return fs_data;
}();

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

constexpr int kTurns = 20;
// The turns judged: those after the first five.
constexpr int kJudgedFrom = 5;

class DayInOneProcessTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        fsFolder = MakeTestFolder("rvx-day-in-one-process");
        fs::create_directories(fsFolder / "out");
        fs::copy_file(fs::path(ROTAVEX_SAMPLE_TIMETABLES) / "Music camp.eve", fsFolder / "Music camp.eve",
                      fs::copy_options::overwrite_existing);
        pAnswers = new LoopAnswers;
        ConfigureProgramSettings(fsFolder);
        RegisterPaneViews();
        SetDesktopAnimations(false);
        bStarted = TheApp()->StartUp((fsFolder / "Music camp.eve").string());
        if (bStarted) {
            TheApp()->GetMainFrame()->SetSize(1200, 800);
            Settle();
        }
        pPlayer = new DialogPlayer;
        pHand = new DesktopHand;
    }

    static void TearDownTestSuite()
    {
        delete pHand;
        pHand = nullptr;
        delete pPlayer;
        pPlayer = nullptr;
        if (bStarted) {
            Doc().SetModifiedFlag(FALSE);
            TheApp()->GetDocument()->Modify(false);
            TheApp()->ShutDown();
        }
        CSettingsStore::Get().Configure("", "");
        delete pAnswers;
        pAnswers = nullptr;
        fs::remove_all(fsFolder);
        fs::remove_all(fsDesktopData);
    }

    // The live bytes after each turn of the loop, from the event closed;
    // empty (and the test failed) when a turn did not go through.
    static std::vector<std::size_t> Turns(const char* p_name)
    {
        const Loop* p_loop = FindLoop(p_name);
        EXPECT_NE(p_loop, nullptr) << p_name;
        EXPECT_TRUE(bStarted) << "the program did not start: " << pAnswers->sLastBox;
        if (p_loop == nullptr || !bStarted)
            return {};
        LoopPlace place;
        place.fsEvent = fsFolder / "Music camp.eve";
        place.fsOut = fsFolder / "out";
        place.pPlayer = pPlayer;
        place.pAnswers = pAnswers;
        place.pHand = pHand;
        Close(place);
        std::vector<std::size_t> v_live;
        const StepResult s_result =
            RunLoop(*p_loop, place, kTurns, [&](int, const Turn& turn) { v_live.push_back(turn.nLive); });
        EXPECT_EQ(s_result, "") << p_name;
        if (!s_result.empty())
            return {};
        return v_live;
    }

    // The growth per turn, in bytes, that runs through the judged turns:
    // the middle of the slopes between every two of them (the Theil-Sen
    // line). Memory kept for good with every turn raises each later turn
    // by as much, so every slope shows it. The toolkit holds a block of
    // its own (some four hundred kilobytes by the print preview) after
    // some turns and not after others: a slope between a turn with it and
    // one without is steep either way, but the slopes between turns that
    // both held it, or both did not, show only the growth, and these are
    // at least half of all the slopes whichever turns held the block, so
    // the middle one stays among them. A figure taken from a few turns (the
    // least, the middle or the most of five) went either way with where
    // the block happened to fall.
    static double JudgedGrowth(const std::vector<std::size_t>& v_live)
    {
        std::vector<double> v_slopes;
        for (std::size_t i = kJudgedFrom; i < v_live.size(); ++i)
            for (std::size_t j = i + 1; j < v_live.size(); ++j)
                v_slopes.push_back((static_cast<double>(v_live[j]) - static_cast<double>(v_live[i]))
                                   / static_cast<double>(j - i));
        if (v_slopes.empty())
            return 0;
        const std::size_t i_middle = v_slopes.size() / 2;
        std::nth_element(v_slopes.begin(), v_slopes.begin() + static_cast<std::ptrdiff_t>(i_middle), v_slopes.end());
        return v_slopes[i_middle];
    }

    // The judged turns keep no more than i_slack bytes a turn: the few
    // hundred bytes a turn that the toolkit's drawing may still take,
    // where a picture, a page or a handler kept for good with each sheet
    // is ten kilobytes a turn and more.
    static void ExpectLevel(const char* p_name, long long i_slack)
    {
        const std::vector<std::size_t> v_live = Turns(p_name);
        if (v_live.size() != static_cast<std::size_t>(kTurns))
            return;
        const double d_growth = JudgedGrowth(v_live);
        std::string s_turns;
        for (std::size_t n : v_live)
            s_turns += " " + std::to_string(n);
        // The figures, for the record of a run.
        std::printf("%s: live bytes %zu after turn 1, %zu after turn %d; %.0f bytes a turn over turns %d..%d\n", p_name,
                    v_live.front(), v_live.back(), kTurns, d_growth, kJudgedFrom + 1, kTurns);
        std::fflush(stdout);
        EXPECT_LE(d_growth, static_cast<double>(i_slack))
            << p_name << ": turns " << kJudgedFrom + 1 << ".." << kTurns << " kept " << static_cast<long long>(d_growth)
            << " bytes a turn; live bytes after each turn:" << s_turns;
    }

    static inline fs::path fsFolder;
    static inline LoopAnswers* pAnswers = nullptr;
    static inline DialogPlayer* pPlayer = nullptr;
    static inline DesktopHand* pHand = nullptr;
    static inline bool bStarted = false;
};

TEST_F(DayInOneProcessTest, AGroupSheetOpenedItsPagesTurnedAndCancelledKeepsNothing)
{
    ExpectLevel("group-sheet", 3 * 1024);
}

TEST_F(DayInOneProcessTest, OpenWithTheGroupSheetAndCloseKeepsNothing)
{
    ExpectLevel("open-sheet", 3 * 1024);
}

TEST_F(DayInOneProcessTest, ThePrintPreviewAndTheHtmlExportKeepNothing)
{
    ExpectLevel("open-preview", 2 * 1024);
    ExpectLevel("open-export", 2 * 1024);
}

// The six sheets draw far more (calendars, grids, trees). With the
// desktop's animations on, the toolkit's caches of passing colours took
// some seven kilobytes a round; with them off the rounds are level to a
// few bytes. The pictures these sheets once made afresh kept thirty a
// round.
TEST_F(DayInOneProcessTest, TheSixSheetsWalkedAndCancelledKeepNothing)
{
    ExpectLevel("six-sheets", 3 * 1024);
}

// The desktop's own file chooser (open and save) and message box, shown
// as the program shows them and answered by typed paths and Enter. Made
// afresh for each showing they kept some ten kilobytes each, sixty a
// turn; kept and shown again, a turn kept eight to fourteen, until the
// accessibility layer's handlers gathered on each kept window, the
// completion's checks of each typed path, the path of every file its
// completion matched at each key, and the rows of files taken from the
// folder a put-away chooser still watched were given back as well. What
// comes and goes is the toolkit's reading of folders (blocks of 64 KB);
// the slack takes that, where a chooser or box made afresh with each
// showing again would be ten kilobytes and more.
TEST_F(DayInOneProcessTest, TheDesktopsChooserAndMessageBoxesKeepNothing)
{
    ExpectLevel("desktop-dialogs", 12 * 1024);
}

// Every road in one turn: open through the chooser, Build, Check, the six
// sheets, the preview, the HTML export, Roster, Check, Save As, close; as
// little as above for the three choosers and the two boxes, and the six
// sheets level too.
TEST_F(DayInOneProcessTest, EveryRoadInTurnKeepsNothing)
{
    ExpectLevel("whole-day", 12 * 1024);
}

} // namespace
