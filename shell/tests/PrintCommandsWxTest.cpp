// The print commands in the program under a window manager, with real key
// presses and clicks through the X server, as a user gives them:
//
// - Ctrl+P after a preview prints what the preview showed, whichever pane
//   has the keyboard: the venue pane, which prints its own list on that
//   command when the frame hands it over, no longer takes it first.
// - Long work on 20,000 participants (the participant list with every
//   column previewed, the timetable by participant previewed and printed):
//   the progress window is up at once, before the rows are measured or the
//   pages counted, and a click on its Cancel ends the work there, without a
//   message, a preview window or a file.
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "framework/ui/WxIds.h"
#include "generators/EventGenerator.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "output/TextExport.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/ExportCommands.h"
#include "shell/lists/LabelStockDlg.h"
#include "shell/lists/SelectColumns.h"
#include "shell/lists/SelectColumnsDlg.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/GtkPrintToFile.h"
#include <wx/settings.h>
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XInput.h"
#include "app/InstallViews.h"
#include "engine/ProgressModel.h"
#include "zelkit/lists/ui/ZelListCtrl.h"

#include <atomic>
#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <wx/event.h>
#include <wx/gauge.h>
#include <wx/print.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/treectrl.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment());

// Far past what a window takes to open or close on a busy machine.
constexpr int kDeadlineMs = 60000;

// The program started in-process on a copy of an event, its window active
// under the window manager.
class PrintCommandsTest : public ::testing::Test {
protected:
    void Start(const fs::path& fs_event)
    {
        fsFolder = MakeTestFolder("rvx-print-commands");
        fs::copy_file(fs::path(ROTAVEX_DATA_DIR) / "Standard.ldf", fsFolder / "Standard.ldf");
        fs::copy_file(fs_event, fsFolder / "event.eve");
        ConfigureProgramSettings(fsFolder);
        RegisterPaneViews();
        ASSERT_TRUE(TheApp()->StartUp((fsFolder / "event.eve").string()));
        bStarted = true;
        Frame().SetSize(1100, 760);
        Pump();
        ASSERT_NO_FATAL_FAILURE(xinput::MakeActive(Frame(), kDeadlineMs));
    }
    void TearDown() override
    {
        if (bStarted) {
            TheApp()->GetDocument()->GetEvent().SetModifiedFlag(false);
            TheApp()->ShutDown();
        }
        CSettingsStore::Get().Configure("", "");
        if (!fsFolder.empty())
            fs::remove_all(fsFolder);
    }
    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }

    ScriptedMessageBox Boxes;
    fs::path fsFolder;
    bool bStarted = false;
};

// The first of the dialogs a print opens, as it comes up: watched from a
// timer while the command runs the dialog's loop, and cancelled once seen.
class OpenedDialog : public wxTimer {
public:
    OpenedDialog() { Start(20); }
    void Notify() override
    {
        for (wxWindow* p_window : wxTopLevelWindows) {
            auto* p_dialog = dynamic_cast<wxDialog*>(p_window);
            if (p_dialog == nullptr || !p_dialog->IsShown() || !p_dialog->IsModal())
                continue;
            if (dynamic_cast<PrintTTOptionsDlg*>(p_dialog) != nullptr) {
                sSeen = "timetable options";
            } else if (auto* p_columns = dynamic_cast<SelectColumnsDlg*>(p_dialog)) {
                // Whose columns: the venues' list has their locations.
                bool b_venues = false;
                for (ZelListCtrl* p_list : {&p_columns->GetAvailable(), &p_columns->GetSelected()})
                    for (int i = 0; i < p_list->GetItemCount(); ++i)
                        b_venues = b_venues || p_list->GetItemText(i, 0) == "Location";
                sSeen = b_venues ? "venue columns" : "other columns";
            } else if (dynamic_cast<LabelStockDlg*>(p_dialog) != nullptr) {
                sSeen = "label stock";
            } else {
                sSeen = std::string(p_dialog->GetTitle().utf8_str());
            }
            Stop();
            wxTheApp->CallAfter([p_dialog] {
                if (p_dialog->IsModal())
                    p_dialog->EndModal(wxID_CANCEL);
            });
            return;
        }
    }
    std::string sSeen;
};

