// The pages of every editing sheet reached by keys alone, with real key
// presses through the X server, in the program under a window manager:
// Ctrl+PgDn and Ctrl+Tab show the next page, Ctrl+PgUp and Ctrl+Shift+Tab
// the one before (round from the last to the first), from a list, a tree,
// a grid, a text and a button of each sheet (venue, group, participant,
// scheduling rules, preferences), the keys the controls use themselves
// included; a page change by key is a page change as by a click (an open
// cell edit is taken first, a page that will not be left keeps the tab);
// Tab from a page's controls reaches the tab strip; a new participant or
// group without a name stays on its Details page at each page key, its
// message shown by the toolkit and answered by Enter, and once named keeps
// what is typed on its other pages; and Escape ends each sheet from every
// page the page keys reach.
//
// With ROTAVEX_KEYS_REPORT set, the cases walked are printed as a table;
// with ROTAVEX_SHOW_SECONDS set, the group sheet stays up that long with
// the keyboard on its tab strip ("tab strip").
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "shell/frame/CommandIds.h"
#include "framework/ui/WxIds.h"
#include "sheets/DayPages.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/LimitsPPageGroup.h"
#include "sheets/ParticipantPSheet.h"
#include "sheets/ParticipantSheetPort.h"
#include "sheets/PrefPSheet.h"
#include "sheets/SchedRulesPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/StyleFacilityRules.h"
#include "sheets/VenuePSheet.h"
#include "testsupport/ui/KeyboardWalk.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/XTestDevice.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using keywalk::Describe;
using keywalk::kWaitMs;
using programrun::ClickOn;
using programrun::ClickToEnd;
using programrun::PressKey;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

struct PageKey {
    const char* pName;
    int iKey;
    int iModifiers;
    int iStep;
};
const PageKey a_pageKeys[] = {
    {"Ctrl+PgDn", WXK_PAGEDOWN, wxMOD_CONTROL, 1},
    {"Ctrl+PgUp", WXK_PAGEUP, wxMOD_CONTROL, -1},
    {"Ctrl+Tab", WXK_TAB, wxMOD_CONTROL, 1},
    {"Ctrl+Shift+Tab", WXK_TAB, wxMOD_CONTROL | wxMOD_SHIFT, -1},
};

// What kind of control a start is, for the table; empty for a kind the
// walk does not start from.
std::string KindOf(wxWindow& control)
{
    if (dynamic_cast<ZelTimeslotCtrl*>(&control) != nullptr)
        return "grid";
    if (dynamic_cast<ZelTreeCtrlEx*>(&control) != nullptr || dynamic_cast<ZelTreeCtrl*>(&control) != nullptr)
        return "tree";
    if (dynamic_cast<ZelListCtrl*>(&control) != nullptr)
        return "list";
    if (auto* p_text = dynamic_cast<wxTextCtrl*>(&control); p_text != nullptr && p_text->IsEditable())
        return p_text->IsMultiLine() ? "notes" : "text";
    if (dynamic_cast<wxButton*>(&control) != nullptr)
        return "button";
    return std::string();
}

struct Start {
    int iPage;
    std::string sKind;
    wxWindow* pControl;
};

// The first control of each kind, page by page, the tab strip, and the
// sheet's OK button on its first page.
std::vector<Start> StartsOf(EditingPSheet& sheet)
{
    std::vector<Start> v_starts;
    const auto f_have = [&](const std::string& s_kind) {
        for (const Start& start : v_starts)
            if (start.sKind == s_kind)
                return true;
        return false;
    };
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        ShowPage(sheet, i);
        for (wxWindow* p_control : keywalk::FocusControls(*sheet.GetPage(i))) {
            const std::string s_kind = KindOf(*p_control);
            if (!s_kind.empty() && !f_have(s_kind))
                v_starts.push_back({i, s_kind, p_control});
        }
    }
    v_starts.push_back({sheet.GetPageCount() - 1, "tab strip", sheet.GetBookCtrl()});
    if (wxWindow* p_ok = sheet.FindWindow(wxID_OK); p_ok != nullptr && p_ok->IsShown())
        v_starts.push_back({0, "OK button", p_ok});
    ShowPage(sheet, 0);
    return v_starts;
}

