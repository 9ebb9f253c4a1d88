// The general progress dialog in a real window (run under a virtual
// display), driven by its control ids.
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/dialogs/ui/ZelGeneralProgress.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

namespace {

// Registers the wx test environment with gtest, which takes ownership of it, so every test here
// runs with an app and a display; the pointer is kept only so the call runs during static
// initialisation.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

// Records what it is told, and whether the dialog was still up when the
// user cancelled.
class RecordingCallback : public ZelGeneralCallback {
public:
    // One entry per callback call, in arrival order, so a test can compare the whole sequence at
    // once.
    std::vector<std::string> vCalls;
    // Set by AfterInit; while it is still null, Cancel records "cancel after".
    wxDialog* pDialog = nullptr;
    void AfterInit(wxDialog& dialog) override
    {
        pDialog = &dialog;
        vCalls.push_back("init");
    }
    // IsModal tells a cancel reported while ShowModal is still running from one reported after the
    // modal loop has ended.
    void Cancel() override { vCalls.push_back(pDialog && pDialog->IsModal() ? "cancel while up" : "cancel after"); }
};

// Sends the click straight to the button's own handler, as a real click would, without input from
// the display. ASSERT_NE in a void helper returns only from the helper, so the calling test goes
// on.
void Press(wxWindow& dlg, int i_id)
{
    wxWindow* p_button = dlg.FindWindow(i_id);
    ASSERT_NE(p_button, nullptr) << i_id;
    wxCommandEvent click(wxEVT_BUTTON, i_id);
    click.SetEventObject(p_button);
    p_button->GetEventHandler()->ProcessEvent(click);
}

TEST(ProgressWx, TitleStatusAndTheWholeRange)
{
    ZelGeneralProgress dlg("Downloading", nullptr, nullptr);
    // Before Show the caption is still the default; the title passed to the constructor appears
    // only once the dialog is shown.
    EXPECT_EQ(dlg.GetTitle(), "Progress");
    dlg.SetRangeMax(70000);
    dlg.SetStatusText("Connecting");
    dlg.Show();
    EXPECT_EQ(dlg.GetTitle(), "Downloading");
    auto* p_bar = dynamic_cast<wxGauge*>(dlg.FindWindow(ZelGeneralProgress::IDC_ZEL_PROGRESS_BAR));
    auto* p_text = dynamic_cast<wxStaticText*>(dlg.FindWindow(ZelGeneralProgress::IDC_ZEL_PROGRESS_TEXT));
    ASSERT_NE(p_bar, nullptr);
    ASSERT_NE(p_text, nullptr);
    // 70000 is past what 16 bits hold.
    EXPECT_EQ(p_bar->GetRange(), 70000) << "a range above 65535 is kept whole";
    EXPECT_EQ(p_bar->GetValue(), 0);
    EXPECT_EQ(p_text->GetLabel(), "Connecting");
    dlg.SetStatusText("Received 1 KB");
    // Two steps from 0 leave the position at 2.
    dlg.Step();
    dlg.Step();
    EXPECT_EQ(dlg.GetPosition(), 2);
    EXPECT_EQ(p_text->GetLabel(), "Received 1 KB") << "each step shows the status line";

    // 65536 is the first value past 16 bits.
    dlg.SetRangeMax(65536);
    dlg.ResetProgress();
    EXPECT_EQ(p_bar->GetRange(), 65536);
    // With a range of 2 the steps give 1, then 2, and the third goes past the end.
    dlg.SetRangeMax(2);
    dlg.ResetProgress();
    dlg.Step();
    dlg.Step();
    dlg.Step();
    EXPECT_EQ(dlg.GetPosition(), 0) << "past its end the bar starts again";
    dlg.Destroy();
}

TEST(ProgressWx, EmptyTitleKeepsTheCaption)
{
    ZelGeneralProgress dlg("", nullptr, nullptr);
    dlg.Show();
    EXPECT_EQ(dlg.GetTitle(), "Progress");
    dlg.Destroy();
}

TEST(ProgressWx, CancelTellsTheCallbackFirstThenEndsTheDialog)
{
    RecordingCallback callback;
    ZelGeneralProgress dlg("Roster", &callback, nullptr);
    // CallAfter queues the press so that it runs inside ShowModal's event loop, where ending the
    // modal loop is possible.
    wxTheApp->CallAfter([&dlg] { Press(dlg, wxID_CANCEL); });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    // "init" first shows AfterInit runs before the press, and "cancel while up" shows Cancel is
    // told before the dialog leaves its modal state.
    EXPECT_EQ(callback.vCalls, (std::vector<std::string>{"init", "cancel while up"}));
}

TEST(ProgressWx, EscapeCancelsLikeTheButton)
{
    RecordingCallback callback;
    ZelGeneralProgress dlg("Roster", &callback, nullptr);
    wxTheApp->CallAfter([&dlg] {
        // wxEVT_CHAR_HOOK is the key event the dialog itself sees before its children.
        wxKeyEvent key(wxEVT_CHAR_HOOK);
        key.m_keyCode = WXK_ESCAPE;
        key.SetEventObject(&dlg);
        dlg.GetEventHandler()->ProcessEvent(key);
    });
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
    EXPECT_EQ(callback.vCalls.back(), "cancel while up");
}

TEST(ProgressWx, CancelWithoutCallbackSimplyEnds)
{
    ZelGeneralProgress dlg("Work", nullptr, nullptr);
    wxTheApp->CallAfter([&dlg] { Press(dlg, wxID_CANCEL); });
    // A null callback must still let the cancel end the modal loop.
    EXPECT_EQ(dlg.ShowModal(), wxID_CANCEL);
}

TEST(ProgressWx, OwnerEndsTheDialogWhenItsWorkIsDone)
{
    // The callback starts the work; the "work" queues its steps and the
    // end to the dialog, as a worker's events arrive.
    struct Worker : ZelGeneralCallback {
        // Runs once the dialog is set up, so the calls queued here run later in ShowModal's loop.
        void AfterInit(wxDialog& dialog) override
        {
            // The cast holds only because the dialog handed to the callback is the
            // ZelGeneralProgress itself.
            auto& progress = static_cast<ZelGeneralProgress&>(dialog);
            progress.SetRangeMax(3);
            progress.ResetProgress();
            for (int i = 0; i < 3; ++i)
                progress.CallAfter([&progress] { progress.Step(); });
            // Queued after the three steps, so EndModal runs only once they have run.
            progress.CallAfter([&progress] { progress.EndModal(wxID_OK); });
        }
    } worker;
    ZelGeneralProgress dlg("Work", &worker, nullptr);
    EXPECT_EQ(dlg.ShowModal(), wxID_OK);
    // Three steps on a range of 3 stop at its end, 3, without starting again.
    EXPECT_EQ(dlg.GetPosition(), 3);
}

} // namespace
