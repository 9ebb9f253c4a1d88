// Text a sheet refuses, and where the keyboard is after it, in the program
// under a window manager with real key presses, real clicks, the real
// clipboard and the toolkit's own message box answered by a real Enter:
// - a character an event file cannot keep, typed (in one burst, as a
//   desktop's typing tool sends it) or pasted into a text field (a group's
//   name and notes, a participant's first name), is refused as it comes, as
//   a cell refuses it: one message naming the character and its code, the
//   text as it was (a paste over a selection gives the selection back),
//   the keyboard still in the field; OK, Apply or another tab after it
//   then store what the field holds, with no second message;
// - a text refused when OK, Apply or a tab is clicked (a name another group
//   has, a participant without a name) leaves the keyboard in the field
//   that holds it, its text selected, once the message is answered: typing
//   replaces it, whatever was clicked.
#include "sheets/tests/CellEditsProgram.h"

#include "app/InstallSheets.h"
#include "sheets/GroupMembPPage.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupPages.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/ParticipantPSheet.h"
#include "sheets/ParticipantSheetPort.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/XInput.h"

#include <dlfcn.h>
#include <string>
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using namespace celledits;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// Puts the text on the clipboard, as a copy in another program would.
void CopyToClipboard(const std::string& s_utf8)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(s_utf8)));
    wxTheClipboard->Close();
}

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

// The field has the keyboard, the caret at its end.
void FocusAtEnd(wxTextCtrl& field)
{
    field.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &field; }, kWaitMs));
    field.SetInsertionPointEnd();
}

class RefusedTextWxTest : public SchoolProgramTest {
protected:
    RefusedTextWxTest() : SchoolProgramTest("rvx-refusedtext") {}

    void OpenFirst(ItemListView& view)
    {
        view.Click(-1, FALSE, FALSE);
        view.Click(0, FALSE, TRUE);
        view.ChangeSelected();
    }

    // After the step that led to one message: the message came once and
    // was answered, and the keyboard is back in the field.
    void ExpectOneMessageThenTheField(std::size_t n_before, wxTextCtrl& field, const std::string& s_names)
    {
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Shown.vTexts.size() > n_before && ShownMessageBox() == nullptr
                    && wxWindow::FindFocus() == &field;
            },
            kWaitMs))
            << "a message, then the keyboard in the field; it is on "
            << (wxWindow::FindFocus() != nullptr ? Utf8(wxWindow::FindFocus()->GetClassInfo()->GetClassName())
                                                 : std::string("nothing"));
        // Whatever the toolkit and the program's focus keeping do after the
        // message, the keyboard stays in the field.
        xinput::Settle(300);
        EXPECT_EQ(wxWindow::FindFocus(), &field) << "the keyboard stays in the field";
        ASSERT_EQ(Shown.vTexts.size(), n_before + 1) << "one message";
        if (!s_names.empty()) {
            EXPECT_NE(Shown.vTexts.back().find(s_names), std::string::npos) << Shown.vTexts.back();
        }
    }

    // The field after a refusal: the text as it was; a one-line field has
    // it selected, as the desktop's boxes select their text when they take
    // the keyboard, a notes field the caret where the refused change began
    // or what it would have replaced selected.
    static void ExpectAsItWas(wxTextCtrl& field, const wxString& s_before, long l_begin, long l_end,
                              const char* p_how)
    {
        EXPECT_EQ(Utf8(field.GetValue()), Utf8(s_before)) << p_how << ": the text as it was";
        long l_from = -1;
        long l_to = -1;
        field.GetSelection(&l_from, &l_to);
        if (!field.IsMultiLine()) {
            l_begin = 0;
            l_end = field.GetLastPosition();
        }
        EXPECT_TRUE(l_from == l_begin && l_to == l_end)
            << p_how << ": selected " << l_from << " to " << l_to << ", not " << l_begin << " to " << l_end;
    }

    // A character the file cannot keep, typed and pasted at the field's end
    // and pasted over its whole text: each refused with one message, the
    // text as it was; then keepable text typed at its end goes in.
    void RefuseTypedAndPasted(wxTextCtrl& field, const std::string& s_then)
    {
        const wxString s_before = field.GetValue();
        const long l_last = field.GetLastPosition();
        ASSERT_NO_FATAL_FAILURE(FocusAtEnd(field));
        std::size_t n_before = Shown.vTexts.size();
        ASSERT_NO_FATAL_FAILURE(xinput::TypeAnyText(U"\u0141\u00F3d\u017A"));
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageThenTheField(n_before, field, "the character \"\u0141\" (U+0141)"));
        ExpectAsItWas(field, s_before, l_last, l_last, "typed");

        n_before = Shown.vTexts.size();
        field.SetInsertionPointEnd();
        ASSERT_NO_FATAL_FAILURE(CopyToClipboard("ab\u0141c"));
        PressKey('V', wxMOD_CONTROL);
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageThenTheField(n_before, field, "the character \"\u0141\" (U+0141)"));
        ExpectAsItWas(field, s_before, l_last, l_last, "pasted");

        n_before = Shown.vTexts.size();
        field.SelectAll();
        ASSERT_NO_FATAL_FAILURE(CopyToClipboard("\U0001F600"));
        PressKey('V', wxMOD_CONTROL);
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageThenTheField(n_before, field, "(U+1F600)"));
        ExpectAsItWas(field, s_before, 0, l_last, "pasted over the whole text");

        field.SetInsertionPointEnd();
        wxUIActionSimulator keys;
        keys.Text(s_then.c_str());
        ASSERT_TRUE(WaitUntil([&] { return Utf8(field.GetValue()) == Utf8(s_before) + s_then; }, kWaitMs))
            << "the field takes what is typed after: " << Utf8(field.GetValue());
    }

    // Types over the field's whole text with real keys.
    static void TypeOver(wxTextCtrl& field, const char* p_text)
    {
        ASSERT_NO_FATAL_FAILURE(FocusAtEnd(field));
        field.SelectAll();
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
        ASSERT_NO_FATAL_FAILURE(ExpectOneMessageThenTheField(n_before, field, std::string()));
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

    ShownBoxes Shown;
    EnterOnEachBox Answers;
};

