// The "Roster participants" dialog on a display, opened by the roster
// command over generated events read back through the event file, driven
// by its control ids as a user drives it: a whole run and its error
// report, a run over a timetable the build filled (nobody left in two
// places, and the same verdict as the headless roster), the dialog as tall
// as what it shows at each stage, Stop in a long run with nothing in the main
// frame painting meanwhile, a
// failure on the worker reported by the roster driver after the dialog
// has gone, and the dialog going while a run is still going.
//
// With ROTAVEX_SHOW_SECONDS set, the dialog stays on screen that long
// before a run, during one and after it, for screenshots.
#include "generators/HeadlessBuild.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "generators/TimetableChecker.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/EventDoc.h"
#include "model/EventFile.h"
#include "model/General.h"
#include "res/RotavexStrings.h"
#include "roster/RosterEngine.h"
#include "roster/tests/RosterBed.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "generators/SampleEvents.h"
#include "testsupport/HeldRosterRun.h"
#include "testsupport/ui/GtkPrintToFile.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/base/ZelErrorReport.h"
#include "zelkit/lists/ui/ZelListCtrl.h"
#include "zelkit/dialogs/ui/ZelReportDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/frame.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

namespace {

using P = RosterCtrlPresenter;

class RosterDialogEnvironment : public WxTestEnvironment {
public:
    void SetUp() override
    {
        WxTestEnvironment::SetUp();
        JoinRotavexResources();
        InstallRosterDialogs();
    }
};

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RosterDialogEnvironment);

std::string Text(UINT u_id) { return LoadResString(u_id, "?"); }

// Lets the display and the queued codes catch up for a moment.
void Pump()
{
    wxTheApp->Yield(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

// Pumps until the condition holds; false after a minute without it.
bool WaitFor(const std::function<bool()>& f_done)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!f_done()) {
        if (std::chrono::steady_clock::now() > t_end)
            return false;
        Pump();
    }
    return true;
}

// Keeps the dialog on screen for a screenshot when asked to.
void ShowAWhile()
{
    if (const char* p_seconds = std::getenv("ROTAVEX_SHOW_SECONDS")) {
        const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(p_seconds));
        while (std::chrono::steady_clock::now() < t_end)
            Pump();
    }
}

wxWindow* Ctrl(wxWindow& dlg, UINT u_id) { return dlg.FindWindow(WxId(u_id)); }

std::string Label(wxWindow& dlg, UINT u_id)
{
    wxWindow* p_ctrl = Ctrl(dlg, u_id);
    if (p_ctrl == nullptr)
        return "(none)";
    if (auto* p_static = dynamic_cast<wxStaticText*>(p_ctrl))
        return std::string(p_static->GetLabelText().utf8_str());
    return std::string(p_ctrl->GetLabel().utf8_str());
}

bool Shown(wxWindow& dlg, UINT u_id) { return Ctrl(dlg, u_id) != nullptr && Ctrl(dlg, u_id)->IsShown(); }
bool Enabled(wxWindow& dlg, UINT u_id) { return Ctrl(dlg, u_id) != nullptr && Ctrl(dlg, u_id)->IsEnabled(); }

// A press on an enabled, shown button, as the user makes it.
void Click(wxWindow& dlg, UINT u_id)
{
    wxWindow* p_button = Ctrl(dlg, u_id);
    ASSERT_NE(p_button, nullptr) << u_id;
    ASSERT_TRUE(p_button->IsShown() && p_button->IsEnabled()) << u_id;
    wxCommandEvent click(wxEVT_BUTTON, WxId(u_id));
    click.SetEventObject(p_button);
    p_button->GetEventHandler()->ProcessEvent(click);
}

// The dialog is as tall as what it shows: every control shown lies inside
// it, and neither between two of them nor below the last is there more
// room than the dialog's margin (7 dialog units).
void ExpectNoBlankBand(wxWindow& dlg, const char* p_stage)
{
    SCOPED_TRACE(p_stage);
    const int i_margin = dlg.ConvertDialogToPixels(wxSize(0, 7)).y;
    std::vector<wxRect> v_rects;
    for (wxWindow* p_child : dlg.GetChildren())
        if (p_child->IsShown())
            v_rects.push_back(p_child->GetRect());
    ASSERT_FALSE(v_rects.empty());
    std::sort(v_rects.begin(), v_rects.end(), [](const wxRect& a, const wxRect& b) { return a.y < b.y; });
    const wxSize sz_client = dlg.GetClientSize();
    int i_bottom = 0;
    for (const wxRect& rc : v_rects) {
        EXPECT_GE(rc.x, 0);
        EXPECT_LE(rc.GetRight(), sz_client.x) << "cut off at the right";
        EXPECT_LE(rc.GetBottom(), sz_client.y) << "cut off at the bottom";
        EXPECT_LE(rc.y - i_bottom, i_margin + 1) << "an empty band above the control at y " << rc.y;
        i_bottom = std::max(i_bottom, rc.GetBottom() + 1);
    }
    EXPECT_LE(sz_client.y - i_bottom, i_margin + 1) << "an empty band under the buttons";
}

