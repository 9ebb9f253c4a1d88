// The grid's coordinates: points and times, slot rectangles, the displayed
// range, scroll bars and scrolling, visibility.
#include "zelkit/base/ZelAssert.h"
#include "zelkit/controls/ZelTimeslotGrid.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Half-open test on the vertical axis only: true when y is at or below rc.top and above rc.bottom,
// whatever the x span of rc. IsVisible for times uses it to ask whether a boundary point falls
// inside the display.
bool InRangeY(LONG y, const CRect& rc) { return rc.top <= y && y < rc.bottom; }

} // namespace

// ------------------------------------------------------ days and columns

int ZelTimeslotGrid::PointToDay(const CPoint& pt) const
{
    // Linear search in DayRects order: the first day rectangle that holds the point wins, and a
    // point in no rectangle, including a gap between days, gives -1.
    for (int d = 0; d < DayRects.GetSize(); ++d)
        if (DayRects[d].PtInRect(pt))
            return d;
    return -1;
}

int ZelTimeslotGrid::DayToRect(UINT u_day, CRect& rc) const
{
    // An index past DayRects leaves rc untouched and returns 0, so callers must test the result
    // before reading rc.
    if (static_cast<int>(u_day) >= DayRects.GetSize())
        return 0;
    rc = DayRects[static_cast<int>(u_day)];
    return 1;
}

int ZelTimeslotGrid::PointToSet(const CPoint& pt, int b_near) const
{
    // Column i is checked before the gap to its left, so with b_near a point in the gap between
    // columns i-1 and i, inside column i's vertical span, maps to i-1. Example: columns at x
    // 0..100 and 105..205, pt.x 102 gives 0 with b_near and -1 without.
    for (int i = 0; i < rSets.GetSize(); ++i) {
        if (rSets[i].PtInRect(pt))
            return i;
        // The gap before a column belongs to the column on its left.
        if (b_near && i > 0 && rSets[i - 1].right <= pt.x && pt.x < rSets[i].left && rSets[i].top <= pt.y
            && pt.y < rSets[i].bottom)
            return i - 1;
    }
    return -1;
}

int ZelTimeslotGrid::SetToRect(UINT u_column, CRect& rc) const
{
    if (static_cast<int>(u_column) >= rSets.GetSize())
        return 0;
    rc = rSets[static_cast<int>(u_column)];
    return 1;
}

int ZelTimeslotGrid::SetToRect(UINT u_day, UINT u_set, CRect& rc) const
{
    // Both indices are checked against this day's sets before the day-relative pair is turned into
    // the flat column index that rSets is kept in; a failure leaves rc untouched.
    if (u_day >= nDays || static_cast<int>(u_set) >= Days[static_cast<int>(u_day)].GetSize())
        return 0;
    return SetToRect(static_cast<UINT>(GetSetIndex(static_cast<int>(u_day), static_cast<int>(u_set))), rc);
}

int ZelTimeslotGrid::IsPointInTimeslotArea(const CPoint& pt) const
{
    // The point must be in rSlotArea and in none of the header rows or the time label column, so a
    // point on a header that lies within rSlotArea's bounds is refused.
    return rSlotArea.PtInRect(pt) && !rDayRow.PtInRect(pt) && !rSetRow.PtInRect(pt) && !rTimeLabels.PtInRect(pt);
}

// ------------------------------------------------------ points and times

ZelOleDateTimeSpan ZelTimeslotGrid::GetResolution() const
{
    const ZelTimeslotSettings& settings = Settings();
    // With auto resolution the finer of the step and the user's resolution is used, otherwise the
    // user's. Example: step 15 min, user 30 min gives 15 with auto on and 30 with it off.
    if (settings.bUserAutoResolution && dtsStep < settings.dtsUserResolution)
        return dtsStep;
    return settings.dtsUserResolution;
}

void ZelTimeslotGrid::AdjTime(ZelOleDateTime& dt_time, UINT u_rest, UINT u_pixels, UINT u_seconds)
{
    // A step drawn zero pixels high has no remainder to convert: the time is left as it is, which
    // also keeps the division below from dividing by zero.
    if (u_pixels == 0)
        return;
    // The remainder to the nearest whole minute.
    const std::int64_t ll_minutes = (static_cast<std::int64_t>(u_rest) * u_seconds / u_pixels + 30) / 60;
    dt_time += ZelOleDateTimeSpan(CHighTimeSpan(ll_minutes * CHighTimeSpan::llTicksPerMinute));
}

void ZelTimeslotGrid::ComputeTimeFromWindow(ZelOleDateTime& dt_time, int i_y0, int i_y, int b_round,
                                            const ZelOleDateTime& dt_limit) const
{
    const int i_d = i_y - i_y0;
    // At least 1, so the division and remainder below never divide by zero when a step has no
    // height.
    const int i_height = std::max(iStepHeight, 1);
    // Whole steps first, then the leftover pixels of the partial step as minutes through AdjTime.
    dt_time += dtsStep * (i_d / i_height);
    AdjTime(dt_time, static_cast<UINT>(i_d % i_height), static_cast<UINT>(i_height),
            static_cast<UINT>(dtsStep.GetTotalSeconds()));
    if (b_round) {
        const int i_res = std::max<int>(static_cast<int>(GetResolution().GetTotalMinutes()), 1);
        // Floors the minute to a multiple of the resolution and clears the seconds; the hour is
        // kept. Example: resolution 15 min turns 10:37 into 10:30. A resolution under one minute
        // counts as one.
        dt_time.SetTimeOnly(dt_time.GetHour(), dt_time.GetMinute() / i_res * i_res, 0);
    }
    // A default-constructed limit is invalid and means no cap; otherwise the time never passes the
    // limit.
    if (dt_limit.IsValid() && dt_time >= dt_limit)
        dt_time = dt_limit;
}

