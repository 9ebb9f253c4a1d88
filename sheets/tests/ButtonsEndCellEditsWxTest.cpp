// A sheet's or wizard's own button pressed while a cell's in-place editor is
// still open, with real clicks and key presses through the X server, in the
// program under a window manager. OK, Apply, Back, Next and Finish, clicked
// or by their access keys, first end the edit as Enter would (the value goes
// into the cell, or a value the list refuses keeps the sheet on that cell
// with its message) and then act once, on what the user saw: one click on
// OK closes the sheet with the edit stored; a wizard's buttons match the
// step it shows. Cancel and the window's close key drop the edit as Escape
// would, and leave the event byte for byte. The rules page's own tools
// (New, Move) take the edit first too.
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/SchedRulesRules.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/VenuePSheet.h"
#include "shell/editing/PageToolBarRules.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/FrameRules.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <memory>
#include <wx/toolbar.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;
using namespace celledits;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// The rules pages' columns: the rule's own venue or day, its action and its
// value.
constexpr int kOwnCol = 2;
constexpr int kValueCol = 4;

// How a button is pressed.
enum class Press { okClick, applyClick, applyKey, cancelClick, closeKey };

const char* PressName(Press e_press)
{
    switch (e_press) {
    case Press::okClick: return "a click on OK";
    case Press::applyClick: return "a click on Apply";
    case Press::applyKey: return "Alt+A";
    case Press::cancelClick: return "a click on Cancel";
    case Press::closeKey: return "Alt+F4";
    }
    return "?";
}

// The text a rule's cell shows, read from the event's stored rules.
std::string StoredRuleText(const EventDoc& doc, bool b_dayRule, int i_row, int i_col)
{
    std::unique_ptr<SchedRulesCore> p_core;
    if (b_dayRule)
        p_core = std::make_unique<DayRulesCore>(&doc);
    else
        p_core = std::make_unique<VenueRulesCore>(&doc);
    p_core->LoadRules(doc.GetSchedulingRules());
    if (i_row < 0 || i_row >= p_core->GetRuleCount())
        return "(no rule " + std::to_string(i_row) + ")";
    return p_core->DisplayText(i_row, p_core->Headings()[static_cast<std::size_t>(i_col)]);
}

// Whether the wizard's buttons are Back, Next and Finish as given.
::testing::AssertionResult WizardButtons(wxWindow& wizard, bool b_back, bool b_next, bool b_finish)
{
    const bool a_now[3] = {wizard.FindWindow(ZelSizingPropSheet::ID_WIZBACK)->IsEnabled(),
                           wizard.FindWindow(ZelSizingPropSheet::ID_WIZNEXT)->IsEnabled(),
                           wizard.FindWindow(ZelSizingPropSheet::ID_WIZFINISH)->IsEnabled()};
    if (a_now[0] == b_back && a_now[1] == b_next && a_now[2] == b_finish)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "Back, Next, Finish enabled: " << a_now[0] << a_now[1] << a_now[2];
}

using ButtonsEndCellEditsWxTest = SchoolProgramTest;

