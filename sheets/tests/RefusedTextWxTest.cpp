// Text a sheet, a dialog or a cell refuses, and where the keyboard is after
// it, in the program under a window manager (RefusalSteps.h: real keys,
// pastes and drops from another program, the toolkit's message boxes
// answered by a real Enter):
// - a character an event file cannot keep, typed (in one burst, as a
//   desktop's typing tool sends it) or pasted into a text field (a group's
//   name and notes, a participant's first name), a cell, a combo box (a
//   participant's usual role, the name of a timeslot combination) is
//   refused as it comes: one message naming the character and its code,
//   the text as it was (what a paste or a key over a selection would have
//   replaced stays), the caret where the refused text would have gone and
//   nothing selected, so that the key typed next goes in there; OK, Apply
//   or another tab after it then store what the field holds, with no
//   second message;
// - a number box refuses a text that is no number the same way, typed,
//   pasted with a middle click or Ctrl+V, or dropped, with the bell;
// - a text refused when OK, Apply or a tab is clicked (a name another group
//   has, a participant without a name) leaves the keyboard in the field
//   that holds it, its text selected, once the message is answered: typing
//   replaces it, whatever was clicked.
#include "sheets/tests/RefusalSteps.h"

#include "app/InstallSheets.h"
#include "shell/frame/CommandIds.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupMembersRules.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupPages.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/ParticipantPSheet.h"
#include "sheets/ParticipantSheetPort.h"
#include "sheets/ParticipantSheetRules.h"
#include "sheets/PrefPSheet.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/controls/ui/ZelTimeslotDialogs.h"

#include <dlfcn.h>
#include <functional>
#include <string>
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace refusal;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// A click on the tab of the book's page, where the toolkit drew it. Its
// functions come in with wx and are looked up at run time.
void ClickTab(wxBookCtrlBase& book, int i_page)
{
    using TabLabelFn = void* (*)(void*, void*);
    using TranslateFn = int (*)(void*, void*, int, int, int*, int*);
    using SizeFn = int (*)(void*);
    const auto f_label = reinterpret_cast<TabLabelFn>(dlsym(RTLD_DEFAULT, "gtk_notebook_get_tab_label"));
    const auto f_translate = reinterpret_cast<TranslateFn>(dlsym(RTLD_DEFAULT, "gtk_widget_translate_coordinates"));
    const auto f_width = reinterpret_cast<SizeFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_width"));
    const auto f_height = reinterpret_cast<SizeFn>(dlsym(RTLD_DEFAULT, "gtk_widget_get_allocated_height"));
    ASSERT_TRUE(f_label && f_translate && f_width && f_height);
    void* p_tab = f_label(book.GetHandle(), book.GetPage(static_cast<size_t>(i_page))->GetHandle());
    ASSERT_NE(p_tab, nullptr);
    int i_x = 0;
    int i_y = 0;
    ASSERT_TRUE(f_translate(p_tab, book.GetHandle(), 0, 0, &i_x, &i_y));
    wxUIActionSimulator sim;
    sim.MouseMove(book.GetScreenPosition() + wxPoint(i_x + f_width(p_tab) / 2, i_y + f_height(p_tab) / 2));
    sim.MouseClick();
}

class RefusedTextWxTest : public RefusalTest {
protected:
    RefusedTextWxTest() : RefusalTest("rvx-refusedtext") {}

    void OpenFirst(ItemListView& view)
    {
        view.Click(-1, FALSE, FALSE);
        view.Click(0, FALSE, TRUE);
        view.ChangeSelected();
    }

    // Every way a word is refused in the box, each followed by a key that
    // goes in where the word would have gone: typed and pasted at the end,
    // pasted over the whole text, typed over a part of it.
    void RefuseEveryWay(const Box& box)
    {
        ASSERT_NO_FATAL_FAILURE(RefuseWord(box, Way::eTyped, -1, -1, true));
        ASSERT_NO_FATAL_FAILURE(RefuseWord(box, Way::eCtrlV, -1, -1, true));
        ASSERT_NO_FATAL_FAILURE(RefuseWord(box, Way::eCtrlV, 0, -1, true));
        ASSERT_NO_FATAL_FAILURE(RefuseWord(box, Way::eTyped, 1, 3, true));
    }

