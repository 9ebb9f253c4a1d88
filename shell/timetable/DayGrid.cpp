/*
 * Puts a DayGridCore on screen as a wx window and hosts its in-place group list. The constructor
 * attaches the core to this window, then routes double clicks, focus loss and the update handlers
 * of the grid's commands into the core. The core asks for the list through the IDayGridWindow
 * calls: OpenListWindow builds a combo box whose item i stands for vListGroups[i], and
 * CloseListWindow takes it down and hands the chosen group index back to the core's
 * CommitGroupList. pList, vListGroups and bListDropped are the list's shared state, and pList
 * being non-null is what IsListOpen reports.
 */
#include "shell/timetable/DayGrid.h"

#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "shell/timetable/LockBitmap.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/WxCommands.h"

#include <memory>
#include <wx/combobox.h>

namespace {

// The commands whose menu state comes from the core: the constructor binds one update handler per
// entry, and OnUpdateCommand searches this same array to map a wx id back to a core id.
const UINT aGridCommands[] = {DayGridCore::ID_LOCK, DayGridCore::ID_UNLOCK, DayGridCore::ID_LOCK_ALL,
                              DayGridCore::ID_UNLOCK_ALL, DayGridCore::ID_CHANGE_TIMESLOTS};

bool IsInsideWindow(wxWindow* p_window, const wxWindow* p_ancestor)
{
    // The window itself counts as inside, since the walk tests p_window before climbing to its
    // parents; a null window gives false.
    for (; p_window != nullptr; p_window = p_window->GetParent())
        if (p_window == p_ancestor)
            return true;
    return false;
}

} // namespace

DayGrid::DayGrid(wxWindow* p_parent, wxWindowID i_id, EventDoc* p_doc, const Day& day,
                 const ZelTimeslotCombinationList& combinations)
    : ZelTimeslotDisplayCtrl(p_parent, i_id, wxDefaultPosition, p_parent->GetClientSize(),
                             std::make_unique<DayGridCore>(p_doc, day)),
      LockBitmap(LoadLockBitmap())
{
    DayGridCore& core = GetCore();
    // The core is attached to this window before any other set-up.
    core.SetWindow(this);
    // The bitmap is handed over only when it loaded; while the core's handle is null, GetSlotIcon
    // draws no lock.
    if (LockBitmap.IsOk())
        core.SetLockBitmap(&LockBitmap);
    SetCombinations(combinations);
    Resize();

    Bind(wxEVT_LEFT_DCLICK, &DayGrid::OnDoubleClick, this);
    Bind(wxEVT_KILL_FOCUS, &DayGrid::OnKillFocus, this);
    for (const UINT u : aGridCommands)
        Bind(wxEVT_UPDATE_UI, &DayGrid::OnUpdateCommand, this, CommandWxId(u));
}

DayGrid::~DayGrid()
{
    // The core is detached first, so that OpenGroupList, which checks for a window, no longer
    // reaches this one; its scroll offsets are then kept in the shared timetable view state.
    GetCore().SetWindow(nullptr);
    GetCore().StoreScrollPositions();
}

// ------------------------------------------------------------------ events

void DayGrid::TabOut(bool b_backward)
{
    // Forwards the grid is the last control of its pane: Tab goes on to
    // the next pane. Backwards the day tabs come first.
    auto* p_frame = dynamic_cast<CMainFrame*>(wxGetTopLevelParent(this));
    if (b_backward || p_frame == nullptr)
        ZelTimeslotDisplayCtrl::TabOut(b_backward);
    else
        p_frame->FocusNextPane(false);
}

bool DayGrid::TryBefore(wxEvent& event)
{
    const wxEventType e_type = event.GetEventType();
    // Only events aimed at the grid itself, not at the list's own window, close an open list;
    // closing commits the selection, since only Esc cancels.
    if (pList != nullptr && event.GetEventObject() == this
        && (e_type == wxEVT_LEFT_DOWN || e_type == wxEVT_RIGHT_DOWN || e_type == wxEVT_SIZE
            || e_type == wxEVT_CONTEXT_MENU || e_type == wxEVT_MOUSEWHEEL || e_type == wxEVT_SCROLLWIN_TOP
            || e_type == wxEVT_SCROLLWIN_BOTTOM || e_type == wxEVT_SCROLLWIN_LINEUP
            || e_type == wxEVT_SCROLLWIN_LINEDOWN || e_type == wxEVT_SCROLLWIN_PAGEUP || e_type == wxEVT_SCROLLWIN_PAGEDOWN
            || e_type == wxEVT_SCROLLWIN_THUMBTRACK || e_type == wxEVT_SCROLLWIN_THUMBRELEASE))
        GetCore().CloseGroupList();
    return ZelTimeslotDisplayCtrl::TryBefore(event);
}

void DayGrid::OnDoubleClick(wxMouseEvent& event)
{
    GetCore().OnLButtonDblClk(CPoint(event.GetX(), event.GetY()));
}

