// Event files whose stored timetable holds slots its days' layouts would
// not make: a slot of another length than the layout's, a slot that starts
// past the end of its day, two moments at one time in one venue, and
// travel minutes outside what the preferences take. The open makes the
// timetable the one a rebuild from the layouts makes, and tells every
// placement whose slot changed its length or went, with its group, day,
// venue and time, and every setting it changed, in one message; the event
// is marked modified. Each file is opened through the program's own open,
// built without a display, rostered as the roster command runs, its
// timetable records rebuilt from the days as every edit rebuilds them,
// built again, saved and read back: the slots stay the ones the open made
// at every step, no build calls a timetable with a clash valid, and the
// file saved opens without a change.
#include "generators/AlwaysContinue.h"
#include "generators/RosterGenerator.h"
#include "generators/SampleEvents.h"
#include "generators/tests/ShapeWalk.h"
#include "framework/MessageBox.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EventFileFixtures.h"
#include "zelkit/values/ZelTimeslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

using shapewalk::At;
using shapewalk::Locks;
using shapewalk::Opened;
using shapewalk::OpenRecorded;
using shapewalk::Placements;

namespace {

constexpr UINT uChangesMessage = 1190;

CHighTimeSpan Minutes(int n_minutes) { return CHighTimeSpan(0, 0, n_minutes, 0); }

// Every slot of the timetable, "day venue hh:mm+minutes", in the arrays'
// order.
std::vector<std::string> Slots(const EventDoc& doc)
{
    std::vector<std::string> v_slots;
    shapewalk::ForEachSlot(doc, [&](int d, const Day&, int v, const Timeslot& slot) {
        v_slots.push_back(std::to_string(d) + " " + doc.GetVenues().GetVenue(v).GetName() + " "
                          + slot.GetTimeText(TRUE, FALSE) + "+" + std::to_string(slot.GetSpan().GetTotalMinutes()));
    });
    return v_slots;
}

// A build with the fill off: never the internal error; a timetable the
// build calls valid has no clash, no pair closer than the travel time and
// every lock kept, by the independent judge, and Check calls it valid.
// Returns how it ended.
std::string BuildJudged(EventDoc& doc, const char* p_when)
{
    SCOPED_TRACE(p_when);
    benchbuild::BuildScript script;
    script.bFill = false;
    const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(doc);
    const benchbuild::BuildFigures built = benchbuild::RunBuild(doc, script);
    EXPECT_FALSE(shapewalk::IsInternalError(built.sFirstMessage)) << built.sFirstMessage;
    const benchbuild::CheckFigures checked = benchbuild::RunCheck(doc);
    if (built.bValid) {
        const std::vector<std::string> v_problems = testcheck::TimetableChecker(doc).CheckAll(v_locks);
        EXPECT_TRUE(v_problems.empty()) << v_problems.front();
        EXPECT_EQ(checked.sResult, "valid") << checked.sFirstMessage;
    }
    return built.sResult;
}

// What the walk expects of a file.
struct Expect {
    // The lines of the open's message, in order.
    std::vector<std::string> vChanges;
    // The placements as the file opens (Placements); empty: not compared.
    std::vector<std::string> vPlaced;
    // How the builds may end.
    std::vector<std::string> vBuilt{"built"};
};

// The road: the open (its message, the modified mark and the slots a
// rebuild makes), a build, the roster (judged), the records rebuilt, a
// build, the save and the file read back.
void WalkTheFile(const shapewalk::Bytes& v_file, const Expect& expect)
{
    Opened opened = OpenRecorded(v_file, "stored-slots");
    ASSERT_TRUE(opened.pDoc != nullptr);
    EventDoc& doc = *opened.pDoc;
    EXPECT_TRUE(doc.GetLoadRepairs());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.GetLoadChanges(), expect.vChanges);
    EXPECT_EQ(doc.GetLoadMessages(), std::vector<UINT>{uChangesMessage});
    ASSERT_EQ(opened.vBoxes.size(), 1u);
    for (const std::string& s_line : expect.vChanges)
        EXPECT_NE(opened.vBoxes[0].find("\n" + s_line + "\n"), std::string::npos) << s_line;
    if (!expect.vPlaced.empty()) {
        EXPECT_EQ(Placements(doc, shapewalk::DayAs::e_index), expect.vPlaced) << "as opened";
    }
    const std::vector<std::string> v_slots = Slots(doc);
    const std::vector<std::string> v_locks = Locks(doc);
    EXPECT_FALSE(doc.GetTimetable()->IsValid()) << "placements changed since the timetable was built";

