// A window the program hides and shows again keeps nothing for each
// showing: the desktop's accessibility layer connects a handler to a
// top-level window's destruction every time the window shows and leaves it
// there when the window hides, so a window kept for the whole run (the
// file chooser and the message boxes, the tips) gathered one per showing.
// And the kept chooser, put away, keeps nothing of the folder it showed:
// the toolkit's list of a folder drops the row of a file taken away without
// the texts and icon it had made for it.
// Each kind of window the program shows again is shown and hidden here
// several times, through the same calls the program makes; while it is up
// the accessibility layer still lists it and would still hear of its end,
// and a window destroyed while shown leaves that list.
//
// Likewise a text field that completes in place (the chooser's location
// field) starts a check of what to offer after each burst of typing and
// never let go of it: typed into on real keys, every check it starts is
// freed once it has run. And what it matches the typing against, every file
// of the folder at every key, it takes no lasting copy of: the heap after a
// run of typing is what it was before.
#include "framework/FileDialog.h"
#include "framework/ui/WxFileDialog.h"
#include "framework/ui/WxMessageBox.h"
#include "generators/ProcessFigures.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XTestDevice.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <malloc.h>
#include <string>
#include <wx/dialog.h>
#include <wx/popupwin.h>
#include <unistd.h>
#include <wx/timer.h>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

constexpr int kShowings = 6;

// The accessibility layer's handlers of the window's destruction (their
// data is the layer's root object), counted by blocking them and letting
// them go again.
unsigned AccessHandlersOf(void* p_window)
{
    const auto e_match = static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA);
    const guint u_destroy = g_signal_lookup("destroy", GTK_TYPE_WIDGET);
    AtkObject* p_root = atk_get_root();
    const unsigned n = g_signal_handlers_block_matched(p_window, e_match, u_destroy, 0, nullptr, nullptr, p_root);
    g_signal_handlers_unblock_matched(p_window, e_match, u_destroy, 0, nullptr, nullptr, p_root);
    return n;
}

// Whether the accessibility layer lists the window among the program's
// top-level windows; every window it lists is looked at, so that one freed
// while listed would be read.
bool Listed(void* p_window)
{
    AtkObject* p_root = atk_get_root();
    AtkObject* p_wanted = gtk_widget_get_accessible(static_cast<GtkWidget*>(p_window));
    bool b_listed = false;
    const int n = atk_object_get_n_accessible_children(p_root);
    for (int i = 0; i < n; ++i) {
        AtkObject* p_child = atk_object_ref_accessible_child(p_root, i);
        if (p_child == nullptr)
            continue;
        EXPECT_NE(atk_object_get_role(p_child), ATK_ROLE_INVALID);
        b_listed = b_listed || p_child == p_wanted;
        g_object_unref(p_child);
    }
    return b_listed;
}

// The checks a completing field has started, each followed to its end: a
// check is an idle source of high priority calling a closure on the
// field's completion object, attached while the field takes the typed text.
struct CompletionChecks {
    std::set<GSource*> Started;
    int nFreed = 0;

    static CompletionChecks*& Current()
    {
        static CompletionChecks* s_p = nullptr;
        return s_p;
    }
    static void OnFreed(GSource* p_source)
    {
        if (CompletionChecks* p = Current(); p != nullptr && p->Started.count(p_source) != 0) {
            p->Started.erase(p_source);
            ++p->nFreed;
        }
    }
    static void AfterInsert(GtkEditable* p_editable, gchar*, gint, gpointer, gpointer)
    {
        CompletionChecks* p_checks = Current();
        GtkEntryCompletion* p_completion = gtk_entry_get_completion(GTK_ENTRY(p_editable));
        if (p_checks == nullptr || p_completion == nullptr)
            return;
        GSource* p_probe = g_idle_source_new();
        const guint u_next = g_source_attach(p_probe, nullptr);
        g_source_destroy(p_probe);
        g_source_unref(p_probe);
        for (guint u_id = u_next - 1; u_id > 0 && u_next - u_id <= 16; --u_id) {
            GSource* p_source = g_main_context_find_source_by_id(nullptr, u_id);
            if (p_source == nullptr || p_source->source_funcs != &g_idle_funcs
                || g_source_get_priority(p_source) != G_PRIORITY_HIGH || p_source->callback_data == nullptr
                || static_cast<GClosure*>(p_source->callback_data)->data != p_completion)
                continue;
            if (p_checks->Started.insert(p_source).second)
                g_source_set_dispose_function(p_source, &CompletionChecks::OnFreed);
        }
    }
};

class ShownAgainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Program.Start("rvx-shown-again", fs::path(ROTAVEX_SAMPLE_TIMETABLES) / "Festival weekend.eve", 900, 600));
        Pump();
    }
    void TearDown() override { Program.ShutDown(); }

    // Runs f_show, which shows a window of the desktop's own and returns
    // once it has been answered; f_find finds that window while it is up,
    // where it is looked at and then answered with i_response.
    void ShowDesktopWindow(const std::function<void()>& f_show, void* (*f_find)(), int i_response)
    {
        bool b_answered = false;
        wxTimer watch;
        watch.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            void* p_window = f_find();
            if (p_window == nullptr || b_answered)
                return;
            b_answered = true;
            wxTheApp->CallAfter([&, p_window] {
                if (pShown == nullptr)
                    pShown = p_window;
                EXPECT_EQ(p_window, pShown) << "the window is shown again, not made anew";
                EXPECT_EQ(AccessHandlersOf(p_window), 1u) << "while up, its end is heard of once";
                EXPECT_TRUE(Listed(p_window));
                gtk_dialog_response(GTK_DIALOG(p_window), i_response);
            });
        });
        watch.Start(30);
        f_show();
        watch.Stop();
        EXPECT_TRUE(b_answered);
    }

    void* pShown = nullptr;
    SampleProgram Program;
};

TEST_F(ShownAgainTest, AWindowShownAgainAndAgainKeepsNothingOfItsShowings)
{
    {
        SCOPED_TRACE("the message box");
        WxMessageBoxPort boxes;
        for (int i = 0; i < kShowings; ++i) {
            ShowDesktopWindow([&] { EXPECT_EQ(boxes.Show("Shown again", "Rotavex", MB_OKCANCEL), IDOK); },
                              &ShownMessageBox, GTK_RESPONSE_OK);
            Pump();
            ASSERT_NE(pShown, nullptr);
            EXPECT_EQ(AccessHandlersOf(pShown), 0u) << "showing " << i + 1;
            EXPECT_FALSE(Listed(pShown));
        }
    }
    pShown = nullptr;
    {
        SCOPED_TRACE("the file chooser");
        WxFileDialogPort choosers;
        for (int i = 0; i < kShowings; ++i) {
            ShowDesktopWindow(
                [&] {
                    FileDialogRequest request;
                    request.vFilters = {{"Event files", "*.eve"}};
                    EXPECT_FALSE(choosers.Ask(request));
                },
                &ShownFileChooser, GTK_RESPONSE_CANCEL);
            Pump();
            ASSERT_NE(pShown, nullptr);
            EXPECT_EQ(AccessHandlersOf(pShown), 0u) << "showing " << i + 1;
            EXPECT_FALSE(Listed(pShown));
        }
    }
    {
        SCOPED_TRACE("a dialog and a popup of the program's own");
        auto* p_dialog = new wxDialog(TheApp()->GetMainFrame(), wxID_ANY, "Kept");
        auto* p_popup = new wxPopupWindow(TheApp()->GetMainFrame());
        p_popup->SetSize(120, 40);
        for (wxWindow* p_window : {static_cast<wxWindow*>(p_dialog), static_cast<wxWindow*>(p_popup)}) {
            for (int i = 0; i < kShowings; ++i) {
                p_window->Show();
                // Under a window manager a top-level window shows once the
                // manager has told the size of its frame.
                ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(p_window->GetHandle())) != 0; }));
                EXPECT_EQ(AccessHandlersOf(p_window->GetHandle()), 1u);
                EXPECT_TRUE(Listed(p_window->GetHandle()));
                p_window->Hide();
                Pump();
                EXPECT_EQ(AccessHandlersOf(p_window->GetHandle()), 0u) << "showing " << i + 1;
                EXPECT_FALSE(Listed(p_window->GetHandle()));
            }
        }
        p_popup->Destroy();
        // Destroyed while up, the dialog leaves the layer's list: the list
        // is read after it has gone.
        p_dialog->Show();
        ASSERT_TRUE(WaitUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(p_dialog->GetHandle())) != 0; }));
        ASSERT_TRUE(Listed(p_dialog->GetHandle()));
        AtkObject* p_root = atk_get_root();
        const int n_before = atk_object_get_n_accessible_children(p_root);
        p_dialog->Destroy();
        Pump();
        EXPECT_EQ(atk_object_get_n_accessible_children(p_root), n_before - 1);
        for (int i = 0; i < atk_object_get_n_accessible_children(p_root); ++i)
            if (AtkObject* p_child = atk_object_ref_accessible_child(p_root, i)) {
                EXPECT_NE(atk_object_get_role(p_child), ATK_ROLE_INVALID);
                g_object_unref(p_child);
            }
    }
}

