// Event files whose timeslots or locks cannot stand as they are stored: a
// layout slot of a day or more, slots that overlap with a lock in each, a
// group locked twice in one day, locks of groups the event no longer has,
// locks in slots the day's layout no longer has. Each file is made from
// the music camp of the samples, written by the program's own writer and
// opened through its own open; what the open changed is told in one
// message, line by line (the group, day, venue and time of every lock it
// moved or dropped), and marks the event modified. The roster and the
// rebuild of the timetable records after it keep every lock the open kept,
// and the event saved after them opens without a change.
#include "generators/AlwaysContinue.h"
#include "generators/SampleEvents.h"
#include "generators/tests/ShapeWalk.h"
#include "framework/MessageBox.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "testsupport/EventBuilder.h"
#include "zelkit/values/ZelTimeslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

using shapewalk::At;
using shapewalk::Locks;
using shapewalk::Opened;
using shapewalk::OpenRecorded;
using shapewalk::Placements;

namespace {

constexpr int kHall = 0;
constexpr int kStudio = 1;
constexpr UINT uChangesMessage = 1190;

// The music camp of the samples, travel time off: two days of 09:00-10:15,
// 10:30-11:45 and 12:00-13:15 in the Hall and the Studio, every session
// but the Studio's first locked (Orchestra at 09:00 in the Hall; Choir A
// and Choir B at 10:30, Theory 1 and Theory 2 at 12:00), each group
// exactly once a day.
void MakeCamp(testevent::EventBuilder& event)
{
    sampleevents::ResetKeyCounters();
    sampleevents::MakeRosterEvent(event.Doc());
    ASSERT_EQ(event.Doc().GetVenues().GetVenue(kStudio).GetName(), "Studio");
    event.Doc().GetPreferences().SetAllowTravel(FALSE);
}

CHighTimeSpan Minutes(int n_minutes) { return CHighTimeSpan(0, 0, n_minutes, 0); }

Timeslot& SlotOf(EventDoc& doc, int i_day, int i_venue, int i_hour, int i_minute, int n_minutes)
{
    TimeslotArray& a_slots = doc.GetTimetableObject()->GetDay(i_day).GetVenueSlots(i_venue);
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        Timeslot& slot = a_slots.ElementAt(i);
        if (slot.GetStartOffset() == At(i_hour, i_minute) && slot.GetSpan() == Minutes(n_minutes))
            return slot;
    }
    ADD_FAILURE() << "no slot at " << i_hour << ":" << i_minute << "+" << n_minutes;
    static Timeslot none;
    return none;
}

void Lock(Timeslot& slot, LONG l_group)
{
    slot.SetGroup(l_group);
    slot.SetLocked(TRUE);
}

ZelRelTimeslotArray& LayoutOf(EventDoc& doc, int i_day)
{
    return doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
}

// A slot in day 0's layout for all venues and in both venues' timetable
// records, as a file can hold it.
void AddSlot(EventDoc& doc, int i_hour, int i_minute, int n_minutes)
{
    ZelRelTimeslotArray& a_layout = LayoutOf(doc, 0);
    a_layout.Add(ZelRelTimeslot(ZelOleDateTimeSpan(At(i_hour, i_minute)), ZelOleDateTimeSpan(Minutes(n_minutes)), -1));
    a_layout.Sort();
    for (const int v : {kHall, kStudio})
        doc.GetTimetableObject()->GetDay(0).GetVenueSlots(v).Add(
            Timeslot(At(i_hour, i_minute), Minutes(n_minutes), 0, v, -1));
}

// A day's layout, "hh:mm+minutes" for each slot.
std::vector<std::string> LayoutTimes(const EventDoc& doc, int i_day)
{
    std::vector<std::string> v_times;
    const ZelRelTimeslotArray& a_slots = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        const Timeslot probe(a_slots[i], i_day, 0, 0);
        v_times.push_back(probe.GetTimeText(TRUE, FALSE) + "+"
                          + std::to_string(a_slots[i].GetLength().GetTotalMinutes()));
    }
    return v_times;
}