// The window of the pane (row, column), for a click into it.
wxWindow& PaneWindow(int i_row, int i_col) { return *TheApp()->GetMainFrame()->GetPane(i_row, i_col); }

// A real click into a window, a little in from its top left corner and
// below its header, and the wait for the keyboard to follow.
void ClickInto(wxWindow& window, int i_row, int i_col)
{
    wxUIActionSimulator sim;
    const wxRect rc = window.GetScreenRect();
    sim.MouseMove(rc.x + std::min(40, rc.width / 2), rc.y + std::min(40, rc.height / 2));
    xinput::Settle(50);
    sim.MouseClick();
    EXPECT_TRUE(WaitUntil([&] { return FocusPane() == std::make_pair(i_row, i_col); }, kDeadlineMs))
        << "the pane takes the keyboard";
}

} // namespace

// After each kind of preview, closed again, Ctrl+P prints what it showed:
// the print's first dialog comes up, whichever pane took the keyboard
// since. The venue pane's keyboard asks for the timetable's print after a
// timetable preview, not for the venues' columns.
TEST_F(PrintCommandsTest, CtrlPAfterAPreviewPrintsWhatItShowedWhicheverPaneHasTheKeyboard)
{
    ASSERT_NO_FATAL_FAILURE(Start(fs::path(ROTAVEX_EVENTS_DIR) / "calendar-small.eve"));
    const auto options = [] {
        WhenShown<PrintTTOptionsDlg>([](PrintTTOptionsDlg& dlg) { PressInLoop(dlg, wxID_OK); });
    };
    const auto columns = [] { WhenShown<SelectColumnsDlg>([](SelectColumnsDlg& dlg) { PressInLoop(dlg, wxID_OK); }); };
    const auto stock = [] {
        WhenShown<LabelStockDlg>([](LabelStockDlg& dlg) {
            wxTreeCtrl* p_tree = dlg.GetTree();
            wxTreeItemIdValue cookie, cookie2;
            const wxTreeItemId group = p_tree->GetFirstChild(p_tree->GetRootItem(), cookie);
            ASSERT_TRUE(group.IsOk());
            p_tree->Expand(group);
            p_tree->SelectItem(p_tree->GetFirstChild(group, cookie2));
            Pump();
            PressInLoop(dlg, wxID_OK);
        });
    };
    struct Case {
        UINT uPreview;
        std::function<void()> fDialogs;
        int iRow, iCol; // the pane given the keyboard after the preview
        const char* pPrintsWith;
    } a_cases[] = {
        {ID_PREVIEW_TIMETABLE, options, 0, 0, "timetable options"},
        {ID_PREVIEW_VENUE_LIST, columns, 1, 1, "venue columns"},
        {ID_PREVIEW_PARTICIPANT_LABELS, stock, 0, 0, "label stock"},
        {ID_PREVIEW_TIMETABLE, options, 0, 1, "timetable options"},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pPrintsWith);
        c.fDialogs();
        ASSERT_TRUE(Frame().RunCommand(c.uPreview));
        wxPreviewFrame* p_preview = nullptr;
        ASSERT_TRUE(WaitUntil(
            [&] {
                for (wxWindow* p_window : wxTopLevelWindows)
                    if (auto* p = dynamic_cast<wxPreviewFrame*>(p_window); p != nullptr && p->IsActive())
                        p_preview = p;
                return p_preview != nullptr;
            },
            kDeadlineMs))
            << "the preview in front";
        // Escape closes it, as the preview's keys have it.
        wxUIActionSimulator sim;
        sim.Char(WXK_ESCAPE);
        ASSERT_TRUE(WaitUntil(
            [] {
                for (wxWindow* p_window : wxTopLevelWindows)
                    if (dynamic_cast<wxPreviewFrame*>(p_window) != nullptr && p_window->IsShown())
                        return false;
                return true;
            },
            kDeadlineMs))
            << "the preview closed";
        ASSERT_NO_FATAL_FAILURE(xinput::MakeActive(Frame(), kDeadlineMs));
        // A click within the double-click time after the preview went is
        // taken for the rest of a double click begun on it and kept from
        // the main window; a hand's click on a pane comes after that.
        xinput::Settle(std::max(wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC), 200) + 100);
        ClickInto(PaneWindow(c.iRow, c.iCol), c.iRow, c.iCol);

        OpenedDialog opened;
        sim.Char('p', wxMOD_CONTROL);
        EXPECT_TRUE(WaitUntil([&] { return !opened.sSeen.empty(); }, kDeadlineMs)) << "Ctrl+P opened nothing";
        EXPECT_EQ(opened.sSeen, c.pPrintsWith);
        opened.Stop();
        Pump();
    }
    EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
}

