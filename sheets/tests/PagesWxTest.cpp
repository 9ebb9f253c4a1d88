// The Availability, Allocation and participant Rostering pages on a display,
// in the group and participant sheets opened directly over a small event
// and driven by control ids, and in a sheet of defaults as the preferences
// show them.
//
// With ROTAVEX_SHOW_SECONDS set, the pages named by ROTAVEX_SHOW_ONLY (or
// every page) stay on screen that long, for screenshots.
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/EventDoc.h"
#include "res/RotavexStrings.h"
#include "sheets/AllocPPage.h"
#include "sheets/AvailPages.h"
#include "sheets/GroupPSheet.h"
#include "sheets/RosterPPage.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/SheetTestEnvironment.h"
#include "zelkit/import/ui/ZelCheckListCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"
#include "zelkit/controls/ui/ZelTreeCtrl.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <utility>
#include <thread>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

using testevent::EventBuilder;

// AddGlobalTestEnvironment hands the environment to the framework before any test runs; the
// pointer is kept only so that the call happens during static initialisation.
const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new SheetTestEnvironment);

// Reads the value of the radio button with this id on the page, so the id must name a
// wxRadioButton there.
bool Checked(wxWindow& page, int i_id) { return Find<wxRadioButton>(page, i_id)->GetValue(); }
// FindWindow searches the page and its children, and the result is used without a check, so the id
// must exist on the page.
bool Enabled(wxWindow& page, int i_id) { return page.FindWindow(i_id)->IsEnabled(); }

// Scans the rows in order and returns the first whose text in column i_col equals s_text; the
// tests pass column 2, where the roster list shows style names.
int RowOf(ZelCheckListCtrl& list, int i_col, const std::string& s_text)
{
    for (int i = 0; i < list.GetItemCount(); ++i) {
        if (list.GetItemText(i, i_col) == s_text)
            return i;
    }
    // No row matched. Callers pass the result straight to Toggle or GetItemText, so the text must
    // be present.
    return -1;
}

// Each test gets a fresh EventBuilder from SetUp. boxes collects the message boxes the pages
// raise, which the tests read through Boxes() and script through Answer().
class PagesWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The event has three days, two timeslots, three venues and three styles. The one group,
        // Band, takes all three styles, and Ann Lee is the one participant, with no roster styles
        // of her own.
        event.Days({"Mon", "Tue", "Wed"})
            .Slots(-1, {"09:00-10:00", "10:00-11:00"})
            .Venue("Hall")
            .Venue("Barn")
            .Venue("Attic")
            .Style("Bass")
            .Style("Drums")
            .Style("Keys")
            .Group("Band")
            .GroupStyles("Band", {"Bass", "Drums", "Keys"})
            .Participant("Ann Lee");
    }
    EventDoc& Doc() { return event.Doc(); }
    // Turns a day's position (0 for Mon, 1 for Tue, 2 for Wed) into the day id that TimeList keys
    // its times by.
    LONG DayId(int i_day) { return Doc().GetEventDef().GetDayDefConst().GetDayId(i_day); }

    EventBuilder event;
    ScriptedMessageBox boxes;
};

