/*
 * Connects the item list's core to a wxWidgets list window. Ports installed here let the core
 * write the message bar, show records that could not be added, and pick print columns, and a drop
 * target turns dropped text into records. The list control hands row drawing, left clicks, keys
 * and focus changes to the view before its own handling, so the view decides the selection. The
 * view draws each row from field texts it keeps per row key, and while the document is busy it
 * draws those kept texts instead of reading records. Commands bound at creation delete, change,
 * add and print, header changes mark the document modified, and CallAfter merges repeated change
 * and status requests into one.
 */
#include "shell/lists/ItemListView.h"

#include "engine/BuildPorts.h"
#include "engine/BuildReports.h"
#include "framework/Encoding.h"
#include "framework/ui/WxDropTargets.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "model/EventDoc.h"
#include "model/Preferences.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/lists/ItemListPrintout.h"
#include "shell/frame/ListPorts.h"
#include "shell/frame/MainFrm.h"
#include "shell/lists/SelectColumnsDlg.h"
#include "shell/frame/WxCommands.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/windows/ui/ZelThemeColours.h"
#include "zelkit/dialogs/ui/ZelReportDlg.h"

#include <wx/app.h>
#include <wx/control.h>
#include <wx/dataobj.h>
#include <wx/dnd.h>
#include <wx/renderer.h>
#include <wx/settings.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

// ------------------------------------------------------------------- ports

namespace {

// Set while a list takes the keyboard.
bool g_bTakingFocus = false;

// Writes the core's messages into the first field of the main frame's status bar; a message is
// dropped when there is no application or its top window is not the main frame.
class WxListStatus : public IListStatusPort {
public:
    void SetMessageText(const std::string& s_text) override
    {
        auto* p_frame = wxTheApp != nullptr ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
        if (p_frame == nullptr)
            return;
        // The keyboard coming back to a list (after a dialog or a build)
        // leaves the word on the built timetable in the message bar; the
        // frame takes it away once that timetable changes.
        if (g_bTakingFocus && p_frame->GetStatusBar() != nullptr
            && p_frame->GetStatusBar()->GetStatusText(0) == CEventDocument::BuiltMessage())
            return;
        p_frame->SetStatusText(ToWx(s_text), 0);
    }
};

// The records that could not be added, in the library's report dialog.
class WxMessageList : public IMessageListPort {
public:
    // Fills the report dialog with one (name, error) row per entry of list.vRows under the
    // heading, then shows it modally, so the caller waits until it is closed.
    void Show(const MessageList& list) override
    {
        ZelReportDlg dlg(list.sTitle, wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr);
        dlg.SetTitle(ToWx(list.sTitle));
        dlg.GetColumnTitles().Add("Name");
        dlg.GetColumnTitles().Add("Error");
        for (const auto& [s_name, s_error] : list.vRows) {
            ZelStringArray a_row;
            a_row.Add(s_name);
            a_row.Add(s_error);
            dlg.GetRows().Add(a_row);
        }
        dlg.SetDescription(list.sHeading);
        dlg.ShowModal();
    }
};

// These port objects live as long as the program; InstallListPorts hands their addresses to the
// core, which keeps them.
WxListStatus g_status;
WxMessageList g_messageList;
WxSelectColumnsPort g_selectColumns;

// Dropped text adds records; the effect is always copy, as the text is only
// read (a move would make the dragging program delete it). Files dragged
// from a file manager, which offer their paths as text too, are left to the
// main window, which opens them.
class ItemListDropTarget : public wxDropTarget {
public:
    // The predicate given to the text data is false whenever the drag offers files; it captures
    // this so the check looks at this target's current drag.
    explicit ItemListDropTarget(ItemListView* p_view)
        : wxDropTarget(new WxTextDropData([this] { return !WxDragOffersFiles(*this); })), pView(p_view)
    {
    }

