/*
 * Rules for editing list cells in place: which columns may be edited and with what checks, how the
 * edit moves between editable columns in their shown order, whether an ended edit's trimmed text
 * is stored or refused, and where the edit box or drop-down list goes in the list's client area.
 * The registered columns are the only state; the other functions work from what they are given.
 */
#include "zelkit/import/ZelEditList.h"

#include "zelkit/lists/ZelListModel.h"
#include "zelkit/base/ZelStringArray.h"

#include <algorithm>

// Registering a column again replaces its rules where they are, so each column is held once and
// keeps its first position.
void ZelEditListRules::AddEditColumn(int i_col, EditType e_type, int b_unique, int b_allowEmpty)
{
    const EditColumn col{i_col, e_type, b_unique ? TRUE : FALSE, b_allowEmpty ? TRUE : FALSE};
    for (EditColumn& held : vColumns)
        if (held.iColumn == i_col) {
            held = col;
            return;
        }
    vColumns.push_back(col);
}

const ZelEditListRules::EditColumn* ZelEditListRules::FindColumn(int i_col) const
{
    // A negative column asks for the first registered column, which CurrentColumn falls back to.
    if (i_col < 0)
        return vColumns.empty() ? nullptr : &vColumns.front();
    for (const EditColumn& col : vColumns)
        if (col.iColumn == i_col)
            return &col;
    return nullptr;
}

int ZelEditListRules::CurrentColumn(int i_chosen) const
{
    if (i_chosen >= 0 && FindColumn(i_chosen) != nullptr)
        return i_chosen;
    const EditColumn* p_first = FindColumn(-1);
    return p_first != nullptr ? p_first->iColumn : -1;
}

int ZelEditListRules::NextEditColumn(const std::vector<int>& v_order, int i_from, int i_step,
                                     const std::function<bool(int)>& f_opens) const
{
    const int n_shown = static_cast<int>(v_order.size());
    const auto it_from = std::find(v_order.begin(), v_order.end(), i_from);
    // When i_from is not a shown column, the walk starts just outside the end it leaves from. For
    // example, with order {3,0,2}, i_from 5 and step 1, i_at is -1, so index 0 (column 3) is tried
    // first.
    int i_at = it_from != v_order.end() ? static_cast<int>(it_from - v_order.begin()) : (i_step > 0 ? -1 : n_shown);
    const int i_dir = i_step > 0 ? 1 : -1;
    for (i_at += i_dir; i_at >= 0 && i_at < n_shown; i_at += i_dir) {
        const int i_col = v_order[static_cast<std::size_t>(i_at)];
        // The column must have rules and, when f_opens is given, must accept opening. There is no
        // wrap: -1 when none lies that way.
        if (FindColumn(i_col) != nullptr && (!f_opens || f_opens(i_col)))
            return i_col;
    }
    return -1;
}

std::string ZelEditListRules::Trim(const std::string& s_text)
{
    std::size_t i_begin = 0;
    std::size_t i_end = s_text.size();
    while (i_begin < i_end && ZelStringArray::isspace(s_text[i_begin]))
        ++i_begin;
    while (i_end > i_begin && ZelStringArray::isspace(s_text[i_end - 1]))
        --i_end;
    return s_text.substr(i_begin, i_end - i_begin);
}

ZelEditListRules::EndResult ZelEditListRules::DecideEnd(const std::string& s_raw, bool b_cancelled,
                                                        const EditColumn& col, int i_usedRow)
{
    EndResult result;
    result.sValue = Trim(s_raw);
    // A cancelled edit stores nothing and reports no error, though the trimmed text is still
    // returned.
    if (b_cancelled)
        return result;
    // A used value on a unique column is refused before emptiness is checked.
    if (col.bUnique && i_usedRow >= 0)
        result.uError = IDS_VALUE_USED;
    else if (col.bAllowEmpty || !result.sValue.empty())
        result.bStore = true;
    else
        result.uError = IDS_VALUE_EMPTY;
    return result;
}

int ZelEditListRules::Find(const ZelListModel& list, int i_col, const std::string& s_text, int i_skip)
{
    // Walking down from the last row yields the highest matching row other than i_skip.
    for (int i = list.GetItemCount() - 1; i >= 0; --i)
        if (i != i_skip && list.GetItemText(i, i_col) == s_text)
            return i;
    return -1;
}

ZelRect ZelEditListRules::CellRect(const ZelListModel& list, const ZelRect& rc_row, int i_col, int i_clientRight)
{
    ZelRect rc = rc_row;
    for (int c = 0; c < i_col; ++c)
        rc.left += list.GetColumnWidth(c);
    rc.right = std::min<LONG>(i_clientRight, rc.left + list.GetColumnWidth(i_col));
    return rc;
}

ZelRect ZelEditListRules::EditBoxRect(const ZelRect& rc_cell, int i_clientBottom)
{
    ZelRect rc = rc_cell;
    // Two pixels above and below the cell, kept within 0 and i_clientBottom.
    rc.top = std::max<LONG>(0, rc.top - 2);
    rc.bottom = std::min<LONG>(i_clientBottom, rc.bottom + 2);
    return rc;
}

ZelRect ZelEditListRules::ListBoxRect(const ZelRect& rc_cell, int i_clientTop, int i_clientBottom, bool& b_upward)
{
    // The list takes half the client height, opening down from the cell's top when that fits, else
    // up to the cell's bottom. For example, with a client of 0 to 200 and a cell top of 150,
    // 150+100 exceeds 200, so it opens upward.
    const LONG i_height = (i_clientBottom - i_clientTop) / 2;
    ZelRect rc = rc_cell;
    b_upward = rc_cell.top + i_height > i_clientBottom;
    if (!b_upward) {
        rc.bottom = rc_cell.top + i_height;
    } else {
        rc.bottom = rc_cell.bottom;
        rc.top = std::max<LONG>(i_clientTop, rc_cell.bottom - i_height);
    }
    return rc;
}

ZelRect ZelEditListRules::FitListBox(const ZelRect& rc_box, bool b_upward, int i_widest, int i_scrollWidth,
                                     int i_clientWidth, int i_entriesHeight)
{
    ZelRect rc = rc_box;
    const LONG i_width = i_widest + i_scrollWidth;
    if (rc.left + i_width > i_clientWidth)
        rc.left = std::max<LONG>(0, i_clientWidth - i_width);
    rc.right = std::min<LONG>(i_clientWidth, rc.left + i_width);
    // Shorter entries shrink the box toward its anchored edge: its bottom when upward, its top
    // otherwise.
    if (i_entriesHeight < rc.Height()) {
        if (b_upward)
            rc.top = rc.bottom - i_entriesHeight;
        else
            rc.bottom = rc.top + i_entriesHeight;
    }
    return rc;
}