TEST_F(PagesWxTest, GroupAvailabilityAndAllocationEditedAndSaved)
{
    GroupPSheet sheet(&Doc(), 5, 5, nullptr, 0, "Define group");
    // The sheet edits its own working copy, so the fixture's group is copied in before the extra
    // allocation and unavailable time are added.
    sheet.GetWorkingGroup() = event.GetGroup("Band");
    VenueAlloc attic(event.VenueKey("Attic"));
    // Gives Attic a range with a maximum of 4, which the Attic check further down reads back from
    // the maximum box.
    attic.Alloc = SchedAlloc(SchedLim::e_range, 1, 2, 4);
    sheet.GetWorkingGroup().GetVenueAllocs().InsertSorted(attic);
    // Tuesday, day 1, gets a time outside the event's slots. The grid therefore opens at 14:00,
    // and Tuesday later shows as partly unavailable.
    sheet.GetWorkingGroup().GetUnavailable().AddTime(DayId(1), EventBuilder::RelSlot("14:00-15:00"));
    // i_result is the value the modal call returns. The driving lambda ends it with OK, so the
    // test can check the saved group afterwards.
    const int i_result = RunModal<GroupPSheet>(
        sheet, [](GroupPSheet& s) { return s.DoModal(); },
        [&](GroupPSheet& s) {
            // The tabs in their order, Members last.
            wxBookCtrlBase* p_book = s.GetBookCtrl();
            // The ASSERT stops the lambda before GetPageText is called with an index that is out
            // of range.
            ASSERT_EQ(p_book->GetPageCount(), 8u);
            EXPECT_EQ(p_book->GetPageText(2), "Limits");
            EXPECT_EQ(p_book->GetPageText(3), "Availability");
            EXPECT_EQ(p_book->GetPageText(4), "Allocation");
            EXPECT_EQ(p_book->GetPageText(5), "Rostering");

            GroupAvailPPage& avail = *s.GetAvailPage();
            ShowPage(s, &avail);
            // Timeslot mode first: a time drawn on Monday, painted red.
            ZelTimeslotCtrl* p_grid = avail.GetPanel().GetGrid();
            ASSERT_TRUE(p_grid->IsEnabled());
            EXPECT_EQ(p_grid->GetGrid().GetDisplayStart().GetHour(), 14) << "the grid starts at the group's time";
            EXPECT_EQ(p_grid->GetNumDays(), 3u);
            ZelRelTimeslotArray a_times;
            a_times.Add(EventBuilder::RelSlot("10:00-11:00"));
            // Writes the 10:00-11:00 slot into day 0 (Monday). The ZTSN_CHANGED notification that
            // follows is what tells the page an edit happened, which turns on the sheet's Undo
            // button.
            p_grid->SetTimeslots(0, a_times, 0, nullptr);
            ZelSendNotify(p_grid, ZTSN_CHANGED);
            EXPECT_TRUE(s.GetUndoButton()->IsEnabled());
            ZelTimeslotColorNotify colour;
            // The return value of 1 shows that the page answered the colour request; crColor then
            // holds the colour the page chose.
            EXPECT_EQ(ZelSendNotify(p_grid, ZTSN_SLOTCOLOR, &colour), 1);
            EXPECT_EQ(colour.crColor, 0x000000FFu);
            ShowAWhile("group-avail-slots");

            // Whole days: Monday and Tuesday are partly unavailable;
            // Wednesday ticked.
            Choose(avail, IDC_AVAIL_WHOLE_DAYS);
            EXPECT_FALSE(p_grid->IsShown());
            ZelCheckListCtrl& days = *avail.GetPanel().GetList();
            ASSERT_EQ(days.GetItemCount(), 3);
            // The check state is 2 when a day has some unavailable time, 1 when the whole day is
            // unavailable, and 0 when it is free. Monday comes from the slot just drawn, and
            // Tuesday from the 14:00 time.
            EXPECT_EQ(days.GetCheckState(0, 1), 2);
            EXPECT_EQ(days.GetCheckState(1, 1), 2);
            EXPECT_EQ(days.GetCheckState(2, 1), 0);
            // Toggle returns true when the click was taken. Wednesday goes from 0 to 1 and is
            // saved as one time a full day long.
            ASSERT_TRUE(days.Toggle(2, 1));
            EXPECT_EQ(days.GetCheckState(2, 1), 1);
            ShowAWhile("group-avail-days");

            GroupAllocPPage& alloc = *s.GetAllocPage();
            ShowPage(s, &alloc);
            ZelTreeCtrl& tree = *alloc.GetTree();
            // The root alone: nothing to edit.
            SelectItems(tree, {"Venues"});
            // With only the root selected, the radios and the Default button are disabled.
            EXPECT_FALSE(Enabled(alloc, IDC_ALLOC_NONE));
            EXPECT_FALSE(Enabled(alloc, IDC_ALLOC_DEFAULT_SEL));
            // Hall: no requirement; then exactly 3.
            SelectItems(tree, {"Hall"});
            EXPECT_TRUE(Checked(alloc, IDC_ALLOC_NONE));
            EXPECT_FALSE(Enabled(alloc, IDC_ALLOC_EXACT_VALUE));
            Choose(alloc, IDC_ALLOC_EXACT);
            EXPECT_TRUE(Enabled(alloc, IDC_ALLOC_EXACT_VALUE));
            Type(alloc, IDC_ALLOC_EXACT_VALUE, "3");
            // Out of range: the message at once, the value not taken.
            Type(alloc, IDC_ALLOC_EXACT_VALUE, "1000");
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].sText, "Please enter an integer between 1 and 999.");
            boxes.Clear();
            // Hall's exact value goes back to 3, which is the value the saved allocation holds.
            Type(alloc, IDC_ALLOC_EXACT_VALUE, "3");
            // Hall with Attic differ: no radio, empty boxes.
            SelectItems(tree, {"Hall", "Attic"});
            // When the selected venues differ, the page shows a mixed state: no radio is checked
            // and the value boxes are left blank.
            EXPECT_FALSE(Checked(alloc, IDC_ALLOC_NONE) || Checked(alloc, IDC_ALLOC_EXACT) ||
                         Checked(alloc, IDC_ALLOC_RANGE));
            EXPECT_EQ(Find<wxTextCtrl>(alloc, IDC_ALLOC_MIN_VALUE)->GetValue(), "");
            ShowAWhile("group-alloc");
            // Attic alone: No requirements removes its entry on leaving.
            SelectItems(tree, {"Attic"});
            EXPECT_TRUE(Checked(alloc, IDC_ALLOC_RANGE));
            EXPECT_EQ(Find<wxTextCtrl>(alloc, IDC_ALLOC_MAX_VALUE)->GetValue(), "4");
            // Attic had a range allocation. Choosing None drops its entry once the selection moves
            // or the sheet closes, which leaves only Hall's entry.
            Choose(alloc, IDC_ALLOC_NONE);
            Press(s, wxID_OK);
        });
    ASSERT_EQ(i_result, wxID_OK);
    // gtest evaluates the streamed text only when the check fails, so front() is read only when
    // the list is not empty.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().sText;
    const Group& saved = sheet.GetWorkingGroup();
    const VenueAllocArray& a_allocs = saved.GetVenueAllocs();
    ASSERT_EQ(a_allocs.GetSize(), 1);
    EXPECT_EQ(a_allocs[0].lVenueKey, event.VenueKey("Hall"));
    // Hall's exact 3 appears as SchedAlloc(e_exact, 3, 1, 1), with the value 3 carried in the
    // second argument.
    EXPECT_EQ(a_allocs[0].Alloc, SchedAlloc(SchedLim::e_exact, 3, 1, 1));
    const TimeList& times = saved.GetUnavailable();
    ASSERT_NE(times.FindDayTimes(DayId(0)), nullptr);
    // Monday holds exactly one time: the slot drawn in the grid.
    EXPECT_EQ(times.FindDayTimes(DayId(0))->GetSize(), 1);
    ASSERT_NE(times.FindDayTimes(DayId(1)), nullptr);
    EXPECT_EQ((*times.FindDayTimes(DayId(1)))[0].GetStart(), EventBuilder::At("14:00"));
    ASSERT_NE(times.FindDayTimes(DayId(2)), nullptr);
    // Wednesday, ticked in whole-days mode, is stored as a single span lasting one full day.
    EXPECT_EQ((*times.FindDayTimes(DayId(2)))[0].GetLength(), ZelOleDateTimeSpan(1, 0, 0, 0));
}

