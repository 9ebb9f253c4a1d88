// Enter in a cell's in-place editor, with real key presses through the X
// server, in the program under a window manager: on every page whose list
// edits in place (the rules pages, the styles and facilities of the venue
// and group sheets, the group's members, Define event's custom days and the
// import wizard's column map) Enter and keypad Enter end that edit only.
// The value goes into the cell, the editor closes, the list keeps the
// focus, and the sheet or wizard stays open on its page with the event as
// it was; Escape ends the edit without the value. The default button takes
// Enter only when no editor is open.
//
// The toolkit's own list box answers Enter by pressing the dialog's default
// button; these tests are what shows it no longer does.
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "shell/editing/PageToolBarRules.h"
#include "shell/frame/CommandIds.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/VenuePSheet.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <functional>
#include <string>
#include <vector>

using namespace celledits;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// The rules pages' columns: the rule's own venue or day, its action and its
// value.
constexpr int kOwnCol = 2;
constexpr int kActionCol = 3;
constexpr int kValueCol = 4;

// Ends the edit with the key (Enter, keypad Enter or Escape) and waits
// until the list has ended it.
void EndWithKey(ZelEditListCtrl& list, int i_key)
{
    PressKey(i_key);
    ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs)) << "the key ends the edit";
    Pump();
}

const char* KeyName(int i_key)
{
    return i_key == WXK_RETURN ? "Enter" : i_key == WXK_NUMPAD_ENTER ? "keypad Enter" : "Escape";
}

// What one key press in a cell must leave: the sheet or wizard open on the
// same page, the list with the focus, the cell holding s_value.
void ExpectOnlyTheEditEnded(ZelSizingPropSheet& sheet, wxWindow* p_page, ZelEditListCtrl& list, int i_row, int i_col,
                            const std::string& s_value)
{
    ASSERT_TRUE(sheet.IsModal()) << "the sheet stays open";
    EXPECT_EQ(sheet.GetActivePage(), p_page) << "on the same page";
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(wxWindow::FindFocus(), &list) << "the list keeps the focus";
    EXPECT_EQ(list.GetItemText(i_row, i_col), s_value);
}

// One edit of a cell by keys: the editor opened, an entry picked (a list
// box) or text typed (an edit box), and the edit ended with the key.
struct CellKeys {
    int iRow;
    int iCol;
    // The entry picked or the text typed.
    std::string sInput;
    int iKey;
    // What the cell holds after.
    std::string sAfter;
};

void EditWithKeys(ZelSizingPropSheet& sheet, ZelEditListCtrl& list, const CellKeys& keys)
{
    SCOPED_TRACE(std::string(KeyName(keys.iKey)) + " in row " + std::to_string(keys.iRow) + " column "
                 + std::to_string(keys.iCol) + " after " + keys.sInput);
    wxWindow* p_page = sheet.GetActivePage();
    ASSERT_NO_FATAL_FAILURE(EnterValue(list, keys.iRow, keys.iCol, keys.sInput));
    ASSERT_NO_FATAL_FAILURE(EndWithKey(list, keys.iKey));
    ExpectOnlyTheEditEnded(sheet, p_page, list, keys.iRow, keys.iCol, keys.sAfter);
}

// Each edit in turn; f_check after each.
void EditEachWithKeys(ZelSizingPropSheet& sheet, ZelEditListCtrl& list, const std::vector<CellKeys>& v_keys,
                      const std::function<void()>& f_check)
{
    for (const CellKeys& keys : v_keys) {
        ASSERT_NO_FATAL_FAILURE(EditWithKeys(sheet, list, keys));
        f_check();
    }
}

using EnterInCellsWxTest = SchoolProgramTest;

