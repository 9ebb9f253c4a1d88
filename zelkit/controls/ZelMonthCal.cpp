/*
 * Holds a month calendar's logic with no window-system code: today, the focus date, the first day
 * of the shown month, a range anchor and a list of selected dates. It reaches its window only
 * through the host and port pointers given to SetHost. ComputeAreas must run before anything
 * paints or hit-tests. Paint also sets the month and year text rectangles that clicks are tested
 * against. Mouse, key, arrow-timer, menu and year-editor events change the shown month, the focus
 * or the selection, then ask the host to repaint and send selection and focus notifications.
 */
#include "zelkit/controls/ZelMonthCal.h"

#include "zelkit/base/ZelAssert.h"
#include "zelkit/controls/ZelLocale.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

// OnTimer reads this arrow-repeat acceleration table: each entry gives a hold time in seconds and
// the repeat period in milliseconds from then on. Entries must stay in ascending hold time,
// because the last one reached wins.
const ZelMonthCal::MonthAccel ZelMonthCal::DefMonthAccel[ZelMonthCal::nDefMonthAccel] = {
    {0, 300},
    {1, 150},
    {2, 75},
    {4, 50},
};

namespace {

// One whole day, used as the step of every day-by-day walk below.
const ZelOleDateTimeSpan g_oneDay(1, 0, 0, 0);

ZelOleDateTime FirstOfMonth(int i_year, int i_month) { return ZelOleDateTime(i_year, i_month, 1); }

int DaysIn(int i_year, int i_month) { return FirstOfMonth(i_year, i_month).GetNumMonthDays(); }

// The leading integer of a text as the C library reads it, held within
// the int's range.
int LeadingInt(const std::string& s_text)
{
    errno = 0;
    // Reading stops at the first non-digit, so "2031x" gives 2031 and text with no leading digits
    // gives 0. The long result is clamped because long may be wider than int.
    const long l_value = std::strtol(s_text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(l_value, INT_MIN, INT_MAX));
}

} // namespace

// Today and the focus both start at dt_now, time of day included. No anchor is set, so the first
// Shift selection selects a single day.
ZelMonthCal::ZelMonthCal(const ZelOleDateTime& dt_now) : dtToday(dt_now), dtFocus(dt_now)
{
    dtMonth = FirstOfMonth(dtToday.GetYear(), dtToday.GetMonth());
    dtAnchor.SetNull();
}

// Any of these pointers may be null. Each port helper below then falls back to default colours and
// sizes, no beep, a tick count of 0, or no real timer.
void ZelMonthCal::SetHost(IZelMonthCalHost* p_host, IZelMetricsPort* p_metrics, IZelTimerPort* p_timers,
                          IZelBeepPort* p_beep)
{
    pHost = p_host;
    pMetrics = p_metrics;
    pTimers = p_timers;
    pBeep = p_beep;
}

// ------------------------------------------------------------------- ports

COLORREF ZelMonthCal::SysColor(int i_index) const
{
    return pMetrics ? pMetrics->GetSysColor(i_index) : ZelDefaultSysColor(i_index);
}

int ZelMonthCal::Metric(int i_index) const
{
    return pMetrics ? pMetrics->GetSystemMetrics(i_index) : ZelDefaultSystemMetrics(i_index);
}

void ZelMonthCal::Beep()
{
    if (pBeep)
        pBeep->Beep();
}

// A null rectangle asks for the whole control. A non-null empty one, such as FindDate returns for
// a date off the grid, is dropped rather than passed on.
void ZelMonthCal::Invalidate(const CRect* p_rect, BOOL b_erase)
{
    if (pHost && (p_rect == nullptr || !p_rect->IsRectEmpty()))
        pHost->Invalidate(p_rect, b_erase);
}

DWORD ZelMonthCal::GetTickCount() const { return pTimers ? pTimers->GetTickCount() : 0; }

void ZelMonthCal::StartArrowTimer(int i_id, UINT u_period)
{
    // The running flag is kept even without a timer port, so OnTimer and the limit checks see the
    // same state as they would with one.
    aTimerRunning[i_id] = TRUE;
    if (pTimers)
        pTimers->StartTimer(static_cast<UINT>(i_id), u_period);
}

void ZelMonthCal::KillArrowTimer(int i_id)
{
    aTimerRunning[i_id] = FALSE;
    if (pTimers)
        pTimers->KillTimer(static_cast<UINT>(i_id));
}

// ----------------------------------------------------------- notifications

void ZelMonthCal::SelectionChanged()
{
    if (!pHost)
        return;
    ZelMonthCalSelNotify nm;
    nm.Dates = Selected;
    pHost->Notify(ZMCN_SELCHANGED, &nm);
}