    // Entering and moving report copy for any drag that is not none or error, so the cursor shows
    // copy throughout.
    wxDragResult OnEnter(wxCoord, wxCoord, wxDragResult e_def) override { return ItemListView::DropEffect(e_def); }
    wxDragResult OnDragOver(wxCoord, wxCoord, wxDragResult e_def) override
    {
        return ItemListView::DropEffect(e_def);
    }
    wxDragResult OnData(wxCoord, wxCoord, wxDragResult e_def) override
    {
        // GetData fills the data object from the drag; if that fails, nothing is added and the
        // drop reports none.
        if (!GetData())
            return wxDragNone;
        auto* p_text = static_cast<wxTextDataObject*>(GetDataObject());
        pView->OnDropText(p_text->GetText());
        return ItemListView::DropEffect(e_def);
    }

private:
    ItemListView* pView;
};

} // namespace

// Points the core's status, message list and column selection ports at the global wx objects
// above.
void InstallListPorts()
{
    SetListStatusPort(&g_status);
    SetMessageListPort(&g_messageList);
    SetSelectColumnsPort(&g_selectColumns);
}

// -------------------------------------------------------------------- list

ItemListCtrl::ItemListCtrl(ItemListView* p_view, wxWindow* p_parent, wxWindowID i_id, DWORD u_listStyle, long l_style)
    : ZelListViewCtrl(p_view, p_parent, i_id, u_listStyle, l_style), pItemView(p_view)
{
}

// The list's owner drawing of a row goes to the view; once either pointer is null, nothing is
// drawn.
void ItemListCtrl::DrawRow(wxDC& dc, int i_row, const wxRect& rc_row)
{
    // The view lets go of its list before the list goes.
    if (pItemView != nullptr && GetView() != nullptr)
        pItemView->DrawRow(dc, i_row, rc_row);
}

// Runs before the control's own handlers; returning true stops the event there, so a click handled
// here never reaches the list's click handling.
bool ItemListCtrl::TryBefore(wxEvent& event)
{
    if (pItemView == nullptr || GetView() == nullptr)
        return ZelListViewCtrl::TryBefore(event);
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_LEFT_DOWN || type == wxEVT_LEFT_DCLICK) {
        // The view's own selection: the list's click handling does not run.
        auto& mouse = static_cast<wxMouseEvent&>(event);
        const int i_row = RowAtPoint(mouse.GetPosition());
        TakeFocusForClick();
        if (type == wxEVT_LEFT_DOWN)
            pItemView->Click(i_row, mouse.ShiftDown(), mouse.ControlDown());
        else
            pItemView->DoubleClick(i_row);
        // The view has changed the selection, so the layout and paint are brought up to date
        // before the event is swallowed.
        UpdateLayout();
        Refresh();
        return true;
    }
    if (type == wxEVT_KEY_DOWN) {
        auto& key = static_cast<wxKeyEvent&>(event);
        ItemListCore::Key e_key = ItemListCore::Key::Other;
        // Only Enter (both keys), Escape, Space, Up and Down map to the core's keys; every other
        // key reaches the core as Other, with the Shift state.
        switch (key.GetKeyCode()) {
        case WXK_RETURN:
        case WXK_NUMPAD_ENTER: e_key = ItemListCore::Key::Enter; break;
        case WXK_ESCAPE: e_key = ItemListCore::Key::Escape; break;
        case WXK_SPACE: e_key = ItemListCore::Key::Space; break;
        case WXK_UP: e_key = ItemListCore::Key::Up; break;
        case WXK_DOWN: e_key = ItemListCore::Key::Down; break;
        default: break;
        }
        // A key the core takes stops here; any other key repaints the list and goes on to the
        // list's own handling, such as Home, End and the page keys.
        if (pItemView->KeyDown(e_key, key.ShiftDown())) {
            UpdateLayout();
            Refresh();
            return true;
        }
        Refresh();
        return ZelListViewCtrl::TryBefore(event);
    }
    // The flag is set only while OnSetFocus runs, so WxListStatus keeps the built timetable's word
    // in the message bar against the messages that focus causes.
    if (type == wxEVT_SET_FOCUS) {
        g_bTakingFocus = true;
        pItemView->OnSetFocus();
        g_bTakingFocus = false;
    } else if (type == wxEVT_KILL_FOCUS)
        pItemView->OnKillFocus();
    return ZelListViewCtrl::TryBefore(event);
}

