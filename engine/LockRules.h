// The rules the build's lock check holds the locked placements to, as
// rules of their own so that rostering, which gives participants the locked
// groups, holds its memberships to the very same ones: whatever rostering
// gives, the lock check of the next build lets stand.
//
// Two locked placements of one day meet when they overlap in time (in any
// venues), or, while the event allows travel time between venues, when
// they are in different venues and the gap between the end of one and the
// start of the other is less than the travel time (a gap of exactly the
// travel time is enough). Placements of two days that the day definition
// calls consecutive meet by the same rule on one time line, the later
// day's times a day on (DayLine.h). No participant may be in two
// placements that meet. A participant's counts over the locked placements
// keep within its day maximum, and its event maximum or, with venue limits
// in use, the maximum of each venue it has a limit for.
#pragma once

#include "framework/Types.h"
#include "zelkit/datetime/CHighTime.h"

#include <vector>

class EventDoc;
class PartCount;
class Participant;
class Preferences;
class Timeslot;

// The travel time as the event's preferences set it: none unless they
// allow travel time between venues.
struct TravelRule {
    BOOL bTravel = FALSE;
    CHighTimeSpan Travel;

    static TravelRule Of(const Preferences& prefs);
};

enum class LockMeeting { e_apart, e_overlap, e_too_near };

// A placement's start and end on the clock it is compared on.
struct LockTimes {
    CHighTimeSpan Start;
    CHighTimeSpan End;
};

// How two placements stand, the first starting no later than the second
// (the order the lock check compares them in).
LockMeeting MeetLockTimes(const LockTimes& first, int i_venue_first, const LockTimes& second, int i_venue_second,
                          const TravelRule& rule);
// The same for two placements of one day.
LockMeeting MeetLocks(const Timeslot& first, int i_venue_first, const Timeslot& second, int i_venue_second,
                      const TravelRule& rule);

// Calls fn(day_cell, next_cell, meeting) for each pair of a locked cell of
// a day and one of the day after it that meet, the later day's times
// taking on the shift (a day); a Cell has iVenue and pSlot. Only cells
// that reach the other day within the travel time are paired: most days
// have none. Stops when fn returns false, and then returns false.
template <class Cell, class Fn>
bool ForEachMeetingAcross(const std::vector<Cell>& v_day, const std::vector<Cell>& v_next,
                          const CHighTimeSpan& shift, const TravelRule& rule, Fn&& fn);

// No placement that starts as late as the second, or later, can meet the
// first: a walk in the order of starts ends there.
inline bool IsBeyondReach(const Timeslot& first, const Timeslot& second, const TravelRule& rule);

// Which maximum of a participant its counts are over.
struct MaximumExcess {
    enum Kind { e_none, e_day, e_event, e_venue };
    Kind eKind = e_none;
    // The venue whose limit is passed (e_venue).
    int iVenue = -1;
    UINT uMax = 0;

    explicit operator bool() const { return eKind != e_none; }
};

// The first maximum the participant's counts pass, in this order: the day
// maximum on the day; then without venue limits the event maximum, with
// them the limit of the venue (i_venue -1: of every venue of the event in
// turn).
MaximumExcess FindPartExcess(const EventDoc& doc, const Participant& part, const PartCount& counts, int i_day,
                             int i_venue);

// ---- in line ----

#include "model/Timeslot.h"

inline bool IsBeyondReach(const Timeslot& first, const Timeslot& second, const TravelRule& rule)
{
    // A slot of no length may meet one that starts where it ends: only a
    // later start ends the comparing.
    return first.GetEndOffset() + rule.Travel < second.GetStartOffset();
}

template <class Cell, class Fn>
bool ForEachMeetingAcross(const std::vector<Cell>& v_day, const std::vector<Cell>& v_next,
                          const CHighTimeSpan& shift, const TravelRule& rule, Fn&& fn)
{
    if (v_day.empty() || v_next.empty())
        return true;
    CHighTimeSpan next_first = v_next.front().pSlot->GetStartOffset();
    for (const Cell& cell : v_next) {
        if (cell.pSlot->GetStartOffset() < next_first)
            next_first = cell.pSlot->GetStartOffset();
    }
    next_first += shift;
    CHighTimeSpan day_last = v_day.front().pSlot->GetEndOffset();
    for (const Cell& cell : v_day) {
        if (day_last < cell.pSlot->GetEndOffset())
            day_last = cell.pSlot->GetEndOffset();
    }
    std::vector<const Cell*> v_late;
    for (const Cell& cell : v_day) {
        if (!(cell.pSlot->GetEndOffset() + rule.Travel < next_first))
            v_late.push_back(&cell);
    }
    if (v_late.empty())
        return true;
    for (const Cell& next : v_next) {
        const LockTimes next_times{next.pSlot->GetStartOffset() + shift, next.pSlot->GetEndOffset() + shift};
        if (day_last + rule.Travel < next_times.Start)
            continue;
        for (const Cell* p_cell : v_late) {
            const LockTimes times{p_cell->pSlot->GetStartOffset(), p_cell->pSlot->GetEndOffset()};
            const LockMeeting meeting = times.Start <= next_times.Start
                ? MeetLockTimes(times, p_cell->iVenue, next_times, next.iVenue, rule)
                : MeetLockTimes(next_times, next.iVenue, times, p_cell->iVenue, rule);
            if (meeting != LockMeeting::e_apart && !fn(*p_cell, next, meeting))
                return false;
        }
    }
    return true;
}
