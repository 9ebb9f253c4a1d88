// The verification of placed timeslots with its texts, shown as a warning
// or inside the build's internal error; and the timetable's re-fit after
// edits in the day grid.
#include "engine/Generator.h"
#include "engine/SelCounters.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "testsupport/EventBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using testevent::EventBuilder;

namespace {

// Builds a range limit from u_min to u_max; the tests below use it with a minimum of 0, so u_max
// is the only bound that can fail.
SchedLim Range(UINT u_min, UINT u_max) { return SchedLim(SchedLim::e_range, 0, u_min, u_max); }

// Turns venue limits on for the entity and adds a limit capping how often it may be placed in the
// venue with key l_venueKey, e.g. at most once in Hall.
void AddVenueLimit(SchedEntity& entity, LONG l_venueKey, UINT u_max)
{
    entity.SetUseVenueLimits(TRUE);
    VenueLimit limit(l_venueKey);
    limit.Limit = Range(0, u_max);
    entity.GetVenueLimits().InsertSorted(limit);
}

// Mon and Tue, 09:00 to 12:00 in hour slots, in Hall (style Jazz, a
// piano), Barn (no style) and Loft (style Folk). Each failure has groups of
// its own; the travel time is 5 minutes.
struct Festival {
    Festival()
    {
        event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
        event.Style("Jazz").Style("Folk").Facility("Piano").Facility("Harp");
        event.Venue("Hall", {"Jazz"}, {"Piano"}).Venue("Barn").Venue("Loft", {"Folk"});
        const LONG l_hall = event.VenueKey("Hall");
        // Ann, Bob and Cy each carry one limit of their own: one placement a day, one in Hall, and
        // one over the whole event. Each is a member of two groups further down, so placing both
        // groups trips that limit.
        event.Participant("Ann Lee", [](Participant& p) { p.SetDayLimits(Range(0, 1)); });
        event.Participant("Bob Ray", [l_hall](Participant& p) { AddVenueLimit(p, l_hall, 1); });
        event.Participant("Cy Fox", [](Participant& p) { p.SetEventLimits(Range(0, 1)); });
        event.Participant("Di Moe").Participant("Ed Poe").Participant("Fay Orr");

        // Sound's Jazz style matches Hall. Its member Di Moe is what the counting test checks
        // after Sound passes.
        event.Group("Sound").GroupStyles("Sound", {"Jazz"}).Member("Sound", "Di Moe");
        // Choir is unavailable only on day 0 at 09:00, so it fails on Mon at 09:00 but passes on
        // Tue (see the re-fit tests).
        event.Group("Choir").GroupStyles("Choir", {"Jazz"}).GroupUnavailable("Choir", 0, "09:00-10:00");
        event.Group("DayMax", [](Group& g) { g.SetDayLimits(Range(0, 1)); }).GroupStyles("DayMax", {"Jazz"});
        event.Group("EventMax", [](Group& g) { g.SetEventLimits(Range(0, 1)); }).GroupStyles("EventMax", {"Jazz"});
        // VenueMax has an event maximum of 1 and a Hall maximum of 1. Because venue limits are on,
        // the event maximum is not enforced: the sound test places it twice in Barn. Only a second
        // placement in Hall fails.
        event.Group("VenueMax", [l_hall](Group& g) {
            g.SetEventLimits(Range(0, 1));
            AddVenueLimit(g, l_hall, 1);
        });
        event.GroupStyles("VenueMax", {"Jazz"});
        event.Group("AnnA").Member("AnnA", "Ann Lee").Group("AnnB").Member("AnnB", "Ann Lee");
        event.Group("BobA").GroupStyles("BobA", {"Jazz"}).Member("BobA", "Bob Ray");
        event.Group("BobB").GroupStyles("BobB", {"Jazz"}).Member("BobB", "Bob Ray");
        event.Group("CyA").Member("CyA", "Cy Fox").Group("CyB").Member("CyB", "Cy Fox");
        // Both fail in Hall, whose only style is Jazz. NoStyle has no style at all, and Folky's
        // Folk does not match; Folky does fit Loft.
        event.Group("NoStyle").Group("Folky").GroupStyles("Folky", {"Folk"});
        // Hall has a piano but no harp, so the check reports Harp as the missing facility.
        event.Group("Harpist").GroupStyles("Harpist", {"Jazz"}).GroupFacilities("Harpist", {"Piano", "Harp"});
        event.Group("Haunted");
        // A member key that no participant has, which makes the verification report "Can't find
        // participant key 99999".
        event.GetGroup("Haunted").GetMembers().SetMember(99999, "", FALSE);
        // Ed's and Fay's groups are placed either at the same time or in adjacent hour slots in
        // different venues. A slot that ends at 10:00 leaves no room for 5 minutes of travel
        // before a slot that starts at 10:00.
        event.Group("EdA").Member("EdA", "Ed Poe").Group("EdB").GroupStyles("EdB", {"Jazz"}).Member("EdB", "Ed Poe");
        event.Group("FayA").Member("FayA", "Fay Orr").Group("FayB").GroupStyles("FayB", {"Jazz"}).Member("FayB", "Fay Orr");
        // Gus has no members. Its day and event maxima of 2 let a second placement pass the
        // counts, so only the overlap and travel checks can fail it.
        event.Group("Gus", [](Group& g) {
            g.SetDayLimits(Range(0, 2));
            g.SetEventLimits(Range(0, 2));
        });
        event.GroupStyles("Gus", {"Jazz"});
        event.Timetable();
    }

