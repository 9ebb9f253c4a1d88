#include "zelkit/import/ui/ZelEditListCtrl.h"

#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxNativeKeys.h"
#include "framework/ui/WxText.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/base/ZelLibrary.h"
#include "zelkit/services/ZelMessages.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <algorithm>
#include <optional>
#include <vector>
#include <wx/dcclient.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/textctrl.h>
#include <wx/weakref.h>

ZelEditListCtrl::ZelEditListCtrl(wxWindow* p_parent, wxWindowID i_id, const wxPoint& pos, const wxSize& size,
                                 DWORD u_listStyle, long l_style)
{
    Create(p_parent, i_id, pos, size, u_listStyle, l_style);
}

bool ZelEditListCtrl::Create(wxWindow* p_parent, wxWindowID i_id, const wxPoint& pos, const wxSize& size,
                             DWORD u_listStyle, long l_style)
{
    if (!ZelCheckListCtrl::Create(p_parent, i_id, pos, size, u_listStyle, l_style))
        return false;
    BindEditEvents();
    return true;
}

ZelEditListCtrl::~ZelEditListCtrl()
{
    // The window still receives focus events while its base tears it down.
    Unbind(wxEVT_SET_FOCUS, &ZelEditListCtrl::OnListFocus, this);
    Unbind(wxEVT_KILL_FOCUS, &ZelEditListCtrl::OnListFocus, this);
    AbortEdit();
}

void ZelEditListCtrl::BindEditEvents()
{
    Bind(wxEVT_LEFT_DCLICK, &ZelEditListCtrl::OnListDblClick, this);
    Bind(wxEVT_KEY_DOWN, &ZelEditListCtrl::OnListKey, this);
    Bind(wxEVT_SET_FOCUS, &ZelEditListCtrl::OnListFocus, this);
    Bind(wxEVT_KILL_FOCUS, &ZelEditListCtrl::OnListFocus, this);
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &ZelEditListCtrl::OnListScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &ZelEditListCtrl::OnListWheel, this);
}

int ZelEditListCtrl::Find(int i_col, const std::string& s_text, int i_skip) const
{
    return ZelEditListRules::Find(*this, i_col, s_text, i_skip);
}

void ZelEditListCtrl::GetEditType(int i_row, int i_col, EditType& e_type, DWORD& u_style)
{
    ZelEditTypeInfo info;
    info.iRow = i_row;
    info.iCol = i_col;
    ZelSendNotify(this, ZLN_EDITTYPE, &info);
    e_type = static_cast<EditType>(info.eType);
    u_style = info.uStyle;
}

