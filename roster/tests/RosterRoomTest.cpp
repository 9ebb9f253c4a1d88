// A roster leaves the next build room for the placements the groups still
// need: a group short of its minimum on its locks alone needs its members
// in placements the build has yet to make, and a member whose maximum the
// roster filled with locked groups would bar every one of them. Small
// events of two days, a hall (with a piano) and a barn: the Troupe has one
// locked placement of the two it needs, and Abe Orr, who is in it or is to
// be rostered into it, has three roster styles, each in a group locked
// into the timetable. Each kind of maximum a needed placement must keep
// within, in turn: the event maximum; the maximum of the venue the Troupe
// can only go to, as the one venue that suits it or by its venue minimum;
// the day maximum of the day it can only go on, as its one day or by its
// day minimum; and the room the Troupe's own rostered member holds. The
// event builds before the roster; rostered headless and in the dialog, it
// builds again after it, every minimum met. And a group that the member's
// locks and maximums, and its own, leave one day or one venue keeps it:
// the roster gives the member no group locked there.
#include "roster/tests/MaximumJudge.h"
#include "roster/tests/PresenterHarness.h"
#include "roster/tests/RosterBed.h"

#include "framework/MessageBox.h"
#include "generators/HeadlessBuild.h"
#include "generators/RosterRunner.h"
#include "generators/TimetableChecker.h"
#include "model/ShellPorts.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace rostertest;

namespace {

SchedLim Limits(UINT u_min, UINT u_max) { return SchedLim(SchedLim::e_range, 0, u_min, u_max); }

VenueLimit VenueMax(testevent::EventBuilder& event, const std::string& s_venue, UINT u_min, UINT u_max)
{
    VenueLimit limit(event.VenueKey(s_venue));
    limit.Limit = Limits(u_min, u_max);
    return limit;
}

// Abe Orr's and the Troupe's limits: every limit of each is set, and the
// case says which apply.
struct AbesLimits {
    UINT uEventMax = 9;
    UINT uDayMax = 4;
    UINT uHallMax = 9;
    BOOL bVenueLimits = FALSE;
};

struct RoomCase {
    const char* pName;
    AbesLimits Abe;
    // Sets the Troupe and the locks.
    std::function<void(testevent::EventBuilder&)> fTroupe;
    std::function<void(testevent::EventBuilder&)> fLocks;
};

// The Troupe, Abe a fixed member, locked on Monday at 09:00 in the hall;
// the Quartet (Jazz) on Monday at 10:00, the Ring (Folk) and the Band
// (Rock) on Tuesday at 10:00 and 11:00, all in the hall.
void AbeInTheTroupe(testevent::EventBuilder& event) { event.Member("Troupe", "Abe Orr"); }
void MondayAndTuesday(testevent::EventBuilder& event)
{
    event.Place(0, "Hall", "09:00", "Troupe", true)
        .Place(0, "Hall", "10:00", "Quartet", true)
        .Place(1, "Hall", "10:00", "Ring", true)
        .Place(1, "Hall", "11:00", "Band", true);
}

std::vector<std::uint8_t> MakeEvent(const RoomCase& c)
{
    testevent::EventBuilder event;
    event.Days({"Mon", "Tue"})
        .Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00", "12:00-13:00"})
        .Style("Jazz")
        .Style("Folk")
        .Style("Rock")
        .Facility("Piano")
        .Venue("Hall", {}, {"Piano"})
        .Venue("Barn");
    const auto one_placement = [](Group& g) {
        g.SetEventLimits(Limits(1, 4));
        g.SetDayLimits(Limits(0, 4));
    };
    event.Group("Troupe", [](Group& g) {
             g.SetEventLimits(Limits(2, 4));
             g.SetDayLimits(Limits(0, 4));
         })
        .Group("Quartet", one_placement)
        .Group("Ring", one_placement)
        .Group("Band", one_placement)
        .GroupStyles("Quartet", {"Jazz"})
        .GroupStyles("Ring", {"Folk"})
        .GroupStyles("Band", {"Rock"});
    const AbesLimits abe = c.Abe;
    event.Participant("Abe Orr", Styles(event, {{"Jazz", 1}, {"Folk", 1}, {"Rock", 1}}, false));
    Participant& part = event.GetParticipant("Abe Orr");
    part.SetEventLimits(Limits(0, abe.uEventMax));
    part.SetDayLimits(Limits(0, abe.uDayMax));
    part.GetVenueLimits().InsertSorted(VenueMax(event, "Hall", 0, abe.uHallMax));
    part.GetVenueLimits().InsertSorted(VenueMax(event, "Barn", 0, 9));
    part.SetUseVenueLimits(abe.bVenueLimits);
    part.SetNotes("Plays all three");
    c.fTroupe(event);
    event.Timetable();
    c.fLocks(event);
    return event.Doc().WriteEventFile();
}

const RoomCase kCases[] = {
    {"the event maximum", {3, 4, 9, FALSE}, AbeInTheTroupe, MondayAndTuesday},
    {"the maximum of the one venue that suits the group",
     {9, 4, 3, TRUE},
     [](testevent::EventBuilder& event) {
         AbeInTheTroupe(event);
         event.GroupFacilities("Troupe", {"Piano"});
     },
     MondayAndTuesday},
    {"the maximum of the venue of the group's venue minimum",
     {9, 4, 3, TRUE},
     [](testevent::EventBuilder& event) {
         AbeInTheTroupe(event);
         Group& troupe = event.GetGroup("Troupe");
         troupe.SetUseVenueLimits(TRUE);
         troupe.GetVenueLimits().InsertSorted(VenueMax(event, "Hall", 2, 3));
         troupe.GetVenueLimits().InsertSorted(VenueMax(event, "Barn", 0, 3));
     },
     MondayAndTuesday},
    {"the day maximum of the one day the group can be placed on",
     {9, 3, 9, FALSE},
     [](testevent::EventBuilder& event) {
         AbeInTheTroupe(event);
         event.GroupUnavailable("Troupe", 0, "09:00-13:00");
     },
     [](testevent::EventBuilder& event) {
         event.Place(1, "Hall", "09:00", "Troupe", true)
             .Place(1, "Hall", "10:00", "Quartet", true)
             .Place(1, "Hall", "11:00", "Ring", true)
             .Place(1, "Hall", "12:00", "Band", true);
     }},
    {"the day maximum of the day of the group's day minimum",
     {9, 2, 9, FALSE},
     [](testevent::EventBuilder& event) {
         AbeInTheTroupe(event);
         event.GetGroup("Troupe").SetDayLimits(Limits(1, 2));
     },
     [](testevent::EventBuilder& event) {
         event.Place(0, "Hall", "09:00", "Troupe", true)
             .Place(1, "Hall", "10:00", "Quartet", true)
             .Place(1, "Hall", "11:00", "Ring", true)
             .Place(1, "Hall", "12:00", "Band", true);
     }},
    // Abe is no member: the Troupe, the first Jazz group of the timetable,
    // takes him for Jazz, and he holds room for its second placement.
    {"the room of a member the roster gives",
     {2, 4, 9, FALSE},
     [](testevent::EventBuilder& event) { event.GroupStyles("Troupe", {"Jazz"}); },
     MondayAndTuesday},
};

benchbuild::BuildFigures Rebuild(EventDoc& doc)
{
    benchbuild::BuildScript script;
    script.bFill = false;
    return benchbuild::RunBuild(doc, script);
}

} // namespace