    EventBuilder event;
};

struct Cell {
    int iDay;
    const char* pVenue;
    const char* pStart;
    const char* pGroup; // null: a group key no group has
    // Set on a cell to show how a locked group that isn't available is reported.
    bool bLocked = false;
};

// Places the cells one after another, verifying each as it is placed, with
// one set of counters. Returns how many passed; the verification stops at
// the first failure.
int VerifyCells(Festival& ev, const std::vector<Cell>& v_cells, BOOL b_user_check, BOOL b_count_participants = TRUE)
{
    EventDoc& doc = ev.event.Doc();
    // One set of counters serves every cell, so earlier placements count towards the limits of
    // later ones. With b_count_participants FALSE, participant limits go unchecked.
    SelCounters counters(&doc, doc.GetTimetable(), b_count_participants);
    // b_user_check picks how a failure is shown: as a plain warning, or wrapped in the build's
    // internal error.
    const Generator generator(b_user_check);
    int n_passed = 0;
    for (const Cell& cell : v_cells) {
        Timeslot& slot = ev.event.Slot(cell.iDay, cell.pVenue, cell.pStart);
        // A null group name becomes key 4242, which no group has.
        slot.SetGroup(cell.pGroup ? ev.event.GroupKey(cell.pGroup) : 4242);
        slot.SetLocked(cell.bLocked);
        const int i_venue = ev.event.VenueIndex(cell.pVenue);
        const Day& day = doc.GetTimetable()->GetDay(cell.iDay);
        // The index of the timeslot within the venue's list on that day, found by its start time.
        const int i_slot = day.GetVenueSlots(i_venue).FindFirst(EventBuilder::At(cell.pStart), TRUE);
        // A failing verification shows its message box and returns false. A passing one counts the
        // slot into the shared counters.
        if (!generator.VerifySlot(&doc, cell.iDay, day, i_venue, i_slot, counters))
            break;
        ++n_passed;
    }
    return n_passed;
}

TEST(VerifySlot, EachFailureWithItsText)
{
    struct Case {
        std::vector<Cell> vCells; // every cell but the last passes
        const char* pText;
    };
    const Case a_cases[] = {
        {{{0, "Barn", "09:00", nullptr}}, "Cannot find group key 4242"},
        {{{0, "Hall", "09:00", "Choir"}},
         "Group 'Choir' has been selected into a timeslot when it isn't available.\n"
         "The timeslot starts at 09:00am in day 'Mon'."},
        {{{0, "Hall", "09:00", "VenueMax"}, {1, "Hall", "09:00", "VenueMax"}},
         "Group 'VenueMax' has been selected too many times in venue 'Hall'.  Its maximum scheduling limit is 1."},
        {{{0, "Hall", "09:00", "DayMax"}, {0, "Hall", "10:00", "DayMax"}},
         "Group 'DayMax' has been selected too many times on day 'Mon'.  Its maximum scheduling limit is 1."},
        {{{0, "Hall", "09:00", "EventMax"}, {1, "Hall", "10:00", "EventMax"}},
         "Group 'EventMax' has been selected too many times over the whole event.  Its maximum scheduling limit is 1."},
        {{{0, "Barn", "09:00", "AnnA"}, {0, "Barn", "10:00", "AnnB"}},
         "Participant 'Ann Lee' has been selected too many times on day 'Mon'.  Its maximum scheduling limit is 1."},
        {{{0, "Hall", "09:00", "BobA"}, {1, "Hall", "10:00", "BobB"}},
         "Participant 'Bob Ray' has been selected too many times in the venue 'Hall'. "
         "Its maximum scheduling limit is 1."},
        {{{0, "Barn", "09:00", "CyA"}, {1, "Barn", "10:00", "CyB"}},
         "Participant 'Cy Fox' has been selected too many times over the whole event.  "
         "Its maximum scheduling limit is 1."},
        {{{0, "Hall", "09:00", "NoStyle"}}, "Group 'NoStyle': has no styles but has been placed in venue 'Hall'"},
        {{{0, "Hall", "09:00", "Folky"}}, "Group 'Folky': has no style that matches the styles in venue 'Hall'"},
        {{{0, "Hall", "09:00", "Harpist"}}, "Group 'Harpist': required facility 'Harp' not found in venue 'Hall'"},
        {{{0, "Barn", "09:00", "Haunted"}}, "Can't find participant key 99999"},
        {{{0, "Barn", "09:00", "EdA"}, {0, "Hall", "09:00", "EdB"}},
         "Participant 'Ed Poe' appears more than once\nduring the time 09:00am to 10:00am in day 'Mon'"},
        {{{0, "Barn", "09:00", "FayA"}, {0, "Hall", "10:00", "FayB"}},
         "Participant 'Fay Orr' in group 'FayB'\nhas insufficent travel time to timeslot 10:00am in day 'Mon' "
         "(was in group 'FayA' in timeslot ending at 10:00am)."},
        // A group without members travels too: there is no participant to
        // name.
        {{{0, "Barn", "09:00", "Gus"}, {0, "Hall", "10:00", "Gus"}},
         "Group 'Gus'\nhas insufficent travel time to timeslot 10:00am in day 'Mon' "
         "(was in group 'Gus' in timeslot ending at 10:00am)."},
        // Nor is a group without members in two venues at once.
        {{{0, "Barn", "09:00", "Gus"}, {0, "Hall", "09:00", "Gus"}},
         "Group 'Gus' appears more than once\nduring the time 09:00am to 10:00am in day 'Mon'"},
    };
    // Every case runs in both modes, so the same text is checked as a warning and inside the
    // internal error.
    for (const BOOL b_user_check : {FALSE, TRUE}) {
        for (const Case& c : a_cases) {
            // A fresh festival for each case, so placements and counts from one case never reach
            // the next.
            Festival ev;
            ScriptedMessageBox boxes;
            // Verification stops at the first failure, so with two cells one passes and with one
            // cell none does.
            EXPECT_EQ(VerifyCells(ev, c.vCells, b_user_check), static_cast<int>(c.vCells.size()) - 1) << c.pText;
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.pText;
            const ScriptedMessageBox::Shown& box = boxes.Boxes()[0];
            // With user checking, the text is shown alone with an exclamation icon. Without it,
            // the text is framed as internal error 10008 with a stop icon.
            if (b_user_check) {
                EXPECT_EQ(box.sText, c.pText);
                EXPECT_EQ(box.uStyle, MB_OK | MB_ICONEXCLAMATION) << c.pText;
            } else {
                EXPECT_EQ(box.sText, std::string("Error code 10008.\nAn internal error has occurred while building the "
                                                 "timetable.\n\n")
                              + c.pText + "\n\nContact your Support facility for this Product.");
                EXPECT_EQ(box.uStyle, MB_OK | MB_ICONSTOP) << c.pText;
            }
        }
    }
}

TEST(VerifySlot, ALockedGroupThatIsNotAvailableIsAlwaysAWarning)
{
    for (const BOOL b_user_check : {FALSE, TRUE}) {
        Festival ev;
        ScriptedMessageBox boxes;
        // Whatever b_user_check is, a locked unavailable group gets its own locked-group text with
        // an exclamation icon, never the internal error.
        EXPECT_EQ(VerifyCells(ev, {{0, "Hall", "09:00", "Choir", true}}, b_user_check), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].sText,
                  "You have locked group 'Choir' into timeslot 09:00am in day 'Mon'\n"
                  "but the group is not available at that time.");
        EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONEXCLAMATION);
    }
}

