/*
 * Tests and repairs the placement of groups in timetable timeslots. It checks whether a group's
 * participants clash with overlapping placements, lack travel time between venues, pass day, venue
 * or event limits, or break rotation, day rules or venue rules, and it verifies a built timetable,
 * reporting each failure found. Overlapping and near cells come from the build's tables through
 * pTables when they are present and match the groups; otherwise they are worked out from the
 * document. Days linked to a timeslot's day are walked as one time line through ForCrossOverlaps
 * and ForCrossNear, which read the per-day reach and links that MakeLinks caches for one document
 * and timetable object. FindLimitBlockers keeps member scratch vectors that it leaves zeroed
 * between calls, and VerifySlot relies on CheckGroupLimits counting each placement before the
 * participant limits are read.
 */
#include "engine/Generator.h"

#include "engine/BuildTables.h"
#include "engine/SelCounters.h"
#include "engine/TTMap.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Group.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

// The venues of the day that the document has.
int NumVenues(const EventDoc* p_doc, const Day& day)
{
    // Taking the smaller count keeps v valid both as a venue column of the day and as an index
    // into the document's venues: a day with 5 venue columns in a document of 3 venues is walked
    // over venues 0 to 2 only.
    return std::min(day.GetNumVenues(), p_doc->GetNumVenues());
}

// The cells (venue, slot) of the other venues of the day whose timeslots
// overlap the timeslot, venue by venue: the build's table row for a cell
// of the timetable while a build runs, else worked out here.
class Overlaps {
public:
    // Tabled is used only when the tables exist and FindOverlaps reports the row found; otherwise
    // oOwn is emplaced and filled here, and from then on oOwn being set steers every accessor to
    // the worked-out array.
    Overlaps(const BuildTables* p_tables, const EventDoc* p_doc, const Day& day, const Timeslot& slot)
    {
        if (p_tables == nullptr || !p_tables->FindOverlaps(day, slot, Tabled))
            BuildTables::WorkOutOverlaps(*p_doc, day, slot, oOwn.emplace());
    }
    // Copying is forbidden, so each set of overlaps is built and read in place within the one call
    // that made it.
    Overlaps(const Overlaps&) = delete;
    Overlaps& operator=(const Overlaps&) = delete;

    int GetSize() const { return oOwn ? oOwn->GetSize() : Tabled.GetSize(); }
    TTLoc operator[](int i) const { return oOwn ? (*oOwn)[i] : Tabled[i]; }
    // The timeslot of cell i of the day: the table holds it.
    const Timeslot& GetSlot(const Day& day, int i) const
    {
        // A worked-out array holds only locations, so the slot is read back through the day passed
        // in, which must be the day these overlaps were built for.
        if (!oOwn)
            return Tabled.GetSlot(i);
        const TTLoc& loc = (*oOwn)[i];
        return day.GetVenueSlots(loc.GetVenue())[loc.GetSlot()];
    }

private:
    std::optional<TTLocArray> oOwn;
    BuildTables::Row Tabled;
};

// The location's day part is not read: the caller must pass the day the location belongs to.
const Timeslot& SlotAt(const Day& day, const TTLoc& loc)
{
    return day.GetVenueSlots(loc.GetVenue())[loc.GetSlot()];
}

// The timetable day of the timeslot; null when the document's timetable
// has no such day.
const Day* DayOfSlot(const EventDoc* p_doc, const Timeslot& slot)
{
    // A missing timetable or a day index outside 0 to GetNumDays()-1 gives null, which the callers
    // below turn into their fallback: 0 found, FALSE for no nearest placement, TRUE for travel
    // time.
    const Timetable* p_timetable = p_doc->GetTimetable();
    if (p_timetable == nullptr || slot.GetDay() < 0 || slot.GetDay() >= p_timetable->GetNumDays())
        return nullptr;
    return &p_timetable->GetDay(slot.GetDay());
}

CHighTimeSpan TravelTime(const EventDoc* p_doc)
{
    return p_doc->GetPreferences().GetTravelTime();
}

// The texts' clock times: hours and minutes with am or pm.
std::string TimeText(const Timeslot& slot, BOOL b_end)
{
    return slot.GetTimeText(FALSE, b_end);
}

// The group placed in the timeslot has the participant as a member.
BOOL PlacementHasMember(const EventDoc* p_doc, const Timeslot& slot, LONG l_part_key)
{
    // A negative group key marks an empty timeslot; a key the group list does not hold also gives
    // FALSE.
    if (slot.GetGroup() < 0)
        return FALSE;
    const int i_group = p_doc->GetGroups().FindByKey(slot.GetGroup());
    return i_group >= 0 && p_doc->GetGroups()[i_group].GetMembers().HasMember(l_part_key);
}

void EmptySlot(Timeslot& slot)
{
    // The lock and the spare value are cleared along with the group, so no lock is left on a cell
    // without a group.
    slot.SetGroup(-1);
    slot.SetLocked(FALSE);
    slot.SetSpare(0);
}

std::string Quoted(const std::string& s_text) { return "'" + s_text + "'"; }

} // namespace

// Gives the index of the group with key l_key when it shares a participant with group i_group,
// else -1, also for an unknown key. The tables answer only when built for this same group list:
// their share matrix when they have one, else a comparison of the members; without such tables the
// key is found by the list's own search.
int Generator::FindSharingGroupOutOfLine(const GroupList& groups, int i_group, LONG l_key) const
{
    if (pTables != nullptr && pTables->IsFor(groups)) {
        const int i_other = pTables->FindGroup(l_key);
        if (i_other < 0)
            return -1;
        if (pTables->HasShares())
            return pTables->GroupsShare(i_group, i_other) ? i_other : -1;
        return GroupsShareParticipant(groups, i_group, i_other) ? i_other : -1;
    }
    const int i_other = groups.FindByKey(l_key);
    return i_other >= 0 && GroupsShareParticipant(groups, i_group, i_other) ? i_other : -1;
}

int Generator::FindGroup(const GroupList& groups, LONG l_key) const
{
    // Either branch gives an index into groups, or a negative value for an unknown key, which
    // every caller tests before indexing.
    return pTables != nullptr && pTables->IsFor(groups) ? pTables->FindGroup(l_key) : groups.FindByKey(l_key);
}

// ---- the days next to a timeslot's ----

