// The rostering moves: a membership counted in every locked placement of
// its group, undone exactly by a rollback, kept or dropped with the
// transaction around it; moves of the wrong kind break the contract.
#include "roster/RosterEngine.h"
#include "roster/RosterMove.h"
#include "roster/tests/RosterBed.h"
#include "zelkit/base/ZelErrorReport.h"

#include <gtest/gtest.h>

using namespace rostertest;

namespace {

class RosterMoveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SmallEvent(event);
        event.Participant("Ann Lee").Participant("Bob Ray")
            .Member("Band", "Bob Ray", "drums");
        // Band is locked twice: Tuesday in the hall and Monday in the barn.
        event.Timetable();
        // A second locked Band placement on day 0 makes one membership count on both days, so each
        // test can check day and event totals separately.
        PlaceSmallEvent(event).Place(0, "Barn", "10:00", "Band", true);
        event.GetParticipant("Ann Lee").SetUsualRoleKey(event.Doc().AddParticipantRole("alto"));
        engine = std::make_unique<RosterEngine>(&event.Doc());
        engine->Prepare(TRUE, &bModified, nullptr, nullptr, nullptr, nullptr);
        // The counters tally the timetable once here; after that only the moves keep them current,
        // and the tests compare them with totals worked by hand.
        counters = std::make_unique<SelCounters>(&event.Doc(), event.Doc().GetTimetable(), TRUE);
        counters->CountTimetable();
        // Positions are looked up only after every participant and group exists, because the moves
        // take list indexes, not keys.
        iAnn = event.Doc().GetParticipants().FindByKey(event.ParticipantKey("Ann Lee"));
        iBob = event.Doc().GetParticipants().FindByKey(event.ParticipantKey("Bob Ray"));
        iBand = event.Doc().GetGroups().FindByKey(event.GroupKey("Band"));
        iTrio = event.Doc().GetGroups().FindByKey(event.GroupKey("Trio"));
    }

    // Day 0 total, day 1 total, event total of the participant.
    std::vector<UINT> Counts(int i_part) const
    {
        const PartCount& counts = counters->GetPartCount(i_part);
        return {counts.GetDayCount(0), counts.GetDayCount(1), counts.GetTotal()};
    }

    testevent::EventBuilder event;
    std::atomic<bool> bModified{false};
    std::unique_ptr<RosterEngine> engine;
    std::unique_ptr<SelCounters> counters;
    int iAnn = -1;
    int iBob = -1;
    int iBand = -1;
    int iTrio = -1;
};

TEST_F(RosterMoveTest, PutInAndTakeOutCountInEveryLockedPlacement)
{
    // Bob has day 0 = 1 (barn, locked), day 1 = 2 (hall, locked, and one unlocked placement),
    // total 3.
    EXPECT_EQ(Counts(iBob), (std::vector<UINT>{1, 2, 3})) << "the unlocked placement counts too";
    RosterMove& mover = *engine->GetMover();
    // PutIn appends Ann after Bob with the rostered mark, shown as "+".
    mover.PutIn(iAnn, iBand, counters.get());
    EXPECT_EQ(Memberships(event.Doc()), std::vector<std::string>{"Band: Bob Ray, Ann Lee+"});
    EXPECT_EQ(event.GetGroup("Band").GetMembers()[1].sRole, "alto") << "in the role she usually has";
    EXPECT_EQ(Counts(iAnn), (std::vector<UINT>{1, 1, 2})) << "one per locked placement";
    // TakeOut removes one count per locked placement: {1,2,3} becomes {0,1,1}, and the unlocked
    // placement is still counted.
    mover.TakeOut(iBob, iBand, counters.get());
    EXPECT_EQ(Memberships(event.Doc()), std::vector<std::string>{"Band: Ann Lee+"});
    EXPECT_EQ(Counts(iBob), (std::vector<UINT>{0, 1, 1}));
}

