// The selection counters: counts of groups and their members, the save and
// restore of a trial, the participants' room for one more placement, the
// venue queries on run counts, and counting a whole timetable.
#include "engine/SelCounters.h"
#include "engine/TTMap.h"
#include "model/EventDoc.h"
#include "testsupport/EventBuilder.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/base/ZelErrorReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testevent::EventBuilder;

namespace {

SchedLim Range(UINT u_min, UINT u_max) { return SchedLim(SchedLim::e_range, 0, u_min, u_max); }

// Three days, venues Hall and Barn. Ann: at most 1 a day and 2 over the
// event. Bob: venue limits, at most 1 in Hall and none for Barn; at most 2
// a day. Duo has both, Solo has Bob, Quiet has no members.
struct Festival {
    Festival()
    {
        // Days, slots and venues are added before the next line asks for Hall's key, which Bob's
        // venue limit below captures.
        event.Days({"Mon", "Tue", "Wed"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
        const LONG l_hall = event.VenueKey("Hall");
        event.Participant("Ann Lee", [](Participant& p) {
            p.SetDayLimits(Range(0, 1));
            p.SetEventLimits(Range(0, 2));
        });
        event.Participant("Bob Ray", [l_hall](Participant& p) {
            p.SetDayLimits(Range(0, 2));
            p.SetUseVenueLimits(TRUE);
            // Bob's only venue limit is Hall at most 1. Barn has no entry, and the room tests show
            // Barn never blocks him.
            VenueLimit limit(l_hall);
            limit.Limit = Range(0, 1);
            p.GetVenueLimits().InsertSorted(limit);
        });
        event.Group("Duo").Member("Duo", "Ann Lee").Member("Duo", "Bob Ray");
        // The timetable is built once the groups and members are in place, and every test hands it
        // to SelCounters.
        event.Group("Solo").Member("Solo", "Bob Ray").Group("Quiet").Timetable();
    }

    EventBuilder event;
    // These are the order in which the builder added groups, participants and venues, and the
    // tests index the counters with them directly: Duo 0, Solo 1, Quiet 2.
    static constexpr int iDuo = 0, iSolo = 1, iQuiet = 2, iAnn = 0, iBob = 1, iHall = 0, iBarn = 1;
};

// Every count of the counters as text, to compare whole states.
std::string Dump(const SelCounters& counters)
{
    // Each entity's line holds its total (t), day counts (d) and venue counts (v). Groups add
    // their venue runs (r) and, for each day, every venue's count/run pair.
    std::string s;
    auto counts = [&s](const CountBase& c) {
        s += " t" + std::to_string(c.GetTotal()) + " d";
        for (int d = 0; d < c.DayCounts.GetSize(); ++d)
            s += std::to_string(c.DayCounts[d]) + ",";
        s += " v";
        for (int v = 0; v < c.VenueCounts.GetSize(); ++v)
            s += std::to_string(c.VenueCounts[v]) + ",";
    };
    for (int g = 0; g < counters.GetNumGroups(); ++g) {
        const GroupCount& c = counters.GetGroupCount(g);
        s += "\ngroup " + std::to_string(g);
        counts(c);
        s += " r";
        for (int v = 0; v < c.VenueRuns.GetSize(); ++v)
            s += std::to_string(c.VenueRuns[v]) + ",";
        for (int d = 0; d < c.DayCounts.GetSize(); ++d) {
            s += " dv" + std::to_string(d) + ":";
            for (int v = 0; v < c.nRowVenues; ++v)
                s += std::to_string(c.GetDayVenueCount(d, v)) + "/" + std::to_string(c.GetDayVenueRun(d, v)) + ",";
        }
    }
    // Participant counts appear only when the counters were built with participant counting on, so
    // a dump from FALSE-built counters holds groups alone.
    if (counters.IsCountingParticipants()) {
        for (int p = 0; p < counters.GetNumParticipants(); ++p) {
            s += "\npart " + std::to_string(p);
            counts(counters.GetPartCount(p));
        }
    }
    return s;
}

TEST(SelCounters, PlacementsCountForTheGroupAndItsMembers)
{
    Festival fest;
    // The last argument TRUE turns participant counting on, so each group placement also counts
    // for every member of that group.
    SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), TRUE);
    ASSERT_EQ(counters.GetNumDays(), 3);
    ASSERT_EQ(counters.GetNumVenues(), 2);
    // Ann's venue counts are dropped before anything is placed, but her day and total counts still
    // grow below.
    counters.GetPartCount(Festival::iAnn).SetNoVenueCounts();

