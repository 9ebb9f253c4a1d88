// The library's lists and painted controls under the desktop's theme (ctest
// runs this program under the light, dark, high-contrast and inverse
// high-contrast themes): read back from the display as painted, every text
// stands at least 4.5:1 against what it is drawn on, a selected row with
// and without the keyboard focus included, and the lines of the timeslot
// grid stand 3:1 against the area they cross, as does its keyboard focus
// on every kind of slot.
#include "framework/ui/WxIds.h"
#include "testsupport/ui/ShownContrast.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "testsupport/ui/XTestDevice.h"
#include "zelkit/controls/ui/ZelControlWindow.h"
#include "zelkit/controls/ui/ZelMonthCalCtrl.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"
#include "zelkit/import/ui/ZelCheckListCtrl.h"
#include "zelkit/import/ui/ZelImportWizard.h"
#include "zelkit/lists/ui/ZelListCtrl.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <wx/frame.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

constexpr int IDC_GRID = 1180;
constexpr int IDC_CAL = 1181;

// Every step waits this long at most for what it set going.
constexpr int kWaitMs = 20000;

// The slots' item data: what the owner shows each as, in the colours the
// program's pages answer with.
enum SlotLook : long {
    kPlain = 1,
    kUnavailable = 2, // red, as the availability pages paint it
    kLocked = 3,      // the dark shadow under the selection's text, as the day grid paints a lock
};

// A slot of the set with key 10, shown as the look says.
ZelRelTimeslot Rel(int i_start, int i_length, SlotLook e_look)
{
    ZelRelTimeslot slot(ZelOleDateTimeSpan(0, 0, i_start, 0), ZelOleDateTimeSpan(0, 0, i_length, 0), 10);
    slot.SetItemData(e_look);
    return slot;
}

COLORREF Sys(wxSystemColour e_colour)
{
    const wxColour c = wxSystemSettings::GetColour(e_colour);
    return ZelRGB(c.Red(), c.Green(), c.Blue());
}