    // A text that is no number, brought into the number box the way given
    // at its end: the bell, no message, the box as it was with the caret
    // at its end, and a digit typed next goes in there (Back space then
    // takes it away again: the number stays one the page takes).
    void RefuseInNumberBox(wxTextCtrl& text, Way e_way, const char* p_text)
    {
        const Box box(text);
        SCOPED_TRACE(std::string(NameOf(e_way)) + " \"" + p_text + "\"");
        ASSERT_NO_FATAL_FAILURE(FocusBox(box, -1, -1));
        const wxString s_before = box.Value();
        const long l_caret = Target(box, e_way);
        const int n_bells = Bells.Count();
        const std::size_t n_messages = Shown.vTexts.size();
        std::u32string s_typed;
        for (const char* p = p_text; *p != 0; ++p)
            s_typed += static_cast<char32_t>(*p);
        ASSERT_NO_FATAL_FAILURE(Bring(box, e_way, p_text, s_typed));
        ASSERT_NO_FATAL_FAILURE(ExpectBellOnce(n_bells, n_messages, box));
        ExpectAsItWas(box, s_before, l_caret, NameOf(e_way));
        ExpectNextKeyGoesIn(box, '5', NameOf(e_way));
        PressKey(WXK_BACK);
        EXPECT_TRUE(WaitUntil([&] { return box.Value() == s_before; }, kWaitMs)) << Utf8(box.Value());
    }

    // After the click that led to one message: the message came once and
    // was answered, and the keyboard is back in the field.
    void ExpectOneMessageThenTheField(std::size_t n_before, wxTextCtrl& field)
    {
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Shown.vTexts.size() > n_before && ShownMessageBox() == nullptr && HasTheKeyboard(field);
            },
            kWaitMs))
            << "a message, then the keyboard in the field; it is on "
            << (wxWindow::FindFocus() != nullptr ? Utf8(wxWindow::FindFocus()->GetClassInfo()->GetClassName())
                                                 : std::string("nothing"));
        // Whatever the program's focus keeping does once the message is
        // gone (calls queued then), the keyboard stays in the field.
        Pump();
        EXPECT_EQ(wxWindow::FindFocus(), &field) << "the keyboard stays in the field";
        ASSERT_EQ(Shown.vTexts.size(), n_before + 1) << "one message";
    }

    // Types over the field's whole text with real keys.
    static void TypeOver(wxTextCtrl& field, const char* p_text)
    {
        ASSERT_NO_FATAL_FAILURE(FocusBox(field, 0, -1));
        if (*p_text == 0) {
            PressKey(WXK_DELETE);
        } else {
            wxUIActionSimulator keys;
            keys.Text(p_text);
        }
        ASSERT_TRUE(WaitUntil([&] { return field.GetValue() == p_text; }, kWaitMs)) << p_text;
    }

    // The field holds a text the sheet refuses when f_click clicks: one
    // message, then the keyboard in the field with its text selected, so
    // that what is typed replaces it.
    void RefusedAtAClick(wxTextCtrl& field, const char* p_refused, const std::function<void()>& f_click,
                         const char* p_mended)
    {
        ASSERT_NO_FATAL_FAILURE(TypeOver(field, p_refused));
        const std::size_t n_before = Shown.vTexts.size();
        f_click();
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageThenTheField(n_before, field));
        long l_from = -1;
        long l_to = -1;
        field.GetSelection(&l_from, &l_to);
        EXPECT_TRUE(l_from == 0 && l_to == field.GetLastPosition()) << "the text is selected";
        wxUIActionSimulator keys;
        keys.Text(p_mended);
        EXPECT_TRUE(WaitUntil([&] { return field.GetValue() == p_mended; }, kWaitMs))
            << "typing replaces the refused text: " << Utf8(field.GetValue());
        EXPECT_EQ(Shown.vTexts.size(), n_before + 1) << "no second message";
    }

};

