// The windows of running work (a build's progress window, the roster
// dialog) in the program, in-process under a window manager, worked with
// real input through the X server, whose own key repeat makes a held key
// repeat (after 100 ms, then every 30 ms):
// - Enter held down as the build options' OK starts a build: its repeats
//   reach the progress window and stop nothing, and a fresh Escape then
//   cancels the build; held over a short build's end, they leave its
//   message up until a fresh Enter answers it.
// - Enter held down, or pressed twice 150 ms apart, as Roster starts a
//   run: the run goes to its end, rostering what a calm run rosters, and
//   the dialog and the message at the end stay until fresh keys answer
//   them.
// - Escape right after a click on Stop: the stopped build keeps what it
//   placed, and the stopped roster what it rostered; the message that
//   follows waits for a key pressed after it showed.
// - A click on the main window during a build: Escape still cancels it.
// - The rest of a double click on the progress window's close box, made
//   as the window goes, does not reach the participant list beneath; a
//   click there after the double-click time does.
// - Enter typed at the moment a build's or a roster's end message appears
//   (as the toolkit shows it, and as it maps it), or as the build ends
//   once its progress window has gone (however long the program then
//   takes to reach it), goes to the message or nowhere:
//   the main window takes no Enter, and the venue list that had the
//   keyboard before the work opens no venue.
// - The main window held by a build that stops at a report shows the
//   picture it had, not the half-made timetable, until the build ends.
// - Escape in the report of groups below their minimums, which opens on
//   "Keep searching" and has no Cancel, ends the build with the timetable
//   it had made, starting no search.
// - The main window held still by a running roster shows its picture
//   where another window uncovers it, and at the roster's end message it
//   paints its data again behind a dialog that shows the run's outcome.
//
// Every key and click is a real one: XTest through the X server, and the
// toolkit's snooper of keys (installed here before the program's own
// guard) tells which window each press and release was dispatched to.
#include "engine/BuildDriver.h"
#include "engine/BuildPorts.h"
#include "engine/BuildReports.h"
#include "engine/ProgressPort.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "framework/ui/WindowClass.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxMessageBox.h"
#include "framework/ui/WxWorkWindow.h"
#include "generators/EventGenerator.h"
#include "generators/RosterGenerator.h"
#include "generators/RosterRunner.h"
#include "model/EventDoc.h"
#include "model/EventFile.h"
#include "model/Preferences.h"
#include "model/Timetable.h"
#include "roster/RosterCtrlPresenter.h"
#include "shell/dialogs/BuildDialogs.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/ItemListView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueSheetPort.h"
#include "shell/timetable/DayGrid.h"
#include "shell/timetable/TimetableView.h"
#include "testsupport/ArchiveBytes.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/HeldRosterRun.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XTestDevice.h"

#include <chrono>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/eventfilter.h>
#include <wx/frame.h>
#include <wx/radiobut.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/timer.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using P = RosterCtrlPresenter;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

constexpr unsigned long kReturn = 0xFF0D;
constexpr unsigned long kEscape = 0xFF1B;
constexpr unsigned long kAlt = 0xFFE9;
// How long a key is held down in a window before it is let go: about 20
// of the server's repeats.
constexpr auto kHeld = std::chrono::milliseconds(600);

// ---- real input ----

// Keys and the pointer through the X server's test extension, and the
// keyboard's repeat set as a user sets it (XTestDevice.h).
xtest::XTestDevice& X() { return xtest::Device(); }

// What the display sent reaches the toolkit before the program draws or
// sends anything more (the window it unmapped is off screen).
void SyncToolkit()
{
    gdk_display_sync(gdk_display_get_default());
}

// Every press and release of a key as the toolkit dispatches it, before
// any window or the program's own guard sees it: the key's symbol, and the
// top-level window it was for.
class KeyWatch {
public:
    struct Seen {
        guint uKeyval;
        bool bPress;
        GtkWidget* pWindow;
    };