    // Duo goes on days 1 and 2 in Barn and Solo on day 1 in Hall. Ann, in Duo only, gets 2. Bob,
    // in both, gets 3: two on day 1 (Duo and Solo), two in Barn and one in Hall.
    counters.IncGroupCount(Festival::iDuo, 1, Festival::iBarn);
    counters.IncGroupCount(Festival::iDuo, 2, Festival::iBarn);
    counters.IncGroupCount(Festival::iSolo, 1, Festival::iHall);
    EXPECT_EQ(counters.GetTotal(Festival::iDuo), 2u);
    EXPECT_EQ(counters.GetDayTotal(Festival::iDuo, 1), 1u);
    EXPECT_EQ(counters.GetDayTotal(Festival::iDuo, 0), 0u);
    EXPECT_EQ(counters.GetVenueTotal(Festival::iDuo, Festival::iBarn), 2u);
    EXPECT_EQ(counters.GetDayVenueTotal(Festival::iDuo, 2, Festival::iBarn), 1u);

    const PartCount& ann = counters.GetPartCount(Festival::iAnn);
    const PartCount& bob = counters.GetPartCount(Festival::iBob);
    EXPECT_EQ(ann.GetTotal(), 2u);
    EXPECT_EQ(ann.GetDayCount(2), 1u);
    EXPECT_TRUE(ann.VenueCounts.IsEmpty()) << "no venue counts are kept for her";
    // With her venue counts dropped, a venue query on her still answers 0.
    EXPECT_EQ(ann.GetVenueCount(Festival::iBarn), 0u);
    EXPECT_EQ(bob.GetTotal(), 3u);
    EXPECT_EQ(bob.GetDayCount(1), 2u);
    EXPECT_EQ(bob.GetVenueCount(Festival::iBarn), 2u);
    EXPECT_EQ(bob.GetVenueCount(Festival::iHall), 1u);

    // Removing the day-1 Barn placement takes it off Duo and off both members, for the day and the
    // venue alike.
    counters.DecGroupCount(Festival::iDuo, 1, Festival::iBarn);
    EXPECT_EQ(counters.GetTotal(Festival::iDuo), 1u);
    EXPECT_EQ(ann.GetDayCount(1), 0u);
    EXPECT_EQ(bob.GetVenueCount(Festival::iBarn), 1u);

    // ResetCounts clears placement counts. As the second call shows, it leaves the runs and venue
    // exclusions set between the two calls.
    counters.ResetCounts();
    counters.SetRuns(Festival::iDuo, -1, Festival::iHall, 4);
    counters.SetVenueExcluded(Festival::iDuo, Festival::iBarn, TRUE);
    counters.ResetCounts();
    EXPECT_EQ(counters.GetTotal(Festival::iSolo), 0u);
    EXPECT_EQ(bob.GetTotal(), 0u);
    EXPECT_EQ(counters.GetRuns(Festival::iDuo, -1, Festival::iHall), 4u) << "runs are not placement counts";
    EXPECT_TRUE(counters.IsVenueExcluded(Festival::iDuo, Festival::iBarn));
}

TEST(SelCounters, WithoutParticipantsOnlyGroupsAreCounted)
{
    Festival fest;
    // With FALSE no participant counts are kept. The IncPartCount call changes nothing shown, and
    // the room checks pass for Duo even after two placements on day 0, past Ann's day maximum of
    // 1.
    SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), FALSE);
    counters.IncPartCount(Festival::iAnn, 0, 0);
    counters.IncGroupCount(Festival::iDuo, 0, Festival::iHall);
    counters.IncGroupCount(Festival::iDuo, 0, Festival::iHall);
    EXPECT_EQ(counters.GetTotal(Festival::iDuo), 2u);
    EXPECT_TRUE(counters.CanAddPartsDay(Festival::iDuo, 0));
    EXPECT_TRUE(counters.CanAddPartsVenue(Festival::iDuo, Festival::iHall));
    EXPECT_TRUE(counters.CanAddParts(Festival::iDuo, 0, Festival::iHall));
}