// The locks with their lengths replaced.
std::vector<std::string> WithLength(std::vector<std::string> v_locks, const std::string& s_lock, int n_minutes)
{
    const auto it = std::find(v_locks.begin(), v_locks.end(), s_lock);
    EXPECT_NE(it, v_locks.end()) << s_lock;
    if (it != v_locks.end()) {
        const std::size_t i_plus = it->find('+');
        const std::size_t i_space = it->find(' ', i_plus);
        *it = it->substr(0, i_plus + 1) + std::to_string(n_minutes) + it->substr(i_space);
    }
    std::sort(v_locks.begin(), v_locks.end());
    return v_locks;
}

std::vector<std::string> Without(std::vector<std::string> v_locks, const std::string& s_lock)
{
    const auto it = std::find(v_locks.begin(), v_locks.end(), s_lock);
    EXPECT_NE(it, v_locks.end()) << s_lock;
    if (it != v_locks.end())
        v_locks.erase(it);
    return v_locks;
}

// What the open of a file must tell and leave.
struct Told {
    // The lines of the message, in order; none: no message, no repair.
    std::vector<std::string> vChanges;
    // The locks as the file opens.
    std::vector<std::string> vLocks;
    // The locks after the roster and the rebuild of the timetable records:
    // the same as opened unless a lock's slot changed its length in the
    // layout only (it then takes the layout's slot of its start).
    std::vector<std::string> vRostered;
};

// The road: open (the message and the modified mark), the roster and the
// rebuild of the records, a build judged by the build's own rules, the save
// and the file read back (no change, no message, the same locks and
// layout).
void WalkTheFile(const shapewalk::Bytes& v_file, const Told& told, bool b_locksStand = true)
{
    Opened opened = OpenRecorded(v_file, "open-locks");
    ASSERT_TRUE(opened.pDoc != nullptr);
    EventDoc& doc = *opened.pDoc;
    const bool b_changed = !told.vChanges.empty();
    EXPECT_EQ(doc.GetLoadRepairs(), b_changed ? TRUE : FALSE);
    EXPECT_EQ(doc.IsModified(), b_changed);
    EXPECT_EQ(doc.GetLoadChanges(), told.vChanges);
    if (b_changed) {
        EXPECT_EQ(doc.GetLoadMessages(), std::vector<UINT>{uChangesMessage});
        ASSERT_EQ(opened.vBoxes.size(), 1u);
        for (const std::string& s_line : told.vChanges)
            EXPECT_NE(opened.vBoxes[0].find("\n" + s_line + "\n"), std::string::npos) << s_line;
    } else {
        EXPECT_TRUE(doc.GetLoadMessages().empty());
        EXPECT_TRUE(opened.vBoxes.empty());
    }
    EXPECT_EQ(Locks(doc), told.vLocks) << "as opened";
    const std::vector<std::string> v_layout = LayoutTimes(doc, 0);

    benchroster::RunRosterCommand(doc);
    EXPECT_EQ(Locks(doc), told.vRostered) << "after the roster";
    doc.DocChanged(UpdateViewHint::e_general);
    EXPECT_EQ(Locks(doc), told.vRostered) << "after the records were rebuilt";
    if (b_locksStand) {
        shapewalk::ExpectBuilds(doc, false, "the build after the roster");
    } else {
        // Locks over a group's limit end the build at its lock check, the
        // locks kept for the user to undo.
        const benchbuild::BuildFigures built = benchbuild::RunBuild(doc, benchbuild::BuildScript{});
        EXPECT_EQ(built.sResult, "lock over a maximum") << built.sFirstMessage;
    }
    EXPECT_EQ(Locks(doc), told.vRostered) << "after the build";

    Opened read = OpenRecorded(doc.WriteEventFile(), "open-locks-saved");
    ASSERT_TRUE(read.pDoc != nullptr);
    EXPECT_FALSE(read.pDoc->GetLoadRepairs());
    EXPECT_FALSE(read.pDoc->IsModified());
    EXPECT_TRUE(read.vBoxes.empty());
    EXPECT_EQ(Locks(*read.pDoc), told.vRostered) << "read back";
    EXPECT_EQ(LayoutTimes(*read.pDoc, 0), v_layout) << "read back";
}

} // namespace

