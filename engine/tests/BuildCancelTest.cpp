// Cancel and Stop in a build's progress window, on a built timetable: a
// Cancel wherever the build is (a search, a fill, a check, a later "keep
// searching" attempt, the end of a build that refused a lock) leaves the
// event as the build command found it, its saved bytes and its modified
// flag; Stop keeps what the build placed.
// The buttons are pressed on the window the build shows, as the user
// presses them, while it pumps.
#include "BuildBed.h"

#include "engine/BuildDriver.h"
#include "generators/EventGenerator.h"
#include "model/EventDefinition.h"
#include "model/ParticipantRole.h"
#include "model/Property.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "zelkit/values/ZelTimeslotCombination.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iostream>
#include <memory>
#include <set>
#include <string>
#include <vector>

using buildtest::Range;

namespace {

bool StartsWith(const std::string& s, const std::string& s_prefix)
{
    return s.compare(0, s_prefix.size(), s_prefix) == 0;
}

// The program's key counters as they stand, to set back, so that an event
// made again takes the same keys and saves the same bytes.
struct KeyCounters {
    void Restore() const
    {
        Group::SetKeyCounter(lGroup);
        Participant::SetKeyCounter(lParticipant);
        Venue::SetKeyCounter(lVenue);
        Property::SetKeyCounter(lProperty);
        ParticipantRole::SetKeyCounter(lRole);
        CustomDays::SetKeyCounter(lDay);
        ktTSCombKey = lCombination;
    }
    LONG lGroup = Group::GetKeyCounter();
    LONG lParticipant = Participant::GetKeyCounter();
    LONG lVenue = Venue::GetKeyCounter();
    LONG lProperty = Property::GetKeyCounter();
    LONG lRole = ParticipantRole::GetKeyCounter();
    LONG lDay = CustomDays::GetKeyCounter();
    LONG lCombination = ktTSCombKey;
};

// A generated event with locked and unlocked placements, limits, rules
// and members, whose first group and participant carry every stored
// field, built once; every port a build reaches scripted.
// (b_small: a few groups over a few timeslots, for the tests that build
// it again and again.)
struct BuiltEvent : buildtest::ScriptedPorts {
    explicit BuiltEvent(BOOL b_fill, bool b_small = false)
    {
        benchevent::EventOptions options;
        options.nGroups = b_small ? 5 : 40;
        options.nParticipants = b_small ? 10 : 100;
        options.nDays = b_small ? 2 : 3;
        options.nVenues = b_small ? 2 : 4;
        options.nSlotsPerDay = b_small ? 3 : 6;
        options.nFillPercent = 50;
        options.nLockPercent = 30;
        options.nChunkPercent = 20;
        options.nDayRules = 2;
        options.nVenueRules = 2;
        benchevent::ResetKeyCounters();
        pDoc = benchevent::GenerateEvent(options);
        EventDoc& doc = *pDoc;
        doc.SetEventName("Spring fair");
        const std::vector<LONG> v_styles = testevent::KeysInReverseNameOrder(doc.GetStyles());
        const std::vector<LONG> v_facilities = testevent::KeysInReverseNameOrder(doc.GetFacilities());
        testevent::GiveEveryField(doc.GetGroups().GetAt(0), v_styles, v_facilities);
        // Every venue suits the group's new styles and facilities, so that
        // its placements and locks stand as the generator made them.
        for (int v = 0; v < doc.GetNumVenues(); ++v) {
            Venue& venue = doc.GetVenues().GetVenue(v);
            for (const LONG l_key : v_styles)
                venue.GetStyles().Add(l_key);
            for (const LONG l_key : v_facilities)
                venue.GetFacilities().Add(l_key);
        }
        testevent::GiveEveryField(doc.GetParticipants().GetAt(0), doc.AddParticipantRole("Leader"));
        doc.GetPreferences().SetFillEmptySlots(b_fill);
        doc.GetPreferences().SetAllowTravel(FALSE);
        EXPECT_NE(TT().Build(&doc), 0) << "the first build ran to its end";
        EXPECT_TRUE(dialogs.vMinimums.empty());
        dialogs.vShown.clear();
        doc.SetModifiedFlag(false);
        views.Updates.clear();
    }

