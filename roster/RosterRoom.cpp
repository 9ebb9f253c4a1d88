#include "roster/RosterRoom.h"

#include "engine/SelCounters.h"
#include "model/EventDoc.h"
#include "model/Group.h"
#include "model/Participant.h"

#include <algorithm>

namespace {

// A count of placements below a minimum: what is still needed.
std::uint64_t Shortfall(UINT u_min, std::uint64_t n_have) { return u_min > n_have ? u_min - n_have : 0; }

// The group can be placed on the day: a venue that suits it has a slot at
// which the group and every member are available, as the build's check of
// the minimums has it. The members come by the engine's index, and the
// group's own record of them is left alone: the pass runs on the worker.
bool IsPlaceableOnDay(const EventDoc& doc, const Group& group, const Day& day, const std::vector<int>& v_members)
{
    const ParticipantList& parts = doc.GetParticipants();
    const LONG l_day_id = day.GetDayId();
    const auto free_at = [&](const TimeList& times, const Timeslot& slot) {
        return times.GetNumDays() == 0 || !doc.OverlapsTimeList(times, l_day_id, slot.GetStartOffset(), slot.GetSpan());
    };
    const int n_venues = std::min(day.GetNumVenues(), doc.GetNumVenues());
    for (int v = 0; v < n_venues; ++v) {
        if (!IsVenueSuitable(group, doc.GetVenues().GetVenue(v)))
            continue;
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            if (free_at(group.GetUnavailable(), a_slots[s])
                && std::all_of(v_members.begin(), v_members.end(),
                               [&](int p) { return free_at(parts[p].GetUnavailable(), a_slots[s]); }))
                return true;
        }
    }
    return false;
}

} // namespace

void RosterRoom::AddTo(std::vector<std::pair<int, std::uint64_t>>& v_to,
                       const std::vector<std::pair<int, std::uint64_t>>& v_what, bool b_add)
{
    for (const auto& [i_index, n_count] : v_what) {
        const auto it = std::find_if(v_to.begin(), v_to.end(), [i_index = i_index](const auto& share) { return share.first == i_index; });
        if (b_add) {
            if (it == v_to.end())
                v_to.emplace_back(i_index, n_count);
            else
                it->second += n_count;
        } else if (it != v_to.end()) {
            it->second -= std::min(it->second, n_count);
            if (it->second == 0)
                v_to.erase(it);
        }
    }
}

std::uint64_t RosterRoom::Find(const std::vector<std::pair<int, std::uint64_t>>& v_shares, int i_index)
{
    const auto it =
        std::find_if(v_shares.begin(), v_shares.end(), [&](const auto& share) { return share.first == i_index; });
    return it == v_shares.end() ? 0 : it->second;
}

RosterRoom::Shares RosterRoom::GroupNeeds(const EventDoc& doc, const Timetable& timetable, int i_group,
                                          const TTLocArray& a_locs, const std::vector<int>& v_members)
{
    // The locked placements stay through the next build; the group needs
    // what its minimums ask beyond them, as the build's check of the
    // minimums counts them.
    const Group& group = doc.GetGroups()[i_group];
    const VenueList& venues = doc.GetVenues();
    const int n_days = timetable.GetNumDays();
    const int n_venues = doc.GetNumVenues();
    std::vector<std::uint64_t> v_day_locks(static_cast<std::size_t>(std::max(n_days, 0)), 0);
    std::vector<std::uint64_t> v_venue_locks(static_cast<std::size_t>(std::max(n_venues, 0)), 0);
    for (int i = 0; i < a_locs.GetSize(); ++i) {
        if (a_locs[i].GetDay() < n_days)
            ++v_day_locks[static_cast<std::size_t>(a_locs[i].GetDay())];
        if (a_locs[i].GetVenue() < n_venues)
            ++v_venue_locks[static_cast<std::size_t>(a_locs[i].GetVenue())];
    }

    Shares needs;
    std::uint64_t n_event = 0;
    if (!group.GetUseVenueLimits()) {
        n_event = Shortfall(group.GetEventLimits().GetMin(), static_cast<std::uint64_t>(a_locs.GetSize()));
    } else {
        for (int v = 0; v < n_venues; ++v) {
            const VenueLimit* p_lim = group.GetVenueLimit(venues.GetVenue(v).GetKey());
            const std::uint64_t n_short =
                p_lim == nullptr ? 0 : Shortfall(p_lim->Limit.GetMin(), v_venue_locks[static_cast<std::size_t>(v)]);
            if (n_short > 0) {
                needs.vVenues.emplace_back(v, n_short);
                n_event += n_short;
            }
        }
    }
    const UINT u_day_min = group.GetDayLimits().GetMin();
    if (n_event == 0 && u_day_min == 0)
        return Shares();
    // The days the group can be placed on: those with a day minimum it
    // falls short of hold their shortfall; a group placeable on one day
    // only takes every placement it needs there.
    std::uint64_t n_days_needed = 0;
    int i_only_day = -1;
    int n_placeable = 0;
    for (int d = 0; d < n_days && (u_day_min > 0 || n_placeable < 2); ++d) {
        const std::uint64_t n_short = Shortfall(u_day_min, v_day_locks[static_cast<std::size_t>(d)]);
        if ((n_short == 0 && n_placeable >= 2) || !IsPlaceableOnDay(doc, group, timetable.GetDay(d), v_members))
            continue;
        ++n_placeable;
        i_only_day = d;
        if (n_short > 0) {
            needs.vDays.emplace_back(d, n_short);
            n_days_needed += n_short;
        }
    }
    needs.nTotal = std::max(n_event, n_days_needed);
    // A group that can be placed on no day gets nothing from the build,
    // whatever room its members keep.
    if (needs.nTotal == 0 || n_placeable == 0)
        return Shares();
    if (n_placeable == 1) {
        needs.vDays.clear();
        needs.vDays.emplace_back(i_only_day, needs.nTotal);
    }
    if (!group.GetUseVenueLimits()) {
        // The venues that suit the group: with only one, every placement
        // it needs goes there.
        int i_only_venue = -1;
        int n_suitable = 0;
        for (int v = 0; v < n_venues && n_suitable < 2; ++v) {
            if (IsVenueSuitable(group, venues.GetVenue(v))) {
                ++n_suitable;
                i_only_venue = v;
            }
        }
        if (n_suitable == 1)
            needs.vVenues.emplace_back(i_only_venue, needs.nTotal);
    }
    return needs;
}

