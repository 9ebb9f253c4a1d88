#include "roster/RosterRoom.h"

#include "engine/SelCounters.h"
#include "model/EventDoc.h"
#include "model/Group.h"
#include "model/Participant.h"

#include <algorithm>
#include <limits>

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

// The most of the groups' needs the days can take: group i needs
// v_need[i] on the days v_edges[i] gives it, each with the most the group
// takes there, and day j (an index into v_room) takes v_room[j] in all.
// A participant has few groups with needs and an event few days, so a
// plain augmenting-path flow over a small table serves.
std::uint64_t MostPlaced(const std::vector<std::uint64_t>& v_need,
                         const std::vector<std::vector<std::pair<int, std::uint64_t>>>& v_edges,
                         const std::vector<std::uint64_t>& v_room)
{
    const std::size_t n_groups = v_need.size();
    const std::size_t n_nodes = n_groups + v_room.size() + 2;
    const std::size_t i_source = n_nodes - 2;
    const std::size_t i_sink = n_nodes - 1;
    std::vector<std::uint64_t> v_cap(n_nodes * n_nodes, 0);
    const auto cap = [&](std::size_t a, std::size_t b) -> std::uint64_t& { return v_cap[a * n_nodes + b]; };
    for (std::size_t g = 0; g < n_groups; ++g) {
        cap(i_source, g) = v_need[g];
        for (const std::pair<int, std::uint64_t>& edge : v_edges[g])
            cap(g, n_groups + static_cast<std::size_t>(edge.first)) = std::min(edge.second, v_need[g]);
    }
    for (std::size_t j = 0; j < v_room.size(); ++j)
        cap(n_groups + j, i_sink) = v_room[j];
    std::uint64_t n_placed = 0;
    std::vector<std::size_t> v_from(n_nodes);
    std::vector<std::size_t> v_queue;
    for (;;) {
        std::fill(v_from.begin(), v_from.end(), n_nodes);
        v_from[i_source] = i_source;
        v_queue.assign(1, i_source);
        for (std::size_t q = 0; q < v_queue.size() && v_from[i_sink] == n_nodes; ++q) {
            for (std::size_t b = 0; b < n_nodes; ++b) {
                if (v_from[b] == n_nodes && cap(v_queue[q], b) > 0) {
                    v_from[b] = v_queue[q];
                    v_queue.push_back(b);
                }
            }
        }
        if (v_from[i_sink] == n_nodes)
            return n_placed;
        std::uint64_t n_step = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t b = i_sink; b != i_source; b = v_from[b])
            n_step = std::min(n_step, cap(v_from[b], b));
        for (std::size_t b = i_sink; b != i_source; b = v_from[b]) {
            cap(v_from[b], b) -= n_step;
            cap(b, v_from[b]) += n_step;
        }
        n_placed += n_step;
    }
}

// a less b, or none.
std::uint64_t Less(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; }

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
    const UINT u_day_max = group.GetDayLimits().GetMax();
    if (n_event == 0 && u_day_min == 0)
        return Shares();
    // The days the group can be placed on, and take another placement on:
    // those whose locks already reach the group's day maximum take no
    // more. Those with a day minimum it falls short of hold their
    // shortfall; a group placeable on one day only takes every placement
    // it needs there.
    std::uint64_t n_days_needed = 0;
    int i_only_day = -1;
    int n_placeable = 0;
    for (int d = 0; d < n_days; ++d) {
        const std::uint64_t n_locks = v_day_locks[static_cast<std::size_t>(d)];
        if (n_locks >= u_day_max || !IsPlaceableOnDay(doc, group, timetable.GetDay(d), v_members))
            continue;
        ++n_placeable;
        i_only_day = d;
        needs.vOpenDays.emplace_back(d, u_day_max - n_locks);
        const std::uint64_t n_short = Shortfall(u_day_min, n_locks);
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
    // The venues that suit the group, as many as it needs in each, or with
    // venue limits, those whose maximum its locks leave room in.
    for (int v = 0; v < n_venues; ++v) {
        if (!IsVenueSuitable(group, venues.GetVenue(v)))
            continue;
        if (!group.GetUseVenueLimits()) {
            needs.vOpenVenues.emplace_back(v, needs.nTotal);
            continue;
        }
        const VenueLimit* p_lim = group.GetVenueLimit(venues.GetVenue(v).GetKey());
        const std::uint64_t n_locks = v_venue_locks[static_cast<std::size_t>(v)];
        if (p_lim != nullptr && n_locks < p_lim->Limit.GetMax())
            needs.vOpenVenues.emplace_back(v, p_lim->Limit.GetMax() - n_locks);
    }
    // Without venue limits, a group only one venue suits takes every
    // placement it needs there.
    if (!group.GetUseVenueLimits() && needs.vOpenVenues.size() == 1)
        needs.vVenues.emplace_back(needs.vOpenVenues.front().first, needs.nTotal);
    return needs;
}

