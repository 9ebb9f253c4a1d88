// The define-event wizard ended without an edit, in the running program
// under a virtual display, over events whose days differ in every way the
// timeslots page knows: simple days with different starts, ends or
// lengths, drawn days, timeslots for each venue, a day without timeslots
// and a slot that runs past midnight, as calendar dates, days of the week
// and custom days, each with a timetable that holds unlocked and locked
// placements. Each event is saved as opened, the wizard is walked by
// control ids (Next, Next, Finish; back to the first page and on again,
// then Finish; Cancel) and the event is saved again: the bytes must be the
// same and the event not modified. Typing start, end and length on such
// days still regenerates them.
//
// With ROTAVEX_SHOW_SECONDS set, the timeslots page stays on screen that
// long (ROTAVEX_SHOW_ONLY=timeslots), for screenshots.
#include "app/InstallSheets.h"
#include "framework/FileIO.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "generators/EventGenerator.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/KeyList.h"
#include "model/Timetable.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/TimeslotsPage.h"
#include "shell/editing/PageToolBarRules.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

CHighTime At(int i_hour, int i_minute) { return CHighTime(2000, 1, 1, i_hour, i_minute, 0); }

ZelOleDateTimeSpan Span(int i_hour, int i_minute) { return ZelOleDateTimeSpan(0, i_hour, i_minute, 0); }

// A layout generated from a start, an end and a length (an end of 00:00 is
// the end of the day).
DayDefSlots Generated(int i_startHour, int i_endHour, int n_minutes)
{
    DayDefSlots layout;
    layout.GenerateSlots(At(i_startHour, 0), At(i_endHour, 0), n_minutes, nullptr, nullptr);
    return layout;
}

// A layout drawn slot by slot (start and length in hours and minutes), for
// all venues.
DayDefSlots Drawn(std::initializer_list<std::array<int, 4>> a_slots)
{
    ZelRelTimeslotArray a;
    for (const auto& s : a_slots)
        a.Add(ZelRelTimeslot(Span(s[0], s[1]), Span(s[2], s[3]), -1));
    DayDefSlots layout;
    layout.SetSlots(a, TRUE);
    return layout;
}

// Timeslots of their own for the first two venues: two morning hours for
// the first, an afternoon of two hours for the second.
DayDefSlots PerVenue(const EventDoc& doc)
{
    ZelRelTimeslotArray a;
    const LONG l_first = doc.GetVenues()[0].GetKey();
    const LONG l_second = doc.GetVenues()[1].GetKey();
    a.Add(ZelRelTimeslot(Span(9, 0), Span(1, 0), l_first));
    a.Add(ZelRelTimeslot(Span(10, 0), Span(1, 0), l_first));
    a.Add(ZelRelTimeslot(Span(13, 0), Span(2, 0), l_second));
    DayDefSlots layout;
    layout.SetSlots(a, FALSE);
    return layout;
}

DayDefSlots NoSlots() { return DayDefSlots(); }

void GiveLayouts(DayDefBase& days, const std::vector<DayDefSlots>& v_layouts, BOOL b_24Hour)
{
    ASSERT_EQ(days.GetNumLayouts(), static_cast<int>(v_layouts.size()));
    for (std::size_t i = 0; i < v_layouts.size(); ++i)
        days.GetDaySlots(static_cast<int>(i)).CopySlots(v_layouts[i]);
    days.Set24Hour(b_24Hour);
}

CalendarDays Calendar(std::initializer_list<int> a_marchDays)
{
    CalendarDays days;
    ZelArray<ZelOleDateTime> a_dates;
    for (int i : a_marchDays)
        a_dates.Add(ZelOleDateTime(2025, 3, i));
    days.SetDates(a_dates);
    days.SetSeparator("-");
    days.SetDatePicture("ddd d MMM yyyy");
    return days;
}

