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
#include "generators/HeadlessBuild.h"
#include "generators/RosterRunner.h"
#include "generators/SampleEvents.h"
#include "generators/TimetableChecker.h"
#include "model/DocumentPorts.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "testsupport/EventBuilder.h"
#include "zelkit/values/ZelTimeslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<std::uint8_t>;

CHighTimeSpan At(int i_hour, int i_minute) { return CHighTimeSpan(0, i_hour, i_minute, 0); }

// A slot of no length at the time, in the day's layout for all venues and
// in every venue's array of the stored timetable, as a file can hold it.
void AddMoment(EventDoc& doc, int i_day, int i_hour, int i_minute)
{
    ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(0, i_hour, i_minute, 0), ZelOleDateTimeSpan(0, 0, 0, 0), -1));
    a_layout.Sort();
    Day& day = doc.GetTimetableObject()->GetDay(i_day);
    for (int v = 0; v < day.GetNumVenues(); ++v)
        day.GetVenueSlots(v).Add(Timeslot(At(i_hour, i_minute), CHighTimeSpan(0), i_day, v, -1));
}

// Every locked placement, "day venue hh:mm+minutes group", in the order of
// the days, venues and slots; a slot whose times are not valid reads
// "invalid".
std::vector<std::string> Locks(EventDoc& doc)
{
    std::vector<std::string> v_locks;
    const Timetable& timetable = *doc.GetTimetable();
    for (int d = 0; d < timetable.GetNumDays(); ++d) {
        const Day& day = timetable.GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                const Timeslot& slot = a_slots[i];
                if (!slot.IsLocked())
                    continue;
                const int i_group = doc.GetGroups().FindByKey(slot.GetGroup());
                const std::string s_time = slot.GetStart().GetStatus() == CHighTime::valid
                    ? slot.GetTimeText(TRUE, FALSE) + "+" + std::to_string(slot.GetSpan().GetTotalMinutes())
                    : std::string("invalid");
                v_locks.push_back(day.GetName() + " " + doc.GetVenues().GetVenue(v).GetName() + " " + s_time + " "
                                  + (i_group >= 0 ? doc.GetGroups()[i_group].GetName() : std::string("?")));
            }
        }
    }
    return v_locks;
}

bool IsInternalError(const std::string& s_text) { return s_text.find("Error code 10008") != std::string::npos; }

class TempFile {
public:
    explicit TempFile(const std::string& s_name)
        : Path(fs::temp_directory_path() / ("rvx-zero-" + std::to_string(getpid()) + "-" + s_name + ".eve"))
    {
    }
    ~TempFile() { fs::remove(Path); }
    void Write(const Bytes& v_bytes) const
    {
        std::ofstream out(Path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(v_bytes.data()), static_cast<std::streamsize>(v_bytes.size()));
    }
    std::string Name() const { return Path.string(); }

private:
    fs::path Path;
};

// Opens the bytes as the program opens a file.
std::unique_ptr<EventDoc> Open(const Bytes& v_bytes, const std::string& s_name)
{
    TempFile file(s_name);
    file.Write(v_bytes);
    auto p_doc = std::make_unique<EventDoc>();
    if (!p_doc->OnOpenDocument(file.Name()))
        return nullptr;
    return p_doc;
}

// One build, its end, and what the independent judge and the check
// command find after it. A build whose locks a roster may have made
// unable to stand (b_locks_may_fail) may end in the lock message instead,
// and is then judged no further; never in the internal error.
void ExpectBuilds(EventDoc& doc, bool b_fill, const char* p_when, bool b_locks_may_fail = false)
{
    SCOPED_TRACE(p_when);
    benchbuild::BuildScript script;
    script.bFill = b_fill;
    const std::vector<testcheck::LockedCell> v_locks = testcheck::TimetableChecker::TakeLocks(doc);
    const benchbuild::BuildFigures built = benchbuild::RunBuild(doc, script);
    if (b_locks_may_fail && built.sResult == "locks cannot stand") {
        EXPECT_NE(built.sFirstMessage.find("these locks prevent Rotavex"), std::string::npos) << built.sFirstMessage;
        return;
    }
    EXPECT_EQ(built.sResult, "built") << built.sFirstMessage;
    EXPECT_FALSE(IsInternalError(built.sFirstMessage)) << built.sFirstMessage;
    EXPECT_TRUE(built.bValid);
    const std::vector<std::string> v_problems = testcheck::TimetableChecker(doc).CheckAll(v_locks);
    EXPECT_TRUE(v_problems.empty()) << v_problems.front();
    const benchbuild::CheckFigures checked = benchbuild::RunCheck(doc);
    EXPECT_EQ(checked.sResult, "valid") << checked.sFirstMessage;
    EXPECT_FALSE(IsInternalError(checked.sFirstMessage)) << checked.sFirstMessage;
}

// The road of a file of the shape: open, build, roster, the timetable
// records rebuilt from the days, build again, save and read back; the
// locks stand where the file had them at every step. With b_travel the
// roster may put a participant into two locked placements too close for
// the travel time, which the builds after it then refuse: how the roster
// keeps the travel time is not the moment's matter.
void WalkTheShape(const Bytes& v_file, bool b_fill, const std::vector<std::string>& v_locks, bool b_travel = false)
{
    std::unique_ptr<EventDoc> p_doc = Open(v_file, "shape");
    ASSERT_TRUE(p_doc != nullptr);
    EventDoc& doc = *p_doc;
    EXPECT_FALSE(doc.GetLoadRepairs()) << "a slot of no length is not mended away";
    EXPECT_EQ(Locks(doc), v_locks) << "as opened";

    ExpectBuilds(doc, b_fill, "the first build");
    EXPECT_EQ(Locks(doc), v_locks) << "after the build";

    benchroster::RunRosterCommand(doc);
    EXPECT_EQ(Locks(doc), v_locks) << "after the roster";
    // Every edit of the event rebuilds the timetable records from the
    // days, whether or not the roster changed members.
    doc.DocChanged(UpdateViewHint::e_general);
    EXPECT_EQ(Locks(doc), v_locks) << "after the timetable records were rebuilt";

    ExpectBuilds(doc, b_fill, "the build after the roster", b_travel);
    EXPECT_EQ(Locks(doc), v_locks) << "after the second build";

    // Saved and read back, the file keeps the locks and the slots' times.
    std::unique_ptr<EventDoc> p_read = Open(doc.WriteEventFile(), "saved");
    ASSERT_TRUE(p_read != nullptr);
    EXPECT_FALSE(p_read->GetLoadRepairs());
    EXPECT_EQ(Locks(*p_read), v_locks) << "read back";
    ExpectBuilds(*p_read, b_fill, "the build of the file read back", b_travel);
    EXPECT_EQ(Locks(*p_read), v_locks) << "read back and built";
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
            WalkTheShape(doc.WriteEventFile(), b_fill, v_locks, c.bTravel);
        }
    }
}
