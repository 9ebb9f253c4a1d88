// Where the keyboard goes as windows open and close over the program's main
// window, with real clicks and key presses through the X server, under a
// window manager:
// - a sheet opened with Enter from a row of a pane, and ended with OK
//   (Enter, after an edit, so that the event's change routine refills the
//   panes), Escape, a click on Cancel or the window's close button, gives
//   the focus back to that pane's list, on that row, whose keys then work
//   (Down moves to the next row); never to another pane;
// - the define-event wizard ended with Finish gives it back to the list
//   that had it, and the scheduling rules sheet opened from the timetable's
//   grid and ended with OK after a change (the grid is made afresh) or with
//   Cancel gives it back to the timetable;
// - the print preview opens in front with the keyboard on its page: Page
//   Down turns to the next page, Page Up back, Escape closes it, and the
//   list that opened it has the keyboard again;
// - the roster dialog opens with the keyboard: Escape is Cancel, Enter is
//   Roster, and after "Rostering complete - no errors." Enter is OK.
//
// With ROTAVEX_SHOW_SECONDS set, the windows stay on screen that long after
// OK on each pane's sheet ("venues", "groups", "participants"), at the end
// of the roster run ("roster") and on the preview's second page
// ("preview"), for screenshots (ROTAVEX_SHOW_ONLY picks one).
#include "app/InstallSheets.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/EventDoc.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "roster/RosterCtrlPresenter.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/ParticipantSheetRules.h"
#include "sheets/SchedRulesPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/VenuePSheet.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "shell/editing/EditingPSheet.h"
#include "shell/editing/PageToolBarRules.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/GroupView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueView.h"
#include "shell/timetable/DayGrid.h"
#include "shell/timetable/TimetableView.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "zelkit/lists/ui/ZelListCtrl.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <wx/button.h>
#include <wx/print.h>
#include <wx/prntbase.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;
using testevent::EventBuilder;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// Each step waits this long at most for what it set going: only a stuck
// run reaches it, however busy the machine.
constexpr int kWaitMs = 20000;

void PressKey(int i_key)
{
    wxUIActionSimulator sim;
    sim.Char(i_key);
}

// A real click in the middle of the window.
void ClickOn(wxWindow& window)
{
    wxUIActionSimulator sim;
    const wxRect rc = window.GetScreenRect();
    sim.MouseMove(rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2));
    Pump();
    sim.MouseClick();
}

// The window the keys go to. Without a window manager the X server gives
// them to the window under the pointer.
void MakeActive(wxTopLevelWindow& window)
{
    Pump();
    wxUIActionSimulator sim;
    sim.MouseMove(window.GetScreenRect().GetTopLeft() + wxPoint(window.GetSize().x / 2, 4));
    window.Raise();
    ASSERT_TRUE(WaitUntil([&] { return window.IsActive(); }, kWaitMs)) << "the window takes the keyboard";
}

// The key of a list's focused row; -1 for none.
LPARAM FocusedKey(ZelListCtrl& list)
{
    const int i_row = list.GetNextItem(-1, LVNI_FOCUSED);
    return i_row >= 0 ? list.GetItemData(i_row) : -1;
}

class FocusWxTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(HasWindowManager()) << "the test runs under a window manager"; }
    void TearDown() override
    {
        if (bStarted)
            EndProgramRun({kVenueView, kGroupView, kParticipantView, kTimetableView}, fsFolder);
    }

    // The program on the event file, its window with the keyboard.
    void Start(const fs::path& fs_file)
    {
        ConfigureProgramSettings(fsFolder);
        ASSERT_TRUE(RegisterVenueView());
        ASSERT_TRUE(RegisterGroupView());
        ASSERT_TRUE(RegisterParticipantView());
        ASSERT_TRUE(RegisterTimetableView());
        bStarted = true;
        ASSERT_TRUE(TheApp()->StartUp(fs_file.string()));
        Frame().SetSize(1200, 800);
        ASSERT_NO_FATAL_FAILURE(MakeActive(Frame()));
    }
    // An event with every kind of item, the group Choir and the
    // participant Ann Lee carrying every stored field, a venue rule, and
    // a timetable with a placement that is not locked (so that a change
    // refills the timetable).
    void StartOnABuiltEvent()
    {
        fsFolder = MakeTestFolder("rvx-focus");
        {
            EventBuilder event;
            event.Name("Summer school")
                .Days({"Sat", "Sun"})
                .Slots(-1, {"09:00-10:00", "10:00-11:00"})
                .TwentyFourHour()
                .Style("Folk")
                .Style("Jazz")
                .Facility("Piano")
                .Facility("Stage")
                .Venue("Hall", {"Jazz"}, {"Piano"})
                .Venue("Annex")
                .Participant("Ann Lee")
                .Participant("Bob Ray")
                .Participant("Cy Doe")
                .Group("Choir")
                .Group("Band")
                .Group("Trio")
                .Member("Choir", "Ann Lee")
                .Member("Band", "Bob Ray")
                .Timetable()
                .Place(0, "Hall", "09:00", "Choir", false)
                .Place(1, "Annex", "09:00", "Band", true)
                .VenueRule("Annex", SchedRule::e_selected_styles, {"Sat 09:00-10:00"},
                           [&event](VenueRule& rule) { rule.GetStyles().Add(event.StyleKey("Jazz")); });
            EventDoc& doc = event.Doc();
            lHall = event.VenueKey("Hall");
            lChoir = event.GroupKey("Choir");
            lAnn = event.ParticipantKey("Ann Lee");
            const LONG l_role = doc.AddParticipantRole("Leader");
            testevent::GiveEveryField(event.GetGroup("Choir"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                      testevent::KeysInReverseNameOrder(doc.GetFacilities()));
            testevent::GiveEveryField(event.GetParticipant("Ann Lee"), l_role);
            ASSERT_TRUE(doc.OnSaveDocument((fsFolder / "school.eve").string()));
        }
        ASSERT_NO_FATAL_FAILURE(Start(fsFolder / "school.eve"));
    }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    ItemListView& Pane(int i_row, int i_col) { return *dynamic_cast<ItemListView*>(Frame().GetPaneView(i_row, i_col)); }
    ZelListCtrl& List(int i_row, int i_col) { return *Pane(i_row, i_col).GetListCtrl(); }
    CRotavexView& Timetable() { return *dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1)); }

    // A real click on the item's row; the list then has the keyboard on it.
    void ClickRow(int i_pane_row, int i_pane_col, LPARAM l_key)
    {
        ZelListCtrl& list = List(i_pane_row, i_pane_col);
        const int i_row = list.FindItemData(l_key);
        ASSERT_GE(i_row, 0) << "a row for key " << l_key;
        const wxRect rc = list.GetRowRect(i_row);
        wxUIActionSimulator sim;
        sim.MouseMove(list.ClientToScreen(wxPoint(20, rc.y + rc.height / 2)));
        Pump();
        sim.MouseClick();
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list && FocusedKey(list) == l_key; }, kWaitMs))
            << "the click gives the list the keyboard on the row";
    }

    // The keyboard is back in the pane's list, on the row. The list marks
    // its row as the focus really reaches it, a moment after it was given.
    void ExpectFocusOnRow(int i_pane_row, int i_pane_col, LPARAM l_key)
    {
        ZelListCtrl& list = List(i_pane_row, i_pane_col);
        const auto f_back = [&] { return Frame().IsActive() && wxWindow::FindFocus() == &list && list.HasFocus(); };
        EXPECT_TRUE(WaitUntil([&] { return f_back() && FocusedKey(list) == l_key; }, kWaitMs))
            << "the keyboard is in the pane (" << i_pane_row << ", " << i_pane_col << "): it is in pane ("
            << FocusPane().first << ", " << FocusPane().second << ")" << (f_back() ? ", on another row" : "");
    }

    // Runs the modal window of type T that f_open opens, with f_steps in
    // its loop, and waits until it has ended.
    template <class T>
    void RunModalWindow(const std::function<void()>& f_open, const std::function<void(T&)>& f_steps)
    {
        bool b_ran = false;
        WhenShownPainted<T>([&](T& window) {
            b_ran = true;
            MakeActive(window);
            f_steps(window);
        });
        f_open();
        ASSERT_TRUE(WaitUntil([&] { return b_ran && FindModal<T>() == nullptr; }, kWaitMs)) << "the window ends";
    }

    ScriptedMessageBox Boxes;
    fs::path fsFolder;
    bool bStarted = false;
    // The items of the built event that carry every field.
    LONG lHall = -1;
    LONG lChoir = -1;
    LONG lAnn = -1;
};