// The group's name and notes, then another tab and OK; a participant's first
// name, then Apply.
TEST_F(RefusedTextWxTest, ACharacterTheFileCannotKeepIsRefusedAsItIsTypedOrPasted)
{
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    const std::string s_notes = Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetNotes();
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              ASSERT_TRUE(ShowPage(sheet, sheet.GetContactPage()));
                              auto* p_name = Find<wxTextCtrl>(*sheet.GetContactPage(), IDC_GROUP_NAME);
                              ASSERT_NE(p_name, nullptr);
                              {
                                  SCOPED_TRACE("the name");
                                  ASSERT_NO_FATAL_FAILURE(RefuseEveryWay(*p_name));
                              }
                              // "Choir", a key at the end twice, a key at the
                              // start and one after the first letter.
                              EXPECT_EQ(Utf8(p_name->GetValue()), "qqChoirqq");

                              ClickTab(*sheet.GetBookCtrl(), sheet.GetBookCtrl()->FindPage(sheet.GetNotesPage()));
                              ASSERT_TRUE(WaitUntil(
                                  [&] { return sheet.GetActivePage() == static_cast<wxWindow*>(sheet.GetNotesPage()); },
                                  kWaitMs));
                              auto* p_notes = Find<wxTextCtrl>(*sheet.GetNotesPage(), IDC_GROUP_NOTES);
                              ASSERT_NE(p_notes, nullptr);
                              {
                                  SCOPED_TRACE("the notes");
                                  ASSERT_NO_FATAL_FAILURE(RefuseEveryWay(*p_notes));
                              }
                              const std::size_t n_messages = Shown.vTexts.size();
                              ClickTab(*sheet.GetBookCtrl(), sheet.GetBookCtrl()->FindPage(sheet.GetMembersPage()));
                              ASSERT_TRUE(WaitUntil(
                                  [&] { return sheet.GetActivePage() == static_cast<wxWindow*>(sheet.GetMembersPage()); },
                                  kWaitMs))
                                  << "another tab";
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                              EXPECT_EQ(Shown.vTexts.size(), n_messages) << "no message at another tab or OK";
                          });
    const int i_choir = Doc().GetGroups().FindByName("qqChoirqq");
    ASSERT_GE(i_choir, 0) << "OK stored the name typed";
    EXPECT_EQ(Doc().GetGroups().GetAt(i_choir).GetNotes(), "qq" + s_notes + "qq");

    std::string s_first;
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          wxWindow& details = sheet.GetDetailsPage();
                                          ASSERT_TRUE(ShowPage(sheet, &details));
                                          auto* p_first = Find<wxTextCtrl>(details, IDC_PART_FIRST_NAME);
                                          ASSERT_NE(p_first, nullptr);
                                          ASSERT_NO_FATAL_FAILURE(RefuseEveryWay(*p_first));
                                          s_first = Utf8(p_first->GetValue());
                                          const std::size_t n_messages = Shown.vTexts.size();
                                          ClickOn(*sheet.FindWindow(IDC_SHEET_APPLY_NOW));
                                          ASSERT_TRUE(WaitUntil([&] { return sheet.GetAppliedCount() == 1; }, kWaitMs))
                                              << "Apply stores";
                                          Pump();
                                          EXPECT_EQ(Shown.vTexts.size(), n_messages) << "no message at Apply";
                                          EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                                      });
    bool b_found = false;
    for (int i = 0; i < Doc().GetParticipants().GetCount(); ++i)
        b_found = b_found || Doc().GetParticipants().GetAt(i).GetNameObject().GetFirstName() == s_first;
    EXPECT_TRUE(b_found) << "Apply stored the first name typed: " << s_first;
}

