// What a build asks and reports around its search: the options dialog's
// model, the lock messages in their order, the rows of the minimum report
// and the state its dialog opens in, the rotation report's rows, the groups
// never placed, and the search depths of the event pass.
#include "BuildBed.h"

#include <gtest/gtest.h>

#include <functional>

using buildtest::Bed;
using buildtest::Exact;
using buildtest::Range;

namespace {

// Makes a venue limit for one venue key that carries the given range, ready for InsertSorted into
// a group's or a participant's venue limits.
VenueLimit Limit(LONG l_venue_key, SchedLim limit)
{
    VenueLimit venue_limit(l_venue_key);
    venue_limit.Limit = limit;
    return venue_limit;
}

// ---- the options ----

TEST(BuildOptions, TravelMinutesFromOneTo1440AreTakenAndOthersRefusedWithTheReason)
{
    // The text typed, whether it is taken, the minutes stored when it is, and the one box shown
    // when it is not.
    struct Case {
        const char* pText;
        bool bTaken;
        UINT uMinutes;
        const char* pError;
    };
    // Both ends of 1 to 1440 are taken, and so is " 1440 " with spaces around it. 0, 1441 and a
    // number too long for any integer get the range message. Empty text, a sign or trailing
    // letters get the positive-integer message instead.
    const Case a_cases[] = {
        {"1", true, 1, ""},
        {" 1440 ", true, 1440, ""},
        {"45", true, 45, ""},
        {"0", false, 0, "Please enter an integer between 1 and 1440."},
        {"1441", false, 0, "Please enter an integer between 1 and 1440."},
        {"99999999999999999999", false, 0, "Please enter an integer between 1 and 1440."},
        {"", false, 0, "Please enter a positive integer."},
        {"-5", false, 0, "Please enter a positive integer."},
        {"12a", false, 0, "Please enter a positive integer."},
    };
    for (const Case& c : a_cases) {
        ScriptedMessageBox boxes;
        BuildOptionsModel model;
        // A value that no case enters, so that a refused entry can be seen to leave the stored
        // minutes as they were.
        model.uTravelMinutes = 7;
        // ValidateMinutes answers a BOOL, so it is compared with FALSE rather than with TRUE.
        EXPECT_EQ(model.ValidateMinutes(c.pText) != FALSE, c.bTaken) << c.pText;
        if (c.bTaken) {
            EXPECT_EQ(model.uTravelMinutes, c.uMinutes) << c.pText;
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            EXPECT_EQ(model.uTravelMinutes, 7U) << c.pText;
            // A refusal shows exactly one box, and its text is the reason the case expects.
            ASSERT_EQ(boxes.Boxes().size(), 1U) << c.pText;
            EXPECT_EQ(boxes.Boxes()[0].sText, c.pError);
        }
    }
}

TEST(BuildOptions, TickingDoNotShowAgainSaysWhereTheDialogComesBack)
{
    // The box recorder is made first so that it catches the note shown when the tick is set.
    ScriptedMessageBox boxes;
    Preferences prefs;
    prefs.SetAllowTravel(FALSE);
    // The model starts from the preferences, where travel is off, so the minutes field starts
    // disabled and follows bAllowTravel from then on.
    BuildOptionsModel model(prefs);
    EXPECT_FALSE(model.IsMinutesEnabled());
    model.bAllowTravel = TRUE;
    EXPECT_TRUE(model.IsMinutesEnabled());
    // Clearing the tick shows nothing. Only setting it tells where the dialog can be brought back.
    model.OnDontShowClicked(FALSE);
    EXPECT_TRUE(boxes.Boxes().empty());
    model.OnDontShowClicked(TRUE);
    ASSERT_EQ(boxes.Boxes().size(), 1U);
    EXPECT_EQ(boxes.Boxes()[0].sText, "You can choose to display this dialog again through an option in Event|Preferences.");
    // Store writes the model's choices back: the tick becomes the skip flag, and the travel
    // switched on at 546 overrides the FALSE set at 543.
    model.Store(prefs);
    EXPECT_TRUE(prefs.GetSkipBuildOptions());
    EXPECT_TRUE(prefs.GetAllowTravel());
}

// ---- the lock messages ----

TEST(BuildLockLimits, ALockOverAMaximumIsNamedInTheOrderTheLimitsAreChecked)
{
    // A name for the trace, the setup of the event, and the one message the build is expected to
    // show.
    struct Case {
        const char* pName;
        std::function<void(Bed&)> fMake;
        const char* pMessage;
    };
    // Mon and Tue with two timeslots in Hall and Barn; Ann Lee sings in
    // Gee and Ole.
    const auto base = [](Bed& bed) {
        // Two days with two timeslots each in two venues. Every case starts from this and adds its
        // own limits and locks.
        bed.event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
    };
    // Each case locks more than one maximum allows. The message names only the first limit found
    // over: the group's venue limit before its day limit, the later day before the earlier, and a
    // member's limits where the group has none.
    const Case a_cases[] = {
        {"venue maximum before the day's",
         [&](Bed& bed) {
             base(bed);
             const LONG l_hall = bed.event.VenueKey("Hall");
             bed.event.Group("Gee", [&](Group& g) {
                 g.SetUseVenueLimits(TRUE);
                 g.GetVenueLimits().InsertSorted(Limit(l_hall, Range(0, 1)));
                 g.SetDayLimits(Range(0, 1));
             });
             // Two Hall locks on Mon break both the venue maximum of 1 and the day maximum of 1,
             // yet only the venue is named.
             bed.event.Timetable().Place(0, "Hall", "09:00", "Gee", true).Place(0, "Hall", "10:00", "Gee", true);
         },
         "You have locked group 'Gee' into venue 'Hall'.  This lock exceeds the group's maximum scheduling limit for "
         "the venue (1)."},
        {"day maximum, last day first",
         [&](Bed& bed) {
             base(bed);
             bed.event.Group("Gee", [](Group& g) { g.SetDayLimits(Range(0, 1)); }).Timetable();
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(0, "Hall", "10:00", "Gee", true);
             // Mon and Tue each hold two locks against a day maximum of 1, and the message names
             // Tue.
             bed.event.Place(1, "Hall", "09:00", "Gee", true).Place(1, "Barn", "10:00", "Gee", true);
         },
         "You have locked group 'Gee' into day 'Tue'.  This lock exceeds the group's maximum scheduling limit for the "
         "day (1)."},
        {"event maximum, on the last day locked",
         [&](Bed& bed) {
             base(bed);
             bed.event.Group("Gee", [](Group& g) { g.SetEventLimits(Range(0, 1)); }).Timetable();
             // One lock a day keeps within any day, but the event total of 2 exceeds 1. It is
             // named on Tue, the day of the later lock.
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(1, "Barn", "10:00", "Gee", true);
         },
         "You have locked group 'Gee' into day 'Tue'.  This lock exceeds the group's maximum scheduling limit for the "
         "Event (1)."},
        {"a member's day maximum",
         [&](Bed& bed) {
             base(bed);
             bed.event.Participant("Ann Lee", [](Participant& p) { p.SetDayLimits(Range(0, 1)); });
             bed.event.Group("Gee").Group("Ole").Member("Gee", "Ann Lee").Member("Ole", "Ann Lee").Timetable();
             // Each group is locked once, but Ann Lee's Mon total is 2 against her 1. Gee is
             // named, although Ole holds the earlier slot.
             bed.event.Place(0, "Hall", "09:00", "Ole", true).Place(0, "Barn", "10:00", "Gee", true);
         },
         "You have locked group 'Gee' into day 'Mon'.  This lock exceeds the maximum scheduling limit of the "
         "participant 'Ann Lee' for the day (1)."},
        {"a member's event maximum, on a day the group is locked",
         [&](Bed& bed) {
             base(bed);
             bed.event.Participant("Ann Lee", [](Participant& p) { p.SetEventLimits(Range(0, 1)); });
             bed.event.Group("Gee").Group("Ole").Member("Gee", "Ann Lee").Member("Ole", "Ann Lee").Timetable();
             // Ann Lee's event total is 2 against 1, through Gee on Mon and Ole on Tue. The
             // message names Mon, the day Gee is locked.
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(1, "Barn", "10:00", "Ole", true);
         },
         "You have locked group 'Gee' into day 'Mon'.  This lock exceeds the maximum scheduling limit of the "
         "participant 'Ann Lee' for the Event (1)."},
        {"a member's venue maximum",
         [&](Bed& bed) {
             base(bed);
             const LONG l_barn = bed.event.VenueKey("Barn");
             bed.event.Participant("Ann Lee", [&](Participant& p) {
                 p.SetUseVenueLimits(TRUE);
                 p.GetVenueLimits().InsertSorted(Limit(l_barn, Range(0, 1)));
             });
             bed.event.Group("Gee").Group("Ole").Member("Gee", "Ann Lee").Member("Ole", "Ann Lee").Timetable();
             // Ann Lee is in Barn twice over two days against a Barn maximum of 1. Gee's Mon lock
             // is named although Ole's Barn lock is placed first.
             bed.event.Place(1, "Barn", "09:00", "Ole", true).Place(0, "Barn", "10:00", "Gee", true);
         },
         "You have locked group 'Gee' into day 'Mon'.  This lock exceeds the maximum scheduling limit of the "
         "participant 'Ann Lee' for the venue 'Barn' (1)."},
    };
    // The build must fail with that one message, and its last stage must be the count check, so it
    // stopped before any search.
    for (const Case& c : a_cases) {
        Bed bed;
        c.fMake(bed);
        EXPECT_EQ(bed.Build(), 0) << c.pName;
        EXPECT_EQ(bed.Messages(), std::vector<std::string>{c.pMessage}) << c.pName;
        EXPECT_EQ(bed.Stages().back(), "Checking counts...") << c.pName;
    }
}

TEST(BuildLockLimits, LocksThatCannotBeCompletedIntoARunStopTheBuild)
{
    // Gee must stay two timeslots at a time in Hall; its lock sits between
    // Ole's.
    Bed bed;
    bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Venue("Hall");
    // Gee is allocated exactly two timeslots at a time in Hall, so its 10:00 lock needs a free
    // neighbour on one side.
    bed.event.Group("Gee").Alloc("Gee", "Hall", 2, 2).Group("Ole").Timetable();
    bed.event.Place(0, "Hall", "09:00", "Ole", true).Place(0, "Hall", "10:00", "Gee", true);
    // With Ole locked at 09:00 and 11:00, neither neighbour of Gee's lock can take it, so no run
    // of two can be made.
    bed.event.Place(0, "Hall", "11:00", "Ole", true);
    EXPECT_EQ(bed.Build(), 0);
    EXPECT_EQ(bed.Messages(), std::vector<std::string>{"You have locked group 'Gee' into day 'Mon' venue 'Hall'.  This "
                                                       "lock prevents Rotavex from creating a valid timetable."});
    // The cells keep every lock, each marked with a star, so a refused build leaves the timetable
    // as it was.
    EXPECT_EQ(bed.Cells(), " Ole* Gee* Ole*");
}

// Locks that clash with each other: no search keeps them all, and the
// build refuses them at its lock check, naming both placements, as it
// refuses a lock that cannot stand, with or without the fill; the locks
// stay for the user to unlock, nothing else is placed, and neither the
// build nor a check after it reports an internal error. A gap of exactly
// the travel time is enough.
TEST(BuildLockLimits, LocksThatClashWithEachOtherStopTheBuildNamingBoth)
{
    struct Case {
        const char* pName;
        std::function<void(Bed&)> fMake;
        // When this is 0, travel is switched off altogether rather than set to zero minutes.
        UINT uTravel; // 0: no travel time
        const char* pMessage; // null: the build goes on
        const char* pCells;
    };
    // Mon with Hall and Barn; Ann Lee sings in Gee and Ole.
    const auto base = [](Bed& bed, std::initializer_list<std::string> a_hall,
                         std::initializer_list<std::string> a_barn) {
        // Each case gives Hall and Barn their own timeslots. Event maximums of 4 let Gee and Ole
        // hold every lock without tripping the count check first.
        bed.event.Days({"Mon"}).Venue("Hall").Venue("Barn");
        bed.event.VenueSlots(0, "Hall", a_hall).VenueSlots(0, "Barn", a_barn);
        bed.event.Participant("Ann Lee").Participant("Bo Chan");
        bed.event.Group("Gee", [](Group& g) { g.SetEventLimits(Range(0, 4)); });
        bed.event.Group("Ole", [](Group& g) { g.SetEventLimits(Range(0, 4)); });
        bed.event.Member("Gee", "Ann Lee").Member("Ole", "Ann Lee").Timetable();
    };
    const Case a_cases[] = {
        {"a participant in two groups locked at one time",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00", "10:00-11:00"}, {"09:00-10:00", "10:00-11:00"});
             // The same slot in two venues, with Ann Lee in both groups.
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(0, "Barn", "09:00", "Ole", true);
         },
         0,
         "You have locked group 'Gee' into day 'Mon' venue 'Hall' from 09:00am to 10:00am and group 'Ole' into venue "
         "'Barn' from 09:00am to 10:00am.  Participant 'Ann Lee' is in both and cannot be in two places at one time: "
         "these locks prevent Rotavex from creating a valid timetable.",
         " Gee* - / Ole* -"},
        {"a participant in two groups locked at overlapping times",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00", "10:00-11:00"}, {"08:30-09:30", "09:30-10:30"});
             // Hall 10:00 to 11:00 and Barn 09:30 to 10:30 overlap by half an hour. The message
             // names Ole's earlier lock first, although Gee was placed first.
             bed.event.Place(0, "Hall", "10:00", "Gee", true).Place(0, "Barn", "09:30", "Ole", true);
         },
         0,
         "You have locked group 'Ole' into day 'Mon' venue 'Barn' from 09:30am to 10:30am and group 'Gee' into venue "
         "'Hall' from 10:00am to 11:00am.  Participant 'Ann Lee' is in both and cannot be in two places at one time: "
         "these locks prevent Rotavex from creating a valid timetable.",
         " - Gee* / - Ole*"},
        {"one group locked in two venues at one time, without members",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00"}, {"09:00-10:00"});
             bed.event.Group("Zed").Timetable();
             // Zed has no members, yet one group still cannot stand in two venues at the same
             // time.
             bed.event.Place(0, "Hall", "09:00", "Zed", true).Place(0, "Barn", "09:00", "Zed", true);
         },
         0,
         "You have locked group 'Zed' into day 'Mon' venue 'Hall' from 09:00am to 10:00am and venue 'Barn' from 09:00am "
         "to 10:00am.  A group cannot be in two venues at one time: these locks prevent Rotavex from creating a valid "
         "timetable.",
         " Zed* / Zed*"},
        {"a gap one minute shorter than the travel time",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00"}, {"13:00-14:00"});
             // Hall ends at 10:00 and Barn starts at 13:00, a gap of 180 minutes. A travel time of
             // 181 is one minute too many, and the message names the earlier lock, Gee's, first.
             bed.event.Place(0, "Barn", "13:00", "Ole", true).Place(0, "Hall", "09:00", "Gee", true);
         },
         181,
         "You have locked group 'Gee' into day 'Mon' venue 'Hall' from 09:00am to 10:00am and group 'Ole' into venue "
         "'Barn' from 01:00pm to 02:00pm.  Participant 'Ann Lee' is in both and needs 181 minutes to travel between the "
         "venues: these locks prevent Rotavex from creating a valid timetable.",
         " Gee* / Ole*"},
        {"a gap of exactly the travel time",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00"}, {"13:00-14:00"});
             // Here the travel time of 180 equals the gap exactly, and the build goes on.
             bed.event.Place(0, "Barn", "13:00", "Ole", true).Place(0, "Hall", "09:00", "Gee", true);
         },
         180, nullptr, " Gee* / Ole*"},
        {"one group locked in two venues too close for its member to travel",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00", "10:00-11:00"}, {"09:00-10:00", "10:15-11:15"});
             // Gee alone: Hall ends at 10:00 and Barn starts at 10:15, 15 minutes against 30. The
             // message says the group needs the time, not a member.
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(0, "Barn", "10:15", "Gee", true);
         },
         30,
         "You have locked group 'Gee' into day 'Mon' venue 'Hall' from 09:00am to 10:00am and venue 'Barn' from "
         "10:15am to 11:15am.  The group needs 30 minutes to travel between the venues: these locks prevent Rotavex "
         "from creating a valid timetable.",
         " Gee* - / - Gee*"},
        {"two groups locked at one time without a participant in common",
         [&](Bed& bed) {
             base(bed, {"09:00-10:00"}, {"09:00-10:00"});
             bed.event.Group("Zed").Member("Zed", "Bo Chan").Timetable();
             // Bo Chan shares no group with Ann Lee, so Gee and Zed may stand side by side at the
             // same time.
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(0, "Barn", "09:00", "Zed", true);
         },
         0, nullptr, " Gee* / Zed*"},
    };
    for (const Case& c : a_cases) {
        // Every case runs without and then with the fill, and must give the same answer both
        // times.
        for (const BOOL b_fill : {FALSE, TRUE}) {
            SCOPED_TRACE(std::string(c.pName) + (b_fill ? ", fill" : ""));
            Bed bed;
            c.fMake(bed);
            bed.Doc().GetPreferences().SetFillEmptySlots(b_fill);
            // Travel is switched on only for cases that give a time, so the others test clashes of
            // time alone.
            bed.Doc().GetPreferences().SetAllowTravel(c.uTravel > 0 ? TRUE : FALSE);
            if (c.uTravel > 0)
                bed.Doc().GetPreferences().SetTravelMinutes(c.uTravel);
            const int i_built = bed.Build();
            // "Error code" marks an internal error in a box's text. A refused lock must never show
            // one.
            for (const std::string& s_text : bed.Messages())
                EXPECT_EQ(s_text.find("Error code"), std::string::npos) << s_text;
            if (c.pMessage != nullptr) {
                EXPECT_EQ(i_built, 0);
                EXPECT_EQ(bed.Messages(), std::vector<std::string>{c.pMessage});
                // The refusal is shown as a warning with an exclamation icon, not as a stop.
                EXPECT_EQ(bed.boxes.Boxes()[0].uStyle & MB_ICONMASK, static_cast<std::uint32_t>(MB_ICONEXCLAMATION));
                EXPECT_EQ(bed.Cells(), c.pCells) << "the locks stay, nothing else is placed";
                EXPECT_FALSE(bed.TT().IsValid());
            } else {
                // A build that goes on returns nonzero, leaves the timetable valid and reports no
                // problems.
                EXPECT_NE(i_built, 0);
                EXPECT_TRUE(bed.TT().IsValid());
                EXPECT_EQ(bed.Problems(), std::vector<std::string>{});
            }
            // A check of what the build left says what is wrong as a
            // warning, never as an internal error.
            const std::size_t n_before = bed.boxes.Boxes().size();
            bed.Doc().OnCheckTimetable();
            EXPECT_GT(bed.boxes.Boxes().size(), n_before);
            for (const std::string& s_text : bed.Messages())
                EXPECT_EQ(s_text.find("Error code"), std::string::npos) << s_text;
        }
    }
}