    const auto built_as_expected = [&expect](const std::string& s_result) {
        return std::find(expect.vBuilt.begin(), expect.vBuilt.end(), s_result) != expect.vBuilt.end();
    };
    std::string s_built = BuildJudged(doc, "the first build");
    EXPECT_TRUE(built_as_expected(s_built)) << s_built;
    EXPECT_EQ(Slots(doc), v_slots) << "after the build";

    benchroster::RunRosterCommand(doc);
    const testcheck::TimetableChecker judge(doc);
    EXPECT_EQ(judge.CheckTravel(), std::vector<std::string>{}) << "after the roster";
    EXPECT_EQ(judge.CheckClashes(), std::vector<std::string>{}) << "after the roster";
    doc.DocChanged(UpdateViewHint::e_general);
    EXPECT_EQ(Slots(doc), v_slots) << "the records rebuilt from the days";
    EXPECT_EQ(Locks(doc), v_locks) << "the records rebuilt from the days";

    s_built = BuildJudged(doc, "the build after the roster");
    EXPECT_TRUE(built_as_expected(s_built)) << s_built;
    EXPECT_EQ(Locks(doc), v_locks) << "after the second build";

    const std::vector<std::string> v_placed = Placements(doc, shapewalk::DayAs::e_index);
    Opened read = OpenRecorded(doc.WriteEventFile(), "stored-slots-saved");
    ASSERT_TRUE(read.pDoc != nullptr);
    EXPECT_FALSE(read.pDoc->GetLoadRepairs());
    EXPECT_FALSE(read.pDoc->IsModified());
    EXPECT_TRUE(read.vBoxes.empty());
    EXPECT_EQ(Slots(*read.pDoc), v_slots) << "read back";
    EXPECT_EQ(Placements(*read.pDoc, shapewalk::DayAs::e_index), v_placed) << "read back";
}

// A placement line of the open's message.
std::string PlacementLine(const std::string& s_group, bool b_locked, const std::string& s_day,
                          const std::string& s_venue, const std::string& s_was, const std::string& s_now)
{
    std::string s_line = "Group '" + s_group + "' was " + (b_locked ? "locked into" : "placed in") + " day '" + s_day
        + "' venue '" + s_venue + "' " + s_was + "; ";
    if (s_now.empty())
        return s_line + "that timeslot was removed, and the group is no longer placed there.";
    return s_line + "it is now " + (b_locked ? "locked " : "placed ") + s_now + ".";
}

// A generated event of 30 groups with five minutes' travel, as it was
// built and saved, its stored timetable holding the second day's 12:00
// slot of every venue at the minutes given, the layout's 12:00-13:00
// left as it is, and Choir 4 locked into it where a venue suits it. The
// lines the open must show: each placement of those slots, now 12:00-13:00.
struct Generated {
    shapewalk::Bytes vFile;
    std::vector<std::string> vChanges;
};

