/*
 * Turns the rows and columns of ZelListModel into a scrolled report window with a header, tells
 * the parent what happens through notifications, and moves rows to and from list boxes. Model
 * changes only set dirty flags and ask for one repaint. OnSize, input handlers and idle time then
 * call UpdateLayout, which brings the header's columns and order up to date, sets both scroll bars
 * from the rows area and moves the header with the horizontal scroll. OnPaint draws only the rows
 * that meet the update region, each through the overridable DrawRow. The header reads every column
 * back from the list as it paints, and its clicks, drags and pop-up command return to the list's
 * handlers bound in Create.
 */
#include "zelkit/lists/ui/ZelListCtrl.h"

#include "framework/Encoding.h"
#include "framework/Resources.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxKeyPlace.h"
#include "framework/ui/WxText.h"
#include "zelkit/base/ZelLibrary.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/windows/ui/ZelThemeColours.h"
#include "zelkit/windows/ui/ZelWindowServicesWx.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/renderer.h>
#include <wx/settings.h>

namespace {

// The command of the header pop-up's only item.
constexpr UINT ID_ZEL_NOSORT = 55024;

} // namespace

// Plain upcast to the model base, so a null control gives null.
ZelListModel* ZelListModelOf(ZelListCtrl* p_ctrl) { return p_ctrl; }

ZelListHeader::ZelListHeader(ZelListCtrl* p_list) : wxHeaderCtrl(p_list, 0), pList(p_list) {}

// Builds the column afresh on every call into the one mutable member and returns a reference to
// it, which the next call overwrites.
const wxHeaderColumn& ZelListHeader::GetColumn(unsigned int u_idx) const
{
    const int i_col = static_cast<int>(u_idx);
    std::string s_title;
    int i_format = LVCFMT_LEFT;
    int i_width = 0;
    pList->GetColumn(i_col, &s_title, &i_format, &i_width);
    // The title goes through ShownText so that UTF-8 lists show their titles correctly; the width
    // is the list's own.
    Column = wxHeaderColumnSimple(pList->ShownText(s_title), i_width);
    Column.SetAlignment(i_format == LVCFMT_RIGHT    ? wxALIGN_RIGHT
                        : i_format == LVCFMT_CENTER ? wxALIGN_CENTER
                                                    : wxALIGN_LEFT);
    // A zero minimum lets the user hide a column by dragging it shut; DrawRow skips columns of
    // width 0 or less.
    Column.SetMinWidth(0);
    Column.SetResizeable(true);
    Column.SetSortable(!(pList->GetListStyle() & LVS_NOSORTHEADER));
    Column.SetReorderable((pList->GetExtendedListStyle() & LVS_EX_HEADERDRAGDROP) != 0);
    // sortNone clears the arrow; any other value shows one, ascending only for sortAscending.
    const int i_sort = pList->GetHeaderSortType(i_col);
    if (i_sort != ZelListModel::sortNone)
        Column.SetSortOrder(i_sort == ZelListModel::sortAscending);
    else
        Column.UnsetAsSortKey();
    return Column;
}

ZelListCtrl::ZelListCtrl(wxWindow* p_parent, wxWindowID i_id, const wxPoint& pos, const wxSize& size,
                         DWORD u_listStyle, long l_style)
{
    Create(p_parent, i_id, pos, size, u_listStyle, l_style);
}