    KeyWatch()
    {
        // The toolkit asks its snoopers newest first: this one sees every
        // key, also those the program's guard keeps from its windows.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        uId = gtk_key_snooper_install(&KeyWatch::Snoop, this);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    ~KeyWatch()
    {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_key_snooper_remove(uId);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

    std::size_t Mark() const { return vSeen.size(); }
    // A release of the key dispatched since the mark.
    bool ReleasedSince(std::size_t u_mark, guint u_keyval) const { return SeenSince(u_mark, u_keyval, false); }
    // A press of the key dispatched since the mark: what the key does, it
    // does on its press. (Its release may find the focus on its way to a
    // window that shows meanwhile, and reach none of the program's.)
    bool PressedSince(std::size_t u_mark, guint u_keyval) const { return SeenSince(u_mark, u_keyval, true); }
    // Presses of the key dispatched for the window.
    int PressesFor(void* p_window, guint u_keyval) const
    {
        int n = 0;
        for (const Seen& seen : vSeen)
            n += seen.uKeyval == u_keyval && seen.bPress && seen.pWindow == p_window ? 1 : 0;
        return n;
    }

private:
    bool SeenSince(std::size_t u_mark, guint u_keyval, bool b_press) const
    {
        for (std::size_t i = u_mark; i < vSeen.size(); ++i)
            if (vSeen[i].uKeyval == u_keyval && vSeen[i].bPress == b_press)
                return true;
        return false;
    }

    static gint Snoop(GtkWidget* p_grab, GdkEventKey* p_event, gpointer p_data)
    {
        auto* p_this = static_cast<KeyWatch*>(p_data);
        p_this->vSeen.push_back({p_event->keyval, p_event->type == GDK_KEY_PRESS,
                                 p_grab != nullptr ? gtk_widget_get_toplevel(p_grab) : nullptr});
        return FALSE;
    }

    guint uId = 0;
    std::vector<Seen> vSeen;
};

// ---- the program's windows ----

TTBuildProgressDlg* ShownProgress()
{
    for (wxWindow* p_window : wxTopLevelWindows)
        if (auto* p = dynamic_cast<TTBuildProgressDlg*>(p_window); p != nullptr && p->IsShown())
            return p;
    return nullptr;
}

RosterCtrlDlg* ShownRoster()
{
    for (wxWindow* p_window : wxTopLevelWindows)
        if (auto* p = dynamic_cast<RosterCtrlDlg*>(p_window); p != nullptr && p->IsShown())
            return p;
    return nullptr;
}

bool StartsWith(const std::string& s_text, const char* p_start)
{
    return s_text.rfind(p_start, 0) == 0;
}

// The middle of the control on screen.
wxPoint ScreenCentre(wxWindow& window)
{
    return window.ClientToScreen(wxPoint(window.GetClientSize().x / 2, window.GetClientSize().y / 2));
}

// The program's progress port with a look at each dispatch of the events
// while a window is up, and at each window's end once it is off screen.
class WatchedProgress : public IProgressPort {
public:
    WatchedProgress() : pPrevious(SetProgressPort(this)) {}
    ~WatchedProgress() override { SetProgressPort(pPrevious); }
    WatchedProgress(const WatchedProgress&) = delete;
    WatchedProgress& operator=(const WatchedProgress&) = delete;

    std::unique_ptr<IProgressWindow> Show(BuildProgressModel& model) override
    {
        std::unique_ptr<IProgressWindow> p_inner = Inner.Show(model);
        if (!p_inner)
            return nullptr;
        pModel = &model;
        return std::make_unique<Window>(*this, std::move(p_inner));
    }
    void Pump() override
    {
        if (pModel != nullptr) {
            bAsked = bAsked || pModel->IsStopRequested();
            if (fOnPump)
                fOnPump(*pModel);
        }
        Inner.Pump();
        if (pModel != nullptr)
            bAsked = bAsked || pModel->IsStopRequested();
    }
    void Yield() override { Inner.Yield(); }

    BuildProgressModel* Model() const { return pModel; }

    // At each dispatch while a window is up.
    std::function<void(BuildProgressModel&)> fOnPump;
    // Once a window is off screen.
    std::function<void()> fAfterEnd;
    // Stop, Cancel or Skip was seen pressed at a dispatch.
    bool bAsked = false;

private:
    class Window : public IProgressWindow {
    public:
        Window(WatchedProgress& port, std::unique_ptr<IProgressWindow> p_inner) : Port(port), pInner(std::move(p_inner))
        {
        }
        ~Window() override
        {
            pInner.reset();
            Port.pModel = nullptr;
            if (Port.fAfterEnd) {
                SyncToolkit();
                Port.fAfterEnd();
            }
        }
        void Refresh(UINT u_parts) override { pInner->Refresh(u_parts); }
        void Disable() override { pInner->Disable(); }

    private:
        WatchedProgress& Port;
        std::unique_ptr<IProgressWindow> pInner;
    };

    WxProgressPort Inner;
    BuildProgressModel* pModel = nullptr;
    IProgressPort* pPrevious;
};

// The program's main window port for builds, with a look at the moment the
// main window takes input again.
class WatchedBuildWindow : public IBuildWindowPort {
public:
    WatchedBuildWindow() : pInner(&GetBuildWindowPort()) { SetBuildWindowPort(this); }
    ~WatchedBuildWindow() override { SetBuildWindowPort(pInner); }
    WatchedBuildWindow(const WatchedBuildWindow&) = delete;
    WatchedBuildWindow& operator=(const WatchedBuildWindow&) = delete;

    BOOL DisableMainWindow() override { return pInner->DisableMainWindow(); }
    void EnableMainWindow(BOOL b_activate) override
    {
        if (fBeforeEnable)
            fBeforeEnable();
        pInner->EnableMainWindow(b_activate);
        if (fAfterEnable)
            fAfterEnable();
    }

    std::function<void()> fBeforeEnable;
    std::function<void()> fAfterEnable;

private:
    IBuildWindowPort* pInner;
};

// ---- the events ----

// Generated: the build's fill of empty slots lasts long (minutes on this
// size), and the stages before it a second or so.
void WriteFillingEvent(const fs::path& fs_file, bool b_skip_options)
{
    benchevent::EventOptions options;
    options.nGroups = 60;
    options.nParticipants = 300;
    benchevent::ResetKeyCounters();
    std::unique_ptr<EventDoc> p_doc = benchevent::GenerateEvent(options);
    p_doc->SetEventName("Filling");
    p_doc->GetPreferences().SetFillEmptySlots(TRUE);
    p_doc->GetPreferences().SetSkipBuildOptions(b_skip_options ? TRUE : FALSE);
    ASSERT_TRUE(EventFile().Save(*p_doc, fs_file.string()));
}

// Generated and small: its build ends within the progress window's second,
// valid, with nothing to tell.
void WriteShortEvent(const fs::path& fs_file)
{
    benchevent::EventOptions options;
    options.nGroups = 20;
    options.nParticipants = 100;
    benchevent::ResetKeyCounters();
    std::unique_ptr<EventDoc> p_doc = benchevent::GenerateEvent(options);
    p_doc->SetEventName("Short");
    p_doc->GetPreferences().SetFillEmptySlots(FALSE);
    p_doc->GetPreferences().SetSkipBuildOptions(TRUE);
    ASSERT_TRUE(EventFile().Save(*p_doc, fs_file.string()));
}

// One venue with three timeslots and one group wanted once: the fill
// leaves two empty, and the build says so at its end.
void WriteUnfilledEvent(const fs::path& fs_file)
{
    testevent::EventBuilder event;
    event.Name("Small fair").Days({"Mon"}).Venue("Hall");
    event.VenueSlots(0, "Hall", {"09:00-10:00", "10:00-11:00", "11:00-12:00"});
    event.Group("Gee", [](Group& g) { g.SetEventLimits(SchedLim(SchedLim::e_range, 0, 1, 1)); }).Timetable();
    event.Doc().GetPreferences().SetAllowTravel(FALSE);
    event.Doc().GetPreferences().SetFillEmptySlots(TRUE);
    event.Doc().GetPreferences().SetSkipBuildOptions(FALSE);
    ASSERT_TRUE(EventFile().Save(event.Doc(), fs_file.string()));
}

// One venue with eight timeslots, no placements yet, and ten groups each
// wanted once: the build places eight and stops at the report of the two
// it could not place, the timetable then half made.
void WriteCrowdedEvent(const fs::path& fs_file)
{
    testevent::EventBuilder event;
    event.Name("Crowded fair").Days({"Mon"}).Venue("Hall");
    event.VenueSlots(0, "Hall",
                     {"09:00-10:00", "10:00-11:00", "11:00-12:00", "12:00-13:00", "13:00-14:00", "14:00-15:00",
                      "15:00-16:00", "16:00-17:00"});
    for (const char* p_name : {"Alto", "Bass", "Cello", "Drum", "Flute", "Gong", "Harp", "Lute", "Oboe", "Viol"})
        event.Group(p_name, [](Group& g) { g.SetEventLimits(SchedLim(SchedLim::e_range, 0, 1, 1)); });
    event.Timetable();
    event.Doc().GetPreferences().SetAllowTravel(FALSE);
    event.Doc().GetPreferences().SetFillEmptySlots(FALSE);
    event.Doc().GetPreferences().SetSkipBuildOptions(TRUE);
    ASSERT_TRUE(EventFile().Save(event.Doc(), fs_file.string()));
}

// Generated for rostering: the run takes about a second here, leaves
// participants below their minimums, and ends telling that the timetable
// is invalid.
void WriteRosterEvent(const fs::path& fs_file)
{
    benchevent::RosterOptions options;
    options.Event.nGroups = 500;
    options.Event.nParticipants = 5000;
    options.nPlannedPercent = 0;
    benchevent::ResetKeyCounters();
    std::unique_ptr<EventDoc> p_doc = benchevent::GenerateRosterEvent(options);
    p_doc->SetEventName("Rostering");
    ASSERT_TRUE(EventFile().Save(*p_doc, fs_file.string()));
}

class WorkWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasWindowManager())
            GTEST_SKIP() << "focus, stacking and the clicks on a window's frame need a window manager";
        ASSERT_TRUE(X().IsAvailable()) << "the X test extension answers";
        X().SetRepeat(100, 30);
        pBoxesBefore = SetMessageBoxPort(&Boxes);
    }
    void TearDown() override
    {
        if (!X().IsAvailable())
            return;
        // A key a failed test left down.
        X().Up(kReturn);
        X().Up(kEscape);
        ShutDown();
        SetMessageBoxPort(pBoxesBefore);
    }

    // The program on a copy of the event the writer makes; false (with the
    // failure recorded) when it did not start.
    bool Start(const std::function<void(const fs::path&)>& f_write, const std::string& s_tag)
    {
        ShutDown();
        fsFolder = MakeTestFolder("rvx-work-" + s_tag);
        const fs::path fs_file = fsFolder / "event.eve";
        f_write(fs_file);
        if (::testing::Test::HasFatalFailure())
            return false;
        ConfigureProgramSettings(fsFolder);
        RegisterPaneViews();
        bStarted = true;
        if (!TheApp()->StartUp(fs_file.string())) {
            ADD_FAILURE() << "the program did not start";
            return false;
        }
        Frame().SetSize(20, 20, 1100, 760);
        Frame().Raise();
        return WaitUntil([this] { return Frame().IsActive(); }, 30000);
    }
    void ShutDown()
    {
        if (!bStarted)
            return;
        bStarted = false;
        if (CEventDocument* p_doc = TheApp()->GetDocument()) {
            p_doc->GetEvent().SetModifiedFlag(false);
            p_doc->Modify(false);
        }
        TheApp()->ShutDown();
        for (const char* p_class : {kVenueView, kGroupView, kParticipantView, kTimetableView})
            WindowClasses::Unregister(p_class);
        CSettingsStore::Get().Configure("", "");
        fs::remove_all(fsFolder);
    }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    testbytes::Bytes Saved() { return testbytes::Store(Doc(), &Doc()); }
    ItemListView* Participants() { return dynamic_cast<ItemListView*>(Frame().GetPaneView(0, 1)); }
    int Memberships()
    {
        int n = 0;
        const GroupList& groups = Doc().GetGroups();
        for (int g = 0; g < groups.GetNumGroups(); ++g)
            n += groups[g].GetMembers().GetSize();
        return n;
    }

    // Runs the command with the steps played every 20 ms meanwhile (the
    // build and the boxes dispatch the events as they go); a step that waits
    // for the program's answer is not played again meanwhile. A command
    // still going after two minutes failed: its windows are then cancelled
    // and closed, so that the run goes on to the next test.
    void RunWithSteps(int i_command, const std::function<void()>& f_step)
    {
        wxTimer steps;
        bool b_in_step = false;
        const Clock::time_point t_give_up = Clock::now() + std::chrono::minutes(2);
        bool b_gave_up = false;
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            if (b_in_step)
                return;
            b_in_step = true;
            if (Clock::now() < t_give_up) {
                f_step();
            } else {
                b_gave_up = true;
                CloseWorkWindows();
            }
            b_in_step = false;
        });
        steps.Start(20);
        Frame().RunCommand(i_command);
        steps.Stop();
        Pump();
        EXPECT_FALSE(b_gave_up) << "the command did not end";
    }
    // Cancels a build, stops a roster, answers a message and closes a
    // dialog, as a user who gave up waiting would.
    static void CloseWorkWindows()
    {
        if (void* p_box = ShownMessageBox()) {
            AnswerMessageBox(p_box);
            return;
        }
        if (auto* p_dialog = FindModal<wxDialog>()) {
            auto* p_roster = dynamic_cast<RosterCtrlDlg*>(p_dialog);
            if (p_roster != nullptr && p_roster->GetPresenter().IsRunning()) {
                wxCommandEvent stop(wxEVT_BUTTON, P::IDC_CANCEL);
                p_roster->GetEventHandler()->ProcessEvent(stop);
            } else if (p_roster == nullptr || !p_roster->GetPresenter().IsEnding()) {
                p_dialog->EndModal(wxID_CANCEL);
            }
            return;
        }
        if (TTBuildProgressDlg* p_progress = ShownProgress()) {
            // Cancel, or Stop where Stop greyed it.
            p_progress->Close();
            if (wxWindow* p_stop = p_progress->FindWindow(WxId(IDC_PROGRESS_STOP)); p_stop != nullptr && p_stop->IsEnabled()) {
                wxCommandEvent stop(wxEVT_BUTTON, WxId(IDC_PROGRESS_STOP));
                p_stop->GetEventHandler()->ProcessEvent(stop);
            }
        }
    }

    // The toolkit's own message boxes, as the program shows them.
    WxMessageBoxPort Boxes;
    IMessageBoxPort* pBoxesBefore = nullptr;
    fs::path fsFolder;
    bool bStarted = false;
};