void ZelMonthCal::FocusChanged()
{
    if (!pHost)
        return;
    ZelMonthCalFocusNotify nm;
    nm.dtFocus = dtFocus;
    pHost->Notify(ZMCN_FOCUSCHANGED, &nm);
}

void ZelMonthCal::SetFocusDate(const ZelOleDateTime& dt_date)
{
    // Only a change of day notifies; moving to the same date at another time of day updates
    // dtFocus silently.
    const bool b_changed = !dtFocus.IsSameDate(dt_date);
    dtFocus = dt_date;
    if (b_changed)
        FocusChanged();
}

// --------------------------------------------------------------- selection

void ZelMonthCal::SetSelectedDates(const ZelArrayWithFind<ZelOleDateTime>& a_dates)
{
    // Replaces the list wholesale and notifies, without repainting or touching the anchor.
    Selected.Copy(a_dates);
    SelectionChanged();
}

int ZelMonthCal::FindSelected(const ZelOleDateTime& dt_date) const
{
    // A linear search by day, so times of day never stop a match.
    for (int i = 0; i < Selected.GetSize(); ++i)
        if (Selected[i].IsSameDate(dt_date))
            return i;
    return -1;
}

BOOL ZelMonthCal::IsSelected(const ZelOleDateTime& dt_date) const { return FindSelected(dt_date) >= 0; }

BOOL ZelMonthCal::IsWithinLimits(const ZelOleDateTime& dt_date)
{
    if (!dt_date.IsValid())
        return FALSE;
    // Times are dropped before comparing, so any time on 31 December of iMaxYear is still in
    // range; an invalid date is never in range.
    const ZelOleDateTime dt_day = dt_date.GetDate();
    return dt_day >= ZelOleDateTime(iMinYear, 1, 1) && dt_day <= ZelOleDateTime(iMaxYear, 12, 31) ? TRUE : FALSE;
}

int ZelMonthCal::SelectDate(const ZelOleDateTime& dt_date)
{
    // Adds one date without notifying; callers send SelectionChanged themselves, once per batch.
    // Returns 1 only when the date is added. Out of range or already selected gives 0 silently, a
    // full list beeps and repaints everything, and each added date becomes the anchor.
    if (!IsWithinLimits(dt_date))
        return 0;
    if (IsSelected(dt_date))
        return 0;
    if (static_cast<UINT>(Selected.GetSize()) >= nMaxSelections) {
        Beep();
        Invalidate(nullptr, TRUE);
        return 0;
    }
    Selected.Add(dt_date);
    const CRect rc_cell = FindDate(dt_date);
    Invalidate(&rc_cell, FALSE);
    dtAnchor = dt_date;
    return 1;
}

int ZelMonthCal::ToggleSelectDate(const ZelOleDateTime& dt_date)
{
    // Unlike SelectDate, this notifies on its own and beeps for a date out of range. Removing a
    // date clears the anchor, so a following Shift selection starts from a single day.
    if (!IsWithinLimits(dt_date)) {
        Beep();
        return 0;
    }
    const int i_found = FindSelected(dt_date);
    if (i_found >= 0) {
        Selected.RemoveAt(i_found);
        dtAnchor.SetNull();
        SelectionChanged();
        return 0;
    }
    if (static_cast<UINT>(Selected.GetSize()) >= nMaxSelections) {
        Beep();
        return 0;
    }
    Selected.Add(dt_date);
    dtAnchor = dt_date;
    SelectionChanged();
    return 1;
}

void ZelMonthCal::SelectRange(const ZelOleDateTime& dt_date)
{
    ZelWaitCursor wait;
    bool b_added = false;
    if (dtAnchor.IsNull() || !dtAnchor.IsValid()) {
        b_added = SelectDate(dt_date) != 0;
    } else {
        // The steps compare days, not times: an anchor taken from the
        // focus carries the time of day it was made at, and the last day
        // of the range must not be lost for it.
        const ZelOleDateTime dt_last = dt_date.GetDate();
        // Example: anchor 3 May 14:30 and a click on 5 May. dt_run visits 3, 4 and 5 May at 14:30,
        // and all three are added with that time. SelectDate moves dtAnchor to each day it adds,
        // so the anchor ends on the last day added. One notification covers the whole range.
        ZelOleDateTime dt_run = dtAnchor;
        if (dt_last >= dtAnchor.GetDate()) {
            for (; dt_run.GetDate() <= dt_last; dt_run += g_oneDay)
                b_added = SelectDate(dt_run) != 0 || b_added;
        } else {
            for (; dt_run.GetDate() >= dt_last; dt_run -= g_oneDay)
                b_added = SelectDate(dt_run) != 0 || b_added;
        }
    }
    if (b_added)
        SelectionChanged();
}

