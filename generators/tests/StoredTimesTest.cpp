// Event files holding times that the timeslot grid and the dialogs cannot
// make: a layout slot of a negative length, or of any start and length,
// travel minutes past a day (a negative number stored in its unsigned form
// among them), and locks whose slots' lengths the layout no longer has. Each file is opened through the
// program's own open, built without a display with the fill on and off and
// travel time on and off, rostered as the roster command runs, its
// timetable records rebuilt from the days, built again, saved and read back
// (shapewalk::WalkTheShape).
//
// A slot of a negative length is the moment at its start that a slot of no
// length is: the open makes it one, in the layout and in the timetable, and
// no step leaves a slot without a time or a placement in one. Any stored
// travel time holds two locks that overlap to the lock message. A lock
// carried by its start goes into one slot of its venue.
#include "generators/AlwaysContinue.h"
#include "generators/CountingBoxes.h"
#include "generators/SampleEvents.h"
#include "generators/tests/ShapeWalk.h"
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
#include <string>
#include <vector>

using shapewalk::At;
using shapewalk::Locks;

namespace {

constexpr int kHall = 0;
constexpr int kStudio = 1;

// The music camp of the samples in the builder's document, travel time on
// or off: two days of 09:00-10:15, 10:30-11:45 and 12:00-13:15 in the Hall
// and the Studio, each session locked where the organisers put it.
void MakeCamp(testevent::EventBuilder& event, bool b_travel)
{
    sampleevents::ResetKeyCounters();
    sampleevents::MakeRosterEvent(event.Doc());
    ASSERT_EQ(event.Doc().GetVenues().GetVenue(kStudio).GetName(), "Studio");
    event.Doc().GetPreferences().SetAllowTravel(b_travel ? TRUE : FALSE);
}

// The slot of the venue on day 0 that starts at the time and lasts the
// minutes.
Timeslot& SlotOf(EventDoc& doc, int i_venue, int i_hour, int i_minute, int n_minutes)
{
    TimeslotArray& a_slots = doc.GetTimetableObject()->GetDay(0).GetVenueSlots(i_venue);
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        Timeslot& slot = a_slots.ElementAt(i);
        if (slot.GetStartOffset() == At(i_hour, i_minute) && slot.GetSpan() == CHighTimeSpan(0, 0, n_minutes))
            return slot;
    }
    ADD_FAILURE() << "no slot at " << i_hour << ":" << i_minute << "+" << n_minutes;
    static Timeslot none;
    return none;
}

void Lock(Timeslot& slot, LONG l_group)
{
    slot.SetGroup(l_group);
    slot.SetLocked(l_group >= 0 ? TRUE : FALSE);
}

// The file's bytes with the travel minutes stored as the word given, as
// a file of another writer, or a damaged one, can hold them.
shapewalk::Bytes WithTravelMinutes(EventDoc& doc, std::uint32_t u_minutes)
{
    const shapewalk::Bytes v_prefs = testbytes::Store(doc.GetPreferences());
    shapewalk::Bytes v_altered = v_prefs;
    // The preferences open with the travel flag and the minutes.
    for (int b = 0; b < 4; ++b)
        v_altered[4 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(u_minutes >> (8 * b));
    return eventfixtures::ReplaceOnce(doc.WriteEventFile(), v_prefs, v_altered);
}

} // namespace