template <class Dlg>
Dlg* FindDialog()
{
    for (wxWindow* p_window : wxTopLevelWindows) {
        if (auto* p_dlg = dynamic_cast<Dlg*>(p_window); p_dlg != nullptr && p_dlg->IsShown())
            return p_dlg;
    }
    return nullptr;
}

// A generated event written through the event file and read back.
std::unique_ptr<EventDoc> LoadGenerated(const benchevent::RosterOptions& options)
{
    std::unique_ptr<EventDoc> p_generated = benchevent::GenerateRosterEvent(options);
    p_generated->SetEventName("Generated event");
    const std::string s_path = ::testing::TempDir() + "roster-dialog-test.rvx";
    EventFile file;
    EXPECT_TRUE(file.Save(*p_generated, s_path));
    auto p_doc = std::make_unique<EventDoc>();
    EXPECT_TRUE(file.Load(*p_doc, s_path));
    std::remove(s_path.c_str());
    p_doc->SetModifiedFlag(false);
    return p_doc;
}

// The roster command; f_drive runs once the dialog is up and must close it.
void RunRosterCommand(EventDoc& doc, const std::function<void(RosterCtrlDlg&)>& f_drive)
{
    ASSERT_TRUE(doc.IsCommandEnabled(EventDoc::ID_ROSTER_PARTICIPANTS));
    wxTheApp->CallAfter([f_drive] {
        RosterCtrlDlg* p_dlg = FindDialog<RosterCtrlDlg>();
        ASSERT_NE(p_dlg, nullptr);
        f_drive(*p_dlg);
    });
    doc.OnRosterParticipants();
}

