/*
 * Checks the timetable held in an EventDoc against the event's constraints and returns one
 * readable line per problem. Each check starts from FilledCells, the occupied timeslots collected
 * day by day, venue by venue and slot by slot, with their group keys resolved against the group
 * list. CheckAll joins the placement, clash, travel, maxima, run-length, lock and rule checks in
 * that order. Clash and travel checks compare per-group sorted key lists and reach across midnight
 * between consecutive days through PairsAcrossMidnight. Locks come from TakeLocks on one state of
 * a document and are compared later by CheckLocks with Doc's current timetable.
 */
#include "generators/TimetableChecker.h"

#include "model/EventDefinition.h"
#include "model/EventDoc.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <set>

namespace testcheck {

namespace {

// A timeslot that holds a group.
struct Cell {
    // Day, venue and slot indices of the timeslot, used to name its place in messages and to
    // record locks.
    int iDay;
    int iVenue;
    int iSlot;
    // Points into the document's timetable rather than holding a copy of the slot.
    const Timeslot* pSlot;
    int iGroup; // -1 for a key the group list does not hold
};

// With no timetable there are no cells, so every check built on this reports nothing. A slot
// counts as filled when its group key is not negative. The day, venue, slot order is what
// CheckClashes and CheckTravel rely on to stop at a day's end.
std::vector<Cell> FilledCells(const EventDoc& doc)
{
    std::vector<Cell> v_cells;
    const Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr)
        return v_cells;
    for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
        const Day& day = p_timetable->GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& slot = a_slots[s];
                if (slot.GetGroup() >= 0)
                    v_cells.push_back({d, v, s, &slot, doc.GetGroups().FindByKey(slot.GetGroup())});
            }
        }
    }
    return v_cells;
}

std::string VenueName(const EventDoc& doc, int i_venue)
{
    // A venue index beyond the event's list is named '#' plus the index, so problems about such
    // cells can still be printed.
    return i_venue < doc.GetNumVenues() ? doc.GetVenues()[i_venue].GetName() : "#" + std::to_string(i_venue);
}

std::string Where(const EventDoc& doc, const Cell& cell)
{
    // Reads the timetable without a null check; it is only called for cells from FilledCells or
    // RuleCells, which exist only when there is a timetable.
    return "day '" + doc.GetTimetable()->GetDay(cell.iDay).GetName() + "' venue '" + VenueName(doc, cell.iVenue)
        + "' " + cell.pSlot->GetTimeText(TRUE, FALSE) + "-" + cell.pSlot->GetTimeText(TRUE, TRUE);
}

std::string GroupName(const EventDoc& doc, const Cell& cell)
{
    // A group key missing from the list is printed as the key itself.
    return cell.iGroup >= 0 ? "'" + doc.GetGroups()[cell.iGroup].GetName() + "'"
                            : "key " + std::to_string(cell.pSlot->GetGroup());
}

std::string PartName(const EventDoc& doc, LONG l_key)
{
    const int i = doc.GetParticipants().FindByKey(l_key);
    return i >= 0 ? "'" + doc.GetParticipants()[i].GetFullName() + "'" : "key " + std::to_string(l_key);
}

// The participant keys of the cell's group.
std::set<LONG> Members(const EventDoc& doc, const Cell& cell)
{
    // A group missing from the list has no members to count.
    std::set<LONG> s_keys;
    if (cell.iGroup < 0)
        return s_keys;
    const GroupMembers& members = doc.GetGroups()[cell.iGroup].GetMembers();
    for (int m = 0; m < members.GetSize(); ++m)
        s_keys.insert(members[m].lParticipantKey);
    return s_keys;
}

// Each group's members as a sorted list of keys, by group index: the
// clash and travel checks compare the members of many pairs of cells.
std::vector<std::vector<LONG>> SortedMembers(const EventDoc& doc)
{
    const GroupList& groups = doc.GetGroups();
    std::vector<std::vector<LONG>> v_groups(static_cast<std::size_t>(groups.GetNumGroups()));
    for (int g = 0; g < groups.GetNumGroups(); ++g) {
        const GroupMembers& members = groups[g].GetMembers();
        std::vector<LONG>& v_keys = v_groups[static_cast<std::size_t>(g)];
        for (int m = 0; m < members.GetSize(); ++m)
            v_keys.push_back(members[m].lParticipantKey);
        // Sorting and dropping repeats lets set_intersection list each shared participant once.
        std::sort(v_keys.begin(), v_keys.end());
        v_keys.erase(std::unique(v_keys.begin(), v_keys.end()), v_keys.end());
    }
    return v_groups;
}

