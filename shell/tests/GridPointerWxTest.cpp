// The pointer and the keyboard in the timeslot grids of the running program,
// under a window manager, with real presses through the X server:
// - a right-click on a slot that is not selected selects it alone, and its
//   menu acts on it: in the timetable's day grid (Lock and Unlock) and in
//   Define event's grid (Delete), the saved file showing what changed; a
//   right-click on a slot of the selection keeps the selection;
// - a slot dragged out of Define event's grid, over the day list and back
//   over the time labels, lands where it is let go, as a drag that never
//   left does, with a layout for all venues and one for each venue;
// - after a command from the grid's menu the tip names what is under the
//   pointer, as the pointer brought there afresh finds it; a grid on a
//   page not shown shows no tip as its window opens under the pointer;
// - the menu key and Shift+F10 open the menu on the focus slot, and act on
//   it: a focus slot an arrow moved to, off the selection, becomes the
//   selection alone first, in the day grid (Lock, Unlock) and in Define
//   event's grid (Delete), the saved file showing what changed;
// - Ctrl+S with a group chosen in the day grid's open list saves the choice;
// - a held arrow key turns the day tabs with real key repeats, and only the
//   day left showing gets its grid;
// - a lock in a timeslot of no length shows in the day grid, and a
//   right-click and Unlock take it off, the file keeping the timeslot;
//   beside a timeslot of length that starts at its time every placement
//   is drawn, clicked alone and unlocked.
//
// What the pointer does inside a loop of the toolkit's own (a drag, a
// pop-up menu) is played by a script from a timer, each step once what
// the one before set going has happened. The pointer's points are the
// toolkit's, made the screen's pixels by the desktop's scale: the walks
// run as they are and again on a desktop scaled twice
// (shell_grid_pointer_scaled_tests).
//
// With ROTAVEX_SHOW_SECONDS set, the windows stay on screen that long at
// the steps named in ShowAWhile, for screenshots (ROTAVEX_SHOW_ONLY picks
// one).
#include "app/InstallSheets.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "model/Timetable.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/TimeslotsPage.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "testsupport/NoLengthSlots.h"
#include "shell/timetable/DayGrid.h"
#include "shell/timetable/TimetableView.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XInput.h"
#include "testsupport/ui/XTestDevice.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dialog.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/popupwin.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/weakref.h>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

// Each step waits this long at most for what it waits for.
constexpr int kWaitMs = 20000;

// Key symbols of the keys the tests press.
enum : unsigned long {
    XK_Control = 0xffe3,
    XK_Shift = 0xffe1,
    XK_Alt = 0xffe9,
    XK_Return = 0xff0d,
    XK_Escape = 0xff1b,
    XK_Left = 0xff51,
    XK_Right = 0xff53,
    XK_Up = 0xff52,
    XK_Down = 0xff54,
    XK_Menu = 0xff67,
    XK_F10 = 0xffc7,
};

// The pointer and the keys through the X server's test extension, from
// the toolkit's points (the screen's pixels are as many times larger as
// the desktop's scale says). Nothing here runs the event loop, so a step
// may be sent from inside a loop the toolkit runs (a drag, a menu).
xtest::XTestDevice& Device() { return xtest::Device(); }

wxPoint Middle(const wxWindow& window)
{
    const wxRect rc = window.GetScreenRect();
    return rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2);
}

// Steps played from a timer, each once its condition holds: inside a
// loop the toolkit runs (a drag, a pop-up menu) nothing else can play
// them. A step that waits past the deadline ends the script: its name is
// kept, the buttons are let go and Escape closes whatever menu is up, so
// that the loop it is stuck in ends.
class StepScript : public wxTimer {
public:
    StepScript& Then(const char* p_what, std::function<bool()> f_ready, std::function<void()> f_do)
    {
        vSteps.push_back({p_what, std::move(f_ready), std::move(f_do)});
        return *this;
    }
    // Plays the steps; false (with the step that did not come) when one
    // waited past the deadline.
    bool Play()
    {
        tStep = std::chrono::steady_clock::now();
        Start(10);
        const bool b_ended = WaitUntil([this] { return IsOver(); }, kWaitMs * static_cast<int>(vSteps.size() + 1));
        Stop();
        if (!b_ended && sStuck.empty())
            sStuck = "the script's end";
        return sStuck.empty();
    }
    const std::string& Stuck() const { return sStuck; }

    void Notify() override
    {
        if (IsOver())
            return;
        Step& step = vSteps[iNext];
        if (step.fReady && !step.fReady()) {
            if (std::chrono::steady_clock::now() - tStep > std::chrono::milliseconds(kWaitMs)) {
                sStuck = step.pWhat;
                Device().Button(1, false);
                Device().Tap(XK_Escape);
            }
            return;
        }
        ++iNext;
        tStep = std::chrono::steady_clock::now();
        if (step.fDo)
            step.fDo();
    }

private:
    struct Step {
        const char* pWhat;
        std::function<bool()> fReady;
        std::function<void()> fDo;
    };
    bool IsOver() const { return iNext >= vSteps.size() || !sStuck.empty(); }

    std::vector<Step> vSteps;
    std::size_t iNext = 0;
    std::chrono::steady_clock::time_point tStep;
    std::string sStuck;
};

// The pop-up menus a window opens, as the toolkit shows them: the items'
// states when one opened, and whether it is up.
class MenuWatch {
public:
    explicit MenuWatch(wxWindow& window) : pWindow(&window)
    {
        window.Bind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
        window.Bind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    }
    // The window may have gone with a command of its menu (the day grid
    // is made again after a lock).
    ~MenuWatch()
    {
        if (!pWindow)
            return;
        pWindow->Unbind(wxEVT_MENU_OPEN, &MenuWatch::OnOpen, this);
        pWindow->Unbind(wxEVT_MENU_CLOSE, &MenuWatch::OnClose, this);
    }
    MenuWatch(const MenuWatch&) = delete;
    MenuWatch& operator=(const MenuWatch&) = delete;
    bool IsUp() const { return pMenu != nullptr; }
    int Opened() const { return nOpened; }
    // Whether the item (by its command) was enabled when the menu opened;
    // absent items count as not.
    bool WasEnabled(UINT u_command) const
    {
        const auto it = mEnabled.find(WxIdOf(u_command));
        return it != mEnabled.end() && it->second;
    }
    // The menu's window on screen, once the toolkit has placed it; false
    // while it is not there.
    bool Placed(wxRect& rc) const
    {
        using wmstack::Find;
        auto p_toplevel = Find<void* (*)(void*)>("gtk_widget_get_toplevel");
        auto p_window = Find<void* (*)(void*)>("gtk_widget_get_window");
        auto p_viewable = Find<int (*)(void*)>("gdk_window_is_viewable");
        auto p_origin = Find<int (*)(void*, int*, int*)>("gdk_window_get_origin");
        auto p_width = Find<int (*)(void*)>("gdk_window_get_width");
        auto p_height = Find<int (*)(void*)>("gdk_window_get_height");
        if (pMenu == nullptr || !p_toplevel || !p_window || !p_viewable || !p_origin || !p_width || !p_height)
            return false;
        void* p_gdk = p_window(p_toplevel(pMenu->m_menu));
        if (p_gdk == nullptr || !p_viewable(p_gdk))
            return false;
        p_origin(p_gdk, &rc.x, &rc.y);
        rc.width = p_width(p_gdk);
        rc.height = p_height(p_gdk);
        return rc.width > 1 && rc.height > 1;
    }

private:
    static int WxIdOf(UINT u_command) { return WxId(u_command); }
    void OnOpen(wxMenuEvent& event)
    {
        event.Skip();
        if (event.GetMenu() == nullptr || event.GetMenu()->GetParent() != nullptr)
            return;
        pMenu = event.GetMenu();
        ++nOpened;
        mEnabled.clear();
        for (const wxMenuItem* p_item : pMenu->GetMenuItems())
            mEnabled[p_item->GetId()] = p_item->IsEnabled();
    }
    void OnClose(wxMenuEvent& event)
    {
        event.Skip();
        if (event.GetMenu() == pMenu)
            pMenu = nullptr;
    }

    wxWeakRef<wxWindow> pWindow;
    wxMenu* pMenu = nullptr;
    int nOpened = 0;
    std::map<int, bool> mEnabled;
};