TEST(RosterCtrlDlg, ARunOverAGeneratedEventAndItsErrorReport)
{
    ScriptedMessageBox boxes;
    std::unique_ptr<EventDoc> p_doc = LoadGenerated(benchevent::RosterPreset(0, 3));
    RosterStatus before;
    RosterEngine(p_doc.get()).Recount(TRUE, &before);
    const RosterCounts counts_before = before.GetSnapshot();
    ASSERT_GT(counts_before.nToBeRostered, 0u);

    std::string s_title;
    int n_rows = -1;
    // The report's rows of memberships the take-back took back after the
    // run, which a recount of the rostered event does not find.
    int n_taken = 0;
    int i_columns_beyond = -1;
    std::vector<std::string> v_counters;
    RunRosterCommand(*p_doc, [&](RosterCtrlDlg& dlg) {
        const int i_top_row = Ctrl(dlg, P::IDC_WITH_ROSTERING_LABEL)->GetPosition().y;
        EXPECT_EQ(dlg.GetTitle(), "Roster participants");
        EXPECT_EQ(Label(dlg, P::IDC_WITH_ROSTERING), std::to_string(counts_before.nWithRostering));
        EXPECT_EQ(Label(dlg, P::IDC_TO_BE_ROSTERED), std::to_string(counts_before.nToBeRostered));
        EXPECT_EQ(Label(dlg, P::IDC_ROSTER), "&Roster");
        EXPECT_FALSE(Shown(dlg, P::IDC_OK));
        ExpectNoBlankBand(dlg, "before the run");
        ShowAWhile();

        Click(dlg, P::IDC_ROSTER);
        ASSERT_TRUE(WaitFor([&] { return Shown(dlg, P::IDC_OK); })) << "the run never ended";
        EXPECT_FALSE(p_doc->IsBusy());
        for (const UINT u_id : {P::IDC_TO_MINIMUM, P::IDC_ERRORS, P::IDC_TO_MAXIMUM})
            v_counters.push_back(Label(dlg, u_id));
        EXPECT_FALSE(Shown(dlg, P::IDC_TO_BE_ROSTERED)) << "hidden since the run started";
        EXPECT_FALSE(Shown(dlg, P::IDC_WITH_ROSTERING));
        EXPECT_EQ(Ctrl(dlg, P::IDC_TO_MINIMUM_LABEL)->GetPosition().y, i_top_row)
            << "the counts that stay close up under the top, with no empty band over them";
        EXPECT_EQ(Label(dlg, P::IDC_MESSAGE), Text(59180));
        EXPECT_EQ(Label(dlg, P::IDC_CANCEL), "Cancel");
        EXPECT_EQ(Label(dlg, P::IDC_VIEW_ERRORS), "&View errors");
        EXPECT_TRUE(Enabled(dlg, P::IDC_ROSTER));
        auto* p_bar = dynamic_cast<wxGauge*>(Ctrl(dlg, ZelGeneralProgress::IDC_ZEL_PROGRESS_BAR));
        ASSERT_NE(p_bar, nullptr);
        EXPECT_EQ(p_bar->GetValue(), p_bar->GetRange());
        ExpectNoBlankBand(dlg, "after the run");
        ShowAWhile();

        wxTheApp->CallAfter([&] {
            ZelReportDlg* p_report = FindDialog<ZelReportDlg>();
            ASSERT_NE(p_report, nullptr);
            s_title = std::string(p_report->GetTitle().utf8_str());
            n_rows = p_report->GetList().GetItemCount();
            const std::string s_taken = LoadResString(IDS_ROSTER_TAKEN_BACK, "");
            for (int i = 0; i < n_rows; ++i) {
                const std::string s_text = p_report->GetList().GetItemText(i, 2);
                n_taken += s_text.rfind(s_taken.substr(0, s_taken.find('%')), 0) == 0 ? 1 : 0;
            }
            i_columns_beyond = p_report->GetList().GetTotalColumnWidth() - p_report->GetList().GetClientSize().x;
            ShowAWhile();
            Click(*p_report, ZelReportDlg::IDC_ZEL_REPORT_OK);
        });
        Click(dlg, P::IDC_VIEW_ERRORS);
        Click(dlg, P::IDC_OK);
    });

    // The counters as a recount of the rostered event finds them.
    RosterEngine engine(p_doc.get());
    RosterStatus after;
    engine.Recount(FALSE, &after);
    const RosterCounts counts = after.GetSnapshot();
    EXPECT_EQ(v_counters,
              (std::vector<std::string>{std::to_string(counts.nToMinimum), std::to_string(counts.nErrors + n_taken),
                                        std::to_string(counts.nToMaximum)}));
    EXPECT_GT(counts.nToMinimum, counts_before.nToMinimum);
    EXPECT_EQ(s_title, "Rostering errors");
    EXPECT_GT(n_rows, 0);
    EXPECT_EQ(n_rows, engine.GetErrors().GetSize() + n_taken);
    EXPECT_LE(i_columns_beyond, 0) << "the report opens wide enough for its columns";
    EXPECT_TRUE(p_doc->IsModified());
    // Only the locks stay, and groups are below their minimums: the end of
    // the run says the timetable is invalid, with Check's own text, which
    // the error report does not say.
    EXPECT_FALSE(p_doc->GetTimetable()->IsValid());
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText, Text(160));
}