bool ZelListCtrl::Create(wxWindow* p_parent, wxWindowID i_id, const wxPoint& pos, const wxSize& size,
                         DWORD u_listStyle, long l_style)
{
    // The list runs both scroll bars itself; wxWANTS_CHARS brings arrows and Tab to OnKeyDown,
    // where Tab is passed on through Navigate.
    if (!wxControl::Create(p_parent, i_id, pos, size, l_style | wxVSCROLL | wxHSCROLL | wxWANTS_CHARS,
                           wxDefaultValidator, "ZelListCtrl"))
        return false;
    SetOwnerCtrl(this);
    ModifyListStyle(0, u_listStyle);
    // wxBG_STYLE_PAINT suits the buffered paint DC: OnPaint clears the background itself, so
    // nothing is erased beforehand.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOX));
    SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_LISTBOXTEXT));
    // Until pHeader is set, OnModelChanged and UpdateLayout return at once, so style changes made
    // above schedule nothing.
    pHeader = new ZelListHeader(this);
    // Sets the row height from the new font before the first layout.
    OnFontChanged();

    Bind(wxEVT_PAINT, &ZelListCtrl::OnPaint, this);
    Bind(wxEVT_SIZE, &ZelListCtrl::OnSize, this);
    Bind(wxEVT_IDLE, &ZelListCtrl::OnIdle, this);
    for (auto type : {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
                      wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK,
                      wxEVT_SCROLLWIN_THUMBRELEASE})
        Bind(type, &ZelListCtrl::OnScroll, this);
    Bind(wxEVT_MOUSEWHEEL, &ZelListCtrl::OnMouseWheel, this);
    for (auto type : {wxEVT_LEFT_DOWN, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_DOWN})
        Bind(type, &ZelListCtrl::OnMouse, this);
    Bind(wxEVT_KEY_DOWN, &ZelListCtrl::OnKeyDown, this);
    Bind(wxEVT_SET_FOCUS, &ZelListCtrl::OnSetFocus, this);
    Bind(wxEVT_KILL_FOCUS, &ZelListCtrl::OnKillFocus, this);
    // Header events arrive at the header window, so they are bound there with the list as handler.
    pHeader->Bind(wxEVT_HEADER_CLICK, &ZelListCtrl::OnHeaderClick, this);
    pHeader->Bind(wxEVT_HEADER_RIGHT_CLICK, &ZelListCtrl::OnHeaderRightClick, this);
    pHeader->Bind(wxEVT_HEADER_SEPARATOR_DCLICK, &ZelListCtrl::OnHeaderDividerDClick, this);
    pHeader->Bind(wxEVT_HEADER_RESIZING, &ZelListCtrl::OnHeaderResizing, this);
    // The end of a drag goes through the same handler, so the final width is the one the list
    // keeps.
    pHeader->Bind(wxEVT_HEADER_END_RESIZE, &ZelListCtrl::OnHeaderResizing, this);
    pHeader->Bind(wxEVT_HEADER_END_REORDER, &ZelListCtrl::OnHeaderReorder, this);
    Bind(wxEVT_MENU, &ZelListCtrl::OnNoSortCommand, this, WxId(ID_ZEL_NOSORT));
    // Places the header and sets the scroll bars before the first paint.
    UpdateLayout();
    return true;
}

ZelListCtrl::~ZelListCtrl()
{
    // The window goes on receiving focus and paint events while its base
    // tears it down, after the list's own parts are gone.
    Unbind(wxEVT_PAINT, &ZelListCtrl::OnPaint, this);
    Unbind(wxEVT_SIZE, &ZelListCtrl::OnSize, this);
    Unbind(wxEVT_IDLE, &ZelListCtrl::OnIdle, this);
    Unbind(wxEVT_SET_FOCUS, &ZelListCtrl::OnSetFocus, this);
    Unbind(wxEVT_KILL_FOCUS, &ZelListCtrl::OnKillFocus, this);
    // With no header, OnModelChanged and UpdateLayout do nothing for the rest of the teardown.
    pHeader = nullptr;
    ZelSetRedrawRemove(this);
}

void ZelListCtrl::SetRedraw(BOOL b_redraw) { ZelSetRedraw(this, b_redraw); }

ZelListHeader* ZelListCtrl::GetHeaderCtrl() const { return pHeader; }

// 200 by 120 in DIPs, scaled to the monitor's resolution.
wxSize ZelListCtrl::DoGetBestSize() const { return FromDIP(wxSize(200, 120)); }

void ZelListCtrl::OnFontChanged()
{
    // A new font needs a new width table; GetStringWidthCp1252 rebuilds it on its next call.
    bCharWidthsKnown = false;
    wxClientDC dc(this);
    dc.SetFont(GetFont());
    // Row height is the font's character height plus 4 DIPs: a 15-pixel font at 100% gives
    // 19-pixel rows.
    SetRowHeight(dc.GetCharHeight() + FromDIP(4));
    bLayoutDirty = true;
}

// ------------------------------------------------------------- model hooks

void ZelListCtrl::RefreshAll()
{
    // Requests coalesce: OnPaint clears the flag, so any number of changes before the paint cause
    // one Refresh.
    if (!bRefreshPending) {
        bRefreshPending = true;
        Refresh(false);
    }
}