void ZelMonthCal::UnselectAll()
{
    dtAnchor.SetNull();
    const bool b_had = !Selected.IsEmpty();
    // The cells are invalidated while the dates are still listed, because FindDate needs them; the
    // notification goes out only if something was selected.
    for (int i = 0; i < Selected.GetSize(); ++i) {
        const CRect rc_cell = FindDate(Selected[i]);
        Invalidate(&rc_cell, FALSE);
    }
    Selected.RemoveAll();
    if (b_had)
        SelectionChanged();
}

// -------------------------------------------------------------- navigation

ZelOleDateTime ZelMonthCal::FocusIn(int i_year, int i_month) const
{
    ZelOleDateTime dt_focus = dtFocus;
    // A day the month lacks (the 31st in a 30-day month) becomes the
    // month's last day: the focus is always a real date.
    dt_focus.SetDateOnly(i_year, i_month, std::min(dtFocus.GetDay(), DaysIn(i_year, i_month)));
    return dt_focus;
}

void ZelMonthCal::GotoToday()
{
    // Neither this nor the other Goto methods repaint; their callers do.
    dtMonth = FirstOfMonth(dtToday.GetYear(), dtToday.GetMonth());
    SetFocusDate(dtToday);
}

void ZelMonthCal::GotoMonth(int i_month)
{
    // Keeps the shown year and moves the focus to its day in the new month.
    const int i_year = dtMonth.GetYear();
    dtMonth = FirstOfMonth(i_year, i_month);
    SetFocusDate(FocusIn(i_year, i_month));
}

void ZelMonthCal::GotoYear(int i_year)
{
    // Years out of range are held to the limits, so a year of 0 from an empty editor text becomes
    // iMinYear.
    i_year = std::clamp(i_year, iMinYear, iMaxYear);
    const int i_month = dtMonth.GetMonth();
    dtMonth = FirstOfMonth(i_year, i_month);
    SetFocusDate(FocusIn(i_year, i_month));
}

void ZelMonthCal::GotoADate(const ZelOleDateTime& dt_date)
{
    // Invalid dates are ignored; the focus takes only the date part.
    if (!dt_date.IsValid())
        return;
    dtMonth = FirstOfMonth(dt_date.GetYear(), dt_date.GetMonth());
    SetFocusDate(dt_date.GetDate());
}

void ZelMonthCal::GotoFirstDate()
{
    if (Selected.IsEmpty())
        return;
    // Linear searches over the unsorted list; the first of equal dates wins.
    int i_first = 0;
    for (int i = 1; i < Selected.GetSize(); ++i)
        if (Selected[i] < Selected[i_first])
            i_first = i;
    GotoADate(Selected[i_first]);
}

void ZelMonthCal::GotoLastDate()
{
    if (Selected.IsEmpty())
        return;
    int i_last = 0;
    for (int i = 1; i < Selected.GetSize(); ++i)
        if (Selected[i] > Selected[i_last])
            i_last = i;
    GotoADate(Selected[i_last]);
}

void ZelMonthCal::OnLeft()
{
    const int i_year = dtMonth.GetYear();
    const int i_month = dtMonth.GetMonth();
    // January of the first year has no earlier month, so the code beeps and stops a held left
    // arrow's repeat. Only the shown month moves here; the focus date stays where it is.
    if (i_year <= iMinYear && i_month == 1) {
        Beep();
        KillArrowTimer(idLeft);
        return;
    }
    dtMonth = i_month == 1 ? FirstOfMonth(i_year - 1, 12) : FirstOfMonth(i_year, i_month - 1);
    Invalidate(nullptr, FALSE);
}

void ZelMonthCal::OnRight()
{
    const int i_year = dtMonth.GetYear();
    const int i_month = dtMonth.GetMonth();
    // The mirror of OnLeft: December of the last year beeps and stops a held right arrow.
    if (i_year >= iMaxYear && i_month == 12) {
        Beep();
        KillArrowTimer(idRight);
        return;
    }
    dtMonth = i_month == 12 ? FirstOfMonth(i_year + 1, 1) : FirstOfMonth(i_year, i_month + 1);
    Invalidate(nullptr, FALSE);
}

// ------------------------------------------------------------------ layout