TEST(SelCounters, ATrialsChangesAreRestored)
{
    Festival fest;
    SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), TRUE);
    // The state before the trial is one Duo placement and one run, both on day 0 in Hall.
    counters.IncGroupCount(Festival::iDuo, 0, Festival::iHall);
    counters.SetRuns(Festival::iDuo, 0, Festival::iHall, 1);
    const std::string s_before = Dump(counters);

    // Every change below is made in save mode: group counts for two groups, a participant count
    // and runs.
    counters.SetSaveMode(TRUE);
    counters.IncGroupCount(Festival::iDuo, 1, Festival::iBarn);
    counters.IncGroupCount(Festival::iDuo, 1, Festival::iBarn);
    counters.DecGroupCount(Festival::iDuo, 0, Festival::iHall);
    // Adds one run to Duo's event-wide and day-1 Barn counts. The last two arguments are the event
    // and day amounts, as the run-amount test shows.
    counters.AddRuns(Festival::iDuo, 1, Festival::iBarn, 1, 1);
    counters.IncGroupCount(Festival::iSolo, 2, Festival::iHall);
    counters.IncPartCount(Festival::iAnn, 2, Festival::iHall);
    ASSERT_NE(Dump(counters), s_before);
    // RestoreSaved puts back everything changed since SetSaveMode(TRUE) and ends save mode.
    counters.RestoreSaved();
    EXPECT_EQ(Dump(counters), s_before) << "every entity the trial touched is as it was";
    EXPECT_FALSE(counters.IsSaveMode());

    counters.RestoreSaved();
    EXPECT_EQ(Dump(counters), s_before) << "outside save mode there is nothing to restore";

    // Changes made in save mode stay once SetSaveMode(FALSE) follows them. Entering save mode
    // again starts with nothing saved, so the next restore keeps Solo's day-0 Barn placement.
    counters.SetSaveMode(TRUE);
    counters.IncGroupCount(Festival::iSolo, 0, Festival::iBarn);
    counters.SetSaveMode(FALSE);
    const std::string s_kept = Dump(counters);
    counters.SetSaveMode(TRUE);
    counters.RestoreSaved();
    EXPECT_EQ(Dump(counters), s_kept) << "leaving save mode forgets what was saved";
    EXPECT_EQ(counters.GetTotal(Festival::iSolo), 1u);
}