// Each pane's sheet, opened with Enter on the item's row, ended each way.
TEST_F(FocusWxTest, ASheetGivesTheKeyboardBackToTheRowThatOpenedIt)
{
    ASSERT_NO_FATAL_FAILURE(StartOnABuiltEvent());
    struct Pane {
        const char* pName;
        int iRow;
        int iCol;
        LPARAM lKey;
        // A box of the sheet's first page and what is typed there.
        int iBox;
        const char* pTyped;
    };
    const Pane a_panes[] = {
        {"venues", 0, 0, lHall, IDC_VENUE_NAME, "Hall B"},
        {"groups", 1, 0, lChoir, IDC_GROUP_CONTACT, "Zed"},
        {"participants", 0, 1, lAnn, IDC_PART_PHONE, "555 0300"},
    };
    enum Ending { e_enter_after_edit, e_escape, e_cancel_click, e_close_button };
    const char* a_endings[] = {"Enter after an edit", "Escape", "a click on Cancel", "the close button"};
    for (const Pane& pane : a_panes) {
        for (const Ending e_ending : {e_enter_after_edit, e_escape, e_cancel_click, e_close_button}) {
            SCOPED_TRACE(std::string(pane.pName) + ", " + a_endings[e_ending]);
            ASSERT_NO_FATAL_FAILURE(ClickRow(pane.iRow, pane.iCol, pane.lKey));
            const bool b_modified = Doc().IsModified();
            const auto f_end = [&](EditingPSheet& sheet) {
                switch (e_ending) {
                case e_enter_after_edit: {
                    TypeInLoop(sheet, pane.iBox, pane.pTyped);
                    wxWindow* p_box = sheet.FindWindow(pane.iBox);
                    p_box->SetFocus();
                    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_box; }, kWaitMs));
                    PressKey(WXK_RETURN);
                    break;
                }
                case e_escape: PressKey(WXK_ESCAPE); break;
                case e_cancel_click: ClickOn(*sheet.FindWindow(wxID_CANCEL)); break;
                case e_close_button: sheet.Close(); break;
                }
                WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs);
            };
            RunModalWindow<EditingPSheet>([] { PressKey(WXK_RETURN); }, f_end);
            EXPECT_EQ(Doc().IsModified(), e_ending == e_enter_after_edit || b_modified)
                << "OK stores the edit; the other endings nothing";
            ASSERT_NO_FATAL_FAILURE(ExpectFocusOnRow(pane.iRow, pane.iCol, pane.lKey));
            if (e_ending == e_enter_after_edit)
                ShowAWhile(pane.pName);
            // The list's keys work at once: Down goes on to the next row.
            ZelListCtrl& list = List(pane.iRow, pane.iCol);
            const int i_row = list.FindItemData(pane.lKey);
            const int i_next = i_row + 1 < list.GetItemCount() ? i_row + 1 : i_row - 1;
            PressKey(i_next > i_row ? WXK_DOWN : WXK_UP);
            const LPARAM l_next = list.GetItemData(i_next);
            EXPECT_TRUE(WaitUntil([&] { return FocusedKey(list) == l_next; }, kWaitMs)) << "the arrow key moves on";
        }
    }
}