WeekDays Week(std::initializer_list<int> a_weekDays, int i_firstDay, BOOL b_fullName)
{
    WeekDays days;
    days.SetFirstDay(i_firstDay);
    days.SetFullName(b_fullName);
    Flags flags(7);
    for (int i : a_weekDays)
        flags[i] = 1;
    days.SetDays(flags);
    return days;
}

CustomDays Custom(std::initializer_list<const char*> a_names, std::initializer_list<int> a_runOn)
{
    CustomDays days;
    ZelStringArray a;
    for (const char* p : a_names)
        a.Add(p);
    days.SetDays(a);
    for (int i : a_runOn)
        days.SetConsecutive(i, TRUE);
    return days;
}

// An event of days whose layouts differ, named for what it shows.
struct DayShape {
    const char* pName;
    std::function<void(EventDoc&)> fDays;
};

const std::vector<DayShape>& Shapes()
{
    static const std::vector<DayShape> v_shapes = {
        // 3, 4 and 6 March 2025: the first two run on.
        {"CalendarStartsDiffer",
         [](EventDoc& doc) {
             CalendarDays days = Calendar({3, 4, 6});
             GiveLayouts(days, {Generated(9, 12, 60), Generated(10, 12, 60), Generated(8, 12, 60)}, TRUE);
             doc.GetEventDef().SetDayDef(days);
         }},
        {"WeekEndsDiffer",
         [](EventDoc& doc) {
             WeekDays days = Week({1, 3, 5}, 1, TRUE);
             GiveLayouts(days, {Generated(9, 12, 60), Generated(9, 15, 60), Generated(9, 17, 60)}, TRUE);
             doc.GetEventDef().SetDayDef(days);
         }},
        {"CustomLengthsDiffer",
         [](EventDoc& doc) {
             CustomDays days = Custom({"Heats", "Semis", "Finals"}, {});
             GiveLayouts(days, {Generated(9, 12, 60), Generated(9, 12, 30), Generated(9, 12, 90)}, FALSE);
             doc.GetEventDef().SetDayDef(days);
         }},
        // As the report had it: Monday and Wednesday made from start, end and
        // length, Friday drawn by hand; and a Sunday without timeslots.
        {"WeekSimpleDrawnAndEmpty",
         [](EventDoc& doc) {
             WeekDays days = Week({0, 1, 3, 5}, 1, FALSE);
             GiveLayouts(days,
                         {Generated(9, 12, 60), Generated(9, 12, 60),
                          Drawn({{{9, 0, 0, 45}}, {{10, 0, 1, 30}}, {{14, 15, 0, 50}}}), NoSlots()},
                         TRUE);
             doc.GetEventDef().SetDayDef(days);
         }},
        // Four running dates: generated, drawn, one venue's timeslots apart
        // from another's, generated again.
        {"CalendarAdvancedAndPerVenue",
         [](EventDoc& doc) {
             CalendarDays days = Calendar({3, 4, 5, 6});
             GiveLayouts(days,
                         {Generated(9, 17, 30), Drawn({{{8, 0, 2, 0}}, {{11, 0, 1, 0}}}), PerVenue(doc),
                          Generated(9, 12, 60)},
                         TRUE);
             doc.GetEventDef().SetDayDef(days);
         }},
        // An evening whose last slot runs past midnight into the next day,
        // which was generated from 01:00; a day without timeslots; one
        // venue's own timeslots; times with am and pm.
        {"CustomEmptyDayAndPastMidnight",
         [](EventDoc& doc) {
             CustomDays days = Custom({"Eve", "Day", "Rest", "Venues"}, {0});
             GiveLayouts(days,
                         {Drawn({{{20, 0, 2, 0}}, {{22, 0, 3, 0}}}), Generated(1, 4, 60), NoSlots(), PerVenue(doc)},
                         FALSE);
             doc.GetEventDef().SetDayDef(days);
         }},
        // A day generated from 10pm to 1am in hour slots, as another program
        // or an older release stores it, before days of the usual kind.
        {"CustomGeneratedPastMidnight",
         [](EventDoc& doc) {
             CustomDays days = Custom({"Late", "Day", "Rest"}, {});
             GiveLayouts(days, {testbytes::GeneratedPastMidnight(22, 1), Generated(9, 12, 60), Generated(9, 17, 30)},
                         FALSE);
             doc.GetEventDef().SetDayDef(days);
         }},
    };
    return v_shapes;
}

