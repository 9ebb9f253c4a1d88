// Define event walked with real keys and clicks through the X server under
// a window manager, in the running program:
// - the calendar's keys at its first day (1 January 1800) and its last
//   (31 December 9999): the arrows, Shift with them, the page keys and
//   Shift with those stop there as its buttons and year editor do, Space
//   selects the day the keys reached, and Finish stores it, with a day
//   identifier of its own;
// - "24:00" and "24.00" typed as the end of the day: the day's timeslots
//   run to midnight, as with 0:00, and Finish keeps them so.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "model/DayDefSlots.h"
#include "model/EventDefinition.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/TimeslotsPage.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/controls/ui/ZelMonthCalCtrl.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;
using programrun::kWaitMs;
using DT = ZelOleDateTime;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// A left click on the middle of a rectangle of the window.
void ClickAt(wxWindow& window, const wxPoint& pt_client)
{
    wxUIActionSimulator sim;
    sim.MouseMove(window.ClientToScreen(pt_client));
    sim.MouseClick();
}

// Clicks one of the wizard's buttons and waits until it has done its work.
void ClickButton(DefineEventPSheet& sheet, int i_id, const std::function<bool()>& f_done, const char* p_what)
{
    wxWindow* p_button = sheet.FindWindow(i_id);
    ASSERT_NE(p_button, nullptr) << p_what;
    ASSERT_TRUE(WaitUntil([&] { return p_button->IsShownOnScreen() && p_button->IsEnabled(); }, kWaitMs))
        << p_what << " is there to click";
    ClickAt(*p_button, wxPoint(p_button->GetSize().x / 2, p_button->GetSize().y / 2));
    ASSERT_TRUE(WaitUntil(f_done, kWaitMs)) << p_what;
}

std::string Text(const DT& dt) { return dt.IsValid() ? dt.Format("%Y-%m-%d") : std::string("(none)"); }

class DefineEventKeysWxTest : public programrun::ProgramRunTest {
protected:
    DefineEventKeysWxTest() : ProgramRunTest("rvx-define-keys", programrun::Panes::eTimetable) {}

    // The program ended, for another start on a fresh folder.
    void Restart()
    {
        TearDown();
        fsFolder = MakeTestFolder("rvx-define-keys");
    }

    // The program on an event of one venue held on the dates given.
    void StartOn(const std::vector<DT>& v_dates)
    {
        testevent::EventBuilder event;
        event.Name("Long fair").Venue("Hall");
        CalendarDays days;
        ZelArray<ZelOleDateTime> a_dates;
        for (const DT& dt : v_dates)
            a_dates.Add(dt);
        days.SetDates(a_dates);
        // Each day 09:00 to 17:00 in half hours, made from those settings.
        for (int i = 0; i < days.GetNumLayouts(); ++i)
            days.GetDaySlots(i).GenerateSlots(CHighTime(2000, 1, 1, 9, 0, 0), CHighTime(2000, 1, 1, 17, 0, 0), 30,
                                              nullptr, nullptr);
        days.Set24Hour(TRUE);
        event.Doc().GetEventDef().SetDayDef(days);
        ASSERT_TRUE(event.Doc().OnSaveDocument((fsFolder / "fair.eve").string()));
        ASSERT_NO_FATAL_FAILURE(StartProgram("fair.eve"));
        ASSERT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eCalendar);
    }

    // Define event opened, Next to its dates, f_dates there, Next to the
    // timeslots, f_slots there, then Finish: all with the mouse and keys.
    void Walk(const std::function<void(CalendarDaysPPage&)>& f_dates,
              const std::function<void(TimeslotsPPage&)>& f_slots)
    {
        bool b_walked = false;
        WhenShownPainted<DefineEventPSheet>([&](DefineEventPSheet& sheet) {
            ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
            ASSERT_NO_FATAL_FAILURE(ClickButton(
                sheet, ZelSizingPropSheet::ID_WIZNEXT,
                [&] { return dynamic_cast<CalendarDaysPPage*>(sheet.GetActivePage()) != nullptr; },
                "Next to the dates"));
            auto& dates = dynamic_cast<CalendarDaysPPage&>(*sheet.GetActivePage());
            ASSERT_TRUE(WaitUntil([&] { return dates.GetCalendar()->IsShownOnScreen(); }, kWaitMs));
            Pump();
            ASSERT_NO_FATAL_FAILURE(f_dates(dates));
            ShowAWhile("dates");
            ASSERT_NO_FATAL_FAILURE(ClickButton(
                sheet, ZelSizingPropSheet::ID_WIZNEXT,
                [&] { return dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage()) != nullptr; },
                "Next to the timeslots"));
            auto& slots = dynamic_cast<TimeslotsPPage&>(*sheet.GetActivePage());
            Pump();
            ASSERT_NO_FATAL_FAILURE(f_slots(slots));
            ShowAWhile("timeslots");
            ASSERT_NO_FATAL_FAILURE(
                ClickButton(sheet, ZelSizingPropSheet::ID_WIZFINISH, [&] { return !sheet.IsModal(); }, "Finish"));
            b_walked = true;
        });
        Frame().RunCommand(EventDoc::ID_DEFINE_EVENT);
        Pump();
        ASSERT_TRUE(b_walked);
    }
};

