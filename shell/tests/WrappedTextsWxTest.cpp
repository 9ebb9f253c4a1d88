// The fixed texts of the dialogs shown whole with the desktop's text 1.5
// times larger, under a window manager: every word of every label on
// screen, at the size a dialog opens at and after it is made larger, and a
// text never over the control below it. What is checked is what the
// toolkit draws: each label's own laid-out lines against the room the label
// was given.
//
// With ROTAVEX_SHOW_SECONDS set, each dialog stays on screen that long, for
// a screenshot.
#include "engine/BuildReports.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWrapText.h"
#include "res/RotavexStrings.h"
#include "shell/dialogs/BuildDialogs.h"
#include "shell/dialogs/ContQuitDlg.h"
#include "shell/lists/ExportDialogs.h"
#include "testsupport/ui/ShownTexts.h"
#include "zelkit/base/ui/ZelErrorDlg.h"
#include "zelkit/controls/ui/ZelTimeslotDialogs.h"
#include "zelkit/import/ZelImport.h"
#include "zelkit/import/ui/ZelImportWizard.h"
#include "testsupport/ui/WxTestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>

namespace {

class WrappedTextsEnvironment : public WxTestEnvironment {
public:
    void SetUp() override
    {
        WxTestEnvironment::SetUp();
        JoinRotavexResources();
    }
};

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new WrappedTextsEnvironment);

constexpr auto kWait = std::chrono::seconds(10);

// Pumps until the test holds (or the wait is over); returns whether it did.
bool PumpUntil(const std::function<bool()>& f_done, std::chrono::milliseconds ms_wait = kWait)
{
    const auto t_end = std::chrono::steady_clock::now() + ms_wait;
    while (!f_done()) {
        if (std::chrono::steady_clock::now() > t_end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string Title(wxDialog& dlg) { return FromWx(dlg.GetTitle()).value_or("?"); }

void ShowAWhile()
{
    const char* p_seconds = std::getenv("ROTAVEX_SHOW_SECONDS");
    if (p_seconds == nullptr)
        return;
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(p_seconds));
    PumpUntil([&] { return std::chrono::steady_clock::now() >= t_end; }, std::chrono::seconds(std::atoi(p_seconds) + 1));
}

// The size of the window as the X server last told it: wx takes a size it
// asks for at once, the window has it only once the window manager has
// answered.
wxSize ServerSize(wxDialog& dlg)
{
    GdkWindow* p_window = gtk_widget_get_window(dlg.GetHandle());
    return p_window != nullptr ? wxSize(gdk_window_get_width(p_window), gdk_window_get_height(p_window)) : wxSize();
}

// The dialog laid out for the size the window has: wx holds that size, and
// the toolkit has given the dialog's contents their room in it.
bool LaidOutForItsSize(wxDialog& dlg)
{
    GtkAllocation allocation;
    gtk_widget_get_allocation(dlg.GetHandle(), &allocation);
    const wxSize sz_server = ServerSize(dlg);
    return dlg.GetClientSize() == sz_server && allocation.width == sz_server.x && allocation.height == sz_server.y;
}

// The dialog on screen, framed by the window manager, with its labels given
// their room by the toolkit: the window manager has mapped it and given it
// the keyboard (which it does once it has placed and sized it), and the
// dialog is laid out for the size it has.
void ShowOnScreen(wxDialog& dlg)
{
    dlg.Show();
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(dlg.GetHandle()) && dlg.IsShownOnScreen(); }));
    ASSERT_TRUE(PumpUntil([&] { return dlg.IsActive(); })) << "the window manager gives the dialog the keyboard";
    ASSERT_TRUE(PumpUntil([&] { return LaidOutForItsSize(dlg); }));
}

