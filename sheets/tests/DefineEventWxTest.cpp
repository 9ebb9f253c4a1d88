// The define-event wizard in the running program under a virtual display,
// opened by its command (or by a new event) and driven page by page by
// control ids; the event is checked afterwards, and so is the timetable
// pane's row of day tabs.
//
// With ROTAVEX_SHOW_SECONDS set, each page stays on screen that long, for
// screenshots.
#include "framework/FileIO.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "framework/ui/WindowClass.h"
#include "framework/ui/WxIds.h"
#include "shell/editing/PageToolBarRules.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"
#include "model/EventDoc.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "app/InstallSheets.h"
#include "sheets/TimeslotsPage.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "testsupport/ui/AccessKeys.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/ShownTexts.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/UserLocale.h"
#include "shell/timetable/TimetableView.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/controls/ui/ZelMonthCalCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <regex>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/init.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace fs = std::filesystem;

namespace {

// One application for the whole run, as the program has.
const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment());

// Looks through every top-level window for a define-event sheet whose modal loop has begun. A
// sheet that exists but is not yet modal is passed over, so no driver runs before the wizard can
// be driven. Returns null when none is open.
DefineEventPSheet* OpenSheet()
{
    for (wxWindow* p_window : wxTopLevelWindows) {
        auto* p_sheet = dynamic_cast<DefineEventPSheet*>(p_window);
        if (p_sheet != nullptr && p_sheet->IsModal())
            return p_sheet;
    }
    return nullptr;
}

// Runs the driver inside the wizard's modal loop once the wizard is open.
void WhenOpen(std::function<void(DefineEventPSheet&)> f_drive, int n_tries = 50)
{
    // CallAfter queues the check on the application's event loop, and the wizard's own modal loop
    // runs it once the sheet is up. The driver and the count are copied into the lambda because it
    // runs after this call has returned. While the sheet is not open, the check queues itself
    // again with one try fewer. With the default of 50 it looks at most 51 times, and a look made
    // with n_tries at 0 fails.
    wxTheApp->CallAfter([f_drive, n_tries] {
        if (DefineEventPSheet* p_sheet = OpenSheet()) {
            // The driver runs inside the modal loop, so each Press and Pump it makes is served by
            // that loop.
            f_drive(*p_sheet);
            return;
        }
        // A failed ASSERT returns from this lambda only, which ends the chain of retries. The test
        // then finds its b_driven flag still false.
        ASSERT_GT(n_tries, 0) << "the wizard did not open";
        WhenOpen(f_drive, n_tries - 1);
    });
}

template <class T>
T& Ctrl(wxWindow& page, int i_id)
{
    // FindWindow searches the page's descendants by id, and the cast checks the class as well. A
    // wrong id and a control of another class therefore give the same failure, naming the id.
    T* p = dynamic_cast<T*>(page.FindWindow(i_id));
    EXPECT_NE(p, nullptr) << "no control " << i_id;
    return *p;
}

void Press(DefineEventPSheet& sheet, int i_id)
{
    // The button event is built by hand, with the id and source of the sheet's own button, and
    // handled by the sheet. No mouse or focus change takes part.
    wxCommandEvent event(wxEVT_BUTTON, i_id);
    event.SetEventObject(sheet.FindWindow(i_id));
    sheet.ProcessWindowEvent(event);
    // Pump lets whatever the press queued run before the caller checks the page shown or the
    // buttons' states.
    Pump();
}

// Tells whether the sheet's button of that id can be pressed now. The tests read it after each
// change to see the wizard follow the page's contents.
bool Enabled(DefineEventPSheet& sheet, int i_id) { return sheet.FindWindow(i_id)->IsEnabled(); }

void Click(wxCheckBox& box, bool b_checked)
{
    // The box is set before the event goes out. A handler that reads the box and one that reads
    // the event's int then see the same state.
    box.SetValue(b_checked);
    wxCommandEvent event(wxEVT_CHECKBOX, box.GetId());
    event.SetEventObject(&box);
    event.SetInt(b_checked ? 1 : 0);
    // Sent to the box itself, the command event travels up to the page and the sheet as a real
    // click's would.
    box.ProcessWindowEvent(event);
}

void Click(wxRadioButton& radio)
{
    // The button is set before its event is sent, because SetValue alone sends no event.
    radio.SetValue(true);
    wxCommandEvent event(wxEVT_RADIOBUTTON, radio.GetId());
    event.SetEventObject(&radio);
    radio.ProcessWindowEvent(event);
}

// Types into an edit and leaves it, as the user does.
void TypeAndLeave(wxTextCtrl& edit, const char* p_text)
{
    // SetValue also raises the text-changed event, so handlers that act on each change run first.
    // The kill-focus that follows is where the timeslots page takes and checks times, as the
    // refused-time tests show.
    edit.SetValue(p_text);
    wxFocusEvent event(wxEVT_KILL_FOCUS, edit.GetId());
    event.SetEventObject(&edit);
    edit.ProcessWindowEvent(event);
    // Runs what the focus loss queued, such as a message about a refused time, before the caller
    // counts messages.
    Pump();
}

wxWindow& Active(DefineEventPSheet& sheet) { return *sheet.GetActivePage(); }

// Escape typed as a real key press where the focus is: whether it ended the
// sheet. A sheet Escape left open is cancelled, so the test goes on.
bool EscapeEnds(DefineEventPSheet& sheet)
{
    // The simulator sends the key through the window system. It reaches whichever control really
    // has the focus and passes through that control's own key handling, unlike the hand-built
    // events above.
    wxUIActionSimulator keyboard;
    keyboard.Char(WXK_ESCAPE);
    // Waits up to 20 rounds of pumping with a 10 ms sleep, about 200 ms in all, and stops as soon
    // as the modal loop has ended.
    for (int i = 0; i < 20 && sheet.IsModal(); ++i) {
        Pump();
        wxMilliSleep(10);
    }
    const bool b_ended = !sheet.IsModal();
    // Cancel ends a sheet that Escape left open, so the driver returns and the command that opened
    // the wizard can finish. The result stays false.
    if (sheet.IsModal())
        Press(sheet, wxID_CANCEL);
    return b_ended;
}

// The first page: name and kind, then Next.
void FirstPage(DefineEventPSheet& sheet, const char* p_name, int i_kindId)
{
    wxWindow& page = Active(sheet);
    // Every road starts here. The first page has nothing to go back to and not enough to finish,
    // so Back and Finish must be off.
    ASSERT_EQ(&page, &sheet.GetFirstPage());
    EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZBACK));
    EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZFINISH));
    // SetValue sends a text event without the edit losing the focus. Next must therefore follow
    // the name while it is being typed, not only on leaving.
    Ctrl<wxTextCtrl>(page, IDC_EVENT_NAME).SetValue("");
    EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT)) << "Next follows the name as it is typed";
    Ctrl<wxTextCtrl>(page, IDC_EVENT_NAME).SetValue(p_name);
    // The kind chosen decides which day page Next brings: calendar, week days or custom days in
    // the tests below.
    Click(Ctrl<wxRadioButton>(page, i_kindId));
    EXPECT_TRUE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT));
    ShowAWhile();
    // Next leaves the first page. If the name and kind were taken, the caller finds the kind's day
    // page active.
    Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
}