void Generator::MakeLinks(const EventDoc* p_doc) const
{
    // The cache is tagged with the document and its timetable object first, so it counts as made
    // even when the document has no timetable and both vectors stay empty.
    bLinksMade = true;
    pLinksDoc = p_doc;
    pLinksTimetable = p_doc->GetTimetableObject();
    vDayLinks.clear();
    vDayReach.clear();
    const Timetable* p_timetable = p_doc->GetTimetable();
    if (p_timetable == nullptr)
        return;
    const int n_days = p_timetable->GetNumDays();
    vDayReach.resize(static_cast<std::size_t>(n_days));
    vDayLinks.resize(static_cast<std::size_t>(n_days));
    for (int d = 0; d < n_days; ++d) {
        const Day& day = p_timetable->GetDay(d);
        DayReach& reach = vDayReach[static_cast<std::size_t>(d)];
        for (int v = 0; v < NumVenues(p_doc, day); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& slot = a_slots[s];
                // Each day's reach is the earliest start and latest end over the slots of all its
                // venues; the first slot met sets both bounds through bSlots, and a day without
                // slots keeps bSlots unset.
                if (!reach.bSlots || slot.GetStartOffset() < reach.Earliest)
                    reach.Earliest = slot.GetStartOffset();
                if (!reach.bSlots || reach.Latest < slot.GetEndOffset())
                    reach.Latest = slot.GetEndOffset();
                reach.bSlots = true;
            }
        }
    }
    // The nearness tests ask within the travel time the preferences hold
    // (their callers ask only while it is allowed); overlaps lie within it.
    const CHighTimeSpan travel = TravelTime(p_doc);
    for (int d = 0; d < n_days; ++d) {
        DayLinks& links = vDayLinks[static_cast<std::size_t>(d)];
        ForEachLinkedDay(*p_doc, d, [&](const LinkedDay& linked) {
            const DayReach& reach = vDayReach[static_cast<std::size_t>(linked.iDay)];
            // A linked day without slots has no reach to compare with, so it is left out of
            // vLinked and never walked.
            if (!reach.bSlots)
                return;
            links.vLinked.push_back(linked);
            // Shift carries a linked day's offsets onto this day's clock, as the cross walks add
            // it. For a later day EndFrom keeps the smallest bound from which a slot's end can
            // come within travel of it: shift 24h, that day's earliest start 9:00 and travel 30
            // minutes give 33:00 - 0:30 = 32:30.
            if (linked.Shift.IsPositive()) {
                const CHighTimeSpan from = reach.Earliest + linked.Shift - travel;
                if (!links.bAfter || from < links.EndFrom)
                    links.EndFrom = from;
                links.bAfter = true;
            } else {
                // For an earlier day StartUpTo keeps the largest bound up to which a slot's start
                // can come within travel of it: that day's latest end carried onto this clock,
                // plus the travel time.
                const CHighTimeSpan up_to = reach.Latest + linked.Shift + travel;
                if (!links.bBefore || links.StartUpTo < up_to)
                    links.StartUpTo = up_to;
                links.bBefore = true;
            }
        });
    }
}

template <class Fn>
void Generator::ForCrossOverlaps(const EventDoc* p_doc, const Day& day, const Timeslot& slot, Fn&& fn) const
{
    // Without links nothing is walked; the vDayReach and pLinksTimetable read below are the ones
    // MakeLinks filled.
    const DayLinks* p_links = FindLinks(p_doc, day, slot);
    if (p_links == nullptr)
        return;
    ZelArray<int> a_found;
    for (const LinkedDay& linked : p_links->vLinked) {
        const DayReach& reach = vDayReach[static_cast<std::size_t>(linked.iDay)];
        // A linked day whose reach lies wholly past the slot's end (a later day) or wholly before
        // its start (an earlier day) is skipped without searching its venues. The test is strict,
        // so a slot ending exactly where that day's first slot starts is still searched, and
        // FindOverlappingTimes decides.
        if (linked.Shift.IsPositive() ? slot.GetEndOffset() < reach.Earliest + linked.Shift
                                      : reach.Latest + linked.Shift < slot.GetStartOffset())
            continue;
        // The timeslot on the other day's clock; a slot of the other day's
        // own venue counts too, as another day's cell.
        const Day& other_day = pLinksTimetable->GetDay(linked.iDay);
        // Subtracting the shift puts the slot on the other day's clock: with a shift of 2 hours, a
        // slot from 10:00 to 11:00 here is searched from 8:00 to 9:00 there.
        const CHighTimeSpan start = slot.GetStartOffset() - linked.Shift;
        const CHighTimeSpan end = slot.GetEndOffset() - linked.Shift;
        for (int v = 0; v < NumVenues(p_doc, other_day); ++v) {
            const TimeslotArray& a_slots = other_day.GetVenueSlots(v);
            // a_found is shared by every venue and emptied before each search, so each venue's
            // indexes are reported alone.
            a_found.RemoveAll();
            a_slots.FindOverlappingTimes(start, end, a_found);
            for (int i = 0; i < a_found.GetSize(); ++i)
                fn(TTLoc(linked.iDay, v, a_found[i]), a_slots[a_found[i]]);
        }
    }
}

template <class Fn>
void Generator::ForCrossNear(const EventDoc* p_doc, const Day& day, const Timeslot& slot,
                             const CHighTimeSpan& travel, Fn&& fn) const
{
    const DayLinks* p_links = FindLinks(p_doc, day, slot);
    if (p_links == nullptr)
        return;
    ZelArray<int> a_found;
    for (const LinkedDay& linked : p_links->vLinked) {
        const DayReach& reach = vDayReach[static_cast<std::size_t>(linked.iDay)];
        // The reach test is widened by the travel time on each side, so a linked day is skipped
        // only when even the travel time cannot bring it near the slot.
        if (linked.Shift.IsPositive() ? slot.GetEndOffset() + travel < reach.Earliest + linked.Shift
                                      : reach.Latest + linked.Shift + travel < slot.GetStartOffset())
            continue;
        // What lies within the travel time either side, on the other day's
        // clock, then each judged as the day's own nearness test judges.
        const Day& other_day = pLinksTimetable->GetDay(linked.iDay);
        const CHighTimeSpan from = slot.GetStartOffset() - travel - linked.Shift;
        const CHighTimeSpan to = slot.GetEndOffset() + travel - linked.Shift;
        for (int v = 0; v < NumVenues(p_doc, other_day); ++v) {
            // The venue with the slot's own venue index is left out, as the day's own nearness
            // test in FindTravelClashLocations leaves it out.
            if (v == slot.GetVenue())
                continue;
            const TimeslotArray& a_slots = other_day.GetVenueSlots(v);
            a_found.RemoveAll();
            a_slots.FindOverlappingTimes(from, to, a_found);
            for (int i = 0; i < a_found.GetSize(); ++i) {
                const Timeslot& other = a_slots[a_found[i]];
                const CHighTimeSpan other_start = other.GetStartOffset() + linked.Shift;
                const CHighTimeSpan other_end = other.GetEndOffset() + linked.Shift;
                // A placement counts only when it ends at or before the slot's start, or starts at
                // or after its end, with a gap strictly under the travel time. With travel 30
                // minutes, a gap of 15 counts, a gap of exactly 30 does not, and an overlapping
                // placement gives neither flag.
                const bool b_before = other_end <= slot.GetStartOffset() && slot.GetStartOffset() - other_end < travel;
                const bool b_after = other_start >= slot.GetEndOffset() && other_start - slot.GetEndOffset() < travel;
                if (b_before || b_after)
                    fn(TTLoc(linked.iDay, v, a_found[i]), other, b_before);
            }
        }
    }
}

// ---- quiet tests ----

BOOL Generator::IsVenueSuitable(const Group& group, const Venue& venue) const
{
    return ::IsVenueSuitable(group, venue);
}

