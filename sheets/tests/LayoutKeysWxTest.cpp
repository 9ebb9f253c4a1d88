// The program's own Ctrl keys on a Russian user's layouts ("ru,us" with the
// first chosen, and "us,ru" with the second: the Russian one typed on), with
// real key presses through the X server under a window manager: Ctrl and the key of a letter gives the program a Cyrillic
// letter, and the key works by its place, as the menu's keys do. Walked in
// the program over the school event: Ctrl+A in the participant list and in
// the timetable's day grid, Ctrl+R (Roster participants) from the main
// window, Ctrl+A, C, X, V, Z, Y, I and O in Define event's timeslot grid,
// and Ctrl+N in the scheduling rules' list. Nothing is kept: each sheet is
// cancelled and the event is as it was.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "shell/timetable/DayGrid.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/SchedRulesPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/TimeslotsPage.h"
#include "testsupport/ui/KeyboardLayout.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"
#include "zelkit/lists/ui/ZelListCtrl.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>

using namespace programrun;
using namespace kblayout;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// Ctrl and the key of the letter's place (its key on the US layout).
void CtrlKey(char c_letter) { TapAt(KeyOfLetter(c_letter), {kCtrlKey}); }

// Ctrl and the letter's key under "ru,us", and the wait for what it did;
// false (with a failure naming the key) when it did nothing.
bool CtrlKeyDoes(char c_letter, const std::function<bool()>& f_done, const std::string& s_what)
{
    CtrlKey(c_letter);
    const bool b_done = WaitUntil(f_done, kWaitMs);
    EXPECT_TRUE(b_done) << "Ctrl+" << c_letter << " (the Cyrillic letter on its key) " << s_what;
    return b_done;
}

int CountSelected(ZelTimeslotGrid& grid)
{
    int n = 0;
    for (int d = 0; d < static_cast<int>(grid.GetNumDays()); ++d)
        for (int s = 0; s < grid.GetNumSets(d); ++s)
            for (int i = 0; i < grid.GetTimeslotList(d, s).GetCount(); ++i)
                n += grid.GetTimeslotList(d, s)[i].IsSelected() ? 1 : 0;
    return n;
}

// A click with the real mouse in the middle of the grid's first slot.
void ClickFirstSlot(ZelTimeslotCtrl& ctrl)
{
    ZelTimeslotGrid& grid = ctrl.GetGrid();
    for (int d = 0; d < static_cast<int>(grid.GetNumDays()); ++d)
        for (int s = 0; s < grid.GetNumSets(d); ++s)
            if (grid.GetTimeslotList(d, s).GetCount() > 0) {
                CRect rc;
                grid.GetSlotRect(static_cast<UINT>(d), static_cast<UINT>(s), 0, rc);
                wxUIActionSimulator sim;
                sim.MouseMove(ctrl.ClientToScreen(wxPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2)));
                sim.MouseClick();
                ASSERT_TRUE(WaitUntil([&] { return ctrl.HasFocus() && CountSelected(grid) == 1; }, kWaitMs))
                    << "the click took the slot and gave the grid the keyboard";
                return;
            }
    FAIL() << "the grid shows no slot";
}

std::string ClipboardText()
{
    std::string s_text;
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) && wxTheClipboard->GetData(data))
            s_text = data.GetText().utf8_string();
        wxTheClipboard->Close();
    }
    return s_text;
}

void SetClipboardText(const std::string& s_text)
{
    if (wxTheClipboard->Open()) {
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(s_text)));
        wxTheClipboard->Close();
    }
}

class LayoutKeysWxTest : public ProgramRunTest {
protected:
    LayoutKeysWxTest() : ProgramRunTest("rvx-layoutkeys", Panes::eListsAndTimetable) {}
    void SetUp() override
    {
        if (!HasWindowManager())
            GTEST_SKIP() << "the toolkit hands the focus on a click only under a window manager";
        ASSERT_NO_FATAL_FAILURE(SaveSchoolEvent(fsFolder / "school.eve", true));
        ASSERT_NO_FATAL_FAILURE(StartProgram("school.eve"));
        vBefore = Doc().WriteEventFile();
    }
    CRotavexView* Timetable() { return dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1)); }
    // Each of the program's own Ctrl keys, under the layouts set.
    void WalkTheCtrlKeys();

    std::vector<std::uint8_t> vBefore;
};

TEST_F(LayoutKeysWxTest, TheProgramsOwnCtrlKeysGoByTheKeysPlaceOnARussianLayout)
{
    struct Shape {
        const char* pLayouts;
        int iChosen;
    };
    for (const Shape& shape : {Shape{"ru,us", 0}, Shape{"us,ru", 1}}) {
        SCOPED_TRACE(shape.pLayouts);
        // The Cyrillic ef on the key of A.
        KeyboardLayoutScope russian(shape.pLayouts, KeyOfLetter('A'), 0x6c6, shape.iChosen);
        ASSERT_TRUE(russian.IsSet());
        ASSERT_NO_FATAL_FAILURE(WalkTheCtrlKeys());
    }
    EXPECT_TRUE(Doc().WriteEventFile() == vBefore) << "every sheet was cancelled: the event is as it was";
}