// The event file as the program saved it.
std::unique_ptr<EventDoc> ReadSaved(const fs::path& fs_file)
{
    std::ifstream in(fs_file, std::ios::binary);
    auto p_doc = std::make_unique<EventDoc>();
    p_doc->ReadEventFile(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
    return p_doc;
}

// "venue hh:mm+minutes group [locked]" for every timeslot of the
// timetable's day, in venue and slot order.
std::vector<std::string> Placements(const EventDoc& doc, int i_day)
{
    std::vector<std::string> v;
    const Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr || i_day >= p_timetable->GetNumDays())
        return v;
    const Day& day = p_timetable->GetDay(i_day);
    for (int i_venue = 0; i_venue < day.GetNumVenues(); ++i_venue)
        for (int i = 0; i < day.GetVenueSlots(i_venue).GetSize(); ++i) {
            const Timeslot& slot = day.GetVenueSlots(i_venue)[i];
            const int i_group = doc.GetGroups().FindByKey(slot.GetGroup());
            v.push_back(doc.GetVenues()[i_venue].GetName() + " " + slot.GetTimeText(TRUE, FALSE) + "+"
                        + std::to_string(slot.GetSpan().GetTotalMinutes()) + " "
                        + (i_group >= 0 ? doc.GetGroups()[i_group].GetName() : std::string("-"))
                        + (slot.IsLocked() ? " locked" : ""));
        }
    return v;
}

// "hh:mm-hh:mm" (with " @venue" for a venue's own) of each timeslot of
// the day's layout.
std::vector<std::string> Layout(const EventDoc& doc, int i_day)
{
    std::vector<std::string> v;
    const ZelRelTimeslotArray& a_slots = doc.GetEventDef().GetDayDef().GetDaySlots(i_day).GetSlots();
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        const ZelRelTimeslot& slot = a_slots[i];
        const auto hhmm = [](const ZelOleDateTimeSpan& dts) {
            char sz[32];
            std::snprintf(sz, sizeof sz, "%02d:%02d", static_cast<int>(dts.GetTotalMinutes() / 60),
                          static_cast<int>(dts.GetTotalMinutes() % 60));
            return std::string(sz);
        };
        std::string s = hhmm(slot.GetStart()) + "-" + hhmm(slot.GetStart() + slot.GetLength());
        const int i_venue = slot.GetSetKey() >= 0 ? doc.GetVenues().FindByKey(slot.GetSetKey()) : -1;
        if (i_venue >= 0)
            s += " @" + doc.GetVenues()[i_venue].GetName();
        v.push_back(s);
    }
    return v;
}

// The grid's slot (day, set, index) on screen, as the toolkit's points.
wxRect SlotScreenRect(ZelTimeslotCtrl& ctrl, int i_day, int i_set, int i_slot)
{
    CRect rc;
    ctrl.GetGrid().GetSlotRect(static_cast<UINT>(i_day), static_cast<UINT>(i_set), static_cast<UINT>(i_slot), rc);
    return {ctrl.ClientToScreen(wxPoint(rc.left, rc.top)), wxSize(rc.Width(), rc.Height())};
}

wxPoint SlotMiddle(ZelTimeslotCtrl& ctrl, int i_day, int i_set, int i_slot)
{
    const wxRect rc = SlotScreenRect(ctrl, i_day, i_set, i_slot);
    return rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2);
}

// The index of the slot of the day grid's set that holds the group.
int SlotOf(DayGridCore& core, int i_set, const std::string& s_group)
{
    const ZelTimeslotList& list = core.GetTimeslotList(0, i_set);
    for (int i = 0; i < list.GetCount(); ++i) {
        DayGridCore::SlotPos pos;
        if (!core.FindSlot(list[i].GetItemData(), pos))
            continue;
        const Timeslot& slot = core.GetTimetable()->GetDay(pos.iDay).GetVenueSlots(pos.iVenue)[pos.iSlot];
        const int i_group = core.GetDocument()->GetGroups().FindByKey(slot.GetGroup());
        if (i_group >= 0 && core.GetDocument()->GetGroups()[i_group].GetName() == s_group)
            return i;
    }
    return -1;
}

std::vector<int> SelectedSlots(const ZelTimeslotGrid& grid, int i_day, int i_set)
{
    std::vector<int> v;
    const ZelTimeslotList& list = grid.GetTimeslotList(i_day, i_set);
    for (int i = 0; i < list.GetCount(); ++i)
        if (list[i].IsSelected())
            v.push_back(i);
    return v;
}

class GridPointerWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasWindowManager())
            GTEST_SKIP() << "the toolkit hands the focus on a click only under a window manager";
        ASSERT_TRUE(Device().IsAvailable()) << "the X test extension answers";
        fsSource = MakeTestFolder("rvx-gridpointer-event");
    }
    void TearDown() override
    {
        Program.ShutDown();
        fs::remove_all(fsSource);
    }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    CRotavexView* View() { return dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1)); }
    DayGrid& Grid() { return *View()->GetDayGrid(); }
    fs::path SavedPath() { return fs::path(Doc().GetPathName()); }

    // Saves the event made and starts the program on it, its window the
    // one the keys go to.
    void Start(testevent::EventBuilder& event)
    {
        const fs::path fs_file = fsSource / "Pointer.eve";
        ASSERT_TRUE(event.Doc().OnSaveDocument(fs_file.string()));
        ASSERT_TRUE(Program.Start("rvx-gridpointer", fs_file, 1100, 760));
        Frame().Move(20, 20);
        ASSERT_NO_FATAL_FAILURE(xinput::MakeActive(Frame(), kWaitMs));
        ASSERT_NE(View(), nullptr);
        // The grid laid out in its page at the window's size before the
        // pointer looks for slots on it.
        ASSERT_TRUE(WaitUntil(
            [this] {
                return View()->GetDayGrid() != nullptr && Grid().IsShownOnScreen()
                       && Grid().GetSize() == Grid().GetParent()->GetClientSize();
            },
            kWaitMs))
            << "the day grid is on screen";
    }
    // Ctrl+S, and the event read back from the file once it was written.
    std::unique_ptr<EventDoc> SaveByKeys()
    {
        // The keys go to the program's window once it is the active one
        // again (after a dialog).
        EXPECT_TRUE(WaitUntil([this] { return Frame().IsActive(); }, kWaitMs)) << "the program's window is active";
        const fs::path fs_file = SavedPath();
        const auto t_before = fs::last_write_time(fs_file);
        Device().Tap('s', XK_Control);
        EXPECT_TRUE(WaitUntil(
            [&] {
                std::error_code ec;
                return fs::last_write_time(fs_file, ec) != t_before && !Doc().IsModified();
            },
            kWaitMs))
            << "Ctrl+S saves the event";
        return ReadSaved(fs_file);
    }

    fs::path fsSource;
    SampleProgram Program;
    ScriptedMessageBox Boxes;
};

// ------------------------------------------------- right-clicks, day grid

// A day with a locked and an unlocked placement, and a free slot.
void LocksEvent(testevent::EventBuilder& event)
{
    event.Name("Camp").Days({"Sat"}).TwentyFourHour().Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Venue("Hall").Group("Orchestra").Group("Free practice");
    event.Timetable().Place(0, "Hall", "09:00", "Orchestra", true).Place(0, "Hall", "10:00", "Free practice", false);
}

TEST_F(GridPointerWxTest, ARightClickInTheDayGridActsOnTheSlotClicked)
{
    struct Case {
        const char* pName;
        std::vector<std::string> vClicked; // clicked first, the rest with Ctrl
        std::string sRightClicked;
        bool bLock;   // Lock, else Unlock
        bool bLockOn; // the menu's states
        bool bUnlockOn;
        std::vector<std::string> vSaved;
    } const a_cases[] = {
        {"the locked one selected, the unlocked one right-clicked",
         {"Orchestra"},
         "Free practice",
         true,
         true,
         false,
         {"Hall 09:00+60 Orchestra locked", "Hall 10:00+60 Free practice locked", "Hall 11:00+60 -"}},
        {"the unlocked one selected, the locked one right-clicked",
         {"Free practice"},
         "Orchestra",
         false,
         false,
         true,
         {"Hall 09:00+60 Orchestra", "Hall 10:00+60 Free practice", "Hall 11:00+60 -"}},
        {"both selected, one of them right-clicked",
         {"Free practice", "Orchestra"},
         "Orchestra",
         true,
         true,
         true,
         {"Hall 09:00+60 Orchestra locked", "Hall 10:00+60 Free practice locked", "Hall 11:00+60 -"}},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pName);
        testevent::EventBuilder event;
        LocksEvent(event);
        ASSERT_NO_FATAL_FAILURE(Start(event));
        DayGrid& grid = Grid();
        DayGridCore& core = grid.GetCore();
        for (std::size_t u = 0; u < c.vClicked.size(); ++u) {
            const int i_slot = SlotOf(core, 0, c.vClicked[u]);
            ASSERT_GE(i_slot, 0);
            Device().MoveTo(SlotMiddle(grid, 0, 0, i_slot));
            Device().Click(1, u > 0 ? static_cast<unsigned long>(XK_Control) : 0ul);
            ASSERT_TRUE(WaitUntil([&] { return core.GetTimeslotList(0, 0)[i_slot].IsSelected(); }, kWaitMs))
                << c.vClicked[u] << " is selected by the click";
        }
        const int i_right = SlotOf(core, 0, c.sRightClicked);
        MenuWatch menu(grid);
        StepScript script;
        script.Then("the pointer on the slot", nullptr, [&] { Device().MoveTo(SlotMiddle(grid, 0, 0, i_right)); })
            .Then("the right-click", nullptr, [] { Device().Click(3); })
            .Then("the menu opening", [&] { return menu.IsUp(); },
                  [&] { Device().Tap(c.bLock ? 'l' : 'u'); })
            .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
        const bool b_played = script.Play();
        EXPECT_TRUE(b_played) << "stuck at " << script.Stuck();
        EXPECT_EQ(menu.WasEnabled(DayGridCore::ID_LOCK), c.bLockOn) << "Lock";
        EXPECT_EQ(menu.WasEnabled(DayGridCore::ID_UNLOCK), c.bUnlockOn) << "Unlock";
        ShowAWhile("day grid menu");
        const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
        EXPECT_EQ(Placements(*p_saved, 0), c.vSaved);
        Program.ShutDown();
    }
}