namespace {

// The button's click through the X server's test extension, from a thread
// of its own with a connection of its own, at the screen point it is
// given: the program's thread is busy preparing the report, and takes the
// click only as its progress window pumps the user's input.
class ClickFromAnotherThread {
public:
    ClickFromAnotherThread()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* p_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr || p_xtst == nullptr)
            return;
        pfnOpen = reinterpret_cast<void* (*)(const char*)>(dlsym(p_x11, "XOpenDisplay"));
        pfnClose = reinterpret_cast<int (*)(void*)>(dlsym(p_x11, "XCloseDisplay"));
        pfnFlush = reinterpret_cast<int (*)(void*)>(dlsym(p_x11, "XFlush"));
        pfnMotion = reinterpret_cast<int (*)(void*, int, int, int, unsigned long)>(dlsym(p_xtst, "XTestFakeMotionEvent"));
        pfnButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(p_xtst, "XTestFakeButtonEvent"));
        if (pfnOpen == nullptr || pfnClose == nullptr || pfnFlush == nullptr || pfnMotion == nullptr || pfnButton == nullptr)
            return;
        Thread = std::thread([this] {
            void* p_display = pfnOpen(nullptr);
            if (p_display == nullptr)
                return;
            while (!bQuit) {
                if (bAim.exchange(false)) {
                    pfnMotion(p_display, -1, iX, iY, 0);
                    pfnButton(p_display, 1, 1, 20);
                    pfnButton(p_display, 1, 0, 20);
                    pfnFlush(p_display);
                    bClicked = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            pfnClose(p_display);
        });
    }
    ~ClickFromAnotherThread()
    {
        bQuit = true;
        if (Thread.joinable())
            Thread.join();
    }
    bool IsAvailable() const { return Thread.joinable(); }
    void ClickAt(const wxPoint& pt)
    {
        iX = pt.x;
        iY = pt.y;
        bAim = true;
    }
    std::atomic<bool> bClicked{false};

private:
    void* (*pfnOpen)(const char*) = nullptr;
    int (*pfnClose)(void*) = nullptr;
    int (*pfnFlush)(void*) = nullptr;
    int (*pfnMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*pfnButton)(void*, unsigned, int, unsigned long) = nullptr;
    std::atomic<int> iX{0}, iY{0};
    std::atomic<bool> bAim{false}, bQuit{false};
    std::thread Thread;
};

// Watches the report's progress window through every event the program
// handles while it prepares the report (its own loop does not run): when
// the window first paints, on screen, and what it shows then and at its
// end; once it has painted, its Cancel button is clicked.
class ProgressWatch : public wxEventFilter {
public:
    explicit ProgressWatch(ClickFromAnotherThread& clicker) : Clicker(clicker) { wxEvtHandler::AddFilter(this); }
    ~ProgressWatch() override { wxEvtHandler::RemoveFilter(this); }

