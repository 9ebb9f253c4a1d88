/*
 * Finds the groups that the built timetable leaves below a minimum and names each member whose own
 * maximum already blocks another placement of the group. A first pass walks every day, venue and
 * slot and counts each placed group, and each found member of it, by total, day and venue. These
 * counts go into Counts records indexed like the group and participant lists. A second pass
 * collects each group's shortfalls and, only where there are some, checks every member's counts
 * against that member's maximums.
 */
#include "roster/tests/MaximumJudge.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace rostertest {

namespace {

// Placements over the whole timetable, locked or not: in all, per day and
// per venue.
struct Counts {
    std::uint64_t nTotal = 0;
    // Indexed by day number and by venue index in the document's venue list, sized from the
    // timetable's day count and the document's venue count.
    std::vector<std::uint64_t> vDays;
    std::vector<std::uint64_t> vVenues;
};

} // namespace

std::vector<std::string> ShortForAMaximum(const EventDoc& doc)
{
    std::vector<std::string> v_problems;
    // With no timetable nothing is placed, so no problems are reported.
    const Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr)
        return v_problems;
    const GroupList& groups = doc.GetGroups();
    const ParticipantList& parts = doc.GetParticipants();
    const VenueList& venues = doc.GetVenues();
    const int n_days = p_timetable->GetNumDays();
    const int n_venues = doc.GetNumVenues();
    const Counts zero{0, std::vector<std::uint64_t>(static_cast<std::size_t>(n_days), 0),
                      std::vector<std::uint64_t>(static_cast<std::size_t>(n_venues), 0)};
    std::vector<Counts> v_groups(static_cast<std::size_t>(groups.GetNumGroups()), zero);
    std::vector<Counts> v_parts(static_cast<std::size_t>(parts.GetNumParticipants()), zero);
    const auto count = [](Counts& counts, int d, int v) {
        ++counts.nTotal;
        ++counts.vDays[static_cast<std::size_t>(d)];
        ++counts.vVenues[static_cast<std::size_t>(v)];
    };
    for (int d = 0; d < n_days; ++d) {
        const Day& day = p_timetable->GetDay(d);
        // Only venues the document also has are read, so the venue index stays inside vVenues even
        // where a day lists more venues.
        for (int v = 0; v < std::min(day.GetNumVenues(), n_venues); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                // A negative key marks a slot without a group; a key not found in the list also
                // gives a negative index, and the slot is skipped.
                const int g = a_slots[s].GetGroup() < 0 ? -1 : groups.FindByKey(a_slots[s].GetGroup());
                if (g < 0)
                    continue;
                count(v_groups[static_cast<std::size_t>(g)], d, v);
                const GroupMembers& members = groups[g].GetMembers();
                // Every listed member is counted for the placement, rostered or not; a member
                // whose participant key is not found is skipped.
                for (int m = 0; m < members.GetSize(); ++m) {
                    const int p = parts.FindByKey(members[m].lParticipantKey);
                    if (p >= 0)
                        count(v_parts[static_cast<std::size_t>(p)], d, v);
                }
            }
        }
    }

    for (int g = 0; g < groups.GetNumGroups(); ++g) {
        const Group& group = groups[g];
        const Counts& placed = v_groups[static_cast<std::size_t>(g)];
        std::vector<int> v_placeable_days;
        for (int d = 0; d < n_days; ++d) {
            if (group.IsPlaceableOnDay(&doc, p_timetable->GetDay(d)))
                v_placeable_days.push_back(d);
        }
        std::vector<int> v_suitable_venues;
        for (int v = 0; v < n_venues; ++v) {
            if (IsVenueSuitable(group, venues.GetVenue(v)))
                v_suitable_venues.push_back(v);
        }
        // The shortfalls: of a day, of a venue, or of the event (neither).
        struct Shortfall {
            std::optional<int> iDay;
            std::optional<int> iVenue;
        };
        std::vector<Shortfall> v_short;
        for (const int d : v_placeable_days) {
            if (placed.vDays[static_cast<std::size_t>(d)] < group.GetDayLimits().GetMin())
                v_short.push_back({d, {}});
        }
        if (!group.GetUseVenueLimits()) {
            if (placed.nTotal < group.GetEventLimits().GetMin())
                v_short.push_back({});
        } else {
            // Only venues where the group has a limit can be short: with a minimum of 2 and one
            // placement there, {no day, that venue} is added.
            for (int v = 0; v < n_venues; ++v) {
                const VenueLimit* p_lim = group.GetVenueLimit(venues.GetVenue(v).GetKey());
                if (p_lim != nullptr && placed.vVenues[static_cast<std::size_t>(v)] < p_lim->Limit.GetMin())
                    v_short.push_back({{}, v});
            }
        }
        if (v_short.empty())
            continue;

        const GroupMembers& members = group.GetMembers();
        for (int m = 0; m < members.GetSize(); ++m) {
            const int p = parts.FindByKey(members[m].lParticipantKey);
            if (p < 0)
                continue;
            const Participant& part = parts[p];
            const Counts& has = v_parts[static_cast<std::size_t>(p)];
            const auto day_full = [&](int d) { return has.vDays[static_cast<std::size_t>(d)] >= part.GetDayLimits().GetMax(); };
            // A venue without a limit for the participant never counts as full, so the
            // every-suitable-venue test below fails if any suitable venue lacks one.
            const auto venue_full = [&](int v) {
                const VenueLimit* p_lim = part.GetVenueLimit(venues.GetVenue(v).GetKey());
                return p_lim != nullptr && has.vVenues[static_cast<std::size_t>(v)] >= p_lim->Limit.GetMax();
            };
            std::string s_maximum;
            for (const Shortfall& shortfall : v_short) {
                // A day shortfall asks whether that day is at its maximum; a venue or event
                // shortfall asks whether every placeable day is, and an empty list counts as not
                // full. Failing that, the event maximum is checked, or with venue limits that
                // venue's maximum or every suitable venue's. Each matching shortfall overwrites
                // the label, so the last match names it.
                if (shortfall.iDay ? day_full(*shortfall.iDay)
                                   : !v_placeable_days.empty() && std::all_of(v_placeable_days.begin(),
                                                                              v_placeable_days.end(), day_full))
                    s_maximum = "day";
                else if (!part.GetUseVenueLimits() && has.nTotal >= part.GetEventLimits().GetMax())
                    s_maximum = "event";
                else if (part.GetUseVenueLimits()
                         && (shortfall.iVenue ? venue_full(*shortfall.iVenue)
                                              : !v_suitable_venues.empty()
                                  && std::all_of(v_suitable_venues.begin(), v_suitable_venues.end(), venue_full)))
                    s_maximum = "venue";
            }
            // This gives at most one line per member of a group, such as "Trio: <member> (event)"
            // for a member with an event maximum of 3 and 3 placements.
            if (!s_maximum.empty())
                v_problems.push_back(group.GetName() + ": " + part.GetFullName() + " (" + s_maximum + ")");
        }
    }
    return v_problems;
}

} // namespace rostertest