BOOL Generator::GroupsShareParticipant(const GroupList& groups, int i_group_a, int i_group_b, LONG* p_part_key) const
{
    // The share matrix answers only when the caller does not ask for the shared participant's key,
    // since that path gives no key.
    if (p_part_key == nullptr && pTables != nullptr && pTables->HasShares() && pTables->IsFor(groups))
        return pTables->GroupsShare(i_group_a, i_group_b) ? TRUE : FALSE;
    if (p_part_key)
        *p_part_key = -1;
    // A group always shares with itself, even with no members; the key returned is then its first
    // member's, or stays -1 for a group without members, which the travel report in
    // CheckParticipants tells apart.
    if (i_group_a == i_group_b) {
        const GroupMembers& members = groups[i_group_a].GetMembers();
        if (p_part_key && members.GetSize() > 0)
            *p_part_key = members[0].lParticipantKey;
        return TRUE;
    }
    const GroupMembers& members_a = groups[i_group_a].GetMembers();
    const GroupMembers& members_b = groups[i_group_b].GetMembers();
    // Walking the smaller list and looking up in the larger costs one lookup per member of the
    // smaller: a group of 2 against one of 40 makes at most 2 HasMember calls.
    const bool b_a_smaller = members_a.GetSize() <= members_b.GetSize();
    const GroupMembers& walked = b_a_smaller ? members_a : members_b;
    const GroupMembers& looked_up = b_a_smaller ? members_b : members_a;
    for (int m = 0; m < walked.GetSize(); ++m) {
        if (looked_up.HasMember(walked[m].lParticipantKey)) {
            if (p_part_key)
                *p_part_key = walked[m].lParticipantKey;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL Generator::HasClashAt(const EventDoc* p_doc, const Day& day, const Timeslot& slot, int i_group,
                           const Timeslot* p_ignore) const
{
    const GroupList& groups = p_doc->GetGroups();
    // The same day's overlapping cells come first and return at the first sharing group; the
    // linked days are walked only when none of them clashed.
    const Overlaps a_overlaps(pTables, p_doc, day, slot);
    for (int i = 0; i < a_overlaps.GetSize(); ++i) {
        const Timeslot& other = a_overlaps.GetSlot(day, i);
        // p_ignore is matched by address, so only that very timeslot object is left out; empty
        // cells, with a negative group key, never clash.
        if (&other == p_ignore || other.GetGroup() < 0)
            continue;
        if (FindSharingGroup(groups, i_group, other.GetGroup()) >= 0)
            return TRUE;
    }
    BOOL b_clash = FALSE;
    // The callback cannot stop the walk, so b_clash both records the result and skips the share
    // test for every cell met after the first clash.
    ForCrossOverlaps(p_doc, day, slot, [&](const TTLoc&, const Timeslot& other) {
        if (!b_clash && &other != p_ignore && other.GetGroup() >= 0
            && FindSharingGroup(groups, i_group, other.GetGroup()) >= 0)
            b_clash = TRUE;
    });
    return b_clash;
}

int Generator::FindClashLocations(const EventDoc* p_doc, const Day& day, const Timeslot& slot, int i_group,
                                  TTLocArray& a_locs, BOOL b_locked_only) const
{
    const GroupList& groups = p_doc->GetGroups();
    const Overlaps a_overlaps(pTables, p_doc, day, slot);
    // Locations are appended to a_locs, which is not cleared, and the count returned is of this
    // call's additions only; with b_locked_only, unlocked placements are passed over.
    int n_found = 0;
    for (int i = 0; i < a_overlaps.GetSize(); ++i) {
        const Timeslot& other = a_overlaps.GetSlot(day, i);
        if (other.GetGroup() < 0 || (b_locked_only && !other.IsLocked()))
            continue;
        if (FindSharingGroup(groups, i_group, other.GetGroup()) >= 0) {
            a_locs.Add(a_overlaps[i]);
            ++n_found;
        }
    }
    ForCrossOverlaps(p_doc, day, slot, [&](const TTLoc& loc, const Timeslot& other) {
        if (other.GetGroup() < 0 || (b_locked_only && !other.IsLocked()))
            return;
        if (FindSharingGroup(groups, i_group, other.GetGroup()) >= 0) {
            a_locs.Add(loc);
            ++n_found;
        }
    });
    return n_found;
}

int Generator::FindClashLocations(const EventDoc* p_doc, const Timeslot& slot, int i_group, TTLocArray& a_locs,
                                  BOOL b_locked_only) const
{
    const Day* p_day = DayOfSlot(p_doc, slot);
    return p_day ? FindClashLocations(p_doc, *p_day, slot, i_group, a_locs, b_locked_only) : 0;
}

int Generator::GetOverlappingGroups(const EventDoc* p_doc, const Day& day, const Timeslot& slot, KeyList& keys,
                                    BOOL b_locked_only) const
{
    const Overlaps a_overlaps(pTables, p_doc, day, slot);
    int n_added = 0;
    for (int i = 0; i < a_overlaps.GetSize(); ++i) {
        const Timeslot& other = a_overlaps.GetSlot(day, i);
        if (other.GetGroup() < 0 || (b_locked_only && !other.IsLocked()))
            continue;
        // A key already in keys, whether there before the call or added from an earlier cell, is
        // neither added nor counted, so the result is the number of new keys.
        if (keys.Find(other.GetGroup()) < 0) {
            keys.Add(other.GetGroup());
            ++n_added;
        }
    }
    ForCrossOverlaps(p_doc, day, slot, [&](const TTLoc&, const Timeslot& other) {
        if (other.GetGroup() < 0 || (b_locked_only && !other.IsLocked()))
            return;
        if (keys.Find(other.GetGroup()) < 0) {
            keys.Add(other.GetGroup());
            ++n_added;
        }
    });
    return n_added;
}

int Generator::GetOverlappingGroups(const EventDoc* p_doc, const Timeslot& slot, KeyList& keys,
                                    BOOL b_locked_only) const
{
    const Day* p_day = DayOfSlot(p_doc, slot);
    return p_day ? GetOverlappingGroups(p_doc, *p_day, slot, keys, b_locked_only) : 0;
}

BOOL Generator::FindNearestPlacement(const EventDoc* p_doc, const Timeslot& slot, LONG l_part_key, BOOL b_before,
                                     TTLoc& loc) const
{
    const Day* p_day = DayOfSlot(p_doc, slot);
    if (p_day == nullptr)
        return FALSE;
    const Day& day = *p_day;
    // Only the timeslot's own day is searched, every venue including its own, leaving out the slot
    // itself by address. Before: the placement ending latest at or before the slot's start; after:
    // the one starting earliest at or after its end. With the slot starting at 10:00 and the
    // participant's placements ending at 9:00 and 9:30, the 9:30 one is chosen.
    BOOL b_found = FALSE;
    CHighTimeSpan best;
    for (int v = 0; v < NumVenues(p_doc, day); ++v) {
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            const Timeslot& other = a_slots[s];
            if (&other == &slot || other.GetGroup() < 0)
                continue;
            if (b_before) {
                // The cheap time tests come before the member lookup; the strict comparison with
                // best keeps the first cell met, in venue then slot order, when two tie.
                if (!(other.GetEndOffset() <= slot.GetStartOffset()) || (b_found && !(other.GetEndOffset() > best)))
                    continue;
            } else {
                if (!(other.GetStartOffset() >= slot.GetEndOffset()) || (b_found && !(other.GetStartOffset() < best)))
                    continue;
            }
            if (!PlacementHasMember(p_doc, other, l_part_key))
                continue;
            b_found = TRUE;
            best = b_before ? other.GetEndOffset() : other.GetStartOffset();
            loc.Set(day.GetDayIndex(), v, s);
        }
    }
    return b_found;
}

int Generator::FindLimitBlockers(const EventDoc* p_doc, int i_group, const Timeslot& slot, TTLocArray& a_locs,
                                 const SelCounters& counters) const
{
    const Day* p_day = DayOfSlot(p_doc, slot);
    return p_day ? FindLimitBlockers(p_doc, *p_day, i_group, slot, a_locs, counters) : 0;
}

int Generator::FindLimitBlockers(const EventDoc* p_doc, const Day& day, int i_group, const Timeslot& slot,
                                 TTLocArray& a_locs, const SelCounters& counters) const
{
    // Without participant counts there are no participant limits to be at: nothing is found and
    // the scratch vectors are not touched.
    if (!counters.IsCountingParticipants())
        return 0;
    const GroupList& groups = p_doc->GetGroups();
    const ParticipantList& participants = p_doc->GetParticipants();
    const int i_slot_venue = slot.GetVenue();
    const bool b_venue_known = i_slot_venue >= 0 && i_slot_venue < NumVenues(p_doc, day);
    // b_venue_known asks for the venue within NumVenues, the smaller of the day's and the
    // document's counts; the key is read only for an index within the document's venues.
    const LONG l_venueKey = i_slot_venue >= 0 && i_slot_venue < p_doc->GetNumVenues()
        ? p_doc->GetVenues()[i_slot_venue].GetKey()
        : -1;
    const int i_day = day.GetDayIndex();
    // A placement blocks when its group shares a member of this group who
    // is at a limit: the day's maximum anywhere on the day, a venue limit's
    // maximum only in the timeslot's own venue. The groups of each such
    // member are marked (1: blocks anywhere, 2: in the venue), so that the
    // walk over the day's cells tests each placement's group once instead
    // of matching its members against the group's.
    std::vector<BYTE>& a_marks = BlockMarks;
    std::vector<int>& a_marked = BlockMarked;
    // resize fills only new entries with 0; the entries already there are zero because each call
    // clears the ones it marked before returning, and that reset keeps a_marks all zero between
    // calls.
    a_marks.resize(static_cast<std::size_t>(groups.GetNumGroups()), 0);
    a_marked.clear();
    // Marks every group the participant belongs to, listing each group in a_marked once, on its
    // first mark; the bits are or-ed, so a group reached through one participant at a day limit
    // and another at a venue limit holds 3.
    const auto mark = [&](int i_part, BYTE u_mark) {
        for (const int i_other : counters.GetPartGroups(i_part)) {
            BYTE& u_at = a_marks[static_cast<std::size_t>(i_other)];
            if (u_at == 0)
                a_marked.push_back(i_other);
            u_at |= u_mark;
        }
    };
    for (const int i_part : counters.GetMemberParts(i_group)) {
        if (i_part < 0)
            continue;
        const Participant& part = participants[i_part];
        const PartCount& part_count = counters.GetPartCount(i_part);
        // A participant is at the limit when the count already equals the maximum, as one more
        // placement would pass it: a day maximum of 3 with 3 placements on the day marks each of
        // that participant's groups with 1. The venue limit is looked at only when the day limit
        // is not reached, since mark 1 already covers the venue.
        if (part_count.GetDayCount(i_day) >= part.GetDayLimits().GetMax()) {
            mark(i_part, 1);
        } else if (b_venue_known) {
            const VenueLimit* p_limit = part.GetVenueLimit(l_venueKey);
            if (p_limit && part_count.GetVenueCount(i_slot_venue) >= p_limit->Limit.GetMax())
                mark(i_part, 2);
        }
    }
    // The venues where a marked group has a placement on the day, by the
    // counters (which the moves keep in step with the cells): only their
    // cells are walked, in the order the walk of every cell would meet
    // them.
    const int n_venues = NumVenues(p_doc, day);
    std::vector<BYTE>& a_venues = BlockVenues;
    a_venues.assign(static_cast<std::size_t>(n_venues), 0);
    bool b_any_venue = false;
    for (const int i_other : a_marked) {
        // A marked group without a placement on the day has no cell to block there.
        if (counters.GetDayTotal(i_other, i_day) == 0)
            continue;
        const bool b_anywhere = (a_marks[static_cast<std::size_t>(i_other)] & 1) != 0;
        for (int v = 0; v < n_venues; ++v) {
            // A group marked only 2 adds only the slot's own venue; one marked 1 adds every venue
            // where it has a placement on the day.
            if ((b_anywhere || v == i_slot_venue) && counters.GetDayVenueTotal(i_other, i_day, v) > 0) {
                a_venues[static_cast<std::size_t>(v)] = 1;
                b_any_venue = true;
            }
        }
    }
    int n_found = 0;
    for (int v = 0; b_any_venue && v < n_venues; ++v) {
        if (a_venues[static_cast<std::size_t>(v)] == 0)
            continue;
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        // In the slot's own venue both marks block (3), elsewhere only the day-limit mark (1): a
        // group marked only 2 whose placement is in another venue is not reported.
        const BYTE u_blocks = v == i_slot_venue ? 3 : 1;
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            if (a_slots[s].GetGroup() < 0)
                continue;
            const int i_other = FindGroup(groups, a_slots[s].GetGroup());
            if (i_other >= 0 && (a_marks[static_cast<std::size_t>(i_other)] & u_blocks) != 0) {
                a_locs.Add(TTLoc(i_day, v, s));
                ++n_found;
            }
        }
    }
    // Clearing only the marked entries restores the all-zero state in time proportional to what
    // was marked, not to the number of groups.
    for (const int i_other : a_marked)
        a_marks[static_cast<std::size_t>(i_other)] = 0;
    return n_found;
}

int Generator::FindTravelClashLocations(const EventDoc* p_doc, int i_group, const Timeslot& slot,
                                        TTLocArray& a_locs) const
{
    const Day* p_day = DayOfSlot(p_doc, slot);
    return p_day ? FindTravelClashLocations(p_doc, *p_day, i_group, slot, a_locs) : 0;
}

int Generator::FindTravelClashLocations(const EventDoc* p_doc, const Day& day, int i_group, const Timeslot& slot,
                                        TTLocArray& a_locs) const
{
    const GroupList& groups = p_doc->GetGroups();
    int n_found = 0;
    BuildTables::Row near;
    // The tables' near row is asked for with the travel minutes; when there are no tables or no
    // such row, the same day's cells are searched here with the travel time.
    if (pTables != nullptr && pTables->FindNear(day, slot, p_doc->GetPreferences().GetTravelMinutes(), near)) {
        for (int i = 0; i < near.GetSize(); ++i) {
            const Timeslot& other = near.GetSlot(i);
            if (other.GetGroup() >= 0 && FindSharingGroup(groups, i_group, other.GetGroup()) >= 0) {
                a_locs.Add(near[i]);
                ++n_found;
            }
        }
    } else {
        const CHighTimeSpan travel = TravelTime(p_doc);
        for (int v = 0; v < NumVenues(p_doc, day); ++v) {
            if (v == slot.GetVenue())
                continue;
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& other = a_slots[s];
                if (other.GetGroup() < 0)
                    continue;
                // A placement is near only when it ends at or before the slot's start, or starts
                // at or after its end, with a gap strictly under the travel time; overlapping
                // placements are not counted here.
                const bool b_before = other.GetEndOffset() <= slot.GetStartOffset()
                    && slot.GetStartOffset() - other.GetEndOffset() < travel;
                const bool b_after = other.GetStartOffset() >= slot.GetEndOffset()
                    && other.GetStartOffset() - slot.GetEndOffset() < travel;
                if (!b_before && !b_after)
                    continue;
                if (FindSharingGroup(groups, i_group, other.GetGroup()) >= 0) {
                    a_locs.Add(TTLoc(day.GetDayIndex(), v, s));
                    ++n_found;
                }
            }
        }
    }
    // The search asks this at every placement: the travel time is worked
    // out only for a slot that may reach another day.
    if (FindLinks(p_doc, day, slot) == nullptr)
        return n_found;
    ForCrossNear(p_doc, day, slot, TravelTime(p_doc), [&](const TTLoc& loc, const Timeslot& other, bool) {
        if (other.GetGroup() >= 0 && FindSharingGroup(groups, i_group, other.GetGroup()) >= 0) {
            a_locs.Add(loc);
            ++n_found;
        }
    });
    return n_found;
}

