// The month calendar without a window: the first week shown, the rules of
// selection with their notifications and beeps, the keys, the arrows'
// repeat schedule, the year editor's text, the day kept within a month,
// hit tests and what a paint draws (the day names the user's locale's
// short forms).
#include "TimeslotFakes.h"
#include "testsupport/UserLocale.h"
#include "zelkit/datetime/ZelLocaleDates.h"
#include "zelkit/controls/ZelLocale.h"
#include "zelkit/controls/ZelMonthCal.h"
#include "zelkit/windows/ZelNotifyCodes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using DT = ZelOleDateTime;

// Records each filled ellipse as an "ellipse" op with its colour, so a paint test can find the
// selection balls by kind and check their rectangles and colour.
class CalPort : public FakeDrawPort {
public:
    void FillEllipse(const CRect& rc, COLORREF c) override
    {
        FakeDrawOp op{"ellipse", rc};
        op.cColor = c;
        Ops.push_back(op);
    }
};

// One object serves as all four ports the calendar is given (host, metrics, timer and beep). Every
// call is only recorded in the public fields below for the tests to read. Timers are logged as
// "id:period" or "id:off" strings. The tick count is whatever dwNow holds, so time moves only when
// a test advances it, and repeat schedules are exact.
class CalHost : public IZelMonthCalHost, public IZelMetricsPort, public IZelTimerPort, public IZelBeepPort {
public:
    // The fixed 200 by 160 client area is what produces the layout in the fixture comment: columns
    // 27 wide from x 4, rows 16 high from y 40.
    CRect GetClientArea() const override { return CRect(0, 0, 200, 160); }
    void Invalidate(const CRect*, BOOL) override { ++nInvalidated; }
    // A selection change is logged as the selected day numbers joined by commas, so an emptied
    // selection shows as "". A focus change is logged as the focus date itself.
    long Notify(int i_code, void* p_record) override
    {
        if (i_code == ZMCN_SELCHANGED) {
            const auto& dates = static_cast<ZelMonthCalSelNotify*>(p_record)->Dates;
            std::string s;
            for (int i = 0; i < dates.GetSize(); ++i)
                s += (s.empty() ? "" : ",") + std::to_string(dates[i].GetDay());
            vSel.push_back(s);
        } else if (i_code == ZMCN_FOCUSCHANGED) {
            vFocus.push_back(static_cast<ZelMonthCalFocusNotify*>(p_record)->dtFocus);
        }
        return 0;
    }
    void SetCaretPos(const CPoint& pt) override { ptCaret = pt; }
    void TrackPopupMenu(const ZelMenu& menu, const CPoint&) override { LastMenu = menu; }
    BOOL OpenYearEditor(const CRect& rc, int i_year) override
    {
        rcEditor = rc;
        iEditorYear = i_year;
        return TRUE;
    }
    void CloseYearEditor() override { ++nEditorClosed; }

    int GetSystemMetrics(int i_index) override { return ZelDefaultSystemMetrics(i_index); }
    COLORREF GetSysColor(int i_index) override { return ZelDefaultSysColor(i_index); }
    // The repeat test parses the text after the colon of the last entry to learn the period the
    // calendar asked for next.
    void StartTimer(UINT u_id, UINT u_period) override { vTimers.push_back(std::to_string(u_id) + ":" + std::to_string(u_period)); }
    void KillTimer(UINT u_id) override { vTimers.push_back(std::to_string(u_id) + ":off"); }
    DWORD GetTickCount() override { return dwNow; }
    void Beep() override { ++nBeeps; }

    int nInvalidated = 0;
    std::vector<std::string> vSel;
    std::vector<DT> vFocus;
    CPoint ptCaret;
    ZelMenu LastMenu;
    CRect rcEditor;
    int iEditorYear = 0;
    int nEditorClosed = 0;
    std::vector<std::string> vTimers;
    // The clock starts at 1000 ms. The arrow repeat test counts its elapsed time from this value.
    DWORD dwNow = 1000;
    int nBeeps = 0;
};

