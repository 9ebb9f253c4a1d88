// Two timeslot grids and a display control in one dialog, built by class
// names, under a virtual display: slots copied in one grid are pasted into
// the other through the real clipboard, a drag within a grid goes through
// the window's drop target (with the leave the window system reports just
// before a drop), a menu command opens the length dialog, and
// the display control shows the texts and icon its parent gives.
#include "framework/ui/WxIds.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/controls/ui/ZelControlWindow.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"
#include "zelkit/controls/ui/ZelTimeslotDialogs.h"
#include "zelkit/controls/ui/ZelTimeslotDisplayCtrl.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bitmap.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// AddGlobalTestEnvironment takes ownership of the environment and must run before the tests start.
// Keeping the pointer in a namespace-scope constant makes the call happen during static
// initialisation.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

// The three ids differ so that Count can tell which control sent a notification. A notification's
// GetId is compared against WxId of these numbers.
constexpr int IDC_FIRST = 1180;
constexpr int IDC_SECOND = 1181;
constexpr int IDC_DISPLAY = 1182;

// Rel makes a relative slot from minutes after midnight. ZelOleDateTimeSpan takes days, hours,
// minutes and seconds, so Rel(9 * 60, 60, 11) starts at 09:00 (540 minutes), lasts an hour and
// carries item data 11.
ZelRelTimeslot Rel(int i_start, int i_length, long l_item)
{
    ZelRelTimeslot slot(ZelOleDateTimeSpan(0, 0, i_start, 0), ZelOleDateTimeSpan(0, 0, i_length, 0), -1);
    slot.SetItemData(static_cast<LONG>(l_item));
    return slot;
}

// Pump yields five times so that posted paints and deferred work run before the next check. With
// onlyIfNeeded set, a yield inside another yield is skipped instead of reported.
void Pump()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

// Key sends a char-hook event straight to the window's own handler and returns whether it was
// handled. The tests expect true, so the control's shortcut has to consume the key.
bool Key(wxWindow& window, int i_key, bool b_ctrl)
{
    wxKeyEvent event(wxEVT_CHAR_HOOK);
    event.m_keyCode = i_key;
    event.m_controlDown = b_ctrl;
    event.SetEventObject(&window);
    return window.GetEventHandler()->ProcessEvent(event);
}

// ExchangeDialog holds the two editable grids and the display control side by side. It records
// every notification they send and answers the display's text and icon requests from Texts and
// Icon.
class ExchangeDialog : public wxDialog {
public:
    // The bitmap is 16 x 16, which matches the uIconSize of 16 that OnNotify reports.
    ExchangeDialog() : wxDialog(nullptr, wxID_ANY, "Timeslots", wxDefaultPosition, wxSize(900, 500)), Icon(16, 16)
    {
        pFirst = Make<ZelTimeslotCtrl>(ZLC_TIMESLOT, IDC_FIRST);
        pSecond = Make<ZelTimeslotCtrl>(ZLC_TIMESLOT, IDC_SECOND);
        pDisplay = Make<ZelTimeslotDisplayCtrl>(ZLC_TIMESLOT_DISPLAY, IDC_DISPLAY);
        auto* p_sizer = new wxBoxSizer(wxHORIZONTAL);
        for (wxWindow* p : {static_cast<wxWindow*>(pFirst), static_cast<wxWindow*>(pSecond),
                            static_cast<wxWindow*>(pDisplay)})
            p_sizer->Add(p, 1, wxEXPAND | wxALL, 4);
        SetSizer(p_sizer);
        // The handler is bound before any slots are set, so notifications sent during setup also
        // land in vCodes.
        Bind(wxEVT_ZEL_NOTIFY, &ExchangeDialog::OnNotify, this);

        // The display control is used through its ZelTimeslotCtrl base here. All three controls
        // get two days in the 24-hour form.
        for (ZelTimeslotCtrl* p : {pFirst, pSecond, static_cast<ZelTimeslotCtrl*>(pDisplay)}) {
            p->Set24Hour(TRUE);
            p->SetNumDays(2);
        }
        // Day 0 of the first grid gets 09:00–10:00 with item data 11 and 10:00–10:30 with item
        // data 12. The second grid stays empty.
        ZelRelTimeslotArray a_slots;
        a_slots.Add(Rel(9 * 60, 60, 11));
        a_slots.Add(Rel(10 * 60, 30, 12));
        pFirst->SetTimeslots(0, a_slots, FALSE, nullptr);
        // The 08:00 to 12:00 range is set on every control only after the first grid has its
        // slots.
        for (ZelTimeslotCtrl* p : {pFirst, pSecond, static_cast<ZelTimeslotCtrl*>(pDisplay)}) {
            p->SetDisplayStart(FALSE, 8, 0);
            p->SetDisplayEnd(TRUE, 12, 0);
        }
        // Day 1 of the display gets 08:00–09:30 (item 21) and 10:00–11:00 (item 22). Texts has an
        // entry for both items, but OnNotify supplies an icon only for item 22.
        ZelRelTimeslotArray a_shown;
        a_shown.Add(Rel(8 * 60, 90, 21));
        a_shown.Add(Rel(10 * 60, 60, 22));
        pDisplay->SetTimeslots(1, a_shown, FALSE, nullptr);
        Texts[21] = "Choir rehearsal";
        Texts[22] = "Orchestra";
        // The dialog is shown, laid out and resized, and events are pumped, so that the controls
        // have real sizes before the test reads slot rectangles.
        Show();
        Layout();
        pDisplay->Resize();
        Pump();
    }
    // Count counts the recorded notifications whose window id and code both match.
    int Count(int i_id, int i_code) const
    {
        return static_cast<int>(std::count(vCodes.begin(), vCodes.end(), std::make_pair(i_id, i_code)));
    }
    // Slots returns one day's slots and throws away the keys array that GetTimeslots fills beside
    // them.
    static ZelRelTimeslotArray Slots(ZelTimeslotCtrl& ctrl, int i_day)
    {
        ZelArrayWithFind<long> a_keys;
        ZelRelTimeslotArray a;
        ctrl.GetTimeslots(i_day, a, a_keys);
        return a;
    }