void Report(const std::string& s_line)
{
    if (std::getenv("ROTAVEX_KEYS_REPORT") != nullptr)
        std::printf("pagekeys| %s\n", s_line.c_str());
}

// Each page key from each start: the page next to the start's, the focus
// then on a control of the sheet that is shown.
void WalkPageKeys(EditingPSheet& sheet, const std::string& s_sheet, int& n_cases)
{
    // A sheet of one page has no other to go to: it stays.
    const int n_pages = sheet.GetPageCount();
    ASSERT_GE(n_pages, 1) << s_sheet;
    wxUIActionSimulator keys;
    for (const Start& start : StartsOf(sheet)) {
        for (const PageKey& key : a_pageKeys) {
            const std::string s_case = s_sheet + ", " + key.pName + " from the " + start.sKind + " on page '"
                                     + keywalk::Utf8(sheet.GetPage(start.iPage)->GetCaption()) + "'";
            SCOPED_TRACE(s_case);
            ShowPage(sheet, start.iPage);
            start.pControl->SetFocus();
            ASSERT_TRUE(WaitUntil([&] { return keywalk::HoldsFocus(start.pControl); }, kWaitMs))
                << Describe(start.pControl) << " takes the focus";
            xinput::Settle(50);
            // In a list whose tools move its rows, Ctrl+PgUp and Ctrl+PgDn
            // are its Move up and Move down, as the tools' tips say: the
            // page stays there. A list with New and Delete alone turns it.
            const auto* p_toolsPage = dynamic_cast<ExPropertyPage*>(sheet.GetPage(start.iPage));
            bool b_moveTools = false;
            if (p_toolsPage != nullptr) {
                for (const ExPropertyPage::ToolBarDef& def : p_toolsPage->GetToolBars())
                    if (def.iOwnerId == start.pControl->GetId())
                        b_moveTools = def.pToolBar->FindById(WxId(ID_PAGE_MOVE_DOWN)) != nullptr;
            }
            const bool b_moveKey = key.iKey != WXK_TAB && b_moveTools;
            const int i_to =
                b_moveKey ? start.iPage : ((start.iPage + key.iStep) % n_pages + n_pages) % n_pages;
            keys.Char(key.iKey, key.iModifiers);
            const bool b_turned = WaitUntil([&] { return sheet.GetBookCtrl()->GetSelection() == i_to; }, kWaitMs);
            EXPECT_TRUE(b_turned) << "the page shown is " << sheet.GetBookCtrl()->GetSelection() << ", not " << i_to;
            const wxWindow* p_focus = wxWindow::FindFocus();
            const bool b_focus = WaitUntil(
                [&] {
                    p_focus = wxWindow::FindFocus();
                    return p_focus != nullptr && p_focus->IsShownOnScreen()
                        && wxGetTopLevelParent(const_cast<wxWindow*>(p_focus)) == &sheet;
                },
                kWaitMs);
            EXPECT_TRUE(b_focus) << "the keyboard is on " << Describe(p_focus);
            Report(s_case + " -> page '" + keywalk::Utf8(sheet.GetPage(sheet.GetBookCtrl()->GetSelection())->GetCaption())
                   + "', focus on " + Describe(p_focus) + ((b_turned && b_focus) ? ": right" : ": WRONG"));
            ++n_cases;
        }
    }
}

class PageKeysWxTest : public programrun::SchoolProgramTest {
protected:
    PageKeysWxTest() : SchoolProgramTest("rvx-pagekeys", kWaitMs) {}
    using SchoolProgramTest::SelectOnly;

    // The sheet of the item in the pane's first row.
    void OpenFirst(ItemListView& view)
    {
        view.Click(-1, FALSE, FALSE);
        view.Click(0, FALSE, TRUE);
        view.ChangeSelected();
    }
};