void ZelListCtrl::OnModelChanged(UINT u_change, int i_row)
{
    // Ignores changes made before Create has made the header and during teardown.
    if (pHeader == nullptr)
        return;
    // These changes alter the scroll ranges or the rows' positions, so the layout is redone when
    // the window is next idle.
    if (u_change & (changeRows | changeColumns | changeScroll))
        bLayoutDirty = true;
    if (u_change & changeColumns)
        bHeaderDirty = true;
    if (u_change & (changeRows | changeColumns | changeScroll | changeFocusFrame)) {
        RefreshAll();
        return;
    }
    // One row or its state changed: only that row's rectangle is repainted, and only if it is on
    // screen; a full repaint already pending covers it.
    if ((u_change & (changeRow | changeState)) && !bRefreshPending) {
        const wxRect rc = GetRowRect(i_row);
        if (rc.Intersects(wxRect(GetClientSize())))
            RefreshRect(rc, false);
    }
}

void ZelListCtrl::OnItemStateChanged(int i_row, UINT u_old, UINT u_new)
{
    // Reports the row's old and new state together with its item data, as one LVN_ITEMCHANGED.
    ZelNMListView nm;
    nm.iItem = i_row;
    nm.uOldState = u_old;
    nm.uNewState = u_new;
    nm.uChanged = LVIF_STATE;
    nm.lParam = GetItemData(i_row);
    SendNotify(LVN_ITEMCHANGED, &nm);
}

std::string ZelListCtrl::GetCallbackText(int i_row, int i_col, LPARAM l_data) const
{
    ZelLVDispInfo info;
    info.item.uMask = LVIF_TEXT;
    info.item.iItem = i_row;
    info.item.iSubItem = i_col;
    info.item.lParam = l_data;
    // No length limit, so the parent may return a text of any length.
    info.iTextMax = INT32_MAX;
    SendNotify(LVN_GETDISPINFO, &info);
    return info.item.sText;
}

wxString ZelListCtrl::ShownText(const std::string& s_text) const
{
    // UTF-8 lists convert from UTF-8; the others are converted by ToWx.
    return bUtf8Texts ? wxString::FromUTF8(s_text) : ToWx(s_text);
}

int ZelListCtrl::GetStringWidth(const std::string& s_text) const
{
    // For example "Café" converts to the code page and is measured from the table, while a text
    // with a Chinese character does not convert and is laid out by the device context.
    if (bUtf8Texts) {
        // Most texts the code page holds, and are measured as those of any
        // list; the few others are laid out by the toolkit.
        if (const std::optional<std::string> s_cp1252 = Utf8ToCp1252(s_text))
            return GetStringWidthCp1252(*s_cp1252);
        wxClientDC dc(const_cast<ZelListCtrl*>(this));
        dc.SetFont(GetFont());
        return dc.GetTextExtent(ShownText(s_text)).x;
    }
    return GetStringWidthCp1252(s_text);
}

int ZelListCtrl::GetStringWidthCp1252(const std::string& s_text) const
{
    // Texts are measured character by character from one table per font,
    // so that fitting columns to thousands of rows stays quick.
    if (!bCharWidthsKnown) {
        wxClientDC dc(const_cast<ZelListCtrl*>(this));
        dc.SetFont(GetFont());
        // Characters below 32 count as width 0; each of the others is measured once as a single
        // character in the current font.
        for (int i = 0; i < 256; ++i) {
            const std::string s_char(1, static_cast<char>(i));
            aCharWidths[i] = i < 32 ? 0 : dc.GetTextExtent(ToWx(s_char)).x;
        }
        bCharWidthsKnown = true;
    }
    int i_width = 0;
    // Going through unsigned char keeps bytes 128 to 255 as indices 128 to 255 instead of negative
    // ones. The width is the sum of single-character advances, so kerning between pairs is not
    // counted: "ab" measures aCharWidths['a'] + aCharWidths['b'].
    for (unsigned char c : s_text)
        i_width += aCharWidths[c];
    return i_width;
}

long ZelListCtrl::SendNotify(int i_code, void* p_record) const
{
    // The notification needs a non-const window, while this is also called from const methods.
    return ZelSendNotify(const_cast<ZelListCtrl*>(this), i_code, p_record);
}

// ------------------------------------------------------------------ layout

