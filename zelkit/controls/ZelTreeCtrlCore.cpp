/*
 * Adds multi-selection, check-box propagation and navigation to a tree control on top of an
 * IZelTreePort, which supplies the raw item queries, state changes and notifications. The caret is
 * the one item the port tracks as current. Other selected items are only flags set through
 * SetSelected, and hAnchor remembers where a Shift range starts. Mouse and key handlers feed
 * SelectMultiple, SelectItems and SelectCaret, which send TVN_SELCHANGING before state moves and
 * TVN_SELCHANGED after it unless bPassSelChanges is cleared. Check boxes use state images 1 to 4,
 * where 3 and 4 are 1 and 2 plus a marker that SetCheck keeps up to date through the ancestors.
 */
#include "zelkit/controls/ZelTreeCtrlCore.h"

#include "zelkit/controls/ZelControlPorts.h"
#include "zelkit/windows/ZelNotifyCodes.h"

#include <cstdlib>

namespace {

// States 2, 3 and 4 count as marked: checked, or holding something checked below. State 0 is
// treated as having no check box, and 1 as a plain unchecked box, as SetCheck's transitions show.
bool IsMarked(int i_index) { return i_index == 2 || i_index == 3 || i_index == 4; }
// Of the marked states, 2 and 4 are the checked ones. State 4 is 2 with the marker, so a checked
// item may also have checked descendants.
bool IsChecked(int i_index) { return i_index == 2 || i_index == 4; }

} // namespace

// b_multi decides whether Shift and Ctrl extend the selection at all; without it every click and
// key selects a single item.
ZelTreeCtrlCore::ZelTreeCtrlCore(IZelTreePort& port, BOOL b_multi) : Tree(port), bMulti(b_multi) {}

// --------------------------------------------------------------- visibility

HTREEITEM ZelTreeCtrlCore::NextVisible(HTREEITEM h_item)
{
    // Pre-order step over the shown items. It enters the first child only when the item is
    // expanded; otherwise it takes the next sibling of the item or of its nearest ancestor that
    // has one. For example, if expanded A's last child A1 is collapsed, A1's successor is A's next
    // sibling. Past the last shown item the result is null.
    if (!h_item)
        return nullptr;
    if (Tree.IsExpanded(h_item))
        if (HTREEITEM h_child = Tree.GetChildItem(h_item))
            return h_child;
    for (HTREEITEM h = h_item; h; h = Tree.GetParentItem(h))
        if (HTREEITEM h_next = Tree.GetNextSiblingItem(h))
            return h_next;
    return nullptr;
}

// The last item shown in the branch of an item: its own last child,
// followed down while the branches are open.
HTREEITEM ZelTreeCtrlCore::LastVisibleUnder(HTREEITEM h_item)
{
    // Stops at a collapsed item or at an expanded one without children. A null item comes back
    // null.
    while (h_item && Tree.IsExpanded(h_item)) {
        HTREEITEM h_child = Tree.GetChildItem(h_item);
        if (!h_child)
            break;
        while (HTREEITEM h_next = Tree.GetNextSiblingItem(h_child))
            h_child = h_next;
        h_item = h_child;
    }
    return h_item;
}

// Inverse of NextVisible: the deepest shown item in the previous sibling's branch, else the
// parent. The first root has neither, so it gives null.
HTREEITEM ZelTreeCtrlCore::PrevVisible(HTREEITEM h_item)
{
    if (!h_item)
        return nullptr;
    if (HTREEITEM h_prev = Tree.GetPrevSiblingItem(h_item))
        return LastVisibleUnder(h_prev);
    return Tree.GetParentItem(h_item);
}

// ---------------------------------------------------------------- selection

