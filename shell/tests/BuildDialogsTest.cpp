// The dialogs around a build on a display, driven by their control ids as a
// user drives them, and the port that shows them and the one that disables
// the main window during a build.
//
// With ROTAVEX_SHOW_SECONDS set, each dialog stays on screen that long, for
// a screenshot; with ROTAVEX_SHOT_DIR set, the reports' printed PDF files
// are saved there.
#include "engine/BuildPorts.h"
#include "engine/BuildReports.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "res/RotavexStrings.h"
#include "shell/dialogs/BuildDialogs.h"
#include "testsupport/ui/GtkPrintToFile.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/lists/ui/ZelListCtrl.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// Runs the base environment's set-up first and then JoinRotavexResources, so both are done before
// any test in this binary makes a dialog.
class BuildDialogsEnvironment : public WxTestEnvironment {
public:
    void SetUp() override
    {
        WxTestEnvironment::SetUp();
        JoinRotavexResources();
    }
};

// gtest takes ownership of the environment. The pointer is kept only so that the registration runs
// at namespace scope, before the tests start.
const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new BuildDialogsEnvironment);

template <class T>
T* Control(wxWindow& dlg, UINT u_id)
{
    // dynamic_cast gives nullptr both when no window has that id and when the window is of another
    // type, so a caller's ASSERT_NE catches either case. u_id is a resource id and goes through
    // WxId.
    return dynamic_cast<T*>(dlg.FindWindow(WxId(u_id)));
}

// Unlike Control and Tick, i_id is already a window id, such as wxID_OK or a value from WxId.
// ProcessEvent runs the dialog's handler synchronously, before Click returns. A failed ASSERT
// returns only from this helper.
void Click(wxWindow& dlg, int i_id)
{
    wxWindow* p_button = dlg.FindWindow(i_id);
    ASSERT_NE(p_button, nullptr) << i_id;
    wxCommandEvent click(wxEVT_BUTTON, i_id);
    click.SetEventObject(p_button);
    p_button->GetEventHandler()->ProcessEvent(click);
}

// Ticks or clears a box as a click does, with the box's notification.
void Tick(wxWindow& dlg, UINT u_id, bool b_value)
{
    auto* p_box = Control<wxCheckBox>(dlg, u_id);
    ASSERT_NE(p_box, nullptr) << u_id;
    // SetValue alone sends no notification, so the explicit event below is what runs the dialog's
    // handlers, such as the one that enables the minutes box.
    p_box->SetValue(b_value);
    wxCommandEvent click(wxEVT_CHECKBOX, WxId(u_id));
    click.SetEventObject(p_box);
    // The event's int carries the new state, which is where the box's IsChecked value is read
    // from.
    click.SetInt(b_value ? 1 : 0);
    p_box->GetEventHandler()->ProcessEvent(click);
}