    int FilterEvent(wxEvent& event) override
    {
        auto* p_window = dynamic_cast<wxWindow*>(event.GetEventObject());
        wxWindow* p_top = p_window != nullptr ? wxGetTopLevelParent(p_window) : nullptr;
        if (p_top == nullptr || p_top->GetId() != WxId(164) || p_top->IsBeingDeleted())
            return Event_Skip;
        if (auto* p_text = dynamic_cast<wxStaticText*>(p_top->FindWindow(WxId(IDC_PROGRESS_DESCRIPTION))))
            sLastStage = std::string(p_text->GetLabel().utf8_str());
        if (auto* p_bar = dynamic_cast<wxGauge*>(p_top->FindWindow(WxId(IDC_PROGRESS_STEP_BAR)))) {
            iLastStep = p_bar->GetValue();
            iStepRange = p_bar->GetRange();
        }
        if (event.GetEventType() == wxEVT_PAINT && p_window == p_top && !bPainted) {
            bPainted = true;
            tPainted = Clock::now();
            sFirstStage = sLastStage;
            iFirstStep = iLastStep;
            if (wxWindow* p_cancel = p_top->FindWindow(wxID_CANCEL)) {
                const wxRect rc = p_cancel->GetScreenRect();
                Clicker.ClickAt(wxPoint(rc.x + rc.width / 2, rc.y + rc.height / 2));
            }
        }
        return Event_Skip;
    }

    bool bPainted = false;
    Clock::time_point tPainted;
    std::string sFirstStage, sLastStage;
    int iFirstStep = -1, iLastStep = -1, iStepRange = 0;

private:
    ClickFromAnotherThread& Clicker;
};

} // namespace

// Long work on 20,000 participants in 8,000 groups, their schedules over 60
// days: the participant list with every column previewed, the timetable by
// participant previewed and printed through the toolkit's dialog into a
// PDF file, the participants exported as text. Each runs in a program of
// its own (a toolkit's assertion would end a test program), with its
// progress window's Cancel clicked as soon as the window has painted:
// nothing is shown, printed or written, nothing said.
TEST_F(PrintCommandsTest, LongWorkShowsItsProgressAtOnceAndCancelEndsIt)
{
    if (!ClickFromAnotherThread().IsAvailable())
        GTEST_SKIP() << "no X test extension";
    fsFolder = MakeTestFolder("rvx-print-long");
    const fs::path fs_event = fsFolder / "large.eve";
    {
        benchevent::EventOptions options;
        options.nGroups = 8000;
        options.nParticipants = 20000;
        benchevent::ResetKeyCounters();
        auto p_doc = benchevent::GenerateEvent(options);
        p_doc->SetEventName("Regional music festival");
        ASSERT_TRUE(GetEventFilePort().Save(*p_doc, fs_event.string()));
    }
    for (const char* p_case : {"list preview", "timetable preview", "timetable print", "text export"}) {
        const fs::path fs_pdf = fsFolder / "timetable.pdf";
        const int i_status = RunTestInChild("PrintCommandsTest.LongWorkChild",
                                            {{"ROTAVEX_LONG_WORK", p_case},
                                             {"ROTAVEX_LONG_EVENT", fs_event.string()},
                                             {"ROTAVEX_PDF_OUT", fs_pdf.string()}},
                                            300);
        EXPECT_TRUE(ChildPassed(i_status)) << p_case << ": status " << i_status;
        EXPECT_FALSE(fs::exists(fs_pdf)) << p_case << ": a cancelled print or export left a file";
    }
}