void ZelEditListCtrl::BeginEdit(int i_row, int i_col)
{
    EndEdit();
    const ZelEditListRules::EditColumn* p_col = Rules.FindColumn(i_col);
    if (p_col == nullptr || i_row < 0 || i_row >= GetItemCount())
        return;
    const int i_editCol = p_col->iColumn;
    EnsureVisible(i_row, FALSE);
    UpdateLayout();
    const wxRect rc_rowWx = GetRowRect(i_row);
    const wxSize sz_client = GetClientSize();
    const ZelRect rc_row{rc_rowWx.x, rc_rowWx.y, rc_rowWx.GetRight() + 1, rc_rowWx.GetBottom() + 1};
    const ZelRect rc_cell = ZelEditListRules::CellRect(*this, rc_row, i_editCol, sz_client.x);

    EditType e_type = p_col->eType;
    DWORD u_style = 0;
    if (e_type == ZelEditListRules::editAsk)
        GetEditType(i_row, i_editCol, e_type, u_style);

    wxWindow* p_editor = nullptr;
    bool b_upward = false;
    const int i_clientTop = GetHeaderHeight();
    if (e_type == ZelEditListRules::editBox) {
        const ZelRect rc = ZelEditListRules::EditBoxRect(rc_cell, sz_client.y);
        auto* p_edit = new wxTextCtrl(this, WxId(iEditCtrlID), wxString(), wxPoint(rc.left, rc.top),
                                      wxSize(rc.Width(), rc.Height()),
                                      wxTE_PROCESS_ENTER | wxBORDER_SIMPLE | static_cast<long>(u_style));
        ZEL_ASSERT(p_edit->IsKindOf(wxCLASSINFO(wxTextCtrl)));
        p_editor = p_edit;
    } else if (e_type == ZelEditListRules::editListBox) {
        const ZelRect rc = ZelEditListRules::ListBoxRect(rc_cell, i_clientTop, sz_client.y, b_upward);
        auto* p_list = new wxListBox(this, WxId(iEditCtrlID), wxPoint(rc.left, rc.top),
                                     wxSize(rc.Width(), rc.Height()), 0, nullptr,
                                     wxLB_SINGLE | wxBORDER_SIMPLE | static_cast<long>(u_style));
        ZEL_ASSERT(p_list->IsKindOf(wxCLASSINFO(wxListBox)));
        // Enter ends the edit only: the toolkit's list box would press the
        // dialog's default button with it too.
        WxHearEnterFirst(*p_list);
        p_editor = p_list;
    }
    if (p_editor == nullptr)
        return;

    bCancelled = false;
    ZelEditBeginInfo begin;
    begin.iRow = i_row;
    begin.iCol = i_editCol;
    begin.pEditor = p_editor;
    ZelSendNotify(this, LVN_BEGINLABELEDIT, &begin);
    p_editor->SetFont(GetFont());
    // In a dialog, Escape and Enter would reach the dialog's buttons before
    // the editor sees them: the editor takes its keys first.
    p_editor->Bind(wxEVT_CHAR_HOOK, &ZelEditListCtrl::OnEditorKey, this);
    p_editor->Bind(wxEVT_KEY_DOWN, &ZelEditListCtrl::OnEditorKey, this);
    p_editor->Bind(wxEVT_KILL_FOCUS, &ZelEditListCtrl::OnEditorKillFocus, this);
    if (auto* p_edit = dynamic_cast<wxTextCtrl*>(p_editor)) {
        sStartText = GetItemText(i_row, i_editCol);
        p_edit->ChangeValue(ToWx(sStartText));
        p_edit->SelectAll();
        p_edit->ShowPosition(p_edit->GetLastPosition());
        // Refused as it is typed or pasted, as in the sheets' text fields.
        WxRefuseUnkeepableText(*p_edit);
    } else if (auto* p_list = dynamic_cast<wxListBox*>(p_editor)) {
        p_list->Bind(wxEVT_LISTBOX_DCLICK, &ZelEditListCtrl::OnListBoxDblClick, this);
        ResizeListBox(*p_list, b_upward);
    }
    // The edit counts as open only from here: the focus moving to the
    // editor must not end it.
    iEditRow = i_row;
    iEditCol = i_editCol;
    iCurrentCol = i_editCol;
    pEditor = p_editor;
    ++uEditSerial;
    // A list box with a single entry leaves nothing to choose: the edit
    // ends at once, before the focus could select the entry.
    if (auto* p_list = dynamic_cast<wxListBox*>(p_editor); p_list != nullptr && p_list->GetCount() == 1) {
        EndEdit();
        return;
    }
    p_editor->SetFocus();
}

void ZelEditListCtrl::ResizeListBox(wxListBox& box, bool b_upward)
{
    wxClientDC dc(&box);
    dc.SetFont(box.GetFont());
    int i_widest = 0;
    for (unsigned u = 0; u < box.GetCount(); ++u)
        i_widest = std::max(i_widest, dc.GetTextExtent(box.GetString(u)).x);
    // Room for the list box's own padding beside the text.
    i_widest += FromDIP(16);
    const int i_entry = dc.GetCharHeight() + FromDIP(8);
    const wxRect rc_now = box.GetRect();
    const ZelRect rc = ZelEditListRules::FitListBox(
        ZelRect{rc_now.x, rc_now.y, rc_now.GetRight() + 1, rc_now.GetBottom() + 1}, b_upward, i_widest,
        wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this), GetClientSize().x,
        static_cast<int>(box.GetCount()) * i_entry + FromDIP(4));
    box.SetSize(rc.left, rc.top, rc.Width(), rc.Height());
}