// The group's name, then OK; the group's notes, then another tab and OK;
// a participant's first name, then Apply.
TEST_F(RefusedTextWxTest, ACharacterTheFileCannotKeepIsRefusedAsItIsTypedOrPasted)
{
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              ASSERT_TRUE(ShowPage(sheet, sheet.GetContactPage()));
                              auto* p_name = Find<wxTextCtrl>(*sheet.GetContactPage(), IDC_GROUP_NAME);
                              ASSERT_NE(p_name, nullptr);
                              ASSERT_NO_FATAL_FAILURE(RefuseTypedAndPasted(*p_name, " 2"));

                              ClickTab(*sheet.GetBookCtrl(), sheet.GetBookCtrl()->FindPage(sheet.GetNotesPage()));
                              ASSERT_TRUE(WaitUntil(
                                  [&] { return sheet.GetActivePage() == static_cast<wxWindow*>(sheet.GetNotesPage()); },
                                  kWaitMs));
                              auto* p_notes = Find<wxTextCtrl>(*sheet.GetNotesPage(), IDC_GROUP_NOTES);
                              ASSERT_NE(p_notes, nullptr);
                              ASSERT_NO_FATAL_FAILURE(RefuseTypedAndPasted(*p_notes, " 2"));
                              const std::size_t n_messages = Shown.vTexts.size();
                              ClickTab(*sheet.GetBookCtrl(), sheet.GetBookCtrl()->FindPage(sheet.GetMembersPage()));
                              ASSERT_TRUE(WaitUntil(
                                  [&] { return sheet.GetActivePage() == static_cast<wxWindow*>(sheet.GetMembersPage()); },
                                  kWaitMs))
                                  << "another tab";
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                              EXPECT_EQ(Shown.vTexts.size(), n_messages) << "no message at another tab or OK";
                          });
    const Group& choir = Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir 2"));
    EXPECT_EQ(choir.GetName(), "Choir 2");
    EXPECT_EQ(choir.GetNotes().substr(choir.GetNotes().size() - 2), " 2");

    std::string s_first;
    RunSheet<ParticipantChangePSheet>([this] { OpenFirst(*Participants()); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          wxWindow& details = sheet.GetDetailsPage();
                                          ASSERT_TRUE(ShowPage(sheet, &details));
                                          auto* p_first = Find<wxTextCtrl>(details, IDC_PART_FIRST_NAME);
                                          ASSERT_NE(p_first, nullptr);
                                          s_first = Utf8(p_first->GetValue());
                                          ASSERT_NO_FATAL_FAILURE(RefuseTypedAndPasted(*p_first, "x"));
                                          const std::size_t n_messages = Shown.vTexts.size();
                                          ClickOn(*sheet.FindWindow(IDC_SHEET_APPLY_NOW));
                                          ASSERT_TRUE(WaitUntil([&] { return sheet.GetAppliedCount() == 1; }, kWaitMs))
                                              << "Apply stores";
                                          xinput::Settle();
                                          EXPECT_EQ(Shown.vTexts.size(), n_messages) << "no message at Apply";
                                          EXPECT_TRUE(ClickToEnd(sheet, wxID_CANCEL));
                                      });
    bool b_found = false;
    for (int i = 0; i < Doc().GetParticipants().GetCount(); ++i)
        b_found = b_found || Doc().GetParticipants().GetAt(i).GetNameObject().GetFirstName() == s_first + "x";
    EXPECT_TRUE(b_found) << "Apply stored the first name typed";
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