// A small generated event (venues, groups, participants) on the days of
// the shape, with a timetable that places a group in the first slot of
// each venue's day, every third placement locked.
void MakeEvent(const DayShape& shape, const fs::path& fs_file)
{
    benchevent::EventOptions options;
    options.nGroups = 40;
    options.nParticipants = 80;
    options.nDays = 3;
    options.nVenues = 3;
    options.nDayRules = 0;
    options.nVenueRules = 0;
    // Not-available times would name the generator's calendar days, which
    // the shape replaces.
    options.nUnavailablePercent = 0;
    options.bTimetable = false;
    std::unique_ptr<EventDoc> p_doc = benchevent::GenerateEvent(options);
    p_doc->SetEventName(std::string("Days: ") + shape.pName);
    shape.fDays(*p_doc);
    p_doc->NewTimetable();
    Timetable& table = *p_doc->GetTimetable();
    int n_placed = 0;
    for (int d = 0; d < table.GetNumDays(); ++d) {
        for (int v = 0; v < p_doc->GetNumVenues(); ++v) {
            TimeslotArray& slots = table.GetDay(d).GetVenueSlots(v);
            if (slots.GetSize() == 0)
                continue;
            slots[0].SetGroup(p_doc->GetGroups()[n_placed].GetKey());
            slots[0].SetLocked(n_placed % 3 == 0 ? TRUE : FALSE);
            ++n_placed;
        }
    }
    ASSERT_GT(n_placed, 3);
    ASSERT_TRUE(p_doc->OnSaveDocument(fs_file.string()));
}