// The rostering errors' report printed through the toolkit's print dialog
// into a PDF file, as a user without a printer prints (in a process of its
// own): the text read back holds the report's title, its column titles and
// the participants of its rows, with numbered pages.
TEST(RosterCtrlDlg, TheErrorReportPrintsIntoAPdfFile)
{
    if (PrintToFileSkipped())
        GTEST_SKIP() << "ROTAVEX_PRINT_PDF=0: no print through the toolkit's dialog";
    const std::string s_pdf = ::testing::TempDir() + "roster-errors-" + std::to_string(getpid()) + ".pdf";
    const std::string s_rows = s_pdf + ".rows";
    EXPECT_TRUE(ChildPassed(RunTestInChild("RosterCtrlDlg.ErrorReportPrintChild",
                                           {{"ROTAVEX_PDF_OUT", s_pdf}, {"ROTAVEX_ROWS_OUT", s_rows}}, 120)));
    const std::string s_text = PdfText(s_pdf);
    ASSERT_FALSE(s_text.empty()) << "no file, or pdftotext (poppler-utils) missing";
    EXPECT_NE(s_text.find("Rostering errors"), std::string::npos);
    EXPECT_NE(s_text.find("Page 1"), std::string::npos);
    // The column titles and every row's first cell, as the child's report
    // listed them, one a line.
    std::FILE* p_rows = std::fopen(s_rows.c_str(), "r");
    ASSERT_NE(p_rows, nullptr);
    char a_line[1024];
    int n_lines = 0;
    while (std::fgets(a_line, sizeof a_line, p_rows) != nullptr) {
        std::string s_line = a_line;
        while (!s_line.empty() && (s_line.back() == '\n' || s_line.back() == '\r'))
            s_line.pop_back();
        if (s_line.empty())
            continue;
        ++n_lines;
        EXPECT_NE(s_text.find(s_line), std::string::npos) << s_line;
    }
    std::fclose(p_rows);
    EXPECT_GT(n_lines, 2);
    if (const char* p_dir = std::getenv("ROTAVEX_SHOT_DIR")) {
        std::FILE* p_in = std::fopen(s_pdf.c_str(), "rb");
        std::FILE* p_out = std::fopen((std::string(p_dir) + "/report-rostering.pdf").c_str(), "wb");
        char a_buffer[4096];
        std::size_t n = 0;
        while (p_in != nullptr && p_out != nullptr && (n = std::fread(a_buffer, 1, sizeof a_buffer, p_in)) > 0)
            std::fwrite(a_buffer, 1, n, p_out);
        if (p_in != nullptr)
            std::fclose(p_in);
        if (p_out != nullptr)
            std::fclose(p_out);
    }
    std::remove(s_pdf.c_str());
    std::remove(s_rows.c_str());
}

// The print of the test above, in its own process: a run with errors, View
// errors, Print in the report.
TEST(RosterCtrlDlg, ErrorReportPrintChild)
{
    const char* p_out = std::getenv("ROTAVEX_PDF_OUT");
    const char* p_rows = std::getenv("ROTAVEX_ROWS_OUT");
    if (p_out == nullptr || p_rows == nullptr)
        GTEST_SKIP() << "run by TheErrorReportPrintsIntoAPdfFile";
    ScriptedMessageBox boxes;
    std::unique_ptr<EventDoc> p_doc = LoadGenerated(benchevent::RosterPreset(0, 3));
    bool b_answered = false;
    RunRosterCommand(*p_doc, [&](RosterCtrlDlg& dlg) {
        Click(dlg, P::IDC_ROSTER);
        ASSERT_TRUE(WaitFor([&] { return Shown(dlg, P::IDC_OK); })) << "the run never ended";
        wxTheApp->CallAfter([&] {
            ZelReportDlg* p_report = FindDialog<ZelReportDlg>();
            ASSERT_NE(p_report, nullptr);
            // What the print must hold: the column titles and the rows'
            // first cells (the first rows: the first page's).
            std::FILE* p_file = std::fopen(p_rows, "w");
            ASSERT_NE(p_file, nullptr);
            for (int c = 0; c < p_report->GetColumnTitles().GetSize(); ++c)
                std::fprintf(p_file, "%s\n", p_report->GetColumnTitles()[c].c_str());
            for (int r = 0; r < std::min(p_report->GetRows().GetSize(), 10); ++r)
                std::fprintf(p_file, "%s\n", p_report->GetRows()[r][0].c_str());
            std::fclose(p_file);
            PrintDialogAnswer answer(p_out);
            answer.Start(500);
            Click(*p_report, ZelReportDlg::IDC_ZEL_REPORT_PRINT);
            b_answered = answer.bAnswered;
            Click(*p_report, ZelReportDlg::IDC_ZEL_REPORT_OK);
        });
        Click(dlg, P::IDC_VIEW_ERRORS);
        Click(dlg, P::IDC_OK);
    });
    EXPECT_TRUE(b_answered);
    // The end of the run's word on the invalid timetable, and nothing else.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText, Text(160));
}

