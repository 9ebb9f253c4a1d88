// The loops of a long day's use of the program, each run again and again in
// one process: what memory_loops_bench measures and what the test of a day
// in one process (tests/DayInOneProcessWxTest.cpp) checks. The program runs
// in-process with its panes and sheets; each loop is a road the user takes
// through its menus and dialogs:
//   open-close     File > Open of an event, then File > Close;
//   group-sheet    a group's sheet opened from its pane, every page turned,
//                  Cancel (the event stays open between loops);
//   open-sheet     the two above together: open, the group's sheet, close;
//   six-sheets     the sheets of a venue, a group and a participant, the
//                  preferences, the scheduling rules and Define event, each
//                  walked and cancelled (the event stays open);
//   open-preview   open, the timetable's print preview (its options OK, its
//                  pages turned), the preview closed, close;
//   open-export    open, the HTML export, Save As, close;
//   open-build     open, Build (options OK), Check, Roster, close;
//   desktop-dialogs  File > Open through the desktop's file chooser, Check
//                  and its message box, the HTML export and Save As
//                  through the desktop's save chooser, close;
//   whole-day      every road in turn, the chooser and the boxes the
//                  desktop's: open, Build, Check, the six sheets, the
//                  preview, the HTML export, Roster, Check, Save As, close.
// The sheets are walked with real keys and clicks through the X server (a
// row clicked and Enter, a click on each page's tab, a wizard's Next
// clicked, Escape), so the loops need a window manager; the other dialogs
// are answered from the loop as they come up: the message boxes and the
// file chooser through the program's ports, every other dialog by its
// buttons. The last two loops show the desktop's own chooser and message
// boxes, as the program does, and a hand answers them with real keys (the
// path typed, Enter).
//
// After each loop: the allocator's live bytes (free memory handed back to
// the system first, so that only what is held counts) and the loop's wall
// and processor time.
#pragma once

#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxFileDialog.h"
#include "framework/ui/WxMessageBox.h"
#include "model/EventDoc.h"
#include "roster/RosterCtrlPresenter.h"
#include "engine/BuildReports.h"
#include "engine/ProgressModel.h"
#include "framework/ui/WxIds.h"
#include "shell/dialogs/ProgressDlg.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/ExportCommands.h"
#include "shell/lists/ExportDialogs.h"
#include "shell/lists/ItemListView.h"
#include "zelkit/lists/ui/ZelListCtrl.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/XTestDevice.h"
#include "zelkit/dialogs/ui/ZelSizing.h"

#include <chrono>
#include <ctime>
#include <deque>
#include <filesystem>
#include <functional>
#include <gtk/gtk.h>
#include <malloc.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dialog.h>
#include <wx/print.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

namespace programloops {

using Clock = std::chrono::steady_clock;

// The desktop's animations, on or off for the run. The loops measure with
// them off: the theme's fades and colour transitions draw in passing
// alphas and colours, and two caches of the toolkit's libraries keep an
// entry for each one met: the drawing library's alpha masks (one per level
// and display, 256 at most) and the toolkit's recoloured symbolic icons (a
// small picture for every colour an icon was drawn in, searched at each
// drawing). Neither cache is the program's, and how much they take hangs
// on the frames the machine's pace lets through; with them the six sheets
// gave some seven kilobytes a turn to them and each turn took longer.
inline void SetDesktopAnimations(bool b_on)
{
    g_object_set(gtk_settings_get_default(), "gtk-enable-animations", b_on ? TRUE : FALSE, nullptr);
}

// The bytes the allocator holds for the program, after giving back what it
// can: the main arena's chunks in use and the blocks mapped on their own.
inline std::size_t LiveBytes()
{
    malloc_trim(0);
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The processor time of the whole process (every thread), in seconds.
inline double ProcessSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Lets the toolkit handle what is queued and go idle.
inline void Settle()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
    }
}