// The time since a moment, once it has come; zero until then.
class Since {
public:
    void Start()
    {
        if (!bStarted)
            tStart = Clock::now();
        bStarted = true;
    }
    void Reset() { bStarted = false; }
    bool Passed(Clock::duration d) const { return bStarted && Clock::now() - tStart >= d; }

private:
    Clock::time_point tStart;
    bool bStarted = false;
};

// ---- the build ----

// Enter held down from the build options' OK: the build starts, and the
// key's repeats, which reach the progress window while the search runs,
// press none of its buttons. Let go, the build still fills; a fresh Escape
// cancels it, and the event is as it was.
TEST_F(WorkWindowTest, EnterHeldAsABuildsStartStopsNothing)
{
    ASSERT_TRUE(Start([](const fs::path& fs_file) { WriteFillingEvent(fs_file, false); }, "held-build"));
    const testbytes::Bytes a_before = Saved();
    KeyWatch keys;
    WatchedProgress progress;
    enum class Step { e_options, e_held, e_released, e_escaped } e_step = Step::e_options;
    Since held_in_progress;
    std::size_t u_mark = 0;
    void* p_progress = nullptr;
    bool b_filling_after_release = false;
    bool b_cancel_enabled = false;
    bool b_asked_before_escape = true;
    RunWithSteps(EventDoc::ID_BUILD_TIMETABLE, [&] {
        switch (e_step) {
        case Step::e_options:
            if (auto* p_options = FindModal<BuildOptionsDlg>(); p_options != nullptr && p_options->IsActive()) {
                X().Down(kReturn);
                e_step = Step::e_held;
            }
            break;
        case Step::e_held: {
            TTBuildProgressDlg* p_dlg = ShownProgress();
            if (p_dlg == nullptr || !p_dlg->IsActive())
                break;
            p_progress = ToolkitWindowOf(*p_dlg);
            held_in_progress.Start();
            if (held_in_progress.Passed(kHeld) && progress.Model() != nullptr
                && StartsWith(progress.Model()->GetDescription(), "Filling empty slots")) {
                u_mark = keys.Mark();
                X().Up(kReturn);
                e_step = Step::e_released;
            }
            break;
        }
        case Step::e_released:
            if (!keys.ReleasedSince(u_mark, GDK_KEY_Return))
                break;
            b_filling_after_release = ShownProgress() != nullptr && progress.Model() != nullptr
                && StartsWith(progress.Model()->GetDescription(), "Filling empty slots");
            b_cancel_enabled = progress.Model() != nullptr && progress.Model()->IsCancelEnabled();
            b_asked_before_escape = progress.bAsked;
            X().Tap(kEscape);
            e_step = Step::e_escaped;
            break;
        case Step::e_escaped:
            break;
        }
    });
    ASSERT_EQ(e_step, Step::e_escaped) << "the build ended while Enter was held";
    EXPECT_GE(keys.PressesFor(p_progress, GDK_KEY_Return), 5) << "the repeats reached the progress window";
    EXPECT_FALSE(b_asked_before_escape) << "Enter pressed a button of the progress window";
    EXPECT_TRUE(b_cancel_enabled) << "Stop was pressed";
    EXPECT_TRUE(b_filling_after_release) << "the build went on filling";
    EXPECT_TRUE(WasLastBuildCancelled()) << "the fresh Escape cancels";
    EXPECT_TRUE(Saved() == a_before);
    EXPECT_EQ(ShownProgress(), nullptr);
}

// Enter held down from the build options' OK over a build that ends at
// once with its message that timeslots stay empty: the repeats reach the
// message box and answer nothing; let go, the box waits until a fresh
// Enter answers it.
TEST_F(WorkWindowTest, EnterHeldOverABuildsEndAnswersNoMessageUnseen)
{
    ASSERT_TRUE(Start(WriteUnfilledEvent, "held-message"));
    KeyWatch keys;
    enum class Step { e_options, e_held, e_released, e_answered } e_step = Step::e_options;
    Since held_in_box;
    std::size_t u_mark = 0;
    void* p_box = nullptr;
    bool b_box_after_release = false;
    RunWithSteps(EventDoc::ID_BUILD_TIMETABLE, [&] {
        switch (e_step) {
        case Step::e_options:
            if (auto* p_options = FindModal<BuildOptionsDlg>(); p_options != nullptr && p_options->IsActive()) {
                X().Down(kReturn);
                e_step = Step::e_held;
            }
            break;
        case Step::e_held:
            if (void* p_shown = ShownMessageBox(); p_shown != nullptr && IsActiveToolkitWindow(p_shown)) {
                p_box = p_shown;
                held_in_box.Start();
            }
            if (held_in_box.Passed(kHeld)) {
                u_mark = keys.Mark();
                X().Up(kReturn);
                e_step = Step::e_released;
            }
            break;
        case Step::e_released:
            if (!keys.ReleasedSince(u_mark, GDK_KEY_Return))
                break;
            b_box_after_release = ShownMessageBox() == p_box;
            X().Tap(kReturn);
            e_step = Step::e_answered;
            break;
        case Step::e_answered:
            break;
        }
    });
    ASSERT_NE(p_box, nullptr) << "the build's message never had the keyboard";
    EXPECT_GE(keys.PressesFor(p_box, GDK_KEY_Return), 5) << "the repeats reached the message box";
    EXPECT_TRUE(b_box_after_release) << "the held key answered the message";
    EXPECT_EQ(e_step, Step::e_answered);
    EXPECT_EQ(ShownMessageBox(), nullptr) << "a fresh Enter answers it";
    EXPECT_TRUE(Doc().GetTimetable()->IsValid());
    EXPECT_EQ(Doc().GetTimetable()->CountUnfilled(-1, -1), 2);
}