TEST(RosterRoom, TheBuildAfterARosterMeetsTheMinimumsTheBuildBeforeMet)
{
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    for (const RoomCase& c : kCases) {
        SCOPED_TRACE(c.pName);
        const std::vector<std::uint8_t> v_event = MakeEvent(c);
        {
            EventDoc before;
            before.ReadEventFile(v_event);
            const benchbuild::BuildFigures built = Rebuild(before);
            ASSERT_EQ(built.sResult, "built") << "before the roster: " << built.sFirstMessage;
        }

        EventDoc headless;
        headless.ReadEventFile(v_event);
        const benchroster::RosterResult result = benchroster::RunRosterCommand(headless);
        ASSERT_TRUE(result.bModified);
        // Abe still gets a group: the room is held, not the roster refused.
        EXPECT_EQ(RosteredGroups(headless, "Abe Orr").size(), 1u);

        EventDoc window;
        window.ReadEventFile(v_event);
        RosterInTheDialog(window);
        EXPECT_EQ(benchroster::MembershipHash(window), result.sHash) << "the dialog rosters as the tool does";

        for (EventDoc* p_rostered : {&headless, &window}) {
            SCOPED_TRACE(p_rostered == &headless ? "headless" : "in the dialog");
            const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(*p_rostered);
            const benchbuild::BuildFigures rebuilt = Rebuild(*p_rostered);
            EXPECT_EQ(rebuilt.sResult, "built") << rebuilt.sFirstMessage;
            EXPECT_EQ(ShortForAMaximum(*p_rostered), std::vector<std::string>{});
            EXPECT_EQ(testcheck::TimetableChecker(*p_rostered).CheckAll(v_locks), std::vector<std::string>{});
        }
    }
}