// Runs the loop until f_done holds, for at most i_ms; whether it held.
inline bool SettleUntil(const std::function<bool()>& f_done, int i_ms)
{
    const auto t_end = Clock::now() + std::chrono::milliseconds(i_ms);
    while (!f_done()) {
        if (Clock::now() > t_end)
            return false;
        wxTheApp->ProcessPendingEvents();
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The modal dialog up of type T (shown), if any.
template <class T>
T* FindModal()
{
    for (wxWindow* p_window : wxTopLevelWindows)
        if (auto* p = dynamic_cast<T*>(p_window); p != nullptr && p->IsShown() && p->IsModal())
            return p;
    return nullptr;
}

// A click on the window's button, as the toolkit sends it.
inline bool Press(wxWindow& window, int i_id)
{
    wxWindow* p_button = window.FindWindow(i_id);
    if (p_button == nullptr)
        return false;
    wxCommandEvent click(wxEVT_BUTTON, i_id);
    click.SetEventObject(p_button);
    p_button->GetEventHandler()->ProcessEvent(click);
    return true;
}

// Plays steps on the modal dialogs as they come up: each step waits for
// the dialog its finder names and runs from the dialog's own loop (so the
// dialog paints meanwhile). One lives for the whole run: it keeps a timer
// of its own and looks every 20 ms.
class DialogPlayer : public wxEvtHandler {
public:
    using Find = std::function<wxDialog*()>;
    using Play = std::function<void(wxDialog&)>;

    DialogPlayer() : Timer(this)
    {
        Bind(wxEVT_TIMER, &DialogPlayer::OnTimer, this);
        Timer.Start(20);
    }
    ~DialogPlayer() override { Timer.Stop(); }

    // The next dialog f_find finds gets f_play.
    void Then(Find f_find, Play f_play) { qSteps.push_back({std::move(f_find), std::move(f_play)}); }
    template <class T>
    void ThenModal(std::function<void(T&)> f_play)
    {
        Then([] { return static_cast<wxDialog*>(FindModal<T>()); },
             [f_play](wxDialog& dlg) { f_play(static_cast<T&>(dlg)); });
    }
    // Every step played and ended.
    bool Done() const { return qSteps.empty() && !bPlaying; }
    // A modal dialog that no step waited for, cancelled after a while so
    // that it cannot hold the run; its title, "" while none came.
    const std::string& Unexpected() const { return sUnexpected; }
    // The steps not played are dropped (after a failure).
    void Drop() { qSteps.clear(); }

private:
    struct Step {
        Find fFind;
        Play fPlay;
    };
    void OnTimer(wxTimerEvent&)
    {
        if (bPlaying)
            return;
        wxDialog* p_dialog = qSteps.empty() ? nullptr : qSteps.front().fFind();
        if (p_dialog == nullptr) {
            CancelUnexpected();
            return;
        }
        pWaiting = nullptr;
        bPlaying = true;
        Play f_play = std::move(qSteps.front().fPlay);
        qSteps.pop_front();
        wxTheApp->CallAfter([this, p_dialog, f_play] {
            f_play(*p_dialog);
            // A step that leaves its dialog up would hold the loop.
            if (p_dialog->IsModal())
                p_dialog->EndModal(wxID_CANCEL);
            bPlaying = false;
        });
    }

    // A modal dialog up that no step takes, for a minute on end.
    void CancelUnexpected()
    {
        wxDialog* p_modal = FindModal<wxDialog>();
        if (p_modal != pWaiting) {
            pWaiting = p_modal;
            tWaiting = Clock::now();
            return;
        }
        if (p_modal == nullptr || Clock::now() - tWaiting < std::chrono::seconds(60))
            return;
        sUnexpected = p_modal->GetTitle().utf8_string();
        if (sUnexpected.empty())
            sUnexpected = "(untitled)";
        pWaiting = nullptr;
        p_modal->EndModal(wxID_CANCEL);
    }

    wxTimer Timer;
    std::deque<Step> qSteps;
    bool bPlaying = false;
    wxDialog* pWaiting = nullptr;
    Clock::time_point tWaiting;
    std::string sUnexpected;
};

// The program's message boxes and file chooser answered for the loops: a
// box by its default button, the chooser by the answer the step set (else
// Cancel). Only the last box and a count are kept, so that answering
// holds no more memory after a thousand turns than after one. Installed
// for its lifetime.
class LoopAnswers : public IMessageBoxPort, public IFileDialogPort {
public:
    using FileAnswer = std::function<BOOL(FileDialogRequest&)>;

    LoopAnswers() : pBoxes(SetMessageBoxPort(this)), pFiles(SetFileDialogPort(this)) {}
    ~LoopAnswers() override
    {
        SetFileDialogPort(pFiles);
        SetMessageBoxPort(pBoxes);
    }
    LoopAnswers(const LoopAnswers&) = delete;
    LoopAnswers& operator=(const LoopAnswers&) = delete;

    int Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style) override
    {
        ++nBoxes;
        sLastBox = s_text;
        if (bDesktop)
            return WxMessageBoxPort().Show(s_text, s_caption, u_style);
        return DefaultAnswer(u_style);
    }
    BOOL Ask(FileDialogRequest& request) override
    {
        FileAnswer f_answer = std::move(fNextFile);
        fNextFile = nullptr;
        ++nChoosers;
        if (bDesktop) {
            pAsking = &request;
            const BOOL b_chosen = WxFileDialogPort().Ask(request);
            pAsking = nullptr;
            return b_chosen;
        }
        return f_answer ? f_answer(request) : FALSE;
    }

    // The next file chooser's answer.
    void AnswerFile(FileAnswer f_answer) { fNextFile = std::move(f_answer); }
    void AnswerPath(const std::string& s_path)
    {
        AnswerFile([s_path](FileDialogRequest& request) {
            request.sPath = s_path;
            return TRUE;
        });
    }

    int nBoxes = 0;
    int nChoosers = 0;
    std::string sLastBox;
    // The desktop's own boxes and chooser shown, for a hand to answer
    // (DesktopHand), in place of the answers above.
    bool bDesktop = false;
    // The desktop chooser's request while it is up, its options as the
    // chooser shows them.
    FileDialogRequest* pAsking = nullptr;

private:
    IMessageBoxPort* pBoxes;
    IFileDialogPort* pFiles;
    FileAnswer fNextFile;
};

// A hand at the keyboard for the desktop's own dialogs, which the toolkit
// runs in loops of their own: a file chooser gets the path typed on the
// keyboard's keys as a user types it (into its name field, or the location
// field Ctrl+L opens) and Enter once the field shows it whole, an option
// of its own set by its access key first when asked; a message box gets
// Enter, its default button. It looks every 20 ms from a timer of its own,
// which those loops run, at a dialog the window manager has made the
// active window, and sends its keys through the X server's test
// extension, which runs no loop. A dialog it cannot answer is cancelled
// after a minute, and what went wrong kept for the step to tell.
class DesktopHand : public wxEvtHandler {
public:
    struct ChooserAnswer {
        std::string sPath;
        // An option's access key, pressed with Alt first while fOptionSet
        // says the option is not yet as wanted (0: none).
        char cOptionKey = 0;
        std::function<bool()> fOptionSet;
    };

    DesktopHand() : Timer(this)
    {
        Bind(wxEVT_TIMER, &DesktopHand::OnTimer, this);
        Timer.Start(20);
    }
    ~DesktopHand() override
    {
        Timer.Stop();
        Follow(nullptr);
    }
    DesktopHand(const DesktopHand&) = delete;
    DesktopHand& operator=(const DesktopHand&) = delete;

    // The next chooser's answer; a chooser with none is cancelled by Escape.
    void AnswerChooser(ChooserAnswer answer) { qChoosers.push_back(std::move(answer)); }
    void AnswerPath(const std::string& s_path)
    {
        ChooserAnswer answer;
        answer.sPath = s_path;
        AnswerChooser(std::move(answer));
    }
    // What went wrong since the last call ("" for nothing), and forgotten.
    std::string TakeFailure()
    {
        qChoosers.clear();
        return std::exchange(sFailure, std::string());
    }
    int nBoxes = 0;

private:
    enum Stage { e_new, e_option, e_toName, e_typed, e_entered };

    // The chooser or message box the window manager made active.
    static GtkWidget* ActiveDialog()
    {
        GtkWidget* p_found = nullptr;
        GList* p_windows = gtk_window_list_toplevels();
        for (GList* p = p_windows; p != nullptr; p = p->next) {
            auto* p_window = static_cast<GtkWidget*>(p->data);
            if ((GTK_IS_FILE_CHOOSER_DIALOG(p_window) || GTK_IS_MESSAGE_DIALOG(p_window))
                && gtk_widget_get_mapped(p_window) && gtk_window_is_active(GTK_WINDOW(p_window)))
                p_found = p_window;
        }
        g_list_free(p_windows);
        return p_found;
    }

    // The dialog followed; the pointer goes null when the toolkit destroys
    // it, so that another one made at the same address is new, and a
    // chooser the program keeps is new each time it is shown again.
    void Follow(GtkWidget* p_dialog)
    {
        if (pDialog != nullptr) {
            g_signal_handler_disconnect(pDialog, uMapped);
            g_object_remove_weak_pointer(G_OBJECT(pDialog), reinterpret_cast<gpointer*>(&pDialog));
        }
        pDialog = p_dialog;
        bShownAgain = false;
        if (pDialog != nullptr) {
            g_object_add_weak_pointer(G_OBJECT(pDialog), reinterpret_cast<gpointer*>(&pDialog));
            uMapped = g_signal_connect(pDialog, "map", G_CALLBACK(+[](GtkWidget*, gpointer p_hand) {
                                           static_cast<DesktopHand*>(p_hand)->bShownAgain = true;
                                       }),
                                       this);
        }
        bNameKey = false;
        To(e_new);
    }
    void To(Stage e_stage)
    {
        eStage = e_stage;
        tStage = Clock::now();
    }
    bool Waited(int i_seconds) const { return Clock::now() - tStage > std::chrono::seconds(i_seconds); }
    void GiveUp(GtkWidget* p_dialog, const std::string& s_why)
    {
        if (sFailure.empty())
            sFailure = s_why;
        gtk_dialog_response(GTK_DIALOG(p_dialog), GTK_RESPONSE_CANCEL);
        To(e_entered);
    }
    // The text of the field that has the keyboard in the chooser; null
    // when the keyboard is not in a field.
    static const char* FieldText(GtkWidget* p_dialog)
    {
        GtkWidget* p_focus = gtk_window_get_focus(GTK_WINDOW(p_dialog));
        return p_focus != nullptr && GTK_IS_ENTRY(p_focus) ? gtk_entry_get_text(GTK_ENTRY(p_focus)) : nullptr;
    }

    static std::string FocusName(GtkWidget* p_dialog)
    {
        GtkWidget* p_focus = gtk_window_get_focus(GTK_WINDOW(p_dialog));
        return p_focus != nullptr ? G_OBJECT_TYPE_NAME(p_focus) : "nothing";
    }

    void OnTimer(wxTimerEvent&)
    {
        GtkWidget* p_dialog = ActiveDialog();
        if (p_dialog == nullptr)
            return;
        if (p_dialog != pDialog || bShownAgain)
            Follow(p_dialog);
        if (GTK_IS_MESSAGE_DIALOG(p_dialog)) {
            if (eStage == e_new) {
                ++nBoxes;
                xtest::Device().Tap(xtest::kReturn);
                To(e_entered);
            } else if (Waited(60)) {
                GiveUp(p_dialog, "a message box did not close on Enter");
            }
            return;
        }
        Chooser(p_dialog);
    }

    void Chooser(GtkWidget* p_dialog)
    {
        xtest::XTestDevice& device = xtest::Device();
        const bool b_save = gtk_file_chooser_get_action(GTK_FILE_CHOOSER(p_dialog)) == GTK_FILE_CHOOSER_ACTION_SAVE;
        switch (eStage) {
        case e_new:
            if (qChoosers.empty()) {
                device.Tap(xtest::kEscape);
                To(e_entered);
                return;
            }
            Answer = std::move(qChoosers.front());
            qChoosers.pop_front();
            if (Answer.cOptionKey != 0 && Answer.fOptionSet && !Answer.fOptionSet()) {
                device.Tap(static_cast<unsigned long>(Answer.cOptionKey), xtest::kAlt);
                To(e_option);
                return;
            }
            To(e_toName);
            [[fallthrough]];
        case e_toName:
            if (FieldText(p_dialog) == nullptr) {
                // The keyboard goes to the field for the name: an open
                // chooser's location field opens on Ctrl+L; a save chooser
                // has its name field, which its access key brings the
                // keyboard back to from an option.
                if (Waited(20))
                    GiveUp(p_dialog, "the keyboard did not come to the chooser's name field (it is in "
                                         + FocusName(p_dialog) + ")");
                else if (!bNameKey)
                    device.Tap(b_save ? 'n' : 'l', b_save ? xtest::kAlt : xtest::kControl);
                bNameKey = true;
                return;
            }
            bNameKey = false;
            // What the field offers goes for the path.
            device.Tap('a', xtest::kControl);
            if (!device.TypeOnKeys(Answer.sPath)) {
                // A character the keyboard has no key for: on a spare key.
                std::u32string s_keys;
                for (const wxUniChar c : wxString::FromUTF8(Answer.sPath))
                    s_keys += static_cast<char32_t>(c.GetValue());
                device.Type(s_keys);
            }
            sSeen.clear();
            To(e_typed);
            return;
        case e_option:
            if (Answer.fOptionSet())
                To(e_toName);
            else if (Waited(20))
                GiveUp(p_dialog, std::string("Alt+") + Answer.cOptionKey + " did not set the chooser's option");
            return;
        case e_typed: {
            const char* p_text = FieldText(p_dialog);
            const std::string s_text = p_text != nullptr ? p_text : "";
            if (s_text == Answer.sPath) {
                device.Tap(xtest::kReturn);
                tEnter = Clock::now();
                To(e_entered);
            } else if (s_text != sSeen && s_text.size() > Answer.sPath.size()
                       && s_text.compare(0, Answer.sPath.size(), Answer.sPath) == 0) {
                // The field completed the name with more of a file's
                // name, selected: Delete takes that off.
                device.Tap(xtest::kDelete);
            } else if (Waited(20)) {
                GiveUp(p_dialog, "the chooser's field shows \"" + s_text + "\", not the path typed"
                                     + " (the keyboard in " + FocusName(p_dialog) + ")");
            }
            sSeen = s_text;
            return;
        }
        case e_entered:
            // The chooser takes Enter in its location field once it has
            // looked the typed file up; an Enter that came before that is
            // dropped, so Enter goes again while the field still shows
            // the path (each second: the chooser says nothing of the look).
            if (const char* p_text = FieldText(p_dialog); p_text != nullptr && Answer.sPath == p_text
                && Clock::now() - tEnter > std::chrono::seconds(1) && !Waited(60)) {
                device.Tap(xtest::kReturn);
                tEnter = Clock::now();
            }
            if (Waited(60)) {
                std::string s_up;
                GList* p_windows = gtk_window_list_toplevels();
                for (GList* p = p_windows; p != nullptr; p = p->next)
                    if (gtk_widget_get_mapped(static_cast<GtkWidget*>(p->data)))
                        s_up += std::string(" ") + G_OBJECT_TYPE_NAME(p->data);
                g_list_free(p_windows);
                const char* p_text = FieldText(p_dialog);
                GiveUp(p_dialog, "the chooser did not close on Enter (the field shows \""
                                     + std::string(p_text != nullptr ? p_text : "") + "\", the keyboard in "
                                     + FocusName(p_dialog) + "; up:" + s_up + ")");
            }
            return;
        }
    }

    wxTimer Timer;
    std::deque<ChooserAnswer> qChoosers;
    ChooserAnswer Answer;
    GtkWidget* pDialog = nullptr;
    gulong uMapped = 0;
    bool bShownAgain = false;
    Stage eStage = e_new;
    Clock::time_point tStage;
    Clock::time_point tEnter;
    bool bNameKey = false;
    std::string sSeen;
    std::string sFailure;
};

// What a loop needs: the files it opens and writes, and what answers the
// program's questions.
struct LoopPlace {
    std::filesystem::path fsEvent;     // the event each open opens
    std::filesystem::path fsOut;       // the folder for exports and copies
    DialogPlayer* pPlayer = nullptr;
    LoopAnswers* pAnswers = nullptr;
    // Answers the desktop's own chooser and boxes, in the loops that show
    // them (their opens through File > Open); null for none.
    DesktopHand* pHand = nullptr;
    bool bDesktop = false;
    // The build's time before Stop (0: the build runs to its end).
    int iBuildSeconds = 0;
};

inline CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
inline EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }

// Each step gives "" or what went wrong.
using StepResult = std::string;

// What the desktop's dialogs did that they should not have, for the step's
// message; "" when they went as asked.
inline StepResult DesktopFailure(LoopPlace& place, const std::string& s_what)
{
    if (!place.bDesktop || place.pHand == nullptr)
        return "";
    const std::string s_failure = place.pHand->TakeFailure();
    return s_failure.empty() ? "" : s_what + ": " + s_failure;
}

inline StepResult Open(LoopPlace& place)
{
    if (place.bDesktop) {
        // File > Open, the path typed into the desktop's chooser.
        place.pHand->AnswerPath(place.fsEvent.string());
        const int n_choosers = place.pAnswers->nChoosers;
        TheApp()->OnFileOpen();
        Settle();
        if (StepResult s = DesktopFailure(place, "the Open chooser"); !s.empty())
            return s;
        if (place.pAnswers->nChoosers == n_choosers)
            return "File > Open showed no chooser";
        if (Doc().GetPathName() != place.fsEvent.string())
            return "the event did not open through the chooser: " + place.fsEvent.string();
        return "";
    }
    if (TheApp()->OpenDocumentFile(place.fsEvent.string()) != CRotavexApp::e_opened)
        return "the event did not open: " + place.fsEvent.string();
    Settle();
    return "";
}