BOOL Generator::CheckTravelTime(const EventDoc* p_doc, int i_group, const Timeslot& slot, BOOL b_locked_only) const
{
    const Day* p_day = DayOfSlot(p_doc, slot);
    // A slot on a day the timetable lacks passes.
    if (p_day == nullptr)
        return TRUE;
    const CHighTimeSpan travel = TravelTime(p_doc);
    const GroupMembers& members = p_doc->GetGroups()[i_group].GetMembers();
    for (int m = 0; m < members.GetSize(); ++m) {
        const LONG l_part_key = members[m].lParticipantKey;
        TTLoc loc;
        // Only each member's nearest placement on either side of the day is tested, and only when
        // it is in another venue. With travel 30 minutes and the slot starting at 10:00, a nearest
        // earlier placement in another venue ending at 9:45 fails, as 15 minutes is under 30.
        if (FindNearestPlacement(p_doc, slot, l_part_key, TRUE, loc) && loc.GetVenue() != slot.GetVenue()) {
            const Timeslot& earlier = SlotAt(*p_day, loc);
            // With b_locked_only, an unlocked nearest placement does not fail the check.
            if (slot.GetStartOffset() - earlier.GetEndOffset() < travel && (!b_locked_only || earlier.IsLocked()))
                return FALSE;
        }
        if (FindNearestPlacement(p_doc, slot, l_part_key, FALSE, loc) && loc.GetVenue() != slot.GetVenue()) {
            const Timeslot& later = SlotAt(*p_day, loc);
            if (later.GetStartOffset() - slot.GetEndOffset() < travel && (!b_locked_only || later.IsLocked()))
                return FALSE;
        }
    }
    // On the days next to it every placement too near counts, not only the
    // nearest: one of the same venue between the two would have been too
    // near the other itself.
    const GroupList& groups = p_doc->GetGroups();
    BOOL b_near = FALSE;
    ForCrossNear(p_doc, *p_day, slot, travel, [&](const TTLoc&, const Timeslot& other, bool) {
        if (!b_near && other.GetGroup() >= 0 && (!b_locked_only || other.IsLocked())
            && FindSharingGroup(groups, i_group, other.GetGroup()) >= 0)
            b_near = TRUE;
    });
    return !b_near;
}

