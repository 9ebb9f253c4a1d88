// Locks when the event's days change in Define event: dates added before,
// between and after the others or removed, week days added, removed or
// reordered by the first day of the week, custom days added, removed,
// moved and renamed. Every lock stays on its own day (its date, week day
// or custom day) wherever that day now stands, a new day starts with no
// locks, a removed day's locks go; the saved file holds them so.
#include "framework/MessageBox.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/KeyList.h"
#include "model/ShellPorts.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using testevent::EventBuilder;

namespace {

// "Venue hh:mm Group" for every lock of every day, by the day's identifier.
using DayLockMap = std::map<LONG, std::vector<std::string>>;

std::string Clock(const Timeslot& slot) { return slot.GetStart().Format("%H:%M"); }

DayLockMap LocksOnDays(const EventDoc& doc)
{
    DayLockMap locks;
    const Timetable* p_timetable = doc.GetTimetableObject();
    if (p_timetable == nullptr)
        return locks;
    const DayDefBase& days = doc.GetEventDef().GetDayDef();
    EXPECT_EQ(p_timetable->GetNumDays(), days.GetNumDays());
    for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
        std::vector<std::string>& v_day = locks[days.GetDayId(d)];
        const Day& day = p_timetable->GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                if (!a_slots[i].IsLocked())
                    continue;
                const int i_group = doc.GetGroups().FindByKey(a_slots[i].GetGroup());
                v_day.push_back(doc.GetVenues()[v].GetName() + " " + Clock(a_slots[i]) + " "
                                + (i_group < 0 ? "?" : doc.GetGroups()[i_group].GetName()));
            }
        }
    }
    return locks;
}

// The day names with their locks, in day order, for a failure message.
std::string Describe(const EventDoc& doc, const DayLockMap& locks)
{
    const DayDefBase& days = doc.GetEventDef().GetDayDef();
    std::string s;
    for (int d = 0; d < days.GetNumDays(); ++d) {
        s += "\n  " + days.GetDayName(d) + ":";
        const auto it = locks.find(days.GetDayId(d));
        if (it != locks.end())
            for (const std::string& s_lock : it->second)
                s += " [" + s_lock + "]";
    }
    return s;
}

CHighTime LayoutTime(int i_hour) { return CHighTime(2000, 1, 1, i_hour, 0, 0); }

// What the day pages do after every change of days: a day without
// timeslots gets 09:00 to 17:00 in half hours, so a new day has slots at
// every time the old days' locks stand at.
void FillNewDays(DayDefBase& days) { days.FillEmptyDays(LayoutTime(9), LayoutTime(17), 30); }

CalendarDays JulyDates(std::initializer_list<int> a_days, const CalendarDays& from)
{
    CalendarDays days(from);
    ZelArray<ZelOleDateTime> a_dates;
    for (int i : a_days)
        a_dates.Add(ZelOleDateTime(2024, 7, i));
    days.SetDates(a_dates);
    FillNewDays(days);
    return days;
}

WeekDays Week(std::initializer_list<int> a_days, int i_firstDay, const WeekDays& from)
{
    WeekDays days(from);
    days.SetFirstDay(i_firstDay);
    Flags flags(7);
    for (int i : a_days)
        flags[i] = 1;
    days.SetDays(flags);
    FillNewDays(days);
    return days;
}

// The custom days as rows of the custom days page: an existing day by its
// name (renamed with "Old=New"), a new day by a name no day has.
CustomDays CustomRows(std::initializer_list<std::string> a_rows, const CustomDays& from)
{
    CustomDays days(from);
    ZelArray<CustomDays::Day> a_days;
    for (const std::string& s_row : a_rows) {
        const std::size_t n_eq = s_row.find('=');
        const std::string s_old = s_row.substr(0, n_eq);
        CustomDays::Day row;
        const int i_old = from.FindDayByName(s_old);
        row.lKey = i_old >= 0 ? from.GetDayId(i_old) : -1;
        row.sName = n_eq == std::string::npos ? s_row : s_row.substr(n_eq + 1);
        a_days.Add(row);
    }
    days.SetDays(a_days);
    FillNewDays(days);
    return days;
}

// Three days of the kind with hour slots from 09:00 to 12:00 in Hall and
// Studio; the locked groups carry every stored field. Each day holds its
// own locks, at times and groups no other day has together, and one
// unlocked placement.
void MakeEvent(EventBuilder& event, const DayDefBase& days)
{
    event.Name("Camp").Style("Strings").Style("Voice").Facility("Piano").Facility("Stage");
    event.Doc().GetEventDef().SetDayDef(days);
    event.Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"}).TwentyFourHour();
    event.Venue("Hall").Venue("Studio").Participant("Ann Lee").Participant("Ben Cole");
    event.Group("Choir").Group("Band").Group("Trio");
    event.Member("Choir", "Ann Lee").Member("Band", "Ben Cole").Member("Trio", "Ann Lee");
    EventDoc& doc = event.Doc();
    const LONG l_role = doc.AddParticipantRole("Leader");
    testevent::GiveEveryField(event.GetParticipant("Ann Lee"), l_role);
    const std::vector<LONG> v_styles = testevent::KeysInReverseNameOrder(doc.GetStyles());
    const std::vector<LONG> v_facilities = testevent::KeysInReverseNameOrder(doc.GetFacilities());
    for (const char* p_group : {"Choir", "Band", "Trio"})
        testevent::GiveEveryField(event.GetGroup(p_group), v_styles, v_facilities);
    event.Timetable();
    event.Place(0, "Hall", "09:00", "Choir", true).Place(0, "Studio", "10:00", "Band", true);
    event.Place(1, "Hall", "10:00", "Trio", true).Place(1, "Studio", "09:00", "Choir", true);
    event.Place(2, "Hall", "11:00", "Band", true).Place(2, "Studio", "09:00", "Trio", true);
    event.Place(2, "Studio", "11:00", "Choir");
}