// Sheets opened from the menu: the wizard's Finish after a change of the
// event's name gives the keyboard back to the participant list on its
// row; the scheduling rules opened from the timetable's grid, ended with
// OK after a change or with Cancel, give it back to the timetable.
TEST_F(FocusWxTest, AWizardOrSheetFromTheMenuGivesTheKeyboardBackToItsPane)
{
    ASSERT_NO_FATAL_FAILURE(StartOnABuiltEvent());
    ASSERT_NO_FATAL_FAILURE(ClickRow(0, 1, lAnn));
    const auto f_finish = [](DefineEventPSheet& sheet) {
        TypeInLoop(sheet, IDC_EVENT_NAME, "Summer school 2");
        // Next to the days, Next to the timeslots, Finish.
        for (const int i_button :
             {ZelSizingPropSheet::ID_WIZNEXT, ZelSizingPropSheet::ID_WIZNEXT, ZelSizingPropSheet::ID_WIZFINISH}) {
            wxWindow* p_button = sheet.FindWindow(i_button);
            ASSERT_NE(p_button, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return p_button->IsShownOnScreen() && p_button->IsEnabled(); }, kWaitMs));
            wxWindow* p_page = sheet.GetActivePage();
            ClickOn(*p_button);
            if (i_button == ZelSizingPropSheet::ID_WIZNEXT) {
                ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_page; }, kWaitMs));
            }
        }
        WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs);
    };
    RunModalWindow<DefineEventPSheet>([this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); }, f_finish);
    EXPECT_EQ(Doc().GetEventName(), "Summer school 2");
    ASSERT_NO_FATAL_FAILURE(ExpectFocusOnRow(0, 1, lAnn));

    DayGrid& grid = *Timetable().GetDayGrid();
    ClickOn(grid);
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &grid; }, kWaitMs));
    for (const bool b_ok : {true, false}) {
        SCOPED_TRACE(b_ok ? "OK after a change" : "Cancel");
        const auto f_end = [b_ok](SchedulingRulesPSheet& sheet) {
            if (b_ok) {
                VenueRulesPPage& venues = sheet.GetVenuePage();
                venues.SelectRule(0);
                wxCommandEvent del(wxEVT_MENU, WxId(static_cast<unsigned>(ID_PAGE_DELETE)));
                del.SetEventObject(&venues);
                venues.GetEventHandler()->ProcessEvent(del);
                EXPECT_EQ(venues.GetRuleCount(), 0);
            }
            PressKey(b_ok ? WXK_RETURN : WXK_ESCAPE);
            WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs);
        };
        RunModalWindow<SchedulingRulesPSheet>([this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); }, f_end);
        EXPECT_EQ(Doc().GetSchedulingRules().GetNumVenueRules(), 0);
        EXPECT_TRUE(WaitUntil([&] { return Frame().IsActive() && FocusPane() == std::make_pair(1, 1); }, kWaitMs))
            << "the keyboard is in the timetable, not in pane (" << FocusPane().first << ", " << FocusPane().second
            << ")";
    }
}

// The roster dialog over the music camp: Escape is Cancel at once; Enter
// is Roster, and once the run says "Rostering complete - no errors." Enter
// is OK. Each time the participant list has the keyboard back after.
TEST_F(FocusWxTest, TheRosterDialogTakesTheKeysAsItsButtonsSay)
{
    fsFolder = MakeTestFolder("rvx-focus");
    const fs::path fs_sample = fs::path(ROTAVEX_SAMPLE_TIMETABLES) / "Music camp.eve";
    fs::copy_file(fs_sample, fsFolder / fs_sample.filename());
    ASSERT_NO_FATAL_FAILURE(Start(fsFolder / fs_sample.filename()));
    ZelListCtrl& parts = List(0, 1);
    ASSERT_GT(parts.GetItemCount(), 0);
    const LPARAM l_part = parts.GetItemData(0);
    ASSERT_NO_FATAL_FAILURE(ClickRow(0, 1, l_part));

    const auto f_open = [this] { Frame().RunCommand(EventDoc::ID_ROSTER_PARTICIPANTS); };
    const auto f_keys_in = [](RosterCtrlDlg& dlg) {
        wxWindow* p_focus = wxWindow::FindFocus();
        return dlg.IsActive() && p_focus != nullptr && wxGetTopLevelParent(p_focus) == &dlg && p_focus->IsEnabled();
    };
    const auto f_message = [](RosterCtrlDlg& dlg) {
        auto* p_text = dynamic_cast<wxStaticText*>(dlg.FindWindow(RosterCtrlPresenter::IDC_MESSAGE));
        return p_text != nullptr ? p_text->GetLabelText().utf8_string() : std::string();
    };
    int i_result = 0;
    RunModalWindow<RosterCtrlDlg>(f_open, [&](RosterCtrlDlg& dlg) {
        ASSERT_TRUE(WaitUntil([&] { return f_keys_in(dlg); }, kWaitMs)) << "the dialog has the keyboard";
        EXPECT_EQ(f_message(dlg), "Click the Roster button to proceed.");
        PressKey(WXK_ESCAPE);
        WaitUntil([&] { return !dlg.IsModal(); }, kWaitMs);
        i_result = dlg.GetReturnCode();
    });
    EXPECT_EQ(i_result, wxID_CANCEL) << "Escape is Cancel";
    EXPECT_FALSE(Doc().IsModified());
    ASSERT_NO_FATAL_FAILURE(ExpectFocusOnRow(0, 1, l_part));

    RunModalWindow<RosterCtrlDlg>(f_open, [&](RosterCtrlDlg& dlg) {
        ASSERT_TRUE(WaitUntil([&] { return f_keys_in(dlg); }, kWaitMs)) << "the dialog has the keyboard";
        PressKey(WXK_RETURN);
        ASSERT_TRUE(WaitUntil([&] { return f_message(dlg) == "Rostering complete - no errors."; }, 120000))
            << "Enter runs the roster; the dialog says " << f_message(dlg);
        ASSERT_TRUE(WaitUntil([&] { return f_keys_in(dlg); }, kWaitMs)) << "the dialog still has the keyboard";
        ShowAWhile("roster");
        PressKey(WXK_RETURN);
        WaitUntil([&] { return !dlg.IsModal(); }, kWaitMs);
        i_result = dlg.GetReturnCode();
    });
    EXPECT_EQ(i_result, wxID_OK) << "Enter is OK once the run is over";
    EXPECT_TRUE(Doc().IsModified()) << "the run rostered participants";
    ASSERT_NO_FATAL_FAILURE(ExpectFocusOnRow(0, 1, l_part));

    // With nothing left to roster, Roster is disabled from the start.
    RunModalWindow<RosterCtrlDlg>(f_open, [&](RosterCtrlDlg& dlg) {
        ASSERT_TRUE(WaitUntil([&] { return f_keys_in(dlg); }, kWaitMs)) << "the dialog has the keyboard";
        EXPECT_EQ(f_message(dlg), "No participants require rostering.");
        EXPECT_FALSE(dlg.FindWindow(RosterCtrlPresenter::IDC_ROSTER)->IsEnabled());
        PressKey(WXK_ESCAPE);
        WaitUntil([&] { return !dlg.IsModal(); }, kWaitMs);
        i_result = dlg.GetReturnCode();
    });
    EXPECT_EQ(i_result, wxID_CANCEL) << "Escape is Cancel";
    ASSERT_NO_FATAL_FAILURE(ExpectFocusOnRow(0, 1, l_part));
}

