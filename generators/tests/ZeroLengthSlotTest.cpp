// Timeslots of no length, which the timeslot grid cannot make but an event
// file can hold: each file is written, opened through the program's own
// open, built without a display with the fill on and off, rostered as the
// roster command runs, its timetable records rebuilt from the days as every
// edit of the event rebuilds them, built again, saved and read back.
//
// A slot of no length is a moment of its day. It meets a slot of another
// venue that it starts in or that starts with it and lasts, and no other:
// the fill, the raises, the count check, the lock check and the roster take
// it so alike, so that no build of such a file ends in the internal error.
// A lock in it stays in it, at its time, through every rebuild, and the
// file keeps it.
#include "generators/AlwaysContinue.h"
#include "generators/CountingBoxes.h"
#include "generators/RosterGenerator.h"
#include "generators/SampleEvents.h"
#include "generators/tests/ShapeWalk.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "testsupport/EventBuilder.h"
#include "zelkit/values/ZelTimeslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using shapewalk::At;
using shapewalk::Locks;

namespace {

// A slot of no length at the time, in the day's layout for all venues and
// in every venue's array of the stored timetable, as a file can hold it.
// A slot of a negative length (n_minutes below 0) opens as the moment at
// its start.
void AddMoment(EventDoc& doc, int i_day, int i_hour, int i_minute, int n_minutes = 0)
{
    ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    a_layout.Add(
        ZelRelTimeslot(ZelOleDateTimeSpan(0, i_hour, i_minute, 0), ZelOleDateTimeSpan(0, 0, n_minutes, 0), -1));
    a_layout.Sort();
    Day& day = doc.GetTimetableObject()->GetDay(i_day);
    for (int v = 0; v < day.GetNumVenues(); ++v)
        day.GetVenueSlots(v).Add(Timeslot(At(i_hour, i_minute), CHighTimeSpan(0, 0, n_minutes), i_day, v, -1));
}

// The day's slot at the time, in the layout for all venues and in every
// venue's array of the stored timetable, given the length (a negative one
// opens as none), as a file can hold it.
void SetSlotLength(EventDoc& doc, int i_day, int i_hour, int i_minute, int n_minutes)
{
    ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    for (int i = 0; i < a_layout.GetSize(); ++i) {
        if (a_layout[i].GetStart() == ZelOleDateTimeSpan(0, i_hour, i_minute, 0))
            a_layout.ElementAt(i).SetLength(ZelOleDateTimeSpan(0, 0, n_minutes, 0));
    }
    Day& day = doc.GetTimetableObject()->GetDay(i_day);
    for (int v = 0; v < day.GetNumVenues(); ++v) {
        TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int i = 0; i < a_slots.GetSize(); ++i) {
            if (a_slots[i].GetStartOffset() == At(i_hour, i_minute))
                a_slots.ElementAt(i).SetSpan(CHighTimeSpan(0, 0, n_minutes));
        }
    }
}

// The road of a file of the shape (shapewalk::WalkTheShape): the locks
// stand where the file had them at every step, and no step mends the file.
// With travel time too the builds after the roster accept its locks: the
// roster keeps the travel time around a moment as the lock check does.
void WalkTheShape(const shapewalk::Bytes& v_file, bool b_fill, const std::vector<std::string>& v_locks)
{
    shapewalk::Expect expect;
    expect.bFill = b_fill;
    expect.vLocks = v_locks;
    shapewalk::WalkTheShape(v_file, expect);
}

} // namespace

// Monday's layout for all venues holds a moment at 09:00 beside
// 09:00-10:00, travel off, no limits on the groups, who share members: the
// fill once put a group into the moment of three venues and 09:00-10:00 of
// the fourth, and the count check ended the build in the internal error.
// One group is locked into the moment of the first venue. The same with
// travel time.
TEST(ZeroLengthSlot, AMomentBesideASlotOfAnHourBuildsWithAndWithoutTheFill)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    for (const int i_run : {0, 1, 2, 3}) {
        const bool b_fill = (i_run & 1) != 0;
        const bool b_travel = (i_run & 2) != 0;
        SCOPED_TRACE(std::string(b_fill ? "fill" : "no fill") + (b_travel ? ", travel time" : ""));
        sampleevents::ResetKeyCounters();
        testevent::EventBuilder event;
        event.Name("Moments").Days({"Mon", "Tue"});
        event.Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00", "12:00-13:00"});
        event.Venue("Hall").Venue("Room").Venue("Barn").Venue("Yard");
        event.Participant("Ann Lee").Participant("Bo Chan").Participant("Cy Dee");
        for (const char* p_group : {"Choir", "Band", "Drama", "Dance", "Brass"})
            event.Group(p_group, [](Group& g) {
                g.SetEventLimits(SchedLim());
                g.SetDayLimits(SchedLim());
            });
        event.Member("Choir", "Ann Lee").Member("Band", "Ann Lee").Member("Drama", "Bo Chan");
        event.Member("Dance", "Bo Chan").Member("Dance", "Cy Dee").Member("Brass", "Cy Dee");
        event.Timetable();
        event.Doc().GetPreferences().SetAllowTravel(b_travel ? TRUE : FALSE);
        AddMoment(event.Doc(), 0, 9, 0);
        // Locked into Hall's moment.
        const int i_moment = event.Doc().GetTimetable()->GetDay(0).GetVenueSlots(0).FindFirst(At(9, 0), TRUE);
        ASSERT_GE(i_moment, 0);
        for (int i = i_moment; i < i_moment + 2; ++i) {
            Timeslot& slot = event.Doc().GetTimetableObject()->GetDay(0).GetVenueSlots(0).ElementAt(i);
            if (slot.GetSpan() == CHighTimeSpan(0)) {
                slot.SetGroup(event.GroupKey("Choir"));
                slot.SetLocked(TRUE);
            }
        }
        const std::vector<std::string> v_locks{"Mon Hall 09:00+0 Choir"};
        ASSERT_EQ(Locks(event.Doc()), v_locks);
        WalkTheShape(event.Doc().WriteEventFile(), b_fill, v_locks);
    }
}