// Keeps the dialog on screen for a screenshot when asked to.
void ShowAWhile()
{
    // A value that is not a number gives 0 from atoi, so no time is added and the loop ends at
    // once.
    if (const char* p_seconds = std::getenv("ROTAVEX_SHOW_SECONDS")) {
        const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(p_seconds));
        while (std::chrono::steady_clock::now() < t_end) {
            // Yield processes pending events so the dialog repaints while it stays up. The 50 ms
            // sleep keeps the loop from spinning.
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
}

// Runs the dialog modally; f_drive runs once it is up and ends it.
int RunModal(wxDialog& dlg, std::function<void()> f_drive)
{
    // CallAfter queues f_drive on the event loop that ShowModal starts, so it runs with the dialog
    // already up. f_drive must end the dialog, for example by clicking OK, or ShowModal never
    // returns.
    wxTheApp->CallAfter([f_drive] { f_drive(); });
    return dlg.ShowModal();
}

// The four rows are added out of the order the list shows them in, and the failed-minimums test
// checks that order. The two numbers become the Minimum and Actual columns: 3 and 1 show as "3"
// and "1".
FailedMinimumsModel SomeMinimumRows(int i_mode, BOOL b_incomplete)
{
    FailedMinimumsModel model(i_mode, b_incomplete);
    model.Add({"Woodwind 3", "Day: Tuesday 4 March", 1, 0});
    model.Add({"Choir 1", "Event", 3, 1});
    model.Add({"Brass 2", "Venue: Great Hall", 2, 0});
    model.Add({"Choir 1", "Day: Monday 3 March", 1, 0});
    return model;
}

// The minutes box follows the travel box both ways. 1441 is refused with a message and leaves the
// model as it was, while 90 is written back together with the boxes.
TEST(BuildOptionsDlg, TheMinutesFollowTheTravelBoxAndOnlyOneTo1440IsTaken)
{
    ScriptedMessageBox boxes;
    BuildOptionsModel model;
    model.bAllowTravel = FALSE;
    model.uTravelMinutes = 5;
    model.bFillTimeslots = TRUE;
    BuildOptionsDlg dlg(nullptr, model);
    dlg.Show();
    auto* p_minutes = Control<wxTextCtrl>(dlg, IDC_BUILD_TRAVEL_MINUTES);
    ASSERT_NE(p_minutes, nullptr);
    EXPECT_EQ(p_minutes->GetValue(), "5");
    EXPECT_FALSE(p_minutes->IsEnabled());
    EXPECT_TRUE(Control<wxCheckBox>(dlg, IDC_BUILD_FILL)->GetValue());
    EXPECT_FALSE(Control<wxCheckBox>(dlg, IDC_BUILD_ALLOW_TRAVEL)->GetValue());

    Tick(dlg, IDC_BUILD_ALLOW_TRAVEL, true);
    EXPECT_TRUE(p_minutes->IsEnabled());
    ShowAWhile();
    p_minutes->SetValue("1441");
    // The refusal happens before anything is written, so uTravelMinutes keeps its 5.
    EXPECT_FALSE(dlg.TransferDataFromWindow());
    ASSERT_EQ(boxes.Boxes().size(), 1U);
    EXPECT_EQ(boxes.Boxes()[0].sText, "Please enter an integer between 1 and 1440.");
    EXPECT_EQ(model.uTravelMinutes, 5U);

    p_minutes->SetValue("90");
    Tick(dlg, IDC_BUILD_FILL, false);
    // Ticking "don't show" raises its own message at once, which makes the second scripted box.
    Tick(dlg, IDC_BUILD_DONT_SHOW, true);
    ASSERT_EQ(boxes.Boxes().size(), 2U);
    EXPECT_EQ(boxes.Boxes()[1].sText, "You can choose to display this dialog again through an option in Event|Preferences.");
    Tick(dlg, IDC_BUILD_ALLOW_TRAVEL, false);
    EXPECT_FALSE(p_minutes->IsEnabled());
    // The 90 typed earlier survives the travel box being cleared and ticked again, and is the
    // value that TransferDataFromWindow stores.
    Tick(dlg, IDC_BUILD_ALLOW_TRAVEL, true);
    EXPECT_TRUE(dlg.TransferDataFromWindow());
    EXPECT_EQ(model.uTravelMinutes, 90U);
    EXPECT_TRUE(model.bAllowTravel);
    EXPECT_FALSE(model.bFillTimeslots);
    EXPECT_TRUE(model.bDontShowAgain);
    dlg.Destroy();
}

TEST(BuildOptionsDlg, ThePortStoresTheOptionsOnOkAndNothingOnCancel)
{
    WxBuildDialogsPort port;
    // Cancel runs first, then OK, each on a fresh model with the fill box ticked. Only OK writes
    // the tick back.
    for (const int i_button : {wxID_CANCEL, wxID_OK}) {
        BuildOptionsModel model;
        model.bFillTimeslots = FALSE;
        wxTheApp->CallAfter([i_button] {
            // The port makes the dialog itself, so the queued lambda finds it by its window id
            // once the port's modal loop is running.
            auto* p_dlg = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(WxId(IDD_BUILD_OPTIONS)));
            ASSERT_NE(p_dlg, nullptr);
            Tick(*p_dlg, IDC_BUILD_FILL, true);
            Click(*p_dlg, i_button);
        });
        const int i_result = port.AskBuildOptions(model);
        // The port turns wx's button ids into IDOK and IDCANCEL.
        EXPECT_EQ(i_result, i_button == wxID_OK ? IDOK : IDCANCEL);
        EXPECT_EQ(model.bFillTimeslots != FALSE, i_button == wxID_OK);
    }
}

