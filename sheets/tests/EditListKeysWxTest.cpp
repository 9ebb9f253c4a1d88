// Every editable cell of every in-place editing list reached, opened and
// given a value by keys alone, with real key presses through the X server
// in the program under a window manager: the rules pages' venue or day,
// action and value; the venue's and the group's styles and facilities; the
// group's members' roles; Define event's custom days; the import wizard's
// column map. The list is reached by its label's access key or by Tab, a
// row by Home and Down, a cell by Left and Right, and Enter or F2 opens
// it; Tab in an editor takes its value and opens the next cell of the row
// (Shift+Tab the one before), and past the last the focus goes on from the
// list. What the keys stored is read back from the saved event.
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "shell/frame/CommandIds.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/StyleFacilityRules.h"
#include "sheets/VenuePSheet.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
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

std::string Describe(const wxWindow* p_window)
{
    if (p_window == nullptr)
        return "nothing";
    return wxString(p_window->GetClassInfo()->GetClassName()).utf8_string() + " #" + std::to_string(p_window->GetId());
}

// The focus is in the list itself, no editor open.
bool InList(const ZelEditListCtrl& list) { return !list.IsEditing() && wxWindow::FindFocus() == &list; }

// Alt and the list label's key: the list has the focus.
void ReachByLabel(ZelEditListCtrl& list, char c_key)
{
    PressKey(c_key, wxMOD_ALT);
    ASSERT_TRUE(WaitUntil([&] { return InList(list); }, kWaitMs))
        << "Alt+" << c_key << " reaches the list, not " << Describe(wxWindow::FindFocus());
}

// Tab, as often as it takes, until the list has the focus.
void ReachByTab(ZelEditListCtrl& list)
{
    for (int n = 0; n < 30 && !InList(list); ++n) {
        wxWindow* p_before = wxWindow::FindFocus();
        PressKey(WXK_TAB);
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() != p_before; }, kWaitMs))
            << "Tab moves the focus on from " << Describe(p_before);
    }
    ASSERT_TRUE(InList(list)) << "Tab reaches the list";
}

// Home, then Down until the focused row is i_row.
void KeyToRow(ZelEditListCtrl& list, int i_row)
{
    ASSERT_TRUE(InList(list));
    PressKey(WXK_HOME);
    ASSERT_TRUE(WaitUntil([&] { return list.GetFocusItemIndex() == 0; }, kWaitMs)) << "Home, the first row";
    for (int i = 1; i <= i_row; ++i) {
        PressKey(WXK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return list.GetFocusItemIndex() == i; }, kWaitMs)) << "Down to row " << i;
    }
}

// Down until the focused row holds the text in the column.
void KeyToRowHolding(ZelEditListCtrl& list, int i_col, const std::string& s_text)
{
    const int i_row = list.Find(i_col, s_text, -1);
    ASSERT_GE(i_row, 0) << s_text;
    ASSERT_NO_FATAL_FAILURE(KeyToRow(list, i_row));
}

// Left or Right: the current cell moves to the column.
void MoveToCell(ZelEditListCtrl& list, int i_key, int i_col)
{
    PressKey(i_key);
    ASSERT_TRUE(WaitUntil([&] { return list.GetCurrentColumn() == i_col; }, kWaitMs))
        << (i_key == WXK_LEFT ? "Left" : "Right") << " makes column " << i_col << " current, not "
        << list.GetCurrentColumn();
}

// Waits until the cell's editor is open with the focus.
void ExpectEditorOn(ZelEditListCtrl& list, int i_row, int i_col, const std::string& s_after)
{
    const auto f_open = [&] {
        return list.IsEditing() && list.GetEditRow() == i_row && list.GetEditColumn() == i_col
               && wxWindow::FindFocus() == list.GetEditor();
    };
    ASSERT_TRUE(WaitUntil(f_open, kWaitMs))
        << s_after << " opens row " << i_row << " column " << i_col << "; open: "
        << (list.IsEditing() ? std::to_string(list.GetEditRow()) + "/" + std::to_string(list.GetEditColumn())
                             : std::string("none"))
        << ", focus on " << Describe(wxWindow::FindFocus());
}

