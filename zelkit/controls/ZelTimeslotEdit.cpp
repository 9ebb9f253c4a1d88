// Editing the grid: adding, selecting, moving, resizing and deleting slots
// with the mouse and the keys, the focus slot, undo and redo, the position
// tip's timing, auto-scroll and zoom.
#include "zelkit/base/ZelAssert.h"
#include "zelkit/controls/ZelTimeslotGrid.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Multiplies the seconds by CHighTimeSpan::llTicksPerSecond, so 90 becomes a span of 90 seconds'
// worth of ticks; a negative count gives a negative span.
ZelOleDateTimeSpan Seconds(std::int64_t ll_seconds)
{
    return ZelOleDateTimeSpan(CHighTimeSpan(ll_seconds * CHighTimeSpan::llTicksPerSecond));
}

} // namespace

// PreTranslateKey scans this table in order, and an entry matches only when both the key and the
// whole modifier set are equal. Ctrl+Shift+Z matches no entry, and Delete and Escape match only
// with no modifier held.
const ZelTimeslotGrid::KeyCommand ZelTimeslotGrid::aKeyTable[12] = {
    {'A', KM_CONTROL, ID_EDIT_SELECT_ALL}, {'C', KM_CONTROL, ID_EDIT_COPY},  {'I', KM_CONTROL, ID_TSLOT_ZOOMIN},
    {'M', KM_ALT, ID_TSLOT_SHOWMENU},     {'N', KM_CONTROL, ID_TSLOT_NEW},  {'O', KM_CONTROL, ID_TSLOT_ZOOMOUT},
    {'V', KM_CONTROL, ID_EDIT_PASTE},     {VK_DELETE, 0, ID_EDIT_CLEAR},    {VK_ESCAPE, 0, ID_TSLOT_UNSELECTALL},
    {'X', KM_CONTROL, ID_EDIT_CUT},       {'Y', KM_CONTROL, ID_EDIT_REDO},  {'Z', KM_CONTROL, ID_EDIT_UNDO},
};

// ------------------------------------------------------------ undo, redo

void ZelTimeslotGrid::OnEditUndo()
{
    // Undo and redo swap whole snapshots of Days. Undo pushes the current days onto the front of
    // RedoList and restores the newest undo entry, so repeated undos walk back and redos replay
    // them in reverse order. With nothing to undo the grid only beeps.
    if (UndoList.empty()) {
        Beep();
        return;
    }
    // The current state is saved before it is overwritten so that a redo can bring it back.
    RedoList.push_front(Days);
    Days = UndoList.front();
    UndoList.pop_front();
    // Any slot may differ after a restore, so the whole area is repainted with erase. The view
    // then scrolls to whichever slot carries the focus flag in the restored snapshot.
    Changed();
    pHost->Invalidate(nullptr, TRUE);
    MakeFocusVisible(0);
}

// Mirror image of OnEditUndo: the current days go to the front of UndoList, and the newest redo
// entry replaces them.
void ZelTimeslotGrid::OnEditRedo()
{
    if (RedoList.empty()) {
        Beep();
        return;
    }
    UndoList.push_front(Days);
    Days = RedoList.front();
    RedoList.pop_front();
    Changed();
    pHost->Invalidate(nullptr, TRUE);
    MakeFocusVisible(0);
}

// -------------------------------------------------------------- commands

int ZelTimeslotGrid::OnCommand(UINT u_id)
{
    // Returns 1 for every listed id once its handler has run, whether or not the handler did
    // anything. Returns 0 for an id the grid does not own. A nonzero result makes PreTranslateKey
    // stop scanning its key table.
    switch (u_id) {
    case ID_TSLOT_NEW: OnNewSlot(); return 1;
    case ID_EDIT_CLEAR: OnDelete(); return 1;
    case ID_EDIT_SELECT_ALL: OnSelectAll(); return 1;
    case ID_TSLOT_UNSELECTALL: OnUnselectAll(); return 1;
    case ID_EDIT_UNDO: OnEditUndo(); return 1;
    case ID_EDIT_REDO: OnEditRedo(); return 1;
    case ID_TSLOT_ZOOMIN: OnZoomIn(); return 1;
    case ID_TSLOT_ZOOMOUT: OnZoomOut(); return 1;
    case ID_EDIT_COPY: OnCopy(); return 1;
    case ID_EDIT_CUT: OnCut(); return 1;
    case ID_EDIT_PASTE: OnPaste(); return 1;
    case ID_TSLOT_SHOWMENU: KeyboardPopup(); return 1;
    case ID_TSLOT_24HOUR: On24Hour(); return 1;
    case ID_TSLOT_LENGTH: OnSlotLength(); return 1;
    case ID_TSLOT_RESOLUTION: OnTslotResolution(); return 1;
    case ID_TSLOT_COMBINE: OnTslotCombine(); return 1;
    case ID_TSLOT_UNCOMBINE: OnTslotUncombine(); return 1;
    default: return 0;
    }
}

void ZelTimeslotGrid::OnNewSlot()
{
    // NewSlot returns 0 both for a read-only grid and when no set has room, and either case beeps.
    if (!NewSlot())
        Beep();
}

void ZelTimeslotGrid::OnDelete()
{
    // The check comes before Save4Undo, so a refused delete leaves the undo list untouched.
    if (bReadOnly || CountSelected() == 0) {
        Beep();
        return;
    }
    // The snapshot is taken first. If DeleteSelected removes nothing, the snapshot is discarded so
    // that undo does not gain an entry equal to the current state.
    Save4Undo();
    if (DeleteSelected())
        Changed();
    else
        DiscardUndo();
}

void ZelTimeslotGrid::OnSelectAll()
{
    // Select(true) returns nonzero only when a slot's state actually changes. The notification
    // therefore fires only if at least one slot was not already selected. The whole area is
    // repainted without erase instead of each slot one by one.
    int b_changed = 0;
    for (int d = 0; d < Days.GetSize(); ++d)
        for (int s = 0; s < Days[d].GetSize(); ++s)
            for (int i = 0; i < Days[d][s].GetCount(); ++i)
                b_changed |= Days[d][s][i].Select(true);
    pHost->Invalidate(nullptr, FALSE);
    if (b_changed)
        SelectionChanged();
}

void ZelTimeslotGrid::OnUnselectAll()
{
    // SelectionChanged is sent only when UnselectAll reports that it cleared something.
    if (UnselectAll())
        SelectionChanged();
}

// ------------------------------------------------------------- selection

int ZelTimeslotGrid::UnselectAll()
{
    // Only slots whose state changes are repainted.
    int b_changed = 0;
    for (int d = 0; d < Days.GetSize(); ++d)
        for (int s = 0; s < Days[d].GetSize(); ++s)
            for (int i = 0; i < Days[d][s].GetCount(); ++i)
                if (Days[d][s][i].Select(false)) {
                    InvalidateSlot(d, s, i, FALSE);
                    b_changed = 1;
                }
    // Clearing the saved anchor to -1s makes the next Shift-select start a new range instead of
    // extending from a slot that is no longer selected.
    SaveLastSelection(-1, -1, -1);
    return b_changed;
}

int ZelTimeslotGrid::Select(int i_day, int i_set, int i_slot, int b_toggle, int b_range, int)
{
    // A range request (Shift) wins over the toggle (Ctrl), and the trailing unnamed argument is
    // ignored.
    if (b_range)
        return AddSelection(i_day, i_set, i_slot);
    ZelTimeslot& slot = GetTimeslotList(i_day, i_set)[i_slot];
    int b_changed;
    // A toggle on a selected slot deselects it and forgets the anchor. Every other case selects
    // the slot and makes it the anchor for a later Shift-select. The result is nonzero only when
    // the slot's state changed.
    if (b_toggle && slot.IsSelected()) {
        b_changed = slot.Select(false);
        SaveLastSelection(-1, -1, -1);
    } else {
        b_changed = slot.Select(true);
        SaveLastSelection(i_day, i_set, i_slot);
    }
    if (b_changed)
        InvalidateSlot(i_day, i_set, i_slot, FALSE);
    return b_changed;
}

int ZelTimeslotGrid::AddSelection(int i_day, int i_set, int i_slot)
{
    // The saved anchor counts only if all three indices still point at an existing slot. After
    // deletes, or after a reset to -1s, it does not, and only the clicked slot is selected.
    const bool b_anchor = iLastDay >= 0 && iLastDay < Days.GetSize() && iLastSet >= 0
                          && iLastSet < Days[iLastDay].GetSize() && iLastSlot >= 0
                          && iLastSlot < Days[iLastDay][iLastSet].GetCount();
    int b_changed;
    if (b_anchor) {
        b_changed = SelectInclusive(i_day, i_set, i_slot);
    } else {
        b_changed = GetTimeslotList(i_day, i_set)[i_slot].Select(true);
        if (b_changed)
            InvalidateSlot(i_day, i_set, i_slot, FALSE);
    }
    // The clicked slot becomes the new anchor either way, so a series of Shift-clicks extends from
    // the last one clicked.
    SaveLastSelection(i_day, i_set, i_slot);
    return b_changed;
}

int ZelTimeslotGrid::SelectInclusive(int i_day, int i_set, int i_slot)
{
    // The time band runs from the earlier start to the later end of the anchor and the target, in
    // display time. Columns are walked from the anchor's column to the target's, in either
    // direction. Example: anchor in column 2 at 9:00–10:00 and target in column 5 at 11:00–11:30
    // select, in columns 2 through 5, the slots touching 9:00–11:30. Nothing is ever deselected
    // here.
    const ZelTimeslot& anchor = Days[iLastDay][iLastSet][iLastSlot];
    const ZelTimeslot& slot = GetTimeslotList(i_day, i_set)[i_slot];
    const ZelOleDateTime dt_from = std::min(GetDisplayTime(anchor.GetStart()), GetDisplayTime(slot.GetStart()));
    const ZelOleDateTime dt_to = std::max(GetDisplayTime(anchor.GetEnd()), GetDisplayTime(slot.GetEnd()));
    const int i_from = GetSetIndex(iLastDay, iLastSet);
    const int i_to = GetSetIndex(i_day, i_set);
    const int i_step = i_to >= i_from ? 1 : -1;
    int b_changed = 0;
    // The end test comes after the body, so when the anchor and target share a column the body
    // runs exactly once.
    for (int c = i_from;; c += i_step) {
        int i_col_day = 0;
        const int i_col_set = GetSetIndexWithinDay(c, &i_col_day);
        b_changed |= SelectInclusive(i_col_day, i_col_set, dt_from, dt_to);
        if (c == i_to)
            break;
    }
    return b_changed;
}

