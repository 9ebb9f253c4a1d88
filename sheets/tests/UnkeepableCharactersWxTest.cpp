// A character an event file cannot keep, typed (in one burst of real key
// presses, as a desktop's typing tool sends them) or pasted into a cell's
// in-place edit box or a sheet's text field, in the program under a window
// manager, with the toolkit's own message box answered by a real Enter. One
// message shows the character itself and its code; the edit goes on with
// the text as it was before the character, the editor usable; Cancel then
// leaves the event byte for byte. Each step waits for the window manager
// to give the sheet the keyboard back after a message before it types.
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "framework/ui/WxText.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupStyleFacilityPPage.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/VenuePSheet.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/XBell.h"
#include "testsupport/ui/XInput.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/toplevel.h>

using namespace celledits;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

constexpr int kValueCol = 4;

// Puts the text on the clipboard, as a copy in another program would.
void CopyToClipboard(const std::string& s_utf8)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(s_utf8)));
    wxTheClipboard->Close();
}

using UnkeepableCharactersWxTest = SchoolProgramTest;

// The window has the keyboard as the X server gives it: the window manager
// has made its sheet the active window again once the message is gone (at
// its own pace: keys typed before then go elsewhere), and the focus is on
// the window.
bool HasTheKeyboard(wxWindow* p_window)
{
    auto* p_top = p_window != nullptr ? dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(p_window)) : nullptr;
    return p_top != nullptr && p_top->IsActive() && wxWindow::FindFocus() == p_window;
}

// In the open edit box of the cell: the Cyrillic "Суббота" typed, then
// "Хор" pasted, each refused with one message naming its first letter, the
// text as it was; then the box still takes what the user types, and
// Escape ends the edit with the cell as it was.
void RefuseInCell(ShownBoxes& boxes, ZelEditListCtrl& list, int i_row, int i_col, const std::string& s_then)
{
    const std::string s_cell = list.GetItemText(i_row, i_col);
    ASSERT_NO_FATAL_FAILURE(OpenEditor(list, i_row, i_col));
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
    ASSERT_NE(p_edit, nullptr);
    const wxString s_before = p_edit->GetValue();
    const auto f_goesOn = [&](std::size_t n_messages) {
        return boxes.vTexts.size() >= n_messages && ShownMessageBox() == nullptr && !WxIsRefusingText(*p_edit)
            && list.IsEditing() && list.GetEditor() == p_edit && HasTheKeyboard(p_edit);
    };
    std::size_t n_messages = boxes.vTexts.size();
    ASSERT_NO_FATAL_FAILURE(xinput::TypeAnyText(U"\u0421\u0443\u0431\u0431\u043E\u0442\u0430"));
    ASSERT_TRUE(WaitUntil([&] { return f_goesOn(n_messages + 1); }, kWaitMs))
        << "the typed letters are told and the edit goes on";
    ASSERT_EQ(boxes.vTexts.size(), n_messages + 1) << "one message for the word typed";
    EXPECT_NE(boxes.vTexts.back().find("the character \"\u0421\" (U+0421)"), std::string::npos)
        << boxes.vTexts.back();
    EXPECT_EQ(p_edit->GetValue(), s_before) << "the text as it was";
    n_messages = boxes.vTexts.size();
    ASSERT_NO_FATAL_FAILURE(CopyToClipboard("\u0425\u043E\u0440"));
    PressKey('V', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return f_goesOn(n_messages + 1); }, kWaitMs))
        << "the pasted text is told and the edit goes on";
    ASSERT_EQ(boxes.vTexts.size(), n_messages + 1) << "one message for the paste";
    EXPECT_NE(boxes.vTexts.back().find("the character \"\u0425\" (U+0425)"), std::string::npos) << boxes.vTexts.back();
    EXPECT_EQ(p_edit->GetValue(), s_before);

    ASSERT_NO_FATAL_FAILURE(TypeWithKeys(list, s_then));
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs));
    EXPECT_EQ(list.GetItemText(i_row, i_col), s_cell);
    EXPECT_EQ(boxes.vTexts.size(), n_messages + 1) << "no further message";
}