inline StepResult Close(LoopPlace&)
{
    Doc().SetModifiedFlag(FALSE);
    TheApp()->GetDocument()->Modify(false);
    if (!Frame().RunCommand(EventDoc::ID_FILE_CLOSE))
        return "Close is not offered";
    Settle();
    if (!Doc().GetEventName().empty() || Doc().GetGroups().GetNumGroups() != 0)
        return "the event is still open after Close";
    return "";
}

// ---------------------------------------------------------------- input

// Real input through the X server's test extension, as a hand gives it: the
// window under the pointer or the one active gets it, and the toolkit
// delivers it in its own time.
inline void PressKey(int i_key, int i_modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    sim.Char(i_key, i_modifiers);
}

// A click of the mouse's left button at the screen point, once the pointer
// is there (and, given the window aimed at, once the display shows that
// window there, as a hand waits for a closing dialog to be gone).
inline bool ClickAt(const wxPoint& pt_screen, const wxWindow* p_aimed = nullptr)
{
    wxUIActionSimulator sim;
    sim.MouseMove(pt_screen);
    if (!SettleUntil([&] { return wxGetMousePosition() == pt_screen; }, 20000))
        return false;
    if (p_aimed != nullptr && !SettleUntil([&] { return ShowsUnderPointer(*p_aimed); }, 60000))
        return false;
    sim.MouseClick();
    return true;
}