// A window as a user meets it: a box that can take the keys, a report list
// and a check-box list with a selected row each, the timeslot grid with
// selected, plain, locked and unavailable slots, and the month calendar
// with selected days.
class ThemeFrame : public wxFrame {
public:
    ThemeFrame() : wxFrame(nullptr, wxID_ANY, "Theme", wxPoint(20, 20), wxSize(1100, 640))
    {
        pText = new wxTextCtrl(this, wxID_ANY, "Ben Cole");
        pList = new ZelListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 150), LVS_SHOWSELALWAYS);
        pList->SetExtendedListStyle(LVS_EX_FULLROWSELECT);
        pList->InsertColumn(0, "Name", LVCFMT_LEFT, 140);
        pList->InsertColumn(1, "Group", LVCFMT_LEFT, 120);
        pChecks = new ZelCheckListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(300, 150));
        pChecks->InsertColumn(0, "", LVCFMT_LEFT, 30);
        pChecks->InsertColumn(1, "Style", LVCFMT_LEFT, 200);
        pChecks->SetCheckColumn(0);
        const char* a_rows[][2] = {{"Ann Lee", "Choir A"}, {"Ben Cole", "Choir A"}, {"Cy Dunn", "Brass"}};
        for (int i = 0; i < 3; ++i) {
            pList->InsertItem(i, a_rows[i][0], i + 1);
            pList->SetItemText(i, 1, a_rows[i][1]);
            pChecks->InsertItem(i, "1", i + 1);
            pChecks->SetItemText(i, 1, a_rows[i][1]);
        }
        pList->SelectItem(1);
        pChecks->SelectItem(1);

        pGrid = dynamic_cast<ZelTimeslotCtrl*>(ZelCustomCtrl::CreateByClassName(ZLC_TIMESLOT, this, WxId(IDC_GRID)));
        pCal = dynamic_cast<ZelMonthCalCtrl*>(ZelCustomCtrl::CreateByClassName(ZLC_MONTH_CAL, this, WxId(IDC_CAL)));
        auto* p_lists = new wxBoxSizer(wxVERTICAL);
        p_lists->Add(pText, 0, wxEXPAND | wxALL, 4);
        p_lists->Add(pList, 1, wxEXPAND | wxALL, 4);
        p_lists->Add(pChecks, 1, wxEXPAND | wxALL, 4);
        auto* p_sizer = new wxBoxSizer(wxHORIZONTAL);
        p_sizer->Add(p_lists, 0, wxEXPAND);
        p_sizer->Add(pGrid, 1, wxEXPAND | wxALL, 4);
        p_sizer->Add(pCal, 0, wxALL, 4);
        pCal->SetMinSize(wxSize(260, 220));
        SetSizer(p_sizer);

        // The owner colours its slots as the program's pages do.
        Bind(
            wxEVT_ZEL_NOTIFY,
            [this](ZelNotifyEvent& event) {
                auto* p_info = event.GetRecordAs<ZelTimeslotColorNotify>();
                if ((event.GetCode() != ZTSN_SLOTCOLOR && event.GetCode() != ZTSN_SLOTTEXTCOLOR) || p_info == nullptr
                    || p_info->pTimeslot == nullptr)
                    return;
                const bool b_colour = event.GetCode() == ZTSN_SLOTCOLOR;
                if (p_info->pTimeslot->IsSelected() && bOwnerSelection)
                    p_info->crColor = Sys(b_colour ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_HIGHLIGHTTEXT);
                else if (p_info->dwItemData == kUnavailable && b_colour)
                    p_info->crColor = ZelRGB(255, 0, 0);
                else if (p_info->dwItemData == kLocked)
                    p_info->crColor = Sys(b_colour ? wxSYS_COLOUR_3DDKSHADOW : wxSYS_COLOUR_HIGHLIGHTTEXT);
                else
                    return;
                event.Answer();
            },
            WxId(IDC_GRID));
        aKeys.Add(10);
        aKeys.Add(20);
        pGrid->Set24Hour(TRUE);
        pGrid->SetNumDays(2);
        pGrid->SetNumSets(0, 2);
        pGrid->SetNumSets(1, 2);
        ZelRelTimeslotArray a_slots;
        a_slots.Add(Rel(8 * 60 + 15, 45, kPlain));
        a_slots.Add(Rel(9 * 60 + 15, 45, kUnavailable));
        a_slots.Add(Rel(10 * 60 + 15, 45, kLocked));
        pGrid->SetTimeslots(0, a_slots, FALSE, &aKeys);
        pGrid->SetTimeslots(1, a_slots, FALSE, &aKeys);
        pGrid->SetDisplayStart(FALSE, 8, 0);
        pGrid->SetDisplayEnd(TRUE, 11, 0);
        // The first slot of day 1, set 0 selected.
        pGrid->GetGrid().Select(1, 0, 0, FALSE, FALSE);

        ZelArrayWithFind<ZelOleDateTime> a_dates;
        a_dates.Add(ZelOleDateTime(2024, 7, 6, 0, 0, 0));
        a_dates.Add(ZelOleDateTime(2024, 7, 7, 0, 0, 0));
        pCal->GetCal().SetNumSelections(7);
        pCal->GetCal().GotoADate(ZelOleDateTime(2024, 7, 6, 0, 0, 0));
        pCal->GetCal().SetSelectedDates(a_dates);
        Layout();
        Show();
    }

    wxTextCtrl* pText;
    ZelListCtrl* pList;
    ZelCheckListCtrl* pChecks;
    ZelTimeslotCtrl* pGrid;
    ZelMonthCalCtrl* pCal;
    ZelArrayWithFind<long> aKeys;
    // The owner paints the selected slots in the selection's colours, as
    // the rules pages do; without it the grid frames them (Define event).
    bool bOwnerSelection = true;
};