TEST_F(PageKeysWxTest, EveryPageKeyFromEveryKindOfControlOfEverySheet)
{
    int n_cases = 0;
    // The venue sheet has one page: the keys leave it shown.
    RunSheet<VenuePSheet>([this] { OpenFirst(*Venues()); },
                          [&](VenuePSheet& sheet) {
                              WalkPageKeys(sheet, "venue sheet", n_cases);
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    RunSheet<GroupPSheet>([this] { OpenFirst(*Groups()); },
                          [&](GroupPSheet& sheet) {
                              WalkPageKeys(sheet, "group sheet", n_cases);
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          WalkPageKeys(sheet, "participant sheet", n_cases);
                                          PressInLoop(sheet, wxID_CANCEL);
                                      });
    RunSheet<SchedulingRulesPSheet>([this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
                                    [&](SchedulingRulesPSheet& sheet) {
                                        WalkPageKeys(sheet, "scheduling rules", n_cases);
                                        PressInLoop(sheet, wxID_CANCEL);
                                    });
    RunSheet<PrefPSheet>([this] { Frame().RunCommand(EventDoc::ID_PREFERENCES); },
                         [&](PrefPSheet& sheet) {
                             WalkPageKeys(sheet, "preferences", n_cases);
                             PressInLoop(sheet, wxID_CANCEL);
                         });
    EXPECT_GE(n_cases, 60);
    ExpectEventUnchanged();
}

// A page change by key is one as by a click: a cell edit open on the page
// is ended first (its value kept) and the page changes; a page that will
// not be left (a participant without a name) keeps the tab, the focus on
// the field to mend, after one message.
TEST_F(PageKeysWxTest, APageKeyLeavesThePageAsAClickOnItsTabWould)
{
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              wxWindow* p_page = sheet.GetStyleFacilityPage();
                              ASSERT_TRUE(ShowPage(sheet, p_page));
                              ZelEditListCtrl& facilities =
                                  sheet.GetStyleFacilityPage()->GetList(StyleFacilityRules::e_facilities);
                              const int i_piano = facilities.Find(1, "Piano", -1);
                              ASSERT_GE(i_piano, 0);
                              ASSERT_NO_FATAL_FAILURE(celledits::EnterValue(facilities, i_piano, 1, "Organ"));
                              PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                              EXPECT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_page; }, kWaitMs))
                                  << "Ctrl+PgDn from the open edit shows the next page";
                              EXPECT_FALSE(facilities.IsEditing());
                              EXPECT_EQ(facilities.GetItemText(i_piano, 1), "Organ") << "the edit was taken";
                              EXPECT_EQ(sheet.GetActivePage(), static_cast<wxWindow*>(sheet.GetLimitsPage()));
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    // A facility renamed in a group's sheet is the event's at once.
    NoteTheEvent();

    RunSheet<ParticipantChangePSheet>(
        [this] { OpenFirst(*Participants()); },
        [&](ParticipantChangePSheet& sheet) {
            wxWindow& details = sheet.GetDetailsPage();
            ASSERT_TRUE(ShowPage(sheet, &details));
            // Both names emptied by keys.
            for (const int i_id : {IDC_PART_LAST_NAME, IDC_PART_FIRST_NAME}) {
                auto* p_name = Find<wxTextCtrl>(details, i_id);
                ASSERT_NE(p_name, nullptr);
                p_name->SetFocus();
                ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs));
                p_name->SelectAll();
                PressKey(WXK_DELETE);
                ASSERT_TRUE(WaitUntil([&] { return p_name->IsEmpty(); }, kWaitMs));
            }
            Boxes.Clear();
            for (const PageKey& key : a_pageKeys) {
                SCOPED_TRACE(key.pName);
                const std::size_t n_boxes = Boxes.Boxes().size();
                PressKey(key.iKey, key.iModifiers);
                ASSERT_TRUE(WaitUntil([&] { return Boxes.Boxes().size() > n_boxes; }, kWaitMs))
                    << "the page says why it stays";
                xinput::Settle();
                EXPECT_EQ(Boxes.Boxes().size(), n_boxes + 1) << "one message";
                EXPECT_EQ(static_cast<wxWindow*>(sheet.GetActivePage()), &details) << "the page stays";
                EXPECT_EQ(wxWindow::FindFocus(), details.FindWindow(IDC_PART_FIRST_NAME));
            }
            PressInLoop(sheet, wxID_CANCEL);
        });
    ExpectEventUnchanged();
}