// ------------------------------------------------ Define event's grid

// Runs Event > Define event... with the steps once its timeslots page
// shows the advanced grid (with a layout for each venue when asked),
// walked with the keys of the wizard's buttons and check boxes (Alt+N
// Next, Alt+A Advanced, Alt+V each venue, Alt+I Finish).
void WithTimeslotsGrid(bool b_each_venue, const std::function<void(TimeslotsPPage&, ZelTimeslotCtrl&)>& f_steps)
{
    bool b_walked = false;
    const auto f_press = [](unsigned long u_key, const std::function<bool()>& f_done, const char* p_what) {
        Device().Tap(u_key, XK_Alt);
        ASSERT_TRUE(WaitUntil(f_done, kWaitMs)) << p_what;
    };
    const auto f_walk = [&](DefineEventPSheet& sheet) {
        ASSERT_NO_FATAL_FAILURE(xinput::MakeActive(sheet, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(f_press('n', [&] { return sheet.GetActivePage() != sheet.GetPage(0); }, "Next"));
        ASSERT_NO_FATAL_FAILURE(f_press(
            'n', [&] { return dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage()) != nullptr; }, "Next again"));
        auto& page = dynamic_cast<TimeslotsPPage&>(*sheet.GetActivePage());
        ZelTimeslotCtrl& grid = *page.GetGrid();
        // A layout that is not one run of equal timeslots shows in the
        // advanced grid from the start.
        auto* p_advanced = dynamic_cast<wxCheckBox*>(page.FindWindow(IDC_TS_ADVANCED));
        ASSERT_NE(p_advanced, nullptr);
        if (p_advanced->Get3StateValue() != wxCHK_CHECKED) {
            ASSERT_NO_FATAL_FAILURE(f_press(
                'a', [&] { return p_advanced->Get3StateValue() == wxCHK_CHECKED && !grid.IsReadOnly(); },
                "Advanced"));
        }
        auto* p_each = dynamic_cast<wxCheckBox*>(page.FindWindow(IDC_TS_EACH_VENUE));
        ASSERT_NE(p_each, nullptr);
        if (b_each_venue != (p_each->Get3StateValue() == wxCHK_CHECKED)) {
            ASSERT_NO_FATAL_FAILURE(f_press(
                'v', [&] { return (p_each->Get3StateValue() == wxCHK_CHECKED) == b_each_venue; },
                "Timeslots for each venue"));
        }
        ASSERT_FALSE(grid.IsReadOnly()) << "the advanced grid edits";
        ASSERT_EQ(grid.GetMaxSets() > 1, b_each_venue) << "a column for each venue";
        ASSERT_TRUE(WaitUntil([&] { return grid.IsShownOnScreen(); }, kWaitMs));
        Pump();
        f_steps(page, grid);
        ASSERT_NO_FATAL_FAILURE(xinput::MakeActive(sheet, kWaitMs));
        ASSERT_NO_FATAL_FAILURE(f_press('i', [&] { return !sheet.IsModal(); }, "Finish"));
        b_walked = true;
    };
    std::function<void(int)> f_when_open = [&](int n_tries) {
        wxTheApp->CallAfter([&, n_tries] {
            for (wxWindow* p_window : wxTopLevelWindows)
                if (auto* p_sheet = dynamic_cast<DefineEventPSheet*>(p_window); p_sheet != nullptr && p_sheet->IsModal()) {
                    f_walk(*p_sheet);
                    if (p_sheet->IsModal())
                        p_sheet->EndModal(wxID_CANCEL);
                    return;
                }
            if (n_tries > 0)
                f_when_open(n_tries - 1);
        });
    };
    f_when_open(500);
    TheApp()->GetMainFrame()->RunCommand(EventDoc::ID_DEFINE_EVENT);
    Pump();
    EXPECT_TRUE(b_walked) << "Define event was walked to its end";
}

// Two days of two timeslots each, far enough apart that the grid scrolls
// between them in the wizard's size.
void FarApartEvent(testevent::EventBuilder& event)
{
    event.Name("Weekend").Days({"Sat", "Sun"}).TwentyFourHour().Slots(-1, {"09:00-10:00", "16:00-17:00"});
    event.Venue("Hall").Group("Choir").Timetable();
}

// Define event's grid: the 9:00 slot clicked, the grid scrolled by the
// wheel to the 16:00 slot, which is right-clicked; Delete in its menu
// deletes the 16:00 slot, and the 9:00 one stays.
TEST_F(GridPointerWxTest, ARightClickInDefineEventsGridActsOnTheSlotClicked)
{
    InstallSheets();
    testevent::EventBuilder event;
    FarApartEvent(event);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    WithTimeslotsGrid(false, [&](TimeslotsPPage&, ZelTimeslotCtrl& grid) {
        ZelTimeslotGrid& core = grid.GetGrid();
        ASSERT_EQ(core.GetTimeslotList(0, 0).GetCount(), 2);
        core.OnVScroll(SB_TOP, 0);
        Pump();
        Device().MoveTo(SlotMiddle(grid, 0, 0, 0));
        Device().Click(1);
        ASSERT_TRUE(WaitUntil([&] { return SelectedSlots(core, 0, 0) == std::vector<int>{0}; }, kWaitMs))
            << "the click selects the 9:00 slot";
        // The wheel down until the 16:00 slot shows whole.
        CRect rc_display;
        core.GetDisplayRect(rc_display);
        Device().MoveTo(grid.ClientToScreen(wxPoint(rc_display.CenterPoint().x, rc_display.CenterPoint().y)));
        const auto f_in_view = [&] {
            CRect rc;
            core.GetSlotRect(0, 0, 1, rc);
            return rc.top >= rc_display.top && rc.bottom <= rc_display.bottom;
        };
        for (int n = 0; n < 50 && !f_in_view(); ++n) {
            const int i_pos = grid.GetScrollInfoOf(wxVERTICAL).nPos;
            Device().Click(5);
            ASSERT_TRUE(WaitUntil([&] { return grid.GetScrollInfoOf(wxVERTICAL).nPos != i_pos; }, kWaitMs))
                << "the wheel scrolls the grid";
        }
        ASSERT_TRUE(f_in_view()) << "the 16:00 slot is in view";
        CRect rc_first;
        core.GetSlotRect(0, 0, 0, rc_first);
        EXPECT_LT(rc_first.bottom, rc_display.top) << "the 9:00 slot is out of view";

        MenuWatch menu(grid);
        StepScript script;
        script.Then("the pointer on the 16:00 slot", nullptr, [&] { Device().MoveTo(SlotMiddle(grid, 0, 0, 1)); })
            .Then("the right-click", nullptr, [] { Device().Click(3); })
            .Then("the menu opening", [&] { return menu.IsUp(); }, [] { Device().Tap('d'); })
            .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
        EXPECT_TRUE(script.Play()) << "stuck at " << script.Stuck();
        EXPECT_TRUE(menu.WasEnabled(ZelTimeslotGrid::ID_EDIT_CLEAR));
        ASSERT_EQ(core.GetTimeslotList(0, 0).GetCount(), 1) << "Delete deleted one slot";
        EXPECT_EQ(core.GetTimeslotList(0, 0)[0].GetStart().FormatHHMM(), "09:00");
        ShowAWhile("wizard menu");
    });
    const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
    EXPECT_EQ(Layout(*p_saved, 0), std::vector<std::string>{"09:00-10:00"});
    EXPECT_EQ(Layout(*p_saved, 1), (std::vector<std::string>{"09:00-10:00", "16:00-17:00"}));
}

// ------------------------------------------------- a drag out and back

// Two days of a half-hour at 9:00 and another at 10:30, in two venues.
void DragEvent(testevent::EventBuilder& event)
{
    event.Name("Drag").Days({"Sat", "Sun"}).TwentyFourHour().Slots(-1, {"09:00-09:30", "10:30-11:00"});
    event.Venue("Hall").Venue("Annex").Group("Choir").Timetable();
}

// The slot dragged, and where it landed as "day set hh:mm".
struct Landing {
    std::vector<std::string> vSlots;
    bool operator==(const Landing&) const = default;
};

Landing Slots(const ZelTimeslotGrid& grid)
{
    Landing landing;
    for (int d = 0; d < static_cast<int>(grid.GetNumDays()); ++d)
        for (int s = 0; s < grid.GetNumSets(d); ++s)
            for (int i = 0; i < grid.GetTimeslotList(d, s).GetCount(); ++i)
                landing.vSlots.push_back(std::to_string(d) + " " + std::to_string(s) + " "
                                         + grid.GetTimeslotList(d, s)[i].GetStart().FormatHHMM());
    return landing;
}

void PrintTo(const Landing& landing, std::ostream* p_os)
{
    for (const std::string& s : landing.vSlots)
        *p_os << "[" << s << "] ";
}

// Drags the 9:00 slot of the first day's last set with the real pointer
// to the point of the second day's same set where 10:00 is, straight or
// out over the day list and back in over the time labels; the grid's
// slots after the drop.
Landing DragTheFirstSlot(TimeslotsPPage& page, ZelTimeslotCtrl& grid, bool b_out_and_back, std::string& s_stuck)
{
    ZelTimeslotGrid& core = grid.GetGrid();
    const int i_set = core.GetNumSets(0) - 1;
    const wxPoint pt_press = SlotMiddle(grid, 0, i_set, 0);
    CRect rc_column;
    core.SetToRect(1u, static_cast<UINT>(i_set), rc_column);
    CPoint pt_ten;
    core.TimeToPoint(core.GetDayStart(1) + ZelOleDateTimeSpan(0, 22, 0, 0), pt_ten);
    const CPoint pt_target_client(rc_column.CenterPoint().x, pt_ten.y);
    const wxPoint pt_target = grid.ClientToScreen(wxPoint(pt_target_client.x, pt_target_client.y));
    const wxPoint pt_labels = grid.ClientToScreen(wxPoint(core.GetTimeLabelRect().CenterPoint().x, pt_ten.y));
    wxWindow* p_days = page.FindWindow(IDC_TS_DAYS);
    // The outline of the dragged slot holds the point where the pointer is.
    const auto f_outline_at = [&core](const CPoint& pt) {
        const ZelTimeslotGrid::DayArray& days = core.GetDragDays();
        for (int d = 0; d < days.GetSize(); ++d)
            for (int s = 0; s < days[d].GetSize(); ++s)
                for (int i = 0; i < days[d][s].GetCount(); ++i) {
                    CRect rc;
                    core.GetSlotRect(static_cast<UINT>(d), static_cast<UINT>(s), static_cast<UINT>(i), rc, FALSE, &days);
                    if (rc.PtInRect(pt))
                        return core.IsDragPreviewShown() != 0;
                }
        return false;
    };
    StepScript script;
    script.Then("the pointer on the slot", nullptr, [&] { Device().MoveTo(pt_press); })
        .Then("the press", nullptr, [] { Device().Button(1, true); })
        .Then("the slot taken", [&] { return core.GetTimeslotList(0, i_set)[0].IsSelected(); },
              [&] { Device().MoveTo(pt_press + wxPoint(6, 6)); })
        .Then("the drag beginning", [] { return ZelTimeslotCtrl::GetActiveDragText() != nullptr; },
              [&] { Device().MoveTo(pt_press + wxPoint(10, 12)); })
        .Then("the outline showing", [&] { return core.IsDragPreviewShown() != 0; },
              [&] { Device().MoveTo(b_out_and_back ? Middle(*p_days) : pt_target); });
    if (b_out_and_back)
        script
            .Then("the drag leaving the grid", [&] { return core.IsDragPreviewShown() == 0; },
                  [&] { Device().MoveTo(Middle(*p_days) + wxPoint(3, 5)); })
            .Then("the pointer over the day list", nullptr, [&] { Device().MoveTo(pt_labels); })
            .Then("the outline back", [&] { return core.IsDragPreviewShown() != 0; },
                  [&] { Device().MoveTo(pt_target); });
    script
        .Then("the outline at the pointer", [&] { return f_outline_at(pt_target_client); },
              [] { Device().Button(1, false); })
        .Then("the drop", [] { return ZelTimeslotCtrl::GetActiveDragText() == nullptr; }, nullptr);
    if (!script.Play())
        s_stuck = script.Stuck();
    Pump();
    return Slots(core);
}

TEST_F(GridPointerWxTest, ADragOutOfDefineEventsGridAndBackLandsWhereItIsLetGo)
{
    InstallSheets();
    for (const bool b_each_venue : {false, true}) {
        SCOPED_TRACE(b_each_venue ? "timeslots for each venue" : "one layout for all venues");
        testevent::EventBuilder event;
        DragEvent(event);
        ASSERT_NO_FATAL_FAILURE(Start(event));
        Landing moved;
        WithTimeslotsGrid(b_each_venue, [&](TimeslotsPPage& page, ZelTimeslotCtrl& grid) {
            ZelTimeslotGrid& core = grid.GetGrid();
            const Landing before = Slots(core);
            // Where a drag that stays in the grid lands the slot, and that
            // drag undone with Ctrl+Z.
            std::string s_stuck;
            const Landing stayed = DragTheFirstSlot(page, grid, false, s_stuck);
            ASSERT_EQ(s_stuck, "") << "the drag that stays in the grid";
            ASSERT_NE(stayed, before) << "the drag that stays moves the slot";
            Device().Tap('z', XK_Control);
            ASSERT_TRUE(WaitUntil([&] { return Slots(core) == before; }, kWaitMs)) << "Ctrl+Z puts it back";
            // The slot comes back selected: a Ctrl+click takes it out of
            // the selection, so that the next press is seen to take it.
            // It is made away from the slot's middle, where the drag's
            // press comes next: two quick presses at one point are a
            // double-click.
            const int i_set = core.GetNumSets(0) - 1;
            const wxRect rc_slot = SlotScreenRect(grid, 0, i_set, 0);
            Device().MoveTo(rc_slot.GetPosition() + wxPoint(rc_slot.width / 4, rc_slot.height / 4));
            Device().Click(1, XK_Control);
            ASSERT_TRUE(WaitUntil([&] { return core.CountSelected() == 0; }, kWaitMs)) << "Ctrl+click unselects";

            moved = DragTheFirstSlot(page, grid, true, s_stuck);
            EXPECT_EQ(s_stuck, "") << "the drag out and back";
            EXPECT_EQ(moved, stayed) << "out and back, the slot lands where the drag that stayed put it";
            ShowAWhile("dragged back");
        });
        // The file holds the slot where it landed.
        const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
        Landing saved;
        for (int d = 0; d < 2; ++d) {
            const ZelRelTimeslotArray& a_slots = p_saved->GetEventDef().GetDayDef().GetDaySlots(d).GetSlots();
            for (int i = 0; i < a_slots.GetSize(); ++i) {
                const int i_venue = a_slots[i].GetSetKey() >= 0 ? p_saved->GetVenues().FindByKey(a_slots[i].GetSetKey()) : 0;
                char sz[32];
                std::snprintf(sz, sizeof sz, "%d %d %02d:%02d", d, b_each_venue ? i_venue : 0,
                              static_cast<int>(a_slots[i].GetStart().GetTotalMinutes() / 60),
                              static_cast<int>(a_slots[i].GetStart().GetTotalMinutes() % 60));
                saved.vSlots.push_back(sz);
            }
        }
        std::sort(saved.vSlots.begin(), saved.vSlots.end());
        std::sort(moved.vSlots.begin(), moved.vSlots.end());
        EXPECT_EQ(saved, moved) << "the saved layouts";
        Program.ShutDown();
    }
}

// ------------------------------------------- the tip, the keyboard's menu

// A day of twelve hourly timeslots in four rooms, each room's sessions
// placed at their own hours: the day grid scrolls in the main window, and
// the pointer finds a different cell once the view changes.
void CoursesEvent(testevent::EventBuilder& event)
{
    event.Name("Courses").Days({"Mon"}).TwentyFourHour();
    event.Slots(-1, {"08:00-09:00", "09:00-10:00", "10:00-11:00", "11:00-12:00", "12:00-13:00", "13:00-14:00",
                     "14:00-15:00", "15:00-16:00", "16:00-17:00", "17:00-18:00", "18:00-19:00", "19:00-20:00"});
    for (const char* p_room : {"Room 1", "Room 2", "Room 3", "Room 4"})
        event.Venue(p_room);
    for (const char* p_group : {"Course A", "Course B", "Course C", "Course D", "Course E", "Course F"})
        event.Group(p_group);
    event.Timetable()
        .Place(0, "Room 1", "09:00", "Course A")
        .Place(0, "Room 1", "13:00", "Course B")
        .Place(0, "Room 2", "10:00", "Course C")
        .Place(0, "Room 3", "15:00", "Course D")
        .Place(0, "Room 4", "08:00", "Course E")
        .Place(0, "Room 4", "19:00", "Course F");
}

// The text of the position tip the grid shows, empty while none shows.
wxString ShownTip(wxWindow& grid)
{
    for (wxWindow* p_child : grid.GetChildren()) {
        if (dynamic_cast<wxPopupWindow*>(p_child) == nullptr || !p_child->IsShown())
            continue;
        for (wxWindow* p_text : p_child->GetChildren())
            if (auto* p_label = dynamic_cast<wxStaticText*>(p_text))
                return p_label->GetLabel();
    }
    return {};
}

// The tip once one shows (the grid shows it after the pointer has rested a
// moment), empty when none came.
wxString AwaitTip(wxWindow& grid)
{
    WaitUntil([&] { return !ShownTip(grid).empty(); }, kWaitMs);
    return ShownTip(grid);
}

// The pointer rests on a cell until its tip shows; the menu is opened
// there with a right-click and Zoom in chosen by its key. The view changes
// under the pointer, which stays: the tip that shows names the cell now
// under the pointer, as the pointer brought there afresh finds it.
TEST_F(GridPointerWxTest, TheTipAfterACommandOfTheMenuNamesWhatIsUnderThePointer)
{
    testevent::EventBuilder event;
    CoursesEvent(event);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    DayGrid& grid = Grid();
    DayGridCore& core = grid.GetCore();
    core.OnVScroll(SB_TOP, 0);
    Pump();
    const int i_slot = SlotOf(core, 1, "Course C");
    ASSERT_GE(i_slot, 0);
    const wxPoint pt_screen = SlotMiddle(grid, 0, 1, i_slot);
    Device().MoveTo(pt_screen);
    const wxString s_before = AwaitTip(grid);
    ASSERT_FALSE(s_before.empty()) << "the cell's tip shows";

    MenuWatch menu(grid);
    StepScript script;
    // A click as a hand gives it: a button let go long after the menu came
    // up closes the menu (the toolkit takes it for a press dragged through
    // the menu), which a slow machine must not turn the click into.
    script.Then("the right-click", nullptr, [] { Device().Click(3); })
        .Then("the menu opening", [&] { return menu.IsUp(); }, [] { Device().Tap('i'); })
        .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
    ASSERT_TRUE(script.Play()) << "stuck at " << script.Stuck();
    ASSERT_TRUE(menu.WasEnabled(ZelTimeslotGrid::ID_TSLOT_ZOOMIN));
    const wxString s_after = ShownTip(grid);
    ShowAWhile("tip");

    // The pointer leaves the grid and comes back to the same point (moved
    // as the toolkit's simulator moves it, which lets the toolkit take
    // each move: a move of the test extension's alone may wait for the
    // next event to be seen after a menu).
    wxUIActionSimulator sim;
    sim.MouseMove(grid.ClientToScreen(wxPoint(-30, -30)));
    ASSERT_TRUE(WaitUntil([&] { return ShownTip(grid).empty(); }, kWaitMs)) << "the tip goes with the pointer";
    sim.MouseMove(pt_screen);
    const wxString s_fresh = AwaitTip(grid);
    ASSERT_FALSE(s_fresh.empty());
    ASSERT_NE(s_fresh, s_before) << "another cell lies under the pointer after the zoom";
    EXPECT_TRUE(s_after.empty() || s_after == s_fresh)
        << "the tip after the command: " << s_after.utf8_string() << "; under the pointer: " << s_fresh.utf8_string();
}

// The timeslot grids of a window that lie on pages not shown (a sheet's
// other page, a wizard's later step), each with its place on screen.
void GridsNotShown(wxWindow& window, std::vector<ZelTimeslotCtrl*>& v_grids)
{
    for (wxWindow* p_child : window.GetChildren()) {
        if (auto* p_grid = dynamic_cast<ZelTimeslotCtrl*>(p_child); p_grid != nullptr && !p_grid->IsShownOnScreen())
            v_grids.push_back(p_grid);
        GridsNotShown(*p_child, v_grids);
    }
}

// A window with a timeslot grid on a page not shown opens under the
// resting pointer, over the bounds that grid has there: the grid, which
// no one can see, shows no tip over the page shown (it showed one, naming
// a time of its own, as the window became active): Define event's later
// step, and the scheduling rules' other page.
TEST_F(GridPointerWxTest, AGridOnAPageNotShownShowsNoTipAsItsWindowOpens)
{
    InstallSheets();
    testevent::EventBuilder event;
    LocksEvent(event);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    const struct Case {
        const char* pWhat;
        UINT uCommand;
    } a_cases[] = {
        {"Define event", EventDoc::ID_DEFINE_EVENT},
        {"Scheduling rules", EventDoc::ID_SCHEDULING_RULES},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        // Opened once with the pointer away from it: where its hidden grid
        // lies, once the window manager has placed the window, as it is
        // when the pointer is looked for there below (before that, a
        // loaded machine may still show the window where the program put
        // it).
        Device().MoveTo(Frame().GetScreenRect().GetBottomRight() + wxPoint(10, 10));
        wxRect rc_grid;
        WhenShownPainted<wxDialog>([&](wxDialog& dlg) {
            ASSERT_TRUE(WaitUntil([&] { return dlg.IsActive(); }, kWaitMs)) << "the window takes the keyboard";
            Pump();
            std::vector<ZelTimeslotCtrl*> v_grids;
            GridsNotShown(dlg, v_grids);
            if (!v_grids.empty())
                rc_grid = v_grids.front()->GetScreenRect();
        });
        ASSERT_TRUE(Frame().RunCommand(c.uCommand));
        Pump();
        ASSERT_FALSE(rc_grid.IsEmpty()) << "the window has a grid on a page not shown";
        ASSERT_TRUE(WaitUntil([this] { return Frame().IsActive(); }, kWaitMs)) << "the program's window is back";

        // Opened again with the pointer resting where that grid lies.
        const wxPoint pt_rest = rc_grid.GetPosition() + wxPoint(rc_grid.width / 2, rc_grid.height / 2);
        Device().MoveTo(pt_rest);
        bool b_looked = false;
        WhenShownPainted<wxDialog>([&](wxDialog& dlg) {
            ASSERT_TRUE(WaitUntil([&] { return dlg.IsActive(); }, kWaitMs)) << "the window takes the keyboard";
            Pump();
            std::vector<ZelTimeslotCtrl*> v_grids;
            GridsNotShown(dlg, v_grids);
            ASSERT_FALSE(v_grids.empty());
            for (ZelTimeslotCtrl* p_grid : v_grids) {
                if (!p_grid->GetScreenRect().Contains(pt_rest))
                    continue;
                b_looked = true;
                EXPECT_EQ(ShownTip(*p_grid), wxString()) << "a grid not shown shows a tip";
            }
            ShowAWhile("hidden grid");
        });
        ASSERT_TRUE(Frame().RunCommand(c.uCommand));
        Pump();
        EXPECT_TRUE(b_looked) << "the pointer rested on the bounds of a grid not shown";
        ASSERT_TRUE(WaitUntil([this] { return Frame().IsActive(); }, kWaitMs)) << "the program's window is back";
    }
}

// The menu asked for by the keyboard (the menu key, Shift+F10) opens on the
// focus slot, brought into view when the wheel had scrolled it away.
TEST_F(GridPointerWxTest, TheKeyboardsMenuOpensOnTheFocusSlot)
{
    testevent::EventBuilder event;
    CoursesEvent(event);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    DayGrid& grid = Grid();
    DayGridCore& core = grid.GetCore();
    const int i_slot = SlotOf(core, 3, "Course F"); // Room 4 at 19:00
    ASSERT_GE(i_slot, 0);
    struct Case {
        const char* pName;
        unsigned long uKey;
        unsigned long uModifier;
    } const a_cases[] = {{"the menu key", XK_Menu, 0}, {"Shift+F10", XK_F10, XK_Shift}};
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pName);
        // The 19:00 cell clicked, then the grid scrolled back to the top
        // by the wheel: the focus cell is out of view.
        core.OnVScroll(SB_BOTTOM, 0);
        Pump();
        Device().MoveTo(SlotMiddle(grid, 0, 3, i_slot));
        Device().Click(1);
        ASSERT_TRUE(WaitUntil(
            [&] {
                int d, s, i;
                return core.FindFocus(d, s, i) && s == 3 && i == i_slot && grid.HasFocus();
            },
            kWaitMs))
            << "the click gives the cell the focus";
        CRect rc_display;
        core.GetDisplayRect(rc_display);
        Device().MoveTo(grid.ClientToScreen(wxPoint(rc_display.CenterPoint().x, rc_display.CenterPoint().y)));
        for (int n = 0; n < 50 && grid.GetScrollInfoOf(wxVERTICAL).nPos > 0; ++n) {
            const int i_pos = grid.GetScrollInfoOf(wxVERTICAL).nPos;
            Device().Click(4);
            ASSERT_TRUE(WaitUntil([&] { return grid.GetScrollInfoOf(wxVERTICAL).nPos != i_pos; }, kWaitMs));
        }
        CRect rc_slot;
        core.GetSlotRect(0, 3, static_cast<UINT>(i_slot), rc_slot);
        ASSERT_GE(rc_slot.top, rc_display.bottom) << "the focus cell is out of view";

        MenuWatch menu(grid);
        wxRect rc_menu;
        StepScript script;
        script.Then("the key", nullptr, [&] { Device().Tap(c.uKey, c.uModifier); })
            .Then("the menu on screen", [&] { return menu.Placed(rc_menu); }, [] { Device().Tap(XK_Escape); })
            .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
        ASSERT_TRUE(script.Play()) << "stuck at " << script.Stuck();
        const wxRect rc_cell = SlotScreenRect(grid, 0, 3, i_slot);
        EXPECT_TRUE(grid.GetScreenRect().Contains(rc_cell)) << "the focus cell was brought into view";
        // The menu hangs from a point of the cell: its left edge is there,
        // and it covers part of the cell (the toolkit moves a menu up that
        // would pass the screen's bottom).
        EXPECT_TRUE(rc_cell.x <= rc_menu.x && rc_menu.x < rc_cell.GetRight() && rc_menu.Intersects(rc_cell))
            << "the menu opens at " << rc_menu.x << "," << rc_menu.y << " " << rc_menu.width << "x" << rc_menu.height
            << ", on the focus cell at " << rc_cell.x << "," << rc_cell.y << " " << rc_cell.width << "x"
            << rc_cell.height;
    }
}