// Stop clicked as the fill runs, then Escape pressed right after the window
// took it (0 to 60 ms): Stop decided the outcome. Cancel is greyed, the
// build keeps what the fill placed and checks it, and the message that
// timeslots stay empty, which comes after the Escape, waits for a fresh
// Enter. (The window manager holds a click until it has seen it, so a key
// typed at once can come first: the Escape waits for the window's answer.)
TEST_F(WorkWindowTest, EscapeRightAfterStopLeavesWhatTheStoppedBuildPlaced)
{
    for (const int i_ms : {0, 30, 60}) {
        SCOPED_TRACE(std::to_string(i_ms) + " ms");
        ASSERT_TRUE(Start([](const fs::path& fs_file) { WriteFillingEvent(fs_file, true); }, "stop-escape"));
        const testbytes::Bytes a_before = Saved();
        KeyWatch keys;
        WatchedProgress progress;
        bool b_pressed = false;
        bool b_cancel_greyed = false;
        std::size_t u_mark = 0;
        progress.fOnPump = [&](BuildProgressModel& model) {
            if (b_pressed || !StartsWith(model.GetDescription(), "Filling empty slots"))
                return;
            TTBuildProgressDlg* p_dlg = ShownProgress();
            if (p_dlg == nullptr || !p_dlg->IsActive())
                return;
            b_pressed = true;
            X().Click(ScreenCentre(*p_dlg->FindWindow(WxId(IDC_PROGRESS_STOP))));
            ASSERT_TRUE(WaitUntil([&] { return model.IsStopPressed() != FALSE; }, 30000)) << "Stop took no click";
            std::this_thread::sleep_for(std::chrono::milliseconds(i_ms));
            u_mark = keys.Mark();
            X().Tap(kEscape);
        };
        bool b_box_after_escape = false;
        bool b_answered = false;
        RunWithSteps(EventDoc::ID_BUILD_TIMETABLE, [&] {
            if (!b_pressed || b_answered || !keys.PressedSince(u_mark, GDK_KEY_Escape))
                return;
            if (progress.Model() != nullptr && !progress.Model()->IsCancelEnabled())
                b_cancel_greyed = true;
            if (ShownMessageBox() == nullptr || !IsActiveToolkitWindow(ShownMessageBox()))
                return;
            b_box_after_escape = true;
            b_answered = true;
            X().Tap(kReturn);
        });
        ASSERT_TRUE(b_pressed) << "the fill never ran";
        EXPECT_TRUE(b_cancel_greyed) << "Cancel stayed enabled after Stop";
        EXPECT_FALSE(WasLastBuildCancelled()) << "Escape cancelled the stopped build";
        EXPECT_TRUE(b_box_after_escape) << "the message at the end was not up after Escape";
        EXPECT_FALSE(Saved() == a_before) << "the event went back to what it was";
        EXPECT_TRUE(Doc().GetTimetable()->IsValid());
        EXPECT_TRUE(Doc().IsModified());
    }
}

// A click on the main window while the build runs: the main window takes
// no input then, and the keys stay with the progress window, so Escape
// cancels the build.
TEST_F(WorkWindowTest, EscapeCancelsTheBuildAfterAClickOnTheMainWindow)
{
    ASSERT_TRUE(Start([](const fs::path& fs_file) { WriteFillingEvent(fs_file, true); }, "click-main"));
    const testbytes::Bytes a_before = Saved();
    WatchedProgress progress;
    enum class Step { e_waiting, e_clicked, e_escaped } e_step = Step::e_waiting;
    Since clicked;
    Since escaped;
    bool b_gave_up = false;
    bool b_main_active = false;
    RunWithSteps(EventDoc::ID_BUILD_TIMETABLE, [&] {
        TTBuildProgressDlg* p_dlg = ShownProgress();
        switch (e_step) {
        case Step::e_waiting:
            if (p_dlg == nullptr || !p_dlg->IsActive() || progress.Model() == nullptr
                || !StartsWith(progress.Model()->GetDescription(), "Filling empty slots"))
                break;
            X().Click(ScreenCentre(*Frame().GetPane(1, 0)));
            clicked.Start();
            e_step = Step::e_clicked;
            break;
        case Step::e_clicked:
            // The window manager's answer to the click: the main window
            // active, or the progress window kept so for a good while.
            b_main_active = b_main_active || Frame().IsActive();
            if (!b_main_active && !clicked.Passed(std::chrono::seconds(1)))
                break;
            X().Tap(kEscape);
            e_step = Step::e_escaped;
            break;
        case Step::e_escaped:
            // The build should end at once; one still going after a good
            // while did not take the Escape, and is cancelled here.
            escaped.Start();
            if (escaped.Passed(std::chrono::seconds(30)) && !b_gave_up) {
                b_gave_up = true;
                if (p_dlg != nullptr)
                    p_dlg->Close();
            }
            break;
        }
    });
    ASSERT_EQ(e_step, Step::e_escaped) << "the fill never ran";
    EXPECT_FALSE(b_gave_up) << "Escape did not reach the progress window";
    EXPECT_TRUE(WasLastBuildCancelled());
    EXPECT_TRUE(Saved() == a_before);
}

// The progress window's close box lies over the participant list. A
// double click on it, its clicks made as the build's end gives the main
// window its input back (the window went a moment before), falls on the
// list beneath once the window is off screen: it neither selects a
// participant nor opens one. A click there after the double-click time is
// the user's and selects the row.
TEST_F(WorkWindowTest, TheRestOfADoubleClickOnTheProgressWindowMissesThePaneBeneath)
{
    ASSERT_TRUE(Start(WriteShortEvent, "click-through"));
    ItemListView* p_participants = Participants();
    ASSERT_NE(p_participants, nullptr);
    ASSERT_GT(p_participants->GetList().GetItemCount(), 20);
    const wxRect rc_list = p_participants->GetListCtrl()->GetScreenRect();
    WatchedProgress progress;
    WatchedBuildWindow main_window;
    wxPoint pt_close;
    bool b_moved = false;
    progress.fOnPump = [&](BuildProgressModel&) {
        TTBuildProgressDlg* p_dlg = ShownProgress();
        if (b_moved || p_dlg == nullptr || !p_dlg->IsActive())
            return;
        // Its frame's top right corner, the close box, over the list's
        // rows.
        b_moved = true;
        const wxRect rc_frame = FrameOnScreen(*p_dlg);
        const wxPoint pt_inside(rc_list.GetRight() - 40, rc_list.y + rc_list.height / 2);
        p_dlg->Move(p_dlg->GetPosition() + (pt_inside - wxPoint(rc_frame.GetRight() - 12, rc_frame.y + 10)));
        ASSERT_TRUE(WaitUntil([&] { return FrameOnScreen(*p_dlg).Contains(pt_inside); }, 10000));
        const wxRect rc_moved = FrameOnScreen(*p_dlg);
        pt_close = wxPoint(rc_moved.GetRight() - 12, rc_moved.y + 10);
    };
    bool b_gone = false;
    progress.fAfterEnd = [&] { b_gone = true; };
    bool b_clicked = false;
    main_window.fAfterEnable = [&] {
        if (!b_gone || b_clicked || pt_close == wxPoint())
            return;
        b_clicked = true;
        SyncToolkit();
        X().Click(pt_close, 2);
    };
    const int n_selected = p_participants->GetList().GetSelectedCount();
    bool b_opened = false;
    wxTimer watch;
    watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        if (auto* p_modal = FindModal<wxDialog>()) {
            b_opened = true;
            p_modal->EndModal(wxID_CANCEL);
        }
    });
    watch.Start(20);
    Frame().RunCommand(EventDoc::ID_BUILD_TIMETABLE);
    ASSERT_TRUE(b_moved);
    ASSERT_TRUE(b_clicked) << "the main window took no input again after the window went";
    EXPECT_TRUE(Doc().GetTimetable()->IsValid());
    // A click on the group list, made after the double click: once it has
    // selected its row, the double click has been handled too.
    ItemListView* p_groups = dynamic_cast<ItemListView*>(Frame().GetPaneView(1, 0));
    ASSERT_NE(p_groups, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Frame().IsActive(); }, 30000));
    p_groups->Click(0, FALSE, FALSE);
    ASSERT_TRUE(p_groups->GetList().GetItemState(0, LVIS_SELECTED));
    ZelListCtrl& group_list = *p_groups->GetListCtrl();
    X().Click(group_list.ClientToScreen(wxPoint(group_list.GetClientSize().x / 3, group_list.GetClientSize().y * 2 / 3)));
    ASSERT_TRUE(WaitUntil([&] { return !p_groups->GetList().GetItemState(0, LVIS_SELECTED); }, 30000))
        << "the click on the group list was not taken";
    Pump();
    EXPECT_TRUE(p_participants->GetListCtrl()->GetScreenRect().Contains(pt_close)) << "the list lies beneath";
    EXPECT_FALSE(b_opened) << "a participant's sheet opened";
    EXPECT_EQ(p_participants->GetList().GetSelectedCount(), n_selected) << "a click reached the list";

    // The double-click time long past, a click is the user's next one.
    const auto t_later = Clock::now() + std::chrono::milliseconds(4 * wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC));
    ASSERT_TRUE(WaitUntil([&] { return Clock::now() > t_later; }, 30000));
    X().Click(pt_close);
    EXPECT_TRUE(WaitUntil([&] { return p_participants->GetList().GetSelectedCount() > 0; }, 30000))
        << "a later click there selects the row";
    watch.Stop();
    EXPECT_FALSE(b_opened);
}