UINT ZelTreeCtrlCore::FullState(HTREEITEM h_item)
{
    // Puts the state-image index into bits 12 and up, where the tree-view state word keeps it
    // under TVIS_STATEIMAGEMASK, then adds the selected and expanded flags read from the port.
    UINT u_state = static_cast<UINT>(Tree.GetStateImage(h_item)) << 12;
    if (Tree.IsSelected(h_item))
        u_state |= TVIS_SELECTED;
    if (Tree.IsExpanded(h_item))
        u_state |= TVIS_EXPANDED;
    return u_state;
}

ZelTVItem ZelTreeCtrlCore::ItemRecord(HTREEITEM h_item)
{
    // A null item leaves the record as constructed, so a notification about no old item carries an
    // untouched record.
    ZelTVItem item;
    if (h_item) {
        item.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
        item.hItem = h_item;
        item.state = FullState(h_item);
        item.lParam = Tree.GetItemData(h_item);
    }
    return item;
}

void ZelTreeCtrlCore::NotifySelChanged(HTREEITEM h_old, HTREEITEM h_new, UINT u_action)
{
    // Nothing is sent when there is no new item, so clearing the selection never reports
    // TVN_SELCHANGED.
    if (!h_new)
        return;
    ZelNMTreeView nm;
    nm.action = u_action;
    nm.itemOld = ItemRecord(h_old);
    nm.itemNew = ItemRecord(h_new);
    Tree.Notify(TVN_SELCHANGED, &nm);
}

void ZelTreeCtrlCore::SelectCaret(HTREEITEM h_item, UINT u_action)
{
    // Selecting the current caret again only re-sets its flag and sends nothing. Selecting null
    // while there is no caret does nothing at all.
    HTREEITEM h_old = Tree.GetCaret();
    if (h_old == h_item) {
        if (h_item)
            Tree.SetSelected(h_item, TRUE);
        return;
    }
    ZelNMTreeView nm;
    nm.action = u_action;
    nm.itemOld = ItemRecord(h_old);
    nm.itemNew = ItemRecord(h_item);
    // The parent hears of the change before any state moves. No return value of Notify is read
    // here.
    Tree.Notify(TVN_SELCHANGING, &nm);
    // The old caret loses its flag. Callers that want it kept, such as SelectItemEx and the
    // Ctrl-click path, put it back afterwards.
    if (h_old)
        Tree.SetSelected(h_old, FALSE);
    Tree.SetCaret(h_item);
    if (h_item) {
        Tree.SetSelected(h_item, TRUE);
        Tree.EnsureVisible(h_item);
    }
    // The tree's own report of the change; kept from the parent while
    // the control changes the selection itself.
    if (bPassSelChanges && h_item)
        NotifySelChanged(h_old, h_item, u_action);
}

// Walks only the shown items, so a selected item inside a collapsed branch is not counted.
UINT ZelTreeCtrlCore::GetSelectedCount()
{
    UINT n = 0;
    for (HTREEITEM h = Tree.GetRootItem(); h; h = NextVisible(h))
        if (Tree.IsSelected(h))
            ++n;
    return n;
}

HTREEITEM ZelTreeCtrlCore::GetFirstSelectedItem()
{
    for (HTREEITEM h = Tree.GetRootItem(); h; h = NextVisible(h))
        if (Tree.IsSelected(h))
            return h;
    return nullptr;
}

HTREEITEM ZelTreeCtrlCore::GetNextSelectedItem(HTREEITEM h_item)
{
    for (HTREEITEM h = NextVisible(h_item); h; h = NextVisible(h))
        if (Tree.IsSelected(h))
            return h;
    return nullptr;
}

HTREEITEM ZelTreeCtrlCore::GetPrevSelectedItem(HTREEITEM h_item)
{
    for (HTREEITEM h = PrevVisible(h_item); h; h = PrevVisible(h))
        if (Tree.IsSelected(h))
            return h;
    return nullptr;
}

