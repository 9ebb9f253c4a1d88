// The in-place editing list without its window: the edit columns, the
// rules an ended edit is taken by, and where the editor goes.
#include "zelkit/import/ZelEditList.h"
#include "zelkit/lists/ZelListModel.h"

#include <functional>
#include <vector>
#include <gtest/gtest.h>

namespace {

using Rules = ZelEditListRules;

// Adding a second entry for column 2 replaces the first in place rather than appending. The count
// stays 2, the entry keeps its first position for FindColumn(-1), and it carries the later type.
// The last argument, 1, shows up as bAllowEmpty.
TEST(EditListRules, EditColumnsAreReplacedOrAppended)
{
    Rules rules;
    EXPECT_EQ(rules.FindColumn(-1), nullptr);
    rules.AddEditColumn(2, Rules::editListBox, 0, 0);
    rules.AddEditColumn(0, Rules::editBox, 1, 0);
    rules.AddEditColumn(2, Rules::editAsk, 0, 1);
    EXPECT_EQ(rules.GetEditColumnCount(), 2);
    ASSERT_NE(rules.FindColumn(-1), nullptr);
    EXPECT_EQ(rules.FindColumn(-1)->iColumn, 2) << "-1 is the first added";
    EXPECT_EQ(rules.FindColumn(2)->eType, Rules::editAsk);
    EXPECT_TRUE(rules.FindColumn(2)->bAllowEmpty);
    EXPECT_EQ(rules.FindColumn(1), nullptr);
}

TEST(EditListRules, AnEndedEditIsTrimmedCheckedOrRefused)
{
    struct Case {
        const char* p_name;
        const char* p_raw;
        bool b_cancelled;
        BOOL b_unique, b_allowEmpty;
        int i_usedRow;
        const char* p_value;
        bool b_store;
        UINT u_error;
    };
    // Cancelling overrides every check: the value is still trimmed but not stored, even when it is
    // used in another row of a unique column or is empty. Whitespace-only text trims to an empty
    // value, which is refused unless the column allows empty.
    const Case a_cases[] = {
        {"trimmed", "  Hall A \t", false, FALSE, FALSE, -1, "Hall A", true, 0},
        {"cancelled stores nothing", "Hall A", true, TRUE, FALSE, 3, "Hall A", false, 0},
        {"used in another row", "Hall A", false, TRUE, FALSE, 3, "Hall A", false, Rules::IDS_VALUE_USED},
        {"used elsewhere, not unique", "Hall A", false, FALSE, FALSE, 3, "Hall A", true, 0},
        {"empty refused", "   ", false, FALSE, FALSE, -1, "", false, Rules::IDS_VALUE_EMPTY},
        {"empty allowed", "", false, FALSE, TRUE, -1, "", true, 0},
        {"cancelled empty", "", true, FALSE, FALSE, -1, "", false, 0},
    };
    for (const Case& c : a_cases) {
        Rules::EditColumn col;
        col.bUnique = c.b_unique;
        col.bAllowEmpty = c.b_allowEmpty;
        // i_usedRow is the row that already holds the value, or -1 for none. A used row only
        // refuses the value when the column is unique.
        const Rules::EndResult result = Rules::DecideEnd(c.p_raw, c.b_cancelled, col, c.i_usedRow);
        EXPECT_EQ(result.sValue, c.p_value) << c.p_name;
        EXPECT_EQ(result.bStore, c.b_store) << c.p_name;
        EXPECT_EQ(result.uError, c.u_error) << c.p_name;
    }
}

TEST(EditListRules, FindSkipsTheEditedRowAndTakesTheHighest)
{
    ZelListModel list;
    list.InsertColumn(0, "Name");
    for (const char* p : {"Hall A", "Hall B", "Hall A", "hall a"})
        list.InsertItem(list.GetItemCount(), p, 0);
    // The rows are 0 "Hall A", 1 "Hall B", 2 "Hall A" and 3 "hall a". With no row skipped the
    // highest match, row 2, wins. Skipping row 2 leaves row 0, and skipping row 1 leaves no other
    // "Hall B".
    EXPECT_EQ(Rules::Find(list, 0, "Hall A", -1), 2);
    EXPECT_EQ(Rules::Find(list, 0, "Hall A", 2), 0) << "the row's own value does not count";
    EXPECT_EQ(Rules::Find(list, 0, "Hall B", 1), -1);
    EXPECT_EQ(Rules::Find(list, 0, "HALL A", -1), -1) << "case-sensitive";
}

TEST(EditListRules, TheEditorGoesOverTheCell)
{
    ZelListModel list;
    list.InsertColumn(0, "A", LVCFMT_LEFT, 50);
    list.InsertColumn(1, "B", LVCFMT_LEFT, 70);
    list.InsertColumn(2, "C", LVCFMT_LEFT, 200);
    const ZelRect rc_row{-10, 40, 310, 57};
    // The row starts at -10, scrolled left. Column 1 starts after column 0's 50 pixels, at 40, and
    // is 70 wide, ending at 110. Column 2 would end at 310, but the client is only 300 wide.
    EXPECT_EQ(Rules::CellRect(list, rc_row, 1, 300), (ZelRect{40, 40, 110, 57}));
    EXPECT_EQ(Rules::CellRect(list, rc_row, 2, 300), (ZelRect{110, 40, 300, 57})) << "cut at the client's right";

    // The edit box grows 2 pixels above and below the cell, 40 to 38 and 57 to 59, while that
    // stays within the client height of 200. Otherwise it is clamped: 1 - 2 gives 0, and 18 + 2
    // gives 19.
    EXPECT_EQ(Rules::EditBoxRect(ZelRect{40, 40, 110, 57}, 200), (ZelRect{40, 38, 110, 59}));
    EXPECT_EQ(Rules::EditBoxRect(ZelRect{40, 1, 110, 18}, 19), (ZelRect{40, 0, 110, 19})) << "kept in the client";

    bool b_upward = true;
    // The list box is 100 high and, downward, runs from the cell's top, 40 to 140. For a cell at
    // 160 it would end at 260, past the client height of 200. So it ends at the cell's bottom
    // instead, 177 - 100 = 77, and b_upward reports that.
    EXPECT_EQ(Rules::ListBoxRect(ZelRect{40, 40, 110, 57}, 0, 200, b_upward), (ZelRect{40, 40, 110, 140}));
    EXPECT_FALSE(b_upward);
    EXPECT_EQ(Rules::ListBoxRect(ZelRect{40, 160, 110, 177}, 0, 200, b_upward), (ZelRect{40, 77, 110, 177}));
    EXPECT_TRUE(b_upward) << "a cell near the bottom opens upward";

    // Fitted to three entries of 15 pixels, 90 wide with a 16-pixel bar.
    EXPECT_EQ(Rules::FitListBox(ZelRect{40, 40, 110, 140}, false, 74, 16, 300, 45), (ZelRect{40, 40, 130, 85}));
    // Opened upward, the fitted box keeps its bottom at 177 and takes 45 pixels above it, to 132.
    // Its width is 74 + 16 = 90, so it spans 40 to 130.
    EXPECT_EQ(Rules::FitListBox(ZelRect{40, 77, 110, 177}, true, 74, 16, 300, 45), (ZelRect{40, 132, 130, 177}));
    // A left of 250 plus a width of 90 would pass the client's 300, so the box moves to 210. The
    // wanted 500 is more than the 100 the box has, so it keeps 100.
    EXPECT_EQ(Rules::FitListBox(ZelRect{250, 40, 300, 140}, false, 74, 16, 300, 500), (ZelRect{210, 40, 300, 140}))
        << "moved left to stay inside, never taller";
    // 400 + 16 is wider than the 300-pixel client, so the box spans the whole width, 0 to 300.
    EXPECT_EQ(Rules::FitListBox(ZelRect{10, 40, 60, 140}, false, 400, 16, 300, 45), (ZelRect{0, 40, 300, 85}))
        << "not past the left edge";
}

// The cell the keys are on, and the one Left, Right, Tab and Shift+Tab go
// to: the rules lists' shape (No., Enable, Venue, Action, Value,
// Timeslots; Venue, Action and Value edit in place), their columns shown
// in another order, and a cell that opens no editor for its row.
TEST(EditListRules, TheKeysGoFromEditCellToEditCellAsTheColumnsShow)
{
    // With no edit columns there is no cell for the keys to be on or go to.
    Rules rules;
    EXPECT_EQ(rules.CurrentColumn(-1), -1) << "no edit columns, no cell";
    EXPECT_EQ(rules.NextEditColumn({0, 1, 2}, 0, 1, nullptr), -1);
    rules.AddEditColumn(2, Rules::editListBox, 0, 0);
    rules.AddEditColumn(3, Rules::editListBox, 0, 0);
    rules.AddEditColumn(4, Rules::editAsk, 0, 1);
    EXPECT_EQ(rules.CurrentColumn(-1), 2) << "at first the first edit column";
    EXPECT_EQ(rules.CurrentColumn(4), 4);
    EXPECT_EQ(rules.CurrentColumn(5), 2) << "a column that edits nothing is no cell for the keys";

    const std::vector<int> v_shown{0, 1, 2, 3, 4, 5};
    // v_moved lists the columns in shown order, so on screen they run 0, 4, 1, 2, 5, 3 and the
    // edit columns are met as 4, 2, 3.
    const std::vector<int> v_moved{0, 4, 1, 2, 5, 3};
    const auto f_all = [](int) { return true; };
    // For the row this predicate stands for, column 4 opens no editor, so moving skips it.
    const auto f_noValue = [](int i_col) { return i_col != 4; };
    struct Case {
        const char* p_name;
        const std::vector<int>* pOrder;
        int iFrom;
        int iStep;
        bool bValueOpens;
        int iTo;
    };
    // A plain column or -1 is still a starting point. Rightward from column 0 the keys reach the
    // next edit column, 2; from -1 they reach the first or last edit column by direction. Stepping
    // past the end gives -1 rather than wrapping. With column 4 closed, right from 3 finds nothing
    // and left from -1 lands on 3.
    const Case a_cases[] = {
        {"right from the first", &v_shown, 2, 1, true, 3},
        {"right to the last", &v_shown, 3, 1, true, 4},
        {"right from the last: none", &v_shown, 4, 1, true, -1},
        {"left from the last", &v_shown, 4, -1, true, 3},
        {"left from the first: none", &v_shown, 2, -1, true, -1},
        {"right from a plain column", &v_shown, 0, 1, true, 2},
        {"left from the plain last column", &v_shown, 5, -1, true, 4},
        {"from no column rightward: the first", &v_shown, -1, 1, true, 2},
        {"from no column leftward: the last", &v_shown, -1, -1, true, 4},
        {"over a cell that opens nothing", &v_shown, 3, 1, false, -1},
        {"back over it", &v_shown, -1, -1, false, 3},
        {"as shown, not by index: right", &v_moved, 4, 1, true, 2},
        {"as shown, not by index: left", &v_moved, 2, -1, true, 4},
        {"as shown, the last shown", &v_moved, 2, 1, true, 3},
        {"as shown, from the last shown", &v_moved, 3, 1, true, -1},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.p_name);
        // The two lambdas have different types, so both are wrapped in std::function to pick one
        // per case.
        const std::function<bool(int)> f_opens = c.bValueOpens ? std::function<bool(int)>(f_all) : f_noValue;
        EXPECT_EQ(rules.NextEditColumn(*c.pOrder, c.iFrom, c.iStep, f_opens), c.iTo);
    }
}

} // namespace