BOOL Generator::CheckTravelTime(const EventDoc* p_doc, int i_group, int i_day, int i_venue, int i_slot,
                                BOOL b_locked_only) const
{
    // No bounds are checked here: the timetable must exist and the day, venue and slot indexes
    // must be valid.
    const Timeslot& slot = p_doc->GetTimetable()->GetDay(i_day).GetVenueSlots(i_venue)[i_slot];
    return CheckTravelTime(p_doc, i_group, slot, b_locked_only);
}

BOOL Generator::CheckDayRules(const EventDoc* p_doc, const Group& group, const Timeslot& slot,
                              BOOL b_locked_only) const
{
    const ZelArray<DayRule>& a_rules = p_doc->GetSchedulingRules().GetDayRules();
    const ZelArray<UINT>& a_indexes = slot.GetDayRules();
    for (int i = 0; i < a_indexes.GetSize(); ++i) {
        // An index the rules no longer have is one attached before they
        // changed; the next attachment drops it.
        if (a_indexes[i] >= static_cast<UINT>(a_rules.GetSize()))
            continue;
        // Every rule attached to the slot must allow the group; the first refusal gives FALSE, and
        // a slot without rules passes.
        if (!a_rules[static_cast<int>(a_indexes[i])].AllowsGroup(p_doc, slot, group, b_locked_only))
            return FALSE;
    }
    return TRUE;
}

BOOL Generator::CheckVenueRules(const EventDoc* p_doc, const Group& group, const Timeslot& slot,
                                BOOL b_locked_only) const
{
    const ZelArray<VenueRule>& a_rules = p_doc->GetSchedulingRules().GetVenueRules();
    const ZelArray<UINT>& a_indexes = slot.GetVenueRules();
    for (int i = 0; i < a_indexes.GetSize(); ++i) {
        if (a_indexes[i] >= static_cast<UINT>(a_rules.GetSize()))
            continue;
        // As with day rules: the first rule that refuses the group fails the slot, and indexes
        // past the rule list are passed over.
        if (!a_rules[static_cast<int>(a_indexes[i])].AllowsGroup(p_doc, slot, group, b_locked_only))
            return FALSE;
    }
    return TRUE;
}

BOOL Generator::CheckRotation(const EventDoc* p_doc, const TTMap& map, int i_group, const Chunk& chunk,
                              const SelCounters& counters) const
{
    const Group& group = p_doc->GetGroups()[i_group];
    // Most groups do not rotate: every chunk keeps their rotation.
    if (group.GetRotation() != Group::e_event_rotation && group.GetRotation() != Group::e_day_rotation)
        return TRUE;
    const int i_venue = chunk.GetVenue();
    const int n_venues = counters.GetNumVenues();
    const TTMap::GroupMap& group_map = map.GetGroupMap(i_group);
    const Timetable& timetable = *map.GetTimetable();
    ZelSortedArray<int> a_days;
    chunk.GetDays(a_days);

    switch (group.GetRotation()) {
    case Group::e_event_rotation:
        if (counters.GetRuns(i_group, -1, i_venue) == 0) {
            // A first run here: not on a day the group already has a run
            // elsewhere.
            for (int i = 0; i < a_days.GetSize(); ++i) {
                for (int v = 0; v < n_venues; ++v) {
                    if (v != i_venue && counters.GetRuns(i_group, a_days[i], v) > 0)
                        return FALSE;
                }
            }
            return TRUE;
        }
        // Another run here: only joining one, or when every other venue
        // the group may go to has had its run.
        if (chunk.HoldsGroup(timetable, group.GetKey(), -1))
            return TRUE;
        // A venue without allowed slots for the group is not owed a run. With venues A, B and C,
        // runs at A and B, and C allowed but without a run, another run at A fails until C has
        // one.
        for (int v = 0; v < n_venues; ++v) {
            if (v != i_venue && group_map.GetVenueMap(v).HasAllowedSlots() && counters.GetRuns(i_group, -1, v) == 0)
                return FALSE;
        }
        return TRUE;

    case Group::e_day_rotation:
        for (int i = 0; i < a_days.GetSize(); ++i) {
            const int i_day = a_days[i];
            // For each chunk day, a venue without a run that day, or a chunk already holding the
            // group that day, passes; otherwise each other venue with allowed slots that day must
            // already have its run that day.
            if (counters.GetRuns(i_group, i_day, i_venue) == 0 || chunk.HoldsGroup(timetable, group.GetKey(), i_day))
                continue;
            for (int v = 0; v < n_venues; ++v) {
                if (v != i_venue && group_map.GetVenueMap(v).GetDay(i_day).nAllowed > 0
                    && counters.GetRuns(i_group, i_day, v) == 0)
                    return FALSE;
            }
        }
        return TRUE;

    default:
        return TRUE;
    }
}