    ZelTimeslotCtrl* pFirst;
    ZelTimeslotCtrl* pSecond;
    ZelTimeslotDisplayCtrl* pDisplay;
    // vCodes holds (window id, notify code) pairs in arrival order. The test clears it between
    // phases so that each phase's counts start at zero.
    std::vector<std::pair<int, int>> vCodes;
    // Texts maps a slot's item data to the text the display should show for that slot.
    std::map<DWORD, std::string> Texts;
    wxBitmap Icon;

private:
    template <class T>
    T* Make(const char* p_class, int i_id)
    {
        // CreateByClassName returns a base pointer, and the dynamic_cast gives null if the class
        // name made a different type. The EXPECT reports the class name but still returns null.
        T* p = dynamic_cast<T*>(ZelCustomCtrl::CreateByClassName(p_class, this, WxId(static_cast<unsigned>(i_id))));
        EXPECT_NE(p, nullptr) << p_class;
        return p;
    }
    // Every notification is recorded first. Text requests are then filled for item data found in
    // Texts, and icon requests only for item 22. Answer is called only when the record was filled.
    void OnNotify(ZelNotifyEvent& event)
    {
        vCodes.emplace_back(event.GetId(), event.GetCode());
        if (event.GetCode() == ZTSN_SLOTTEXT) {
            auto* p_text = event.GetRecordAs<ZelTimeslotTextNotify>();
            const auto it = Texts.find(p_text->dwItemData);
            if (it != Texts.end()) {
                p_text->sText = it->second;
                event.Answer();
            }
        } else if (event.GetCode() == ZTSN_SLOTICON) {
            auto* p_icon = event.GetRecordAs<ZelTimeslotIconNotify>();
            if (p_icon->dwItemData == 22) {
                // The icon is a member, so the pointer handed out stays valid for as long as the
                // dialog lives.
                p_icon->hBitmap = &Icon;
                p_icon->uIconSize = 16;
                event.Answer();
            }
        }
    }
};

