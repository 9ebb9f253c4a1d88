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
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/SchedRule.h"
#include "app/InstallSheets.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/VenuePSheet.h"
#include "shell/editing/PageToolBarRules.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/FrameRules.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/GroupView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueView.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;
using testevent::EventBuilder;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// The rules pages' columns: the rule's own venue or day, its action and its
// value.
constexpr int kOwnCol = 2;
constexpr int kActionCol = 3;
constexpr int kValueCol = 4;

// Each step waits for what it set going this long at most: only a stuck
// run reaches it, however busy the machine.
constexpr int kWaitMs = 20000;

// A key pressed and let go through the X server, to whichever window has
// the focus.
void PressKey(int i_key)
{
    wxUIActionSimulator sim;
    sim.Char(i_key);
}

// The sheet is the window the keys go to. Without a window manager the X
// server gives the keys to the window under the pointer.
void MakeActive(wxTopLevelWindow& sheet)
{
    Pump();
    wxUIActionSimulator sim;
    sim.MouseMove(sheet.GetScreenRect().GetTopLeft() + wxPoint(sheet.GetSize().x / 2, 4));
    sheet.Raise();
    ASSERT_TRUE(WaitUntil([&] { return sheet.IsActive(); }, kWaitMs)) << "the sheet takes the keyboard";
}

// Opens the cell's editor as the user does and waits for it to hold the
// focus.
void OpenEditor(ZelEditListCtrl& list, int i_row, int i_col)
{
    list.SetFocus();
    list.BeginEdit(i_row, i_col);
    ASSERT_TRUE(list.IsEditing()) << "row " << i_row << " column " << i_col << " opens an editor";
    const auto f_focused = [&] { return list.GetEditor() != nullptr && wxWindow::FindFocus() == list.GetEditor(); };
    ASSERT_TRUE(WaitUntil(f_focused, kWaitMs))
        << "the editor of row " << i_row << " column " << i_col << " takes the focus";
}

// Moves the open list box's selection to the entry with the arrow keys.
void PickWithKeys(ZelEditListCtrl& list, const std::string& s_entry)
{
    auto* p_box = wxDynamicCast(list.GetEditor(), wxListBox);
    ASSERT_NE(p_box, nullptr) << "a list box is open";
    const int i_to = p_box->FindString(wxString::FromUTF8(s_entry), true);
    ASSERT_NE(i_to, wxNOT_FOUND) << s_entry;
    for (int n = 0; n < 20 && p_box->GetSelection() != i_to; ++n) {
        const int i_from = p_box->GetSelection();
        PressKey(i_from != wxNOT_FOUND && i_from > i_to ? WXK_UP : WXK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return list.GetEditor() == p_box && p_box->GetSelection() != i_from; }, kWaitMs))
            << "the arrow key moves the selection towards " << s_entry
            << (list.GetEditor() == p_box ? "" : ": the list box closed");
    }
    ASSERT_EQ(p_box->GetSelection(), i_to);
}

// Types over the open edit box's text.
void TypeWithKeys(ZelEditListCtrl& list, const std::string& s_text)
{
    auto* p_edit = wxDynamicCast(list.GetEditor(), wxTextCtrl);
    ASSERT_NE(p_edit, nullptr) << "an edit box is open";
    p_edit->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(s_text.c_str());
    const auto f_typed = [&] { return list.GetEditor() == p_edit && p_edit->GetValue().utf8_string() == s_text; };
    ASSERT_TRUE(WaitUntil(f_typed, kWaitMs))
        << "typed " << s_text;
}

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
    ASSERT_NO_FATAL_FAILURE(OpenEditor(list, keys.iRow, keys.iCol));
    if (wxDynamicCast(list.GetEditor(), wxListBox) != nullptr)
        ASSERT_NO_FATAL_FAILURE(PickWithKeys(list, keys.sInput));
    else
        ASSERT_NO_FATAL_FAILURE(TypeWithKeys(list, keys.sInput));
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

class EnterInCellsWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fsFolder = MakeTestFolder("rvx-enterincells");
        {
            EventBuilder event;
            event.Name("Summer school")
                .Days({"Sat", "Sun"})
                .Slots(-1, {"09:00-10:00", "10:00-11:00"})
                .TwentyFourHour()
                .Style("Folk")
                .Style("Jazz")
                .Style("Rock")
                .Facility("Piano")
                .Facility("Stage")
                .Venue("Hall", {"Jazz"}, {"Piano"})
                .Venue("Annex")
                .Venue("Studio")
                .Participant("Ann Lee")
                .Participant("Bob Ray")
                .Group("Choir")
                .Group("Band")
                .Member("Choir", "Ann Lee")
                .Member("Choir", "Bob Ray")
                .Member("Band", "Bob Ray")
                .Timetable()
                .Place(0, "Hall", "09:00", "Choir", false)
                .Place(1, "Annex", "09:00", "Band", true)
                .VenueRule("Annex", SchedRule::e_selected_styles, {"Sat 09:00-10:00"},
                           [&event](VenueRule& rule) { rule.GetStyles().Add(event.StyleKey("Jazz")); })
                .DayRule(0, SchedRule::e_limit_participants, {"Hall 10:00-11:00"},
                         [](DayRule& rule) { rule.GetLimit() = SchedLim(SchedLim::e_range, 0, 0, 5); });
            EventDoc& doc = event.Doc();
            const LONG l_role = doc.AddParticipantRole("Leader");
            testevent::GiveEveryField(event.GetGroup("Choir"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                      testevent::KeysInReverseNameOrder(doc.GetFacilities()));
            testevent::GiveEveryField(event.GetParticipant("Ann Lee"), l_role);
            ASSERT_TRUE(doc.OnSaveDocument((fsFolder / "school.eve").string()));
        }
        ConfigureProgramSettings(fsFolder);
        ASSERT_TRUE(RegisterVenueView());
        ASSERT_TRUE(RegisterGroupView());
        ASSERT_TRUE(RegisterParticipantView());
        ASSERT_TRUE(TheApp()->StartUp((fsFolder / "school.eve").string()));
        TheApp()->GetMainFrame()->SetSize(1200, 800);
        // The program's window has the keyboard before a sheet opens over
        // it, as for a user, who starts from it: a late activation of the
        // window would take the focus from the sheet's open editor.
        ASSERT_NO_FATAL_FAILURE(MakeActive(Frame()));
        ASSERT_FALSE(Doc().IsModified());
        NoteTheEvent();
    }
    void TearDown() override { EndProgramRun({kVenueView, kGroupView, kParticipantView}, fsFolder); }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    VenueView* Venues() { return dynamic_cast<VenueView*>(Frame().GetPaneView(0, 0)); }
    GroupView* Groups() { return dynamic_cast<GroupView*>(Frame().GetPaneView(1, 0)); }
    // The event as it stands, saved, and whether it is modified: what a
    // step that changes nothing must leave.
    void NoteTheEvent()
    {
        vBefore = Doc().WriteEventFile();
        bModifiedBefore = Doc().IsModified();
    }
    // The event is as noted, timetable and all.
    void ExpectEventUnchanged()
    {
        EXPECT_EQ(Doc().IsModified(), bModifiedBefore);
        EXPECT_TRUE(Doc().WriteEventFile() == vBefore) << "the saved event is unchanged";
    }
    // Selects the item's row alone, as a click would.
    static void SelectOnly(ItemListView& view, LONG l_key)
    {
        const int i_row = view.GetList().FindItemData(l_key);
        ASSERT_GE(i_row, 0) << "no row for key " << l_key;
        view.Click(-1, FALSE, FALSE);
        view.Click(i_row, FALSE, TRUE);
        Pump();
    }
    // Runs the sheet of type S that f_open opens, with f_steps in its loop,
    // and waits until it has ended.
    template <class S>
    void RunSheet(const std::function<void()>& f_open, const std::function<void(S&)>& f_steps)
    {
        bool b_ran = false;
        WhenShownPainted<S>([&](S& sheet) {
            b_ran = true;
            f_steps(sheet);
        });
        f_open();
        ASSERT_TRUE(WaitUntil([&] { return b_ran && FindModal<S>() == nullptr; }, kWaitMs)) << "the sheet ends";
        Pump();
    }

    ScriptedMessageBox Boxes;
    // The saved event does not hold the time it was saved at.
    ScriptedClock Clock{CHighTime(2026, 12, 12, 9, 0, 0)};
    ScriptedFileDialogs Files;
    fs::path fsFolder;
    std::vector<std::uint8_t> vBefore;
    bool bModifiedBefore = false;
};

// The report's own walk first: New rule, Down to Studio, Enter. Then each
// kind of editor of both pages, list box and edit box, with each key.
TEST_F(EnterInCellsWxTest, EnterInARuleCellEndsOnlyThatEdit)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [this](SchedulingRulesPSheet& sheet) {
            ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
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
    SelectOnly(*Venues(), Doc().GetVenues()[Doc().GetVenues().FindByName("Hall")].GetKey());
    RunSheet<VenuePSheet>([this] { Venues()->ChangeSelected(); },
                          [this](VenuePSheet& sheet) {
                              ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
                              VenueDetailsPPage& details = sheet.GetDetailsPage();
                              ASSERT_TRUE(ShowPage(sheet, &details));
                              ZelEditListCtrl& styles = details.GetList(StyleFacilityRules::e_styles);
                              ZelEditListCtrl& facilities = details.GetList(StyleFacilityRules::e_facilities);
                              const int i_jazz = styles.Find(1, "Jazz", -1);
                              const int i_stage = facilities.Find(1, "Stage", -1);
                              ASSERT_GE(i_jazz, 0);
                              ASSERT_GE(i_stage, 0);
                              ASSERT_NO_FATAL_FAILURE(
                                  EditWithKeys(sheet, styles, {i_jazz, 1, "Latin", WXK_ESCAPE, "Jazz"}));
                              ExpectEventUnchanged();
                              ASSERT_NO_FATAL_FAILURE(
                                  EditWithKeys(sheet, styles, {i_jazz, 1, "Latin", WXK_RETURN, "Latin"}));
                              EXPECT_GE(Doc().GetStyles().FindByName("Latin"), 0) << "renamed at once";
                              ASSERT_NO_FATAL_FAILURE(EditWithKeys(
                                  sheet, facilities, {i_stage, 1, "Tent", WXK_NUMPAD_ENTER, "Tent"}));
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
            ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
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
                                    ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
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
    const fs::path fs_file = fsFolder / "people.csv";
    std::ofstream(fs_file, std::ios::binary) << "Name,Email,Town\r\n"
                                                "Cal Dunn,cal@example.org,Oslo\r\n"
                                                "Dee Frost,dee@example.org,Bergen\r\n";
    Files.AnswerWith([&](FileDialogRequest& request) {
        request.Click(IDC_IMPORT_PARTICIPANTS);
        request.sPath = fs_file.string();
        return TRUE;
    });
    RunSheet<ZelImportWizard>([this] { Frame().RunCommand(ID_IMPORT_FILE); },
                              [this](ZelImportWizard& wizard) {
                                  ASSERT_NO_FATAL_FAILURE(MakeActive(wizard));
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