std::vector<char> FileBytes(const fs::path& fs_file)
{
    std::ifstream in(fs_file, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Where two byte strings part, for the failure message.
std::string FirstDifference(const std::vector<char>& a, const std::vector<char>& b)
{
    std::string s_places;
    int n_shown = 0;
    for (std::size_t i = 0; i < a.size() && i < b.size() && n_shown < 12; ++i) {
        if (a[i] != b[i]) {
            s_places += " " + std::to_string(i) + ":" + std::to_string(static_cast<unsigned char>(a[i])) + "/"
                + std::to_string(static_cast<unsigned char>(b[i]));
            ++n_shown;
        }
    }
    return "sizes " + std::to_string(a.size()) + " and " + std::to_string(b.size()) + ", bytes that differ (at:before/after)"
           + s_places;
}

enum class Walk { NextNextFinish, BackToTheStartAndFinish, Cancel };

const char* WalkName(Walk walk)
{
    switch (walk) {
    case Walk::NextNextFinish: return "Next, Next, Finish";
    case Walk::BackToTheStartAndFinish: return "Next, Next, Back, Back, Next, Next, Finish";
    case Walk::Cancel: return "Next, Next, Cancel";
    }
    return "";
}

class DefineEventUnchangedWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fsFolder = MakeTestFolder("rvx-define-unchanged");
        ConfigureProgramSettings(fsFolder);
    }
    void TearDown() override { EndProgramRun({}, fsFolder); }

    // Opens the event made from the shape, as the user would.
    void Open(const DayShape& shape)
    {
        const fs::path fs_file = fsFolder / (std::string(shape.pName) + ".eve");
        MakeEvent(shape, fs_file);
        ASSERT_TRUE(TheApp()->StartUp(fs_file.string()));
        TheApp()->GetMainFrame()->SetSize(1200, 800);
        Pump();
        ASSERT_FALSE(Doc().IsModified()) << "the event opens as it was made";
        ASSERT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
    }

    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }

    // Saves the event as it stands: its bytes.
    std::vector<char> Saved(const std::string& s_name)
    {
        const fs::path fs_file = fsFolder / s_name;
        EXPECT_TRUE(Doc().OnSaveDocument(fs_file.string())) << s_name;
        return FileBytes(fs_file);
    }

    int Placed()
    {
        int n_placed = 0;
        const Timetable& table = *Doc().GetTimetable();
        for (int d = 0; d < table.GetNumDays(); ++d) {
            ZelArray<const Timeslot*> a_slots;
            table.GetDay(d).CollectAllSlots(a_slots);
            for (int i = 0; i < a_slots.GetSize(); ++i)
                n_placed += a_slots[i]->IsEmpty() ? 0 : 1;
        }
        return n_placed;
    }

    // Runs Define event and, on its timeslots page, f_page; then ends the
    // wizard as the walk says.
    void RunWizard(Walk walk, const std::function<void(DefineEventPSheet&, TimeslotsPPage&)>& f_page)
    {
        bool b_walked = false;
        WhenShownPainted<DefineEventPSheet>([&](DefineEventPSheet& sheet) {
            auto to_timeslots = [&]() -> TimeslotsPPage* {
                Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
                Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
                return dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage());
            };
            TimeslotsPPage* p_page = to_timeslots();
            if (p_page == nullptr) {
                ADD_FAILURE() << "Next, Next did not reach the timeslots page";
                PressInLoop(sheet, wxID_CANCEL);
                return;
            }
            f_page(sheet, *p_page);
            ShowAWhile("timeslots");
            if (walk == Walk::BackToTheStartAndFinish) {
                Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
                Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
                EXPECT_EQ(sheet.GetActivePage(), &sheet.GetFirstPage());
                p_page = to_timeslots();
                if (p_page == nullptr) {
                    ADD_FAILURE() << "Next, Next did not reach the timeslots page again";
                    PressInLoop(sheet, wxID_CANCEL);
                    return;
                }
            }
            PressInLoop(sheet, walk == Walk::Cancel ? static_cast<int>(wxID_CANCEL) : static_cast<int>(ZelSizingPropSheet::ID_WIZFINISH));
            b_walked = true;
        });
        TheApp()->GetMainFrame()->RunCommand(EventDoc::ID_DEFINE_EVENT);
        Pump();
        EXPECT_TRUE(b_walked) << WalkName(walk);
    }

    ScriptedMessageBox Boxes;
    // Every save stores its time: one clock for all of them, so that two
    // saves of the same event are the same bytes.
    ScriptedClock Clock{CHighTime(2026, 12, 11, 20, 0, 0)};
    fs::path fsFolder;
};

class UnchangedWalkWxTest : public DefineEventUnchangedWxTest, public ::testing::WithParamInterface<std::size_t> {};

// Every shape, every way of ending the wizard without an edit: the saved
// bytes are those saved before, the event is not modified and every
// placement is where it was. The timeslots page shows each day as stored
// before any click, a day without timeslots among them.
TEST_P(UnchangedWalkWxTest, KeepsTheSavedBytesAndTheEventUnmodified)
{
    const DayShape& shape = Shapes()[GetParam()];
    Open(shape);
    const EventDefinition def = Doc().GetEventDef();
    const std::vector<char> v_before = Saved("before.eve");
    ASSERT_FALSE(v_before.empty());
    ASSERT_FALSE(Doc().IsModified());
    const int n_placed = Placed();

    for (Walk walk : {Walk::NextNextFinish, Walk::BackToTheStartAndFinish, Walk::Cancel}) {
        SCOPED_TRACE(WalkName(walk));
        RunWizard(walk, [&](DefineEventPSheet&, TimeslotsPPage& page) {
            const DayDefBase& days = def.GetDayDef();
            ASSERT_EQ(page.GetCore().GetNumDays(), days.GetNumDays());
            for (int i = 0; i < days.GetNumDays(); ++i) {
                DayDefSlots shown(page.GetCore().GetLayout(i));
                DayDefSlots stored(days.GetDaySlots(i));
                EXPECT_EQ(testbytes::Store(shown), testbytes::Store(stored))
                    << days.GetDayName(i) << ": shown with " << shown.GetNumSlots() << " timeslots, stored with "
                    << stored.GetNumSlots();
            }
            EXPECT_EQ(page.GetGrid()->GetNumDays(), static_cast<UINT>(days.GetNumDays())) << "every day is shown";
        });
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Placed(), n_placed) << "the unlocked placements are kept";
        EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
        const std::vector<char> v_after = Saved("after.eve");
        EXPECT_TRUE(v_after == v_before) << FirstDifference(v_before, v_after);
    }
}

