// Placements on two days that follow each other directly are on one time
// line: the later day's times run on from the earlier one's midnight. A
// participant in the last slot of a day and the first slot of the next is
// in two places at once where the slots overlap across midnight, and needs
// the travel time between them where they are in different venues, as on
// one day. Each shape is written as an event file, opened through the
// program's own open, built without a display (unlocked and with both
// placements locked), checked and rostered as the roster command runs it;
// a shape across midnight ends as the same shape inside one day ends.
// Days that do not follow each other are not compared.
#include "generators/AlwaysContinue.h"
#include "generators/CountingBoxes.h"
#include "generators/HeadlessBuild.h"
#include "generators/RosterRunner.h"
#include "generators/TimetableChecker.h"
#include "generators/tests/ShapeWalk.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Participant.h"
#include "model/Timetable.h"
#include "testsupport/EventBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Where a shape puts its slots: "Venue hh:mm-hh:mm" on the first day and
// on the second; the placements of G1 and G2 (locked when the run locks
// them) are "day Venue hh:mm".
struct Shape {
    const char* pWhat;
    // Calendar dates 26 October 2024 and this day of the month (27: the
    // next date), or custom days, linked or not.
    bool bCalendar;
    int iSecondDate;
    bool bLinked;
    std::vector<std::string> vFirstDay;
    std::vector<std::string> vSecondDay;
    // G1's and G2's placements: day index, venue, start.
    int iDay1;
    const char* pVenue1;
    const char* pStart1;
    int iDay2;
    const char* pVenue2;
    const char* pStart2;
    // With travel time allowed (10 minutes), and what the build of each
    // placement alone must end in: both placed apart, or refused.
    bool bTravel;
    bool bApart;
};

void AddSlots(testevent::EventBuilder& event, int i_day, const std::vector<std::string>& v_slots)
{
    for (const std::string& s : v_slots) {
        const std::size_t n_space = s.find(' ');
        event.VenueSlots(i_day, s.substr(0, n_space), {s.substr(n_space + 1)});
    }
}

// Amy Hart the only member of G1 and G2, each wanted exactly once, in the
// Hall and the Studio on two days; the placements locked or left to the
// build. The event as a file's bytes.
shapewalk::Bytes MakeShape(const Shape& shape, bool b_locked)
{
    testevent::EventBuilder event;
    if (shape.bCalendar) {
        ZelArray<ZelOleDateTime> a_dates;
        a_dates.Add(ZelOleDateTime(2024, 10, 26));
        a_dates.Add(ZelOleDateTime(2024, 10, shape.iSecondDate));
        CalendarDays days;
        days.SetDates(a_dates);
        days.Set24Hour(TRUE);
        event.Doc().GetEventDef().SetDayDef(days);
    } else {
        event.Days({"Saturday", "Sunday"}).TwentyFourHour();
        if (shape.bLinked)
            event.Consecutive(0);
    }
    event.Venue("Hall").Venue("Studio");
    AddSlots(event, 0, shape.vFirstDay);
    AddSlots(event, 1, shape.vSecondDay);
    const auto once = [](Group& group) { group.SetEventLimits(SchedLim(SchedLim::e_exact, 1, 0, 0)); };
    event.Participant("Amy Hart").Group("G1", once).Group("G2", once).Member("G1", "Amy Hart").Member("G2", "Amy Hart");
    event.Timetable();
    if (b_locked) {
        event.Place(shape.iDay1, shape.pVenue1, shape.pStart1, "G1", true);
        event.Place(shape.iDay2, shape.pVenue2, shape.pStart2, "G2", true);
    }
    EventDoc& doc = event.Doc();
    doc.GetPreferences().SetAllowTravel(shape.bTravel ? TRUE : FALSE);
    doc.GetPreferences().SetTravelMinutes(10);
    return doc.WriteEventFile();
}