// A calendar laid out 200 pixels wide with 13-pixel text: columns of 27
// pixels from x 4, rows of 16 pixels from y 40.
class MonthCalTest : public ::testing::Test {
protected:
    // The fixed locale supplies "%d/%m/%Y", which is why the today line reads "Today: 15/05/2024".
    // Now is 15 May 2024 at 10:30, which is both today and the first focus.
    MonthCalTest() : Locale(IZelLocalePort::measureMetric, "%d/%m/%Y") { Make(DT(2024, 5, 15, 10, 30, 0)); }
    // Builds a calendar for the given now, wires Host into all four ports, lays it out and paints
    // once so the month and year text rectangles exist. It then clears Host so each test sees only
    // its own notifications, beeps and timers. Assigning a fresh CalHost keeps Host at the same
    // address, so the pointers handed to SetHost stay valid.
    void Make(const DT& dt_now)
    {
        Cal = std::make_unique<ZelMonthCal>(dt_now);
        Cal->SetHost(&Host, &Host, &Host, &Host);
        CalPort port;
        EXPECT_EQ(Cal->ComputeAreas(port, Host.GetClientArea()), 153);
        Paint();
        Host = CalHost();
    }
    // Each call paints into a fresh port, so the returned ops belong to this paint alone.
    CalPort Paint()
    {
        CalPort port;
        Cal->Paint(port);
        return port;
    }
    // The middle of a date's cell.
    CPoint At(const DT& dt)
    {
        const CRect rc = Cal->FindDate(dt);
        EXPECT_FALSE(rc.IsRectEmpty()) << dt.Format("%Y-%m-%d");
        return CPoint((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2);
    }
    // Dates appear in the order the selection holds them, which is not sorted: a backward range
    // appends 9, 8, 7.
    std::string Selected()
    {
        std::string s;
        const auto& a = Cal->GetSelectedDates();
        for (int i = 0; i < a.GetSize(); ++i)
            s += (s.empty() ? "" : ",") + a[i].Format("%m-%d");
        return s;
    }

    // The locale lives as long as the fixture, so every paint in a test reads its short date
    // format.
    ZelFixedLocale Locale;
    CalHost Host;
    std::unique_ptr<ZelMonthCal> Cal;
};

TEST_F(MonthCalTest, TheFirstRowStartsOnAMondayAndAMonthBeginningOnMondayShowsTheWeekBefore)
{
    struct Case {
        int iYear, iMonth;
        DT dtFirst;
    };
    // The first row starts on the Monday on or before the 1st, and a week earlier when the 1st is
    // itself a Monday. For example, 1 April 2024 is a Monday, so the grid starts on 25 March.
    const Case a_cases[] = {
        {2024, 4, DT(2024, 3, 25)}, // 1 April 2024 is a Monday
        {2024, 5, DT(2024, 4, 29)}, // a Wednesday
        {2024, 9, DT(2024, 8, 26)}, // a Sunday
        {2024, 6, DT(2024, 5, 27)}, // a Saturday
        {1800, 1, DT(1799, 12, 30)},
    };
    for (const Case& c : a_cases) {
        Cal->GotoADate(DT(c.iYear, c.iMonth, 10));
        EXPECT_EQ(Cal->GetFirstShown(), c.dtFirst) << c.iYear << "-" << c.iMonth;
        // A day of week of 2 is Monday in this date type's numbering, where Sunday is 1.
        EXPECT_EQ(Cal->GetFirstShown().GetDayOfWeek(), 2);
        EXPECT_EQ(Cal->FindDate(c.dtFirst), CRect(4, 40, 31, 56));
        // Cell 41 is the last of the 6 by 7 grid: row 5, column 6, so x = 4 + 6 × 27 = 166 and y =
        // 40 + 5 × 16 = 120. Cell 42 and the day before the first are not shown.
        EXPECT_EQ(Cal->FindDate(c.dtFirst + ZelOleDateTimeSpan(41, 0, 0, 0)), CRect(166, 120, 193, 136));
        EXPECT_TRUE(Cal->FindDate(c.dtFirst + ZelOleDateTimeSpan(42, 0, 0, 0)).IsRectEmpty());
        EXPECT_TRUE(Cal->FindDate(c.dtFirst - ZelOleDateTimeSpan(1, 0, 0, 0)).IsRectEmpty());
    }
}

TEST_F(MonthCalTest, HitTestsFindTheCellsDate)
{
    CRect rc_cell;
    // A cell's left and top edges belong to it, so the grid's very corner finds 29 April.
    EXPECT_EQ(Cal->FindDate(CPoint(4, 40), &rc_cell), DT(2024, 4, 29));
    EXPECT_EQ(rc_cell, CRect(4, 40, 31, 56));
    // The point (85, 72) gives column (85 − 4) / 27 = 3 and row (72 − 40) / 16 = 2, both counted
    // from zero. That is 29 April plus 2 × 7 + 3 days, which is 16 May.
    EXPECT_EQ(Cal->FindDate(CPoint(31 + 27 * 2, 56 + 16)), DT(2024, 5, 16)) << "row 2, column 3";
    // Left of the grid, above it, on the right and bottom edges (which are exclusive), and in the
    // header: each finds no date and an empty cell.
    for (const CPoint pt : {CPoint(3, 50), CPoint(100, 39), CPoint(193, 50), CPoint(100, 136), CPoint(100, 10)}) {
        EXPECT_FALSE(Cal->FindDate(pt, &rc_cell).IsValid()) << pt.x << "," << pt.y;
        EXPECT_TRUE(rc_cell.IsRectEmpty());
    }
    EXPECT_EQ(Cal->GetArrowRect(ZelMonthCal::idLeft), CRect(6, 5, 22, 21));
    EXPECT_EQ(Cal->GetArrowRect(ZelMonthCal::idRight), CRect(178, 5, 194, 21));
    EXPECT_EQ(Cal->GetTodayRect(), CRect(0, 136, 200, 149));
}

TEST_F(MonthCalTest, WithOneDateAllowedAClickSelectsAndACtrlClickBeeps)
{
    // With the default maximum of one date, a plain click selects the date and sends one selection
    // notification and one focus notification.
    Cal->OnLButtonDown(0, At(DT(2024, 5, 20)));
    EXPECT_EQ(Selected(), "05-20");
    EXPECT_EQ(Host.vSel, std::vector<std::string>{"20"});
    ASSERT_EQ(Host.vFocus.size(), 1u);
    EXPECT_EQ(Host.vFocus[0], DT(2024, 5, 20));

    // A Ctrl-click that would exceed the maximum beeps and changes nothing in the selection.
    Cal->OnLButtonDown(MK_CONTROL, At(DT(2024, 5, 21)));
    EXPECT_EQ(Selected(), "05-20");
    EXPECT_EQ(Host.nBeeps, 1);
    EXPECT_EQ(Host.vSel.size(), 1u);
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 5, 21)) << "the focus moves all the same";

    // A plain click elsewhere replaces the date: two notifications.
    Cal->OnLButtonDown(0, At(DT(2024, 5, 22)));
    EXPECT_EQ(Selected(), "05-22");
    EXPECT_EQ(Host.vSel, (std::vector<std::string>{"20", "", "22"}));

    // A plain click on a selected date empties the selection and then
    // toggles the date, which the empty selection no longer holds: two
    // notifications, the date selected alone.
    Host.vSel.clear();
    // Raising the maximum to 3 lets the Ctrl-click add 23 to 22, and the following plain click
    // shows the empty-then-toggle order in the notifications.
    Cal->SetNumSelections(3);
    Cal->OnLButtonDown(MK_CONTROL, At(DT(2024, 5, 23)));
    Cal->OnLButtonDown(0, At(DT(2024, 5, 23)));
    EXPECT_EQ(Host.vSel, (std::vector<std::string>{"22,23", "", "23"}));
    EXPECT_EQ(Selected(), "05-23");

    // A maximum of zero is raised to one.
    Cal->SetNumSelections(0);
    EXPECT_EQ(Cal->GetNumSelections(), 1u);
}