// Moving to a different item makes it the caret and the anchor whatever b_select says. The old
// caret keeps its previous flag, so this adds to a multi-selection. Naming the current caret with
// b_select TRUE returns FALSE and changes nothing. With FALSE the caret is cleared and TRUE
// returned; this also returns TRUE when both the item and the caret are null.
BOOL ZelTreeCtrlCore::SelectItemEx(HTREEITEM h_item, BOOL b_select)
{
    HTREEITEM h_caret = Tree.GetCaret();
    if (h_item != h_caret) {
        const BOOL b_was_selected = h_caret ? Tree.IsSelected(h_caret) : FALSE;
        SelectCaret(h_item);
        // The old caret stays as it was.
        if (h_caret)
            Tree.SetSelected(h_caret, b_was_selected);
        hAnchor = h_item;
        return TRUE;
    }
    if (b_select)
        return FALSE;
    SelectCaret(nullptr);
    return TRUE;
}

// Returns FALSE unless at least one end is among the shown items. The caret goes to h_to, then one
// pass flips b_inside at each end. With shown order X, from, Y, to, Z it selects from, Y and to
// and clears X and Z, whichever end comes first. When both ends are the same item, b_inside never
// turns on, so only that item stays selected. If only one end is shown, everything from it to the
// last shown item is selected.
BOOL ZelTreeCtrlCore::SelectItems(HTREEITEM h_from, HTREEITEM h_to)
{
    bool b_found = false;
    for (HTREEITEM h = Tree.GetRootItem(); h && !b_found; h = NextVisible(h))
        b_found = h == h_from || h == h_to;
    if (!b_found)
        return FALSE;
    SelectCaret(h_to);
    // Everything from the first of the two met to the other, inclusive.
    bool b_inside = false;
    for (HTREEITEM h = Tree.GetRootItem(); h; h = NextVisible(h)) {
        bool b_select = b_inside;
        if (h == h_from || h == h_to) {
            b_select = true;
            b_inside = !b_inside && h_from != h_to;
        }
        // Only items whose flag differs are written to the port.
        if ((Tree.IsSelected(h) != FALSE) != b_select)
            Tree.SetSelected(h, b_select);
    }
    return TRUE;
}

// Without b_multiOnly the caret is removed first, which sends TVN_SELCHANGING. With it the caret
// stays, but if shown it still loses its flag in the loop, so callers reselect it through
// SelectCaret.
void ZelTreeCtrlCore::ClearSelection(BOOL b_multiOnly)
{
    if (!b_multiOnly)
        SelectCaret(nullptr);
    for (HTREEITEM h = Tree.GetRootItem(); h; h = NextVisible(h))
        if (Tree.IsSelected(h))
            Tree.SetSelected(h, FALSE);
}

// Unlike the counters above, this walks every item with GetNextItem in pre-order, collapsed
// branches included.
void ZelTreeCtrlCore::GetAllSelections(ZelArray<HTREEITEM>& a_items)
{
    a_items.RemoveAll();
    for (HTREEITEM h = Tree.GetRootItem(); h; h = GetNextItem(h))
        if (Tree.IsSelected(h))
            a_items.Add(h);
}

// --------------------------------------------------------------- navigation

HTREEITEM ZelTreeCtrlCore::GetNextItem(HTREEITEM h_item, UINT u_code)
{
    // Maps the TVGN_ codes onto the port. TVGN_FIRSTVISIBLE is answered with the root, not a
    // scrolled position. A null item with TVGN_CHILD means the root level, and unknown codes give
    // null.
    switch (u_code) {
    case TVGN_ROOT: return Tree.GetRootItem();
    case TVGN_NEXT: return h_item ? Tree.GetNextSiblingItem(h_item) : nullptr;
    case TVGN_PREVIOUS: return h_item ? Tree.GetPrevSiblingItem(h_item) : nullptr;
    case TVGN_PARENT: return h_item ? Tree.GetParentItem(h_item) : nullptr;
    case TVGN_CHILD: return h_item ? Tree.GetChildItem(h_item) : Tree.GetRootItem();
    case TVGN_FIRSTVISIBLE: return Tree.GetRootItem();
    case TVGN_NEXTVISIBLE: return NextVisible(h_item);
    case TVGN_PREVIOUSVISIBLE: return PrevVisible(h_item);
    case TVGN_CARET: return Tree.GetCaret();
    default: return nullptr;
    }
}