// Define event on weekly days, Monday and the n_days - 1 after it chosen,
// brought to the timeslots page and given 24-hour times from 09:00 in
// slots of 30 minutes; the page, or null (a failure added) when a page was
// not the one expected.
TimeslotsPPage* WeeklyFromNine(DefineEventPSheet& sheet, int n_days)
{
    // Reaches the week days page through FirstPage and checks its type before using it. A wrong
    // page adds a failure and returns null, so the caller can stop.
    FirstPage(sheet, "Weekly", IDC_KIND_WEEK_DAYS);
    auto* p_week = dynamic_cast<WeekDaysPPage*>(&Active(sheet));
    if (p_week == nullptr) {
        ADD_FAILURE() << "the week days page";
        return nullptr;
    }
    // Boxes are ticked by id counted from IDC_WEEK_SUNDAY. With n_days 2, SUNDAY+1 and SUNDAY+2
    // are ticked; SUNDAY+1 is the box later labelled Mon. At least one tick is what enables Next
    // on this page.
    for (int i_day = 1; i_day <= n_days; ++i_day)
        Click(Ctrl<wxCheckBox>(*p_week, IDC_WEEK_SUNDAY + i_day), true);
    Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
    auto* p_slots = dynamic_cast<TimeslotsPPage*>(&Active(sheet));
    if (p_slots == nullptr) {
        ADD_FAILURE() << "the timeslots page";
        return nullptr;
    }
    // SetValue on a check box sends no event, so the 24-hour box is ticked here without its
    // handler running.
    Ctrl<wxCheckBox>(*p_slots, IDC_TS_24HOUR).SetValue(true);
    TypeAndLeave(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START), "09:00");
    // With these settings the tests expect 16 slots in the first layout: 16 slots of 30 minutes
    // make eight hours from 09:00.
    TypeAndLeave(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_LENGTH), "30");
    return p_slots;
}

// Each test starts the program on its own copy of an event file in a fresh folder, with the
// program's settings pointed at that folder.
class DefineEventWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two stored events are copied under new names. The shared files under
        // ROTAVEX_EVENTS_DIR are then used only through these copies.
        fsFolder = MakeTestFolder("rvx-define");
        fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "calendar-small.eve", fsFolder / "venues.eve");
        fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "week-days.eve", fsFolder / "week.eve");
        ConfigureProgramSettings(fsFolder);
        // The timetable view's window class is registered here and removed in TearDown. If
        // registration fails, SetUp stops at this line.
        ASSERT_TRUE(RegisterTimetableView());
        InstallSheets();
    }
    void TearDown() override
    {
        // The program is shut down first. Only then is the window class unregistered, the settings
        // store reset with empty values, and the folder holding its event files removed.
        TheApp()->ShutDown();
        WindowClasses::Unregister(kTimetableView);
        CSettingsStore::Get().Configure("", "");
        fs::remove_all(fsFolder);
    }
    // An empty name starts a new event, which in the first test brings up the wizard. A path opens
    // that copied event instead. The frame is sized to 1200 by 800 so every run lays out the panes
    // at one size.
    void Start(const std::string& s_file)
    {
        ASSERT_TRUE(TheApp()->StartUp(s_file));
        TheApp()->GetMainFrame()->SetSize(1200, 800);
        Pump();
    }
    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    // Runs a frame command and then pumps. A command that shows the wizard modally returns only
    // once the queued driver has closed it.
    void Run(UINT u_command)
    {
        Frame().RunCommand(u_command);
        Pump();
    }
    // Gives the day tabs of the pane view that the frame returns for (1, 1), as UTF-8 texts in tab
    // order. The list is empty when that pane is not a timetable view or has no tabs.
    std::vector<std::string> Tabs()
    {
        std::vector<std::string> v_tabs;
        auto* p_view = dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1));
        if (p_view != nullptr && p_view->GetTabs() != nullptr) {
            for (size_t i = 0; i < p_view->GetTabs()->GetPageCount(); ++i)
                v_tabs.push_back(std::string(p_view->GetTabs()->GetPageText(i).utf8_str()));
        }
        return v_tabs;
    }

    // The test's own folder, made in SetUp and removed with all its contents in TearDown.
    fs::path fsFolder;
    // Records the texts of the message boxes the program shows. Tests clear it just before an
    // action and count only what that action added.
    ScriptedMessageBox Boxes;
};

TEST_F(DefineEventWxTest, ANewEventOpensTheWizardCalendarDatesToFinish)
{
    // Set only by the driver's last step.
    bool b_driven = false;
    // The driver is queued before Start, because starting without a file brings up the wizard for
    // the new event.
    WhenOpen([&](DefineEventPSheet& sheet) {
        FirstPage(sheet, "Summer fair", IDC_KIND_CALENDAR);
        auto* p_calendar = dynamic_cast<CalendarDaysPPage*>(&Active(sheet));
        ASSERT_NE(p_calendar, nullptr);
        // A new event has no dates yet, so the calendar page holds Next back.
        EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT)) << "no date yet";
        wxListBox& formats = Ctrl<wxListBox>(*p_calendar, IDC_CAL_FORMATS);
        // The 18 forms and the user's own, chosen.
        EXPECT_EQ(formats.GetCount(), 19u);
        // Index 18 is the last of the 19 entries, the user's own form, chosen by default for a new
        // event.
        EXPECT_EQ(formats.GetSelection(), 18);
        // SetSelection sends no event, so the list event carrying the same index is sent by hand.
        // The page's handler then runs as after a real click, and the event later stores the
        // picture of entry 8.
        formats.SetSelection(8);  // ddd d MMM yyyy
        wxCommandEvent pick(wxEVT_LISTBOX, IDC_CAL_FORMATS);
        pick.SetEventObject(&formats);
        pick.SetInt(8);
        formats.ProcessWindowEvent(pick);

        ZelMonthCalCtrl& calendar = Ctrl<ZelMonthCalCtrl>(*p_calendar, IDC_CAL_CALENDAR);
        ZelArrayWithFind<ZelOleDateTime> a_dates;
        // The dates go in out of order, 5 March before 4 March. The timeslots page later lists 4
        // March first.
        a_dates.Add(ZelOleDateTime(2030, 3, 5));
        a_dates.Add(ZelOleDateTime(2030, 3, 4));
        // The control's selection is set first, then the change notification the control would
        // send is sent by hand. The count text and Next follow that notification.
        calendar.SetSelectedDates(a_dates);
        ZelMonthCalSelNotify record;
        record.Dates = a_dates;
        ZelSendNotify(&calendar, ZMCN_SELCHANGED, &record);
        EXPECT_EQ(Ctrl<wxStaticText>(*p_calendar, IDC_CAL_COUNT).GetLabel(), "You have selected 2 days.");
        EXPECT_TRUE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT));
        ShowAWhile();
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);

        auto* p_slots = dynamic_cast<TimeslotsPPage*>(&Active(sheet));
        ASSERT_NE(p_slots, nullptr);
        // The sheet now has three pages: the first, the calendar and the timeslots. The timeslots
        // page is the last, so Finish is enabled.
        EXPECT_EQ(sheet.GetPageCount(), 3);
        EXPECT_TRUE(Enabled(sheet, ZelSizingPropSheet::ID_WIZFINISH));
        wxListBox& days = Ctrl<wxListBox>(*p_slots, IDC_TS_DAYS);
        ASSERT_EQ(days.GetCount(), 2u);
        EXPECT_EQ(days.GetString(0), "Mon 4 Mar 2030");
        // The start is shown as 9:00am on this road, where the 24-hour box was never ticked.
        EXPECT_EQ(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START).GetValue(), "9:00am");
        EXPECT_EQ(p_slots->GetGrid()->GetNumDays(), 2u);
        TypeAndLeave(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_LENGTH), "60");
        // Slots of 60 minutes give 8 in the first layout, eight hours from the 9:00am start.
        EXPECT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), 8);

        // The grid grows with the sheet, the days list grows downwards and
        // the fields move down.
        const wxSize sz_grid = p_slots->GetGrid()->GetSize();
        const wxSize sz_days = days.GetSize();
        const int i_startY = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START).GetPosition().y;
        auto& description = Ctrl<wxStaticText>(*p_slots, IDC_PAGE_DESCRIPTION);
        ExpectEveryTextWhole(*p_slots, "the timeslots page");
        const ShownLabel before = Shown(description);
        // The sheet grows by 200 in width and 150 in height. Each check below asks for growth or
        // movement of more than 100, which is less than what was added.
        sheet.SetSize(sheet.GetSize() + wxSize(200, 150));
        Pump();
        // The page's description breaks its lines again at its new width.
        ExpectEveryTextWhole(*p_slots, "the timeslots page made larger");
        EXPECT_GT(Shown(description).nFirstLine, before.nFirstLine) << "the first line holds more of the text";
        EXPECT_GT(p_slots->GetGrid()->GetSize().x, sz_grid.x + 100);
        EXPECT_GT(p_slots->GetGrid()->GetSize().y, sz_grid.y + 100);
        EXPECT_EQ(days.GetSize().x, sz_days.x);
        EXPECT_GT(days.GetSize().y, sz_days.y + 100);
        EXPECT_GT(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START).GetPosition().y, i_startY + 100);
        ShowAWhile();
        // Finish closes the wizard and hands the working definition to the event. That event is
        // checked once Start has returned.
        Press(sheet, ZelSizingPropSheet::ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    Start("");
    Pump();
    // b_driven is read only after Start and one more Pump. A driver that never ran, or stopped
    // early on a failed ASSERT, fails here instead of passing silently.
    ASSERT_TRUE(b_driven);
    EXPECT_EQ(Doc().GetEventName(), "Summer fair");
    const EventDefinition& def = Doc().GetEventDef();
    // The kind stored is calendar dates, with the two days chosen and the picture of list entry 8.
    ASSERT_EQ(def.GetDaySel(), EventDefinition::eCalendar);
    ASSERT_EQ(def.GetCalendarDays().GetNumDays(), 2);
    EXPECT_EQ(def.GetCalendarDays().GetDatePicture(), "ddd d MMM yyyy");
    // Day 1 also has 8 slots, as the page's first layout had after the 60-minute length.
    EXPECT_EQ(def.GetDayDef().GetDaySlots(1).GetNumSlots(), 8);
    // The event is marked modified, so a new event defined through the wizard counts as an unsaved
    // change.
    EXPECT_TRUE(Doc().IsModified());
}