// A slot clicked and the focus moved off it by an arrow: the menu key or
// Shift+F10 opens the menu for the focus slot alone, as a right-click on it
// would, with the items' states its own; the command chosen changes it and
// not the slot clicked.
TEST_F(GridPointerWxTest, TheKeyboardsMenuInTheDayGridActsOnTheFocusSlot)
{
    struct Case {
        const char* pName;
        unsigned long uKey, uModifier;
        std::string sClicked;
        unsigned long uArrow;
        bool bLock; // Lock chosen, else Unlock
        std::vector<std::string> vSaved;
    } const a_cases[] = {
        {"Orchestra clicked, Down, Shift+F10, Lock", XK_F10, XK_Shift, "Orchestra", XK_Down, true,
         {"Hall 09:00+60 Orchestra locked", "Hall 10:00+60 Free practice locked", "Hall 11:00+60 -"}},
        {"Free practice clicked, Up, the menu key, Unlock", XK_Menu, 0, "Free practice", XK_Up, false,
         {"Hall 09:00+60 Orchestra", "Hall 10:00+60 Free practice", "Hall 11:00+60 -"}},
        {"Orchestra clicked, Down, the menu key, Lock", XK_Menu, 0, "Orchestra", XK_Down, true,
         {"Hall 09:00+60 Orchestra locked", "Hall 10:00+60 Free practice locked", "Hall 11:00+60 -"}},
        {"Free practice clicked, Up, Shift+F10, Unlock", XK_F10, XK_Shift, "Free practice", XK_Up, false,
         {"Hall 09:00+60 Orchestra", "Hall 10:00+60 Free practice", "Hall 11:00+60 -"}},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pName);
        testevent::EventBuilder event;
        LocksEvent(event);
        ASSERT_NO_FATAL_FAILURE(Start(event));
        DayGrid& grid = Grid();
        DayGridCore& core = grid.GetCore();
        const int i_clicked = SlotOf(core, 0, c.sClicked);
        ASSERT_GE(i_clicked, 0);
        const int i_focus = i_clicked + (c.uArrow == XK_Down ? 1 : -1);
        Device().MoveTo(SlotMiddle(grid, 0, 0, i_clicked));
        Device().Click(1);
        ASSERT_TRUE(WaitUntil(
            [&] {
                int d, s, i;
                return grid.HasFocus() && SelectedSlots(core, 0, 0) == std::vector<int>{i_clicked}
                       && core.FindFocus(d, s, i) && i == i_clicked;
            },
            kWaitMs))
            << "the click selects the slot and gives it the focus";
        Device().Tap(c.uArrow);
        ASSERT_TRUE(WaitUntil(
            [&] {
                int d, s, i;
                return core.FindFocus(d, s, i) && i == i_focus;
            },
            kWaitMs))
            << "the arrow moves the focus";
        ASSERT_EQ(SelectedSlots(core, 0, 0), std::vector<int>{i_clicked}) << "the arrow leaves the selection";

        MenuWatch menu(grid);
        StepScript script;
        script.Then("the key", nullptr, [&] { Device().Tap(c.uKey, c.uModifier); })
            .Then("the menu opening", [&] { return menu.IsUp(); }, [&] { Device().Tap(c.bLock ? 'l' : 'u'); })
            .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
        ASSERT_TRUE(script.Play()) << "stuck at " << script.Stuck();
        // The focus slot's own states: Lock for the unlocked one, Unlock
        // for the locked one, the other greyed.
        EXPECT_EQ(menu.WasEnabled(DayGridCore::ID_LOCK), c.bLock) << "Lock";
        EXPECT_EQ(menu.WasEnabled(DayGridCore::ID_UNLOCK), !c.bLock) << "Unlock";
        ShowAWhile("keyboard menu");
        const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
        EXPECT_EQ(Placements(*p_saved, 0), c.vSaved);
        Program.ShutDown();
    }
}