// Day 0's 09:00 layout slot lasting a day or more (24:00 to 999:00), in
// the layout only or in the timetable's records too, the Hall's Orchestra
// locked into it there. The open once kept the long slot and dropped the
// day's other slots without a word; with the records holding it, both
// Studio locks and the Hall's later ones went, and a roster dropped every
// lock of the day and its rebuild failed its minimums. Now the open cuts
// the slot to end where the next one starts, as the timeslot grid would
// not let it exceed the day; it tells so, and where the Orchestra's lock now
// runs, the records taking the layout's slot whatever length they held it
// at. Nothing else goes. The same for the last slot of the day, 12:00,
// which is cut where the day that began at 09:00 ends.
TEST(OpenLocks, ASlotOfADayOrMoreIsCutAndNoOtherSlotOrLockGoes)
{
    const AlwaysContinue always_continue;
    struct Case {
        int iHour;
        int nMinutes;
        const char* pWas;
        const char* pNow;
        int nNow;
    } const a_cases[] = {
        {9, 24 * 60, "from 09:00am to 09:00am (24:00 hours)", "from 09:00am to 10:30am", 90},
        {9, 24 * 60 + 1, "from 09:00am to 09:01am (24:01 hours)", "from 09:00am to 10:30am", 90},
        {9, 25 * 60, "from 09:00am to 10:00am (25:00 hours)", "from 09:00am to 10:30am", 90},
        {9, 48 * 60, "from 09:00am to 09:00am (48:00 hours)", "from 09:00am to 10:30am", 90},
        {9, 999 * 60, "from 09:00am to 12:00am (999:00 hours)", "from 09:00am to 10:30am", 90},
        {12, 25 * 60, "from 12:00pm to 01:00pm (25:00 hours)", "from 12:00pm to 09:00am", 21 * 60},
    };
    for (const Case& c : a_cases) {
        for (const bool b_records : {false, true}) {
            SCOPED_TRACE(std::to_string(c.iHour) + ":00 for " + std::to_string(c.nMinutes) + " minutes"
                         + (b_records ? ", in the records too" : ", in the layout only"));
            testevent::EventBuilder event;
            MakeCamp(event);
            EventDoc& doc = event.Doc();
            ZelRelTimeslotArray& a_layout = LayoutOf(doc, 0);
            const int i_slot = c.iHour == 9 ? 0 : 2;
            ASSERT_EQ(a_layout[i_slot].GetStart(), ZelOleDateTimeSpan(At(c.iHour, 0)));
            a_layout[i_slot].SetLength(ZelOleDateTimeSpan(Minutes(c.nMinutes)));
            const std::vector<std::string> v_made = Locks(doc);
            ASSERT_EQ(v_made.size(), 10u);
            const std::string s_hall
                = c.iHour == 9 ? "07/06/24 Hall 09:00+75 Orchestra" : "07/06/24 Hall 12:00+75 Theory 1";
            const std::string s_studio = "07/06/24 Studio 12:00+75 Theory 2";
            const std::string s_group = c.iHour == 9 ? "Orchestra" : "Theory 1";
            if (b_records) {
                for (const int v : {kHall, kStudio}) {
                    SlotOf(doc, 0, v, c.iHour, 0, 75).SetSpan(Minutes(c.nMinutes));
                    doc.GetTimetableObject()->GetDay(0).GetVenueSlots(v).ReSort();
                }
            }

            Told told;
            told.vChanges.push_back(std::string("Day '07/06/24': the timeslot ") + c.pWas
                                    + " would exceed the maximum day length; it now runs " + c.pNow + ".");
            // The layout's slot is cut, and the records take the slot the
            // layout now gives, whatever length they held, with the locks
            // in it: each told with the length the records held.
            const std::string s_held = b_records ? c.pWas : c.iHour == 9 ? "from 09:00am to 10:15am"
                                                                         : "from 12:00pm to 01:15pm";
            told.vChanges.push_back("Group '" + s_group + "' was locked into day '07/06/24' venue 'Hall' " + s_held
                                    + "; it is now locked " + c.pNow + ".");
            if (c.iHour == 12)
                told.vChanges.push_back("Group 'Theory 2' was locked into day '07/06/24' venue 'Studio' " + s_held
                                        + "; it is now locked " + c.pNow + ".");
            told.vLocks = told.vRostered = WithLength(v_made, s_hall, c.nNow);
            if (c.iHour == 12)
                told.vLocks = told.vRostered = WithLength(told.vRostered, s_studio, c.nNow);
            WalkTheFile(doc.WriteEventFile(), told);
        }
    }
}

