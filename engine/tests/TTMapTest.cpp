// The build map: which cells a group may take, stepping along them across
// days, the candidate chunks, the chunk a placement takes, the placed run
// through a cell and the counting of runs.
#include "engine/TTMap.h"
#include "model/EventDoc.h"
#include "testsupport/EventBuilder.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/base/ZelErrorReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using testevent::EventBuilder;

namespace {

// The cells of a chunk as "day:slot" texts.
std::string Cells(const Chunk& chunk)
{
    std::string s_cells;
    for (int i = 0; i < chunk.GetNumSlots(); ++i) {
        if (i > 0)
            s_cells += ' ';
        s_cells += std::to_string(chunk.GetSlot(i).iDay) + ":" + std::to_string(chunk.GetSlot(i).iSlot);
    }
    return s_cells;
}

// Renders one group's flags for one venue and day as one digit per slot, so "001" means that of
// three slots only the last is allowed to the group.
std::string Flags(const TTMap& map, int i_group, int i_venue, int i_day)
{
    const TTMap::GroupMap::VenueMap::Slots& flags = map.GetGroupMap(i_group).GetVenueMap(i_venue).GetDay(i_day);
    std::string s_flags;
    for (int s = 0; s < flags.GetNumSlots(); ++s)
        s_flags += static_cast<char>('0' + flags.GetFlag(s));
    return s_flags;
}

// Puts the group into the venue's slot i_slot of the day.
void PlaceAt(EventBuilder& event, int i_day, const std::string& s_venue, int i_slot, const std::string& s_group)
{
    // Writes the group's key straight into the timetable cell, found by venue index and slot
    // position rather than by a time text as the builder's Place takes it; nothing here sets a
    // lock.
    event.Doc().GetTimetable()->GetDay(i_day).GetVenueSlots(event.VenueIndex(s_venue))[i_slot].SetGroup(
        event.GroupKey(s_group));
}

// Eight one-hour slots, indexed 0 to 7, shared by the eight-slot fixture and the seven-in-a-row
// chunk list case.
const std::initializer_list<std::string> kEightSlots = {"08:00-09:00", "09:00-10:00", "10:00-11:00", "11:00-12:00",
                                                        "12:00-13:00", "13:00-14:00", "14:00-15:00", "15:00-16:00"};

TEST(TTMap, FlagsFollowSuitabilityLocksAndAvailability)
{
    EventBuilder event;
    // One day of three slots, at 9, 10 and 11, so each flag string below has exactly three digits.
    event.Days({"Mon"}).Slots(0, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    // The Hall accepts only Jazz; the Barn lists no styles.
    event.Style("Jazz").Style("Folk").Venue("Hall", {"Jazz"}).Venue("Barn");
    // The Choir is Folk, the Band has no style and the Trio is Jazz, so only the Trio shares a
    // style with the Hall.
    event.Group("Choir").GroupStyles("Choir", {"Folk"}).Group("Band").Group("Trio").GroupStyles("Trio", {"Jazz"});
    event.GroupUnavailable("Choir", 0, "09:00-10:00");
    // Two locked placements in the Barn: the Band at 10 and the Choir at 11.
    event.Timetable().Place(0, "Barn", "10:00", "Band", true).Place(0, "Barn", "11:00", "Choir", true);
    // No lock flag is passed here; the flags below show that this placement shuts nothing to the
    // Trio.
    event.Place(0, "Hall", "09:00", "Choir");

    // The map is built only after every placement and lock is in the document, so Build sees all
    // of them.
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    // Indices follow the order in which the builder created the groups and venues.
    const int i_choir = 0, i_band = 1, i_trio = 2, i_hall = 0, i_barn = 1;
    ASSERT_EQ(map.GetNumGroups(), 3);
    EXPECT_EQ(map.GetGroupMap(i_trio).GetGroup(), i_trio);

    struct Case {
        int iGroup;
        int iVenue;
        const char* pFlags;
        const char* pWhy;
    };
    const Case a_cases[] = {
        {i_choir, i_hall, "000", "a venue with styles, none of them the group's, is shut, even where it is free"},
        {i_choir, i_barn, "001", "unavailable at 9, another group's lock at 10, its own lock at 11"},
        {i_band, i_hall, "000", "a group without styles does not suit a venue with styles"},
        {i_band, i_barn, "110", "its own lock at 10, the other group's lock at 11"},
        {i_trio, i_hall, "111", "a shared style; an unlocked placement of another group shuts nothing"},
        {i_trio, i_barn, "100", "both locks belong to other groups"},
    };
    for (const Case& c : a_cases) {
        // Digits are ordered 9, 10, 11; for the Choir in the Barn, "001" traces to unavailable,
        // then the Band's lock, then its own lock, which stays open.
        EXPECT_EQ(Flags(map, c.iGroup, c.iVenue, 0), c.pFlags) << c.pWhy;
        const std::string s_flags = c.pFlags;
        // Each day keeps a count of its allowed cells, which must equal the number of '1' digits,
        // for example 2 for the Band's "110".
        EXPECT_EQ(map.GetGroupMap(c.iGroup).GetVenueMap(c.iVenue).GetDay(0).nAllowed,
                  std::count(s_flags.begin(), s_flags.end(), '1'))
            << c.pWhy;
    }
}

TEST(TTMap, ChunkSizesComeFromTheAllocations)
{
    EventBuilder event;
    event.Days({"Mon"}).Slots(0, {"09:00-10:00"}).Venue("Hall").Venue("Barn").Venue("Loft");
    // The Hall allocation asks for 0 to 5000 and may run across days; the Barn asks for 2 to 3;
    // the Loft has no allocation at all.
    event.Group("Choir").Alloc("Choir", "Hall", 0, 5000, true).Alloc("Choir", "Barn", 2, 3).Timetable();
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    struct Case {
        const char* pVenue;
        int nMin;
        int nMax;
        BOOL bAcross;
    };
    // The Hall's 0 comes out as 1 and its 5000 as 999, and the Loft with no allocation gets the
    // same 1 to 999 without crossing days.
    const Case a_cases[] = {{"Hall", 1, 999, TRUE}, {"Barn", 2, 3, FALSE}, {"Loft", 1, 999, FALSE}};
    for (const Case& c : a_cases) {
        const TTMap::GroupMap::VenueMap& venue_map = map.GetGroupMap(0).GetVenueMap(event.VenueIndex(c.pVenue));
        EXPECT_EQ(venue_map.nMinChunk, c.nMin) << c.pVenue;
        EXPECT_EQ(venue_map.nMaxChunk, c.nMax) << c.pVenue;
        EXPECT_EQ(venue_map.bAcrossDays, c.bAcross) << c.pVenue;
    }
}

TEST(TTMap, DayFlagsInPlaceAndOnTheHeap)
{
    using Slots = TTMap::GroupMap::VenueMap::Slots;
    // The same checks run for every size from 3 up to 40 slots.
    for (const int n_slots : {3, 16, 17, 40}) {
        Slots flags;
        flags.SetNumSlots(n_slots);
        flags.SetFlag(0, 1);
        flags.SetFlag(n_slots - 1, 1);
        // Setting a flag that is already set leaves the count at 2, so nAllowed follows changes in
        // the flags, not the number of calls.
        flags.SetFlag(n_slots - 1, 1);
        EXPECT_EQ(flags.nAllowed, 2) << n_slots;
        // The copy is changed afterwards, so the original's unchanged flag shows that the two hold
        // separate storage.
        Slots copy(flags);
        copy.SetFlag(0, 0);
        EXPECT_EQ(flags.GetFlag(0), 1) << n_slots << ": copies are apart";
        EXPECT_EQ(copy.nAllowed, 1) << n_slots;
        Slots assigned;
        // The target starts with 20 slots, and after assignment it must take the source's size.
        assigned.SetNumSlots(20);
        assigned = copy;
        // Assigning through a const reference to itself must leave the flags and the size intact.
        const Slots& same = assigned;
        assigned = same;
        EXPECT_EQ(assigned.GetNumSlots(), n_slots);
        EXPECT_TRUE(assigned.IsAllowed(n_slots - 1) && !assigned.IsAllowed(0)) << n_slots;
        // Setting the size again, even to the same value, clears every flag and the count.
        flags.SetNumSlots(n_slots);
        EXPECT_EQ(flags.nAllowed, 0) << n_slots;
        for (int s = 0; s < n_slots; ++s)
            EXPECT_EQ(flags.GetFlag(s), 0) << n_slots << " slot " << s;
    }
}

TEST(TTMap, SetNumGroupsGivesFreshMaps)
{
    EventBuilder event;
    event.Days({"Mon"}).Slots(0, {"09:00-10:00"}).Venue("Hall").Group("Choir").Timetable();
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    // Resizing after Build leaves maps with no group number (-1) and no venues.
    map.SetNumGroups(2);
    ASSERT_EQ(map.GetNumGroups(), 2);
    EXPECT_EQ(map.GetGroupMap(0).GetGroup(), -1);
    EXPECT_EQ(map.GetGroupMap(0).GetNumVenues(), 0);
    map.GetGroupMap(1).SetGroup(1);
    // While the recorder is alive, a failed assertion throws ZelAssertException instead of
    // stopping, so the second SetGroup can be caught.
    ZelRecordingErrorReports reports;
    // A map given a group number once asserts when it is numbered again.
    EXPECT_THROW(map.GetGroupMap(1).SetGroup(1), ZelAssertException) << "numbered once only";
}

// Every group's flags, venue by venue and day by day, each day with the
// count of its allowed cells; and each group's listed chunks.
std::string WholeMap(const TTMap& map)
{
    std::string s_map;
    for (int g = 0; g < map.GetNumGroups(); ++g) {
        const TTMap::GroupMap& group_map = map.GetGroupMap(g);
        s_map += "group " + std::to_string(g) + ":";
        for (int v = 0; v < group_map.GetNumVenues(); ++v) {
            // Each day is written as its digits, then a slash, then its allowed count, and each
            // venue ends with " |".
            for (int d = 0; d < group_map.GetVenueMap(v).GetNumDays(); ++d)
                s_map += " " + Flags(map, g, v, d) + "/"
                    + std::to_string(group_map.GetVenueMap(v).GetDay(d).nAllowed);
            s_map += " |";
        }
        // A group with no chunk list contributes no bracketed chunks, and the loop guard keeps a
        // null list from being read.
        const ChunkList* p_list = map.FindChunkList(g);
        Chunk chunk;
        for (int i = 0; p_list != nullptr && i < p_list->GetSize(); ++i) {
            p_list->GetChunk(i, chunk);
            s_map += " [" + std::to_string(chunk.GetVenue()) + " " + Cells(chunk) + "]";
        }
        s_map += "\n";
    }
    return s_map;
}

// A group whose member comes and goes, marked again and put back, keeps
// the map a fresh one would make, down to the counts and the chunk lists;
// so do the groups beside it, whether a venue suits them or not.
TEST(TTMap, GroupMarkedAgainOrPutBackIsAsAFreshMapHasIt)
{
    EventBuilder event;
    // Slots(-1, ...) gives the same three slots to each of the two days.
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Style("Jazz").Style("Folk").Venue("Hall", {"Jazz"}).Venue("Barn").Venue("Loft", {"Folk"});
    event.Group("Choir").GroupStyles("Choir", {"Folk"}).Group("Band").Group("Trio").GroupStyles("Trio", {"Jazz"});
    event.Participant("Ann Lee");
    // Ann is unavailable on Tuesday, day index 1, from 10 to 12, which covers the last two of its
    // three slots.
    event.GetParticipant("Ann Lee").GetUnavailable().AddTime(event.Doc().GetEventDef().GetDayDef().GetDayId(1),
                                                             EventBuilder::RelSlot("10:00-12:00"));
    // Locks: the Band in the Barn at 10 on Monday and the Trio in the Loft at 9 on Tuesday; next,
    // the Trio is locked in the Hall at 9 on Monday.
    event.Timetable().Place(0, "Barn", "10:00", "Band", true).Place(1, "Loft", "09:00", "Trio", true);
    event.Place(0, "Hall", "09:00", "Trio", true);
    const int i_choir = 0, i_trio = 2;
    // Builds a new map from the document as it stands at the moment of the call, giving the
    // reference that the reused map must match.
    const auto fresh = [&event]() {
        TTMap map(&event.Doc(), event.Doc().GetTimetable());
        map.Build();
        return WholeMap(map);
    };
    // Adds Ann to the Choir or removes her, and calls the availability cache invalidation after
    // either change.
    const auto set_member = [&event](bool b_in) {
        GroupMembers& members = event.GetGroup("Choir").GetMembers();
        if (b_in)
            members.SetMember(event.ParticipantKey("Ann Lee"), "", TRUE);
        else
            members.RemoveAt(members.Find(event.ParticipantKey("Ann Lee")));
        event.GetGroup("Choir").InvalidateAvailabilityCache();
    };

    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    const std::string s_without = WholeMap(map);
    ASSERT_EQ(s_without, fresh());
    // Keeps the Choir's flags from before Ann joins, so they can be put back later.
    const std::vector<bool> v_without = map.GetGroupFlags(i_choir);

    set_member(true);
    // Only the Choir is marked again, yet the whole text must match a fresh build, counts and
    // chunk lists included.
    map.MembersChanged(i_choir);
    const std::string s_with = WholeMap(map);
    EXPECT_EQ(s_with, fresh()) << "marked again";
    EXPECT_NE(s_with, s_without) << "Ann's absence shuts the Choir's cells on Tuesday";
    const std::vector<bool> v_with = map.GetGroupFlags(i_choir);

    set_member(false);
    // With Ann removed again, the saved flags must bring back the text from before she joined,
    // chunk list included.
    map.SetGroupFlags(i_choir, v_without);
    EXPECT_EQ(WholeMap(map), s_without) << "put back without Ann, the chunk list made with her gone";
    set_member(true);
    map.SetGroupFlags(i_choir, v_with);
    EXPECT_EQ(WholeMap(map), s_with) << "put back with Ann";

    // Flags that open the Hall, which the Choir's styles shut, are the
    // Choir's alone: the Band, which the Hall does not suit either, keeps
    // it shut.
    map.SetGroupFlags(i_choir, map.GetGroupFlags(i_trio));
    EXPECT_EQ(map.GetGroupFlags(i_choir), map.GetGroupFlags(i_trio));
    const auto line = [](const std::string& s_map, int g) {
        std::size_t i_at = 0;
        for (int i = 0; i < g; ++i)
            i_at = s_map.find('\n', i_at) + 1;
        return s_map.substr(i_at, s_map.find('\n', i_at) - i_at);
    };
    // Neither the Band nor the Trio may change when only the Choir's flags are overwritten.
    EXPECT_EQ(line(WholeMap(map), 1), line(s_with, 1)) << "the Band";
    EXPECT_EQ(line(WholeMap(map), i_trio), line(s_with, i_trio)) << "the Trio";
    map.SetGroupFlags(i_choir, v_with);
    // After the Choir's saved flags are restored, marking it again must still give the text a
    // fresh build gives.
    map.MembersChanged(i_choir);
    EXPECT_EQ(WholeMap(map), s_with) << "marked again after the Hall was opened";
}

// Three custom days of two slots each; Mon is followed by Tue, Tue is not
// followed by Wed, and Wed (the last) by Mon only in a ring. Band is
// locked into Tue's first slot when asked.
struct ThreeDays {
    // Consecutive(0) makes Monday followed by Tuesday, and Consecutive(2, b_ring) makes Wednesday
    // followed by Monday only when b_ring is set; only the Choir has an allocation, and b_across
    // decides whether its chunks may cross days.
    ThreeDays(bool b_across, bool b_ring, bool b_lockTuesday = false)
    {
        event.Days({"Mon", "Tue", "Wed"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall");
        event.Consecutive(0).Consecutive(2, b_ring).Group("Choir").Group("Band");
        event.Alloc("Choir", "Hall", 1, 9, b_across).Timetable();
        if (b_lockTuesday)
            event.Place(1, "Hall", "09:00", "Band", true);
        pMap = std::make_unique<TTMap>(&event.Doc(), event.Doc().GetTimetable());
        pMap->Build();
    }
    // The Choir is group 0, the first group created.
    const TTMap::GroupMap& Choir() const { return pMap->GetGroupMap(0); }

    EventBuilder event;
    std::unique_ptr<TTMap> pMap;
};

TEST(TTMapStepping, AcrossDaysOnlyWhereTheDaysFollowEachOther)
{
    struct Case {
        bool bAcross;
        bool bRing;
        bool bLock;
        bool bNext;
        TTLoc from;
        bool bFound;
        TTLoc to;
    };
    // Cells are (day, venue, slot); for example, stepping next from (0,0,1) across days reaches
    // (1,0,0), but without across, with Tuesday's first cell locked, or from Tuesday where
    // Wednesday does not follow, the step fails.
    const Case a_cases[] = {
        {true, false, false, true, TTLoc(0, 0, 0), true, TTLoc(0, 0, 1)},
        {true, false, false, true, TTLoc(0, 0, 1), true, TTLoc(1, 0, 0)},
        {false, false, false, true, TTLoc(0, 0, 1), false, TTLoc()},
        {true, false, true, true, TTLoc(0, 0, 1), false, TTLoc()},
        {true, false, false, true, TTLoc(1, 0, 1), false, TTLoc()},
        {true, false, false, true, TTLoc(2, 0, 1), false, TTLoc()},
        {true, true, false, true, TTLoc(2, 0, 1), true, TTLoc(0, 0, 0)},
        {true, false, false, false, TTLoc(1, 0, 0), true, TTLoc(0, 0, 1)},
        {false, false, false, false, TTLoc(1, 0, 0), false, TTLoc()},
        {true, false, false, false, TTLoc(2, 0, 0), false, TTLoc()},
        {true, false, false, false, TTLoc(0, 0, 0), false, TTLoc()},
        {true, true, false, false, TTLoc(0, 0, 0), true, TTLoc(2, 0, 1)},
        {true, false, false, true, TTLoc(-1, 0, 0), false, TTLoc()},
    };
    for (const Case& c : a_cases) {
        ThreeDays days(c.bAcross, c.bRing, c.bLock);
        TTLoc loc = c.from;
        // The same cell is stepped forward or backward as the case asks, and a failed step must
        // leave it unchanged.
        const BOOL b_found = c.bNext ? days.Choir().NextSlot(loc) : days.Choir().PrevSlot(loc);
        const std::string s_case = std::string(c.bNext ? "next" : "prev") + " from "
            + std::to_string(c.from.GetDay()) + ":" + std::to_string(c.from.GetSlot()) + (c.bAcross ? " across" : "")
            + (c.bRing ? " ring" : "") + (c.bLock ? " locked" : "");
        EXPECT_EQ(b_found != FALSE, c.bFound) << s_case;
        EXPECT_EQ(loc, c.bFound ? c.to : c.from) << s_case << ": a failed step leaves the cell as it was";
    }
}

TEST(TTMapStepping, AdjacentCellOfAChunk)
{
    ThreeDays days(true, false);
    Chunk chunk;
    TTLoc loc;
    // The chunk has no cells yet, so it has no neighbour in either direction.
    EXPECT_FALSE(days.Choir().GetAdjacentSlot(FALSE, chunk, loc)) << "an empty chunk has no neighbour";
    chunk.SetVenue(0);
    // Cells are added in reverse order; the neighbour found depends on the chunk's cells, not on
    // the order they were added.
    chunk.AddSlot(0, 1);
    chunk.AddSlot(0, 0);
    ASSERT_TRUE(days.Choir().GetAdjacentSlot(FALSE, chunk, loc));
    // Past Monday's last slot the next cell is Tuesday's first, since Monday is followed by
    // Tuesday and crossing is allowed.
    EXPECT_EQ(loc, TTLoc(1, 0, 0));
    // Nothing comes before Monday's first slot, because without the ring Wednesday does not lead
    // into Monday.
    EXPECT_FALSE(days.Choir().GetAdjacentSlot(TRUE, chunk, loc));
}

// One day of eight slots in one venue.
struct EightSlots {
    EightSlots(UINT u_min, UINT u_max)
    {
        event.Days({"Mon"}).Slots(0, kEightSlots).Venue("Hall").Group("Choir").Group("Band");
        // Only the Choir gets the minimum and maximum chunk sizes; the Band has no allocation.
        event.Alloc("Choir", "Hall", u_min, u_max).Timetable();
    }
    void Place(std::initializer_list<int> a_slots, const std::string& s_group = "Choir")
    {
        for (int s : a_slots)
            PlaceAt(event, 0, "Hall", s, s_group);
    }
    // The map is built on the first call, so placements made through Place before it are part of
    // Build.
    TTMap& Map()
    {
        if (!pMap) {
            pMap = std::make_unique<TTMap>(&event.Doc(), event.Doc().GetTimetable());
            pMap->Build();
        }
        return *pMap;
    }

    EventBuilder event;
    std::unique_ptr<TTMap> pMap;
};

TEST(TTMapChunks, EnumerationSlidesOneCellAtATime)
{
    // Cells 0 to 4 allowed (5 to 7 taken by another group's locks).
    EightSlots hall(3, 5);
    hall.Place({5, 6, 7}, "Band");
    // Locks are set on cells 5 to 7 after the Band is placed there, which shuts them to the Choir.
    for (int s = 5; s < 8; ++s)
        hall.event.Doc().GetTimetable()->GetDay(0).GetVenueSlots(0)[s].SetLocked(TRUE);
    TTMap& map = hall.Map();
    TTMap::ChunkPos pos;
    Chunk chunk;
    std::vector<std::string> v_chunks;
    for (BOOL b_found = map.GetFirstChunk(0, pos, chunk, -1, -1); b_found;
         b_found = map.GetNextChunk(pos, chunk, -1, -1))
        v_chunks.push_back(Cells(chunk));
    // With sizes 3 to 5 and cells 0 to 4 open, only three-cell chunks come out, starting at 0, 1
    // and 2; a start at 3 would need the shut cell 5.
    EXPECT_EQ(v_chunks, (std::vector<std::string>{"0:0 0:1 0:2", "0:1 0:2 0:3", "0:2 0:3 0:4"}));
    // After the last chunk the position still names group 0, venue 0 and a wrap slot of 0.
    EXPECT_EQ(pos.GetGroup(), 0);
    EXPECT_EQ(pos.GetVenue(), 0);
    EXPECT_EQ(pos.GetWrapSlot(), 0);
}

TEST(TTMapChunks, EnumerationByVenueAndDay)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
    event.Group("Choir").Alloc("Choir", "Hall", 2, 2).Alloc("Choir", "Barn", 2, 2).Timetable();
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    struct Case {
        int iVenue;
        int iDay;
        std::vector<std::string> vChunks;
    };
    // Venue and day of -1 mean any; the order runs venue by venue (Hall then Barn), and day by day
    // within each venue.
    const Case a_cases[] = {
        {-1, -1, {"0:0 0:1", "1:0 1:1", "0:0 0:1", "1:0 1:1"}},
        {1, -1, {"0:0 0:1", "1:0 1:1"}},
        {-1, 1, {"1:0 1:1", "1:0 1:1"}},
        {0, 1, {"1:0 1:1"}},
    };
    for (const Case& c : a_cases) {
        TTMap::ChunkPos pos;
        Chunk chunk;
        std::vector<std::string> v_chunks;
        std::vector<int> v_venues;
        for (BOOL b_found = map.GetFirstChunk(0, pos, chunk, c.iVenue, c.iDay); b_found;
             b_found = map.GetNextChunk(pos, chunk, c.iVenue, c.iDay)) {
            v_chunks.push_back(Cells(chunk));
            v_venues.push_back(chunk.GetVenue());
        }
        EXPECT_EQ(v_chunks, c.vChunks) << "venue " << c.iVenue << " day " << c.iDay;
        // When a venue is asked for, every chunk returned must lie in it.
        if (c.iVenue >= 0) {
            EXPECT_EQ(v_venues, std::vector<int>(c.vChunks.size(), c.iVenue));
        }
    }
}

TEST(TTMapChunks, MakeChunkJoinsRunsAndFillsASingleGap)
{
    struct Case {
        UINT uMin;
        UINT uMax;
        std::initializer_list<int> aChoir;
        std::initializer_list<int> aBand;
        int iStart;
        BOOL bEmptyStart;
        int iFormer;
        BOOL bMade;
        const char* pCells;
        const char* pWhy;
    };
    // MakeChunk takes group, chunk, venue, day, start slot and whether the start cell is empty;
    // for example, with sizes 3 to 4 and the Choir at 1 and 2, starting at the empty cell 3 gives
    // 1 to 3, and a Choir at 0 and 1 has the gap at 2 filled to give 0 to 3.
    const Case a_cases[] = {
        {3, 4, {1, 2}, {}, 3, TRUE, -1, TRUE, "0:1 0:2 0:3", "joined to the run before it"},
        {3, 4, {0, 1}, {}, 3, TRUE, -1, TRUE, "0:0 0:1 0:2 0:3", "the single gap to the run before is filled"},
        {3, 3, {0, 1}, {}, 3, TRUE, -1, TRUE, "0:3 0:4 0:5", "the joined run would be too long: grows after"},
        {3, 4, {}, {}, 3, TRUE, -1, TRUE, "0:1 0:2 0:3", "empty cells before: grows back first"},
        {3, 4, {}, {1}, 3, TRUE, -1, TRUE, "0:2 0:3 0:4", "one empty cell before another group's: grows after"},
        {1, 4, {1, 2, 3, 4}, {}, 5, TRUE, -1, FALSE, "0:1 0:2 0:3 0:4 0:5", "the joined run is too long"},
        {1, 4, {}, {3}, 3, TRUE, -1, FALSE, "", "the start cell holds another group"},
        {1, 4, {2}, {}, 2, FALSE, -1, TRUE, "0:2", "the start cell holds the group already"},
        {1, 4, {}, {}, 2, FALSE, -1, FALSE, "", "the start cell does not hold the group"},
        {1, 4, {2}, {}, 3, TRUE, 2, FALSE, "0:3", "the run before is the group's present chunk"},
        {1, 4, {}, {}, 3, TRUE, 3, FALSE, "", "the start cell is the present chunk's first"},
        {3, 4, {}, {4, 6}, 5, TRUE, -1, FALSE, "0:5", "no room to grow between other groups"},
    };
    for (const Case& c : a_cases) {
        EightSlots hall(c.uMin, c.uMax);
        hall.Place(c.aChoir);
        hall.Place(c.aBand, "Band");
        Chunk chunk;
        // A chunk that arrives holding a cell stands for the group's present chunk, which
        // MakeChunk must not grow into.
        if (c.iFormer >= 0) {
            chunk.SetVenue(0);
            chunk.AddSlot(0, c.iFormer);
        }
        const BOOL b_made = hall.Map().MakeChunk(0, chunk, 0, 0, c.iStart, c.bEmptyStart);
        EXPECT_EQ(b_made, c.bMade) << c.pWhy;
        // Cells are compared only when a case names some or the chunk was made, so a failed case
        // given "" leaves the chunk's contents unchecked.
        if (*c.pCells || c.bMade) {
            EXPECT_EQ(Cells(chunk), c.pCells) << c.pWhy;
        }
    }
}

TEST(TTMapChunks, PlacedRunWholeOrSized)
{
    struct Case {
        int nRun;
        int iCell;
        BOOL bSized;
        const char* pCells;
        const char* pWhy;
    };
    // With sizes 2 to 3, a sized run of seven around cell 3 yields 2 to 3, leaving 0 to 1 (2
    // cells) and 4 to 6 (3 cells), each within the sizes.
    const Case a_cases[] = {
        {7, 3, FALSE, "0:0 0:1 0:2 0:3 0:4 0:5 0:6", "the whole run"},
        {7, 3, TRUE, "0:2 0:3", "the middle of seven leaves runs of 2 and 3"},
        {6, 2, TRUE, "0:0 0:1 0:2", "no single cell is left before"},
        {3, 0, TRUE, "0:0 0:1 0:2", "the whole short run"},
    };
    for (const Case& c : a_cases) {
        EightSlots hall(2, 3);
        // Cells 0 to nRun-1 all hold the Choir, making one unbroken run from slot 0.
        for (int s = 0; s < c.nRun; ++s)
            hall.Place({s});
        Chunk chunk;
        EXPECT_TRUE(hall.Map().GetPlacedChunk(0, chunk, 0, 0, c.iCell, c.bSized)) << c.pWhy;
        EXPECT_EQ(Cells(chunk), c.pCells) << c.pWhy;
        EXPECT_EQ(chunk.GetVenue(), 0);
    }

    EightSlots hall(2, 3);
    hall.Place({0, 1});
    Chunk chunk;
    // Cell 2 is empty after a run at 0 and 1, so there is no run to return.
    EXPECT_FALSE(hall.Map().GetPlacedChunk(0, chunk, 0, 0, 2, FALSE)) << "an empty cell has no run";
}

TEST(TTMapChunks, PlacedRunTooLongForTheSizesFailsItsCheck)
{
    EightSlots hall(2, 3);
    for (int s = 0; s < 7; ++s)
        hall.Place({s});
    Chunk chunk;
    // The recorder must exist before the call so the assertion is recorded and thrown rather than
    // stopping.
    ZelRecordingErrorReports reports;
    EXPECT_THROW(hall.Map().GetPlacedChunk(0, chunk, 0, 0, 1, TRUE), ZelAssertException);
    ASSERT_EQ(reports.Reports().size(), 1u);
    const std::string& s_report = reports.Reports()[0].sReport;
    // Around cell 1 of a seven-cell run, the split gives a chunk of 4 with 3 after it, and 4 is
    // over the maximum of 3.
    EXPECT_NE(s_report.find("Error: chunk.GetNumSlots() != 0 && chunk.GetNumSlots() <= n_max"), std::string::npos)
        << s_report;
    EXPECT_NE(s_report.find("Other information: Chunk size = 4 n_min = 2 n_max = 3 n_before = 0 n_after = 3"),
              std::string::npos)
        << s_report;
}

TEST(TTMapChunks, AnAllocationWithItsMinimumAboveItsMaximumFailsTheChecks)
{
    struct Case {
        UINT uMin;
        UINT uMax;
    };
    // 5 over 3 is above directly; 1200 over 5000 ends up above because 5000 comes out as 999, as
    // ChunkSizesComeFromTheAllocations shows.
    for (const Case& c : {Case{5, 3}, Case{1200, 5000}}) {
        EightSlots hall(c.uMin, c.uMax);
        hall.Place({0});
        ZelRecordingErrorReports reports;
        Chunk chunk;
        EXPECT_THROW(hall.Map().MakeChunk(0, chunk, 0, 0, 1, TRUE), ZelAssertException);
        EXPECT_THROW(hall.Map().GetPlacedChunk(0, chunk, 0, 0, 0, TRUE), ZelAssertException);
        // One report for each of the two calls, each naming the n_min <= n_max check.
        ASSERT_EQ(reports.Reports().size(), 2u);
        for (const ZelErrorReport& report : reports.Reports())
            EXPECT_NE(report.sReport.find("Error: n_min <= n_max"), std::string::npos) << report.sReport;
    }
}

TEST(TTMapRuns, ARunIntoTheNextDayCountsOnceOverTheEvent)
{
    for (bool b_across : {true, false}) {
        EventBuilder event;
        event.Days({"Mon", "Tue", "Wed"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Venue("Hall");
        // Tuesday's Hall is given no slots, and both Monday and Tuesday are marked as followed by
        // the next day.
        event.VenueSlots(1, "Hall", {}).Consecutive(0).Consecutive(1);
        event.Group("Choir").Alloc("Choir", "Hall", 1, 9, b_across).Timetable();
        ASSERT_EQ(event.Doc().GetTimetable()->GetDay(1).GetVenueSlots(0).GetSize(), 0);
        // Mon: . C C  Tue: (none)  Wed: C . C -- and Mon is followed by Tue,
        // so Mon's run cannot go on into Wed.
        PlaceAt(event, 0, "Hall", 1, "Choir");
        PlaceAt(event, 0, "Hall", 2, "Choir");
        PlaceAt(event, 2, "Hall", 0, "Choir");
        PlaceAt(event, 2, "Hall", 2, "Choir");
        TTMap map(&event.Doc(), event.Doc().GetTimetable());
        map.Build();
        // Monday's 1 and 2 form one run and Wednesday's 0 and 2 form two, giving 3 with or without
        // crossing, because the empty Tuesday stands between.
        EXPECT_EQ(map.CountEventBlocks(0, 0, nullptr), 3) << "a day without slots breaks the run";
        EXPECT_EQ(map.CountDayBlocks(0, 0, 1, nullptr), 0);
    }

    for (bool b_across : {true, false}) {
        EventBuilder event;
        event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Venue("Hall");
        event.Consecutive(0).Group("Choir").Alloc("Choir", "Hall", 1, 9, b_across).Timetable();
        // Mon: . . C  Tue: C . C
        PlaceAt(event, 0, "Hall", 2, "Choir");
        PlaceAt(event, 1, "Hall", 0, "Choir");
        PlaceAt(event, 1, "Hall", 2, "Choir");
        TTMap map(&event.Doc(), event.Doc().GetTimetable());
        map.Build();
        TTLocArray a_cells;
        // Across days, Monday's 2 and Tuesday's 0 join into one run, with Tuesday's 2 as the
        // second; without crossing each of the three cells is a run of its own.
        EXPECT_EQ(map.CountEventBlocks(0, 0, &a_cells), b_across ? 2 : 3);
        ASSERT_EQ(a_cells.GetSize(), 3) << "every cell holding the group, in walking order";
        EXPECT_EQ(a_cells[0], TTLoc(0, 0, 2));
        EXPECT_EQ(a_cells[1], TTLoc(1, 0, 0));
        EXPECT_EQ(a_cells[2], TTLoc(1, 0, 2));
        EXPECT_EQ(map.CountDayBlocks(0, 0, 0, nullptr), 1) << "a run counts on each day it touches";
        // On Tuesday, both the run begun on Monday and the one at slot 2 count, giving 2.
        EXPECT_EQ(map.CountDayBlocks(0, 0, 1, nullptr), 2);

        TTLoc fin_loc;
        // Walking from Monday slot 0 to slot 2 finds one run and stops with fin_loc on the last
        // cell walked.
        EXPECT_EQ(map.CountBlocks(0, TTLoc(0, 0, 0), TTLoc(0, 0, 2), fin_loc, nullptr), 1);
        EXPECT_EQ(fin_loc, TTLoc(0, 0, 2));
    }
}

TEST(TTMapRuns, ACellShutToTheGroupEndsTheWalk)
{
    EightSlots hall(1, 9);
    hall.Place({0, 1, 3});
    // The Band's locked cell at 2 sits between the Choir's run 0 to 1 and its single cell at 3.
    hall.Place({2}, "Band");
    hall.event.Doc().GetTimetable()->GetDay(0).GetVenueSlots(0)[2].SetLocked(TRUE);
    TTLoc fin_loc;
    EXPECT_EQ(hall.Map().CountBlocks(0, TTLoc(0, 0, 0), TTLoc(0, 0, 7), fin_loc, nullptr), 1);
    EXPECT_EQ(fin_loc, TTLoc(0, 0, 1)) << "the walk stops before the locked cell";
    EXPECT_EQ(hall.Map().CountDayBlocks(0, 0, 0, nullptr), 2) << "and the day's count goes on after it";
    EXPECT_EQ(hall.Map().CountEventBlocks(0, 0, nullptr), 2);
}

// Days that follow each other in a ring: Mon, Tue, Mon, ...; a chunk may
// run on from one into the next, round and round.
TEST(TTMapRing, EveryWalkEnds)
{
    // Each day has one slot in the Hall and each is followed by the next, so Tuesday leads back
    // into Monday.
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Consecutive(0).Consecutive(1);
    event.Group("Choir").Alloc("Choir", "Hall", 3, 9, true).Timetable();
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();

    TTMap::ChunkPos pos;
    Chunk chunk;
    EXPECT_FALSE(map.GetFirstChunk(0, pos, chunk, -1, -1)) << "the ring holds two cells, a chunk needs three";
    // The chunk is cleared, so MakeChunk starts from no present chunk.
    chunk.RemoveAll();
    EXPECT_FALSE(map.MakeChunk(0, chunk, 0, 0, 0, TRUE));
    // The walk stops after the two cells of the ring instead of going round again, leaving the
    // chunk short of the minimum of 3.
    EXPECT_EQ(Cells(chunk), "0:0 1:0");

    PlaceAt(event, 0, "Hall", 0, "Choir");
    PlaceAt(event, 1, "Hall", 0, "Choir");
    // Asked from Tuesday's cell, the placed run still comes back with Monday's cell first.
    ASSERT_TRUE(map.GetPlacedChunk(0, chunk, 0, 1, 0, FALSE));
    EXPECT_EQ(Cells(chunk), "0:0 1:0");
}

TEST(TTMapRing, EnumerationEndsWhenAChunkRunsPastTheWrapStart)
{
    // Mon: allowed, shut;  Tue: allowed; Tue is followed by Mon.
    EventBuilder event;
    // Monday has two slots and Tuesday one, and Tuesday is followed by Monday.
    event.Days({"Mon", "Tue"}).Venue("Hall").Slots(0, {"09:00-10:00", "10:00-11:00"}).Slots(1, {"09:00-10:00"});
    event.Consecutive(0).Consecutive(1).Group("Choir").Group("Band");
    event.Alloc("Choir", "Hall", 3, 9, true).Timetable().Place(0, "Hall", "10:00", "Band", true);
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    TTMap::ChunkPos pos;
    Chunk chunk;
    // Starting from Tuesday, the walk reaches Monday's first cell and then Monday's second, which
    // the Band's lock shuts, so no start gives three cells.
    EXPECT_FALSE(map.GetFirstChunk(0, pos, chunk, -1, -1));
}

TEST(Chunk, DaysLocsAndGroups)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
    event.Group("Choir").Timetable();
    PlaceAt(event, 1, "Barn", 0, "Choir");
    Chunk chunk;
    EXPECT_FALSE(chunk.HasDay(0));
    EXPECT_EQ(chunk.FindOtherDay(0), -1);
    chunk.SetVenue(1);
    chunk.AddSlot(1, 1);
    chunk.AddSlot(0, 1);
    chunk.AddSlot(1, 0);
    // AddSlot takes day then slot and keeps cells sorted, whatever order they are added in.
    EXPECT_EQ(Cells(chunk), "0:1 1:0 1:1") << "cells are kept in order";

    ZelSortedArray<int> a_days;
    // GetDays returns the number of distinct days, here 2, in ascending order.
    EXPECT_EQ(chunk.GetDays(a_days), 2);
    EXPECT_EQ(a_days[0], 0);
    EXPECT_EQ(a_days[1], 1);
    TTLocArray a_locs;
    a_locs.Add(TTLoc(5, 5, 5));
    // The list held one cell beforehand, yet the count is 3 and the first element is the chunk's
    // first cell, so GetLocs replaces the list's contents.
    EXPECT_EQ(chunk.GetLocs(a_locs), 3);
    EXPECT_EQ(a_locs[0], TTLoc(0, 1, 1));
    EXPECT_EQ(a_locs[2], TTLoc(1, 1, 1));
    // The cell's day and slot are joined with the venue passed in, here venue 1, to give (1,1,0).
    EXPECT_EQ(chunk.GetSlot(1).GetLoc(1), TTLoc(1, 1, 0));

    EXPECT_TRUE(chunk.HasDay(1));
    EXPECT_FALSE(chunk.HasDay(2));
    EXPECT_EQ(chunk.FindOtherDay(0), 1);
    EXPECT_EQ(chunk.FindOtherDay(1), 0);

    const Timetable& timetable = *event.Doc().GetTimetable();
    const LONG l_choir = event.GroupKey("Choir");
    // The Choir sits in the Barn on Tuesday at slot 0, so any day (-1) and day 1 find it, while
    // day 0 does not.
    EXPECT_TRUE(chunk.HoldsGroup(timetable, l_choir, -1));
    EXPECT_TRUE(chunk.HoldsGroup(timetable, l_choir, 1));
    EXPECT_FALSE(chunk.HoldsGroup(timetable, l_choir, 0));
    Chunk other_venue;
    other_venue.SetVenue(0);
    other_venue.AddSlot(1, 0);
    // The same cell in the Hall holds nothing of the Choir.
    EXPECT_FALSE(other_venue.HoldsGroup(timetable, l_choir, -1));
    Chunk no_venue;
    no_venue.AddSlot(1, 0);
    EXPECT_FALSE(no_venue.HoldsGroup(timetable, l_choir, -1)) << "a cell with a negative part is no timeslot";
}

} // namespace

// The list of a group's chunks is the enumeration over every venue and
// day, chunk for chunk, read in turn or by index, and again after the lists
// were dropped: runs of one cell, of two in two venues, of seven (longer
// than a chunk holds in itself), and runs across a ring of days.
TEST(TTMapChunkList, ListsWhatTheEnumerationGives)
{
    struct Case {
        const char* szName;
        std::function<void(EventBuilder&)> fMake;
    };
    const Case a_cases[] = {
        {"single cells",
         [](EventBuilder& e) {
             // The Choir has no allocation, while the Band has an allocation of 1 to 1 in the
             // Barn.
             e.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
             e.Group("Choir").Group("Band").Alloc("Band", "Barn", 1, 1);
         }},
        {"pairs in two venues",
         [](EventBuilder& e) {
             e.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Venue("Hall").Venue("Barn");
             e.Group("Choir").Alloc("Choir", "Hall", 2, 2).Alloc("Choir", "Barn", 2, 3);
         }},
        {"seven in a row",
         [](EventBuilder& e) {
             // Chunks of 7 to 8 in eight slots allow only a few long chunks.
             e.Days({"Mon"}).Slots(0, kEightSlots).Venue("Hall").Group("Choir").Alloc("Choir", "Hall", 7, 8);
         }},
        {"across a ring of days",
         [](EventBuilder& e) {
             e.Days({"Mon", "Tue", "Wed"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall");
             // All three days are followed by the next in a ring, and chunks of 3 to 4 cells must
             // cross days because each day has two slots.
             e.Consecutive(0).Consecutive(1).Consecutive(2).Group("Choir").Alloc("Choir", "Hall", 3, 4, true);
         }},
    };
    for (const Case& c : a_cases) {
        EventBuilder event;
        c.fMake(event);
        event.Timetable();
        TTMap map(&event.Doc(), event.Doc().GetTimetable());
        map.Build();
        for (const bool b_dropped : {false, true}) {
            // The second pass compares the same things after the lists are dropped, so
            // FindChunkList must give a list again.
            if (b_dropped)
                map.DropChunkLists();
            std::vector<const ChunkList*> v_lists;
            for (int g = 0; g < map.GetNumGroups(); ++g) {
                std::vector<std::string> v_walked;
                TTMap::ChunkPos pos;
                Chunk chunk;
                for (BOOL b_found = map.GetFirstChunk(g, pos, chunk, -1, -1); b_found;
                     b_found = map.GetNextChunk(pos, chunk, -1, -1))
                    v_walked.push_back(std::to_string(chunk.GetVenue()) + "/" + Cells(chunk));
                const ChunkList* p_list = map.FindChunkList(g);
                ASSERT_NE(p_list, nullptr) << c.szName;
                std::vector<std::string> v_indexed;
                std::vector<std::string> v_read;
                Chunk listed;
                for (int i = 0; i < p_list->GetSize(); ++i) {
                    p_list->GetChunk(i, listed);
                    v_indexed.push_back(std::to_string(listed.GetVenue()) + "/" + Cells(listed));
                }
                // A default cursor reads the list from its first chunk, and Next returns false
                // once the list is used up.
                ChunkList::Cursor cursor;
                while (p_list->Next(cursor, listed))
                    v_read.push_back(std::to_string(listed.GetVenue()) + "/" + Cells(listed));
                EXPECT_FALSE(v_walked.empty()) << c.szName << ", group " << g;
                // Reading by index and reading by cursor must both give the enumeration's chunks
                // in its order.
                EXPECT_EQ(v_indexed, v_walked) << c.szName << ", group " << g << (b_dropped ? ", dropped" : "");
                EXPECT_EQ(v_read, v_walked) << c.szName << ", group " << g << (b_dropped ? ", dropped" : "");
                v_lists.push_back(p_list);
            }
            // A search walking one group's list makes the others' as it
            // goes: every list handed out stays where it was.
            for (int g = 0; g < map.GetNumGroups(); ++g)
                EXPECT_EQ(map.FindChunkList(g), v_lists[static_cast<std::size_t>(g)]) << c.szName;
        }
    }
}
