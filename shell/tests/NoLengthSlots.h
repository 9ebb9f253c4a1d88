// A timeslot of no length, which the grids cannot make but an event file
// can hold: added at a time of a day to the day's layout for all venues and
// to every venue's timeslots of the timetable (each taking a key of its
// own), as a file read back gives it.
#pragma once

#include "model/EventDoc.h"
#include "model/Timetable.h"

inline void AddNoLengthSlot(EventDoc& doc, int i_day, int i_hour, int i_minute)
{
    ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(0, i_hour, i_minute, 0), ZelOleDateTimeSpan(0, 0, 0, 0), -1));
    a_layout.Sort();
    Day& day = doc.GetTimetableObject()->GetDay(i_day);
    for (int v = 0; v < day.GetNumVenues(); ++v)
        day.GetVenueSlots(v).Add(Timeslot(CHighTimeSpan(0, i_hour, i_minute, 0), CHighTimeSpan(0), i_day, v, -1));
}