// The shapes a damaged or foreign file holds locks in, each in a row: the
// open keeps every lock it can, and tells each one it moved or dropped with
// its group, day, venue and time; the roster and the rebuild after it
// drop none of the locks the open kept.
TEST(OpenLocks, EveryLockIsKeptOrTold)
{
    const AlwaysContinue always_continue;
    struct Case {
        const char* pWhat;
        std::function<void(testevent::EventBuilder&)> fMutate;
        std::vector<std::string> vChanges;
        // The locks as opened, from those the mutated event holds.
        std::function<std::vector<std::string>(const std::vector<std::string>&)> fLocks;
        // Whether the locks as opened can stand in a build.
        bool bLocksStand;
    };
    const auto same = [](const std::vector<std::string>& v_locks) { return v_locks; };
    const std::vector<Case> v_cases = {
        {"a slot overlapping the day's first and second, locked in the Studio",
         [](testevent::EventBuilder& event) {
             AddSlot(event.Doc(), 10, 0, 60);
             Lock(SlotOf(event.Doc(), 0, kStudio, 10, 0, 60), event.GroupKey("Free practice"));
         },
         {"Day '07/06/24': the timeslot from 10:00am to 11:00am overlapped an earlier timeslot and was removed.",
          "Group 'Free practice' was locked into day '07/06/24' venue 'Studio' from 10:00am to 11:00am; that timeslot "
          "was removed, and the group is no longer placed there."},
         [](const std::vector<std::string>& v_locks) {
             return Without(v_locks, "07/06/24 Studio 10:00+60 Free practice");
         },
         true},
        {"a shorter slot beside the first, a lock in each",
         [](testevent::EventBuilder& event) {
             AddSlot(event.Doc(), 9, 0, 60);
             Lock(SlotOf(event.Doc(), 0, kStudio, 9, 0, 60), event.GroupKey("Free practice"));
         },
         {"Day '07/06/24': the timeslot from 09:00am to 10:15am overlapped an earlier timeslot and was removed.",
          "Group 'Orchestra' was locked into day '07/06/24' venue 'Hall' from 09:00am to 10:15am; it is now locked "
          "from 09:00am to 10:00am."},
         [](const std::vector<std::string>& v_locks) {
             return WithLength(v_locks, "07/06/24 Hall 09:00+75 Orchestra", 60);
         },
         true},
        {"a group locked twice in one day",
         [](testevent::EventBuilder& event) {
             Lock(SlotOf(event.Doc(), 0, kStudio, 9, 0, 75), event.GroupKey("Choir B"));
         },
         {},
         same,
         false},
        {"a lock of a group the event no longer has",
         [](testevent::EventBuilder& event) { Lock(SlotOf(event.Doc(), 0, kStudio, 9, 0, 75), 99999); },
         {"A group the Event no longer has was locked into day '07/06/24' venue 'Studio' from 09:00am to 10:15am; "
          "the lock was removed."},
         [](const std::vector<std::string>& v_locks) {
             return Without(v_locks, "07/06/24 Studio 09:00+75 ?");
         },
         true},
        {"locks in a slot the layout no longer has: the day's last session moved to 13:30",
         [](testevent::EventBuilder& event) {
             ZelRelTimeslotArray& a_layout = LayoutOf(event.Doc(), 0);
             a_layout[2].SetStart(ZelOleDateTimeSpan(At(13, 30)));
             a_layout.Sort();
         },
         {"Group 'Theory 1' was locked into day '07/06/24' venue 'Hall' from 12:00pm to 01:15pm; that timeslot was "
          "removed, and the group is no longer placed there.",
          "Group 'Theory 2' was locked into day '07/06/24' venue 'Studio' from 12:00pm to 01:15pm; that timeslot was "
          "removed, and the group is no longer placed there."},
         [](const std::vector<std::string>& v_locks) {
             return Without(Without(v_locks, "07/06/24 Hall 12:00+75 Theory 1"), "07/06/24 Studio 12:00+75 Theory 2");
         },
         true},
    };
    for (const Case& c : v_cases) {
        SCOPED_TRACE(c.pWhat);
        testevent::EventBuilder event;
        MakeCamp(event);
        c.fMutate(event);
        Told told;
        told.vChanges = c.vChanges;
        told.vLocks = c.fLocks(Locks(event.Doc()));
        told.vRostered = told.vLocks;
        WalkTheFile(event.Doc().WriteEventFile(), told, c.bLocksStand);
    }
}