// The participants of both cells' groups, in key order.
std::vector<LONG> SharedMembers(const std::vector<std::vector<LONG>>& v_members, const Cell& one, const Cell& two)
{
    std::vector<LONG> v_shared;
    // A cell whose group key is unknown shares no one.
    if (one.iGroup < 0 || two.iGroup < 0)
        return v_shared;
    const std::vector<LONG>& a = v_members[static_cast<std::size_t>(one.iGroup)];
    const std::vector<LONG>& b = v_members[static_cast<std::size_t>(two.iGroup)];
    std::set_intersection(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(v_shared));
    return v_shared;
}

bool KeyListHas(const KeyList& keys, LONG l_key)
{
    for (int i = 0; i < keys.GetMaxKeys(); ++i) {
        // Negative entries are skipped, so a negative key is never found.
        if (keys[i] >= 0 && keys[i] == l_key)
            return true;
    }
    return false;
}

// A cell's start and end on the clock it is judged on: its own day's, or,
// beside the day before it, one day on.
struct Times {
    CHighTimeSpan Start;
    CHighTimeSpan End;
};

Times TimesOf(const Timeslot& slot, const CHighTimeSpan& shift = CHighTimeSpan(0))
{
    // shift moves a later day's slot one day on for the midnight comparisons; the default leaves
    // it on its own day.
    return {slot.GetStartOffset() + shift, slot.GetEndOffset() + shift};
}

// Two slots share a moment: a slot of no length (a file can hold one)
// stands at its start, and meets a slot that starts at or before it and
// ends after it; two of no length never meet.
bool Within(const Times& moment, const Times& slot)
{
    // The end is exclusive. A zero-length slot at 10:00 meets 9:00-10:30 and 10:00-11:00 but not
    // 9:00-10:00.
    return !(moment.Start < moment.End) && slot.Start < slot.End && !(moment.Start < slot.Start)
        && moment.Start < slot.End;
}

bool Overlap(const Times& a, const Times& b)
{
    // The first test is strict, so back-to-back slots such as 9:00-10:00 and 10:00-11:00 do not
    // overlap; the Within terms add the zero-length cases the strict test misses.
    return (a.Start < b.End && b.Start < a.End) || Within(a, b) || Within(b, a);
}

bool Overlap(const Timeslot& a, const Timeslot& b) { return Overlap(TimesOf(a), TimesOf(b)); }

// The pairs of cells of two days the day definition has follow each other
// directly (the earlier day's cell first) that may share a moment or lie
// within the travel time across midnight, with the later cell's times a
// day on: a person's day runs on past midnight into the next.
struct Across {
    const Cell* pOne;
    const Cell* pTwo;
    // One holds the earlier cell's own times and Two the later cell's times shifted one day on, so
    // both sit on one clock.
    Times One;
    Times Two;
};

// Cells are grouped by day index, and each ordered pair of days that the day definition calls
// consecutive is compared; indices outside the day definition's count are skipped.
std::vector<Across> PairsAcrossMidnight(const EventDoc& doc, const std::vector<Cell>& v_cells,
                                        const CHighTimeSpan& travel)
{
    std::vector<Across> v_pairs;
    const DayDefBase& days = doc.GetEventDef().GetDayDef();
    std::map<int, std::vector<const Cell*>> by_day;
    for (const Cell& cell : v_cells)
        by_day[cell.iDay].push_back(&cell);
    const CHighTimeSpan o_day(1, 0);
    for (const auto& [i_day, v_day] : by_day) {
        for (const auto& [i_next, v_next] : by_day) {
            if (i_next == i_day || i_day >= days.GetNumDays() || i_next >= days.GetNumDays()
                || !days.IsConsecutive(i_day, i_next))
                continue;
            // Only the cells that reach the other day are paired: the
            // rest of each day lies far from midnight.
            CHighTimeSpan day_last = v_day.front()->pSlot->GetEndOffset();
            for (const Cell* p_one : v_day)
                day_last = std::max(day_last, p_one->pSlot->GetEndOffset());
            CHighTimeSpan next_first = v_next.front()->pSlot->GetStartOffset() + o_day;
            for (const Cell* p_two : v_next)
                next_first = std::min(next_first, p_two->pSlot->GetStartOffset() + o_day);
            std::vector<const Cell*> v_late;
            for (const Cell* p_one : v_day) {
                // An earlier cell is kept when its end plus travel reaches the later day's first
                // start. With a first start at 00:00 (24:00 shifted) and 30 minutes' travel, a
                // cell ending at 23:40 reaches 24:10 and is kept.
                if (!(p_one->pSlot->GetEndOffset() + travel < next_first))
                    v_late.push_back(p_one);
            }
            for (const Cell* p_two : v_next) {
                const Times two = TimesOf(*p_two->pSlot, o_day);
                // A later cell that starts after the earlier day's last end plus travel can meet
                // no earlier cell, so the inner loop is skipped for it.
                if (v_late.empty() || day_last + travel < two.Start)
                    continue;
                for (const Cell* p_one : v_late) {
                    const Times one = TimesOf(*p_one->pSlot);
                    // Pairs further apart than travel in either order are dropped. With zero
                    // travel (the clash check) only touching or overlapping pairs remain, and the
                    // caller's Overlap decides.
                    if (one.End + travel < two.Start || two.End + travel < one.Start)
                        continue;
                    v_pairs.push_back({p_one, p_two, one, two});
                }
            }
        }
    }
    return v_pairs;
}