BOOL ZelEditListCtrl::EndEdit()
{
    if (!IsEditing())
        return TRUE;
    const ZelEditListRules::EditColumn* p_col = Rules.FindColumn(iEditCol);
    ZEL_ASSERT(p_col != NULL);
    if (p_col == nullptr) {
        AbortEdit();
        return TRUE;
    }
    std::string s_raw;
    bool b_cancelled = bCancelled;
    // A character the box holds that an event file cannot keep (the box
    // refuses one as it comes; this holds should one get in some other
    // way): the edit is refused as a whole, dropped as Escape would drop
    // it, and the message names that character.
    std::string s_unkeepable;
    if (auto* p_edit = dynamic_cast<wxTextCtrl*>(pEditor)) {
        std::string s_bad;
        if (std::optional<std::string> s_text = FromWx(p_edit->GetValue(), &s_bad)) {
            s_raw = std::move(*s_text);
        } else if (!b_cancelled) {
            s_unkeepable = s_bad.empty() ? std::string("an unknown character") : s_bad;
            b_cancelled = true;
        }
    } else if (auto* p_list = dynamic_cast<wxListBox*>(pEditor)) {
        const int i_sel = p_list->GetSelection();
        if (i_sel == wxNOT_FOUND)
            b_cancelled = true;
        else
            s_raw = FromWx(p_list->GetString(static_cast<unsigned>(i_sel))).value_or(std::string());
    }
    const int i_row = iEditRow;
    const int i_col = iEditCol;
    const std::string s_trimmed = ZelEditListRules::Trim(s_raw);
    const int i_used = p_col->bUnique ? Find(i_col, s_trimmed, i_row) : -1;
    const ZelEditListRules::EndResult result = ZelEditListRules::DecideEnd(s_raw, b_cancelled, *p_col, i_used);
    // Known before any message is shown: the message's own loop may run
    // what waits for this end.
    bLastEndRefused = result.uError != 0 || !s_unkeepable.empty();
    if (result.bStore)
        SetItemText(i_row, i_col, result.sValue);

    DeleteEditControl();
    OnEndEdit(i_row, b_cancelled ? TRUE : FALSE);
    if (!s_unkeepable.empty()) {
        TellUnkeepableCharacter(s_unkeepable);
    } else if (result.uError != 0) {
        ZelLocalResource local;
        ZelDisplayError(static_cast<int>(result.uError), result.sValue, MB_OK | MB_ICONEXCLAMATION);
    }
    ZelEditEndInfo end;
    end.iRow = i_row;
    end.iCol = i_col;
    end.uError = result.uError;
    end.bCancelled = b_cancelled ? TRUE : FALSE;
    ZelSendNotify(this, LVN_ENDLABELEDIT, &end);
    return result.uError == 0 && s_unkeepable.empty() ? TRUE : FALSE;
}

void ZelEditListCtrl::CancelEdit()
{
    if (!IsEditing())
        return;
    if (auto* p_edit = dynamic_cast<wxTextCtrl*>(pEditor))
        p_edit->ChangeValue(ToWx(sStartText));
    bCancelled = true;
    EndEdit();
}

void ZelEditListCtrl::AbortEdit() { DeleteEditControl(); }

void ZelEditListCtrl::DeleteEditControl()
{
    iEditRow = -1;
    iEditCol = -1;
    wxWindow* p_editor = pEditor;
    pEditor = nullptr;
    if (p_editor == nullptr)
        return;
    const bool b_hadFocus = p_editor->HasFocus();
    p_editor->Unbind(wxEVT_KILL_FOCUS, &ZelEditListCtrl::OnEditorKillFocus, this);
    p_editor->Hide();
    if (b_hadFocus)
        SetFocus();
    // Never reached from the editor's own handlers (those end the edit
    // later), so the editor can go at once.
    p_editor->Destroy();
}

void ZelEditListCtrl::EndEditLater()
{
    const unsigned u_serial = uEditSerial;
    CallAfter([this, u_serial] {
        if (uEditSerial == u_serial)
            EndEdit();
    });
}

void ZelEditListCtrl::OnEditorKey(wxKeyEvent& event)
{
    const int i_key = event.GetKeyCode();
    const bool b_edit = dynamic_cast<wxTextCtrl*>(pEditor) != nullptr;
    switch (i_key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        SetFocus();
        EndEditLater();
        return;
    case WXK_ESCAPE:
        if (auto* p_edit = dynamic_cast<wxTextCtrl*>(pEditor))
            p_edit->ChangeValue(ToWx(sStartText));
        bCancelled = true;
        SetFocus();
        EndEditLater();
        return;
    case WXK_TAB:
        if (event.ControlDown() || event.AltDown())
            break;
        TabToCell(event.ShiftDown() ? -1 : 1);
        return;
    case WXK_UP:
    case WXK_DOWN:
        if (b_edit) {
            // The edit ends and the list's focus moves, as the key would
            // move it in the list.
            SetFocus();
            const bool b_up = i_key == WXK_UP;
            const unsigned u_serial = uEditSerial;
            CallAfter([this, u_serial, b_up] {
                if (uEditSerial == u_serial && !EndEdit())
                    return;
                KeyDown(b_up ? ZelListKey::Up : ZelListKey::Down, false, false);
                UpdateLayout();
            });
            return;
        }
        break;
    default: break;
    }
    event.Skip();
}