// Day 0's layout for all venues holds a slot of a negative length, and the
// stored timetable holds it in both venues, Choir B's lock moved into the
// Studio's (Theory 1 and Theory 2 swapped at 12:00, so that Theory 1 is
// locked in the Studio's 12:00-13:15). A roster once stored the odd slot
// without a time in both venues, lost Theory 1's lock and locked Choir B in
// 12:00-13:15; a build placed a group in the slot without a time and called
// the timetable valid. Now the open makes the slot the moment at its start,
// marks the event modified, and every step after keeps both locks; inside a
// session the moment goes at the open, its lock with it, as a slot of no
// length there does.
TEST(StoredTimes, ASlotOfANegativeLengthIsTheMomentAtItsStart)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    struct Case {
        const char* pWhat;
        int iHour;
        int iMinute;
        int nMinutes;
        bool bKept;
    } const a_cases[] = {
        {"12:00 a quarter back, where the last sessions start", 12, 0, -15, true},
        {"09:00 a quarter back, where the first sessions start", 9, 0, -15, true},
        {"10:15 an hour back, where the first sessions end", 10, 15, -60, true},
        {"13:15 a day back, where the last sessions end", 13, 15, -24 * 60, true},
        {"11:00 a quarter back, inside a session", 11, 0, -15, false},
    };
    for (const Case& c : a_cases) {
        for (const int i_run : {0, 1, 2, 3}) {
            const bool b_fill = (i_run & 1) != 0;
            const bool b_travel = (i_run & 2) != 0;
            SCOPED_TRACE(std::string(c.pWhat) + (b_fill ? ", fill" : "") + (b_travel ? ", travel time" : ""));
            testevent::EventBuilder event;
            MakeCamp(event, b_travel);
            EventDoc& doc = event.Doc();
            ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(0).GetSlots();
            a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(At(c.iHour, c.iMinute)),
                                        ZelOleDateTimeSpan(CHighTimeSpan(0, 0, c.nMinutes)), -1));
            a_layout.Sort();
            for (const int v : {kHall, kStudio})
                doc.GetTimetableObject()->GetDay(0).GetVenueSlots(v).Add(
                    Timeslot(At(c.iHour, c.iMinute), CHighTimeSpan(0, 0, c.nMinutes), 0, v, -1));
            Lock(SlotOf(doc, kStudio, 10, 30, 75), -1);
            Lock(SlotOf(doc, kHall, 12, 0, 75), event.GroupKey("Theory 2"));
            Lock(SlotOf(doc, kStudio, 12, 0, 75), event.GroupKey("Theory 1"));
            Lock(SlotOf(doc, kStudio, c.iHour, c.iMinute, c.nMinutes), event.GroupKey("Choir B"));

            // As stored: the odd slot's lock reads its negative length.
            const std::string s_time = std::string(c.iHour < 10 ? "0" : "") + std::to_string(c.iHour) + ":"
                + (c.iMinute < 10 ? "0" : "") + std::to_string(c.iMinute);
            const std::string s_stored = "07/06/24 Studio " + s_time + "+" + std::to_string(c.nMinutes) + " Choir B";
            std::vector<std::string> v_locks = Locks(doc);
            const auto it_odd = std::find(v_locks.begin(), v_locks.end(), s_stored);
            ASSERT_NE(it_odd, v_locks.end());
            if (c.bKept)
                *it_odd = "07/06/24 Studio " + s_time + "+0 Choir B";
            else
                v_locks.erase(it_odd);
            std::sort(v_locks.begin(), v_locks.end());
            ASSERT_NE(std::find(v_locks.begin(), v_locks.end(), "07/06/24 Studio 12:00+75 Theory 1"), v_locks.end());

            shapewalk::Expect expect;
            expect.bFill = b_fill;
            expect.vLocks = v_locks;
            expect.bMendedAtOpen = true;
            shapewalk::WalkTheShape(doc.WriteEventFile(), expect);
        }
    }
}