TEST_F(PagesWxTest, ParticipantGivenAvailabilityAndRosteringByStyles)
{
    ParticipantPSheet sheet(&Doc(), nullptr);
    sheet.GetParticipant() = event.GetParticipant("Ann Lee");
    const int i_result = RunModal<ParticipantPSheet>(
        sheet, [](ParticipantPSheet& s) { return s.ShowModal(); },
        [&](ParticipantPSheet& s) {
            wxBookCtrlBase* p_book = s.GetBookCtrl();
            // The participant sheet has five tabs; only the Availability and Rostering positions
            // are checked.
            ASSERT_EQ(p_book->GetPageCount(), 5u);
            EXPECT_EQ(p_book->GetPageText(2), "Availability");
            EXPECT_EQ(p_book->GetPageText(3), "Rostering");

            ParticipantAvailPPage& avail = s.GetAvailPage();
            ShowPage(s, &avail);
            // No time to show: the grid starts at the event's first
            // timeslot, not at midnight.
            const ZelOleDateTime dt_start = avail.GetPanel().GetGrid()->GetGrid().GetDisplayStart();
            // The time is compared in minutes: 9 * 60 = 540 stands for 09:00, the start of the
            // event's first slot.
            EXPECT_EQ(dt_start.GetHour() * 60 + dt_start.GetMinute(), 9 * 60);
            ShowAWhile("participant-avail-slots");
            Choose(avail, IDC_AVAIL_WHOLE_DAYS);
            // Uncheck all with nothing to uncheck leaves Undo off.
            Press(avail, IDC_AVAIL_UNCHECK_ALL);
            EXPECT_FALSE(s.GetUndoButton()->IsEnabled());
            Press(avail, IDC_AVAIL_CHECK_ALL);
            EXPECT_TRUE(s.GetUndoButton()->IsEnabled());
            ZelCheckListCtrl& days = *avail.GetPanel().GetList();
            // Tuesday goes from ticked to 0. After saving, Tuesday therefore has no entry, while
            // Monday and Wednesday keep theirs.
            ASSERT_TRUE(days.Toggle(1, 1));
            EXPECT_EQ(days.GetCheckState(1, 1), 0);
            ShowAWhile("participant-avail-days");

            ParticipantRosterPPage& roster = s.GetRosterPage();
            ShowPage(s, &roster);
            // The texts before the limit's boxes end clear of them.
            const std::pair<int, int> a_rows[] = {{IDC_ROSTER_EXACT, IDC_ROSTER_EXACT_VALUE},
                                                  {IDC_ROSTER_MIN_TEXT, IDC_ROSTER_MIN_VALUE},
                                                  {IDC_ROSTER_MAX_TEXT, IDC_ROSTER_MAX_VALUE}};
            for (const auto& [i_text, i_box] : a_rows) {
                const wxWindow* p_text = roster.FindWindow(i_text);
                const wxWindow* p_box = roster.FindWindow(i_box);
                ASSERT_TRUE(p_text != nullptr && p_box != nullptr);
                // The label's left edge plus its best width, with a 2-pixel gap, must not pass the
                // box's left edge. The control id is printed when a row fails.
                EXPECT_LE(p_text->GetPosition().x + p_text->GetBestSize().x + 2, p_box->GetPosition().x) << i_text;
            }
            // No role has styles: style mode, the role radio disabled.
            EXPECT_TRUE(Checked(roster, IDC_ROSTER_BY_STYLE));
            // With no role holding styles, the page uses style mode and disables the role radio.
            EXPECT_FALSE(Enabled(roster, IDC_ROSTER_BY_ROLE));
            ZelCheckListCtrl& list = *roster.GetList();
            ASSERT_EQ(list.GetItemCount(), 3);
            // The limit waits for a style.
            EXPECT_FALSE(Enabled(roster, IDC_ROSTER_EXACT));
            for (const char* p_style : {"Keys", "Bass"})
                ASSERT_TRUE(list.Toggle(RowOf(list, 2, p_style), 1));
            EXPECT_EQ(list.GetItemText(RowOf(list, 2, "Keys"), 0), "1");
            EXPECT_EQ(list.GetItemText(RowOf(list, 2, "Bass"), 0), "2");
            EXPECT_TRUE(Enabled(roster, IDC_ROSTER_EXACT));
            // Keys moved down: {Bass} {Keys}.
            list.UnselectAll();
            list.SetItemState(RowOf(list, 2, "Keys"), LVIS_SELECTED, LVIS_SELECTED);
            // The move-down command is sent as a menu event through the page's own handler. It
            // acts on the selected row, so Keys is the only row selected.
            wxCommandEvent down(wxEVT_MENU, WxId(ID_PAGE_MOVE_DOWN));
            roster.GetEventHandler()->ProcessEvent(down);
            // After the move, the rows are in their new order and renumbered: Bass is 1 in row 0
            // and Keys is 2 in row 1.
            EXPECT_EQ(list.GetItemText(0, 2), "Bass");
            EXPECT_EQ(list.GetItemText(0, 0), "1");
            EXPECT_EQ(list.GetItemText(1, 2), "Keys");
            EXPECT_EQ(list.GetItemText(1, 0), "2");
            Choose(roster, IDC_ROSTER_RANGE);
            Type(roster, IDC_ROSTER_MIN_VALUE, "1");
            // A range of 1 to 2 is saved as SchedLim(e_range, 0, 1, 2), as the check after the
            // sheet closes shows.
            Type(roster, IDC_ROSTER_MAX_VALUE, "2");
            ShowAWhile("participant-roster");
            Press(s, wxID_OK);
        });
    ASSERT_EQ(i_result, wxID_OK);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes().front().sText;
    const Participant& saved = sheet.GetParticipant();
    // Style mode was kept, so the participant is not rostered by role and keeps its own styles and
    // limit.
    EXPECT_FALSE(saved.GetByRole());
    const RosterStyleArray& styles = saved.GetOwnRosterStyles();
    ASSERT_EQ(styles.GetSize(), 2);
    EXPECT_EQ(styles[0].lStyleKey, event.StyleKey("Bass"));
    EXPECT_EQ(styles[0].lOrder, 1);
    EXPECT_EQ(styles[1].lStyleKey, event.StyleKey("Keys"));
    EXPECT_EQ(styles[1].lOrder, 2);
    EXPECT_EQ(saved.GetOwnRosterLim(), SchedLim(SchedLim::e_range, 0, 1, 2));
    const TimeList& times = saved.GetUnavailable();
    EXPECT_NE(times.FindDayTimes(DayId(0)), nullptr);
    EXPECT_EQ(times.FindDayTimes(DayId(1)), nullptr);
    EXPECT_NE(times.FindDayTimes(DayId(2)), nullptr);
}