// Under a locale whose short date form is none of the list's (Japanese:
// year, month, day), a new event's calendar page offers that form and
// chooses it, and the days are named in it, as an event stored without a
// form of its own names them.
TEST_F(DefineEventWxTest, ANewEventTakesTheLocalesOwnDateForm)
{
    // A missing locale fails the test, with a hint, instead of skipping it.
    if (!IsLocaleInstalled("ja_JP.UTF-8"))
        GTEST_FAIL() << "ja_JP.UTF-8 is not installed (scripts/setup makes it)";
    // The scope sets the user locale for the rest of the test, including the wizard's run.
    UserLocaleScope locale("ja_JP.UTF-8", UserLocaleScope::eAll);
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        FirstPage(sheet, "Summer fair", IDC_KIND_CALENDAR);
        auto* p_calendar = dynamic_cast<CalendarDaysPPage*>(&Active(sheet));
        ASSERT_NE(p_calendar, nullptr);
        wxListBox& formats = Ctrl<wxListBox>(*p_calendar, IDC_CAL_FORMATS);
        ASSERT_EQ(formats.GetCount(), 19u);
        // The 19th entry is the locale's own short form, which here is none of the 18 listed
        // forms.
        EXPECT_EQ(formats.GetString(18), "yyyy/MM/dd");
        EXPECT_EQ(formats.GetSelection(), 18);
        // Today, in that form.
        EXPECT_TRUE(std::regex_match(std::string(Ctrl<wxStaticText>(*p_calendar, IDC_CAL_SAMPLE).GetLabel().utf8_str()),
                                     std::regex("20[0-9][0-9]/[01][0-9]/[0-3][0-9]")));

        ZelMonthCalCtrl& calendar = Ctrl<ZelMonthCalCtrl>(*p_calendar, IDC_CAL_CALENDAR);
        ZelArrayWithFind<ZelOleDateTime> a_dates;
        a_dates.Add(ZelOleDateTime(2030, 3, 4));
        calendar.SetSelectedDates(a_dates);
        ZelMonthCalSelNotify record;
        record.Dates = a_dates;
        ZelSendNotify(&calendar, ZMCN_SELCHANGED, &record);
        // Choosing a date leaves the selection on the locale's form.
        EXPECT_EQ(formats.GetSelection(), 18);
        ShowAWhile("japanese");
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        auto* p_slots = dynamic_cast<TimeslotsPPage*>(&Active(sheet));
        ASSERT_NE(p_slots, nullptr);
        wxListBox& days = Ctrl<wxListBox>(*p_slots, IDC_TS_DAYS);
        ASSERT_EQ(days.GetCount(), 1u);
        // On the timeslots page the single day is named in the locale's form.
        EXPECT_EQ(days.GetString(0), "2030/03/04");
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    Start("");
    Pump();
    ASSERT_TRUE(b_driven);
    const EventDefinition& def = Doc().GetEventDef();
    ASSERT_EQ(def.GetDaySel(), EventDefinition::eCalendar);
    // The stored picture is empty: the locale's form is kept as no form of its own. The day name
    // stored below is already written in that form.
    EXPECT_EQ(def.GetCalendarDays().GetDatePicture(), "");
    EXPECT_EQ(def.GetDayDef().GetDayName(0), "2030/03/04");
}