// Tab from the first control of each page goes round the page, the
// sheet's buttons and the tab strip back to it; Shift+Tab from it reaches
// the tab strip at once.
void WalkTabsToTheStrip(EditingPSheet& sheet, const std::string& s_sheet, int& n_pages)
{
    wxBookCtrlBase& book = *sheet.GetBookCtrl();
    wxUIActionSimulator keys;
    const auto f_at = [] {
        const wxWindow* p_focus = wxWindow::FindFocus();
        // A control made of windows (a list and its body) is one stop.
        while (p_focus != nullptr && p_focus->GetParent() != nullptr
               && dynamic_cast<const ZelSizingPropPage*>(p_focus->GetParent()) == nullptr
               && !p_focus->GetParent()->IsTopLevel())
            p_focus = p_focus->GetParent();
        return p_focus;
    };
    for (int i = 0; i < sheet.GetPageCount(); ++i) {
        ShowPage(sheet, i);
        wxWindow& page = *sheet.GetPage(i);
        const std::string s_where = s_sheet + ", page '" + keywalk::Utf8(sheet.GetPage(i)->GetCaption()) + "'";
        SCOPED_TRACE(s_where);
        const std::vector<wxWindow*> v_controls = keywalk::FocusControls(page);
        ASSERT_FALSE(v_controls.empty());
        wxWindow* p_first = keywalk::GroupStop(v_controls.front());
        p_first->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return keywalk::HoldsFocus(p_first); }, kWaitMs)) << Describe(p_first);
        std::string s_road;
        bool b_strip = false;
        const int n_most = 3 * static_cast<int>(v_controls.size()) + 12;
        int n_presses = 0;
        for (; n_presses < n_most; ++n_presses) {
            const wxWindow* p_from = f_at();
            keys.Char(WXK_TAB);
            ASSERT_TRUE(WaitUntil([&] { return f_at() != p_from; }, kWaitMs))
                << "Tab leaves " << Describe(p_from) << " (Tab from " << s_road << ")";
            s_road += (s_road.empty() ? "" : ", ") + Describe(f_at());
            b_strip = b_strip || wxWindow::FindFocus() == &book;
            if (keywalk::HoldsFocus(p_first))
                break;
        }
        EXPECT_TRUE(keywalk::HoldsFocus(p_first)) << "Tab comes round (" << s_road << ")";
        EXPECT_TRUE(b_strip) << "Tab reaches the tab strip (" << s_road << ")";
        keys.Char(WXK_TAB, wxMOD_SHIFT);
        const bool b_back = WaitUntil([&] { return wxWindow::FindFocus() == &book; }, kWaitMs);
        EXPECT_TRUE(b_back) << "Shift+Tab from " << Describe(p_first) << " reaches the tab strip, not "
                            << Describe(wxWindow::FindFocus());
        if (i == 0)
            ShowAWhile("tab strip");
        Report(s_where + ": Tab round in " + std::to_string(n_presses + 1) + " presses, the strip "
               + (b_strip ? "reached" : "NOT reached") + "; Shift+Tab from the first control: "
               + (b_back ? "the strip" : Describe(wxWindow::FindFocus())));
        ++n_pages;
    }
}