// The maximum of an entity's limit kind, and its count, as one problem.
void CheckMax(std::vector<std::string>& v_problems, const std::string& s_who, const std::string& s_scope, UINT u_count,
              UINT u_max)
{
    // A count equal to the maximum passes.
    if (u_count > u_max) {
        v_problems.push_back(s_who + " is placed " + std::to_string(u_count) + " times " + s_scope + ", at most "
                             + std::to_string(u_max));
    }
}

// Placement counts of one entity.
struct Counts {
    UINT uTotal = 0;
    std::map<int, UINT> Days;
    std::map<int, UINT> Venues;
};

void CheckEntityMaxima(const EventDoc& doc, std::vector<std::string>& v_problems, const std::string& s_who,
                       const SchedEntity& entity, const Counts& counts)
{
    // Day maxima are checked in every case. The event-wide maximum applies only when venue limits
    // are off; otherwise each venue with a limit record is checked and venues without one are not.
    for (const auto& [i_day, u_count] : counts.Days) {
        CheckMax(v_problems, s_who, "on day '" + doc.GetTimetable()->GetDay(i_day).GetName() + "'", u_count,
                 entity.GetDayLimits().GetMax());
    }
    if (!entity.GetUseVenueLimits()) {
        CheckMax(v_problems, s_who, "over the event", counts.uTotal, entity.GetStoredEventLimits().GetMax());
        return;
    }
    for (const auto& [i_venue, u_count] : counts.Venues) {
        // A venue index beyond the event's list has no key to look its limit up by.
        if (i_venue >= doc.GetNumVenues())
            continue;
        if (const VenueLimit* p_limit = entity.GetVenueLimit(doc.GetVenues()[i_venue].GetKey()))
            CheckMax(v_problems, s_who, "in venue '" + VenueName(doc, i_venue) + "'", u_count, p_limit->Limit.GetMax());
    }
}

} // namespace

TimetableChecker::TimetableChecker(const EventDoc& doc) : Doc(doc) {}

// Works on the document it is given rather than Doc, so locks can be taken before a change and
// checked after it.
std::vector<LockedCell> TimetableChecker::TakeLocks(const EventDoc& doc)
{
    std::vector<LockedCell> v_locks;
    for (const Cell& cell : FilledCells(doc)) {
        if (cell.pSlot->IsLocked())
            v_locks.push_back({cell.iDay, cell.iVenue, cell.iSlot, cell.pSlot->GetGroup()});
    }
    return v_locks;
}

std::vector<std::string> TimetableChecker::CheckAll(const std::vector<LockedCell>& v_locks) const
{
    std::vector<std::string> v_problems;
    // The checks run in a fixed order and their lines are appended in that order, so the output is
    // grouped by kind of problem.
    for (const std::vector<std::string>& v : {CheckPlacements(), CheckClashes(), CheckTravel(), CheckMaxima(),
                                              CheckChunks(), CheckLocks(v_locks), CheckRules()})
        v_problems.insert(v_problems.end(), v.begin(), v.end());
    return v_problems;
}