inline wxPoint CentreOf(const wxWindow& window)
{
    const wxRect rc = window.GetScreenRect();
    return rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2);
}

// ---------------------------------------------------------------- sheets

// The screen point of the middle of a page's tab; wxDefaultPosition when
// the tab is not on screen. The book tells which tab a point is on.
inline wxPoint TabPoint(wxBookCtrlBase& book, int i_page)
{
    const wxSize sz = book.GetClientSize();
    int i_left = -1, i_right = -1, i_top = -1, i_bottom = -1;
    for (int y = 0; y < std::min(sz.y, 80); y += 2)
        for (int x = 0; x < sz.x; x += 3)
            if (book.HitTest(wxPoint(x, y)) == i_page) {
                i_left = i_left < 0 ? x : std::min(i_left, x);
                i_right = std::max(i_right, x);
                i_top = i_top < 0 ? y : std::min(i_top, y);
                i_bottom = std::max(i_bottom, y);
            }
    if (i_left < 0)
        return wxDefaultPosition;
    return book.ClientToScreen(wxPoint((i_left + i_right) / 2, (i_top + i_bottom) / 2));
}

// Walks the sheet or wizard f_open opens, by clicks and keys: each page of
// a sheet in turn by a click on its tab, a wizard's Next clicked as far as
// it goes; then Escape. "" when it went so, else what did not.
inline StepResult WalkSheet(LoopPlace& place, const std::function<bool()>& f_open, const std::string& s_what)
{
    StepResult s_walk = "it did not open";
    place.pPlayer->ThenModal<ZelSizingPropSheet>([&](ZelSizingPropSheet& sheet) {
        const auto f_keys = [&] {
            wxWindow* p_focus = wxWindow::FindFocus();
            return sheet.IsActive() && p_focus != nullptr && wxGetTopLevelParent(p_focus) == &sheet;
        };
        if (!SettleUntil(f_keys, 20000)) {
            s_walk = "it did not take the keyboard";
            return;
        }
        wxBookCtrlBase& book = *sheet.GetBookCtrl();
        if (sheet.IsWizard()) {
            for (int n = 0; n < 20; ++n) {
                const int i_page = book.GetSelection();
                wxWindow* p_next = sheet.FindWindow(ZelSizingPropSheet::ID_WIZNEXT);
                if (p_next == nullptr || !p_next->IsShownOnScreen() || !p_next->IsEnabled())
                    break;
                if (!ClickAt(CentreOf(*p_next), p_next)) {
                    s_walk = "the pointer did not reach Next";
                    return;
                }
                if (!SettleUntil([&] { return book.GetSelection() != i_page; }, 20000)) {
                    s_walk = "Next did not turn page " + std::to_string(i_page + 1);
                    return;
                }
            }
        } else {
            for (size_t n = 1; n < book.GetPageCount(); ++n) {
                const int i_page = book.GetSelection();
                const int i_next = (i_page + 1) % static_cast<int>(book.GetPageCount());
                // The tab where it stays: a sheet just shown may still be
                // placed or laid out, and a click where its tab was misses.
                wxPoint pt_tab = TabPoint(book, i_next);
                SettleUntil(
                    [&] {
                        Settle();
                        const wxPoint pt_now = TabPoint(book, i_next);
                        const bool b_still = pt_now == pt_tab && pt_now != wxDefaultPosition;
                        pt_tab = pt_now;
                        return b_still;
                    },
                    20000);
                if (pt_tab == wxDefaultPosition) {
                    s_walk = "the tab of page " + std::to_string(i_next + 1) + " is not on screen";
                    return;
                }
                const int n_boxes = place.pAnswers->nBoxes;
                if (!ClickAt(pt_tab, &book)) {
                    s_walk = "the pointer did not reach the tab of page " + std::to_string(i_next + 1);
                    return;
                }
                if (!SettleUntil([&] { return book.GetSelection() == i_next; }, 20000)) {
                    s_walk = "a click on its tab did not show page " + std::to_string(i_next + 1) + " (the pointer at "
                             + std::to_string(wxGetMousePosition().x) + "," + std::to_string(wxGetMousePosition().y)
                             + ", over the tab of page " + std::to_string(book.HitTest(book.ScreenToClient(pt_tab)) + 1)
                             + ", page " + std::to_string(book.GetSelection() + 1) + " shown)";
                    if (place.pAnswers->nBoxes != n_boxes)
                        s_walk += "; it said: " + place.pAnswers->sLastBox;
                    return;
                }
                Settle();
            }
        }
        PressKey(WXK_ESCAPE);
        s_walk = SettleUntil([&] { return !sheet.IsModal(); }, 20000) ? "" : "Escape did not end it";
    });
    if (!f_open()) {
        place.pPlayer->Drop();
        return s_what + " is not offered";
    }
    if (!SettleUntil([&] { return place.pPlayer->Done(); }, 60000)) {
        place.pPlayer->Drop();
        return s_what + " did not open";
    }
    Settle();
    return s_walk.empty() ? "" : s_what + ": " + s_walk;
}