int ZelTimeslotGrid::SelectInclusive(int i_day, int i_set, const ZelOleDateTime& dt_from, const ZelOleDateTime& dt_to)
{
    ZelTimeslotList& list = GetTimeslotList(i_day, i_set);
    int b_changed = 0;
    for (int i = 0; i < list.GetCount(); ++i) {
        const ZelOleDateTime dt_start = GetDisplayTime(list[i].GetStart());
        const ZelOleDateTime dt_end = GetDisplayTime(list[i].GetEnd());
        // A slot that starts or ends inside the range; one enclosing the
        // whole range is left as it is.
        const bool b_in = (dt_from <= dt_start && dt_start < dt_to) || (dt_from < dt_end && dt_end <= dt_to);
        // Example with range 9:00–11:00: a slot at 10:30–12:00 starts inside the range and is
        // selected. A slot at 8:00–9:00 is not, because its end equals dt_from and the test needs
        // dt_from < dt_end.
        if (b_in && list[i].Select(true)) {
            InvalidateSlot(i_day, i_set, i, FALSE);
            b_changed = 1;
        }
    }
    return b_changed;
}

// ------------------------------------------------------------------ focus

int ZelTimeslotGrid::FindFocus(int& i_day, int& i_set, int& i_slot) const
{
    // A linear scan in day, set, slot order that reports the first slot flagged with focus. When
    // no slot is flagged it sets all three indices to -1 and returns 0.
    for (int d = 0; d < Days.GetSize(); ++d)
        for (int s = 0; s < Days[d].GetSize(); ++s)
            for (int i = 0; i < Days[d][s].GetCount(); ++i)
                if (Days[d][s][i].HasFocus()) {
                    i_day = d;
                    i_set = s;
                    i_slot = i;
                    return 1;
                }
    i_day = i_set = i_slot = -1;
    return 0;
}

void ZelTimeslotGrid::SetFocus(int i_day, int i_set, int i_slot)
{
    int d, s, i;
    // FindFocus reports only the first flagged slot, so the loop repeats until no slot carries the
    // flag. Each slot it clears is repainted.
    while (FindFocus(d, s, i)) {
        Days[d][s][i].SetFocus(FALSE);
        InvalidateSlot(d, s, i, FALSE);
    }
    // Any negative index means "no focus slot". Then only the empty-grid repaint runs.
    if (i_day >= 0 && i_set >= 0 && i_slot >= 0) {
        GetTimeslotList(i_day, i_set)[i_slot].SetFocus(TRUE);
        InvalidateSlot(i_day, i_set, i_slot, FALSE);
    } else {
        ToggleEmptyFocus();
    }
}

void ZelTimeslotGrid::ToggleEmptyFocus()
{
    // Acts only when the grid holds no slots and at least one set rectangle exists. It repaints
    // rSets[0], so that area is drawn again with the current bHasFocus. ShowFocus, SetFocus,
    // AddSlot and OnKillFocus call it.
    if (CountSlots() == 0 && rSets.GetSize() > 0)
        pHost->Invalidate(&rSets[0], FALSE);
}

// Same repaint as ToggleEmptyFocus, under the name OnKillFocus uses.
void ZelTimeslotGrid::RemoveEmptyFocus() { ToggleEmptyFocus(); }

void ZelTimeslotGrid::ShowFocus(int b_make_visible)
{
    // bHasFocus is set before any repaint is queued, so the invalidated areas are drawn focused.
    bHasFocus = 1;
    int d, s, i;
    // With no focus slot, the first slot (index 0) of the first non-empty set in day order takes
    // the focus. d enters as -1 from FindFocus. The outer loop stops once d is set, and the break
    // only leaves the set loop.
    if (!FindFocus(d, s, i)) {
        for (int dd = 0; dd < Days.GetSize() && d < 0; ++dd)
            for (int ss = 0; ss < Days[dd].GetSize(); ++ss)
                if (Days[dd][ss].GetCount() > 0) {
                    d = dd;
                    s = ss;
                    break;
                }
        if (d >= 0)
            SetFocus(d, s, 0);
        else
            ToggleEmptyFocus();
    }
    // Passing -1 as the slot repaints the focus slot's whole column.
    if (FindFocus(d, s, i))
        InvalidateSlot(d, s, -1, FALSE);
    if (b_make_visible)
        MakeFocusVisible(0);
}

void ZelTimeslotGrid::OnSetFocus()
{
    // When focus arrives through a mouse click (bMouseActivate, set outside this file), the view
    // is not scrolled. Focus that arrives any other way scrolls the focus slot into view. The flag
    // is cleared so that it applies to a single focus change.
    ShowFocus(!bMouseActivate);
    bMouseActivate = 0;
}

void ZelTimeslotGrid::OnKillFocus()
{
    // bHasFocus is cleared before the focus column is repainted, so the column draws unfocused. An
    // empty grid repaints the first set rectangle instead.
    DeactivatePositionTip(1);
    bHasFocus = 0;
    int d, s, i;
    if (FindFocus(d, s, i))
        InvalidateSlot(d, s, -1, FALSE);
    else
        RemoveEmptyFocus();
}

// Returns 0 when no slot has focus. Otherwise it returns EnsureVisible's result, which callers
// treat as "the view scrolled".
int ZelTimeslotGrid::MakeFocusVisible(int b_partial)
{
    int d, s, i;
    if (!FindFocus(d, s, i))
        return 0;
    return EnsureVisible(i, d, s, b_partial);
}

// Only the outer rectangle of GetSlotShape is kept; the top, middle and bottom parts are
// discarded.
CRect ZelTimeslotGrid::FirstShapeRect(UINT u_day, UINT u_set, UINT u_slot) const
{
    CRect rc, rc_top, rc_middle, rc_bottom;
    GetSlotShape(u_day, u_set, u_slot, rc, rc_top, rc_middle, rc_bottom, bCombinationsSet, nullptr);
    return rc;
}

// A single pass over the selected slots finds the earliest start, the latest end and, when b_zoom
// is set, the slot drawn shortest. Returns 0 when nothing is selected.
int ZelTimeslotGrid::MakeSelectionVisible(int b_partial, int b_zoom)
{
    int a_first[3] = {-1, -1, -1}, a_last[3] = {-1, -1, -1}, a_low[3] = {-1, -1, -1};
    ZelOleDateTime dt_first, dt_last;
    LONG i_lowest = 0;
    for (int d = 0; d < Days.GetSize(); ++d)
        for (int s = 0; s < Days[d].GetSize(); ++s)
            for (int i = 0; i < Days[d][s].GetCount(); ++i) {
                const ZelTimeslot& slot = Days[d][s][i];
                if (!slot.IsSelected())
                    continue;
                const ZelOleDateTime dt_start = GetDisplayTime(slot.GetStart());
                const ZelOleDateTime dt_end = GetDisplayTime(slot.GetEnd());
                if (a_first[0] < 0 || dt_start < dt_first) {
                    dt_first = dt_start;
                    a_first[0] = d, a_first[1] = s, a_first[2] = i;
                }
                // Because of >=, a tie on the latest end goes to the slot met later in scan order.
                if (a_last[0] < 0 || dt_end >= dt_last) {
                    dt_last = dt_end;
                    a_last[0] = d, a_last[1] = s, a_last[2] = i;
                }
                if (b_zoom) {
                    const LONG i_height = FirstShapeRect(d, s, i).Height();
                    if (a_low[0] < 0 || i_height < i_lowest) {
                        i_lowest = i_height;
                        a_low[0] = d, a_low[1] = s, a_low[2] = i;
                    }
                }
            }
    if (a_first[0] < 0)
        return 0;
    // Zooms in until the shortest selected slot is at least uMaxMagFactor edge widths tall, or
    // until ZoomIn refuses at the minimum spacing. For example, an edge of 2 pixels and a factor
    // of 4 zoom in until the slot is 8 pixels tall.
    if (b_zoom) {
        const LONG i_min = static_cast<LONG>(uMaxMagFactor) * Metric(ZelSys::SM_CYEDGE);
        while (FirstShapeRect(a_low[0], a_low[1], a_low[2]).Height() < i_min)
            if (!ZoomIn())
                break;
    }
    // The start of the selection wins: it is made visible last.
    int b_scrolled = EnsureVisible(a_last[2], a_last[0], a_last[1], b_partial);
    b_scrolled |= EnsureVisible(a_first[2], a_first[0], a_first[1], b_partial);
    return b_scrolled;
}