// At each end of the calendar, from a day next to it: the keys that move
// the focus day past the end, one after another, leave it on the last day
// there, shown in its own month; Space then selects that day alone, and
// Finish stores it with a day identifier of its own.
TEST_F(DefineEventKeysWxTest, TheCalendarsKeysStopAtItsFirstAndLastDays)
{
    struct Case {
        const char* pEnd;
        DT dtStart;  // the event's date, where the calendar opens
        DT dtLimit;
        std::vector<std::pair<int, int>> vKeys;  // key, modifiers
    } a_cases[] = {
        {"the first day", DT(1800, 1, 2), DT(1800, 1, 1),
         {{WXK_LEFT, wxMOD_NONE}, {WXK_LEFT, wxMOD_NONE}, {WXK_LEFT, wxMOD_SHIFT}, {WXK_UP, wxMOD_NONE},
          {WXK_UP, wxMOD_SHIFT}, {WXK_PAGEUP, wxMOD_NONE}, {WXK_PAGEUP, wxMOD_SHIFT}}},
        {"the last day", DT(9999, 12, 30), DT(9999, 12, 31),
         {{WXK_RIGHT, wxMOD_NONE}, {WXK_RIGHT, wxMOD_NONE}, {WXK_RIGHT, wxMOD_SHIFT}, {WXK_DOWN, wxMOD_NONE},
          {WXK_DOWN, wxMOD_SHIFT}, {WXK_PAGEDOWN, wxMOD_NONE}, {WXK_PAGEDOWN, wxMOD_SHIFT}}},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pEnd);
        if (&c != &a_cases[0])
            Restart();
        ASSERT_NO_FATAL_FAILURE(StartOn({c.dtStart}));
        std::string s_focus;
        std::string s_month;
        std::vector<std::string> v_selected;
        ASSERT_NO_FATAL_FAILURE(Walk(
            [&](CalendarDaysPPage& page) {
                ZelMonthCalCtrl& calendar = *page.GetCalendar();
                const ZelMonthCal& cal = calendar.GetCal();
                // A click on the event's day gives the calendar the keys,
                // the day selected alone.
                const CRect rc_day = cal.FindDate(c.dtStart);
                ASSERT_FALSE(rc_day.IsRectEmpty()) << "the calendar shows the event's day";
                ClickAt(calendar, wxPoint((rc_day.left + rc_day.right) / 2, (rc_day.top + rc_day.bottom) / 2));
                ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &calendar; }, kWaitMs));
                for (const auto& [i_key, i_modifiers] : c.vKeys)
                    programrun::PressKey(i_key, i_modifiers);
                // Space selects the focus day alone: once it has, every key
                // before it has been handled.
                programrun::PressKey(WXK_SPACE);
                ASSERT_TRUE(WaitUntil(
                    [&] {
                        const auto& a = cal.GetSelectedDates();
                        return a.GetSize() == 1 && !a[0].IsSameDate(c.dtStart);
                    },
                    kWaitMs))
                    << "Space selected the day the keys reached";
                s_focus = Text(cal.GetFocusDate().GetDate());
                s_month = Text(cal.GetDisplayedMonth());
                for (int i = 0; i < cal.GetSelectedDates().GetSize(); ++i)
                    v_selected.push_back(Text(cal.GetSelectedDates()[i].GetDate()));
            },
            [](TimeslotsPPage&) {}));
        EXPECT_EQ(s_focus, Text(c.dtLimit)) << "the keys took the focus past the end";
        EXPECT_EQ(s_month, Text(DT(c.dtLimit.GetYear(), c.dtLimit.GetMonth(), 1)));
        EXPECT_EQ(v_selected, std::vector<std::string>{Text(c.dtLimit)});
        const CalendarDays& days = Doc().GetEventDef().GetCalendarDays();
        ASSERT_EQ(days.GetNumDays(), 1);
        EXPECT_EQ(Text(days.GetDate(0).GetDate()), Text(c.dtLimit));
        EXPECT_GE(CalendarDays::GetCalendarDayId(days.GetDate(0)), 0) << "-1 stands for no day";
        EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
    }
}