TEST_F(MonthCalTest, CtrlClickOnASelectedDateUnselectsItAndASetSelectionKeepsEveryDate)
{
    Cal->SetNumSelections(5);
    for (int i_day : {3, 6, 9})
        Cal->OnLButtonDown(MK_CONTROL, At(DT(2024, 5, i_day)));
    EXPECT_EQ(Selected(), "05-03,05-06,05-09");
    Host.vSel.clear();
    // Removing a date sends one notification holding the dates that remain, and clears the anchor.
    Cal->OnLButtonDown(MK_CONTROL, At(DT(2024, 5, 6)));
    EXPECT_EQ(Selected(), "05-03,05-09");
    EXPECT_EQ(Host.vSel, std::vector<std::string>{"3,9"});
    EXPECT_TRUE(Cal->GetAnchor().IsNull());

    // A click on a date with a time of day selects it by its date.
    EXPECT_TRUE(Cal->IsSelected(DT(2024, 5, 9, 23, 59, 0)));
    // Both lookups compare by the date alone, ignoring the time of day: the 3rd is at index 0 and
    // the 4th is absent.
    EXPECT_EQ(Cal->FindSelected(DT(2024, 5, 3, 1, 0, 0)), 0);
    EXPECT_EQ(Cal->FindSelected(DT(2024, 5, 4)), -1);

    ZelArrayWithFind<DT> a_many;
    for (int i = 1; i <= 8; ++i)
        a_many.Add(DT(2024, 6, i));
    Host.vSel.clear();
    // Setting the dates directly ignores the maximum of 5 and sends one notification. A later
    // SelectDate is refused with 0 and a beep, because 8 already exceeds 5.
    Cal->SetSelectedDates(a_many);
    EXPECT_EQ(Cal->GetSelectedDates().GetSize(), 8) << "no maximum applied";
    EXPECT_EQ(Host.vSel, std::vector<std::string>{"1,2,3,4,5,6,7,8"});
    EXPECT_EQ(Cal->SelectDate(DT(2024, 6, 9)), 0);
    EXPECT_EQ(Host.nBeeps, 1);

    // The focus goes to the first and then the last selected date, and the displayed month follows
    // it into June.
    Cal->GotoFirstDate();
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 6, 1));
    Cal->GotoLastDate();
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 6, 8));
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2024, 6, 1));
}