// Makes the dialog larger as a user would drag its frame, as far as the
// screen has room, and waits for the window manager to give it that size
// and its controls to follow; returns how much it grew.
wxSize MakeLarger(wxDialog& dlg, const wxSize& sz_more)
{
    const wxSize sz_before = dlg.GetSize();
    const wxRect rc_work = wxDisplay(0u).GetClientArea();
    // The frame round the window stays inside the screen too.
    const wxSize sz_frame(2 * dlg.FromDIP(8), 2 * dlg.FromDIP(24));
    const wxSize sz_wanted(std::min(sz_before.x + sz_more.x, rc_work.width - sz_frame.x),
                           std::min(sz_before.y + sz_more.y, rc_work.height - sz_frame.y));
    if (sz_wanted.x <= sz_before.x && sz_wanted.y <= sz_before.y)
        return wxSize(0, 0);
    const wxSize sz_clientBefore = ServerSize(dlg);
    // The window manager answers a request for a size with the size it
    // gives, the one asked for or less where the screen has less room than
    // the frame it draws was reckoned at (the same size, where it gives
    // nothing more): the X server tells the window, and wx follows.
    int n_configured = 0;
    const gulong u_handler = g_signal_connect(dlg.GetHandle(), "configure-event",
                                              G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer p_count) -> gboolean {
                                                  ++*static_cast<int*>(p_count);
                                                  return FALSE;
                                              }),
                                              &n_configured);
    dlg.SetSize(sz_wanted.x, sz_wanted.y);
    const wxSize sz_clientWanted = sz_clientBefore + (sz_wanted - sz_before);
    EXPECT_TRUE(PumpUntil([&] {
        return (ServerSize(dlg) == sz_clientWanted || n_configured > 0) && LaidOutForItsSize(dlg);
    })) << "the window manager answered";
    g_signal_handler_disconnect(dlg.GetHandle(), u_handler);
    return ServerSize(dlg) - sz_clientBefore;
}

// A resizable dialog: its texts whole as it opens and when made larger, and
// the text `s_text` widening with it. Returns how the text was shown at
// first and then, and how much the dialog grew.
struct Followed {
    ShownLabel Before;
    ShownLabel After;
    wxSize szGrown;
};

Followed ExpectTextsFollowTheSize(wxDialog& dlg, const wxString& s_text)
{
    ShowOnScreen(dlg);
    EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
    ShowAWhile();
    wxStaticText* p_followed = nullptr;
    for (wxWindow* p_child : dlg.GetChildren()) {
        if (auto* p_text = dynamic_cast<wxStaticText*>(p_child); p_text != nullptr && p_text->GetLabelText() == s_text)
            p_followed = p_text;
    }
    if (p_followed == nullptr) {
        ADD_FAILURE() << "no text " << s_text;
        return {};
    }
    Followed followed;
    followed.Before = Shown(*p_followed);
    followed.szGrown = MakeLarger(dlg, wxSize(400, 100));
    // The dialog lays its controls out for the size the window manager gave
    // as that size reaches it, which on a busy machine is some turns of the
    // loop after the window has it.
    PumpUntil([&] { return Shown(*p_followed).iWidth >= followed.Before.iWidth + followed.szGrown.x - 2; });
    ExpectEveryTextWhole(dlg, Title(dlg) + ", made larger");
    followed.After = Shown(*p_followed);
    EXPECT_GE(followed.After.iWidth, followed.Before.iWidth + followed.szGrown.x - 2) << "the text widens with its dialog";
    EXPECT_LE(followed.After.nLines, followed.Before.nLines);
    ShowAWhile();
    return followed;
}

} // namespace

// The warning of the groups never placed: two lines' room where its first
// place has room for one, the whole warning on one line once the dialog is
// wider, however wide it is made; the explanation too when it is shown.
TEST(WrappedTexts, NotScheduledShowsTheWholeWarning)
{
    for (const BOOL b_explain : {FALSE, TRUE}) {
        NotScheduledModel model;
        model.Groups.Add("Strings 4");
        model.Groups.Add("Brass 2");
        model.bExplain = b_explain;
        NotScheduledDlg dlg(nullptr, model);
        const Followed warning = ExpectTextsFollowTheSize(dlg, "Warning: The following groups were not scheduled at all.");
        if (warning.szGrown.x >= 300) {
            EXPECT_EQ(warning.After.nLines, 1);
        }
        MakeLarger(dlg, wxSize(300, 0));
        ExpectEveryTextWhole(dlg, Title(dlg) + ", made wider again");
    }
}