INSTANTIATE_TEST_SUITE_P(DayShapes, UnchangedWalkWxTest, ::testing::Range<std::size_t>(0, Shapes().size()),
                         [](const auto& info) { return std::string(Shapes()[info.param].pName); });

const DayShape& ShapeNamed(const char* p_name)
{
    for (const DayShape& shape : Shapes()) {
        if (std::string(shape.pName) == p_name)
            return shape;
    }
    throw std::runtime_error(p_name);
}

wxTextCtrl& Edit(wxWindow& page, int i_id) { return *Find<wxTextCtrl>(page, i_id); }

// Selects the days' lines of the list, as clicks would.
void SelectDays(TimeslotsPPage& page, std::initializer_list<int> a_days)
{
    auto* p_list = Find<wxListBox>(page, IDC_TS_DAYS);
    ASSERT_NE(p_list, nullptr);
    p_list->DeselectAll();
    for (int i : a_days)
        p_list->SetSelection(i);
    wxCommandEvent event(wxEVT_LISTBOX, IDC_TS_DAYS);
    event.SetEventObject(p_list);
    p_list->GetEventHandler()->ProcessEvent(event);
    Pump();
}

// Starts that differ, ends and lengths shared: a length typed regenerates
// every day from its own start to the shared end.
TEST_F(DefineEventUnchangedWxTest, ALengthTypedOnDaysWithDifferentStartsRegeneratesEach)
{
    Open(ShapeNamed("CalendarStartsDiffer"));
    RunWizard(Walk::NextNextFinish, [&](DefineEventPSheet&, TimeslotsPPage& page) {
        EXPECT_EQ(Edit(page, IDC_TS_START).GetValue(), "") << "the starts differ";
        EXPECT_EQ(Edit(page, IDC_TS_END).GetValue(), "12:00");
        EXPECT_EQ(Edit(page, IDC_TS_LENGTH).GetValue(), "60");
        EXPECT_TRUE(Edit(page, IDC_TS_LENGTH).IsEnabled());
        Type(page, IDC_TS_LENGTH, "30");
        EXPECT_EQ(page.GetCore().GetLayout(0).GetNumSlots(), 6);
        EXPECT_EQ(page.GetCore().GetLayout(1).GetNumSlots(), 4);
        EXPECT_EQ(page.GetCore().GetLayout(2).GetNumSlots(), 8);
    });
    EXPECT_TRUE(Doc().IsModified());
    const DayDefBase& days = Doc().GetEventDef().GetDayDef();
    const int a_slots[] = {6, 4, 8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(days.GetDaySlots(i).GetNumSlots(), a_slots[i]) << days.GetDayName(i);
        EXPECT_EQ(days.GetDaySlots(i).GetSlotMinutes(), 30);
        EXPECT_TRUE(days.GetDaySlots(i).IsGenerated());
    }
}