// For each filled cell it tries, in turn, an unknown group key, a venue outside the event, a style
// match, each needed facility and availability. The first two end that cell's checks, because the
// later ones need the group and the venue.
std::vector<std::string> TimetableChecker::CheckPlacements() const
{
    std::vector<std::string> v_problems;
    for (const Cell& cell : FilledCells(Doc)) {
        if (cell.iGroup < 0) {
            v_problems.push_back(Where(Doc, cell) + ": holds unknown group key " + std::to_string(cell.pSlot->GetGroup()));
            continue;
        }
        const Group& group = Doc.GetGroups()[cell.iGroup];
        if (cell.iVenue >= Doc.GetNumVenues()) {
            v_problems.push_back(Where(Doc, cell) + ": a venue the event does not have");
            continue;
        }
        const Venue& venue = Doc.GetVenues()[cell.iVenue];
        // A venue with no styles takes any group; otherwise the group needs at least one style the
        // venue lists.
        if (venue.GetStyles().GetCount() > 0) {
            bool b_style = false;
            for (int i = 0; i < group.GetStyles().GetMaxKeys(); ++i)
                b_style = b_style || (group.GetStyles()[i] >= 0 && KeyListHas(venue.GetStyles(), group.GetStyles()[i]));
            if (!b_style)
                v_problems.push_back(Where(Doc, cell) + ": group " + GroupName(Doc, cell) + " has no style of the venue");
        }
        for (int i = 0; i < group.GetFacilities().GetMaxKeys(); ++i) {
            const LONG l_facility = group.GetFacilities()[i];
            if (l_facility >= 0 && !KeyListHas(venue.GetFacilities(), l_facility)) {
                v_problems.push_back(Where(Doc, cell) + ": group " + GroupName(Doc, cell) + " needs facility key "
                                     + std::to_string(l_facility));
            }
        }
        // Availability is asked by the day's id, not by its index in the timetable.
        const LONG l_dayId = Doc.GetTimetable()->GetDay(cell.iDay).GetDayId();
        if (!group.IsAvailable(&Doc, l_dayId, *cell.pSlot))
            v_problems.push_back(Where(Doc, cell) + ": group " + GroupName(Doc, cell) + " is not available");
    }
    return v_problems;
}

// Reports same-day cells in different venues whose slots overlap. The same group twice gives one
// line; otherwise each shared participant gives one line.
std::vector<std::string> TimetableChecker::CheckClashes() const
{
    std::vector<std::string> v_problems;
    const std::vector<Cell> v_cells = FilledCells(Doc);
    const std::vector<std::vector<LONG>> v_members = SortedMembers(Doc);
    for (std::size_t a = 0; a < v_cells.size(); ++a) {
        // The cells come day by day: a later day ends the comparing.
        for (std::size_t b = a + 1; b < v_cells.size() && v_cells[b].iDay == v_cells[a].iDay; ++b) {
            const Cell& one = v_cells[a];
            const Cell& two = v_cells[b];
            // Cells of one venue are not compared with each other here.
            if (one.iVenue == two.iVenue || !Overlap(*one.pSlot, *two.pSlot))
                continue;
            if (one.pSlot->GetGroup() == two.pSlot->GetGroup()) {
                v_problems.push_back("group " + GroupName(Doc, one) + " is in " + Where(Doc, one) + " and in "
                                     + Where(Doc, two));
                continue;
            }
            for (LONG l_part : SharedMembers(v_members, one, two)) {
                v_problems.push_back("participant " + PartName(Doc, l_part) + " is in " + Where(Doc, one)
                                     + " and in " + Where(Doc, two));
            }
        }
    }
    // Cells on consecutive days are compared on the shifted clock; unlike the same-day loop, pairs
    // in one venue are not skipped here.
    for (const Across& pair : PairsAcrossMidnight(Doc, v_cells, CHighTimeSpan(0))) {
        const Cell& one = *pair.pOne;
        const Cell& two = *pair.pTwo;
        if (!Overlap(pair.One, pair.Two))
            continue;
        if (one.pSlot->GetGroup() == two.pSlot->GetGroup()) {
            v_problems.push_back("group " + GroupName(Doc, one) + " is in " + Where(Doc, one) + " and in "
                                 + Where(Doc, two));
            continue;
        }
        for (LONG l_part : SharedMembers(v_members, one, two)) {
            v_problems.push_back("participant " + PartName(Doc, l_part) + " is in " + Where(Doc, one) + " and in "
                                 + Where(Doc, two));
        }
    }
    return v_problems;
}

