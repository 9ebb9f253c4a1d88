/*
 * Works out, once over a document, the tables a build reads in place of walking timeslots, members
 * and keys. The constructor first checks that every day's venues and timeslots fit 16-bit cells,
 * then runs MakeDayRows day by day. Each day's cells get one CellRef per store, numbered across
 * all days in order, and cells with equal start and end times share one stored row. MakeShares
 * fills the pairwise group bits, and the key index is built as a dense array or a sorted list.
 * FindCell maps a timeslot's address back to its cell number, and RowOf wraps that cell's row as a
 * Row. MembersChanged rebuilds only the share bits and needs the same group list.
 */
#include "engine/BuildTables.h"

#include "engine/BusyPump.h"
#include "model/EventDoc.h"
#include "model/Group.h"
#include "model/Timetable.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>
#include <array>
#include <map>
#include <utility>

namespace {

// Above this many groups the share table (a bit per pair, 8 MB at this
// many) would take more memory than it saves time: the members are
// compared as before.
constexpr int kMaxSharedGroups = 8192;

// A table's cell keeps its venue and timeslot in 16 bits each.
bool CellsFit(const Timetable& timetable)
{
    // A count of up to 65536 still leaves every index in 0..65535, which a 16-bit field holds.
    constexpr int kMost = 0x10000;
    for (int d = 0; d < timetable.GetNumDays(); ++d) {
        const Day& day = timetable.GetDay(d);
        if (day.GetNumVenues() > kMost)
            return false;
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            if (day.GetVenueSlots(v).GetSize() > kMost)
                return false;
        }
    }
    return true;
}

} // namespace

void BuildTables::WorkOutOverlaps(const EventDoc& doc, const Day& day, const Timeslot& slot, TTLocArray& a_locs)
{
    ZelArray<int> a_found;
    // Venues past the document's own count are never searched.
    const int n_venues = std::min(day.GetNumVenues(), doc.GetNumVenues());
    for (int v = 0; v < n_venues; ++v) {
        if (v == slot.GetVenue())
            continue;
        // Emptied for each venue so that every index found belongs to venue v.
        a_found.RemoveAll();
        day.GetVenueSlots(v).FindOverlappingTimes(slot.GetStartOffset(), slot.GetEndOffset(), a_found);
        for (int i = 0; i < a_found.GetSize(); ++i)
            a_locs.Add(TTLoc(day.GetDayIndex(), v, a_found[i]));
    }
}

std::int32_t BuildTables::RowStore::AddRow(const std::vector<DayCell>& v_cells)
{
    const std::size_t n_cells = v_cells.size();
    // At first both pointers are null, so the room is 0 and the first non-empty row makes a block.
    // An empty row never allocates and is stored with a null start and no cells.
    if (static_cast<std::size_t>(pBlockEnd - pEnd) < n_cells) {
        // Room for several rows of a day of many cells: a row is what a
        // block may leave unused at its end, a quarter at most.
        const std::size_t n_room = std::max(kBlockCells, 4 * n_cells);
        // Cells are left uninitialised; only the part rows are copied into is ever read.
        Blocks.push_back(std::make_unique_for_overwrite<DayCell[]>(n_room));
        pEnd = Blocks.back().get();
        pBlockEnd = pEnd + n_room;
    }
    std::copy(v_cells.begin(), v_cells.end(), pEnd);
    // The pointer stays valid because blocks never move. Whatever is left at the end of a full
    // block is given up.
    Rows.push_back(RowRef{pEnd, static_cast<std::int32_t>(n_cells)});
    pEnd += n_cells;
    return static_cast<std::int32_t>(Rows.size() - 1);
}

void BuildTables::AllOverlaps(const EventDoc& doc, const Day& day, const Timeslot& slot, ZelArray<int>& a_found,
                              DayRow& row)
{
    // Unlike WorkOutOverlaps, the cell's own venue is included here; each cell skips it later
    // through its hole.
    row.Clear();
    const int n_venues = std::min(day.GetNumVenues(), doc.GetNumVenues());
    for (int v = 0; v < n_venues; ++v) {
        // With one start before each venue and one after the last, venue v's part is
        // vVenueStarts[v] up to vVenueStarts[v + 1].
        row.StartVenue();
        // Keeps the array's storage across the many calls of a day.
        a_found.RemoveAllKeepStorage();
        day.GetVenueSlots(v).FindOverlappingTimes(slot.GetStartOffset(), slot.GetEndOffset(), a_found);
        for (int i = 0; i < a_found.GetSize(); ++i)
            row.Add(v, a_found[i]);
    }
    row.StartVenue();
}