TEST_F(PagesWxTest, ParticipantStylesSavedIntoTheUsualRole)
{
    // Adds a role with no styles and makes it Ann's usual role, so the page shows the button that
    // saves styles into that role.
    const LONG l_role = Doc().AddParticipantRole("Strings");
    Participant& ann = event.GetParticipant("Ann Lee");
    ann.SetUsualRoleKey(l_role);
    ParticipantPSheet sheet(&Doc(), nullptr);
    sheet.GetParticipant() = ann;
    // The scripted answer to the question that the save button raises. The test expects exactly
    // one box, naming the role.
    boxes.Answer(IDYES);
    RunModal<ParticipantPSheet>(
        sheet, [](ParticipantPSheet& s) { return s.ShowModal(); },
        [&](ParticipantPSheet& s) {
            ParticipantRosterPPage& roster = s.GetRosterPage();
            ShowPage(s, &roster);
            auto* p_save = Find<wxButton>(roster, IDC_ROSTER_SAVE_ROLE);
            ASSERT_TRUE(p_save->IsShown());
            EXPECT_EQ(p_save->GetLabel(), "A&dd");
            // The button is shown but stays disabled until a style is ticked.
            EXPECT_FALSE(p_save->IsEnabled());
            ZelCheckListCtrl& list = *roster.GetList();
            ASSERT_TRUE(list.Toggle(RowOf(list, 2, "Drums"), 1));
            EXPECT_TRUE(p_save->IsEnabled());
            ShowAWhile("participant-roster-role");
            // When the answer is yes, Drums is stored in Strings and the page switches to
            // rostering by that role.
            Press(roster, IDC_ROSTER_SAVE_ROLE);
            // The role has the style now, and the page follows it.
            EXPECT_TRUE(Checked(roster, IDC_ROSTER_BY_ROLE));
            EXPECT_TRUE(Enabled(roster, IDC_ROSTER_ROLE));
            auto* p_roles = Find<wxChoice>(roster, IDC_ROSTER_ROLE);
            EXPECT_EQ(p_roles->GetStringSelection(), "Strings");
            Press(s, wxID_OK);
        });
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].sText.find("role 'Strings'"), std::string::npos);
    // FindByKey gives the role's index in the document's role array, which is then used to read
    // the role the page wrote to.
    const ParticipantRole& role = Doc().GetParticipantRoles()[Doc().GetParticipantRoles().FindByKey(l_role)];
    ASSERT_EQ(role.GetRosterStyles().GetSize(), 1);
    EXPECT_EQ(role.GetRosterStyles()[0].lStyleKey, event.StyleKey("Drums"));
    EXPECT_TRUE(sheet.GetParticipant().GetByRole());
    EXPECT_EQ(sheet.GetParticipant().GetRosterRoleKey(), l_role);
}