// The time since a hand's last step.
class StepClock {
public:
    void Mark() { tStep = std::chrono::steady_clock::now(); }
    bool Waited(int i_ms) const { return std::chrono::steady_clock::now() - tStep > std::chrono::milliseconds(i_ms); }

private:
    std::chrono::steady_clock::time_point tStep = std::chrono::steady_clock::now();
};

// What a test types into the Open chooser's location field.
struct LocationTyping {
    // The field, once it has the keyboard.
    std::function<void(GtkWidget*)> fFound;
    // At each tick of the hand while typing (the clock marked at each key
    // given); true once the typing is over.
    std::function<bool(GtkWidget*, StepClock&)> fType;
    // Where the typing was, for a failure.
    std::function<std::string()> fWhere;
    // The field again once the chooser has closed (kept, it is still there).
    std::function<void(GtkWidget*)> fLeave;
};

// The Open chooser of the event files over the folder, shown through the
// program's port and typed into by a hand at the keyboard: Ctrl+L once the
// chooser has the keyboard, the test's typing in the location field, then
// Escape (again while the first closed only the field's list). A step that
// does not end in its time fails the test and cancels the chooser.
void TypeInLocationField(const fs::path& fs_folder, const LocationTyping& typing)
{
    xtest::XTestDevice& device = xtest::Device();
    enum { e_wait, e_location, e_typing, e_done } e_step = e_wait;
    int i_escapes = 0;
    GtkWidget* p_field = nullptr;
    StepClock clock;
    const auto f_to = [&](auto e_next) {
        e_step = e_next;
        clock.Mark();
    };
    wxTimer hand;
    hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        void* p_chooser = ShownFileChooser();
        if (p_chooser == nullptr)
            return;
        if (clock.Waited(e_step == e_done ? 5000 : 20000)) {
            if (e_step != e_done)
                ADD_FAILURE() << "the chooser did not take the typing (step " << e_step << ", " << typing.fWhere()
                              << ", field text \"" << (p_field != nullptr ? gtk_entry_get_text(GTK_ENTRY(p_field)) : "")
                              << "\")";
            else
                ADD_FAILURE() << "Escape did not close the chooser";
            gtk_dialog_response(GTK_DIALOG(p_chooser), GTK_RESPONSE_CANCEL);
            return;
        }
        switch (e_step) {
        case e_wait:
            if (IsActiveToolkitWindow(p_chooser)) {
                device.Tap('l', xtest::kControl);
                f_to(e_location);
            }
            return;
        case e_location:
            if (GtkWidget* p_focus = gtk_window_get_focus(GTK_WINDOW(p_chooser));
                p_focus != nullptr && GTK_IS_ENTRY(p_focus) && gtk_entry_get_completion(GTK_ENTRY(p_focus)) != nullptr) {
                p_field = p_focus;
                g_object_add_weak_pointer(G_OBJECT(p_field), reinterpret_cast<gpointer*>(&p_field));
                typing.fFound(p_field);
                f_to(e_typing);
            }
            return;
        case e_typing:
            if (typing.fType(p_field, clock))
                f_to(e_done);
            return;
        case e_done:
            if (i_escapes == 0 || clock.Waited(i_escapes * 1000)) {
                device.Tap(xtest::kEscape);
                ++i_escapes;
            }
            return;
        }
    });
    hand.Start(30);
    FileDialogRequest request;
    request.sFolder = fs_folder.string();
    request.vFilters = {{"Event files", "*.eve"}};
    WxFileDialogPort choosers;
    choosers.Ask(request);
    hand.Stop();
    if (p_field != nullptr) {
        typing.fLeave(p_field);
        g_object_remove_weak_pointer(G_OBJECT(p_field), reinterpret_cast<gpointer*>(&p_field));
    }
}

