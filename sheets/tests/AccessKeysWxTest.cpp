// The editing sheets and Define event by the keyboard alone, with real key
// presses through the X server, in the program under a window manager:
// - on every page of every sheet (venue, group, participant, scheduling
//   rules, preferences) and of Define event along each road, each access
//   key is used once, the sheet's buttons included; Alt and a label's key
//   moves the focus to the control the label names (a list, tree or grid
//   then shows a current row), never typing into the field that had it;
//   Tab goes round every control of the page and leaves each control, a
//   timeslot grid included, in one press;
// - the Limits page's "Select:" tree (group, participant, preferences)
//   works from its key: Alt+S, Down selects "Event" and the limits come
//   alive;
// - Escape with the focus in a timeslot grid (Define event's timeslots,
//   the availability pages, the rules' grid) unselects its slots and
//   leaves the sheet or wizard open, its edits kept; with the focus
//   elsewhere Escape still cancels and leaves the event as it was.
//
// With ROTAVEX_KEYS_REPORT set, every page's keys are printed; with
// ROTAVEX_SHOW_SECONDS set, the windows stay on screen that long after Alt+S
// on the Limits page ("limits tree") and Down ("limits event"), after Alt+S
// on a new venue ("styles list") and after Escape in Define event's grid
// ("grid escape"), for screenshots (ROTAVEX_SHOW_ONLY picks one).
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "sheets/AvailPages.h"
#include "sheets/AvailRules.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupPSheet.h"
#include "sheets/LimitsPPageGroup.h"
#include "sheets/LimitsRules.h"
#include "sheets/ParticipantPSheet.h"
#include "sheets/ParticipantSheetPort.h"
#include "sheets/PrefPSheet.h"
#include "sheets/SchedRulesPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/TimeslotsPage.h"
#include "sheets/VenuePSheet.h"
#include "shell/frame/CommandIds.h"
#include "testsupport/ui/KeyboardWalk.h"
#include "testsupport/ui/RotavexAppEnvironment.h"

#include <string>
#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using keywalk::kWaitMs;
using programrun::PressKey;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// Every check of the page a sheet or wizard shows.
void WalkPage(ZelSizingPropSheet& sheet, const std::string& s_where)
{
    wxWindow* p_page = sheet.GetActivePage();
    ASSERT_NE(p_page, nullptr) << s_where;
    keywalk::WalkByKeys(sheet, *p_page, s_where);
}

std::string PageName(ZelSizingPropSheet& sheet) { return keywalk::Utf8(sheet.GetActivePage()->GetCaption()); }

void WalkEveryPage(EditingPSheet& sheet, const std::string& s_sheet, int& n_pages)
{
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        ShowPage(sheet, i);
        const std::string s_page = keywalk::Utf8(sheet.GetPage(i)->GetCaption());
        ASSERT_NO_FATAL_FAILURE(WalkPage(sheet, s_sheet + ", page '" + s_page + "'"));
        ++n_pages;
    }
}

// The program over the school event, each step waiting the keyboard walk's
// time at most; each sheet is active as it opens, as for a user who opened
// it, before its steps run.
class AccessKeysWxTest : public programrun::SchoolProgramTest {
protected:
    AccessKeysWxTest() : SchoolProgramTest("rvx-accesskeys", kWaitMs) {}

    // The sheet of the item in the pane's first row.
    void OpenFirst(ItemListView& view)
    {
        view.Click(-1, FALSE, FALSE);
        view.Click(0, FALSE, TRUE);
        view.ChangeSelected();
    }
};