// Define event's grid, where the arrows move the selected slots and move
// the focus only when nothing is selected: the focus taken off the
// selection by Esc and an arrow, or by a Ctrl+click that takes the slot
// clicked out of it; the menu key or Shift+F10, then Delete, deletes the
// focus slot alone.
TEST_F(GridPointerWxTest, TheKeyboardsMenuInDefineEventsGridActsOnTheFocusSlot)
{
    InstallSheets();
    testevent::EventBuilder event;
    LocksEvent(event);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    WithTimeslotsGrid(false, [&](TimeslotsPPage&, ZelTimeslotCtrl& grid) {
        ZelTimeslotGrid& core = grid.GetGrid();
        ASSERT_EQ(Slots(core).vSlots, (std::vector<std::string>{"0 0 09:00", "0 0 10:00", "0 0 11:00"}));
        const auto f_index = [&](const char* p_start) {
            const ZelTimeslotList& list = core.GetTimeslotList(0, 0);
            for (int i = 0; i < list.GetCount(); ++i)
                if (list[i].GetStart().FormatHHMM() == p_start)
                    return i;
            return -1;
        };
        // A click at a part of the slot (in thirds across and down), with
        // Ctrl held when asked, and the wait for the selection it makes
        // and the focus on the slot: two clicks in a row at one point
        // would be a double-click.
        const auto f_click = [&](const char* p_start, int i_third, bool b_ctrl, const std::vector<int>& v_selected) {
            const int i_slot = f_index(p_start);
            ASSERT_GE(i_slot, 0) << p_start;
            // The wheel turned over the grid until the slot shows whole.
            CRect rc_display;
            core.GetDisplayRect(rc_display);
            for (int n = 0; n < 50; ++n) {
                CRect rc;
                core.GetSlotRect(0, 0, static_cast<UINT>(i_slot), rc);
                if (rc.top >= rc_display.top && rc.bottom <= rc_display.bottom)
                    break;
                Device().MoveTo(grid.ClientToScreen(wxPoint(rc_display.CenterPoint().x, rc_display.CenterPoint().y)));
                const int i_pos = grid.GetScrollInfoOf(wxVERTICAL).nPos;
                Device().Click(rc.top < rc_display.top ? 4 : 5);
                ASSERT_TRUE(WaitUntil([&] { return grid.GetScrollInfoOf(wxVERTICAL).nPos != i_pos; }, kWaitMs))
                    << "the wheel scrolls the grid";
            }
            const wxRect rc_slot = SlotScreenRect(grid, 0, 0, i_slot);
            Device().MoveTo(rc_slot.GetPosition() + wxPoint(rc_slot.width * i_third / 3, rc_slot.height * i_third / 3));
            Device().Click(1, b_ctrl ? static_cast<unsigned long>(XK_Control) : 0ul);
            ASSERT_TRUE(WaitUntil(
                [&] {
                    int d, s, i;
                    return SelectedSlots(core, 0, 0) == v_selected && core.FindFocus(d, s, i) && i == i_slot
                           && grid.HasFocus();
                },
                kWaitMs))
                << p_start << " clicked; selected " << ::testing::PrintToString(SelectedSlots(core, 0, 0))
                << ", focus " << [&] {
                       int d, s, i;
                       return core.FindFocus(d, s, i) ? i : -1;
                   }() << (grid.HasFocus() ? "" : ", the grid without the keyboard");
        };
        const auto f_menu_delete = [&](unsigned long u_key, unsigned long u_modifier) {
            MenuWatch menu(grid);
            StepScript script;
            script.Then("the key", nullptr, [&] { Device().Tap(u_key, u_modifier); })
                .Then("the menu opening", [&] { return menu.IsUp(); }, [] { Device().Tap('d'); })
                .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
            ASSERT_TRUE(script.Play()) << "stuck at " << script.Stuck();
            EXPECT_TRUE(menu.WasEnabled(ZelTimeslotGrid::ID_EDIT_CLEAR));
        };

        // 09:00 clicked, Esc, Down: the focus on 10:00, nothing selected;
        // the menu key and Delete.
        ASSERT_NO_FATAL_FAILURE(f_click("09:00", 1, false, {0}));
        Device().Tap(XK_Escape);
        Device().Tap(XK_Down);
        ASSERT_TRUE(WaitUntil(
            [&] {
                int d, s, i;
                return SelectedSlots(core, 0, 0).empty() && core.FindFocus(d, s, i) && i == 1;
            },
            kWaitMs))
            << "Esc leaves nothing selected, and Down moves the focus to 10:00";
        ASSERT_NO_FATAL_FAILURE(f_menu_delete(XK_Menu, 0));
        EXPECT_EQ(Slots(core).vSlots, (std::vector<std::string>{"0 0 09:00", "0 0 11:00"}))
            << "the menu key: Delete deletes the focus slot";

        // 09:00 clicked, 11:00 Ctrl+clicked into the selection and out of
        // it again, keeping the focus; Shift+F10 and Delete.
        ASSERT_NO_FATAL_FAILURE(f_click("09:00", 2, false, {0}));
        ASSERT_NO_FATAL_FAILURE(f_click("11:00", 1, true, {0, 1}));
        ASSERT_NO_FATAL_FAILURE(f_click("11:00", 2, true, {0}));
        ASSERT_NO_FATAL_FAILURE(f_menu_delete(XK_F10, XK_Shift));
        EXPECT_EQ(Slots(core).vSlots, (std::vector<std::string>{"0 0 09:00"}))
            << "Shift+F10: Delete deletes the focus slot and not the slot selected";
        ShowAWhile("wizard keyboard menu");
    });
    const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
    EXPECT_EQ(Layout(*p_saved, 0), std::vector<std::string>{"09:00-10:00"});
}

