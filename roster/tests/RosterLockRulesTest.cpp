// A roster judged by the build's own rules: over generated events built
// with the fill off and over the music camp with every placement locked and
// half an hour's travel, rostered headless (as evetool runs it) and through
// the dialog's presenter, no participant is in two placements that overlap
// or lie closer than the travel time in different venues, none is past a
// maximum, Check agrees with the flag the run left, and a build after the
// roster keeps every lock instead of refusing it, and where the build
// before the roster met every minimum, falls short of none for want of a
// member's maximum (the roster left room for what the groups still need).
// And the roster depends
// only on what it keeps: the unlocked placements, which go after a run that
// changed members, change nothing in it.
#include "roster/tests/MaximumJudge.h"
#include "roster/tests/PresenterHarness.h"
#include "roster/tests/RosterBed.h"

#include "engine/BuildEngine.h"
#include "engine/TTMap.h"
#include "framework/MessageBox.h"
#include "generators/HeadlessBuild.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "generators/SampleEvents.h"
#include "generators/TimetableChecker.h"
#include "model/ShellPorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace rostertest;

namespace {

using Problems = std::vector<std::string>;

// The first few problems are enough to see what went wrong.
Problems Head(Problems v_problems)
{
    if (v_problems.size() > 3)
        v_problems.resize(3);
    return v_problems;
}

BOOL CheckNow(EventDoc& doc)
{
    const ScriptedMessageBox quiet;
    TTMap map(&doc, doc.GetTimetable());
    map.Build();
    BuildEngine engine(&doc, doc.GetTimetable(), &map);
    BOOL b_changed = FALSE;
    return engine.Check(&b_changed) > 0 ? TRUE : FALSE;
}

int CountPlacements(const EventDoc& doc, bool b_locked_only)
{
    int n = 0;
    const Timetable& table = *doc.GetTimetable();
    for (int d = 0; d < table.GetNumDays(); ++d)
        for (int v = 0; v < table.GetDay(d).GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = table.GetDay(d).GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s)
                n += !a_slots[s].IsEmpty() && (!b_locked_only || a_slots[s].IsLocked()) ? 1 : 0;
        }
    return n;
}

// The event as evetool generate makes it from these options.
std::unique_ptr<EventDoc> Generate(int n_groups, int n_participants, std::uint32_t u_seed)
{
    benchevent::RosterOptions options;
    options.Event.nGroups = n_groups;
    options.Event.nParticipants = n_participants;
    options.Event.uSeed = u_seed;
    return benchevent::GenerateRosterEvent(options);
}

// Whether the event as it stands, built again (fill as given), meets every
// minimum.
bool BuildsBeforeTheRoster(const std::vector<std::uint8_t>& v_event, bool b_fill)
{
    EventDoc doc;
    doc.ReadEventFile(v_event);
    benchbuild::BuildScript script;
    script.bFill = b_fill;
    return benchbuild::RunBuild(doc, script).sResult == "built";
}

// The rostered event by the build's rules and by the tests' own judge,
// then built again (fill as given): the build keeps every lock, and where
// the build before the roster met every minimum, no group falls short of
// one for want of a member's maximum.
void ExpectTheBuildsRulesKept(EventDoc& doc, bool b_fill, bool b_built_before)
{
    const testcheck::TimetableChecker judge(doc);
    EXPECT_EQ(Head(judge.CheckClashes()), Problems{});
    EXPECT_EQ(Head(judge.CheckTravel()), Problems{}) << "pairs closer than the travel time";
    EXPECT_EQ(Head(judge.CheckMaxima()), Problems{});
    EXPECT_EQ(CheckNow(doc), doc.GetTimetable()->IsValid()) << "Check agrees with the run's verdict";

    const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(doc);
    benchbuild::BuildScript script;
    script.bFill = b_fill;
    const benchbuild::BuildFigures rebuilt = benchbuild::RunBuild(doc, script);
    // A build may still fall short of a group's minimum where the members
    // the roster gave have no time left for it; it never refuses the locks,
    // and no member's maximum bars a placement the group needs.
    EXPECT_TRUE(rebuilt.sResult == "built" || rebuilt.sResult == "minimums failed")
        << rebuilt.sResult << ": " << rebuilt.sFirstMessage;
    if (b_built_before) {
        EXPECT_EQ(Head(ShortForAMaximum(doc)), Problems{});
    }
    EXPECT_EQ(Head(testcheck::TimetableChecker(doc).CheckLocks(v_locks)), Problems{});
    if (rebuilt.sResult == "built") {
        EXPECT_TRUE(rebuilt.bValid);
        EXPECT_EQ(Head(testcheck::TimetableChecker(doc).CheckAll(v_locks)), Problems{});
    }
}

} // namespace