// Gives the window the keyboard focus and waits until it has it.
void Focus(ThemeFrame& frame, wxWindow& window)
{
    frame.Raise();
    ASSERT_TRUE(WaitUntil([&] { return frame.IsActive(); }, kWaitMs)) << "the window takes the keyboard";
    window.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &window; }, kWaitMs)) << "the focus arrives";
    Pump();
}

// The text part of a row's cell, clear of the focus frame around the row.
wxRect TextBox(ZelListCtrl& list, int i_row, int i_left, int i_width)
{
    const wxRect rc_row = list.GetRowRect(i_row);
    return wxRect(rc_row.x + i_left + 3, rc_row.y + 2, i_width - 6, rc_row.height - 4);
}

void ExpectReadable(const wxImage& image, const wxRect& rc, const char* p_what)
{
    const ShownContrast shown = ContrastIn(image, rc);
    EXPECT_GE(shown.dRatio, dZelTextContrast) << p_what << " under " << ThemeName() << ": " << shown.Describe();
}

// Both lists with and without the keyboard focus: the selected row's text
// reads on its selection colour, the others' on the list's background,
// and the selection stands apart from the rows that are not selected.
TEST(ThemeContrastWx, SelectedRowsReadWithAndWithoutTheFocus)
{
    auto* p_frame = new ThemeFrame;
    ThemeFrame& frame = *p_frame;
    struct ListCase {
        const char* pWhat;
        ZelListCtrl* pList;
        int iLeft;
        int iWidth;
    };
    const ListCase a_lists[] = {
        {"the report list", frame.pList, 0, 140},
        {"the check-box list", frame.pChecks, 30, 200},
    };
    for (const ListCase& list : a_lists) {
        for (const bool b_focused : {true, false}) {
            SCOPED_TRACE(std::string(list.pWhat) + (b_focused ? " with the focus" : " without the focus"));
            ASSERT_NO_FATAL_FAILURE(Focus(frame, b_focused ? static_cast<wxWindow&>(*list.pList) : *frame.pText));
            ShowAWhile(b_focused ? "lists focused" : "lists not focused");
            const wxImage image = Painted(*list.pList);
            ASSERT_TRUE(image.IsOk());
            const wxRect rc_selected = TextBox(*list.pList, 1, list.iLeft, list.iWidth);
            const wxRect rc_plain = TextBox(*list.pList, 0, list.iLeft, list.iWidth);
            ExpectReadable(image, rc_selected, "the selected row");
            ExpectReadable(image, rc_plain, "a row not selected");
            // By its hue or its lightness: a high-contrast theme's own
            // selection may be as dark as its window, but blue.
            const COLORREF c_selected = ContrastIn(image, rc_selected).cBack;
            const COLORREF c_plain = ContrastIn(image, rc_plain).cBack;
            const auto d = [](int a, int b) { return (a - b) * (a - b); };
            const int i_distance = d(ZelGetRValue(c_selected), ZelGetRValue(c_plain))
                                   + d(ZelGetGValue(c_selected), ZelGetGValue(c_plain))
                                   + d(ZelGetBValue(c_selected), ZelGetBValue(c_plain));
            EXPECT_GE(i_distance, 60 * 60) << "the selection shows: " << ShownContrast::Hex(c_selected) << " beside "
                                           << ShownContrast::Hex(c_plain);
        }
    }
    p_frame->Destroy();
    Pump();
}

