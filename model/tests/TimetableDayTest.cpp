/*
 * Tests how a timetable's Day builds one slot array per venue from the day's layout, carries slot
 * keys and locks across a rebuild, answers questions about slot definitions and drops a venue
 * column. Each test sets up an event through EventBuilder, builds the timetable with Timetable(),
 * then reads a Day back through GetTimetableObject()->GetDay. Describe turns a venue's slots into
 * text such as "09:00-10:00=Choir*". Sorted splits that text into sorted words for days where slot
 * order is not fixed. DescribeVenue joins the two, looking the venue up by name.
 */
#include "model/EventDoc.h"
#include "model/TimetableDay.h"
#include "testsupport/EventBuilder.h"
#include "zelkit/values/ZelTimeslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testevent::EventBuilder;

namespace {

// A venue's slots as "hh:mm-hh:mm", with "=Group" for a placement and "*"
// when it is locked.
std::string Describe(const EventDoc& doc, const TimeslotArray& a_slots)
{
    // Slots are written in array order, separated by single spaces, and a free slot adds only its
    // times: a locked Choir at 09:00 beside a free 10:00 slot gives "09:00-10:00=Choir*
    // 10:00-11:00".
    std::string s;
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        const Timeslot& slot = a_slots[i];
        if (!s.empty())
            s += " ";
        s += slot.GetTimeText(TRUE, FALSE) + "-" + slot.GetTimeText(TRUE, TRUE);
        if (slot.GetGroup() >= 0) {
            // The placement stores a group key; when no group of the document has that key, the
            // key itself is printed, so a placement of a dropped group still shows in the text.
            const int i_group = doc.GetGroups().FindByKey(slot.GetGroup());
            s += "=" + (i_group >= 0 ? doc.GetGroups()[i_group].GetName() : std::to_string(slot.GetGroup()));
        }
        if (slot.IsLocked())
            s += "*";
    }
    return s;
}

// The words of a description in sorted order.
std::vector<std::string> Sorted(const std::string& s_text)
{
    std::vector<std::string> v_words;
    std::size_t n_at = 0;
    while (n_at < s_text.size()) {
        // find yields npos after the last space, and min clamps it to the end so the final word is
        // taken: for "a b" the loop takes "a" (end 1), then "b" from 2 (end 3), and stops at 4.
        const std::size_t n_end = std::min(s_text.find(' ', n_at), s_text.size());
        v_words.push_back(s_text.substr(n_at, n_end - n_at));
        n_at = n_end + 1;
    }
    // Sorting lets two descriptions be compared whatever the order of slots that share a start.
    std::sort(v_words.begin(), v_words.end());
    return v_words;
}

std::string DescribeVenue(EventBuilder& event, int i_day, const std::string& s_venue)
{
    // Day index and venue column both count from zero, and a venue's column is its index in the
    // document's venue list.
    const Day& day = event.Doc().GetTimetableObject()->GetDay(i_day);
    return Describe(event.Doc(), day.GetVenueSlots(event.VenueIndex(s_venue)));
}

// ---- building the venue arrays ----

TEST(Day, EveryVenueTakesTheWholeLayoutWhenItServesAllVenues)
{
    EventBuilder event;
    // The layout is given for day 0 with no venue of its own, so each of the three venues gets
    // both slots.
    event.Days({"Mon"}).Slots(0, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn").Venue("Yard").Timetable();
    const Day& day = event.Doc().GetTimetableObject()->GetDay(0);
    ASSERT_EQ(day.GetNumVenues(), 3);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(Describe(event.Doc(), day.GetVenueSlots(v)), "09:00-10:00 10:00-11:00");
        for (int i = 0; i < 2; ++i) {
            // Each slot records its day and the column it stands in, so column v holds only slots
            // whose venue is v.
            EXPECT_EQ(day.GetVenueSlots(v)[i].GetDay(), 0);
            EXPECT_EQ(day.GetVenueSlots(v)[i].GetVenue(), v);
        }
    }
    // Every slot has a key of its own.
    EXPECT_NE(day.GetVenueSlots(0)[0].GetSlotKey(), day.GetVenueSlots(1)[0].GetSlotKey());
}