// Full pre-order successor that ignores expansion: the first child, else the next sibling of the
// item or of its nearest ancestor that has one.
HTREEITEM ZelTreeCtrlCore::GetNextItem(HTREEITEM h_item)
{
    if (!h_item)
        return nullptr;
    if (HTREEITEM h_child = Tree.GetChildItem(h_item))
        return h_child;
    for (HTREEITEM h = h_item; h; h = Tree.GetParentItem(h))
        if (HTREEITEM h_next = Tree.GetNextSiblingItem(h))
            return h_next;
    return nullptr;
}

// Deepest last descendant, regardless of expansion. With no item it starts from the last root, so
// GetLastItem(nullptr) is the final item of a pre-order walk.
HTREEITEM ZelTreeCtrlCore::GetLastItem(HTREEITEM h_item)
{
    if (!h_item) {
        h_item = Tree.GetRootItem();
        if (!h_item)
            return nullptr;
        while (HTREEITEM h_next = Tree.GetNextSiblingItem(h_item))
            h_item = h_next;
    }
    while (HTREEITEM h_child = Tree.GetChildItem(h_item)) {
        while (HTREEITEM h_next = Tree.GetNextSiblingItem(h_child))
            h_child = h_next;
        h_item = h_child;
    }
    return h_item;
}

// Backward pre-order step: the deepest last descendant of the previous sibling, else the parent.
// It ignores expansion.
HTREEITEM ZelTreeCtrlCore::GetPrevItem(HTREEITEM h_item)
{
    if (!h_item)
        return nullptr;
    if (HTREEITEM h_prev = Tree.GetPrevSiblingItem(h_item))
        return GetLastItem(h_prev);
    return Tree.GetParentItem(h_item);
}

HTREEITEM ZelTreeCtrlCore::GetFirstCheckedItem() { return GetNextCheckedItem(nullptr); }

// Searches in pre-order after h_item, or from the first root when h_item is null, and returns the
// first item in state 2 or 4. State 3 is descended. Other unchecked states jump to the next
// sibling when one exists. A returned checked item's children are entered on the next call through
// GetNextItem.
HTREEITEM ZelTreeCtrlCore::GetNextCheckedItem(HTREEITEM h_item)
{
    HTREEITEM h = h_item ? GetNextItem(h_item) : Tree.GetRootItem();
    while (h) {
        const int i_state = Tree.GetStateImage(h);
        if (IsChecked(i_state))
            return h;
        if (i_state == 3) {
            h = GetNextItem(h);
        } else if (HTREEITEM h_next = Tree.GetNextSiblingItem(h)) {
            // Nothing checked can lie below an item without the marker.
            h = h_next;
        } else {
            h = GetNextItem(h);
        }
    }
    return nullptr;
}

// Backward pre-order over every item without skipping branches. From nullptr it finds nothing,
// since GetPrevItem(nullptr) is null.
HTREEITEM ZelTreeCtrlCore::GetPrevCheckedItem(HTREEITEM h_item)
{
    for (HTREEITEM h = GetPrevItem(h_item); h; h = GetPrevItem(h))
        if (IsChecked(Tree.GetStateImage(h)))
            return h;
    return nullptr;
}

// Counts direct children only, or the root-level items when the item is null, not the whole
// branch.
int ZelTreeCtrlCore::GetItemCount(HTREEITEM h_item)
{
    int n = 0;
    for (HTREEITEM h = h_item ? Tree.GetChildItem(h_item) : Tree.GetRootItem(); h; h = Tree.GetNextSiblingItem(h))
        ++n;
    return n;
}