TEST(TimeslotExchangeWx, CopyPasteDragMenuAndDisplay)
{
    // The dialog is made with new and freed through Destroy at the end of the test.
    auto* p_dlg = new ExchangeDialog;
    ZelTimeslotCtrl& first = *p_dlg->pFirst;
    ZelTimeslotCtrl& second = *p_dlg->pSecond;

    // Ctrl+A and Ctrl+C in the first grid put its slots on the clipboard.
    EXPECT_TRUE(Key(first, 'A', true));
    EXPECT_TRUE(Key(first, 'C', true));
    // The copied text must hold one line break per slot (two in all) and end in CRLF. The edited
    // copy below is built from it.
    wxString s_copied;
    {
        // wxClipboardLocker opens the clipboard for its scope. !lock is true when opening failed.
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        wxTextDataObject data;
        ASSERT_TRUE(wxTheClipboard->GetData(data));
        s_copied = data.GetText();
        EXPECT_EQ(s_copied.Freq('\n'), 2);
        EXPECT_TRUE(s_copied.EndsWith("\r\n"));
    }
    // Ctrl+V in the second grid takes them, item data and all.
    EXPECT_TRUE(Key(second, 'V', true));
    // The paste lands on day 0 of the second grid. Index 0 is the 09:00 slot with item 11, and
    // index 1 is the 10:00 slot.
    const ZelRelTimeslotArray a_pasted = ExchangeDialog::Slots(second, 0);
    ASSERT_EQ(a_pasted.GetSize(), 2);
    EXPECT_EQ(a_pasted[0].GetStart(), ZelOleDateTimeSpan(0, 9, 0, 0));
    EXPECT_EQ(a_pasted[0].GetItemData(), 11);
    EXPECT_EQ(a_pasted[1].GetStart(), ZelOleDateTimeSpan(0, 10, 0, 0));
    // The paste raises exactly one change notification, from the second grid, and none from the
    // grid that was copied.
    EXPECT_EQ(p_dlg->Count(WxId(IDC_SECOND), ZTSN_CHANGED), 1);
    EXPECT_EQ(p_dlg->Count(WxId(IDC_FIRST), ZTSN_CHANGED), 0);

    // The same text as a text editor keeps it, with LF line ends and none
    // after the last slot, put on the clipboard as another program puts
    // it: Ctrl+V in the emptied second grid brings the same slots.
    {
        // CRLF becomes LF, and RemoveLast drops the final LF. Two lines "a\r\nb\r\n" end up as
        // "a\nb".
        wxString s_edited = s_copied;
        s_edited.Replace("\r\n", "\n");
        s_edited.RemoveLast();
        wxClipboardLocker lock;
        ASSERT_FALSE(!lock);
        ASSERT_TRUE(wxTheClipboard->SetData(new wxTextDataObject(s_edited)));
    }
    // Ctrl+A and Delete empty the second grid first, so a count of two afterwards proves that the
    // edited text alone produced the slots.
    EXPECT_TRUE(Key(second, 'A', true));
    EXPECT_TRUE(Key(second, WXK_DELETE, false));
    ASSERT_EQ(ExchangeDialog::Slots(second, 0).GetSize(), 0);
    EXPECT_TRUE(Key(second, 'V', true));
    const ZelRelTimeslotArray a_edited = ExchangeDialog::Slots(second, 0);
    ASSERT_EQ(a_edited.GetSize(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(a_edited[i].GetStart(), a_pasted[i].GetStart());
        EXPECT_EQ(a_edited[i].GetLength(), a_pasted[i].GetLength());
        EXPECT_EQ(a_edited[i].GetItemData(), a_pasted[i].GetItemData());
    }
    // Cleared so that the drag's change notifications are counted from zero.
    p_dlg->vCodes.clear();

    // A drag of the first slot into day 1 of the first grid, played
    // through its drop target.
    ZelTimeslotGrid& core = first.GetGrid();
    // Clearing the selection first makes the drag carry only the pressed slot, which is why the
    // dragged text must hold a single line break.
    first.GetGrid().OnCommand(ZelTimeslotGrid::ID_TSLOT_UNSELECTALL);
    CRect rc_slot, rc_day1;
    // rc_slot is day 0, set 0, slot 0, the 09:00 slot. pt_to is the centre of day 1 at the same
    // height, so the dropped slot keeps its 09:00 start.
    core.GetSlotRect(0, 0, 0, rc_slot);
    ASSERT_TRUE(core.DayToRect(1, rc_day1));
    const wxPoint pt_from(rc_slot.CenterPoint().x, rc_slot.CenterPoint().y);
    const wxPoint pt_to(rc_day1.CenterPoint().x, pt_from.y);
    std::string s_dragged;
    bool b_preview = false;
    // The lambda stands in for the drag loop. It gets the source control and the dragged text,
    // plays the window system's calls on the source's own drop target, and returns the drop
    // effect.
    ZelTimeslotCtrl::SetDragLoop([&](ZelTimeslotCtrl& source, const std::string& s_text) -> DWORD {
        s_dragged = s_text;
        EXPECT_NE(ZelTimeslotCtrl::GetActiveDragText(), nullptr);
        ZelTimeslotCtrlTarget& target = source.GetTarget();
        // Out and in again: the slots leave with the pointer.
        EXPECT_EQ(target.OnEnter(pt_from.x, pt_from.y, wxDragMove), wxDragMove);
        // After a leave the drag preview must be hidden. Pump lets the grid repaint before the
        // check.
        target.OnLeave();
        Pump();
        EXPECT_FALSE(source.GetGrid().IsDragPreviewShown());
        EXPECT_EQ(target.OnEnter(pt_from.x, pt_from.y, wxDragMove), wxDragMove);
        EXPECT_EQ(target.OnDragOver(pt_to.x, pt_to.y, wxDragMove), wxDragMove);
        b_preview = source.GetGrid().IsDragPreviewShown();
        source.Update();
        // The window system says "leave" right before the drop.
        target.OnLeave();
        EXPECT_TRUE(target.OnDrop(pt_to.x, pt_to.y));
        Pump();
        // Returning a move effect only when OnData reports a move lets the source remove the
        // original slot. That leaves one slot on day 0 and one on day 1.
        return target.OnData(pt_to.x, pt_to.y, wxDragMove) == wxDragMove ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    });
    // A left press at the slot's centre starts the drag. ProcessEvent returns only after the loop
    // lambda has finished.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    press.SetPosition(pt_from);
    press.m_leftDown = true;
    press.SetEventObject(&first);
    first.GetEventHandler()->ProcessEvent(press);
    // The loop is reset so later drags use the default.
    ZelTimeslotCtrl::SetDragLoop(nullptr);
    EXPECT_EQ(std::count(s_dragged.begin(), s_dragged.end(), '\n'), 1) << "the pressed slot only";
    EXPECT_TRUE(b_preview);
    const ZelRelTimeslotArray a_day0 = ExchangeDialog::Slots(first, 0);
    const ZelRelTimeslotArray a_day1 = ExchangeDialog::Slots(first, 1);
    ASSERT_EQ(a_day0.GetSize(), 1);
    ASSERT_EQ(a_day1.GetSize(), 1);
    EXPECT_EQ(a_day1[0].GetStart(), ZelOleDateTimeSpan(0, 9, 0, 0));
    EXPECT_EQ(a_day1[0].GetItemData(), 11) << "a move keeps item data";
    EXPECT_EQ(p_dlg->Count(WxId(IDC_FIRST), ZTSN_CHANGED), 1);
    // Once the drag has ended, no active drag text remains.
    EXPECT_EQ(ZelTimeslotCtrl::GetActiveDragText(), nullptr);

    // The menu's length command opens the dialog; its edit takes 45.
    wxTheApp->CallAfter([] {
        auto* p_length = dynamic_cast<ZelTimeslotCtrlChangeLengthDlg*>(
            wxWindow::FindWindowById(WxId(ZelTimeslotCtrlChangeLengthDlg::IDD)));
        ASSERT_NE(p_length, nullptr);
        auto* p_edit = dynamic_cast<wxTextCtrl*>(p_length->FindWindow(WxId(ZelTimeslotCtrlChangeLengthDlg::IDC_LENGTH)));
        // The OK press should close the dialog. If it is still modal afterwards, EndModal with
        // cancel ends it so the test cannot hang.
        if (p_edit)
            p_edit->SetValue("45");
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(p_length->FindWindow(wxID_OK));
        p_length->GetEventHandler()->ProcessEvent(ok);
        if (p_length->IsModal())
            p_length->EndModal(wxID_CANCEL);
    });
    wxCommandEvent command(wxEVT_MENU, WxId(ZelTimeslotGrid::ID_TSLOT_LENGTH));
    command.SetEventObject(&first);
    first.GetEventHandler()->ProcessEvent(command);
    // 45 minutes read back as seconds: 45 × 60 = 2700.
    EXPECT_EQ(core.GetSlotLength(), 45u * 60u);

    // The display control asks for its slots' texts and the icon, and fits
    // them.
    ZelTimeslotDisplayCtrl& display = *p_dlg->pDisplay;
    // The window name is the class name that was given to CreateByClassName.
    EXPECT_EQ(display.GetName(), ZLC_TIMESLOT_DISPLAY);
    EXPECT_TRUE(display.IsReadOnly());
    p_dlg->vCodes.clear();
    // Refresh followed by Update paints the display at once. During that paint it asks the parent
    // for each slot's text and icon.
    display.Refresh();
    display.Update();
    // There are two slots, so there are at least two requests of each kind. A slot can be asked
    // about more than once.
    EXPECT_GE(p_dlg->Count(WxId(IDC_DISPLAY), ZTSN_SLOTTEXT), 2);
    EXPECT_GE(p_dlg->Count(WxId(IDC_DISPLAY), ZTSN_SLOTICON), 2);
    EXPECT_TRUE(display.GetGrid().CheckSlotSizes()) << "every text fits after the spacing search";

    // Destroy defers the deletion, and the final Pump lets it run.
    p_dlg->Destroy();
    Pump();
}

} // namespace