    // An event the test makes, as the build command finds it (not built
    // here), its keys given from the counters as they stand.
    explicit BuiltEvent(const std::function<void(testevent::EventBuilder&)>& f_make)
    {
        pEvent = std::make_unique<testevent::EventBuilder>();
        f_make(*pEvent);
        Doc().SetModifiedFlag(false);
    }

    EventDoc& Doc() { return pEvent ? pEvent->Doc() : *pDoc; }
    Timetable& TT() { return *Doc().GetTimetable(); }
    testbytes::Bytes Saved() { return testbytes::Store(Doc(), &Doc()); }
    // The timeslots that are locked (b_locked) or hold a group.
    int Count(bool b_locked)
    {
        int n = 0;
        for (int d = 0; d < TT().GetNumDays(); ++d)
            for (int v = 0; v < TT().GetDay(d).GetNumVenues(); ++v)
                for (int s = 0; s < TT().GetDay(d).GetVenueSlots(v).GetSize(); ++s) {
                    const Timeslot& slot = TT().GetDay(d).GetVenueSlots(v)[s];
                    n += (b_locked ? slot.IsLocked() : !slot.IsEmpty()) ? 1 : 0;
                }
        return n;
    }
    int Locked() { return Count(true); }
    int Placed() { return Count(false); }
    // Presses the button once, in the first pump whose window shows a
    // stage that begins with the text (in the attempt given, counted from
    // 1 by the windows shown from now on).
    void PressWhen(UINT u_button, const std::string& s_stage, UINT n_window = 1)
    {
        const UINT n_shown = progress.Shown();
        progress.SetPumpHook([this, u_button, s_stage, n_window, n_shown](UINT) {
            if (bPressed || progress.Model() == nullptr || progress.Shown() != n_shown + n_window
                || !StartsWith(progress.Model()->GetDescription(), s_stage))
                return;
            bPressed = progress.Click(u_button);
        });
    }

    std::unique_ptr<EventDoc> pDoc;
    std::unique_ptr<testevent::EventBuilder> pEvent;
    bool bPressed = false;
};

TEST(BuildCancel, ACancelAnywhereInTheBuildLeavesTheEventAsTheCommandFoundIt)
{
    struct Case {
        const char* pWhere;
        BOOL bFill;
        const char* pStage;
        // A first attempt cut short by Stop, the report answered "keep
        // searching", and the Cancel in the second attempt's window.
        bool bKeepSearching;
    };
    const Case a_cases[] = {
        {"the first search", FALSE, "Enforcing minimum", false},
        {"the fill", TRUE, "Filling empty slots", false},
        {"the check after the search", FALSE, "Checking timetable", false},
        {"a keep-searching round", FALSE, "Enforcing minimum", true},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhere);
        BuiltEvent built(c.bFill);
        ASSERT_TRUE(built.TT().IsValid()) << "the generated event builds valid";
        const int n_locked = built.Locked();
        ASSERT_GT(n_locked, 0);
        ASSERT_GT(built.Placed(), n_locked) << "unlocked placements too";
        const testbytes::Bytes a_before = built.Saved();
        const int n_empty = built.TT().CountUnfilled(-1, -1);
        const CHighTime dt_built = built.TT().GetCreationDate();
        built.clock.Set(CHighTime(2025, 3, 4, 8, 0, 0));

        // Every poll of the build is due to pump.
        built.progress.Clock().SetStepPerReading(100);
        // Lives as long as the build that the pump hook below runs in.
        bool b_stopped = false;
        if (c.bKeepSearching) {
            // Stop as the first attempt's event pass begins leaves groups
            // below their event minimums; the report offers to keep
            // searching.
            const UINT n_shown = built.progress.Shown();
            built.progress.SetPumpHook([&, n_shown](UINT) {
                HeadlessProgress& progress = built.progress;
                if (progress.Model() == nullptr || built.bPressed)
                    return;
                const std::string& s_stage = progress.Model()->GetDescription();
                if (!b_stopped && progress.Shown() == n_shown + 1 && StartsWith(s_stage, "Enforcing minimum event"))
                    b_stopped = progress.Click(IDC_PROGRESS_STOP);
                if (progress.Shown() == n_shown + 2 && StartsWith(s_stage, c.pStage))
                    built.bPressed = progress.Click(IDCANCEL);
            });
            built.dialogs.KeepSearching(0);
        } else {
            built.PressWhen(IDCANCEL, c.pStage);
        }

        const UINT n_shown = built.progress.Shown();
        EXPECT_EQ(built.TT().Build(&built.Doc()), 0);
        ASSERT_TRUE(built.bPressed) << "the build reached the stage";
        if (c.bKeepSearching) {
            ASSERT_EQ(built.dialogs.vMinimums.size(), 1U);
            EXPECT_EQ(built.progress.Shown(), n_shown + 2) << "Cancel came in the second attempt";
        }
        EXPECT_EQ(built.TT().CountUnfilled(-1, -1), n_empty);
        EXPECT_TRUE(built.Saved() == a_before) << "the saved event is the same, byte for byte";
        EXPECT_TRUE(built.TT().IsValid());
        EXPECT_EQ(built.TT().GetCreationDate(), dt_built);
        EXPECT_EQ(built.Locked(), n_locked);
        EXPECT_FALSE(built.Doc().IsModified());
        EXPECT_EQ(built.progress.Shown(), built.progress.Ended());
        EXPECT_FALSE(built.window.bDisabled);
        // The views showed the build's placements as it went: they are
        // told to show the timetable again.
        ASSERT_EQ(built.views.Updates.size(), 1U);
    }
}

