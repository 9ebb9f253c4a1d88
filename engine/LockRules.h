// The rules the build's lock check holds the locked placements to, as
// rules of their own so that rostering, which gives participants the locked
// groups, holds its memberships to the very same ones: whatever rostering
// gives, the lock check of the next build lets stand.
//
// Two locked placements of one day meet when they overlap in time (in any
// venues), or, while the event allows travel time between venues, when
// they are in different venues and the gap between the end of one and the
// start of the other is less than the travel time (a gap of exactly the
// travel time is enough). No participant may be in two placements that
// meet. A participant's counts over the locked placements keep within its
// day maximum, and its event maximum or, with venue limits in use, the
// maximum of each venue it has a limit for.
#pragma once

#include "framework/Types.h"
#include "zelkit/datetime/CHighTime.h"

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

// How two placements of one day stand, the first starting no later than
// the second (the order the lock check compares them in).
LockMeeting MeetLocks(const Timeslot& first, int i_venue_first, const Timeslot& second, int i_venue_second,
                      const TravelRule& rule);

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