Generated StoredShorterThanTheLayout(std::uint32_t u_seed, int n_minutes)
{
    std::unique_ptr<EventDoc> p_made = shapewalk::TravelEvent(u_seed);
    EventDoc& made = *p_made;
    const int i_choir = made.GetGroups().FindByName("Choir 4");
    EXPECT_GE(i_choir, 0);
    Generated generated;
    bool b_locked = false;
    Day& day = made.GetTimetableObject()->GetDay(1);
    for (int v = 0; v < day.GetNumVenues(); ++v) {
        TimeslotArray& a_slots = day.GetVenueSlots(v);
        const int i_slot = a_slots.FindFirst(At(12, 0), TRUE);
        EXPECT_GE(i_slot, 0);
        Timeslot& slot = a_slots.ElementAt(i_slot);
        EXPECT_EQ(slot.GetSpan(), Minutes(60));
        slot.SetSpan(Minutes(n_minutes));
        if (!b_locked && i_choir >= 0 && IsVenueSuitable(made.GetGroups()[i_choir], made.GetVenues().GetVenue(v))) {
            slot.SetGroup(made.GetGroups()[i_choir].GetKey());
            slot.SetLocked(TRUE);
            b_locked = true;
        }
        if (!slot.IsEmpty()) {
            const std::string s_was = n_minutes == 0 ? "from 12:00pm to 12:00pm" : "from 12:00pm to 11:45am";
            const int i_group = made.GetGroups().FindByKey(slot.GetGroup());
            generated.vChanges.push_back(PlacementLine(made.GetGroups()[i_group].GetName(), slot.IsLocked() != FALSE,
                                                       day.GetName(), made.GetVenues().GetVenue(v).GetName(), s_was,
                                                       "from 12:00pm to 01:00pm"));
        }
        a_slots.ReSort();
    }
    EXPECT_TRUE(b_locked);
    generated.vFile = made.WriteEventFile();
    return generated;
}

} // namespace

// The second day's 12:00 slot stored at no length, or a quarter back,
// where the layout gives 12:00-13:00, Choir 4 locked into it. The open
// kept the stored slot, the build and the roster judged the travel time on
// it, and the roster's rebuild made it 12:00-13:00 again: members rostered
// there were then no time away from their next placement at 13:00 in
// another venue, and the next build refused the locks.
// Now the open makes the slot the layout's and tells each placement in it.
TEST(StoredSlots, ASlotOfAnotherLengthThanTheLayoutsTakesTheLayouts)
{
    const AlwaysContinue always_continue;
    // Seeds whose roster once left members no time to travel and whose
    // next build refused the locks. In 13 of the first 40 seeds Choir 4's
    // lock meets another lock whatever the length of its slot, the file
    // of the layout's slot alike, and the build refuses it from the first.
    for (const std::uint32_t u_seed : {18u, 20u, 28u, 31u, 38u, 40u}) {
        for (const int n_minutes : {0, -15}) {
            SCOPED_TRACE("seed " + std::to_string(u_seed) + ", " + std::to_string(n_minutes) + " minutes");
            Generated generated = StoredShorterThanTheLayout(u_seed, n_minutes);
            Expect expect;
            expect.vChanges = generated.vChanges;
            expect.vBuilt = {"built", "minimums failed"};
            WalkTheFile(generated.vFile, expect);
        }
    }
}

namespace {

// Amy Hart the only member of G1 and G2, each wanted exactly once, in the
// Hall on 26 October, whose one slot starts at 30:00 (06:00 on the 27th)
// and lasts 19 hours, and on 28 October, from 00:00 to 01:00; G1 placed in
// the first, G2 in the second, both locked or not.
shapewalk::Bytes PastTheDay(bool b_locked)
{
    testevent::EventBuilder event;
    ZelArray<ZelOleDateTime> a_dates;
    a_dates.Add(ZelOleDateTime(2024, 10, 26));
    a_dates.Add(ZelOleDateTime(2024, 10, 28));
    CalendarDays days;
    days.SetDates(a_dates);
    days.Set24Hour(TRUE);
    event.Doc().GetEventDef().SetDayDef(days);
    event.Venue("Hall");
    event.Slots(1, {"00:00-01:00"});
    event.Doc().GetEventDef().GetDayDef().GetDaySlots(0).GetSlots().Add(
        ZelRelTimeslot(ZelOleDateTimeSpan(At(30, 0)), ZelOleDateTimeSpan(At(19, 0)), -1));
    const auto once = [](Group& group) { group.SetEventLimits(SchedLim(SchedLim::e_exact, 1, 0, 0)); };
    event.Participant("Amy Hart").Group("G1", once).Group("G2", once).Member("G1", "Amy Hart").Member("G2", "Amy Hart");
    event.Timetable();
    Timeslot& late = event.Doc().GetTimetableObject()->GetDay(0).GetVenueSlots(0).ElementAt(0);
    EXPECT_EQ(late.GetStartOffset(), At(30, 0));
    late.SetGroup(event.GroupKey("G1"));
    late.SetLocked(b_locked ? TRUE : FALSE);
    event.Place(1, "Hall", "00:00", "G2", b_locked);
    return event.Doc().WriteEventFile();
}

} // namespace