ZelOleDateTime ZelTimeslotGrid::PointToTimeOfDay(const CPoint& pt, int b_outside, int b_round) const
{
    // An invalid time, the result for every case that does not map.
    ZelOleDateTime dt_null;
    if (TimeLines.GetSize() == 0)
        return dt_null;
    const LONG y0 = GetLineY(0);
    if (pt.y < y0) {
        // Above the labelled range the time moves in whole steps.
        ZelOleDateTime dt = dtDisplayStart;
        LONG y = y0;
        // Steps back until y is at or above the point, so the time rounds to the earlier step
        // boundary, whatever the point's x. Example: a point 25 px above the first line, with
        // steps of 20 px and 30 min, takes two steps and gives dtDisplayStart minus 60 min.
        while (pt.y < y && dt > dtAxisStart) {
            dt -= dtsStep;
            y -= iStepHeight;
        }
        // The last step can pass dtAxisStart, hence the clamp.
        return dt < dtAxisStart ? dtAxisStart : dt;
    }
    // Left or right of the slot area, b_outside answers dtDisplayEnd, otherwise an invalid time.
    if (pt.x < rSlotArea.left || pt.x >= rSlotArea.right)
        return b_outside ? dtDisplayEnd : dt_null;
    const int n_lines = TimeLines.GetSize();
    for (int i = 0; i + 1 < n_lines; ++i) {
        const LONG y_i = GetLineY(i);
        // Line i owns the half-open band from its y to the next line's y; the time is line i's
        // time plus the pixel offset, capped at the next line's time so rounding in AdjTime cannot
        // carry into the next band.
        if (y_i <= pt.y && pt.y < GetLineY(i + 1)) {
            ZelOleDateTime dt = GetDisplayStartTime(i);
            ComputeTimeFromWindow(dt, y_i, pt.y, b_round, dt + dtsSpacing);
            return dt;
        }
    }
    // Below the last line only b_outside extrapolates, from the last line and with no cap.
    if (!b_outside)
        return dt_null;
    ZelOleDateTime dt = GetDisplayStartTime(n_lines - 1);
    ComputeTimeFromWindow(dt, GetLineY(n_lines - 1), pt.y, b_round, dt_null);
    return dt;
}

ZelOleDateTime ZelTimeslotGrid::PointToDayTime(const CPoint& pt, int b_precise, int* p_day, int* p_set) const
{
    ZelOleDateTime dt_null;
    int i_day = -1;
    int i_set = -1;
    // Columns are tried without the gap rule, so a point in a gap gets its day from the day
    // rectangles and a set of -1.
    const int i_column = PointToSet(pt, FALSE);
    if (i_column >= 0)
        i_set = GetSetIndexWithinDay(i_column, &i_day);
    else
        i_day = PointToDay(pt);
    // The indices are written even when an invalid time is returned next, so callers still learn
    // the day of a point that has no time.
    if (p_day)
        *p_day = i_day;
    if (p_set)
        *p_set = i_set;
    // A caller that asks for the set (p_set non-null) needs the point inside a column; one passing
    // null accepts a point anywhere in a day.
    if (i_day < 0 || i_day >= static_cast<int>(nDays) || (p_set != nullptr && i_set < 0))
        return dt_null;
    // With b_precise off the time is rounded to the resolution; it is then passed with the day
    // index to GetDayTime.
    const ZelOleDateTime dt = PointToTimeOfDay(pt, FALSE, !b_precise);
    if (!dt.IsValid())
        return dt_null;
    return GetDayTime(static_cast<UINT>(i_day), dt);
}

int ZelTimeslotGrid::TimeToPoint(const ZelOleDateTime& dt_time, CPoint& pt) const
{
    // Works in the display time from GetDisplayTime; an invalid one or a grid with no lines fails
    // with 0. Only pt.y carries a result: pt.x is always set to 0.
    ZelOleDateTime dt = GetDisplayTime(dt_time);
    if (!dt.IsValid() || TimeLines.GetSize() == 0)
        return 0;
    pt.x = 0;
    const int n_lines = TimeLines.GetSize();
    const std::int64_t ll_spacing = dtsSpacing.GetTotalSeconds();
    if (dt >= dtDisplayStart) {
        for (int i = 0; i + 1 < n_lines; ++i) {
            const ZelOleDateTime dt_line = GetDisplayStartTime(i);
            // Interpolates between line i and the next by the fraction of a spacing elapsed.
            // Example: lines at y 100 and 140, spacing 60 min, 15 min past line i gives 100 + 40 *
            // 900 / 3600 = 110. A zero spacing puts the time on line i.
            if (dt_line <= dt && dt <= dt_line + dtsSpacing) {
                const LONG y_i = GetLineY(i);
                const std::int64_t ll_secs = (dt - dt_line).GetTotalSeconds();
                pt.y = ll_secs == 0 || ll_spacing == 0
                           ? y_i
                           : y_i + static_cast<LONG>((GetLineY(i + 1) - y_i) * ll_secs / ll_spacing);
                return 1;
            }
        }
        // Past the labelled range, in whole steps.
        if (dt > dtAxisEnd)
            dt = dtAxisEnd;
        ZelOleDateTime dt_step = GetDisplayStartTime(n_lines - 1);
        pt.y = GetLineY(n_lines - 1);
        do {
            pt.y += iStepHeight;
            dt_step += dtsStep;
        } while (dt_step < dt && dtsStep.IsPositive());
        return 1;
    }
    // Before dtDisplayStart the time is capped at dtAxisStart and reached in whole steps up from
    // the first line, rounding to the earlier step boundary as PointToTimeOfDay does.
    if (dt < dtAxisStart)
        dt = dtAxisStart;
    ZelOleDateTime dt_step = dtDisplayStart;
    pt.y = GetLineY(0);
    do {
        pt.y -= iStepHeight;
        dt_step -= dtsStep;
    } while (dt_step > dt && dtsStep.IsPositive());
    return 1;
}