// The key (Enter or F2) on the list opens the current cell of the focused
// row.
void OpenWith(ZelEditListCtrl& list, int i_key, int i_row, int i_col)
{
    ASSERT_TRUE(InList(list));
    PressKey(i_key);
    ASSERT_NO_FATAL_FAILURE(ExpectEditorOn(list, i_row, i_col, i_key == WXK_F2 ? "F2" : "Enter"));
}

// Puts the value into the open editor: picked with the arrows in a list
// box, typed in an edit box.
void PutIn(ZelEditListCtrl& list, const std::string& s_value)
{
    if (dynamic_cast<wxListBox*>(list.GetEditor()) != nullptr)
        ASSERT_NO_FATAL_FAILURE(PickWithKeys(list, s_value));
    else
        ASSERT_NO_FATAL_FAILURE(TypeWithKeys(list, s_value));
}

// Enter or Escape in the editor: the edit ends, the list keeps the focus.
void EndWith(ZelEditListCtrl& list, int i_key)
{
    PressKey(i_key);
    ASSERT_TRUE(WaitUntil([&] { return InList(list); }, kWaitMs))
        << (i_key == WXK_ESCAPE ? "Escape" : "Enter") << " ends the edit only, focus on "
        << Describe(wxWindow::FindFocus());
}

// Tab (b_back: Shift+Tab) in the editor: the next (or previous) cell of
// the row opens.
void TabToCell(ZelEditListCtrl& list, bool b_back, int i_row, int i_col)
{
    PressKey(WXK_TAB, b_back ? wxMOD_SHIFT : wxMOD_NONE);
    ASSERT_NO_FATAL_FAILURE(ExpectEditorOn(list, i_row, i_col, b_back ? "Shift+Tab" : "Tab"));
}

// Tab (b_back: Shift+Tab) in the editor of the last (first) cell: the edit
// ends and the focus goes on from the list to another control of the
// window, which stays open.
void TabOutOfList(wxDialog& sheet, ZelEditListCtrl& list, bool b_back)
{
    PressKey(WXK_TAB, b_back ? wxMOD_SHIFT : wxMOD_NONE);
    const auto f_left = [&] {
        wxWindow* p_focus = wxWindow::FindFocus();
        return !list.IsEditing() && p_focus != nullptr && p_focus != &list && wxGetTopLevelParent(p_focus) == &sheet;
    };
    ASSERT_TRUE(WaitUntil(f_left, kWaitMs)) << (b_back ? "Shift+Tab" : "Tab") << " leaves the list; focus on "
                                            << Describe(wxWindow::FindFocus());
    ASSERT_TRUE(sheet.IsModal()) << "the window stays open";
}