// The two printable reports, whose texts run over several lines.
TEST(WrappedTexts, TheReportsShowTheirWholeTexts)
{
    {
        FailedMinimumsModel model(0, FALSE);
        model.Add({"Choir 1", "Event", 3, 1});
        FailedMinimums dlg(nullptr, model);
        (void)ExpectTextsFollowTheSize(dlg, "You can request a \"Complete\" search to try to find a solution to your "
                                      "timetable.  If you have already tried a \"Complete\" search, you will need "
                                      "to change your Event specifications (e.g. add more timeslots).");
    }
    {
        FailedRotationModel model;
        FailedRotation dlg(nullptr, model);
        (void)ExpectTextsFollowTheSize(dlg, "Rotavex cannot find a solution for your timetabling problem.  It is likely "
                                      "that no solution exists that meets your specifications.  You must change "
                                      "one or more of your specifications.");
    }
}

// The report of an unexpected error, resizable: its instruction follows the
// dialog's width.
TEST(WrappedTexts, TheErrorReportShowsItsWholeInstruction)
{
    const ZelErrorReport report{"Source file 'a.cpp'\nLine 1\nError: something went wrong", "help@example.org",
                                "Rotavex Rev 1.89", ""};
    ZelErrorDlg dlg(nullptr, report);
    (void)ExpectTextsFollowTheSize(dlg, wxString::FromUTF8(report.InstructionText()));
}

// The dialogs of a fixed size, laid out for their texts as they open.
TEST(WrappedTexts, FixedDialogsShowTheirWholeTexts)
{
    {
        BuildOptionsModel model;
        BuildOptionsDlg dlg(nullptr, model);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
    {
        SortTooLongModel model;
        SortTooLongDlg dlg(nullptr, model);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
    {
        std::vector<std::string> v_selected{"Fax"};
        HtmlSelColumns dlg(nullptr, {"Address", "Contact"}, v_selected);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
    {
        ZelTimeslotCtrlChangeLengthDlg dlg(nullptr, 30);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
    {
        ZelTimeslotResDlg dlg(nullptr, 15, 1);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
    {
        ZelTimeslotCombineDlg dlg(nullptr);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
    {
        CContQuitDlg dlg("Rotavex has run out of memory while building the timetable.  You can continue, but "
                         "the program may not be stable; save your event under a new name and quit.",
                         nullptr);
        ShowOnScreen(dlg);
        EXPECT_GT(ExpectEveryTextWhole(dlg, Title(dlg) + ", as it opens"), 0);
        ShowAWhile();
    }
}

// The import wizard's first step on a fixed-width text: the instruction that
// names the mouse's and the keys' ways with the breaks, whole, and none of
// the step's texts over the preview below.
TEST(WrappedTexts, TheImportWizardsFirstStepShowsItsWholeInstruction)
{
    std::string s_text = "Ann Lee    102 High St   555 0100\n"
                         "Bob Fox    4   Low Rd    555 0200\n"
                         "Cy Dunn    12  Mill Ln   555 0300\n";
    ZelImportFieldDef defs;
    defs.Add("Name", ZelImportFieldDef::COLTYPE_STRING, 1, ZelImportFieldDef::COLTYPE_SINGLE, 0);
    ZelImportData reader(&s_text);
    ZelImportWizardCore core(defs, reader, nullptr);
    ZelImportWizard wizard(core, "Import Wizard");
    wizard.SetWizardMode();
    auto* p_step = new ZelImportStep1(wizard.GetBookCtrl());
    wizard.AddPage(p_step);
    bool b_fixed = false;
    bool b_seen = false;
    const auto f_look = [&](ZelImportWizard& shown) {
        ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(shown.GetHandle()) && p_step->IsShownOnScreen(); }));
        b_fixed = dynamic_cast<wxRadioButton*>(shown.FindWindow(WxId(ZelImportStep1::IDC_FIXED)))->GetValue();
        EXPECT_GT(ExpectEveryTextWhole(*p_step, Title(shown) + ", as it opens"), 0);
        b_seen = std::any_of(p_step->GetChildren().begin(), p_step->GetChildren().end(), [](wxWindow* p_child) {
            return p_child->IsShownOnScreen() && p_child->GetLabel() == ZelImportStep1::BreakHelp();
        });
        ShowAWhile();
    };
    // Looked at from the wizard's own loop, and ended there.
    wxTheApp->CallAfter([&] {
        f_look(wizard);
        wizard.EndModal(wxID_CANCEL);
    });
    wizard.ShowModal();
    EXPECT_TRUE(b_fixed);
    EXPECT_TRUE(b_seen) << "the instruction shows";
}