void ZelListCtrl::SyncHeader()
{
    // Cleared first: OnHeaderReorder clears it too once the header has moved a column itself.
    bHeaderDirty = false;
    const unsigned u_count = static_cast<unsigned>(GetColumnCount());
    if (pHeader->GetColumnCount() != u_count)
        pHeader->SetColumnCount(u_count);
    // The header reads its columns from the list as it paints: one repaint
    // shows them all. Updating column by column would ask the toolkit to
    // repaint from each column's start to the header's end, a rectangle
    // of negative width for a column that starts beyond the header's
    // right edge.
    pHeader->Refresh();
    std::vector<int> v_order;
    GetColumnOrderArray(v_order);
    const wxArrayInt a_shown = pHeader->GetColumnsOrder();
    // The order is set only when the header shows a different one.
    if (std::vector<int>(a_shown.begin(), a_shown.end()) != v_order) {
        wxArrayInt a_order;
        for (int i : v_order)
            a_order.push_back(i);
        pHeader->SetColumnsOrder(a_order);
    }
}

void ZelListCtrl::UpdateScrollbars()
{
    // Setting a scroll bar can resize the client area and re-enter through OnSize and
    // UpdateLayout; the flag stops the nested call.
    if (bInScrollUpdate)
        return;
    bInScrollUpdate = true;
    // Setting a bar may change the client size: twice settles it.
    for (int i = 0; i < 2; ++i) {
        const wxSize sz = GetClientSize();
        const int i_header = HasHeader() ? pHeader->GetBestSize().y : 0;
        SetHeaderHeight(i_header);
        SetRowsArea(sz.x, sz.y - i_header);
        const int n_page = std::max(1, GetCountPerPage());
        // A range of 0 hides the bar: 10 rows with a 12-row page give range 0; 30 rows give range
        // 30 with a 12-row thumb.
        SetScrollbar(wxVERTICAL, GetTopIndex(), n_page, GetItemCount() > n_page ? GetItemCount() : 0);
        const int i_total = GetTotalColumnWidth();
        // Horizontal units are pixels: columns 800 wide in a 600-pixel area give range 800 with a
        // 600 thumb.
        SetScrollbar(wxHORIZONTAL, GetScrollX(), sz.x, i_total > sz.x ? i_total : 0);
        // Reapplies the current horizontal offset after the rows area has changed.
        SetScrollX(GetScrollX());
    }
    bInScrollUpdate = false;
}

void ZelListCtrl::UpdateLayout()
{
    if (pHeader == nullptr)
        return;
    if (bHeaderDirty)
        SyncHeader();
    bLayoutDirty = false;
    pHeader->Show(HasHeader());
    UpdateScrollbars();
    const wxSize sz = GetClientSize();
    // The header spans the client width at the top, with the height UpdateScrollbars gave the
    // model.
    pHeader->SetSize(0, 0, sz.x, GetHeaderHeight());
    // The header follows the rows' horizontal scrolling.
    if (iHeaderScroll != GetScrollX()) {
        // Moves the header's contents by the difference: going from 0 to 50 scrolls them by -50,
        // to the left.
        pHeader->ScrollWindow(iHeaderScroll - GetScrollX(), 0);
        iHeaderScroll = GetScrollX();
    }
}

wxRect ZelListCtrl::GetRowRect(int i_row) const
{
    // y is header + (row - top) * height: header 20, top 5, row 7 and height 18 give 56. The
    // width, counted from -scrollX, reaches at least the window's right edge, so a full-row fill
    // leaves no gap.
    return wxRect(-GetScrollX(), GetHeaderHeight() + (i_row - GetTopIndex()) * GetRowHeight(),
                  std::max(GetTotalColumnWidth(), GetClientSize().x + GetScrollX()), GetRowHeight());
}

void ZelListCtrl::OnSize(wxSizeEvent&)
{
    UpdateLayout();
    RefreshAll();
}

void ZelListCtrl::OnIdle(wxIdleEvent& event)
{
    // Skipped so that other idle handlers still run.
    event.Skip();
    if (bLayoutDirty || bHeaderDirty)
        UpdateLayout();
}

BOOL ZelListCtrl::IsScrollBarVisible(int i_orient) const
{
    const int i_range = GetScrollRange(i_orient);
    // UpdateScrollbars sets range 0 for a hidden bar; a thumb as large as the range also means
    // everything fits.
    return i_range > 0 && GetScrollThumb(i_orient) < i_range;
}

// ---------------------------------------------------------------- painting