void ZelEditListCtrl::TabToCell(int i_step)
{
    const int i_row = iEditRow;
    const int i_col = iEditCol;
    const unsigned u_serial = uEditSerial;
    SetFocus();
    CallAfter([this, u_serial, i_row, i_col, i_step] {
        // Another edit opened meanwhile (a click) has the keys.
        if (uEditSerial != u_serial)
            return;
        if (IsEditing())
            EndEdit();
        if (bLastEndRefused)
            return;
        std::vector<int> v_order;
        GetColumnOrderArray(v_order);
        const auto f_opens = [this, i_row](int i_next) { return CellOpens(i_row, i_next); };
        for (int i_next = Rules.NextEditColumn(v_order, i_col, i_step, f_opens);
             i_next >= 0 && i_row < GetItemCount(); i_next = Rules.NextEditColumn(v_order, i_next, i_step, f_opens)) {
            ShowColumn(i_next);
            BeginEdit(i_row, i_next);
            // A list box with a single entry takes it at once: the keys go
            // on to the cell after it.
            if (IsEditing() || bLastEndRefused)
                return;
        }
        Navigate(i_step > 0 ? wxNavigationKeyEvent::IsForward : wxNavigationKeyEvent::IsBackward);
    });
}

bool ZelEditListCtrl::IsTellingRefusal() const { return pEditor != nullptr && WxIsRefusingText(*pEditor); }

void ZelEditListCtrl::OnEditorKillFocus(wxFocusEvent& event)
{
    event.Skip();
    // The message of a refused character takes the focus for a while; the
    // edit goes on under it.
    if (IsTellingRefusal())
        return;
    EndEditLater();
}

void ZelEditListCtrl::OnListBoxDblClick(wxCommandEvent&) { EndEditLater(); }

void ZelEditListCtrl::OnListDblClick(wxMouseEvent& event)
{
    event.Skip();
    if (Rules.GetEditColumnCount() == 0)
        return;
    const wxPoint pt = event.GetPosition();
    int i_col = -1;
    const int i_row = pt.y >= GetHeaderHeight() ? RowHitTest(pt.x, pt.y - GetHeaderHeight(), &i_col) : -1;
    if (i_row < 0)
        return;
    if (Rules.GetEditColumnCount() == 1)
        i_col = -1;
    else if (Rules.FindColumn(i_col) == nullptr || i_col < 0)
        return;
    CallAfter([this, i_row, i_col] { BeginEdit(i_row, i_col); });
}

void ZelEditListCtrl::OnListKey(wxKeyEvent& event)
{
    const int i_key = event.GetKeyCode();
    const bool b_plain = !event.HasAnyModifiers();
    const int i_focus = GetFocusItemIndex();
    if (!IsEditing() && i_focus >= 0 && Rules.GetEditColumnCount() > 0) {
        if (i_key == WXK_RETURN || i_key == WXK_NUMPAD_ENTER || (i_key == WXK_F2 && b_plain)) {
            const int i_col = GetCurrentColumn();
            ShowColumn(i_col);
            BeginEdit(i_focus, i_col);
            return;
        }
        // Past the last edit cell the key scrolls the list, as in any list.
        if ((i_key == WXK_LEFT || i_key == WXK_RIGHT) && b_plain && MoveCurrentCell(i_key == WXK_LEFT ? -1 : 1))
            return;
    }
    event.Skip();
}

bool ZelEditListCtrl::CellOpens(int i_row, int i_col)
{
    const ZelEditListRules::EditColumn* p_col = Rules.FindColumn(i_col);
    if (p_col == nullptr)
        return false;
    if (p_col->eType != ZelEditListRules::editAsk)
        return p_col->eType != ZelEditListRules::editNone;
    EditType e_type = ZelEditListRules::editAsk;
    DWORD u_style = 0;
    GetEditType(i_row, i_col, e_type, u_style);
    return e_type == ZelEditListRules::editBox || e_type == ZelEditListRules::editListBox;
}