// Start, end and length typed (Finish takes them without the box being
// left) on a drawn day, and on a day without timeslots once Advanced is
// unchecked for it: both are generated from what was typed; the other
// days keep theirs.
TEST_F(DefineEventUnchangedWxTest, TypedTimesGiveADrawnDayAndAnEmptyDayTheirTimeslots)
{
    Open(ShapeNamed("WeekSimpleDrawnAndEmpty"));
    const EventDefinition def = Doc().GetEventDef();
    // Days in the order of the week from Monday: Mon, Wed, Fri, Sun.
    RunWizard(Walk::NextNextFinish, [&](DefineEventPSheet&, TimeslotsPPage& page) {
        auto* p_advanced = Find<wxCheckBox>(page, IDC_TS_ADVANCED);
        ASSERT_NE(p_advanced, nullptr);
        EXPECT_EQ(p_advanced->Get3StateValue(), wxCHK_UNDETERMINED);
        EXPECT_FALSE(Edit(page, IDC_TS_START).IsEnabled());

        // Monday and the drawn Friday: Advanced unchecked keeps Monday as
        // it is generated and Friday, which has nothing to be generated
        // from, as drawn; the boxes open, empty, for the times.
        SelectDays(page, {0, 2});
        Tick(page, IDC_TS_ADVANCED, false);
        EXPECT_EQ(p_advanced->Get3StateValue(), wxCHK_UNCHECKED);
        EXPECT_TRUE(Edit(page, IDC_TS_START).IsEnabled());
        EXPECT_EQ(Edit(page, IDC_TS_START).GetValue(), "");
        EXPECT_EQ(page.GetCore().GetLayout(2).GetNumSlots(), 3);
        EXPECT_FALSE(page.GetCore().GetLayout(2).IsGenerated());
        Type(page, IDC_TS_START, "08:00");
        Type(page, IDC_TS_END, "11:00");
        Type(page, IDC_TS_LENGTH, "45");
        EXPECT_EQ(page.GetCore().GetLayout(0).GetNumSlots(), 4);
        EXPECT_EQ(page.GetCore().GetLayout(2).GetNumSlots(), 4);
        EXPECT_TRUE(page.GetCore().GetLayout(2).IsGenerated());

        // Sunday alone: no timeslots until the three values are typed.
        SelectDays(page, {3});
        EXPECT_EQ(p_advanced->Get3StateValue(), wxCHK_CHECKED);
        Tick(page, IDC_TS_ADVANCED, false);
        EXPECT_EQ(page.GetCore().GetLayout(3).GetNumSlots(), 0);
        EXPECT_TRUE(Edit(page, IDC_TS_START).IsEnabled());
        Edit(page, IDC_TS_START).SetValue("10:00");
        Edit(page, IDC_TS_END).SetValue("12:00");
        Edit(page, IDC_TS_LENGTH).SetValue("60");
    });
    EXPECT_TRUE(Doc().IsModified());
    const DayDefBase& days = Doc().GetEventDef().GetDayDef();
    ASSERT_EQ(days.GetNumDays(), 4);
    EXPECT_EQ(days.GetDaySlots(0).GetNumSlots(), 4);
    EXPECT_EQ(days.GetDaySlots(0).GetSlotMinutes(), 45);
    DayDefSlots wednesday(days.GetDaySlots(1));
    DayDefSlots stored(def.GetDayDef().GetDaySlots(1));
    EXPECT_EQ(testbytes::Store(wednesday), testbytes::Store(stored)) << "Wednesday, not selected, is kept";
    EXPECT_EQ(days.GetDaySlots(2).GetNumSlots(), 4);
    EXPECT_EQ(days.GetDaySlots(3).GetNumSlots(), 2);
    EXPECT_TRUE(days.GetDaySlots(3).IsGenerated());
}