TEST(BuildCancel, ACancelOfABuildOverLocksOnlyEndsWithTheLocksAndAnEditedEventStaysModified)
{
    BuiltEvent built(FALSE);
    // The unlocked placements dropped, as an edit of the event drops them.
    const int n_locked = built.Locked();
    for (int d = 0; d < built.TT().GetNumDays(); ++d)
        for (int v = 0; v < built.TT().GetDay(d).GetNumVenues(); ++v)
            for (int s = 0; s < built.TT().GetDay(d).GetVenueSlots(v).GetSize(); ++s) {
                if (!built.TT().GetDay(d).GetVenueSlots(v)[s].IsLocked()) {
                    TimeslotPtr sp_slot = built.TT().GetDay(d).GetVenueSlots(v).GetSlotPtr(s);
                    sp_slot->SetGroup(-1);
                    sp_slot->SetSpare(0);
                }
            }
    built.TT().Invalidate();
    built.Doc().SetModifiedFlag(true);
    const testbytes::Bytes a_before = built.Saved();
    const int n_empty = built.TT().CountUnfilled(-1, -1);

    built.progress.Clock().SetStepPerReading(100);
    built.PressWhen(IDCANCEL, "Enforcing minimum");
    EXPECT_EQ(built.TT().Build(&built.Doc()), 0);
    ASSERT_TRUE(built.bPressed);
    EXPECT_TRUE(built.Saved() == a_before);
    EXPECT_EQ(built.Locked(), n_locked);
    EXPECT_EQ(built.TT().CountUnfilled(-1, -1), n_empty);
    EXPECT_FALSE(built.TT().IsValid());
    EXPECT_TRUE(built.Doc().IsModified()) << "modified before the build, modified after";
}