// A sheet over the defaults of new groups and participants, as the
// preferences hold them.
class DefaultsSheet : public EditingPSheet, public IGroupPageHost, public ParticipantPageHost {
public:
    // Both pages are built on the sheet's book control, added, and loaded from this sheet's
    // default members.
    explicit DefaultsSheet(EventDoc* p_doc) : EditingPSheet(nullptr, "Preferences")
    {
        pAlloc = new GroupAllocPPage(GetBookCtrl(), p_doc, FALSE);
        pRoster = new ParticipantRosterPPage(GetBookCtrl(), p_doc, TRUE);
        AddPage(pAlloc);
        AddPage(pRoster);
        pAlloc->LoadPage(DefaultGroup);
        pRoster->LoadPage(DefaultParticipant);
    }
    // The pages reach their working items through these host overrides, so edits land in
    // DefaultGroup and DefaultParticipant, which the test reads after the sheet closes.
    Group& GetWorkingGroup() override { return DefaultGroup; }
    BOOL ChecksEventDays() const override { return FALSE; }
    Participant& GetPageParticipant() override { return DefaultParticipant; }
    BOOL IsInteractive() const override { return FALSE; }

    Group DefaultGroup;
    Participant DefaultParticipant;
    // These pointers let the test reach the pages directly; once AddPage has run, the book control
    // holds the pages.
    GroupAllocPPage* pAlloc;
    ParticipantRosterPPage* pRoster;
};