// ---------------------------------------------- Save with the list open

// A group chosen in the day grid's open list and Ctrl+S before Enter: the
// file holds the choice, placed and locked, as after Enter.
TEST_F(GridPointerWxTest, SaveTakesTheChoiceOpenInTheDayGridFirst)
{
    testevent::EventBuilder event;
    LocksEvent(event);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    DayGrid& grid = Grid();
    // The free slot at 11:00 clicked, and Enter opens the list on it.
    Device().MoveTo(SlotMiddle(grid, 0, 0, 2));
    Device().Click(1);
    ASSERT_TRUE(WaitUntil(
        [&] {
            int d, s, i;
            return grid.HasFocus() && grid.GetCore().FindFocus(d, s, i) && i == 2;
        },
        kWaitMs))
        << "the click gives the slot the focus";
    Device().Tap(XK_Return);
    ASSERT_TRUE(WaitUntil([&] { return grid.GetGroupList() != nullptr && grid.GetGroupList()->HasFocus(); }, kWaitMs))
        << "Enter opens the list";
    wxComboBox& list = *grid.GetGroupList();
    ASSERT_GT(list.GetCount(), 0u);
    const int i_before = list.GetSelection();
    // Alt+Down drops the list down; Down and Enter there choose the next
    // group, and the list closes up with it showing.
    bool b_dropped = false;
    list.Bind(wxEVT_COMBOBOX_DROPDOWN, [&](wxCommandEvent& e) {
        b_dropped = true;
        e.Skip();
    });
    list.Bind(wxEVT_COMBOBOX_CLOSEUP, [&](wxCommandEvent& e) {
        b_dropped = false;
        e.Skip();
    });
    Device().Tap(XK_Down, XK_Alt);
    ASSERT_TRUE(WaitUntil([&] { return b_dropped; }, kWaitMs)) << "Alt+Down drops the list down";
    Device().Tap(XK_Down);
    Device().Tap(XK_Return);
    ASSERT_TRUE(WaitUntil(
        [&] { return !b_dropped && list.GetSelection() != i_before && list.GetSelection() >= 0 && list.HasFocus(); },
        kWaitMs))
        << "a group chosen, the list closed up";
    ASSERT_EQ(grid.GetGroupList(), &list) << "the in-place list is still open";
    const std::string s_chosen = list.GetStringSelection().utf8_string();
    ShowAWhile("open list");
    const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
    EXPECT_EQ(Placements(*p_saved, 0), (std::vector<std::string>{"Hall 09:00+60 Orchestra locked",
                                                                   "Hall 10:00+60 Free practice",
                                                                   "Hall 11:00+60 " + s_chosen + " locked"}));
    EXPECT_EQ(Placements(Doc(), 0), Placements(*p_saved, 0)) << "the program holds what it saved";
    EXPECT_FALSE(Doc().IsModified());
}