// Whatever the build left placed, day by day: "day Venue hh:mm group".
std::vector<std::string> Placements(const EventDoc& doc)
{
    std::vector<std::string> v_placed;
    const Timetable& timetable = *doc.GetTimetable();
    for (int d = 0; d < timetable.GetNumDays(); ++d) {
        const Day& day = timetable.GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                if (a_slots[s].IsEmpty())
                    continue;
                const int i_group = doc.GetGroups().FindByKey(a_slots[s].GetGroup());
                v_placed.push_back(std::to_string(d) + " " + doc.GetVenues()[v].GetName() + " "
                                   + a_slots[s].GetTimeText(TRUE, FALSE) + " "
                                   + (i_group >= 0 ? doc.GetGroups()[i_group].GetName() : "?"));
            }
        }
    }
    return v_placed;
}

std::string Placement(int i_day, const char* p_venue, const char* p_start)
{
    return std::to_string(i_day) + " " + p_venue + " " + p_start;
}

// The shape built, checked and rostered: apart, it builds valid with both
// placements where the shape puts them, and stays valid through Check and
// the roster; refused, the build ends in the minimums (unlocked) or the
// lock message (locked), Check and the roster's verdict call it invalid,
// and no step calls a timetable valid that holds Amy in two places at
// once or without her travel time.
void WalkShape(const Shape& shape, bool b_locked)
{
    SCOPED_TRACE(std::string(shape.pWhat) + (shape.bTravel ? ", travel 10 minutes" : ", no travel time")
                 + (b_locked ? ", both locked" : ", unlocked"));
    std::unique_ptr<EventDoc> p_doc = shapewalk::Open(MakeShape(shape, b_locked), "midnight");
    ASSERT_TRUE(p_doc != nullptr);
    EventDoc& doc = *p_doc;

    const benchbuild::BuildFigures built = benchbuild::RunBuild(doc, benchbuild::BuildScript());
    EXPECT_FALSE(shapewalk::IsInternalError(built.sFirstMessage)) << built.sFirstMessage;
    const benchbuild::CheckFigures checked = benchbuild::RunCheck(doc);
    const std::vector<std::string> v_problems = testcheck::TimetableChecker(doc).CheckAll({});
    if (shape.bApart) {
        EXPECT_EQ(built.sResult, "built") << built.sFirstMessage;
        EXPECT_TRUE(built.bValid);
        EXPECT_EQ(checked.sResult, "valid") << checked.sFirstMessage;
        EXPECT_TRUE(v_problems.empty()) << v_problems.front();
        // Locked, each group where it was locked; unlocked, either group
        // may take either slot.
        const std::string s_one = Placement(shape.iDay1, shape.pVenue1, shape.pStart1);
        const std::string s_two = Placement(shape.iDay2, shape.pVenue2, shape.pStart2);
        std::vector<std::string> v_placed = Placements(doc);
        std::sort(v_placed.begin(), v_placed.end());
        if (b_locked) {
            std::vector<std::string> v_locked = {s_one + " G1", s_two + " G2"};
            std::sort(v_locked.begin(), v_locked.end());
            EXPECT_EQ(v_placed, v_locked);
        }
        for (std::string& s_placed : v_placed)
            s_placed.erase(s_placed.rfind(' '));
        std::vector<std::string> v_slots = {s_one, s_two};
        std::sort(v_slots.begin(), v_slots.end());
        EXPECT_EQ(v_placed, v_slots);
    } else {
        EXPECT_EQ(built.sResult, b_locked ? "locks cannot stand" : "minimums failed") << built.sFirstMessage;
        EXPECT_FALSE(built.bValid);
        EXPECT_EQ(checked.sResult, "invalid");
        if (b_locked) {
            EXPECT_NE(built.sFirstMessage.find("Participant 'Amy Hart' is in both"), std::string::npos)
                << built.sFirstMessage;
            EXPECT_FALSE(v_problems.empty()) << "the judge sees Amy's two locked placements";
        }
    }

    const benchroster::RosterResult rostered = benchroster::RunRosterCommand(doc);
    EXPECT_EQ(rostered.bValid, shape.bApart) << "the roster's verdict";
    EXPECT_EQ(doc.GetTimetable()->IsValid(), shape.bApart ? TRUE : FALSE);
}

} // namespace