TEST(VerifySlot, SoundPlacementsPassAndAreCounted)
{
    Festival ev;
    ScriptedMessageBox boxes;
    // Groups with venue limits are not held to their event maximum; the
    // same venue needs no travel time; an empty timeslot passes.
    const std::vector<Cell> v_cells = {
        {0, "Barn", "09:00", "VenueMax"}, {1, "Barn", "09:00", "VenueMax"}, {0, "Hall", "09:00", "Sound"},
        {0, "Hall", "10:00", "EdB"},      {0, "Hall", "11:00", "FayB"},     {0, "Loft", "11:00", "Folky"},
    };
    // All six cells pass without a box: VenueMax twice in Barn, groups with matching styles in
    // Hall, Folky in Loft, and Ed and Fay placed in the same venue in back-to-back slots.
    EXPECT_EQ(VerifyCells(ev, v_cells, TRUE), static_cast<int>(v_cells.size()));
    EXPECT_TRUE(boxes.Boxes().empty());

    EventDoc& doc = ev.event.Doc();
    // A second, independent set of counters, so the totals checked below come only from the two
    // verifications that follow.
    SelCounters counters(&doc, doc.GetTimetable(), TRUE);
    const Generator generator;
    // Venue 0 is Hall, the first venue declared, and slot 2 is its 11:00 slot. On Tue it is empty,
    // and an empty timeslot passes.
    EXPECT_TRUE(generator.VerifySlot(&doc, 1, doc.GetTimetable()->GetDay(1), 0, 2, counters));
    EXPECT_TRUE(generator.VerifySlot(&doc, 0, doc.GetTimetable()->GetDay(0), 0, 0, counters));
    // After verifying Hall at 09:00 on Mon, Sound and its member Di Moe each have a total of 1.
    EXPECT_EQ(counters.GetTotal(doc.GetGroups().FindByKey(ev.event.GroupKey("Sound"))), 1u);
    EXPECT_EQ(counters.GetPartCount(doc.GetParticipants().FindByKey(ev.event.ParticipantKey("Di Moe"))).GetTotal(), 1u);
}

