// Where the keyboard is once a control that had it greys, and whether a
// list's keys act on a row, in the program under a window manager, with
// real key presses through the X server:
// - a button that greys while it has the keyboard hands it on, never to
//   nowhere: the scheduling rules page's Apply and Discard (reached from
//   the timeslot grid after a pick by Shift+Tab, pressed with Space) to the
//   rules list, whose keys then act on the rule's row; the sheet's Undo to
//   OK; the column chooser's ">>" and "<<" to the control before them in
//   the Tab order;
// - an editing list that takes the keyboard with rows but no current row
//   makes one: a new group's styles and facilities, reached by Ctrl+PgDn
//   from the name, open their first row's cell on F2; the group's members,
//   left by Ctrl+Tab and come back to by Ctrl+Shift+Tab, show a framed
//   current row and move it down on Ctrl+PgDn;
// - Enter on a pane's row that F6 put the keys on, not selected, opens that
//   item's sheet as a double click does, in each pane.
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "framework/ui/WxIds.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/ParticipantSheetPort.h"
#include "sheets/SchedRulesPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/StyleFacilityRules.h"
#include "sheets/VenuePSheet.h"
#include "shell/frame/CommandIds.h"
#include "shell/lists/SelectColumnsDlg.h"
#include "testsupport/ui/KeyboardWalk.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"

#include <functional>
#include <string>
#include <utility>
#include <gtest/gtest.h>
#include <wx/uiaction.h>

using keywalk::Describe;

namespace {

using namespace programrun;

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// The control the keyboard is on, for a failure's message.
std::string FocusText() { return Describe(wxWindow::FindFocus()); }

// Presses the key until the keyboard is on the control, each press waited
// for; whether it got there.
bool PressUntilOn(wxWindow& control, int i_key, int i_modifiers = wxMOD_NONE, int n_most = 12)
{
    for (int n = 0; n < n_most && wxWindow::FindFocus() != &control; ++n) {
        const wxWindow* p_from = wxWindow::FindFocus();
        PressKey(i_key, i_modifiers);
        if (!WaitUntil([&] { return wxWindow::FindFocus() != p_from && wxWindow::FindFocus() != nullptr; }, kWaitMs))
            return false;
    }
    return wxWindow::FindFocus() == &control;
}

// The list has the keyboard, on a current row whose current cell is framed
// (the list draws the frame on its focused row while it has the keyboard).
void ExpectKeysOnARow(ZelEditListCtrl& list, int i_row)
{
    EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list && list.GetFocusItemIndex() == i_row; }, kWaitMs))
        << "the keyboard is on " << FocusText() << ", the list's current row is " << list.GetFocusItemIndex()
        << ", not " << i_row;
    EXPECT_TRUE(list.HasFocus());
    EXPECT_GE(list.GetCurrentColumn(), 0) << "a cell of the row is framed";
}

// F2 opens the current cell of the row; Escape closes it, the list keeping
// the keyboard.
void ExpectF2OpensTheRow(ZelEditListCtrl& list, int i_row)
{
    const int i_col = list.GetCurrentColumn();
    PressKey(WXK_F2);
    ASSERT_TRUE(WaitUntil([&] { return list.IsEditing() && wxWindow::FindFocus() == list.GetEditor(); }, kWaitMs))
        << "F2 opens a cell; the keyboard is on " << FocusText();
    EXPECT_EQ(list.GetEditRow(), i_row);
    EXPECT_EQ(list.GetEditColumn(), i_col);
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing() && wxWindow::FindFocus() == &list; }, kWaitMs))
        << "Escape closes the cell";
}

// How many timeslots the rule of the row has.
int RuleSlotCount(SchedRulesPPage& page, int i_row)
{
    const RulesGridPlan plan = page.GetCore().ShowRuleTimeslots(i_row);
    int n = 0;
    for (const ZelRelTimeslotArray& a_day : plan.vSlots)
        for (int i = 0; i < a_day.GetSize(); ++i)
            n += a_day[i].IsSelected() ? 1 : 0;
    return n;
}

