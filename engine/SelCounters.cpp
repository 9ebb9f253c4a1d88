/*
 * Counts the timeslots each group holds: in total and per day, per venue, and per day and venue.
 * The same counts are kept for each member participant when participants are counted, together
 * with each group's runs per venue and per day and venue, taken from a TTMap. Every count row
 * except the excluded-venue flags is a slice of one zeroed block, which PlaceRows carves in a
 * fixed order; Renew zeroes the block and carves it again. IndexMembers builds flat indexes from
 * groups to their participants and back. These drive the participant updates in the Inc and Dec
 * methods and the limit checks in the CanAdd methods.
 */
#include "engine/SelCounters.h"

#include "engine/BusyPump.h"
#include "engine/TTMap.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// The bytes an array's storage takes, with the allocator's own few.
template <class T>
std::size_t StorageBytes(const ZelArray<T>& a_items)
{
    // Only allocated storage is counted: an empty array counts 0, and, for example, 10 allocated
    // 4-byte items count 56 bytes.
    return a_items.GetAllocSize() > 0 ? static_cast<std::size_t>(a_items.GetAllocSize()) * sizeof(T) + 16 : 0;
}

} // namespace

// ---- CountBase ----

void CountBase::Reset()
{
    // Zeroes the counts in place; the rows keep pointing into the shared block.
    uTotal = 0;
    DayCounts.Zero();
    // Once venue counts are turned off their row has been removed, so there is nothing to zero.
    if (!bNoVenueCounts)
        VenueCounts.Zero();
}

UINT CountBase::GetVenueCount(int i_venue) const
{
    // With venue counts off, every venue reads 0, so a venue limit check sees no use.
    if (bNoVenueCounts || VenueCounts.IsEmpty())
        return 0;
    return VenueCounts[i_venue];
}

void CountBase::SetNoVenueCounts()
{
    bNoVenueCounts = TRUE;
    VenueCounts.RemoveAll();
}

std::size_t CountBase::ReleaseStorage()
{
    VenueCounts.RemoveAll();
    DayCounts.RemoveAll();
    // Reports no bytes of its own; GroupCount adds the storage of its excluded-venue array.
    return 0;
}

// ---- GroupCount ----

void GroupCount::Reset()
{
    CountBase::Reset();
    DayVenueCounts.Zero();
}

std::size_t GroupCount::ReleaseStorage()
{
    // Measured before RemoveAll empties the array.
    const std::size_t u_bytes = CountBase::ReleaseStorage() + StorageBytes(ExcludedVenues);
    VenueRuns.RemoveAll();
    ExcludedVenues.RemoveAll();
    DayVenueCounts.RemoveAll();
    DayVenueRuns.RemoveAll();
    return u_bytes;
}

// ---- SelCounters ----

SelCounters::SelCounters(EventDoc* p_doc, Timetable* p_timetable, BOOL b_count_participants)
    : pDoc(p_doc), pTimetable(p_timetable), nDays(p_timetable ? p_timetable->GetNumDays() : 0),
      nVenues(p_doc->GetNumVenues()), nGroups(p_doc->GetGroups().GetNumGroups()),
      nParticipants(p_doc->GetParticipants().GetNumParticipants()), bCountParticipants(b_count_participants)
{
    GroupCounts.SetSize(nGroups);
    for (int g = 0; g < nGroups; ++g) {
        // Sizing every group's excluded-venue array can take a while for a large event, so the
        // pump is polled on each pass.
        BusyPump::Poll();
        GroupCounts[g].ExcludedVenues.SetSize(std::max(nVenues, 0));
    }
    if (bCountParticipants)
        PartCounts.SetSize(nParticipants);
    // The block comes from the system all 0.
    const std::size_t n_days = static_cast<std::size_t>(std::max(nDays, 0));
    const std::size_t n_venues = static_cast<std::size_t>(std::max(nVenues, 0));
    // Per group: two day-by-venue rows (counts, runs), one day row and two venue rows (counts,
    // runs); per participant: one day row and one venue row. For example, 3 groups, 5 days, 4
    // venues and no participants give 3 × (40 + 5 + 8) = 159 counts.
    const std::size_t n_counts = static_cast<std::size_t>(nGroups) * (2 * n_days * n_venues + n_days + 2 * n_venues)
        + static_cast<std::size_t>(PartCounts.GetSize()) * (n_days + n_venues);
    // With nothing to count no block is made, and PlaceRows hands out null rows of length 0.
    if (n_counts > 0)
        pRows = std::make_unique<LargeBlock>(n_counts * sizeof(UINT));
    PlaceRows();
    if (bCountParticipants)
        IndexMembers();
}