void ZelTimeslotGrid::GetSlotTopBot(const ZelTimeslot& slot, CRect& rc) const
{
    CPoint pt;
    // Only top and bottom are set; a start that does not map puts the top one pixel above the slot
    // area.
    rc.top = TimeToPoint(slot.GetStart(), pt) ? pt.y : rSlotArea.top - 1;
    // The end is mapped only for a valid start with a valid positive length; otherwise the bottom
    // goes one pixel below the slot area.
    const bool b_end = slot.GetStart().IsValid() && slot.GetLengthSpan().IsValid() && slot.GetLengthSpan().IsPositive();
    rc.bottom = b_end && TimeToPoint(slot.GetEnd(), pt) ? pt.y : rSlotArea.bottom + 1;
    // A moment has no length, so its band is iMomentHeight tall from its start, but only when that
    // start lies at or below the slot area's top.
    if (IsMoment(slot) && rc.top >= rSlotArea.top)
        rc.bottom = rc.top + iMomentHeight;
}

void ZelTimeslotGrid::GetSlotRect(UINT u_day, UINT u_set, UINT u_slot, CRect& rc, int b_combined,
                                  const DayArray* p_days) const
{
    // Starts empty so every early return hands back an empty rectangle.
    rc.SetRectEmpty();
    if (static_cast<int>(u_day) >= DayRects.GetSize())
        return;
    const DayArray& days = DaysOf(p_days);
    // The asserts state the precondition that all three indices exist in the chosen day array; the
    // check above guards only DayRects.
    ZEL_ASSERT(u_day < (unsigned) days.GetSize());
    ZEL_ASSERT(u_set < (unsigned) days[u_day].GetSize());
    ZEL_ASSERT(u_slot < (unsigned) days[u_day][u_set].GetCount());
    const ZelTimeslotList& list = days[static_cast<int>(u_day)][static_cast<int>(u_set)];
    const ZelTimeslot& slot = list[static_cast<int>(u_slot)];
    CRect rc_column;
    if (!SetToRect(u_day, u_set, rc_column))
        return;
    // Width from the column, height from the times, then moments narrow it and combinations inset
    // it, in that order, so the inset applies to the narrowed width.
    rc.left = rc_column.left;
    rc.right = rc_column.right;
    GetSlotTopBot(slot, rc);
    ShareColumnWithMoments(list, static_cast<int>(u_slot), rc);
    const LONG l_key = slot.GetCombinationKey();
    // Example: border 2 and three consecutive slots with key 5: all three lose 2 px on each side,
    // the first also 2 px at its top and the last 2 px at its bottom, so the run reads as one
    // block. A negative key means no combination.
    if (b_combined && l_key >= 0) {
        // A run of slots of one combination forms one inset block.
        const LONG i_border = static_cast<LONG>(uCombinationBorder);
        rc.DeflateRect(i_border, 0);
        const int i_slot = static_cast<int>(u_slot);
        if (i_slot == 0 || list[i_slot - 1].GetCombinationKey() != l_key)
            rc.top += i_border;
        if (i_slot + 1 >= list.GetCount() || list[i_slot + 1].GetCombinationKey() != l_key)
            rc.bottom -= i_border;
    }
}