// Runs only when travel is allowed. It reports participants whose gap between slots in different
// venues is shorter than the travel minutes.
std::vector<std::string> TimetableChecker::CheckTravel() const
{
    std::vector<std::string> v_problems;
    const Preferences& prefs = Doc.GetPreferences();
    if (!prefs.GetAllowTravel())
        return v_problems;
    // With 15 minutes set, a slot ending at 10:00 and one starting at 10:10 in another venue give
    // a 10-minute gap and are reported.
    const CHighTimeSpan travel(0, 0, static_cast<int>(prefs.GetTravelMinutes()));
    const std::vector<Cell> v_cells = FilledCells(Doc);
    const std::vector<std::vector<LONG>> v_members = SortedMembers(Doc);
    // The cells come day by day: each is compared with those of its day.
    std::size_t i_day_start = 0;
    for (std::size_t a = 0; a < v_cells.size(); ++a) {
        const Cell& one = v_cells[a];
        // i_day_start moves to the first cell of each new day, which relies on FilledCells'
        // day-by-day order.
        if (one.iDay != v_cells[i_day_start].iDay)
            i_day_start = a;
        for (std::size_t b = i_day_start; b < v_cells.size() && v_cells[b].iDay == one.iDay; ++b) {
            const Cell& two = v_cells[b];
            // Overlapping pairs belong to the clash check, and slots in one venue need no travel.
            if (one.iVenue == two.iVenue || Overlap(*one.pSlot, *two.pSlot))
                continue;
            if (two.pSlot->GetStartOffset() < one.pSlot->GetEndOffset())
                continue; // each pair once: one before two
            const CHighTimeSpan gap = two.pSlot->GetStartOffset() - one.pSlot->GetEndOffset();
            // A gap equal to the travel time is enough: 30 minutes' travel reports a 29-minute gap
            // but not a 30-minute one.
            if (!(gap < travel))
                continue;
            for (LONG l_part : SharedMembers(v_members, one, two)) {
                v_problems.push_back("participant " + PartName(Doc, l_part) + " has " + std::to_string(gap.GetTotalMinutes())
                                     + " minutes from " + Where(Doc, one) + " to " + Where(Doc, two));
            }
        }
    }
    for (const Across& pair : PairsAcrossMidnight(Doc, v_cells, travel)) {
        const Cell& one = *pair.pOne;
        const Cell& two = *pair.pTwo;
        if (one.iVenue == two.iVenue || Overlap(pair.One, pair.Two))
            continue;
        // Across pairs put the earlier day's cell first, but their shifted times may still fall in
        // either order, so the order is worked out here for both the gap and the message.
        const bool b_one_first = !(pair.Two.Start < pair.One.End);
        const CHighTimeSpan gap = b_one_first ? pair.Two.Start - pair.One.End : pair.One.Start - pair.Two.End;
        if (!(gap < travel))
            continue;
        for (LONG l_part : SharedMembers(v_members, one, two)) {
            v_problems.push_back("participant " + PartName(Doc, l_part) + " has " + std::to_string(gap.GetTotalMinutes())
                                 + " minutes from " + Where(Doc, b_one_first ? one : two) + " to "
                                 + Where(Doc, b_one_first ? two : one));
        }
    }
    return v_problems;
}

// Counts placements per group and per member participant, in total, per day and per venue, then
// checks each against its entity's limits. A participant counts once for each cell their group
// fills.
std::vector<std::string> TimetableChecker::CheckMaxima() const
{
    std::vector<std::string> v_problems;
    std::map<int, Counts> groups;
    std::map<LONG, Counts> parts;
    for (const Cell& cell : FilledCells(Doc)) {
        if (cell.iGroup < 0)
            continue;
        Counts& g = groups[cell.iGroup];
        ++g.uTotal;
        ++g.Days[cell.iDay];
        ++g.Venues[cell.iVenue];
        for (LONG l_part : Members(Doc, cell)) {
            Counts& c = parts[l_part];
            ++c.uTotal;
            ++c.Days[cell.iDay];
            ++c.Venues[cell.iVenue];
        }
    }
    for (const auto& [i_group, counts] : groups) {
        const Group& group = Doc.GetGroups()[i_group];
        CheckEntityMaxima(Doc, v_problems, "group '" + group.GetName() + "'", group, counts);
    }
    for (const auto& [l_part, counts] : parts) {
        const int i = Doc.GetParticipants().FindByKey(l_part);
        // Participant keys not found in the participant list have no limits to check.
        if (i >= 0)
            CheckEntityMaxima(Doc, v_problems, "participant " + PartName(Doc, l_part), Doc.GetParticipants()[i], counts);
    }
    return v_problems;
}