// The walks of what was typed staying: a new group's name, a cell, the
// usual role of a participant and the name of a timeslot combination (both
// combo boxes whose text is typed): the word refused as typed and pasted,
// then the key typed next added where it would have gone.
TEST_F(RefusedTextWxTest, WhatWasTypedStaysAndTheNextKeyGoesOn)
{
    RunSheet<GroupPSheet>([this] { Frame().RunCommand(ID_ADD_GROUP); },
                          [&](GroupPSheet& sheet) {
                              const Box name(*Find<wxTextCtrl>(*sheet.GetContactPage(), IDC_GROUP_NAME));
                              ASSERT_NO_FATAL_FAILURE(FocusBox(name, -1, -1));
                              wxUIActionSimulator().Text("Abc");
                              ASSERT_TRUE(WaitUntil([&] { return name.Value() == "Abc"; }, kWaitMs));
                              ASSERT_NO_FATAL_FAILURE(RefuseWord(name, Way::eTyped, -1, -1, true));
                              EXPECT_EQ(Utf8(name.Value()), "Abcq");
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                          });
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              ASSERT_TRUE(ShowPage(sheet, sheet.GetMembersPage()));
                              ZelEditListCtrl& members = sheet.GetMembersPage()->GetMembersList();
                              const int i_bob = members.Find(GroupMembersRules::e_col_name, "Bob Ray", -1);
                              ASSERT_GE(i_bob, 0);
                              ASSERT_NO_FATAL_FAILURE(OpenEditor(members, i_bob, GroupMembersRules::e_col_role));
                              ASSERT_NO_FATAL_FAILURE(TypeWithKeys(members, "Abc"));
                              const Box cell(*dynamic_cast<wxTextCtrl*>(members.GetEditor()));
                              ASSERT_NO_FATAL_FAILURE(RefuseWord(cell, Way::eTyped, -1, -1, true));
                              ASSERT_NO_FATAL_FAILURE(RefuseWord(cell, Way::eCtrlV, -1, -1, true));
                              EXPECT_EQ(Utf8(cell.Value()), "Abcqq");
                              PressKey(WXK_RETURN);
                              ASSERT_TRUE(WaitUntil([&] { return !members.IsEditing(); }, kWaitMs));
                              EXPECT_EQ(members.GetItemText(i_bob, GroupMembersRules::e_col_role), "Abcqq");
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                          });
    ExpectEventUnchanged();

    // Ann Lee's usual role is Leader.
    std::string s_role;
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          wxWindow& details = sheet.GetDetailsPage();
                                          ASSERT_TRUE(ShowPage(sheet, &details));
                                          auto* p_role = Find<wxComboBox>(details, IDC_PART_ROLE);
                                          ASSERT_NE(p_role, nullptr);
                                          ASSERT_NO_FATAL_FAILURE(RefuseEveryWay(*p_role));
                                          s_role = Utf8(p_role->GetValue());
                                          EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                                      });
    EXPECT_EQ(s_role, "qqLeaderqq");
    EXPECT_EQ(Doc().GetParticipants().GetAt(0).GetUsualRoleName(&Doc()), s_role) << "OK stored the role typed";

    ZelTimeslotCombineDlg dialog(&Frame());
    bool b_ran = false;
    WhenShownPainted<ZelTimeslotCombineDlg>([&](ZelTimeslotCombineDlg& shown) {
        b_ran = true;
        ASSERT_NO_FATAL_FAILURE(MakeActive(shown));
        auto* p_name = Find<wxComboBox>(shown, WxId(ZelTimeslotCombineDlg::IDC_NAME));
        ASSERT_NE(p_name, nullptr);
        ASSERT_NO_FATAL_FAILURE(FocusBox(*p_name, -1, -1));
        wxUIActionSimulator().Text("Abc");
        ASSERT_TRUE(WaitUntil([&] { return p_name->GetValue() == "Abc"; }, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(RefuseWord(*p_name, Way::eTyped, -1, -1, true));
        ASSERT_NO_FATAL_FAILURE(RefuseWord(*p_name, Way::eCtrlV, -1, -1, true));
        EXPECT_EQ(Utf8(p_name->GetValue()), "Abcqq");
        shown.EndModal(wxID_CANCEL);
    });
    dialog.ShowModal();
    EXPECT_TRUE(b_ran);
}

// The preferences' minimum font size and a group's largest size: a text
// that is no number, pasted with a middle click, with Ctrl+V or dropped,
// is refused with the bell, as letters typed there are.
TEST_F(RefusedTextWxTest, ANumberBoxRefusesWhatIsNoNumberHoweverItComes)
{
    RunSheet<PrefPSheet>([this] { Frame().RunCommand(EventDoc::ID_PREFERENCES); },
                         [&](PrefPSheet& sheet) {
                             wxBookCtrlBase& book = *sheet.GetBookCtrl();
                             ASSERT_TRUE(ShowPage(sheet, book.GetPage(0)));
                             auto* p_font = Find<wxTextCtrl>(*book.GetPage(0), IDC_PREF_FONT_SIZE);
                             ASSERT_NE(p_font, nullptr);
                             ASSERT_NO_FATAL_FAILURE(RefuseInNumberBox(*p_font, Way::eMiddleClick, "abc"));
                             ASSERT_NO_FATAL_FAILURE(RefuseInNumberBox(*p_font, Way::eTyped, "x"));
                             ASSERT_TRUE(ShowPage(sheet, book.GetPage(3)));
                             auto* p_size = Find<wxTextCtrl>(*book.GetPage(3), IDC_GROUP_MAX_SIZE);
                             ASSERT_NE(p_size, nullptr);
                             ASSERT_NO_FATAL_FAILURE(RefuseInNumberBox(*p_size, Way::eCtrlV, " x"));
                             ASSERT_NO_FATAL_FAILURE(RefuseInNumberBox(*p_size, Way::eDrop, "12a"));
                             ASSERT_NO_FATAL_FAILURE(RefuseInNumberBox(*p_size, Way::eMiddleClick, "90 x"));
                             EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                         });
    ExpectEventUnchanged();
    EXPECT_TRUE(Shown.vTexts.empty());
}

// OK, Apply and a tab, each clicked with a name the sheet refuses: a group
// named as another is, a group without a name, a participant without one.
TEST_F(RefusedTextWxTest, AfterARefusalAtAClickTheKeyboardIsInTheFieldWithItsTextSelected)
{
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              ASSERT_TRUE(ShowPage(sheet, sheet.GetContactPage()));
                              auto* p_name = Find<wxTextCtrl>(*sheet.GetContactPage(), IDC_GROUP_NAME);
                              ASSERT_NE(p_name, nullptr);
                              wxWindow& ok = *sheet.FindWindow(wxID_OK);
                              wxWindow& apply = *sheet.FindWindow(IDC_SHEET_APPLY_NOW);
                              {
                                  SCOPED_TRACE("OK, a name another group has");
                                  ASSERT_NO_FATAL_FAILURE(RefusedAtAClick(*p_name, "Band", [&] { ClickOn(ok); }, "Brass"));
                              }
                              {
                                  SCOPED_TRACE("Apply, a name another group has");
                                  ASSERT_NO_FATAL_FAILURE(
                                      RefusedAtAClick(*p_name, "Band", [&] { ClickOn(apply); }, "Brass"));
                              }
                              {
                                  SCOPED_TRACE("a tab, no name");
                                  ASSERT_NO_FATAL_FAILURE(RefusedAtAClick(
                                      *p_name, "",
                                      [&] { ClickTab(*sheet.GetBookCtrl(), sheet.GetBookCtrl()->FindPage(sheet.GetNotesPage())); },
                                      "Brass"));
                                  EXPECT_EQ(sheet.GetActivePage(), static_cast<wxWindow*>(sheet.GetContactPage()));
                              }
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                          });
    ExpectEventUnchanged();

    RunSheet<ParticipantChangePSheet>(
        [this] { OpenFirst(*Participants()); },
        [&](ParticipantChangePSheet& sheet) {
            wxWindow& details = sheet.GetDetailsPage();
            ASSERT_TRUE(ShowPage(sheet, &details));
            auto* p_first = Find<wxTextCtrl>(details, IDC_PART_FIRST_NAME);
            auto* p_last = Find<wxTextCtrl>(details, IDC_PART_LAST_NAME);
            ASSERT_TRUE(p_first != nullptr && p_last != nullptr);
            ASSERT_NO_FATAL_FAILURE(TypeOver(*p_last, ""));
            wxWindow& ok = *sheet.FindWindow(wxID_OK);
            wxWindow& apply = *sheet.FindWindow(IDC_SHEET_APPLY_NOW);
            const std::pair<const char*, std::function<void()>> a_clicks[] = {
                {"OK", [&] { ClickOn(ok); }},
                {"Apply", [&] { ClickOn(apply); }},
                {"a tab", [&] { ClickTab(*sheet.GetBookCtrl(), sheet.GetBookCtrl()->FindPage(&sheet.GetNotesPage())); }},
            };
            for (const auto& [p_what, f_click] : a_clicks) {
                SCOPED_TRACE(std::string(p_what) + ", no name");
                ASSERT_NO_FATAL_FAILURE(RefusedAtAClick(*p_first, "", f_click, "Cy"));
                EXPECT_EQ(sheet.GetActivePage(), static_cast<wxWindow*>(&details));
            }
            {
                SCOPED_TRACE("OK, a name another participant has");
                ASSERT_NO_FATAL_FAILURE(TypeOver(*Find<wxTextCtrl>(details, IDC_PART_OTHER_NAMES), ""));
                ASSERT_NO_FATAL_FAILURE(TypeOver(*p_last, "Ray"));
                ASSERT_NO_FATAL_FAILURE(RefusedAtAClick(*p_first, "Bob", [&] { ClickOn(ok); }, "Cy"));
            }
            EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
        });
    ExpectEventUnchanged();
}

} // namespace