TEST_F(DefineEventWxTest, WeekDaysOnAnEventWithVenuesShowTheNewDayTabs)
{
    // Opens the copied calendar-small event. The steps below need more than one venue for
    // per-venue slot sets.
    Start((fsFolder / "venues.eve").string());
    ASSERT_GT(Doc().GetNumVenues(), 1);
    const std::string s_name = Doc().GetEventName();
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        FirstPage(sheet, "Weekly", IDC_KIND_WEEK_DAYS);
        auto* p_week = dynamic_cast<WeekDaysPPage*>(&Active(sheet));
        ASSERT_NE(p_week, nullptr);
        // This event held calendar dates, so switching to week days starts with no day ticked and
        // Next held back.
        EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT)) << "the event had calendar dates: none ticked";
        // Ticks SUNDAY+1 to SUNDAY+5, Monday to Friday in the short labels checked below.
        for (int i_day = 1; i_day <= 5; ++i_day)
            Click(Ctrl<wxCheckBox>(*p_week, IDC_WEEK_SUNDAY + i_day), true);
        // SetValue sends no event, so the first day is left for the page to read when Next leaves
        // it.
        Ctrl<wxRadioButton>(*p_week, IDC_WEEK_FIRST_SUNDAY + 3).SetValue(true);  // Wednesday, taken on leaving
        Click(Ctrl<wxRadioButton>(*p_week, IDC_WEEK_SHORT_NAMES));
        EXPECT_EQ(Ctrl<wxCheckBox>(*p_week, IDC_WEEK_SUNDAY + 1).GetLabel(), "Mon");
        ShowAWhile();
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);

        auto* p_slots = dynamic_cast<TimeslotsPPage*>(&Active(sheet));
        ASSERT_NE(p_slots, nullptr);
        // The week starts on the chosen first day, so Wednesday heads the days list.
        EXPECT_EQ(Ctrl<wxListBox>(*p_slots, IDC_TS_DAYS).GetString(0), "Wed");

        // Advanced with per-venue sets, then back to simple.
        Click(Ctrl<wxCheckBox>(*p_slots, IDC_TS_ADVANCED), true);
        // Advanced hands the times to the grid. The simple start box is disabled, the per-venue
        // box enabled and the grid made editable.
        EXPECT_FALSE(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START).IsEnabled());
        EXPECT_TRUE(Ctrl<wxCheckBox>(*p_slots, IDC_TS_EACH_VENUE).IsEnabled());
        EXPECT_FALSE(p_slots->GetGrid()->IsReadOnly());
        Click(Ctrl<wxCheckBox>(*p_slots, IDC_TS_EACH_VENUE), true);
        // Per-venue sets give day 0 one slot set for each venue of the event.
        EXPECT_EQ(p_slots->GetGrid()->GetNumSets(0), Doc().GetNumVenues());
        ShowAWhile();
        // A slot drawn for the second venue on Wednesday reaches its layout.
        const int n_before = p_slots->GetCore().GetLayout(0).GetNumSlots();
        // AddSlot must return 0. The change notification is then sent by hand, as the grid would
        // send it after a drawn slot. That notification is what makes the page copy the grid into
        // day 0's layout.
        ASSERT_EQ(p_slots->GetGrid()->AddSlot(0, 1, 6, 0, 1800, FALSE, FALSE), 0);
        ZelSendNotify(p_slots->GetGrid(), ZTSN_CHANGED, nullptr);
        EXPECT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), n_before + 1);
        const ZelRelTimeslotArray& a_wed = p_slots->GetCore().GetLayout(0).GetSlots();
        // Exactly one slot of day 0 may start six hours into the day. Its set key must be that of
        // venue index 1, the second venue.
        int n_six = 0;
        for (int i = 0; i < a_wed.GetSize(); ++i) {
            if (a_wed[i].GetStart() == ZelOleDateTimeSpan(0, 6, 0, 0)) {
                ++n_six;
                EXPECT_EQ(a_wed[i].GetSetKey(), Doc().GetVenues().GetVenue(1).GetKey());
            }
        }
        EXPECT_EQ(n_six, 1);

        // Bad settings keep the wizard open with what was typed.
        Click(Ctrl<wxCheckBox>(*p_slots, IDC_TS_ADVANCED), false);
        // With Advanced off the simple boxes are used again. The times are set with SetValue, so
        // no focus is lost, and the end before the start is met only when Finish is pressed.
        Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START).SetValue("10:00");
        Ctrl<wxTextCtrl>(*p_slots, IDC_TS_END).SetValue("09:00");
        Boxes.Clear();
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        // A refused Finish leaves the wizard as it was. There is one message, the same page still
        // shown, the typed end kept and the sheet still modal.
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_EQ(Boxes.Boxes()[0].sText, "Your day start time must be before your day end time.");
        EXPECT_EQ(&Active(sheet), p_slots);
        EXPECT_EQ(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_END).GetValue(), "09:00");
        EXPECT_TRUE(sheet.IsModal());

        // 08:00 to 12:00 in slots of 60 minutes gives the 4 slots checked on the stored Wednesday.
        Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START).SetValue("08:00");
        Ctrl<wxTextCtrl>(*p_slots, IDC_TS_END).SetValue("12:00");
        Ctrl<wxTextCtrl>(*p_slots, IDC_TS_LENGTH).SetValue("60");
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    // The command opens the wizard on the event already loaded, and the driver queued above runs
    // in its modal loop.
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    EXPECT_EQ(Doc().GetEventName(), "Weekly");
    const EventDefinition& def = Doc().GetEventDef();
    ASSERT_EQ(def.GetDaySel(), EventDefinition::eWeekDays);
    const WeekDays& week = def.GetWeekDays();
    ASSERT_EQ(week.GetNumDays(), 5);
    // The stored week keeps its order from the chosen first day: Wed, Thu, Fri, Mon, Tue. Each day
    // is numbered by its offset from IDC_WEEK_SUNDAY, so day 0 is 3 and day 4 is 2.
    EXPECT_EQ(week.GetWeekDay(0), 3);
    EXPECT_EQ(week.GetWeekDay(4), 2);
    EXPECT_EQ(week.GetDaySlots(0).GetNumSlots(), 4);
    // Turning Advanced off leaves the day with one set for all venues.
    EXPECT_TRUE(week.GetDaySlots(0).IsAllVenues());
    // The pane's tabs follow the stored order of days.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Wed", "Thu", "Fri", "Mon", "Tue"}));
}

// A message box as it is on a desktop: it takes the focus from the box the
// user has just clicked into, which loses it while the message is up, and
// runs the loop until it is answered; the focus comes back afterwards.
class FocusTakingMessageBox : public IMessageBoxPort {
public:
    // The constructor installs this box as the message-box port and keeps the port it replaced.
    // The destructor puts that port back, so an instance acts for one block on the stack. Copies
    // are deleted because a copy would restore the old port a second time.
    FocusTakingMessageBox() : pPrevious(SetMessageBoxPort(this)) {}
    ~FocusTakingMessageBox() override { SetMessageBoxPort(pPrevious); }
    FocusTakingMessageBox(const FocusTakingMessageBox&) = delete;
    FocusTakingMessageBox& operator=(const FocusTakingMessageBox&) = delete;

    // Records the text, then acts out the focus leaving pFocus for the message. pFocus is cleared
    // while the message is up, so a second Show set off by the lost focus sends no second
    // kill-focus. It is restored afterwards, as the focus coming back. Returns the default answer
    // for the box's style.
    int Show(const std::string& s_text, const std::string&, std::uint32_t u_style) override
    {
        vTexts.push_back(s_text);
        wxWindow* p_focus = pFocus;
        pFocus = nullptr;
        if (p_focus != nullptr) {
            wxFocusEvent lost(wxEVT_KILL_FOCUS, p_focus->GetId());
            lost.SetEventObject(p_focus);
            p_focus->ProcessWindowEvent(lost);
        }
        Pump();
        pFocus = p_focus;
        return DefaultAnswer(u_style);
    }

    // The window the test says holds the focus when a message comes. When it is null, Show takes
    // the focus from no window.
    wxWindow* pFocus = nullptr;
    // Every text shown, in order. Tests count these to see that a refusal is told once.
    std::vector<std::string> vTexts;

private:
    IMessageBoxPort* pPrevious;
};