// ---- the roster ----

// Enter held down, or pressed twice 150 ms apart, on Roster: the run goes
// to its end (its Stop takes no Enter), and the dialog, then the message
// that the timetable is invalid, wait for fresh keys: the message is
// answered by a fresh Enter, the dialog closed by a fresh Enter on OK. The
// event is rostered as the roster command rosters it without a window,
// and the build's check finds the same.
TEST_F(WorkWindowTest, EnterHeldOrTwiceAsARosterStartStopsNothing)
{
    std::string s_calm_hash;
    BOOL b_calm_valid = TRUE;
    for (const bool b_held : {true, false}) {
        SCOPED_TRACE(b_held ? "held" : "twice");
        ASSERT_TRUE(Start(WriteRosterEvent, b_held ? "held-roster" : "twice-roster"));
        if (s_calm_hash.empty()) {
            EventDoc calm;
            ASSERT_TRUE(EventFile().Load(calm, (fsFolder / "event.eve").string()));
            benchroster::RunRosterCommand(calm);
            s_calm_hash = benchroster::MembershipHash(calm);
            b_calm_valid = calm.GetTimetable()->IsValid();
        }
        const int n_before = Memberships();
        KeyWatch keys;
        enum class Step { e_dialog, e_held, e_released, e_ended, e_closed } e_step = Step::e_dialog;
        Since held_in_run;
        Since held_at_end;
        std::size_t u_mark = 0;
        void* p_dialog = nullptr;
        bool b_open_after_release = false;
        bool b_box_seen = false;
        int i_completed = -1;
        RunWithSteps(EventDoc::ID_ROSTER_PARTICIPANTS, [&] {
            RosterCtrlDlg* p_dlg = ShownRoster();
            void* p_box = ShownMessageBox();
            switch (e_step) {
            case Step::e_dialog:
                if (p_dlg == nullptr || !p_dlg->IsActive() || wxWindow::FindFocus() != p_dlg->FindWindow(WxId(P::IDC_ROSTER)))
                    break;
                p_dialog = ToolkitWindowOf(*p_dlg);
                if (b_held) {
                    X().Down(kReturn);
                    e_step = Step::e_held;
                    break;
                }
                X().Tap(kReturn);
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
                u_mark = keys.Mark();
                X().Tap(kReturn);
                e_step = Step::e_released;
                break;
            case Step::e_held:
                if (p_dlg != nullptr && p_dlg->GetPresenter().IsRunning())
                    held_in_run.Start();
                if (p_box != nullptr || (p_dlg != nullptr && p_dlg->FindWindow(P::IDC_OK)->IsShown()))
                    held_at_end.Start();
                if (held_in_run.Passed(kHeld) || held_at_end.Passed(kHeld)) {
                    u_mark = keys.Mark();
                    X().Up(kReturn);
                    e_step = Step::e_released;
                }
                break;
            case Step::e_released:
                if (!keys.ReleasedSince(u_mark, GDK_KEY_Return))
                    break;
                b_open_after_release = p_dlg != nullptr;
                e_step = Step::e_ended;
                break;
            case Step::e_ended:
                if (p_box != nullptr) {
                    // The message of the run's end: answered by a fresh key
                    // once it has the keyboard.
                    if (!b_box_seen && IsActiveToolkitWindow(p_box)) {
                        X().Tap(kReturn);
                        b_box_seen = true;
                    }
                    break;
                }
                if (p_dlg == nullptr || p_dlg->GetPresenter().IsRunning() || p_dlg->GetPresenter().IsEnding()
                    || !p_dlg->IsActive())
                    break;
                i_completed = p_dlg->GetPresenter().GetCompleted();
                // OK has the focus once the run completed; a stopped one
                // is closed with Escape.
                X().Tap(i_completed == 1 ? kReturn : kEscape);
                e_step = Step::e_closed;
                break;
            case Step::e_closed:
                break;
            }
        });
        EXPECT_TRUE(b_open_after_release) << "the key closed the dialog";
        if (b_held) {
            EXPECT_GE(keys.PressesFor(p_dialog, GDK_KEY_Return), 5) << "the repeats reached the dialog";
        }
        EXPECT_TRUE(b_box_seen) << "the message of the run's end";
        EXPECT_EQ(i_completed, 1) << "the run was stopped";
        EXPECT_EQ(e_step, Step::e_closed);
        EXPECT_EQ(ShownRoster(), nullptr) << "the fresh Enter on OK closes the dialog";
        EXPECT_GT(Memberships(), n_before);
        EXPECT_EQ(benchroster::MembershipHash(Doc()), s_calm_hash) << "rostered as a calm run rosters";
        EXPECT_EQ(Doc().GetTimetable()->IsValid(), b_calm_valid) << "the check finds what it finds after a calm run";
    }
}

// Stop clicked during a run, then Escape right after it: what the stopped
// run rostered stays in the event, and the message at the end, shown after
// the Escape was pressed, waits for a fresh Enter. The dialog is then closed
// with a click on its Cancel. The run waits for the Stop after its first
// participant, so that it is still going when Stop is clicked.
TEST_F(WorkWindowTest, EscapeRightAfterStopLeavesWhatTheStoppedRosterDid)
{
    for (const int i_ms : {0, 60}) {
        SCOPED_TRACE(std::to_string(i_ms) + " ms");
        const HeldRosterRun held;
        ASSERT_TRUE(Start(WriteRosterEvent, "roster-stop"));
        const int n_before = Memberships();
        KeyWatch keys;
        enum class Step { e_dialog, e_running, e_stopping, e_stopped, e_done } e_step = Step::e_dialog;
        std::size_t u_mark = 0;
        bool b_ended_first = false;
        int i_completed = -1;
        RunWithSteps(EventDoc::ID_ROSTER_PARTICIPANTS, [&] {
            RosterCtrlDlg* p_dlg = ShownRoster();
            void* p_box = ShownMessageBox();
            switch (e_step) {
            case Step::e_dialog:
                if (p_dlg == nullptr || !p_dlg->IsActive())
                    break;
                X().Click(ScreenCentre(*p_dlg->FindWindow(WxId(P::IDC_ROSTER))));
                e_step = Step::e_running;
                break;
            case Step::e_running:
                if (p_box != nullptr) {
                    // The run ended before Stop could be clicked.
                    b_ended_first = true;
                    AnswerMessageBox(p_box);
                    e_step = Step::e_done;
                    break;
                }
                if (p_dlg == nullptr || !p_dlg->GetPresenter().IsRunning() || p_dlg->GetPresenter().GetPosition() < 1)
                    break;
                X().Click(ScreenCentre(*p_dlg->FindWindow(P::IDC_CANCEL)));
                e_step = Step::e_stopping;
                break;
            case Step::e_stopping:
                // The window's answer: Stop greyed once taken, or the run
                // over.
                if (p_dlg != nullptr && p_dlg->GetPresenter().IsRunning() && p_dlg->FindWindow(P::IDC_CANCEL)->IsEnabled())
                    break;
                std::this_thread::sleep_for(std::chrono::milliseconds(i_ms));
                u_mark = keys.Mark();
                X().Tap(kEscape);
                e_step = Step::e_stopped;
                break;
            case Step::e_stopped:
                if (!keys.PressedSince(u_mark, GDK_KEY_Escape))
                    break;
                if (p_box != nullptr) {
                    // The message of the stopped run's end, answered once
                    // it has the keyboard.
                    if (IsActiveToolkitWindow(p_box)) {
                        X().Tap(kReturn);
                        e_step = Step::e_done;
                    }
                } else if (p_dlg == nullptr
                           || (!p_dlg->GetPresenter().IsRunning() && !p_dlg->GetPresenter().IsEnding() && p_dlg->IsActive())) {
                    // No message, or the dialog already closed by an
                    // Escape that came after the run's end. It is closed
                    // with a click: an Escape typed within the display's
                    // repeat delay of the first, whose release may have
                    // reached no window, counts as its repeat.
                    if (p_dlg != nullptr) {
                        i_completed = p_dlg->GetPresenter().GetCompleted();
                        X().Click(ScreenCentre(*p_dlg->FindWindow(P::IDC_CANCEL)));
                    }
                    e_step = Step::e_done;
                }
                break;
            case Step::e_done:
                if (p_dlg != nullptr && p_box == nullptr && !p_dlg->GetPresenter().IsEnding() && i_completed < 0
                    && p_dlg->IsActive()) {
                    i_completed = p_dlg->GetPresenter().GetCompleted();
                    X().Click(ScreenCentre(*p_dlg->FindWindow(P::IDC_CANCEL)));
                }
                break;
            }
        });
        ASSERT_FALSE(b_ended_first) << "the run ended before Stop";
        EXPECT_EQ(e_step, Step::e_done);
        EXPECT_NE(i_completed, 1) << "the run went to its end";
        EXPECT_EQ(ShownRoster(), nullptr);
        EXPECT_GT(Memberships(), n_before) << "what the stopped run rostered stays";
        EXPECT_TRUE(Doc().IsModified());
    }
}