TEST(FailedMinimums, OpensWithTheRowsInOrderAndReturnsTheChoiceAndMode)
{
    FailedMinimumsModel model = SomeMinimumRows(0, FALSE);
    FailedMinimums dlg(nullptr, model);
    const int i_result = RunModal(dlg, [&] {
        auto* p_list = Control<ZelListCtrl>(dlg, IDC_FAILED_MIN_LIST);
        ASSERT_NE(p_list, nullptr);
        ASSERT_EQ(p_list->GetItemCount(), 4);
        EXPECT_EQ(p_list->GetColumnCount(), 4);
        EXPECT_EQ(p_list->GetItemText(0, 0), "Brass 2");
        EXPECT_EQ(p_list->GetItemText(1, 1), "Event");
        EXPECT_EQ(p_list->GetItemText(2, 1), "Day: Monday 3 March");
        EXPECT_EQ(p_list->GetItemText(1, 2), "3");
        EXPECT_EQ(p_list->GetItemText(1, 3), "1");
        auto* p_keep = Control<wxRadioButton>(dlg, IDC_FAILED_MIN_KEEP_SEARCHING);
        auto* p_mode = Control<wxChoice>(dlg, IDC_FAILED_MIN_MODE);
        EXPECT_TRUE(p_keep->GetValue());
        EXPECT_TRUE(p_keep->IsEnabled());
        // With mode 0 in the model the choice opens at index 1. The chosen mode is read from the
        // choice on OK, which is why setting index 0 leads to GetChosenMode returning 0.
        EXPECT_EQ(p_mode->GetSelection(), 1) << "Complete";
        ShowAWhile();
        p_mode->SetSelection(0);
        Click(dlg, wxID_OK);
    });
    // ShowModal returns the id of the chosen radio button, not wxID_OK.
    EXPECT_EQ(i_result, IDC_FAILED_MIN_KEEP_SEARCHING);
    EXPECT_EQ(model.GetChosenMode(), 0);
}