// Orchestra locked in the Hall at 09:00-10:15 and Choir B in the Studio
// whose slots on day 0 start a quarter of an hour later, Amy Hart in both.
// Where the two overlap (Choir B at 09:15), every stored travel time, and
// none, gives the lock message: 2^31 minutes or more (or a negative number
// stored unsigned) once ended every build in the internal error, and the
// lock check stopped comparing too early. Where they do not (Choir B at
// 10:45, half an hour after), travel minutes past a day are taken as a
// day: no travel between venues that day.
TEST(StoredTimes, AnyStoredTravelTimeHoldsLocksToTheLockMessage)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    const char* const p_overlap
        = "You have locked group 'Orchestra' into day '07/06/24' venue 'Hall' from 09:00am to 10:15am and group "
          "'Choir B' into venue 'Studio' from 09:15am to 10:30am.  Participant 'Amy Hart' is in both and cannot be "
          "in two places at one time: these locks prevent Rotavex from creating a valid timetable.";
    const char* const p_day
        = "You have locked group 'Orchestra' into day '07/06/24' venue 'Hall' from 09:00am to 10:15am and group "
          "'Choir B' into venue 'Studio' from 10:45am to 12:00pm.  Participant 'Amy Hart' is in both and needs 1440 "
          "minutes to travel between the venues: these locks prevent Rotavex from creating a valid timetable.";
    struct Case {
        std::uint32_t uMinutes;
        bool bTravel;
        int iChoirHour;
        int iChoirMinute;
        const char* pMessage;
    } const a_cases[] = {
        {5, true, 9, 15, p_overlap},
        {0x7FFFFFFF, true, 9, 15, p_overlap},
        {0x80000000, true, 9, 15, p_overlap},
        {0xFFFFFFFF, true, 9, 15, p_overlap},
        {0x80000000, false, 9, 15, p_overlap},
        {5, true, 10, 45, nullptr},
        {1440, true, 10, 45, p_day},
        {0x7FFFFFFF, true, 10, 45, p_day},
        {0x80000000, true, 10, 45, p_day},
        {0xFFFFFFFF, true, 10, 45, p_day},
        {0xFFFFFFFF, false, 10, 45, nullptr},
    };
    for (const Case& c : a_cases) {
        for (const bool b_fill : {false, true}) {
            SCOPED_TRACE(std::to_string(c.uMinutes) + " minutes" + (c.bTravel ? "" : ", travel time off")
                         + ", Choir B at " + std::to_string(c.iChoirHour) + ":" + std::to_string(c.iChoirMinute)
                         + (b_fill ? ", fill" : ""));
            testevent::EventBuilder event;
            MakeCamp(event, c.bTravel);
            EventDoc& doc = event.Doc();
            // Day 0 gets timeslots for each venue, the Studio's a quarter of
            // an hour later, and its timetable records are made anew.
            ZelRelTimeslotArray a_slots;
            for (const int v : {kHall, kStudio}) {
                for (const int i_start : {9 * 60, 10 * 60 + 30, 12 * 60}) {
                    const int i_at = i_start + (v == kStudio ? 15 : 0);
                    a_slots.Add(ZelRelTimeslot(ZelOleDateTimeSpan(At(i_at / 60, i_at % 60)),
                                               ZelOleDateTimeSpan(0, 0, 75, 0), event.VenueKey(v == kHall ? "Hall"
                                                                                                       : "Studio")));
                }
            }
            doc.GetEventDef().GetDayDef().GetDaySlots(0).SetSlots(a_slots, FALSE);
            doc.RebuildTimetable();
            Lock(SlotOf(doc, kStudio, c.iChoirHour, c.iChoirMinute, 75), event.GroupKey("Choir B"));
            Lock(SlotOf(doc, kStudio, 12, 15, 75), event.GroupKey("Theory 2"));
            event.Member("Orchestra", "Amy Hart").Member("Choir B", "Amy Hart");

            shapewalk::Expect expect;
            expect.bFill = b_fill;
            expect.vLocks = Locks(doc);
            ASSERT_EQ(expect.vLocks.size(), 10u);
            expect.bMendedAtOpen = c.uMinutes > 1440;
            expect.First.pLockMessage = c.pMessage;
            // The roster may give the two groups other members, or take
            // Amy Hart out of one.
            expect.AfterRoster.bLocksMayFail = true;
            shapewalk::WalkTheShape(WithTravelMinutes(doc, c.uMinutes), expect);
        }
    }
}