using KeyboardKeptWxTest = SchoolProgramTest;

// Alt+R, Ctrl+N, Tab on to the grid, Down, Space: a timeslot picked for the
// new rule, the list locked until Apply or Discard. Shift+Tab to Apply and
// Space, then the same to Discard: each greys as it acts, and the keyboard
// is back in the list on the rule, where F2 opens the rule's current cell.
// Tab to the sheet's Undo and Space: the keyboard goes to OK.
TEST_F(KeyboardKeptWxTest, ApplyDiscardAndUndoHandTheKeyboardOnAsTheyGrey)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [&](SchedulingRulesPSheet& sheet) {
            auto* p_page = dynamic_cast<SchedRulesPPage*>(sheet.GetActivePage());
            ASSERT_NE(p_page, nullptr);
            SchedRulesPPage& page = *p_page;
            EditListCtrl& list = page.GetList();
            ZelTimeslotCtrl& grid = page.GetGrid();
            wxWindow& apply = *page.FindWindow(IDC_RULES_APPLY);
            wxWindow& discard = *page.FindWindow(IDC_RULES_DISCARD);
            const int n_rules = page.GetRuleCount();
            PressKey('r', wxMOD_ALT);
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }, kWaitMs)) << "Alt+R, the list";
            PressKey('n', wxMOD_CONTROL);
            ASSERT_TRUE(WaitUntil([&] { return page.GetRuleCount() == n_rules + 1 && list.IsEditing(); }, kWaitMs))
                << "Ctrl+N, a new rule with its own cell open";
            const int i_rule = n_rules;
            ASSERT_TRUE(PressUntilOn(grid, WXK_TAB)) << "Tab leads on to the grid: the keyboard is on " << FocusText();

            struct Ending {
                const char* pName;
                wxWindow* pButton;
                int nSlotsAfter;
            };
            const Ending a_endings[] = {{"Apply", &apply, 1}, {"Discard", &discard, 1}};
            for (const Ending& ending : a_endings) {
                SCOPED_TRACE(ending.pName);
                if (wxWindow::FindFocus() != &grid) {
                    ASSERT_TRUE(PressUntilOn(grid, WXK_TAB)) << "the keyboard is on " << FocusText();
                }
                PressKey(WXK_DOWN);
                PressKey(WXK_SPACE);
                ASSERT_TRUE(WaitUntil([&] { return page.IsPending() && !list.IsEnabled(); }, kWaitMs))
                    << "Space picks a timeslot; the list waits for Apply or Discard";
                ASSERT_TRUE(PressUntilOn(*ending.pButton, WXK_TAB, wxMOD_SHIFT, 2))
                    << "Shift+Tab reaches " << ending.pName << ": the keyboard is on " << FocusText();
                PressKey(WXK_SPACE);
                ASSERT_TRUE(WaitUntil([&] { return !page.IsPending() && !ending.pButton->IsEnabled(); }, kWaitMs))
                    << "Space presses " << ending.pName << ", which greys";
                ExpectKeysOnARow(list, i_rule);
                EXPECT_EQ(RuleSlotCount(page, i_rule), ending.nSlotsAfter)
                    << "Apply keeps the pick, Discard drops the second";
                ASSERT_NO_FATAL_FAILURE(ExpectF2OpensTheRow(list, i_rule));
            }

            wxWindow& undo = *sheet.FindWindow(IDC_SHEET_UNDO);
            ASSERT_TRUE(undo.IsEnabled());
            ASSERT_TRUE(PressUntilOn(undo, WXK_TAB)) << "Tab reaches Undo: the keyboard is on " << FocusText();
            PressKey(WXK_SPACE);
            ASSERT_TRUE(WaitUntil([&] { return !undo.IsEnabled() && page.GetRuleCount() == n_rules; }, kWaitMs))
                << "Space presses Undo, which greys";
            EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == sheet.FindWindow(wxID_OK); }, kWaitMs))
                << "the keyboard is on " << FocusText();
            PressKey(WXK_ESCAPE);
        });
    ExpectEventUnchanged();
}