// The grid: each slot's times read on it, in the colour its owner gives it
// (selected, plain, unavailable, locked); the dividers between the days and
// the venues and the selection's frame show.
TEST(ThemeContrastWx, TimeslotGridTextReadsAndItsLinesShow)
{
    auto* p_frame = new ThemeFrame;
    ThemeFrame& frame = *p_frame;
    ZelTimeslotCtrl& grid = *frame.pGrid;
    ZelTimeslotGrid& core = grid.GetGrid();
    ASSERT_NO_FATAL_FAILURE(Focus(frame, *frame.pText));
    ShowAWhile("grid");
    const wxImage image = Painted(grid);
    ASSERT_TRUE(image.IsOk());
    struct SlotCase {
        const char* pWhat;
        int iDay;
        int iSlot;
    };
    const SlotCase a_slots[] = {
        {"a plain slot", 0, 0},
        {"an unavailable slot", 0, 1},
        {"a locked slot", 0, 2},
        {"a selected slot", 1, 0},
    };
    for (const SlotCase& c : a_slots) {
        SCOPED_TRACE(c.pWhat);
        CRect rc;
        core.GetSlotRect(c.iDay, 0, c.iSlot, rc);
        ASSERT_GE(rc.Height(), ZelTimeslotGrid::nMinShapeHeight);
        // The start time's box, within the slot's raised edge.
        const wxRect rc_top(rc.left + 3, rc.top + 3, rc.Width() - 6, rc.Height() / 4 - 6);
        ASSERT_TRUE(wxRect(image.GetSize()).Contains(rc_top)) << "the slot shows whole";
        ExpectReadable(image, rc_top, c.pWhat);
    }

    // A divider: the vertical line between day 0's two sets, below the
    // headers, against the area beside it.
    CRect rc_set;
    ASSERT_TRUE(core.SetToRect(0, 0, rc_set));
    CRect rc_free;
    core.GetSlotRect(0, 0, 0, rc_free);
    const int y = rc_free.bottom + 6; // below the first slot: the empty area
    const int x_line = rc_set.right;
    const COLORREF c_line = PixelAt(image, x_line, y);
    const COLORREF c_area = PixelAt(image, x_line - 4, y);
    EXPECT_GE(ZelContrastRatio(c_line, c_area), dZelLineContrast)
        << "the divider under " << ThemeName() << ": " << ShownContrast::Hex(c_line) << " on "
        << ShownContrast::Hex(c_area);

    // The selection's frame against the slot it frames, where the grid
    // shows the selection itself (Define event's timeslots): on the left of
    // the slot's top part, its frame beside its colour.
    frame.bOwnerSelection = false;
    core.UnselectAll();
    core.Select(0, 0, 0, FALSE, FALSE);
    const wxImage framed = Painted(grid);
    CRect rc_sel;
    core.GetSlotRect(0, 0, 0, rc_sel);
    const ShownContrast frame_shown =
        ContrastIn(framed, wxRect(rc_sel.left, rc_sel.top + 4, 10, rc_sel.Height() / 4 - 6));
    EXPECT_EQ(frame_shown.cBack, ContrastIn(image, wxRect(rc_sel.left + 3, rc_sel.top + 3, 10, 4)).cBack)
        << "measured against the slot's colour";
    EXPECT_GE(frame_shown.dRatio, dZelLineContrast) << "the selection's frame under " << ThemeName() << ": "
                                                     << frame_shown.Describe();
    p_frame->Destroy();
    Pump();
}