// Depth-first pre-order that returns the first item for which f_test gives FALSE; TRUE means keep
// searching. Only h_item and its descendants are visited, never its siblings.
HTREEITEM ZelTreeCtrlCore::Traverse(HTREEITEM h_item, const std::function<BOOL(HTREEITEM)>& f_test)
{
    if (!h_item)
        return nullptr;
    if (!f_test(h_item))
        return h_item;
    for (HTREEITEM h = Tree.GetChildItem(h_item); h; h = Tree.GetNextSiblingItem(h))
        if (HTREEITEM h_found = Traverse(h, f_test))
            return h_found;
    return nullptr;
}

// The test is inverted so that Traverse stops at the first item whose data equals u_data.
HTREEITEM ZelTreeCtrlCore::FindItemData(HTREEITEM h_item, DWORD u_data)
{
    return Traverse(h_item, [this, u_data](HTREEITEM h) { return Tree.GetItemData(h) != u_data; });
}

// With no start item the search begins at the first root and, as Traverse does not move to
// siblings, covers that root's branch.
HTREEITEM ZelTreeCtrlCore::ItemFromData(DWORD u_data, HTREEITEM h_item)
{
    return FindItemData(h_item ? h_item : Tree.GetRootItem(), u_data);
}

// Walks from the item up to its root and appends the result to s_path rather than replacing it.
// Top-down gives "Root\Child\Item\", otherwise "Item\Child\Root\". Either way every name, the last
// included, is followed by a backslash.
void ZelTreeCtrlCore::GetFullyQualifiedPath(HTREEITEM h_item, std::string& s_path, BOOL b_topDown)
{
    std::string s_own;
    for (HTREEITEM h = h_item; h; h = Tree.GetParentItem(h)) {
        if (b_topDown)
            s_own = Tree.GetItemText(h) + "\\" + s_own;
        else
            s_own += Tree.GetItemText(h) + "\\";
    }
    s_path += s_own;
}

// Removes descendants bottom-up and re-reads the first child after each deletion, so no sibling
// handle is held across a delete. The item itself stays.
void ZelTreeCtrlCore::DeleteChildren(HTREEITEM h_item)
{
    if (!h_item)
        return;
    while (HTREEITEM h_child = Tree.GetChildItem(h_item)) {
        DeleteChildren(h_child);
        Tree.DeleteItem(h_child);
    }
}

// -------------------------------------------------------------- check boxes

int ZelTreeCtrlCore::GetCheckState(HTREEITEM h_item) { return h_item ? Tree.GetStateImage(h_item) : 0; }

BOOL ZelTreeCtrlCore::IsItemChecked(HTREEITEM h_item) { return IsChecked(GetCheckState(h_item)) ? TRUE : FALSE; }

BOOL ZelTreeCtrlCore::HasMarkedChild(HTREEITEM h_item)
{
    for (HTREEITEM h = Tree.GetChildItem(h_item); h; h = Tree.GetNextSiblingItem(h))
        if (IsMarked(Tree.GetStateImage(h)))
            return TRUE;
    return FALSE;
}