TEST_F(DefineEventWxTest, ARefusedTimeIsToldOnceAndMendedWithTheMouse)
{
    Start((fsFolder / "venues.eve").string());
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        // Two week days from 09:00 in 30-minute slots, with 16 slots to a day before anything here
        // changes.
        TimeslotsPPage* p_slots = WeeklyFromNine(sheet, 2);
        ASSERT_NE(p_slots, nullptr);
        auto& start = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START);
        auto& end = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_END);
        auto& length = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_LENGTH);
        ASSERT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), 16);

        FocusTakingMessageBox boxes;
        // An end before the start, left for the start box: one message,
        // although the start box loses the focus to it.
        boxes.pFocus = &start;
        // The end 08:00 comes before the 09:00 start, so it is refused. The start box then loses
        // the focus to the message, and its own check must not tell the same refusal again.
        TypeAndLeave(end, "08:00");
        ASSERT_EQ(boxes.vTexts.size(), 1u);
        EXPECT_EQ(boxes.vTexts[0], "Your day start time must be before your day end time.");
        // Clicking from box to box tells the same refusal no more.
        boxes.pFocus = &length;
        // The end is still 08:00 while start and length are left in turn. No time is applied, so
        // the layout keeps its 16 slots.
        TypeAndLeave(start, "09:00");
        boxes.pFocus = &end;
        TypeAndLeave(length, "30");
        EXPECT_EQ(boxes.vTexts.size(), 1u);
        EXPECT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), 16) << "nothing was applied";

        // The end mended with the mouse is applied at once; a new refusal
        // is told again.
        TypeAndLeave(end, "18:00");
        // 09:00 to 18:00 in 30-minute slots gives 18 slots, applied as soon as the end box is
        // left.
        EXPECT_EQ(boxes.vTexts.size(), 1u);
        EXPECT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), 18);
        boxes.pFocus = &start;
        // 07:00 is a new refusal after an accepted end, so it is told again as the second text.
        TypeAndLeave(end, "07:00");
        EXPECT_EQ(boxes.vTexts.size(), 2u);
        // 09:00 to 12:00 in 30-minute slots gives the 6 slots the stored first day has after
        // Finish.
        TypeAndLeave(end, "12:00");
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    ASSERT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eWeekDays);
    EXPECT_EQ(Doc().GetEventDef().GetWeekDays().GetDaySlots(0).GetNumSlots(), 6);
}

// A time that reads as none is told, never put back without a word: the
// box keeps what was typed and the days are left as they were.
TEST_F(DefineEventWxTest, AnUnreadableTimeIsToldAndKeptAsTyped)
{
    Start((fsFolder / "venues.eve").string());
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        // One week day is enough here. Its layout starts with 16 slots.
        TimeslotsPPage* p_slots = WeeklyFromNine(sheet, 1);
        ASSERT_NE(p_slots, nullptr);
        auto& start = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START);
        auto& end = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_END);
        auto& length = Ctrl<wxTextCtrl>(*p_slots, IDC_TS_LENGTH);
        ASSERT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), 16);

        FocusTakingMessageBox boxes;
        // The cases cover hours past 24, a time past 24:00, minutes past 59 and text with no
        // digits. Each reads as no time of day.
        struct Case {
            wxTextCtrl* pBox;
            const char* pTyped;
        } a_cases[] = {{&start, "25:00"}, {&end, "24:01"}, {&start, "9:99"}, {&end, "abc"}};
        for (const Case& c : a_cases) {
            SCOPED_TRACE(c.pTyped);
            // Counts from the texts already shown, so each case checks only the message it adds.
            const std::size_t n_before = boxes.vTexts.size();
            boxes.pFocus = &length;
            TypeAndLeave(*c.pBox, c.pTyped);
            ASSERT_EQ(boxes.vTexts.size(), n_before + 1) << "the refusal is told once";
            // The message quotes the text exactly as typed.
            EXPECT_EQ(boxes.vTexts.back(), "\"" + std::string(c.pTyped)
                                               + "\" is not a time of day.  Please type a time such as 9:00, 17:30 or 5:30 PM.");
            EXPECT_EQ(c.pBox->GetValue(), c.pTyped) << "the box keeps what was typed";
            EXPECT_EQ(p_slots->GetCore().GetLayout(0).GetNumSlots(), 16) << "nothing was applied";
            // Mended, the box is taken again.
            TypeAndLeave(*c.pBox, c.pBox == &start ? "09:00" : "17:00");
            // 09:00 and 17:00 bound the 16 slots of 30 minutes. Mending the box therefore adds no
            // message and changes no slot.
            EXPECT_EQ(boxes.vTexts.size(), n_before + 1);
        }
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    // After all four refusals the stored first day still has its 16 slots.
    EXPECT_EQ(Doc().GetEventDef().GetWeekDays().GetDaySlots(0).GetNumSlots(), 16);
}

TEST_F(DefineEventWxTest, BackAndForwardKeepsThreePagesAndCancelWritesNothing)
{
    Start((fsFolder / "venues.eve").string());
    // The name, the day count and the tabs are read before the wizard opens, so Cancel can be
    // shown to leave each one as it was.
    const std::string s_name = Doc().GetEventName();
    const int n_days = Doc().GetEventDef().GetDayDef().GetNumDays();
    const std::vector<std::string> v_tabs = Tabs();
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        // The first page opens on the loaded event's kind, which is calendar dates for this file.
        EXPECT_TRUE(Ctrl<wxRadioButton>(Active(sheet), IDC_KIND_CALENDAR).GetValue()) << "the event's own kind";
        wxTextCtrl& name = Ctrl<wxTextCtrl>(Active(sheet), IDC_EVENT_NAME);
        name.SetValue("");
        // 41 characters are appended but only 40 kept, so the name box holds at most 40.
        for (int i = 0; i < 41; ++i)
            name.AppendText("x");
        EXPECT_EQ(name.GetValue().length(), 40u);
        // A character an event file cannot keep is refused as it comes in,
        // naming it: the name stays as it was.
        const wxString s_kept = name.GetValue();
        Boxes.Clear();
        // The pasted text holds a character the event file cannot keep. One message must name it
        // by its code point, and the name stays at the 40 characters kept above.
        name.SetValue(wxString::FromUTF8("F\xc3\xaate \xe2\x98\x83"));
        Pump();
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].sText.find("U+2603"), std::string::npos);
        EXPECT_EQ(name.GetValue(), s_kept);
        EXPECT_EQ(&Active(sheet), &sheet.GetFirstPage());
        FirstPage(sheet, "Renamed", IDC_KIND_CALENDAR);
        // The calendar page comes up with the event's own dates, so Next is open at once.
        EXPECT_TRUE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT)) << "the event's dates are shown again";
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        // Two Nexts from the first page: the calendar page, then the timeslots page.
        ASSERT_NE(dynamic_cast<TimeslotsPPage*>(&Active(sheet)), nullptr);
        // Back leaves the pages up to the one shown; going back from that
        // one drops the later ones.
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        // Going back from the timeslots page to the calendar page keeps all three pages. Going
        // back once more, to the first page, drops the timeslots page and leaves two.
        EXPECT_EQ(sheet.GetPageCount(), 3);
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        EXPECT_EQ(sheet.GetPageCount(), 2);
        EXPECT_EQ(&Active(sheet), &sheet.GetFirstPage());

        // Week days now: the other kind's page, then the timeslots page.
        Click(Ctrl<wxRadioButton>(Active(sheet), IDC_KIND_WEEK_DAYS));
        // Choosing the other kind replaces the calendar page. After Next the sheet still has two
        // pages, the second being the week days page.
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        ASSERT_NE(dynamic_cast<WeekDaysPPage*>(&Active(sheet)), nullptr);
        EXPECT_EQ(sheet.GetPageCount(), 2);
        // Sunday alone, ticked, is enough to open Next.
        Click(Ctrl<wxCheckBox>(Active(sheet), IDC_WEEK_SUNDAY), true);
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        EXPECT_EQ(sheet.GetPageCount(), 3);
        // Two Backs and two Nexts walk the road again without adding pages.
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        EXPECT_EQ(sheet.GetPageCount(), 3) << "never more pages than the path";
        ShowAWhile();
        // Cancel must leave the name, kind, number of days and tabs as they were read before the
        // wizard opened.
        Press(sheet, wxID_CANCEL);
        b_driven = true;
    });
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    EXPECT_EQ(Doc().GetEventName(), s_name);
    EXPECT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eCalendar);
    EXPECT_EQ(Doc().GetEventDef().GetDayDef().GetNumDays(), n_days);
    EXPECT_EQ(Tabs(), v_tabs);
}