TEST(Day, EachSlotGoesToItsOwnVenueAndAGoneVenueTakesItsSlots)
{
    EventBuilder event;
    // Both days start with an all-venue 09:00 slot; the VenueSlots calls then give Tuesday slots
    // of named venues.
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Venue("Barn").Venue("Yard");
    event.VenueSlots(1, "Hall", {"08:00-09:00"}).VenueSlots(1, "Yard", {"12:00-13:00", "13:00-14:00"});
    // The layout still names the Barn when the Barn is deleted from the
    // venue list without the layout being told.
    event.VenueSlots(1, "Barn", {"15:00-16:00"});
    // Removing the Barn from the venue list alone leaves its 15:00 slot in Tuesday's layout,
    // naming a venue the document no longer lists.
    event.Doc().GetVenues().RemoveAt(event.VenueIndex("Barn"));
    event.Timetable();

    const Day& day = event.Doc().GetTimetableObject()->GetDay(1);
    // Only the two listed venues get columns, and the Barn's slot lands in neither.
    ASSERT_EQ(day.GetNumVenues(), 2);
    EXPECT_EQ(DescribeVenue(event, 1, "Hall"), "08:00-09:00");
    EXPECT_EQ(DescribeVenue(event, 1, "Yard"), "12:00-13:00 13:00-14:00");
    // The Yard moved from column 2 to column 1 when the Barn left, and its slots carry the new
    // column.
    EXPECT_EQ(day.GetVenueSlots(1)[0].GetVenue(), 1);
    EXPECT_EQ(DescribeVenue(event, 0, "Yard"), "09:00-10:00") << "the other day serves all venues";
}