TEST_F(AccessKeysWxTest, EveryPageOfEverySheetByTheKeyboard)
{
    int n_pages = 0;
    RunSheet<VenuePSheet>([this] { OpenFirst(*Venues()); },
                          [&](VenuePSheet& sheet) {
                              WalkEveryPage(sheet, "venue sheet", n_pages);
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    RunSheet<GroupPSheet>([this] { OpenFirst(*Groups()); },
                          [&](GroupPSheet& sheet) {
                              WalkEveryPage(sheet, "group sheet", n_pages);
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          WalkEveryPage(sheet, "participant sheet", n_pages);
                                          PressInLoop(sheet, wxID_CANCEL);
                                      });
    RunSheet<SchedulingRulesPSheet>([this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
                                    [&](SchedulingRulesPSheet& sheet) {
                                        WalkEveryPage(sheet, "scheduling rules", n_pages);
                                        PressInLoop(sheet, wxID_CANCEL);
                                    });
    RunSheet<PrefPSheet>([this] { Frame().RunCommand(EventDoc::ID_PREFERENCES); },
                         [&](PrefPSheet& sheet) {
                             WalkEveryPage(sheet, "preferences", n_pages);
                             PressInLoop(sheet, wxID_CANCEL);
                         });
    EXPECT_GE(n_pages, 20);
    ExpectEventUnchanged();
}

// The first page, each kind's day page, and the timeslots page.
TEST_F(AccessKeysWxTest, EveryPageOfDefineEventByTheKeyboard)
{
    int n_pages = 0;
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [&](DefineEventPSheet& sheet) {
            ASSERT_NO_FATAL_FAILURE(WalkPage(sheet, "Define event, first page"));
            ++n_pages;
            const int i_own = Find<wxRadioButton>(*sheet.GetActivePage(), IDC_KIND_CUSTOM)->GetValue()
                                  ? IDC_KIND_CUSTOM
                                  : Find<wxRadioButton>(*sheet.GetActivePage(), IDC_KIND_WEEK_DAYS)->GetValue()
                                        ? IDC_KIND_WEEK_DAYS
                                        : IDC_KIND_CALENDAR;
            for (const int i_kind : {IDC_KIND_CALENDAR, IDC_KIND_WEEK_DAYS, IDC_KIND_CUSTOM}) {
                if (i_kind == i_own)
                    continue;
                Choose(*sheet.GetActivePage(), i_kind);
                Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
                ASSERT_NO_FATAL_FAILURE(WalkPage(sheet, "Define event, " + PageName(sheet)));
                ++n_pages;
                Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
            }
            // The event's own days and its timeslots last.
            Choose(*sheet.GetActivePage(), i_own);
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            ASSERT_NO_FATAL_FAILURE(WalkPage(sheet, "Define event, " + PageName(sheet)));
            ++n_pages;
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            ASSERT_NE(dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage()), nullptr);
            ASSERT_NO_FATAL_FAILURE(WalkPage(sheet, "Define event, timeslots"));
            Tick(*sheet.GetActivePage(), IDC_TS_ADVANCED, true);
            ASSERT_NO_FATAL_FAILURE(WalkPage(sheet, "Define event, advanced timeslots"));
            n_pages += 2;
            PressInLoop(sheet, wxID_CANCEL);
        });
    EXPECT_EQ(n_pages, 6);
    ExpectEventUnchanged();
}

// The report's walk: Add venue, "Q" typed in Name, Alt+S, "Jazz2" typed:
// the name stays "Q", the keys after Alt+S go to the styles list.
TEST_F(AccessKeysWxTest, TextTypedAfterALabelsKeyGoesToItsListNotToTheFieldLeft)
{
    std::string s_name;
    RunSheet<VenuePSheet>([this] { Frame().RunCommand(ID_ADD_VENUE); },
                          [&](VenuePSheet& sheet) {
                              auto* p_name = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
                              ASSERT_NE(p_name, nullptr) << "the sheet opens in its Name field";
                              wxUIActionSimulator keys;
                              keys.Text("Q");
                              ASSERT_TRUE(WaitUntil([&] { return p_name->GetValue() == "Q"; }, kWaitMs));
                              keys.Char('s', wxMOD_ALT);
                              const auto f_inList = [] {
                                  return dynamic_cast<ZelListCtrl*>(wxWindow::FindFocus()) != nullptr;
                              };
                              ASSERT_TRUE(WaitUntil(f_inList, kWaitMs))
                                  << "Alt+S moves into the styles list";
                              ShowAWhile("styles list");
                              keys.Text("Jazz2");
                              // Back to Name by its key: what was typed
                              // before it has been delivered by then.
                              keys.Char('n', wxMOD_ALT);
                              ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs))
                                  << "Alt+N moves back to Name";
                              s_name = keywalk::Utf8(p_name->GetValue());
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    EXPECT_EQ(s_name, "Q");
    ExpectEventUnchanged();
}

// The availability label's key (Alt+I) goes to what the page shows under
// it: the grid while the page works with timeslots, the list of days once
// Alt+D chose whole days; the list then shows a current row.
TEST_F(AccessKeysWxTest, TheAvailabilityLabelReachesTheGridOrTheListOfDays)
{
    RunSheet<ParticipantChangePSheet>(
        [this] { OpenFirst(*Participants()); },
        [&](ParticipantChangePSheet& sheet) {
            wxWindow& page = sheet.GetAvailPage();
            ASSERT_TRUE(ShowPage(sheet, &page));
            wxWindow* p_grid = page.FindWindow(IDC_AVAIL_GRID);
            auto* p_list = Find<ZelListCtrl>(page, IDC_AVAIL_LIST);
            wxWindow* p_slots = page.FindWindow(IDC_AVAIL_TIMESLOTS);
            ASSERT_TRUE(p_grid != nullptr && p_list != nullptr && p_slots != nullptr);
            p_slots->SetFocus();
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_slots; }, kWaitMs));
            PressKey('i', wxMOD_ALT);
            EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_grid; }, kWaitMs)) << "Alt+I, the grid";
            PressKey('d', wxMOD_ALT);
            ASSERT_TRUE(WaitUntil([&] { return p_list->IsShownOnScreen(); }, kWaitMs)) << "Alt+D, whole days";
            PressKey('i', wxMOD_ALT);
            EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_list; }, kWaitMs))
                << "Alt+I, the list of days";
            ASSERT_GT(p_list->GetItemCount(), 0);
            EXPECT_GE(p_list->GetFocusItemIndex(), 0) << "the list shows a current row";
            PressInLoop(sheet, wxID_CANCEL);
        });
    ExpectEventUnchanged();
}