// ---- changes ----

BOOL Generator::ClearOneOf(Timeslot& slot_a, Timeslot& slot_b)
{
    // slot_a is cleared in preference to slot_b, so the order of the arguments decides which
    // placement gives way; FALSE only when both are locked. CheckParticipantTimes passes the
    // checked slot first against overlaps, but second against travel clashes.
    if (!slot_a.IsLocked()) {
        EmptySlot(slot_a);
        return TRUE;
    }
    if (!slot_b.IsLocked()) {
        EmptySlot(slot_b);
        return TRUE;
    }
    return FALSE;
}

BOOL Generator::CheckParticipantTimes(EventDoc* p_doc, int i_day, int i_venue, int i_slot) const
{
    Day& day = p_doc->GetTimetable()->GetDay(i_day);
    Timeslot& slot = day.GetVenueSlots(i_venue)[i_slot];
    // An empty cell has nothing to clash; a group key the list lacks is reported and fails.
    if (slot.IsEmpty())
        return TRUE;
    const GroupList& groups = p_doc->GetGroups();
    const int i_group = groups.FindByKey(slot.GetGroup());
    if (i_group < 0) {
        Report("Cannot find group key " + std::to_string(slot.GetGroup()));
        return FALSE;
    }

    // b_resolved turns FALSE on a clash where both placements are locked, or on an unknown group
    // key, and the walk still goes on to the other cells.
    BOOL b_resolved = TRUE;
    // Clears the slot or the other where their groups share a participant;
    // true once nothing of the slot is left to clash.
    const auto clear_against = [&](Timeslot& other) {
        if (other.IsEmpty())
            return false;
        const int i_other = FindGroup(groups, other.GetGroup());
        if (i_other < 0) {
            Report("Cannot find group key " + std::to_string(other.GetGroup()));
            b_resolved = FALSE;
            return false;
        }
        if (!GroupsShareParticipant(groups, i_group, i_other))
            return false;
        if (!ClearOneOf(slot, other)) {
            b_resolved = FALSE;
            return false;
        }
        return static_cast<bool>(slot.IsEmpty());
    };
    const Overlaps a_overlaps(pTables, p_doc, day, slot);
    // Each overlapping cell is read back through the day as a mutable timeslot, since the Overlaps
    // accessors give only const ones.
    for (int i = 0; i < a_overlaps.GetSize(); ++i)
        if (clear_against(day.GetVenueSlots(a_overlaps[i].GetVenue())[a_overlaps[i].GetSlot()]))
            return b_resolved;
    // The days next to it, as one time line: the cells first, since a
    // clearing changes the slots the walk reads.
    Timetable& timetable = *p_doc->GetTimetable();
    const auto other_slot = [&timetable](const TTLoc& loc) -> Timeslot& {
        return timetable.GetDay(loc.GetDay()).GetVenueSlots(loc.GetVenue())[loc.GetSlot()];
    };
    TTLocArray a_cross;
    ForCrossOverlaps(p_doc, day, slot, [&a_cross](const TTLoc& loc, const Timeslot& other) {
        if (!other.IsEmpty())
            a_cross.Add(loc);
    });
    for (int i = 0; i < a_cross.GetSize(); ++i)
        if (clear_against(other_slot(a_cross[i])))
            return b_resolved;

    // Travel clashes are cleared only when the preferences allow travel, as CheckParticipants
    // tests travel time only then.
    if (!p_doc->GetPreferences().GetAllowTravel())
        return b_resolved;
    const CHighTimeSpan travel = TravelTime(p_doc);
    const GroupMembers members = groups[i_group].GetMembers();
    for (int m = 0; m < members.GetSize(); ++m) {
        const LONG l_part_key = members[m].lParticipantKey;
        TTLoc loc;
        // For each member, only the nearest placement on either side of the day, in another venue,
        // is weighed, and here the other placement is cleared in preference to the slot. A
        // placement cleared before has group -1, so FindNearestPlacement no longer finds it.
        if (FindNearestPlacement(p_doc, slot, l_part_key, TRUE, loc) && loc.GetVenue() != i_venue) {
            Timeslot& earlier = day.GetVenueSlots(loc.GetVenue())[loc.GetSlot()];
            if (slot.GetStartOffset() - earlier.GetEndOffset() < travel) {
                if (!ClearOneOf(earlier, slot))
                    b_resolved = FALSE;
                else if (slot.IsEmpty())
                    return b_resolved;
            }
        }
        if (FindNearestPlacement(p_doc, slot, l_part_key, FALSE, loc) && loc.GetVenue() != i_venue) {
            Timeslot& later = day.GetVenueSlots(loc.GetVenue())[loc.GetSlot()];
            if (later.GetStartOffset() - slot.GetEndOffset() < travel) {
                if (!ClearOneOf(later, slot))
                    b_resolved = FALSE;
                else if (slot.IsEmpty())
                    return b_resolved;
            }
        }
    }
    a_cross.RemoveAll();
    ForCrossNear(p_doc, day, slot, travel, [&a_cross](const TTLoc& loc, const Timeslot& other, bool) {
        if (!other.IsEmpty())
            a_cross.Add(loc);
    });
    for (int i = 0; i < a_cross.GetSize(); ++i) {
        Timeslot& other = other_slot(a_cross[i]);
        if (other.IsEmpty())
            continue;
        const int i_other = FindGroup(groups, other.GetGroup());
        // Unlike in clear_against, an unknown group key is passed over here without a report.
        if (i_other < 0 || !GroupsShareParticipant(groups, i_group, i_other))
            continue;
        if (!ClearOneOf(other, slot))
            b_resolved = FALSE;
        else if (slot.IsEmpty())
            return b_resolved;
    }
    return b_resolved;
}

BOOL Generator::VerifySlot(const EventDoc* p_doc, int i_day, const Day& day, int i_venue, int i_slot,
                           SelCounters& counters) const
{
    const Timeslot& slot = day.GetVenueSlots(i_venue)[i_slot];
    if (slot.IsEmpty())
        return TRUE;
    const int i_group = p_doc->GetGroups().FindByKey(slot.GetGroup());
    if (i_group < 0) {
        Report("Cannot find group key " + std::to_string(slot.GetGroup()));
        return FALSE;
    }
    const Group& group = p_doc->GetGroups()[i_group];
    // The checks run in a fixed order and stop at the first failure: availability, group limits
    // (which count the placement), participant limits, styles and facilities, then clashes and
    // travel. An unavailable placement therefore fails before it is counted.
    if (!CheckAvailability(p_doc, day, group, slot))
        return FALSE;
    if (!CheckGroupLimits(p_doc, i_day, day, i_venue, i_group, counters))
        return FALSE;
    // Participant limits read the counts after CheckGroupLimits has counted this placement, so
    // these two calls must stay in this order.
    if (counters.IsCountingParticipants() && !CheckParticipantLimits(p_doc, i_day, day, i_venue, i_group, counters))
        return FALSE;
    if (!CheckStyles(p_doc, group, i_venue) || !CheckFacilities(p_doc, group, i_venue))
        return FALSE;
    return CheckParticipants(p_doc, day, i_group, slot);
}