// The scheduling rules, each shape in a sheet of its own: a list box and
// an edit box of both pages, the new rule of the report, each button.
TEST_F(ButtonsEndCellEditsWxTest, TheRulesSheetsButtonsTakeOrDropTheOpenCellEdit)
{
    struct Shape {
        bool bDays;
        // -1: a new rule (Ctrl+N opens its own cell's list box).
        int iRow;
        int iCol;
        std::string sValue;
        Press ePress;
    };
    const Shape a_shapes[] = {
        {false, -1, kOwnCol, "Studio", Press::okClick},
        {true, 0, kValueCol, "7", Press::okClick},
        {false, 0, kValueCol, "Rock", Press::applyKey},
        {true, 0, kOwnCol, "Sun", Press::applyClick},
        {false, 0, kValueCol, "Folk", Press::cancelClick},
        {true, 0, kValueCol, "9", Press::closeKey},
        {false, 0, kOwnCol, "Studio", Press::cancelClick},
    };
    for (const Shape& shape : a_shapes) {
        const bool b_new = shape.iRow < 0;
        const bool b_takes = shape.ePress != Press::cancelClick && shape.ePress != Press::closeKey;
        SCOPED_TRACE(std::string(PressName(shape.ePress)) + " with " + shape.sValue + " in "
                     + (shape.bDays ? "a day rule" : "a venue rule"));
        const SchedulingRules& stored = Doc().GetSchedulingRules();
        const int n_rules = shape.bDays ? stored.GetNumDayRules() : stored.GetNumVenueRules();
        const int i_row = b_new ? n_rules : shape.iRow;
        const std::string s_before = StoredRuleText(Doc(), shape.bDays, i_row, shape.iCol);
        NoteTheEvent();
        bool b_endedOnce = false;
        RunSheet<SchedulingRulesPSheet>(
            [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
            [&](SchedulingRulesPSheet& sheet) {
                SchedRulesPPage& page = shape.bDays ? static_cast<SchedRulesPPage&>(sheet.GetDayPage())
                                                    : static_cast<SchedRulesPPage&>(sheet.GetVenuePage());
                ASSERT_TRUE(ShowPage(sheet, &page));
                EditListCtrl& list = page.GetList();
                if (b_new) {
                    list.SetFocus();
                    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }, kWaitMs));
                    PressKey('N', wxMOD_CONTROL);
                    ASSERT_TRUE(WaitUntil([&] { return list.IsEditing() && wxWindow::FindFocus() == list.GetEditor(); },
                                          kWaitMs))
                        << "Ctrl+N opens the new rule's cell";
                    ASSERT_EQ(list.GetEditColumn(), shape.iCol);
                    ASSERT_NO_FATAL_FAILURE(PickWithKeys(list, shape.sValue));
                } else {
                    ASSERT_NO_FATAL_FAILURE(EnterValue(list, shape.iRow, shape.iCol, shape.sValue));
                }
                switch (shape.ePress) {
                case Press::okClick: ClickOn(*sheet.FindWindow(wxID_OK)); break;
                case Press::applyClick: ClickOn(*sheet.FindWindow(IDC_SHEET_APPLY_NOW)); break;
                case Press::applyKey: PressKey('A', wxMOD_ALT); break;
                case Press::cancelClick: ClickOn(*sheet.FindWindow(wxID_CANCEL)); break;
                case Press::closeKey: PressKey(WXK_F4, wxMOD_ALT); break;
                }
                if (shape.ePress == Press::applyClick || shape.ePress == Press::applyKey) {
                    // Apply stores the rules and keeps the sheet open on
                    // them, the edit ended.
                    ASSERT_TRUE(WaitUntil([&] { return sheet.GetAppliedCount() == 1; }, kWaitMs))
                        << "one press applies";
                    EXPECT_TRUE(sheet.IsModal());
                    EXPECT_FALSE(list.IsEditing());
                    EXPECT_EQ(list.GetItemText(i_row, shape.iCol), shape.sValue);
                    EXPECT_EQ(StoredRuleText(Doc(), shape.bDays, i_row, shape.iCol), shape.sValue);
                    ClickOn(*sheet.FindWindow(wxID_CANCEL));
                }
                b_endedOnce = WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs);
            });
        EXPECT_TRUE(b_endedOnce) << "one press ends the sheet";
        if (b_takes) {
            EXPECT_EQ(StoredRuleText(Doc(), shape.bDays, i_row, shape.iCol), shape.sValue);
            const SchedulingRules& now = Doc().GetSchedulingRules();
            EXPECT_EQ(shape.bDays ? now.GetNumDayRules() : now.GetNumVenueRules(), n_rules + (b_new ? 1 : 0));
        } else {
            EXPECT_EQ(StoredRuleText(Doc(), shape.bDays, i_row, shape.iCol), s_before);
            ExpectEventUnchanged();
        }
    }
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// A click on a tool of the page's toolbar, through the X server. The bar
// holds its tools side by side, each as wide as the others.
void ClickOnTool(ExPropertyPage& page, int i_owner, int i_command)
{
    for (const auto& def : page.GetToolBars()) {
        if (def.iOwnerId != i_owner)
            continue;
        wxToolBar& bar = *def.pToolBar;
        const int i_pos = bar.GetToolPos(WxId(static_cast<UINT>(i_command)));
        ASSERT_NE(i_pos, wxNOT_FOUND) << i_command;
        const wxRect rc = bar.GetScreenRect();
        const int n_tools = static_cast<int>(bar.GetToolsCount());
        wxUIActionSimulator sim;
        sim.MouseMove(rc.GetPosition() + wxPoint(rc.width * (2 * i_pos + 1) / (2 * n_tools), rc.height / 2));
        sim.MouseClick();
        return;
    }
    ADD_FAILURE() << "no toolbar for " << i_owner;
}