bool ZelEditListCtrl::MoveCurrentCell(int i_step)
{
    const int i_row = GetFocusItemIndex();
    if (i_row < 0)
        return false;
    std::vector<int> v_order;
    GetColumnOrderArray(v_order);
    const int i_next = Rules.NextEditColumn(v_order, GetCurrentColumn(), i_step,
                                            [this, i_row](int i_col) { return CellOpens(i_row, i_col); });
    if (i_next < 0)
        return false;
    iCurrentCol = i_next;
    ShowColumn(i_next);
    RedrawItems(i_row, i_row);
    return true;
}

int ZelEditListCtrl::ColumnLeft(int i_col) const
{
    std::vector<int> v_order;
    GetColumnOrderArray(v_order);
    int i_left = 0;
    for (int i_shown : v_order) {
        if (i_shown == i_col)
            break;
        i_left += GetColumnWidth(i_shown);
    }
    return i_left;
}

void ZelEditListCtrl::ShowColumn(int i_col)
{
    if (i_col < 0)
        return;
    const int i_left = ColumnLeft(i_col);
    const int i_right = i_left + GetColumnWidth(i_col);
    const int i_width = GetClientSize().x;
    if (i_right > GetScrollX() + i_width)
        SetScrollX(i_right - i_width);
    if (i_left < GetScrollX())
        SetScrollX(i_left);
    UpdateLayout();
}

void ZelEditListCtrl::DrawRow(wxDC& dc, int i_row, const wxRect& rc_row)
{
    ZelCheckListCtrl::DrawRow(dc, i_row, rc_row);
    if (!HasFocus() || IsEditing() || !GetItemState(i_row, LVIS_FOCUSED))
        return;
    const int i_current = GetCurrentColumn();
    if (i_current < 0)
        return;
    const int i_x = rc_row.x + ColumnLeft(i_current);
    const int i_width = GetColumnWidth(i_current);
    if (i_width <= 0)
        return;
    // A solid frame in the row's own text colour, which every theme sets
    // apart from the row's background (selected or not): a dotted focus
    // line is lost on some themes' selection colours. It keeps to the
    // cell's edges, clear of its text.
    wxColour col_back, col_text;
    GetDrawColours(i_row, col_back, col_text);
    const int i_line = 2;
    dc.SetBrush(wxBrush(col_text));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(i_x, rc_row.y, i_width, i_line);
    dc.DrawRectangle(i_x, rc_row.GetBottom() + 1 - i_line, i_width, i_line);
    dc.DrawRectangle(i_x, rc_row.y, i_line, rc_row.height);
    dc.DrawRectangle(i_x + i_width - i_line, rc_row.y, i_line, rc_row.height);
}

void ZelEditListCtrl::OnModelChanged(UINT u_change, int i_row)
{
    ZelCheckListCtrl::OnModelChanged(u_change, i_row);
    if ((u_change & changeRows) != 0 && HasFocus())
        KeepCurrentRowLater();
}

void ZelEditListCtrl::KeepCurrentRowLater()
{
    if (bCurrentRowPending)
        return;
    bCurrentRowPending = true;
    CallAfter(&ZelEditListCtrl::KeepCurrentRow);
}

void ZelEditListCtrl::KeepCurrentRow()
{
    bCurrentRowPending = false;
    if (!HasFocus() || IsEditing() || GetItemCount() == 0 || GetFocusItemIndex() >= 0)
        return;
    const int i_selected = GetNextItem(-1, LVNI_SELECTED);
    const int i_row = i_selected >= 0 ? i_selected : 0;
    iCurrentCol = -1;
    SetFocusItem(i_row);
    if (i_selected < 0)
        SelectItem(i_row);
    EnsureVisible(i_row, FALSE);
    UpdateLayout();
    RedrawItems(i_row, i_row);
}

void ZelEditListCtrl::OnListFocus(wxFocusEvent& event)
{
    event.Skip();
    if (event.GetEventType() == wxEVT_SET_FOCUS)
        KeepCurrentRowLater();
    // The list gaining the focus back, or losing it elsewhere than to
    // its editor, ends the edit (not while a refused character is told).
    if (IsEditing() && event.GetWindow() != pEditor && !IsTellingRefusal())
        EndEditLater();
}

void ZelEditListCtrl::OnListScroll(wxScrollWinEvent& event)
{
    if (IsEditing() && !EndEdit())
        return;
    event.Skip();
}

void ZelEditListCtrl::OnListWheel(wxMouseEvent& event)
{
    if (IsEditing() && !EndEdit())
        return;
    event.Skip();
}