// The first item of a list pane opened in its sheet: a click on its row,
// then Enter.
inline StepResult ItemSheet(LoopPlace& place, int i_row, int i_col, const std::string& s_what)
{
    auto* p_view = dynamic_cast<ItemListView*>(Frame().GetPaneView(i_row, i_col));
    if (p_view == nullptr || p_view->GetListCtrl() == nullptr)
        return "no pane for " + s_what;
    ZelListCtrl& list = *p_view->GetListCtrl();
    if (list.GetItemCount() == 0)
        return "no item for " + s_what;
    // The click on the row is what makes the program's window the one the
    // keys go to, as it is for a hand: the window manager activates a
    // window clicked. A raise asked for by the program itself is a request
    // the window manager may refuse (a window just mapped, a focus it
    // keeps from being taken), and waiting for it failed on a busy
    // machine before the first turn. The click waits for the list to be
    // on screen where the toolkit has placed it.
    if (!SettleUntil([&] { return Frame().IsShownOnScreen() && list.IsShownOnScreen(); }, 60000))
        return "the list for " + s_what + " is not on screen";
    const wxRect rc_row = list.GetRowRect(0);
    if (!ClickAt(list.ClientToScreen(wxPoint(20, rc_row.y + rc_row.height / 2)), &list))
        return "the pointer did not reach the row for " + s_what + " (or it is covered there)";
    if (!SettleUntil(
            [&] { return Frame().IsActive() && list.HasFocus() && list.GetItemState(0, LVIS_SELECTED) != 0; }, 60000))
        return std::string(Frame().IsActive() ? "" : "the program's window did not take the keyboard: ")
               + "the click did not select the row for " + s_what;
    return WalkSheet(
        place,
        [] {
            PressKey(WXK_RETURN);
            return true;
        },
        s_what);
}

inline StepResult GroupSheet(LoopPlace& place) { return ItemSheet(place, 1, 0, "the group's sheet"); }

// The six sheets of the event: a venue's, a group's, a participant's, the
// preferences, the scheduling rules and Define event.
inline StepResult SixSheets(LoopPlace& place)
{
    const struct {
        int iRow, iCol;
        UINT uCommand;
        const char* pWhat;
    } a_sheets[] = {
        {0, 0, 0, "the venue's sheet"},
        {1, 0, 0, "the group's sheet"},
        {0, 1, 0, "the participant's sheet"},
        {-1, -1, EventDoc::ID_PREFERENCES, "the preferences"},
        {-1, -1, EventDoc::ID_SCHEDULING_RULES, "the scheduling rules"},
        {-1, -1, EventDoc::ID_DEFINE_EVENT, "Define event"},
    };
    for (const auto& sheet : a_sheets) {
        const UINT u_command = sheet.uCommand;
        const StepResult s = sheet.iRow >= 0
                                 ? ItemSheet(place, sheet.iRow, sheet.iCol, sheet.pWhat)
                                 : WalkSheet(place, [u_command] { return Frame().RunCommand(u_command); }, sheet.pWhat);
        if (!s.empty())
            return s;
    }
    return "";
}

inline StepResult Preview(LoopPlace& place)
{
    bool b_options = false;
    place.pPlayer->ThenModal<PrintTTOptionsDlg>([&](PrintTTOptionsDlg& dlg) {
        b_options = true;
        Press(dlg, wxID_OK);
    });
    if (!Frame().RunCommand(ID_PREVIEW_TIMETABLE))
        return "the timetable's preview is not offered";
    if (!SettleUntil([&] { return place.pPlayer->Done(); }, 60000)) {
        place.pPlayer->Drop();
        return "the print options did not open";
    }
    wxPreviewFrame* p_frame = nullptr;
    SettleUntil(
        [&] {
            for (wxWindow* p_window : wxTopLevelWindows)
                if (auto* p = dynamic_cast<wxPreviewFrame*>(p_window); p != nullptr && p->IsShown())
                    p_frame = p;
            return p_frame != nullptr;
        },
        60000);
    if (p_frame == nullptr)
        return b_options ? "no preview" : "no print options";
    // The first pages, as the user turns them with the toolbar's Next.
    if (wxPreviewControlBar* p_bar = p_frame->GetControlBar(); p_bar != nullptr) {
        wxPrintPreviewBase* p_preview = p_bar->GetPrintPreview();
        for (int i = 0; i < 3 && p_preview != nullptr; ++i) {
            const int i_page = p_preview->GetCurrentPage();
            p_bar->OnNext();
            Settle();
            if (p_preview->GetCurrentPage() == i_page)
                break;
        }
    }
    p_frame->Close(true);
    Settle();
    return "";
}

