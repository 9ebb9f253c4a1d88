// The current cell of an in-place editing list, read back from the display
// as painted under the light, dark and both high-contrast themes (ctest
// runs this program under each), in the program under a window manager:
// the keys' current cell is framed, the frame moves with Left and Right,
// and it stands at least 3:1 against what the cell shows without it.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/ShownContrast.h"
#include "zelkit/windows/ZelColour.h"

#include <algorithm>
#include <string>
#include <vector>
#include <gtest/gtest.h>

using namespace programrun;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

constexpr int kOwnCol = 2;
constexpr int kActionCol = 3;

int ColumnLeft(ZelListCtrl& list, int i_row, int i_col)
{
    int i_left = list.GetRowRect(i_row).x;
    std::vector<int> v_order;
    list.GetColumnOrderArray(v_order);
    for (int i : v_order) {
        if (i == i_col)
            break;
        i_left += list.GetColumnWidth(i);
    }
    return i_left;
}

// The least contrast, down the cell's left edge (its two outer pixel
// columns, clear of the row's top and bottom lines), between the cell
// framed and the cell as it shows unframed.
double LeastEdgeContrast(const wxImage& framed, const wxImage& plain, ZelListCtrl& list, int i_row, int i_col)
{
    const wxRect rc_row = list.GetRowRect(i_row);
    const int i_left = ColumnLeft(list, i_row, i_col);
    double d_least = 100.0;
    for (int x = i_left; x < i_left + 2; ++x)
        for (int y = rc_row.y + 3; y < rc_row.GetBottom() - 2; ++y)
            d_least = std::min(d_least, ZelContrastRatio(PixelAt(framed, x, y), PixelAt(plain, x, y)));
    return d_least;
}

using EditListFrameWxTest = SchoolProgramTest;

// Alt+R, Home: the rule's own cell is framed; Right: the action's cell is,
// and the own cell no longer.
TEST_F(EditListFrameWxTest, TheCurrentCellIsFramedAndTheFrameFollowsTheKeys)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [](SchedulingRulesPSheet& sheet) {
            EditListCtrl& list = sheet.GetVenuePage().GetList();
            PressKey('r', wxMOD_ALT);
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }, kWaitMs)) << "Alt+R, the list";
            PressKey(WXK_HOME);
            ASSERT_TRUE(WaitUntil([&] { return list.GetFocusItemIndex() == 0; }, kWaitMs));
            ASSERT_EQ(list.GetCurrentColumn(), kOwnCol);
            const wxImage on_own = Painted(list);
            ASSERT_TRUE(on_own.IsOk());
            PressKey(WXK_RIGHT);
            ASSERT_TRUE(WaitUntil([&] { return list.GetCurrentColumn() == kActionCol; }, kWaitMs)) << "Right";
            const wxImage on_action = Painted(list);
            ASSERT_TRUE(on_action.IsOk());
            ASSERT_EQ(on_own.GetSize(), on_action.GetSize());
            EXPECT_GE(LeastEdgeContrast(on_own, on_action, list, 0, kOwnCol), dZelLineContrast)
                << "the own cell framed, then not, under " << ThemeName();
            EXPECT_GE(LeastEdgeContrast(on_action, on_own, list, 0, kActionCol), dZelLineContrast)
                << "the action's cell framed, then not, under " << ThemeName();
            PressInLoop(sheet, wxID_CANCEL);
        });
}

} // namespace