// A rule's number cell takes digits only: a paste of another alphabet is no
// number before it is a character the file cannot keep, so it is refused
// whole with the bell, as any paste holding a non-digit, and no message.
void RefuseInNumberCell(ShownBoxes& boxes, xinput::BellWatch& bells, ZelEditListCtrl& list, int i_row, int i_col,
                        const std::string& s_then)
{
    const std::string s_cell = list.GetItemText(i_row, i_col);
    ASSERT_NO_FATAL_FAILURE(OpenEditor(list, i_row, i_col));
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
    ASSERT_NE(p_edit, nullptr);
    const wxString s_before = p_edit->GetValue();
    const std::size_t n_messages = boxes.vTexts.size();
    const int n_bells = bells.Count();
    ASSERT_NO_FATAL_FAILURE(CopyToClipboard("\u0425\u043E\u0440"));
    PressKey('V', wxMOD_CONTROL);
    ASSERT_TRUE(WaitUntil([&] { return bells.Count() > n_bells && !WxIsRefusingText(*p_edit); }, kWaitMs))
        << "the paste is refused with the bell";
    EXPECT_EQ(boxes.vTexts.size(), n_messages) << "no message";
    EXPECT_TRUE(list.IsEditing());
    EXPECT_EQ(p_edit->GetValue(), s_before);
    ASSERT_NO_FATAL_FAILURE(TypeWithKeys(list, s_then));
    PressKey(WXK_ESCAPE);
    ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs));
    EXPECT_EQ(list.GetItemText(i_row, i_col), s_cell);
    EXPECT_EQ(boxes.vTexts.size(), n_messages);
}