// The result is always 1, so the key counts as handled. If no slot has focus yet, the first press
// only places the focus through ShowFocus.
int ZelTimeslotGrid::MoveFocus(UINT u_key)
{
    int d, s, i;
    if (!FindFocus(d, s, i)) {
        ShowFocus(TRUE);
        return 1;
    }
    int i_day = d, i_set = s, i_slot = i;
    if (u_key == VK_UP || u_key == VK_DOWN) {
        // The slot before or after it in its column; at the column's end
        // the focus stays.
        i_slot += u_key == VK_UP ? -1 : 1;
        if (i_slot < 0 || i_slot >= Days[d][s].GetCount())
            return 1;
    } else {
        // The next column with slots that way, on the slot that starts
        // nearest the focus slot's time of day (the earlier on a tie).
        const int n_columns = GetTotalSets();
        const int i_step = u_key == VK_LEFT ? -1 : 1;
        const ZelOleDateTime dt_at = GetDisplayTime(Days[d][s][i].GetStart());
        i_slot = -1;
        // The search stops at the first column that holds any slot, so empty columns are skipped.
        // It ends at either edge of the grid with i_slot still -1, and then the focus stays put.
        for (int i_column = GetSetIndex(d, s) + i_step; i_column >= 0 && i_column < n_columns && i_slot < 0;
             i_column += i_step) {
            i_set = GetSetIndexWithinDay(i_column, &i_day);
            const ZelTimeslotList& list = Days[i_day][i_set];
            std::int64_t ll_best = 0;
            for (int k = 0; k < list.GetCount(); ++k) {
                const std::int64_t ll_apart =
                    std::llabs((GetDisplayTime(list[k].GetStart()) - dt_at).GetTotalSeconds());
                // Example: focus starts at 10:00, and the next column has slots at 9:30 and 10:30,
                // both 1800 seconds away. The strict < keeps the first one scanned, the 9:30 slot.
                if (i_slot < 0 || ll_apart < ll_best) {
                    i_slot = k;
                    ll_best = ll_apart;
                }
            }
        }
        if (i_slot < 0)
            return 1;
    }
    // Redraw is held off so that the focus change and the scroll paint together. When the view
    // scrolled, the whole area is repainted rather than relying on SetFocus's per-slot repaints.
    pHost->SetRedraw(FALSE);
    SetFocus(i_day, i_set, i_slot);
    const int b_scrolled = MakeFocusVisible(0);
    pHost->SetRedraw(TRUE);
    if (b_scrolled)
        pHost->Invalidate(nullptr, FALSE);
    return 1;
}

// ------------------------------------------------------------ adding slots

int ZelTimeslotGrid::AddSlot(int i_day, int i_set, UINT u_hour, UINT u_minute, UINT u_length, int b_test_only,
                             int b_show)
{
    // Unlike the time-based overload, out-of-range indices return Invalid here instead of
    // asserting.
    if (i_day < 0 || i_day >= static_cast<int>(nDays) || i_set < 0 || i_set >= Days[i_day].GetSize())
        return ZelTimeslotList::Invalid;
    // The date is that of the day start plus dtsDayLength, and then only the time of day is
    // replaced by u_hour:u_minute. u_length is in seconds, and 0 falls back to the default length
    // in the next overload.
    ZelOleDateTime dt_start = GetDayStart(static_cast<UINT>(i_day)) + dtsDayLength();
    dt_start.SetTimeOnly(static_cast<std::int32_t>(u_hour), static_cast<std::int32_t>(u_minute), 0);
    return AddSlot(i_day, i_set, dt_start, Seconds(u_length), b_test_only, b_show);
}

int ZelTimeslotGrid::AddSlot(int i_day, int i_set, const ZelOleDateTime& dt_start,
                             const ZelOleDateTimeSpan& dts_length, int b_test_only, int b_show)
{
    if (i_day < 0 || i_set < 0)
        return ZelTimeslotList::Invalid;
    ZEL_ASSERT(i_day < (int) nDays);
    ZEL_ASSERT(i_set < GetNumSets(i_day));
    // A zero length means the default, uSlotLength seconds; for example 1800 gives a half-hour
    // slot.
    const ZelOleDateTimeSpan dts = dts_length.IsZero() ? Seconds(uSlotLength) : dts_length;
    const ZelTimeslot slot(dt_start, dts, static_cast<WORD>(i_set), 0);
    return AddSlot(i_day, i_set, slot, b_test_only, b_show);
}

int ZelTimeslotGrid::AddSlot(int i_day, int i_set, const ZelTimeslot& slot, int b_test_only, int b_show)
{
    // Checks run in a fixed order. A slot outside the day definition's start and end, or outside
    // the day's start and end limits, gives TooLong. A clash in its set or in a consecutive
    // neighbouring day gives Overlap. After that the list's own add result decides. An end that is
    // not valid skips both end checks.
    const DayDef& def = DayDefinitions[i_day];
    const ZelOleDateTime dt_end = slot.GetEnd();
    if (slot.GetStart() < def.dtDayStart || (dt_end.IsValid() && dt_end > def.dtDayEnd)
        || slot.GetStart() < GetDayStartLimit(static_cast<UINT>(i_day))
        || (dt_end.IsValid() && dt_end > GetDayEndLimit(static_cast<UINT>(i_day))))
        return ZelTimeslotList::TooLong;
    if (Overlaps(slot, static_cast<UINT>(i_set), i_day))
        return ZelTimeslotList::Overlap;
    // Runs while the grid may still be empty, so the empty-grid area is repainted before the slot
    // appears.
    ToggleEmptyFocus();
    ZelTimeslotList& list = Days[i_day][i_set];
    // In test mode the list's verdict is returned with nothing changed, and focus is not touched.
    const int i_result = b_test_only ? list.TestAdd(slot) : list.Add(slot);
    if (i_result != ZelTimeslotList::Added || b_test_only)
        return i_result;

    // The new slot's index is looked up by value after Add. Its size flags are then reset and
    // recomputed by CheckSlotSize, and the focus moves to it.
    const int i_slot = list.Find(slot, TRUE);
    list[i_slot].SetBigEnough(FALSE, FALSE);
    CheckSlotSize(i_day, i_set, i_slot);
    SetFocus(i_day, i_set, i_slot);
    // With b_show the display range is first widened to include the slot. The slot's index is then
    // looked up again to scroll it into view.
    if (b_show) {
        RecomputeDisplay(i_day, &slot);
        EnsureVisible(list.Find(slot, TRUE), i_day, i_set, 0);
        pHost->Invalidate(nullptr, FALSE);
    }
    return ZelTimeslotList::Added;
}

// Checks the same day bounds as AddSlot and then only the target list's TestAdd; it does not look
// across consecutive days. A negative i_day is derived from the slot's start. p_days lets moves
// test against a working copy. A day out of range returns 0.
int ZelTimeslotGrid::IsAddOK(const ZelTimeslot& slot, int i_set, int i_day, const DayArray* p_days) const
{
    if (i_day < 0)
        i_day = FindDay(slot.GetStart());
    if (i_day < 0 || i_day >= static_cast<int>(nDays))
        return 0;
    const DayDef& def = DayDefinitions[i_day];
    const ZelOleDateTime dt_end = slot.GetEnd();
    if (slot.GetStart() < def.dtDayStart || (dt_end.IsValid() && dt_end > def.dtDayEnd)
        || slot.GetStart() < GetDayStartLimit(static_cast<UINT>(i_day))
        || (dt_end.IsValid() && dt_end > GetDayEndLimit(static_cast<UINT>(i_day))))
        return 0;
    return DaysOf(p_days)[i_day][i_set].TestAdd(slot) == ZelTimeslotList::Added;
}

// A negative i_day is derived from the slot's start, and a start that belongs to no day counts as
// no overlap. In the slot's own set, any hit from Find(slot, FALSE) is an overlap.
int ZelTimeslotGrid::Overlaps(const ZelTimeslot& slot, UINT u_set, int i_day) const
{
    if (i_day < 0)
        i_day = FindDay(slot.GetStart());
    if (i_day < 0)
        return 0;
    if (Days[i_day][static_cast<int>(u_set)].Find(slot, FALSE) >= 0)
        return 1;
    // Days that follow each other without a break share real time: a slot
    // in one reaches into the other's sets at the same real moment.
    const ZelOleDateTime dt_noon = DayDefinitions[i_day].dtDayStart + dtsDayLength();
    auto clashes_on = [&](int i_other, const ZelOleDateTimeSpan& dts_shift) {
        ZelTimeslot moved = slot;
        moved.SetStart(slot.GetStart() + dts_shift);
        for (int s = 0; s < Days[i_other].GetSize(); ++s) {
            moved.SetSetIndex(static_cast<WORD>(s));
            if (Days[i_other][s].Find(moved, FALSE) >= 0)
                return true;
        }
        return false;
    };
    // Days wrap around: the day before day 0 is the last day, and the day after the last day is
    // day 0.
    const int i_prev = i_day == 0 ? static_cast<int>(nDays) - 1 : i_day - 1;
    const int i_next = i_day + 1 >= static_cast<int>(nDays) ? 0 : i_day + 1;
    if (DayDefinitions[i_day].bConsec && slot.GetStart() < dt_noon) {
        // The shift moves the slot onto the previous day's own clock. For example, if the previous
        // day's midnight is six days earlier and dtsDayLength is one day, the shift is −5 days.
        // The moved copy is then tried in each of that day's sets, with its set index rewritten
        // for each.
        const ZelOleDateTimeSpan dts_shift = (GetMidnight(i_prev) + dtsDayLength()) - GetMidnight(i_day);
        if (clashes_on(i_prev, dts_shift))
            return 1;
    }
    if (DayDefinitions[i_next].bConsec && !(slot.GetStart() < dt_noon)) {
        const ZelOleDateTimeSpan dts_shift = (GetMidnight(i_next) - dtsDayLength()) - GetMidnight(i_day);
        if (clashes_on(i_next, dts_shift))
            return 1;
    }
    return 0;
}