void BuildTables::AllNear(const EventDoc& doc, const Day& day, const Timeslot& slot, const CHighTimeSpan& travel,
                          DayRow& row)
{
    row.Clear();
    const int n_venues = std::min(day.GetNumVenues(), doc.GetNumVenues());
    for (int v = 0; v < n_venues; ++v) {
        row.StartVenue();
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            const Timeslot& other = a_slots[s];
            // Touching times count: for example, other ends 10:00, slot starts 10:20, travel 30
            // minutes, so the gap of 20 is less than 30 and the cell is near. A gap of exactly the
            // travel time is not near, and overlapping timeslots are neither before nor after.
            const bool b_before =
                other.GetEndOffset() <= slot.GetStartOffset() && slot.GetStartOffset() - other.GetEndOffset() < travel;
            const bool b_after =
                other.GetStartOffset() >= slot.GetEndOffset() && other.GetStartOffset() - slot.GetEndOffset() < travel;
            if (b_before || b_after)
                row.Add(v, s);
        }
    }
    row.StartVenue();
}

void BuildTables::MakeDayRows(const EventDoc& doc, const Day& day, const CHighTimeSpan& travel, std::size_t& n_cells)
{
    // One entry per day in timetable order; FindCell reads them by day index after checking Days.
    std::vector<std::size_t>& column_starts = ColumnStart.emplace_back();
    std::vector<int>& column_sizes = ColumnSize.emplace_back();
    std::vector<const Timeslot*>& column_slots = ColumnSlots.emplace_back();
    for (int v = 0; v < day.GetNumVenues(); ++v) {
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        // Row::GetSlot indexes from these first timeslots, so they must stay where they are while
        // the tables are used.
        column_slots.push_back(a_slots.GetSize() > 0 ? &a_slots[0] : nullptr);
    }
    // The rows of each start and end met so far on the day: what the
    // checks find for a cell depends on its times and, for its own venue
    // left out, on its venue.
    struct Shared {
        std::int32_t iOverlaps;
        std::int32_t iNear;
        std::vector<std::int32_t> vOverlapStarts;
        std::vector<std::int32_t> vNearStarts;
    };
    // The key holds each time's status as well as its value, so equal values of different status
    // get separate rows.
    std::map<std::array<std::int64_t, 4>, Shared> times;
    ZelArray<int> a_found;
    DayRow row;
    // Every venue of the day gets cells, but only the first n_venues appear in rows or can be
    // passed over as a cell's own venue.
    const int n_venues = std::min(day.GetNumVenues(), doc.GetNumVenues());
    for (int v = 0; v < day.GetNumVenues(); ++v) {
        BusyPump::Poll();
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        // The cell number of this column's first timeslot, as FindCell adds the slot's position to
        // it.
        column_starts.push_back(n_cells);
        column_sizes.push_back(a_slots.GetSize());
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            const Timeslot& slot = a_slots[s];
            const CHighTimeSpan& start = slot.GetStartOffset();
            const CHighTimeSpan& end = slot.GetEndOffset();
            const std::array<std::int64_t, 4> a_times{start.GetStatus(), static_cast<std::int64_t>(start),
                                                      end.GetStatus(), static_cast<std::int64_t>(end)};
            auto it = times.find(a_times);
            if (it == times.end()) {
                // iNear stays -1 when travel is off, since Near then gets no rows or cells.
                Shared shared{-1, -1, {}, {}};
                AllOverlaps(doc, day, slot, a_found, row);
                shared.iOverlaps = Overlaps.AddRow(row.vCells);
                shared.vOverlapStarts = row.vVenueStarts;
                if (bTravel) {
                    AllNear(doc, day, slot, travel, row);
                    shared.iNear = Near.AddRow(row.vCells);
                    shared.vNearStarts = row.vVenueStarts;
                }
                it = times.emplace(a_times, std::move(shared)).first;
            }
            const Shared& shared = it->second;
            // The cell's own venue, which the checks pass over, wherever
            // the timeslot says it stands.
            const int i_own = slot.GetVenue();
            // A venue out of range gives an empty hole at 0, so the whole shared row is read.
            const bool b_own = i_own >= 0 && i_own < n_venues;
            const auto add = [&](RowStore& store, std::int32_t i_row, const std::vector<std::int32_t>& v_starts) {
                if (!b_own) {
                    store.AddCell(i_row, 0, 0);
                    return;
                }
                const std::size_t u_own = static_cast<std::size_t>(i_own);
                // For example, starts {0, 3, 3, 7, 9} with own venue 2 give a hole at 3 of 4
                // cells, and the Row reads 9 - 4 = 5 cells.
                store.AddCell(i_row, v_starts[u_own], v_starts[u_own + 1] - v_starts[u_own]);
            };
            add(Overlaps, shared.iOverlaps, shared.vOverlapStarts);
            if (bTravel)
                add(Near, shared.iNear, shared.vNearStarts);
            // Both stores get exactly one CellRef per cell, so one cell number serves Overlaps and
            // Near alike.
            ++n_cells;
        }
    }
}