TEST(SelCounters, RoomForTheMembers)
{
    // One participant count to add directly, without going through a group.
    struct Placement {
        int iPart;
        int iDay;
        int iVenue;
    };
    // Each case gives the expected answers of CanAddPartsDay, CanAddPartsVenue and CanAddParts for
    // iGroup on iDay at iVenue, after vPlaced has been counted.
    struct Case {
        std::vector<Placement> vPlaced;
        int iGroup;
        int iDay;
        int iVenue;
        bool bDay;
        bool bVenue;
        bool bAll;
        const char* pWhy;
    };
    const int H = Festival::iHall, B = Festival::iBarn, ANN = Festival::iAnn, BOB = Festival::iBob;
    // Only CanAddParts fails on an event maximum. With Ann placed on days 0 and 1, the day-2 Barn
    // check passes for day and venue but fails overall against her event maximum of 2. Bob's two
    // day-2 placements meet his day maximum of 2.
    const Case a_cases[] = {
        {{}, Festival::iDuo, 0, H, true, true, true, "nobody placed yet"},
        {{{ANN, 0, B}}, Festival::iDuo, 0, H, false, true, false, "Ann has her day's one"},
        {{{ANN, 0, B}}, Festival::iDuo, 1, H, true, true, true, "another day"},
        {{{ANN, 0, B}}, Festival::iSolo, 0, H, true, true, true, "Solo does not have Ann"},
        {{{BOB, 0, H}}, Festival::iDuo, 1, H, true, false, false, "Bob has his one in Hall"},
        {{{BOB, 0, H}}, Festival::iDuo, 1, B, true, true, true, "Bob has no limit in Barn"},
        {{{ANN, 0, B}, {ANN, 1, B}}, Festival::iDuo, 2, B, true, true, false, "Ann has her event's two"},
        {{{BOB, 2, B}, {BOB, 2, B}}, Festival::iSolo, 2, B, false, true, false, "Bob has his day's two"},
        {{{BOB, 2, B}, {BOB, 2, B}, {BOB, 2, B}}, Festival::iSolo, 0, B, true, true, true,
         "Bob uses venue limits: no event maximum"},
        {{{ANN, 0, B}}, Festival::iQuiet, 0, H, true, true, true, "no members"},
    };
    // A fresh Festival and fresh counters for each case, so one case's placements never reach the
    // next.
    for (const Case& c : a_cases) {
        Festival fest;
        SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), TRUE);
        for (const Placement& p : c.vPlaced)
            counters.IncPartCount(p.iPart, p.iDay, p.iVenue);
        // The checks return BOOL, and comparing with FALSE turns each into a bool for EXPECT_EQ.
        EXPECT_EQ(counters.CanAddPartsDay(c.iGroup, c.iDay) != FALSE, c.bDay) << c.pWhy;
        EXPECT_EQ(counters.CanAddPartsVenue(c.iGroup, c.iVenue) != FALSE, c.bVenue) << c.pWhy;
        EXPECT_EQ(counters.CanAddParts(c.iGroup, c.iDay, c.iVenue) != FALSE, c.bAll) << c.pWhy;
    }
}

TEST(SelCounters, VenueCountsNotKeptReadAsNone)
{
    Festival fest;
    SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), TRUE);
    // Bob's venue counts are dropped before Solo is placed in Hall, so that placement leaves him
    // no Hall count.
    counters.GetPartCount(Festival::iBob).SetNoVenueCounts();
    counters.IncGroupCount(Festival::iSolo, 0, Festival::iHall);
    EXPECT_TRUE(counters.GetPartCount(Festival::iBob).VenueCounts.IsEmpty());
    // With his Hall count read as 0, his Hall maximum of 1 is not reached.
    EXPECT_TRUE(counters.CanAddPartsVenue(Festival::iSolo, Festival::iHall)) << "his Hall count reads 0";
    EXPECT_TRUE(counters.CanAddParts(Festival::iSolo, 1, Festival::iHall));
}

TEST(SelCounters, AMemberWithoutAParticipant)
{
    Festival fest;
    // Adds to Duo a member entry that the test treats as having no participant, before the
    // counters are built.
    fest.event.GetGroup("Duo").GetMembers().SetMember(987654, "", FALSE);
    SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), TRUE);
    // The day and venue checks pass with this entry. CanAddParts and IncGroupCount instead fail an
    // assertion, which throws ZelAssertException.
    EXPECT_TRUE(counters.CanAddPartsDay(Festival::iDuo, 0)) << "the day test passes it over";
    EXPECT_TRUE(counters.CanAddPartsVenue(Festival::iDuo, Festival::iHall));
    // The two assertion reports are read from here. The second, from IncGroupCount, names the
    // failed condition.
    ZelRecordingErrorReports reports;
    EXPECT_THROW(counters.CanAddParts(Festival::iDuo, 0, Festival::iHall), ZelAssertException);
    EXPECT_THROW(counters.IncGroupCount(Festival::iDuo, 0, Festival::iHall), ZelAssertException);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_NE(reports.Reports()[1].sReport.find("Error: i_index >= 0"), std::string::npos);
}