// "24:00" typed as the end of the day, in its forms under every locale's
// time separator: the day's timeslots run from its start to midnight, and
// the field shows midnight as the program writes the end of the day. No
// message comes, and Finish keeps the day so.
TEST_F(DefineEventKeysWxTest, TwentyFourHundredTypedEndsTheDayAtMidnight)
{
    bool b_first = true;
    for (const char32_t* p_typed : {U"24:00", U"24.00"}) {
        const std::u32string s_typed(p_typed);
        const std::string s_narrow(s_typed.begin(), s_typed.end());
        SCOPED_TRACE(s_narrow);
        if (!std::exchange(b_first, false))
            Restart();
        ASSERT_NO_FATAL_FAILURE(StartOn({DT(2030, 6, 3)}));
        const DayDefSlots& before = Doc().GetEventDef().GetDayDef().GetDaySlots(0);
        ASSERT_EQ(ZelOleDateTime(before.GetFirstStart()).FormatHHMM(), "09:00");
        ASSERT_EQ(before.GetSlotMinutes(), 30);
        const CHighTime dt_midnight = GetSlotBaseDate() + CHighTimeSpan(CHighTimeSpan::llTicksPerDay);
        std::string s_shown;
        ASSERT_NO_FATAL_FAILURE(Walk([](CalendarDaysPPage&) {},
                                     [&](TimeslotsPPage& page) {
                                         auto& end = *dynamic_cast<wxTextCtrl*>(page.FindWindow(IDC_TS_END));
                                         ClickAt(end, wxPoint(end.GetSize().x / 2, end.GetSize().y / 2));
                                         ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &end; }, kWaitMs));
                                         programrun::PressKey(WXK_END);
                                         programrun::PressKey(WXK_HOME, wxMOD_SHIFT);
                                         xinput::TypeAnyText(s_typed);
                                         ASSERT_TRUE(WaitUntil([&] { return end.GetValue() == wxString::FromUTF8(s_narrow); }, kWaitMs));
                                         programrun::PressKey(WXK_TAB);
                                         ASSERT_TRUE(WaitUntil(
                                             [&] { return page.GetCore().GetLayout(0).GetLastEnd() == dt_midnight; },
                                             kWaitMs))
                                             << "the day ends at midnight";
                                         s_shown = std::string(end.GetValue().utf8_str());
                                     }));
        EXPECT_EQ(s_shown, "00:00");
        const DayDefSlots& after = Doc().GetEventDef().GetDayDef().GetDaySlots(0);
        EXPECT_TRUE(after.GetLastEnd() == dt_midnight);
        EXPECT_EQ(after.GetNumSlots(), 30) << "09:00 to midnight in half hours";
        EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;
    }
}

} // namespace