// A generated event whose timetable the build filled and then stopped at
// its minimums report, rostered through the dialog: the run's change
// routine keeps the timetable's locks only, so nobody is left in two
// places at once, and the timetable says what Check finds. The same file
// rostered headless, as evetool rosters it, gets the same members and the
// same verdict.
TEST(RosterCtrlDlg, ARosterOverAFilledTimetableLeavesNobodyInTwoPlaces)
{
    ScriptedMessageBox boxes;
    benchevent::RosterOptions options;
    options.Event.nGroups = 30;
    options.Event.nParticipants = 240;
    options.Event.nDays = 3;
    options.Event.nVenues = 5;
    options.Event.uSeed = 3;
    std::vector<std::uint8_t> v_filled;
    {
        std::unique_ptr<EventDoc> p_generated = benchevent::GenerateRosterEvent(options);
        benchbuild::BuildScript script;
        script.bFill = true;
        const benchbuild::BuildFigures built = benchbuild::RunBuild(*p_generated, script);
        ASSERT_NE(built.sResult, "engine failure");
        v_filled = p_generated->WriteEventFile();
    }
    auto placements = [](const EventDoc& doc, bool b_locked_only) {
        int n = 0;
        const Timetable& table = *doc.GetTimetable();
        for (int d = 0; d < table.GetNumDays(); ++d)
            for (int v = 0; v < table.GetDay(d).GetNumVenues(); ++v)
                for (int i = 0; i < table.GetDay(d).GetVenueSlots(v).GetSize(); ++i) {
                    const Timeslot& slot = table.GetDay(d).GetVenueSlots(v)[i];
                    n += !slot.IsEmpty() && (!b_locked_only || slot.IsLocked()) ? 1 : 0;
                }
        return n;
    };
    EventDoc doc;
    doc.ReadEventFile(v_filled);
    doc.SetModifiedFlag(false);
    const int n_locked = placements(doc, true);
    ASSERT_GT(placements(doc, false), n_locked) << "the fill placed groups without locks";

    RunRosterCommand(doc, [&](RosterCtrlDlg& dlg) {
        Click(dlg, P::IDC_ROSTER);
        ASSERT_TRUE(WaitFor([&] { return Shown(dlg, P::IDC_OK); })) << "the run never ended";
        ShowAWhile();
        Click(dlg, P::IDC_OK);
    });
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(testcheck::TimetableChecker(doc).CheckClashes(), std::vector<std::string>{});
    EXPECT_EQ(placements(doc, false), n_locked) << "only the locks stay";
    EXPECT_EQ(placements(doc, true), n_locked);

    EventDoc headless;
    headless.ReadEventFile(v_filled);
    const benchroster::RosterResult result = benchroster::RunRosterCommand(headless);
    EXPECT_EQ(benchroster::MembershipHash(headless), benchroster::MembershipHash(doc));
    EXPECT_EQ(doc.GetTimetable()->IsValid(), result.bValid ? TRUE : FALSE);
    EXPECT_EQ(headless.GetTimetable()->IsValid(), doc.GetTimetable()->IsValid());
}

// The large event's run lasts seconds (and is held for Stop after its
// first participant): Stop ends it and the dialog stays, idle again.
// Nothing in the main frame paints while the run goes, asked to or not (a
// pane would paint from the groups the worker changes); it paints again
// once the run has ended.
TEST(RosterCtrlDlg, StopEndsALongRunAndTheDialogStaysIdle)
{
    ScriptedMessageBox boxes;
    const HeldRosterRun held;
    benchevent::RosterOptions options;
    options.nPlannedPercent = 0;
    std::unique_ptr<EventDoc> p_doc = LoadGenerated(options);
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "Rotavex");
    auto* p_pane = new wxWindow(p_frame, wxID_ANY);
    int n_paints = 0;
    p_pane->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(p_pane);
        ++n_paints;
    });
    wxTheApp->SetTopWindow(p_frame);
    p_frame->Show();
    ASSERT_TRUE(WaitFor([&] { return n_paints > 0; }));

    int n_paints_during = -1;
    bool b_still_open = false;
    RunRosterCommand(*p_doc, [&](RosterCtrlDlg& dlg) {
        Click(dlg, P::IDC_ROSTER);
        // (The frame's picture was taken before the worker started.)
        const int n_paints_before = n_paints;
        EXPECT_EQ(Label(dlg, P::IDC_CANCEL), "&Stop");
        EXPECT_FALSE(Enabled(dlg, P::IDC_ROSTER));
        EXPECT_TRUE(p_doc->IsBusy());
        p_pane->Refresh();
        p_pane->Update();
        for (int i = 0; i < 20; ++i)
            Pump();
        auto* p_bar = dynamic_cast<wxGauge*>(Ctrl(dlg, ZelGeneralProgress::IDC_ZEL_PROGRESS_BAR));
        ASSERT_NE(p_bar, nullptr);
        ASSERT_TRUE(WaitFor([&] { return p_bar->GetValue() > 0; }));
        ExpectNoBlankBand(dlg, "during a run");
        ShowAWhile();
        ASSERT_TRUE(dlg.GetPresenter().IsRunning()) << "the run ended before Stop";
        n_paints_during = n_paints - n_paints_before;

        Click(dlg, P::IDC_CANCEL);
        EXPECT_FALSE(Enabled(dlg, P::IDC_CANCEL)) << "Stop is taken: the run ends";
        ASSERT_TRUE(WaitFor([&] { return Label(dlg, P::IDC_CANCEL) == "Cancel"; }));
        b_still_open = dlg.IsModal();
        EXPECT_TRUE(Enabled(dlg, P::IDC_CANCEL));
        p_pane->Refresh();
        EXPECT_TRUE(WaitFor([&] { return n_paints > n_paints_before; })) << "the frame paints again";
        EXPECT_FALSE(p_doc->IsBusy());
        EXPECT_FALSE(Shown(dlg, P::IDC_OK)) << "not completed";
        EXPECT_EQ(Label(dlg, P::IDC_MESSAGE), Text(59176));
        EXPECT_TRUE(Enabled(dlg, P::IDC_ROSTER));
        ShowAWhile();
        Click(dlg, P::IDC_CANCEL);
    });
    EXPECT_EQ(n_paints_during, 0) << "nothing in the frame painted during the run";
    EXPECT_TRUE(b_still_open) << "Stop does not close the dialog";
    EXPECT_TRUE(FindDialog<RosterCtrlDlg>() == nullptr);
    wxTheApp->SetTopWindow(nullptr);
    p_frame->Destroy();
    Pump();
}