// ---- Enter as the end message appears ----

// Counts the venue sheets the venue list opens, and cancels each.
class CountedVenueSheets : public IVenueSheetPort {
public:
    CountedVenueSheets() : pPrevious(SetVenueSheetPort(this)) {}
    ~CountedVenueSheets() override { SetVenueSheetPort(pPrevious); }
    CountedVenueSheets(const CountedVenueSheets&) = delete;
    CountedVenueSheets& operator=(const CountedVenueSheets&) = delete;
    int Run(VenueSheetRequest&) override
    {
        ++nOpened;
        return VSR_CANCEL;
    }
    int nOpened = 0;

private:
    IVenueSheetPort* pPrevious;
};

// Taps Enter through the X server at the moment the toolkit shows or maps
// a message box, before the window manager has given it the keyboard: the
// key goes to whichever window had the keyboard then.
class EnterAsABoxAppears {
public:
    // Null: no tap.
    explicit EnterAsABoxAppears(const char* p_signal)
    {
        if (p_signal == nullptr)
            return;
        uSignal = g_signal_lookup(p_signal, GTK_TYPE_WIDGET);
        uHook = g_signal_add_emission_hook(uSignal, 0, &EnterAsABoxAppears::OnSignal, this, nullptr);
    }
    ~EnterAsABoxAppears()
    {
        if (uHook != 0)
            g_signal_remove_emission_hook(uSignal, uHook);
    }
    bool IsOff() const { return uHook == 0; }
    EnterAsABoxAppears(const EnterAsABoxAppears&) = delete;
    EnterAsABoxAppears& operator=(const EnterAsABoxAppears&) = delete;

    int nTapped = 0;

private:
    static gboolean OnSignal(GSignalInvocationHint*, guint n_values, const GValue* p_values, gpointer p_data)
    {
        auto* p_this = static_cast<EnterAsABoxAppears*>(p_data);
        if (n_values > 0 && GTK_IS_MESSAGE_DIALOG(g_value_get_object(&p_values[0])) && p_this->nTapped == 0) {
            ++p_this->nTapped;
            X().Tap(kReturn);
        }
        return TRUE;
    }

    guint uSignal = 0;
    gulong uHook = 0;
};

// Whether the window has had a press of the pointer's button, whoever
// handles it (the list's view takes its clicks before its own handlers).
class ClickSeen : public wxEventFilter {
public:
    explicit ClickSeen(wxWindow& window) : rWindow(window) { wxEvtHandler::AddFilter(this); }
    ~ClickSeen() override { wxEvtHandler::RemoveFilter(this); }
    ClickSeen(const ClickSeen&) = delete;
    ClickSeen& operator=(const ClickSeen&) = delete;
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_LEFT_DOWN && event.GetEventObject() == &rWindow)
            bSeen = true;
        return Event_Skip;
    }
    bool bSeen = false;

private:
    wxWindow& rWindow;
};

// The build's end message (timeslots left empty) and the roster's (the
// timetable invalid after the run), each with Enter typed as it shows and
// as it maps, and the build with Enter typed as it ends, its progress
// window gone and the main window, which has the keys from the window
// manager, not yet taking input: a few times over, the key answers the
// message or does nothing; once more with the program busy for longer
// than a clock would keep the key from the main window. The main window
// takes no Enter, and the venue list, which had the keyboard when the work
// began (and has it back as the main window takes input), opens no venue.
// Enter on that list opens its venue: the key would have shown it.
TEST_F(WorkWindowTest, EnterTypedAsAnEndMessageAppearsOpensNoVenue)
{
    struct Shape {
        const char* pWork;
        void (*pfnWrite)(const fs::path&);
        int iCommand;
    } a_shapes[] = {
        {"build", [](const fs::path& fs_file) { WriteUnfilledEvent(fs_file); }, EventDoc::ID_BUILD_TIMETABLE},
        {"roster", [](const fs::path& fs_file) { WriteRosterEvent(fs_file); }, EventDoc::ID_ROSTER_PARTICIPANTS},
    };
    constexpr int nRounds = 3;
    bool b_control_done = false;
    for (const Shape& shape : a_shapes) {
        const bool b_build = shape.iCommand == EventDoc::ID_BUILD_TIMETABLE;
        for (const char* p_signal : {"show", "map", "going", "going, then busy"}) {
            const std::string s_signal = p_signal;
            const bool b_going = s_signal.starts_with("going");
            // The program busy for longer than any clock would wait after
            // the main window takes input, before it reaches the key.
            const bool b_busy = s_signal == "going, then busy";
            // The roster's dialog stays after its message: no work window
            // goes then.
            if (!b_build && b_going)
                continue;
            for (int i_round = 0; i_round < (b_busy ? 1 : nRounds); ++i_round) {
                SCOPED_TRACE(std::string(shape.pWork) + ", Enter at the box's " + p_signal + ", round "
                             + std::to_string(i_round + 1));
                ASSERT_TRUE(Start(shape.pfnWrite, "enter-end"));
                auto* p_venues = dynamic_cast<ItemListView*>(Frame().GetPaneView(0, 0));
                ASSERT_NE(p_venues, nullptr);
                ASSERT_GT(p_venues->GetList().GetItemCount(), 0);
                CountedVenueSheets sheets;
                // The venue list takes the keyboard with its first row
                // selected, clicked as a hand does, and Enter there opens the
                // venue. The list may have the focus before the click is
                // handled, and the space below its rows may be its scroll
                // bar's: the click itself is waited for.
                ZelListCtrl& list = *p_venues->GetListCtrl();
                ClickSeen clicked(list);
                const wxRect rc_row = list.GetRowRect(0);
                X().Click(list.ClientToScreen(wxPoint(20, rc_row.y + rc_row.height / 2)));
                ASSERT_TRUE(WaitUntil([&] { return clicked.bSeen && wxWindow::FindFocus() == &list; }, 30000));
                ASSERT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
                if (!std::exchange(b_control_done, true)) {
                    X().Tap(kReturn);
                    ASSERT_TRUE(WaitUntil([&] { return sheets.nOpened == 1; }, 30000)) << "Enter opens the venue";
                    sheets.nOpened = 0;
                    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &list; }, 30000));
                }
                if (b_build)
                    Doc().GetPreferences().SetSkipBuildOptions(TRUE);
                // The Enters the main window takes from here on, wherever
                // its keyboard is.
                int n_main_enters = 0;
                const auto f_count = [&](wxKeyEvent& event) {
                    if (event.GetKeyCode() == WXK_RETURN)
                        ++n_main_enters;
                    event.Skip();
                };
                Frame().Bind(wxEVT_CHAR_HOOK, f_count);
                EnterAsABoxAppears enter(b_going ? nullptr : p_signal);
                // Or as the build ends, its progress window gone and the
                // main window about to take input again (the message
                // answered once it had the keyboard, as the steps below
                // do).
                WatchedProgress progress;
                WatchedBuildWindow main_window;
                bool b_gone = false;
                bool b_tapped_going = false;
                progress.fAfterEnd = [&] { b_gone = true; };
                if (enter.IsOff())
                    main_window.fBeforeEnable = [&] {
                        if (!b_gone || std::exchange(b_tapped_going, true))
                            return;
                        // Once the window manager has given the keys to the
                        // main window, still held by the ending build: the
                        // key waits there for the program, which enables
                        // the window before it handles the key.
                        const unsigned long u_main = GDK_WINDOW_XID(gtk_widget_get_window(
                            static_cast<GtkWidget*>(ToolkitWindowOf(Frame()))));
                        const auto t_end = Clock::now() + std::chrono::seconds(10);
                        while (X().Focus() != u_main && Clock::now() < t_end)
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        ++enter.nTapped;
                        X().Tap(kReturn);
                    };
                // The program gives the list back its keyboard as the main
                // window takes input again; on a busy machine that can come
                // before the key that waited is handled, as here.
                if (enter.IsOff())
                    main_window.fAfterEnable = [&] {
                        if (b_tapped_going && wxWindow::FindFocus() != &list)
                            list.SetFocus();
                        if (b_busy && b_tapped_going)
                            std::this_thread::sleep_for(std::chrono::seconds(12));
                    };
                bool b_answered = false;
                bool b_started = false;
                RunWithSteps(shape.iCommand, [&] {
                    if (void* p_box = ShownMessageBox()) {
                        // Not answered by the Enter: answered here once it
                        // has the keyboard.
                        if (!b_answered && IsActiveToolkitWindow(p_box)) {
                            b_answered = true;
                            X().Tap(kReturn);
                        }
                        return;
                    }
                    if (RosterCtrlDlg* p_dlg = ShownRoster()) {
                        P& presenter = p_dlg->GetPresenter();
                        if (presenter.IsRunning() || presenter.IsEnding() || !p_dlg->IsActive())
                            return;
                        if (!b_started) {
                            b_started = true;
                            X().Click(ScreenCentre(*p_dlg->FindWindow(WxId(P::IDC_ROSTER))));
                        } else if (enter.nTapped != 0) {
                            // The run over and its message gone.
                            p_dlg->EndModal(wxID_OK);
                        }
                    }
                });
                EXPECT_EQ(enter.nTapped, 1) << "no end message";
                // Whatever the key did, it has been handled once the main
                // window takes input and the list has the keyboard again.
                ASSERT_TRUE(WaitUntil([&] { return Frame().IsEnabled() && FindModal<wxDialog>() == nullptr; }, 30000));
                Pump();
                Frame().Unbind(wxEVT_CHAR_HOOK, f_count);
                EXPECT_EQ(sheets.nOpened, 0) << "the Enter reached the venue list";
                EXPECT_EQ(n_main_enters, 0) << "the Enter reached the main window";
            }
        }
    }
}