// -------------------------------------------------------------------- view

ItemListView::ItemListView() : ZelListView(5), ItemListCore(nullptr, ZelListView::SortState) {}

// Unbinds the same handler and id that Create bound on the parent; pParent stays null when Create
// never got that far.
ItemListView::~ItemListView()
{
    if (pParent != nullptr)
        pParent->Unbind(wxEVT_ZEL_NOTIFY, &ItemListView::OnListNotify, this, iListId);
}

// Makes the base class create an ItemListCtrl, which routes drawing and input to this view.
ZelListViewCtrl* ItemListView::NewListCtrl(wxWindow* p_parent, wxWindowID i_id, DWORD u_listStyle, long l_style)
{
    return new ItemListCtrl(this, p_parent, i_id, u_listStyle, l_style);
}

void ItemListView::PreCreateWindow(DWORD& u_listStyle, long&)
{
    // Owner drawing with a fixed row height makes the list call DrawRow for every visible row.
    u_listStyle |= LVS_OWNERDRAWFIXED;
}

// Returns false only when the list window cannot be made; the notify binding uses the list's id,
// so the parent's notifications from other controls are not taken.
bool ItemListView::Create(wxWindow* p_parent, wxWindowID i_id)
{
    if (!CreateListWindow(p_parent, i_id))
        return false;
    ZelListCtrl* p_list = GetListCtrl();
    AttachList(*p_list);
    pParent = p_parent;
    iListId = p_list->GetId();
    pParent->Bind(wxEVT_ZEL_NOTIFY, &ItemListView::OnListNotify, this, iListId);
    // A header change is a change of the event's layout.
    if (wxHeaderCtrl* p_header = p_list->GetHeaderCtrl()) {
        // Skip lets the header finish its own resize or reorder before the layout is marked
        // changed.
        for (auto type : {wxEVT_HEADER_END_RESIZE, wxEVT_HEADER_END_REORDER})
            p_header->Bind(type, [this](wxHeaderCtrlEvent& event) {
                event.Skip();
                SetModified();
            });
        // The list fits the column itself; the rows' margins then get their
        // room.
        p_header->Bind(wxEVT_HEADER_SEPARATOR_DCLICK, [this](wxHeaderCtrlEvent& event) {
            event.Skip();
            const int i_col = event.GetColumn();
            // Deferred so the margin room is added after the header has fitted the column, instead
            // of being overwritten by that fit.
            CallAfter([this, i_col] {
                AddMarginRoom(i_col, i_col);
                if (ZelListCtrl* p = GetListCtrl())
                    p->Refresh();
            });
            SetModified();
        });
    }
    WxSetDropTarget(*p_list, new ItemListDropTarget(this));
    BindCommands();
    FillList();
    InitialUpdate();
    return true;
}

// Closing is never refused here.
bool ItemListView::OnClose(bool)
{
    return true;
}

CEventDocument* ItemListView::GetEventDocument() const { return dynamic_cast<CEventDocument*>(GetDocument()); }

void ItemListView::ImportFromText(const std::string& s_key, const std::string& s_text)
{
    Import.ImportFromString(s_key, s_text);
}

void ItemListView::ImportFromFile(const std::string& s_key, const std::string& s_name, const std::string& s_path)
{
    Import.ImportFile(s_key, s_name, s_path);
}

EventDoc* ItemListView::GetEventDoc()
{
    CEventDocument* p_doc = GetEventDocument();
    return p_doc != nullptr ? &p_doc->GetEvent() : nullptr;
}

// A hint reaches the core only when it is a CViewHint. The drawn texts are dropped unless the
// document is busy, so the next paint reads the records again, while a busy document keeps showing
// the old texts.
void ItemListView::OnUpdate(wxView*, wxObject* p_hint)
{
    if (GetListCtrl() == nullptr)
        return;
    const auto* p_viewHint = dynamic_cast<const CViewHint*>(p_hint);
    ItemListCore::OnUpdate(p_viewHint != nullptr ? &p_viewHint->Hint : nullptr);
    if (!IsDocumentBusy())
        mDrawn.clear();
    GetListCtrl()->UpdateLayout();
    GetListCtrl()->Refresh();
}