int ZelMonthCal::ComputeAreas(IZelDrawPort& dc, const CRect& rc_client)
{
    // Measures with the surface's own font, not bold; every band's height is a multiple of its
    // cell height h. With h = 16, the title spans 0–32, the day names 32–48, and the days start at
    // 49 with 19 pixels per row. The Today line is 16 high.
    dc.SetFont(ZelPortFont{0, false});
    const LONG h = dc.GetCharDim().cy;
    const LONG p = 1;
    const CRect& r = rc_client;
    const LONG i_icon = Metric(ZelSys::SM_CXSMICON);

    rcTitle = CRect(r.left, r.top, r.right, r.top + 2 * h);
    rcTitleText = CRect(rcTitle.left + i_icon + 12, rcTitle.top, rcTitle.right - i_icon - 12, rcTitle.bottom);
    rcDayNames = CRect(r.left + iMargin, r.top + 2 * h, r.right - iMargin, r.top + 3 * h);
    rcDays = CRect(rcDayNames.left, r.top + 3 * h + p, rcDayNames.right, r.top + 3 * h + p + nDayRows * (h + 3));
    rcToday = CRect(r.left, rcDays.bottom, r.right, rcDays.bottom + h);

    // Integer division leaves any remainder of the width blank at the right. Each column spans the
    // day names and the days together.
    const LONG i_col_width = (r.Width() - 2 * iMargin) / nDaysPerWeek;
    LONG x = r.left + iMargin;
    for (CRect& rc : aColumns) {
        rc = CRect(x, rcDayNames.top, x + i_col_width, rcDays.bottom);
        x = rc.right;
    }
    const LONG i_row_height = rcDays.Height() / nDayRows;
    LONG y = rcDays.top;
    for (CRect& rc : aRows) {
        rc = CRect(rcDays.left, y, rcDays.right, y + i_row_height);
        y = rc.bottom;
    }
    bLaidOut = TRUE;
    // The control's needed height: from the client top to below the Today line, plus one margin.
    return rcToday.bottom - r.top + iMargin;
}

CRect ZelMonthCal::GetArrowRect(int i_id) const
{
    const LONG i_cx = Metric(ZelSys::SM_CXSMICON);
    const LONG i_cy = Metric(ZelSys::SM_CYSMICON);
    // Both arrows are small-icon squares centred vertically in the title bar, iButtonMargin in
    // from its ends; any id other than idLeft gets the right-hand one.
    const LONG i_top = rcTitle.top + (rcTitle.Height() - i_cy) / 2;
    if (i_id == idLeft)
        return CRect(rcTitle.left + iButtonMargin, i_top, rcTitle.left + iButtonMargin + i_cx, i_top + i_cy);
    return CRect(rcTitle.right - iButtonMargin - i_cx, i_top, rcTitle.right - iButtonMargin, i_top + i_cy);
}

ZelOleDateTime ZelMonthCal::GetFirstShown() const
{
    // A month that begins on the first day of the week shows the week
    // before it first.
    ZelOleDateTime dt_first = dtMonth - g_oneDay;
    // GetDayOfWeek is compared with iFirstDayOfWeek + 1, so its count starts one higher. Because
    // the walk starts from the day before the 1st, one to seven days of the previous month lead
    // the grid.
    while (dt_first.GetDayOfWeek() != iFirstDayOfWeek + 1)
        dt_first -= g_oneDay;
    return dt_first;
}

CRect ZelMonthCal::Cell(int i_row, int i_column) const
{
    // The cell is the overlap of its column and row, clipped to the days band, since columns also
    // cover the day names. An empty overlap gives an all-zero rectangle.
    CRect rc = aColumns[static_cast<std::size_t>(i_column)];
    const CRect& rc_row = aRows[static_cast<std::size_t>(i_row)];
    rc.top = std::max(rc.top, std::max(rc_row.top, rcDays.top));
    rc.bottom = std::min(rc.bottom, std::min(rc_row.bottom, rcDays.bottom));
    rc.left = std::max(rc.left, rc_row.left);
    rc.right = std::min(rc.right, rc_row.right);
    if (rc.IsRectEmpty())
        return CRect();
    return rc;
}

CRect ZelMonthCal::FindDate(const ZelOleDateTime& dt_date) const
{
    if (!bLaidOut || !dt_date.IsValid())
        return CRect();
    // Example: a date 9 days after the first shown day lands in row 1, column 2. Dates before the
    // grid or past its last cell get an empty rectangle, as do all dates before ComputeAreas.
    const std::int64_t n_days = (dt_date.GetDate() - GetFirstShown().GetDate()).GetTotalDays();
    if (n_days < 0 || n_days >= nDayRows * nDaysPerWeek)
        return CRect();
    return Cell(static_cast<int>(n_days / nDaysPerWeek), static_cast<int>(n_days % nDaysPerWeek));
}