// Alt+S, Down on each Limits page: "Event" is selected and its limits can
// be set; the keys work from the start, nothing clicked first.
TEST_F(AccessKeysWxTest, TheLimitsTreeIsReachedAndSelectedByKeysAlone)
{
    const auto f_check = [](EditingPSheet& sheet, wxWindow* p_page, const char* p_what) {
        SCOPED_TRACE(p_what);
        ASSERT_TRUE(ShowPage(sheet, p_page));
        auto* p_tree = Find<ZelTreeCtrl>(*p_page, IDC_LIMITS_TREE);
        ASSERT_NE(p_tree, nullptr);
        ZelArray<HTREEITEM> a_selected;
        p_tree->GetAllSelections(a_selected);
        ASSERT_EQ(a_selected.GetSize(), 0) << "nothing selected at first";
        EXPECT_FALSE(p_page->FindWindow(IDC_LIMITS_NONE)->IsEnabled());
        // From another control of the page, so that the key moves the focus.
        wxWindow* p_venues = p_page->FindWindow(IDC_LIMITS_VENUE_CHECK);
        ASSERT_NE(p_venues, nullptr);
        p_venues->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_venues; }, kWaitMs));
        PressKey('s', wxMOD_ALT);
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_tree; }, kWaitMs)) << "Alt+S reaches the tree";
        EXPECT_TRUE(p_tree->GetFocusedItem().IsOk()) << "the tree shows a current row";
        ShowAWhile("limits tree");
        PressKey(WXK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return p_page->FindWindow(IDC_LIMITS_NONE)->IsEnabled(); }, kWaitMs))
            << "Down selects the first item and the limits come alive";
        p_tree->GetAllSelections(a_selected);
        ASSERT_EQ(a_selected.GetSize(), 1);
        EXPECT_EQ(p_tree->GetItemText1252(a_selected[0]), "Event");
        ShowAWhile("limits event");
        PressInLoop(sheet, wxID_CANCEL);
    };
    RunSheet<GroupPSheet>([this] { OpenFirst(*Groups()); },
                          [&](GroupPSheet& sheet) { f_check(sheet, sheet.GetLimitsPage(), "group"); });
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          f_check(sheet, &sheet.GetLimitsPage(), "participant");
                                      });
    RunSheet<PrefPSheet>([this] { Frame().RunCommand(EventDoc::ID_PREFERENCES); },
                         [&](PrefPSheet& sheet) {
                             wxWindow* p_limits = nullptr;
                             for (int i = 0; i < sheet.GetPageCount() && p_limits == nullptr; ++i)
                                 if (sheet.GetPage(i)->FindWindow(IDC_LIMITS_TREE) != nullptr)
                                     p_limits = sheet.GetPage(i);
                             ASSERT_NE(p_limits, nullptr);
                             f_check(sheet, p_limits, "preferences");
                         });
    ExpectEventUnchanged();
}