void RosterRoom::AddMember(int i_part, int i_group)
{
    const Shares& needs = vNeeds[static_cast<std::size_t>(i_group)];
    Shares& room = vRoom[static_cast<std::size_t>(i_part)];
    room.nTotal += needs.nTotal;
    AddTo(room.vDays, needs.vDays, true);
    AddTo(room.vVenues, needs.vVenues, true);
}

void RosterRoom::Note(int i_part, int i_group, BOOL b_joined)
{
    if (i_part < 0 || static_cast<std::size_t>(i_part) >= vRoom.size() || i_group < 0
        || static_cast<std::size_t>(i_group) >= vNeeds.size())
        return;
    const Shares& needs = vNeeds[static_cast<std::size_t>(i_group)];
    if (needs.nTotal == 0)
        return;
    if (b_joined) {
        AddMember(i_part, i_group);
        return;
    }
    Shares& room = vRoom[static_cast<std::size_t>(i_part)];
    room.nTotal -= std::min(room.nTotal, needs.nTotal);
    AddTo(room.vDays, needs.vDays, false);
    AddTo(room.vVenues, needs.vVenues, false);
}

BOOL RosterRoom::Fits(const EventDoc& doc, const Participant& part, const PartCount& counts, int i_part, int i_group,
                      const TTLocArray& a_locs) const
{
    const Shares& room = vRoom[static_cast<std::size_t>(i_part)];
    const Shares& needs = vNeeds[static_cast<std::size_t>(i_group)];
    // The days and venues whose counts the group's membership changed, and
    // those its needs hold room on.
    const std::uint64_t u_day_max = part.GetDayLimits().GetMax();
    const auto day_fits = [&](int i_day) { return counts.GetDayCount(i_day) + Find(room.vDays, i_day) <= u_day_max; };
    for (int i = 0; i < a_locs.GetSize(); ++i) {
        if (!day_fits(a_locs[i].GetDay()))
            return FALSE;
    }
    for (const auto& [i_day, n_count] : needs.vDays) {
        if (!day_fits(i_day))
            return FALSE;
    }
    if (!part.GetUseVenueLimits())
        return counts.GetTotal() + room.nTotal <= part.GetEventLimits().GetMax() ? TRUE : FALSE;
    const VenueList& venues = doc.GetVenues();
    const auto venue_fits = [&](int i_venue) {
        const VenueLimit* p_lim = part.GetVenueLimit(venues.GetVenue(i_venue).GetKey());
        return p_lim == nullptr || counts.GetVenueCount(i_venue) + Find(room.vVenues, i_venue) <= p_lim->Limit.GetMax();
    };
    for (int i = 0; i < a_locs.GetSize(); ++i) {
        if (!venue_fits(a_locs[i].GetVenue()))
            return FALSE;
    }
    for (const auto& [i_venue, n_count] : needs.vVenues) {
        if (!venue_fits(i_venue))
            return FALSE;
    }
    return TRUE;
}