namespace {

// The music camp's shape, cut down: Amy Hart is the only member of Theory
// 1, which needs two placements and has one, locked on the first day in
// the Hall; her one roster style is the Orchestra's, locked on the second
// day in the Studio. Her locks fill the first day where her day maximum is
// one, so Theory 1 can still be placed with her on the second day only,
// whatever its own day maximum: the Orchestra would take that day from
// it. With venue limits of one in each venue, the Hall is full for her,
// and the Orchestra would take the Studio, the last venue left.
struct LastDayCase {
    const char* pName;
    // Theory 1's day maximum (its day minimum is none).
    UINT uGroupDayMax;
    UINT uAmyDayMax;
    UINT uAmyEventMax;
    // Amy's maximum in each venue, with venue limits in use (0: none).
    UINT uAmyVenueMax;
    // What the roster gives Amy.
    std::vector<std::string> vAmys;
};

const LastDayCase kLastDayCases[] = {
    {"group free, Amy at day maximum 1", 4, 1, 9, 0, {}},
    {"group at day maximum 1, Amy at day maximum 1", 1, 1, 9, 0, {}},
    {"group free, Amy free", 4, 4, 9, 0, {"Orchestra"}},
    {"group at day maximum 1, Amy free", 1, 4, 9, 0, {"Orchestra"}},
    // Her event maximum holds room for Theory 1's second placement alone.
    {"group free, Amy at event maximum 2", 4, 4, 2, 0, {}},
    {"group at day maximum 1, Amy at event maximum 2", 1, 4, 2, 0, {}},
    {"group free, Amy at venue maximums 1", 4, 4, 9, 1, {}},
    {"group free, Amy at venue maximums 2", 4, 4, 9, 2, {"Orchestra"}},
};

std::vector<std::uint8_t> MakeCamp(const LastDayCase& c)
{
    testevent::EventBuilder event;
    event.Days({"Sat", "Sun"})
        .Slots(-1, {"09:00-10:15", "10:30-11:45", "12:00-13:15"})
        .Style("Orchestra")
        .Style("Theory")
        .Venue("Hall")
        .Venue("Studio");
    event.Group("Orchestra", [](Group& g) {
             g.SetEventLimits(Limits(1, 2));
             g.SetDayLimits(Limits(0, 1));
         })
        .Group("Theory 1", [&c](Group& g) {
            g.SetEventLimits(Limits(2, 4));
            g.SetDayLimits(Limits(0, c.uGroupDayMax));
        })
        .GroupStyles("Orchestra", {"Orchestra"})
        .GroupStyles("Theory 1", {"Theory"});
    event.Participant("Amy Hart", Styles(event, {{"Orchestra", 1}}, false));
    Participant& amy = event.GetParticipant("Amy Hart");
    amy.SetEventLimits(Limits(0, c.uAmyEventMax));
    amy.SetDayLimits(Limits(0, c.uAmyDayMax));
    if (c.uAmyVenueMax > 0) {
        // Venue limits stand in place of the event limits.
        amy.SetEventLimits(SchedLim());
        amy.GetVenueLimits().InsertSorted(VenueMax(event, "Hall", 0, c.uAmyVenueMax));
        amy.GetVenueLimits().InsertSorted(VenueMax(event, "Studio", 0, c.uAmyVenueMax));
        amy.SetUseVenueLimits(TRUE);
    }
    event.Member("Theory 1", "Amy Hart");
    event.Timetable().Place(0, "Hall", "12:00", "Theory 1", true).Place(1, "Studio", "09:00", "Orchestra", true);
    return event.Doc().WriteEventFile();
}

} // namespace

// A roster never takes the last day (or venue) a group of the participant
// can still be placed in with it: each shape builds before the roster, and
// after it, headless and in the dialog, builds again.
TEST(RosterRoom, ARosterLeavesAGroupTheLastDayOrVenueLeftToIt)
{
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    for (const LastDayCase& c : kLastDayCases) {
        SCOPED_TRACE(c.pName);
        const std::vector<std::uint8_t> v_event = MakeCamp(c);
        {
            EventDoc before;
            before.ReadEventFile(v_event);
            const benchbuild::BuildFigures built = Rebuild(before);
            ASSERT_EQ(built.sResult, "built") << "before the roster: " << built.sFirstMessage;
        }

        EventDoc headless;
        headless.ReadEventFile(v_event);
        const benchroster::RosterResult result = benchroster::RunRosterCommand(headless);
        EXPECT_EQ(RosteredGroups(headless, "Amy Hart"), c.vAmys);

        EventDoc window;
        window.ReadEventFile(v_event);
        RosterInTheDialog(window);
        EXPECT_EQ(benchroster::MembershipHash(window), result.sHash) << "the dialog rosters as the tool does";

        for (EventDoc* p_rostered : {&headless, &window}) {
            SCOPED_TRACE(p_rostered == &headless ? "headless" : "in the dialog");
            const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(*p_rostered);
            const benchbuild::BuildFigures rebuilt = Rebuild(*p_rostered);
            EXPECT_EQ(rebuilt.sResult, "built") << rebuilt.sFirstMessage;
            EXPECT_EQ(ShortForAMaximum(*p_rostered), std::vector<std::string>{});
            EXPECT_EQ(testcheck::TimetableChecker(*p_rostered).CheckAll(v_locks), std::vector<std::string>{});
        }
    }
}