// ------------------------------------------------ Escape in a timeslot grid

// Escape in the grid, with every slot selected (Ctrl+A): they are
// unselected and the sheet stays open on its page.
void EscapeInTheGrid(ZelSizingPropSheet& sheet, ZelTimeslotCtrl& grid, const std::string& s_where)
{
    SCOPED_TRACE(s_where);
    wxWindow* p_page = sheet.GetActivePage();
    grid.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &grid; }, kWaitMs));
    if (grid.CountSlots() == 0) {
        // A grid of availability starts empty: Ctrl+N makes a slot.
        PressKey('N', wxMOD_CONTROL);
        ASSERT_TRUE(WaitUntil([&] { return grid.CountSlots() > 0; }, kWaitMs)) << "Ctrl+N adds a slot";
    }
    PressKey('A', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == grid.CountSlots(); }, kWaitMs)) << "Ctrl+A selects all";
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == 0; }, kWaitMs)) << "Escape unselects";
    Pump();
    EXPECT_TRUE(sheet.IsModal()) << "and leaves the sheet open";
    EXPECT_EQ(sheet.GetActivePage(), p_page);
    EXPECT_EQ(wxWindow::FindFocus(), &grid);
    // A second Escape, with nothing selected, is the grid's too: the
    // Ctrl+A after it still reaches the grid in the open sheet.
    PressKey(WXK_ESCAPE);
    PressKey('A', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == grid.CountSlots(); }, kWaitMs));
    EXPECT_TRUE(sheet.IsModal()) << "a second Escape leaves it open too";
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == 0; }, kWaitMs));
}

// Escape with the focus on another control ends the sheet.
void EscapeElsewhereEnds(ZelSizingPropSheet& sheet, wxWindow& other)
{
    ASSERT_TRUE(other.IsEnabled()) << keywalk::Describe(&other);
    other.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return keywalk::HoldsFocus(&other); }, kWaitMs));
    PressKey(WXK_ESCAPE);
    EXPECT_TRUE(WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs))
        << "Escape on " << keywalk::Describe(&other) << " cancels";
}