void SelCounters::PlaceRows()
{
    const int n_days = std::max(nDays, 0);
    const int n_venues = std::max(nVenues, 0);
    UINT* p_next = pRows ? static_cast<UINT*>(pRows->GetData()) : nullptr;
    // Hands out consecutive slices of the block, taking them in the order the size formula
    // assumes; a length of 0 returns the current pointer and advances nothing.
    const auto take = [&p_next](int n) {
        UINT* p = p_next;
        if (n > 0)
            p_next += n;
        return p;
    };
    for (int g = 0; g < nGroups; ++g) {
        GroupCount& counts = GroupCounts[g];
        // The width that day-by-venue indexing uses.
        counts.nRowVenues = n_venues;
        counts.DayVenueCounts.Set(take(n_days * n_venues), n_days * n_venues);
        counts.DayVenueRuns.Set(take(n_days * n_venues), n_days * n_venues);
        counts.DayCounts.Set(take(n_days), n_days);
        counts.VenueCounts.Set(take(n_venues), n_venues);
        counts.VenueRuns.Set(take(n_venues), n_venues);
    }
    for (int p = 0; p < PartCounts.GetSize(); ++p) {
        PartCount& counts = PartCounts[p];
        counts.DayCounts.Set(take(n_days), n_days);
        counts.VenueCounts.Set(take(n_venues), n_venues);
    }
}

void SelCounters::Renew()
{
    ZEL_ASSERT(nGroups == pDoc->GetGroups().GetNumGroups());
    ZEL_ASSERT(nParticipants == pDoc->GetParticipants().GetNumParticipants());
    bSaveMode = FALSE;
    // Swapping with an empty vector releases the journal's capacity as well as its entries.
    std::vector<std::pair<UINT*, UINT>>().swap(Journal);
    // As the constructor leaves them: the block zeroed, where a large
    // event's zeroing takes a few milliseconds.
    if (pRows)
        std::memset(pRows->GetData(), 0, pRows->GetSize());
    for (int g = 0; g < nGroups; ++g) {
        BusyPump::Poll();
        GroupCount& counts = GroupCounts[g];
        counts.uTotal = 0;
        // Venue counts come back on, and the PlaceRows call below gives the row back to any count
        // that SetNoVenueCounts had stripped.
        counts.bNoVenueCounts = FALSE;
        for (int v = 0; v < counts.ExcludedVenues.GetSize(); ++v)
            counts.ExcludedVenues[v] = 0;
    }
    for (int p = 0; p < PartCounts.GetSize(); ++p) {
        PartCounts[p].uTotal = 0;
        PartCounts[p].bNoVenueCounts = FALSE;
    }
    PlaceRows();
    if (bCountParticipants)
        IndexMembers();
}