// ------------------------------------------------------ the day tabs

// Custom days of the names given (more than a list in braces holds).
void MonthDays(testevent::EventBuilder& event, const std::vector<std::string>& v_days)
{
    ZelStringArray a_days;
    for (const std::string& s_day : v_days)
        a_days.Add(s_day);
    CustomDays days;
    days.SetDays(a_days);
    days.Set24Hour(TRUE);
    event.Doc().GetEventDef().SetDayDef(days);
}

// The right arrow held down over the day tabs, the X server repeating it:
// the tabs turn day after day, no day passed over gets a grid, and once the
// key is let go the day left showing gets its grid, the only one made.
TEST_F(GridPointerWxTest, AHeldArrowTurnsTheDayTabsAndOnlyTheDayLeftShowingGetsAGrid)
{
    testevent::EventBuilder event;
    std::vector<std::string> v_days;
    for (int i = 1; i <= 30; ++i)
        v_days.push_back("Day " + std::to_string(i));
    event.Name("Month").TwentyFourHour();
    MonthDays(event, v_days);
    event.Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00", "12:00-13:00"});
    event.Venue("Hall").Venue("Annex").Group("Choir").Group("Band").Timetable();
    for (int d = 0; d < 30; d += 3)
        event.Place(d, "Hall", "09:00", "Choir").Place(d, "Annex", "11:00", "Band");
    ASSERT_NO_FATAL_FAILURE(Start(event));
    wxNotebook& tabs = *View()->GetTabs();
    ASSERT_EQ(tabs.GetPageCount(), 30u);
    TimetableViewCore& core = View()->GetCore();

    // The first tab clicked: the tabs have the keyboard.
    ASSERT_EQ(tabs.GetSelection(), 0);
    const wxRect rc_tabs = tabs.GetScreenRect();
    Device().MoveTo(rc_tabs.GetPosition() + wxPoint(12, 8));
    Device().Click(1);
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &tabs && tabs.GetSelection() == 0; }, kWaitMs))
        << "a click on the first tab gives the tabs the keyboard";
    const int n_made = core.GetGridsMade();

    // Held until the key has repeated five times; a grid seen meanwhile
    // is one made for a day passed over.
    int n_grids_seen = 0;
    Device().Key(XK_Right, true);
    const bool b_turned = WaitUntil(
        [&] {
            if (tabs.GetSelection() > 0 && View()->GetDayGrid() != nullptr)
                ++n_grids_seen;
            return tabs.GetSelection() >= 6;
        },
        kWaitMs);
    Device().Key(XK_Right, false);
    ASSERT_TRUE(b_turned) << "the held key turns the tabs; they are at " << tabs.GetSelection();
    EXPECT_EQ(core.GetGridsMade(), n_made) << "no grid for the days turned past while the key is held";
    EXPECT_EQ(n_grids_seen, 0);

    ASSERT_TRUE(WaitUntil(
        [&] {
            DayGrid* p_grid = View()->GetDayGrid();
            return p_grid != nullptr && !core.IsGridPending()
                   && p_grid->GetCore().GetDayName(0) == v_days[static_cast<std::size_t>(tabs.GetSelection())];
        },
        kWaitMs))
        << "the day left showing gets its grid once the key is let go";
    ShowAWhile("day tabs");
    EXPECT_GE(tabs.GetSelection(), 6);
    EXPECT_EQ(core.GetGridsMade(), n_made + 1) << "one grid made, for the day left showing";
    EXPECT_TRUE(Grid().IsShownOnScreen());
}