ZelOleDateTime ZelMonthCal::FindDate(const CPoint& pt, CRect* p_cell) const
{
    ZelOleDateTime dt_none;
    // p_cell is cleared first, so the caller's rectangle is defined even on a miss. A point in the
    // grid on a day outside the year limits is also a miss.
    dt_none.SetInvalid();
    if (p_cell)
        *p_cell = CRect();
    if (!bLaidOut || !rcDays.PtInRect(pt))
        return dt_none;
    for (int i_row = 0; i_row < nDayRows; ++i_row)
        for (int i_col = 0; i_col < nDaysPerWeek; ++i_col) {
            const CRect rc_cell = Cell(i_row, i_col);
            if (!rc_cell.PtInRect(pt))
                continue;
            // The inverse of FindDate(date): the cell's offset in days from the first shown day.
            const ZelOleDateTime dt_date = GetFirstShown() + ZelOleDateTimeSpan(i_row * nDaysPerWeek + i_col, 0, 0, 0);
            if (!IsWithinLimits(dt_date))
                return dt_none;
            if (p_cell)
                *p_cell = rc_cell;
            return dt_date;
        }
    return dt_none;
}

// ---------------------------------------------------------------- painting

void ZelMonthCal::Paint(IZelDrawPort& dc)
{
    // Nothing draws before ComputeAreas. Because PaintTop sets rcMonthText and rcYearText, clicks
    // on the month and year work only after a first paint.
    if (!bLaidOut)
        return;
    const ZelPortFont normal{0, false};
    const ZelPortFont bold{0, false, true};
    dc.SetFont(bold);
    PaintTop(dc);
    dc.SetFont(normal);
    PaintDayNames(dc);
    PaintDays(dc);
    dc.SetFont(bold);
    PaintBottom(dc);
    dc.SetFont(normal);
}

void ZelMonthCal::PaintTop(IZelDrawPort& dc)
{
    // Each text reads on what it stands on whatever the theme pairs: the
    // title bar, or the selected day's ball, moves away from its text; the
    // texts on the window's colour move away from it.
    const COLORREF c_text = SysColor(ZelSys::COLOR_CAPTIONTEXT);
    const COLORREF c_title = ZelContrastColour(SysColor(ZelSys::COLOR_ACTIVECAPTION), c_text, dZelTextContrast);
    dc.FillRect(rcTitle, ZelBrush::Solid(c_title));
    const std::string s_month = dtMonth.GetMonthName(false) + " ";
    const std::string s_year = std::to_string(dtMonth.GetYear());
    constexpr UINT u_flags = DT_SINGLELINE | DT_NOPREFIX;
    rcMonthText = CRect();
    // DT_CALCRECT on an empty rectangle measures each text from (0, 0) and leaves its size in
    // right and bottom. Both rectangles are then moved into place, the year just after the month
    // and its trailing space.
    dc.DrawText(s_month, rcMonthText, u_flags | DT_CALCRECT, c_text);
    rcYearText = CRect();
    dc.DrawText(s_year, rcYearText, u_flags | DT_CALCRECT, c_text);
    const LONG i_width = std::max(rcMonthText.right, rcYearText.right);
    const LONG i_height = std::max(rcMonthText.bottom, rcYearText.bottom);
    const LONG x = (rcTitleText.left + rcTitleText.Width() - i_width) / 2;
    const LONG y = (rcTitleText.top + rcTitleText.Height() - i_height) / 2;
    rcMonthText.OffsetRect(x, y);
    rcYearText.OffsetRect(rcMonthText.right, rcMonthText.top);
    dc.DrawText(s_month, rcMonthText, u_flags | DT_LEFT, c_text);
    dc.DrawText(s_year, rcYearText, u_flags | DT_RIGHT, c_text);
}

void ZelMonthCal::PaintDayNames(IZelDrawPort& dc)
{
    const COLORREF c_window = SysColor(ZelSys::COLOR_WINDOW);
    dc.FillRect(rcDayNames, ZelBrush::Solid(c_window));
    const COLORREF c_text = ZelContrastColour(SysColor(ZelSys::COLOR_INFOTEXT), c_window, dZelTextContrast);
    for (int i = 0; i < nDaysPerWeek; ++i) {
        // The locale's own short names (German "Mo", "Di"), never its full
        // names cut short ("Mon", "Die").
        const std::string s_day = ZelOleDateTime::AbbrevDayNames[(iFirstDayOfWeek + i) % nDaysPerWeek];
        CRect rc = aColumns[static_cast<std::size_t>(i)];
        rc.top = rcDayNames.top;
        rc.bottom = rcDayNames.bottom;
        dc.DrawText(s_day, rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE, c_text);
    }
    ZelPen pen;
    pen.cColor = SysColor(ZelSys::COLOR_WINDOWTEXT);
    dc.Line(CPoint(rcDayNames.left, rcDayNames.bottom), CPoint(rcDayNames.right, rcDayNames.bottom), pen);
}

