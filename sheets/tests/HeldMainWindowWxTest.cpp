// A click on the main window while a window of the program holds it, in the
// running program under a window manager, with real clicks and keys through
// the X server: the print preview (which disables the main window), a
// venue's sheet and a message box (modal windows of the toolkit). The
// window is moved off the group list, the list is clicked, and Escape then
// closes the window that held the main window: the keyboard went back to
// it, not to the main window, which takes no keys meanwhile.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "framework/ui/WxMessageBox.h"
#include "shell/frame/CommandIds.h"
#include "testsupport/ui/RotavexAppEnvironment.h"

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <string>
#include <wx/print.h>
#include <wx/timer.h>

namespace fs = std::filesystem;
using programrun::kWaitMs;
using Clock = std::chrono::steady_clock;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// The toolkit window of the one that holds the main window, as the shape
// finds it; null while none is up.
using FindHolder = std::function<GtkWindow*()>;

GtkWindow* ShownPreview()
{
    for (wxWindow* p_window : wxTopLevelWindows)
        if (auto* p = dynamic_cast<wxPreviewFrame*>(p_window); p != nullptr && p->IsShown() && !p->IsBeingDeleted())
            return GTK_WINDOW(p->GetHandle());
    return nullptr;
}

GtkWindow* ShownVenueSheet()
{
    auto* p_sheet = FindModal<VenuePSheet>();
    return p_sheet != nullptr && p_sheet->IsShown() ? GTK_WINDOW(p_sheet->GetHandle()) : nullptr;
}

GtkWindow* ShownBox() { return static_cast<GtkWindow*>(ShownMessageBox()); }

// The window's frame on screen, as the window manager placed it.
wxRect ScreenRectOf(GtkWindow* p_window)
{
    GdkWindow* p_gdk = gtk_widget_get_window(GTK_WIDGET(p_window));
    if (p_gdk == nullptr)
        return wxRect();
    GdkRectangle rc{};
    gdk_window_get_frame_extents(p_gdk, &rc);
    return wxRect(rc.x, rc.y, rc.width, rc.height);
}

class HeldMainWindowWxTest : public programrun::ProgramRunTest {
protected:
    HeldMainWindowWxTest() : ProgramRunTest("rvx-held-main", programrun::Panes::eListsAndTimetable) {}
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(programrun::SaveSchoolEvent(fsFolder / "school.eve", true));
        ASSERT_NO_FATAL_FAILURE(StartProgram("school.eve"));
    }
};

// Each window opened from the main window, moved off the group list; a
// real click on the list, then Escape: the window closes, and the main
// window has the keyboard again.
TEST_F(HeldMainWindowWxTest, EscapeAfterAClickOnTheMainWindowClosesTheWindowThatHoldsIt)
{
    struct Shape {
        const char* pName;
        std::function<void()> fOpen;
        FindHolder fHolder;
    } a_shapes[] = {
        {"the timetable's print preview",
         [this] {
             // Its options, as they come, taken with OK.
             WhenShown<wxDialog>([](wxDialog& dlg) { PressInLoop(dlg, wxID_OK); });
             Frame().RunCommand(ID_PREVIEW_TIMETABLE);
         },
         ShownPreview},
        {"a venue's sheet",
         [this] {
             SelectOnly(*Venues(), Doc().GetVenues()[0].GetKey());
             Venues()->ChangeSelected();
         },
         ShownVenueSheet},
        {"a message",
         [] { ShowMessageBox("Something to read.", MB_OK | MB_ICONINFORMATION); },
         ShownBox},
    };
    // The toolkit's own message boxes, as the program shows them.
    WxMessageBoxPort boxes;
    IMessageBoxPort* p_before = SetMessageBoxPort(&boxes);
    for (const Shape& shape : a_shapes) {
        SCOPED_TRACE(shape.pName);
        ASSERT_NO_FATAL_FAILURE(MakeActive(Frame()));
        ZelListCtrl& groups = *Groups()->GetListCtrl();
        const wxPoint pt_click =
            groups.ClientToScreen(wxPoint(groups.GetClientSize().x / 2, groups.GetClientSize().y * 2 / 3));
        enum class Step { e_opening, e_moving, e_clicked, e_escaped, e_gone } e_step = Step::e_opening;
        Clock::time_point t_clicked;
        Clock::time_point t_escaped;
        bool b_main_active = false;
        bool b_gave_up = false;
        wxTimer steps;
        steps.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            GtkWindow* p_holder = shape.fHolder();
            switch (e_step) {
            case Step::e_opening:
                if (p_holder == nullptr || !gtk_window_is_active(p_holder))
                    break;
                // Off the group list, to the main window's right.
                gtk_window_move(p_holder, Frame().GetScreenRect().GetRight() - 60, 40);
                e_step = Step::e_moving;
                break;
            case Step::e_moving:
                if (p_holder == nullptr || ScreenRectOf(p_holder).Contains(pt_click))
                    break;
                {
                    wxUIActionSimulator sim;
                    sim.MouseMove(pt_click);
                    sim.MouseClick();
                }
                t_clicked = Clock::now();
                e_step = Step::e_clicked;
                break;
            case Step::e_clicked:
                // The window manager's answer to the click: the main window
                // active, or the holding window kept so for a good while.
                b_main_active = b_main_active || Frame().IsActive();
                if (!b_main_active && Clock::now() - t_clicked < std::chrono::seconds(1))
                    break;
                {
                    wxUIActionSimulator sim;
                    sim.Char(WXK_ESCAPE);
                }
                t_escaped = Clock::now();
                e_step = Step::e_escaped;
                break;
            case Step::e_escaped:
                if (p_holder == nullptr) {
                    e_step = Step::e_gone;
                } else if (Clock::now() - t_escaped > std::chrono::seconds(20) && !b_gave_up) {
                    // Escape went nowhere: the window is closed here so that
                    // the run goes on.
                    b_gave_up = true;
                    if (auto* p_dialog = FindModal<wxDialog>())
                        p_dialog->EndModal(wxID_CANCEL);
                    else if (GTK_IS_DIALOG(p_holder))
                        gtk_dialog_response(GTK_DIALOG(p_holder), GTK_RESPONSE_CANCEL);
                    else
                        gtk_window_close(p_holder);
                }
                break;
            case Step::e_gone: break;
            }
        });
        steps.Start(20);
        shape.fOpen();
        EXPECT_TRUE(WaitUntil([&] { return e_step == Step::e_gone || b_gave_up; }, 3 * kWaitMs));
        steps.Stop();
        EXPECT_EQ(e_step, Step::e_gone) << "open, moved, clicked beside it, Escape";
        EXPECT_FALSE(b_gave_up) << "Escape did not reach the window after the click on the main window";
        ASSERT_TRUE(WaitUntil([&] { return shape.fHolder() == nullptr && FindModal<wxDialog>() == nullptr; }, kWaitMs));
        EXPECT_TRUE(WaitUntil([&] { return Frame().IsEnabled() && Frame().IsActive(); }, kWaitMs))
            << "the main window has the keyboard again";
    }
    SetMessageBoxPort(p_before);
}

} // namespace