void ZelTimeslotGrid::ShareColumnWithMoments(const ZelTimeslotList& list, int i_slot, CRect& rc) const
{
    // A moment takes no time from the slots of its column, so its band
    // (a line of text high, hanging from its time) falls over whatever
    // slot starts at its time, holds it or starts just below it. The
    // column is split only where that happens: the other slots keep its
    // whole width.
    const auto f_crosses = [&](const CRect& rc_band, bool b_moments) {
        for (int i = 0; i < list.GetCount(); ++i) {
            if (IsMoment(list[i]) != b_moments)
                continue;
            CRect rc_other;
            GetSlotTopBot(list[i], rc_other);
            if (rc_other.top < rc_band.bottom && rc_band.top < rc_other.bottom)
                return true;
        }
        return false;
    };
    const LONG i_middle = rc.left + rc.Width() / 2;
    // A plain slot keeps the full width unless some moment's band overlaps it; then it takes the
    // left half and the moments use the right.
    if (!IsMoment(list[i_slot])) {
        if (f_crosses(rc, true))
            rc.right = i_middle;
        return;
    }
    // Moments a band's height apart or less would be drawn one over the
    // other: the bands that overlap, one another or through others, take
    // lanes side by side, each band the first lane free at its top, and
    // share the moments' part of the column (its right half where one of
    // them crosses a slot, all of it else) in as many lanes as they need.
    struct Band {
        int iSlot;
        CRect rc;
    };
    // Every moment of the column is collected, not only neighbours, because clusters form through
    // chains of overlap.
    std::vector<Band> v_bands;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!IsMoment(list[i]))
            continue;
        Band band{i, CRect()};
        GetSlotTopBot(list[i], band.rc);
        v_bands.push_back(band);
    }
    // Sorted by top, ties by slot index, so every moment of a cluster computes the same lane
    // layout on every call.
    std::sort(v_bands.begin(), v_bands.end(), [](const Band& a, const Band& b) {
        return a.rc.top != b.rc.top ? a.rc.top < b.rc.top : a.iSlot < b.iSlot;
    });
    std::size_t u_first = 0;
    // Each pass takes one cluster: bands join while their top is above the running maximum bottom.
    // Example: A 0..20, B 10..30 and C 25..45 form one cluster, since C starts above B's bottom
    // though it misses A.
    while (u_first < v_bands.size()) {
        std::size_t u_end = u_first + 1;
        LONG i_bottom = v_bands[u_first].rc.bottom;
        bool b_ours = v_bands[u_first].iSlot == i_slot;
        for (; u_end < v_bands.size() && v_bands[u_end].rc.top < i_bottom; ++u_end) {
            i_bottom = std::max(i_bottom, v_bands[u_end].rc.bottom);
            b_ours = b_ours || v_bands[u_end].iSlot == i_slot;
        }
        // Only the slot's own cluster decides its lane.
        if (!b_ours) {
            u_first = u_end;
            continue;
        }
        int i_lane = -1;
        bool b_crossed = false;
        std::vector<LONG> v_laneBottoms;
        for (std::size_t u = u_first; u < u_end; ++u) {
            const Band& band = v_bands[u];
            std::size_t u_lane = 0;
            // The first lane whose last band ends at or above this band's top, else a new lane. In
            // the example A takes lane 0, B lane 1 since lane 0 is busy until 20, and C lane 0
            // again since 20 is at or above 25, so two lanes.
            while (u_lane < v_laneBottoms.size() && v_laneBottoms[u_lane] > band.rc.top)
                ++u_lane;
            if (u_lane == v_laneBottoms.size())
                v_laneBottoms.push_back(band.rc.bottom);
            else
                v_laneBottoms[u_lane] = band.rc.bottom;
            if (band.iSlot == i_slot)
                i_lane = static_cast<int>(u_lane);
            b_crossed = b_crossed || f_crosses(band.rc, false);
        }
        // If any band of the cluster crosses a plain slot, all of its moments share the right
        // half, so the layout is the same for each of them.
        if (b_crossed)
            rc.left = i_middle;
        const LONG i_width = rc.Width();
        const LONG n_lanes = static_cast<LONG>(v_laneBottoms.size());
        const LONG i_left = rc.left;
        // Lane edges come from integer division measured from the left, so neighbouring lanes meet
        // without gaps. Example: width 100 in three lanes gives 0..33, 33..66 and 66..100.
        rc.left = i_left + i_width * i_lane / n_lanes;
        rc.right = i_left + i_width * (i_lane + 1) / n_lanes;
        return;
    }
}

void ZelTimeslotGrid::GetDisplayRect(CRect& rc) const { GetDisplayRect(pHost->GetClientArea(), rc); }

// The client area without the time label column and the header rows, starting one pixel past their
// clip rectangles; right and bottom stay the client's.
void ZelTimeslotGrid::GetDisplayRect(const CRect& rc_client, CRect& rc) const
{
    rc = rc_client;
    rc.left = rClipTimeLabels.right + 1;
    rc.top = rClipSetRow.bottom + 1;
}

// ------------------------------------------------------- displayed range

void ZelTimeslotGrid::SetDisplayStart(int b_recompute, int i_hour, int i_minute)
{
    int i_day, i_set, i_slot;
    // The earliest slot's start, in display time, bounds the choice: the display never starts
    // after it.
    const int b_slots = FindEarliest(i_day, i_set, i_slot);
    const ZelOleDateTime dt_earliest =
        b_slots ? GetDisplayTime(Days[i_day][i_set][i_slot].GetStart()) : ZelOleDateTime();
    if (i_hour >= 0 && i_minute >= 0) {
        // The given hour and minute go on the current start's date and are accepted only if there
        // are no slots or none starts earlier; a negative hour or minute means follow the earliest
        // slot, and with no slots nothing changes.
        ZelOleDateTime dt_candidate = dtDisplayStart;
        dt_candidate.SetTimeOnly(i_hour, i_minute, 0);
        if (!b_slots || !(dt_earliest < dt_candidate))
            dtDisplayStart = dt_candidate;
    } else if (b_slots) {
        dtDisplayStart = dt_earliest;
    }
    if (b_recompute)
        Recompute();
}