void ItemListView::SetRefill() { RequestRefill(); }

// Widths come in display order, not index order: with the order [2, 0, 1] the result is the widths
// of columns 2, 0 and 1.
std::vector<int> ItemListView::GetPaneColumnWidths()
{
    std::vector<int> v_widths;
    std::vector<int> v_order;
    GetList().GetColumnOrderArray(v_order);
    for (int i_col : v_order)
        v_widths.push_back(GetList().GetColumnWidth(i_col));
    return v_widths;
}

BOOL ItemListView::IsShiftDown() { return wxGetKeyState(WXK_SHIFT) ? TRUE : FALSE; }

// Marks both the core and the wx document, so the frame sees unsaved changes.
void ItemListView::SetModified()
{
    ItemListCore::SetModified();
    if (wxDocument* p_doc = GetDocument())
        p_doc->Modify(true);
}

// The flag is cleared before ChangeSelected runs, so an Enter pressed during the change posts one
// more.
void ItemListView::PostChange()
{
    // Enter keys that come in before the change runs (a key held down, or
    // pressed again on a busy machine) ask for the one sheet already on its
    // way.
    if (bChangePosted)
        return;
    bChangePosted = true;
    CallAfter([this] {
        bChangePosted = false;
        ChangeSelected();
    });
}

void ItemListView::RunSort(const ZelColSortSpec* p_specs, int n_specs, int b_toggle, PFNLVCOMPARE pfn_compare)
{
    ZelListView::Sort(p_specs, n_specs, ZelListView::SortState, b_toggle, pfn_compare);
}

// The span is cut to whole seconds and the notice is deferred until the sort has returned;
// OnLongSort does not use the count.
void ItemListView::SortTooLong(const ZelOleDateTimeSpan& elapsed)
{
    const long l_seconds = static_cast<long>(elapsed.GetTotalSeconds());
    CallAfter([this, l_seconds] { OnLongSort(l_seconds); });
}

void ItemListView::OnLongSort(long)
{
    if (ZelListCtrl* p_list = GetListCtrl()) {
        p_list->Update();
        p_list->Update();
    }
    EventDoc* p_doc = GetEventDoc();
    if (p_doc == nullptr)
        return;
    // The notice is skipped when its bit is in the suppressed messages; ticking "don't show again"
    // adds the bit and stores the preferences in the document.
    Preferences prefs = p_doc->GetPreferences();
    if (prefs.GetSuppressedMessages() & uSuppressSortNotice)
        return;
    SortTooLongModel model;
    GetBuildDialogsPort().ShowSortTooLong(model);
    if (model.bDontShowAgain) {
        prefs.SetSuppressedMessages(prefs.GetSuppressedMessages() | uSuppressSortNotice);
        p_doc->SetPreferences(prefs, FALSE);
    }
}

// The core forgets its sort first, then the list view drops its own sort state.
void ItemListView::OnNoSort()
{
    ItemListCore::NoSort();
    ZelListView::OnNoSort();
}

void ItemListView::OnListNotify(ZelNotifyEvent& event)
{
    // A column click sorts by the clicked subitem unless the document is busy, and returns without
    // Skip, so no other handler sees it.
    if (event.GetCode() == LVN_COLUMNCLICK) {
        const auto* p_nm = event.GetRecordAs<ZelNMListView>();
        if (p_nm != nullptr && !IsDocumentBusy()) {
            // Through the core's pointer: a derived view may sort its own way.
            static_cast<ItemListCore*>(this)->Sort(p_nm->iSubItem);
            SetModified();
            GetListCtrl()->Refresh();
        }
        return;
    }
    if (event.GetCode() == LVN_ITEMCHANGED && ItemListCore::HasFocus()) {
        // The list's own keys (Home, End, the page keys, with Shift) select
        // rows too: the message bar counts them once the key is done.
        const auto* p_nm = event.GetRecordAs<ZelNMListView>();
        // The XOR keeps the bits that changed; only a change of LVIS_SELECTED counts, and
        // bStatusPending merges a run of changes into one status update.
        if (p_nm != nullptr && ((p_nm->uOldState ^ p_nm->uNewState) & LVIS_SELECTED) && !bStatusPending) {
            bStatusPending = true;
            CallAfter([this] {
                bStatusPending = false;
                if (GetListCtrl() != nullptr)
                    UpdateStatusText();
            });
        }
    }
    event.Skip();
}

