// A day's use in one process: the loops of bench/ProgramLoops.h that once
// kept memory for every turn (a group's sheet, open with the sheet and
// close, the six sheets, the print preview, the HTML export with Save As),
// each turned twenty times in the program's window under a window manager,
// the sheets walked by real clicks and keys. The first turns fill the
// toolkit's caches: its drawing keeps a little from each turn for a dozen
// turns or so, less each time, and it trims some of its caches once, six
// to eight turns in, which would hide what a turn keeps. So the last five
// turns are the ones judged: the most they hold must be no more than a
// small slack over the most the five before them held. Not timed: only what the allocator holds after each turn
// counts, whatever the machine's pace.
#include "bench/ProgramLoops.h"

#include "app/InstallSheets.h"
#include "framework/Settings.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/RotavexAppEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace programloops;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

constexpr int kTurns = 20;
constexpr int kSettled = 15;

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
        bStarted = TheApp()->StartUp((fsFolder / "Music camp.eve").string());
        if (bStarted) {
            TheApp()->GetMainFrame()->SetSize(1200, 800);
            Settle();
        }
        pPlayer = new DialogPlayer;
    }

    static void TearDownTestSuite()
    {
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
        Close(place);
        std::vector<std::size_t> v_live;
        const StepResult s_result =
            RunLoop(*p_loop, place, kTurns, [&](int, const Turn& turn) { v_live.push_back(turn.nLive); });
        EXPECT_EQ(s_result, "") << p_name;
        if (!s_result.empty())
            return {};
        return v_live;
    }

    // What the turns after the settled ones kept, with every turn's figures
    // for the message.
    static std::string Kept(const std::vector<std::size_t>& v_live, long long& n_kept)
    {
        // The middle figure of each five turns: memory kept for good stays
        // in every turn after the one that took it, so the middle rises
        // with it, while a block of the toolkit's of a few hundred kilobytes
        // held after one turn and given back after another, or a turn that
        // happened to hold less, moves only the highest or the lowest.
        const auto f_middle = [&](int i_from) {
            std::vector<std::size_t> v_five(v_live.begin() + i_from, v_live.begin() + i_from + 5);
            std::nth_element(v_five.begin(), v_five.begin() + 2, v_five.end());
            return static_cast<long long>(v_five[2]);
        };
        n_kept = f_middle(kSettled) - f_middle(kSettled - 5);
        std::string s = "live bytes after each turn:";
        for (std::size_t n : v_live)
            s += " " + std::to_string(n);
        return s;
    }

    // The last turns keep no more than i_slack bytes in all: the kilobyte
    // or two a turn that the toolkit's drawing may still take, where a
    // picture, a page or a handler kept for good with each sheet is ten
    // kilobytes a turn and more.
    static void ExpectLevel(const char* p_name, long long i_slack)
    {
        const std::vector<std::size_t> v_live = Turns(p_name);
        if (v_live.size() != static_cast<std::size_t>(kTurns))
            return;
        long long n_kept = 0;
        const std::string s_turns = Kept(v_live, n_kept);
        EXPECT_LE(n_kept, i_slack) << p_name << ": turns " << kSettled + 1 << ".." << kTurns << " kept " << n_kept
                                   << " bytes; " << s_turns;
    }

    static inline fs::path fsFolder;
    static inline LoopAnswers* pAnswers = nullptr;
    static inline DialogPlayer* pPlayer = nullptr;
    static inline bool bStarted = false;
};

TEST_F(DayInOneProcessTest, AGroupSheetOpenedItsPagesTurnedAndCancelledKeepsNothing)
{
    ExpectLevel("group-sheet", 16 * 1024);
}

TEST_F(DayInOneProcessTest, OpenWithTheGroupSheetAndCloseKeepsNothing)
{
    ExpectLevel("open-sheet", 16 * 1024);
}

TEST_F(DayInOneProcessTest, ThePrintPreviewAndTheHtmlExportKeepNothing)
{
    ExpectLevel("open-preview", 12 * 1024);
    ExpectLevel("open-export", 12 * 1024);
}

// The six sheets draw far more (calendars, grids, trees), and the toolkit's
// drawing is still taking some kilobytes a round by the twentieth; the
// pictures these sheets once made afresh kept thirty a round.
TEST_F(DayInOneProcessTest, TheSixSheetsWalkedAndCancelledKeepNothing)
{
    ExpectLevel("six-sheets", 48 * 1024);
}

} // namespace