// Whether more than half the pixels of the box in the image are black, as
// a window that does not paint leaves what another uncovers.
bool MostlyBlack(const wxImage& image, wxRect rc_box)
{
    rc_box.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    if (rc_box.IsEmpty())
        return false;
    long n_black = 0;
    for (int y = rc_box.GetTop(); y <= rc_box.GetBottom(); ++y)
        for (int x = rc_box.GetLeft(); x <= rc_box.GetRight(); ++x)
            n_black += image.GetRed(x, y) == 0 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 0 ? 1 : 0;
    return n_black * 2 > static_cast<long>(rc_box.width) * rc_box.height;
}

// A window held still shows its picture where another window uncovers it,
// and nothing in it paints from its data meanwhile; once let go, it paints
// again.
TEST_F(WorkWindowTest, AWindowHeldStillShowsItsPictureWhereItIsUncovered)
{
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "Held still", wxPoint(40, 40), wxSize(600, 400));
    auto* p_pane = new wxWindow(p_frame, wxID_ANY);
    int n_paints = 0;
    p_pane->Bind(wxEVT_PAINT, [&](wxPaintEvent&) {
        wxPaintDC dc(p_pane);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        ++n_paints;
    });
    p_frame->Show();
    ASSERT_TRUE(WaitUntil([&] { return p_frame->IsActive() && n_paints > 0; }, 30000));
    {
        const WxStillWindow still(*p_frame);
        const int n_held = n_paints;
        // Another window over the middle, then gone.
        auto* p_cover = new wxFrame(nullptr, wxID_ANY, "Cover", p_frame->ClientToScreen(wxPoint(100, 100)),
                                    wxSize(300, 200));
        p_cover->SetBackgroundColour(*wxBLACK);
        p_cover->Show();
        ASSERT_TRUE(WaitUntil([&] { return p_cover->IsActive(); }, 30000));
        p_cover->Destroy();
        p_pane->Refresh();
        EXPECT_TRUE(WaitUntil([&] {
            const wxImage image = CaptureOnScreen(*p_pane);
            return image.IsOk() && !MostlyBlack(image, wxRect(120, 120, 200, 100));
        }, 30000)) << "the uncovered part stays black";
        EXPECT_EQ(n_paints, n_held) << "the pane painted while held still";
    }
    const int n_let_go = n_paints;
    EXPECT_TRUE(WaitUntil([&] { return n_paints > n_let_go; }, 30000)) << "let go, it paints again";
    p_frame->Destroy();
    Pump();
}

// The report of groups below their minimums opens on "Keep searching"
// with no Cancel: Escape there leaves it as "Make some changes" does. The
// build ends with the timetable it had made when the report showed, and
// starts no search (the report does not come back). The shapes: the small
// crowded fair, and 200 groups (a build of some seconds).
TEST_F(WorkWindowTest, EscapeInTheMinimumsReportEndsTheBuildWithTheTimetableItHas)
{
    struct Shape {
        const char* pName;
        std::function<void(const fs::path&)> fWrite;
    };
    const Shape a_shapes[] = {
        {"ten groups, eight slots", WriteCrowdedEvent},
        {"200 groups",
         [](const fs::path& fs_file) {
             fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "groups-200.eve", fs_file,
                           fs::copy_options::overwrite_existing);
         }},
    };
    for (const Shape& shape : a_shapes) {
        SCOPED_TRACE(shape.pName);
        ASSERT_TRUE(Start(shape.fWrite, "minimums-escape"));
        // Its own build options, as the user leaves them: no fill, so that
        // the report comes at the end of the placing.
        Preferences prefs = Doc().GetPreferences();
        prefs.SetSkipBuildOptions(TRUE);
        prefs.SetFillEmptySlots(FALSE);
        Doc().SetPreferences(prefs, FALSE);
        WatchedProgress progress;
        int n_reports = 0;
        bool b_escaped = false;
        bool b_keep_chosen = false;
        bool b_searched_after = false;
        testbytes::Bytes a_at_report;
        std::string s_level_at_report;
        progress.fOnPump = [&](BuildProgressModel& model) {
            if (b_escaped && model.GetSearchLevel() != s_level_at_report)
                b_searched_after = true;
        };
        // The report Escape was typed in, and whether it has gone since: on
        // a busy machine the same report stays up a while before the key
        // reaches it, and is no report come back.
        FailedMinimums* p_escaped = nullptr;
        bool b_gone = false;
        RunWithSteps(EventDoc::ID_BUILD_TIMETABLE, [&] {
            auto* p_report = FindModal<FailedMinimums>();
            if (b_escaped && (p_report == nullptr || p_report != p_escaped || p_report->IsBeingDeleted()))
                b_gone = true;
            if (p_report == nullptr || !p_report->IsActive() || p_report->IsBeingDeleted())
                return;
            if (b_escaped && !b_gone)
                return;
            if (b_escaped) {
                // Back after Escape: the test is lost, the build is let go.
                ++n_reports;
                b_escaped = false;
                X().Tap('m', kAlt);
                X().Tap(kReturn);
                return;
            }
            ++n_reports;
            auto* p_keep = dynamic_cast<wxRadioButton*>(p_report->FindWindow(WxId(IDC_FAILED_MIN_KEEP_SEARCHING)));
            b_keep_chosen = p_keep != nullptr && p_keep->GetValue();
            a_at_report = Saved();
            s_level_at_report = progress.Model() != nullptr ? progress.Model()->GetSearchLevel() : std::string();
            b_escaped = true;
            p_escaped = p_report;
            X().Tap(kEscape);
        });
        EXPECT_TRUE(b_keep_chosen) << "the shape: the report opens on Keep searching";
        EXPECT_EQ(n_reports, 1) << "the report came back: Escape started a search";
        EXPECT_FALSE(b_searched_after) << "another search level showed after Escape";
        EXPECT_EQ(ShownProgress(), nullptr) << "the build has ended";
        EXPECT_FALSE(a_at_report.empty());
        EXPECT_TRUE(Saved() == a_at_report) << "the timetable is the one the report was shown over";
        EXPECT_FALSE(WasLastBuildCancelled());
    }
}