// The first day's one slot starts at 30:00, which the timeslot grid cannot
// make, and runs into the second day two dates later, over its 00:00-01:00:
// the open said nothing, and the build, locked or not, called the two
// placements valid. The slot goes at the open, G1's placement with it,
// both told; G1 has no slot left and no build is valid.
TEST(StoredSlots, ASlotStartingPastItsDaysEndGoes)
{
    const AlwaysContinue always_continue;
    for (const bool b_locked : {false, true}) {
        SCOPED_TRACE(b_locked ? "locked" : "not locked");
        const shapewalk::Bytes v_file = PastTheDay(b_locked);
        std::unique_ptr<EventDoc> p_probe = shapewalk::Open(v_file, "past-the-day-names");
        ASSERT_TRUE(p_probe != nullptr);
        const std::string s_day = p_probe->GetEventDef().GetDayDef().GetDayName(0);
        Expect expect;
        expect.vChanges = {
            "Day '" + s_day + "': the timeslot from 06:00am to 01:00am starts at 30:00, after the end of the day, and "
                              "was removed.",
            PlacementLine("G1", b_locked, s_day, "Hall", "from 06:00am to 01:00am", ""),
        };
        expect.vPlaced = {std::string("1 Hall 00:00+60 G2") + (b_locked ? " locked" : "")};
        expect.vBuilt = {"minimums failed"};
        WalkTheFile(v_file, expect);
    }
}

namespace {

// A moment at 12:00 of Monday beside its hours, for all venues; the
// stored timetable holds two in the Hall and two in the Studio: Moment A
// locked and Moment B in the Hall, Moment C and Moment D locked in the
// Studio, the Studio's locked one second. The Studio's 12:00-13:00 holds
// Hour E, the Hall's nobody.
shapewalk::Bytes TwoMoments()
{
    sampleevents::ResetKeyCounters();
    testevent::EventBuilder event;
    event.Name("Moments").Days({"Mon"}).Slots(-1, {"10:00-11:00", "11:00-12:00", "12:00-13:00"});
    event.Venue("Hall").Venue("Studio");
    for (const char* p_group : {"Moment A", "Moment B", "Moment C", "Moment D", "Hour E"})
        event.Group(p_group, [](Group& g) {
            g.SetEventLimits(SchedLim());
            g.SetDayLimits(SchedLim());
        });
    event.Timetable().Place(0, "Studio", "12:00", "Hour E");
    ZelRelTimeslotArray& a_layout = event.Doc().GetEventDef().GetDayDef().GetDaySlots(0).GetSlots();
    a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(At(12, 0)), ZelOleDateTimeSpan(), -1));
    a_layout.Sort();
    const char* const a_groups[2][2] = {{"Moment A", "Moment B"}, {"Moment C", "Moment D"}};
    for (int v = 0; v < 2; ++v) {
        // Each goes before the equal one already there: the second first.
        for (int m = 1; m >= 0; --m) {
            Timeslot moment(At(12, 0), CHighTimeSpan(0), 0, v, -1);
            moment.SetGroup(event.GroupKey(a_groups[v][m]));
            moment.SetLocked((v == 0) == (m == 0) ? TRUE : FALSE);
            event.Doc().GetTimetableObject()->GetDay(0).GetVenueSlots(v).Add(moment);
        }
        const TimeslotArray& a_slots = event.Doc().GetTimetableObject()->GetDay(0).GetVenueSlots(v);
        const int i_first = a_slots.FindFirst(At(12, 0), TRUE);
        EXPECT_EQ(a_slots[i_first].GetGroup(), event.GroupKey(a_groups[v][0]));
        EXPECT_EQ(a_slots[i_first + 1].GetGroup(), event.GroupKey(a_groups[v][1]));
    }
    return event.Doc().WriteEventFile();
}

} // namespace

