// Facts of the event that a build's searches ask again and again and that
// cannot change while a build runs: which cells of other venues overlap a
// cell in time, which groups share a participant, and the index of a group
// key. They are worked out once when a build has cleared its timetable
// (cell times, the order of each venue's timeslots and the memberships
// stay as they are until the build ends), so that a search step reads a
// table where it used to walk the timeslots, the members and the key index.
//
// Every answer is the one the placement checks work out without the
// tables, in the same order: the overlapping cells of a cell venue by
// venue, each venue's in the order the timeslot array finds them. Those
// answers depend on a cell's start and end alone, but for its own venue,
// which is left out: cells of a day that run at the same times (every
// venue of a day made from one layout) share one row of every venue's
// cells, and each reads it without its own venue's part. The
// shared-participant table is a bit per pair of groups and is made only up
// to 8,192 groups; above that, and for any timeslot that is not one of
// the timetable's cells, the generator (which reads the tables once a
// build hands them over, Generator::SetTables) walks as it always did.
#pragma once

#include "engine/TTLoc.h"
#include "framework/Types.h"
#include "model/Timeslot.h"
#include "zelkit/base/ZelArray.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class CHighTimeSpan;
class Day;
class EventDoc;
class GroupList;

class BuildTables {
public:
    // Made over the document and its timetable as they stand.
    explicit BuildTables(const EventDoc& doc);
    // The members of the document's groups changed, and nothing else of the
    // event: the table of the groups that share a member is made again;
    // the cells' tables, which read the timetable's days and times only,
    // stay (a judge after a judge, BuildJudge.h).
    void MembersChanged(const EventDoc& doc);

    // The cells (venue, slot) of the other venues of the day whose
    // timeslots overlap the timeslot, venue by venue, into a_locs (added).
    // What the tables hold for each cell, and what the placement checks
    // work out for a timeslot the tables do not know.
    static void WorkOutOverlaps(const EventDoc& doc, const Day& day, const Timeslot& slot, TTLocArray& a_locs);

    // A cell of a table's row, on the day of the cell the row is for. A
    // row's timeslots are found through its day's column starts, so that a
    // cell takes four bytes: a large event's rows hold millions of them.
    // (A timetable with a day of more venues or timeslots than 16 bits
    // count has no cell tables.)
    struct DayCell {
        std::uint16_t uVenue;
        std::uint16_t uSlot;
    };
    // The cells a table holds for one cell, in order: a shared row of the
    // day's cells with the cell's own venue's part (a hole of n_hole cells
    // at i_hole) passed over.
    class Row {
    public:
        Row() = default;
        Row(int i_day, const DayCell* p_cells, int n_cells, int i_hole, int n_hole,
            const Timeslot* const* p_columns)
            : iDay(i_day), pCells(p_cells), nCells(n_cells - n_hole), iHole(i_hole), nHole(n_hole),
              pColumns(p_columns)
        {
        }
        int GetSize() const { return nCells; }
        TTLoc operator[](int i) const
        {
            const DayCell& cell = At(i);
            return TTLoc(iDay, cell.uVenue, cell.uSlot);
        }
        // The timeslot of cell i.
        const Timeslot& GetSlot(int i) const
        {
            const DayCell& cell = At(i);
            return pColumns[cell.uVenue][cell.uSlot];
        }

    private:
        const DayCell& At(int i) const { return pCells[i < iHole ? i : i + nHole]; }

        int iDay = -1;
        const DayCell* pCells = nullptr;
        int nCells = 0;
        int iHole = 0;
        int nHole = 0;
        // The day's first timeslot of each venue column.
        const Timeslot* const* pColumns = nullptr;
    };

