// The check-box list and the in-place editing list in real windows (run
// under a virtual display): clicks and the space bar toggle, and edits are
// opened, ended, cancelled and refused as their parent sees them.
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// The global object exists only so the environment is registered before any test runs; gtest owns
// the environment after that.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

// The frame binds its handler to this id alone, so only the list's notifications reach OnNotify.
constexpr int IDC_LIST = 26047;

// Lets the toolkit work until the condition holds, for at most ten seconds
// however busy the machine; whether it held.
bool WaitUntil(const std::function<bool()>& f_holds)
{
    // The deadline comes from the steady clock, so changes to the wall clock cannot lengthen or
    // cut short the wait.
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!f_holds()) {
        if (std::chrono::steady_clock::now() > t_end)
            return false;
        // Yielding handles pending events, such as the frame being mapped; the short sleep keeps
        // the loop from spinning at full speed.
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

void Pump()
{
    // Several rounds, so that events posted while earlier ones are handled also run before the
    // test checks its results.
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

// For a look at the windows: ROTAVEX_SHOW_SECONDS keeps them up that long.
void ShowForALook()
{
    const char* p_seconds = std::getenv("ROTAVEX_SHOW_SECONDS");
    // An unset or non-numeric value gives 0 and the loop does nothing; otherwise each second is 20
    // rounds of pumping and a 50 ms sleep.
    const int n_seconds = p_seconds ? std::atoi(p_seconds) : 0;
    for (int i = 0; i < n_seconds * 20; ++i) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// A frame with an editing list (a check-box list too) that records what it
// is told and answers as the test sets.
class ListFrame : public wxFrame {
public:
    ListFrame() : wxFrame(nullptr, wxID_ANY, "Lists", wxDefaultPosition, wxSize(520, 300))
    {
        // The list fills the frame's client area, so all three columns are visible for the clicks.
        pList = new ZelEditListCtrl(this, IDC_LIST, wxPoint(0, 0), GetClientSize());
        Bind(wxEVT_ZEL_NOTIFY, &ListFrame::OnNotify, this, IDC_LIST);
        Show();
        // The tests draw and click on the list as the display shows it.
        if (!WaitUntil([this] { return IsShownOnScreen() && pList->IsShownOnScreen(); }))
            ADD_FAILURE() << "the frame never showed";
    }
    // The list still tells of its focus leaving while the frame's base
    // takes it down, after this frame's records are gone: the handler goes
    // first.
    ~ListFrame() override { Unbind(wxEVT_ZEL_NOTIFY, &ListFrame::OnNotify, this, IDC_LIST); }
    // Every code is recorded in vCodes, and some codes also keep their record or answer it, as the
    // switch shows.
    void OnNotify(ZelNotifyEvent& event)
    {
        vCodes.push_back(event.GetCode());
        switch (event.GetCode()) {
        case LVN_ITEMCHANGED: vChanged.push_back(*event.GetRecordAs<ZelNMListView>()); break;
        case LVN_SETDISPINFO: vSetTexts.push_back(event.GetRecordAs<ZelLVDispInfo>()->item.sText); break;
        // Every display-text request is answered with "1".
        case LVN_GETDISPINFO: event.GetRecordAs<ZelLVDispInfo>()->item.sText = "1"; break;
        case LVN_BEGINLABELEDIT: {
            // Only a list-box editor passes the cast; for a text-box editor the pointer is null
            // and the record is left alone.
            auto* p_box = dynamic_cast<wxListBox*>(static_cast<wxWindow*>(event.GetRecordAs<ZelEditBeginInfo>()->pEditor));
            if (p_box != nullptr) {
                for (const std::string& s : vEntries)
                    p_box->Append(s);
                // A negative iSelect leaves the box with nothing selected, which the one-entry
                // case uses to get a cancel.
                if (iSelect >= 0)
                    p_box->SetSelection(iSelect);
            }
            break;
        }
        case LVN_ENDLABELEDIT: vEnds.push_back(*event.GetRecordAs<ZelEditEndInfo>()); break;
        default: break;
        }
    }
    // Columns: Name (editable, unique), On (check), Place (list box).
    void Fill()
    {
        pList->InsertColumn(0, "Name", LVCFMT_LEFT, 150);
        pList->InsertColumn(1, "On", LVCFMT_LEFT, 50);
        pList->InsertColumn(2, "Place", LVCFMT_LEFT, 150);
        ASSERT_TRUE(pList->SetCheckColumn(1));
        for (const char* p : {"Hall A", "Hall B", "Hall C"})
            pList->InsertItem(pList->GetItemCount(), p, 100 + pList->GetItemCount());
        pList->SetCheckState(0, 1, 1);
        pList->SetCheckState(2, 1, 4);
        pList->SetItemText(0, 2, "North");
        // Column 0 is edited in a text box and column 2 in a list box; the tests check that the
        // names are unique.
        pList->AddEditColumn(0, ZelEditListRules::editBox, 1, 0);
        pList->AddEditColumn(2, ZelEditListRules::editListBox, 0, 0);
        // Drops anything recorded during setup, so the tests count only texts stored by their own
        // edits.
        vSetTexts.clear();
        pList->UpdateLayout();
        Pump();
    }
    // The middle of row i_row's check box, in the list's client area.
    wxPoint CheckBoxPoint(int i_row) const
    {
        int i_x = 0, i_y = 0;
        const wxRect rc = pList->GetRowRect(i_row);
        // GetCheckedRect gives the top-left corner of the check image inside column 1 of that row.
        // Half the image width is then added on both axes to reach the middle.
        pList->GetCheckedRect(pList->GetColumnLeft(1), pList->GetColumnWidth(1), rc.y, rc.height, i_x, i_y);
        return wxPoint(i_x + pList->GetCheckImageWidth() / 2, i_y + pList->GetCheckImageWidth() / 2);
    }

    ZelEditListCtrl* pList;
    std::vector<int> vCodes;
    std::vector<ZelNMListView> vChanged;
    std::vector<std::string> vSetTexts;
    std::vector<ZelEditEndInfo> vEnds;
    std::vector<std::string> vEntries;
    int iSelect = -1;
};

void Mouse(wxWindow& win, wxEventType type, const wxPoint& pt)
{
    // The event goes straight to the window's handler and is handled before this returns, without
    // passing through the display; the position is in client coordinates.
    wxMouseEvent event(type);
    event.SetPosition(pt);
    event.SetEventObject(&win);
    win.GetEventHandler()->ProcessEvent(event);
}

void Key(wxWindow& win, int i_key)
{
    // Only a key-down with the key code is sent; no character event follows.
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = i_key;
    event.SetEventObject(&win);
    win.GetEventHandler()->ProcessEvent(event);
}

TEST(CheckListWx, ClicksAndTheSpaceBarToggle)
{
    ListFrame frame;
    frame.Fill();
    ZelEditListCtrl& list = *frame.pList;
    Mouse(list, wxEVT_LEFT_DOWN, frame.CheckBoxPoint(1));
    Pump();
    EXPECT_EQ(list.GetCheckState(1, 1), 1);
    EXPECT_EQ(list.GetFocusItemIndex(), 1) << "the click also focuses the row";
    // The click first changes the row's selection and focus, so the toggle is the last record and
    // the test reads it from the back.
    ASSERT_GE(frame.vChanged.size(), 2u) << "the row's selection and focus, then the toggle";
    const ZelNMListView& nm = frame.vChanged.back();
    EXPECT_EQ(nm.uChanged, ZelCheckListLayer::uToggleChanged);
    EXPECT_EQ(nm.iItem, 1);
    EXPECT_EQ(nm.iSubItem, 1);
    EXPECT_EQ(nm.uOldState, 0u);
    EXPECT_EQ(nm.uNewState, 1u);
    EXPECT_EQ(nm.lParam, 101) << "the caller's own item data";

    // The space bar acts on the focused row, which the click made row 1, and turns it back to 0.
    Key(list, WXK_SPACE);
    Pump();
    EXPECT_EQ(list.GetCheckState(1, 1), 0);

    Mouse(list, wxEVT_LEFT_DOWN, frame.CheckBoxPoint(2));
    Pump();
    EXPECT_EQ(list.GetCheckState(2, 1), 4) << "the owner's state stays";
    EXPECT_EQ(frame.vChanged.back().uNewState, 4u);

    // Twenty pixels right of the middle lies outside the check image.
    Mouse(list, wxEVT_LEFT_DOWN, frame.CheckBoxPoint(0) + wxPoint(20, 0));
    Pump();
    EXPECT_EQ(list.GetCheckState(0, 1), 1) << "beside the box nothing toggles";
    ShowForALook();
    // Disabling only changes how the list is drawn, for a visual check through ShowForALook.
    list.Disable();
    list.Refresh();
    ShowForALook();
}

TEST(EditListWx, EnterStoresTheTrimmedTextAndEscapeCancels)
{
    ListFrame frame;
    frame.Fill();
    ZelEditListCtrl& list = *frame.pList;
    list.BeginEdit(1, 0);
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.FindWindow(WxId(ZelEditListCtrl::iEditCtrlID)));
    ASSERT_NE(p_edit, nullptr);
    EXPECT_EQ(p_edit->GetValue(), "Hall B");
    EXPECT_TRUE(list.IsEditing());
    // The spaces before and after the text are trimmed when Enter stores it.
    p_edit->SetValue("  Hall D ");
    Key(*p_edit, WXK_RETURN);
    Pump();
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetItemText(1, 0), "Hall D");
    EXPECT_EQ(frame.vSetTexts, std::vector<std::string>{"Hall D"});
    ASSERT_EQ(frame.vEnds.size(), 1u);
    EXPECT_FALSE(frame.vEnds[0].bCancelled);
    EXPECT_EQ(frame.vEnds[0].uError, 0u);

    list.BeginEdit(1, 0);
    p_edit = dynamic_cast<wxTextCtrl*>(list.FindWindow(WxId(ZelEditListCtrl::iEditCtrlID)));
    ASSERT_NE(p_edit, nullptr);
    p_edit->SetValue("something else");
    // Escape stores nothing, so vSetTexts still holds only the first edit's text.
    Key(*p_edit, WXK_ESCAPE);
    Pump();
    EXPECT_EQ(list.GetItemText(1, 0), "Hall D");
    ASSERT_EQ(frame.vEnds.size(), 2u);
    EXPECT_TRUE(frame.vEnds[1].bCancelled);
    EXPECT_EQ(frame.vSetTexts.size(), 1u);
}

TEST(EditListWx, UsedAndEmptyValuesAreRefused)
{
    // Message boxes are recorded here instead of being shown, so a refusal does not block the
    // test.
    ScriptedMessageBox boxes;
    ListFrame frame;
    frame.Fill();
    ZelEditListCtrl& list = *frame.pList;
    list.BeginEdit(1, 0);
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
    ASSERT_NE(p_edit, nullptr);
    p_edit->SetValue("Hall C");
    // A refused value makes EndEdit return false, leaves the cell as it was, and reports the
    // reason in the end record.
    EXPECT_FALSE(list.EndEdit());
    EXPECT_EQ(list.GetItemText(1, 0), "Hall B");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText, "The value 'Hall C' is already used.  Enter a different value.");
    EXPECT_EQ(frame.vEnds.back().uError, ZelEditListRules::IDS_VALUE_USED);

    list.BeginEdit(1, 0);
    dynamic_cast<wxTextCtrl*>(list.GetEditor())->SetValue("Hall B");
    EXPECT_TRUE(list.EndEdit()) << "the row's own value is no clash";

    list.BeginEdit(1, 0);
    // Text of spaces alone trims to empty and is refused with its own message.
    dynamic_cast<wxTextCtrl*>(list.GetEditor())->SetValue("   ");
    EXPECT_FALSE(list.EndEdit());
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].sText, "You must enter a value.");
    EXPECT_EQ(list.GetItemText(1, 0), "Hall B");
}