void SelCounters::IndexMembers()
{
    const GroupList& groups = pDoc->GetGroups();
    const ParticipantList& participants = pDoc->GetParticipants();
    MemberParts.clear();
    // Group g's members are MemberParts[MemberStarts[g]] up to, but not including,
    // MemberParts[MemberStarts[g+1]].
    MemberStarts.assign(1, 0);
    MemberStarts.reserve(static_cast<std::size_t>(nGroups) + 1);
    std::vector<std::size_t> a_part_groups(static_cast<std::size_t>(nParticipants) + 1, 0);
    for (int g = 0; g < nGroups; ++g) {
        const GroupMembers& members = groups[g].GetMembers();
        for (int m = 0; m < members.GetSize(); ++m) {
            // A member whose participant is not found is stored as -1, so the positions still
            // match the group's member list.
            const int i_part = participants.FindByKey(members[m].lParticipantKey);
            MemberParts.push_back(i_part);
            if (i_part >= 0)
                ++a_part_groups[static_cast<std::size_t>(i_part) + 1];
        }
        MemberStarts.push_back(MemberParts.size());
    }
    // Each participant's row, filled group by group so that it comes in
    // group order.
    for (std::size_t p = 1; p < a_part_groups.size(); ++p)
        a_part_groups[p] += a_part_groups[p - 1];
    // A copy of the starts, taken before the filling loop advances a_part_groups as write cursors.
    // For example, counts of 2 and 1 give starts 0, 2, 3 and three entries in PartGroups.
    PartGroupStarts = a_part_groups;
    PartGroups.assign(a_part_groups.back(), -1);
    for (int g = 0; g < nGroups; ++g) {
        for (const int i_part : GetMemberParts(g)) {
            if (i_part >= 0)
                PartGroups[a_part_groups[static_cast<std::size_t>(i_part)]++] = g;
        }
    }
}

SelCounters::~SelCounters()
{
    const int n_groups = GroupCounts.GetSize();
    // Groups come first, then participants, with indexes past n_groups mapping onto participants;
    // the release is spread over slices through BusyPump.
    BusyPump::ReleaseInSlices(
        n_groups + PartCounts.GetSize(),
        [this, n_groups](int i) {
            return i < n_groups ? GroupCounts[i].ReleaseStorage() : PartCounts[i - n_groups].ReleaseStorage();
        },
        bHandBack);
}

UINT SelCounters::GetRuns(int i_group, int i_day, int i_venue) const
{
    const GroupCount& counts = GroupCounts[i_group];
    // A negative day selects the venue's run count over the whole event.
    return i_day < 0 ? counts.VenueRuns[i_venue] : counts.GetDayVenueRun(i_day, i_venue);
}

void SelCounters::SetRuns(int i_group, int i_day, int i_venue, UINT n_runs)
{
    GroupCount& counts = GroupCounts[i_group];
    if (i_day < 0)
        counts.VenueRuns[i_venue] = n_runs;
    else
        counts.DayVenueRun(i_day, i_venue) = n_runs;
}

void SelCounters::KeptRuns::Forget(int i_group)
{
    if (i_group < 0 || static_cast<std::size_t>(i_group) >= vGroups.size())
        return;
    vAside.resize(vGroups.size());
    // The group's kept runs move aside and leave an unknown entry, so the next CountRuns walks the
    // map for it again; TakeBack swaps them back.
    vAside[static_cast<std::size_t>(i_group)] = std::move(vGroups[static_cast<std::size_t>(i_group)]);
    vGroups[static_cast<std::size_t>(i_group)] = Runs();
}

void SelCounters::KeptRuns::TakeBack(int i_group)
{
    if (i_group < 0 || static_cast<std::size_t>(i_group) >= vGroups.size())
        return;
    vAside.resize(vGroups.size());
    // A swap, so a second TakeBack brings back the entry that Forget left.
    std::swap(vGroups[static_cast<std::size_t>(i_group)], vAside[static_cast<std::size_t>(i_group)]);
}