// One long piece of work of the test above, in its own program.
TEST_F(PrintCommandsTest, LongWorkChild)
{
    const char* p_case = std::getenv("ROTAVEX_LONG_WORK");
    const char* p_event = std::getenv("ROTAVEX_LONG_EVENT");
    const char* p_pdf = std::getenv("ROTAVEX_PDF_OUT");
    if (p_case == nullptr || p_event == nullptr || p_pdf == nullptr)
        GTEST_SKIP() << "run by LongWorkShowsItsProgressAtOnceAndCancelEndsIt";
    const std::string s_case = p_case;
    ClickFromAnotherThread clicker;
    ASSERT_TRUE(clicker.IsAvailable());
    ASSERT_NO_FATAL_FAILURE(Start(p_event));

    // The dialogs before the work, answered as the user does: every column
    // the participants have, for every participant; the timetable of every
    // participant.
    Clock::time_point t_ok;
    UINT u_command = 0;
    const char* p_stage = "";
    std::unique_ptr<ScriptedFileDialogs> p_files;
    if (s_case == "list preview") {
        u_command = ID_PREVIEW_PARTICIPANT_LIST;
        p_stage = "Formatting report (measuring columns)";
        WhenShown<SelectColumnsDlg>([&t_ok](SelectColumnsDlg& dlg) {
            ZelListCtrl& available = dlg.GetAvailable();
            for (int i = 0; i < available.GetItemCount(); ++i)
                available.SelectItem(i);
            dlg.UpdateButtons();
            Press(dlg, WxId(SelectColumnsModel::IDC_MOVE_RIGHT));
            EXPECT_EQ(dlg.GetAvailable().GetItemCount(), 0);
            Choose(dlg, WxId(SelectColumnsModel::IDC_ROWS_ALL));
            t_ok = Clock::now();
            PressInLoop(dlg, wxID_OK);
        });
    } else if (s_case == "text export") {
        // The export's file dialog, answered as the user does: the
        // participants, into the file.
        u_command = ExportCommands::ID_EXPORT_TEXT;
        p_stage = "Exporting participants";
        p_files = std::make_unique<ScriptedFileDialogs>();
        p_files->AnswerWith([&t_ok, p_pdf](FileDialogRequest& request) {
            request.Click(TextExport::IDC_PARTICIPANTS);
            request.sPath = p_pdf;
            t_ok = Clock::now();
            return TRUE;
        });
    } else {
        u_command = s_case == "timetable print" ? ID_PRINT_TIMETABLE : ID_PREVIEW_TIMETABLE;
        p_stage = "Counting pages";
        WhenShown<PrintTTOptionsDlg>([&t_ok](PrintTTOptionsDlg& dlg) {
            Choose(dlg, WxId(PrintTTOptionsModel::IDC_BY_PARTICIPANT));
            Choose(dlg, WxId(PrintTTOptionsModel::IDC_ALL));
            t_ok = Clock::now();
            PressInLoop(dlg, wxID_OK);
        });
    }
    std::unique_ptr<PrintDialogAnswer> p_answer;
    if (s_case == "timetable print") {
        p_answer = std::make_unique<PrintDialogAnswer>(p_pdf);
        p_answer->Start(500);
    }
    ProgressWatch watch(clicker);
    EXPECT_TRUE(Frame().RunCommand(u_command));
    const Clock::time_point t_end = Clock::now();
    if (p_answer) {
        // The work began once the toolkit's dialog was answered.
        EXPECT_TRUE(p_answer->bAnswered);
        p_answer->Stop();
    }

    ASSERT_TRUE(watch.bPainted) << "no progress window"
                                << (Boxes.Boxes().empty() ? std::string() : ": " + Boxes.Boxes()[0].sText);
    std::printf("%s: the progress window painted %.2f s after OK, the work ended %.2f s after it\n", p_case,
                std::chrono::duration<double>(watch.tPainted - t_ok).count(),
                std::chrono::duration<double>(t_end - watch.tPainted).count());
    // Up at once: the work had only begun, far from the minutes it takes,
    // and the window within moments of the dialogs before it (a few tenths
    // of a second here, the toolkit's print dialog besides; the bound
    // leaves room for a busy machine).
    EXPECT_EQ(watch.sFirstStage, p_stage);
    EXPECT_LT(watch.iFirstStep, watch.iStepRange / 4) << "the work had gone far before the window showed";
    EXPECT_LT(std::chrono::duration<double>(watch.tPainted - t_ok).count(), 10.0);
    // Cancel ended it part way: no preview, no message, and the program's
    // window takes input again.
    EXPECT_TRUE(clicker.bClicked);
    EXPECT_EQ(watch.sLastStage, p_stage);
    EXPECT_LT(watch.iLastStep, watch.iStepRange) << "the work was done whole";
    EXPECT_TRUE(WaitUntil(
        [] {
            for (wxWindow* p_window : wxTopLevelWindows)
                if (dynamic_cast<wxPreviewFrame*>(p_window) != nullptr || p_window->GetId() == WxId(164))
                    return false;
            return true;
        },
        kDeadlineMs))
        << "a preview or the progress window stayed";
    EXPECT_TRUE(Frame().IsEnabled());
    EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
}