void ZelTimeslotGrid::SetDisplayEnd(int b_recompute, int i_hour, int i_minute)
{
    int i_day, i_set, i_slot;
    const int b_slots = FindLatest(i_day, i_set, i_slot);
    // The latest slot end, in display time, which the display end never precedes.
    ZelOleDateTime dt_latest = b_slots ? GetDisplayTime(Days[i_day][i_set][i_slot].GetEnd()) : ZelOleDateTime();
    // A moment's band hangs below its time: a spacing more shows it whole.
    for (int d = 0; d < Days.GetSize() && b_slots; ++d)
        for (int s = 0; s < Days[d].GetSize(); ++s)
            for (int i = 0; i < Days[d][s].GetCount(); ++i)
                if (IsMoment(Days[d][s][i]) && GetDisplayTime(Days[d][s][i].GetStart()) + dtsSpacing > dt_latest)
                    dt_latest = GetDisplayTime(Days[d][s][i].GetStart()) + dtsSpacing;
    // The given time takes the date of dtDisplayStart and is accepted only if nothing ends later.
    // Example: a latest end of 17:00 and a moment at 16:45 with a 30 min spacing give 17:15, so an
    // end of 17:00 is refused.
    if (i_hour >= 0 && i_minute >= 0) {
        ZelOleDateTime dt_candidate = dtDisplayStart;
        dt_candidate.SetTimeOnly(i_hour, i_minute, 0);
        if (!b_slots || !(dt_latest > dt_candidate))
            dtDisplayEnd = dt_candidate;
    } else if (b_slots) {
        dtDisplayEnd = dt_latest;
    }
    if (b_recompute)
        Recompute();
}

void ZelTimeslotGrid::SetIdealSpacing(int b_any)
{
    // Starts at two days in minutes, so with no timed slots the spacing is that value.
    std::int64_t ll_shortest = 2 * 24 * 60;
    for (int d = 0; d < Days.GetSize(); ++d)
        for (int s = 0; s < Days[d].GetSize(); ++s)
            for (int i = 0; i < Days[d][s].GetCount(); ++i)
                if (!IsMoment(Days[d][s][i])) // it lasts no time a spacing could show
                    ll_shortest = std::min(ll_shortest, Days[d][s][i].GetLengthSpan().GetTotalMinutes());
    // Example: shortest slot 20 min and a finest zoom of 15 min give 20 min; a current spacing of
    // 30 min then stays unless b_any, since without it only a coarser spacing is applied.
    ll_shortest = std::max(ll_shortest, dtsMinZoom().GetTotalMinutes());
    const ZelOleDateTimeSpan dts_spacing(0, 0, static_cast<std::int32_t>(ll_shortest), 0);
    if (!b_any && !(dts_spacing > dtsSpacing))
        return;
    dtsSpacing = dts_spacing;
    Recompute();
}

// ------------------------------------------------------------- scrolling

int ZelTimeslotGrid::IsScrollBarVisible(int i_bar, const ZelScrollInfo* p_info) const
{
    // Uses the given info if any, else asks the host; a failed query counts as hidden.
    ZelScrollInfo info;
    if (p_info)
        info = *p_info;
    else if (!pHost->GetScrollInfo(i_bar, info))
        return 0;
    // A bar shows when the range is positive and a page does not exceed it; SetScrollBars hides a
    // bar by making its page one more than the room.
    const int i_range = info.nMax - info.nMin;
    return i_range > 0 && static_cast<int>(info.nPage) <= i_range;
}

int ZelTimeslotGrid::IsScrollAtMax(const ZelScrollInfo& info)
{
    return info.nPos + static_cast<int>(info.nPage) >= info.nMax;
}

int ZelTimeslotGrid::IsScrollAtMin(const ZelScrollInfo& info) { return info.nPos <= info.nMin; }

void ZelTimeslotGrid::SetScrollBars()
{
    // bInScrollBars stops a nested call while the bars are being set, and nothing is done before
    // the host has a window.
    if (bInScrollBars || !pHost->HasWindow())
        return;
    bInScrollBars = 1;
    CRect rc_display;
    GetDisplayRect(rc_display);
    LONG i_width = rc_display.Width();
    LONG i_height = rc_display.Height();
    // Room is measured as if no bars were shown, by adding back the thickness of bars visible now.
    if (IsScrollBarVisible(SB_VERT))
        i_width += Metric(ZelSys::SM_CXVSCROLL);
    if (IsScrollBarVisible(SB_HORZ))
        i_height += Metric(ZelSys::SM_CYHSCROLL);
    // Horizontal first; a vertical bar then narrows the width and can make a horizontal bar needed
    // after all. Example: a slot area 500 px wide with 505 px of room needs no horizontal bar, but
    // a 17 px vertical bar leaves 488, so the horizontal bar is added and the height shrinks.
    bool b_horz = rSlotArea.Width() > i_width;
    if (b_horz)
        i_height -= Metric(ZelSys::SM_CYHSCROLL);
    const bool b_vert = rSlotArea.Height() > i_height;
    if (b_vert) {
        i_width -= Metric(ZelSys::SM_CXVSCROLL);
        if (!b_horz && rSlotArea.Width() > i_width) {
            b_horz = true;
            i_height -= Metric(ZelSys::SM_CYHSCROLL);
        }
    }
    // A page larger than the range hides a bar that is not needed.
    ZelScrollInfo vert;
    vert.nMax = rSlotArea.Height();
    // The range is the slot area's size; a bar not needed gets the room plus one as its page,
    // larger than the range, and negative room is clamped to 0.
    vert.nPage = static_cast<UINT>(std::max<LONG>(b_vert ? i_height : i_height + 1, 0));
    pHost->SetScrollInfo(SB_VERT, vert);
    ZelScrollInfo horz;
    horz.nMax = rSlotArea.Width();
    horz.nPage = static_cast<UINT>(std::max<LONG>(b_horz ? i_width : i_width + 1, 0));
    pHost->SetScrollInfo(SB_HORZ, horz);
    bInScrollBars = 0;
}