void DayGrid::OnKillFocus(wxFocusEvent& event)
{
    GetCore().AfterKillFocus();
    event.Skip();
}

void DayGrid::OnUpdateCommand(wxUpdateUIEvent& event)
{
    // Matches the event's wx id back to a core command id; an id not in the array is skipped on to
    // other handlers.
    for (const UINT u : aGridCommands) {
        if (CommandWxId(u) != event.GetId())
            continue;
        BOOL b_enabled = FALSE;
        BOOL b_checked = FALSE;
        GetCore().GetCommandState(u, b_enabled, b_checked);
        event.Enable(b_enabled != FALSE);
        // Only the timeslot-change command is a check item; the others are just enabled or greyed.
        if (u == DayGridCore::ID_CHANGE_TIMESLOTS)
            event.Check(b_checked != FALSE);
        return;
    }
    event.Skip();
}

// ---------------------------------------------------- the in-place list

int DayGrid::GetParentHeight()
{
    // Zero without a parent, which makes the list's extra drop room zero both in OpenGroupList and
    // in OpenListWindow.
    return GetParent() != nullptr ? GetParent()->GetClientSize().GetHeight() : 0;
}

void DayGrid::OpenListWindow(const CRect& rc, const std::vector<Choice>& v_choices, int i_selected)
{
    wxArrayString a_names;
    // Item i of the combo box stands for vListGroups[i], the group's index in the document's list,
    // not its key.
    vListGroups.clear();
    for (const Choice& choice : v_choices) {
        a_names.Add(ToWx(choice.sName));
        vListGroups.push_back(choice.iGroup);
    }
    pList = new wxComboBox(this, iListId, wxEmptyString, wxPoint(rc.left, rc.top), wxSize(rc.Width(), -1), a_names,
                           wxCB_READONLY);
    // The rectangle reaches down to where the list drops; the control
    // covers at least the slot itself.
    const int i_slotHeight = rc.Height() - GetParentHeight() / 2;
    if (i_slotHeight > pList->GetSize().GetHeight())
        pList->SetSize(rc.left, rc.top, rc.Width(), i_slotHeight);
    bListDropped = false;
    // The list speaks in the slots' own size of type.
    if (std::unique_ptr<IZelDrawPort> p_port = CreateMeasurePort()) {
        ZelTimeslotGrid::SetStdContext ctx(GetCore(), *p_port);
        if (ctx.TimeslotFont.iPoints > 0) {
            wxFont font = GetFont();
            font.SetPointSize(ctx.TimeslotFont.iPoints);
            pList->SetFont(font);
        }
    }
    // A negative or out-of-range index, as FillGroupList gives when nothing is preselected, leaves
    // the box with no selection.
    if (i_selected >= 0 && i_selected < static_cast<int>(a_names.size()))
        pList->SetSelection(i_selected);
    pList->Bind(wxEVT_COMBOBOX_DROPDOWN, [this](wxCommandEvent& event) {
        // bListDropped is true while the drop-down is open, so that the focus moving into the
        // drop-down does not close the list.
        bListDropped = true;
        event.Skip();
    });
    pList->Bind(wxEVT_COMBOBOX_CLOSEUP, [this](wxCommandEvent& event) {
        bListDropped = false;
        event.Skip();
    });
    pList->Bind(wxEVT_KILL_FOCUS, [this](wxFocusEvent& event) {
        // Deferred, so that OnListFocusGone tests where the focus went once it has settled.
        CallAfter(&DayGrid::OnListFocusGone);
        event.Skip();
    });
    pList->SetFocus();
}

void DayGrid::OnListFocusGone()
{
    // pList may already be null if the list was closed before this deferred call ran.
    if (pList == nullptr || bListDropped || IsInsideWindow(wxWindow::FindFocus(), pList))
        return;
    GetCore().CloseGroupList();
}

void DayGrid::CloseListWindow()
{
    if (pList == nullptr)
        return;
    // The state is cleared before CommitGroupList, so IsListOpen reads false during the commit and
    // any CloseGroupList set off from there returns at once.
    wxComboBox* p_list = pList;
    const int i_item = p_list->GetSelection();
    // Group index -1 when nothing is selected or the item has no entry; CommitGroupList rejects
    // negative indexes.
    const int i_group =
        i_item != wxNOT_FOUND && i_item < static_cast<int>(vListGroups.size()) ? vListGroups[i_item] : -1;
    pList = nullptr;
    vListGroups.clear();
    bListDropped = false;
    // The focus goes back to the grid only if it was in the list, and before the list is hidden.
    if (IsInsideWindow(wxWindow::FindFocus(), p_list))
        SetFocus();
    p_list->Hide();
    // The list may be in the middle of its own event: it goes once that is
    // over (or with the grid, should the grid go first).
    CallAfter([p_list] { p_list->Destroy(); });
    GetCore().CommitGroupList(i_group);
}