// The venue pane's Print preview opens the column chooser; Tab to ">>" and
// Space: every column is chosen and ">>" greys, the keyboard going to the
// list it emptied; Tab to "<<" and Space: none is, "<<" greys and the
// keyboard goes to ">>", whose Space chooses them all again.
TEST_F(KeyboardKeptWxTest, TheColumnChoosersMoveButtonsHandTheKeyboardOnAsTheyGrey)
{
    ASSERT_TRUE(PressUntilOn(*Venues()->GetListCtrl(), WXK_F6, wxMOD_NONE, 4)) << "F6 to the venues";
    RunSheet<SelectColumnsDlg>(
        [this] { Frame().RunCommand(ID_FILE_PRINT_PREVIEW); },
        [&](SelectColumnsDlg& dlg) {
            using M = SelectColumnsModel;
            wxWindow& all_right = *dlg.FindWindow(WxId(M::IDC_MOVE_ALL_RIGHT));
            wxWindow& all_left = *dlg.FindWindow(WxId(M::IDC_MOVE_ALL_LEFT));
            const auto f_press = [&](wxWindow& button, wxWindow& heir, const char* p_name) {
                SCOPED_TRACE(p_name);
                ASSERT_TRUE(button.IsEnabled());
                ASSERT_TRUE(PressUntilOn(button, WXK_TAB)) << "the keyboard is on " << FocusText();
                PressKey(WXK_SPACE);
                ASSERT_TRUE(WaitUntil([&] { return !button.IsEnabled(); }, kWaitMs)) << "Space presses it; it greys";
                EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &heir; }, kWaitMs))
                    << "the keyboard is on " << FocusText() << ", not " << Describe(&heir);
            };
            if (!all_right.IsEnabled()) {
                ASSERT_NO_FATAL_FAILURE(f_press(all_left, all_right, "<< first"));
            }
            ASSERT_NO_FATAL_FAILURE(f_press(all_right, dlg.GetAvailable(), ">>"));
            EXPECT_EQ(dlg.GetAvailable().GetItemCount(), 0);
            ASSERT_NO_FATAL_FAILURE(f_press(all_left, all_right, "<<"));
            EXPECT_EQ(dlg.GetSelected().GetItemCount(), 0);
            ASSERT_NO_FATAL_FAILURE(f_press(all_right, dlg.GetAvailable(), ">> again"));
            PressKey(WXK_ESCAPE);
        },
        "the column chooser");
    ExpectEventUnchanged();
}

// Event > Add group, a name typed, Ctrl+PgDn: the keyboard comes to the
// styles list, on its first row, whose name F2 opens.
TEST_F(KeyboardKeptWxTest, AListEnteredByAPageKeyOpensItsFirstRowOnF2)
{
    RunSheet<GroupPSheet>([this] { Frame().RunCommand(ID_ADD_GROUP); },
                          [&](GroupPSheet& sheet) {
                              wxWindow& name = *sheet.FindWindow(IDC_GROUP_NAME);
                              ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &name; }, kWaitMs))
                                  << "the name has the keyboard, not " << FocusText();
                              wxUIActionSimulator().Text("Quartet");
                              PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                              GroupStyleFacilityPPage& page = *sheet.GetStyleFacilityPage();
                              ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == &page; }, kWaitMs));
                              ZelEditListCtrl& styles = page.GetList(StyleFacilityRules::e_styles);
                              ASSERT_GT(styles.GetItemCount(), 0);
                              ExpectKeysOnARow(styles, 0);
                              ASSERT_NO_FATAL_FAILURE(ExpectF2OpensTheRow(styles, 0));
                              PressKey(WXK_ESCAPE);
                          });
    EXPECT_EQ(Doc().GetGroups().FindByName("Quartet"), -1);
    ExpectEventUnchanged();
}