void SelCounters::CountRuns(const TTMap& map, KeptRuns* p_kept)
{
    // The map's walks find no run of a group in a venue, or on a day in a
    // venue, where it holds no cell: those are known to be 0 without a
    // walk. Every cell held, as (group, venue, day), in order.
    const int n_groups = std::min(nGroups, map.GetNumGroups());
    std::vector<std::tuple<int, int, int>> v_held;
    if (pTimetable != nullptr) {
        const GroupList& groups = pDoc->GetGroups();
        for (int d = 0; d < nDays; ++d) {
            const Day& day = pTimetable->GetDay(d);
            for (int v = 0; v < std::min(day.GetNumVenues(), nVenues); ++v) {
                const TimeslotArray& a_slots = day.GetVenueSlots(v);
                for (int s = 0; s < a_slots.GetSize(); ++s) {
                    // A negative group key marks a slot with no group.
                    const int g = a_slots[s].GetGroup() < 0 ? -1 : groups.FindByKey(a_slots[s].GetGroup());
                    if (g >= 0 && g < n_groups)
                        v_held.emplace_back(g, v, d);
                }
            }
        }
    }
    // Sorted by group, then venue, then day. Duplicates, from a group holding several slots in the
    // same venue on the same day, are dropped.
    std::sort(v_held.begin(), v_held.end());
    v_held.erase(std::unique(v_held.begin(), v_held.end()), v_held.end());
    if (p_kept != nullptr)
        p_kept->vGroups.resize(static_cast<std::size_t>(nGroups));

    auto it_held = v_held.begin();
    std::vector<char> v_days(static_cast<std::size_t>(std::max(nDays, 0)), 0);
    for (int g = 0; g < n_groups; ++g) {
        // Every group, venue and day: a large event's take a moment.
        BusyPump::Poll();
        // Group g's held cells are the range from it_held to it_end, since the list is sorted by
        // group first.
        const auto it_end = std::find_if(it_held, v_held.end(), [g](const auto& held) { return std::get<0>(held) != g; });
        KeptRuns::Runs* p_runs = p_kept != nullptr ? &p_kept->vGroups[static_cast<std::size_t>(g)] : nullptr;
        const int n_map_venues = std::min(nVenues, map.GetGroupMap(g).GetNumVenues());
        if (p_runs != nullptr && p_runs->bKnown) {
            // Renewed counters hold 0 wherever the kept list has no count.
            for (const auto& [i_day, i_venue, n_runs] : p_runs->vCounts)
                SetRuns(g, i_day, i_venue, n_runs);
            // Skips this group's held cells so the next group starts at its own cells.
            it_held = it_end;
            continue;
        }
        for (int v = 0; v < n_map_venues; ++v) {
            std::fill(v_days.begin(), v_days.end(), 0);
            bool b_present = false;
            // Advances through the cells of venues up to v. Cells of venues at or beyond
            // n_map_venues are passed over by the jump at the loop's end.
            for (; it_held != it_end && std::get<1>(*it_held) <= v; ++it_held) {
                if (std::get<1>(*it_held) == v) {
                    b_present = true;
                    v_days[static_cast<std::size_t>(std::get<2>(*it_held))] = 1;
                }
            }
            const auto set = [&](int i_day, UINT n_runs) {
                SetRuns(g, i_day, v, n_runs);
                // Only nonzero runs go into the kept list; a replay relies on the renewed counters
                // already holding 0 elsewhere.
                if (p_runs != nullptr && n_runs > 0)
                    p_runs->vCounts.emplace_back(i_day, v, n_runs);
            };
            set(-1, b_present ? static_cast<UINT>(map.CountEventBlocks(v, g, nullptr)) : 0);
            for (int d = 0; d < nDays; ++d)
                set(d, v_days[static_cast<std::size_t>(d)] != 0 ? static_cast<UINT>(map.CountDayBlocks(v, g, d, nullptr)) : 0);
        }
        it_held = it_end;
        if (p_runs != nullptr)
            p_runs->bKnown = true;
    }
}

void SelCounters::AddRuns(int i_group, int i_day, int i_venue, int i_event_change, int i_day_change)
{
    // With no change, nothing is kept or touched.
    if (i_event_change == 0 && i_day_change == 0)
        return;
    GroupCount& counts = GroupCounts[i_group];
    // Each count found once, kept, then changed.
    UINT& u_venue_runs = counts.VenueRuns[i_venue];
    UINT& u_day_venue_runs = counts.DayVenueRun(i_day, i_venue);
    Keep(u_venue_runs);
    // Adding a negative change cast to UINT wraps and so subtracts: a change of -1 takes 5 to 4.
    u_venue_runs += static_cast<UINT>(i_event_change);
    Keep(u_day_venue_runs);
    u_day_venue_runs += static_cast<UINT>(i_day_change);
}

void SelCounters::SetVenueExcluded(int i_group, int i_venue, BOOL b_excluded)
{
    GroupCounts[i_group].ExcludedVenues[i_venue] = b_excluded ? 1 : 0;
}