// Free practice locked in the Studio at 09:00-10:15 and Orchestra (once a
// day) in the Hall at the same time; the layout of day 0 now holds
// 09:00-10:00 and a slot of no length at 09:00 in place of 09:00-10:15. A
// roster, or any rebuild of the days, once locked each group into both
// slots of 09:00: the next build refused Free practice's locks as one
// group in the Studio twice at once, and Orchestra's as over its maximum.
// Each lock now goes into the one slot of its start nearest its length,
// 09:00-10:00, at the open already, and stays there.
TEST(StoredTimes, ALockCarriedByItsStartGoesIntoOneSlot)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    for (const int i_run : {0, 1, 2, 3}) {
        const bool b_fill = (i_run & 1) != 0;
        const bool b_travel = (i_run & 2) != 0;
        for (const bool b_roster : {true, false}) {
            SCOPED_TRACE(std::string(b_roster ? "roster" : "rebuild") + (b_fill ? ", fill" : "")
                         + (b_travel ? ", travel time" : ""));
            testevent::EventBuilder event;
            MakeCamp(event, b_travel);
            EventDoc& doc = event.Doc();
            Lock(SlotOf(doc, kStudio, 9, 0, 75), event.GroupKey("Free practice"));
            ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(0).GetSlots();
            ASSERT_EQ(a_layout[0].GetStart(), ZelOleDateTimeSpan(At(9, 0)));
            a_layout[0].SetLength(ZelOleDateTimeSpan(0, 1, 0, 0));
            a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(At(9, 0)), ZelOleDateTimeSpan(), -1));
            a_layout.Sort();
            std::vector<std::string> v_carried = Locks(doc);
            for (std::string& s_lock : v_carried) {
                if (s_lock.rfind("07/06/24 Hall 09:00+75", 0) == 0 || s_lock.rfind("07/06/24 Studio 09:00+75", 0) == 0)
                    s_lock.replace(s_lock.find("+75"), 3, "+60");
            }
            std::sort(v_carried.begin(), v_carried.end());
            ASSERT_NE(std::find(v_carried.begin(), v_carried.end(), "07/06/24 Studio 09:00+60 Free practice"),
                      v_carried.end());
            ASSERT_NE(std::find(v_carried.begin(), v_carried.end(), "07/06/24 Hall 09:00+60 Orchestra"),
                      v_carried.end());

            // The file's timetable was made from the layout before: the
            // open makes it the one the layout now gives, each lock carried
            // as a rebuild carries it, and it builds.
            std::unique_ptr<EventDoc> p_doc = shapewalk::Open(doc.WriteEventFile(), "carried");
            ASSERT_TRUE(p_doc != nullptr);
            EXPECT_TRUE(p_doc->GetLoadRepairs());
            EXPECT_EQ(Locks(*p_doc), v_carried) << "opened";
            shapewalk::ExpectBuilds(*p_doc, b_fill, "the build of the timetable as opened");
            // The roster rebuilds the timetable records from the days once
            // it changed members, as every edit does.
            if (b_roster)
                benchroster::RunRosterCommand(*p_doc);
            else
                p_doc->DocChanged(UpdateViewHint::e_general);
            EXPECT_EQ(Locks(*p_doc), v_carried) << "carried";
            p_doc->DocChanged(UpdateViewHint::e_general);
            EXPECT_EQ(Locks(*p_doc), v_carried) << "rebuilt again";
            shapewalk::ExpectBuilds(*p_doc, b_fill, "the build after the locks were carried");

            shapewalk::Expect expect;
            expect.bFill = b_fill;
            expect.vLocks = v_carried;
            shapewalk::WalkTheShape(p_doc->WriteEventFile(), expect);
        }
    }
}