// In a list with its own tools (a group's members), Ctrl+PgDn and Ctrl+PgUp
// are its Move down and Move up, as the tools' tips say, and the page stays;
// Ctrl+Tab turns the page from there.
TEST_F(PageKeysWxTest, InAListWithToolsCtrlPgDnMovesTheRowAndCtrlTabTurnsThePage)
{
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              GroupMembPPage& page = *sheet.GetMembersPage();
                              ASSERT_TRUE(ShowPage(sheet, &page));
                              ZelEditListCtrl& list = page.GetMembersList();
                              const int k_name = GroupMembersRules::e_col_name;
                              ASSERT_EQ(list.GetItemCount(), 2);
                              const wxString s_first = list.GetItemText(0, k_name);
                              const wxString s_second = list.GetItemText(1, k_name);
                              list.SetFocus();
                              ASSERT_TRUE(WaitUntil([&] { return keywalk::HoldsFocus(&list); }, kWaitMs));
                              PressKey(WXK_HOME);
                              ASSERT_TRUE(WaitUntil([&] { return list.GetItemState(0, LVIS_SELECTED) != 0; }, kWaitMs))
                                  << "Home selects the first member";
                              PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                              EXPECT_TRUE(WaitUntil([&] { return list.GetItemText(1, k_name) == s_first; }, kWaitMs))
                                  << "Ctrl+PgDn moves the member down";
                              EXPECT_EQ(list.GetItemText(0, k_name), s_second);
                              EXPECT_EQ(static_cast<wxWindow*>(sheet.GetActivePage()), &page) << "the page stays";
                              PressKey(WXK_PAGEUP, wxMOD_CONTROL);
                              EXPECT_TRUE(WaitUntil([&] { return list.GetItemText(0, k_name) == s_first; }, kWaitMs))
                                  << "Ctrl+PgUp moves the member back up";
                              EXPECT_EQ(static_cast<wxWindow*>(sheet.GetActivePage()), &page) << "the page stays";
                              PressKey(WXK_TAB, wxMOD_CONTROL);
                              EXPECT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != &page; }, kWaitMs))
                                  << "Ctrl+Tab shows the next page";
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    ExpectEventUnchanged();
}