// The event saved to a file of the test's folder and read back into
// loaded.
void SaveAndRead(EventDoc& doc, const std::filesystem::path& fs_file, EventDoc& loaded)
{
    ASSERT_TRUE(doc.OnSaveDocument(fs_file.string()));
    std::ifstream in(fs_file, std::ios::binary);
    loaded.ReadEventFile(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

LONG KeyOfStyle(const EventDoc& doc, const char* p_name)
{
    const int i = doc.GetStyles().FindByName(p_name);
    return i < 0 ? -1 : doc.GetStyles()[i].GetKey();
}

LONG KeyOfVenue(const EventDoc& doc, const char* p_name)
{
    const int i = doc.GetVenues().FindByName(p_name);
    return i < 0 ? -1 : doc.GetVenues()[i].GetKey();
}

using EditListKeysWxTest = SchoolProgramTest;

// The report's walk (Alt+R, Home, Enter, Escape, Right, Enter), then every
// cell of both rules pages: an existing rule's cells chosen with Left and
// Right and opened with Enter or F2, Shift+Tab back through its cells and
// out of the list; a new rule (Ctrl+N opens its own cell) given its venue
// or day, action and value with Tab from cell to cell and out of the list.
TEST_F(EditListKeysWxTest, EveryRuleCellIsReachedOpenedAndStoredByKeys)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [this](SchedulingRulesPSheet& sheet) {
            VenueRulesPPage& venues = sheet.GetVenuePage();
            ASSERT_EQ(sheet.GetActivePage(), &venues);
            EditListCtrl& list = venues.GetList();
            ASSERT_EQ(venues.GetRuleCount(), 1);
            ASSERT_NO_FATAL_FAILURE(ReachByLabel(list, 'r'));
            ASSERT_NO_FATAL_FAILURE(KeyToRow(list, 0));
            EXPECT_EQ(list.GetCurrentColumn(), kOwnCol) << "the first cell is current at first";
            ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_RETURN, 0, kOwnCol));
            ASSERT_NO_FATAL_FAILURE(EndWith(list, WXK_ESCAPE));
            ASSERT_NO_FATAL_FAILURE(MoveToCell(list, WXK_RIGHT, kActionCol));
            ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_RETURN, 0, kActionCol));
            ASSERT_NO_FATAL_FAILURE(EndWith(list, WXK_ESCAPE));
            EXPECT_EQ(list.GetItemText(0, kActionCol), "Selected styles") << "Escape drops the edit";
            ASSERT_NO_FATAL_FAILURE(MoveToCell(list, WXK_RIGHT, kValueCol));
            ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_F2, 0, kValueCol));
            ASSERT_NO_FATAL_FAILURE(PutIn(list, "Rock"));
            ASSERT_NO_FATAL_FAILURE(EndWith(list, WXK_RETURN));
            EXPECT_EQ(list.GetItemText(0, kValueCol), "Rock");
            // Right on the last cell leaves it current; Enter opens it.
            PressKey(WXK_RIGHT);
            ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_RETURN, 0, kValueCol));
            ASSERT_NO_FATAL_FAILURE(TabToCell(list, true, 0, kActionCol));
            EXPECT_EQ(list.GetItemText(0, kValueCol), "Rock") << "the value kept as Tab took it";
            ASSERT_NO_FATAL_FAILURE(TabToCell(list, true, 0, kOwnCol));
            ASSERT_NO_FATAL_FAILURE(PutIn(list, "Hall"));
            ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, list, true));
            EXPECT_EQ(list.GetItemText(0, kOwnCol), "Hall") << "Shift+Tab takes the value";
            EXPECT_EQ(sheet.GetActivePage(), &venues);

            // A new rule, its cells by Tab.
            ASSERT_NO_FATAL_FAILURE(ReachByLabel(list, 'r'));
            PressKey('N', wxMOD_CONTROL);
            ASSERT_NO_FATAL_FAILURE(ExpectEditorOn(list, 1, kOwnCol, "Ctrl+N"));
            ASSERT_NO_FATAL_FAILURE(PutIn(list, "Studio"));
            ASSERT_NO_FATAL_FAILURE(TabToCell(list, false, 1, kActionCol));
            ASSERT_NO_FATAL_FAILURE(PutIn(list, "Limit participants"));
            ASSERT_NO_FATAL_FAILURE(TabToCell(list, false, 1, kValueCol));
            ASSERT_NE(dynamic_cast<wxTextCtrl*>(list.GetEditor()), nullptr) << "a limit is typed";
            ASSERT_NO_FATAL_FAILURE(PutIn(list, "12"));
            ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, list, false));
            EXPECT_EQ(list.GetItemText(1, kOwnCol), "Studio");
            EXPECT_EQ(list.GetItemText(1, kActionCol), "Limit participants");
            EXPECT_EQ(list.GetItemText(1, kValueCol), "12");
            ExpectEventUnchanged();

            DayRulesPPage& days = sheet.GetDayPage();
            ASSERT_TRUE(ShowPage(sheet, &days));
            EditListCtrl& day_list = days.GetList();
            ASSERT_NO_FATAL_FAILURE(ReachByLabel(day_list, 'r'));
            ASSERT_NO_FATAL_FAILURE(KeyToRow(day_list, 0));
            ASSERT_NO_FATAL_FAILURE(MoveToCell(day_list, WXK_RIGHT, kActionCol));
            ASSERT_NO_FATAL_FAILURE(MoveToCell(day_list, WXK_RIGHT, kValueCol));
            ASSERT_NO_FATAL_FAILURE(OpenWith(day_list, WXK_RETURN, 0, kValueCol));
            ASSERT_NO_FATAL_FAILURE(PutIn(day_list, "7"));
            ASSERT_NO_FATAL_FAILURE(EndWith(day_list, WXK_RETURN));
            ASSERT_NO_FATAL_FAILURE(MoveToCell(day_list, WXK_LEFT, kActionCol));
            ASSERT_NO_FATAL_FAILURE(MoveToCell(day_list, WXK_LEFT, kOwnCol));
            ASSERT_NO_FATAL_FAILURE(OpenWith(day_list, WXK_F2, 0, kOwnCol));
            ASSERT_NO_FATAL_FAILURE(EndWith(day_list, WXK_ESCAPE));
            EXPECT_EQ(day_list.GetItemText(0, kOwnCol), "Sat");
            PressKey('N', wxMOD_CONTROL);
            ASSERT_NO_FATAL_FAILURE(ExpectEditorOn(day_list, 1, kOwnCol, "Ctrl+N"));
            ASSERT_NO_FATAL_FAILURE(PutIn(day_list, "Sun"));
            ASSERT_NO_FATAL_FAILURE(TabToCell(day_list, false, 1, kActionCol));
            ASSERT_NO_FATAL_FAILURE(PutIn(day_list, "Selected styles"));
            ASSERT_NO_FATAL_FAILURE(TabToCell(day_list, false, 1, kValueCol));
            ASSERT_NE(dynamic_cast<wxListBox*>(day_list.GetEditor()), nullptr) << "a style is picked";
            ASSERT_NO_FATAL_FAILURE(PutIn(day_list, "Folk"));
            ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, day_list, false));
            EXPECT_EQ(day_list.GetItemText(1, kValueCol), "Folk");
            ExpectEventUnchanged();
            ASSERT_TRUE(ClickToEnd(sheet, wxID_OK));
        });
    EXPECT_TRUE(Boxes.Boxes().empty());

    EventDoc saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(Doc(), fsFolder / "saved.eve", saved));
    const SchedulingRules& rules = saved.GetSchedulingRules();
    ASSERT_EQ(rules.GetNumVenueRules(), 2);
    const VenueRule& kept = rules.GetVenueRules()[0];
    EXPECT_EQ(kept.GetVenueKey(), KeyOfVenue(saved, "Hall"));
    EXPECT_EQ(kept.GetKind(), static_cast<UINT>(SchedRule::e_selected_styles));
    ASSERT_EQ(kept.GetStyles().GetCount(), 1);
    EXPECT_EQ(kept.GetStyles()[0], KeyOfStyle(saved, "Rock"));
    const VenueRule& added = rules.GetVenueRules()[1];
    EXPECT_EQ(added.GetVenueKey(), KeyOfVenue(saved, "Studio"));
    EXPECT_EQ(added.GetKind(), static_cast<UINT>(SchedRule::e_limit_participants));
    EXPECT_EQ(added.GetLimit().GetMax(), 12u);

    ASSERT_EQ(rules.GetNumDayRules(), 2);
    const DayDefBase& def = saved.GetEventDef().GetDayDef();
    const auto day_name = [&](const DayRule& rule) {
        const int i_day = rule.GetDayId() < 0 ? -1 : def.FindDayId(rule.GetDayId());
        return i_day < 0 ? std::string("?") : def.GetDayName(i_day);
    };
    EXPECT_EQ(day_name(rules.GetDayRules()[0]), "Sat");
    EXPECT_EQ(rules.GetDayRules()[0].GetKind(), static_cast<UINT>(SchedRule::e_limit_participants));
    EXPECT_EQ(rules.GetDayRules()[0].GetLimit().GetMax(), 7u);
    const DayRule& new_day = rules.GetDayRules()[1];
    EXPECT_EQ(day_name(new_day), "Sun");
    EXPECT_EQ(new_day.GetKind(), static_cast<UINT>(SchedRule::e_selected_styles));
    ASSERT_EQ(new_day.GetStyles().GetCount(), 1);
    EXPECT_EQ(new_day.GetStyles()[0], KeyOfStyle(saved, "Folk"));
}