TEST(Day, APreviousSlotListCarriesKeysOfUnchangedSlotsAndLearnsTheNewOnes)
{
    EventBuilder event;
    event.Days({"Mon"}).Slots(0, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Timetable();
    Day& day = event.Doc().GetTimetableObject()->GetDay(0);
    const LONG l_hall = event.VenueKey("Hall");
    // The first build's key of the 09:00 slot is kept to show it survives the rebuild.
    const LONG k_nine = day.GetVenueSlots(0)[0].GetSlotKey();

    // The day grid's list: 09:00 unchanged (its key), 10:00 moved to 10:30
    // (a fresh slot).
    ZelRelTimeslotArray a_previous;
    // In the previous list, an item data holding an existing key marks a slot as unchanged; the
    // 10:30 slot gets no key and so counts as new.
    ZelRelTimeslot nine = EventBuilder::RelSlot("09:00-10:00", l_hall);
    nine.SetItemData(k_nine);
    ZelRelTimeslot half_ten = EventBuilder::RelSlot("10:30-11:30", l_hall);
    a_previous.Add(nine);
    a_previous.Add(half_ten);
    // The layout holds the same slots, for all venues.
    ZelRelTimeslotArray a_layout;
    // A set key of -1 makes a layout slot serve every venue, while the previous list names the
    // Hall's key.
    nine.SetSetKey(-1);
    half_ten.SetSetKey(-1);
    a_layout.Add(nine);
    a_layout.Add(half_ten);
    event.Doc().GetEventDef().GetDayDef().GetDaySlots(0).SetSlots(a_layout, TRUE);

    // Day 0 is rebuilt against the previous list: unchanged slots take their old keys, and each
    // fresh slot's new key is written back into the list's item data, which is why a_previous is
    // passed writable.
    day.Init(&event.Doc(), 0, &a_previous);
    const TimeslotArray& a_slots = day.GetVenueSlots(0);
    ASSERT_EQ(a_slots.GetSize(), 2);
    EXPECT_EQ(a_slots[0].GetSlotKey(), k_nine);
    EXPECT_EQ(a_previous[1].GetItemData(), a_slots[1].GetSlotKey()) << "the grid learns the fresh slot's key";
}

// ---- locks ----

struct LockCase {
    // Shown by SCOPED_TRACE so a failure names its case.
    const char* pName;
    const char* pStart;      // the lock's start
    const char* pKeyOf;      // the lock names the key of the slot at this start; null: a key that is gone
    const char* pGroup;      // "Gone" for a group the event no longer has
    const char* pExpected;   // the Hall afterwards
    int nMinutes = -1;       // the lock's length; -1: a lock without one
};

TEST(Day, LocksAreReappliedByKeyElseByStart)
{
    // The Hall holds 09:00-10:00, 09:00-09:30, 10:00-11:00 and 11:00-12:00, with the Band locked
    // at 11:00. A lock whose key still exists goes to that key's slot even when its start differs;
    // otherwise start and length choose. With 45 minutes the hour and half hour are both 15 off,
    // so the longer wins; with 40 the half hour is 10 off against 20; with 75 the hour is 15 off
    // against 45. A lock naming the Band's slot, by key or start, leaves it alone.
    const LockCase a_cases[] = {
        {"key kept: by key, wherever it starts now", "09:00", "10:00", "Choir",
         "09:00-10:00 09:00-09:30 10:00-11:00=Choir* 11:00-12:00=Band*"},
        {"key gone, a lock without a length: by start into the longest unlocked slot", "09:00", nullptr, "Choir",
         "09:00-10:00=Choir* 09:00-09:30 10:00-11:00 11:00-12:00=Band*"},
        {"deleted group dropped", "09:00", "10:00", "Gone", "09:00-10:00 09:00-09:30 10:00-11:00 11:00-12:00=Band*"},
        {"locked slot not replaced, by key", "09:00", "11:00", "Choir",
         "09:00-10:00 09:00-09:30 10:00-11:00 11:00-12:00=Band*"},
        {"locked slot not replaced, by start", "11:00", nullptr, "Choir",
         "09:00-10:00 09:00-09:30 10:00-11:00 11:00-12:00=Band*"},
        // Slots that share a start (a slot of no length shares its start
        // with the slot it begins) each keep their own lock, and a lock
        // whose slot's length changed goes into one slot of its start
        // only: a group in two slots of one venue at once would stand in
        // two places.
        {"key gone, by start into the slot of its length", "09:00", nullptr, "Choir",
         "09:00-10:00 09:00-09:30=Choir* 10:00-11:00 11:00-12:00=Band*", 30},
        {"key gone, by start into the slot of its length, the other length", "09:00", nullptr, "Choir",
         "09:00-10:00=Choir* 09:00-09:30 10:00-11:00 11:00-12:00=Band*", 60},
        {"key gone, no slot of its length: into the nearest, longer", "09:00", nullptr, "Choir",
         "09:00-10:00=Choir* 09:00-09:30 10:00-11:00 11:00-12:00=Band*", 75},
        {"key gone, no slot of its length: into the nearest, shorter", "09:00", nullptr, "Choir",
         "09:00-10:00 09:00-09:30=Choir* 10:00-11:00 11:00-12:00=Band*", 40},
        {"key gone, no slot of its length: of two as near, into the longer", "09:00", nullptr, "Choir",
         "09:00-10:00=Choir* 09:00-09:30 10:00-11:00 11:00-12:00=Band*", 45},
        {"key gone, a lock of no length where the moment went: into the nearest", "09:00", nullptr, "Choir",
         "09:00-10:00 09:00-09:30=Choir* 10:00-11:00 11:00-12:00=Band*", 0},
    };
    for (const LockCase& c : a_cases) {
        SCOPED_TRACE(c.pName);
        EventBuilder event;
        event.Days({"Mon"}).Venue("Hall").Group("Choir").Group("Band");
        event.VenueSlots(0, "Hall", {"09:00-10:00", "09:00-09:30", "10:00-11:00", "11:00-12:00"}).Timetable();
        event.Place(0, "Hall", "11:00", "Band", true);
        Day& day = event.Doc().GetTimetableObject()->GetDay(0);

        // "Gone" stands for a group key missing from the event's group list, so the lock must be
        // dropped.
        const LONG l_group = std::string(c.pGroup) == "Gone" ? 987654 : event.GroupKey(c.pGroup);
        // Without pKeyOf the lock carries a key that no slot of the Hall holds, forcing the match
        // by start.
        const LONG l_slot = c.pKeyOf ? event.Slot(0, "Hall", c.pKeyOf).GetSlotKey() : 0x7FFFFFF0;
        TimeslotLockArray a_locks;
        // A lock holds a full date: the slots' base date plus the time of day.
        const CHighTime dt_start = Timeslot::GetBaseDate() + EventBuilder::At(c.pStart);
        if (c.nMinutes < 0)
            a_locks.Add(TimeslotLock(dt_start, event.VenueKey("Hall"), l_group, l_slot));
        else
            a_locks.Add(TimeslotLock(dt_start, CHighTimeSpan(0, 0, c.nMinutes, 0), event.VenueKey("Hall"), l_group,
                                     l_slot));
        // The lock is applied to a day that already holds the Band's locked placement at 11:00.
        day.SetLocks(a_locks);
        // A lock of a venue the event no longer has changes nothing.
        a_locks[0].lVenueKey = 424242;
        // The Choir's lock from the first call survives this one, so SetLocks given only an
        // unknown venue's lock does not clear the Hall's earlier locks.
        day.SetLocks(a_locks);

        // The two 09:00 slots stand in no defined order.
        EXPECT_EQ(Sorted(DescribeVenue(event, 0, "Hall")), Sorted(c.pExpected));
    }
}

TEST(Day, LocksFollowTheDayGridsChanges)
{
    EventBuilder event;
    event.Days({"Mon"}).Slots(0, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).Venue("Hall");
    event.Group("Choir").Group("Band").Timetable();
    // The Choir is locked at 09:00 and the Band at 10:00; the Choir at 11:00 is placed without a
    // lock.
    event.Place(0, "Hall", "09:00", "Choir", true).Place(0, "Hall", "10:00", "Band", true);
    event.Place(0, "Hall", "11:00", "Choir");
    Timetable& timetable = *event.Doc().GetTimetableObject();
    // Marked valid here so the check after the reset shows that the reset clears it.
    timetable.SetValid(TRUE);
    const LONG l_hall = event.VenueKey("Hall");
    const LONG k_nine = event.Slot(0, "Hall", "09:00").GetSlotKey();
    const LONG k_ten = event.Slot(0, "Hall", "10:00").GetSlotKey();

    // 09:00 stays, 10:00 moves to 10:30 (its key negated), 11:00 goes, and
    // 13:00 is new.
    ZelRelTimeslotArray a_grid;
    // Each grid slot's item data says what became of it: a kept slot's key, a moved slot's key
    // negated, or 0 for a new slot.
    const auto add = [&](const char* p_times, LONG l_item) {
        ZelRelTimeslot slot = EventBuilder::RelSlot(p_times, l_hall);
        slot.SetItemData(l_item);
        a_grid.Add(slot);
    };
    add("09:00-10:00", k_nine);
    add("10:30-11:30", -k_ten);
    add("13:00-14:00", 0);
    // The layout holds the same times for all venues, as set key -1 means.
    ZelRelTimeslotArray a_layout(a_grid);
    for (int i = 0; i < a_layout.GetSize(); ++i)
        a_layout[i].SetSetKey(-1);
    event.Doc().GetEventDef().GetDayDef().GetDaySlots(0).SetSlots(a_layout, TRUE);

    // After the reset, the locked Choir stays at 09:00, and the locked Band follows its negated
    // key to 10:30. The 11:00 slot is gone along with its unlocked Choir, and 13:00 stands empty.
    timetable.ResetDayTimeslots(&event.Doc(), 0, &a_grid);
    EXPECT_EQ(DescribeVenue(event, 0, "Hall"), "09:00-10:00=Choir* 10:30-11:30=Band* 13:00-14:00");
    EXPECT_EQ(event.Slot(0, "Hall", "09:00").GetSlotKey(), k_nine);
    // Changing a day's slots marks the timetable invalid and leaves its creation date null.
    EXPECT_FALSE(timetable.IsValid());
    EXPECT_EQ(timetable.GetCreationDate().GetStatus(), CHighTime::null);

    // Out of range: nothing happens.
    timetable.SetValid(TRUE);
    // The event has only day 0, so days 1 and -1 are out of range and must not even touch the
    // valid flag.
    timetable.ResetDayTimeslots(&event.Doc(), 1, &a_grid);
    timetable.ResetDayTimeslots(&event.Doc(), -1, &a_grid);
    EXPECT_TRUE(timetable.IsValid());
}

TEST(Day, LocksSurviveAReplacedTimetable)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Slots(-1, {"09:00-10:00", "10:00-11:00"}).Venue("Hall").Venue("Barn");
    event.Group("Choir").Group("Band").Timetable();
    // Locked: the Choir on Monday in the Hall and the Band on Tuesday in the Barn; the Band on
    // Tuesday in the Hall is unlocked.
    event.Place(0, "Hall", "10:00", "Choir", true).Place(1, "Barn", "09:00", "Band", true);
    event.Place(1, "Hall", "09:00", "Band");

    TimeslotLockArrays a_locks;
    // GetLocks fills one lock array per day, and those arrays hold only locked placements.
    event.Doc().GetTimetableObject()->GetLocks(a_locks);
    ASSERT_EQ(a_locks.GetSize(), 2);
    EXPECT_EQ(a_locks[0].GetSize(), 1);
    // The venue goes and the timetable is made anew, as the document does
    // after an edit.
    event.Doc().GetVenues().RemoveAt(event.VenueIndex("Barn"));
    event.Timetable();
    // The Band's Tuesday lock names the Barn, which is gone, so only the Choir's Monday lock finds
    // a slot.
    event.Doc().GetTimetableObject()->SetLocks(a_locks);
    EXPECT_EQ(DescribeVenue(event, 0, "Hall"), "09:00-10:00 10:00-11:00=Choir*");
    EXPECT_EQ(DescribeVenue(event, 1, "Hall"), "09:00-10:00 10:00-11:00") << "unlocked placements are not carried";
}