TEST(SelCounters, VenuesByRunCounts)
{
    // Each case gives the runs for Hall, Barn and Loft, the excluded venues, and the expected
    // first venue without runs, venue with most runs and number of venues with runs.
    struct Case {
        std::vector<UINT> vRuns;
        std::vector<int> vExcluded;
        int iWithout;
        int iMost;
        int nWith;
    };
    // All three queries pass over excluded venues. In {2,0,5} with Hall excluded, Barn is the
    // first without runs, Loft has the most, and only Loft counts as having runs. Ties go to the
    // lower index, so {2,3,3} gives Barn. When no eligible venue has runs, the most-runs answer is
    // 0, and without-runs is -1 once every venue is excluded.
    const Case a_cases[] = {
        {{0, 0, 0}, {}, 0, 0, 0},
        {{2, 3, 3}, {}, -1, 1, 3},
        {{2, 3, 3}, {1}, -1, 2, 2},
        {{2, 0, 5}, {0}, 1, 2, 1},
        {{0, 1, 0}, {0, 1, 2}, -1, 0, 0},
        {{4, 0, 1}, {2}, 1, 0, 1},
    };
    // Each case runs twice: once with -1 for the event-wide runs and once with day 1's runs.
    for (int i_day : {-1, 1}) {
        for (const Case& c : a_cases) {
            EventBuilder event;
            event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Venue("Barn").Venue("Loft");
            event.Group("Choir").Timetable();
            SelCounters counters(&event.Doc(), event.Doc().GetTimetable(), FALSE);
            for (int v = 0; v < 3; ++v)
                counters.SetRuns(0, i_day, v, c.vRuns[static_cast<std::size_t>(v)]);
            for (int v : c.vExcluded)
                counters.SetVenueExcluded(0, v, TRUE);
            // i_other is the scope not set in this pass, and it must show no venue with runs.
            const int i_other = i_day < 0 ? 0 : -1;
            EXPECT_EQ(counters.FindVenueWithoutRuns(0, i_day), c.iWithout);
            EXPECT_EQ(counters.FindVenueWithMostRuns(0, i_day), c.iMost);
            EXPECT_EQ(counters.CountVenuesWithRuns(0, i_day), c.nWith);
            EXPECT_EQ(counters.CountVenuesWithRuns(0, i_other), 0) << "the other counts are apart";
        }
    }
}

TEST(SelCounters, RunCountsChangeByAmountsAndSaveFirst)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir").Timetable();
    SelCounters counters(&event.Doc(), event.Doc().GetTimetable(), FALSE);
    // The event-wide Hall runs start at 2 and day 1's at 1.
    counters.SetRuns(0, -1, 0, 2);
    counters.SetRuns(0, 1, 0, 1);
    counters.SetSaveMode(TRUE);
    // The event runs drop by 1 to 1 and day 1's rise by 1 to 2. The restore brings back 2 and 1.
    counters.AddRuns(0, 1, 0, -1, 1);
    EXPECT_EQ(counters.GetRuns(0, -1, 0), 1u);
    EXPECT_EQ(counters.GetRuns(0, 1, 0), 2u);
    counters.RestoreSaved();
    EXPECT_EQ(counters.GetRuns(0, -1, 0), 2u);
    EXPECT_EQ(counters.GetRuns(0, 1, 0), 1u);
    // Taking 3 from the event-wide 2 with no day change leaves 2 - 3, which comes out as
    // 0xFFFFFFFF.
    counters.AddRuns(0, 0, 0, -3, 0);
    EXPECT_EQ(counters.GetRuns(0, -1, 0), 0xFFFFFFFFu) << "counts are unsigned 32-bit and wrap";
}