TEST_F(AccessKeysWxTest, EscapeInADefineEventGridUnselectsAndKeepsTheWizardAndItsEdits)
{
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [&](DefineEventPSheet& sheet) {
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            auto* p_page = dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage());
            ASSERT_NE(p_page, nullptr);
            Tick(*p_page, IDC_TS_ADVANCED, true);
            ZelTimeslotCtrl& grid = *p_page->GetGrid();
            ASSERT_NO_FATAL_FAILURE(EscapeInTheGrid(sheet, grid, "Define event's timeslots"));
            // The report's walk: a slot selected and deleted, then Escape:
            // the wizard stays, the slot stays deleted.
            const int n_slots = grid.CountSlots();
            PressKey(WXK_SPACE);
            ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == 1; }, kWaitMs)) << "Space selects";
            PressKey(WXK_DELETE);
            ASSERT_TRUE(WaitUntil([&] { return grid.CountSlots() == n_slots - 1; }, kWaitMs)) << "Delete deletes";
            PressKey(WXK_ESCAPE);
            PressKey('A', wxMOD_CONTROL);
            ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == grid.CountSlots(); }, kWaitMs))
                << "the keys after Escape still reach the grid";
            EXPECT_TRUE(sheet.IsModal()) << "Escape leaves the wizard open";
            EXPECT_EQ(grid.CountSlots(), n_slots - 1) << "the deletion is kept";
            ShowAWhile("grid escape");
            PressKey(WXK_ESCAPE);
            ASSERT_TRUE(WaitUntil([&] { return grid.CountSelected() == 0; }, kWaitMs));
            ASSERT_NO_FATAL_FAILURE(EscapeElsewhereEnds(sheet, *p_page->FindWindow(IDC_TS_DAYS)));
        });
    ExpectEventUnchanged();
}

TEST_F(AccessKeysWxTest, EscapeInAnAvailabilityGridUnselectsAndKeepsTheSheet)
{
    RunSheet<GroupPSheet>([this] { OpenFirst(*Groups()); },
                          [&](GroupPSheet& sheet) {
                              ASSERT_TRUE(ShowPage(sheet, sheet.GetAvailPage()));
                              auto* p_grid = Find<ZelTimeslotCtrl>(*sheet.GetAvailPage(), IDC_AVAIL_GRID);
                              ASSERT_NE(p_grid, nullptr);
                              ASSERT_NO_FATAL_FAILURE(EscapeInTheGrid(sheet, *p_grid, "group availability"));
                              ASSERT_NO_FATAL_FAILURE(EscapeElsewhereEnds(
                                  sheet, *sheet.GetAvailPage()->FindWindow(IDC_AVAIL_TIMESLOTS)));
                          });
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          ASSERT_TRUE(ShowPage(sheet, &sheet.GetAvailPage()));
                                          auto* p_grid = Find<ZelTimeslotCtrl>(sheet.GetAvailPage(), IDC_AVAIL_GRID);
                                          ASSERT_NE(p_grid, nullptr);
                                          ASSERT_NO_FATAL_FAILURE(
                                              EscapeInTheGrid(sheet, *p_grid, "participant availability"));
                                          ASSERT_NO_FATAL_FAILURE(EscapeElsewhereEnds(
                                              sheet, *sheet.GetAvailPage().FindWindow(IDC_AVAIL_TIMESLOTS)));
                                      });
    ExpectEventUnchanged();
}

TEST_F(AccessKeysWxTest, EscapeInTheRulesGridUnselectsAndKeepsTheSheet)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [&](SchedulingRulesPSheet& sheet) {
            VenueRulesPPage& page = sheet.GetVenuePage();
            ASSERT_TRUE(ShowPage(sheet, &page));
            auto* p_grid = Find<ZelTimeslotCtrl>(page, IDC_RULES_GRID);
            ASSERT_NE(p_grid, nullptr);
            ASSERT_NO_FATAL_FAILURE(EscapeInTheGrid(sheet, *p_grid, "venue rules"));
            // The rule's times are the grid's selection: while a change of
            // them waits for Apply or Discard, the rules list is disabled;
            // the rule's Apply button has the keyboard instead.
            ASSERT_NO_FATAL_FAILURE(EscapeElsewhereEnds(sheet, *page.FindWindow(IDC_RULES_APPLY)));
        });
    ExpectEventUnchanged();
}

} // namespace