TEST_F(MonthCalTest, ShiftClickSelectsFromTheAnchorAndMovesIt)
{
    Cal->SetNumSelections(20);
    Cal->OnLButtonDown(0, At(DT(2024, 5, 10)));
    Host.vSel.clear();
    // Shift-clicking the anchor itself adds nothing and sends no notification.
    Cal->OnLButtonDown(MK_SHIFT, At(DT(2024, 5, 10)));
    EXPECT_EQ(Selected(), "05-10") << "the anchor adds nothing";
    EXPECT_TRUE(Host.vSel.empty());

    // The range 10 to 15 sends a single notification, and the clicked end becomes the new anchor.
    Cal->OnLButtonDown(MK_SHIFT, At(DT(2024, 5, 15)));
    EXPECT_EQ(Selected(), "05-10,05-11,05-12,05-13,05-14,05-15");
    EXPECT_EQ(Cal->GetAnchor(), DT(2024, 5, 15));
    EXPECT_EQ(Host.vSel.size(), 1u) << "one notification for the range";

    Cal->OnLButtonDown(MK_SHIFT, At(DT(2024, 5, 12)));
    EXPECT_EQ(Selected(), "05-10,05-11,05-12,05-13,05-14,05-15") << "back over selected days: nothing added";
    // From the anchor at 12 back to 7, the days 11 and 10 are already held, so only 9, 8 and 7 are
    // appended, in that order.
    Cal->OnLButtonDown(MK_SHIFT, At(DT(2024, 5, 7)));
    EXPECT_EQ(Selected(), "05-10,05-11,05-12,05-13,05-14,05-15,05-09,05-08,05-07") << "backward, day by day";

    // Beyond the maximum every day beeps.
    Cal->SetNumSelections(10);
    // Nine dates are held with a maximum of 10. Days 6 to 2 are five more: 6 is taken as the
    // tenth, and 5, 4, 3 and 2 each beep, giving four beeps.
    Cal->OnLButtonDown(MK_SHIFT, At(DT(2024, 5, 2)));
    EXPECT_EQ(Cal->GetSelectedDates().GetSize(), 10);
    EXPECT_EQ(Host.nBeeps, 4);

    // An anchor made from the focus (today, with its time of day) still
    // reaches the last day of a range.
    Cal->UnselectAll();
    Cal->GotoToday();
    // Space on today's focus selects it and makes it the anchor, keeping the 10:30 time of day.
    Cal->OnKeyDown(VK_SPACE, 0);
    EXPECT_EQ(Cal->GetAnchor(), DT(2024, 5, 15, 10, 30, 0));
    Cal->OnLButtonDown(MK_SHIFT, At(DT(2024, 5, 17)));
    EXPECT_EQ(Selected(), "05-15,05-16,05-17");
}

TEST_F(MonthCalTest, AGreyDayOfTheNextMonthShowsThatMonth)
{
    // Clicking the grey 2 June selects it, moves the focus there and switches the display to June,
    // whose grid starts on Monday 27 May.
    Cal->OnLButtonDown(0, At(DT(2024, 6, 2)));
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2024, 6, 1));
    EXPECT_EQ(Selected(), "06-02");
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 6, 2));
    EXPECT_EQ(Cal->GetFirstShown(), DT(2024, 5, 27));
}

TEST_F(MonthCalTest, KeysMoveTheFocusAndAlwaysTellIt)
{
    Cal->SetNumSelections(10);
    struct Step {
        UINT uKey, uMods;
        DT dtFocus;
        DT dtMonth;
        const char* pSelected;
    };
    const Step a_steps[] = {
        {VK_RIGHT, 0, DT(2024, 5, 16, 10, 30, 0), DT(2024, 5, 1), ""},
        {VK_DOWN, 0, DT(2024, 5, 23, 10, 30, 0), DT(2024, 5, 1), ""},
        {VK_DOWN, KM_SHIFT, DT(2024, 5, 30, 10, 30, 0), DT(2024, 5, 1), "05-30"},
        {VK_RIGHT, KM_SHIFT, DT(2024, 5, 31, 10, 30, 0), DT(2024, 5, 1), "05-30,05-31"},
        {VK_RIGHT, 0, DT(2024, 6, 1, 10, 30, 0), DT(2024, 6, 1), "05-30,05-31"},
        {VK_UP, 0, DT(2024, 5, 25, 10, 30, 0), DT(2024, 5, 1), "05-30,05-31"},
        {VK_LEFT, 0, DT(2024, 5, 24, 10, 30, 0), DT(2024, 5, 1), "05-30,05-31"},
    };
    // Every arrow key is taken by PreTranslateKey and sends exactly one focus notification. Shift
    // selects the day the focus lands on. Moving right from 31 May into June changes the displayed
    // month and leaves the selection alone.
    for (const Step& s : a_steps) {
        Host.vFocus.clear();
        EXPECT_TRUE(Cal->PreTranslateKey(s.uKey, s.uMods));
        EXPECT_EQ(Cal->GetFocusDate(), s.dtFocus) << s.uKey;
        EXPECT_EQ(Cal->GetDisplayedMonth(), s.dtMonth) << s.uKey;
        EXPECT_EQ(Selected(), s.pSelected) << s.uKey;
        EXPECT_EQ(Host.vFocus.size(), 1u) << s.uKey;
    }
    // PreTranslateKey does not take Space; OnKeyDown handles it instead.
    EXPECT_FALSE(Cal->PreTranslateKey(VK_SPACE, 0));

    // Space: alone replaces, with Ctrl toggles, with Shift extends.
    Host.vSel.clear();
    Cal->OnKeyDown(VK_SPACE, 0);
    EXPECT_EQ(Selected(), "05-24");
    // Ctrl-Space on the selected 24 removes it. The second Ctrl-Space puts it back, and that
    // becomes the base of the Shift extension 24 to 26.
    Cal->OnKeyDown(VK_SPACE, KM_CONTROL);
    EXPECT_EQ(Selected(), "");
    Cal->OnKeyDown(VK_SPACE, KM_CONTROL);
    Cal->PreTranslateKey(VK_RIGHT, 0);
    Cal->PreTranslateKey(VK_RIGHT, 0);
    Cal->OnKeyDown(VK_SPACE, KM_SHIFT);
    EXPECT_EQ(Selected(), "05-24,05-25,05-26");

    // Page Up and Down change the month only; with Shift the year, and the
    // focus follows into it.
    Host.vFocus.clear();
    // Page Down and Page Up change only the displayed month: the focus stays on 26 May while April
    // is shown, and no focus notification is sent.
    Cal->OnKeyDown(VK_NEXT, 0);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2024, 6, 1));
    Cal->OnKeyDown(VK_PRIOR, 0);
    Cal->OnKeyDown(VK_PRIOR, 0);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2024, 4, 1));
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 5, 26, 10, 30, 0));
    EXPECT_TRUE(Host.vFocus.empty());
    // With Shift the year changes and the focus moves into the newly displayed month. Each of the
    // three Shift presses sends one focus notification, hence the count of 3.
    Cal->OnKeyDown(VK_NEXT, KM_SHIFT);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2025, 4, 1));
    EXPECT_EQ(Cal->GetFocusDate(), DT(2025, 4, 26, 10, 30, 0));
    Cal->OnKeyDown(VK_PRIOR, KM_SHIFT);
    Cal->OnKeyDown(VK_PRIOR, KM_SHIFT);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2023, 4, 1));
    EXPECT_EQ(Host.vFocus.size(), 3u);
}