TEST_F(ShownAgainTest, AFieldThatCompletesInPlaceKeepsNoCheckOfItsTyping)
{
    if (!HasWindowManager())
        GTEST_SKIP() << "typing into the chooser needs a window manager to give it the keyboard";
    xtest::XTestDevice& device = xtest::Device();
    ASSERT_TRUE(device.IsAvailable());
    const fs::path fs_folder = fs::temp_directory_path() / ("rvx-completion-" + std::to_string(getpid()));
    fs::create_directories(fs_folder);
    for (const char* p_name : {"alpha.eve", "alto.eve", "beta.eve"})
        std::ofstream(fs_folder / p_name) << "x";

    constexpr int kBursts = 8;
    CompletionChecks checks;
    CompletionChecks::Current() = &checks;
    int i_burst = 0;
    bool b_settling = false;
    LocationTyping typing;
    typing.fFound = [](GtkWidget* p_field) {
        g_signal_connect_after(p_field, "insert-text", G_CALLBACK(&CompletionChecks::AfterInsert), nullptr);
    };
    typing.fType = [&](GtkWidget* p_field, StepClock& clock) {
        if (b_settling)
            // The checks are let go once they have run: give that a second.
            return checks.Started.empty() || clock.Waited(3000);
        // A burst typed, then taken off again once the field has taken it.
        // (A burst typed while a check from before is still to run, the
        // text the field opened with, say, starts none of its own.)
        if (gtk_entry_get_text_length(GTK_ENTRY(p_field)) == 0) {
            if (i_burst == kBursts) {
                b_settling = true;
                clock.Mark();
                return false;
            }
            ++i_burst;
            device.TypeOnKeys("al");
            clock.Mark();
        } else if (std::string(gtk_entry_get_text(GTK_ENTRY(p_field))).rfind("al", 0) == 0 && clock.Waited(300)) {
            device.Tap('a', xtest::kControl);
            device.Tap(xtest::kDelete);
            clock.Mark();
        } else if (i_burst == 0 && clock.Waited(300)) {
            // What the field opened with goes first.
            device.Tap('a', xtest::kControl);
            device.Tap(xtest::kDelete);
            clock.Mark();
        }
        return false;
    };
    typing.fWhere = [&] { return "burst " + std::to_string(i_burst); };
    typing.fLeave = [](GtkWidget* p_field) {
        g_signal_handlers_disconnect_by_func(p_field, reinterpret_cast<gpointer>(&CompletionChecks::AfterInsert), nullptr);
    };
    TypeInLocationField(fs_folder, typing);
    CompletionChecks::Current() = nullptr;
    fs::remove_all(fs_folder);

    EXPECT_EQ(i_burst, kBursts);
    EXPECT_GE(checks.nFreed + static_cast<int>(checks.Started.size()), kBursts / 2) << "the bursts started checks";
    EXPECT_TRUE(checks.Started.empty()) << checks.Started.size() << " of the checks were kept after they ran";
}