// The grid's keyboard focus, moved from slot to slot by the arrow keys,
// shows on each kind of slot (plain, unavailable, locked, selected): what
// painting the focus changes in the slot stands 3:1 against what was drawn
// there before. The desktop's own focus frame did not show on a locked
// slot, so an arrow key that moved the focus there seemed to do nothing.
TEST(ThemeContrastWx, TheKeyboardsFocusShowsOnEveryKindOfSlot)
{
    if (!HasWindowManager())
        GTEST_SKIP() << "the keys go to the active window only under a window manager";
    ASSERT_TRUE(xtest::Device().IsAvailable()) << "the X test extension answers";
    auto* p_frame = new ThemeFrame;
    ThemeFrame& frame = *p_frame;
    ZelTimeslotCtrl& grid = *frame.pGrid;
    ZelTimeslotGrid& core = grid.GetGrid();
    // Read only, as the timetable's day grid is: the arrows move the focus
    // and leave the selected slot where it is.
    grid.SetReadOnly(TRUE);
    ASSERT_NO_FATAL_FAILURE(Focus(frame, grid));
    struct Slot {
        int iDay = -1, iSet = -1, iSlot = -1;
        bool operator==(const Slot&) const = default;
    };
    const auto f_focus = [&] {
        Slot at;
        if (!core.FindFocus(at.iDay, at.iSet, at.iSlot))
            return Slot{};
        return at;
    };
    // An arrow key, and the focus somewhere once it has been taken.
    const auto f_tap = [&](unsigned long u_key) {
        const Slot before = f_focus();
        xtest::Device().Tap(u_key);
        ASSERT_TRUE(WaitUntil([&] { return !(f_focus() == before); }, kWaitMs)) << "the arrow moves the focus";
    };
    constexpr unsigned long XK_Left = 0xff51, XK_Up = 0xff52, XK_Right = 0xff53, XK_Down = 0xff54;
    // The columns with slots are each day's first; Left and Right go from
    // one to the other, Up and Down along one.
    const auto f_go = [&](const Slot& to) {
        if (f_focus() == Slot{}) {
            ASSERT_NO_FATAL_FAILURE(f_tap(XK_Down));
        }
        for (int n = 0; n < 10 && !(f_focus() == to); ++n) {
            const Slot at = f_focus();
            const unsigned long u_key = at.iDay != to.iDay ? (at.iDay < to.iDay ? XK_Right : XK_Left)
                                                           : (at.iSlot < to.iSlot ? XK_Down : XK_Up);
            ASSERT_NO_FATAL_FAILURE(f_tap(u_key));
        }
        ASSERT_TRUE(f_focus() == to) << "the focus reaches the slot";
    };
    const struct Case {
        const char* pWhat;
        Slot slot;
        Slot away;
    } a_cases[] = {
        {"a plain slot", {0, 0, 0}, {0, 0, 1}},
        {"an unavailable slot", {0, 0, 1}, {0, 0, 2}},
        {"a locked slot", {0, 0, 2}, {0, 0, 1}},
        {"a selected slot", {1, 0, 0}, {1, 0, 1}},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        ASSERT_NO_FATAL_FAILURE(f_go(c.away));
        const wxImage without = Painted(grid);
        ASSERT_NO_FATAL_FAILURE(f_go(c.slot));
        ShowAWhile("focus");
        const wxImage with = Painted(grid);
        ASSERT_TRUE(without.IsOk() && with.IsOk() && without.GetSize() == with.GetSize());
        CRect rc;
        core.GetSlotRect(c.slot.iDay, c.slot.iSet, c.slot.iSlot, rc);
        const wxRect rc_slot = wxRect(rc.left, rc.top, rc.Width(), rc.Height()).Intersect(wxRect(with.GetSize()));
        ASSERT_FALSE(rc_slot.IsEmpty()) << "the slot is in view";
        double d_best = 1.0;
        COLORREF c_drawn = 0, c_under = 0;
        for (int y = rc_slot.GetTop(); y <= rc_slot.GetBottom(); ++y)
            for (int x = rc_slot.GetLeft(); x <= rc_slot.GetRight(); ++x) {
                const COLORREF c_with = PixelAt(with, x, y), c_without = PixelAt(without, x, y);
                if (const double d = ZelContrastRatio(c_with, c_without); d > d_best) {
                    d_best = d;
                    c_drawn = c_with;
                    c_under = c_without;
                }
            }
        EXPECT_GE(d_best, dZelLineContrast) << "the focus under " << ThemeName() << ": "
                                            << ShownContrast::Hex(c_drawn) << " on " << ShownContrast::Hex(c_under);
    }
    p_frame->Destroy();
    Pump();
}