BuildTables::BuildTables(const EventDoc& doc) : pGroups(&doc.GetGroups())
{
    const GroupList& groups = doc.GetGroups();
    nGroups = groups.GetNumGroups();

    const Timetable* p_timetable = doc.GetTimetable();
    // Without a timetable, or with cells too large, Days stays empty and FindCell answers false
    // for every timeslot.
    if (p_timetable != nullptr && CellsFit(*p_timetable)) {
        std::size_t n_all = 0;
        for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
            const Day& day = p_timetable->GetDay(d);
            for (int v = 0; v < day.GetNumVenues(); ++v)
                n_all += static_cast<std::size_t>(day.GetVenueSlots(v).GetSize());
        }
        bTravel = doc.GetPreferences().GetAllowTravel() != FALSE;
        // Kept so that FindNear refuses a travel time of another number of minutes.
        uTravelMinutes = doc.GetPreferences().GetTravelMinutes();
        const CHighTimeSpan travel = doc.GetPreferences().GetTravelTime();
        Overlaps.ReserveCells(n_all);
        if (bTravel)
            Near.ReserveCells(n_all);
        std::size_t n_cells = 0;
        for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
            const Day& day = p_timetable->GetDay(d);
            Days.push_back(&day);
            MakeDayRows(doc, day, travel, n_cells);
        }
    }

    // Made whether or not the cell tables were.
    MakeShares(groups);

    // Each key's index as the group list gives it.
    for (int g = 0; g < nGroups; ++g) {
        const LONG l_key = groups[g].GetKey();
        // Negative keys get no entry, and FindGroup answers -1 for them.
        if (l_key >= 0)
            SortedKeys.emplace_back(l_key, groups.FindByKey(l_key));
    }
    std::sort(SortedKeys.begin(), SortedKeys.end());
    // A key listed twice gives the same pair, since FindByKey answers for the key and not for g.
    SortedKeys.erase(std::unique(SortedKeys.begin(), SortedKeys.end()), SortedKeys.end());
    if (!SortedKeys.empty()) {
        // Worked in long long so that subtracting far-apart LONG keys cannot overflow.
        const long long ll_span = static_cast<long long>(SortedKeys.back().first) - SortedKeys.front().first + 1;
        // For example, 100 groups with keys 1..500 give a span of 500, within 4 * 100 + 1024, so a
        // dense array of 500 entries is used.
        if (ll_span <= 4LL * nGroups + 1024) {
            lFirstKey = SortedKeys.front().first;
            KeyIndex.assign(static_cast<std::size_t>(ll_span), -1);
            for (const auto& [l_key, i_index] : SortedKeys)
                KeyIndex[static_cast<std::size_t>(l_key - lFirstKey)] = i_index;
            // Emptied so that FindGroup, seeing KeyIndex filled, reads only the dense array.
            SortedKeys.clear();
        }
    }
}

void BuildTables::MembersChanged(const EventDoc& doc)
{
    // Shares is sized by nGroups, so the group list and its count must be those the tables were
    // made over.
    ZEL_ASSERT(&doc.GetGroups() == pGroups && doc.GetGroups().GetNumGroups() == nGroups);
    MakeShares(doc.GetGroups());
}

