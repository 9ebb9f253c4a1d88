// Rostering a rostered event changes nothing: the maximum pass counts a
// style done once it is placed and never tries it again, so a move that
// cost another participant a placement would leave it short of what the
// next roster then finds. Generated events of one venue and three slots a
// day over five days, half their few placements locked, built with the
// fill and without travel time: many members crowd into few groups and the
// search moves members to make room. Rostered headless (as evetool runs
// it) and in the dialog, then rostered again: the same memberships, and
// nothing changed.
#include "roster/tests/PresenterHarness.h"

#include "framework/MessageBox.h"
#include "generators/HeadlessBuild.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "generators/SampleEvents.h"
#include "model/EventDoc.h"
#include "model/ShellPorts.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using namespace rostertest;

namespace {

// The event as "evetool generate OUT --groups=396 --participants=1584
// --locks=50 --days=5 --venues=1 --slots=3 --min-members=2
// --max-members=9 --seed=N" makes it, built as "evetool build --fill=1
// --travel=0" builds it (the build ends at the minimum report, long before
// any time limit).
std::vector<std::uint8_t> CrowdedEventBuilt(std::uint32_t u_seed)
{
    sampleevents::ResetKeyCounters();
    benchevent::RosterOptions options;
    options.Event.nGroups = 396;
    options.Event.nParticipants = 1584;
    options.Event.uSeed = u_seed;
    options.Event.nLockPercent = 50;
    options.Event.nDays = 5;
    options.Event.nVenues = 1;
    options.Event.nSlotsPerDay = 3;
    options.Event.nMinMembers = 2;
    options.Event.nMaxMembers = 9;
    std::unique_ptr<EventDoc> p_doc = benchevent::GenerateRosterEvent(options);
    benchbuild::BuildScript script;
    script.bFill = true;
    script.bAllowTravel = false;
    const benchbuild::BuildFigures built = benchbuild::RunBuild(*p_doc, script);
    EXPECT_FALSE(built.bTimeLimitHit);
    return p_doc->WriteEventFile();
}

} // namespace

// Seed 141 rostered 1,351 participants to their maximum and a second roster
// 1,355, moving eight memberships between three groups; seeds 110 and 121
// did the same with other counts.
TEST(RosterAgain, ARosteredEventRostersToTheSameMemberships)
{
    const ScriptedMessageBox boxes;
    const ScriptedViews views;
    for (const std::uint32_t u_seed : {141u, 110u, 121u}) {
        SCOPED_TRACE("seed " + std::to_string(u_seed));
        const std::vector<std::uint8_t> v_built = CrowdedEventBuilt(u_seed);

        EventDoc first;
        first.ReadEventFile(v_built);
        const benchroster::RosterResult once = benchroster::RunRosterCommand(first);
        ASSERT_TRUE(once.bModified);
        ASSERT_TRUE(once.bRanMaximum) << "every participant reached its minimum";
        const std::vector<std::uint8_t> v_rostered = first.WriteEventFile();

        EventDoc again;
        again.ReadEventFile(v_rostered);
        const benchroster::RosterResult twice = benchroster::RunRosterCommand(again);
        EXPECT_EQ(twice.sHash, once.sHash) << "headless";
        EXPECT_FALSE(twice.bModified);
        EXPECT_EQ(twice.nToMaximum, once.nToMaximum);

        EventDoc window;
        window.ReadEventFile(v_built);
        RosterInTheDialog(window);
        EXPECT_EQ(benchroster::MembershipHash(window), once.sHash) << "the dialog rosters as the tool does";
        EventDoc window_again;
        window_again.ReadEventFile(window.WriteEventFile());
        RosterInTheDialog(window_again);
        EXPECT_EQ(benchroster::MembershipHash(window_again), once.sHash) << "in the dialog";
        EXPECT_FALSE(window_again.IsModified());
    }
}