void ZelTimeslotGrid::AdjustScrollPosition(int b_move_rects)
{
    ZelScrollInfo horz, vert;
    // Positions are read before SetScrollBars resets the bars, and only from bars that show.
    const int b_horz = pHost->GetScrollInfo(SB_HORZ, horz) && IsScrollBarVisible(SB_HORZ, &horz);
    const int b_vert = pHost->GetScrollInfo(SB_VERT, vert) && IsScrollBarVisible(SB_VERT, &vert);
    const int i_hpos = b_horz ? horz.nPos : 0;
    const int i_vpos = b_vert ? vert.nPos : 0;
    SetScrollBars();
    auto restore = [&](int i_bar, int i_pos) -> int {
        ZelScrollInfo info;
        if (!pHost->GetScrollInfo(i_bar, info) || !IsScrollBarVisible(i_bar, &info))
            return 0;
        // The highest position is nMax - nPage + 1, kept at least nMin. Example: nMax 1000, page
        // 400, nMin 0 allow 0..601, so a saved 700 becomes 601. A hidden bar gives 0.
        info.nPos = std::clamp(i_pos, info.nMin, std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1));
        pHost->SetScrollInfo(i_bar, info);
        return info.nPos;
    };
    const int i_h = restore(SB_HORZ, i_hpos);
    const int i_v = restore(SB_VERT, i_vpos);
    if (!b_move_rects)
        return;
    // The layout was computed at position 0, both ways.
    if (i_h) {
        // Columns, day rectangles, both header rows and the slot area move left by the horizontal
        // position; time lines and labels move only vertically, below.
        for (int i = 0; i < rSets.GetSize(); ++i)
            rSets[i].OffsetRect(-i_h, 0);
        for (int i = 0; i < DayRects.GetSize(); ++i)
            DayRects[i].OffsetRect(-i_h, 0);
        rDayRow.OffsetRect(-i_h, 0);
        rSetRow.OffsetRect(-i_h, 0);
        rSlotArea.OffsetRect(-i_h, 0);
    }
    if (i_v) {
        // Vertically the time lines, their labels and the slot area move; the header rows do not.
        for (int i = 0; i < TimeLines.GetSize(); ++i)
            TimeLines[i].OffsetRect(0, -i_v);
        rTimeLabels.OffsetRect(0, -i_v);
        rSlotArea.OffsetRect(0, -i_v);
    }
}

void ZelTimeslotGrid::ScrollBy(LONG i_dx, LONG i_dy)
{
    // Clamps the requested move to the bar's range and rewrites i_amount to the move made,
    // positive meaning content moves down or right as the position falls. Example: position 50,
    // request 80 gives position 0 and amount 50. False when nothing moves or the bar cannot be
    // read.
    auto clamp = [&](int i_bar, LONG& i_amount, int& i_new_pos) -> bool {
        ZelScrollInfo info;
        if (i_amount == 0 || !pHost->GetScrollInfo(i_bar, info))
            return false;
        const int i_max_pos = std::max(info.nMin, info.nMax - static_cast<int>(info.nPage) + 1);
        i_new_pos = std::clamp(static_cast<int>(info.nPos - i_amount), info.nMin, i_max_pos);
        i_amount = info.nPos - i_new_pos;
        if (i_amount == 0)
            return false;
        info.nPos = i_new_pos;
        pHost->SetScrollInfo(i_bar, info);
        return true;
    };
    int i_pos = 0;
    if (clamp(SB_VERT, i_dy, i_pos)) {
        // The same rectangles AdjustScrollPosition offsets, moved by the actual amount; the
        // scrolled area takes in the time label clip so labels move with the grid.
        for (int i = 0; i < TimeLines.GetSize(); ++i)
            TimeLines[i].OffsetRect(0, i_dy);
        rTimeLabels.OffsetRect(0, i_dy);
        rSlotArea.OffsetRect(0, i_dy);
        CRect rc_display, rc_scroll;
        GetDisplayRect(rc_display);
        rc_scroll.UnionRect(rc_display, rClipTimeLabels);
        pHost->ScrollArea(0, i_dy, rc_scroll);
    } else {
        // Zeroed so the drag rectangle below moves only by what was actually scrolled.
        i_dy = 0;
    }
    if (clamp(SB_HORZ, i_dx, i_pos)) {
        for (int i = 0; i < rSets.GetSize(); ++i)
            rSets[i].OffsetRect(i_dx, 0);
        for (int i = 0; i < DayRects.GetSize(); ++i)
            DayRects[i].OffsetRect(i_dx, 0);
        rDayRow.OffsetRect(i_dx, 0);
        rSetRow.OffsetRect(i_dx, 0);
        rSlotArea.OffsetRect(i_dx, 0);
        CRect rc_display, rc_scroll;
        GetDisplayRect(rc_display);
        // Horizontal scrolling also moves the day and set header rows with the columns.
        rc_scroll.UnionRect(rc_display, rClipDayRow);
        rc_scroll.UnionRect(rc_scroll, rClipSetRow);
        pHost->ScrollArea(i_dx, 0, rc_scroll);
    } else {
        i_dx = 0;
    }
    // Dragged slots keep their place under the pointer.
    if (bDragRectsShown && (i_dx != 0 || i_dy != 0))
        ScrollDragRect(CSize(i_dx, i_dy));
}