// For every group and venue, it walks the venue's slots day by day and measures runs of
// consecutive slots that hold the group. A run shorter than the allocation's minimum or longer
// than its maximum is reported.
std::vector<std::string> TimetableChecker::CheckChunks() const
{
    std::vector<std::string> v_problems;
    const Timetable* p_timetable = Doc.GetTimetable();
    if (p_timetable == nullptr)
        return v_problems;
    const DayDefBase& days = Doc.GetEventDef().GetDayDef();
    const int n_days = p_timetable->GetNumDays();
    for (int g = 0; g < Doc.GetGroups().GetNumGroups(); ++g) {
        const Group& group = Doc.GetGroups()[g];
        for (int v = 0; v < Doc.GetNumVenues(); ++v) {
            const VenueAlloc& alloc = group.GetVenueAlloc(Doc.GetVenues()[v].GetKey());
            // The bounds are clamped to at least 1 and at most 999: an allocation of 0 to 3 is
            // checked as 1 to 3, so a run of 4 slots is reported.
            const UINT u_min = std::max<UINT>(alloc.Alloc.GetMin(), 1);
            const UINT u_max = std::min<UINT>(alloc.Alloc.GetMax(), 999);
            // The cells of the venue in order, a run broken between days
            // unless it may go on into a day that follows.
            UINT n_run = 0;
            std::string s_start;
            // Reports the run just closed if it is out of range, then resets the count; with no
            // open run it reports nothing.
            auto end_run = [&]() {
                if (n_run > 0 && (n_run < u_min || n_run > u_max)) {
                    v_problems.push_back("group '" + group.GetName() + "' holds " + std::to_string(n_run)
                                         + " consecutive timeslots from " + s_start + ", allowed "
                                         + std::to_string(u_min) + " to " + std::to_string(u_max));
                }
                n_run = 0;
            };
            for (int d = 0; d < n_days; ++d) {
                const Day& day = p_timetable->GetDay(d);
                if (v >= day.GetNumVenues())
                    continue;
                // A run carries over into this day only if the allocation allows consecutive days,
                // the two days' day-definition indices follow each other, and the previous day has
                // slots in this venue. In every other case the run ends at the day boundary.
                if (d > 0) {
                    const int i_prev = p_timetable->GetDay(d - 1).GetDayIndex();
                    const bool b_follows = alloc.bConsecutive && i_prev >= 0 && day.GetDayIndex() >= 0
                        && days.IsConsecutive(i_prev, day.GetDayIndex());
                    const int i_prev_venues = p_timetable->GetDay(d - 1).GetNumVenues();
                    if (!b_follows || v >= i_prev_venues || p_timetable->GetDay(d - 1).GetVenueSlots(v).GetSize() == 0)
                        end_run();
                }
                const TimeslotArray& a_slots = day.GetVenueSlots(v);
                for (int s = 0; s < a_slots.GetSize(); ++s) {
                    if (a_slots[s].GetGroup() == group.GetKey()) {
                        // The run's first slot gives the place named in the message.
                        if (n_run++ == 0)
                            s_start = Where(Doc, Cell{d, v, s, &a_slots[s], g});
                    } else {
                        // A slot holding another group, or none, breaks the run.
                        end_run();
                    }
                }
            }
            // Closes a run still open after the last day.
            end_run();
        }
    }
    return v_problems;
}