// The timetable's print preview from the group list: in front with the
// keyboard on its page at once, Page Down and Page Up turn its two pages
// (one a day), Escape closes it, and the list has the keyboard back.
TEST_F(FocusWxTest, ThePrintPreviewOpensWithTheKeyboardOnItsPage)
{
    ASSERT_NO_FATAL_FAILURE(StartOnABuiltEvent());
    ASSERT_NO_FATAL_FAILURE(ClickRow(1, 0, lChoir));
    RunModalWindow<PrintTTOptionsDlg>([this] { Frame().RunCommand(ID_PREVIEW_TIMETABLE); },
                                      [](PrintTTOptionsDlg& dlg) {
                                          PressKey(WXK_RETURN);
                                          WaitUntil([&] { return !dlg.IsModal(); }, kWaitMs);
                                      });
    wxPreviewFrame* p_preview = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (wxWindow* p : wxTopLevelWindows)
                if ((p_preview = dynamic_cast<wxPreviewFrame*>(p)) != nullptr)
                    return true;
            return false;
        },
        kWaitMs))
        << "the preview opens";
    wxPrintPreviewBase& preview = *p_preview->GetControlBar()->GetPrintPreview();
    wxWindow* p_canvas = preview.GetCanvas();
    ASSERT_TRUE(WaitUntil([&] { return p_preview->IsActive() && wxWindow::FindFocus() == p_canvas; }, kWaitMs))
        << "the preview has the keyboard, on its page";
    ASSERT_EQ(preview.GetMaxPage(), 2);
    EXPECT_EQ(preview.GetCurrentPage(), 1);
    PressKey(WXK_PAGEDOWN);
    EXPECT_TRUE(WaitUntil([&] { return preview.GetCurrentPage() == 2; }, kWaitMs)) << "Page Down turns the page";
    ShowAWhile("preview");
    PressKey(WXK_PAGEDOWN);
    PressKey(WXK_PAGEUP);
    EXPECT_TRUE(WaitUntil([&] { return preview.GetCurrentPage() == 1; }, kWaitMs)) << "Page Up turns it back";
    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(WaitUntil(
        [&] {
            for (wxWindow* p : wxTopLevelWindows)
                if (dynamic_cast<wxPreviewFrame*>(p) != nullptr && !p->IsBeingDeleted())
                    return false;
            return true;
        },
        kWaitMs))
        << "Escape closes the preview";
    ASSERT_NO_FATAL_FAILURE(ExpectFocusOnRow(1, 0, lChoir));
}

} // namespace
