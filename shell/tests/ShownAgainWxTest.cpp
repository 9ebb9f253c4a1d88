// A window the program hides and shows again keeps nothing for each
// showing: the desktop's accessibility layer connects a handler to a
// top-level window's destruction every time the window shows and leaves it
// there when the window hides, so a window kept for the whole run (the
// file chooser and the message boxes, the tips) gathered one per showing.
// Each kind of window the program shows again is shown and hidden here
// several times, through the same calls the program makes; while it is up
// the accessibility layer still lists it and would still hear of its end,
// and a window destroyed while shown leaves that list.
//
// Likewise a text field that completes in place (the chooser's location
// field) starts a check of what to offer after each burst of typing and
// never let go of it: typed into on real keys, every check it starts is
// freed once it has run.
#include "framework/FileDialog.h"
#include "framework/ui/WxFileDialog.h"
#include "framework/ui/WxMessageBox.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SampleProgram.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XTestDevice.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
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
    enum { e_wait, e_location, e_typing, e_settle, e_done } e_step = e_wait;
    int i_burst = 0;
    int i_escapes = 0;
    GtkWidget* p_field = nullptr;
    std::chrono::steady_clock::time_point t_step = std::chrono::steady_clock::now();
    const auto f_to = [&](auto e_next) {
        e_step = e_next;
        t_step = std::chrono::steady_clock::now();
    };
    const auto f_waited = [&](int i_ms) {
        return std::chrono::steady_clock::now() - t_step > std::chrono::milliseconds(i_ms);
    };
    wxTimer hand;
    hand.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        void* p_chooser = ShownFileChooser();
        if (p_chooser == nullptr)
            return;
        GtkWindow* p_window = GTK_WINDOW(p_chooser);
        if (f_waited(e_step == e_done ? 5000 : 20000)) {
            if (e_step != e_done)
                ADD_FAILURE() << "the chooser did not take the typing (step " << e_step << ", burst " << i_burst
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
            if (GtkWidget* p_focus = gtk_window_get_focus(p_window); p_focus != nullptr && GTK_IS_ENTRY(p_focus)
                && gtk_entry_get_completion(GTK_ENTRY(p_focus)) != nullptr) {
                p_field = p_focus;
                g_object_add_weak_pointer(G_OBJECT(p_field), reinterpret_cast<gpointer*>(&p_field));
                g_signal_connect_after(p_field, "insert-text", G_CALLBACK(&CompletionChecks::AfterInsert), nullptr);
                f_to(e_typing);
            }
            return;
        case e_typing:
            // A burst typed, then taken off again once the field has taken
            // it. (A burst typed while a check from before is still to run,
            // the text the field opened with, say, starts none of its own.)
            if (gtk_entry_get_text_length(GTK_ENTRY(p_field)) == 0) {
                if (i_burst == kBursts) {
                    f_to(e_settle);
                    return;
                }
                ++i_burst;
                device.TypeOnKeys("al");
                t_step = std::chrono::steady_clock::now();
            } else if (std::string(gtk_entry_get_text(GTK_ENTRY(p_field))).rfind("al", 0) == 0 && f_waited(300)) {
                device.Tap('a', xtest::kControl);
                device.Tap(xtest::kDelete);
                t_step = std::chrono::steady_clock::now();
            } else if (i_burst == 0 && f_waited(300)) {
                // What the field opened with goes first.
                device.Tap('a', xtest::kControl);
                device.Tap(xtest::kDelete);
                t_step = std::chrono::steady_clock::now();
            }
            return;
        case e_settle:
            // The checks are let go once they have run: give that a second.
            if (checks.Started.empty() || f_waited(3000))
                f_to(e_done);
            return;
        case e_done:
            // Escape, again while the first closed only the field's list.
            if (i_escapes == 0 || f_waited(i_escapes * 1000)) {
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
    CompletionChecks::Current() = nullptr;
    if (p_field != nullptr) {
        g_signal_handlers_disconnect_by_func(p_field, reinterpret_cast<gpointer>(&CompletionChecks::AfterInsert), nullptr);
        g_object_remove_weak_pointer(G_OBJECT(p_field), reinterpret_cast<gpointer*>(&p_field));
    }
    fs::remove_all(fs_folder);

    EXPECT_EQ(i_burst, kBursts);
    EXPECT_GE(checks.nFreed + static_cast<int>(checks.Started.size()), kBursts / 2) << "the bursts started checks";
    EXPECT_TRUE(checks.Started.empty()) << checks.Started.size() << " of the checks were kept after they ran";
}

} // namespace