TEST(VerifySlot, WithoutParticipantCountsTheirLimitsAreNotChecked)
{
    Festival ev;
    ScriptedMessageBox boxes;
    // With participant counting off, Ann's one-a-day limit is never checked, so both of her groups
    // pass on Mon.
    EXPECT_EQ(VerifyCells(ev, {{0, "Barn", "09:00", "AnnA"}, {0, "Barn", "10:00", "AnnB"}}, TRUE, FALSE), 2);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// ---- the re-fit after edits in the day grid ----

TEST(TimetableAdjust, LockedOnlyOnATimetableWithoutLocksPasses)
{
    Festival ev;
    ScriptedMessageBox boxes;
    ev.event.Place(0, "Barn", "09:00", "EdA").Place(0, "Hall", "09:00", "EdB").Place(0, "Hall", "10:00", "Choir");
    // With TRUE only locked timeslots are looked at. There are none here, so the result is 1 and
    // the clash of Ed's groups stays in place.
    EXPECT_EQ(ev.event.Doc().GetTimetable()->AdjustForChanges(&ev.event.Doc(), TRUE), 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(ev.event.Slot(0, "Barn", "09:00").GetGroup(), ev.event.GroupKey("EdA")) << "nothing repaired";
}

TEST(TimetableAdjust, EveryTimeslotIsRepairedAndVerified)
{
    Festival ev;
    ScriptedMessageBox boxes;
    Timetable& timetable = *ev.event.Doc().GetTimetable();
    // The clash of Ed's groups is repaired (the unlocked one goes); the
    // unavailable locked Choir fails, and the rest is still checked.
    ev.event.Place(0, "Barn", "09:00", "EdA").Place(0, "Hall", "09:00", "EdB", true);
    ev.event.Place(1, "Hall", "09:00", "Choir", true).Place(1, "Hall", "10:00", "NoStyle");
    // FALSE re-fits every timeslot. The result is 0 because NoStyle fails, yet the clash is still
    // repaired and Choir still checked.
    EXPECT_EQ(timetable.AdjustForChanges(&ev.event.Doc(), FALSE), 0);
    // The unlocked EdA is removed, leaving the timeslot empty with group key -1.
    EXPECT_EQ(ev.event.Slot(0, "Barn", "09:00").GetGroup(), -1);
    EXPECT_EQ(ev.event.Slot(0, "Hall", "09:00").GetGroup(), ev.event.GroupKey("EdB"));
    ASSERT_EQ(boxes.Boxes().size(), 1u) << "Choir is available on Tue; only NoStyle fails";
    EXPECT_EQ(boxes.Boxes()[0].sText, "Group 'NoStyle': has no styles but has been placed in venue 'Hall'");

    boxes.Clear();
    // Only Mon's locked EdB and Tue's locked Choir are verified now. Both pass, so NoStyle's
    // failure no longer counts.
    EXPECT_EQ(timetable.AdjustForChanges(&ev.event.Doc(), TRUE), 1) << "only the locked timeslots";
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(TimetableAdjust, OneChangedTimeslot)
{
    Festival ev;
    ScriptedMessageBox boxes;
    Timetable& timetable = *ev.event.Doc().GetTimetable();
    ev.event.Place(0, "Barn", "09:00", "EdA", true).Place(0, "Hall", "09:00", "EdB");
    // Only the Hall timeslot at 09:00 on Mon is re-fitted. It clashes with the locked EdA in Barn,
    // so it is the one emptied.
    EXPECT_EQ(timetable.AdjustForSlotChange(&ev.event.Doc(), 0, ev.event.VenueIndex("Hall"), 0), 1)
        << "the changed timeslot gives way to the lock";
    EXPECT_EQ(ev.event.Slot(0, "Hall", "09:00").GetGroup(), -1);

    ev.event.Place(0, "Hall", "09:00", "Choir", true);
    // A locked group that isn't available cannot give way, so the re-fit fails with the
    // locked-group warning.
    EXPECT_EQ(timetable.AdjustForSlotChange(&ev.event.Doc(), 0, ev.event.VenueIndex("Hall"), 0), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].sText.find("You have locked group 'Choir'"), std::string::npos);

    // Emptied by hand, the timeslot holds no group to check, and the re-fit passes.
    ev.event.Slot(0, "Hall", "09:00").SetGroup(-1);
    EXPECT_EQ(timetable.AdjustForSlotChange(&ev.event.Doc(), 0, ev.event.VenueIndex("Hall"), 0), 1)
        << "an emptied timeslot";
}

} // namespace