// A group travels between its own placements whether it has members or
// not: locked into two venues closer than the travel time, it is refused
// at the lock check naming both placements, and a gap of the travel time
// or more builds. Side by side: with and without members, back to back
// and an hour apart, the travel time one minute over, at and under the
// gap, with and without the fill.
TEST(BuildLockLimits, AGroupLockedInTwoVenuesTooNearItselfIsRefusedWithOrWithoutMembers)
{
    struct Gap {
        const char* pHall;
        const char* pBarn;
        UINT uGapMinutes;
    };
    // Back to back, where Hall ends at 09:00 as Barn starts, and an hour apart.
    const Gap a_gaps[] = {{"08:00-09:00", "09:00-10:00", 0}, {"08:00-09:00", "10:00-11:00", 60}};
    int n_refused = 0;
    int n_built = 0;
    for (const bool b_members : {false, true}) {
        for (const Gap& gap : a_gaps) {
            // One minute over the gap is refused, while the gap itself and one minute under it
            // build.
            for (const int i_over : {1, 0, -1}) {
                const int i_travel = static_cast<int>(gap.uGapMinutes) + i_over;
                // A travel time below 1 is skipped, so the back-to-back gap tries only 1 minute.
                if (i_travel < 1)
                    continue;
                for (const BOOL b_fill : {FALSE, TRUE}) {
                    SCOPED_TRACE(std::string(b_members ? "with members" : "without members") + ", gap "
                                 + std::to_string(gap.uGapMinutes) + ", travel " + std::to_string(i_travel)
                                 + (b_fill ? ", fill" : ""));
                    Bed bed;
                    bed.event.Days({"Monday"}).Venue("Hall").Venue("Barn");
                    bed.event.VenueSlots(0, "Hall", {gap.pHall}).VenueSlots(0, "Barn", {gap.pBarn});
                    bed.event.Participant("Ann Lee").Group("Zed", [](Group& g) { g.SetEventLimits(Range(0, 2)); });
                    if (b_members)
                        bed.event.Member("Zed", "Ann Lee");
                    bed.event.Timetable();
                    // The first five characters of the slot text give its start time, such as
                    // "08:00".
                    bed.event.Place(0, "Hall", std::string(gap.pHall).substr(0, 5), "Zed", true);
                    bed.event.Place(0, "Barn", std::string(gap.pBarn).substr(0, 5), "Zed", true);
                    Preferences& prefs = bed.Doc().GetPreferences();
                    prefs.SetFillEmptySlots(b_fill);
                    prefs.SetAllowTravel(TRUE);
                    prefs.SetTravelMinutes(static_cast<UINT>(i_travel));
                    const int i_built = bed.Build();
                    for (const std::string& s_text : bed.Messages())
                        EXPECT_EQ(s_text.find("Error code"), std::string::npos) << s_text;
                    if (i_over > 0) {
                        ++n_refused;
                        // Barn's slot in the message depends on the gap, since Hall's slot never
                        // changes.
                        const std::string s_barn = gap.uGapMinutes == 0 ? "09:00am to 10:00am" : "10:00am to 11:00am";
                        EXPECT_EQ(i_built, 0);
                        EXPECT_EQ(bed.Messages(),
                                  std::vector<std::string>{"You have locked group 'Zed' into day 'Monday' venue 'Hall' "
                                                           "from 08:00am to 09:00am and venue 'Barn' from " + s_barn
                                                           + ".  The group needs " + std::to_string(i_travel)
                                                           + " minutes to travel between the venues: these locks "
                                                             "prevent Rotavex from creating a valid timetable."});
                        EXPECT_EQ(bed.Cells(), " Zed* / Zed*") << "the locks stay";
                    } else {
                        ++n_built;
                        EXPECT_NE(i_built, 0);
                        EXPECT_TRUE(bed.TT().IsValid());
                        EXPECT_EQ(bed.Problems(), std::vector<std::string>{});
                        EXPECT_EQ(bed.Messages(), std::vector<std::string>{});
                    }
                    // A check of what the build left says what is wrong as
                    // a warning, never as an internal error.
                    bed.Doc().OnCheckTimetable();
                    for (const std::string& s_text : bed.Messages())
                        EXPECT_EQ(s_text.find("Error code"), std::string::npos) << s_text;
                }
            }
        }
    }
    // Refused: one travel time per gap (1 and 61), times two member settings and two fill
    // settings, gives 8. Built: two travel times for the hour gap (60 and 59) only, times four,
    // also gives 8.
    EXPECT_EQ(n_refused, 8);
    EXPECT_EQ(n_built, 8);
}