// Every kind of cell edit box: the custom days, the styles and facilities
// of the venue and group sheets and the members' roles; a rule's number,
// which takes digits only, refuses such a paste as no number.
TEST_F(UnkeepableCharactersWxTest, ACellRefusesTheCharacterOnceAndTheEditGoesOn)
{
    ShownBoxes boxes;
    EnterOnEachBox answers;
    xinput::BellWatch bells;
    ASSERT_TRUE(bells.IsAvailable()) << "the X server reports bells";

    RunSheet<DefineEventPSheet>([this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
                                [&](DefineEventPSheet& sheet) {
                                    ClickOn(*sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
                                    CustomDaysPPage* p_page = sheet.GetFirstPage().GetCustomPage();
                                    ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == p_page; }, kWaitMs));
                                    ASSERT_NO_FATAL_FAILURE(RefuseInCell(boxes, *p_page->GetList(), 0, 1, "Day"));
                                    EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                                });
    ExpectEventUnchanged();

    RunVenueDetails("Hall", [&](VenuePSheet& sheet, VenueDetailsPPage& details) {
        ZelEditListCtrl& styles = details.GetList(StyleFacilityRules::e_styles);
        const int i_jazz = styles.Find(1, "Jazz", -1);
        ASSERT_GE(i_jazz, 0);
        ASSERT_NO_FATAL_FAILURE(RefuseInCell(boxes, styles, i_jazz, 1, "Latin"));
        EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
    });
    ExpectEventUnchanged();

    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>(
        [this] { Groups()->ChangeSelected(); },
        [&](GroupPSheet& sheet) {
            ASSERT_TRUE(ShowPage(sheet, sheet.GetStyleFacilityPage()));
            ZelEditListCtrl& facilities = sheet.GetStyleFacilityPage()->GetList(StyleFacilityRules::e_facilities);
            const int i_piano = facilities.Find(1, "Piano", -1);
            ASSERT_GE(i_piano, 0);
            ASSERT_NO_FATAL_FAILURE(RefuseInCell(boxes, facilities, i_piano, 1, "Organ"));
            ASSERT_TRUE(ShowPage(sheet, sheet.GetMembersPage()));
            ZelEditListCtrl& members = sheet.GetMembersPage()->GetMembersList();
            const int i_bob = members.Find(GroupMembersRules::e_col_name, "Bob Ray", -1);
            ASSERT_GE(i_bob, 0);
            ASSERT_NO_FATAL_FAILURE(RefuseInCell(boxes, members, i_bob, GroupMembersRules::e_col_role, "Bass"));
            EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
        });
    ExpectEventUnchanged();

    RunSheet<SchedulingRulesPSheet>([this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
                                    [&](SchedulingRulesPSheet& sheet) {
                                        DayRulesPPage& days = sheet.GetDayPage();
                                        ASSERT_TRUE(ShowPage(sheet, &days));
                                        ASSERT_NO_FATAL_FAILURE(
                                            RefuseInNumberCell(boxes, bells, days.GetList(), 0, kValueCol, "8"));
                                        EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                                    });
    ExpectEventUnchanged();
    EXPECT_EQ(boxes.vTexts.size(), 8u);
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The report's own walk: "Saturday" renamed by typing "Суббота", then
// Enter on the message and Enter in the cell: one message, the day keeps
// its name, the program goes on. A text field (the event's name) refuses
// such typing the same way, as it is typed.
TEST_F(UnkeepableCharactersWxTest, EnterAfterTheMessageEndsTheEditWithTheNameKept)
{
    ShownBoxes boxes;
    EnterOnEachBox answers;
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [&](DefineEventPSheet& sheet) {
            auto* p_name = Find<wxTextCtrl>(sheet.GetFirstPage(), IDC_EVENT_NAME);
            ASSERT_NE(p_name, nullptr);
            p_name->SetFocus();
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_name; }, kWaitMs));
            p_name->SetInsertionPointEnd();
            const wxString s_name = p_name->GetValue();
            ASSERT_NO_FATAL_FAILURE(xinput::TypeAnyText(U"\u0425\u043E\u0440"));
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return boxes.vTexts.size() == 1u && ShownMessageBox() == nullptr && HasTheKeyboard(p_name);
                },
                kWaitMs));
            EXPECT_NE(boxes.vTexts[0].find("the character \"\u0425\" (U+0425)"), std::string::npos) << boxes.vTexts[0];
            EXPECT_EQ(p_name->GetValue(), s_name) << "the name as it was";
            EXPECT_EQ(sheet.GetActivePage(), &sheet.GetFirstPage());

            ClickOn(*sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
            CustomDaysPPage* p_page = sheet.GetFirstPage().GetCustomPage();
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() == p_page; }, kWaitMs));
            ZelEditListCtrl& list = *p_page->GetList();
            ASSERT_NO_FATAL_FAILURE(EnterValue(list, 0, 1, "Saturday"));
            PressKey(WXK_RETURN);
            ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs));
            ASSERT_NO_FATAL_FAILURE(OpenEditor(list, 0, 1));
            ASSERT_NO_FATAL_FAILURE(xinput::TypeAnyText(U"\u0421\u0443\u0431\u0431\u043E\u0442\u0430"));
            // Enter on the message (the answering timer), then Enter in
            // the cell.
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return boxes.vTexts.size() >= 2u && ShownMessageBox() == nullptr && HasTheKeyboard(list.GetEditor());
                },
                kWaitMs));
            PressKey(WXK_RETURN);
            // The edit's end, and any message it shows, are over once it is
            // no longer editing.
            ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs));
            Pump();
            EXPECT_EQ(boxes.vTexts.size(), 2u) << "one message, and none after Enter";
            EXPECT_EQ(list.GetItemText(0, 1), "Saturday");
            EXPECT_EQ(sheet.GetActivePage(), p_page);
            ClickOn(*sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT));
            ASSERT_TRUE(WaitUntil([&] { return sheet.GetActivePage() != p_page; }, kWaitMs));
            EXPECT_TRUE(ClickToEnd(sheet, ZelSizingPropSheet::ID_WIZFINISH));
        });
    const CustomDays& days = Doc().GetEventDef().GetCustomDays();
    ASSERT_EQ(days.GetNumDays(), 2);
    EXPECT_EQ(days.GetDayName(0), "Saturday");
    EXPECT_EQ(Doc().GetEventName(), "Summer school");
}

} // namespace