// The two shapes of the report and their neighbours: slots that touch at
// midnight, overlap across it, or lie a gap apart, on dates that follow
// each other or not, on linked custom days or not, travel time on and
// off; beside each, the same shape inside one day.
TEST(AcrossMidnight, ShapesEndAsTheSameShapeInsideOneDay)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    const Shape a_shapes[] = {
        // Hall until midnight, Studio from midnight, on consecutive dates.
        {"touching at midnight", true, 27, false, {"Hall 23:00-24:00"}, {"Studio 00:00-01:00"},
         0, "Hall", "23:00", 1, "Studio", "00:00", true, false},
        {"touching at midnight", true, 27, false, {"Hall 23:00-24:00"}, {"Studio 00:00-01:00"},
         0, "Hall", "23:00", 1, "Studio", "00:00", false, true},
        {"touching inside one day", true, 27, false, {"Hall 22:00-23:00", "Studio 23:00-24:00"}, {},
         0, "Hall", "22:00", 0, "Studio", "23:00", true, false},
        {"touching inside one day", true, 27, false, {"Hall 22:00-23:00", "Studio 23:00-24:00"}, {},
         0, "Hall", "22:00", 0, "Studio", "23:00", false, true},
        {"touching at midnight, dates a day apart", true, 28, false, {"Hall 23:00-24:00"}, {"Studio 00:00-01:00"},
         0, "Hall", "23:00", 1, "Studio", "00:00", true, true},
        // A two-hour slot from 23:00 and the next date's 00:00-01:00 in
        // the same venue.
        {"overlapping across midnight", true, 27, false, {"Hall 23:00-25:00"}, {"Hall 00:00-01:00"},
         0, "Hall", "23:00", 1, "Hall", "00:00", false, false},
        {"overlapping across midnight", true, 27, false, {"Hall 23:00-25:00"}, {"Hall 00:00-01:00"},
         0, "Hall", "23:00", 1, "Hall", "00:00", true, false},
        {"overlapping across midnight into another venue", true, 27, false, {"Hall 23:00-25:00"},
         {"Studio 00:30-01:30"}, 0, "Hall", "23:00", 1, "Studio", "00:30", false, false},
        {"overlapping inside one day", true, 27, false, {"Hall 22:00-24:00", "Studio 23:00-24:00"}, {},
         0, "Hall", "22:00", 0, "Studio", "23:00", false, false},
        {"overlapping across midnight, dates a day apart", true, 28, false, {"Hall 23:00-25:00"},
         {"Hall 00:00-01:00"}, 0, "Hall", "23:00", 1, "Hall", "00:00", true, true},
        // Gaps across midnight: exactly the travel time is enough.
        {"five minutes apart across midnight", true, 27, false, {"Hall 23:00-23:55"}, {"Studio 00:00-01:00"},
         0, "Hall", "23:00", 1, "Studio", "00:00", true, false},
        {"five minutes apart inside one day", true, 27, false, {"Hall 22:00-22:55", "Studio 23:00-24:00"}, {},
         0, "Hall", "22:00", 0, "Studio", "23:00", true, false},
        {"ten minutes apart across midnight", true, 27, false, {"Hall 23:00-23:50"}, {"Studio 00:00-01:00"},
         0, "Hall", "23:00", 1, "Studio", "00:00", true, true},
        {"five minutes apart across midnight, the later slot first in its day", true, 27, false,
         {"Studio 23:00-24:00"}, {"Hall 00:05-01:00"}, 0, "Studio", "23:00", 1, "Hall", "00:05", true, false},
        // Custom days: linked ones follow each other, others do not.
        {"touching at midnight, linked custom days", false, 0, true, {"Hall 23:00-24:00"}, {"Studio 00:00-01:00"},
         0, "Hall", "23:00", 1, "Studio", "00:00", true, false},
        {"overlapping across midnight, linked custom days", false, 0, true, {"Hall 23:00-25:00"},
         {"Hall 00:00-01:00"}, 0, "Hall", "23:00", 1, "Hall", "00:00", false, false},
        {"overlapping across midnight, custom days not linked", false, 0, false, {"Hall 23:00-25:00"},
         {"Hall 00:00-01:00"}, 0, "Hall", "23:00", 1, "Hall", "00:00", false, true},
    };
    for (const Shape& shape : a_shapes) {
        for (const bool b_locked : {false, true})
            WalkShape(shape, b_locked);
    }
}