struct DayChange {
    const char* pName;
    // The event's three days before the change.
    std::function<void(EventBuilder&)> fMake;
    // The change, as the day pages leave the working definition.
    ScriptedSheets::DefineEdit fEdit;
};

CalendarDays CampDates() { return JulyDates({6, 7, 9}, CalendarDays()); }
WeekDays CampWeek() { return Week({1, 3, 5}, 1, WeekDays()); }
CustomDays CampCustom() { return CustomRows({"Arrival", "Workshop", "Concert"}, CustomDays()); }

const std::vector<DayChange>& Changes()
{
    static const std::vector<DayChange> v_changes = {
        {"DateAddedBefore", [](EventBuilder& e) { MakeEvent(e, CampDates()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(JulyDates({1, 6, 7, 9}, def.GetCalendarDays())); }},
        {"DateAddedBetween", [](EventBuilder& e) { MakeEvent(e, CampDates()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(JulyDates({6, 7, 8, 9}, def.GetCalendarDays())); }},
        {"DateAddedAfter", [](EventBuilder& e) { MakeEvent(e, CampDates()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(JulyDates({6, 7, 9, 10}, def.GetCalendarDays())); }},
        {"DateRemoved", [](EventBuilder& e) { MakeEvent(e, CampDates()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(JulyDates({6, 9}, def.GetCalendarDays())); }},
        {"FirstDateRemovedAndOneAddedBefore", [](EventBuilder& e) { MakeEvent(e, CampDates()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(JulyDates({5, 7, 9}, def.GetCalendarDays())); }},
        {"WeekDayAddedBefore", [](EventBuilder& e) { MakeEvent(e, CampWeek()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(Week({0, 1, 3, 5}, 0, def.GetWeekDays())); }},
        {"WeekDayAddedBetween", [](EventBuilder& e) { MakeEvent(e, CampWeek()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(Week({1, 2, 3, 5}, 1, def.GetWeekDays())); }},
        {"WeekDayAddedAfter", [](EventBuilder& e) { MakeEvent(e, CampWeek()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(Week({1, 3, 5, 6}, 1, def.GetWeekDays())); }},
        {"WeekDayRemoved", [](EventBuilder& e) { MakeEvent(e, CampWeek()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(Week({1, 5}, 1, def.GetWeekDays())); }},
        {"WeekStartsOnAnotherDay", [](EventBuilder& e) { MakeEvent(e, CampWeek()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(Week({1, 3, 5}, 3, def.GetWeekDays())); }},
        {"CustomDayAddedBefore", [](EventBuilder& e) { MakeEvent(e, CampCustom()); },
         [](std::string&, EventDefinition& def) {
             def.SetDayDef(CustomRows({"Warm-up", "Arrival", "Workshop", "Concert"}, def.GetCustomDays()));
         }},
        {"CustomDayAddedBetween", [](EventBuilder& e) { MakeEvent(e, CampCustom()); },
         [](std::string&, EventDefinition& def) {
             def.SetDayDef(CustomRows({"Arrival", "Rest", "Workshop", "Concert"}, def.GetCustomDays()));
         }},
        {"CustomDayAddedAfter", [](EventBuilder& e) { MakeEvent(e, CampCustom()); },
         [](std::string&, EventDefinition& def) {
             def.SetDayDef(CustomRows({"Arrival", "Workshop", "Concert", "Departure"}, def.GetCustomDays()));
         }},
        {"CustomDayRemoved", [](EventBuilder& e) { MakeEvent(e, CampCustom()); },
         [](std::string&, EventDefinition& def) {
             def.SetDayDef(CustomRows({"Arrival", "Concert"}, def.GetCustomDays()));
         }},
        {"CustomDaysMoved", [](EventBuilder& e) { MakeEvent(e, CampCustom()); },
         [](std::string&, EventDefinition& def) {
             def.SetDayDef(CustomRows({"Concert", "Arrival", "Workshop"}, def.GetCustomDays()));
         }},
        {"CustomDayRenamedAndMovedUp", [](EventBuilder& e) { MakeEvent(e, CampCustom()); },
         [](std::string&, EventDefinition& def) {
             def.SetDayDef(CustomRows({"Arrival", "Concert=Gala", "Workshop"}, def.GetCustomDays()));
         }},
        // Other days altogether: no day of the event is still there.
        {"DatesBecomeWeekDays", [](EventBuilder& e) { MakeEvent(e, CampDates()); },
         [](std::string&, EventDefinition& def) { def.SetDayDef(Week({1, 2, 3, 4, 5, 6}, 1, def.GetWeekDays())); }},
        {"WeekDaysBecomeCustomDays", [](EventBuilder& e) { MakeEvent(e, CampWeek()); },
         [](std::string&, EventDefinition& def) {
             // Custom keys 1, 3 and 5 are the week days' numbers: still
             // other days.
             CustomDays::SetKeyCounter(1);
             def.SetDayDef(CustomRows({"One", "Two", "Three", "Four", "Five"}, CustomDays()));
         }},
    };
    return v_changes;
}

class DayChangeLocksTest : public ::testing::Test {
protected:
    ScriptedMessageBox Boxes;
    ScriptedContinueQuit ContinueQuit;
    ScriptedClock Clock{CHighTime(2024, 6, 1, 12, 0, 0)};
};

class DayChangeLocks : public DayChangeLocksTest, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(DayChangeLocks, EveryLockStaysOnItsOwnDay)
{
    const DayChange& change = Changes()[GetParam()];
    EventBuilder event;
    change.fMake(event);
    EventDoc& doc = event.Doc();
    const EventDefinition::DaySel e_before = doc.GetEventDef().GetDaySel();
    const DayLockMap before = LocksOnDays(doc);
    ASSERT_EQ(before.size(), 3u);
    for (const auto& day : before)
        ASSERT_EQ(day.second.size(), 2u) << "each day starts with two locks";

    ScriptedSheets sheets;
    sheets.DefineEventAnswer(ID_WIZFINISH, change.fEdit);
    doc.OnDefineEvent();
    ASSERT_NE(doc.GetTimetableObject(), nullptr);

    // Each day of the event now: the locks it had, none when it is new.
    const DayDefBase& days = doc.GetEventDef().GetDayDef();
    const bool b_sameKind = doc.GetEventDef().GetDaySel() == e_before;
    DayLockMap expected;
    for (int d = 0; d < days.GetNumDays(); ++d) {
        const auto it = before.find(days.GetDayId(d));
        expected[days.GetDayId(d)] = b_sameKind && it != before.end() ? it->second : std::vector<std::string>();
    }
    const DayLockMap after = LocksOnDays(doc);
    EXPECT_EQ(after, expected) << "now:" << Describe(doc, after) << "\nexpected:" << Describe(doc, expected);
    EXPECT_TRUE(Boxes.Boxes().empty());

    // The saved file holds the locks on their days.
    const std::vector<std::uint8_t> v_saved = doc.WriteEventFile();
    EventDoc loaded;
    loaded.ReadEventFile(v_saved);
    EXPECT_EQ(LocksOnDays(loaded), expected) << "loaded:" << Describe(loaded, LocksOnDays(loaded));
}

INSTANTIATE_TEST_SUITE_P(DayChanges, DayChangeLocks, ::testing::Range<std::size_t>(0, Changes().size()),
                         [](const auto& info) { return std::string(Changes()[info.param].pName); });

// The walk of the report, pinned to its dates: 1 July added before 6 and
// 7 July leaves 1 July without locks and every lock on its own date, in
// the timetable and in the saved file.
TEST_F(DayChangeLocksTest, ADateAddedBeforeTheOthersTakesNoLocks)
{
    EventBuilder event;
    MakeEvent(event, CampDates());
    EventDoc& doc = event.Doc();
    ScriptedSheets sheets;
    sheets.DefineEventAnswer(ID_WIZFINISH, [](std::string&, EventDefinition& def) {
        def.SetDayDef(JulyDates({1, 6, 7, 9}, def.GetCalendarDays()));
    });
    doc.OnDefineEvent();

    const std::vector<std::vector<std::string>> v_expected = {
        {},
        {"Hall 09:00 Choir", "Studio 10:00 Band"},
        {"Hall 10:00 Trio", "Studio 09:00 Choir"},
        {"Hall 11:00 Band", "Studio 09:00 Trio"},
    };
    const std::vector<std::uint8_t> v_saved = doc.WriteEventFile();
    EventDoc loaded;
    loaded.ReadEventFile(v_saved);
    for (const EventDoc* p_doc : {static_cast<const EventDoc*>(&doc), static_cast<const EventDoc*>(&loaded)}) {
        const DayDefBase& days = p_doc->GetEventDef().GetDayDef();
        ASSERT_EQ(days.GetNumDays(), 4);
        const DayLockMap locks = LocksOnDays(*p_doc);
        for (int d = 0; d < 4; ++d)
            EXPECT_EQ(locks.at(days.GetDayId(d)), v_expected[static_cast<std::size_t>(d)])
                << days.GetDayName(d) << (p_doc == &doc ? "" : " (saved)");
    }
}

} // namespace