void ZelListCtrl::GetRowColours(int i_row, wxColour& col_back, wxColour& col_text, bool& b_filled) const
{
    const bool b_selected = GetItemState(i_row, LVIS_SELECTED) != 0;
    const bool b_focusWindow = HasFocus();
    // A selected row is filled only while the window has focus, or when LVS_SHOWSELALWAYS is set.
    b_filled = b_selected && (b_focusWindow || (GetListStyle() & LVS_SHOWSELALWAYS));
    if (!b_filled) {
        col_back = GetBackgroundColour();
        col_text = GetForegroundColour();
    } else {
        ZelGetSelectionColours(b_focusWindow, GetBackgroundColour(), GetForegroundColour(), col_back, col_text);
    }
}

int ZelListCtrl::GetCellInset(int i_col)
{
    // AutoSizeColumns gives the first column 8 pixels beyond its text and
    // the others 16.
    return i_col == 0 ? 4 : 6;
}

void ZelListCtrl::DrawRow(wxDC& dc, int i_row, const wxRect& rc_row)
{
    wxColour col_back, col_text;
    bool b_filled = false;
    GetRowColours(i_row, col_back, col_text, b_filled);
    const bool b_fullRow = (GetExtendedListStyle() & LVS_EX_FULLROWSELECT) != 0;
    std::vector<int> v_order;
    GetColumnOrderArray(v_order);
    // i_x walks the columns in display order and moves on before any cell is skipped, so each
    // later cell keeps its place.
    int i_x = rc_row.x;
    for (int i_col : v_order) {
        const int i_width = GetColumnWidth(i_col);
        const wxRect rc_cell(i_x, rc_row.y, i_width, rc_row.height);
        i_x += i_width;
        if (i_width <= 0)
            continue;
        // Without full-row select only column 0 is filled, at whatever position it is shown.
        const bool b_cellFilled = b_filled && (b_fullRow || i_col == 0);
        if (b_cellFilled) {
            dc.SetBrush(wxBrush(col_back));
            dc.SetPen(*wxTRANSPARENT_PEN);
            dc.DrawRectangle(rc_cell);
        }
        dc.SetTextForeground(b_cellFilled ? col_text : GetForegroundColour());
        int i_format = LVCFMT_LEFT;
        GetColumn(i_col, nullptr, &i_format);
        const wxRect rc_text = rc_cell.Deflate(GetCellInset(i_col), 0);
        // A cell narrower than its two insets gets no text.
        if (rc_text.width <= 0)
            continue;
        const wxString s_text = ShownText(GetItemText(i_row, i_col));
        const int i_align = wxALIGN_CENTER_VERTICAL
                            | (i_format == LVCFMT_RIGHT    ? wxALIGN_RIGHT
                               : i_format == LVCFMT_CENTER ? wxALIGN_CENTER_HORIZONTAL
                                                           : wxALIGN_LEFT);
        // The clipper keeps a long text inside its own cell.
        wxDCClipper clip(dc, rc_text);
        dc.DrawLabel(s_text, rc_text, i_align);
    }
    // The focus frame spans the total column width, at least 1 pixel.
    if (GetItemState(i_row, LVIS_FOCUSED) && HasFocus()) {
        const wxRect rc_focus(rc_row.x, rc_row.y, std::max(1, GetTotalColumnWidth()), rc_row.height);
        wxRendererNative::Get().DrawFocusRect(this, dc, rc_focus, 0);
    }
}

void ZelListCtrl::OnPaint(wxPaintEvent&)
{
    // Cleared before drawing, so a change made during the paint asks for another one.
    bRefreshPending = false;
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(wxBrush(GetBackgroundColour()));
    dc.Clear();
    dc.SetFont(GetFont());
    const wxSize sz = GetClientSize();
    const int i_first = GetTopIndex();
    // Rows from the top index to top plus a page, capped at the last row; an empty list gives -1
    // and draws none.
    const int i_last = std::min(GetItemCount() - 1, i_first + GetCountPerPage());
    const wxRegion& update = GetUpdateRegion();
    for (int i_row = i_first; i_row <= i_last; ++i_row) {
        const wxRect rc_row = GetRowRect(i_row);
        // Tests the whole width of the row's band against the update region, so a horizontally
        // scrolled row is not missed.
        if (update.Contains(wxRect(0, rc_row.y, sz.x, rc_row.height)) != wxOutRegion)
            DrawRow(dc, i_row, rc_row);
    }
    if (GetItemCount() == 0 && IsFocusDrawn()) {
        int i_left = 0, i_top = 0, i_right = 0, i_bottom = 0;
        GetEmptyFocusRect(i_left, i_top, i_right, i_bottom);
        // The model's empty-list focus rectangle lies in rows-area coordinates, so it is moved
        // below the header.
        const wxRect rc_focus(i_left, GetHeaderHeight() + i_top, std::max(1, i_right - i_left), i_bottom - i_top);
        wxRendererNative::Get().DrawFocusRect(this, dc, rc_focus, 0);
    }
}