// Two moments at one time in one venue: the open kept one a venue, the
// first the file held, so that Moment B and Moment D lost their places and
// the message named only Moment D's lock. The locked moment stays; the
// group of the other goes, as a rebuild carries a lock, into the free slot
// of its start, the Hall's 12:00-13:00, or, the Studio's taken, goes; each
// is told.
TEST(StoredSlots, OfTwoMomentsAtOneTimeTheLockedOneStays)
{
    const AlwaysContinue always_continue;
    Expect expect;
    expect.vChanges = {
        PlacementLine("Moment B", false, "Mon", "Hall", "from 12:00pm to 12:00pm", "from 12:00pm to 01:00pm"),
        PlacementLine("Moment C", false, "Mon", "Studio", "from 12:00pm to 12:00pm", "")};
    expect.vPlaced = {"0 Hall 12:00+0 Moment A locked", "0 Hall 12:00+60 Moment B", "0 Studio 12:00+0 Moment D locked",
                      "0 Studio 12:00+60 Hour E"};
    WalkTheFile(TwoMoments(), expect);
}

// Travel minutes the preferences do not take, with travel time on: 0
// opened as 1 and 2,000 as 1,440 without a word. The open tells the change.
TEST(StoredSlots, TravelMinutesOutsideTheirRangeAreTold)
{
    const AlwaysContinue always_continue;
    struct Case {
        std::uint32_t uStored;
        UINT uOpened;
    } const a_cases[] = {{0, 1}, {2000, 1440}};
    for (const Case& c : a_cases) {
        SCOPED_TRACE(std::to_string(c.uStored) + " minutes");
        testevent::EventBuilder event;
        sampleevents::ResetKeyCounters();
        sampleevents::MakeRosterEvent(event.Doc());
        EventDoc& doc = event.Doc();
        doc.GetPreferences().SetAllowTravel(TRUE);
        const shapewalk::Bytes v_prefs = testbytes::Store(doc.GetPreferences());
        shapewalk::Bytes v_altered = v_prefs;
        // The preferences open with the travel flag and the minutes.
        for (int b = 0; b < 4; ++b)
            v_altered[4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(c.uStored >> (8 * b));
        Opened opened = OpenRecorded(eventfixtures::ReplaceOnce(doc.WriteEventFile(), v_prefs, v_altered), "travel");
        ASSERT_TRUE(opened.pDoc != nullptr);
        EXPECT_EQ(opened.pDoc->GetPreferences().GetTravelMinutes(), c.uOpened);
        EXPECT_TRUE(opened.pDoc->IsModified());
        const std::string s_line = "The travel time between venues was " + std::to_string(c.uStored)
            + " minutes, outside the 1 to 1440 minutes allowed; it is now " + std::to_string(c.uOpened) + " minutes.";
        EXPECT_EQ(opened.pDoc->GetLoadChanges(), std::vector<std::string>{s_line});
        ASSERT_EQ(opened.vBoxes.size(), 1u);
        EXPECT_NE(opened.vBoxes[0].find("\n" + s_line + "\n"), std::string::npos);
        Opened read = OpenRecorded(opened.pDoc->WriteEventFile(), "travel-saved");
        ASSERT_TRUE(read.pDoc != nullptr);
        EXPECT_FALSE(read.pDoc->IsModified());
        EXPECT_TRUE(read.vBoxes.empty());
        EXPECT_EQ(read.pDoc->GetPreferences().GetTravelMinutes(), c.uOpened);
    }
}