TEST_F(MonthCalTest, AHeldArrowRepeatsFasterTheLongerItIsHeld)
{
    // Held for five seconds, the timer firing at its period each time.
    Cal->OnArrowPress(ZelMonthCal::idRight);
    std::vector<DWORD> v_steps{Host.dwNow};
    UINT u_period = 300;
    // The timer is restarted only when its period changes, so the last log entry always holds the
    // current period. The ticks fall at 1300 to 2200 (period 300), 2350 to 3100 (150), 3175 to
    // 5050 (75) and 5100 to 6000 (50), which ends the loop.
    while (Host.dwNow < 1000 + 5000) {
        Host.dwNow += u_period;
        Cal->OnTimer(ZelMonthCal::idRight);
        v_steps.push_back(Host.dwNow);
        const std::string& s_last = Host.vTimers.back();
        u_period = static_cast<UINT>(std::stoul(s_last.substr(s_last.find(':') + 1)));
    }
    Cal->OnArrowRelease(ZelMonthCal::idRight);
    EXPECT_EQ(Host.vTimers, (std::vector<std::string>{"2:300", "2:150", "2:75", "2:50", "2:off"}));
    // 1 press + 4 at 300 (to 1.2 s) + 6 at 150 (to 2.1 s) + 26 at 75 (to
    // 4.05 s) + 19 at 50: each step one month.
    const std::size_t n_steps = v_steps.size();
    EXPECT_EQ(n_steps, 1u + 4 + 6 + 26 + 19);
    // The months moved past May 2024 equal the step count, which confirms each press and each tick
    // moves exactly one month.
    const int i_months = (Cal->GetDisplayedMonth().GetYear() - 2024) * 12 + Cal->GetDisplayedMonth().GetMonth() - 5;
    EXPECT_EQ(static_cast<std::size_t>(i_months), n_steps);
    EXPECT_TRUE(Host.vFocus.empty()) << "the arrows move the month, not the focus";
}

TEST_F(MonthCalTest, TheArrowsStopAtTheFirstAndLastMonths)
{
    Cal->GotoADate(DT(1800, 2, 3));
    // The press from February steps to January 1800 and starts timer 1. The tick at the limit
    // beeps, kills the timer and does not restart it at a faster period, even though 1.5 s of
    // holding would call for one.
    Cal->OnArrowPress(ZelMonthCal::idLeft);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(1800, 1, 1));
    Host.dwNow += 1500; // long enough held for a faster period
    Cal->OnTimer(ZelMonthCal::idLeft);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(1800, 1, 1));
    EXPECT_EQ(Host.nBeeps, 1);
    EXPECT_EQ(Host.vTimers, (std::vector<std::string>{"1:300", "1:off"})) << "stopped, and not started again";

    Cal->GotoADate(DT(9999, 11, 3));
    // The first step reaches December 9999. The second is refused with the second beep.
    Cal->OnRight();
    Cal->OnRight();
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(9999, 12, 1));
    EXPECT_EQ(Host.nBeeps, 2);
    Cal->OnKeyDown(VK_NEXT, KM_SHIFT);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(9999, 12, 1)) << "the year is held at its limit";

    Host.vTimers.clear();
    Cal->OnArrowPress(ZelMonthCal::idLeft);
    // Releasing outside the calendar stops both arrow timers, 1 and 2, whichever of them was
    // running.
    Cal->OnReleaseElsewhere();
    EXPECT_EQ(Host.vTimers, (std::vector<std::string>{"1:300", "1:off", "2:off"}));
}