void ZelTimeslotGrid::OnVScroll(UINT u_code, int i_track_pos)
{
    ZelScrollInfo info;
    if (!pHost->GetScrollInfo(SB_VERT, info))
        return;
    // Positive amounts move content down; SB_TOP and SB_BOTTOM ask for the whole range and rely on
    // ScrollBy's clamp to stop at the end.
    switch (u_code) {
    case SB_LINEUP: ScrollBy(0, iLinePitch); break;
    case SB_LINEDOWN: ScrollBy(0, -iLinePitch); break;
    case SB_PAGEUP: ScrollBy(0, static_cast<LONG>(info.nPage)); break;
    case SB_PAGEDOWN: ScrollBy(0, -static_cast<LONG>(info.nPage)); break;
    case SB_THUMBPOSITION:
    // The amount is the current position minus the tracked one, so dragging the thumb down gives a
    // negative amount.
    case SB_THUMBTRACK: ScrollBy(0, info.nPos - i_track_pos); break;
    case SB_TOP: ScrollBy(0, info.nMax); break;
    case SB_BOTTOM: ScrollBy(0, -info.nMax); break;
    default: break;
    }
}

void ZelTimeslotGrid::OnHScroll(UINT u_code, int i_track_pos)
{
    ZelScrollInfo info;
    if (!pHost->GetScrollInfo(SB_HORZ, info))
        return;
    // A horizontal line is one column width, taken from the first column; with no columns it is 0
    // and the line codes do nothing.
    const LONG i_line = rSets.GetSize() > 0 ? rSets[0].Width() : 0;
    switch (u_code) {
    case SB_LINELEFT: ScrollBy(i_line, 0); break;
    case SB_LINERIGHT: ScrollBy(-i_line, 0); break;
    case SB_PAGELEFT: ScrollBy(static_cast<LONG>(info.nPage), 0); break;
    case SB_PAGERIGHT: ScrollBy(-static_cast<LONG>(info.nPage), 0); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: ScrollBy(info.nPos - i_track_pos, 0); break;
    case SB_LEFT: ScrollBy(info.nMax, 0); break;
    case SB_RIGHT: ScrollBy(-info.nMax, 0); break;
    // ScrollBy(0, 0) changes nothing, since both clamps refuse a zero amount.
    default: ScrollBy(0, 0); break;
    }
}

void ZelTimeslotGrid::OnSize()
{
    // Areas are recomputed for the new size first, then the focus is brought back into view within
    // them.
    ComputeAreas();
    MakeFocusVisible(1);
}

int ZelTimeslotGrid::OnMouseWheel(UINT u_modifiers, int i_delta, const CPoint& pt, DWORD u_time)
{
    bool b_moved = false;
    if (u_modifiers & MK_CONTROL) {
        // One zoom step per 300 ms of message time; a time before the last
        // step (the counter wrapped) only starts the count again.
        if (u_time < dwLastZoomTime) {
            dwLastZoomTime = u_time;
        } else if (u_time - dwLastZoomTime > static_cast<DWORD>(lWheelZoomRate)) {
            dwLastZoomTime = u_time;
            if (i_delta >= 0)
                OnZoomOut();
            else
                OnZoomIn();
            b_moved = true;
        }
    } else {
        const CPoint pt_before = rSlotArea.TopLeft();
        // Without a vertical bar, or with Shift, the wheel scrolls sideways. Each 120 of delta is
        // one notch: a column width sideways or iLinePitch vertically. Example: delta 240 with a
        // pitch of 16 moves content 32 px down.
        if (!IsScrollBarVisible(SB_VERT) || (u_modifiers & MK_SHIFT)) {
            const LONG i_column = rSets.GetSize() > 0 ? rSets[0].Width() : 0;
            ScrollBy(i_column * i_delta / 120, 0);
        } else {
            ScrollBy(0, iLinePitch * i_delta / 120);
        }
        // Movement is judged by the slot area's corner, since ScrollBy may clamp the request to
        // nothing.
        b_moved = rSlotArea.TopLeft().x != pt_before.x || rSlotArea.TopLeft().y != pt_before.y;
    }
    if (b_moved) {
        // The pointer stayed where it was, but the cell it was over has
        // moved away: that cell's tip goes, and the cell now under the
        // pointer gets its own, as after a move of the pointer to it.
        DeactivatePositionTip(TRUE);
        OnMouseMove(0, pt);
    }
    // Always reports the wheel message as handled.
    return 1;
}

// ------------------------------------------------------------ visibility

LONG ZelTimeslotGrid::IsVisible(UINT u_day, int i_set, int b_partial, const CPoint& pt) const
{
    // Returns the horizontal amount for ScrollBy that brings the column into view, 0 when none is
    // needed or the column does not exist; a negative i_set stands for the whole day.
    CRect rc_column;
    if (i_set < 0 ? !DayToRect(u_day, rc_column) : !SetToRect(u_day, static_cast<UINT>(i_set), rc_column))
        return 0;
    CRect rc_display;
    GetDisplayRect(rc_display);
    const bool b_left_in = rc_display.left <= rc_column.left && rc_column.left < rc_display.right;
    const bool b_right_in = rc_display.left < rc_column.right && rc_column.right <= rc_display.right;
    if (b_left_in && b_right_in)
        return 0;
    // With b_partial a column with one edge shown counts as visible unless a pointer is given
    // (pt.x at least 0); then a pointer in the display's left half reveals the column's left edge,
    // otherwise its right edge.
    if ((b_left_in || b_right_in) && b_partial) {
        if (pt.x < 0)
            return 0;
        if (pt.x < rc_display.left + rc_display.Width() / 2)
            return rc_column.left < rc_display.left ? rc_display.left - rc_column.left : 0;
        return rc_column.right >= rc_display.right ? rc_display.right - rc_column.right - 1 : 0;
    }
    // Example: with the display at 50..400, a column at 30..130 gives 20, and one at 350..420
    // gives 400 - 420 - 1 = -21, one pixel past the edge.
    if (rc_column.left < rc_display.left)
        return rc_display.left - rc_column.left;
    if (rc_column.right >= rc_display.right)
        return rc_display.right - rc_column.right - 1;
    return 0;
}