// Check and uncheck move between 1 and 2, or between 3 and 4, keeping the marker. Refresh only
// adds or drops the marker according to the children. State 0 is never changed, so an item without
// a check box keeps none. An unchanged state still returns TRUE; only a null item gives FALSE.
// Example: checking a leaf at 1 gives 2, its parent at 1 becomes 3, and a grandparent at 2 becomes
// 4.
BOOL ZelTreeCtrlCore::SetCheck(HTREEITEM h_item, CheckType e_type)
{
    if (!h_item)
        return FALSE;
    const int i_old = Tree.GetStateImage(h_item);
    int i_new = i_old;
    switch (e_type) {
    case ctCheck:
        if (i_old == 1 || i_old == 3)
            i_new = i_old + 1;
        break;
    case ctUncheck:
        if (i_old == 2 || i_old == 4)
            i_new = i_old - 1;
        break;
    case ctToggle:
        if (i_old == 1 || i_old == 3)
            i_new = i_old + 1;
        else if (i_old == 2 || i_old == 4)
            i_new = i_old - 1;
        break;
    case ctRefresh:
        if (HasMarkedChild(h_item)) {
            if (i_old == 1 || i_old == 2)
                i_new = i_old + 2;
        } else if (i_old == 3 || i_old == 4) {
            i_new = i_old - 2;
        }
        break;
    }
    if (i_new == i_old)
        return TRUE;
    Tree.SetStateImage(h_item, i_new);

    // Unchecking 4 to 3 still counts as marked here, since that item's branch still holds
    // something checked.
    if (IsMarked(i_new)) {
        // Every ancestor with a check box learns that something below it
        // is checked.
        for (HTREEITEM h = Tree.GetParentItem(h_item); h; h = Tree.GetParentItem(h)) {
            const int i_state = Tree.GetStateImage(h);
            if (i_state == 0)
                break;
            // Ancestors already at 3 or 4 are passed without change. The climb stops only at an
            // item without a check box.
            if (i_state == 1 || i_state == 2)
                Tree.SetStateImage(h, i_state + 2);
        }
    } else if (i_new == 1) {
        // Ancestors lose the marker until one still has a marked child.
        for (HTREEITEM h = Tree.GetParentItem(h_item); h; h = Tree.GetParentItem(h)) {
            // An ancestor that still has any marked child keeps its marker, and so does everything
            // above it, so the climb ends there.
            const int i_state = Tree.GetStateImage(h);
            if (i_state == 0 || HasMarkedChild(h))
                break;
            if (i_state == 3 || i_state == 4)
                Tree.SetStateImage(h, i_state - 2);
        }
    }
    return TRUE;
}

// ------------------------------------------------------------------- events

void ZelTreeCtrlCore::SelectMultiple(HTREEITEM h_item, UINT u_flags, const CPoint& pt)
{
    // Applies one click under the modifier rules. Shift extends from the anchor, or from the caret
    // when there is none. A click without Ctrl, or any click without multi-selection, selects just
    // the item and makes it the anchor. Ctrl toggles the item while the old caret keeps its flag.
    // bPassSelChanges is cleared meanwhile so SelectCaret's own TVN_SELCHANGED is held back, and a
    // single TVN_SELCHANGED from the old caret to the clicked item is sent at the end.
    HTREEITEM h_old = Tree.GetCaret();
    bPassSelChanges = FALSE;
    if (bMulti && (u_flags & MK_SHIFT)) {
        SelectItems(hAnchor ? hAnchor : h_old, h_item);
    } else if (!bMulti || !(u_flags & MK_CONTROL)) {
        ClearSelection(FALSE);
        SelectCaret(h_item, TVC_BYMOUSE);
        hAnchor = h_item;
    } else {
        // The Ctrl case sends its own TVN_SELCHANGING with the click point and no old item, since
        // SelectCaret runs only when the item is being added.
        ZelNMTreeView nm;
        nm.action = TVC_BYMOUSE;
        nm.itemNew = ItemRecord(h_item);
        nm.ptDrag = pt;
        Tree.Notify(TVN_SELCHANGING, &nm);
        if (!Tree.IsSelected(h_item)) {
            const BOOL b_caret_selected = h_old ? Tree.IsSelected(h_old) : FALSE;
            SelectCaret(h_item, TVC_BYMOUSE);
            if (h_old)
                Tree.SetSelected(h_old, b_caret_selected);
        } else {
            // Toggling an item off does not move the caret.
            Tree.SetSelected(h_item, FALSE);
        }
        // A Ctrl-click sets the anchor only when none exists yet.
        if (!hAnchor)
            hAnchor = h_item;
    }
    bPassSelChanges = TRUE;
    NotifySelChanged(h_old, h_item);
}