TEST(BuildLockLimits, AFailingRuleStopsTheBuildWithItsText)
{
    Bed bed;
    bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall");
    // Gee is locked into both Hall slots on Mon.
    bed.event.Group("Gee").Timetable().Place(0, "Hall", "09:00", "Gee", true).Place(0, "Hall", "10:00", "Gee", true);
    // A day rule that wants different groups in these two slots can never hold against the two
    // locks.
    bed.event.DayRule(0, SchedRule::e_different_groups, {"Hall 09:00-10:00", "Hall 10:00-11:00"});
    EXPECT_EQ(bed.Build(), 0);
    ASSERT_EQ(bed.boxes.Boxes().size(), 1U);
    // The event's only day rule is named as rule 1 in the box.
    EXPECT_NE(bed.boxes.Boxes()[0].sText.find("Day scheduling rule 1"), std::string::npos) << bed.boxes.Boxes()[0].sText;
    EXPECT_EQ(bed.boxes.Boxes()[0].uStyle & MB_ICONMASK, static_cast<std::uint32_t>(MB_ICONEXCLAMATION));
    // The build stopped at the rule check, the stage after the count check.
    EXPECT_EQ(bed.Stages().back(), "Checking rules...");
}

// ---- the minimum report ----

TEST(FailedMinimums, TheDialogOpensByModeAndByWhetherTheSearchWasCutShort)
{
    // The mode the build ran in, whether its search was cut short, and the dialog's opening entry,
    // chosen option and keep-searching state.
    struct Case {
        int iMode;
        BOOL bIncomplete;
        int iEntry;
        int iChoice;
        BOOL bKeepEnabled;
    };
    const int k = IDC_FAILED_MIN_KEEP_SEARCHING, m = IDC_FAILED_MIN_MAKE_CHANGES;
    // Mode 0 always opens on keep searching. Modes 1 and 2 open on make changes, with keep
    // searching disabled, only when the search ran to the end. Any other mode opens on entry 0.
    const Case a_cases[] = {
        {0, FALSE, 1, k, TRUE}, {0, TRUE, 1, k, TRUE},  {1, FALSE, 1, m, FALSE}, {1, TRUE, 1, k, TRUE},
        {2, FALSE, 1, m, FALSE}, {2, TRUE, 1, k, TRUE}, {3, FALSE, 0, k, TRUE},  {-1, TRUE, 0, k, TRUE},
    };
    for (const Case& c : a_cases) {
        const FailedMinimumsModel model(c.iMode, c.bIncomplete);
        EXPECT_EQ(model.iEntry, c.iEntry) << c.iMode << "/" << c.bIncomplete;
        EXPECT_EQ(model.iChoice, c.iChoice) << c.iMode << "/" << c.bIncomplete;
        EXPECT_EQ(model.bKeepSearchingEnabled, c.bKeepEnabled) << c.iMode << "/" << c.bIncomplete;
        // The mode the dialog returns is the entry it opened on, as long as nothing is changed.
        EXPECT_EQ(model.GetChosenMode(), c.iEntry) << "the entry chosen is the mode returned";
    }
}