// A slot of any start and length a file can hold, in day 0's layout for all
// venues and in both venues' timetable records, Choir B's Studio lock moved
// into it: before midnight, at it, past it, far past it, at the camp's
// starts and ends, of lengths back a day, none, over a day and too long to
// end. Whatever the open keeps or mends, no build or check after it ends in
// the internal error or leaves a slot without a time; a roster and a
// rebuild of the days keep every lock the file opened with, and the file
// saved after them opens without a repair, its locks the same. A slot
// longer than the one it starts with once stood first in a venue's
// timetable records but not in the layout, and a roster moved its lock;
// one whose end could not be held stayed in the layout and went from the
// timetable.
TEST(StoredTimes, NoStoredSlotTimeLosesALockThroughARoster)
{
    const AlwaysContinue always_continue;
    const CountingBoxes boxes;
    const std::int64_t ll_minute = CHighTimeSpan::llTicksPerMinute;
    const std::int64_t ll_far = std::int64_t(1) << 62;
    const std::int64_t a_starts[] = {-60 * ll_minute,        0,    9 * 60 * ll_minute, (10 * 60 + 15) * ll_minute,
                                     12 * 60 * ll_minute,    (13 * 60 + 15) * ll_minute, (23 * 60 + 30) * ll_minute,
                                     24 * 60 * ll_minute,    30 * 60 * ll_minute, ll_far, -ll_far};
    const std::int64_t a_lengths[] = {-24 * 60 * ll_minute, -15 * ll_minute, 0, 15 * ll_minute, 75 * ll_minute,
                                      25 * 60 * ll_minute, ll_far};
    const auto judge = [](EventDoc& doc, const char* p_when) {
        SCOPED_TRACE(p_when);
        benchbuild::BuildScript script;
        script.bFill = true;
        const benchbuild::BuildFigures built = benchbuild::RunBuild(doc, script);
        EXPECT_NE(built.sResult, "engine failure");
        EXPECT_FALSE(shapewalk::IsInternalError(built.sFirstMessage)) << built.sFirstMessage;
        EXPECT_TRUE(shapewalk::SlotsWithoutTime(doc).empty());
        const benchbuild::CheckFigures checked = benchbuild::RunCheck(doc);
        EXPECT_FALSE(shapewalk::IsInternalError(checked.sFirstMessage)) << checked.sFirstMessage;
        if (built.sResult == "built" && built.bValid) {
            EXPECT_EQ(checked.sResult, "valid") << checked.sFirstMessage;
        }
    };
    for (const std::int64_t ll_start : a_starts) {
        for (const std::int64_t ll_length : a_lengths) {
            SCOPED_TRACE(std::to_string(ll_start / ll_minute) + " minutes for " + std::to_string(ll_length / ll_minute));
            testevent::EventBuilder event;
            MakeCamp(event, true);
            EventDoc& doc = event.Doc();
            const CHighTimeSpan start(ll_start);
            const CHighTimeSpan length(ll_length);
            ZelRelTimeslotArray& a_layout = doc.GetEventDef().GetDayDef().GetDaySlots(0).GetSlots();
            a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(start), ZelOleDateTimeSpan(length), -1));
            a_layout.Sort();
            for (const int v : {kHall, kStudio})
                doc.GetTimetableObject()->GetDay(0).GetVenueSlots(v).Add(Timeslot(start, length, 0, v, -1));
            Lock(SlotOf(doc, kStudio, 10, 30, 75), -1);
            TimeslotArray& a_studio = doc.GetTimetableObject()->GetDay(0).GetVenueSlots(kStudio);
            for (int i = 0; i < a_studio.GetSize(); ++i) {
                Timeslot& slot = a_studio.ElementAt(i);
                if (slot.GetStartOffset() == start && slot.GetSpan() == length)
                    Lock(slot, event.GroupKey("Choir B"));
            }

            std::unique_ptr<EventDoc> p_doc = shapewalk::Open(doc.WriteEventFile(), "any");
            ASSERT_TRUE(p_doc != nullptr);
            const std::vector<std::string> v_opened = Locks(*p_doc);
            EXPECT_TRUE(shapewalk::SlotsWithoutTime(*p_doc).empty());
            judge(*p_doc, "the first build");
            benchroster::RunRosterCommand(*p_doc);
            p_doc->DocChanged(UpdateViewHint::e_general);
            EXPECT_EQ(Locks(*p_doc), v_opened) << "rostered and rebuilt";
            judge(*p_doc, "the build after the roster");
            std::unique_ptr<EventDoc> p_read = shapewalk::Open(p_doc->WriteEventFile(), "any-saved");
            ASSERT_TRUE(p_read != nullptr);
            EXPECT_FALSE(p_read->GetLoadRepairs());
            EXPECT_EQ(Locks(*p_read), v_opened) << "read back";
        }
    }
}