TEST(SelCounters, CountingATimetable)
{
    Festival fest;
    // Duo and Solo are placed on day 0 in Hall and Barn, and Duo and Quiet on day 2 in Barn and
    // Hall.
    fest.event.Place(0, "Hall", "09:00", "Duo", true).Place(0, "Barn", "09:00", "Solo");
    fest.event.Place(2, "Barn", "10:00", "Duo").Place(2, "Hall", "10:00", "Quiet");
    // Day 1's Hall slot is given a bare group key. Counting still returns TRUE, and the three
    // groups' totals hold only the four placements above.
    fest.event.Slot(1, "Hall", "09:00").SetGroup(424242);

    SelCounters counters(&fest.event.Doc(), fest.event.Doc().GetTimetable(), TRUE);
    EXPECT_TRUE(counters.CountTimetable());
    EXPECT_EQ(counters.GetTotal(Festival::iDuo), 2u);
    EXPECT_EQ(counters.GetDayVenueTotal(Festival::iDuo, 2, Festival::iBarn), 1u);
    EXPECT_EQ(counters.GetTotal(Festival::iSolo), 1u);
    EXPECT_EQ(counters.GetTotal(Festival::iQuiet), 1u);
    // Bob's three are Duo's two placements and Solo's one.
    EXPECT_EQ(counters.GetPartCount(Festival::iBob).GetTotal(), 3u) << "the members are counted too";

    struct Stopper {
        int nCalls = 0;
        // CountTimetable calls Step with the pointer passed beside it. The first call returns TRUE
        // (nCalls 1 < 2) and the second returns FALSE (nCalls 2), which ends the count.
        static BOOL Step(void* p_arg)
        {
            auto* p_self = static_cast<Stopper*>(p_arg);
            return ++p_self->nCalls < 2 ? TRUE : FALSE;
        }
    } stopper;
    // Built with FALSE, so only group counts are checked for the stopped count.
    SelCounters partial(&fest.event.Doc(), fest.event.Doc().GetTimetable(), FALSE);
    EXPECT_FALSE(partial.CountTimetable(&Stopper::Step, &stopper));
    EXPECT_EQ(stopper.nCalls, 2) << "one call after each placement counted; FALSE stops";
    EXPECT_EQ(partial.GetTotal(Festival::iDuo) + partial.GetTotal(Festival::iSolo), 2u)
        << "day 0's two placements, in order, and nothing after";
}