// ------------------------------------------------------------------- input

void ZelListCtrl::OnScroll(wxScrollWinEvent& event)
{
    const bool b_vertical = event.GetOrientation() == wxVERTICAL;
    // Vertical positions are rows and horizontal ones pixels; a horizontal line is one row height.
    const int i_page = b_vertical ? std::max(1, GetCountPerPage()) : std::max(1, GetRowsAreaWidth());
    const int i_line = b_vertical ? 1 : std::max(1, GetRowHeight());
    int i_pos = b_vertical ? GetTopIndex() : GetScrollX();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_SCROLLWIN_TOP)
        i_pos = 0;
    else if (type == wxEVT_SCROLLWIN_BOTTOM)
        i_pos = INT32_MAX / 2;
    else if (type == wxEVT_SCROLLWIN_LINEUP)
        i_pos -= i_line;
    else if (type == wxEVT_SCROLLWIN_LINEDOWN)
        i_pos += i_line;
    else if (type == wxEVT_SCROLLWIN_PAGEUP)
        i_pos -= i_page;
    else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
        i_pos += i_page;
    else
        i_pos = event.GetPosition();
    if (b_vertical)
        SetTopIndex(i_pos);
    else
        SetScrollX(i_pos);
    UpdateLayout();
}

void ZelListCtrl::OnMouseWheel(wxMouseEvent& event)
{
    if (event.GetWheelAxis() != wxMOUSE_WHEEL_VERTICAL || event.GetWheelDelta() == 0) {
        event.Skip();
        return;
    }
    const int n_lines = event.GetLinesPerAction() > 0 ? event.GetLinesPerAction() : 3;
    // Whole notches times lines: a rotation of 120 with a delta of 120 and 3 lines moves the top 3
    // rows up; a rotation of 60 gives 0 and does not scroll.
    SetTopIndex(GetTopIndex() - event.GetWheelRotation() / event.GetWheelDelta() * n_lines);
    UpdateLayout();
}

int ZelListCtrl::RowAtPoint(const wxPoint& pt) const
{
    // RowHitTest takes y within the rows area, below the header.
    return pt.y >= GetHeaderHeight() ? RowHitTest(pt.x, pt.y - GetHeaderHeight()) : -1;
}

void ZelListCtrl::TakeFocusForClick()
{
    bFocusScrollPending = false;
    if (HasFocus())
        return;
    // Focusing can run OnSetFocus at once; the saved positions are restored and its pending scroll
    // cancelled, so the press hits the row that was under the pointer.
    const int i_top = GetTopIndex();
    const int i_x = GetScrollX();
    SetFocus();
    bFocusScrollPending = false;
    SetTopIndex(i_top);
    SetScrollX(i_x);
}

void ZelListCtrl::OnMouse(wxMouseEvent& event)
{
    const wxPoint pt = event.GetPosition();
    // The row is found before the focus is taken, from the rows as the user saw them.
    const int i_row = RowAtPoint(pt);
    TakeFocusForClick();
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_RIGHT_DOWN) {
        // A right click selects a row that is not selected yet.
        if (i_row >= 0 && !GetItemState(i_row, LVIS_SELECTED))
            ClickRow(i_row, false, false);
        // Sent even when the click is outside any row.
        SendNotify(NM_RCLICK, nullptr);
        return;
    }
    if (type == wxEVT_LEFT_DCLICK) {
        SendNotify(NM_DBLCLK, nullptr);
        return;
    }
    // A left press outside the rows passes -1 to ClickRow.
    ClickRow(i_row, event.ShiftDown(), event.ControlDown());
    UpdateLayout();
    SendNotify(NM_CLICK, nullptr);
}