// With no slot given, the method applies itself to the earliest and the latest slot in the whole
// grid.
void ZelTimeslotGrid::RecomputeDisplay(int i_day, const ZelTimeslot* p_slot)
{
    if (i_day < 0 || p_slot == nullptr) {
        int d, s, i;
        if (FindEarliest(d, s, i)) {
            const ZelTimeslot slot = Days[d][s][i];
            RecomputeDisplay(d, &slot);
        }
        if (FindLatest(d, s, i)) {
            const ZelTimeslot slot = Days[d][s][i];
            RecomputeDisplay(d, &slot);
        }
        return;
    }
    bool b_moved = false;
    const ZelOleDateTime dt_start = GetDisplayTime(p_slot->GetStart());
    // The display range grows one dtsSpacing step at a time, never past the axis, and is then
    // clamped to it. For example, a display start of 8:00 with 30-minute spacing and a slot at
    // 7:10 takes two steps, to 7:00. The positive-spacing test keeps the loop from running without
    // moving.
    while (dt_start < dtDisplayStart && dtDisplayStart > dtAxisStart && dtsSpacing.IsPositive()) {
        dtDisplayStart -= dtsSpacing;
        b_moved = true;
    }
    if (dtDisplayStart < dtAxisStart)
        dtDisplayStart = dtAxisStart;
    const ZelOleDateTime dt_end = GetDisplayTime(p_slot->GetEnd());
    while (dt_end > dtDisplayEnd && dtDisplayEnd < dtAxisEnd && dtsSpacing.IsPositive()) {
        dtDisplayEnd += dtsSpacing;
        b_moved = true;
    }
    if (dtDisplayEnd > dtAxisEnd)
        dtDisplayEnd = dtAxisEnd;
    // When the range did not change, only that day's columns are repainted. Otherwise the areas
    // are recomputed and everything is repainted under a wait cursor.
    if (!b_moved) {
        InvalidateSlot(i_day, -1, -1, FALSE);
        return;
    }
    ZelWaitCursor wait;
    ComputeAreas();
    pHost->Invalidate(nullptr, TRUE);
}

// Takes the first slot of each non-empty set as that set's earliest. Candidates are compared by
// their offset from their own day's dtDayStart, so days compete by time within the day, not by
// date. On a tie the first one found is kept, and p_days may name a working copy.
int ZelTimeslotGrid::FindEarliest(int& i_day, int& i_set, int& i_slot, const DayArray* p_days) const
{
    const DayArray& days = DaysOf(p_days);
    i_day = i_set = i_slot = -1;
    ZelOleDateTimeSpan dts_best;
    for (int d = 0; d < days.GetSize() && d < DayDefinitions.GetSize(); ++d)
        for (int s = 0; s < days[d].GetSize(); ++s) {
            if (days[d][s].GetCount() == 0)
                continue;
            const ZelOleDateTimeSpan dts = days[d][s][0].GetStart() - DayDefinitions[d].dtDayStart;
            if (i_day < 0 || dts < dts_best) {
                dts_best = dts;
                i_day = d, i_set = s, i_slot = 0;
            }
        }
    return i_day >= 0;
}

// Compares every slot's end by its offset from its day's dtDayStart. On a tie the first one found
// is kept.
int ZelTimeslotGrid::FindLatest(int& i_day, int& i_set, int& i_slot, const DayArray* p_days) const
{
    const DayArray& days = DaysOf(p_days);
    i_day = i_set = i_slot = -1;
    ZelOleDateTimeSpan dts_best;
    for (int d = 0; d < days.GetSize() && d < DayDefinitions.GetSize(); ++d)
        for (int s = 0; s < days[d].GetSize(); ++s) {
            // Not always the last by start: a moment may lie inside a
            // slot that starts before it.
            for (int i = 0; i < days[d][s].GetCount(); ++i) {
                const ZelOleDateTimeSpan dts = days[d][s][i].GetEnd() - DayDefinitions[d].dtDayStart;
                if (i_day < 0 || dts > dts_best) {
                    dts_best = dts;
                    i_day = d, i_set = s, i_slot = i;
                }
            }
        }
    return i_day >= 0;
}

// Tries a slot of uSlotLength starting at the display start, in each set in day and set order. An
// empty set is tested with TestAdd, and a non-empty one needs FindGap to report room. The first
// set with room decides: if AddSlot still refuses, the undo snapshot is dropped and 0 is returned
// without trying further sets.
int ZelTimeslotGrid::NewSlot()
{
    if (bReadOnly)
        return 0;
    for (int d = 0; d < Days.GetSize(); ++d) {
        for (int s = 0; s < Days[d].GetSize(); ++s) {
            const ZelTimeslotList& list = Days[d][s];
            ZelTimeslot slot(GetDayTime(static_cast<UINT>(d), dtDisplayStart), Seconds(uSlotLength),
                             static_cast<WORD>(s), 0);
            const bool b_room = list.GetCount() == 0 ? list.TestAdd(slot) == ZelTimeslotList::Added
                                                     : list.FindGap(slot) != 0;
            if (!b_room)
                continue;
            Save4Undo();
            // The empty span asks AddSlot for the default length, and TRUE scrolls the new slot
            // into view.
            if (AddSlot(d, s, slot.GetStart(), ZelOleDateTimeSpan(), FALSE, TRUE) == ZelTimeslotList::Added) {
                Changed();
                return 1;
            }
            DiscardUndo();
            return 0;
        }
    }
    return 0;
}

// Sets and slots are walked backwards, so Delete(i) never shifts an index that is still to be
// visited. The column is repainted after each removal. Changed is left to the caller.
int ZelTimeslotGrid::DeleteSelected()
{
    int b_deleted = 0;
    int b_focus = 0;
    for (int d = 0; d < Days.GetSize(); ++d)
        for (int s = Days[d].GetSize() - 1; s >= 0; --s) {
            ZelTimeslotList& list = Days[d][s];
            for (int i = list.GetCount() - 1; i >= 0; --i) {
                if (!list[i].IsSelected())
                    continue;
                b_focus |= list[i].HasFocus();
                list.Delete(i);
                InvalidateSlot(d, s, -1, FALSE);
                b_deleted = 1;
            }
        }
    // If a deleted slot had focus, the focus moves to the first slot of the first non-empty set.
    // When none is left, SetFocus gets -1s and the empty-grid repaint runs.
    if (b_focus) {
        int i_day = -1, i_set = -1;
        for (int d = 0; d < Days.GetSize() && i_day < 0; ++d)
            for (int s = 0; s < Days[d].GetSize(); ++s)
                if (Days[d][s].GetCount() > 0) {
                    i_day = d;
                    i_set = s;
                    break;
                }
        SetFocus(i_day, i_set, i_day >= 0 ? 0 : -1);
    }
    // The anchor is cleared because it may point at a deleted slot.
    if (b_deleted) {
        SaveLastSelection(-1, -1, -1);
        SelectionChanged();
    }
    return b_deleted;
}

// ---------------------------------------------------------- moving slots

int ZelTimeslotGrid::MoveHorz(int b_only_selected, int i_steps, int& b_scrolled, int& b_moved, DayArray* p_days)
{
    // Moves each chosen slot i_steps columns along the flattened column order across all days. The
    // target is clamped to the first or last column. For example, with two sets per day, column 1
    // (day 0, set 1) moved +1 becomes column 2 (day 1, set 0), and its start is rebased onto day 1
    // by ChangeDay. Columns are visited starting from the end the slots move towards, so a slot
    // moved into a column already visited is not moved again.
    if (i_steps == 0)
        return 1;
    DayArray& days = p_days ? *p_days : Days;
    const int n_columns = GetTotalSets();
    const bool b_forward = i_steps > 0;
    for (int c = b_forward ? n_columns - 1 : 0; b_forward ? c >= 0 : c < n_columns; c += b_forward ? -1 : 1) {
        int i_day = 0;
        const int i_set = GetSetIndexWithinDay(c, &i_day);
        ZelTimeslotList& list = days[i_day][i_set];
        const int i_target = std::clamp(c + i_steps, 0, n_columns - 1);
        int i_to_day = 0;
        const int i_to_set = GetSetIndexWithinDay(i_target, &i_to_day);
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            if (b_only_selected && !list[i].IsSelected())
                continue;
            const ZelTimeslotList saved = list;
            ZelTimeslot slot = list[i];
            list.Delete(i);
            if (i_to_day != i_day)
                slot.SetStart(ChangeDay(static_cast<UINT>(i_to_day), slot.GetStart(), i_day));
            slot.SetSetIndex(static_cast<WORD>(i_to_set));
            // On a refusal only this column is restored and 0 is returned. Slots moved earlier
            // stay where they went, and MoveSelected restores all of Days.
            if (!IsAddOK(slot, i_to_set, i_to_day, &days)) {
                list = saved;
                return 0;
            }
            slot.SetBigEnough(FALSE, FALSE);
            days[i_to_day][i_to_set].Add(slot);
            b_moved = 1;
            // Passing -1 as the slot scrolls only the target column into view, and partial
            // visibility is accepted.
            if (slot.HasFocus() && EnsureVisible(-1, i_to_day, i_to_set, 1))
                b_scrolled = 1;
        }
    }
    // Size flags are recomputed for every slot, because columns other than the ones changed may
    // also be affected.
    for (int d = 0; d < days.GetSize(); ++d)
        for (int s = 0; s < days[d].GetSize(); ++s)
            for (int i = 0; i < days[d][s].GetCount(); ++i)
                CheckSlotSize(d, s, i, &days);
    return 1;
}

int ZelTimeslotGrid::MoveVert(int b_only_selected, int i_steps, int& b_scrolled, int& b_moved)
{
    if (i_steps == 0)
        return 1;
    // Example: a 15-minute dtsStep and one step up shift each chosen slot 15 minutes earlier.
    const ZelOleDateTimeSpan dts_shift = dtsStep * i_steps;
    for (int d = 0; d < Days.GetSize(); ++d) {
        for (int s = 0; s < Days[d].GetSize(); ++s) {
            ZelTimeslotList& list = Days[d][s];
            bool b_column = false;
            const int n = list.GetCount();
            for (int k = 0; k < n; ++k) {
                // Moving later starts from the last slot, and moving earlier from the first. The
                // slot nearest the direction of travel moves first and clears room for the next.
                const int i = i_steps > 0 ? n - 1 - k : k;
                if (b_only_selected && !list[i].IsSelected())
                    continue;
                const ZelTimeslotList saved = list;
                ZelTimeslot slot = list[i];
                list.Delete(i);
                slot.Move(dts_shift);
                // A refusal restores this list and stops with 0. Slots already moved in other
                // lists stay moved until the caller restores them.
                if (!IsAddOK(slot, s, d)) {
                    list = saved;
                    return 0;
                }
                list.Add(slot);
                b_moved = 1;
                // A slot that leaves the shown range widens the display, with 1 meaning earlier
                // and 0 meaning later. Only a slot that stays inside marks its column for
                // repainting.
                if (GetDisplayTime(slot.GetStart()) < dtDisplayStart)
                    MoreTimeDisplay(1);
                else if (GetDisplayTime(slot.GetEnd()) > dtDisplayEnd)
                    MoreTimeDisplay(0);
                else
                    b_column = true;
                if (slot.HasFocus() && EnsureVisible(list.Find(slot, TRUE), d, s, 0))
                    b_scrolled = 1;
            }
            if (b_column)
                InvalidateSlot(d, s, -1, FALSE);
        }
    }
    return 1;
}