// The bytes the allocator holds for the process, after giving back what it
// can.
std::size_t HeapInUse()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The event files' filter the program gives the Open chooser matches each
// file also on the name the chooser shows (for names that are not UTF-8);
// the location field's completion asks that filter about every file of the
// folder at every key typed, and had the filter asked for the file's path,
// the completion would have kept a copy of each path for good (some 35 KB a
// key in this folder of 400 files).
TEST_F(ShownAgainTest, AFieldThatCompletesKeepsNothingOfTheFilesItMatches)
{
    if (!kResidentSizeFollowsFrees)
        GTEST_SKIP() << "the allocator's figures do not follow frees under AddressSanitizer";
    if (!HasWindowManager())
        GTEST_SKIP() << "typing into the chooser needs a window manager to give it the keyboard";
    xtest::XTestDevice& device = xtest::Device();
    ASSERT_TRUE(device.IsAvailable());
    const fs::path fs_folder = fs::temp_directory_path() / ("rvx-completion-files-" + std::to_string(getpid()));
    fs::create_directories(fs_folder);
    for (int i = 0; i < 400; ++i)
        std::ofstream(fs_folder / ("paper-" + std::to_string(1000 + i) + ".eve")) << "x";

    // The first burst fills what the field keeps while the folder is the
    // same (its list of the folder's files); the heap is read after it and
    // after the others.
    constexpr int kBursts = 7;
    int i_burst = 0;
    bool b_typed = false;
    std::size_t n_after_first = 0;
    std::size_t n_after_last = 0;
    LocationTyping typing;
    typing.fFound = [](GtkWidget*) {};
    typing.fType = [&](GtkWidget* p_field, StepClock& clock) {
        // A burst typed, taken off again once the field shows it, and the
        // field given half a second with nothing in it.
        const std::string s_text = gtk_entry_get_text(GTK_ENTRY(p_field));
        if (s_text.empty() && !b_typed && clock.Waited(500)) {
            if (i_burst == 1)
                n_after_first = HeapInUse();
            if (i_burst == kBursts) {
                n_after_last = HeapInUse();
                return true;
            }
            ++i_burst;
            b_typed = true;
            device.TypeOnKeys("pa");
            clock.Mark();
        } else if (!s_text.empty() && (s_text.rfind("pa", 0) == 0 || !b_typed) && clock.Waited(300)) {
            // The burst, or what the field opened with, taken off.
            device.Tap('a', xtest::kControl);
            device.Tap(xtest::kDelete);
            b_typed = false;
            clock.Mark();
        }
        return false;
    };
    typing.fWhere = [&] { return "burst " + std::to_string(i_burst); };
    typing.fLeave = [](GtkWidget*) {};
    TypeInLocationField(fs_folder, typing);
    fs::remove_all(fs_folder);

    ASSERT_EQ(i_burst, kBursts);
    // Three keys a burst (two letters and the deletion) over 400 files: a
    // copy of each path kept was some 600 KB; without, some 15 KB.
    const long l_kept = static_cast<long>(n_after_last) - static_cast<long>(n_after_first);
    EXPECT_LT(l_kept, 96 * 1024) << "the heap grew by " << l_kept << " bytes over " << kBursts - 1 << " bursts";
}