// A day generated past midnight, selected alone: Finish with nothing typed
// takes it as stored, without a message; a start typed after its end is
// refused on Finish, and the wizard stays on the page.
TEST_F(DefineEventUnchangedWxTest, ADayGeneratedPastMidnightIsRefusedOnlyForATypedStartAfterItsEnd)
{
    Open(ShapeNamed("CustomGeneratedPastMidnight"));
    const std::vector<char> v_before = Saved("before.eve");
    RunWizard(Walk::NextNextFinish, [&](DefineEventPSheet&, TimeslotsPPage& page) {
        SelectDays(page, {0});
        EXPECT_EQ(Edit(page, IDC_TS_START).GetValue(), "10:00pm");
        EXPECT_EQ(Edit(page, IDC_TS_END).GetValue(), "1:00am");
        EXPECT_EQ(Edit(page, IDC_TS_LENGTH).GetValue(), "60");
    });
    EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
    EXPECT_FALSE(Doc().IsModified());
    const std::vector<char> v_after = Saved("after.eve");
    EXPECT_TRUE(v_after == v_before) << FirstDifference(v_before, v_after);

    bool b_refused = false;
    RunWizard(Walk::Cancel, [&](DefineEventPSheet& sheet, TimeslotsPPage& page) {
        SelectDays(page, {0});
        Edit(page, IDC_TS_START).SetValue("11:00pm");
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        EXPECT_TRUE(sheet.IsModal());
        EXPECT_EQ(sheet.GetActivePage(), &page);
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_EQ(Boxes.Boxes()[0].sText, "Your day start time must be before your day end time.");
        b_refused = true;
    });
    EXPECT_TRUE(b_refused);
    EXPECT_FALSE(Doc().IsModified());
}

// A custom day added, named and stored (Next to the timeslots page, or
// Back to the first page), then Cancel: the key the day took goes back, so
// that the event saves as the bytes it was opened with, and the next day
// the user adds for good takes the key it would have taken.
TEST_F(DefineEventUnchangedWxTest, ACustomDayAddedThenCancelledLeavesTheFileAsItWas)
{
    Open(ShapeNamed("CustomLengthsDiffer"));
    const std::vector<char> v_before = Saved("before.eve");
    const LONG l_next = CustomDays::GetKeyCounter();
    for (const bool b_back : {false, true}) {
        SCOPED_TRACE(b_back ? "stored by Back" : "stored by Next");
        bool b_walked = false;
        WhenShownPainted<DefineEventPSheet>([&](DefineEventPSheet& sheet) {
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            auto* p_page = dynamic_cast<CustomDaysPPage*>(sheet.GetActivePage());
            if (p_page == nullptr) {
                ADD_FAILURE() << "Next did not reach the custom days page";
                PressInLoop(sheet, wxID_CANCEL);
                return;
            }
            ZelEditListCtrl& list = *Find<ZelEditListCtrl>(*p_page, IDC_CUSTOM_LIST);
            wxCommandEvent tool(wxEVT_MENU, WxId(static_cast<unsigned>(ID_PAGE_NEW)));
            p_page->ProcessWindowEvent(tool);
            Pump();
            auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
            if (p_edit == nullptr) {
                ADD_FAILURE() << "New opens no name to type";
                PressInLoop(sheet, wxID_CANCEL);
                return;
            }
            p_edit->SetValue("Extra");
            wxKeyEvent enter(wxEVT_KEY_DOWN);
            enter.m_keyCode = WXK_RETURN;
            enter.SetEventObject(p_edit);
            p_edit->GetEventHandler()->ProcessEvent(enter);
            Pump();
            EXPECT_EQ(list.GetItemCount(), 4);
            Press(sheet, b_back ? ZelSizingPropSheet::ID_WIZBACK : ZelSizingPropSheet::ID_WIZNEXT);
            EXPECT_EQ(sheet.GetWorkingDef().GetCustomDays().GetNumDays(), 4) << "the page stored the day";
            EXPECT_NE(CustomDays::GetKeyCounter(), l_next) << "the day took a key";
            PressInLoop(sheet, wxID_CANCEL);
            b_walked = true;
        });
        TheApp()->GetMainFrame()->RunCommand(EventDoc::ID_DEFINE_EVENT);
        Pump();
        ASSERT_TRUE(b_walked);
        EXPECT_EQ(Doc().GetEventDef().GetCustomDays().GetNumDays(), 3);
        EXPECT_EQ(CustomDays::GetKeyCounter(), l_next);
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
        const std::vector<char> v_after = Saved("after.eve");
        EXPECT_TRUE(v_after == v_before) << FirstDifference(v_before, v_after);
    }
}

} // namespace