int ZelTimeslotGrid::MoveSelected(UINT u_key, UINT)
{
    // Keys other than the arrows return 0, so the caller can handle them some other way. Left and
    // right move across columns; up and down move in time. The trailing argument is ignored.
    int i_steps = 0;
    bool b_horz = false;
    switch (u_key) {
    case VK_LEFT: i_steps = -1, b_horz = true; break;
    case VK_RIGHT: i_steps = 1, b_horz = true; break;
    case VK_UP: i_steps = -1; break;
    case VK_DOWN: i_steps = 1; break;
    default: return 0;
    }
    // A read-only grid beeps but still reports the key as handled.
    if (bReadOnly) {
        Beep();
        return 1;
    }
    // The full copy lets a failed move undo the slots already moved before the refusal. The undo
    // snapshot records the state before the move.
    const DayArray saved = Days;
    Save4Undo();
    int b_scrolled = 0, b_moved = 0, b_ok;
    if (b_horz) {
        pHost->SetRedraw(FALSE);
        b_ok = MoveHorz(TRUE, i_steps, b_scrolled, b_moved);
        pHost->SetRedraw(TRUE);
        const CRect rc_area = rSlotArea;
        // Without a scroll only the slot area needs repainting; after a scroll the whole area
        // does.
        pHost->Invalidate(b_scrolled ? nullptr : &rc_area, FALSE);
    } else {
        b_ok = MoveVert(TRUE, i_steps, b_scrolled, b_moved);
    }
    if (!b_ok) {
        // Every slot goes back where it was; the snapshot is dropped.
        Days = saved;
        pHost->Invalidate(nullptr, FALSE);
        Beep();
        DiscardUndo();
    } else if (!b_moved) {
        DiscardUndo();
    } else {
        Changed();
    }
    return 1;
}

// -------------------------------------------------------------- resizing

int ZelTimeslotGrid::Resize(int i_steps, int i_edge, int b_widen)
{
    // A nonzero i_edge moves the start by the delta and shortens the length by the same amount, so
    // the end stays fixed; 0 keeps the start and changes only the length. Example: a 15-minute
    // step, -2 steps and i_edge 1 turn a 10:00 slot of 60 minutes into a 9:30 slot of 90 minutes.
    const ZelOleDateTimeSpan dts_delta = dtsStep * i_steps;
    int b_changed = 0;
    for (int d = 0; d < Days.GetSize(); ++d) {
        for (int s = 0; s < Days[d].GetSize(); ++s) {
            ZelTimeslotList& list = Days[d][s];
            for (int i = 0; i < list.GetCount(); ++i) {
                if (!list[i].IsSelected())
                    continue;
                const ZelTimeslotList saved = list;
                ZelTimeslot slot = list[i];
                list.Delete(i);
                if (i_edge) {
                    slot.SetStart(slot.GetStart() + dts_delta);
                    slot.SetLength(ZelOleDateTimeSpan(slot.GetLengthSpan() - dts_delta));
                } else {
                    slot.SetLength(ZelOleDateTimeSpan(slot.GetLengthSpan() + dts_delta));
                }
                // A refused slot (invalid, shorter than one step, or failing IsAddOK) is put back
                // and skipped. Unlike moves, the other selected slots still resize.
                if (!slot.IsValid() || slot.GetLengthSpan() < dtsStep || !IsAddOK(slot, s, d)) {
                    list = saved;
                    continue;
                }
                slot.SetBigEnough(FALSE, FALSE);
                list.Add(slot);
                b_changed = 1;
                // With b_widen the display range grows to include the resized slot.
                if (b_widen) {
                    if (GetDisplayTime(slot.GetStart()) < dtDisplayStart)
                        MoreTimeDisplay(1);
                    if (GetDisplayTime(slot.GetEnd()) > dtDisplayEnd)
                        MoreTimeDisplay(0);
                }
                InvalidateSlot(d, s, -1, FALSE);
            }
        }
    }
    if (b_changed)
        for (int d = 0; d < Days.GetSize(); ++d)
            for (int s = 0; s < Days[d].GetSize(); ++s)
                for (int i = 0; i < Days[d][s].GetCount(); ++i)
                    if (Days[d][s][i].IsSelected())
                        CheckSlotSize(d, s, i);
    return b_changed;
}

int ZelTimeslotGrid::ResizeSelected(UINT u_key, UINT)
{
    // Keyboard resizing always uses the top edge. Ctrl+Up moves the start earlier and lengthens
    // the slot; Ctrl+Down moves it later and shortens it. Ctrl+Left and Ctrl+Right return 0, so
    // they count as unhandled.
    int i_steps;
    switch (u_key) {
    case VK_UP: i_steps = -1; break;
    case VK_DOWN: i_steps = 1; break;
    default: return 0;
    }
    if (bReadOnly) {
        Beep();
        return 1;
    }
    Save4Undo();
    // If no slot changed, the undo snapshot is dropped and the grid beeps.
    if (Resize(i_steps, 1, 1)) {
        Changed();
    } else {
        DiscardUndo();
        Beep();
    }
    return 1;
}

int ZelTimeslotGrid::ResizePoint(const CPoint& pt, const CRect& rc_top, const CRect& rc_bottom,
                                 ZelOleDateTime* p_time, int* p_edge) const
{
    // The grab zones are SM_CYEDGE + 1 pixels thick at the top of the top part and the bottom of
    // the bottom part. Example: with an edge of 2 and uMinResizeFactor 3, a part 6 pixels tall or
    // less cannot be resized at all.
    const LONG i_zone = Metric(ZelSys::SM_CYEDGE);
    const LONG i_min = static_cast<LONG>(uMinResizeFactor) * i_zone;
    if (rc_top.Height() <= i_min || rc_bottom.Height() <= i_min)
        return 0;
    const CRect rc_top_zone(rc_top.left, rc_top.top, rc_top.right, rc_top.top + i_zone + 1);
    const CRect rc_bottom_zone(rc_bottom.left, rc_bottom.bottom - i_zone - 1, rc_bottom.right, rc_bottom.bottom + 1);
    // Zones that would meet or cross mean the slot is too short to tell the edges apart.
    if (rc_top_zone.bottom > rc_bottom_zone.top)
        return 0;
    const ZelOleDateTime dt = PointToTimeOfDay(pt, FALSE, TRUE);
    if (!dt.IsValid())
        return 0;
    int i_edge;
    // The top zone is tested first. Its result of 1 and the bottom's 0 match the i_edge values
    // that Resize expects.
    if (rc_top_zone.PtInRect(pt))
        i_edge = 1;
    else if (rc_bottom_zone.PtInRect(pt))
        i_edge = 0;
    else
        return 0;
    if (p_time)
        *p_time = dt;
    if (p_edge)
        *p_edge = i_edge;
    return 1;
}

void ZelTimeslotGrid::ToggleResizeRect()
{
    // Flips the shown flag and repaints the selected slots. Calls must come in pairs for the flag
    // to end where it started, as Resize(pt) does around each change.
    bResizeRectShown = !bResizeRectShown;
    InvalidateSelected(FALSE);
}

int ZelTimeslotGrid::Resize(const CPoint& pt, UINT u_day, UINT u_set, UINT u_slot)
{
    // A drag still flagged from before is ended and its outline hidden.
    if (bResizing) {
        if (bResizeRectShown)
            ToggleResizeRect();
        bResizing = 0;
    }
    CRect rc, rc_top, rc_middle, rc_bottom;
    // When the slot has no separate parts, the whole rectangle serves as both the top and the
    // bottom part.
    if (!GetSlotShape(u_day, u_set, u_slot, rc, rc_top, rc_middle, rc_bottom, bCombinationsSet, nullptr))
        rc_top = rc_bottom = rc;
    CRect rc_display;
    GetDisplayRect(rc_display);
    if (!rc_display.PtInRect(pt))
        return 0;
    ZelOleDateTime dt;
    int i_edge = 0;
    if (!ResizePoint(pt, rc_top, rc_bottom, &dt, &i_edge))
        return 0;
    // Records the edge and the anchor time, starts the drag and takes the undo snapshot. The tip
    // is then set to the slot's text. A 0 result tells OnLButtonDown to try a drag-and-drop
    // instead.
    iResizeEdge = i_edge;
    dtResizeAnchor = dt;
    bResizing = 1;
    bResizeChanged = 0;
    Save4Undo();
    ToggleResizeRect();
    sTipText = FormatTimeslot(Days[static_cast<int>(u_day)][static_cast<int>(u_set)][static_cast<int>(u_slot)], FALSE);
    return 1;
}

void ZelTimeslotGrid::Resize(const CPoint& pt)
{
    // The steps are whole dtsStep units between the pointer's time and the anchor, truncated
    // toward zero. With a 15-minute step, 40 minutes gives 2 steps and 10 minutes gives 0. Zero
    // steps only checks auto-scroll.
    const ZelOleDateTime dt = PointToTimeOfDay(pt, FALSE, TRUE);
    std::int64_t ll_steps = 0;
    const std::int64_t ll_step = dtsStep.GetTotalSeconds();
    if (dt.IsValid() && ll_step > 0)
        ll_steps = (dt - dtResizeAnchor).GetTotalSeconds() / ll_step;
    if (ll_steps == 0) {
        CheckAutoScroll(pt, TRUE);
        return;
    }
    ToggleResizeRect();
    if (Resize(static_cast<int>(ll_steps), iResizeEdge, TRUE)) {
        // The anchor jumps to the pointer's time, not to anchor + steps, so a 40-minute pull at a
        // 15-minute step leaves the extra 10 minutes behind. It moves only when a slot actually
        // resized.
        dtResizeAnchor = dt;
        bResizeChanged = 1;
    }
    ToggleResizeRect();
}