// Returns FALSE when the press was handled here and TRUE when it was left alone, as for clicks
// that miss every item.
BOOL ZelTreeCtrlCore::OnLButtonDown(UINT u_flags, const CPoint& pt, HTREEITEM h_hit, UINT u_hitFlags)
{
    const bool b_plain = !(u_flags & (MK_CONTROL | MK_SHIFT));
    // A plain click on the label of the caret while the tree has focus cuts the selection down to
    // that item and starts label editing.
    if (h_hit && b_plain && Tree.HasEditLabels() && (u_hitFlags & TVHT_ONITEMLABEL) && h_hit == Tree.GetCaret()
        && Tree.HasFocus()) {
        ClearSelection(FALSE);
        SelectCaret(h_hit, TVC_BYMOUSE);
        Tree.EditLabel(h_hit);
        return FALSE;
    }
    // A click on the state icon only toggles the check. Selection and focus stay as they are.
    if (h_hit && (u_hitFlags & TVHT_ONITEMSTATEICON)) {
        SetCheck(h_hit, ctToggle);
        return FALSE;
    }
    if (!h_hit || !(u_hitFlags & TVHT_ONITEM))
        return TRUE;
    Tree.TakeFocus();
    // hPressed serves both the drag test in OnMouseMove and the deferred selection in OnLButtonUp.
    hPressed = h_hit;
    // The drag threshold counts from here whatever the press does.
    ptPress = pt;
    if (!Tree.IsSelected(h_hit)) {
        bPendingSelect = FALSE;
        SelectMultiple(h_hit, u_flags, pt);
    } else {
        // Decided when the button goes up, so that dragging a selection
        // of several items keeps it whole.
        bPendingSelect = TRUE;
    }
    return FALSE;
}

// Completes a press on an already selected item that did not become a drag, using the modifier
// keys held at release. Once a drag starts, OnMouseMove clears bPendingSelect and hPressed, so
// this does nothing after a drag.
void ZelTreeCtrlCore::OnLButtonUp(UINT u_flags, const CPoint& pt)
{
    if (bPendingSelect && hPressed)
        SelectMultiple(hPressed, u_flags, pt);
    bPendingSelect = FALSE;
    hPressed = nullptr;
}

// A right press on an unselected item selects it as a left click would. On a selected item the
// whole selection stays. Nothing is deferred to button up.
void ZelTreeCtrlCore::OnRButtonDown(UINT u_flags, const CPoint& pt, HTREEITEM h_hit, UINT u_hitFlags)
{
    if (!h_hit || !(u_hitFlags & TVHT_ONITEM))
        return;
    Tree.TakeFocus();
    hPressed = h_hit;
    ptPress = pt;
    if (!Tree.IsSelected(h_hit))
        SelectMultiple(h_hit, u_flags, pt);
}

void ZelTreeCtrlCore::OnRButtonUp() { hPressed = nullptr; }

// Starts a drag once the pointer leaves the GetDragDistance box around the press point. With a
// distance of 4 by 4, a move from (10,10) to (14,12) stays a click, while (15,12) begins a drag.
// hPressed is cleared first, so one press gives at most one TVN_BEGINDRAG.
void ZelTreeCtrlCore::OnMouseMove(UINT, const CPoint& pt)
{
    if (!hPressed)
        return;
    const CSize distance = Tree.GetDragDistance();
    if (std::abs(pt.x - ptPress.x) <= distance.cx && std::abs(pt.y - ptPress.y) <= distance.cy)
        return;
    bPendingSelect = FALSE;
    ZelNMTreeView nm;
    nm.itemNew = ItemRecord(hPressed);
    nm.ptDrag = pt;
    hPressed = nullptr;
    Tree.Notify(TVN_BEGINDRAG, &nm);
}