// Stop ends the search where it is: what it placed stays for the checks
// and the report, and the timetable the user had before is gone.
TEST(BuildCancel, StopKeepsWhatTheBuildPlaced)
{
    buildtest::Bed bed;
    bed.event.Days({"Mon"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Venue("Hall");
    bed.event.Group("Gee", [](Group& g) { g.SetEventLimits(Range(1, 1)); });
    bed.event.Group("Ole", [](Group& g) { g.SetEventLimits(Range(1, 1)); });
    bed.event.Group("Ada", [](Group& g) { g.SetDayLimits(Range(1, 1)); }).Timetable();
    // Before the build: Ole locked at 09:00, Gee placed at 11:00.
    bed.event.Place(0, "Hall", "09:00", "Ole", true).Place(0, "Hall", "11:00", "Gee");
    bed.TT().SetValid(TRUE);
    bed.Doc().SetModifiedFlag(false);
    // The day pass places Ada; Stop comes as the event pass begins, before
    // Gee is placed again.
    bed.progress.Clock().SetStepPerReading(100);
    bool b_pressed = false;
    bed.progress.SetPumpHook([&](UINT) {
        if (!b_pressed && bed.progress.Model() != nullptr
            && StartsWith(bed.progress.Model()->GetDescription(), "Enforcing minimum event"))
            b_pressed = bed.progress.Click(IDC_PROGRESS_STOP);
    });
    bed.dialogs.MakeChanges();
    EXPECT_EQ(bed.Build(), 0);
    ASSERT_TRUE(b_pressed);
    ASSERT_EQ(bed.dialogs.vMinimums.size(), 1U) << "Gee is reported below its minimum";
    EXPECT_TRUE(bed.dialogs.vMinimums[0].IsIncomplete());
    EXPECT_EQ(bed.Cells(), " Ole* Ada -");
    EXPECT_FALSE(bed.TT().IsValid());
    EXPECT_TRUE(bed.Doc().IsModified());
}

// The time limit, a Stop or a Skip is a way out of a search, never out of the
// checks that judge what the search left: one that comes while the counts,
// the runs, the rules or the minimums are checked (a limit that runs out
// there, on a busy machine, or was reached as the search ended) lets the
// check run to its end, and the build ends as the check finds the
// timetable. Without it the build ended "cleared", with only the locks.
// Only a Cancel ends a check. The limit is made to run out at the first
// pump of the check's stage, by the window's clock, so the test waits for
// nothing; or Skip is pressed there (Stop cannot be: a check's stage greys
// it out). Stop ending a search is StopKeepsWhatTheBuildPlaced above.
TEST(BuildCancel, TheTimeLimitEndsASearchButNeverTheChecksAfterIt)
{
    struct Case {
        const char* pWhat;
        int iStage;
        BOOL bFill;
        bool bRules;
        bool bSkip = false;
    } const a_cases[] = {
        {"in the count check", BuildEngine::e_stage_count_check, FALSE, false},
        {"in the count check, with the fill", BuildEngine::e_stage_count_check, TRUE, false},
        {"in the count check's rules", BuildEngine::e_stage_count_check, FALSE, true},
        {"in the minimum check", BuildEngine::e_stage_minimum_check, FALSE, false},
        {"in the minimum check, with the fill", BuildEngine::e_stage_minimum_check, TRUE, true},
        {"Skip in the count check", BuildEngine::e_stage_count_check, TRUE, true, true},
        {"Skip in the minimum check", BuildEngine::e_stage_minimum_check, FALSE, false, true},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        buildtest::Bed bed;
        bed.event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
        bed.event.Venue("Hall").Venue("Barn").Participant("Ann Lee");
        bed.event.Group("Gee", [](Group& g) { g.SetDayLimits(Range(1, 1)); });
        bed.event.Group("Ole", [](Group& g) { g.SetEventLimits(Range(2, 3)); });
        bed.event.Group("Ada", [](Group& g) { g.SetDayLimits(Range(1, 2)); });
        bed.event.Member("Gee", "Ann Lee").Member("Ada", "Ann Lee");
        if (c.bRules) {
            // A rule over Monday's first slots: its check steps and polls too.
            bed.event.DayRule(0, SchedRule::e_different_groups, {"Hall 09:00-10:00", "Hall 10:00-11:00"});
        }
        bed.event.Timetable().Place(0, "Hall", "09:00", "Ole", true);
        bed.Doc().GetPreferences().SetFillEmptySlots(c.bFill);
        // Every reading of the window's clock is a pump.
        bed.progress.Clock().SetStepPerReading(150);
        bool b_armed = false;
        bool b_run_out = false;
        bed.progress.SetPumpHook([&](UINT) {
            BuildProgressModel* p_model = bed.progress.Model();
            if (p_model == nullptr)
                return;
            // The limit runs while the search does, with an hour to spare.
            if (!b_armed && p_model->GetStage() == BuildEngine::e_stage_minimums) {
                p_model->SetTimeLimit(3600);
                b_armed = true;
            }
            if (b_armed && !b_run_out && p_model->GetStage() == c.iStage) {
                EXPECT_TRUE(p_model->IsTimeLimitRunning());
                if (c.bSkip) {
                    EXPECT_FALSE(bed.progress.Click(IDC_PROGRESS_STOP));
                    EXPECT_TRUE(bed.progress.Click(IDC_PROGRESS_SKIP));
                } else {
                    bed.progress.Clock().Advance(3'601'000);
                }
                b_run_out = true;
            }
        });
        EXPECT_NE(bed.BuildWithEngine(), 0);
        EXPECT_TRUE(b_run_out);
        EXPECT_EQ(bed.pEngine->GetStats().eEnd, BuildEngine::e_built);
        EXPECT_TRUE(bed.TT().IsValid());
        EXPECT_TRUE(bed.Problems().empty());
        EXPECT_EQ(bed.Cells().find("Gee") != std::string::npos, true) << bed.Cells();
        // With the fill, the build says what it could not fill, as it does
        // when it ends built.
        for (const std::string& s_message : bed.Messages())
            EXPECT_TRUE(c.bFill && StartsWith(s_message, "Rotavex has created a valid timetable")) << s_message;
    }
}

// Gee runs two timeslots at a time in Hall, and its lock on Monday sits
// between two of Ole's: the lock cannot stand. Tuesday holds what an
// earlier build placed, one placement with roster data; Gee and its first
// member carry every stored field, and the timetable its creation date.
void LockThatCannotStand(testevent::EventBuilder& event)
{
    event.Name("Spring fair").Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Style("Loud").Style("Soft").Facility("Piano").Facility("Stage");
    event.Venue("Hall", {"Loud", "Soft"}, {"Piano", "Stage"}).Venue("Barn", {"Loud", "Soft"}, {"Piano", "Stage"});
    event.Participant("Ann Lee").Participant("Bob Ray");
    event.Group("Gee").Group("Ole").Group("Ada").Group("Bo").Alloc("Gee", "Hall", 2, 2);
    event.GroupStyles("Ole", {"Loud"}).GroupStyles("Ada", {"Soft"}).GroupStyles("Bo", {"Loud"});
    event.Member("Gee", "Ann Lee", "alto").Member("Ada", "Bob Ray").Member("Bo", "Ann Lee");
    event.Timetable();
    event.Place(0, "Hall", "09:00", "Ole", true).Place(0, "Hall", "10:00", "Gee", true);
    event.Place(0, "Hall", "11:00", "Ole", true);
    event.Place(1, "Hall", "10:00", "Gee").Place(1, "Hall", "11:00", "Gee").Place(1, "Barn", "09:00", "Ada");
    event.Place(1, "Barn", "10:00", "Bo");
    event.Slot(1, "Barn", "10:00").SetSpare(3);
    EventDoc& doc = event.Doc();
    doc.GetTimetable()->SetCreationDate(CHighTime(2025, 3, 1, 10, 0, 0));
    testevent::GiveEveryField(event.GetGroup("Gee"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                              testevent::KeysInReverseNameOrder(doc.GetFacilities()));
    testevent::GiveEveryField(event.GetParticipant("Ann Lee"), doc.AddParticipantRole("Leader"));
}

// Gee and Bo share Ann Lee and are locked at one time on Monday, in Hall
// and in Barn: the locks clash with each other. Tuesday holds what an
// earlier build placed; Gee and Ann Lee carry every stored field.
void LocksThatClash(testevent::EventBuilder& event)
{
    event.Name("Spring fair").Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Style("Loud").Style("Soft").Facility("Piano").Facility("Stage");
    event.Venue("Hall", {"Loud", "Soft"}, {"Piano", "Stage"}).Venue("Barn", {"Loud", "Soft"}, {"Piano", "Stage"});
    event.Participant("Ann Lee").Participant("Bob Ray");
    event.Group("Gee").Group("Bo").Group("Ada");
    event.Member("Gee", "Ann Lee", "alto").Member("Bo", "Ann Lee").Member("Ada", "Bob Ray");
    event.Timetable();
    event.Place(0, "Hall", "09:00", "Gee", true).Place(0, "Barn", "09:00", "Bo", true);
    event.Place(1, "Hall", "10:00", "Ada").Place(1, "Barn", "11:00", "Gee");
    event.Slot(1, "Hall", "10:00").SetSpare(3);
    EventDoc& doc = event.Doc();
    doc.GetTimetable()->SetCreationDate(CHighTime(2025, 3, 1, 10, 0, 0));
    testevent::GiveEveryField(event.GetGroup("Gee"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                              testevent::KeysInReverseNameOrder(doc.GetFacilities()));
    testevent::GiveEveryField(event.GetParticipant("Ann Lee"), doc.AddParticipantRole("Leader"));
}

// Courses: each an exact number of lectures, at most one a day, with its
// teacher and its students for members, and hours it cannot be held. Maths
// is locked on Tuesday at 09:00, an hour it cannot be held. With
// b_earlier_build the other courses stand where an earlier build put
// them; without, the timetable holds the lock alone.
void CourseLockedWhereUnavailable(testevent::EventBuilder& event, bool b_earlier_build)
{
    event.Name("Autumn term").Days({"Mon", "Tue", "Wed"}).Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Style("Lab").Style("Talk").Facility("Board").Facility("Screen");
    event.Venue("Room 1", {"Lab", "Talk"}, {"Board", "Screen"}).Venue("Room 2", {"Lab", "Talk"}, {"Board", "Screen"});
    event.Participant("Tom Hart").Participant("Una Vale");
    event.Participant("Sam Ray").Participant("Kim Orr").Participant("Lee Park");
    auto course = [](UINT n_lectures) {
        return [n_lectures](Group& g) {
            g.SetEventLimits(buildtest::Exact(n_lectures));
            g.SetDayLimits(Range(0, 1));
        };
    };
    event.Group("Maths", course(2)).Group("Physics", course(2)).Group("Art", course(1));
    event.GroupStyles("Physics", {"Lab"}).GroupStyles("Art", {"Talk"});
    event.Member("Maths", "Tom Hart", "teacher").Member("Maths", "Sam Ray").Member("Maths", "Kim Orr");
    event.Member("Physics", "Una Vale", "teacher").Member("Physics", "Kim Orr").Member("Physics", "Lee Park");
    event.Member("Art", "Tom Hart", "teacher").Member("Art", "Lee Park");
    event.GroupUnavailable("Maths", 1, "09:00-10:00").GroupUnavailable("Physics", 0, "11:00-12:00");
    event.Timetable().Place(1, "Room 1", "09:00", "Maths", true);
    if (b_earlier_build) {
        event.Place(0, "Room 1", "09:00", "Physics").Place(2, "Room 2", "10:00", "Physics");
        event.Place(0, "Room 2", "10:00", "Art").Place(2, "Room 1", "11:00", "Maths");
        event.Slot(2, "Room 1", "11:00").SetSpare(5);
        event.Doc().GetTimetable()->SetCreationDate(CHighTime(2025, 3, 1, 10, 0, 0));
    }
    EventDoc& doc = event.Doc();
    testevent::GiveEveryField(event.GetGroup("Maths"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                              testevent::KeysInReverseNameOrder(doc.GetFacilities()));
    testevent::GiveEveryField(event.GetParticipant("Tom Hart"), doc.AddParticipantRole("Teacher"));
}

// Cancel pressed at every pump of a small build in turn, from the first to
// the last the build makes on its own: wherever the window takes it
// (every stage of every attempt, the last check and the reports that keep
// the window answering included, and the stretch after a refused lock's
// report that clears the timetable), the event is as the build command
// found it, its saved bytes and its modified flag, and the build counts as
// cancelled; wherever the window refuses it (no window up, or the window
// greyed out as it ends), the build ends as it would have without the
// press.
TEST(BuildCancel, ACancelAtEveryPumpTheWindowTakesLeavesTheEventAsTheCommandFoundIt)
{
    struct Case {
        const char* pWhat;
        BOOL bFill;
        // Two reports of groups below their minimums answered "keep
        // searching", the third "make changes": three attempts. (On a
        // test-made event: every report answered "keep searching" in the
        // complete mode, as a user who wants the build to go on.)
        bool bKeepSearching;
        // A test-made event whose lock the build refuses (not set: a
        // generated event whose locks stand), and the lock's report.
        std::function<void(testevent::EventBuilder&)> fLockRefused;
        const char* pReport;
    };
    const char* const p_gee = "You have locked group 'Gee' into day 'Mon' venue 'Hall'.  "
                              "This lock prevents Rotavex from creating a valid timetable.";
    const char* const p_maths = "You have locked group 'Maths' into day 'Tue' venue 'Room 1'.  "
                                "This lock prevents Rotavex from creating a valid timetable.";
    const char* const p_clash
        = "You have locked group 'Gee' into day 'Mon' venue 'Hall' from 09:00am to 10:00am and group 'Bo' into "
          "venue 'Barn' from 09:00am to 10:00am.  Participant 'Ann Maria Lee' is in both and cannot be in two places "
          "at one time: these locks prevent Rotavex from creating a valid timetable.";
    const Case a_cases[] = {
        {"a plain rebuild", FALSE, false, {}, nullptr},
        {"a rebuild with the fill", TRUE, false, {}, nullptr},
        {"a build that keeps searching", FALSE, true, {}, nullptr},
        {"a lock that cannot stand", FALSE, true, LockThatCannotStand, p_gee},
        {"a course locked where it is unavailable", FALSE, true,
         [](testevent::EventBuilder& event) { CourseLockedWhereUnavailable(event, true); }, p_maths},
        {"a course locked where it is unavailable, alone in the timetable", FALSE, true,
         [](testevent::EventBuilder& event) { CourseLockedWhereUnavailable(event, false); }, p_maths},
        {"locks that clash with each other", FALSE, true, LocksThatClash, p_clash},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        const bool b_lock_refused = static_cast<bool>(c.fLockRefused);
        // The event as the build command finds it, ready to build; the same
        // each time, keys included (the generator sets the counters of the
        // keys it gives, the others are set back here).
        const KeyCounters counters;
        auto make = [&c, b_lock_refused, &counters] {
            counters.Restore();
            std::unique_ptr<BuiltEvent> p_built;
            if (b_lock_refused) {
                p_built = std::make_unique<BuiltEvent>(c.fLockRefused);
                p_built->Doc().GetPreferences().SetFillEmptySlots(c.bFill);
                p_built->Doc().GetPreferences().SetAllowTravel(FALSE);
                p_built->Doc().SetModifiedFlag(false);
                if (c.bKeepSearching)
                    p_built->dialogs.KeepSearching(1);
            } else {
                p_built = std::make_unique<BuiltEvent>(c.bFill, true);
            }
            BuiltEvent& built = *p_built;
            if (!b_lock_refused && c.bKeepSearching) {
                // A group's event minimum beyond every timeslot of the
                // event: no attempt reaches it. The edit leaves the event
                // modified.
                GroupList& groups = built.Doc().GetGroups();
                int g = 0;
                while (g < groups.GetNumGroups() && groups.GetAt(g).GetUseVenueLimits())
                    ++g;
                EXPECT_LT(g, groups.GetNumGroups());
                const UINT u_beyond = static_cast<UINT>(built.TT().CountUnfilled(-1, -1) + built.Placed() + 1);
                groups.GetAt(g).SetEventLimits(Range(u_beyond, u_beyond));
                built.Doc().SetModifiedFlag(true);
                built.dialogs.KeepSearching(0);
                built.dialogs.KeepSearching(0);
                built.dialogs.MakeChanges();
            }
            built.clock.Set(CHighTime(2025, 3, 4, 8, 0, 0));
            // Every poll of the build is due to pump.
            built.progress.Clock().SetStepPerReading(100);
            return p_built;
        };

        // The build without a press: its pumps, and where it ends.
        std::unique_ptr<BuiltEvent> p_first = make();
        const testbytes::Bytes a_before = p_first->Saved();
        const bool b_was_modified = p_first->Doc().IsModified();
        const UINT n_pumps_before = p_first->progress.Pumps();
        const UINT n_shown_before = p_first->progress.Shown();
        const int i_result = p_first->TT().Build(&p_first->Doc());
        const UINT n_pumps = p_first->progress.Pumps() - n_pumps_before;
        const UINT n_windows = p_first->progress.Shown() - n_shown_before;
        const testbytes::Bytes a_after = p_first->Saved();
        const bool b_modified_after = p_first->Doc().IsModified();
        const BOOL b_cancelled_after = WasLastBuildCancelled();
        if (b_lock_refused) {
            ASSERT_EQ(i_result, 0);
            ASSERT_EQ(p_first->boxes.Boxes().size(), 1U);
            ASSERT_EQ(p_first->boxes.Boxes()[0].sText, c.pReport);
            ASSERT_TRUE(p_first->dialogs.vMinimums.empty()) << "no search";
            ASSERT_EQ(n_windows, 1U);
        } else if (c.bKeepSearching) {
            ASSERT_EQ(i_result, 0);
            ASSERT_EQ(p_first->dialogs.vMinimums.size(), 3U);
            ASSERT_EQ(n_windows, 3U) << "one window for each attempt";
        } else {
            ASSERT_NE(i_result, 0);
            ASSERT_TRUE(p_first->TT().IsValid());
            ASSERT_EQ(n_windows, 1U);
        }
        ASSERT_FALSE(b_cancelled_after);
        if (b_lock_refused)
            ASSERT_EQ(p_first->Placed(), p_first->Locked()) << "only the locks are left";
        else
            ASSERT_FALSE(a_after == a_before) << "the build changes the timetable";
        ASSERT_TRUE(b_modified_after);
        p_first.reset();

        // The stages of each window in which the window took a Cancel, the
        // Cancels it took after a report, and the pumps after whose press
        // the build ended otherwise than said.
        std::vector<std::set<std::int32_t>> v_taken(n_windows);
        UINT n_taken = 0, n_taken_after_report = 0;
        std::string s_wrong;
        for (UINT k = 1; k <= n_pumps; ++k) {
            std::unique_ptr<BuiltEvent> p_built = make();
            BuiltEvent& built = *p_built;
            HeadlessProgress& progress = built.progress;
            const UINT u_at = progress.Pumps() + k;
            const UINT n_shown = progress.Shown();
            const std::size_t n_boxes = built.boxes.Boxes().size();
            bool b_taken = false;
            bool b_after_report = false;
            UINT i_window = 0;
            std::int32_t i_stage = -1;
            progress.SetPumpHook([&](UINT u_pump) {
                if (u_pump != u_at)
                    return;
                if (progress.Model() != nullptr) {
                    i_window = progress.Shown() - n_shown - 1;
                    i_stage = progress.Model()->GetStage();
                }
                b_after_report = built.boxes.Boxes().size() > n_boxes;
                b_taken = progress.Click(IDCANCEL);
            });
            const int i_built = built.TT().Build(&built.Doc());
            ASSERT_GE(progress.Pumps(), u_at) << "the build reached pump " << k;
            bool b_right = progress.Shown() == progress.Ended() && !built.window.bDisabled;
            if (b_taken) {
                ASSERT_LT(i_window, v_taken.size());
                v_taken[i_window].insert(i_stage);
                ++n_taken;
                n_taken_after_report += b_after_report ? 1 : 0;
                // As before, byte for byte, and no attempt after the Cancel.
                b_right = b_right && i_built == 0 && built.Saved() == a_before
                    && built.Doc().IsModified() == b_was_modified && progress.Shown() - n_shown <= i_window + 1
                    && WasLastBuildCancelled() && (b_after_report || built.boxes.Boxes().size() == n_boxes);
            } else {
                b_right = b_right && i_built == i_result && built.Saved() == a_after
                    && built.Doc().IsModified() == b_modified_after && WasLastBuildCancelled() == b_cancelled_after;
            }
            if (!b_right) {
                s_wrong += " " + std::to_string(k) + (b_taken ? " (taken in window " + std::to_string(i_window + 1)
                                                          + " stage " + std::to_string(i_stage)
                                                          + (b_after_report ? ", after the report" : "") + ")"
                                                    : " (refused)");
            }
        }
        EXPECT_EQ(s_wrong, "") << "of " << n_pumps << " pumps";
        std::cout << "[ pumps    ] " << c.pWhat << ": " << n_pumps << " pumps, " << n_taken << " Cancels taken, "
                  << n_taken_after_report << " after a report\n";
        if (b_lock_refused) {
            // The window is up while the refused lock's placements are
            // cleared, and takes a Cancel there.
            EXPECT_GT(n_taken_after_report, 0U);
            continue;
        }
        // Each window took Cancel in its last check, where the count of the
        // minimums runs, as in its search.
        for (UINT w = 0; w < n_windows; ++w) {
            SCOPED_TRACE("window " + std::to_string(w + 1));
            EXPECT_EQ(v_taken[w].count(BuildEngine::e_stage_minimums), 1U);
            EXPECT_EQ(v_taken[w].count(BuildEngine::e_stage_minimum_check), 1U);
        }
    }
}

} // namespace