// ---- slot definitions, counts, removal ----

TEST(Day, SlotDefinitionsGiveEachTimeOnce)
{
    EventBuilder event;
    event.Days({"Mon"}).Venue("Hall").Venue("Barn").Group("Choir");
    // The Hall has 09:00-10:00 and 10:00-11:00, the Barn 09:00-10:00 and 09:00-09:30, so the
    // 09:00-10:00 they share becomes one definition.
    event.VenueSlots(0, "Hall", {"09:00-10:00", "10:00-11:00"}).VenueSlots(0, "Barn", {"09:00-10:00", "09:00-09:30"});
    event.Timetable().Place(0, "Barn", "09:00", "Choir");
    const Day& day = event.Doc().GetTimetableObject()->GetDay(0);

    Day::SlotArray a_defs;
    day.GetAllSlotDefs(a_defs);
    std::vector<std::string> v_defs;
    for (int i = 0; i < a_defs.GetSize(); ++i)
        v_defs.push_back(Timetable::GetTimeLabel(a_defs[i], a_defs[i], TRUE, TRUE));
    // Definitions come out ordered by start; of the two 09:00 starts, the shorter comes first.
    EXPECT_EQ(v_defs, (std::vector<std::string>{"09:00 to 09:30", "09:00 to 10:00", "10:00 to 11:00"}));
    // FindFirst wants a definition starting at the time, so 09:30 gives -1. FindTime also accepts
    // one ending then, here 09:00-09:30 at index 0. GetLatestEnd gives 2, the index of
    // 10:00-11:00, which ends last.
    EXPECT_EQ(a_defs.FindFirst(EventBuilder::At("09:00")), 0);
    EXPECT_EQ(a_defs.FindFirst(EventBuilder::At("09:30")), -1);
    EXPECT_EQ(a_defs.FindTime(EventBuilder::At("09:30")), 0) << "a definition ending then";
    EXPECT_EQ(a_defs.FindTime(EventBuilder::At("12:00")), -1);
    EXPECT_EQ(a_defs.GetLatestEnd(), 2);

    // Get clears what the array held; Add merges into it.
    day.GetVenueSlotDefs(a_defs, event.VenueIndex("Hall"));
    EXPECT_EQ(a_defs.GetSize(), 2);
    day.AddVenueSlotDefs(a_defs, event.VenueIndex("Barn"));
    // The Barn adds only 09:00-09:30, since its 09:00-10:00 is already there, so the count goes
    // from 2 to 3.
    EXPECT_EQ(a_defs.GetSize(), 3);

    // A filter chooses the slots considered.
    const auto filled = [](const void*, const Timeslot& slot) -> BOOL { return slot.GetGroup() >= 0; };
    // The filter's first argument goes unused here; only slots holding a group pass, which leaves
    // the Barn's 09:00 with the Choir.
    day.GetAllSlotDefs(a_defs, filled);
    ASSERT_EQ(a_defs.GetSize(), 1);
    ZelArray<const Timeslot*> a_slots;
    // Each venue holds two slots, giving four pointers into the day's arrays.
    day.CollectAllSlots(a_slots);
    EXPECT_EQ(a_slots.GetSize(), 4);
    // CollectSlots appends to what the array holds, so the Barn's one filled slot becomes the
    // fifth entry.
    day.CollectSlots(a_slots, event.VenueIndex("Barn"), filled);
    ASSERT_EQ(a_slots.GetSize(), 5);
    EXPECT_EQ(a_slots[4]->GetGroup(), event.GroupKey("Choir"));
    day.CollectSlots(a_slots, 7);
    EXPECT_EQ(a_slots.GetSize(), 5) << "a venue the day does not have adds nothing";
}