// The rows of the toolkit's list of a folder, once it has read the folder:
// the chooser's list of files, found among its widgets.
int ListedRows(GtkWidget* p_widget)
{
    if (GTK_IS_TREE_VIEW(p_widget)) {
        GtkTreeModel* p_model = gtk_tree_view_get_model(GTK_TREE_VIEW(p_widget));
        if (p_model != nullptr && gtk_widget_get_mapped(p_widget))
            return gtk_tree_model_iter_n_children(p_model, nullptr);
    }
    int n_most = 0;
    if (GTK_IS_CONTAINER(p_widget)) {
        GList* p_children = gtk_container_get_children(GTK_CONTAINER(p_widget));
        for (GList* p = p_children; p != nullptr; p = p->next)
            n_most = std::max(n_most, ListedRows(GTK_WIDGET(p->data)));
        g_list_free(p_children);
    }
    return n_most;
}

// A chooser shown over a folder of many files and put away; the files are
// then taken from the folder (another program deletes them, or the program
// writes its export there again): the heap is what it was before.
TEST_F(ShownAgainTest, AChooserPutAwayKeepsNothingOfFilesTakenFromItsFolder)
{
    if (!kResidentSizeFollowsFrees)
        GTEST_SKIP() << "the allocator's figures do not follow frees under AddressSanitizer";
    const fs::path fs_folder = fs::temp_directory_path() / ("rvx-put-away-" + std::to_string(getpid()));
    fs::create_directories(fs_folder);
    constexpr int kFiles = 400;
    for (int i = 0; i < kFiles; ++i)
        std::ofstream(fs_folder / ("timetable-" + std::to_string(1000 + i) + ".htm")) << "x";
    WxFileDialogPort choosers;
    for (const bool b_save : {true, false}) {
        SCOPED_TRACE(b_save ? "the save chooser" : "the open chooser");
        int n_rows = 0;
        wxTimer hand;
        hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            void* p_chooser = ShownFileChooser();
            if (p_chooser == nullptr || n_rows < 0)
                return;
            // Put away once it lists the folder and has drawn it.
            if (n_rows < kFiles) {
                n_rows = ListedRows(GTK_WIDGET(p_chooser));
                return;
            }
            n_rows = -1;
            wxTheApp->CallAfter([p_chooser] { gtk_dialog_response(GTK_DIALOG(p_chooser), GTK_RESPONSE_CANCEL); });
        });
        hand.Start(100);
        FileDialogRequest request;
        request.bSave = b_save ? TRUE : FALSE;
        request.sFolder = fs_folder.string();
        request.sFileName = "timetable.htm";
        request.vFilters = {{"Web pages", "*.htm"}};
        EXPECT_FALSE(choosers.Ask(request));
        hand.Stop();
        ASSERT_EQ(n_rows, -1) << "the chooser listed the folder";
        const auto f_settle = [] {
            const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(1);
            while (std::chrono::steady_clock::now() < t_end)
                Pump();
        };
        // The files taken away and written again, as an export written
        // over and over: once to fill what the process keeps anyway, then
        // the heap read before and after three more rounds.
        const auto f_round = [&] {
            for (int i = 0; i < kFiles; ++i)
                fs::remove(fs_folder / ("timetable-" + std::to_string(1000 + i) + ".htm"));
            f_settle();
            for (int i = 0; i < kFiles; ++i)
                std::ofstream(fs_folder / ("timetable-" + std::to_string(1000 + i) + ".htm")) << "x";
            f_settle();
        };
        f_round();
        const std::size_t n_before = HeapInUse();
        for (int i = 0; i < 3; ++i)
            f_round();
        const long l_kept = static_cast<long>(HeapInUse()) - static_cast<long>(n_before);
        // With the chooser still on the folder, its list kept some 700 bytes
        // a file each round (0.8 to 1.5 MB in all here).
        EXPECT_LT(l_kept, 64 * 1024) << "the heap grew by " << l_kept << " bytes over three rounds of " << kFiles
                                     << " files";
    }
    fs::remove_all(fs_folder);
}

} // namespace
