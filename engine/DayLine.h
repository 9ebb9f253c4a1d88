// Days that the day definition calls consecutive share one time line. A
// slot's times are offsets from its own day's midnight; the later of two
// consecutive days runs on from the earlier one's, one day later. The
// availability tests and the timeslot grid put such days on one line by the
// day definition's own rule (DayDefBase::IsConsecutive, its neighbour
// lists), and so do the tests of participants in two places at once or
// without their travel time: the build's placement checks and its check,
// the lock check, and rostering. Days that do not follow each other are
// never compared.
#pragma once

#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "zelkit/datetime/CHighTime.h"

// A timetable day next to another, and what its slot offsets take on to
// stand on the other day's clock: one day for the day after it, minus one
// day for the day before it.
struct LinkedDay {
    int iDay = -1;
    CHighTimeSpan Shift;
};

// Calls fn(const LinkedDay&) for every day of the document's timetable
// next to timetable day i_day: first the days the neighbour lists give,
// each as the day after, then as the day before, where the definition says
// so. A day that is both (a short cycle of linked custom days) comes twice;
// the day itself, which a single linked custom day follows, never: its
// placements are on one clock already.
template <class Fn>
void ForEachLinkedDay(const EventDoc& doc, int i_day, Fn&& fn)
{
    const Timetable* p_timetable = doc.GetTimetable();
    const DayDefBase& days = doc.GetEventDef().GetDayDef();
    if (p_timetable == nullptr || i_day < 0 || i_day >= p_timetable->GetNumDays() || i_day >= days.GetNumDays())
        return;
    const CHighTimeSpan o_day(1, 0);
    for (const DayDefBase::Neighbour& next : days.GetNeighbours(i_day)) {
        if (next.iDay == i_day || next.iDay >= p_timetable->GetNumDays())
            continue;
        if (days.IsConsecutive(i_day, next.iDay))
            fn(LinkedDay{next.iDay, o_day});
        if (days.IsConsecutive(next.iDay, i_day))
            fn(LinkedDay{next.iDay, -o_day});
    }
}