void ZelMonthCal::PaintDays(IZelDrawPort& dc)
{
    const COLORREF c_window = SysColor(ZelSys::COLOR_WINDOW);
    dc.FillRect(rcDays, ZelBrush::Solid(c_window));
    const COLORREF c_month = ZelContrastColour(SysColor(ZelSys::COLOR_WINDOWTEXT), c_window, dZelTextContrast);
    COLORREF c_other = SysColor(ZelSys::COLOR_GRAYTEXT);
    // When the theme's grey text matches the month's text colour, mid grey is used instead, so
    // days of the neighbouring months still look different.
    if (c_other == c_month)
        c_other = ZelRGB(128, 128, 128);
    c_other = ZelContrastColour(c_other, c_window, dZelTextContrast);
    const COLORREF c_highlight_text = SysColor(ZelSys::COLOR_HIGHLIGHTTEXT);
    const COLORREF c_highlight =
        ZelContrastColour(SysColor(ZelSys::COLOR_HIGHLIGHT), c_highlight_text, dZelTextContrast);
    ZelPen pen;
    pen.cColor = c_month;
    ZelOleDateTime dt_day = GetFirstShown();
    for (int i_row = 0; i_row < nDayRows; ++i_row)
        for (int i_col = 0; i_col < nDaysPerWeek; ++i_col, dt_day += g_oneDay) {
            const CRect rc_cell = Cell(i_row, i_col);
            // The days before the first year and after the last stay blank:
            // they cannot be chosen.
            if (!IsWithinLimits(dt_day))
                continue;
            COLORREF c_text = dt_day.IsSameMonth(dtMonth) ? c_month : c_other;
            if (IsSelected(dt_day)) {
                // The ball is the cell shrunk by 2 pixels on each side, then made one pixel wider
                // and taller.
                CRect rc_ball = rc_cell;
                rc_ball.DeflateRect(2, 2);
                rc_ball.right += 1;
                rc_ball.bottom += 1;
                dc.FillEllipse(rc_ball, c_highlight);
                c_text = c_highlight_text;
            }
            CRect rc_text = rc_cell;
            dc.DrawText(std::to_string(dt_day.GetDay()), rc_text,
                        DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, c_text);
            if (dt_day.IsSameDate(dtToday))
                dc.FrameRect(rc_cell, pen);
            // The caret follows the focus only when the focus cell is painted, that is, inside the
            // grid and within the limits. Its x is a quarter of the width in, rounded up: a
            // 30-pixel cell puts it 8 pixels from the left.
            if (dt_day.IsSameDate(dtFocus) && pHost)
                pHost->SetCaretPos(CPoint(rc_cell.left + (rc_cell.Width() + 3) / 4, rc_cell.bottom - 1));
        }
}

void ZelMonthCal::PaintBottom(IZelDrawPort& dc)
{
    const COLORREF c_back = SysColor(ZelSys::COLOR_WINDOW);
    dc.FillRect(rcToday, ZelBrush::Solid(c_back));
    std::string s_date;
    // The locale's short format comes first. An empty format, or one that formats to nothing,
    // falls back to the C library's %x.
    const std::string s_format = ZelGetLocalePort().GetShortDateFormat();
    if (!s_format.empty())
        s_date = dtToday.Format(s_format.c_str());
    if (s_date.empty())
        s_date = dtToday.Format("%x");
    CRect rc = rcToday;
    rc.left += iMargin;
    dc.DrawText("Today: " + s_date, rc, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                SysColor(ZelSys::COLOR_WINDOWTEXT));
}

// ------------------------------------------------------------------- mouse

void ZelMonthCal::OnLButtonDown(UINT u_flags, const CPoint& pt)
{
    // Any open year editor is closed first. Hit tests run in order: the Today line, the month
    // name, the year, then the day grid; a miss anywhere does nothing.
    StopEdit();
    if (rcToday.PtInRect(pt)) {
        dtMonth = FirstOfMonth(dtToday.GetYear(), dtToday.GetMonth());
        SetFocusDate(dtToday);
        Invalidate(nullptr, TRUE);
        return;
    }
    if (rcMonthText.PtInRect(pt)) {
        MonthPopup(pt);
        return;
    }
    if (rcYearText.PtInRect(pt)) {
        ChangeYear();
        return;
    }
    CRect rc_cell;
    const ZelOleDateTime dt_date = FindDate(pt, &rc_cell);
    if (!dt_date.IsValid())
        return;
    SetFocusDate(dt_date);
    // Clicking a greyed day of a neighbouring month turns the calendar to that month.
    if (!dt_date.IsSameMonth(dtMonth)) {
        dtMonth = FirstOfMonth(dt_date.GetYear(), dt_date.GetMonth());
        Invalidate(nullptr, TRUE);
    }
    if (u_flags & MK_SHIFT) {
        SelectRange(dt_date);
    } else {
        // A plain click clears everything and then toggles, so the clicked day becomes the only
        // selection. Ctrl toggles the day within the existing selection, and Shift extends the
        // selection from the anchor.
        if (!(u_flags & MK_CONTROL))
            UnselectAll();
        ToggleSelectDate(dt_date);
        Invalidate(&rc_cell, FALSE);
    }
}