inline StepResult HtmlExport(LoopPlace& place)
{
    const std::filesystem::path fs_html = place.fsOut / "timetable.html";
    std::filesystem::remove(fs_html);
    // With the group listing, whose information is chosen in a dialog of
    // its own: all of it.
    if (place.bDesktop) {
        // The listing's box ticked by its access key while it is not.
        LoopAnswers* p_answers = place.pAnswers;
        place.pHand->AnswerChooser({fs_html.string(), 'g', [p_answers] {
                                        FileDialogOption* p_listing =
                                            p_answers->pAsking != nullptr
                                                ? p_answers->pAsking->FindOption(ExportCommands::IDC_HTML_GROUP_LISTING)
                                                : nullptr;
                                        return p_listing == nullptr || p_listing->bValue != FALSE;
                                    }});
    }
    place.pAnswers->AnswerFile([fs_html](FileDialogRequest& request) {
        if (FileDialogOption* p_listing = request.FindOption(ExportCommands::IDC_HTML_GROUP_LISTING);
            p_listing != nullptr && !p_listing->bValue)
            request.Click(ExportCommands::IDC_HTML_GROUP_LISTING);
        request.sPath = fs_html.string();
        return TRUE;
    });
    bool b_columns = false;
    place.pPlayer->Then(
        [] {
            for (wxWindow* p_window : wxTopLevelWindows)
                if (auto* p = dynamic_cast<HtmlSelColumns*>(p_window); p != nullptr && p->IsShown() && p->IsModal())
                    return static_cast<wxDialog*>(p);
            return static_cast<wxDialog*>(nullptr);
        },
        [&](wxDialog& dlg) {
            Press(dlg, WxId(HtmlSelColumns::IDC_ADD_ALL));
            Settle();
            b_columns = true;
            Press(dlg, wxID_OK);
        });
    if (!Frame().RunCommand(ID_EXPORT_HTML)) {
        place.pPlayer->Drop();
        return "the HTML export is not offered";
    }
    if (StepResult s = DesktopFailure(place, "the export's chooser"); !s.empty()) {
        place.pPlayer->Drop();
        return s;
    }
    if (!SettleUntil([&] { return place.pPlayer->Done(); }, 60000)) {
        place.pPlayer->Drop();
        return "the group information was not asked for";
    }
    Settle();
    if (!std::filesystem::exists(fs_html))
        return b_columns ? "nothing exported" : "the group information was not chosen";
    return "";
}

inline StepResult SaveAs(LoopPlace& place)
{
    const std::filesystem::path fs_copy = place.fsOut / "copy.eve";
    std::filesystem::remove(fs_copy);
    place.pAnswers->AnswerPath(fs_copy.string());
    if (place.bDesktop)
        place.pHand->AnswerPath(fs_copy.string());
    if (!Frame().RunCommand(ID_FILE_SAVE_AS))
        return "Save As is not offered";
    Settle();
    if (StepResult s = DesktopFailure(place, "the Save As chooser"); !s.empty())
        return s;
    if (!std::filesystem::exists(fs_copy))
        return "nothing saved";
    return "";
}

// Presses OK in every modal dialog with one that comes up while it lives
// (the build's options and its reports, as a user who accepts them), and
// Stop in the build's progress window once the build has run the seconds
// given (0: never).
class BuildAnswerer : public wxEvtHandler {
public:
    explicit BuildAnswerer(int i_stopSeconds) : Timer(this), iStopSeconds(i_stopSeconds), tStart(Clock::now())
    {
        Bind(wxEVT_TIMER, &BuildAnswerer::OnTimer, this);
        Timer.Start(50);
    }
    ~BuildAnswerer() override { Timer.Stop(); }
    int nAnswered = 0;

private:
    void OnTimer(wxTimerEvent&)
    {
        for (wxWindow* p_window : wxTopLevelWindows) {
            auto* p_dialog = dynamic_cast<wxDialog*>(p_window);
            if (p_dialog == nullptr || !p_dialog->IsShown())
                continue;
            if (p_dialog->IsModal() && p_dialog->FindWindow(wxID_OK) != nullptr) {
                ++nAnswered;
                Press(*p_dialog, wxID_OK);
                return;
            }
            if (auto* p_progress = dynamic_cast<TTBuildProgressDlg*>(p_dialog); p_progress != nullptr
                && iStopSeconds > 0 && !bStopped && Clock::now() - tStart > std::chrono::seconds(iStopSeconds)) {
                wxWindow* p_stop = p_progress->FindWindow(WxId(IDC_PROGRESS_STOP));
                if (p_stop != nullptr && p_stop->IsEnabled()) {
                    bStopped = true;
                    Press(*p_progress, WxId(IDC_PROGRESS_STOP));
                }
            }
        }
    }
    wxTimer Timer;
    int iStopSeconds;
    Clock::time_point tStart;
    bool bStopped = false;
};

