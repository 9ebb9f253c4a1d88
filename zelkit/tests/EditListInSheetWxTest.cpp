// The in-place editing list on a page of a sizing sheet and of a wizard
// (under a virtual display): the sheet's own buttons end a cell edit left
// open before they act, and a character an event file cannot keep never
// gets into a cell's edit box.
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/dialogs/ui/ZelSizing.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/textctrl.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

constexpr int IDC_LIST = 26047;

// Lets the toolkit work until the condition holds, for at most ten seconds
// however busy the machine; whether it held.
bool WaitUntil(const std::function<bool()>& f_holds)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!f_holds()) {
        if (std::chrono::steady_clock::now() > t_end)
            return false;
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void Pump()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// A page with an editing list of names (unique, not empty) that records the
// ends of its edits.
class ListPage : public ZelSizingPropPage {
public:
    explicit ListPage(wxWindow* p_book) : ZelSizingPropPage(p_book, "Names")
    {
        pList = new ZelEditListCtrl(this, IDC_LIST, wxPoint(0, 0), wxSize(300, 160));
        pList->InsertColumn(0, "Name", LVCFMT_LEFT, 200);
        for (const char* p : {"Hall A", "Hall B"})
            pList->InsertItem(pList->GetItemCount(), p, 0);
        pList->AddEditColumn(0, ZelEditListRules::editBox, 1, 0);
        Bind(wxEVT_ZEL_NOTIFY, &ListPage::OnNotify, this);
        SetMinSize(wxSize(320, 200));
    }
    // The list still tells of an edit it drops while the page's base takes
    // it down, after the page's records are gone: the handler goes first.
    ~ListPage() override { Unbind(wxEVT_ZEL_NOTIFY, &ListPage::OnNotify, this); }
    void OnNotify(ZelNotifyEvent& event)
    {
        if (event.GetCode() == LVN_ENDLABELEDIT)
            vEnds.push_back(*event.GetRecordAs<ZelEditEndInfo>());
        event.Skip();
    }

    ZelEditListCtrl* pList;
    std::vector<ZelEditEndInfo> vEnds;
};

// A sheet shown without its loop; the buttons pressed as their clicks are
// delivered, and what each button ended with is recorded.
struct Sheet {
    explicit Sheet(bool b_wizard) : pSheet(new ZelSizingPropSheet(nullptr, "Sheet"))
    {
        if (b_wizard)
            pSheet->SetWizardMode();
        pPage = new ListPage(pSheet->GetBookCtrl());
        pSheet->AddPage(pPage);
        if (b_wizard) {
            pSecond = new ZelSizingPropPage(pSheet->GetBookCtrl(), "Second");
            pSheet->AddPage(pSecond);
        }
        pSheet->Show();
        // The edits open in the list as the display shows it.
        if (!WaitUntil([this] { return pSheet->IsShownOnScreen() && pPage->pList->IsShownOnScreen(); }))
            ADD_FAILURE() << "the sheet never showed";
        Pump();
    }
    ~Sheet() { pSheet->Destroy(); }

    void Press(int i_id)
    {
        wxWindow* p_button = pSheet->FindWindow(i_id);
        ASSERT_NE(p_button, nullptr) << i_id;
        wxCommandEvent click(wxEVT_BUTTON, i_id);
        click.SetEventObject(p_button);
        p_button->GetEventHandler()->ProcessEvent(click);
        Pump();
    }
    wxTextCtrl* Edit(int i_row)
    {
        pPage->pList->BeginEdit(i_row, 0);
        return dynamic_cast<wxTextCtrl*>(pPage->pList->GetEditor());
    }

    ZelSizingPropSheet* pSheet;
    ListPage* pPage = nullptr;
    ZelSizingPropPage* pSecond = nullptr;
};

TEST(EditListInSheetWx, OkTakesTheOpenEditAndCancelDropsIt)
{
    ScriptedMessageBox boxes;
    {
        Sheet sheet(false);
        ZelEditListCtrl& list = *sheet.pPage->pList;
        wxTextCtrl* p_edit = sheet.Edit(1);
        ASSERT_NE(p_edit, nullptr);
        p_edit->ChangeValue(" Hall C ");
        sheet.Press(wxID_OK);
        EXPECT_FALSE(list.IsEditing());
        EXPECT_EQ(list.GetItemText(1, 0), "Hall C") << "taken as Enter takes it";
        EXPECT_FALSE(sheet.pSheet->IsShown()) << "and OK acted";
        ASSERT_EQ(sheet.pPage->vEnds.size(), 1u);
        EXPECT_FALSE(sheet.pPage->vEnds[0].bCancelled);
    }
    {
        Sheet sheet(false);
        ZelEditListCtrl& list = *sheet.pPage->pList;
        sheet.Edit(1)->ChangeValue("Hall C");
        sheet.Press(wxID_CANCEL);
        EXPECT_FALSE(list.IsEditing());
        EXPECT_EQ(list.GetItemText(1, 0), "Hall B") << "dropped as Escape drops it";
        EXPECT_FALSE(sheet.pSheet->IsShown());
        ASSERT_EQ(sheet.pPage->vEnds.size(), 1u);
        EXPECT_TRUE(sheet.pPage->vEnds[0].bCancelled);
    }
    {
        // The window's close button drops it too.
        Sheet sheet(false);
        ZelEditListCtrl& list = *sheet.pPage->pList;
        sheet.Edit(0)->ChangeValue("Hall Z");
        sheet.pSheet->Close();
        Pump();
        EXPECT_FALSE(list.IsEditing());
        EXPECT_EQ(list.GetItemText(0, 0), "Hall A");
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(EditListInSheetWx, ARefusedValueKeepsTheSheetOnTheList)
{
    ScriptedMessageBox boxes;
    Sheet sheet(false);
    ZelEditListCtrl& list = *sheet.pPage->pList;
    sheet.Edit(1)->ChangeValue("Hall A");
    sheet.Press(wxID_OK);
    EXPECT_TRUE(sheet.pSheet->IsShown()) << "OK did nothing else";
    EXPECT_EQ(list.GetItemText(1, 0), "Hall B");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText, "The value 'Hall A' is already used.  Enter a different value.");
    // Nothing open now: OK acts at once.
    sheet.Press(wxID_OK);
    EXPECT_FALSE(sheet.pSheet->IsShown());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

// In a wizard Back, Next and Finish take the edit first; a button that the
// value taken disables does not act.
TEST(EditListInSheetWx, AWizardsButtonsTakeTheEditThenAct)
{
    ScriptedMessageBox boxes;
    Sheet wizard(true);
    ZelSizingPropSheet& sheet = *wizard.pSheet;
    ZelEditListCtrl& list = *wizard.pPage->pList;
    ASSERT_EQ(sheet.GetActivePage(), wizard.pPage);
    wizard.Edit(0)->ChangeValue("Hall N");
    wizard.Press(ZelSizingPropSheet::ID_WIZNEXT);
    EXPECT_EQ(list.GetItemText(0, 0), "Hall N");
    EXPECT_EQ(sheet.GetActivePage(), wizard.pSecond) << "Next went on";
    wizard.Press(ZelSizingPropSheet::ID_WIZBACK);
    ASSERT_EQ(sheet.GetActivePage(), wizard.pPage);

    // The page offers Finish only while no name is "Hall F".
    wizard.pPage->Bind(wxEVT_ZEL_NOTIFY, [&](ZelNotifyEvent& event) {
        event.Skip();
        if (event.GetCode() == LVN_ENDLABELEDIT)
            sheet.SetWizardButtons(ZelSizingPropSheet::WIZB_NEXT
                                   | (list.Find(0, "Hall F", -1) < 0 ? ZelSizingPropSheet::WIZB_FINISH : 0u));
    });
    sheet.SetWizardButtons(ZelSizingPropSheet::WIZB_NEXT | ZelSizingPropSheet::WIZB_FINISH);
    wizard.Edit(1)->ChangeValue("Hall F");
    wizard.Press(ZelSizingPropSheet::ID_WIZFINISH);
    EXPECT_EQ(list.GetItemText(1, 0), "Hall F");
    EXPECT_TRUE(sheet.IsShown()) << "Finish, disabled by the value taken, did not act";
    EXPECT_FALSE(sheet.FindWindow(ZelSizingPropSheet::ID_WIZFINISH)->IsEnabled());
    wizard.Edit(1)->ChangeValue("Hall G");
    sheet.SetWizardButtons(ZelSizingPropSheet::WIZB_NEXT | ZelSizingPropSheet::WIZB_FINISH);
    wizard.Press(ZelSizingPropSheet::ID_WIZFINISH);
    EXPECT_EQ(list.GetItemText(1, 0), "Hall G");
    EXPECT_FALSE(sheet.IsShown()) << "Finish acted";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// A change that brings in a character code page 1252 cannot hold is
// refused before it reaches the box: once the change is over the box has
// the text it had, and the user hears of it once, with the character
// shown; the edit goes on. Text the program gives the box, with a change
// notice or without one, is refused alike.
TEST(EditListInSheetWx, AnEditBoxKeepsOnlyTextAnEventFileCanHold)
{
    ScriptedMessageBox boxes;
    Sheet sheet(false);
    ZelEditListCtrl& list = *sheet.pPage->pList;
    wxTextCtrl* p_edit = sheet.Edit(1);
    ASSERT_NE(p_edit, nullptr);
    p_edit->SetValue(wxString::FromUTF8("Hall B\xC3\xA9")); // e acute: kept
    p_edit->SetValue(wxString::FromUTF8("Hall \xD0\xA5"));
    EXPECT_TRUE(boxes.Boxes().empty()) << "not told from inside the box's own change";
    // More changes before the message shows are refused too, untold.
    p_edit->SetValue(wxString::FromUTF8("\xC5\x81\xC3\xB3" "d\xC5\xBA"));
    p_edit->SetValue("Hall X");
    Pump();
    EXPECT_EQ(p_edit->GetValue(), wxString::FromUTF8("Hall B\xC3\xA9")) << "the text as it was";
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sUtf8, "The text holds the character \"\xD0\xA5\" (U+0425), which an event file cannot "
                                      "keep. Please type another character in its place.");
    EXPECT_TRUE(list.IsEditing()) << "the edit goes on";
    p_edit->SetValue("Hall Y");
    EXPECT_EQ(p_edit->GetValue(), "Hall Y");
    EXPECT_TRUE(list.EndEdit());
    EXPECT_EQ(list.GetItemText(1, 0), "Hall Y");

    // Without a change notice.
    wxTextCtrl* p_again = sheet.Edit(1);
    ASSERT_NE(p_again, nullptr);
    p_again->ChangeValue(wxString::FromUTF8("Hall \xE4\xB8\xAD"));
    Pump();
    EXPECT_EQ(p_again->GetValue(), "Hall Y");
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_NE(boxes.Boxes()[1].sUtf8.find("the character \"\xE4\xB8\xAD\" (U+4E2D)"), std::string::npos);
    EXPECT_TRUE(list.EndEdit());
    EXPECT_EQ(list.GetItemText(1, 0), "Hall Y");
}

} // namespace