// Escape, typed on the keyboard into the control that has the focus, ends
// the wizard as Cancel does on each page of each road (in the timeslot grid
// Escape is the grid's own: sheets_access_keys_tests); the event is left
// alone.
TEST_F(DefineEventWxTest, EscapeCancelsTheWizardOnEveryPage)
{
    Start((fsFolder / "venues.eve").string());
    const std::string s_name = Doc().GetEventName();
    const int n_days = Doc().GetEventDef().GetDayDef().GetNumDays();
    // Each case chooses a kind, presses Next nNexts times from the first page, and gives the focus
    // to one control of the page reached.
    struct Case {
        const char* pWhat;
        int iKindId;
        int nNexts;
        // The control given the focus, by id on the page shown.
        int iFocusId;
    };
    // The calendar cases move forward on the loaded event's own dates, so Next stays open. The
    // custom days page is reached with one Next.
    const Case a_cases[] = {
        {"the first page", IDC_KIND_CALENDAR, 0, IDC_EVENT_NAME},
        {"the calendar", IDC_KIND_CALENDAR, 1, IDC_CAL_CALENDAR},
        {"the calendar's timeslots", IDC_KIND_CALENDAR, 2, IDC_TS_START},
        {"the week days", IDC_KIND_WEEK_DAYS, 1, IDC_WEEK_SUNDAY},
        {"the custom days", IDC_KIND_CUSTOM, 1, IDC_CUSTOM_LIST},
    };
    for (const Case& one : a_cases) {
        // Fresh flags for each case, captured by reference by the driver queued for that case's
        // wizard.
        bool b_driven = false;
        bool b_ended = false;
        std::string s_page;
        // A new driver is queued before each Run, because each case opens and closes its own
        // wizard.
        WhenOpen([&](DefineEventPSheet& sheet) {
            Click(Ctrl<wxRadioButton>(Active(sheet), one.iKindId));
            for (int i = 0; i < one.nNexts; ++i)
                Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            // The page's label is kept to name the page in a failure message.
            s_page = std::string(Active(sheet).GetLabel().utf8_str());
            wxWindow* p_focus = Active(sheet).FindWindow(one.iFocusId);
            ASSERT_NE(p_focus, nullptr) << one.pWhat;
            // The focus is set and then pumped, so the real key press below lands in that control.
            p_focus->SetFocus();
            Pump();
            b_ended = EscapeEnds(sheet);
            b_driven = true;
        });
        Run(EventDoc::ID_DEFINE_EVENT);
        ASSERT_TRUE(b_driven) << one.pWhat;
        EXPECT_TRUE(b_ended) << one.pWhat << " (page " << s_page << ")";
        // Whatever page was left, the event keeps its name, kind and day count and is not marked
        // modified.
        EXPECT_EQ(Doc().GetEventName(), s_name);
        EXPECT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eCalendar);
        EXPECT_EQ(Doc().GetEventDef().GetDayDef().GetNumDays(), n_days);
        EXPECT_FALSE(Doc().IsModified());
    }
}

// The same when the page was reached by Next's access key, typed on the
// keyboard: the page left behind is hidden with the focus on one of its
// controls, and the Escape typed next must still reach the wizard.
TEST_F(DefineEventWxTest, EscapeCancelsTheWizardAfterNextByItsAccessKey)
{
    Start((fsFolder / "venues.eve").string());
    const std::string s_name = Doc().GetEventName();
    struct Case {
        const char* pWhat;
        int iKindId;
        int nNexts;
    };
    const Case a_cases[] = {
        {"the calendar", IDC_KIND_CALENDAR, 1},
        {"the calendar's timeslots", IDC_KIND_CALENDAR, 2},
        {"the week days", IDC_KIND_WEEK_DAYS, 1},
        {"the week's timeslots", IDC_KIND_WEEK_DAYS, 2},
        {"the custom days", IDC_KIND_CUSTOM, 1},
    };
    for (const Case& one : a_cases) {
        bool b_driven = false;
        int n_reached = 0;
        bool b_ended = false;
        std::string s_page;
        WhenOpen([&](DefineEventPSheet& sheet) {
            wxRadioButton& kind = Ctrl<wxRadioButton>(Active(sheet), one.iKindId);
            Click(kind);
            kind.SetFocus();
            // Real keys go where the window system puts the focus. This waits up to 50 rounds of
            // 10 ms for the sheet to be active and the focus to be on the kind's button.
            for (int i = 0; i < 50 && (!sheet.IsActive() || wxWindow::FindFocus() != &kind); ++i) {
                Pump();
                wxMilliSleep(10);
            }
            wxUIActionSimulator keyboard;
            for (int i = 0; i < one.nNexts; ++i) {
                // The week needs a day before it moves on.
                if (auto* p_week = dynamic_cast<WeekDaysPPage*>(&Active(sheet)))
                    Click(Ctrl<wxCheckBox>(*p_week, IDC_WEEK_SUNDAY + 1), true);
                wxWindow* p_from = &Active(sheet);
                // Alt+N is typed as a real key, and the page changes in the wizard's own time. The
                // loop waits up to 50 rounds of 10 ms for the active page to change.
                keyboard.Char('n', wxMOD_ALT);
                for (int j = 0; j < 50 && &Active(sheet) == p_from; ++j) {
                    Pump();
                    wxMilliSleep(10);
                }
                // A page counts as reached only if the active page actually changed. The count is
                // compared with nNexts once the wizard has closed.
                n_reached += &Active(sheet) != p_from ? 1 : 0;
            }
            // The page's index in the book names the page in a failure message.
            const int i_page = sheet.GetBookCtrl()->GetSelection();
            s_page = std::to_string(i_page);
            b_ended = EscapeEnds(sheet);
            b_driven = true;
        });
        Run(EventDoc::ID_DEFINE_EVENT);
        ASSERT_TRUE(b_driven) << one.pWhat;
        // Every Alt+N must have moved the wizard on. A smaller count means the key did not act as
        // Next on some page.
        EXPECT_EQ(n_reached, one.nNexts) << one.pWhat << ": pages Alt+N moved on";
        EXPECT_TRUE(b_ended) << one.pWhat << " (page " << s_page << ")";
        EXPECT_EQ(Doc().GetEventName(), s_name);
        EXPECT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eCalendar);
        EXPECT_FALSE(Doc().IsModified());
    }
}