TEST_F(PageKeysWxTest, TabGoesRoundToTheTabStripOnEveryPage)
{
    int n_pages = 0;
    RunSheet<GroupPSheet>([this] { OpenFirst(*Groups()); },
                          [&](GroupPSheet& sheet) {
                              WalkTabsToTheStrip(sheet, "group sheet", n_pages);
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          WalkTabsToTheStrip(sheet, "participant sheet", n_pages);
                                          PressInLoop(sheet, wxID_CANCEL);
                                      });
    RunSheet<SchedulingRulesPSheet>([this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
                                    [&](SchedulingRulesPSheet& sheet) {
                                        WalkTabsToTheStrip(sheet, "scheduling rules", n_pages);
                                        PressInLoop(sheet, wxID_CANCEL);
                                    });
    RunSheet<PrefPSheet>([this] { Frame().RunCommand(EventDoc::ID_PREFERENCES); },
                         [&](PrefPSheet& sheet) {
                             WalkTabsToTheStrip(sheet, "preferences", n_pages);
                             PressInLoop(sheet, wxID_CANCEL);
                         });
    RunSheet<VenuePSheet>([this] { OpenFirst(*Venues()); },
                          [&](VenuePSheet& sheet) {
                              WalkTabsToTheStrip(sheet, "venue sheet", n_pages);
                              PressInLoop(sheet, wxID_CANCEL);
                          });
    EXPECT_GE(n_pages, 20);
    ExpectEventUnchanged();
}

// A new participant's or group's sheet, its name empty, as Event > Add
// opens it: each page key brings the message that the name is missing,
// shown by the toolkit and answered with a real Enter, and the sheet stays
// on its Details page with the keyboard on the name. Named, the sheet goes
// on by Ctrl+PgDn to its Notes, where notes are typed; OK there adds the
// item with its name and its notes.
TEST_F(PageKeysWxTest, ANewItemWithoutANameKeepsItsPageAndThenEveryEdit)
{
    celledits::ShownBoxes shown;
    celledits::EnterOnEachBox answer;
    struct NewItem {
        const char* pName;
        UINT uCommand;
        int iNameId;
        const char* pMessage;
        std::function<bool()> fAdded;
    };
    const NewItem a_items[] = {
        {"new participant", ID_ADD_PARTICIPANT, IDC_PART_FIRST_NAME, "You must provide a first name or a last name",
         [this] {
             const int i = Doc().GetParticipants().FindByName("Cyd");
             return i >= 0 && Doc().GetParticipants().GetAt(i).GetNotes() == "Tuba";
         }},
        {"new group", ID_ADD_GROUP, IDC_GROUP_NAME, "You must provide a name for the group",
         [this] {
             const int i = Doc().GetGroups().FindByName("Cyd");
             return i >= 0 && Doc().GetGroups().GetAt(i).GetNotes() == "Tuba";
         }},
    };
    for (const NewItem& item : a_items) {
        SCOPED_TRACE(item.pName);
        RunSheet<EditingPSheet>([&] { Frame().RunCommand(item.uCommand); }, [&](EditingPSheet& sheet) {
            wxWindow* p_details = sheet.GetPage(0);
            wxWindow* p_name = p_details->FindWindow(item.iNameId);
            ASSERT_NE(p_name, nullptr);
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs))
                << "the name has the keyboard, not " << Describe(wxWindow::FindFocus());
            for (const PageKey& key : a_pageKeys) {
                SCOPED_TRACE(key.pName);
                const std::size_t n_boxes = shown.vTexts.size();
                PressKey(key.iKey, key.iModifiers);
                ASSERT_TRUE(WaitUntil([&] { return shown.vTexts.size() > n_boxes; }, kWaitMs))
                    << "the page says why it stays";
                ASSERT_TRUE(WaitUntil([] { return ShownMessageBox() == nullptr; }, kWaitMs))
                    << "Enter answers the message";
                EXPECT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs))
                    << "the keyboard is back on the name, not on " << Describe(wxWindow::FindFocus());
                xinput::Settle();
                EXPECT_EQ(shown.vTexts.size(), n_boxes + 1) << "one message";
                EXPECT_NE(shown.vTexts.back().find(item.pMessage), std::string::npos) << shown.vTexts.back();
                EXPECT_EQ(static_cast<wxWindow*>(sheet.GetActivePage()), p_details) << "the page stays";
                EXPECT_EQ(sheet.GetBookCtrl()->GetSelection(), 0);
                Report(std::string(item.pName) + ", " + key.pName + " without a name: page '"
                       + keywalk::Utf8(sheet.GetActivePage()->GetCaption()) + "', focus on "
                       + Describe(wxWindow::FindFocus()));
            }
            // Named, the sheet goes on to its Notes.
            ASSERT_TRUE(xtest::Device().TypeOnKeys("Cyd"));
            ASSERT_TRUE(WaitUntil([&] { return dynamic_cast<wxTextCtrl*>(p_name)->GetValue() == "Cyd"; }, kWaitMs));
            wxWindow* p_notes = nullptr;
            for (int n = 0; n < sheet.GetPageCount() && p_notes == nullptr; ++n) {
                const int i_from = sheet.GetBookCtrl()->GetSelection();
                PressKey(WXK_PAGEDOWN, wxMOD_CONTROL);
                ASSERT_TRUE(WaitUntil([&] { return sheet.GetBookCtrl()->GetSelection() != i_from; }, kWaitMs))
                    << "Ctrl+PgDn from page " << i_from << " turns the page";
                if (sheet.GetActivePage()->GetCaption() == "Notes")
                    p_notes = sheet.GetActivePage();
            }
            ASSERT_NE(p_notes, nullptr) << "the sheet has a Notes page";
            wxTextCtrl* p_text = nullptr;
            for (wxWindow* p_child : p_notes->GetChildren())
                if (auto* p = dynamic_cast<wxTextCtrl*>(p_child); p != nullptr && p->IsMultiLine() && p->IsEditable())
                    p_text = p;
            ASSERT_NE(p_text, nullptr);
            ClickOn(*p_text);
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_text; }, kWaitMs));
            ASSERT_TRUE(xtest::Device().TypeOnKeys("Tuba"));
            ASSERT_TRUE(WaitUntil([&] { return p_text->GetValue() == "Tuba"; }, kWaitMs))
                << "the notes hold '" << p_text->GetValue().utf8_string() << "'";
            EXPECT_TRUE(ClickToEnd(sheet, wxID_OK)) << "OK ends the sheet";
        });
        EXPECT_TRUE(item.fAdded()) << "the item is added with its name and its notes";
    }
}

