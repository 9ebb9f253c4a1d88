// A timeslot of no length, which the grids cannot make but an event file
// can hold: added at a time of a day to the day's layout for all venues and
// to every venue's timeslots of the timetable (each taking a key of its
// own), as a file read back gives it. And events in which they share
// their time with a timeslot of length or with one another.
#pragma once

#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "testsupport/EventBuilder.h"

#include <stdexcept>
#include <string>
#include <vector>

inline void AddNoLengthSlot(EventDoc& doc, int i_day, int i_hour, int i_minute)
{
    ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(0, i_hour, i_minute, 0), ZelOleDateTimeSpan(0, 0, 0, 0), -1));
    a_layout.Sort();
    Day& day = doc.GetTimetableObject()->GetDay(i_day);
    for (int v = 0; v < day.GetNumVenues(); ++v)
        day.GetVenueSlots(v).Add(Timeslot(CHighTimeSpan(0, i_hour, i_minute, 0), CHighTimeSpan(0), i_day, v, -1));
}

// The venue's timeslot on the day at "hh:mm": the one of no length there,
// or the one of length that starts there.
inline Timeslot& VenueSlotAt(testevent::EventBuilder& event, int i_day, const std::string& s_venue,
                             const std::string& s_start, bool b_no_length)
{
    TimeslotArray& a_slots =
        event.Doc().GetTimetableObject()->GetDay(i_day).GetVenueSlots(event.VenueIndex(s_venue));
    for (int i = 0; i < a_slots.GetSize(); ++i)
        if (a_slots[i].GetStartOffset() == testevent::EventBuilder::At(s_start)
            && a_slots[i].GetSpan().IsZero() == b_no_length)
            return a_slots.ElementAt(i);
    throw std::logic_error("no slot at " + s_start + " in " + s_venue);
}

// A placement of a NoLengthBesideEvent: its venue, start, whether its
// timeslot has no length, and its group.
struct NoLengthPlacement {
    const char* pVenue;
    const char* pStart;
    bool bNoLength;
    const char* pGroup;
};

inline Timeslot& VenueSlotAt(testevent::EventBuilder& event, int i_day, const NoLengthPlacement& p)
{
    return VenueSlotAt(event, i_day, p.pVenue, p.pStart, p.bNoLength);
}

// The shapes of NoLengthBesideEvent, and what each holds.
constexpr int kNoLengthCases = 5;
inline const char* NoLengthCaseName(int i_case)
{
    static const char* const a_names[kNoLengthCases] = {
        "Choir B of no length beside Theory 1 at 12:00",
        "an empty one beside Orchestra at 09:00",
        "Choir A of no length at 12:00 and Choir B at 12:05",
        "Choir A of no length at 11:55 and Choir B at 12:00 beside Theory 1",
        "Choir A, Choir B and Theory 2 of no length at 12:00, 12:05 and 12:10"};
    return a_names[i_case];
}

// One day at a music camp, 09:00-10:15, 10:30-11:45 and (but in cases 2
// and 4) 12:00-13:15 at the Hall and the Studio, with timeslots of no
// length (each at both venues), and every placement locked:
// - 0: at 12:00, Choir B in the Studio's of no length and Theory 1 in the
//   Studio's 12:00-13:15 beside it, Theory 2 in the Hall's 12:00-13:15,
//   the Hall's of no length empty;
// - 1: at 09:00, Orchestra in the Hall's 09:00-10:15, both of no length
//   empty;
// - 2: at 12:00 and 12:05, closer than a line of text at the grid's first
//   spacing, Choir A and Choir B in the Studio's of no length;
// - 3: at 11:55 and 12:00, Choir A and Choir B in the Studio's of no
//   length, Theory 1 in the Studio's 12:00-13:15;
// - 4: at 12:00, 12:05 and 12:10, Choir A, Choir B and Theory 2 in the
//   Studio's of no length.
// Two of no length at one time in one venue are not among them: the
// file's open keeps one and tells of the other.
// The placements made, in venue and time order.
inline std::vector<NoLengthPlacement> NoLengthBesideEvent(testevent::EventBuilder& event, int i_case)
{
    event.Name("Music camp").Days({"Sat"}).TwentyFourHour();
    if (i_case == 2 || i_case == 4)
        event.Slots(-1, {"09:00-10:15", "10:30-11:45"});
    else
        event.Slots(-1, {"09:00-10:15", "10:30-11:45", "12:00-13:15"});
    event.Venue("Hall").Venue("Studio").Group("Orchestra").Group("Theory 1").Group("Theory 2").Group("Choir B");
    if (i_case >= 2)
        event.Group("Choir A");
    event.Timetable();
    std::vector<NoLengthPlacement> v_placed;
    switch (i_case) {
    case 0:
        v_placed = {{"Hall", "12:00", false, "Theory 2"},
                    {"Studio", "12:00", true, "Choir B"},
                    {"Studio", "12:00", false, "Theory 1"}};
        break;
    case 1:
        v_placed = {{"Hall", "09:00", false, "Orchestra"}};
        break;
    case 2:
        v_placed = {{"Studio", "12:00", true, "Choir A"}, {"Studio", "12:05", true, "Choir B"}};
        break;
    case 3:
        v_placed = {{"Studio", "11:55", true, "Choir A"},
                    {"Studio", "12:00", true, "Choir B"},
                    {"Studio", "12:00", false, "Theory 1"}};
        break;
    default:
        v_placed = {{"Studio", "12:00", true, "Choir A"},
                    {"Studio", "12:05", true, "Choir B"},
                    {"Studio", "12:10", true, "Theory 2"}};
        break;
    }
    for (const NoLengthPlacement& p : v_placed)
        if (p.bNoLength)
            AddNoLengthSlot(event.Doc(), 0, std::stoi(p.pStart), std::stoi(p.pStart + 3));
    if (i_case == 1)
        AddNoLengthSlot(event.Doc(), 0, 9, 0);
    for (const NoLengthPlacement& p : v_placed) {
        Timeslot& slot = VenueSlotAt(event, 0, p);
        slot.SetGroup(event.GroupKey(p.pGroup));
        slot.SetLocked(TRUE);
    }
    return v_placed;
}