// ------------------------------------------------------------------ mouse

void ZelTimeslotGrid::SetCursor(const CPoint& pt, int i_day, int i_set, int i_slot)
{
    // The cursor is chosen in order of precedence: the magnifier, then an active resize, then a
    // resize edge of the pointed slot in an editable grid, and otherwise an arrow.
    if (bMagnify) {
        pHost->SetPointerCursor(ZelCursorKind::Magnifier);
        return;
    }
    if (!bReadOnly && bResizing) {
        pHost->SetPointerCursor(ZelCursorKind::SizeNS);
        return;
    }
    // A point of (-1, -1) or any out-of-range index skips the edge test.
    const bool b_slot = pt != CPoint(-1, -1) && i_day >= 0 && i_day < Days.GetSize() && i_set >= 0
                        && i_set < Days[i_day].GetSize() && i_slot >= 0 && i_slot < Days[i_day][i_set].GetCount();
    if (!bReadOnly && b_slot) {
        CRect rc, rc_top, rc_middle, rc_bottom;
        if (!GetSlotShape(i_day, i_set, i_slot, rc, rc_top, rc_middle, rc_bottom, bCombinationsSet, nullptr))
            rc_top = rc_bottom = rc;
        if (ResizePoint(pt, rc_top, rc_bottom, nullptr, nullptr)) {
            pHost->SetPointerCursor(ZelCursorKind::SizeNS);
            return;
        }
    }
    pHost->SetPointerCursor(ZelCursorKind::Arrow);
}

void ZelTimeslotGrid::OnLButtonDown(UINT u_flags, const CPoint& pt)
{
    // In magnify mode a click only zooms in.
    pHost->TakeKeyboardFocus();
    if (bMagnify) {
        OnZoomIn();
        return;
    }
    // Remembers whether a tip was showing, so it can be shown again after a click on a slot.
    const int b_tip = DeactivatePositionTip(1);
    if (!IsPointInTimeslotArea(pt))
        return;
    int i_day = -1, i_set = -1;
    const ZelOleDateTime dt = PrecisePointToDayTime(pt, &i_day, &i_set);
    if (!dt.IsValid()) {
        Beep();
        return;
    }
    const int b_ctrl = (u_flags & MK_CONTROL) != 0;
    const int b_shift = (u_flags & MK_SHIFT) != 0;
    int b_selection = 0;
    // A plain click clears the selection first; Ctrl and Shift keep it.
    if (!b_ctrl && !b_shift)
        b_selection |= UnselectAll();

    const int i_slot = FindSlotAt(i_day, i_set, dt, pt);
    // A click on empty space adds a slot of the default length at the point's time, after taking
    // an undo snapshot.
    if (i_slot < 0) {
        if (bReadOnly) {
            Beep();
        } else {
            Save4Undo();
            const ZelOleDateTime dt_start = PointToDayTime(pt, FALSE, nullptr, nullptr);
            const int i_result = AddSlot(i_day, i_set, dt_start, ZelOleDateTimeSpan(), FALSE, TRUE);
            if (i_result == ZelTimeslotList::Added) {
                Changed();
            } else {
                // A refused add says why, in the tip at the point.
                DiscardUndo();
                sTipText = ZelTimeslotList::GetFailMessage(static_cast<ZelTimeslotList::AddResult>(i_result));
                ActivatePositionTip(pt, TRUE, TRUE);
                Beep();
            }
        }
    } else {
        b_selection |= Select(i_day, i_set, i_slot, b_ctrl, b_shift, 0);
        InvalidateSlot(i_day, i_set, i_slot, FALSE);
        InvalidateSelected(FALSE);
        SetFocus(i_day, i_set, i_slot);
        // Passing -1 as the slot scrolls only the clicked column into view.
        EnsureVisible(-1, i_day, i_set, 0);
        if (!bReadOnly) {
            ZelTimeslot& slot = Days[i_day][i_set][i_slot];
            // b_was_selected is read after Select has applied the Ctrl toggle. Example: a
            // Ctrl-click on a selected slot deselects it, the slot is reselected for the drag, and
            // without a drag it goes back to unselected.
            const bool b_was_selected = slot.IsSelected() != 0;
            slot.Select(true);
            if (!Resize(pt, i_day, i_set, i_slot)) {
                // Without a drag a Ctrl-click leaves the slot toggled.
                if (!DragDrop() && b_ctrl && !b_shift)
                    Days[i_day][i_set][i_slot].Select(b_was_selected);
            }
        }
        if (b_tip)
            ActivatePositionTip(pt, TRUE, TRUE);
    }
    if (b_selection)
        SelectionChanged();
}

void ZelTimeslotGrid::OnRButtonDown(UINT, const CPoint& pt)
{
    pHost->TakeKeyboardFocus();
    DeactivatePositionTip(TRUE);
    if (!IsPointInTimeslotArea(pt))
        return;
    int i_day = -1, i_set = -1;
    const ZelOleDateTime dt = PrecisePointToDayTime(pt, &i_day, &i_set);
    if (!dt.IsValid())
        return;
    const int i_slot = FindSlotAt(i_day, i_set, dt, pt);
    if (i_slot < 0)
        return;
    // As the desktop's lists do: the menu that follows acts on the slot
    // clicked, and on a selection the slot belongs to as a whole.
    const int b_changed = SelectForMenu(i_day, i_set, i_slot);
    SetFocus(i_day, i_set, i_slot);
    if (b_changed)
        SelectionChanged();
}

int ZelTimeslotGrid::SelectForMenu(int i_day, int i_set, int i_slot)
{
    // A slot that is already selected keeps the whole selection for the menu. Otherwise the
    // selection becomes that slot alone.
    if (Days[i_day][i_set][i_slot].IsSelected())
        return 0;
    int b_changed = UnselectAll();
    b_changed |= Select(i_day, i_set, i_slot, FALSE, FALSE, 0);
    return b_changed;
}

void ZelTimeslotGrid::OnLButtonUp(UINT, const CPoint& pt)
{
    // The scroll timer is stopped on every release, resizing or not.
    pTimers->KillTimer(uScrollTimer);
    if (bResizing) {
        // A last step is taken at the release point. The drag state is then cleared directly
        // rather than toggled, with a full repaint. Changed fires only if some step took effect.
        Resize(pt);
        bResizing = 0;
        bResizeRectShown = 0;
        pHost->Invalidate(nullptr, FALSE);
        if (bResizeChanged)
            Changed();
        bResizeChanged = 0;
    }
    ActivatePositionTip(pt, TRUE, TRUE);
}

void ZelTimeslotGrid::OnMouseMove(UINT, const CPoint& pt)
{
    ptLastMouse = pt;
    // Magnify mode is reset on every move and decided again below, only for short slots in a
    // read-only grid.
    bMagnify = 0;
    if (bResizing)
        Resize(pt);

    int i_day = -1, i_set = -1, i_slot = -1;
    std::string s_tip;
    const Pointed e_pointed = PointedAt(pt, s_tip, i_day, i_set, i_slot);
    // When nothing is pointed at, or the pointer sits on the point whose tip has expired, the tip
    // is hidden and the cursor becomes an arrow.
    if (e_pointed == Pointed::Nothing || (pt == ptTip && bTipExpired)) {
        DeactivatePositionTip(TRUE);
        pHost->SetPointerCursor(ZelCursorKind::Arrow);
        return;
    }
    // A tip ends once the pointer leaves the few pixels around its point.
    if (bTipShowing && !(ptTip.x - 1 <= pt.x && pt.x <= ptTip.x + 2 && ptTip.y - 1 <= pt.y && pt.y <= ptTip.y + 2))
        DeactivatePositionTip(TRUE);

    // A heading or a time the grid cannot place keeps the cursor it has.
    sTipText = s_tip;
    if (e_pointed == Pointed::Heading && !s_tip.empty()) {
        pHost->SetPointerCursor(ZelCursorKind::Arrow);
    } else if (e_pointed == Pointed::Time && !s_tip.empty()) {
        SetCursor(pt, -1, -1, -1);
    } else if (e_pointed == Pointed::Slot) {
        CRect rc;
        GetSlotRect(i_day, i_set, i_slot, rc, bCombinationsSet);
        // A slot shorter than uMaxMagFactor edge widths turns on the magnifier in a read-only
        // grid.
        if (bReadOnly && rc.Height() < static_cast<LONG>(uMaxMagFactor) * Metric(ZelSys::SM_CYEDGE))
            bMagnify = 1;
        SetCursor(pt, i_day, i_set, i_slot);
    }
    // The tip timer starts only when there is text and no tip is showing yet.
    if (!sTipText.empty() && !bTipShowing)
        pTimers->StartTimer(uTipTimer, uTipTimeStart);
}