// Reads each lock's position again in the current timetable. A position no longer there is
// reported as gone; a slot that now holds another key or is unlocked is reported as lost.
std::vector<std::string> TimetableChecker::CheckLocks(const std::vector<LockedCell>& v_locks) const
{
    std::vector<std::string> v_problems;
    const Timetable* p_timetable = Doc.GetTimetable();
    for (const LockedCell& lock : v_locks) {
        // Positions are printed as indices, since the day or venue may no longer exist to be
        // named.
        const std::string s_where = "day " + std::to_string(lock.iDay) + " venue " + std::to_string(lock.iVenue)
            + " slot " + std::to_string(lock.iSlot);
        if (p_timetable == nullptr || lock.iDay >= p_timetable->GetNumDays()
            || lock.iVenue >= p_timetable->GetDay(lock.iDay).GetNumVenues()
            || lock.iSlot >= p_timetable->GetDay(lock.iDay).GetVenueSlots(lock.iVenue).GetSize()) {
            v_problems.push_back("the locked cell " + s_where + " is gone");
            continue;
        }
        const Timeslot& slot = p_timetable->GetDay(lock.iDay).GetVenueSlots(lock.iVenue)[lock.iSlot];
        if (slot.GetGroup() != lock.lGroupKey || !slot.IsLocked()) {
            v_problems.push_back("the lock of group key " + std::to_string(lock.lGroupKey) + " in " + s_where
                                 + " is lost: it holds key " + std::to_string(slot.GetGroup())
                                 + (slot.IsLocked() ? ", locked" : ", unlocked"));
        }
    }
    return v_problems;
}

namespace {

// A placed timeslot a rule covers.
struct RuleCell {
    // The place is formatted once here, because the rule checks print it for many pairs.
    std::string sWhere;
    LONG lGroupKey;
    int iGroup; // -1 for a key the group list does not hold
};

// True when any non-negative key of a is in b; a list with no such key shares nothing.
bool SharesStyle(const KeyList& a, const KeyList& b)
{
    for (int i = 0; i < a.GetMaxKeys(); ++i) {
        if (a[i] >= 0 && KeyListHas(b, a[i]))
            return true;
    }
    return false;
}

// The placed timeslots of the rule, day by day in the timetable's order and
// within a day in the order of the rule's times. A time stands for the
// timeslot of its venue (a day rule's times each name theirs; a venue
// rule's is the rule's) with the same start and end on the time's day.
std::vector<RuleCell> RuleCells(const EventDoc& doc, const SchedRule& rule, LONG l_ruleVenueKey)
{
    // Scope days are matched to timetable days by id, venues by key and slots by exact start and
    // end; empty slots are skipped. When several venues carry the key, the last one is used.
    std::vector<RuleCell> v_cells;
    const Timetable* p_timetable = doc.GetTimetable();
    const TimeList& scope = rule.GetScope();
    for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
        const Day& day = p_timetable->GetDay(d);
        for (int t = 0; t < scope.GetNumDays(); ++t) {
            const TimeListDay& times = scope.GetDay(t);
            if (times.lDayId != day.GetDayId())
                continue;
            for (int i = 0; i < times.Times.GetSize(); ++i) {
                const ZelRelTimeslot& time = times.Times[i];
                // A negative l_ruleVenueKey marks a day rule, whose times carry their own venue
                // key.
                const LONG l_venueKey = l_ruleVenueKey >= 0 ? l_ruleVenueKey : time.GetSetKey();
                int i_venue = -1;
                for (int v = 0; v < doc.GetNumVenues(); ++v) {
                    if (doc.GetVenues()[v].GetKey() == l_venueKey)
                        i_venue = v;
                }
                if (i_venue < 0 || i_venue >= day.GetNumVenues())
                    continue;
                const TimeslotArray& a_slots = day.GetVenueSlots(i_venue);
                for (int s = 0; s < a_slots.GetSize(); ++s) {
                    const Timeslot& slot = a_slots[s];
                    if (slot.GetStartOffset() != time.GetStart()
                        || slot.GetEndOffset() != time.GetEnd() || slot.GetGroup() < 0)
                        continue;
                    const Cell cell{d, i_venue, s, &slot, doc.GetGroups().FindByKey(slot.GetGroup())};
                    v_cells.push_back({Where(doc, cell), slot.GetGroup(), cell.iGroup});
                }
            }
        }
    }
    return v_cells;
}

std::string RuleGroupName(const EventDoc& doc, const RuleCell& cell)
{
    return cell.iGroup >= 0 ? "'" + doc.GetGroups()[cell.iGroup].GetName() + "'"
                            : "key " + std::to_string(cell.lGroupKey);
}

const KeyList& RuleGroupStyles(const EventDoc& doc, const RuleCell& cell)
{
    // Returned for an unknown group, so a reference can still be given back.
    static const KeyList none;
    return cell.iGroup >= 0 ? doc.GetGroups()[cell.iGroup].GetStyles() : none;
}