// Choir's members (Ann, then Bob): Alt+M, Home puts the keys on Ann; Ctrl+Tab
// leaves the page and Ctrl+Shift+Tab comes back to the list, which has a
// current row, framed, and moves it down on Ctrl+PgDn, the page staying.
TEST_F(KeyboardKeptWxTest, AListGivenTheKeysBackActsOnARow)
{
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              GroupMembPPage& page = *sheet.GetMembersPage();
                              ASSERT_TRUE(ShowPage(sheet, &page));
                              auto& members = *dynamic_cast<ZelEditListCtrl*>(page.FindWindow(IDC_GROUP_MEMBERS));
                              ASSERT_EQ(members.GetItemCount(), 2);
                              const std::string s_first = members.GetItemText(0, 0);
                              PressKey('m', wxMOD_ALT);
                              ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &members; }, kWaitMs))
                                  << "Alt+M, the members: the keyboard is on " << FocusText();
                              PressKey(WXK_HOME);
                              ExpectKeysOnARow(members, 0);
                              PressKey(WXK_TAB, wxMOD_CONTROL);
                              ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != &page; }, kWaitMs));
                              PressKey(WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT);
                              ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == &page; }, kWaitMs));
                              ExpectKeysOnARow(members, 0);
                              PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                              EXPECT_TRUE(WaitUntil([&] { return members.GetItemText(1, 0) == s_first; }, kWaitMs))
                                  << "Ctrl+PgDn moves " << s_first << " down";
                              EXPECT_EQ(sheet.GetActivePage(), &page) << "the page stays";
                              EXPECT_EQ(wxWindow::FindFocus(), &members);
                              PressKey(WXK_ESCAPE);
                          });
    ExpectEventUnchanged();
}

// F6 until a pane has the keys: they are on a row that is not selected;
// Enter opens that row's item in its sheet, which Escape ends.
TEST_F(KeyboardKeptWxTest, EnterOpensThePanesRowTheKeysAreOn)
{
    struct Pane {
        const char* pName;
        std::function<ItemListView*()> fView;
        std::function<std::string(LPARAM)> fName;
    };
    const Pane a_panes[] = {
        {"venues", [this] { return static_cast<ItemListView*>(Venues()); },
         [this](LPARAM l_key) { return Doc().GetVenues()[Doc().GetVenues().FindByKey(l_key)].GetName(); }},
        {"participants", [this] { return static_cast<ItemListView*>(Participants()); },
         [this](LPARAM l_key) { return Doc().GetParticipants()[Doc().GetParticipants().FindByKey(l_key)].GetFullName(); }},
        {"groups", [this] { return static_cast<ItemListView*>(Groups()); },
         [this](LPARAM l_key) { return Doc().GetGroups()[Doc().GetGroups().FindByKey(l_key)].GetName(); }},
    };
    for (const Pane& pane : a_panes) {
        SCOPED_TRACE(pane.pName);
        ItemListView& view = *pane.fView();
        ZelListCtrl& list = *view.GetListCtrl();
        ASSERT_TRUE(PressUntilOn(list, WXK_F6, wxMOD_NONE, 4)) << "F6 to the pane: the keyboard is on " << FocusText();
        ASSERT_TRUE(WaitUntil([&] { return list.GetFocusItemIndex() >= 0; }, kWaitMs)) << "the keys are on a row";
        const int i_row = list.GetFocusItemIndex();
        ASSERT_EQ(list.GetItemState(i_row, LVIS_SELECTED), 0u) << "the shape: the row is not selected";
        const LPARAM l_key = list.GetItemData(i_row);
        const std::string s_name = pane.fName(l_key);
        std::string s_title;
        RunSheet<EditingPSheet>([] { PressKey(WXK_RETURN); },
                                [&](EditingPSheet& sheet) {
                                    s_title = sheet.GetTitle().utf8_string();
                                    PressKey(WXK_ESCAPE);
                                });
        EXPECT_EQ(s_title.substr(s_title.size() - std::min(s_title.size(), s_name.size())), s_name)
            << "the sheet is the row's item's: " << s_title;
        EXPECT_EQ(list.GetSelectedCount(), 1) << "the row is selected, as by a double click";
        EXPECT_NE(list.GetItemState(i_row, LVIS_SELECTED), 0u);
    }
    ExpectEventUnchanged();
}

} // namespace