BOOL Generator::CheckAvailability(const EventDoc* p_doc, const Day& day, const Group& group,
                                  const Timeslot& slot) const
{
    if (group.IsAvailable(p_doc, day.GetDayId(), slot))
        return TRUE;
    // A locked placement is told through a message resource naming the group and the time; an
    // unlocked one goes through Report, whose form depends on bUserCheck.
    if (slot.IsLocked()) {
        ShowMessageId2(IDS_LOCKED_GROUP_UNAVAILABLE, group.GetName(),
                       TimeText(slot, FALSE) + " in day '" + day.GetName() + "'", MB_OK | MB_ICONEXCLAMATION);
    } else {
        Report("Group '" + group.GetName() + "' has been selected into a timeslot when it isn't available.\n"
               "The timeslot starts at " + TimeText(slot, FALSE) + " in day '" + day.GetName() + "'.");
    }
    return FALSE;
}

BOOL Generator::CheckGroupLimits(const EventDoc* p_doc, int i_day, const Day& day, int i_venue, int i_group,
                                 SelCounters& counters) const
{
    const Group& group = p_doc->GetGroups()[i_group];
    // Counting the members of a member whose participant is gone would
    // fail the counters' check: it is reported as the participant check
    // reports it.
    if (counters.IsCountingParticipants()) {
        const GroupMembers& members = group.GetMembers();
        for (int m = 0; m < members.GetSize(); ++m) {
            if (p_doc->GetParticipants().FindByKey(members[m].lParticipantKey) < 0) {
                Report("Can't find participant key " + std::to_string(members[m].lParticipantKey));
                return FALSE;
            }
        }
    }
    // The placement is counted before the limits are tested, so each test uses >: with a day
    // maximum of 2, the first and second placements on the day pass and the third, at a count of
    // 3, fails. A failure leaves the count raised.
    counters.IncGroupCount(i_group, i_day, i_venue);

    const Venue& venue = p_doc->GetVenues()[i_venue];
    const std::string s_group = "Group '" + group.GetName() + "' has been selected too many times ";
    // The venue limit applies only with venue limits on and a limit set for this venue; the
    // event-wide limit applies only with venue limits off; the day limit always applies.
    if (group.GetUseVenueLimits()) {
        const VenueLimit* p_limit = group.GetVenueLimit(venue.GetKey());
        if (p_limit && counters.GetVenueTotal(i_group, i_venue) > p_limit->Limit.GetMax()) {
            Report(s_group + "in venue '" + venue.GetName() + "'.  Its maximum scheduling limit is "
                   + std::to_string(p_limit->Limit.GetMax()) + ".");
            return FALSE;
        }
    }
    if (counters.GetDayTotal(i_group, i_day) > group.GetDayLimits().GetMax()) {
        Report(s_group + "on day '" + day.GetName() + "'.  Its maximum scheduling limit is "
               + std::to_string(group.GetDayLimits().GetMax()) + ".");
        return FALSE;
    }
    if (!group.GetUseVenueLimits() && counters.GetTotal(i_group) > group.GetEventLimits().GetMax()) {
        Report(s_group + "over the whole event.  Its maximum scheduling limit is "
               + std::to_string(group.GetEventLimits().GetMax()) + ".");
        return FALSE;
    }
    return TRUE;
}

BOOL Generator::CheckParticipantLimits(const EventDoc* p_doc, int i_day, const Day& day, int i_venue, int i_group,
                                       const SelCounters& counters) const
{
    const GroupMembers& members = p_doc->GetGroups()[i_group].GetMembers();
    const ParticipantList& participants = p_doc->GetParticipants();
    const Venue& venue = p_doc->GetVenues()[i_venue];
    for (int m = 0; m < members.GetSize(); ++m) {
        // A member whose participant is gone is skipped here; when participants are counted,
        // CheckGroupLimits has already failed on it before this is called from VerifySlot.
        const int i_part = participants.FindByKey(members[m].lParticipantKey);
        if (i_part < 0)
            continue;
        const Participant& part = participants[i_part];
        const PartCount& part_count = counters.GetPartCount(i_part);
        const std::string s_part = "Participant '" + part.GetFullName() + "' has been selected too many times ";
        if (part_count.GetDayCount(i_day) > part.GetDayLimits().GetMax()) {
            Report(s_part + "on day '" + day.GetName() + "'.  Its maximum scheduling limit is "
                   + std::to_string(part.GetDayLimits().GetMax()) + ".");
            return FALSE;
        }
        // As in CheckGroupLimits, the counts already include this placement; the venue limit
        // applies with venue limits on, the event limit with them off, and the day limit always.
        if (part.GetUseVenueLimits()) {
            const VenueLimit* p_limit = part.GetVenueLimit(venue.GetKey());
            if (p_limit && part_count.GetVenueCount(i_venue) > p_limit->Limit.GetMax()) {
                Report(s_part + "in the venue '" + venue.GetName() + "'. Its maximum scheduling limit is "
                       + std::to_string(p_limit->Limit.GetMax()) + ".");
                return FALSE;
            }
        } else if (part_count.GetTotal() > part.GetEventLimits().GetMax()) {
            Report(s_part + "over the whole event.  Its maximum scheduling limit is "
                   + std::to_string(part.GetEventLimits().GetMax()) + ".");
            return FALSE;
        }
    }
    return TRUE;
}

BOOL Generator::CheckStyles(const EventDoc* p_doc, const Group& group, int i_venue) const
{
    const Venue& venue = p_doc->GetVenues()[i_venue];
    const KeyList& venue_styles = venue.GetStyles();
    // A venue without styles takes any group; otherwise the group needs at least one style that
    // the venue lists.
    if (venue_styles.GetCount() == 0)
        return TRUE;
    const KeyList& styles = group.GetStyles();
    if (styles.GetCount() == 0) {
        Report("Group '" + group.GetName() + "': has no styles but has been placed in venue '" + venue.GetName() + "'");
        return FALSE;
    }
    // The key list is walked over its full capacity, and entries of -1 are passed over as unused.
    for (int i = styles.GetMaxKeys() - 1; i >= 0; --i) {
        if (styles[i] != -1 && venue_styles.Find(styles[i]) >= 0)
            return TRUE;
    }
    Report("Group '" + group.GetName() + "': has no style that matches the styles in venue '" + venue.GetName() + "'");
    return FALSE;
}

BOOL Generator::CheckFacilities(const EventDoc* p_doc, const Group& group, int i_venue) const
{
    const Venue& venue = p_doc->GetVenues()[i_venue];
    const KeyList& facilities = group.GetFacilities();
    // Every facility the group requires must be in the venue; the first one missing is reported by
    // its name, or by its key when the document has no such facility.
    for (int i = facilities.GetMaxKeys() - 1; i >= 0; --i) {
        const LONG l_key = facilities[i];
        if (l_key == -1 || venue.GetFacilities().Find(l_key) >= 0)
            continue;
        const int i_facility = p_doc->GetFacilities().FindByKey(l_key);
        const std::string s_facility =
            i_facility >= 0 ? p_doc->GetFacilities()[i_facility].GetName() : std::to_string(l_key);
        Report("Group '" + group.GetName() + "': required facility '" + s_facility + "' not found in venue '"
               + venue.GetName() + "'");
        return FALSE;
    }
    return TRUE;
}