void ZelListCtrl::OnKeyDown(wxKeyEvent& event)
{
    ZelListKey e_key;
    // Ctrl+A by the key's place, also on a layout whose letters are not
    // Latin.
    switch (WxKeyCodeByPlace(event)) {
    case WXK_UP: e_key = ZelListKey::Up; break;
    case WXK_DOWN: e_key = ZelListKey::Down; break;
    case WXK_PAGEUP: e_key = ZelListKey::PageUp; break;
    case WXK_PAGEDOWN: e_key = ZelListKey::PageDown; break;
    case WXK_HOME: e_key = ZelListKey::Home; break;
    case WXK_END: e_key = ZelListKey::End; break;
    case WXK_SPACE: e_key = ZelListKey::Space; break;
    case 'A':
        // Only Ctrl alone: Ctrl+Shift+A and a plain A go on to other handlers.
        if (event.GetModifiers() != wxMOD_CONTROL) {
            event.Skip();
            return;
        }
        e_key = ZelListKey::All;
        break;
    case WXK_TAB:
        Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
        // Left and right scroll by one row height in pixels; here the key code is read directly,
        // not by place.
        SetScrollX(GetScrollX() + (event.GetKeyCode() == WXK_LEFT ? -1 : 1) * GetRowHeight());
        UpdateLayout();
        return;
    default:
        event.Skip();
        return;
    }
    // The model reports whether it handled the key; unhandled keys are skipped on.
    if (KeyDown(e_key, event.ShiftDown(), event.ControlDown()))
        UpdateLayout();
    else
        event.Skip();
}

void ZelListCtrl::OnSetFocus(wxFocusEvent& event)
{
    event.Skip();
    // GetWindow is the window losing focus; focus moving within the list itself schedules no
    // scroll.
    if (event.GetWindow() != this) {
        // The focused row is shown once the event that brought the focus is
        // done: a mouse press that brought it picks its row from the rows
        // on screen, and must find them where the user saw them.
        DrawFocus(TRUE, FALSE);
        bFocusScrollPending = true;
        CallAfter(&ZelListCtrl::ShowFocusAfterFocusIn);
    }
    UpdateLayout();
    RefreshAll();
    SendNotify(NM_SETFOCUS, nullptr);
}

void ZelListCtrl::ShowFocusAfterFocusIn()
{
    // A click since the focus came cleared the flag, so the rows stay where they are.
    if (!bFocusScrollPending)
        return;
    bFocusScrollPending = false;
    // The focus may have left again before this queued call ran.
    if (HasFocus()) {
        EnsureFocusVisible(FALSE);
        UpdateLayout();
    }
}

void ZelListCtrl::OnKillFocus(wxFocusEvent& event)
{
    event.Skip();
    DrawFocus(FALSE, TRUE);
    RefreshAll();
    SendNotify(NM_KILLFOCUS, nullptr);
}

// ------------------------------------------------------------------ header

void ZelListCtrl::OnHeaderClick(wxHeaderCtrlEvent& event)
{
    // With LVS_NOSORTHEADER the header sends no column click.
    if (GetListStyle() & LVS_NOSORTHEADER)
        return;
    ZelNMListView nm;
    nm.iItem = -1;
    nm.iSubItem = event.GetColumn();
    SendNotify(LVN_COLUMNCLICK, &nm);
}

void ZelListCtrl::OnHeaderRightClick(wxHeaderCtrlEvent& event)
{
    // A click on the header's empty part beyond the columns opens nothing.
    if (event.GetColumn() < 0 || event.GetColumn() >= GetColumnCount())
        return;
    HdrPopup(wxGetMousePosition());
}

void ZelListCtrl::HdrPopup(const wxPoint& pt_screen)
{
    if (!CanOfferNoSort())
        return;
    std::string s_prompt;
    {
        ZelLocalResource local;
        LoadResourceString(ID_ZEL_NOSORT, s_prompt);
    }
    wxMenu menu;
    // The label is fixed; the loaded resource string is the item's help text.
    menu.Append(WxId(ID_ZEL_NOSORT), "Do not &sort", ToWx(s_prompt));
    PopupMenu(&menu, ScreenToClient(pt_screen));
}

void ZelListCtrl::OnNoSortCommand(wxCommandEvent&) { OnNoSort(); }

void ZelListCtrl::OnNoSort() { ZelPostNotify(GetParent(), this, ZLN_NOSORT, 0); }