namespace {

// One random change of the camp as a damaged or foreign file holds it; a
// few words saying which, for the failure's trace.
std::string Mutate(testevent::EventBuilder& event, std::mt19937& rng)
{
    const auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    // Back an hour, none, short, a session, past midnight, a day and more.
    const int a_lengths[] = {-60, 0, 15, 60, 75, 600, 24 * 60, 24 * 60 + 1, 25 * 60, 48 * 60, 999 * 60};
    const char* const a_groups[] = {"Orchestra", "Choir A", "Choir B", "Theory 1", "Theory 2", "Free practice"};
    EventDoc& doc = event.Doc();
    const int d = pick(2);
    ZelRelTimeslotArray& a_layout = LayoutOf(doc, d);
    Day& day = doc.GetTimetableObject()->GetDay(d);
    // In the layout (0), the records of both venues (1), or both (2).
    const int i_where = pick(3);
    const std::string s_day = "day " + std::to_string(d) + ": ";
    switch (pick(5)) {
    case 0: {
        if (a_layout.GetSize() == 0)
            return s_day + "nothing";
        const int i = pick(a_layout.GetSize());
        const CHighTimeSpan start(a_layout[i].GetStart());
        const CHighTimeSpan length(a_layout[i].GetLength());
        const int n_minutes = a_lengths[pick(std::size(a_lengths))];
        if (i_where != 1) {
            a_layout[i].SetLength(ZelOleDateTimeSpan(Minutes(n_minutes)));
            a_layout.Sort();
        }
        for (int v = 0; v < 2 && i_where != 0; ++v) {
            TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int k = 0; k < a_slots.GetSize(); ++k) {
                if (a_slots[k].GetStartOffset() == start && a_slots[k].GetSpan() == length) {
                    a_slots.ElementAt(k).SetSpan(Minutes(n_minutes));
                    a_slots.ReSort();
                    break;
                }
            }
        }
        return s_day + "slot " + std::to_string(i) + " lasts " + std::to_string(n_minutes) + " in "
            + std::to_string(i_where);
    }
    case 1: {
        const int i_hour = 8 + pick(6);
        const int i_minute = 15 * pick(4);
        const int n_minutes = a_lengths[pick(std::size(a_lengths))];
        if (i_where != 1) {
            a_layout.Add(
                ZelRelTimeslot(ZelOleDateTimeSpan(At(i_hour, i_minute)), ZelOleDateTimeSpan(Minutes(n_minutes)), -1));
            a_layout.Sort();
        }
        for (int v = 0; v < 2 && i_where != 0; ++v) {
            Timeslot slot(At(i_hour, i_minute), Minutes(n_minutes), d, v, -1);
            if (pick(2) != 0)
                Lock(slot, event.GroupKey(a_groups[pick(std::size(a_groups))]));
            day.GetVenueSlots(v).Add(slot);
        }
        return s_day + "added " + std::to_string(i_hour) + ":" + std::to_string(i_minute) + "+"
            + std::to_string(n_minutes) + " in " + std::to_string(i_where);
    }
    case 2: {
        const int v = pick(2);
        TimeslotArray& a_slots = day.GetVenueSlots(v);
        if (a_slots.GetSize() == 0)
            return s_day + "nothing";
        const int k = pick(a_slots.GetSize());
        // Now and then a group the event does not have.
        const int i_group = pick(std::size(a_groups) + 1);
        Lock(a_slots.ElementAt(k), i_group < static_cast<int>(std::size(a_groups)) ? event.GroupKey(a_groups[i_group])
                                                                                   : 99999);
        return s_day + "locked venue " + std::to_string(v) + " slot " + std::to_string(k);
    }
    case 3: {
        if (a_layout.GetSize() == 0)
            return s_day + "nothing";
        const int i = pick(a_layout.GetSize());
        a_layout.RemoveAt(i);
        return s_day + "layout slot " + std::to_string(i) + " removed";
    }
    default: {
        if (a_layout.GetSize() == 0)
            return s_day + "nothing";
        const int i = pick(a_layout.GetSize());
        a_layout[i].SetStart(ZelOleDateTimeSpan(At(8 + pick(6), 15 * pick(4))));
        a_layout.Sort();
        return s_day + "layout slot " + std::to_string(i) + " moved";
    }
    }
}

} // namespace