LONG ZelTimeslotGrid::IsVisible(const ZelOleDateTime& dt_time, int b_partial) const
{
    // The day comes from FindDay; an invalid time or no day gives 0, no scroll.
    const int i_day = FindDay(dt_time);
    if (!dt_time.IsValid() || i_day < 0)
        return 0;
    const DayDef& def = DayDefinitions[i_day];
    // The time is shown with one step of context above and below, clamped to its day's bounds.
    ZelOleDateTime dt_upper = dt_time - dtsStep;
    if (dt_upper < def.dtDayStart)
        dt_upper = def.dtDayStart;
    ZelOleDateTime dt_lower = dt_time + dtsStep;
    if (dt_lower > def.dtDayEnd)
        dt_lower = def.dtDayEnd;
    CPoint pt_upper, pt_lower;
    if (!TimeToPoint(dt_upper, pt_upper) || !TimeToPoint(dt_lower, pt_lower))
        return 0;
    CRect rc_display;
    GetDisplayRect(rc_display);
    // Returns a vertical amount for ScrollBy: positive when the upper point is at or above the
    // display top, negative when the lower point is past the bottom; with b_partial either point
    // inside the display is enough.
    if ((InRangeY(pt_upper.y, rc_display) || InRangeY(pt_lower.y, rc_display)) && b_partial)
        return 0;
    if (pt_upper.y <= rc_display.top)
        return rc_display.top - pt_upper.y + 1;
    if (pt_lower.y > rc_display.bottom)
        return rc_display.bottom - pt_lower.y - 1;
    return 0;
}

int ZelTimeslotGrid::IsVisible(const ZelOleDateTime& dt_time, int i_day, int i_set, int b_partial) const
{
    // Both axes must need no scroll; the (-1, -1) point means no pointer, so a partly shown column
    // passes when b_partial is set.
    return IsVisible(static_cast<UINT>(i_day), i_set, b_partial, CPoint(-1, -1)) == 0
           && IsVisible(dt_time, b_partial) == 0;
}

int ZelTimeslotGrid::EnsureVisible(const ZelOleDateTime& dt_time, int i_day, int i_set, int b_partial)
{
    // A negative day skips the horizontal check; both amounts go into one ScrollBy.
    const LONG i_dx = i_day >= 0 ? IsVisible(static_cast<UINT>(i_day), i_set, b_partial, CPoint(-1, -1)) : 0;
    const LONG i_dy = IsVisible(dt_time, b_partial);
    if (i_dx == 0 && i_dy == 0)
        return 0;
    ScrollBy(i_dx, i_dy);
    return 1;
}

int ZelTimeslotGrid::EnsureVisible(int i_slot, int i_day, int i_set, int b_partial)
{
    int b_scrolled = 0;
    // Without a day and set the first set holding any slot is used, with no horizontal scroll;
    // with them the column is scrolled into view first, with an invalid time so only the column
    // counts.
    if (i_day < 0 || i_set < 0) {
        i_day = i_set = -1;
        for (int d = 0; d < Days.GetSize() && i_day < 0; ++d)
            for (int s = 0; s < Days[d].GetSize(); ++s)
                if (Days[d][s].GetCount() > 0) {
                    i_day = d;
                    i_set = s;
                    break;
                }
        if (i_day < 0)
            return 0;
    } else {
        b_scrolled = EnsureVisible(ZelOleDateTime(), i_day, i_set, b_partial);
    }
    // An absent slot stops here with whatever the column scroll did.
    if (i_slot < 0 || i_slot >= Days[i_day][i_set].GetCount())
        return b_scrolled;
    CRect rc;
    GetSlotRect(i_day, i_set, i_slot, rc, bCombinationsSet);
    CRect rc_display;
    GetDisplayRect(rc_display);
    // With b_partial either the slot's top-left or its bottom-right inner corner in the display is
    // enough.
    if (b_partial && (rc_display.PtInRect(rc.TopLeft()) || rc_display.PtInRect(CPoint(rc.right - 1, rc.bottom - 1))))
        return b_scrolled;
    LONG i_dy = 0;
    // A slot starting below the display top that does not fit is scrolled up until its bottom is
    // one pixel inside; one starting at or above the top is scrolled down to put its top one pixel
    // below it, so a slot taller than the display shows its top.
    if (rc.top > rc_display.top) {
        if (rc.bottom <= rc_display.bottom)
            return b_scrolled;
        i_dy = rc_display.bottom - rc.bottom - 1;
    } else {
        i_dy = rc_display.top - rc.top + 1;
    }
    ScrollBy(0, i_dy);
    return 1;
}

int ZelTimeslotGrid::EnsureVisible(const CPoint& pt, int b_partial)
{
    int i_day = -1;
    // The set is not asked for, so any point in a day works, and the set of -1 below makes the
    // whole day rectangle count.
    const ZelOleDateTime dt = PointToDayTime(pt, FALSE, &i_day, nullptr);
    if (i_day < 0 || !dt.IsValid())
        return 0;
    return EnsureVisible(dt, i_day, -1, b_partial);
}