// ---------------------------------------------------------------- keyboard

BOOL ZelMonthCal::PreTranslateKey(UINT u_key, UINT u_modifiers)
{
    // Only the four arrow keys are taken; any other key returns FALSE to pass it on. A move past
    // the year limits beeps but still counts as handled.
    int i_days = 0;
    switch (u_key) {
    case VK_LEFT: i_days = -1; break;
    case VK_RIGHT: i_days = 1; break;
    case VK_UP: i_days = -nDaysPerWeek; break;
    case VK_DOWN: i_days = nDaysPerWeek; break;
    default: return FALSE;
    }
    const ZelOleDateTime dt_old = dtFocus;
    const ZelOleDateTime dt_new = dtFocus + ZelOleDateTimeSpan(i_days, 0, 0, 0);
    if (!IsWithinLimits(dt_new)) {
        Beep();
        return TRUE;
    }
    // Set directly rather than through SetFocusDate, because FocusChanged is sent below in every
    // case. Shift adds only the new day, not a range from the anchor.
    dtFocus = dt_new;
    if ((u_modifiers & KM_SHIFT) && SelectDate(dtFocus))
        SelectionChanged();
    // Leaving the shown month turns the page and repaints everything; otherwise only the old and
    // new focus cells repaint.
    if (!dtFocus.IsSameMonth(dtMonth)) {
        dtMonth = FirstOfMonth(dtFocus.GetYear(), dtFocus.GetMonth());
        Invalidate(nullptr, TRUE);
    } else {
        const CRect rc_old = FindDate(dt_old);
        const CRect rc_new = FindDate(dtFocus);
        Invalidate(&rc_old, FALSE);
        Invalidate(&rc_new, FALSE);
    }
    FocusChanged();
    return TRUE;
}

void ZelMonthCal::OnKeyDown(UINT u_key, UINT u_modifiers)
{
    const bool b_shift = (u_modifiers & KM_SHIFT) != 0;
    switch (u_key) {
    case VK_SPACE: {
        // Shift+Space extends from the anchor, Ctrl+Space toggles, and plain Space makes the focus
        // the only selection.
        if (b_shift) {
            SelectRange(dtFocus);
        } else if (u_modifiers & KM_CONTROL) {
            ToggleSelectDate(dtFocus);
        } else {
            UnselectAll();
            if (SelectDate(dtFocus))
                SelectionChanged();
        }
        const CRect rc_focus = FindDate(dtFocus);
        Invalidate(&rc_focus, FALSE);
        break;
    }
    // Page Up and Page Down move one month, or one year with Shift. GotoYear moves the focus but
    // does not repaint; OnLeft and OnRight repaint but leave the focus alone.
    case VK_PRIOR:
        if (b_shift) {
            GotoYear(dtMonth.GetYear() - 1);
            Invalidate(nullptr, TRUE);
        } else {
            OnLeft();
        }
        break;
    case VK_NEXT:
        if (b_shift) {
            GotoYear(dtMonth.GetYear() + 1);
            Invalidate(nullptr, TRUE);
        } else {
            OnRight();
        }
        break;
    default: break;
    }
}

// ------------------------------------------------------------------ arrows

void ZelMonthCal::OnArrowPress(int i_id)
{
    // Any id other than the two arrows is ignored. The month moves once at the press, then the
    // timer repeats the step, starting at uTimer with the hold time counted from now.
    if (i_id != idLeft && i_id != idRight)
        return;
    if (i_id == idLeft)
        OnLeft();
    else
        OnRight();
    dwRepeatStart = GetTickCount();
    uRepeatPeriod = uTimer;
    StartArrowTimer(i_id, uRepeatPeriod);
}

void ZelMonthCal::OnArrowRelease(int i_id)
{
    if (i_id == idLeft || i_id == idRight)
        KillArrowTimer(i_id);
}

void ZelMonthCal::OnReleaseElsewhere()
{
    // Releasing the mouse away from both arrows stops either repeat.
    KillArrowTimer(idLeft);
    KillArrowTimer(idRight);
}