TEST_F(RosterMoveTest, RollbackOfTakeOutThenPutInRestoresMembershipAndCounts)
{
    RosterMove& mover = *engine->GetMover();
    {
        // Ann's Band membership is committed first, so the rollback below must return to a state
        // that already contains her.
        RosterTransaction setup(&mover, counters.get());
        mover.RecordPutIn(iAnn, iBand, counters.get());
        setup.Commit();
    }
    const std::vector<UINT> v_before = Counts(iAnn);
    {
        RosterTransaction trans(&mover, counters.get());
        mover.RecordTakeOut(iAnn, iBand, counters.get());
        mover.RecordPutIn(iAnn, iTrio, counters.get());
        EXPECT_EQ(Memberships(event.Doc()), (std::vector<std::string>{"Trio: Ann Lee+", "Band: Bob Ray"}));
        // Rollback reverses both recorded moves: Ann leaves the Trio and returns to the Band
        // behind Bob, and her counts go back to v_before.
        trans.Rollback();
    }
    EXPECT_EQ(Memberships(event.Doc()), std::vector<std::string>{"Band: Bob Ray, Ann Lee+"});
    EXPECT_EQ(Counts(iAnn), v_before);

    // Bob, first in the list and a member the user entered, goes back where
    // he stood, his entry as it was.
    {
        RosterTransaction trans(&mover, counters.get());
        // Bob is the first entry and was never rostered, so the rollback must restore his
        // position, his unrostered state and his role.
        mover.RecordTakeOut(iBob, iBand, counters.get());
        mover.RecordPutIn(iBob, iTrio, counters.get());
        EXPECT_EQ(Memberships(event.Doc()), (std::vector<std::string>{"Trio: Bob Ray+", "Band: Ann Lee+"}));
        trans.Rollback();
    }
    EXPECT_EQ(Memberships(event.Doc()), std::vector<std::string>{"Band: Bob Ray, Ann Lee+"});
    EXPECT_EQ(event.GetGroup("Band").GetMembers()[0].sRole, "drums");
}

TEST_F(RosterMoveTest, InnerCommitIsUndoneByTheOuterRollback)
{
    RosterMove& mover = *engine->GetMover();
    {
        RosterTransaction outer(&mover, counters.get());
        {
            RosterTransaction inner(&mover, counters.get());
            // Nested inside the outer transaction, the inner one gets id 1.
            EXPECT_EQ(inner.GetId(), 1);
            mover.RecordPutIn(iAnn, iTrio, counters.get());
            // The inner commit hands its move to the outer transaction, so the outer Rollback
            // below still removes Ann from the Trio.
            inner.Commit();
        }
        EXPECT_EQ(Memberships(event.Doc()).front(), "Trio: Ann Lee+");
        outer.Rollback();
    }
    EXPECT_EQ(Memberships(event.Doc()), std::vector<std::string>{"Band: Bob Ray"});
    EXPECT_EQ(Counts(iAnn), (std::vector<UINT>{0, 0, 0}));
    // Once both transactions have ended, nothing is left on the mover's stack.
    EXPECT_EQ(mover.GetStackSize(), 0);
}

TEST_F(RosterMoveTest, MovesOfTheWrongKindBreakTheContract)
{
    // Assertion reports are recorded here, so each broken check can be read back after it throws
    // ZelAssertException.
    ZelRecordingErrorReports reports;
    RosterMove& mover = *engine->GetMover();
    // Putting in an existing member fails one index check and taking out a non-member fails the
    // other, and neither call changes the memberships or the counts.
    EXPECT_THROW(mover.PutIn(iBob, iBand, counters.get()), ZelAssertException);
    EXPECT_THROW(mover.TakeOut(iAnn, iBand, counters.get()), ZelAssertException);
    ASSERT_EQ(reports.Reports().size(), 2u);
    EXPECT_NE(reports.Reports()[0].sReport.find("Error: i_index < 0"), std::string::npos);
    EXPECT_NE(reports.Reports()[1].sReport.find("Error: i_index >= 0"), std::string::npos);
    EXPECT_EQ(Memberships(event.Doc()), std::vector<std::string>{"Band: Bob Ray"});
    EXPECT_EQ(Counts(iBob), (std::vector<UINT>{1, 2, 3}));
}

} // namespace