// Escape ends each sheet as Cancel does, from every page reached by the
// page keys: an existing participant and group, opened on the page the
// last one was left on and walked on by Ctrl+PgDn, and a new participant
// and group, named, walked back by Ctrl+PgUp. Nothing is stored.
TEST_F(PageKeysWxTest, EscapeEndsEachSheetFromEveryPageThePageKeysReach)
{
    struct Kind {
        const char* pName;
        std::function<void()> fOpen;
        int iNameId;
        int iStep;
    };
    const Kind a_kinds[] = {
        {"participant", [this] { OpenFirst(*Participants()); }, 0, 1},
        {"group", [this] { OpenFirst(*Groups()); }, 0, 1},
        {"new participant", [this] { Frame().RunCommand(ID_ADD_PARTICIPANT); }, IDC_PART_FIRST_NAME, -1},
        {"new group", [this] { Frame().RunCommand(ID_ADD_GROUP); }, IDC_GROUP_NAME, -1},
    };
    int n_cases = 0;
    for (const Kind& kind : a_kinds) {
        int n_pages = 1;
        for (int i_page = 0; i_page < n_pages; ++i_page) {
            std::string s_case = std::string(kind.pName) + " sheet, page " + std::to_string(i_page);
            SCOPED_TRACE(s_case);
            bool b_ended = false;
            RunSheet<EditingPSheet>(kind.fOpen, [&](EditingPSheet& sheet) {
                n_pages = sheet.GetPageCount();
                if (kind.iNameId != 0) {
                    wxWindow* p_name = sheet.GetPage(0)->FindWindow(kind.iNameId);
                    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs));
                    ASSERT_TRUE(xtest::Device().TypeOnKeys("Cyd"));
                    ASSERT_TRUE(
                        WaitUntil([&] { return dynamic_cast<wxTextCtrl*>(p_name)->GetValue() == "Cyd"; }, kWaitMs));
                }
                const int i_start = sheet.GetBookCtrl()->GetSelection();
                const int n_keys = ((i_page - i_start) * kind.iStep % n_pages + n_pages) % n_pages;
                for (int n = 0; n < n_keys; ++n) {
                    const int i_from = sheet.GetBookCtrl()->GetSelection();
                    PressKey(kind.iStep > 0 ? WXK_PAGEDOWN : WXK_PAGEUP, wxMOD_CONTROL);
                    ASSERT_TRUE(WaitUntil([&] { return sheet.GetBookCtrl()->GetSelection() != i_from; }, kWaitMs))
                        << "the page key turns page " << i_from << "; the keyboard is on "
                        << Describe(wxWindow::FindFocus());
                }
                ASSERT_EQ(sheet.GetBookCtrl()->GetSelection(), i_page);
                s_case += " '" + keywalk::Utf8(sheet.GetActivePage()->GetCaption()) + "', opened on page "
                          + std::to_string(i_start) + ", " + std::to_string(n_keys) + " page keys, Escape from "
                          + Describe(wxWindow::FindFocus());
                PressKey(WXK_ESCAPE);
                b_ended = WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs);
                EXPECT_TRUE(b_ended) << "Escape ends the sheet; the keyboard is on " << Describe(wxWindow::FindFocus());
                if (sheet.IsModal())
                    PressInLoop(sheet, wxID_CANCEL);
            });
            Report(s_case + (b_ended ? ": the sheet ends" : ": the sheet STAYS"));
            ++n_cases;
        }
    }
    EXPECT_GE(n_cases, 25);
    ExpectEventUnchanged();
}

} // namespace