TEST(FailedMinimums, AFinishedCompleteSearchOffersOnlyChanges)
{
    // Mode 1, not incomplete: Keep searching is disabled and Make changes is preselected, so OK
    // returns that button's id.
    FailedMinimumsModel model = SomeMinimumRows(1, FALSE);
    FailedMinimums dlg(nullptr, model);
    const int i_result = RunModal(dlg, [&] {
        EXPECT_FALSE(Control<wxRadioButton>(dlg, IDC_FAILED_MIN_KEEP_SEARCHING)->IsEnabled());
        EXPECT_TRUE(Control<wxRadioButton>(dlg, IDC_FAILED_MIN_MAKE_CHANGES)->GetValue());
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(i_result, IDC_FAILED_MIN_MAKE_CHANGES);
}

// Both reports' Print buttons through the toolkit's print dialog into a
// PDF file, as a user without a printer prints (each in a process of its
// own): the text read back holds the report's title, its column titles,
// every row in the dialog's columns, the long last column wrapped, and the
// footers' date and time and page numbers.
TEST(BuildReports, PrintThroughTheToolkitIntoAPdfFile)
{
    if (PrintToFileSkipped())
        GTEST_SKIP() << "ROTAVEX_PRINT_PDF=0: no print through the toolkit's dialog";
    const std::filesystem::path fs_folder
        = std::filesystem::temp_directory_path() / ("rvx-buildreports-" + std::to_string(getpid()));
    std::filesystem::remove_all(fs_folder);
    std::filesystem::create_directories(fs_folder);
    // Each case holds the ROTAVEX_REPORT value, the title, the column titles and texts expected in
    // the PDF. "Group 79" is the last of the 80 rows PrintChild adds, so finding it shows that the
    // rows beyond the first page were printed.
    const struct {
        const char* pReport;
        const char* pTitle;
        std::vector<std::string> vColumns;
        std::vector<std::string> vRows;
    } a_cases[] = {
        {"minimums", "Minimum Scheduling Failures", {"Group", "Where", "Minimum", "Actual"},
         {"Choir 1", "Day: Monday 3 March", "Venue: Great Hall", "Group 79"}},
        {"rotation", "Rotation Failures", {"Group", "Rotation", "Venue", "Other information"},
         {"Brass 2", "Day: Monday 3 March", "Locked in this venue 2 time(s).", "Group 79"}},
    };
    for (const auto& c : a_cases) {
        SCOPED_TRACE(c.pReport);
        const std::filesystem::path fs_pdf = fs_folder / (std::string(c.pReport) + ".pdf");
        // The child runs BuildReports.PrintChild in another process with these variables set, and
        // its print lands at fs_pdf.
        EXPECT_TRUE(ChildPassed(RunTestInChild("BuildReports.PrintChild",
                                               {{"ROTAVEX_PDF_OUT", fs_pdf.string()}, {"ROTAVEX_REPORT", c.pReport}})));
        ASSERT_TRUE(std::filesystem::exists(fs_pdf)) << "the toolkit printed no file";
        const std::string s_text = PdfText(fs_pdf.string());
        // Empty text means PdfText could read nothing back from the file.
        ASSERT_FALSE(s_text.empty()) << "pdftotext (poppler-utils) is needed";
        EXPECT_NE(s_text.find(c.pTitle), std::string::npos);
        for (const std::string& s : c.vColumns)
            EXPECT_NE(s_text.find(s), std::string::npos) << s;
        for (const std::string& s : c.vRows)
            EXPECT_NE(s_text.find(s), std::string::npos) << s;
        EXPECT_NE(s_text.find("Page 1"), std::string::npos);
        EXPECT_NE(s_text.find("Page 2"), std::string::npos) << "80 rows and more take two pages";
        // Two-digit day, three-letter month and a four-digit year starting with 20, then hours,
        // minutes and seconds.
        EXPECT_TRUE(std::regex_search(s_text, std::regex("[0-9]{2}-[A-Z][a-z]{2}-20[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
            << "the footer's date and time";
        if (std::string(c.pReport) == "rotation") {
            // The last column's long text, wrapped: its first and last
            // words on different lines.
            const std::size_t u_first = s_text.find("Every"), u_last = s_text.find("venues.");
            ASSERT_NE(u_first, std::string::npos);
            ASSERT_NE(u_last, std::string::npos);
            // A line break between the long text's first word and its last word shows that the
            // column wrapped it.
            EXPECT_NE(s_text.substr(u_first, u_last - u_first).find('\n'), std::string::npos);
        }
        if (const char* p_dir = std::getenv("ROTAVEX_SHOT_DIR"))
            std::filesystem::copy_file(fs_pdf, std::filesystem::path(p_dir) / ("report-" + std::string(c.pReport) + ".pdf"),
                                       std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(fs_folder);
}

// One print of the test above, in its own process: the report's dialog
// opened modally, Print pressed, the toolkit's dialog answered, then OK.
TEST(BuildReports, PrintChild)
{
    const char* p_out = std::getenv("ROTAVEX_PDF_OUT");
    const char* p_report = std::getenv("ROTAVEX_REPORT");
    // Only the parent test sets both variables; run on its own this test skips.
    if (p_out == nullptr || p_report == nullptr)
        GTEST_SKIP() << "run by PrintThroughTheToolkitIntoAPdfFile";
    ScriptedMessageBox boxes;
    PrintDialogAnswer answer(p_out);
    const auto print = [&](wxDialog& dlg, UINT u_print) {
        // The answer is armed before the click and checked after it, because the Print handler,
        // including the toolkit's dialog, runs to its end inside Click.
        answer.Start(500);
        Click(dlg, WxId(u_print));
        EXPECT_TRUE(answer.bAnswered);
        Click(dlg, wxID_OK);
    };
    if (std::string(p_report) == "minimums") {
        FailedMinimumsModel model = SomeMinimumRows(0, TRUE);
        // 4 rows plus 80 makes 84, which the parent expects to fill a second page.
        for (int i = 0; i < 80; ++i)
            model.Add({"Group " + std::to_string(i), "Event", 2, 1});
        FailedMinimums dlg(nullptr, model);
        RunModal(dlg, [&] { print(dlg, IDC_FAILED_MIN_PRINT); });
    } else {
        FailedRotationModel model;
        model.Rows.Add({"Choir 1", "Great Hall", "Locked in one or more venues.", 2, "Monday 3 March"});
        model.Rows.Add({"Brass 2", "Barn", "Locked in this venue 2 time(s).", 1, ""});
        // "Every", then 40 copies of " placement of the group", then " venues.": far wider than
        // the column, so it must wrap.
        std::string s_long = "Every";
        for (int i = 0; i < 40; ++i)
            s_long += " placement of the group";
        model.Rows.Add({"Strings 4", "Barn", s_long + " venues.", 1, ""});
        for (int i = 0; i < 80; ++i)
            model.Rows.Add({"Group " + std::to_string(i), "Barn", "", 2, "Monday 3 March"});
        FailedRotation dlg(nullptr, model);
        RunModal(dlg, [&] { print(dlg, IDC_FAILED_ROT_PRINT); });
    }
    // gtest evaluates the streamed message only on failure, so Boxes()[0] is read only when a box
    // was shown.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;
}

TEST(FailedRotation, ShowsTheRowsWithTheirScope)
{
    FailedRotationModel model;
    model.Rows.Add({"Choir 1", "Great Hall", "Locked in one or more venues.", 2, "Monday 3 March"});
    model.Rows.Add({"Brass 2", "Barn", "", 1, ""});
    FailedRotation dlg(nullptr, model);
    const int i_result = RunModal(dlg, [&] {
        auto* p_list = Control<ZelListCtrl>(dlg, IDC_FAILED_ROT_LIST);
        ASSERT_NE(p_list, nullptr);
        ASSERT_EQ(p_list->GetItemCount(), 2);
        // A row with no day shows "Event" as its scope, and the list puts Brass 2 first.
        EXPECT_EQ(p_list->GetItemText(0, 0) + "|" + p_list->GetItemText(0, 1) + "|" + p_list->GetItemText(0, 2),
                  "Brass 2|Event|Barn");
        // A row with a day shows it as "Day: " followed by the day.
        EXPECT_EQ(p_list->GetItemText(1, 1), "Day: Monday 3 March");
        EXPECT_EQ(p_list->GetItemText(1, 3), "Locked in one or more venues.");
        EXPECT_NE(dlg.FindWindow(WxId(IDC_FAILED_ROT_PRINT)), nullptr);
        ShowAWhile();
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(i_result, wxID_OK);
}

TEST(NotScheduledDlg, ListsTheGroupsAndExplainsOnlyWhenAsked)
{
    // Runs once without and once with the explanation, each time on a fresh model and dialog.
    for (const BOOL b_explain : {FALSE, TRUE}) {
        NotScheduledModel model;
        model.Groups.Add("Strings 4");
        model.Groups.Add("Brass 2");
        model.bExplain = b_explain;
        NotScheduledDlg dlg(nullptr, model);
        RunModal(dlg, [&] {
            auto* p_list = Control<ZelListCtrl>(dlg, IDC_NOT_SCHEDULED_LIST);
            ASSERT_NE(p_list, nullptr);
            ASSERT_EQ(p_list->GetItemCount(), 2);
            // Strings 4 comes first although Brass 2 sorts before it, so the list keeps the
            // model's order.
            EXPECT_EQ(p_list->GetItemText(0, 0), "Strings 4") << "in the order given";
            EXPECT_EQ(dlg.FindWindow(WxId(IDC_NOT_SCHEDULED_EXPLAIN_1))->IsShown(), b_explain != FALSE);
            EXPECT_EQ(dlg.FindWindow(WxId(IDC_NOT_SCHEDULED_EXPLAIN_2))->IsShown(), b_explain != FALSE);
            if (!b_explain)
                ShowAWhile();
            Click(dlg, wxID_OK);
        });
    }
}

TEST(SortTooLongDlg, TheBoxIsReadOnOk)
{
    WxBuildDialogsPort port;
    SortTooLongModel model;
    // The port makes and runs the dialog, so the queued lambda finds it by its window id and ends
    // it with OK.
    wxTheApp->CallAfter([] {
        auto* p_dlg = dynamic_cast<wxDialog*>(wxWindow::FindWindowById(WxId(IDD_SORT_TOO_LONG)));
        ASSERT_NE(p_dlg, nullptr);
        EXPECT_FALSE(Control<wxCheckBox>(*p_dlg, IDC_SORT_TOO_LONG_DONT_SHOW)->GetValue());
        ShowAWhile();
        Tick(*p_dlg, IDC_SORT_TOO_LONG_DONT_SHOW, true);
        Click(*p_dlg, wxID_OK);
    });
    port.ShowSortTooLong(model);
    // The tick is read back into the model only through OK.
    EXPECT_TRUE(model.bDontShowAgain);
}

TEST(WxBuildWindowPort, DisablesTheTopWindowAndGivesItBack)
{
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "Main");
    // The port acts on the application's top window, so the test installs its frame as that
    // window.
    wxTheApp->SetTopWindow(p_frame);
    p_frame->Show();
    WxBuildWindowPort port;
    port.DisableMainWindow();
    EXPECT_FALSE(p_frame->IsEnabled());
    port.EnableMainWindow(TRUE);
    EXPECT_TRUE(p_frame->IsEnabled());
    // The top-window pointer is cleared before the frame is destroyed, so the application holds no
    // pointer to a destroyed frame.
    wxTheApp->SetTopWindow(nullptr);
    p_frame->Destroy();
}

} // namespace