void SelCounters::IncGroupCount(int i_group, int i_day, int i_venue)
{
    GroupCount& counts = GroupCounts[i_group];
    // Each count found once; in save mode the four are kept together, in
    // the order they change.
    UINT& u_day = counts.DayCounts[i_day];
    UINT& u_venue = counts.VenueCounts[i_venue];
    UINT& u_day_venue = counts.DayVenueCount(i_day, i_venue);
    if (bSaveMode)
        KeepFour(counts.uTotal, u_day, u_venue, u_day_venue);
    ++counts.uTotal;
    ++u_day;
    ++u_venue;
    ++u_day_venue;
    // The group's member participants follow the group's counts.
    if (bCountParticipants)
        ChangeMembers(i_group, i_day, i_venue, true);
}

void SelCounters::DecGroupCount(int i_group, int i_day, int i_venue)
{
    GroupCount& counts = GroupCounts[i_group];
    // Each count found once; in save mode the four are kept together, in
    // the order they change.
    UINT& u_day = counts.DayCounts[i_day];
    UINT& u_venue = counts.VenueCounts[i_venue];
    UINT& u_day_venue = counts.DayVenueCount(i_day, i_venue);
    if (bSaveMode)
        KeepFour(counts.uTotal, u_day, u_venue, u_day_venue);
    --counts.uTotal;
    --u_day;
    --u_venue;
    --u_day_venue;
    if (bCountParticipants)
        ChangeMembers(i_group, i_day, i_venue, false);
}

void SelCounters::ChangeMembers(int i_group, int i_day, int i_venue, bool b_inc)
{
    for (const int i_index : GetMemberParts(i_group)) {
        // With participants counted, every member of a group that gets placed is expected to
        // resolve to a participant.
        ZEL_ASSERT(i_index >= 0);
        if (b_inc)
            IncPartCount(i_index, i_day, i_venue);
        else
            DecPartCount(i_index, i_day, i_venue);
    }
}

void SelCounters::IncPartCount(int i_part, int i_day, int i_venue)
{
    // Without participant counting no PartCounts exist.
    if (!bCountParticipants)
        return;
    PartCount& counts = PartCounts[i_part];
    Keep(counts.uTotal);
    ++counts.uTotal;
    Keep(counts.DayCounts[i_day]);
    ++counts.DayCounts[i_day];
    // A participant with venue counts off has no venue row to change.
    if (!counts.bNoVenueCounts) {
        Keep(counts.VenueCounts[i_venue]);
        ++counts.VenueCounts[i_venue];
    }
}

void SelCounters::DecPartCount(int i_part, int i_day, int i_venue)
{
    if (!bCountParticipants)
        return;
    PartCount& counts = PartCounts[i_part];
    Keep(counts.uTotal);
    --counts.uTotal;
    Keep(counts.DayCounts[i_day]);
    --counts.DayCounts[i_day];
    if (!counts.bNoVenueCounts) {
        Keep(counts.VenueCounts[i_venue]);
        --counts.VenueCounts[i_venue];
    }
}

BOOL SelCounters::CanAddPartsDay(int i_group, int i_day) const
{
    if (!bCountParticipants)
        return TRUE;
    const ParticipantList& participants = pDoc->GetParticipants();
    for (const int i_part_index : GetMemberParts(i_group)) {
        if (i_part_index < 0)
            continue;
        // A participant already at its daily maximum blocks the whole group: with a maximum of 2
        // and 2 already that day, the result is FALSE.
        if (PartCounts[i_part_index].DayCounts[i_day] >= participants[i_part_index].GetDayLimits().GetMax())
            return FALSE;
    }
    return TRUE;
}

BOOL SelCounters::CanAddPartsVenue(int i_group, int i_venue) const
{
    if (!bCountParticipants)
        return TRUE;
    const ParticipantList& participants = pDoc->GetParticipants();
    const LONG l_venueKey = pDoc->GetVenues()[i_venue].GetKey();
    for (const int i_part_index : GetMemberParts(i_group)) {
        if (i_part_index < 0)
            continue;
        const VenueLimit* p_limit = participants[i_part_index].GetVenueLimit(l_venueKey);
        // Only venues where this participant has a limit constrain it; a participant with venue
        // counts off reads 0 here.
        if (p_limit && PartCounts[i_part_index].GetVenueCount(i_venue) >= p_limit->Limit.GetMax())
            return FALSE;
    }
    return TRUE;
}