// Generated events with five minutes' travel, as evetool generates them,
// built with the fill off: the build's locks and its placements keep the
// travel time, and so must the roster's memberships of the locked groups.
// Seed 3 also runs the maximum pass, whose limits count the memberships the
// minimum pass gave.
TEST(RosterLockRules, GeneratedEventsBuiltThenRostered)
{
    const ScriptedMessageBox boxes;
    for (const std::uint32_t u_seed : {21u, 3u, 7u}) {
        SCOPED_TRACE("seed " + std::to_string(u_seed));
        sampleevents::ResetKeyCounters();
        std::unique_ptr<EventDoc> p_doc = Generate(200, 800, u_seed);
        ASSERT_TRUE(p_doc->GetPreferences().GetAllowTravel());
        benchbuild::BuildScript script;
        script.bFill = false;
        const benchbuild::BuildFigures built = benchbuild::RunBuild(*p_doc, script);
        ASSERT_EQ(built.sResult, "built");
        ASSERT_EQ(testcheck::TimetableChecker(*p_doc).CheckTravel(), Problems{});
        const std::vector<std::uint8_t> v_built = p_doc->WriteEventFile();
        ASSERT_TRUE(BuildsBeforeTheRoster(v_built, false));

        EventDoc headless;
        headless.ReadEventFile(v_built);
        const benchroster::RosterResult result = benchroster::RunRosterCommand(headless);
        ASSERT_TRUE(result.bModified);
        EXPECT_EQ(headless.GetTimetable()->IsValid(), result.bValid ? TRUE : FALSE);

        EventDoc window;
        window.ReadEventFile(v_built);
        RosterInTheDialog(window);
        EXPECT_EQ(benchroster::MembershipHash(window), result.sHash) << "the dialog rosters as the tool does";

        for (EventDoc* p_rostered : {&headless, &window}) {
            SCOPED_TRACE(p_rostered == &headless ? "headless" : "in the dialog");
            ExpectTheBuildsRulesKept(*p_rostered, false, true);
        }
    }
}

// The music camp with every placement locked and half an hour's travel:
// the orchestra plays in the hall until 10:15 and Choir B sings in the
// studio from 10:30, too near for one participant; Choir A, in the hall,
// is not.
TEST(RosterLockRules, MusicCampAllLockedWithHalfAnHoursTravel)
{
    const ScriptedMessageBox boxes;
    sampleevents::ResetKeyCounters();
    EventDoc camp;
    sampleevents::MakeRosterEvent(camp);
    benchbuild::BuildScript script;
    script.bAllowTravel = true;
    script.uTravelMinutes = 30;
    const benchbuild::BuildFigures built = benchbuild::RunBuild(camp, script);
    ASSERT_EQ(built.sResult, "built") << built.sFirstMessage;
    Timetable& table = *camp.GetTimetable();
    for (int d = 0; d < table.GetNumDays(); ++d)
        for (int v = 0; v < table.GetDay(d).GetNumVenues(); ++v) {
            TimeslotArray& a_slots = table.GetDay(d).GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s)
                if (!a_slots[s].IsEmpty())
                    a_slots[s].SetLocked(TRUE);
        }
    ASSERT_EQ(CountPlacements(camp, true), 12);
    ASSERT_EQ(CountPlacements(camp, false), 12);
    const std::vector<std::uint8_t> v_locked = camp.WriteEventFile();
    const bool b_built_before = BuildsBeforeTheRoster(v_locked, true);

    EventDoc headless;
    headless.ReadEventFile(v_locked);
    const benchroster::RosterResult result = benchroster::RunRosterCommand(headless);
    ASSERT_TRUE(result.bModified);

    EventDoc window;
    window.ReadEventFile(v_locked);
    RosterInTheDialog(window);
    EXPECT_EQ(benchroster::MembershipHash(window), result.sHash);

    for (EventDoc* p_rostered : {&headless, &window}) {
        SCOPED_TRACE(p_rostered == &headless ? "headless" : "in the dialog");
        const GroupList& groups = p_rostered->GetGroups();
        const GroupMembers& orchestra = groups[groups.FindByName("Orchestra")].GetMembers();
        const GroupMembers& choir_b = groups[groups.FindByName("Choir B")].GetMembers();
        for (int m = 0; m < orchestra.GetSize(); ++m)
            EXPECT_FALSE(choir_b.HasMember(orchestra[m].lParticipantKey)) << "in the orchestra and Choir B";
        EXPECT_GT(orchestra.GetSize(), 0);
        EXPECT_GT(choir_b.GetSize(), 0);
        ExpectTheBuildsRulesKept(*p_rostered, true, b_built_before);
    }
}

// The 60-group event as generated: its locks stand beside about as many
// placements without a lock, as after a build stopped while filling.
// Rostered as it is and with its unlocked placements cleared: the same
// members, headless and in the dialog, none below the minimum.
TEST(RosterLockRules, UnlockedPlacementsCountForNothing)
{
    const ScriptedMessageBox boxes;
    sampleevents::ResetKeyCounters();
    std::unique_ptr<EventDoc> p_doc = Generate(60, 200, 5);
    const int n_locked = CountPlacements(*p_doc, true);
    ASSERT_EQ(n_locked, 205);
    ASSERT_EQ(CountPlacements(*p_doc, false), 396);
    const std::vector<std::uint8_t> v_with = p_doc->WriteEventFile();
    p_doc->RebuildTimetable();
    ASSERT_EQ(CountPlacements(*p_doc, false), n_locked);
    const std::vector<std::uint8_t> v_without = p_doc->WriteEventFile();

    std::string s_without;
    int n_members = 0;
    {
        EventDoc doc;
        doc.ReadEventFile(v_without);
        const benchroster::RosterResult result = benchroster::RunRosterCommand(doc);
        s_without = result.sHash;
        n_members = result.nToMinimum;
        EXPECT_EQ(result.nBelowMinimum, 0u);
    }
    {
        EventDoc doc;
        doc.ReadEventFile(v_with);
        const benchroster::RosterResult result = benchroster::RunRosterCommand(doc);
        EXPECT_EQ(result.sHash, s_without) << "headless";
        EXPECT_EQ(static_cast<int>(result.nToMinimum), n_members);
        EXPECT_EQ(result.nBelowMinimum, 0u);
        EXPECT_EQ(CountPlacements(doc, false), n_locked) << "the run changed members: only the locks stay";
    }
    {
        EventDoc doc;
        doc.ReadEventFile(v_with);
        RosterInTheDialog(doc);
        EXPECT_EQ(benchroster::MembershipHash(doc), s_without) << "in the dialog";
    }
}