// The focus day stops at 1 January 1800 and 31 December 9999 as the
// months do: a key past them beeps and leaves it, with Shift selecting
// nothing beyond; the grey days shown before the first day and after the
// last are blank, a click there chooses nothing, and a range stops at the
// limit.
TEST_F(MonthCalTest, TheKeysAndClicksStopAtTheFirstAndLastDays)
{
    Cal->SetNumSelections(100);
    struct Step {
        UINT uKey, uMods;
    };
    struct Case {
        DT dtStart, dtLimit, dtBeyond;
        std::vector<Step> vKeys;
    } a_cases[] = {
        {DT(1800, 1, 2), DT(1800, 1, 1), DT(1799, 12, 31),
         {{VK_LEFT, 0}, {VK_LEFT, 0}, {VK_LEFT, KM_SHIFT}, {VK_UP, 0}, {VK_UP, KM_SHIFT}}},
        {DT(9999, 12, 30), DT(9999, 12, 31), DT(10000, 1, 1),
         {{VK_RIGHT, 0}, {VK_RIGHT, 0}, {VK_RIGHT, KM_SHIFT}, {VK_DOWN, 0}, {VK_DOWN, KM_SHIFT}}},
    };
    // From 2 January 1800, the first Left reaches the limit. The next four keys, two of them with
    // Shift, each beep and leave the focus there, so four beeps and no selection. The 9999 case
    // mirrors this.
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.dtLimit.Format("%Y-%m-%d"));
        Cal->UnselectAll();
        Cal->GotoADate(c.dtStart);
        Host.nBeeps = 0;
        for (const Step& step : c.vKeys)
            EXPECT_TRUE(Cal->PreTranslateKey(step.uKey, step.uMods)) << "the key is taken";
        EXPECT_EQ(Cal->GetFocusDate(), c.dtLimit);
        EXPECT_EQ(Cal->GetDisplayedMonth(), DT(c.dtLimit.GetYear(), c.dtLimit.GetMonth(), 1));
        EXPECT_EQ(Host.nBeeps, 4) << "each key past the limit beeps";
        EXPECT_EQ(Selected(), "") << "Shift selected nothing beyond";

        // The day beyond is shown (a week's grey day) but blank.
        const CRect rc_beyond = Cal->FindDate(c.dtBeyond);
        ASSERT_FALSE(rc_beyond.IsRectEmpty());
        const CPoint pt_beyond((rc_beyond.left + rc_beyond.right) / 2, (rc_beyond.top + rc_beyond.bottom) / 2);
        // The grey day beyond the limit has a cell, but a hit test there finds no date and the
        // paint draws no number in it.
        EXPECT_FALSE(Cal->FindDate(pt_beyond).IsValid());
        const CalPort painted = Paint();
        for (const FakeDrawOp& op : painted.Ops)
            EXPECT_FALSE(op.sKind == "text" && op.rc == rc_beyond) << "the blank day shows " << op.sText;
        // Neither a plain click nor a Ctrl-click on the blank day selects anything or moves the
        // focus. Direct toggle and select calls also return 0.
        Cal->OnLButtonDown(0, pt_beyond);
        Cal->OnLButtonDown(MK_CONTROL, pt_beyond);
        EXPECT_EQ(Selected(), "");
        EXPECT_EQ(Cal->GetFocusDate(), c.dtLimit);
        EXPECT_EQ(Cal->ToggleSelectDate(c.dtBeyond), 0);
        EXPECT_EQ(Cal->SelectDate(c.dtBeyond), 0);

        // Space selects the limit, and a range from the start reaches it
        // and no further.
        Cal->OnKeyDown(VK_SPACE, 0);
        EXPECT_EQ(Selected(), c.dtLimit.Format("%m-%d"));
        // The click makes the start the only selection and the anchor. The range toward the day
        // beyond stops at the limit, giving 2 dates, the start and the limit.
        Cal->OnLButtonDown(0, At(c.dtStart));
        Cal->SelectRange(c.dtBeyond);
        EXPECT_EQ(Cal->GetSelectedDates().GetSize(), 2);
        EXPECT_EQ(Cal->FindSelected(c.dtBeyond), -1);
    }
}

TEST_F(MonthCalTest, TheYearEditorTakesWhatWasTypedWithinTheYearLimits)
{
    CalPort port = Paint();
    const CRect rc_year = Cal->GetYearTextRect();
    ASSERT_FALSE(rc_year.IsRectEmpty());
    // A click on the year text asks the host to open an editor over exactly that rectangle, seeded
    // with the displayed year.
    Cal->OnLButtonDown(0, CPoint(rc_year.left + 1, rc_year.top + 1));
    EXPECT_EQ(Cal->IsYearEditing(), 1);
    EXPECT_EQ(Host.rcEditor, rc_year);
    EXPECT_EQ(Host.iEditorYear, 2024);

    struct Case {
        const char* pText;
        BOOL bCancelled;
        int iYear;
    };
    // The typed year is kept within 1800 to 9999. Empty text, letters and "-5" all give 1800,
    // leading digits are read ("1999x" gives 1999), and a cancel keeps the year already shown. The
    // month stays May in every case.
    const Case a_cases[] = {{"abc", FALSE, 1800}, {"2031", FALSE, 2031}, {"", FALSE, 1800}, {"12345", FALSE, 9999},
                            {"99999999999999", FALSE, 9999}, {"-5", FALSE, 1800}, {"1999x", FALSE, 1999},
                            {"2050", TRUE, 1999}};
    for (const Case& c : a_cases) {
        // Each case reopens the editor, since closing it ends the editing.
        Cal->ChangeYear();
        Cal->OnYearEditorClosed(c.pText, c.bCancelled);
        EXPECT_EQ(Cal->GetDisplayedMonth(), DT(c.iYear, 5, 1)) << c.pText;
        EXPECT_EQ(Cal->IsYearEditing(), 0);
    }

    // A click anywhere closes an open editor first.
    Cal->ChangeYear();
    // The click asks the host to close the editor. That count is 1 because the closings in the
    // loop above did not call CloseYearEditor.
    Cal->OnLButtonDown(0, At(DT(1999, 5, 3)));
    EXPECT_EQ(Host.nEditorClosed, 1);
}