BOOL SelCounters::CanAddParts(int i_group, int i_day, int i_venue) const
{
    if (!bCountParticipants)
        return TRUE;
    const ParticipantList& participants = pDoc->GetParticipants();
    const LONG l_venueKey = pDoc->GetVenues()[i_venue].GetKey();
    for (const int i_index : GetMemberParts(i_group)) {
        ZEL_ASSERT(i_index >= 0);
        const Participant& part = participants[i_index];
        const PartCount& counts = PartCounts[i_index];
        // Each participant is checked against either its event-wide limit or its limit for this
        // venue, depending on its setting; the day limit applies in both cases.
        if (!part.GetUseVenueLimits()) {
            if (counts.uTotal >= part.GetEventLimits().GetMax())
                return FALSE;
        } else if (const VenueLimit* p_limit = part.GetVenueLimit(l_venueKey)) {
            if (counts.GetVenueCount(i_venue) >= p_limit->Limit.GetMax())
                return FALSE;
        }
        if (counts.DayCounts[i_day] >= part.GetDayLimits().GetMax())
            return FALSE;
    }
    return TRUE;
}

int SelCounters::FindVenueWithoutRuns(int i_group, int i_day) const
{
    for (int v = 0; v < nVenues; ++v) {
        // Returns the lowest-numbered venue that is not excluded and has no runs.
        if (!IsVenueExcluded(i_group, v) && GetRuns(i_group, i_day, v) == 0)
            return v;
    }
    return -1;
}

int SelCounters::FindVenueWithMostRuns(int i_group, int i_day) const
{
    int i_best = -1;
    UINT n_best = 0;
    for (int v = 0; v < nVenues; ++v) {
        if (IsVenueExcluded(i_group, v))
            continue;
        const UINT n_runs = GetRuns(i_group, i_day, v);
        // The strict comparison keeps the lowest venue on ties: runs of 2, 5 and 5 give venue 1.
        if (i_best < 0 || n_runs > n_best) {
            i_best = v;
            n_best = n_runs;
        }
    }
    // With every venue excluded, the result falls back to venue 0.
    return i_best < 0 ? 0 : i_best;
}

int SelCounters::CountVenuesWithRuns(int i_group, int i_day) const
{
    int n_venues = 0;
    for (int v = 0; v < nVenues; ++v) {
        if (!IsVenueExcluded(i_group, v) && GetRuns(i_group, i_day, v) > 0)
            ++n_venues;
    }
    return n_venues;
}

void SelCounters::ResetCounts()
{
    for (int g = 0; g < GroupCounts.GetSize(); ++g)
        GroupCounts[g].Reset();
    // Participant counts are zeroed only when they are kept.
    if (bCountParticipants) {
        for (int p = 0; p < PartCounts.GetSize(); ++p)
            PartCounts[p].Reset();
    }
}

BOOL SelCounters::CountTimetable(CountCallback p_callback, void* p_arg)
{
    // With no timetable there is nothing to count, and the call succeeds.
    if (pTimetable == nullptr)
        return TRUE;
    const GroupList& groups = pDoc->GetGroups();
    for (int d = 0; d < nDays; ++d) {
        const Day& day = pTimetable->GetDay(d);
        // Venues that a day has beyond the document's count are not counted.
        const int n_venues = std::min(day.GetNumVenues(), nVenues);
        for (int v = 0; v < n_venues; ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const LONG l_key = a_slots[s].GetGroup();
                if (l_key < 0)
                    continue;
                const int i_group = groups.FindByKey(l_key);
                if (i_group < 0 || i_group >= nGroups)
                    continue;
                IncGroupCount(i_group, d, v);
                // The callback runs after each counted slot. If it returns false, counting stops
                // with FALSE and the counts made so far stay.
                if (p_callback && !p_callback(p_arg))
                    return FALSE;
            }
        }
    }
    return TRUE;
}