inline StepResult Build(LoopPlace& place)
{
    BuildAnswerer answerer(place.iBuildSeconds);
    if (!Frame().RunCommand(EventDoc::ID_BUILD_TIMETABLE))
        return "Build is not offered";
    if (!SettleUntil([&] { return !Doc().IsBusy() && FindModal<wxDialog>() == nullptr; }, 600000))
        return "the build did not end";
    Settle();
    if (Doc().GetTimetable() == nullptr)
        return "no timetable after the build";
    return "";
}

inline StepResult Check(LoopPlace& place)
{
    const int n_boxes = place.pAnswers->nBoxes;
    if (!Frame().RunCommand(EventDoc::ID_CHECK_TIMETABLE))
        return "Check is not offered";
    Settle();
    if (place.pAnswers->nBoxes == n_boxes)
        return "Check said nothing";
    return "";
}

inline StepResult Roster(LoopPlace& place)
{
    bool b_ran = false;
    place.pPlayer->ThenModal<RosterCtrlDlg>([&](RosterCtrlDlg& dlg) {
        Press(dlg, WxId(RosterCtrlPresenter::IDC_ROSTER));
        wxWindow* p_ok = dlg.FindWindow(WxId(RosterCtrlPresenter::IDC_OK));
        if (p_ok == nullptr)
            return;
        b_ran = SettleUntil([&] { return p_ok->IsShown(); }, 600000);
        Press(dlg, WxId(RosterCtrlPresenter::IDC_OK));
    });
    if (!Frame().RunCommand(EventDoc::ID_ROSTER_PARTICIPANTS)) {
        place.pPlayer->Drop();
        return "Roster is not offered";
    }
    if (!SettleUntil([&] { return place.pPlayer->Done(); }, 600000)) {
        place.pPlayer->Drop();
        return "the rostering dialog did not open";
    }
    Settle();
    return b_ran ? "" : "the rostering run did not end";
}

// ---------------------------------------------------------------- loops

struct Loop {
    const char* pName;
    // What the loop needs open before its first turn (the event of the
    // sheet loop); null for nothing.
    StepResult (*pBefore)(LoopPlace&);
    std::vector<StepResult (*)(LoopPlace&)> vSteps;
    StepResult (*pAfter)(LoopPlace&);
    // The desktop's own chooser and message boxes shown, and answered by
    // a hand at the keyboard, rather than answered through the program's
    // ports.
    bool bDesktop = false;
};

inline const std::vector<Loop>& Loops()
{
    static const std::vector<Loop> v_loops = {
        {"open-close", nullptr, {&Open, &Close}, nullptr},
        {"group-sheet", &Open, {&GroupSheet}, &Close},
        {"open-sheet", nullptr, {&Open, &GroupSheet, &Close}, nullptr},
        {"six-sheets", &Open, {&SixSheets}, &Close},
        {"open-preview", nullptr, {&Open, &Preview, &Close}, nullptr},
        {"open-export", nullptr, {&Open, &HtmlExport, &SaveAs, &Close}, nullptr},
        {"open-build", nullptr, {&Open, &Build, &Check, &Roster, &Check, &Close}, nullptr},
        {"desktop-dialogs", nullptr, {&Open, &Check, &HtmlExport, &SaveAs, &Close}, nullptr, true},
        {"whole-day",
         nullptr,
         {&Open, &Build, &Check, &SixSheets, &Preview, &HtmlExport, &Roster, &Check, &SaveAs, &Close},
         nullptr,
         true},
    };
    return v_loops;
}

inline const Loop* FindLoop(const std::string& s_name)
{
    for (const Loop& loop : Loops())
        if (s_name == loop.pName)
            return &loop;
    return nullptr;
}

// One turn of a loop, measured.
struct Turn {
    std::size_t nLive = 0;
    double dWall = 0;
    double dCpu = 0;
};

// Runs the loop n_turns times; after each turn f_turn is told its figures.
// "" when every turn went through, else what went wrong (and the turns
// stop there).
inline StepResult RunLoop(const Loop& loop, LoopPlace& place, int n_turns,
                          const std::function<void(int, const Turn&)>& f_turn)
{
    if (loop.bDesktop && place.pHand == nullptr)
        return "no hand for the desktop's dialogs";
    // The program's ports answer again once the loop is over.
    struct DesktopScope {
        LoopPlace& Place;
        DesktopScope(LoopPlace& place, bool b_desktop) : Place(place)
        {
            Place.bDesktop = b_desktop;
            Place.pAnswers->bDesktop = b_desktop;
        }
        ~DesktopScope()
        {
            Place.bDesktop = false;
            Place.pAnswers->bDesktop = false;
        }
    } desktop(place, loop.bDesktop);
    if (loop.pBefore != nullptr)
        if (StepResult s = loop.pBefore(place); !s.empty())
            return s;
    for (int i = 0; i < n_turns; ++i) {
        const auto t_start = Clock::now();
        const double d_cpu = ProcessSeconds();
        for (auto p_step : loop.vSteps) {
            StepResult s = p_step(place);
            if (s.empty() && !place.pPlayer->Unexpected().empty())
                s = "a dialog came up that the loop does not answer: " + place.pPlayer->Unexpected();
            if (!s.empty())
                return "turn " + std::to_string(i + 1) + ": " + s;
        }
        Turn turn;
        turn.dWall = std::chrono::duration<double>(Clock::now() - t_start).count();
        turn.dCpu = ProcessSeconds() - d_cpu;
        turn.nLive = LiveBytes();
        f_turn(i, turn);
    }
    if (loop.pAfter != nullptr)
        return loop.pAfter(place);
    return "";
}

} // namespace programloops
