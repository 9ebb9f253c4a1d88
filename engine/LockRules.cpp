#include "engine/LockRules.h"

#include "engine/SelCounters.h"
#include "model/EventDoc.h"
#include "model/Participant.h"
#include "model/Preferences.h"


TravelRule TravelRule::Of(const Preferences& prefs)
{
    TravelRule rule;
    rule.bTravel = prefs.GetAllowTravel() ? TRUE : FALSE;
    rule.Travel = rule.bTravel ? prefs.GetTravelTime() : CHighTimeSpan(0);
    return rule;
}

LockMeeting MeetLocks(const Timeslot& first, int i_venue_first, const Timeslot& second, int i_venue_second,
                      const TravelRule& rule)
{
    return MeetLockTimes({first.GetStartOffset(), first.GetEndOffset()}, i_venue_first,
                         {second.GetStartOffset(), second.GetEndOffset()}, i_venue_second, rule);
}

LockMeeting MeetLockTimes(const LockTimes& first, int i_venue_first, const LockTimes& second, int i_venue_second,
                          const TravelRule& rule)
{
    // Two timeslots overlap as the timetable's own overlap search and its
    // check have them (half-open intervals, the second starting no earlier
    // than the first): a slot of no length meets the slot it starts inside
    // of, or one that starts with it and lasts, and two slots of no length
    // never meet.
    const bool b_overlap = second.Start < first.End || (first.Start == second.Start && first.Start < second.End);
    if (b_overlap)
        return LockMeeting::e_overlap;
    // The travel time counts between venues only, and from the end of one
    // to the start of the next: a gap of exactly the travel time is enough.
    const bool b_too_near = rule.bTravel && i_venue_first != i_venue_second
        && (first.End <= second.Start ? second.Start - first.End < rule.Travel
                                      : first.Start - second.End < rule.Travel);
    return b_too_near ? LockMeeting::e_too_near : LockMeeting::e_apart;
}

MaximumExcess FindPartExcess(const EventDoc& doc, const Participant& part, const PartCount& counts, int i_day,
                             int i_venue)
{
    MaximumExcess excess;
    if (counts.GetDayCount(i_day) > part.GetDayLimits().GetMax()) {
        excess.eKind = MaximumExcess::e_day;
        excess.uMax = part.GetDayLimits().GetMax();
        return excess;
    }
    if (!part.GetUseVenueLimits()) {
        if (counts.GetTotal() > part.GetEventLimits().GetMax()) {
            excess.eKind = MaximumExcess::e_event;
            excess.uMax = part.GetEventLimits().GetMax();
        }
        return excess;
    }
    const VenueList& venues = doc.GetVenues();
    const int i_first = i_venue < 0 ? 0 : i_venue;
    const int i_last = i_venue < 0 ? doc.GetNumVenues() - 1 : i_venue;
    for (int v = i_first; v <= i_last; ++v) {
        const VenueLimit* p_lim = part.GetVenueLimit(venues.GetVenue(v).GetKey());
        if (p_lim != nullptr && counts.GetVenueCount(v) > p_lim->Limit.GetMax()) {
            excess.eKind = MaximumExcess::e_venue;
            excess.iVenue = v;
            excess.uMax = p_lim->Limit.GetMax();
            return excess;
        }
    }
    return excess;
}