// Lists with one editable cell a row: the venue's styles and facilities
// (a rename changes the event at once), the group's styles and its
// members' roles (kept at OK). Left and Right have no other cell to go to;
// Enter and F2 open the one there is, Tab takes it and leaves the list.
TEST_F(EditListKeysWxTest, EveryStyleFacilityAndRoleCellIsReachedOpenedAndStoredByKeys)
{
    RunVenueDetails("Hall", [this](VenuePSheet& sheet, VenueDetailsPPage& details) {
        ZelEditListCtrl& styles = details.GetList(StyleFacilityRules::e_styles);
        ZelEditListCtrl& facilities = details.GetList(StyleFacilityRules::e_facilities);
        ASSERT_NO_FATAL_FAILURE(ReachByLabel(styles, 's'));
        ASSERT_NO_FATAL_FAILURE(KeyToRowHolding(styles, 1, "Jazz"));
        const int i_jazz = styles.GetFocusItemIndex();
        PressKey(WXK_RIGHT);
        ASSERT_NO_FATAL_FAILURE(OpenWith(styles, WXK_RETURN, i_jazz, 1));
        ASSERT_NO_FATAL_FAILURE(PutIn(styles, "Latin"));
        ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, styles, false));
        EXPECT_GE(Doc().GetStyles().FindByName("Latin"), 0) << "renamed at once";

        ASSERT_NO_FATAL_FAILURE(ReachByLabel(facilities, 'f'));
        ASSERT_NO_FATAL_FAILURE(KeyToRowHolding(facilities, 1, "Stage"));
        const int i_stage = facilities.GetFocusItemIndex();
        PressKey(WXK_LEFT);
        ASSERT_NO_FATAL_FAILURE(OpenWith(facilities, WXK_F2, i_stage, 1));
        ASSERT_NO_FATAL_FAILURE(PutIn(facilities, "Tent"));
        ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, facilities, true));
        EXPECT_GE(Doc().GetFacilities().FindByName("Tent"), 0) << "renamed at once";
        ASSERT_TRUE(ClickToEnd(sheet, wxID_OK));
    });
    NoteTheEvent();

    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); }, [this](GroupPSheet& sheet) {
        GroupStyleFacilityPPage& page = *sheet.GetStyleFacilityPage();
        ASSERT_TRUE(ShowPage(sheet, &page));
        ZelEditListCtrl& styles = page.GetList(StyleFacilityRules::e_styles);
        ASSERT_NO_FATAL_FAILURE(ReachByLabel(styles, 's'));
        ASSERT_NO_FATAL_FAILURE(KeyToRowHolding(styles, 1, "Folk"));
        const int i_folk = styles.GetFocusItemIndex();
        ASSERT_NO_FATAL_FAILURE(OpenWith(styles, WXK_F2, i_folk, 1));
        ASSERT_NO_FATAL_FAILURE(PutIn(styles, "Blues"));
        ASSERT_NO_FATAL_FAILURE(EndWith(styles, WXK_RETURN));
        EXPECT_GE(Doc().GetStyles().FindByName("Blues"), 0) << "renamed at once";
        NoteTheEvent();

        GroupMembPPage& members = *sheet.GetMembersPage();
        ASSERT_TRUE(ShowPage(sheet, &members));
        ZelEditListCtrl& list = members.GetMembersList();
        const int k_role = GroupMembersRules::e_col_role;
        ASSERT_NO_FATAL_FAILURE(ReachByLabel(list, 'm'));
        ASSERT_NO_FATAL_FAILURE(KeyToRowHolding(list, GroupMembersRules::e_col_name, "Bob Ray"));
        const int i_bob = list.GetFocusItemIndex();
        PressKey(WXK_RIGHT);
        ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_RETURN, i_bob, k_role));
        ASSERT_NO_FATAL_FAILURE(PutIn(list, "Bass"));
        ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, list, false));
        EXPECT_EQ(list.GetItemText(i_bob, k_role), "Bass");

        ASSERT_NO_FATAL_FAILURE(ReachByLabel(list, 'm'));
        ASSERT_NO_FATAL_FAILURE(KeyToRowHolding(list, GroupMembersRules::e_col_name, "Ann Maria Lee"));
        const int i_ann = list.GetFocusItemIndex();
        ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_F2, i_ann, k_role));
        ASSERT_NO_FATAL_FAILURE(PutIn(list, "Alto"));
        ASSERT_NO_FATAL_FAILURE(EndWith(list, WXK_RETURN));
        EXPECT_EQ(list.GetItemText(i_ann, k_role), "Alto");
        // The roles wait for OK.
        ExpectEventUnchanged();
        ASSERT_TRUE(ClickToEnd(sheet, wxID_OK));
    });
    EXPECT_TRUE(Boxes.Boxes().empty());

    EventDoc saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(Doc(), fsFolder / "saved.eve", saved));
    EXPECT_GE(saved.GetStyles().FindByName("Latin"), 0);
    EXPECT_GE(saved.GetStyles().FindByName("Blues"), 0);
    EXPECT_LT(saved.GetStyles().FindByName("Jazz"), 0);
    EXPECT_LT(saved.GetStyles().FindByName("Folk"), 0);
    EXPECT_GE(saved.GetFacilities().FindByName("Tent"), 0);
    EXPECT_LT(saved.GetFacilities().FindByName("Stage"), 0);
    const Group& choir = saved.GetGroups().GetAt(saved.GetGroups().FindByName("Choir"));
    const auto role_of = [&](const char* p_name) {
        const LONG l_key = saved.GetParticipants().GetAt(saved.GetParticipants().FindByName(p_name)).GetKey();
        for (int i = 0; i < choir.GetMembers().GetSize(); ++i) {
            if (choir.GetMembers()[i].lParticipantKey == l_key)
                return choir.GetMembers()[i].sRole;
        }
        return std::string("?");
    };
    EXPECT_EQ(role_of("Ann Maria Lee"), "Alto");
    EXPECT_EQ(role_of("Bob Ray"), "Bass");
}