// ----------------------------------------------------------------- drawing

void ItemListView::GetRowColours(int i_row, wxColour& col_back, wxColour& col_text) const
{
    // The const_cast is needed because GetList is not const.
    auto* p_self = const_cast<ItemListView*>(this);
    const bool b_selected = p_self->GetList().GetItemState(i_row, LVIS_SELECTED) != 0;
    if (!b_selected) {
        col_back = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW);
        col_text = wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT);
    } else {
        // Grey without the focus, (200, 200, 200) under a light theme.
        ZelGetSelectionColours(HasFocus(), wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW),
                               wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT), col_back, col_text);
    }
}

// Texts are kept in mDrawn per row key (the item data), not per row index, so they follow a row
// through sorting.
void ItemListView::DrawRow(wxDC& dc, int i_row, const wxRect& rc_row)
{
    ZelListCtrl* p_list = GetListCtrl();
    if (p_list == nullptr)
        return;
    const LPARAM l_key = GetList().GetItemData(i_row);
    const int n_cols = GetList().GetColumnCount();
    std::vector<std::string>* p_texts = nullptr;
    // While busy, a row never drawn before returns at once and gets no background either.
    if (IsDocumentBusy()) {
        // A rostering run changes the records: the texts last drawn stand.
        auto it = mDrawn.find(l_key);
        if (it == mDrawn.end())
            return;
        p_texts = &it->second;
    } else {
        ILVRecord p_record = GetRecord(i_row);
        if (p_record == nullptr)
            return;
        std::vector<std::string>& v = mDrawn[l_key];
        // One text per column index, in index order, as the drawing loop below looks them up.
        v.resize(static_cast<std::size_t>(n_cols));
        for (int c = 0; c < n_cols; ++c)
            v[static_cast<std::size_t>(c)] = GetFieldText(p_record, c);
        p_texts = &v;
    }

    wxColour col_back, col_text;
    GetRowColours(i_row, col_back, col_text);
    // The fill spans at least the client width, so the area right of the last column takes the
    // row's background.
    const wxRect rc_fill(rc_row.x, rc_row.y, std::max(rc_row.width, p_list->GetClientSize().x), rc_row.height);
    dc.SetBrush(wxBrush(col_back));
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.DrawRectangle(rc_fill);
    dc.SetTextForeground(col_text);
    // The margin is two spaces wide in the DC's current font.
    const int i_margin = 2 * dc.GetTextExtent(" ").x;

    std::vector<int> v_order;
    GetList().GetColumnOrderArray(v_order);
    int i_x = rc_row.x;
    // The x position advances even for skipped columns, so later columns stay in line with the
    // header.
    for (int i_col : v_order) {
        const int i_width = GetList().GetColumnWidth(i_col);
        wxRect rc_text(i_x, rc_row.y, i_width, rc_row.height);
        i_x += i_width;
        if (i_width <= 0 || i_col >= static_cast<int>(p_texts->size()))
            continue;
        // With a 3-pixel space the margin is 6; a 100-pixel first column draws text from x + 2
        // with width 92, and any other from x + 6 with width 88.
        if (i_col == 0) {
            // The label part of the first cell starts a little in.
            rc_text.x += 2;
            rc_text.width -= i_margin + 2;
        } else {
            rc_text.x += i_margin;
            rc_text.width -= 2 * i_margin;
        }
        if (rc_text.width <= 0)
            continue;
        // Text too wide for the cell ends in an ellipsis, and the clipper keeps the drawing inside
        // the cell.
        const wxString s_text = wxControl::Ellipsize(ToWx((*p_texts)[static_cast<std::size_t>(i_col)]), dc,
                                                     wxELLIPSIZE_END, rc_text.width, wxELLIPSIZE_FLAGS_NONE);
        wxDCClipper clip(dc, rc_text);
        dc.DrawLabel(s_text, rc_text, wxALIGN_LEFT | wxALIGN_CENTER_VERTICAL);
    }
    // The focus rectangle spans the whole filled row, not just the columns.
    if (GetList().GetItemState(i_row, LVIS_FOCUSED))
        wxRendererNative::Get().DrawFocusRect(p_list, dc, rc_fill, 0);
}