void ZelMonthCal::OnTimer(UINT u_id)
{
    if (u_id != static_cast<UINT>(idLeft) && u_id != static_cast<UINT>(idRight))
        return;
    if (u_id == static_cast<UINT>(idLeft))
        OnLeft();
    else
        OnRight();
    // A timer the year limit stopped stays stopped.
    if (!aTimerRunning[u_id])
        return;
    // Unsigned subtraction keeps the hold time right across the 32-bit tick wrap. The last table
    // entry whose hold time has been reached wins: held 2.5 s gives the {2, 75} entry, a 75 ms
    // period.
    const DWORD dw_held = GetTickCount() - dwRepeatStart;
    UINT u_period = DefMonthAccel[0].uPeriod;
    for (const MonthAccel& accel : DefMonthAccel)
        if (dw_held >= accel.nSeconds * 1000)
            u_period = accel.uPeriod;
    // The timer restarts only when the period changes, so each speed-up happens once.
    if (u_period != uRepeatPeriod) {
        uRepeatPeriod = u_period;
        StartArrowTimer(static_cast<int>(u_id), u_period);
    }
}

// ------------------------------------------------------------------- menus

BOOL ZelMonthCal::OnCommand(UINT u_id)
{
    // The go-to commands do not repaint on their own, so each is followed by a full repaint;
    // UnselectAll repaints its own cells.
    switch (u_id) {
    case IDM_GOTO_TODAY:
        GotoToday();
        Invalidate(nullptr, TRUE);
        return TRUE;
    case IDM_GOTO_FIRST:
        GotoFirstDate();
        Invalidate(nullptr, TRUE);
        return TRUE;
    case IDM_GOTO_LAST:
        GotoLastDate();
        Invalidate(nullptr, TRUE);
        return TRUE;
    case IDM_CLEAR_ALL:
        UnselectAll();
        return TRUE;
    default: break;
    }
    // The month commands form one contiguous id range, each mapped to its month through GotoMonth.
    // TRUE marks a command taken; FALSE leaves any other id to the caller.
    if (u_id >= IDM_FIRST_MONTH && u_id <= IDM_LAST_MONTH) {
        GotoMonth(static_cast<int>(u_id - 1024));
        Invalidate(nullptr, TRUE);
        return TRUE;
    }
    return FALSE;
}

void ZelMonthCal::OnContextMenu(const CPoint& pt)
{
    StopEdit();
    // A point with a negative coordinate is replaced by (0, 0).
    GeneralPopup(pt.x < 0 || pt.y < 0 ? CPoint(0, 0) : pt);
}

void ZelMonthCal::GeneralPopup(const CPoint& pt)
{
    if (!pHost)
        return;
    // First, last and clear need a selection; "Go to today" is always enabled.
    const int b_any = Selected.IsEmpty() ? 0 : 1;
    const ZelMenu menu = {
        {IDM_GOTO_TODAY, "&Go to today", 1, 0},
        {IDM_GOTO_FIRST, "Go to &first", b_any, 0},
        {IDM_GOTO_LAST, "Go to &last", b_any, 0},
        {IDM_CLEAR_ALL, "&Clear all selections", b_any, 0},
    };
    pHost->TrackPopupMenu(menu, pt);
}

void ZelMonthCal::MonthPopup(const CPoint& pt)
{
    if (!pHost)
        return;
    ZelMenu menu;
    // One item per month name, with ids counting up from IDM_FIRST_MONTH to match the range
    // OnCommand accepts.
    for (int i = 0; i < ZelOleDateTime::nMonthNames; ++i)
        menu.push_back({static_cast<UINT>(IDM_FIRST_MONTH + i), ZelOleDateTime::MonthNames[i], 1, 0});
    pHost->TrackPopupMenu(menu, pt);
}

// ------------------------------------------------------------- year editor

void ZelMonthCal::ChangeYear()
{
    // Only one editor at a time: the editing flag is set only if the host managed to open an
    // editor over the year text.
    if (!pHost || bYearEditing)
        return;
    if (pHost->OpenYearEditor(rcYearText, dtMonth.GetYear()))
        bYearEditing = 1;
}

void ZelMonthCal::StopEdit()
{
    // Only asks the host to close the editor; the flag is cleared when the host reports back
    // through OnYearEditorClosed.
    if (bYearEditing && pHost)
        pHost->CloseYearEditor();
}

void ZelMonthCal::OnYearEditorClosed(const std::string& s_text, BOOL b_cancelled)
{
    // A report with no open editor is ignored, so a second close does nothing; a cancel leaves the
    // year as it was.
    if (!bYearEditing)
        return;
    bYearEditing = 0;
    if (b_cancelled)
        return;
    // An empty or non-numeric text reads as 0, which goes to the first year.
    GotoYear(LeadingInt(s_text));
    Invalidate(nullptr, TRUE);
}