// Define event's custom days, reached by Tab: each day's name typed in; a
// name refused by its check keeps Tab from going on.
TEST_F(EditListKeysWxTest, EveryCustomDayCellIsReachedOpenedAndStoredByKeys)
{
    RunSheet<DefineEventPSheet>([this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
                                [this](DefineEventPSheet& sheet) {
                                    CustomDaysPPage* p_page = sheet.GetFirstPage().GetCustomPage();
                                    ASSERT_NE(p_page, nullptr);
                                    ClickOn(*sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
                                    ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == p_page; }, kWaitMs))
                                        << "Next shows the custom days";
                                    ZelEditListCtrl& list = *p_page->GetList();
                                    ASSERT_NO_FATAL_FAILURE(ReachByTab(list));
                                    ASSERT_NO_FATAL_FAILURE(KeyToRow(list, 0));
                                    ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_RETURN, 0, 1));
                                    ASSERT_NO_FATAL_FAILURE(PutIn(list, "Saturday"));
                                    ASSERT_NO_FATAL_FAILURE(TabOutOfList(sheet, list, false));
                                    ASSERT_NO_FATAL_FAILURE(ReachByTab(list));
                                    ASSERT_NO_FATAL_FAILURE(KeyToRow(list, 1));
                                    ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_F2, 1, 1));
                                    {
                                        // A name the other day has: Tab
                                        // is refused as Enter would be,
                                        // with one message, and the page
                                        // opens the same cell again.
                                        ShownBoxes shown;
                                        EnterOnEachBox answer;
                                        ASSERT_NO_FATAL_FAILURE(PutIn(list, "Saturday"));
                                        PressKey(WXK_TAB);
                                        ASSERT_TRUE(WaitUntil(
                                            [&] { return shown.vTexts.size() == 1 && ShownMessageBox() == nullptr; },
                                            kWaitMs))
                                            << "one message";
                                        EXPECT_NE(shown.vTexts[0].find("already used"), std::string::npos)
                                            << shown.vTexts[0];
                                        ASSERT_NO_FATAL_FAILURE(ExpectEditorOn(list, 1, 1, "the refused Tab"));
                                        EXPECT_EQ(list.GetItemText(1, 1), "Sun");
                                        EXPECT_EQ(shown.vTexts.size(), 1u);
                                    }
                                    ASSERT_NO_FATAL_FAILURE(PutIn(list, "Sunday"));
                                    ASSERT_NO_FATAL_FAILURE(EndWith(list, WXK_RETURN));
                                    EXPECT_EQ(list.GetItemText(0, 1), "Saturday");
                                    EXPECT_EQ(list.GetItemText(1, 1), "Sunday");
                                    ExpectEventUnchanged();
                                    // Finish is on the timeslots page.
                                    ClickOn(*sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
                                    ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_page; }, kWaitMs));
                                    ASSERT_TRUE(ClickToEnd(sheet, ZelSizingPropSheet::ID_WIZFINISH));
                                });
    EXPECT_TRUE(Boxes.Boxes().empty());
    EventDoc saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(Doc(), fsFolder / "saved.eve", saved));
    const EventDefinition& def = saved.GetEventDef();
    ASSERT_EQ(def.GetDaySel(), EventDefinition::eCustom);
    ASSERT_EQ(def.GetCustomDays().GetNumDays(), 2);
    EXPECT_EQ(def.GetCustomDays().GetDayName(0), "Saturday");
    EXPECT_EQ(def.GetCustomDays().GetDayName(1), "Sunday");
}