// Widens each column from i_first to i_last, cut to the existing columns, by the room the drawing
// margins need beyond the list's own, plus 2.
void ItemListView::AddMarginRoom(int i_first, int i_last)
{
    ZelListCtrl* p_list = GetListCtrl();
    if (p_list == nullptr)
        return;
    const int i_margin = 2 * p_list->GetTextExtent(" ").x;
    for (int c = std::max(i_first, 0); c <= i_last && c < p_list->GetColumnCount(); ++c) {
        // The list allows 8 (first column) or 16 around a text.
        const int i_extra = c == 0 ? i_margin + 2 - 8 : 2 * i_margin - 16;
        if (i_extra > 0)
            p_list->SetColumnWidth(c, p_list->GetColumnWidth(c) + i_extra + 2);
    }
}

void ItemListView::AutoSize(int i_column)
{
    ItemListCore::AutoSize(i_column);
    AddMarginRoom(i_column, i_column);
}

void ItemListView::AutoSizeAll()
{
    ItemListCore::AutoSizeAll();
    AddMarginRoom(0, GetList().GetColumnCount() - 1);
}

// -------------------------------------------------------------- drag, drop

wxDragResult ItemListView::DropEffect(wxDragResult e_suggested)
{
    return e_suggested == wxDragNone || e_suggested == wxDragError ? e_suggested : wxDragCopy;
}

bool ItemListView::OnDropText(const wxString& s_text)
{
    // The desktop hands text over as UTF-8; the records keep code page 1252.
    std::string s_bad;
    // A failed conversion gives an empty string, which is then handed to AddFromText.
    const std::string s_utf8(s_text.utf8_str());
    const std::string s_cp1252 = Utf8ToCp1252(s_utf8, &s_bad).value_or(std::string());
    const int i_result = AddFromText(s_cp1252);
    UpdateStatusText();
    if (ZelListCtrl* p_list = GetListCtrl())
        p_list->Refresh();
    // True when AddFromText returned a non-zero result; the status text and the list are refreshed
    // either way.
    return i_result != 0;
}

// ---------------------------------------------------------------- commands

void ItemListView::BindCommands()
{
    // Each command bound here is enabled only while rows are selected; a null f_run binds only
    // that enabling and leaves running the command to another handler.
    const auto bind_selected = [this](UINT u_command, std::function<void()> f_run) {
        if (f_run)
            Bind(wxEVT_MENU, [f_run](wxCommandEvent&) { f_run(); }, CommandWxId(u_command));
        Bind(
            wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(HasSelection() != FALSE); },
            CommandWxId(u_command));
    };
    bind_selected(ID_EDIT_COPY, [] {});
    bind_selected(ID_EDIT_CUT, [] {});
    bind_selected(ID_LIST_SELECTED_UPDATE, nullptr);
    bind_selected(ID_EDIT_CLEAR, [this] { DeleteSelected(); });
    bind_selected(ID_LIST_CHANGE, [this] { ChangeSelected(); });
    // Add, print and preview get no enabling handler here.
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnAdd(); }, CommandWxId(ID_LIST_ADD));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { PrintList(FALSE); }, CommandWxId(ID_FILE_PRINT));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { PrintList(TRUE); }, CommandWxId(ID_FILE_PRINT_PREVIEW));
}

BOOL ItemListView::PrintList(BOOL b_preview)
{
    // The print columns of an earlier print are cleared before the selection; when
    // SelectPrintColumns returns false, nothing is printed and FALSE is returned.
    GetPrintColumnIds().RemoveAll();
    SetPrintColumnCount(0);
    if (!SelectPrintColumns())
        return FALSE;
    return RunListPrint(*this, b_preview);
}