void ZelListCtrl::OnHeaderDividerDClick(wxHeaderCtrlEvent& event)
{
    const int i_col = event.GetColumn();
    // Fits the clicked column to its contents.
    AutoSizeColumns(i_col, i_col);
    std::vector<int> v_order;
    GetColumnOrderArray(v_order);
    // The last column fills the width again.
    if (!v_order.empty() && i_col != v_order.back())
        AutoSizeColumns(v_order.back(), v_order.back());
    UpdateLayout();
}

void ZelListCtrl::OnHeaderResizing(wxHeaderCtrlEvent& event)
{
    // Called for every drag step and at its end, so the rows follow the divider as it moves.
    SetColumnWidth(event.GetColumn(), event.GetWidth());
    UpdateLayout();
}

void ZelListCtrl::OnHeaderReorder(wxHeaderCtrlEvent& event)
{
    std::vector<int> v_order;
    GetColumnOrderArray(v_order);
    wxArrayInt a_order;
    for (int i : v_order)
        a_order.push_back(i);
    // Moves the column to its new display position: with order [0,1,2], column 2 to position 0
    // gives [2,0,1].
    wxHeaderCtrl::MoveColumnInOrderArray(a_order, static_cast<unsigned>(event.GetColumn()),
                                         static_cast<unsigned>(event.GetNewOrder()));
    SetColumnOrderArray(std::vector<int>(a_order.begin(), a_order.end()));
    // The header has moved the column itself.
    bHeaderDirty = false;
    // Skipped so that the header completes its own move.
    event.Skip();
}

// ----------------------------------------------------------- list boxes

int ZelListCtrl::MoveSelFrom(wxListBox& source, std::unique_ptr<LPARAM[]>& p_data)
{
    // Reset first, so the caller finds no data when nothing moves.
    p_data.reset();
    wxArrayInt a_sel;
    const int n_sel = source.GetSelections(a_sel);
    if (n_sel < 1)
        return n_sel < 0 ? -1 : 0;
    // Sorted ascending so that the deletions below, last first, keep the lower indices valid.
    std::sort(a_sel.begin(), a_sel.end());
    p_data = std::make_unique<LPARAM[]>(static_cast<std::size_t>(n_sel));
    int n_moved = 0;
    for (int i_entry : a_sel) {
        const LPARAM l_data = reinterpret_cast<LPARAM>(source.GetClientData(static_cast<unsigned>(i_entry)));
        const std::string s_text = FromWx(source.GetString(static_cast<unsigned>(i_entry))).value_or(std::string());
        // Each entry is appended as a new selected row; an insertion that fails stops the loop,
        // and only the entries moved before it are deleted.
        const int i_row = InsertItem(GetItemCount(), s_text.c_str(), l_data);
        if (i_row < 0)
            break;
        SelectItem(i_row);
        p_data[n_moved++] = l_data;
    }
    for (int i_entry : a_sel)
        source.Deselect(i_entry);
    // Deleting 5 before 2 leaves entry 2 where it was.
    for (int i = n_moved - 1; i >= 0; --i)
        source.Delete(static_cast<unsigned>(a_sel[i]));
    return n_moved;
}

int ZelListCtrl::MoveSelTo(wxListBox& target, std::unique_ptr<LPARAM[]>& p_data)
{
    p_data.reset();
    ZelArray<UINT> a_rows;
    // Returns 0 when no row is selected, with p_data left empty.
    const int n_sel = GetSelItems(a_rows);
    if (n_sel < 1)
        return 0;
    p_data = std::make_unique<LPARAM[]>(static_cast<std::size_t>(n_sel));
    int n_moved = 0;
    for (int i = 0; i < n_sel; ++i) {
        const int i_row = static_cast<int>(a_rows[i]);
        const LPARAM l_data = GetItemData(i_row);
        // Column 0's shown text goes across, with the item data as the entry's client data.
        const int i_entry = target.Append(ShownText(GetItemText(i_row, 0)), reinterpret_cast<void*>(l_data));
        if (i_entry < 0)
            break;
        p_data[n_moved++] = l_data;
    }
    // Rows are deleted last first, so with rows in ascending order the earlier indices stay valid.
    for (int i = n_moved - 1; i >= 0; --i)
        DeleteItem(static_cast<int>(a_rows[i]));
    return n_moved;
}