TEST_F(MonthCalTest, TheFocusDayIsKeptWithinTheMonthItMovesTo)
{
    Make(DT(2024, 1, 31, 8, 0, 0));
    // From 31 January, February 2024 clamps the day to the 29th and 2023 clamps it to the 28th.
    // Moving on to March keeps the 28, not the 31 the focus started from. The time of day is kept
    // throughout.
    Cal->GotoMonth(2);
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 2, 29, 8, 0, 0)) << "the last day of a shorter month";
    Cal->GotoYear(2023);
    EXPECT_EQ(Cal->GetFocusDate(), DT(2023, 2, 28, 8, 0, 0));
    Cal->GotoMonth(3);
    EXPECT_EQ(Cal->GetFocusDate(), DT(2023, 3, 28, 8, 0, 0)) << "the day kept from there";
    // The month commands count from IDM_FIRST_MONTH, so + 3 is April. These four moves have sent
    // four focus notifications.
    Cal->OnCommand(ZelMonthCal::IDM_FIRST_MONTH + 3);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2023, 4, 1));
    EXPECT_EQ(Host.vFocus.size(), 4u);
    // A year before 1800 is raised to 1800.
    Cal->GotoYear(1200);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(1800, 4, 1));

    Host.vFocus.clear();
    // Go to today returns the display and the focus to now, 31 January 2024 at 8:00, with one
    // notification. Repeating it changes nothing and sends nothing.
    Cal->OnCommand(ZelMonthCal::IDM_GOTO_TODAY);
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2024, 1, 1));
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 1, 31, 8, 0, 0));
    ASSERT_EQ(Host.vFocus.size(), 1u);
    Cal->GotoToday();
    EXPECT_EQ(Host.vFocus.size(), 1u) << "no change, no notification";
}

TEST_F(MonthCalTest, MenusOfferTheirCommandsAsTheSelectionAllows)
{
    // With nothing selected, only the first of the four context menu items, Go to today, is
    // enabled.
    Cal->OnContextMenu(CPoint(-1, -1));
    ASSERT_EQ(Host.LastMenu.size(), 4u);
    EXPECT_EQ(Host.LastMenu[0].uId, ZelMonthCal::IDM_GOTO_TODAY);
    EXPECT_EQ(Host.LastMenu[0].bEnabled, 1);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(Host.LastMenu[i].bEnabled, 0) << Host.LastMenu[i].sText;
    Cal->OnLButtonDown(0, At(DT(2024, 5, 2)));
    Cal->OnContextMenu(CPoint(10, 10));
    EXPECT_EQ(Host.LastMenu[3].sText, "&Clear all selections");
    EXPECT_EQ(Host.LastMenu[3].bEnabled, 1);
    // OnCommand reports true for a command it handles and false for an id it does not know.
    EXPECT_TRUE(Cal->OnCommand(ZelMonthCal::IDM_CLEAR_ALL));
    EXPECT_EQ(Selected(), "");
    EXPECT_FALSE(Cal->OnCommand(1024));

    Paint();
    const CRect rc_month = Cal->GetMonthTextRect();
    // A click on the month name pops up a menu of the twelve month names.
    Cal->OnLButtonDown(0, CPoint(rc_month.left + 1, rc_month.top + 1));
    ASSERT_EQ(Host.LastMenu.size(), 12u);
    EXPECT_EQ(Host.LastMenu[0].sText, "January");
    EXPECT_EQ(Host.LastMenu[11].uId, 1036u);

    Cal->GotoADate(DT(2023, 1, 9));
    // A click on the today line jumps back to today's month and focus from January 2023.
    Cal->OnLButtonDown(0, CPoint(50, Cal->GetTodayRect().top + 2));
    EXPECT_EQ(Cal->GetDisplayedMonth(), DT(2024, 5, 1)) << "a click on the today line";
    EXPECT_EQ(Cal->GetFocusDate(), DT(2024, 5, 15, 10, 30, 0));
}