// The month calendar: the selected days' numbers on their ball, the days
// of other months, the day names and the month's title.
TEST(ThemeContrastWx, MonthCalendarTextReads)
{
    auto* p_frame = new ThemeFrame;
    ThemeFrame& frame = *p_frame;
    ZelMonthCalCtrl& cal_ctrl = *frame.pCal;
    for (const bool b_focused : {true, false}) {
        SCOPED_TRACE(b_focused ? "with the focus" : "without the focus");
        ASSERT_NO_FATAL_FAILURE(Focus(frame, b_focused ? static_cast<wxWindow&>(cal_ctrl) : *frame.pText));
        ShowAWhile("calendar");
        const wxImage image = Painted(cal_ctrl);
        ASSERT_TRUE(image.IsOk());
        const ZelMonthCal& cal = cal_ctrl.GetCal();
        const auto inner = [](const CRect& rc) {
            // The middle of a day's cell, inside the selection's ball.
            return wxRect(rc.left + rc.Width() / 4, rc.top + rc.Height() / 5, rc.Width() / 2, rc.Height() * 3 / 5);
        };
        ExpectReadable(image, inner(cal.FindDate(ZelOleDateTime(2024, 7, 6, 0, 0, 0))), "a selected day");
        ExpectReadable(image, inner(cal.FindDate(ZelOleDateTime(2024, 7, 10, 0, 0, 0))), "a day of the month");
        ExpectReadable(image, inner(cal.FindDate(ZelOleDateTime(2024, 6, 30, 0, 0, 0))), "a day of June");
        const CRect& rc_title = cal.GetTitleRect();
        const CRect& rc_month = cal.GetMonthTextRect();
        ExpectReadable(image, wxRect(rc_month.left, rc_title.top + 1, rc_month.Width(), rc_title.Height() - 2),
                       "the month's title");
        const CRect rc_days = cal.GetDaysRect();
        ExpectReadable(image,
                       wxRect(rc_days.left, rc_title.bottom + 1, rc_days.Width(), rc_days.top - rc_title.bottom - 3),
                       "the day names");
    }
    p_frame->Destroy();
    Pump();
}

// The import wizard's preview of the file: the lines' numbers on their
// raised cells, the lines' text, and the column breaks the user moves.
TEST(ThemeContrastWx, ImportPreviewReadsAndItsBreaksShow)
{
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "Preview", wxPoint(20, 20), wxSize(500, 300));
    auto* p_preview = new ZelImportPreview(p_frame, wxID_ANY);
    auto* p_sizer = new wxBoxSizer(wxVERTICAL);
    p_sizer->Add(p_preview, 1, wxEXPAND);
    p_frame->SetSizer(p_sizer);
    p_preview->SetLines({{1, "Name      Town      Group"}, {2, "Ben Cole  Oslo      Choir A"}});
    p_preview->SetBreaks({10, 20}, true);
    p_frame->Show();
    p_frame->Layout();
    ShowAWhile("preview");
    const wxImage image = Painted(*p_preview);
    ASSERT_TRUE(image.IsOk());
    const int i_line = p_preview->GetLineHeight();
    const int i_char = p_preview->GetCharWidth();
    // "2 " in its cell, inside the cell's raised edge.
    ExpectReadable(image, wxRect(2, i_line + 2, 2 * i_char - 4, i_line - 4), "a line's number");
    const int x_text = 2 * i_char + i_char / 2;
    ExpectReadable(image, wxRect(x_text, i_line + 2, 8 * i_char, i_line - 4), "a line's text");
    const int x_break = p_preview->BreakX(10);
    const COLORREF c_break = PixelAt(image, x_break, i_line / 2);
    const COLORREF c_beside = PixelAt(image, x_break - i_char / 2, i_line + i_line / 2);
    EXPECT_GE(ZelContrastRatio(c_break, c_beside), dZelLineContrast)
        << "a column break under " << ThemeName() << ": " << ShownContrast::Hex(c_break) << " on "
        << ShownContrast::Hex(c_beside);
    p_frame->Destroy();
    Pump();
}

} // namespace