// The wizard's buttons have access keys of their own, and no control of any
// page along any road takes one of them (two controls of one key only take
// turns at the focus: the button would no longer be pressed).
TEST_F(DefineEventWxTest, NoPageTakesTheAccessKeyOfAWizardButton)
{
    Start((fsFolder / "venues.eve").string());
    struct Case {
        const char* pWhat;
        int iKindId;
        int nNexts;
    };
    const Case a_cases[] = {
        {"the first page", IDC_KIND_CALENDAR, 0},     {"the calendar", IDC_KIND_CALENDAR, 1},
        {"the calendar's timeslots", IDC_KIND_CALENDAR, 2}, {"the week days", IDC_KIND_WEEK_DAYS, 1},
        {"the week's timeslots", IDC_KIND_WEEK_DAYS, 2}, {"the custom days", IDC_KIND_CUSTOM, 1},
    };
    // The pages' own keys looked at, over all the pages.
    int n_keys = 0;
    for (const Case& one : a_cases) {
        bool b_driven = false;
        WhenOpen([&](DefineEventPSheet& sheet) {
            Click(Ctrl<wxRadioButton>(Active(sheet), one.iKindId));
            for (int i = 0; i < one.nNexts; ++i) {
                if (auto* p_week = dynamic_cast<WeekDaysPPage*>(&Active(sheet)))
                    Click(Ctrl<wxCheckBox>(*p_week, IDC_WEEK_SUNDAY + 1), true);
                Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            }
            // Maps each button's access key to its label. emplace fails on a key already taken, so
            // two buttons sharing a key fail here as well.
            std::map<char, wxString> m_buttons;
            for (int i_id : {int(ZelSizingPropSheet::ID_WIZBACK), int(ZelSizingPropSheet::ID_WIZNEXT),
                             int(ZelSizingPropSheet::ID_WIZFINISH), int(wxID_CANCEL)}) {
                wxWindow* p_button = sheet.FindWindow(i_id);
                ASSERT_NE(p_button, nullptr) << i_id;
                // Each of the four buttons must show a key; 0 means none.
                const char c_key = ShownAccessKey(*p_button);
                EXPECT_NE(c_key, 0) << p_button->GetLabel();
                EXPECT_TRUE(m_buttons.emplace(c_key, p_button->GetLabel()).second) << p_button->GetLabel();
            }
            // Walks every descendant of the page, depth first. Buttons, check boxes, radio buttons
            // and static texts are looked at only while shown, but the walk still goes into the
            // children of every window.
            std::function<void(wxWindow&)> f_walk = [&](wxWindow& parent) {
                for (wxWindow* p_child : parent.GetChildren()) {
                    const bool b_keyed = dynamic_cast<wxButton*>(p_child) != nullptr
                                         || dynamic_cast<wxCheckBox*>(p_child) != nullptr
                                         || dynamic_cast<wxRadioButton*>(p_child) != nullptr
                                         || dynamic_cast<wxStaticText*>(p_child) != nullptr;
                    if (b_keyed && p_child->IsShown()) {
                        if (const char c_key = ShownAccessKey(*p_child)) {
                            // Counted over all six cases, for the floor of 10 checked after the
                            // loop.
                            ++n_keys;
                            const auto it = m_buttons.find(c_key);
                            // The message is streamed only when the check fails. It then reads
                            // it->second, the label of the button that already has this key.
                            EXPECT_TRUE(it == m_buttons.end())
                                << one.pWhat << ": '" << c_key << "' of " << p_child->GetLabel() << " and "
                                << it->second;
                        }
                    }
                    f_walk(*p_child);
                }
            };
            // Only the active page is walked; the sheet's own buttons were read above.
            f_walk(Active(sheet));
            ShowAWhile();
            // Cancel closes each case's wizard so the next case can open a new one.
            Press(sheet, wxID_CANCEL);
            b_driven = true;
        });
        Run(EventDoc::ID_DEFINE_EVENT);
        ASSERT_TRUE(b_driven) << one.pWhat;
    }
    // Event name, the three kinds, the calendar's days, the timeslots
    // pages' days, grid, Advanced and venue: twice each on both roads.
    EXPECT_GE(n_keys, 10);
}

TEST_F(DefineEventWxTest, TheTimeslotsPageTakesAHundredDays)
{
    Start((fsFolder / "venues.eve").string());
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        // The calendar page is reached with Next, and the loaded dates are replaced below by the
        // hundred chosen.
        FirstPage(sheet, "Long event", IDC_KIND_CALENDAR);
        ZelMonthCalCtrl& calendar = Ctrl<ZelMonthCalCtrl>(Active(sheet), IDC_CAL_CALENDAR);
        ZelArrayWithFind<ZelOleDateTime> a_dates;
        // One date for each i from 0 to 99, counted from 1 January 2031.
        for (int i = 0; i < 100; ++i)
            a_dates.Add(ZelOleDateTime(ZelOleDateTime(2031, 1, 1) + CHighTimeSpan(i, 0, 0, 0)));
        calendar.SetSelectedDates(a_dates);
        ZelMonthCalSelNotify record;
        record.Dates = a_dates;
        ZelSendNotify(&calendar, ZMCN_SELCHANGED, &record);
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        auto* p_slots = dynamic_cast<TimeslotsPPage*>(&Active(sheet));
        ASSERT_NE(p_slots, nullptr);
        TypeAndLeave(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_LENGTH), "45");
        // The grid holds a column for each of the 100 days.
        EXPECT_EQ(p_slots->GetGrid()->GetNumDays(), 100u);
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    // The event stores all 100 days. The last, index 99, has 10 slots of 45 minutes, and the pane
    // shows a tab for each day.
    ASSERT_EQ(Doc().GetEventDef().GetDayDef().GetNumDays(), 100);
    EXPECT_EQ(Doc().GetEventDef().GetDayDef().GetDaySlots(99).GetNumSlots(), 10);
    EXPECT_EQ(Tabs().size(), 100u);
}

TEST_F(DefineEventWxTest, TheWorkingKindChangesOnlyWhenADayPageStores)
{
    // Opens the week-days event, so the wizard starts on that kind with the event's days ticked.
    Start((fsFolder / "week.eve").string());
    ASSERT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eWeekDays);
    const int n_weekDays = Doc().GetEventDef().GetWeekDays().GetNumDays();
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        EXPECT_TRUE(Ctrl<wxRadioButton>(Active(sheet), IDC_KIND_WEEK_DAYS).GetValue());
        // Going to the calendar page without a date stores nothing: the
        // week days come back as they were.
        FirstPage(sheet, "Weekly", IDC_KIND_CALENDAR);
        // The calendar page is reached without a date, so Next stays off and nothing is stored.
        EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT));
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        // The sheet's working definition keeps the week-days kind after the calendar page is left
        // without a date.
        EXPECT_EQ(sheet.GetWorkingDef().GetDaySel(), EventDefinition::eWeekDays);
        FirstPage(sheet, "Weekly", IDC_KIND_WEEK_DAYS);
        int n_ticked = 0;
        // Counts the seven boxes from IDC_WEEK_SUNDAY: as many are ticked as the event has days.
        for (int i = 0; i < 7; ++i)
            n_ticked += Ctrl<wxCheckBox>(Active(sheet), IDC_WEEK_SUNDAY + i).GetValue() ? 1 : 0;
        EXPECT_EQ(n_ticked, n_weekDays);

        // A date validated on the calendar page makes the kind calendar
        // dates: the week days page then starts empty.
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        FirstPage(sheet, "Weekly", IDC_KIND_CALENDAR);
        ZelMonthCalCtrl& calendar = Ctrl<ZelMonthCalCtrl>(Active(sheet), IDC_CAL_CALENDAR);
        ZelArrayWithFind<ZelOleDateTime> a_dates;
        a_dates.Add(ZelOleDateTime(2030, 3, 4));
        calendar.SetSelectedDates(a_dates);
        ZelMonthCalSelNotify record;
        record.Dates = a_dates;
        ZelSendNotify(&calendar, ZMCN_SELCHANGED, &record);
        // The kind becomes calendar dates as soon as the selection notification is handled, before
        // any Next.
        EXPECT_EQ(sheet.GetWorkingDef().GetDaySel(), EventDefinition::eCalendar);
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);
        FirstPage(sheet, "Weekly", IDC_KIND_WEEK_DAYS);
        // Once the kind is calendar dates, all seven boxes are empty and Next is off.
        for (int i = 0; i < 7; ++i)
            EXPECT_FALSE(Ctrl<wxCheckBox>(Active(sheet), IDC_WEEK_SUNDAY + i).GetValue());
        EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT));
        Press(sheet, wxID_CANCEL);
        b_driven = true;
    });
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    // Cancel after all of this leaves the stored kind and days as the file had them.
    EXPECT_EQ(Doc().GetEventDef().GetDaySel(), EventDefinition::eWeekDays);
    EXPECT_EQ(Doc().GetEventDef().GetWeekDays().GetNumDays(), n_weekDays);
}