// What the rule asks of the groups placed in its timeslots: the sum of
// their members at most the maximum; no group twice; every group sharing a
// style with the first; no two sharing one; every group with one of the
// selected styles.
void JudgeRule(const EventDoc& doc, const SchedRule& rule, const std::string& s_rule, LONG l_ruleVenueKey,
               std::vector<std::string>& v_problems)
{
    // Only enabled, valid and mandatory rules are judged; rules of other strengths give no
    // problems here.
    if (!rule.IsEnabled() || !rule.IsValid() || rule.GetStrength() != SchedRule::e_mandatory)
        return;
    const std::vector<RuleCell> v_cells = RuleCells(doc, rule, l_ruleVenueKey);
    const std::string s_head = s_rule + " (" + SchedRule::GetKindName(rule.GetKind()) + "): ";
    switch (rule.GetKind()) {
    case SchedRule::e_limit_participants: {
        // Groups with an unknown key add no members to the sum.
        UINT n_members = 0;
        for (const RuleCell& cell : v_cells)
            n_members += cell.iGroup >= 0 ? static_cast<UINT>(doc.GetGroups()[cell.iGroup].GetMembers().GetSize()) : 0;
        if (n_members > rule.GetLimit().GetMax()) {
            v_problems.push_back(s_head + std::to_string(n_members) + " participants, at most "
                                 + std::to_string(rule.GetLimit().GetMax()));
        }
        break;
    }
    case SchedRule::e_different_groups:
        for (std::size_t a = 0; a < v_cells.size(); ++a) {
            for (std::size_t b = a + 1; b < v_cells.size(); ++b) {
                // Compared by key, so two slots holding the same unknown key also count as a
                // repeat.
                if (v_cells[a].lGroupKey == v_cells[b].lGroupKey) {
                    v_problems.push_back(s_head + "group " + RuleGroupName(doc, v_cells[a]) + " in " + v_cells[a].sWhere
                                         + " and in " + v_cells[b].sWhere);
                }
            }
        }
        break;
    case SchedRule::e_same_styles:
        // Each later cell is compared with the first one; with fewer than two cells nothing is
        // checked and v_cells[0] is never read.
        for (std::size_t b = 1; b < v_cells.size(); ++b) {
            if (!SharesStyle(RuleGroupStyles(doc, v_cells[b]), RuleGroupStyles(doc, v_cells[0]))) {
                v_problems.push_back(s_head + "group " + RuleGroupName(doc, v_cells[b]) + " in " + v_cells[b].sWhere
                                     + " has no style of group " + RuleGroupName(doc, v_cells[0]));
            }
        }
        break;
    case SchedRule::e_different_styles:
        for (std::size_t a = 0; a < v_cells.size(); ++a) {
            for (std::size_t b = a + 1; b < v_cells.size(); ++b) {
                if (SharesStyle(RuleGroupStyles(doc, v_cells[a]), RuleGroupStyles(doc, v_cells[b]))) {
                    v_problems.push_back(s_head + "groups " + RuleGroupName(doc, v_cells[a]) + " and "
                                         + RuleGroupName(doc, v_cells[b]) + " share a style, in " + v_cells[a].sWhere
                                         + " and " + v_cells[b].sWhere);
                }
            }
        }
        break;
    case SchedRule::e_selected_styles:
        for (const RuleCell& cell : v_cells) {
            // A group whose style list holds no key is reported as well.
            if (!SharesStyle(RuleGroupStyles(doc, cell), rule.GetStyles())) {
                v_problems.push_back(s_head + "group " + RuleGroupName(doc, cell) + " in " + cell.sWhere
                                     + " has none of the selected styles");
            }
        }
        break;
    default:
        break;
    }
}

} // namespace

// RuleCells reads the timetable without a null check, so this guard comes first. Venue rules pass
// their venue's key and day rules pass -1, and each list is numbered from 1 in the messages.
std::vector<std::string> TimetableChecker::CheckRules() const
{
    std::vector<std::string> v_problems;
    if (Doc.GetTimetable() == nullptr)
        return v_problems;
    const SchedulingRules& rules = Doc.GetSchedulingRules();
    for (int r = 0; r < rules.GetNumVenueRules(); ++r) {
        const VenueRule& rule = rules.GetVenueRules()[r];
        JudgeRule(Doc, rule, "venue rule " + std::to_string(r + 1), rule.GetVenueKey(), v_problems);
    }
    for (int r = 0; r < rules.GetNumDayRules(); ++r)
        JudgeRule(Doc, rules.GetDayRules()[r], "day rule " + std::to_string(r + 1), -1, v_problems);
    return v_problems;
}

} // namespace testcheck