TEST_F(PagesWxTest, DefaultsShowNoDefaultButtonsAndOnlyTheRosterLimit)
{
    DefaultsSheet sheet(&Doc());
    RunModal<DefaultsSheet>(
        sheet, [](DefaultsSheet& s) { return s.ShowModal(); },
        [&](DefaultsSheet& s) {
            GroupAllocPPage& alloc = *s.pAlloc;
            // Both Default buttons of the allocation page are hidden in this sheet.
            EXPECT_FALSE(alloc.FindWindow(IDC_ALLOC_DEFAULT_ALL)->IsShown());
            EXPECT_FALSE(alloc.FindWindow(IDC_ALLOC_DEFAULT_SEL)->IsShown());
            SelectItems(*alloc.GetTree(), {"Barn"});
            Choose(alloc, IDC_ALLOC_RANGE);
            // Barn gets a range with a minimum of 2. The allocation page is current, so this needs
            // no ShowPage call.
            Type(alloc, IDC_ALLOC_MIN_VALUE, "2");
            ShowAWhile("defaults-alloc");

            ParticipantRosterPPage& roster = *s.pRoster;
            ShowPage(s, &roster);
            // In this sheet, only the roster limit is shown; the styles list, the role controls
            // and the mode radios are hidden.
            for (int i_id : {IDC_ROSTER_STYLES, IDC_ROSTER_ROLE, IDC_ROSTER_BY_ROLE, IDC_ROSTER_BY_STYLE,
                             IDC_ROSTER_DEFAULT, IDC_ROSTER_SAVE_ROLE})
                EXPECT_FALSE(roster.FindWindow(i_id)->IsShown()) << i_id;
            EXPECT_TRUE(roster.FindWindow(IDC_ROSTER_LIMIT_BOX)->IsShown());
            EXPECT_TRUE(Enabled(roster, IDC_ROSTER_EXACT));
            Choose(roster, IDC_ROSTER_EXACT);
            Type(roster, IDC_ROSTER_EXACT_VALUE, "2");
            // Out of range is refused when the page is left.
            Type(roster, IDC_ROSTER_EXACT_VALUE, "10000");
            // TransferDataFromWindow returns false for 10000 and raises one box; this page's range
            // is 0 to 9999.
            EXPECT_FALSE(roster.TransferDataFromWindow());
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].sText, "Please enter an integer between 0 and 9999.");
            // Restores a valid value, so the roster limit is taken as exact 2 when the page is
            // left.
            Type(roster, IDC_ROSTER_EXACT_VALUE, "2");
            ShowAWhile("defaults-roster");
            // Leaving the roster page is what stores its values in DefaultParticipant.
            ShowPage(s, &alloc);
        });
    const VenueAllocArray& a_allocs = sheet.DefaultGroup.GetVenueAllocs();
    ASSERT_EQ(a_allocs.GetSize(), 1);
    EXPECT_EQ(a_allocs[0].Alloc.uType, (UINT)SchedLim::e_range);
    EXPECT_EQ(a_allocs[0].Alloc.uMin, 2u);
    EXPECT_EQ(sheet.DefaultParticipant.GetOwnRosterLim(), SchedLim(SchedLim::e_exact, 2, 1, 1));
}