TEST_F(MonthCalTest, APaintShowsTheMonthTheSelectionTodayAndTheCaret)
{
    Cal->SetNumSelections(3);
    Cal->OnLButtonDown(MK_CONTROL, At(DT(2024, 5, 20)));
    Cal->OnLButtonDown(MK_CONTROL, At(DT(2024, 6, 1)));
    Cal->GotoADate(DT(2024, 5, 9));
    const CalPort port = Paint();

    std::vector<std::string> v_texts;
    for (const FakeDrawOp& op : port.Of("text"))
        v_texts.push_back(op.sText);
    // 52 texts: the month and year, 7 day names, 42 day numbers and the today line.
    ASSERT_EQ(v_texts.size(), 2u + 7 + 42 + 1);
    EXPECT_EQ(v_texts[0], "May ");
    EXPECT_EQ(v_texts[1], "2024");
    EXPECT_EQ(v_texts[2], "Mon");
    EXPECT_EQ(v_texts[8], "Sun");
    EXPECT_EQ(v_texts[9], "29") << "29 April first";
    EXPECT_EQ(v_texts.back(), "Today: 15/05/2024") << "the user's short date format";

    const std::vector<FakeDrawOp> v_balls = port.Of("ellipse");
    ASSERT_EQ(v_balls.size(), 2u);
    // The selection ball is inset by 2 pixels on the left and top and by 1 pixel on the right and
    // bottom. There are two balls, for 20 May and the grey 1 June.
    const CRect rc_20 = Cal->FindDate(DT(2024, 5, 20));
    EXPECT_EQ(v_balls[0].rc, CRect(rc_20.left + 2, rc_20.top + 2, rc_20.right - 1, rc_20.bottom - 1));
    // The classic highlight under its white text stands a hair below the
    // contrast text needs: the ball is made that much darker.
    EXPECT_EQ(v_balls[0].cColor, ZelContrastColour(ZelDefaultSysColor(ZelSys::COLOR_HIGHLIGHT),
                                                   ZelDefaultSysColor(ZelSys::COLOR_HIGHLIGHTTEXT), dZelTextContrast));
    const std::vector<FakeDrawOp> v_frames = port.Of("frame");
    ASSERT_EQ(v_frames.size(), 1u);
    EXPECT_EQ(v_frames[0].rc, Cal->FindDate(DT(2024, 5, 15))) << "today framed";

    // The grey days, the selected numbers, and the caret under the focus.
    const auto TextOf = [&](const std::string& s_day, int i_nth) {
        int n = 0;
        for (const FakeDrawOp& op : port.Of("text"))
            if (op.sText == s_day && n++ == i_nth)
                return op.cColor;
        return COLORREF(0xFFFFFFFF);
    };
    EXPECT_EQ(TextOf("29", 0), ZelDefaultSysColor(ZelSys::COLOR_GRAYTEXT));
    EXPECT_EQ(TextOf("20", 0), ZelDefaultSysColor(ZelSys::COLOR_HIGHLIGHTTEXT));
    EXPECT_EQ(TextOf("1", 1), ZelDefaultSysColor(ZelSys::COLOR_HIGHLIGHTTEXT)) << "1 June, selected and grey";
    const CRect rc_9 = Cal->FindDate(DT(2024, 5, 9));
    // The caret sits under the focus day, a quarter of (27 + 3), that is 7 pixels, in from the
    // cell's left, on its bottom row of pixels, and 13 wide.
    EXPECT_EQ(Host.ptCaret, CPoint(rc_9.left + (27 + 3) / 4, rc_9.bottom - 1));
    EXPECT_EQ(Cal->GetCaretWidth(), 13);

    // Without a format from the locale, the library's own short form.
    ZelFixedLocale none(IZelLocalePort::measureMetric, "");
    EXPECT_EQ(Paint().Of("text").back().sText, "Today: 05/15/24");
}

// The columns are headed by the locale's own short day names, never its
// full names cut to three letters ("Mon Die Mit" in German).
TEST_F(MonthCalTest, TheDayNamesAreTheLocalesShortForms)
{
    struct Case {
        const char* pLocale;
        std::vector<std::string> vNames;
    };
    const Case a_cases[] = {
        {"de_DE.UTF-8", {"Mo", "Di", "Mi", "Do", "Fr", "Sa", "So"}},
        {"fr_FR.UTF-8", {"lun.", "mar.", "mer.", "jeu.", "ven.", "sam.", "dim."}},
        // Names code page 1252 cannot hold: the English ones, whole.
        {"ru_RU.UTF-8", {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"}},
    };
    for (const Case& c : a_cases) {
        ASSERT_TRUE(IsLocaleInstalled(c.pLocale)) << c.pLocale << " is installed (scripts/setup generates it)";
        // Only the date settings are changed, and the names are reloaded before the paint. The
        // header's day names are texts 2 to 8, after the month and the year.
        UserLocaleScope user(c.pLocale, UserLocaleScope::eTimeOnly);
        ZelLoadLocaleNames();
        std::vector<std::string> v_texts;
        for (const FakeDrawOp& op : Paint().Of("text"))
            v_texts.push_back(op.sText);
        ASSERT_GE(v_texts.size(), 9u);
        EXPECT_EQ(std::vector<std::string>(v_texts.begin() + 2, v_texts.begin() + 9), c.vNames) << c.pLocale;
    }
    // The fixture does not reset the names itself, so this puts the default tables back for the
    // tests that follow.
    ZelOleDateTime::ResetNames();
}

} // namespace