// The music camp with a moment added to each day at 10:15 (where the hall's
// first session ends), or at 09:00 (where it begins), and Choir B's Monday
// lock moved from the studio's 10:30 into the studio's moment: it builds,
// valid. A roster, and every rebuild of the timetable records after it,
// once lost that lock and kept the moment with invalid times; at 09:00 the
// lock went to the studio's 09:00-10:15.
TEST(ZeroLengthSlot, ALockInAMomentStaysThroughARosterARebuildAndTheFile)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    struct Case {
        const char* pWhat;
        int iHour;
        int iMinute;
        bool bTravel;
    } const a_cases[] = {
        {"a moment at 10:15", 10, 15, false},
        {"a moment at 10:15, with travel time", 10, 15, true},
        {"a moment at 09:00", 9, 0, false},
    };
    for (const Case& c : a_cases) {
        for (const bool b_fill : {false, true}) {
            SCOPED_TRACE(std::string(c.pWhat) + (b_fill ? ", fill" : ""));
            sampleevents::ResetKeyCounters();
            EventDoc doc;
            sampleevents::MakeRosterEvent(doc);
            doc.GetPreferences().SetAllowTravel(c.bTravel ? TRUE : FALSE);
            for (int d = 0; d < doc.GetTimetable()->GetNumDays(); ++d)
                AddMoment(doc, d, c.iHour, c.iMinute);
            const int i_studio = 1;
            ASSERT_EQ(doc.GetVenues().GetVenue(i_studio).GetName(), "Studio");
            Timetable& timetable = *doc.GetTimetableObject();
            TimeslotArray& a_studio = timetable.GetDay(0).GetVenueSlots(i_studio);
            const int i_old = a_studio.FindFirst(At(10, 30), TRUE);
            ASSERT_GE(i_old, 0);
            const LONG l_choir = a_studio[i_old].GetGroup();
            ASSERT_EQ(doc.GetGroups()[doc.GetGroups().FindByKey(l_choir)].GetName(), "Choir B");
            a_studio.ElementAt(i_old).SetGroup(-1);
            a_studio.ElementAt(i_old).SetLocked(FALSE);
            bool b_locked = false;
            for (int i = 0; i < a_studio.GetSize(); ++i) {
                Timeslot& slot = a_studio.ElementAt(i);
                if (slot.GetStartOffset() == At(c.iHour, c.iMinute) && slot.GetSpan() == CHighTimeSpan(0)) {
                    slot.SetGroup(l_choir);
                    slot.SetLocked(TRUE);
                    b_locked = true;
                }
            }
            ASSERT_TRUE(b_locked);
            const std::vector<std::string> v_locks = Locks(doc);
            const std::string s_moved
                = std::string("07/06/24 Studio ") + (c.iHour == 9 ? "09:00" : "10:15") + "+0 Choir B";
            ASSERT_NE(std::find(v_locks.begin(), v_locks.end(), s_moved), v_locks.end());
            WalkTheShape(doc.WriteEventFile(), b_fill, v_locks);
        }
    }
}

namespace {

// The road of the generated event above: Choir 4 locked into the moment at
// 12:00 of the second day, built with the fill off, saved, opened,
// rostered, judged, and built again, which accepts the locks. With
// b_anyMinimums the builds may leave minimums unmet and the roster need
// not reach Choir 4's members.
void RosterAroundAMoment(std::uint32_t u_seed, bool b_edit, int n_minutes, bool b_anyMinimums = false)
{
    std::unique_ptr<EventDoc> p_made = shapewalk::TravelEvent(u_seed);
    EventDoc& made = *p_made;
    if (b_edit)
        SetSlotLength(made, 1, 12, 0, n_minutes);
    else
        AddMoment(made, 1, 12, 0, n_minutes);
    const int i_choir = made.GetGroups().FindByName("Choir 4");
    ASSERT_GE(i_choir, 0);
    bool b_locked = false;
    Day& day = made.GetTimetableObject()->GetDay(1);
    for (int v = 0; v < day.GetNumVenues() && !b_locked; ++v) {
        if (!IsVenueSuitable(made.GetGroups()[i_choir], made.GetVenues().GetVenue(v)))
            continue;
        TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int i = 0; i < a_slots.GetSize() && !b_locked; ++i) {
            Timeslot& slot = a_slots.ElementAt(i);
            if (slot.GetStartOffset() == At(12, 0) && slot.GetSpan() == CHighTimeSpan(0, 0, n_minutes)) {
                slot.SetGroup(made.GetGroups()[i_choir].GetKey());
                slot.SetLocked(TRUE);
                b_locked = true;
            }
        }
    }
    ASSERT_TRUE(b_locked);