void LayoutKeysWxTest::WalkTheCtrlKeys()
{
    // The participant list: a row clicked, then Ctrl+A.
    ParticipantView* p_participants = Participants();
    ASSERT_NE(p_participants, nullptr);
    ZelListCtrl& list = *p_participants->GetListCtrl();
    {
        const wxRect rc = list.GetRowRect(0);
        wxUIActionSimulator sim;
        sim.MouseMove(list.ClientToScreen(wxPoint(20, rc.y + rc.height / 2)));
        sim.MouseClick();
        ASSERT_TRUE(WaitUntil([&] { return list.HasFocus() && p_participants->GetList().GetSelectedCount() == 1; },
                              kWaitMs));
        ASSERT_GT(list.GetItemCount(), 1);
        CtrlKeyDoes('A', [&] { return p_participants->GetList().GetSelectedCount() == list.GetItemCount(); },
                    "selects every participant");
    }

    // The timetable's day grid: a cell clicked, then Ctrl+A.
    ASSERT_NE(Timetable(), nullptr);
    DayGrid* p_day = Timetable()->GetDayGrid();
    ASSERT_NE(p_day, nullptr);
    ASSERT_NO_FATAL_FAILURE(ClickFirstSlot(*p_day));
    ASSERT_GT(p_day->GetGrid().CountSlots(), 1);
    CtrlKeyDoes('A', [&] { return CountSelected(p_day->GetGrid()) == p_day->GetGrid().CountSlots(); },
                "selects every cell of the day grid");

    // Ctrl+R, a command of the main window with no menu item: Roster
    // participants opens.
    bool b_roster = false;
    WhenShownPainted<RosterCtrlDlg>([&](RosterCtrlDlg&) {
        b_roster = true;
        xtest::Device().Tap(xtest::kEscape);
    });
    CtrlKeyDoes('R', [&] { return b_roster && FindModal<RosterCtrlDlg>() == nullptr; }, "opens Roster participants");

    // Define event's timeslot grid, drawn by hand (Advanced).
    RunSheet<DefineEventPSheet>([this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
                                [&](DefineEventPSheet& sheet) {
        for (int n = 0; n < 4 && dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage()) == nullptr; ++n) {
            wxWindow* p_before = sheet.GetActivePage();
            ClickOn(*sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_before; }, kWaitMs)) << "Next";
        }
        auto* p_page = dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage());
        ASSERT_NE(p_page, nullptr) << "Next leads to the timeslots";
        auto* p_advanced = dynamic_cast<wxCheckBox*>(p_page->FindWindow(IDC_TS_ADVANCED));
        ASSERT_NE(p_advanced, nullptr);
        ZelTimeslotCtrl& ctrl = *p_page->GetGrid();
        if (p_advanced->Get3StateValue() != wxCHK_CHECKED)
            ClickOn(*p_advanced);
        ASSERT_TRUE(WaitUntil([&] { return p_advanced->Get3StateValue() == wxCHK_CHECKED && !ctrl.IsReadOnly(); },
                              kWaitMs))
            << "Advanced lets the grid be drawn";
        ZelTimeslotGrid& grid = ctrl.GetGrid();
        const int n_slots = grid.CountSlots();
        ASSERT_GT(n_slots, 0);
        ASSERT_NO_FATAL_FAILURE(ClickFirstSlot(ctrl));
        SetClipboardText("nothing yet");

        if (!CtrlKeyDoes('A', [&] { return CountSelected(grid) == n_slots; }, "selects every slot"))
            return;
        CtrlKeyDoes('C', [&] { return ClipboardText() != "nothing yet" && !ClipboardText().empty(); },
                    "copies the slots");
        CtrlKeyDoes('X', [&] { return grid.CountSlots() == 0; }, "cuts the slots");
        CtrlKeyDoes('Z', [&] { return grid.CountSlots() == n_slots; }, "undoes the cut");
        CtrlKeyDoes('Y', [&] { return grid.CountSlots() == 0; }, "redoes the cut");
        CtrlKeyDoes('V', [&] { return grid.CountSlots() == n_slots; }, "pastes the slots");
        const ZelOleDateTimeSpan ts_spacing = grid.GetSpacing();
        CtrlKeyDoes('I', [&] { return grid.GetSpacing() < ts_spacing; }, "zooms in");
        const ZelOleDateTimeSpan ts_in = grid.GetSpacing();
        CtrlKeyDoes('O', [&] { return grid.GetSpacing() > ts_in; }, "zooms out");
        EXPECT_TRUE(ctrl.HasFocus()) << "the keys stayed in the grid";
        ASSERT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
    }, "Define event");

    // The scheduling rules' list of the venues: Ctrl+N, a new rule, its
    // first cell open for typing.
    RunSheet<SchedulingRulesPSheet>([this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
                                    [&](SchedulingRulesPSheet& sheet) {
        VenueRulesPPage& venues = sheet.GetVenuePage();
        ASSERT_EQ(sheet.GetActivePage(), &venues);
        EditListCtrl& rules = venues.GetList();
        ASSERT_GT(rules.GetItemCount(), 0);
        // The window manager holds a click on a window until it has seen
        // it, and lets it on after keys typed later may already have gone
        // by: the key waits until the list has had the whole click, whose
        // press would otherwise end the cell edit the key opens.
        int n_released = 0;
        const auto count_release = [&](wxMouseEvent& event) {
            ++n_released;
            event.Skip();
        };
        rules.Bind(wxEVT_LEFT_UP, count_release);
        ClickOn(rules);
        const bool b_clicked =
            WaitUntil([&] { return n_released > 0 && wxWindow::FindFocus() == &rules; }, kWaitMs);
        rules.Unbind(wxEVT_LEFT_UP, count_release);
        ASSERT_TRUE(b_clicked) << "the click reaches the list";
        const int n_rules = rules.GetItemCount();
        CtrlKeyDoes('N', [&] { return rules.GetItemCount() == n_rules + 1 && rules.IsEditing(); },
                    "adds a rule and opens its first cell");
        ASSERT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
    }, "Scheduling rules");
}

} // namespace