// Space toggles the caret's check box when it has one and is consumed either way. Up and Down move
// the selection, Home and End are handled only while there is no caret, and any other key returns
// TRUE.
BOOL ZelTreeCtrlCore::OnKeyDown(UINT u_key, UINT u_modifiers)
{
    HTREEITEM h_caret = Tree.GetCaret();
    if (u_key == VK_SPACE && h_caret) {
        if (Tree.GetStateImage(h_caret) != 0)
            SetCheck(h_caret, ctToggle);
        return FALSE;
    }
    if (u_key != VK_UP && u_key != VK_DOWN && u_key != VK_HOME && u_key != VK_END && u_key != VK_SPACE)
        return TRUE;
    if (!h_caret) {
        // Nothing selected yet, as in a tree the keyboard has just given
        // the focus: the key starts the caret on the first item (End on the
        // last one shown), the row the tree shows as current, as a click
        // there would, so that a page whose controls follow the selection
        // works by keys alone.
        HTREEITEM h_to = Tree.GetRootItem();
        if (u_key == VK_END && h_to) {
            while (HTREEITEM h_sibling = Tree.GetNextSiblingItem(h_to))
                h_to = h_sibling;
            h_to = LastVisibleUnder(h_to);
        }
        ClearSelection(TRUE);
        if (h_to)
            SelectCaret(h_to, TVC_BYKEYBOARD);
        hAnchor = Tree.GetCaret();
        return FALSE;
    }
    if (u_key == VK_HOME || u_key == VK_END)
        return TRUE;
    // Moving past the first or last shown item gives null.
    HTREEITEM h_next = u_key == VK_UP ? PrevVisible(h_caret) : NextVisible(h_caret);
    if (bMulti && (u_modifiers & KM_SHIFT)) {
        // At either end of the shown items Shift plus an arrow does nothing.
        if (!h_next)
            return FALSE;
        const bool b_both = Tree.IsSelected(h_next) && Tree.IsSelected(h_caret);
        SelectCaret(h_next, TVC_BYKEYBOARD);
        // Moving back into the range shrinks it: the old caret was
        // unselected as the caret left it.
        if (!b_both)
            SelectItems(hAnchor ? hAnchor : h_caret, h_next);
        // TVN_KEYDOWN is sent only after the selection has changed, and is followed by
        // TVN_SELCHANGED from the old caret to the new one.
        ZelNMTVKeyDown nm;
        nm.wVKey = static_cast<WORD>(u_key);
        Tree.Notify(TVN_KEYDOWN, &nm);
        NotifySelChanged(h_caret, h_next);
        return FALSE;
    }
    // Without Shift the selection shrinks to the new caret, which also becomes the anchor.
    ClearSelection(TRUE);
    if (h_next)
        SelectCaret(h_next, TVC_BYKEYBOARD);
    hAnchor = Tree.GetCaret();
    return FALSE;
}

// Only a collapse matters. h_end is the first item after h_item's branch in pre-order: the next
// sibling of h_item or of its nearest ancestor that has one. Every item strictly between is
// deselected, including those in sub-branches that were already collapsed.
void ZelTreeCtrlCore::OnItemExpanding(HTREEITEM h_item, BOOL b_collapse)
{
    if (!b_collapse || !h_item)
        return;
    // Nothing hidden stays selected.
    HTREEITEM h_end = nullptr;
    for (HTREEITEM h = h_item; h && !h_end; h = Tree.GetParentItem(h))
        h_end = Tree.GetNextSiblingItem(h);
    for (HTREEITEM h = GetNextItem(h_item); h && h != h_end; h = GetNextItem(h))
        if (Tree.IsSelected(h))
            Tree.SetSelected(h, FALSE);
}

// Each deleted item is passed here so that hAnchor and hPressed never keep its handle. A pending
// selection on it is dropped too.
void ZelTreeCtrlCore::OnItemDeleted(HTREEITEM h_item)
{
    if (hAnchor == h_item)
        hAnchor = nullptr;
    if (hPressed == h_item) {
        hPressed = nullptr;
        bPendingSelect = FALSE;
    }
}

// Repaints the whole tree only when at least two shown items are selected.
void ZelTreeCtrlCore::OnFocusChange()
{
    if (GetSelectedCount() >= 2)
        Tree.RepaintAll();
}