// ----------------------------------------- a lock in a slot of no length

// The distinct colours the display shows over the rectangle of the window.
std::size_t ColoursShown(wxWindow& window, const wxRect& rc)
{
    const wxImage image = CaptureOnScreen(window);
    if (!image.IsOk() || !wxRect(image.GetSize()).Contains(rc))
        return 0;
    std::vector<unsigned long> v_colours;
    for (int y = rc.y; y < rc.GetBottom(); ++y)
        for (int x = rc.x; x < rc.GetRight(); ++x) {
            const unsigned long u = (static_cast<unsigned long>(image.GetRed(x, y)) << 16)
                                    | (static_cast<unsigned long>(image.GetGreen(x, y)) << 8) | image.GetBlue(x, y);
            if (std::find(v_colours.begin(), v_colours.end(), u) == v_colours.end())
                v_colours.push_back(u);
        }
    return v_colours.size();
}

// A timeslot of no length at 12:00 (as a file can hold one) with Drama
// locked in it: the day grid draws it, with the group's name, and a
// right-click on it and Unlock take the lock off; the file keeps the
// timeslot, of no length, unlocked.
TEST_F(GridPointerWxTest, ALockInATimeslotOfNoLengthIsShownAndUnlockedInTheDayGrid)
{
    testevent::EventBuilder event;
    LocksEvent(event);
    event.Group("Drama");
    AddNoLengthSlot(event.Doc(), 0, 12, 0);
    event.Place(0, "Hall", "12:00", "Drama", true);
    ASSERT_NO_FATAL_FAILURE(Start(event));
    DayGrid& grid = Grid();
    DayGridCore& core = grid.GetCore();
    const int i_moment = SlotOf(core, 0, "Drama");
    ASSERT_GE(i_moment, 0) << "the grid shows the timeslot of no length";
    const wxRect rc_moment = SlotScreenRect(grid, 0, 0, i_moment);
    ASSERT_TRUE(grid.GetScreenRect().Contains(rc_moment)) << "in view";
    ASSERT_GT(rc_moment.height, 6);
    // Drawn: its band shows its fill and its name, not the bare grid.
    const wxRect rc_inside(grid.ScreenToClient(rc_moment.GetPosition()) + wxPoint(3, 3),
                           rc_moment.GetSize() - wxSize(6, 6));
    EXPECT_TRUE(WaitUntil([&] { return ColoursShown(grid, rc_inside) >= 3; }, kWaitMs)) << "it is drawn";
    ShowAWhile("no length");

    MenuWatch menu(grid);
    StepScript script;
    script.Then("the pointer on its band", nullptr,
                [&] { Device().MoveTo(rc_moment.GetPosition() + wxPoint(rc_moment.width / 2, rc_moment.height - 3)); })
        .Then("the right-click", nullptr, [] { Device().Click(3); })
        .Then("the menu opening", [&] { return menu.IsUp(); }, [] { Device().Tap('u'); })
        .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
    ASSERT_TRUE(script.Play()) << "stuck at " << script.Stuck();
    EXPECT_TRUE(menu.WasEnabled(DayGridCore::ID_UNLOCK));
    const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
    EXPECT_EQ(Placements(*p_saved, 0), (std::vector<std::string>{"Hall 09:00+60 Orchestra locked",
                                                                   "Hall 10:00+60 Free practice", "Hall 11:00+60 -",
                                                                   "Hall 12:00+0 Drama"}));
}

// A timeslot of no length at the start of one of length, holding a lock
// or empty (two files): every placement of the day grid is drawn on
// screen, a click selects it alone, and a right-click and Unlock take its
// lock off; the saved file keeps every timeslot and placement, unlocked.
TEST_F(GridPointerWxTest, EveryPlacementBesideATimeslotOfNoLengthIsDrawnClickedAndUnlocked)
{
    for (int i_case = 0; i_case < kNoLengthCases; ++i_case) {
        SCOPED_TRACE(NoLengthCaseName(i_case));
        testevent::EventBuilder event;
        const std::vector<NoLengthPlacement> v_placed = NoLengthBesideEvent(event, i_case);
        std::vector<std::string> v_expected = Placements(event.Doc(), 0);
        for (std::string& s_placement : v_expected)
            if (s_placement.size() > 7 && s_placement.compare(s_placement.size() - 7, 7, " locked") == 0)
                s_placement.erase(s_placement.size() - 7);
        ASSERT_NO_FATAL_FAILURE(Start(event));
        for (const NoLengthPlacement& p : v_placed) {
            SCOPED_TRACE(p.pGroup);
            // The grid as it is now: a command of its menu makes it again.
            ASSERT_TRUE(WaitUntil([this] { return View()->GetDayGrid() != nullptr && Grid().IsShownOnScreen(); },
                                  kWaitMs));
            DayGrid& grid = Grid();
            DayGridCore& core = grid.GetCore();
            const int i_set = event.VenueIndex(p.pVenue);
            const int i_slot = SlotOf(core, i_set, p.pGroup);
            ASSERT_GE(i_slot, 0) << "in the grid";
            // The grid made again is laid out in its page once the toolkit
            // has sized the page, which a busy machine does late: the
            // click goes where the slot is drawn and stays.
            wxRect rc_slot;
            EXPECT_TRUE(WaitUntil(
                [&] {
                    const wxRect rc_now = SlotScreenRect(grid, 0, i_set, i_slot);
                    const bool b_steady = rc_now == rc_slot;
                    rc_slot = rc_now;
                    if (!b_steady || rc_now.height <= 6)
                        return false;
                    const wxRect rc_inside(grid.ScreenToClient(rc_now.GetPosition()) + wxPoint(3, 3),
                                           rc_now.GetSize() - wxSize(6, 6));
                    return ColoursShown(grid, rc_inside) >= 3;
                },
                kWaitMs))
                << "drawn where it stays: its fill and its name";
            ASSERT_TRUE(grid.GetScreenRect().Contains(rc_slot)) << "in view";
            ASSERT_GT(rc_slot.height, 6);
            const wxPoint pt_middle = rc_slot.GetPosition() + wxPoint(rc_slot.width / 2, rc_slot.height / 2);
            Device().MoveTo(pt_middle);
            // The last slot's menu may still be going on a busy display.
            EXPECT_TRUE(WaitUntil([&] { return ShowsUnderPointer(grid); }, kWaitMs)) << "the grid under the pointer";
            Device().Click(1);
            ASSERT_TRUE(WaitUntil(
                [&] {
                    for (int s = 0; s < core.GetNumSets(0); ++s)
                        if (SelectedSlots(core, 0, s) != (s == i_set ? std::vector<int>{i_slot} : std::vector<int>{}))
                            return false;
                    return true;
                },
                kWaitMs))
                << "the click selects it alone; clicked at " << pt_middle.x << "," << pt_middle.y << " in "
                << rc_slot.x << "," << rc_slot.y << " " << rc_slot.width << "x" << rc_slot.height << ", where it is now "
                << SlotScreenRect(grid, 0, i_set, i_slot).x << "," << SlotScreenRect(grid, 0, i_set, i_slot).y
                << "; selected: " << SelectedSlots(core, 0, i_set).size() << " in its venue";
            MenuWatch menu(grid);
            StepScript script;
            script.Then("the right-click", nullptr, [] { Device().Click(3); })
                .Then("the menu opening", [&] { return menu.IsUp(); }, [] { Device().Tap('u'); })
                .Then("the menu closing", [&] { return !menu.IsUp(); }, nullptr);
            ASSERT_TRUE(script.Play()) << "stuck at " << script.Stuck();
            EXPECT_TRUE(menu.WasEnabled(DayGridCore::ID_UNLOCK));
            EXPECT_FALSE(menu.WasEnabled(DayGridCore::ID_LOCK));
            EXPECT_TRUE(WaitUntil(
                [&] {
                    for (const std::string& s_placement : Placements(Doc(), 0))
                        if (s_placement.find(p.pGroup) != std::string::npos)
                            return s_placement.find(" locked") == std::string::npos;
                    return false;
                },
                kWaitMs))
                << "Unlock takes its lock off";
        }
        ShowAWhile("beside no length");
        const std::unique_ptr<EventDoc> p_saved = SaveByKeys();
        EXPECT_EQ(Placements(*p_saved, 0), v_expected);
        Program.ShutDown();
    }
}

} // namespace