TEST(FailedMinimums, RowsGoLastGroupFirstDaysBeforeTheEventOrVenuesThenSortedByGroup)
{
    // Zed and Amy are below their minimums on both days and over the
    // event; Vic, with venue limits, below its minimum in Barn. Tue is a
    // day Amy cannot be placed on.
    Bed bed;
    // One timeslot a day in each venue, so each group has at most one placement a day.
    bed.event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Venue("Barn");
    const LONG l_barn = bed.event.VenueKey("Barn");
    bed.event.Group("Zed", [](Group& g) {
        g.SetDayLimits(Range(1, 1));
        // A day maximum of 1 over two days allows at most 2, so Zed's event minimum of 3 can never
        // be met.
        g.SetEventLimits(Range(3, 3));
    });
    bed.event.Group("Amy", [](Group& g) {
        g.SetDayLimits(Range(1, 1));
        g.SetEventLimits(Range(2, 2));
    });
    bed.event.Group("Vic", [&](Group& g) {
        g.SetUseVenueLimits(TRUE);
        g.GetVenueLimits().InsertSorted(Limit(l_barn, Range(2, 2)));
    });
    // Amy is away all of Tue, so she has no Tue row, though she is short on Mon.
    bed.event.GroupUnavailable("Amy", 1, "00:00-23:59").Timetable();
    // Vic's one Barn placement gives an actual of 1 against a minimum of 2.
    bed.event.Place(0, "Barn", "09:00", "Vic");
    bed.pMap = std::make_unique<TTMap>(&bed.Doc(), &bed.TT());
    // The map is built by hand, so the engine's checks can run without a whole build.
    bed.pMap->Build();
    BuildEngine engine(&bed.Doc(), &bed.TT(), bed.pMap.get());
    BOOL b_again = TRUE;
    FailedMinimumsModel rows;
    // With the dialog off, the check fails, clears b_again and fills the rows for the caller.
    EXPECT_EQ(engine.CheckMinimums(TRUE, b_again, FALSE, &rows), 0);
    EXPECT_FALSE(b_again);
    // Sorted by group. Within a group, its day rows come before its event row.
    const std::vector<FailedMinItem> v_expected = {
        {"Amy", "Day: Mon", 1, 0}, {"Amy", "Event", 2, 0},  {"Vic", "Venue: Barn", 2, 1},
        {"Zed", "Day: Mon", 1, 0}, {"Zed", "Day: Tue", 1, 0}, {"Zed", "Event", 3, 0},
    };
    EXPECT_EQ(rows.GetRows(), v_expected);
    // The shortfall is each row's minimum less its actual: Amy 1 and 2, Vic 1, Zed 1, 1 and 3,
    // making 9.
    EXPECT_EQ(engine.GetStats().uMinimumShortfall, 1U + 2 + 1 + 1 + 1 + 3);
    EXPECT_TRUE(bed.dialogs.vShown.empty()) << "not interactive";

    // Shown, and "keep searching" in "Complete" becomes the engine's mode.
    bed.dialogs.KeepSearching(1);
    // Asked interactively, the scripted answer keeps searching in mode 1. The check still fails,
    // but it sets b_again and the engine's mode.
    EXPECT_EQ(engine.CheckMinimums(TRUE, b_again, TRUE), 0);
    EXPECT_TRUE(b_again);
    EXPECT_EQ(engine.GetMode(), 1);
    ASSERT_EQ(bed.dialogs.vMinimums.size(), 1U);
    EXPECT_TRUE(bed.dialogs.vMinimums[0].IsIncomplete());
    const ZelReportLayout report = bed.dialogs.vMinimums[0].MakeReport();
    EXPECT_EQ(report.sTitle, "Minimum Scheduling Failures");
    // The report holds the same six rows, in the same order, with group, place, minimum and actual
    // as its four columns.
    ASSERT_EQ(report.Rows.GetSize(), 6);
    EXPECT_EQ(report.Rows[2][0] + "|" + report.Rows[2][1] + "|" + report.Rows[2][2] + "|" + report.Rows[2][3],
              "Vic|Venue: Barn|2|1");
}