ZelTimeslotGrid::Pointed ZelTimeslotGrid::PointedAt(const CPoint& pt, std::string& s_tip, int& i_day, int& i_set,
                                                     int& i_slot)
{
    // The tip area is the display rectangle joined with the day row and set row clip rectangles.
    // Points outside it give Nothing.
    s_tip.clear();
    i_day = i_set = i_slot = -1;
    CRect rc_display, rc_tips;
    GetDisplayRect(rc_display);
    rc_tips.UnionRect(rc_display, rClipDayRow);
    rc_tips.UnionRect(rc_tips, rClipSetRow);
    if (!rc_tips.PtInRect(pt))
        return Pointed::Nothing;

    const int i_column = PointToSet(pt, FALSE);
    if (i_column >= 0)
        i_set = GetSetIndexWithinDay(i_column, &i_day);
    else
        i_day = PointToDay(pt);
    const bool b_day = i_day >= 0 && i_day < static_cast<int>(nDays);

    if (!rc_display.PtInRect(pt)) {
        if (!b_day)
            return Pointed::Heading;
        // A day with fewer than two sets, or a point with no set under it, gets the day tip.
        // Otherwise the set tip is shown.
        s_tip = Days[i_day].GetSize() < 2 || i_set < 0 ? GetDayTip(static_cast<UINT>(i_day))
                                                       : GetSetTip(static_cast<UINT>(i_day), static_cast<UINT>(i_set));
        return Pointed::Heading;
    }
    const ZelOleDateTime dt_axis = PointToTimeOfDay(pt, FALSE, FALSE);
    // A point with no time on the axis gives Time with an empty tip.
    if (!dt_axis.IsValid())
        return Pointed::Time;
    if (b_day && i_set >= 0)
        i_slot = FindSlotAt(i_day, i_set, GetDayTime(static_cast<UINT>(i_day), dt_axis), pt, FALSE);
    if (i_slot < 0) {
        s_tip = FormatTime(PointToTimeOfDay(pt, FALSE, TRUE));
        return Pointed::Time;
    }
    const ZelTimeslot& slot = Days[i_day][i_set][i_slot];
    CRect rc;
    GetSlotRect(i_day, i_set, i_slot, rc, bCombinationsSet);
    // A slot gets a tip when tips are always on, during a resize, when slot text is hidden, when
    // the slot is too small for its text, or when it is taller than the display.
    if (bTipsAlways || bResizing || !bShowSlotText || !CheckSlotSize(i_day, i_set, i_slot)
        || rc.Height() > rc_display.Height())
        s_tip = FormatTimeslot(slot);
    return Pointed::Slot;
}

int ZelTimeslotGrid::FindSlotAt(int i_day, int i_set, const ZelOleDateTime& dt_time, const CPoint& pt,
                                 BOOL b_ends) const
{
    // A moment's band lies over the time of another slot only beside it,
    // in its part of the column (its lane beside other moments' bands):
    // the band first, then the slot the time falls in, if the point is in
    // its part.
    const int i_moment = MomentAt(i_day, i_set, pt);
    // Moments are hit-tested first, by where they are drawn.
    if (i_moment >= 0)
        return i_moment;
    const ZelTimeslotList& list = Days[i_day][i_set];
    // The first pass uses exclusive ends. A second, inclusive pass runs only when b_ends is set.
    for (const BOOL b_inclusive : {FALSE, TRUE}) {
        if (b_inclusive && !b_ends)
            break;
        for (int i = list.GetCount() - 1; i >= 0; --i) {
            if (IsMoment(list[i]) || !list[i].Within(dt_time, b_inclusive))
                continue;
            CRect rc;
            GetSlotRect(static_cast<UINT>(i_day), static_cast<UINT>(i_set), static_cast<UINT>(i), rc, FALSE);
            // The first slot found containing the time decides. If the point lies outside its
            // horizontal extent the result is -1, without trying other slots.
            return rc.left <= pt.x && pt.x < rc.right ? i : -1;
        }
    }
    return -1;
}

int ZelTimeslotGrid::MomentAt(int i_day, int i_set, const CPoint& pt) const
{
    // A moment lasts no time a point could fall in: its band is found by
    // where it is drawn.
    const ZelTimeslotList& list = Days[i_day][i_set];
    // The list is scanned from its end, so among overlapping bands the later one wins.
    for (int i = list.GetCount() - 1; i >= 0; --i) {
        if (!IsMoment(list[i]))
            continue;
        CRect rc;
        GetSlotRect(static_cast<UINT>(i_day), static_cast<UINT>(i_set), static_cast<UINT>(i), rc, bCombinationsSet);
        if (rc.PtInRect(pt))
            return i;
    }
    return -1;
}

void ZelTimeslotGrid::ShowTipAtPointer()
{
    // The text the tip had was made for wherever the pointer was then:
    // shown now, it names what is under the pointer now.
    const CPoint pt = pHost->GetCursorClientPoint();
    int i_day = -1, i_set = -1, i_slot = -1;
    PointedAt(pt, sTipText, i_day, i_set, i_slot);
    ActivatePositionTip(pt, TRUE, TRUE);
}

void ZelTimeslotGrid::OnMouseLeave() { DeactivatePositionTip(TRUE); }

// Showing on activation recomputes the tip text for where the pointer is now.
void ZelTimeslotGrid::OnActivate(int b_active)
{
    if (b_active)
        ShowTipAtPointer();
    else
        DeactivatePositionTip(TRUE);
}

void ZelTimeslotGrid::OnTimer(UINT u_id)
{
    // The tip timer serves both phases. With no tip showing it shows one; with a tip showing it
    // hides it and sets bTipExpired, which stops OnMouseMove from restarting the tip while the
    // pointer stays at that point.
    if (u_id == uTipTimer) {
        if (bTipShowing) {
            DeactivatePositionTip(TRUE);
            bTipExpired = 1;
        } else {
            ShowTipAtPointer();
        }
    } else if (u_id == uScrollTimer) {
        // Each tick of the scroll timer repeats the auto-scroll test at the current pointer
        // position.
        CheckAutoScroll(pHost->GetCursorClientPoint(), TRUE);
    }
}

// ------------------------------------------------------------ auto-scroll

int ZelTimeslotGrid::CheckVertAutoScroll(int i_y, const CRect* p_rect)
{
    // Returns 1 near the top, -1 near the bottom and 0 otherwise. The period is set only when
    // there is a direction.
    CRect rc;
    if (p_rect)
        rc = *p_rect;
    else
        GetDisplayRect(rc);
    int i_direction = 0;
    LONG i_distance = 0;
    // Distances count the edge's own pixel as 1; outside the area they are
    // 0 or less.
    if (i_y - rc.top + 1 <= iScrollMargin) {
        i_direction = 1;
        i_distance = i_y - rc.top + 1;
    } else if (rc.bottom - i_y <= iScrollMargin) {
        i_direction = -1;
        i_distance = rc.bottom - i_y;
    }
    if (i_direction) {
        // Example with a margin of 10 and a base rate of 100 ms: a y 6 pixels below the top
        // (distance 7) gives 100 ms, 2 pixels below (distance 3) gives 50 ms, and 3 pixels above
        // (distance -2) gives 25 ms.
        if (i_distance >= 5)
            dwAutoScrollPeriod = dwAutoScrollBaseRate;
        else if (i_distance > 0)
            dwAutoScrollPeriod = dwAutoScrollBaseRate / 2;
        else
            dwAutoScrollPeriod = dwAutoScrollBaseRate / 4;
    }
    return i_direction;
}

int ZelTimeslotGrid::CheckAutoScrollTime()
{
    const DWORD u_now = pTimers->GetTickCount();
    // Unsigned DWORD subtraction keeps the elapsed time right when the tick count wraps. The
    // method returns 1 at most once per period and restarts the count when it does.
    if (u_now - dwAutoScrollTick < dwAutoScrollPeriod)
        return 0;
    dwAutoScrollTick = u_now;
    return 1;
}

void ZelTimeslotGrid::CheckAutoScroll(const CPoint& pt, int b_timer_mode)
{
    const int i_direction = CheckVertAutoScroll(pt.y, nullptr);
    // With no direction the timer stops. A pointer at or below the point of the display end
    // extends the display to later times.
    if (!i_direction) {
        pTimers->KillTimer(uScrollTimer);
        CPoint pt_end;
        if (TimeToPoint(dtDisplayEnd, pt_end) && pt.y >= pt_end.y)
            MoreTimeDisplay(FALSE);
        return;
    }
    if (!b_timer_mode || CheckAutoScrollTime()) {
        ZelScrollInfo info;
        // Scrolling uses a visible scroll bar while it is not at its limit. Past that limit the
        // time range itself is extended.
        const bool b_bar = pHost->GetScrollInfo(SB_VERT, info) && IsScrollBarVisible(SB_VERT, &info);
        if (i_direction > 0) {
            if (b_bar && !IsScrollAtMin(info))
                OnVScroll(SB_LINEUP, 0);
            else
                MoreTimeDisplay(TRUE);
        } else {
            if (b_bar && !IsScrollAtMax(info))
                OnVScroll(SB_LINEDOWN, 0);
            else
                MoreTimeDisplay(FALSE);
        }
    }
    // In timer mode the timer is restarted with the period just chosen. A direct call acts at once
    // and stops the timer.
    if (b_timer_mode)
        pTimers->StartTimer(uScrollTimer, dwAutoScrollPeriod);
    else
        pTimers->KillTimer(uScrollTimer);
}

// ------------------------------------------------------------------- keys

int ZelTimeslotGrid::PreTranslateKey(UINT u_key, UINT u_modifiers)
{
    // A table entry wins only when OnCommand accepts its id. Every other key first hides the tip
    // and then goes to ProcessKeyMessage.
    for (const KeyCommand& key : aKeyTable)
        if (key.uKey == u_key && key.uModifiers == u_modifiers && OnCommand(key.uCommand))
            return 1;
    DeactivatePositionTip(TRUE);
    return ProcessKeyMessage(u_key, u_modifiers);
}