// Rostering holds the memberships it gives to the same time line: the
// choir is locked in the Hall until midnight and the band in the Studio
// from midnight on the next date, travel ten minutes. Amy and Ben each want
// to sing and to play, and each group takes both; neither may be given
// both sides of midnight. The roster's verdict, Check and a build after it
// agree.
TEST(AcrossMidnight, RosterGivesNoOneBothSidesOfMidnight)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    testevent::EventBuilder event;
    ZelArray<ZelOleDateTime> a_dates;
    a_dates.Add(ZelOleDateTime(2024, 10, 26));
    a_dates.Add(ZelOleDateTime(2024, 10, 27));
    CalendarDays days;
    days.SetDates(a_dates);
    days.Set24Hour(TRUE);
    event.Doc().GetEventDef().SetDayDef(days);
    event.Style("Choir").Style("Band").Venue("Hall").Venue("Studio");
    event.VenueSlots(0, "Hall", {"23:00-24:00"}).VenueSlots(1, "Studio", {"00:00-01:00"});
    const auto once = [](Group& group) {
        group.SetMaxGroupSize(2);
        group.SetEventLimits(SchedLim(SchedLim::e_exact, 1, 0, 0));
    };
    event.Group("Evening Choir", once).Group("Night Band", once);
    event.GroupStyles("Evening Choir", {"Choir"}).GroupStyles("Night Band", {"Band"});
    const LONG l_choir = event.StyleKey("Choir");
    const LONG l_band = event.StyleKey("Band");
    const auto member = [l_choir, l_band](Participant& part) {
        part.GetOwnRosterStyles().InsertSorted(RosterStyle(l_choir, 1));
        part.GetOwnRosterStyles().InsertSorted(RosterStyle(l_band, 2));
        part.SetOwnRosterLim(RosterLim(SchedLim::e_range, 0, 1, 2));
    };
    event.Participant("Amy Hart", member).Participant("Ben Cole", member);
    event.Timetable().Place(0, "Hall", "23:00", "Evening Choir", true).Place(1, "Studio", "00:00", "Night Band", true);
    event.Doc().GetPreferences().SetAllowTravel(TRUE);
    event.Doc().GetPreferences().SetTravelMinutes(10);
    std::unique_ptr<EventDoc> p_doc = shapewalk::Open(event.Doc().WriteEventFile(), "midnight-roster");
    ASSERT_TRUE(p_doc != nullptr);
    EventDoc& doc = *p_doc;

    const benchroster::RosterResult rostered = benchroster::RunRosterCommand(doc);
    const GroupList& groups = doc.GetGroups();
    const GroupMembers& choir = groups[groups.FindByName("Evening Choir")].GetMembers();
    const GroupMembers& band = groups[groups.FindByName("Night Band")].GetMembers();
    for (const char* p_name : {"Amy Hart", "Ben Cole"}) {
        const LONG l_part = doc.GetParticipants()[doc.GetParticipants().FindByName(p_name)].GetKey();
        EXPECT_NE(choir.HasMember(l_part) != FALSE, band.HasMember(l_part) != FALSE)
            << p_name << " is in exactly one of the two";
    }
    EXPECT_TRUE(rostered.bValid) << "the roster's verdict";
    EXPECT_EQ(benchbuild::RunCheck(doc).sResult, "valid");
    const benchbuild::BuildFigures rebuilt = benchbuild::RunBuild(doc, benchbuild::BuildScript());
    EXPECT_EQ(rebuilt.sResult, "built") << rebuilt.sFirstMessage;
    EXPECT_TRUE(testcheck::TimetableChecker(doc).CheckAll({}).empty());
}
