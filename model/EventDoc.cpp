/*
 * Holds part of the event document's work: adding participant roles without using up keys, testing
 * time lists across neighbouring days, giving out the timetable only while it can be used,
 * collecting group style keys and tying rule indices to timetable slots. The overlap test and the
 * timetable check both read the day definition in use through EventDef.GetDayDef.
 */
#include "model/EventDoc.h"

#include "model/ListRoom.h"
#include "zelkit/base/ZelAssert.h"

EventDoc::EventDoc() = default;

EventDoc::~EventDoc() = default;

// --- styles, facilities, participant roles, preferences, options ---

LONG EventDoc::AddParticipantRole(const std::string& s_name)
{
    // A name already present gives back its key and changes neither the list nor the modified
    // flag.
    const int i_role = ParticipantRoles.FindByName(s_name);
    if (i_role >= 0)
        return ParticipantRoles.GetAt(i_role).GetKey();
    // The details page asks at every save, with an empty name for a
    // participant without a usual role: a role that is not added takes no
    // key, or the file would change under an unchanged sheet.
    KeyCounterKept<ParticipantRole> counter;
    const ParticipantRole role(s_name);
    // The key counter guard is kept only after the role is added, so a refused role returns -1 and
    // leaves the counter as it was.
    if (AddWithItsOwnKey(ParticipantRoles, role) != ParticipantRoleList::added)
        return -1;
    counter.Keep();
    SetModifiedFlag();
    return role.GetKey();
}

// --- event definition, day layouts and time lists ---

BOOL EventDoc::OverlapsTimeList(const TimeList& list, LONG l_dayId, const CHighTimeSpan& o_start,
                                const CHighTimeSpan& o_length) const
{
    if (list.OverlapsSorted(l_dayId, o_start, o_length))
        return TRUE;
    // Each day's times are on its own clock: a span or a time that runs
    // past midnight meets the neighbouring day one day later or earlier.
    const DayDefBase& days = EventDef.GetDayDef();
    // A day identifier that the definition does not know gets only the direct test.
    const int i_day = days.FindDayId(l_dayId);
    if (i_day < 0)
        return FALSE;
    const CHighTimeSpan o_day(1, 0);
    for (const DayDefBase::Neighbour& next : days.GetNeighbours(i_day)) {
        // The same span is tested against each neighbouring day's identifier, with its start moved
        // one whole day: earlier when nShift is negative, later otherwise.
        if (list.OverlapsSorted(days.GetDayId(next.iDay), next.nShift < 0 ? o_start - o_day : o_start + o_day,
                                o_length))
            return TRUE;
    }
    return FALSE;
}

// --- timetable ---

Timetable* EventDoc::GetTimetable()
{
    // A timetable that exists is still hidden (null) while there are no venues, no days or no
    // timeslots, so callers never walk an empty grid.
    return GetNumVenues() > 0 && HasDaysAndTimeslots() ? pTimetable.get() : nullptr;
}

const Timetable* EventDoc::GetTimetable() const
{
    return const_cast<EventDoc*>(this)->GetTimetable();
}

Timetable& EventDoc::NewTimetable()
{
    // Replaces and destroys any earlier timetable, so pointers into the old one no longer hold.
    pTimetable = std::make_unique<Timetable>(this);
    return *pTimetable;
}

void EventDoc::DeleteTimetable()
{
    pTimetable.reset();
}

BOOL EventDoc::HasDaysAndTimeslots() const
{
    const DayDefBase& days = EventDef.GetDayDef();
    return days.GetNumDays() > 0 && days.GetNumTimeslots() > 0;
}

// --- groups and participants ---

void EventDoc::GetGroupStyleKeys(SortedKeyArray& a_keys) const
{
    a_keys.RemoveAll();
    for (int i = 0; i < Groups.GetNumGroups(); ++i) {
        const KeyList& styles = Groups[i].GetStyles();
        for (int k = 0; k < styles.GetMaxKeys(); ++k) {
            if (styles[k] == -1)
                continue;
            int i_at = 0;
            // Find also reports where a missing key belongs, so the keys stay sorted and each key
            // appears once; entries of -1 are empty places and are skipped.
            if (a_keys.Find(styles[k], &i_at) < 0)
                a_keys.InsertAt(i_at, styles[k]);
        }
    }
}

// --- scheduling rules ---

void EventDoc::AttachRulesToSlots(BOOL b_attach)
{
    Timetable* p_timetable = GetTimetable();
    if (p_timetable == nullptr)
        return;
    // Every slot's rule lists are emptied first, so detaching (b_attach FALSE) leaves no stale
    // indices. Without a timetable nothing is cleared.
    for (int i_day = 0; i_day < p_timetable->GetNumDays(); ++i_day) {
        Day& day = p_timetable->GetDay(i_day);
        for (int i_venue = 0; i_venue < day.GetNumVenues(); ++i_venue) {
            TimeslotArray& a_slots = day.GetVenueSlots(i_venue);
            for (int i_slot = 0; i_slot < a_slots.GetSize(); ++i_slot) {
                a_slots.ElementAt(i_slot).GetVenueRules().RemoveAll();
                a_slots.ElementAt(i_slot).GetDayRules().RemoveAll();
            }
        }
    }
    if (!b_attach)
        return;

    const ZelArray<VenueRule>& a_venueRules = SchedRules.GetVenueRules();
    // Rules are walked from last to first, so each slot lists its rule indices in descending
    // order. Disabled rules stay off every slot.
    for (int i_rule = a_venueRules.GetSize() - 1; i_rule >= 0; --i_rule) {
        const VenueRule& rule = a_venueRules[i_rule];
        if (!rule.IsEnabled())
            continue;
        const int i_venue_index = rule.GetVenueIndex(this);
        for (int i_day = 0; i_day < p_timetable->GetNumDays(); ++i_day) {
            Day& day = p_timetable->GetDay(i_day);
            int i_ruleSlot = -1;
            for (TimeslotPtr sp_slot = rule.NextSlotPtr(this, day, i_ruleSlot); !sp_slot.IsNull();
                 sp_slot = rule.NextSlotPtr(this, day, i_ruleSlot)) {
                // A venue rule may only pick slots of its own venue.
                ZEL_ASSERT(sp_slot->GetVenue() == i_venue_index);
                sp_slot->GetVenueRules().Add(static_cast<UINT>(i_rule));
            }
        }
    }

    const ZelArray<DayRule>& a_dayRules = SchedRules.GetDayRules();
    for (int i_rule = a_dayRules.GetSize() - 1; i_rule >= 0; --i_rule) {
        const DayRule& rule = a_dayRules[i_rule];
        if (!rule.IsEnabled())
            continue;
        for (int i_day_index = 0; i_day_index < p_timetable->GetNumDays(); ++i_day_index) {
            Day& day = p_timetable->GetDay(i_day_index);
            int i_ruleSlot = -1;
            for (TimeslotPtr sp_slot = rule.NextSlotPtr(this, day, i_ruleSlot); !sp_slot.IsNull();
                 sp_slot = rule.NextSlotPtr(this, day, i_ruleSlot)) {
                ZEL_ASSERT(sp_slot->GetDay() == i_day_index);
                sp_slot->GetDayRules().Add(static_cast<UINT>(i_rule));
            }
        }
    }
}