int ZelTimeslotGrid::ProcessKeyMessage(UINT u_key, UINT u_modifiers)
{
    // Only keys from VK_TAB to VK_DOWN are considered, and keys in that range without a case
    // return 0.
    if (u_key < VK_TAB || u_key > VK_DOWN)
        return 0;
    const int b_ctrl = (u_modifiers & KM_CONTROL) != 0;
    const int b_shift = (u_modifiers & KM_SHIFT) != 0;
    switch (u_key) {
    case VK_TAB:
        // Tab is the dialog's: it moves on from the grid in one press, as
        // from any control; the arrows move the focus slot.
        return 0;
    // Through PreTranslateKey this is reached only when Escape comes with a modifier, because the
    // table takes the plain key.
    case VK_ESCAPE:
        if (UnselectAll())
            SelectionChanged();
        return 1;
    // Space applies the same selection rules as a click to the focus slot.
    case VK_SPACE: {
        int d, s, i;
        if (!FindFocus(d, s, i)) {
            Beep();
            return 1;
        }
        int b_changed = 0;
        if (!b_ctrl && !b_shift)
            b_changed |= UnselectAll();
        b_changed |= Select(d, s, i, b_ctrl, b_shift, 0);
        if (b_changed)
            SelectionChanged();
        return 1;
    }
    case VK_PRIOR:
    case VK_NEXT:
    case VK_HOME:
    case VK_END: {
        const UINT u_code = u_key == VK_PRIOR ? SB_PAGEUP : u_key == VK_NEXT ? SB_PAGEDOWN : u_key == VK_HOME ? SB_TOP : SB_BOTTOM;
        // Ctrl sends the page and end keys to the horizontal scroll bar.
        if (b_ctrl)
            OnHScroll(u_code, 0);
        else
            OnVScroll(u_code, 0);
        return 1;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Ctrl resizes, and Shift has no effect on the arrows.
        if (b_ctrl)
            return ResizeSelected(u_key, u_modifiers);
        // With slots selected in a grid that edits, the arrows move them;
        // otherwise they move the focus slot.
        return bReadOnly || CountSelected() == 0 ? MoveFocus(u_key) : MoveSelected(u_key, u_modifiers);
    default: return 0;
    }
}

// ------------------------------------------------------------------- zoom

int ZelTimeslotGrid::ZoomIn()
{
    // Zooming in halves the spacing and rounds it up to a multiple of 5 minutes, but never below
    // dtsMinZoom. With a minimum of 5, the steps are 60→30→15→10 (7 rounded up)→5. At or below the
    // minimum it returns 0.
    const std::int64_t ll_minutes = dtsSpacing.GetTotalMinutes();
    const std::int64_t ll_min = dtsMinZoom().GetTotalMinutes();
    if (ll_minutes <= ll_min)
        return 0;
    ZelWaitCursor wait;
    ZelScrollInfo horz, vert;
    const int i_hpos = pHost->GetScrollInfo(SB_HORZ, horz) && IsScrollBarVisible(SB_HORZ, &horz) ? horz.nPos : 0;
    double d_fraction = 0;
    // The vertical position is kept as a fraction of the range. Example: 300 in a range of 1200 is
    // 0.25, which becomes 600 after the range grows to 2400.
    if (pHost->GetScrollInfo(SB_VERT, vert) && IsScrollBarVisible(SB_VERT, &vert))
        d_fraction = static_cast<double>(vert.nPos) / std::max(vert.nMax - vert.nMin, 1);

    const std::int64_t ll_half = ll_minutes / 2;
    const std::int64_t ll_new = ll_half > ll_min ? (ll_half + 4) / 5 * 5 : ll_min;
    dtsSpacing = ZelOleDateTimeSpan(0, 0, static_cast<std::int32_t>(ll_new), 0);
    // With bUsePrevSpacing the new spacing is also stored in the settings.
    if (bUsePrevSpacing)
        Settings().dtsPrevSpacing = dtsSpacing;

    DeactivatePositionTip(TRUE);
    pHost->SetRedraw(FALSE);
    ComputeAreas();
    LONG i_dy = 0;
    if (pHost->GetScrollInfo(SB_VERT, vert))
        i_dy = static_cast<LONG>(d_fraction * std::max(vert.nMax - vert.nMin, 1));
    ScrollBy(-i_hpos, -i_dy);
    pHost->SetRedraw(TRUE);
    pHost->Invalidate(nullptr, TRUE);
    ShowTipAtPointer();
    return 1;
}

int ZelTimeslotGrid::ZoomOut(int b_fit_text)
{
    const std::int64_t ll_minutes = dtsSpacing.GetTotalMinutes();
    // Refuses when there is no vertical scroll bar or the spacing is already 2880 minutes or more.
    if (!IsScrollBarVisible(SB_VERT) || ll_minutes >= 2880)
        return 0;
    ZelWaitCursor wait;
    ZelScrollInfo horz, vert;
    const int i_hpos = pHost->GetScrollInfo(SB_HORZ, horz) && IsScrollBarVisible(SB_HORZ, &horz) ? horz.nPos : 0;
    double d_fraction = 0;
    if (pHost->GetScrollInfo(SB_VERT, vert) && IsScrollBarVisible(SB_VERT, &vert))
        d_fraction = static_cast<double>(vert.nPos) / std::max(vert.nMax - vert.nMin, 1);
    DeactivatePositionTip(TRUE);
    pHost->SetRedraw(FALSE);

    const ZelOleDateTimeSpan dts_old = dtsSpacing;
    // Below 30 minutes the spacing grows by dtsMinZoom; from 30 minutes on it doubles. With a
    // minimum of 5: 10→15→20→25→30→60→120.
    const std::int64_t ll_new = ll_minutes < 30 ? ll_minutes + dtsMinZoom().GetTotalMinutes() : ll_minutes * 2;
    dtsSpacing = ZelOleDateTimeSpan(0, 0, static_cast<std::int32_t>(ll_new), 0);
    ComputeAreas();
    // With b_fit_text, the old spacing comes back if slot text no longer fits at the new one.
    if (b_fit_text && !CheckSlotSizes()) {
        dtsSpacing = dts_old;
        ComputeAreas();
    }
    if (bUsePrevSpacing)
        Settings().dtsPrevSpacing = dtsSpacing;
    LONG i_dy = 0;
    if (pHost->GetScrollInfo(SB_VERT, vert))
        i_dy = static_cast<LONG>(d_fraction * std::max(vert.nMax - vert.nMin, 1));
    ScrollBy(-i_hpos, -i_dy);
    pHost->SetRedraw(TRUE);
    pHost->Invalidate(nullptr, TRUE);
    ShowTipAtPointer();
    return 1;
}

void ZelTimeslotGrid::OnZoomIn()
{
    // bZoomed is set even when the zoom was refused.
    ZoomIn();
    bZoomed = 1;
}

void ZelTimeslotGrid::OnZoomOut()
{
    ZoomOut(FALSE);
    bZoomed = 1;
}

// ------------------------------------------------------------ header tips

namespace {

// "<start> - <end> (<span>)."
std::string RangeLine(const ZelTimeslotGrid& grid, const ZelOleDateTime& dt_first, const ZelOleDateTime& dt_last)
{
    // The span is end minus start, formatted in hours.
    return grid.FormatTime(dt_first) + " - " + grid.FormatTime(dt_last) + " ("
           + ZelOleDateTimeSpan::GetAsText((dt_last - dt_first).GetTotalSeconds(), ZelOleDateTimeSpan::fuHours) + ").";
}

// "Time left: <span>." of a list; empty when the span has no text.
std::string TimeLeftLine(const ZelTimeslotList& list)
{
    const ZelOleDateTime dt_none; // null: no limits
    // The limits are an empty slot and null times.
    const std::string s_left = list.GetTimeLeft(ZelTimeslot(), dt_none, dt_none).GetAsText(ZelOleDateTimeSpan::fuHours);
    return s_left.empty() ? std::string() : "Time left: " + s_left + ".";
}

// The lines after the range of a set's tip: the count and total, the
// gaps, the time left; each begun by a line break.
std::string SetSummary(const ZelTimeslotList& list)
{
    const int n_slots = list.GetCount();
    char sz_count[16];
    // Sixteen bytes hold any int in decimal. Only exactly 1 drops the plural "s", so 0 gives "0
    // timeslots".
    std::snprintf(sz_count, sizeof sz_count, "%d", n_slots);
    std::string s_text = "\r\n" + std::string(sz_count) + " timeslot" + (n_slots == 1 ? "" : "s") + " ("
                         + ZelOleDateTimeSpan::GetAsText(list.GetTotalTime(), ZelOleDateTimeSpan::fuHours) + ").";
    int n_gaps = 0;
    const ZelOleDateTimeSpan dts_gaps = list.GetTotalGaps(n_gaps);
    // The gaps line appears only when there is at least one gap.
    if (n_gaps >= 1) {
        std::snprintf(sz_count, sizeof sz_count, "%d", n_gaps);
        s_text += "\r\n" + std::string(sz_count) + " gap" + (n_gaps == 1 ? "" : "s") + " ("
                  + dts_gaps.GetAsText(ZelOleDateTimeSpan::fuHours) + ").";
    }
    const std::string s_left = TimeLeftLine(list);
    if (!s_left.empty())
        s_text += "\r\n" + s_left;
    return s_text;
}

} // namespace

std::string ZelTimeslotGrid::GetSetTip(UINT u_day, UINT u_set) const
{
    ZEL_ASSERT((int) u_day < Days.GetSize());
    ZEL_ASSERT((int) u_set < GetNumSets(u_day));
    const int i_day = static_cast<int>(u_day);
    const ZelTimeslotList& list = Days[i_day][static_cast<int>(u_set)];
    std::string s_text = GetDayName(i_day) + " (" + GetSetName(i_day, static_cast<int>(u_set)) + "):";
    // An empty set gets only its name line and "No timeslots defined."
    if (list.GetCount() == 0)
        return s_text + "\r\nNo timeslots defined.";
    s_text += "\r\n" + RangeLine(*this, list.GetFirstTime(), list.GetLastTime());
    return s_text + SetSummary(list);
}

std::string ZelTimeslotGrid::GetDayTip(UINT u_day) const
{
    ZEL_ASSERT((int) u_day < Days.GetSize());
    const int i_day = static_cast<int>(u_day);
    const DaySet& day = Days[i_day];
    std::string s_text = GetDayName(i_day) + ":";
    const ZelOleDateTime dt_first = day.GetEarliestStart();
    const ZelOleDateTime dt_last = day.GetLatestEnd();
    // A day whose range cannot be formed is reported as having no timeslots.
    if (day.CountSlots() == 0 || !dt_first.IsValid() || !dt_last.IsValid())
        return s_text + "\r\nNo timeslots defined.";
    s_text += "\r\n" + RangeLine(*this, dt_first, dt_last);
    // A single-set day gets the set's full summary. A day with several sets gets only the time
    // left of its first set.
    if (day.GetSize() == 1)
        return s_text + SetSummary(day[0]);
    const std::string s_left = TimeLeftLine(day[0]);
    if (!s_left.empty())
        s_text += "\r\n" + s_left;
    return s_text;
}
