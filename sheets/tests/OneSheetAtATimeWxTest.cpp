// Enter pressed again and again on a pane's row opens one sheet at a
// time, in the program under a window manager, with real key presses
// through the X server while busy loops take every processor: a row of
// each pane (Hall, Choir, Ann Lee, each carrying every stored field) is
// clicked, then Enter is pressed nine times, 40 ms apart (a short held
// Enter, by a thread of its own while the program's loop runs) and all at
// once. However the keys fall (each one that reaches an open sheet presses
// its OK), no two sheets are ever up together; then a field of the sheet
// up (or of one a fresh Enter opens) is typed over and OK pressed, and the
// event holds the new text, also as saved and read back.
//
// With ROTAVEX_KEYS_REPORT set, the shapes walked are printed as a table.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "model/EventFile.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/ParticipantSheetRules.h"
#include "testsupport/BusyLoops.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/XTestDevice.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/weakref.h>

namespace {

using namespace programrun;

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

void Report(const std::string& s_line)
{
    if (std::getenv("ROTAVEX_KEYS_REPORT") != nullptr)
        std::printf("onesheet| %s\n", s_line.c_str());
}

// The presses of Enter the toolkit dispatched, as it dispatches them,
// before any window or the program's own guard of held keys sees them.
class EnterCount {
public:
    EnterCount()
    {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        uId = gtk_key_snooper_install(&EnterCount::Snoop, this);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    ~EnterCount()
    {
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        gtk_key_snooper_remove(uId);
        G_GNUC_END_IGNORE_DEPRECATIONS
    }
    EnterCount(const EnterCount&) = delete;
    EnterCount& operator=(const EnterCount&) = delete;

    int n = 0;

private:
    static gint Snoop(GtkWidget*, GdkEventKey* p_event, gpointer p_data)
    {
        if (p_event->type == GDK_KEY_PRESS && (p_event->keyval == GDK_KEY_Return || p_event->keyval == GDK_KEY_KP_Enter))
            ++static_cast<EnterCount*>(p_data)->n;
        return FALSE;
    }

    guint uId = 0;
};

// The editing sheets up, the one opened last at the end.
std::vector<EditingPSheet*> OpenSheets()
{
    std::vector<EditingPSheet*> v_sheets;
    for (wxWindow* p_window : wxTopLevelWindows)
        if (auto* p = dynamic_cast<EditingPSheet*>(p_window); p != nullptr && p->IsModal())
            v_sheets.push_back(p);
    return v_sheets;
}

// Whether the OK of a sheet up is in the middle of its press: the
// toolkit's button that a key (the Enter that reached a sheet) presses
// shows pressed for a quarter of a second and is clicked only at its end,
// from a timer of its own, whatever the program's queue holds.
bool AnOKIsBeingPressed()
{
    for (EditingPSheet* p_sheet : OpenSheets())
        if (wxWindow* p_ok = p_sheet->FindWindow(wxID_OK); p_ok != nullptr && p_ok->GetHandle() != nullptr
            && (gtk_widget_get_state_flags(GTK_WIDGET(p_ok->GetHandle())) & GTK_STATE_FLAG_ACTIVE) != 0)
            return true;
    return false;
}

class OneSheetAtATimeWxTest : public SchoolProgramTest {
protected:
    OneSheetAtATimeWxTest() : SchoolProgramTest("rvx-onesheet", kWaitMs) {}
};

struct Pane {
    const char* pName;
    std::function<ItemListView*()> fView;
    std::function<LPARAM()> fKey;
    int iField;
    std::function<std::string(const EventDoc&)> fStored;
};

struct Burst {
    const char* pName;
    int iGapMs;
};

TEST_F(OneSheetAtATimeWxTest, EnterAgainAndAgainOnARowOpensOneSheetAndItsEditIsStored)
{
    ASSERT_TRUE(xtest::Device().IsAvailable());
    const Pane a_panes[] = {
        {"venues", [this] { return static_cast<ItemListView*>(Venues()); }, [this] { return VenueKey("Hall"); },
         IDC_VENUE_LOCATION,
         [](const EventDoc& doc) { return doc.GetVenues()[doc.GetVenues().FindByName("Hall")].GetLocation(); }},
        {"groups", [this] { return static_cast<ItemListView*>(Groups()); },
         [this] { return static_cast<LPARAM>(Doc().GetGroups().GetAt(Doc().GetGroups().FindByName("Choir")).GetKey()); },
         IDC_GROUP_PHONE,
         [](const EventDoc& doc) { return doc.GetGroups().GetAt(doc.GetGroups().FindByName("Choir")).GetPhone(); }},
        {"participants", [this] { return static_cast<ItemListView*>(Participants()); },
         [this] {
             return static_cast<LPARAM>(
                 Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByName("Ann Maria Lee")).GetKey());
         },
         IDC_PART_PHONE,
         [](const EventDoc& doc) {
             return doc.GetParticipants().GetAt(doc.GetParticipants().FindByName("Ann Maria Lee")).GetPhone();
         }},
    };
    const Burst a_bursts[] = {{"nine Enters 40 ms apart", 40}, {"nine Enters at once", 0}};
    const BusyLoops busy;
    int n_edit = 0;
    for (const Pane& pane : a_panes) {
        for (const Burst& burst : a_bursts) {
            const std::string s_case = std::string(pane.pName) + ", " + burst.pName;
            SCOPED_TRACE(s_case);
            const std::string s_new = "New" + std::to_string(++n_edit);
            ItemListView& view = *pane.fView();
            ZelListCtrl& list = *view.GetListCtrl();
            const int i_row = list.FindItemData(pane.fKey());
            ASSERT_GE(i_row, 0);
            ASSERT_NO_FATAL_FAILURE(MakeActive(Frame()));
            // A click on the row: it alone is selected, the list has the
            // keyboard.
            const wxRect rc_row = list.GetRowRect(i_row);
            xtest::Device().Click(list.ClientToScreen(wxPoint(rc_row.x + 20, rc_row.y + rc_row.height / 2)));
            ASSERT_TRUE(WaitUntil(
                [&] {
                    return list.GetSelectedCount() == 1 && list.GetItemState(i_row, LVIS_SELECTED) != 0
                        && list.IsDescendant(wxWindow::FindFocus());
                },
                kWaitMs))
                << "the click selects the row";

            // The driver, from the loop that runs (the program's, or a
            // sheet's): it counts the sheets up, and once every Enter has
            // come in and what they asked for has run, it edits the sheet
            // up, or opens one with a fresh Enter first.
            EnterCount enters;
            std::atomic<bool> b_sent{false};
            // Whether every Enter the X server gave the program has been
            // dispatched. The count alone cannot tell: a press the key
            // thread held down long on a loaded machine repeats (and each
            // repeat counts), and one the server had for no window of the
            // program (the window manager was handing the keyboard from a
            // sheet that closed to the one that opened) is dropped there,
            // as a user's key would be, and never comes in. Once the keys
            // are sent, a round trip on the program's own connection brings
            // in all the server had for it, and once the toolkit has
            // nothing left to dispatch, no Enter is still to come.
            bool b_synced = false;
            bool b_drained = false;
            enum class Step { e_burst, e_settling, e_settled, e_reopened, e_closing, e_done } e_step = Step::e_burst;
            std::size_t n_most = 0;
            int n_extra_oks = 0;
            bool b_reopened = false;
            bool b_typed = false;
            std::string s_typed_into;
            // The sheet edited, once its OK is clicked: it closes.
            wxWeakRef<wxWindow> p_edited;
            wxTimer driver;
            bool b_in_driver = false;
            const auto f_edit = [&](EditingPSheet& sheet) {
                auto* p_field = dynamic_cast<wxTextCtrl*>(sheet.GetPage(0)->FindWindow(pane.iField));
                if (p_field == nullptr)
                    return;
                p_field->SetFocus();
                if (!WaitUntil([&] { return wxWindow::FindFocus() == p_field; }, kWaitMs))
                    return;
                p_field->SelectAll();
                xtest::Device().TypeOnKeys(s_new);
                b_typed = WaitUntil([&] { return p_field->GetValue() == s_new; }, kWaitMs);
                s_typed_into = p_field->GetValue().utf8_string() + "' (the sheet " + (sheet.IsShown() ? "shown" : "gone")
                               + (sheet.IsActive() ? ", active" : ", not active") + ", " + std::to_string(enters.n)
                               + " Enters in when the typing ended)";
                p_edited = &sheet;
                ClickOn(*sheet.FindWindow(wxID_OK));
            };
            driver.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
                const std::vector<EditingPSheet*> v_open = OpenSheets();
                n_most = std::max(n_most, v_open.size());
                if (b_in_driver)
                    return;
                b_in_driver = true;
                switch (e_step) {
                case Step::e_burst:
                    if (b_sent && !b_drained) {
                        if (!b_synced) {
                            gdk_display_sync(gdk_display_get_default());
                            b_synced = true;
                        } else if (!gdk_events_pending()) {
                            b_drained = true;
                        }
                    }
                    if (b_drained)
                        e_step = Step::e_settling;
                    break;
                case Step::e_settling:
                    // What the last Enters asked for may run in steps, each
                    // queued by the one before, or wait for the end of an
                    // OK's press: settled once nothing is queued, no event
                    // is left to dispatch and no OK is being pressed.
                    if (!wxTheApp->HasPendingEvents() && !gdk_events_pending() && !AnOKIsBeingPressed())
                        e_step = Step::e_settled;
                    break;
                case Step::e_settled:
                    if (!v_open.empty()) {
                        if (v_open.back()->IsActive()) {
                            e_step = Step::e_closing;
                            f_edit(*v_open.back());
                        }
                    } else {
                        // The last Enter pressed OK on a sheet: a fresh
                        // one opens the row's sheet.
                        b_reopened = true;
                        e_step = Step::e_reopened;
                        xtest::Device().Tap(xtest::kReturn);
                    }
                    break;
                case Step::e_reopened:
                    if (!v_open.empty() && v_open.back()->IsActive()) {
                        e_step = Step::e_closing;
                        f_edit(*v_open.back());
                    }
                    break;
                case Step::e_closing:
                    // Any sheet still up under it is answered with OK too,
                    // as a user would.
                    if (v_open.empty()) {
                        e_step = Step::e_done;
                    } else if (v_open.back() != p_edited.get() && v_open.back()->IsActive()
                               && !v_open.back()->IsBeingDeleted()) {
                        ++n_extra_oks;
                        PressInLoop(*v_open.back(), wxID_OK);
                    }
                    break;
                case Step::e_done: break;
                }
                b_in_driver = false;
            });
            driver.Start(10);
            std::thread keys([&] {
                xtest::XTestDevice device;
                for (int i = 0; i < 9; ++i) {
                    device.Tap(xtest::kReturn);
                    if (burst.iGapMs > 0)
                        std::this_thread::sleep_for(std::chrono::milliseconds(burst.iGapMs));
                }
                b_sent = true;
            });
            const bool b_done = WaitUntil([&] { return e_step == Step::e_done; }, 2 * kWaitMs);
            keys.join();
            driver.Stop();
            Pump();
            EXPECT_TRUE(b_done) << "the burst and the edit end; the step is " << static_cast<int>(e_step)
                                << ", " << enters.n << " Enters came in";
            // Cancelled so that a failure cannot hang the run.
            for (EditingPSheet* p_sheet : OpenSheets())
                p_sheet->EndModal(wxID_CANCEL);
            Pump();
            EXPECT_EQ(n_most, 1u) << "sheets up at once";
            EXPECT_EQ(n_extra_oks, 0) << "sheets left under the one edited";
            EXPECT_TRUE(b_typed) << "the field took the typing; it holds '" << s_typed_into;
            EXPECT_EQ(pane.fStored(Doc()), s_new) << "the edit is stored";
            // As saved and read back.
            const std::string s_file = (fsFolder / "saved.eve").string();
            ASSERT_TRUE(Doc().OnSaveDocument(s_file));
            EventDoc read;
            ASSERT_TRUE(EventFile().Load(read, s_file));
            EXPECT_EQ(pane.fStored(read), s_new) << "the saved file holds the edit";
            Report(s_case + ": " + std::to_string(enters.n) + " Enters came in, at most " + std::to_string(n_most)
                   + " sheet(s) up" + (b_reopened ? ", a fresh Enter opened the sheet edited" : "")
                   + ", the edit " + (pane.fStored(Doc()) == s_new ? "stored" : "LOST"));
        }
    }
}

} // namespace