BOOL Generator::CheckParticipants(const EventDoc* p_doc, const Day& day, int i_group, const Timeslot& slot) const
{
    const GroupList& groups = p_doc->GetGroups();
    const ParticipantList& participants = p_doc->GetParticipants();
    const Group& group = groups[i_group];
    const GroupMembers& members = group.GetMembers();

    // The members' keys, every one a participant's. A member of a group in
    // an overlapping timeslot is looked for among these few keys rather
    // than through the participant index: a timetable's verification asks
    // this for every member of every group beside every placement.
    std::vector<LONG> v_members;
    v_members.reserve(static_cast<std::size_t>(members.GetSize()));
    // A member whose participant is missing fails at once, before any clash is looked for.
    for (int m = 0; m < members.GetSize(); ++m) {
        if (participants.FindByKey(members[m].lParticipantKey) < 0) {
            Report("Can't find participant key " + std::to_string(members[m].lParticipantKey));
            return FALSE;
        }
        v_members.push_back(members[m].lParticipantKey);
    }

    // The first participant of the group also in the placement's group
    // reported: FALSE when there is one.
    const auto apart = [&](const Timeslot& other) -> BOOL {
        if (other.GetGroup() < 0)
            return TRUE;
        const int i_other = FindGroup(groups, other.GetGroup());
        if (i_other < 0)
            return TRUE;
        // A group without members shares no participant with itself, but it
        // is in two places at once all the same, as the placement tests and
        // the lock check hold.
        if (i_other == i_group && v_members.empty()) {
            Report("Group " + Quoted(group.GetName()) + " appears more than once\n"
                   "during the time " + TimeText(slot, FALSE) + " to " + TimeText(slot, TRUE) + " in day '"
                   + day.GetName() + "'");
            return FALSE;
        }
        const GroupMembers& other_members = groups[i_other].GetMembers();
        for (int m = 0; m < other_members.GetSize(); ++m) {
            const LONG l_part_key = other_members[m].lParticipantKey;
            // A linear search over the group's own keys, which the comment above expects to be
            // few.
            if (std::find(v_members.begin(), v_members.end(), l_part_key) == v_members.end())
                continue;
            const int i_part = participants.FindByKey(l_part_key);
            Report("Participant '" + participants[i_part].GetFullName() + "' appears more than once\n"
                   "during the time " + TimeText(slot, FALSE) + " to " + TimeText(slot, TRUE) + " in day '"
                   + day.GetName() + "'");
            return FALSE;
        }
        return TRUE;
    };
    // Same-day overlaps are checked first and return at the first clash; linked days follow, with
    // b_apart guarding the callback, which cannot stop the walk.
    const Overlaps a_overlaps(pTables, p_doc, day, slot);
    for (int i = 0; i < a_overlaps.GetSize(); ++i) {
        if (!apart(a_overlaps.GetSlot(day, i)))
            return FALSE;
    }
    BOOL b_apart = TRUE;
    ForCrossOverlaps(p_doc, day, slot, [&](const TTLoc&, const Timeslot& other) {
        if (b_apart && !apart(other))
            b_apart = FALSE;
    });
    if (!b_apart)
        return FALSE;

    if (!p_doc->GetPreferences().GetAllowTravel())
        return TRUE;
    const CHighTimeSpan travel = TravelTime(p_doc);
    // The placement before the timeslot too near it, reported: FALSE when
    // it shares a participant (or is the group itself).
    const auto far_enough = [&](const Timeslot& other, const Day& other_day) -> BOOL {
        // GroupsShareParticipant is asked for the key here, so it always compares members rather
        // than using the tables' share matrix; a key of -1 after a TRUE answer means the same
        // group without members.
        const int i_other = FindGroup(groups, other.GetGroup());
        LONG l_part_key = -1;
        if (i_other < 0 || !GroupsShareParticipant(groups, i_group, i_other, &l_part_key))
            return TRUE;
        const int i_part = participants.FindByKey(l_part_key);
        const std::string s_part = i_part >= 0 ? participants[i_part].GetFullName() : std::to_string(l_part_key);
        // A group without members too near its own placement shares
        // no participant with itself: the group itself travels.
        const std::string s_who = l_part_key < 0
            ? "Group " + Quoted(group.GetName())
            : "Participant " + Quoted(s_part) + " in group " + Quoted(group.GetName());
        const std::string s_other_day = &other_day == &day ? std::string() : " in day '" + other_day.GetName() + "'";
        Report(s_who + "\n"
               "has insufficent travel time to timeslot " + TimeText(slot, FALSE) + " in day '" + day.GetName()
               + "' (was in group " + Quoted(groups[i_other].GetName()) + " in timeslot ending at "
               + TimeText(other, TRUE) + s_other_day + ").");
        return FALSE;
    };
    // On the slot's own day, only placements in other venues that end before the slot within the
    // travel time are checked; a placement after it is the later of its pair and checks this one.
    for (int v = 0; v < NumVenues(p_doc, day); ++v) {
        if (v == slot.GetVenue())
            continue;
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            const Timeslot& other = a_slots[s];
            // The gap must be strictly under the travel time to fail: with travel 30 minutes, an
            // earlier placement ending exactly 30 minutes before the slot's start passes.
            if (other.GetGroup() < 0 || !(other.GetEndOffset() <= slot.GetStartOffset())
                || !(slot.GetStartOffset() - other.GetEndOffset() < travel))
                continue;
            if (!far_enough(other, day))
                return FALSE;
        }
    }
    // Of the days next to it, as of its own, the placements before it: the
    // later one of each pair is the one checked.
    ForCrossNear(p_doc, day, slot, travel, [&](const TTLoc& loc, const Timeslot& other, bool b_before) {
        // b_apart is still TRUE here, since any clash above has already returned; the day named in
        // the report is the linked day the placement is on.
        if (b_apart && b_before && other.GetGroup() >= 0
            && !far_enough(other, pLinksTimetable->GetDay(loc.GetDay())))
            b_apart = FALSE;
    });
    return b_apart;
}

void Generator::CountAndPromote(int i_group, int i_day, int i_venue, SelCounters& counters,
                                GroupIndexList& a_groups) const
{
    // After counting, i_group is taken out of a_groups and put at its front, where a walk from the
    // front meets it first.
    counters.IncGroupCount(i_group, i_day, i_venue);
    a_groups.remove(i_group);
    a_groups.push_front(i_group);
}

// ---- reporting ----

void Generator::Report(const std::string& s_text) const
{
    // With bUserCheck the text is shown as a plain warning; otherwise it goes inside the build's
    // internal-error message, with a stop icon.
    if (bUserCheck)
        ShowMessageBox(s_text, MB_OK | MB_ICONEXCLAMATION);
    else
        ShowMessageId(IDS_BUILD_INTERNAL_ERROR, s_text, MB_OK | MB_ICONSTOP);
}