// A build that stops at a report (groups it could not place as often as
// asked) holds the main window still until it ends: the day grid, drawn
// afresh meanwhile, shows the picture it had when the build began, not
// the half-made timetable (the build tells the panes only at its end, so
// a part painted meanwhile showed its cells half old and half new, two
// groups' names run into one). Once the report is answered and the build
// has ended, the grid paints the timetable made.
TEST_F(WorkWindowTest, AMainWindowHeldByABuildShowsItsPictureUntilTheBuildEnds)
{
    ASSERT_TRUE(Start(WriteCrowdedEvent, "build-held"));
    auto* p_view = dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1));
    ASSERT_NE(p_view, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return p_view->GetDayGrid() != nullptr && p_view->GetDayGrid()->IsShownOnScreen(); },
                          30000));
    DayGrid& grid = *p_view->GetDayGrid();
    // The grid as it shows before the build: the same in two readings.
    wxImage before;
    ASSERT_TRUE(WaitUntil([&] {
        grid.Refresh();
        grid.Update();
        Pump();
        const wxImage last = before;
        before = CaptureOnScreen(grid);
        return before.IsOk() && last.IsOk() && last.GetSize() == before.GetSize()
               && std::equal(last.GetData(), last.GetData() + 3 * last.GetWidth() * last.GetHeight(), before.GetData());
    }, 30000)) << "the grid shows";
    // The grid's cells clear of the build's windows (below the progress
    // window, left of where the report goes), in the grid's pixels.
    const auto clear_part = [&](wxWindow& progress) {
        const wxRect rc_grid = grid.GetScreenRect();
        const wxRect rc_progress = progress.GetScreenRect();
        CRect rc_cells;
        grid.GetCore().GetDisplayRect(rc_cells);
        wxRect rc(rc_grid.x + rc_cells.left, std::max(rc_grid.y + rc_cells.top, rc_progress.GetBottom() + 10),
                  rc_cells.Width() - 60, 0);
        rc.SetBottom(rc_grid.y + rc_cells.bottom - 1);
        rc.Offset(-rc_grid.x, -rc_grid.y);
        return rc;
    };
    // Nothing drawn in the box that was not there: a group's name in a
    // cell stands out from the empty cell by far more than this.
    const auto same_in = [](const wxImage& a, const wxImage& b, const wxRect& rc) {
        const auto far = [](unsigned char u, unsigned char v) { return std::abs(int(u) - int(v)) > 40; };
        for (int y = rc.GetTop(); y <= rc.GetBottom(); ++y)
            for (int x = rc.GetLeft(); x <= rc.GetRight(); ++x)
                if (far(a.GetRed(x, y), b.GetRed(x, y)) || far(a.GetGreen(x, y), b.GetGreen(x, y))
                    || far(a.GetBlue(x, y), b.GetBlue(x, y)))
                    return false;
        return true;
    };
    enum class Step { e_report, e_held, e_answered } e_step = Step::e_report;
    wxRect rc_clear;
    bool b_picture = false;
    Since held;
    RunWithSteps(EventDoc::ID_BUILD_TIMETABLE, [&] {
        auto* p_report = FindModal<FailedMinimums>();
        TTBuildProgressDlg* p_progress = ShownProgress();
        switch (e_step) {
        case Step::e_report:
            if (p_report == nullptr || !p_report->IsActive() || p_progress == nullptr)
                break;
            // The report moved off the grid, and the grid drawn afresh.
            p_report->Move(Frame().GetScreenRect().GetRight() - 40, p_report->GetScreenPosition().y);
            rc_clear = clear_part(*p_progress);
            grid.Refresh();
            held.Start();
            e_step = Step::e_held;
            break;
        case Step::e_held: {
            // Waited for against a generous deadline, then answered all
            // the same, so that a failure cannot hang the run.
            const wxImage now = CaptureOnScreen(grid);
            b_picture = !rc_clear.IsEmpty() && now.IsOk() && now.GetSize() == before.GetSize()
                        && same_in(now, before, rc_clear);
            if (!b_picture && !held.Passed(std::chrono::seconds(10)))
                break;
            // Make some changes: the build ends.
            X().Tap('m', kAlt);
            X().Tap(kReturn);
            e_step = Step::e_answered;
            break;
        }
        case Step::e_answered: break;
        }
    });
    ASSERT_FALSE(rc_clear.IsEmpty()) << "the grid had a part clear of the build's windows";
    EXPECT_TRUE(b_picture) << "the grid painted the half-made timetable while the build held it";
    EXPECT_LT(Doc().GetTimetable()->CountUnfilled(-1, -1), 8) << "the build placed groups";
    // The view makes its grid again for the timetable made.
    EXPECT_TRUE(WaitUntil([&] {
        DayGrid* p_grid = p_view->GetDayGrid();
        if (p_grid == nullptr || !p_grid->IsShownOnScreen())
            return false;
        p_grid->Refresh();
        Pump();
        const wxImage after = CaptureOnScreen(*p_grid);
        return after.IsOk() && after.GetSize() == before.GetSize() && !same_in(after, before, rc_clear);
    }, 30000)) << "let go, the grid paints the timetable made";
}

// At the roster's end message, the dialog shows the run's outcome (Cancel,
// not Stop; OK; the counters of the recount after the run, which stay as
// they are once the message is answered), and the main window paints
// again: moved away, the dialog uncovers the panes, which paint.
TEST_F(WorkWindowTest, AtTheRostersEndMessageTheMainWindowAndTheDialogShowTheOutcome)
{
    ASSERT_TRUE(Start(WriteRosterEvent, "roster-end"));
    enum class Step { e_dialog, e_running, e_box, e_done } e_step = Step::e_dialog;
    std::string s_cancel_at_box;
    bool b_ok_at_box = false;
    std::vector<std::string> v_counts_at_box;
    std::vector<std::string> v_counts_after;
    bool b_panes_paint = false;
    Since box_up;
    const auto counts = [](RosterCtrlDlg& dlg) {
        std::vector<std::string> v;
        for (const UINT u_id : {P::IDC_TO_MINIMUM, P::IDC_ERRORS, P::IDC_TO_MAXIMUM})
            v.push_back(dynamic_cast<wxStaticText*>(dlg.FindWindow(WxId(u_id)))->GetLabelText().ToStdString());
        return v;
    };
    RunWithSteps(EventDoc::ID_ROSTER_PARTICIPANTS, [&] {
        RosterCtrlDlg* p_dlg = ShownRoster();
        void* p_box = ShownMessageBox();
        switch (e_step) {
        case Step::e_dialog:
            if (p_dlg == nullptr || !p_dlg->IsActive())
                break;
            X().Click(ScreenCentre(*p_dlg->FindWindow(WxId(P::IDC_ROSTER))));
            e_step = Step::e_running;
            break;
        case Step::e_running:
            if (p_box == nullptr || p_dlg == nullptr)
                break;
            s_cancel_at_box = p_dlg->FindWindow(P::IDC_CANCEL)->GetLabel().ToStdString();
            b_ok_at_box = p_dlg->FindWindow(P::IDC_OK)->IsShown();
            v_counts_at_box = counts(*p_dlg);
            // The dialog moved off the main window's panes.
            p_dlg->Move(Frame().GetScreenRect().GetRight() - 40, p_dlg->GetScreenPosition().y);
            e_step = Step::e_box;
            break;
        case Step::e_box: {
            // Waited for against a generous deadline, then answered all
            // the same, so that a failure cannot hang the run.
            box_up.Start();
            const wxImage image = CaptureOnScreen(*Frame().GetPane(1, 0));
            b_panes_paint = image.IsOk() && !MostlyBlack(image, wxRect(wxPoint(0, 0), image.GetSize()));
            if (!b_panes_paint && !box_up.Passed(std::chrono::seconds(30)))
                break;
            AnswerMessageBox(p_box);
            e_step = Step::e_done;
            break;
        }
        case Step::e_done:
            if (p_dlg != nullptr && p_box == nullptr && !p_dlg->GetPresenter().IsEnding()) {
                v_counts_after = counts(*p_dlg);
                p_dlg->EndModal(wxID_OK);
            }
            break;
        }
    });
    ASSERT_FALSE(v_counts_at_box.empty()) << "no message at the run's end";
    EXPECT_EQ(s_cancel_at_box, "Cancel") << "the dialog still showed Stop";
    EXPECT_TRUE(b_ok_at_box);
    EXPECT_EQ(v_counts_at_box, v_counts_after) << "the counters changed after the message";
    EXPECT_TRUE(b_panes_paint) << "the main window's pane stayed black";
}

} // namespace