// Two hundred files of the camp, each with one to three random changes of
// the kinds above (slot lengths from an hour back to 999 hours, in the
// layout, the records or both; slots added, removed or moved; locks of the
// event's groups or of none it has): every placement the file holds,
// locked or not, opens where it was or is told in the open's message, the
// roster and the rebuild after it move none of the locks the open kept,
// and the file saved after them opens without a change.
TEST(OpenLocks, NoMutantLosesALockWithoutAWord)
{
    const AlwaysContinue always_continue;
    for (unsigned u_seed = 1; u_seed <= 200; ++u_seed) {
        std::mt19937 rng(u_seed);
        testevent::EventBuilder event;
        MakeCamp(event);
        std::string s_what = "seed " + std::to_string(u_seed);
        for (int m = static_cast<int>(rng() % 3); m >= 0; --m)
            s_what += "; " + Mutate(event, rng);
        SCOPED_TRACE(s_what);
        const std::vector<std::string> v_made = Placements(event.Doc(), shapewalk::DayAs::e_name);

        Opened opened = OpenRecorded(event.Doc().WriteEventFile(), "mutant");
        ASSERT_TRUE(opened.pDoc != nullptr);
        EventDoc& doc = *opened.pDoc;
        const std::vector<std::string> v_opened = Placements(doc, shapewalk::DayAs::e_name);
        std::vector<std::string> v_gone;
        std::set_difference(v_made.begin(), v_made.end(), v_opened.begin(), v_opened.end(),
                            std::back_inserter(v_gone));
        const std::vector<std::string>& v_changes = doc.GetLoadChanges();
        const auto n_told = std::count_if(v_changes.begin(), v_changes.end(), [](const std::string& s_line) {
            return s_line.find(" locked into ") != std::string::npos || s_line.find(" placed in ") != std::string::npos;
        });
        EXPECT_GE(n_told, static_cast<std::ptrdiff_t>(v_gone.size()));
        if (v_opened != v_made) {
            EXPECT_TRUE(doc.IsModified());
            EXPECT_EQ(opened.vBoxes.size(), 1u);
        }

        // The records are the ones the layouts make: a rebuild moves no
        // lock.
        const std::vector<std::string> v_locks = Locks(doc);
        benchroster::RunRosterCommand(doc);
        doc.DocChanged(UpdateViewHint::e_general);
        EXPECT_EQ(Locks(doc), v_locks) << "after the roster";
        Opened read = OpenRecorded(doc.WriteEventFile(), "mutant-saved");
        ASSERT_TRUE(read.pDoc != nullptr);
        EXPECT_FALSE(read.pDoc->GetLoadRepairs());
        EXPECT_EQ(Locks(*read.pDoc), Locks(doc)) << "read back";
    }
}