// ---- the rotation report ----

TEST(FailedRotation, ScopeTexts)
{
    // Scope 1 is the event, scope 2 is a day, named when a day name is given, and 0 has no text.
    EXPECT_EQ(FailedRotationModel::GetScopeText(1, "Mon"), "Event");
    EXPECT_EQ(FailedRotationModel::GetScopeText(2, "Mon"), "Day: Mon");
    EXPECT_EQ(FailedRotationModel::GetScopeText(2, ""), "Day");
    EXPECT_EQ(FailedRotationModel::GetScopeText(0, "Mon"), "");
}

TEST(FailedRotation, RowsNameTheVenuesAGroupMissedWhileRepeatingAnother)
{
    struct Case {
        const char* pName;
        std::function<void(Bed&)> fMake;
        // Each row holds the group, the venue it missed, a note on its locks, the scope and the
        // day.
        std::vector<FailedRotItem> vRows;
    };
    const Case a_cases[] = {
        {"day rotation, Hall twice on Mon and Barn not at all",
         [](Bed& bed) {
             bed.event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
             bed.event.Venue("Hall").Venue("Barn").Venue("Loft");
             bed.event.Group("Gee", [](Group& g) { g.SetRotation(Group::e_day_rotation); }).Timetable();
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(0, "Hall", "11:00", "Gee");
             // On Mon, Gee is in Hall twice and Loft once, so Barn is missed. One Hall placement
             // is locked, hence the note. Tue has one placement only, so nothing repeats there.
             bed.event.Place(0, "Loft", "10:00", "Gee").Place(1, "Hall", "09:00", "Gee");
         },
         {{"Gee", "Barn", "Locked in one or more venues.", 2, "Mon"}}},
        {"day rotation, a run of two is one placement",
         [](Bed& bed) {
             bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
             bed.event.Group("Gee", [](Group& g) { g.SetRotation(Group::e_day_rotation); }).Timetable();
             // Two adjoining Hall slots form one run, so Gee has only one placement and repeats
             // nothing.
             bed.event.Place(0, "Hall", "09:00", "Gee").Place(0, "Hall", "10:00", "Gee");
         },
         {}},
        {"event rotation, over two days",
         [](Bed& bed) {
             bed.event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Venue("Barn").Venue("Loft");
             bed.event.Group("Gee", [](Group& g) { g.SetRotation(Group::e_event_rotation); }).Timetable();
             // Hall is repeated over both days, so Barn and Loft are each missed. The note counts
             // the one locked Hall placement, and the scope is the event with no day.
             bed.event.Place(0, "Hall", "09:00", "Gee", true).Place(1, "Hall", "09:00", "Gee");
         },
         {{"Gee", "Barn", "Locked in this venue 1 time(s).", 1, ""},
          {"Gee", "Loft", "Locked in this venue 1 time(s).", 1, ""}}},
        {"event rotation in a one-day event is never reported",
         [](Bed& bed) {
             bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
             bed.event.Venue("Hall").Venue("Barn");
             bed.event.Group("Gee", [](Group& g) { g.SetRotation(Group::e_event_rotation); }).Timetable();
             // Event rotation in a one-day event reports nothing, even with Hall repeated.
             bed.event.Place(0, "Hall", "09:00", "Gee").Place(0, "Hall", "11:00", "Gee");
         },
         {}},
        {"the same placements under day rotation are",
         [](Bed& bed) {
             bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
             bed.event.Venue("Hall").Venue("Barn");
             bed.event.Group("Gee", [](Group& g) { g.SetRotation(Group::e_day_rotation); }).Timetable();
             // The same placements under day rotation are reported, with an empty note because
             // nothing is locked.
             bed.event.Place(0, "Hall", "09:00", "Gee").Place(0, "Hall", "11:00", "Gee");
         },
         {{"Gee", "Barn", "", 2, "Mon"}}},
        {"no rotation asked for",
         [](Bed& bed) {
             bed.event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Venue("Barn");
             bed.event.Group("Gee").Timetable().Place(0, "Hall", "09:00", "Gee").Place(1, "Hall", "09:00", "Gee");
         },
         {}},
    };
    for (const Case& c : a_cases) {
        Bed bed;
        c.fMake(bed);
        bed.pMap = std::make_unique<TTMap>(&bed.Doc(), &bed.TT());
        bed.pMap->Build();
        BuildEngine engine(&bed.Doc(), &bed.TT(), bed.pMap.get());
        FailedRotationList rows;
        // The report answers TRUE only when there are no rows, and its dialog shows only when
        // there are rows.
        EXPECT_EQ(engine.ReportFailedRotations(&rows) != FALSE, c.vRows.empty()) << c.pName;
        EXPECT_EQ(rows.GetRows(), c.vRows) << c.pName;
        EXPECT_EQ(bed.dialogs.vRotations.size(), c.vRows.empty() ? 0U : 1U) << c.pName;
    }
}