TEST(EditListWx, ListBoxesAndTheUpArrow)
{
    ListFrame frame;
    frame.Fill();
    ZelEditListCtrl& list = *frame.pList;
    // These are set before BeginEdit because OnNotify fills the list box when the edit begins.
    frame.vEntries = {"North", "South", "West"};
    frame.iSelect = 1;
    list.BeginEdit(2, 2);
    auto* p_box = dynamic_cast<wxListBox*>(list.GetEditor());
    ASSERT_NE(p_box, nullptr);
    EXPECT_LE(p_box->GetRect().GetBottom(), list.GetClientSize().y) << "it opens inside the list";
    ShowForALook();
    // The double-click takes the selected entry, "South", and ends the edit.
    wxCommandEvent dclick(wxEVT_LISTBOX_DCLICK, p_box->GetId());
    dclick.SetEventObject(p_box);
    p_box->GetEventHandler()->ProcessEvent(dclick);
    Pump();
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetItemText(2, 2), "South");

    // One entry: taken at once when selected, cancelled when not.
    frame.vEntries = {"East"};
    frame.iSelect = 0;
    list.BeginEdit(1, 2);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetItemText(1, 2), "East");
    frame.iSelect = -1;
    list.BeginEdit(0, 2);
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetItemText(0, 2), "North");
    EXPECT_TRUE(frame.vEnds.back().bCancelled);

    // Row 2 is focused so that the Up arrow, which stores the edit and ends it, moves the focus to
    // row 1.
    list.SetFocusItem(2);
    list.BeginEdit(2, 0);
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
    ASSERT_NE(p_edit, nullptr);
    p_edit->SetValue("Hall E");
    Key(*p_edit, WXK_UP);
    Pump();
    EXPECT_FALSE(list.IsEditing());
    EXPECT_EQ(list.GetItemText(2, 0), "Hall E");
    EXPECT_EQ(list.GetFocusItemIndex(), 1) << "the focus moved up a row";
}

} // namespace