// A group member that names no participant: counting fails its check on
// the worker. The dialog ends, and the roster driver reports the failure
// once it has gone; the timetable is left not valid.
TEST(RosterCtrlDlg, AFailureOnTheWorkerIsReportedAfterTheDialog)
{
    ScriptedMessageBox boxes;
    ZelRecordingErrorReports reports;
    sampleevents::ResetKeyCounters();
    testevent::EventBuilder event;
    rostertest::SmallEvent(event);
    event.Participant("Ann Lee", rostertest::Styles(event, {{"Jazz", 1}}, true));
    event.Timetable();
    rostertest::PlaceSmallEvent(event);
    event.Doc().GetTimetable()->SetValid(TRUE);
    event.GetGroup("Band").GetMembers().SetMember(987654, "", FALSE);

    bool b_open_at_report = true;
    RunRosterCommand(event.Doc(), [&](RosterCtrlDlg& dlg) { Click(dlg, P::IDC_ROSTER); });
    b_open_at_report = FindDialog<RosterCtrlDlg>() != nullptr;
    EXPECT_FALSE(b_open_at_report);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().sText.substr(0, 30), Text(140).substr(0, 30));
    ASSERT_EQ(reports.Reports().size(), 1u);
    EXPECT_NE(reports.Reports()[0].sReport.find("RosterEngine.cpp"), std::string::npos);
    EXPECT_FALSE(event.Doc().GetTimetable()->IsValid());
    EXPECT_FALSE(event.Doc().IsBusy());
}

// The dialog goes while a long run goes: the worker is stopped and joined
// at once.
TEST(RosterCtrlDlg, GoingDuringARunStopsTheWorker)
{
    ScriptedMessageBox boxes;
    benchevent::RosterOptions options;
    options.nPlannedPercent = 0;
    std::unique_ptr<EventDoc> p_doc = LoadGenerated(options);
    std::chrono::steady_clock::time_point t_start;
    {
        RosterCtrlDlg dlg(*p_doc, nullptr);
        dlg.Show();
        Pump();
        Click(dlg, P::IDC_ROSTER);
        ASSERT_TRUE(WaitFor([&] { return dlg.GetPresenter().GetPosition() > 0; }));
        ASSERT_TRUE(dlg.GetPresenter().IsRunning());
        t_start = std::chrono::steady_clock::now();
    }
    const auto t_going = std::chrono::steady_clock::now() - t_start;
    EXPECT_LT(t_going, std::chrono::seconds(5));
    EXPECT_FALSE(p_doc->IsBusy());
    EXPECT_TRUE(p_doc->IsModified());
    Pump();
}

} // namespace