void BuildTables::MakeShares(const GroupList& groups)
{
    // Above kMaxSharedGroups it stays empty, so HasShares answers false.
    Shares.clear();
    if (nGroups <= kMaxSharedGroups) {
        // Groups by member key; each key's groups share it pairwise.
        std::vector<std::pair<LONG, int>> v_members;
        for (int g = 0; g < nGroups; ++g) {
            const GroupMembers& members = groups[g].GetMembers();
            for (int m = 0; m < members.GetSize(); ++m)
                v_members.emplace_back(members[m].lParticipantKey, g);
        }
        std::sort(v_members.begin(), v_members.end());
        // Drops a group that lists the same participant more than once.
        v_members.erase(std::unique(v_members.begin(), v_members.end()), v_members.end());
        const std::size_t n = static_cast<std::size_t>(nGroups);
        // n * n bits rounded up to whole 64-bit words, plus one word more.
        Shares.assign((n * n + 63) / 64 + 1, 0);
        auto set = [&](std::size_t a, std::size_t b) {
            const std::size_t u_bit = a * n + b;
            Shares[u_bit >> 6] |= std::uint64_t{1} << (u_bit & 63);
        };
        // Every group shares with itself.
        for (std::size_t g = 0; g < n; ++g)
            set(g, g);
        // Each run of equal participant keys sets every ordered pair of its groups. For example,
        // key 7 in groups 2 and 5 sets bits (2,2), (2,5), (5,2) and (5,5).
        for (std::size_t i = 0; i < v_members.size();) {
            std::size_t j = i;
            while (j < v_members.size() && v_members[j].first == v_members[i].first)
                ++j;
            for (std::size_t a = i; a < j; ++a) {
                for (std::size_t b = i; b < j; ++b)
                    set(static_cast<std::size_t>(v_members[a].second), static_cast<std::size_t>(v_members[b].second));
            }
            i = j;
        }
    }
}

bool BuildTables::FindCell(const Day& day, const Timeslot& slot, std::size_t& i_cell) const
{
    const int i_day = day.GetDayIndex();
    const int i_venue = slot.GetVenue();
    // The day must be the very object the tables were made over at its index; a copy of it is
    // refused.
    if (i_day < 0 || static_cast<std::size_t>(i_day) >= Days.size() || Days[static_cast<std::size_t>(i_day)] != &day
        || i_venue < 0 || i_venue >= day.GetNumVenues())
        return false;
    const std::size_t u_day = static_cast<std::size_t>(i_day);
    const std::size_t u_venue = static_cast<std::size_t>(i_venue);
    if (u_venue >= ColumnSize[u_day].size())
        return false;
    // Only a cell of the column itself: a timeslot elsewhere has no row.
    const TimeslotArray& a_slots = day.GetVenueSlots(i_venue);
    const int n_slots = ColumnSize[u_day][u_venue];
    // A column whose size differs from the one recorded, or that is empty, has no cells here.
    if (a_slots.GetSize() != n_slots || n_slots == 0)
        return false;
    const Timeslot* p_first = &a_slots[0];
    if (&slot < p_first || &slot >= p_first + n_slots)
        return false;
    // For example, a column starting at cell 120 with the timeslot fifth in its array gives cell
    // 124.
    i_cell = ColumnStart[u_day][u_venue] + static_cast<std::size_t>(&slot - p_first);
    return true;
}

BuildTables::Row BuildTables::RowOf(int i_day, const RowStore& store, std::size_t i_cell) const
{
    const CellRef& cell = store.GetCell(i_cell);
    const RowRef& row = store.GetRow(cell.iRow);
    // The Row constructor takes the hole's cells off the count it reports.
    return Row(i_day, row.pFirst, row.nCells, cell.iHole, cell.nHole,
               ColumnSlots[static_cast<std::size_t>(i_day)].data());
}

bool BuildTables::FindOverlaps(const Day& day, const Timeslot& slot, Row& row) const
{
    std::size_t i_cell = 0;
    if (!FindCell(day, slot, i_cell))
        return false;
    row = RowOf(day.GetDayIndex(), Overlaps, i_cell);
    return true;
}

bool BuildTables::FindNear(const Day& day, const Timeslot& slot, UINT u_travel_minutes, Row& row) const
{
    std::size_t i_cell = 0;
    // Only the travel time the tables were made for is answered.
    if (!bTravel || u_travel_minutes != uTravelMinutes || !FindCell(day, slot, i_cell))
        return false;
    row = RowOf(day.GetDayIndex(), Near, i_cell);
    return true;
}

int BuildTables::FindSortedKey(LONG l_key) const
{
    // INT32_MIN as the second member makes lower_bound stop at the first pair with this key,
    // whatever its index.
    const auto it = std::lower_bound(SortedKeys.begin(), SortedKeys.end(), std::make_pair(l_key, INT32_MIN));
    return it != SortedKeys.end() && it->first == l_key ? it->second : -1;
}