    std::unique_ptr<EventDoc> p_opened = shapewalk::Open(made.WriteEventFile(), "travel");
    ASSERT_TRUE(p_opened != nullptr);
    benchbuild::BuildScript script;
    script.bFill = false;
    const benchbuild::BuildFigures built = benchbuild::RunBuild(*p_opened, script);
    if (b_anyMinimums) {
        ASSERT_TRUE(built.sResult == "built" || built.sResult == "minimums failed")
            << built.sResult << ": " << built.sFirstMessage;
    } else {
        ASSERT_EQ(built.sResult, "built") << built.sFirstMessage;
    }
    std::unique_ptr<EventDoc> p_doc = shapewalk::Open(p_opened->WriteEventFile(), "built");
    ASSERT_TRUE(p_doc != nullptr);
    EventDoc& doc = *p_doc;
    ASSERT_EQ(testcheck::TimetableChecker(doc).CheckTravel(), std::vector<std::string>{});
    const std::vector<std::string> v_built = Locks(doc);
    ASSERT_EQ(std::count_if(v_built.begin(), v_built.end(),
                            [](const std::string& s) { return s.find("12:00+0 Choir 4") != std::string::npos; }),
              1);

    const benchroster::RosterResult result = benchroster::RunRosterCommand(doc);
    ASSERT_TRUE(result.bModified);
    const GroupMembers& members = doc.GetGroups()[i_choir].GetMembers();
    int n_rostered = 0;
    for (int m = 0; m < members.GetSize(); ++m)
        n_rostered += members[m].bRostered ? 1 : 0;
    if (!b_anyMinimums) {
        EXPECT_GT(n_rostered, 0) << "the roster gives the moment's group members";
    }
    const testcheck::TimetableChecker judge(doc);
    const std::vector<std::string> v_near = judge.CheckTravel();
    EXPECT_EQ(v_near.size(), 0u) << v_near.front();
    EXPECT_EQ(judge.CheckClashes(), std::vector<std::string>{});
    const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(doc);
    const benchbuild::BuildFigures rebuilt = benchbuild::RunBuild(doc, script);
    EXPECT_TRUE(rebuilt.sResult == "built" || rebuilt.sResult == "minimums failed")
        << rebuilt.sResult << ": " << rebuilt.sFirstMessage;
    EXPECT_EQ(testcheck::TimetableChecker(doc).CheckLocks(v_locks), std::vector<std::string>{});
}

} // namespace

// A generated event of 30 groups with five minutes' travel, Choir 4 locked
// into a moment at 12:00 on the second day, added beside the hour-long
// slots or the day's 12:00 slot itself given the length, of no length or
// of a negative length that opens as none: built with the
// fill off, saved, opened and rostered. The moment ends where it starts,
// and the roster keeps the travel time around it as around any placement:
// the independent judge finds no pair closer than the travel time nor any
// clash, and the build after the roster keeps its locks. With seeds 7 and
// 34 Choir 4 asks for runs of two slots and is locked alone in the moment:
// the build completes the run beside it, and the roster leaves its
// members the time and the room for that.
TEST(ZeroLengthSlot, TheRosterKeepsTheTravelTimeAroundAMoment)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    struct Case {
        std::uint32_t uSeed;
        bool bEdit;
    } const a_cases[] = {{2, false}, {7, false}, {34, false}, {2, true}, {7, true}, {34, true}};
    for (const Case& c : a_cases)
    for (const int n_minutes : {0, -15, -60, -24 * 60}) {
        SCOPED_TRACE("seed " + std::to_string(c.uSeed) + (c.bEdit ? ", the 12:00 slot of " : ", a moment of ")
                     + std::to_string(n_minutes) + " minutes");
        RosterAroundAMoment(c.uSeed, c.bEdit, n_minutes);
    }
}

// The same event with the moment added beside the hour-long slots, where
// the 12:00 moment and the 12:00-13:00 slot start together. The file once
// held the moment first and the timetable rebuilt from the day layout put
// the hour first, so the slots next to each other differed before and
// after the roster: with seeds 11 and 33 a locked pair at 12:00 and 13:00
// got the moment between them, or a run from 11:00 was cut off, and the
// build after the roster refused a lock. Slots that start together now
// take the layout's order everywhere.
TEST(ZeroLengthSlot, ARebuildAfterTheRosterKeepsTheOrderOfSlotsThatStartTogether)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    for (const std::uint32_t u_seed : {11u, 19u, 33u, 35u}) {
        SCOPED_TRACE("seed " + std::to_string(u_seed));
        RosterAroundAMoment(u_seed, false, 0, true);
    }
}