void RosterRoom::AddMember(int i_part, int i_group, bool b_time)
{
    const Shares& needs = vNeeds[static_cast<std::size_t>(i_group)];
    Shares& room = vRoom[static_cast<std::size_t>(i_part)];
    room.nTotal += needs.nTotal;
    AddTo(room.vDays, needs.vDays, true);
    AddTo(room.vVenues, needs.vVenues, true);
    OpenDays open;
    open.iGroup = i_group;
    const std::vector<int> v_member{i_part};
    const Group& group = pDoc->GetGroups()[i_group];
    for (const std::pair<int, std::uint64_t>& day : needs.vOpenDays) {
        if (!b_time || IsPlaceableOnDay(*pDoc, group, pTimetable->GetDay(day.first), v_member))
            open.vDays.push_back(day);
    }
    vOpen[static_cast<std::size_t>(i_part)].push_back(std::move(open));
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
        AddMember(i_part, i_group, true);
        return;
    }
    Shares& room = vRoom[static_cast<std::size_t>(i_part)];
    room.nTotal -= std::min(room.nTotal, needs.nTotal);
    AddTo(room.vDays, needs.vDays, false);
    AddTo(room.vVenues, needs.vVenues, false);
    std::vector<OpenDays>& v_open = vOpen[static_cast<std::size_t>(i_part)];
    const auto it =
        std::find_if(v_open.begin(), v_open.end(), [i_group](const OpenDays& open) { return open.iGroup == i_group; });
    if (it != v_open.end())
        v_open.erase(it);
}

template <class FreeAt>
std::uint64_t RosterRoom::CountUnplaced(int i_part, int i_skip, bool b_venues, FreeAt f_free) const
{
    // Placements bound to a day (venue) are held as room there; the rest of
    // each group's needs may go on any of its open days (into any of its
    // open venues), as far as the group's own limits and the member's room
    // there allow.
    std::vector<std::uint64_t> v_need;
    std::vector<std::vector<std::pair<int, std::uint64_t>>> v_edges;
    std::vector<int> v_day_of;
    std::vector<std::uint64_t> v_room;
    std::uint64_t n_needed = 0;
    for (const OpenDays& open : vOpen[static_cast<std::size_t>(i_part)]) {
        if (open.iGroup == i_skip)
            continue;
        const Shares& needs = vNeeds[static_cast<std::size_t>(open.iGroup)];
        const std::vector<std::pair<int, std::uint64_t>>& v_bound = b_venues ? needs.vVenues : needs.vDays;
        std::uint64_t n_bound = 0;
        for (const std::pair<int, std::uint64_t>& share : v_bound)
            n_bound += share.second;
        const std::uint64_t n_free = Less(needs.nTotal, n_bound);
        if (n_free == 0)
            continue;
        std::vector<std::pair<int, std::uint64_t>> v_days;
        for (const std::pair<int, std::uint64_t>& day : b_venues ? needs.vOpenVenues : open.vDays) {
            const std::uint64_t n_most = Less(day.second, Find(v_bound, day.first));
            if (n_most == 0)
                continue;
            auto it = std::find(v_day_of.begin(), v_day_of.end(), day.first);
            if (it == v_day_of.end()) {
                v_day_of.push_back(day.first);
                v_room.push_back(f_free(day.first));
                it = v_day_of.end() - 1;
            }
            v_days.emplace_back(static_cast<int>(it - v_day_of.begin()), n_most);
        }
        v_need.push_back(n_free);
        v_edges.push_back(std::move(v_days));
        n_needed += n_free;
    }
    return n_needed == 0 ? 0 : n_needed - MostPlaced(v_need, v_edges, v_room);
}

bool RosterRoom::KeepsRoomOpen(const EventDoc& doc, const Participant& part, const PartCount& counts, int i_part,
                               int i_group, const TTLocArray& a_locs, bool b_venues) const
{
    if (vOpen[static_cast<std::size_t>(i_part)].empty())
        return true;
    const Shares& room = vRoom[static_cast<std::size_t>(i_part)];
    const Shares& needs = vNeeds[static_cast<std::size_t>(i_group)];
    const std::vector<std::pair<int, std::uint64_t>>& v_held = b_venues ? room.vVenues : room.vDays;
    const std::vector<std::pair<int, std::uint64_t>>& v_joined = b_venues ? needs.vVenues : needs.vDays;
    // The participant's maximum on the day or in the venue: a venue it has
    // no limit for takes as many as any group can need.
    const VenueList& venues = doc.GetVenues();
    const auto most = [&](int i_at) -> std::uint64_t {
        if (!b_venues)
            return part.GetDayLimits().GetMax();
        const VenueLimit* p_lim = part.GetVenueLimit(venues.GetVenue(i_at).GetKey());
        return p_lim == nullptr ? std::numeric_limits<std::uint32_t>::max() : p_lim->Limit.GetMax();
    };
    const auto count = [&](int i_at) -> std::uint64_t {
        return b_venues ? counts.GetVenueCount(i_at) : counts.GetDayCount(i_at);
    };
    const std::uint64_t n_after = CountUnplaced(i_part, -1, b_venues, [&](int i_at) {
        return Less(most(i_at), count(i_at) + Find(v_held, i_at));
    });
    if (n_after == 0)
        return true;
    // The participant's groups fall short of room with the membership: it
    // may stand only where they fell as short without it (its locks and
    // the room it holds given back).
    const std::uint64_t n_before = CountUnplaced(i_part, i_group, b_venues, [&](int i_at) {
        std::uint64_t n_locks = 0;
        for (int i = 0; i < a_locs.GetSize(); ++i)
            n_locks += (b_venues ? a_locs[i].GetVenue() : a_locs[i].GetDay()) == i_at ? 1 : 0;
        return Less(most(i_at), Less(count(i_at), n_locks) + Less(Find(v_held, i_at), Find(v_joined, i_at)));
    });
    return n_after <= n_before;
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
    if (!KeepsRoomOpen(doc, part, counts, i_part, i_group, a_locs, false))
        return FALSE;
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
    return KeepsRoomOpen(doc, part, counts, i_part, i_group, a_locs, true) ? TRUE : FALSE;
}