TEST_F(PagesWxTest, KeyboardSelectionInTheAllocationTreeAppliesLikeTheMouse)
{
    GroupPSheet sheet(&Doc(), 5, 5, nullptr, 4, "Define group");
    sheet.GetWorkingGroup() = event.GetGroup("Band");
    RunModal<GroupPSheet>(
        sheet, [](GroupPSheet& s) { return s.DoModal(); },
        [&](GroupPSheet& s) {
            GroupAllocPPage& alloc = *s.GetAllocPage();
            ShowPage(s, &alloc);
            ZelTreeCtrl& tree = *alloc.GetTree();
            SelectItems(tree, {"Barn"});
            Choose(alloc, IDC_ALLOC_EXACT);
            Type(alloc, IDC_ALLOC_EXACT_VALUE, "3");
            tree.SetFocus();
            wxYield();
            // wxUIActionSimulator sends real key presses to the focused tree, so the selection
            // change goes through the tree's keyboard handling rather than through SelectItems.
            wxUIActionSimulator sim;
            const auto f_key = [&sim](int i_key) {
                sim.Char(i_key);
                // Twenty rounds of yield and a 10 ms sleep, about 200 ms in all, give the tree and
                // the page time to handle the key before the checks run.
                for (int i = 0; i < 20; ++i) {
                    wxYield();
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            };
            // Down to Hall, which has no requirement; up again to Barn.
            f_key(WXK_DOWN);
            EXPECT_TRUE(Checked(alloc, IDC_ALLOC_NONE));
            f_key(WXK_UP);
            // Coming back to Barn shows exact 3. This means moving off Barn with the keyboard
            // stored its edit, just as a mouse click would.
            EXPECT_TRUE(Checked(alloc, IDC_ALLOC_EXACT));
            EXPECT_EQ(Find<wxTextCtrl>(alloc, IDC_ALLOC_EXACT_VALUE)->GetValue(), "3");
            Press(s, wxID_OK);
        });
    const VenueAllocArray& a_allocs = sheet.GetWorkingGroup().GetVenueAllocs();
    ASSERT_EQ(a_allocs.GetSize(), 1);
    EXPECT_EQ(a_allocs[0].lVenueKey, event.VenueKey("Barn"));
    // Only Barn has an entry, with the value 3 typed before the key presses.
    EXPECT_EQ(a_allocs[0].Alloc.uValue, 3u);
}

TEST_F(PagesWxTest, RosterSettingsThatFailAreAskedAboutWhenThePageIsLeft)
{
    ParticipantPSheet sheet(&Doc(), nullptr, 3);
    sheet.GetParticipant() = event.GetParticipant("Ann Lee");
    // The scripted answer to the question about discarding changes. Answering No keeps the edits,
    // which the later OK then refuses.
    boxes.Answer(IDNO);
    const int i_result = RunModal<ParticipantPSheet>(
        sheet, [](ParticipantPSheet& s) { return s.ShowModal(); },
        [&](ParticipantPSheet& s) {
            ParticipantRosterPPage& roster = s.GetRosterPage();
            ShowPage(s, &roster);
            ZelCheckListCtrl& list = *roster.GetList();
            ASSERT_TRUE(list.Toggle(RowOf(list, 2, "Bass"), 1));
            Choose(roster, IDC_ROSTER_EXACT);
            // One style is ticked with an exact limit of 3, which is more than the number of
            // styles, so leaving the page fails its check.
            Type(roster, IDC_ROSTER_EXACT_VALUE, "3");
            // Left with No: the edits stay, and OK refuses them.
            ShowPage(s, &s.GetAvailPage());
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_NE(boxes.Boxes()[0].sText.find("The roster exact limit is greater than the number of styles"),
                      std::string::npos);
            EXPECT_NE(boxes.Boxes()[0].sText.find("Do you want to discard your changes?"), std::string::npos);
            Press(s, wxID_OK);
            // OK is refused, so the sheet is still modal and Cancel has to end it.
            EXPECT_TRUE(s.IsModal());
            ASSERT_GE(boxes.Boxes().size(), 2u);
            // rfind with position 0 succeeds only when the text starts with this phrase, so this
            // tests how the last message begins.
            EXPECT_EQ(boxes.Boxes().back().sText.rfind("Your settings are not valid.", 0), 0u);
            Press(s, wxID_CANCEL);
        });
    EXPECT_EQ(i_result, wxID_CANCEL);
}

TEST(PagesSize, AllocatesAmongFiveHundredVenuesWithTwentyThousandParticipants)
{
    EventBuilder event;
    EventDoc& doc = event.Doc();
    event.Group("Band");
    // The 500 venues are named Venue 1000 down to Venue 501, added in descending order.
    for (int i = 0; i < 500; ++i)
        event.Venue("Venue " + std::to_string(1000 - i));
    for (int i = 0; i < 20000; ++i) {
        Participant participant;
        participant.SetName("First" + std::to_string(i), "", "Last" + std::to_string(i));
        // The 20,000 participants are added straight to the document, not through the builder.
        doc.GetParticipants().Add(participant);
    }
    ScriptedMessageBox boxes;
    GroupPSheet sheet(&doc, 5, 5, nullptr, 4, "Define group");
    sheet.GetWorkingGroup() = event.GetGroup("Band");
    RunModal<GroupPSheet>(
        sheet, [](GroupPSheet& s) { return s.DoModal(); },
        [&](GroupPSheet& s) {
            GroupAllocPPage& alloc = *s.GetAllocPage();
            ShowPage(s, &alloc);
            ZelTreeCtrl& tree = *alloc.GetTree();
            wxTreeItemIdValue cookie;
            // The first child of the tree's root is the "Venues" node. Its direct children are the
            // 500 venues.
            const wxTreeItemId id_root = tree.GetFirstChild(tree.GetRootItem(), cookie);
            ASSERT_EQ(tree.GetChildrenCount(id_root, false), 500u);
            ZelNMTreeView nm;
            // All the venues are selected with SelectItemEx between one selection-changing and one
            // selection-changed notification. The page therefore takes the 500 venues as a single
            // selection.
            ZelSendNotify(&tree, TVN_SELCHANGING, &nm);
            for (wxTreeItemId id = tree.GetFirstChild(id_root, cookie); id.IsOk(); id = tree.GetNextChild(id_root, cookie))
                tree.SelectItemEx(ZelTreeCtrl::Handle(id), TRUE);
            ZelSendNotify(&tree, TVN_SELCHANGED, &nm);
            Choose(alloc, IDC_ALLOC_RANGE);
            Type(alloc, IDC_ALLOC_MAX_VALUE, "2");
            Press(s, wxID_OK);
        });
    // The range with a maximum of 2 is stored once for each venue, giving 500 entries.
    EXPECT_EQ(sheet.GetWorkingGroup().GetVenueAllocs().GetSize(), 500);
}

} // namespace