// The rules page's own tools clicked while a cell is edited take the edit
// first, as the sheet's buttons do: New keeps the value typed into the rule
// before it, Move up keeps the day picked for the new rule and moves it.
TEST_F(ButtonsEndCellEditsWxTest, TheRulesToolsTakeTheOpenCellEditFirst)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [&](SchedulingRulesPSheet& sheet) {
            SchedRulesPPage& page = sheet.GetDayPage();
            ASSERT_TRUE(ShowPage(sheet, &page));
            EditListCtrl& list = page.GetList();
            ASSERT_EQ(list.GetItemCount(), 1);
            ASSERT_NO_FATAL_FAILURE(EnterValue(list, 0, kValueCol, "7"));
            ClickOnTool(page, IDC_RULES_LIST, ID_PAGE_NEW);
            ASSERT_TRUE(WaitUntil([&] { return list.IsEditing() && list.GetEditRow() == 1; }, kWaitMs))
                << "New opens the new rule's cell";
            EXPECT_EQ(list.GetItemText(0, kValueCol), "7") << "the value typed before New";
            ASSERT_NO_FATAL_FAILURE(PickWithKeys(list, "Sun"));
            ClickOnTool(page, IDC_RULES_LIST, ID_PAGE_MOVE_UP);
            ASSERT_TRUE(WaitUntil([&] { return list.GetItemText(0, kOwnCol) == "Sun"; }, kWaitMs))
                << "Move up moves the new rule with its day";
            EXPECT_FALSE(list.IsEditing());
            EXPECT_EQ(list.GetItemText(1, kValueCol), "7");
            EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
        });
    ASSERT_EQ(Doc().GetSchedulingRules().GetNumDayRules(), 2);
    EXPECT_EQ(StoredRuleText(Doc(), true, 0, kOwnCol), "Sun");
    EXPECT_EQ(StoredRuleText(Doc(), true, 1, kValueCol), "7");
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The group sheet's styles and members, and the venue sheet's facilities:
// one click on OK ends the edit and the sheet, Alt+A applies it and keeps
// the sheet; Cancel drops the rename that Enter would have made at once.
TEST_F(ButtonsEndCellEditsWxTest, OneClickOnOkStoresTheStyleOrRoleBeingTyped)
{
    const auto role_of = [this](const char* p_participant) {
        const Group& choir = Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir"));
        const LONG l_key =
            Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByName(p_participant)).GetKey();
        for (int i = 0; i < choir.GetMembers().GetSize(); ++i) {
            if (choir.GetMembers()[i].lParticipantKey == l_key)
                return choir.GetMembers()[i].sRole;
        }
        return std::string("?");
    };
    const LONG l_choir = Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey();
    for (const bool b_members : {false, true}) {
        SCOPED_TRACE(b_members ? "a member's role" : "a style's name");
        SelectOnly(*Groups(), l_choir);
        bool b_endedOnce = false;
        RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                              [&](GroupPSheet& sheet) {
                                  ZelEditListCtrl* p_list = nullptr;
                                  int i_row = -1;
                                  int i_col = 1;
                                  if (b_members) {
                                      ASSERT_TRUE(ShowPage(sheet, sheet.GetMembersPage()));
                                      p_list = &sheet.GetMembersPage()->GetMembersList();
                                      i_col = GroupMembersRules::e_col_role;
                                      i_row = p_list->Find(GroupMembersRules::e_col_name, "Bob Ray", -1);
                                  } else {
                                      ASSERT_TRUE(ShowPage(sheet, sheet.GetStyleFacilityPage()));
                                      p_list = &sheet.GetStyleFacilityPage()->GetList(StyleFacilityRules::e_styles);
                                      i_row = p_list->Find(1, "Folk", -1);
                                  }
                                  ASSERT_GE(i_row, 0);
                                  ASSERT_NO_FATAL_FAILURE(
                                      EnterValue(*p_list, i_row, i_col, b_members ? "Bass" : "Blues"));
                                  if (b_members) {
                                      // Apply by its key first: the role is
                                      // stored, the sheet stays.
                                      PressKey('A', wxMOD_ALT);
                                      ASSERT_TRUE(WaitUntil([&] { return sheet.GetAppliedCount() == 1; }, kWaitMs))
                                          << "one press applies";
                                      EXPECT_FALSE(p_list->IsEditing());
                                      EXPECT_EQ(role_of("Bob Ray"), "Bass");
                                      EXPECT_TRUE(sheet.IsModal());
                                      ASSERT_NO_FATAL_FAILURE(EnterValue(*p_list, i_row, i_col, "Tenor"));
                                  }
                                  b_endedOnce = ClickToEnd(sheet, wxID_OK);
                              });
        EXPECT_TRUE(b_endedOnce) << "one click on OK ends the sheet";
        if (b_members)
            EXPECT_EQ(role_of("Bob Ray"), "Tenor");
        else
            EXPECT_GE(Doc().GetStyles().FindByName("Blues"), 0);
    }

    NoteTheEvent();
    RunVenueDetails("Hall", [&](VenuePSheet& sheet, VenueDetailsPPage& details) {
        ZelEditListCtrl& facilities = details.GetList(StyleFacilityRules::e_facilities);
        const int i_stage = facilities.Find(1, "Stage", -1);
        ASSERT_GE(i_stage, 0);
        ASSERT_NO_FATAL_FAILURE(EnterValue(facilities, i_stage, 1, "Tent"));
        EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
    });
    EXPECT_LT(Doc().GetFacilities().FindByName("Tent"), 0) << "Cancel drops the rename";
    ExpectEventUnchanged();
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// Define event's custom days: Next and Back take the name being typed and
// lead to the pages they name; an empty new day is refused with its message
// and the wizard stays on it.
TEST_F(ButtonsEndCellEditsWxTest, DefineEventsNextAndBackTakeTheDayBeingNamed)
{
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [&](DefineEventPSheet& sheet) {
            wxWindow& back = *sheet.FindWindow(ZelSizingPropSheet::ID_WIZBACK);
            wxWindow& next = *sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT);
            ClickOn(next);
            CustomDaysPPage* p_page = sheet.GetFirstPage().GetCustomPage();
            ASSERT_NE(p_page, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == p_page; }, kWaitMs));
            ZelEditListCtrl& list = *p_page->GetList();
            const auto day_names = [&sheet] {
                const CustomDays& days = sheet.GetWorkingDef().GetCustomDays();
                std::vector<std::string> v_names;
                for (int i = 0; i < days.GetNumDays(); ++i)
                    v_names.push_back(days.GetDayName(i));
                return v_names;
            };

            // Next, clicked, takes the name and goes on.
            ASSERT_NO_FATAL_FAILURE(EnterValue(list, 0, 1, "Saturday"));
            ClickOn(next);
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_page; }, kWaitMs)) << "Next goes on";
            EXPECT_EQ(day_names(), (std::vector<std::string>{"Saturday", "Sun"}));
            ClickOn(back);
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == p_page; }, kWaitMs));
            EXPECT_TRUE(WizardButtons(sheet, true, true, false));

            // Back, by its access key, takes it and goes back.
            ASSERT_NO_FATAL_FAILURE(EnterValue(list, 1, 1, "Sunday"));
            PressKey('B', wxMOD_ALT);
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == &sheet.GetFirstPage(); }, kWaitMs))
                << "Back goes back";
            EXPECT_EQ(day_names(), (std::vector<std::string>{"Saturday", "Sunday"}));
            PressKey('N', wxMOD_ALT);
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == p_page; }, kWaitMs)) << "Next comes back";
            EXPECT_EQ(list.GetItemText(0, 1), "Saturday");
            EXPECT_EQ(list.GetItemText(1, 1), "Sunday");

            // A new day left empty: Next is refused with the list's
            // message (the toolkit's box, answered with Enter), the wizard
            // stays on the day, named again.
            {
                ShownBoxes boxes;
                EnterOnEachBox answers;
                list.SetFocus();
                ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }, kWaitMs));
                PressKey('N', wxMOD_CONTROL);
                ASSERT_TRUE(WaitUntil([&] { return list.IsEditing() && list.GetEditRow() == 2; }, kWaitMs));
                ClickOn(next);
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        return boxes.vTexts.size() == 1u && ShownMessageBox() == nullptr && list.IsEditing()
                            && list.GetEditRow() == 2 && wxWindow::FindFocus() == list.GetEditor();
                    },
                    kWaitMs))
                    << "the new day is named again";
                EXPECT_EQ(boxes.vTexts[0], "You must enter a value.");
                xinput::Settle();
                EXPECT_EQ(sheet.GetActivePage(), p_page) << "Next did nothing else";
                EXPECT_EQ(boxes.vTexts.size(), 1u);
            }
            PressKey(WXK_ESCAPE);
            ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs));
            EXPECT_EQ(list.GetItemCount(), 2) << "Escape takes the new day away";

            ClickOn(next);
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_page; }, kWaitMs));
            EXPECT_TRUE(ClickToEnd(sheet, ZelSizingPropSheet::ID_WIZFINISH));
        });
    const CustomDays& days = Doc().GetEventDef().GetCustomDays();
    ASSERT_EQ(days.GetNumDays(), 2);
    EXPECT_EQ(days.GetDayName(0), "Saturday");
    EXPECT_EQ(days.GetDayName(1), "Sunday");
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The import wizard's column map: Back with a field's list box open goes
// back to the first step with that step's buttons, and Next returns to the
// map as the user left it; Finish imports with what the user sees. A field
// that, once taken, leaves nothing mapped keeps Finish from acting; Cancel
// imports nothing.
TEST_F(ButtonsEndCellEditsWxTest, TheImportWizardsButtonsMatchTheStepAfterAFieldIsPicked)
{
    const fs::path fs_file = SavePeopleFile();
    // The file chosen for each of the two imports.
    for (int i = 0; i < 2; ++i)
        ChooseToImport(fs_file);
    const auto col_map = [](ZelImportWizard& wizard) {
        return dynamic_cast<ZelEditListCtrl*>(wizard.FindWindow(WxId(ZelImportColMap::IDC_LIST)));
    };

    // Nothing imported: a field taken back to "(do not import)" as Finish
    // is clicked, then Cancel.
    NoteTheEvent();
    RunSheet<ZelImportWizard>([this] { Frame().RunCommand(ID_IMPORT_FILE); },
                              [&](ZelImportWizard& wizard) {
                                  ClickOn(*wizard.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
                                  ZelEditListCtrl* p_list = col_map(wizard);
                                  ASSERT_NE(p_list, nullptr);
                                  ASSERT_TRUE(WaitUntil(
                                      [&] {
                                          return wizard.GetActivePage() == p_list->GetParent()
                                              && p_list->IsShownOnScreen();
                                      },
                                      kWaitMs));
                                  ASSERT_NO_FATAL_FAILURE(EnterValue(*p_list, 0, 1, "Name"));
                                  PressKey(WXK_RETURN);
                                  ASSERT_TRUE(WaitUntil([&] { return !p_list->IsEditing(); }, kWaitMs));
                                  ASSERT_TRUE(WizardButtons(wizard, true, false, true));
                                  ASSERT_NO_FATAL_FAILURE(EnterValue(*p_list, 0, 1, "(do not import)"));
                                  ClickOn(*wizard.FindWindow(ZelSizingPropSheet::ID_WIZFINISH));
                                  ASSERT_TRUE(WaitUntil([&] { return !p_list->IsEditing(); }, kWaitMs));
                                  xinput::Settle();
                                  EXPECT_TRUE(wizard.IsModal()) << "Finish, disabled by the field taken, did nothing";
                                  EXPECT_TRUE(WizardButtons(wizard, true, false, false));
                                  ASSERT_NO_FATAL_FAILURE(EnterValue(*p_list, 1, 1, "Email"));
                                  EXPECT_TRUE(ClickToEnd(wizard, wxID_CANCEL));
                              });
    EXPECT_LT(Doc().GetParticipants().FindByName("Cal Dunn"), 0);
    ExpectEventUnchanged();

    // The report's walk: a field picked, then Back.
    RunSheet<ZelImportWizard>(
        [this] { Frame().RunCommand(ID_IMPORT_FILE); },
        [&](ZelImportWizard& wizard) {
            wxWindow& back = *wizard.FindWindow(ZelSizingPropSheet::ID_WIZBACK);
            ClickOn(*wizard.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
            ZelEditListCtrl* p_list = col_map(wizard);
            ASSERT_NE(p_list, nullptr);
            wxWindow* p_map = p_list->GetParent();
            ASSERT_TRUE(
                WaitUntil([&] { return wizard.GetActivePage() == p_map && p_list->IsShownOnScreen(); }, kWaitMs));
            ASSERT_NO_FATAL_FAILURE(EnterValue(*p_list, 1, 1, "Email"));
            ClickOn(back);
            ASSERT_TRUE(WaitUntil([&] { return wizard.GetActivePage() != p_map; }, kWaitMs)) << "Back goes back";
            xinput::Settle();
            EXPECT_TRUE(WizardButtons(wizard, false, true, false)) << "the first step's buttons";
            PressKey('N', wxMOD_ALT);
            ASSERT_TRUE(WaitUntil([&] { return wizard.GetActivePage() == p_map; }, kWaitMs)) << "Next comes back";
            EXPECT_EQ(p_list->GetItemText(1, 1), "Email");
            EXPECT_TRUE(WizardButtons(wizard, true, false, true)) << "the map's buttons";
            ASSERT_NO_FATAL_FAILURE(EnterValue(*p_list, 0, 1, "Name"));
            EXPECT_TRUE(ClickToEnd(wizard, ZelSizingPropSheet::ID_WIZFINISH));
        });
    const int i_cal = Doc().GetParticipants().FindByName("Cal Dunn");
    ASSERT_GE(i_cal, 0) << "Finish imported with the fields shown";
    EXPECT_EQ(Doc().GetParticipants().GetAt(i_cal).GetEmail(), "cal@example.org");
    EXPECT_GE(Doc().GetParticipants().FindByName("Dee Frost"), 0);
    EXPECT_TRUE(Boxes.Boxes().empty());
}

} // namespace