// A command of the page's toolbar.
void Tool(wxWindow& page, int i_command)
{
    // A toolbar command, sent as a menu event whose id is the one WxId maps the command to, and
    // handled by the page.
    wxCommandEvent event(wxEVT_MENU, WxId(static_cast<unsigned>(i_command)));
    page.ProcessWindowEvent(event);
    Pump();
}

void EditorKey(ZelEditListCtrl& list, int i_key)
{
    // A key-down event for the list's in-place editor, handled by the editor's own handler. The
    // ASSERT returns from here when no editor is open.
    wxWindow* p_edit = list.GetEditor();
    ASSERT_NE(p_edit, nullptr);
    wxKeyEvent event(wxEVT_KEY_DOWN);
    event.m_keyCode = i_key;
    event.SetEventObject(p_edit);
    p_edit->GetEventHandler()->ProcessEvent(event);
    Pump();
}

// Names the row being edited.
void Name(ZelEditListCtrl& list, const char* p_name)
{
    // Sets the editor's text and presses Return to end the edit with it.
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
    ASSERT_NE(p_edit, nullptr);
    p_edit->SetValue(p_name);
    EditorKey(list, WXK_RETURN);
}

TEST_F(DefineEventWxTest, CustomDaysAddedNamedMovedAndRenamedKeepTheirTimeslots)
{
    Start((fsFolder / "venues.eve").string());
    bool b_driven = false;
    WhenOpen([&](DefineEventPSheet& sheet) {
        FirstPage(sheet, "Festival", IDC_KIND_CUSTOM);
        auto* p_page = dynamic_cast<CustomDaysPPage*>(&Active(sheet));
        ASSERT_NE(p_page, nullptr);
        ZelEditListCtrl& list = Ctrl<ZelEditListCtrl>(*p_page, IDC_CUSTOM_LIST);
        // A new custom-days event starts with no rows, so Next is off.
        EXPECT_EQ(list.GetItemCount(), 0);
        EXPECT_FALSE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT));
        // A character an event file cannot keep does not get typed.
        Tool(*p_page, ID_PAGE_NEW);
        auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
        ASSERT_NE(p_edit, nullptr);
        Boxes.Clear();
        // First "Fri" alone, then the same text with one more character the file cannot keep.
        // After the pump the box shows "Fri" again, and one message names the character with its
        // code point.
        p_edit->SetValue("Fri");
        p_edit->SetValue(wxString::FromUTF8("Fri\xe2\x98\x83"));
        // Given back and told once the box's own change is over.
        Pump();
        EXPECT_EQ(p_edit->GetValue(), "Fri");
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].sUtf8.find("\"\xe2\x98\x83\" (U+2603)"), std::string::npos);
        // Escape on the row still being edited removes it, so no row is left.
        if (list.IsEditing())
            EditorKey(list, WXK_ESCAPE);
        EXPECT_EQ(list.GetItemCount(), 0);
        for (const char* p_name : {"Fri", "Sat", "Sun"}) {
            Tool(*p_page, ID_PAGE_NEW);
            ASSERT_TRUE(list.IsEditing());
            Name(list, p_name);
        }
        ASSERT_EQ(list.GetItemCount(), 3);
        // The first column numbers the rows from 1, so the third row shows "3".
        EXPECT_EQ(list.GetItemText(2, 0), "3");
        EXPECT_TRUE(Enabled(sheet, ZelSizingPropSheet::ID_WIZNEXT));

        // A used name is refused and editing resumes; Escape then removes
        // the new row.
        Tool(*p_page, ID_PAGE_NEW);
        // A fourth row is opened and given a name already in use.
        Boxes.Clear();
        Name(list, "Sat");
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_TRUE(list.IsEditing());
        // The row being added is index 3, the fourth. Next refuses while its name is being edited.
        EXPECT_EQ(p_page->GetAddingRow(), 3);
        EXPECT_FALSE(p_page->OnWizardNext()) << "not while a name is edited";
        // Escape drops the refused row and leaves the three named ones.
        EditorKey(list, WXK_ESCAPE);
        EXPECT_EQ(list.GetItemCount(), 3);

        // Sat gets a layout of its own on the timeslots page.
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        auto* p_slots = dynamic_cast<TimeslotsPPage*>(&Active(sheet));
        ASSERT_NE(p_slots, nullptr);
        wxListBox& days = Ctrl<wxListBox>(*p_slots, IDC_TS_DAYS);
        // Clearing the selection first makes choosing row 1 a change. SetSelection sends no event,
        // so the list event is sent by hand.
        days.SetSelection(wxNOT_FOUND);
        days.SetSelection(1);
        wxCommandEvent pick(wxEVT_LISTBOX, IDC_TS_DAYS);
        pick.SetEventObject(&days);
        days.ProcessWindowEvent(pick);
        // Starting Sat at 13:00 gives it a layout of 8 slots, while the other days keep theirs.
        TypeAndLeave(Ctrl<wxTextCtrl>(*p_slots, IDC_TS_START), "13:00");
        EXPECT_EQ(p_slots->GetCore().GetLayout(1).GetNumSlots(), 8);
        // Back shows the custom page again, and the layouts typed on the timeslots page are kept.
        Press(sheet, ZelSizingPropSheet::ID_WIZBACK);

        // Move Sun above Sat, then rename the moved-down Sat; tick Sun's
        // consecutive flag.
        ASSERT_EQ(&Active(sheet), p_page);
        // Row 2, Sun, is made the only selected and focused row, so Move Up acts on it.
        list.UnselectAll();
        list.SelectItem(2);
        list.SetFocusItem(2);
        Tool(*p_page, ID_PAGE_MOVE_UP);
        // After Move Up, row 1 holds Sun and its number column shows 2: the numbers follow the new
        // order.
        EXPECT_EQ(list.GetItemText(1, 1), "Sun");
        EXPECT_EQ(list.GetItemText(1, 0), "2");
        // Row 2 is now the moved-down Sat, and column 1 holds its name.
        list.BeginEdit(2, 1);
        Name(list, "Saturday");
        // Ticking column 2 of row 1 sets the consecutive flag on the stored Sun below.
        list.SetCheckState(1, 2, 1);
        ShowAWhile();
        Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
        Press(sheet, ZelSizingPropSheet::ID_WIZFINISH);
        b_driven = true;
    });
    Run(EventDoc::ID_DEFINE_EVENT);
    ASSERT_TRUE(b_driven);
    const EventDefinition& def = Doc().GetEventDef();
    ASSERT_EQ(def.GetDaySel(), EventDefinition::eCustom);
    const CustomDays& days = def.GetCustomDays();
    ASSERT_EQ(days.GetNumDays(), 3);
    EXPECT_EQ(days.GetDay(1).sName, "Sun");
    EXPECT_TRUE(days.GetDay(1).bConsecutive);
    EXPECT_EQ(days.GetDay(2).sName, "Saturday");
    // Sat's 8 slots follow the day through both the move and the rename, while Sun keeps 16.
    EXPECT_EQ(days.GetDaySlots(2).GetNumSlots(), 8) << "the renamed day keeps its timeslots";
    EXPECT_EQ(days.GetDaySlots(1).GetNumSlots(), 16);
    // The tabs follow the new order and the new name.
    EXPECT_EQ(Tabs(), (std::vector<std::string>{"Fri", "Sun", "Saturday"}));
}

} // namespace