TEST(SelCounters, RunCountsFromTheBuildMap)
{
    EventBuilder event;
    event.Days({"Mon", "Tue", "Wed"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Consecutive(0);
    event.Venue("Hall").Venue("Barn").Group("Choir").Group("Band").Alloc("Choir", "Barn", 1, 9, true);
    event.Timetable();
    // Choir takes Monday's 09:00 and 10:00 Hall slots, back to back, which makes one Hall run on
    // day 0.
    for (const char* p_start : {"09:00", "10:00"})
        event.Place(0, "Hall", p_start, "Choir");
    // Band takes Monday's 11:00 Hall slot. Choir's Tuesday 10:00 Hall placement is a second run,
    // giving Choir two Hall runs over the event.
    event.Place(0, "Hall", "11:00", "Band").Place(1, "Hall", "10:00", "Choir");
    // A run in Barn from Monday's last slot into Tuesday's first: once
    // over the event, once on each day.
    event.Place(0, "Barn", "11:00", "Choir").Place(1, "Barn", "09:00", "Choir").Place(2, "Barn", "09:00", "Choir");
    TTMap map(&event.Doc(), event.Doc().GetTimetable());
    map.Build();
    SelCounters counters(&event.Doc(), event.Doc().GetTimetable(), FALSE);
    // Band's Barn runs are set to 5 beforehand, and CountRuns leaves them at 0. It replaces run
    // counts rather than adding to them.
    counters.SetRuns(1, -1, 1, 5);
    counters.SetRuns(1, 2, 1, 5);
    // CountRuns reads the map built just above.
    counters.CountRuns(map);
    const int i_choir = 0, i_band = 1, i_hall = 0, i_barn = 1;
    struct Case {
        int iGroup;
        int iDay;
        int iVenue;
        UINT nRuns;
    };
    const Case a_cases[] = {
        {i_choir, -1, i_hall, 2}, {i_choir, 0, i_hall, 1}, {i_choir, 1, i_hall, 1}, {i_choir, 2, i_hall, 0},
        {i_choir, -1, i_barn, 2}, {i_choir, 0, i_barn, 1}, {i_choir, 1, i_barn, 1}, {i_choir, 2, i_barn, 1},
        {i_band, -1, i_hall, 1},  {i_band, 0, i_hall, 1},  {i_band, -1, i_barn, 0}, {i_band, 2, i_barn, 0},
    };
    for (const Case& c : a_cases)
        EXPECT_EQ(counters.GetRuns(c.iGroup, c.iDay, c.iVenue), c.nRuns)
            << "group " << c.iGroup << " day " << c.iDay << " venue " << c.iVenue;
}

// The take-back's judges count the runs of the same locks again and again
// while groups' parts of the map change: a group told changed is walked
// again, the others take what was kept, and every count is as a fresh
// count's.
TEST(SelCounters, KeptRunsAreAFreshCountsWhereTheMapChanged)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Venue("Hall").Venue("Barn").Group("Choir").Group("Band").Timetable();
    // Each group's two locks follow each other: one run, until the group is
    // away at the second.
    event.Place(0, "Hall", "09:00", "Choir", true).Place(0, "Hall", "10:00", "Choir", true);
    event.Place(1, "Barn", "09:00", "Band", true).Place(1, "Barn", "10:00", "Band", true);
    EventDoc& doc = event.Doc();
    const int i_choir = 0, i_band = 1, i_hall = 0, i_barn = 1;
    TTMap map(&doc, doc.GetTimetable());
    map.Build();
    // fresh counts the current map with new counters and nothing kept, as the yardstick for the
    // kept counts.
    const auto fresh = [&] {
        SelCounters counters(&doc, doc.GetTimetable(), FALSE);
        counters.CountRuns(map);
        return Dump(counters);
    };
    SelCounters counters(&doc, doc.GetTimetable(), FALSE);
    SelCounters::KeptRuns kept;
    // Passing kept stores each group's run results, for later CountRuns calls given the same
    // object.
    counters.CountRuns(map, &kept);
    const std::string s_together = Dump(counters);
    EXPECT_EQ(s_together, fresh());
    EXPECT_EQ(counters.GetRuns(i_choir, 0, i_hall), 1u);

    // Away at the second lock each; only Choir is told so far.
    event.GroupUnavailable("Choir", 0, "10:00-11:00").GroupUnavailable("Band", 1, "10:00-11:00");
    // The unavailability is set directly on the groups, so both groups' availability caches are
    // invalidated.
    for (const int g : {i_choir, i_band})
        doc.GetGroups()[g].InvalidateAvailabilityCache();
    // Only Choir's part of the map is marked changed and its kept runs dropped, so Band's kept
    // runs stay in use.
    map.MembersChanged(i_choir);
    kept.Forget(i_choir);
    counters.Renew();
    counters.CountRuns(map, &kept);
    // With Choir away at 10:00, its two locks no longer form one run, so Hall counts 2 both for
    // the event and for day 0.
    EXPECT_EQ(counters.GetRuns(i_choir, -1, i_hall), 2u) << "Choir's runs are walked again";
    EXPECT_EQ(counters.GetRuns(i_choir, 0, i_hall), 2u);
    EXPECT_EQ(counters.GetRuns(i_band, 1, i_barn), 1u) << "Band's part of the map is as it was counted";

    map.MembersChanged(i_band);
    kept.Forget(i_band);
    counters.Renew();
    counters.CountRuns(map, &kept);
    // Once Band is marked and forgotten too, the kept counts equal a fresh count, with Band's Barn
    // runs now 2.
    EXPECT_EQ(Dump(counters), fresh());
    EXPECT_EQ(counters.GetRuns(i_band, 1, i_barn), 2u);

    // Back as they were: Band's part marked again, Choir's taken back as
    // it was before its change, its runs with it; then the same counters
    // once more with nothing changed.
    for (const int g : {i_choir, i_band}) {
        // Assigning an empty TimeList clears each group's unavailability.
        doc.GetGroups()[g].GetUnavailable() = TimeList();
        doc.GetGroups()[g].InvalidateAvailabilityCache();
        map.MembersChanged(g);
    }
    // TakeBack restores Choir's kept runs from before its change, which match the map as it is
    // again. Band, forgotten, is walked afresh.
    kept.TakeBack(i_choir);
    kept.Forget(i_band);
    // The loop runs twice, so the second pass counts from kept results alone and must still equal
    // the first count.
    for (int i = 0; i < 2; ++i) {
        counters.Renew();
        counters.CountRuns(map, &kept);
        EXPECT_EQ(Dump(counters), s_together);
    }
}

} // namespace