// The import wizard's column map, reached by Tab: each column's field
// picked from its list box.
TEST_F(EditListKeysWxTest, EveryImportFieldCellIsReachedOpenedAndStoredByKeys)
{
    ChooseToImport(SavePeopleFile());
    RunSheet<ZelImportWizard>([this] { Frame().RunCommand(ID_IMPORT_FILE); }, [this](ZelImportWizard& wizard) {
        wxWindow* p_first = wizard.GetActivePage();
        ClickOn(*wizard.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
        ASSERT_TRUE(WaitUntil([&] { return wizard.GetActivePage() != p_first; }, kWaitMs)) << "Next, the column map";
        auto* p_list = dynamic_cast<ZelEditListCtrl*>(wizard.FindWindow(WxId(ZelImportColMap::IDC_LIST)));
        ASSERT_NE(p_list, nullptr);
        ZelEditListCtrl& list = *p_list;
        ASSERT_NO_FATAL_FAILURE(ReachByTab(list));
        ASSERT_NO_FATAL_FAILURE(KeyToRow(list, 0));
        ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_RETURN, 0, 1));
        ASSERT_NO_FATAL_FAILURE(PutIn(list, "Name"));
        ASSERT_NO_FATAL_FAILURE(TabOutOfList(wizard, list, false));
        ASSERT_NO_FATAL_FAILURE(ReachByTab(list));
        ASSERT_NO_FATAL_FAILURE(KeyToRow(list, 1));
        ASSERT_NO_FATAL_FAILURE(OpenWith(list, WXK_F2, 1, 1));
        ASSERT_NO_FATAL_FAILURE(PutIn(list, "Email"));
        ASSERT_NO_FATAL_FAILURE(EndWith(list, WXK_RETURN));
        EXPECT_EQ(list.GetItemText(0, 1), "Name");
        EXPECT_EQ(list.GetItemText(1, 1), "Email");
        ExpectEventUnchanged();
        ASSERT_TRUE(ClickToEnd(wizard, ZelSizingPropSheet::ID_WIZFINISH));
    });
    EventDoc saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(Doc(), fsFolder / "saved.eve", saved));
    const int i_cal = saved.GetParticipants().FindByName("Cal Dunn");
    ASSERT_GE(i_cal, 0) << "the import ran on Finish";
    EXPECT_EQ(saved.GetParticipants().GetAt(i_cal).GetEmail(), "cal@example.org");
    EXPECT_GE(saved.GetParticipants().FindByName("Dee Frost"), 0);
}

} // namespace