TEST(FailedRotation, RowsAreSortedByGroupThenVenueAndEqualRowsAreNotAddedTwice)
{
    FailedRotationList rows;
    EXPECT_TRUE(rows.Add({"Ole", "Hall", "", 2, "Mon"}));
    EXPECT_TRUE(rows.Add({"Gee", "Loft", "", 2, "Mon"}));
    EXPECT_TRUE(rows.Add({"Gee", "Barn", "", 2, "Tue"}));
    EXPECT_TRUE(rows.Add({"Gee", "Barn", "", 2, "Mon"})) << "another day is another row";
    // A row equal in every field to one already present is refused with FALSE.
    EXPECT_FALSE(rows.Add({"Gee", "Loft", "", 2, "Mon"}));
    ASSERT_EQ(rows.GetSize(), 4);
    // The day is no sort key: of the two Gee Barn rows, Tue, added first, stays first.
    EXPECT_EQ(rows[0].sVenue + rows[0].sDay, "BarnTue");
    EXPECT_EQ(rows[1].sVenue + rows[1].sDay, "BarnMon");
    EXPECT_EQ(rows[2].sVenue, "Loft");
    EXPECT_EQ(rows[3].sGroup, "Ole");
}

// ---- groups never placed ----

TEST(NotScheduled, ListsGroupsWithoutPlacementOrLimitsLastFirst)
{
    Bed bed;
    bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall");
    const LONG l_hall = bed.event.VenueKey("Hall");
    // Cal has an event limit and Dot a venue limit in Hall, so neither is listed, although neither
    // is placed.
    bed.event.Group("Ann").Group("Bea").Group("Cal", [](Group& g) { g.SetEventLimits(Range(0, 2)); });
    bed.event.Group("Dot", [&](Group& g) {
        g.SetUseVenueLimits(TRUE);
        g.GetVenueLimits().InsertSorted(Limit(l_hall, Range(0, 0)));
    });
    // Bea is placed, so only Ann and Eve are left unplaced without limits, and they are listed in
    // the order Eve, Ann.
    bed.event.Group("Eve").Timetable().Place(0, "Hall", "09:00", "Bea");
    bed.pMap = std::make_unique<TTMap>(&bed.Doc(), &bed.TT());
    bed.pMap->Build();
    BuildEngine engine(&bed.Doc(), &bed.TT(), bed.pMap.get());
    engine.ReportNotScheduled();
    ASSERT_EQ(bed.dialogs.vNotScheduled.size(), 1U);
    const NotScheduledModel& model = bed.dialogs.vNotScheduled[0];
    ASSERT_EQ(model.Groups.GetSize(), 2);
    EXPECT_EQ(model.Groups[0], "Eve");
    EXPECT_EQ(model.Groups[1], "Ann");
    EXPECT_FALSE(model.bExplain);
    EXPECT_EQ(engine.GetStats().nNotScheduled, 2);
}