    // The overlapping cells as WorkOutOverlaps gives them, when the
    // timeslot is one of the timetable day's own cells; FALSE for any
    // other timeslot (a copy, a probe).
    bool FindOverlaps(const Day& day, const Timeslot& slot, Row& row) const;
    // The cells of other venues of the timeslot's day that end less than
    // the travel time before its start or start less than the travel time
    // after its end, venue by venue, slot by slot; as FindOverlaps, and
    // only while the tables were made for travel of that many minutes.
    bool FindNear(const Day& day, const Timeslot& slot, UINT u_travel_minutes, Row& row) const;
    // Whether GroupsShare may be asked (not for very many groups).
    bool HasShares() const { return !Shares.empty(); }
    // The same group, or two groups with a participant in common.
    bool GroupsShare(int i_group_a, int i_group_b) const
    {
        const std::size_t u_bit = static_cast<std::size_t>(i_group_a) * static_cast<std::size_t>(nGroups)
            + static_cast<std::size_t>(i_group_b);
        return (Shares[u_bit >> 6] >> (u_bit & 63) & 1) != 0;
    }
    // The group list's index of the key, -1 when it has none.
    int FindGroup(LONG l_key) const
    {
        if (KeyIndex.empty())
            return FindSortedKey(l_key);
        const long long ll_at = static_cast<long long>(l_key) - lFirstKey;
        return ll_at < 0 || ll_at >= static_cast<long long>(KeyIndex.size()) ? -1
                                                                              : KeyIndex[static_cast<std::size_t>(ll_at)];
    }
    int GetNumGroups() const { return nGroups; }
    // The tables were made over this group list.
    bool IsFor(const GroupList& groups) const { return &groups == pGroups; }

private:
    // A shared row in its table's blocks.
    struct RowRef {
        const DayCell* pFirst;
        std::int32_t nCells;
    };
    // A cell's row: the shared row, and where its own venue's part of it
    // starts and how many cells that has.
    struct CellRef {
        std::int32_t iRow;
        std::int32_t iHole;
        std::int32_t nHole;
    };
    // The shared rows of one table, each in one piece, in blocks that
    // never move once made (without the copies, and the moment of twice
    // its size, of a growing array), and each cell's row.
    class RowStore {
    public:
        // Adds a shared row; its index.
        std::int32_t AddRow(const std::vector<DayCell>& v_cells);
        void AddCell(std::int32_t i_row, std::int32_t i_hole, std::int32_t n_hole)
        {
            Cells.push_back(CellRef{i_row, i_hole, n_hole});
        }
        void ReserveCells(std::size_t n_cells) { Cells.reserve(n_cells); }
        const CellRef& GetCell(std::size_t i_cell) const { return Cells[i_cell]; }
        const RowRef& GetRow(std::int32_t i_row) const { return Rows[static_cast<std::size_t>(i_row)]; }

    private:
        static constexpr std::size_t kBlockCells = 64 * 1024;
        std::vector<std::unique_ptr<DayCell[]>> Blocks;
        DayCell* pEnd = nullptr;
        DayCell* pBlockEnd = nullptr;
        std::vector<RowRef> Rows;
        std::vector<CellRef> Cells;
    };
    // A shared row as it is made: every venue's cells, and where each
    // venue's part starts (one more entry for the end).
    struct DayRow {
        std::vector<DayCell> vCells;
        std::vector<std::int32_t> vVenueStarts;
        void Clear()
        {
            vCells.clear();
            vVenueStarts.clear();
        }
        void StartVenue() { vVenueStarts.push_back(static_cast<std::int32_t>(vCells.size())); }
        void Add(int i_venue, int i_slot)
        {
            vCells.push_back(DayCell{static_cast<std::uint16_t>(i_venue), static_cast<std::uint16_t>(i_slot)});
        }
    };

    // The cell's place in the tables; FALSE for a timeslot that is not one
    // of the day's cells.
    bool FindCell(const Day& day, const Timeslot& slot, std::size_t& i_cell) const;
    Row RowOf(int i_day, const RowStore& store, std::size_t i_cell) const;
    int FindSortedKey(LONG l_key) const;
    // The bits of the groups that share a member (none past
    // kMaxSharedGroups groups).
    void MakeShares(const GroupList& groups);
    // The tables' rows of one day's cells.
    void MakeDayRows(const EventDoc& doc, const Day& day, const CHighTimeSpan& travel, std::size_t& n_cells);
    // Every venue's cells that overlap the timeslot, or that are near it in
    // travel time, into row (cleared first).
    static void AllOverlaps(const EventDoc& doc, const Day& day, const Timeslot& slot, ZelArray<int>& a_found,
                            DayRow& row);
    static void AllNear(const EventDoc& doc, const Day& day, const Timeslot& slot, const CHighTimeSpan& travel,
                        DayRow& row);

    // The timetable's days, to know a day's cells from others.
    std::vector<const Day*> Days;
    // Each cell's overlaps, by day, by venue column, by slot.
    RowStore Overlaps;
    // The same for the cells near in travel time, while travel is allowed.
    bool bTravel = false;
    UINT uTravelMinutes = 0;
    RowStore Near;
    // Per day and venue column: where its cells start among the rows, how
    // many it has, and its first timeslot.
    std::vector<std::vector<std::size_t>> ColumnStart;
    std::vector<std::vector<int>> ColumnSize;
    std::vector<std::vector<const Timeslot*>> ColumnSlots;
    const GroupList* pGroups;
    int nGroups = 0;
    // A bit per pair of groups, row by row.
    std::vector<std::uint64_t> Shares;
    // Group indexes by key, from the smallest key; -1 for a key no group
    // has. Keys too spread out for that are looked up in SortedKeys.
    LONG lFirstKey = 0;
    std::vector<int> KeyIndex;
    std::vector<std::pair<LONG, int>> SortedKeys;
};