// The report's own walk first: New rule, Down to Studio, Enter. Then each
// kind of editor of both pages, list box and edit box, with each key.
TEST_F(EnterInCellsWxTest, EnterInARuleCellEndsOnlyThatEdit)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [this](SchedulingRulesPSheet& sheet) {
            VenueRulesPPage& venues = sheet.GetVenuePage();
            EditListCtrl& venue_list = venues.GetList();
            ASSERT_EQ(venues.GetRuleCount(), 1);
            wxCommandEvent add(wxEVT_MENU, WxId(static_cast<unsigned>(ID_PAGE_NEW)));
            add.SetEventObject(&venues);
            venues.GetEventHandler()->ProcessEvent(add);
            ASSERT_EQ(venues.GetRuleCount(), 2);
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == venue_list.GetEditor(); }, kWaitMs))
                << "the new rule's venue cell opens with the focus";
            ASSERT_EQ(venue_list.GetEditColumn(), kOwnCol);
            ASSERT_NO_FATAL_FAILURE(PickWithKeys(venue_list, "Studio"));
            ASSERT_NO_FATAL_FAILURE(EndWithKey(venue_list, WXK_RETURN));
            ASSERT_NO_FATAL_FAILURE(ExpectOnlyTheEditEnded(sheet, &venues, venue_list, 1, kOwnCol, "Studio"));
            ExpectEventUnchanged();

            ASSERT_NO_FATAL_FAILURE(EditEachWithKeys(
                sheet, venue_list,
                {
                    // The stored rule's style value, a list box.
                    {0, kValueCol, "Rock", WXK_ESCAPE, "Jazz"},
                    {0, kValueCol, "Rock", WXK_RETURN, "Rock"},
                    {0, kValueCol, "Folk", WXK_NUMPAD_ENTER, "Folk"},
                    // The new rule's action, then its number, an edit box.
                    {1, kActionCol, "Limit participants", WXK_NUMPAD_ENTER, "Limit participants"},
                    {1, kValueCol, "12", WXK_RETURN, "12"},
                    {1, kValueCol, "99", WXK_ESCAPE, "12"},
                    {1, kOwnCol, "Hall", WXK_ESCAPE, "Studio"},
                },
                [this] { ExpectEventUnchanged(); }));

            DayRulesPPage& days = sheet.GetDayPage();
            ASSERT_TRUE(ShowPage(sheet, &days));
            EditListCtrl& day_list = days.GetList();
            ASSERT_EQ(day_list.GetItemText(0, kValueCol), "5");
            ASSERT_NO_FATAL_FAILURE(EditEachWithKeys(
                sheet, day_list,
                {
                    {0, kValueCol, "7", WXK_NUMPAD_ENTER, "7"},
                    {0, kValueCol, "8", WXK_ESCAPE, "7"},
                    {0, kActionCol, "Different groups", WXK_ESCAPE, "Limit participants"},
                    {0, kOwnCol, "Sun", WXK_ESCAPE, "Sat"},
                    {0, kOwnCol, "Sun", WXK_RETURN, "Sun"},
                },
                [this] { ExpectEventUnchanged(); }));
            PressInLoop(sheet, wxID_OK);
        });
    // OK takes what the keys chose.
    const SchedulingRules& rules = Doc().GetSchedulingRules();
    ASSERT_EQ(rules.GetNumVenueRules(), 2);
    const VenueRule& kept = rules.GetVenueRules()[0];
    EXPECT_EQ(kept.GetKind(), static_cast<UINT>(SchedRule::e_selected_styles));
    ASSERT_EQ(kept.GetStyles().GetCount(), 1);
    EXPECT_EQ(kept.GetStyles()[0], Doc().GetStyles()[Doc().GetStyles().FindByName("Folk")].GetKey());
    const VenueRule& added = rules.GetVenueRules()[1];
    EXPECT_EQ(added.GetVenueKey(), Doc().GetVenues()[Doc().GetVenues().FindByName("Studio")].GetKey());
    EXPECT_EQ(added.GetKind(), static_cast<UINT>(SchedRule::e_limit_participants));
    EXPECT_EQ(added.GetLimit().GetMax(), 12u);
    ASSERT_EQ(rules.GetNumDayRules(), 1);
    EXPECT_EQ(rules.GetDayRules()[0].GetLimit().GetMax(), 7u);
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The venue's styles and facilities, and the group's styles, facilities
// and members. A rename of a style or facility changes the event at once,
// as New and Delete there do; the members' roles wait for OK. Enter in a
// box that edits no cell is the sheet's: it presses OK.
TEST_F(EnterInCellsWxTest, EnterInAStyleFacilityOrMemberCellEndsOnlyThatEdit)
{
    RunVenueDetails("Hall", [this](VenuePSheet& sheet, VenueDetailsPPage& details) {
        ZelEditListCtrl& styles = details.GetList(StyleFacilityRules::e_styles);
        ZelEditListCtrl& facilities = details.GetList(StyleFacilityRules::e_facilities);
        const int i_jazz = styles.Find(1, "Jazz", -1);
        const int i_stage = facilities.Find(1, "Stage", -1);
        ASSERT_GE(i_jazz, 0);
        ASSERT_GE(i_stage, 0);
        ASSERT_NO_FATAL_FAILURE(EditWithKeys(sheet, styles, {i_jazz, 1, "Latin", WXK_ESCAPE, "Jazz"}));
        ExpectEventUnchanged();
        ASSERT_NO_FATAL_FAILURE(EditWithKeys(sheet, styles, {i_jazz, 1, "Latin", WXK_RETURN, "Latin"}));
        EXPECT_GE(Doc().GetStyles().FindByName("Latin"), 0) << "renamed at once";
        ASSERT_NO_FATAL_FAILURE(EditWithKeys(sheet, facilities, {i_stage, 1, "Tent", WXK_NUMPAD_ENTER, "Tent"}));
        EXPECT_GE(Doc().GetFacilities().FindByName("Tent"), 0) << "renamed at once";
        // No editor open: Enter in the name's box is OK.
        auto* p_name = Find<wxTextCtrl>(details, IDC_VENUE_NAME);
        ASSERT_NE(p_name, nullptr);
        p_name->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs));
        PressKey(WXK_RETURN);
        EXPECT_TRUE(WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs)) << "Enter presses OK";
    });
    EXPECT_GE(Doc().GetStyles().FindByName("Latin"), 0);
    EXPECT_LT(Doc().GetStyles().FindByName("Jazz"), 0);
    EXPECT_GE(Doc().GetFacilities().FindByName("Tent"), 0);
    NoteTheEvent();

    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>(
        [this] { Groups()->ChangeSelected(); },
        [&](GroupPSheet& sheet) {
            GroupStyleFacilityPPage& page = *sheet.GetStyleFacilityPage();
            ASSERT_TRUE(ShowPage(sheet, &page));
            ZelEditListCtrl& styles = page.GetList(StyleFacilityRules::e_styles);
            const int i_folk = styles.Find(1, "Folk", -1);
            ASSERT_GE(i_folk, 0);
            ASSERT_NO_FATAL_FAILURE(EditWithKeys(sheet, styles, {i_folk, 1, "Blues", WXK_NUMPAD_ENTER, "Blues"}));
            EXPECT_GE(Doc().GetStyles().FindByName("Blues"), 0) << "renamed at once";
            NoteTheEvent();

            GroupMembPPage& members = *sheet.GetMembersPage();
            ASSERT_TRUE(ShowPage(sheet, &members));
            ZelEditListCtrl& list = members.GetMembersList();
            const int i_ann = list.Find(GroupMembersRules::e_col_name, "Ann Maria Lee", -1);
            const int i_bob = list.Find(GroupMembersRules::e_col_name, "Bob Ray", -1);
            ASSERT_GE(i_ann, 0);
            ASSERT_GE(i_bob, 0);
            const int k_role = GroupMembersRules::e_col_role;
            const std::string s_annRole = list.GetItemText(i_ann, k_role);
            ASSERT_NO_FATAL_FAILURE(EditEachWithKeys(
                sheet, list,
                {
                    {i_bob, k_role, "Bass", WXK_RETURN, "Bass"},
                    {i_ann, k_role, "Alto", WXK_ESCAPE, s_annRole},
                    {i_ann, k_role, "Alto", WXK_NUMPAD_ENTER, "Alto"},
                },
                // The roles wait for OK.
                [this] { ExpectEventUnchanged(); }));
            PressInLoop(sheet, wxID_OK);
        });
    const Group& choir = Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir"));
    const auto role_of = [&](const char* p_name) {
        const LONG l_key = Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByName(p_name)).GetKey();
        for (int i = 0; i < choir.GetMembers().GetSize(); ++i) {
            if (choir.GetMembers()[i].lParticipantKey == l_key)
                return choir.GetMembers()[i].sRole;
        }
        return std::string("?");
    };
    EXPECT_EQ(role_of("Ann Maria Lee"), "Alto");
    EXPECT_EQ(role_of("Bob Ray"), "Bass");
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// Define event's custom days: the names are typed in place.
TEST_F(EnterInCellsWxTest, EnterInACustomDayCellEndsOnlyThatEdit)
{
    RunSheet<DefineEventPSheet>([this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
                                [this](DefineEventPSheet& sheet) {
                                    Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
                                    CustomDaysPPage* p_page = sheet.GetFirstPage().GetCustomPage();
                                    ASSERT_NE(p_page, nullptr);
                                    ASSERT_EQ(sheet.GetActivePage(), p_page);
                                    ZelEditListCtrl& list = *p_page->GetList();
                                    ASSERT_NO_FATAL_FAILURE(EditEachWithKeys(
                                        sheet, list,
                                        {
                                            {0, 1, "Saturday", WXK_RETURN, "Saturday"},
                                            {1, 1, "Sunday", WXK_ESCAPE, "Sun"},
                                            {1, 1, "Sunday", WXK_NUMPAD_ENTER, "Sunday"},
                                        },
                                        [this] { ExpectEventUnchanged(); }));
                                    // Finish is on the timeslots page.
                                    Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
                                    ASSERT_NE(sheet.GetActivePage(), p_page);
                                    PressInLoop(sheet, ZelSizingPropSheet::ID_WIZFINISH);
                                });
    const EventDefinition& def = Doc().GetEventDef();
    ASSERT_EQ(def.GetDaySel(), EventDefinition::eCustom);
    ASSERT_EQ(def.GetCustomDays().GetNumDays(), 2);
    EXPECT_EQ(def.GetCustomDays().GetDayName(0), "Saturday");
    EXPECT_EQ(def.GetCustomDays().GetDayName(1), "Sunday");
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The import wizard's column map: each column's field is picked from a
// list box.
TEST_F(EnterInCellsWxTest, EnterInAnImportFieldCellEndsOnlyThatEdit)
{
    ChooseToImport(SavePeopleFile());
    RunSheet<ZelImportWizard>([this] { Frame().RunCommand(ID_IMPORT_FILE); },
                              [this](ZelImportWizard& wizard) {
                                  Press(wizard, ZelSizingPropSheet::ID_WIZNEXT);
                                  auto* p_list =
                                      dynamic_cast<ZelEditListCtrl*>(wizard.FindWindow(WxId(ZelImportColMap::IDC_LIST)));
                                  ASSERT_NE(p_list, nullptr);
                                  ASSERT_NO_FATAL_FAILURE(EditEachWithKeys(
                                      wizard, *p_list,
                                      {
                                          {0, 1, "Name", WXK_RETURN, "Name"},
                                          {1, 1, "Email", WXK_ESCAPE, p_list->GetItemText(1, 1)},
                                          {1, 1, "Email", WXK_NUMPAD_ENTER, "Email"},
                                      },
                                      [this] { ExpectEventUnchanged(); }));
                                  PressInLoop(wizard, ZelSizingPropSheet::ID_WIZFINISH);
                              });
    const int i_cal = Doc().GetParticipants().FindByName("Cal Dunn");
    ASSERT_GE(i_cal, 0) << "the import ran on Finish";
    EXPECT_EQ(Doc().GetParticipants().GetAt(i_cal).GetEmail(), "cal@example.org");
    EXPECT_GE(Doc().GetParticipants().FindByName("Dee Frost"), 0);
}

} // namespace