TEST(Day, RemovingAVenueMovesTheLaterColumnsUp)
{
    EventBuilder event;
    event.Days({"Mon"}).Slots(0, {"09:00-10:00"}).Venue("Hall").Venue("Barn").Venue("Yard").Group("Choir");
    event.Timetable().Place(0, "Yard", "09:00", "Choir", true);
    Timetable& timetable = *event.Doc().GetTimetableObject();
    // Columns run from 0 to 2, so 3 and -1 are out of range and leave all three columns in place.
    timetable.RemoveVenue(3);
    timetable.RemoveVenue(-1);
    EXPECT_EQ(timetable.GetDay(0).GetNumVenues(), 3);

    // Removing column 1 shifts the Yard's column, with the Choir's lock, to index 1.
    timetable.RemoveVenue(1);
    const Day& day = timetable.GetDay(0);
    ASSERT_EQ(day.GetNumVenues(), 2);
    EXPECT_EQ(day.GetVenueSlots(1)[0].GetGroup(), event.GroupKey("Choir"));
    EXPECT_EQ(day.GetVenueSlots(1)[0].GetVenue(), 1) << "the slot stands in its new column";
    // With -1 the count spans all venues; column 0, the Hall, holds no Choir lock.
    EXPECT_EQ(day.CountLocked(event.GroupKey("Choir"), -1), 1);
    EXPECT_EQ(day.CountLocked(event.GroupKey("Choir"), 0), 0);
}

} // namespace
