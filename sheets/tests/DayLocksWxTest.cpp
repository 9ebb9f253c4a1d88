// Locks after a date is added before the others in Define event, walked in
// the running program under a window manager as a user does it: Music camp
// (every session of 6 and 7 July locked), Event > Define event..., Next,
// Ctrl+click 1 July on the calendar, Next, Finish, all with the mouse
// through the X server. Each date keeps its own locks, in the timetable and
// in the saved file; 1 July has none.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/TimeslotsPage.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "zelkit/controls/ui/ZelMonthCalCtrl.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <string>
#include <vector>
#include <wx/uiaction.h>

namespace fs = std::filesystem;
using programrun::kWaitMs;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// "Venue hh:mm Group" for every lock, by the day's date ("07-06").
std::map<std::string, std::vector<std::string>> LocksByDate(const EventDoc& doc)
{
    std::map<std::string, std::vector<std::string>> locks;
    const Timetable* p_timetable = doc.GetTimetableObject();
    if (p_timetable == nullptr)
        return locks;
    const CalendarDays& days = doc.GetEventDef().GetCalendarDays();
    for (int d = 0; d < p_timetable->GetNumDays() && d < days.GetNumDays(); ++d) {
        std::vector<std::string>& v_day = locks[days.GetDate(d).Format("%m-%d")];
        const Day& day = p_timetable->GetDay(d);
        for (int v = 0; v < day.GetNumVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                if (!a_slots[i].IsLocked())
                    continue;
                const int i_group = doc.GetGroups().FindByKey(a_slots[i].GetGroup());
                v_day.push_back(doc.GetVenues()[v].GetName() + " " + a_slots[i].GetStart().Format("%H:%M") + " "
                                + (i_group < 0 ? "?" : doc.GetGroups()[i_group].GetName()));
            }
        }
    }
    return locks;
}

// A left click at a point of the window, Ctrl held with b_ctrl.
void ClickAt(wxWindow& window, const wxPoint& pt_client, bool b_ctrl = false)
{
    wxUIActionSimulator sim;
    if (b_ctrl)
        sim.KeyDown(WXK_CONTROL);
    sim.MouseMove(window.ClientToScreen(pt_client));
    sim.MouseClick();
    if (b_ctrl)
        sim.KeyUp(WXK_CONTROL);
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

class DayLocksWxTest : public programrun::ProgramRunTest {
protected:
    DayLocksWxTest() : ProgramRunTest("rvx-day-locks", programrun::Panes::eTimetable) {}
    void SetUp() override
    {
        fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "roster-styles.eve", fsFolder / "camp.eve");
        // The program's window takes the keyboard and the pointer's clicks.
        ASSERT_NO_FATAL_FAILURE(StartProgram("camp.eve"));
        ASSERT_EQ(Doc().GetEventName(), "Music camp");
    }

    ScriptedClock Clock{CHighTime(2026, 12, 12, 9, 0, 0)};
};

TEST_F(DayLocksWxTest, ADateCtrlClickedBeforeTheOthersLeavesEveryLockOnItsDate)
{
    const auto before = LocksByDate(Doc());
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before.count("07-06"), 1u);
    ASSERT_EQ(before.at("07-06").size(), 5u) << "every session of the day is locked";
    ASSERT_EQ(before.at("07-06"), before.at("07-07")) << "both days hold the same sessions";

    bool b_walked = false;
    WhenShownPainted<DefineEventPSheet>([&](DefineEventPSheet& sheet) {
        ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
        ASSERT_NO_FATAL_FAILURE(ClickButton(
            sheet, ZelSizingPropSheet::ID_WIZNEXT,
            [&] { return dynamic_cast<CalendarDaysPPage*>(sheet.GetActivePage()) != nullptr; }, "Next to the dates"));
        auto& page = dynamic_cast<CalendarDaysPPage&>(*sheet.GetActivePage());
        ZelMonthCalCtrl& calendar = *page.GetCalendar();
        ASSERT_TRUE(WaitUntil([&] { return calendar.IsShownOnScreen(); }, kWaitMs));
        Pump();
        const CRect rc_first = calendar.GetCal().FindDate(ZelOleDateTime(2024, 7, 1));
        ASSERT_FALSE(rc_first.IsRectEmpty()) << "July 2024 is shown";
        ClickAt(calendar, wxPoint((rc_first.left + rc_first.right) / 2, (rc_first.top + rc_first.bottom) / 2), true);
        ASSERT_TRUE(WaitUntil([&] { return page.GetCore().GetDays().GetNumDays() == 3; }, kWaitMs))
            << "Ctrl+click adds 1 July to 6 and 7 July";
        ShowAWhile("dates");
        ASSERT_NO_FATAL_FAILURE(ClickButton(
            sheet, ZelSizingPropSheet::ID_WIZNEXT,
            [&] { return dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage()) != nullptr; }, "Next to the timeslots"));
        ShowAWhile("timeslots");
        ASSERT_NO_FATAL_FAILURE(
            ClickButton(sheet, ZelSizingPropSheet::ID_WIZFINISH, [&] { return !sheet.IsModal(); }, "Finish"));
        b_walked = true;
    });
    TheApp()->GetMainFrame()->RunCommand(EventDoc::ID_DEFINE_EVENT);
    Pump();
    ASSERT_TRUE(b_walked);
    EXPECT_TRUE(Boxes.Boxes().empty()) << Boxes.Boxes()[0].sText;

    const CalendarDays& days = Doc().GetEventDef().GetCalendarDays();
    ASSERT_EQ(days.GetNumDays(), 3);
    EXPECT_TRUE(days.GetDate(0).IsSameDate(ZelOleDateTime(2024, 7, 1)));
    const std::map<std::string, std::vector<std::string>> expected = {
        {"07-01", {}}, {"07-06", before.at("07-06")}, {"07-07", before.at("07-07")}};
    EXPECT_EQ(LocksByDate(Doc()), expected);

    // Saved and read back, the locks stand on the same dates.
    const fs::path fs_saved = fsFolder / "saved.eve";
    ASSERT_TRUE(Doc().OnSaveDocument(fs_saved.string()));
    std::ifstream in(fs_saved, std::ios::binary);
    EventDoc loaded;
    loaded.ReadEventFile(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    EXPECT_EQ(LocksByDate(loaded), expected);
}

} // namespace