// ---- the search depth of the event pass ----

TEST(BuildDepth, TheEventPassTriesDepthFourBeforeTheFullDepthFromTenOn)
{
    struct Case {
        UINT uDepth;
        int iMode;
        // Each pass as a depth and a mode, in the order they run.
        std::vector<std::pair<UINT, int>> vSettings;
    };
    // Below depth 10 there is one pass, with mode 1 turned into 2. From 10 on, a pass at depth 4
    // comes first. In mode 1 that pass runs in mode 1 and again in mode 2 before the full depth
    // runs in mode 2.
    const Case a_cases[] = {
        {1, 0, {{1, 0}}},
        {9, 0, {{9, 0}}},
        {9, 1, {{9, 2}}},
        {9, 2, {{9, 2}}},
        {10, 0, {{4, 0}, {10, 0}}},
        {40, 2, {{4, 2}, {40, 2}}},
        {40, 1, {{4, 1}, {4, 2}, {40, 2}}},
    };
    for (const Case& c : a_cases) {
        // Three passes at most, as the table's longest row shows.
        UINT a_depths[3];
        int a_modes[3];
        const int n = BuildEngine::GetEventPassSettings(c.uDepth, c.iMode, a_depths, a_modes);
        std::vector<std::pair<UINT, int>> v_settings;
        for (int i = 0; i < n; ++i)
            v_settings.emplace_back(a_depths[i], a_modes[i]);
        EXPECT_EQ(v_settings, c.vSettings) << c.uDepth << "/" << c.iMode;
    }
}