namespace {

// Abe Orr is the one member of the Duet, which asks for runs of two slots
// in every venue and is locked alone on Monday at 10:00 in the Hall; the
// Band holds the Hall at 09:00, so the build completes the Duet's run at
// 11:00. His one roster style, Jazz, is carried by the Quartet, locked at
// 11:00 in the Barn, and the Combo, at 12:00 in the Barn, travel time not
// allowed (case 1: five minutes' travel allowed, the Quartet at 12:00 in
// the Barn, too near the run's completion, and the Combo at 13:00 in the
// Barn).
std::vector<std::uint8_t> MakeDuet(int i_case)
{
    testevent::EventBuilder event;
    event.Days({"Mon"})
        .Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00", "12:00-13:00", "13:00-14:00"})
        .Style("Jazz")
        .Venue("Hall")
        .Venue("Barn");
    const auto one_placement = [](Group& g) {
        g.SetEventLimits(Limits(1, 4));
        g.SetDayLimits(Limits(0, 4));
    };
    event.Group("Duet", one_placement)
        .Group("Band", one_placement)
        .Group("Quartet", one_placement)
        .Group("Combo", one_placement)
        .GroupStyles("Quartet", {"Jazz"})
        .GroupStyles("Combo", {"Jazz"});
    for (const char* p_venue : {"Hall", "Barn"}) {
        VenueAlloc alloc(event.VenueKey(p_venue));
        alloc.Alloc = SchedAlloc(SchedLim::e_range, 0, 2, 2);
        event.GetGroup("Duet").GetVenueAllocs().InsertSorted(alloc);
    }
    event.Participant("Abe Orr", Styles(event, {{"Jazz", 1}}, false)).Member("Duet", "Abe Orr");
    event.GetParticipant("Abe Orr").SetEventLimits(Limits(0, 9));
    event.GetParticipant("Abe Orr").SetDayLimits(Limits(0, 9));
    event.Timetable();
    event.Place(0, "Hall", "09:00", "Band", true).Place(0, "Hall", "10:00", "Duet", true);
    if (i_case == 0) {
        event.Doc().GetPreferences().SetAllowTravel(FALSE);
        event.Place(0, "Barn", "11:00", "Quartet", true).Place(0, "Barn", "12:00", "Combo", true);
    } else {
        event.Doc().GetPreferences().SetAllowTravel(TRUE);
        event.Doc().GetPreferences().SetTravelMinutes(5);
        event.Place(0, "Barn", "12:00", "Quartet", true).Place(0, "Barn", "13:00", "Combo", true);
    }
    return event.Doc().WriteEventFile();
}

} // namespace

// A locked run shorter than its allocation is completed by the build beside
// it: the roster leaves Abe the time for it, and gives him the Jazz group
// that does not take it (the Quartet overlaps the one completion left, or
// with travel time is too near it), so that the build after the roster
// lets the Duet's lock stand.
TEST(RosterRoom, TheRosterLeavesALockedRunTheTimeToBeCompleted)
{
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    for (const int i_case : {0, 1}) {
        SCOPED_TRACE(i_case == 0 ? "overlap" : "travel time");
        const std::vector<std::uint8_t> v_event = MakeDuet(i_case);
        {
            EventDoc before;
            before.ReadEventFile(v_event);
            const benchbuild::BuildFigures built = Rebuild(before);
            ASSERT_EQ(built.sResult, "built") << "before the roster: " << built.sFirstMessage;
        }
        EventDoc headless;
        headless.ReadEventFile(v_event);
        benchroster::RunRosterCommand(headless);
        EXPECT_EQ(RosteredGroups(headless, "Abe Orr"), std::vector<std::string>{"Combo"});
        const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(headless);
        const benchbuild::BuildFigures rebuilt = Rebuild(headless);
        EXPECT_EQ(rebuilt.sResult, "built") << rebuilt.sFirstMessage;
        EXPECT_EQ(testcheck::TimetableChecker(headless).CheckAll(v_locks), std::vector<std::string>{});
    }
}
