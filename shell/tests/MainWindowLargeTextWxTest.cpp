// The main window on a laptop screen with large text, in the program under a
// window manager: ctest runs this on a 1366 x 768 screen with the desktop's
// text 1.5 times larger, where the least size the panes and the toolbar
// want is taller than the screen. The window never asks for a least size
// larger than the screen's work area, opens inside it, and keeps its status
// bar and the bottom of its panes on screen: as it opens, maximised, and
// made as small as it goes.
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "zelkit/dialogs/ui/ZelSizing.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <wx/statusbr.h>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

constexpr int kWaitMs = 20000;

std::string Text(const wxRect& rc)
{
    return std::to_string(rc.x) + ", " + std::to_string(rc.y) + ", " + std::to_string(rc.width) + " x "
           + std::to_string(rc.height);
}

class MainWindowLargeTextWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Program.Start("rvx-largetext", fs::path(ROTAVEX_SAMPLE_TIMETABLES) / "Music camp.eve", 0, 0));
        ASSERT_TRUE(WaitUntil([&] { return Frame().IsShownOnScreen(); }, kWaitMs));
        // The window manager frames the window a moment after it shows.
        WaitUntil([&] { return FrameOnScreen(Frame()).height > Frame().GetClientSize().y + 20; }, 2000);
        Settle();
    }
    void TearDown() override { Program.ShutDown(); }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }

    // Until the window has kept its size for a while.
    void Settle()
    {
        wxRect rc_last;
        int n_same = 0;
        WaitUntil(
            [&] {
                Pump();
                const wxRect rc = FrameOnScreen(Frame());
                n_same = rc == rc_last ? n_same + 1 : 0;
                rc_last = rc;
                return n_same >= 10;
            },
            kWaitMs);
    }

    // The window lies inside the work area, and so do its status bar and
    // its four panes, which end above the status bar.
    void ExpectAllOnScreen(const char* p_when)
    {
        SCOPED_TRACE(p_when);
        const wxRect rc_work = ZelWorkArea(Frame());
        const wxRect rc_frame = FrameOnScreen(Frame());
        EXPECT_TRUE(rc_work.Contains(rc_frame)) << "the window at " << Text(rc_frame) << " in " << Text(rc_work);
        wxStatusBar* p_status = Frame().GetStatusBar();
        ASSERT_NE(p_status, nullptr);
        const wxRect rc_status = p_status->GetScreenRect();
        EXPECT_TRUE(rc_work.Contains(rc_status)) << "the status bar at " << Text(rc_status);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c) {
                const wxRect rc_pane = Frame().GetPane(r, c)->GetScreenRect();
                // The splitters' frame lines may reach a pixel beyond the
                // window's client area.
                EXPECT_TRUE(rc_work.Contains(wxRect(rc_pane).Deflate(1))) << "pane " << r << ", " << c << " at " << Text(rc_pane);
                EXPECT_LE(rc_pane.GetBottom(), rc_status.y) << "pane " << r << ", " << c << " ends above the status bar";
                EXPECT_GE(rc_pane.height, 3 * Frame().GetCharHeight()) << "pane " << r << ", " << c;
            }
    }

    SampleProgram Program;
};

TEST_F(MainWindowLargeTextWxTest, OpensInsideTheScreenAndNeverAsksForMore)
{
    const wxRect rc_work = ZelWorkArea(Frame());
    ASSERT_EQ(rc_work.GetSize(), wxSize(1366, 768)) << "run on a 1366 x 768 screen";
    const int i_bars = FrameOnScreen(Frame()).height - Frame().GetClientSize().y;
    EXPECT_GT(Frame().GetCharHeight() * CMainFrame::nPaneRowsMin * 2 + i_bars, rc_work.height)
        << "the text is large enough that the panes would want more than the screen";
    EXPECT_LE(Frame().GetMinSize().x, rc_work.width);
    EXPECT_LE(Frame().GetMinSize().y, rc_work.height);
    ExpectAllOnScreen("as it opens");
}

TEST_F(MainWindowLargeTextWxTest, MaximisedOrMadeSmallestItStaysOnScreen)
{
    Frame().Maximize(true);
    ASSERT_TRUE(WaitUntil([&] { return Frame().IsMaximized(); }, kWaitMs));
    Settle();
    ExpectAllOnScreen("maximised");

    Frame().Maximize(false);
    ASSERT_TRUE(WaitUntil([&] { return !Frame().IsMaximized(); }, kWaitMs));
    Frame().SetSize(300, 200);
    Settle();
    ExpectAllOnScreen("made as small as it goes");
}

} // namespace