TEST(BuildDepth, ThoroughSearchesHalfTheGroupsDeepAndNeverLessThanOne)
{
    for (int n_groups : {1, 3, 20}) {
        Bed bed;
        bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall");
        for (int g = 0; g < n_groups; ++g)
            bed.event.Group("G" + std::to_string(g));
        bed.event.Timetable();
        EXPECT_EQ(bed.BuildWithEngine(), TRUE);
        // The depth is half the groups, rounded down but never below 1: 1 group gives 1, 3 give 1
        // and 20 give 10.
        EXPECT_EQ(bed.pEngine->GetSearchDepth(), static_cast<UINT>(std::max(1, n_groups / 2))) << n_groups;
    }
}

TEST(BuildDepth, OneGroupReachesItsEventMinimumInThoroughMode)
{
    // With a depth of 0 the event pass could never place the group.
    Bed bed;
    bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall");
    // Exactly two placements in an event of two timeslots, so only both slots meet the minimum.
    bed.event.Group("Gee", [](Group& g) { g.SetEventLimits(Exact(2)); }).Timetable();
    // The depth of at least 1 from the rule above lets the event pass fill both slots, and the
    // build succeeds.
    EXPECT_EQ(bed.Build(), 1);
    EXPECT_TRUE(bed.TT().IsValid());
    EXPECT_EQ(bed.Cells(), " Gee Gee");
}

} // namespace
