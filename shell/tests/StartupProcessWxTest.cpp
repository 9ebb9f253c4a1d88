// The program started as a user starts it: its own process on a virtual
// display under a window manager, with settings of its own, watched from
// outside through the X server (the windows it shows and their titles) and
// answered with real key presses.
//
// - A file named on the command line in bytes that are not UTF-8 (a name
//   in Latin-1, as an old archive gives it) opens, its name shown with the
//   replacement character; with "Open last file" set it is still the named
//   file that opens. One that is no event file is refused by a message.
// - A named pipe in the settings file's place: the program does not wait
//   on it, shows the settings message and then its window.
// - Settings that cannot be written: after the settings message the
//   start-up goes on as usual, with the start-up dialog or the last file.
// - Several copies started at once beside busy loops, each with a file on
//   the command line and the splash shown: each opens its file, and none
//   shows the start-up dialog, at whatever pace the start goes.
//
// What the messages say is read in-process, where the program composes
// them (the last test).
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxFileDialog.h"
#include "framework/Settings.h"
#include "model/EventDoc.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "framework/FileIO.h"
#include "testsupport/BusyLoops.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/WindowStacking.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>
#include <wx/menu.h>
#include <wx/timer.h>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment());

const std::string kReplacement = "\xEF\xBF\xBD";
// "Müller.eve" and "Bär.eve" in Latin-1 bytes.
const std::string kLatinEvent = "M\xFCller.eve";
const std::string kLatinJunk = "B\xE4r.eve";

// The program's top-level windows as the window manager lists them.
class XWindows {
public:
    XWindows() : pDisplay(XOpenDisplay(nullptr)) {}
    ~XWindows()
    {
        if (pDisplay != nullptr)
            XCloseDisplay(pDisplay);
    }
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool IsOpen() const { return pDisplay != nullptr; }

    struct Shown {
        Window uWindow;
        std::string sTitle;
    };

    // The windows of process i_pid that the window manager manages.
    std::vector<Shown> Of(pid_t i_pid)
    {
        std::vector<Shown> v_shown;
        for (const Window u : Property<Window>(DefaultRootWindow(pDisplay), "_NET_CLIENT_LIST", XA_WINDOW)) {
            const std::vector<long> v_pid = Property<long>(u, "_NET_WM_PID", XA_CARDINAL);
            if (v_pid.empty() || v_pid[0] != i_pid)
                continue;
            const std::vector<unsigned char> v_name =
                Property<unsigned char>(u, "_NET_WM_NAME", XInternAtom(pDisplay, "UTF8_STRING", False));
            v_shown.push_back({u, std::string(v_name.begin(), v_name.end())});
        }
        return v_shown;
    }

    std::vector<std::string> TitlesOf(pid_t i_pid)
    {
        std::vector<std::string> v_titles;
        for (const Shown& shown : Of(i_pid))
            v_titles.push_back(shown.sTitle);
        return v_titles;
    }

    // Makes the window the active one, as a click on it would, and presses
    // Return there.
    void PressReturnIn(Window u_window)
    {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = u_window;
        event.xclient.message_type = XInternAtom(pDisplay, "_NET_ACTIVE_WINDOW", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2; // as the user's own action
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(pDisplay, DefaultRootWindow(pDisplay), False, SubstructureRedirectMask | SubstructureNotifyMask,
                   &event);
        XSync(pDisplay, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        const KeyCode u_return = XKeysymToKeycode(pDisplay, XK_Return);
        XTestFakeKeyEvent(pDisplay, u_return, True, 0);
        XTestFakeKeyEvent(pDisplay, u_return, False, 0);
        XSync(pDisplay, False);
    }

private:
    template <class T>
    std::vector<T> Property(Window u_window, const char* p_name, Atom u_type)
    {
        Atom u_actual = None;
        int i_format = 0;
        unsigned long n_items = 0, n_after = 0;
        unsigned char* p_data = nullptr;
        std::vector<T> v_items;
        if (XGetWindowProperty(pDisplay, u_window, XInternAtom(pDisplay, p_name, False), 0, 4096, False, u_type,
                               &u_actual, &i_format, &n_items, &n_after, &p_data)
                == Success
            && p_data != nullptr) {
            // Format 32 comes as longs, whatever their size.
            for (unsigned long i = 0; i < n_items; ++i) {
                if (i_format == 32)
                    v_items.push_back(static_cast<T>(reinterpret_cast<unsigned long*>(p_data)[i]));
                else if (i_format == 8)
                    v_items.push_back(static_cast<T>(p_data[i]));
            }
        }
        if (p_data != nullptr)
            XFree(p_data);
        return v_items;
    }

    Display* pDisplay;
};

bool WaitFor(const std::function<bool()>& f_holds, int i_seconds)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::seconds(i_seconds);
    while (std::chrono::steady_clock::now() < t_end) {
        if (f_holds())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return f_holds();
}

std::string Joined(const std::vector<std::string>& v_titles)
{
    std::string s;
    for (const std::string& s_title : v_titles)
        s += "[" + s_title + "]";
    return s;
}

class StartupProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Windows.IsOpen()) << "no display";
        fsFolder = fs::temp_directory_path() / ("rvx-startup-process-" + std::to_string(getpid()));
        fs::remove_all(fsFolder);
        fs::create_directories(fsFolder / "cfg" / "rotavex");
        fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "week-days.eve", fsFolder / kLatinEvent);
        fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "custom-days.eve", fsFolder / "other.eve");
        std::ofstream(fsFolder / kLatinJunk) << "not an event file\n";
    }
    void TearDown() override
    {
        Stop();
        fs::remove_all(fsFolder);
    }

    fs::path SettingsFile() const { return fsFolder / "cfg" / "rotavex" / "settings"; }

    // Settings that hold the recent file and "Open last file" as given
    // (and have not recorded their conversion: the first write comes at
    // once).
    void WriteSettings(const std::string& s_recent, bool b_openLast)
    {
        std::ofstream out(SettingsFile(), std::ios::binary);
        out << "[Software\\Vantor Software\\Rotavex]\n\"OpenLast\"=dword:" << (b_openLast ? 1 : 0) << "\n";
        if (!s_recent.empty())
            out << "\n[Software\\Vantor Software\\Rotavex\\Recent File List]\n\"File1\"=sz:\"" << s_recent << "\"\n";
    }

    // Starts the program with the arguments, its settings in the folder's
    // own configuration folder.
    void Start(const std::vector<std::string>& v_args)
    {
        const std::string s_log = (fsFolder / "output.txt").string();
        const std::string s_config = (fsFolder / "cfg").string();
        iPid = fork();
        ASSERT_GE(iPid, 0);
        if (iPid == 0) {
            const int i_log = open(s_log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (i_log >= 0) {
                dup2(i_log, 1);
                dup2(i_log, 2);
            }
            setenv("XDG_CONFIG_HOME", s_config.c_str(), 1);
            std::vector<std::string> v_all{ROTAVEX_PROGRAM};
            v_all.insert(v_all.end(), v_args.begin(), v_args.end());
            std::vector<char*> v_argv;
            for (std::string& s : v_all)
                v_argv.push_back(s.data());
            v_argv.push_back(nullptr);
            execv(ROTAVEX_PROGRAM, v_argv.data());
            _exit(127);
        }
    }

    void Stop()
    {
        if (iPid <= 0)
            return;
        kill(iPid, SIGTERM);
        for (int i = 0; i < 50; ++i) {
            if (waitpid(iPid, nullptr, WNOHANG) == iPid) {
                iPid = -1;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        kill(iPid, SIGKILL);
        waitpid(iPid, nullptr, 0);
        iPid = -1;
    }

    std::string Output() const
    {
        std::ifstream in(fsFolder / "output.txt", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    bool HasTitle(const std::string& s_title) { return Find(s_title) != None; }

    Window Find(const std::string& s_title)
    {
        for (const XWindows::Shown& shown : Windows.Of(iPid))
            if (shown.sTitle == s_title)
                return shown.uWindow;
        return None;
    }

    // Waits for the window titled s_title (at most i_seconds).
    ::testing::AssertionResult Shows(const std::string& s_title, int i_seconds = 30)
    {
        if (WaitFor([&] { return HasTitle(s_title); }, i_seconds))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no window \"" << s_title << "\"; the program shows "
                                             << Joined(Windows.TitlesOf(iPid)) << "; its output: " << Output();
    }

    // The program's message box (its caption is the program's name):
    // waited for, then answered with Return.
    ::testing::AssertionResult AnswerMessage()
    {
        if (!Shows("Rotavex"))
            return Shows("Rotavex", 0);
        Windows.PressReturnIn(Find("Rotavex"));
        if (WaitFor([&] { return !HasTitle("Rotavex"); }, 10))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the message stays after Return";
    }

    XWindows Windows;
    fs::path fsFolder;
    pid_t iPid = -1;
};

const std::string kMainOfLatin = "M" + kReplacement + "ller.eve - Rotavex";

// The named file opens (its name with the replacement character in the
// title), and wx's "couldn't be converted" warning is not given.
TEST_F(StartupProcessTest, AFileNamedInLatin1BytesOpens)
{
    WriteSettings("", false);
    Start({"--nologo", (fsFolder / kLatinEvent).string()});
    EXPECT_TRUE(Shows(kMainOfLatin));
    EXPECT_EQ(Output().find("couldn't be converted"), std::string::npos) << Output();
    // The recent files keep the name's own bytes, to open it again.
    std::ifstream in(SettingsFile(), std::ios::binary);
    const std::string s_settings((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(s_settings.find("\"File1\"=sz:\"" + (fsFolder / kLatinEvent).string() + "\""), std::string::npos)
        << s_settings;
}

// "Open last file" set, the last file readable, and the splash shown: the
// named file opens all the same, and no start-up dialog comes.
TEST_F(StartupProcessTest, TheNamedFileOpensWithOpenLastFileSet)
{
    WriteSettings((fsFolder / "other.eve").string(), true);
    Start({(fsFolder / kLatinEvent).string()});
    ASSERT_TRUE(Shows(kMainOfLatin));
    // Past the splash's two seconds: still the named file, alone.
    std::this_thread::sleep_for(std::chrono::seconds(4));
    EXPECT_EQ(Windows.TitlesOf(iPid), std::vector<std::string>{kMainOfLatin});
}

// A Latin-1 name that is no event file: a message (what it says is read
// in-process below), then the program goes on with a new event.
TEST_F(StartupProcessTest, AFileNamedInLatin1BytesThatIsNoEventFileIsRefusedByAMessage)
{
    WriteSettings("", false);
    Start({"--nologo", (fsFolder / kLatinJunk).string()});
    ASSERT_TRUE(AnswerMessage());
    EXPECT_TRUE(Shows("Event - Rotavex"));
}

// A pipe as the settings file: the window comes, after the settings
// message, and the pipe is left as it was.
TEST_F(StartupProcessTest, APipeAsTheSettingsFileStillStartsTheProgram)
{
    ASSERT_EQ(mkfifo(SettingsFile().c_str(), 0600), 0);
    Start({"--nologo"});
    ASSERT_TRUE(AnswerMessage());
    EXPECT_TRUE(Shows("Event - Rotavex"));
    struct stat st {};
    ASSERT_EQ(lstat(SettingsFile().c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

// Settings that can be read but not written (no write bit): after the
// settings message, the last file opens with "Open last file" set, and the
// start-up dialog comes without it.
TEST_F(StartupProcessTest, AfterTheSettingsMessageTheStartGoesOnAsUsual)
{
    for (const bool b_openLast : {true, false}) {
        SCOPED_TRACE(b_openLast ? "open last file" : "the start-up dialog");
        if (fs::exists(SettingsFile()))
            fs::permissions(SettingsFile(), fs::perms::owner_write, fs::perm_options::add);
        WriteSettings((fsFolder / "other.eve").string(), b_openLast);
        fs::permissions(SettingsFile(), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        Start({});
        ASSERT_TRUE(AnswerMessage());
        EXPECT_TRUE(Shows(b_openLast ? "other.eve - Rotavex" : "Start Rotavex"));
        EXPECT_FALSE(HasTitle("Define event wizard")) << "no new event's definition";
        Stop();
    }
}

// Copies started at once, each on a file of its own, with the splash and
// the settings of one user, while busy loops take every processor for a
// while: the start goes at the machine's pace, and whatever ends the splash
// (its time, a message) finds the start-up dialog not wanted.
TEST_F(StartupProcessTest, CopiesStartedAtOnceOnABusyMachineShowNoStartupDialog)
{
    WriteSettings("", false);
    constexpr int nCopies = 5;
    constexpr int nRounds = 2;
    for (int i_round = 0; i_round < nRounds; ++i_round) {
        SCOPED_TRACE("round " + std::to_string(i_round + 1));
        // The busy loops end on their own, whatever becomes of the test.
        std::optional<BusyLoops> busy(std::in_place);
        ASSERT_EQ(busy->Count(), BusyLoops::Wanted());
        std::vector<pid_t> v_copies;
        std::vector<std::string> v_titles;
        for (int i = 0; i < nCopies; ++i) {
            const std::string s_name = "copy" + std::to_string(i) + ".eve";
            fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "week-days.eve", fsFolder / s_name,
                          fs::copy_options::overwrite_existing);
            v_titles.push_back(s_name + " - Rotavex");
        }
        for (int i = 0; i < nCopies; ++i) {
            ASSERT_NO_FATAL_FAILURE(Start({(fsFolder / ("copy" + std::to_string(i) + ".eve")).string()}));
            v_copies.push_back(std::exchange(iPid, -1));
        }
        // Each copy's window shows its file, and its splash (titled with
        // the program's name) has gone; meanwhile no copy shows the
        // start-up dialog.
        std::vector<std::string> v_wrong;
        const auto all_up = [&] {
            bool b_all = true;
            for (int i = 0; i < nCopies; ++i) {
                const std::vector<std::string> v_shown = Windows.TitlesOf(v_copies[static_cast<std::size_t>(i)]);
                for (const std::string& s_title : v_shown)
                    if (s_title == "Start Rotavex" || s_title == "Define event wizard")
                        v_wrong.push_back(v_titles[static_cast<std::size_t>(i)] + ": " + Joined(v_shown));
                b_all = b_all && v_shown == std::vector<std::string>{v_titles[static_cast<std::size_t>(i)]};
            }
            return b_all || !v_wrong.empty();
        };
        const bool b_up = WaitFor(all_up, 120);
        // The splash gone, its end is handled at once; a while more for a
        // dialog it would have made due.
        if (b_up && v_wrong.empty())
            WaitFor([&] { return !all_up() || !v_wrong.empty(); }, 3);
        busy.reset();
        std::string s_shown;
        for (const pid_t i_pid : v_copies) {
            int i_status = 0;
            s_shown += Joined(Windows.TitlesOf(i_pid));
            if (waitpid(i_pid, &i_status, WNOHANG) == i_pid)
                s_shown += "(ended, status " + std::to_string(i_status) + ")";
            s_shown += " ";
        }
        for (const pid_t i_pid : v_copies) {
            iPid = i_pid;
            Stop();
        }
        EXPECT_TRUE(b_up) << "each copy shows its file alone: " << s_shown;
        EXPECT_TRUE(v_wrong.empty()) << v_wrong.front();
    }
}

// In-process, where the message is composed: a refused Latin-1 name is
// named in the message with the letter it stands for (the message's code
// page is a superset of Latin-1's letters).
TEST(StartupMessages, ARefusedFileIsNamedInItsMessage)
{
    const fs::path fs_folder = fs::temp_directory_path() / ("rvx-startup-names-" + std::to_string(getpid()));
    fs::create_directories(fs_folder);
    const std::string s_path = (fs_folder / kLatinJunk).string();
    std::ofstream(s_path) << "not an event file\n";
    ConfigureProgramSettings(fs_folder);
    ScriptedMessageBox boxes;
    ASSERT_TRUE(TheApp()->StartUp(s_path));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_NE(boxes.Boxes()[0].sUtf8.find("B\xC3\xA4r.eve"), std::string::npos) << boxes.Boxes()[0].sUtf8;
    EXPECT_TRUE(TheApp()->GetDocument()->GetEvent().GetPathName().empty());
    TheApp()->ShutDown();
    fs::remove_all(fs_folder);
}

// In-process: a Latin-1 name opened is kept in the recent files in its own
// bytes and opens again from there; the recent-file menu and the window's
// title show it with the replacement character.
TEST(StartupMessages, ALatin1NameIsKeptAsItIsAndShownReadable)
{
    const fs::path fs_folder = fs::temp_directory_path() / ("rvx-startup-recent-" + std::to_string(getpid()));
    fs::remove_all(fs_folder);
    fs::create_directories(fs_folder);
    const std::string s_latin = (fs_folder / kLatinEvent).string();
    fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "week-days.eve", s_latin);
    fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "custom-days.eve", fs_folder / "other.eve");
    ConfigureProgramSettings(fs_folder);
    ScriptedMessageBox boxes;
    ASSERT_TRUE(TheApp()->StartUp(s_latin));
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;
    EXPECT_EQ(TheApp()->GetDocument()->GetEvent().GetPathName(), s_latin);
    EXPECT_EQ(TheApp()->GetMainFrame()->GetTitle(), wxString::FromUTF8(kMainOfLatin));
    ASSERT_EQ(TheApp()->GetRecentFiles(), std::vector<std::string>{s_latin});
    wxMenuItem* p_item = TheApp()->GetMainFrame()->GetRecentFilesMenu()->FindItem(wxID_FILE1);
    ASSERT_NE(p_item, nullptr);
    const std::string s_shown = (fs_folder / ("M" + kReplacement + "ller.eve")).string();
    EXPECT_EQ(p_item->GetItemLabel(), wxString::FromUTF8("&1 " + s_shown));

    // Another file, then the first again from the recent files.
    ASSERT_EQ(TheApp()->OpenDocumentFile((fs_folder / "other.eve").string()), CRotavexApp::e_opened);
    TheApp()->OnOpenRecentFile(1);
    EXPECT_EQ(TheApp()->GetDocument()->GetEvent().GetPathName(), s_latin);
    EXPECT_EQ(TheApp()->GetRecentFiles().front(), s_latin);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;
    TheApp()->ShutDown();
    fs::remove_all(fs_folder);
}

// In-process through File > Open and the desktop's file chooser: the event
// files' filter lets a Latin-1 name through (the chooser matches it on the
// name it shows, "... (invalid encoding)", and on the file's own name), a
// file of another type stays out, and the name chosen opens.
TEST(StartupMessages, TheOpenDialogListsAndOpensALatin1Name)
{
    using namespace wmstack;
    const fs::path fs_folder = fs::temp_directory_path() / ("rvx-startup-open-" + std::to_string(getpid()));
    fs::remove_all(fs_folder);
    fs::create_directories(fs_folder);
    const std::string s_latin = (fs_folder / kLatinEvent).string();
    fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "week-days.eve", s_latin);
    fs::copy_file(fs::path(ROTAVEX_EVENTS_DIR) / "custom-days.eve", fs_folder / "other.eve");
    ConfigureProgramSettings(fs_folder);
    ScriptedMessageBox boxes;
    ASSERT_TRUE(TheApp()->StartUp((fs_folder / "other.eve").string()));
    // The chooser's own record of a file, as it asks its filters.
    struct FilterInfo {
        int iContains; // 1 the file name, 4 the shown name
        const char* pFilename;
        const char* pUri;
        const char* pDisplayName;
        const char* pMimeType;
    };
    auto p_toplevels = Find<GList* (*)()>("gtk_window_list_toplevels");
    auto p_visible = Find<int (*)(void*)>("gtk_widget_get_visible");
    auto p_free = Find<void (*)(GList*)>("g_list_free");
    auto p_filter = Find<void* (*)(void*)>("gtk_file_chooser_get_filter");
    auto p_passes = Find<int (*)(void*, const FilterInfo*)>("gtk_file_filter_filter");
    auto p_select = Find<int (*)(void*, const char*)>("gtk_file_chooser_select_filename");
    auto p_response = Find<void (*)(void*, int)>("gtk_dialog_response");
    ASSERT_TRUE(p_toplevels && p_visible && p_free && p_filter && p_passes && p_select && p_response);
    const std::string s_shownLatin = "M" + kReplacement + "ller.eve (invalid encoding)";
    const std::string s_text = (fs_folder / "notes.txt").string();
    auto p_chosen = Find<char* (*)(void*)>("gtk_file_chooser_get_filename");
    auto p_gfree = Find<void (*)(void*)>("g_free");
    ASSERT_TRUE(p_chosen && p_gfree);
    int n_passed = -1;
    int n_textPassed = -1;
    bool b_chosen = false;
    int n_ticks = 0;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GList* p_windows = p_toplevels();
        void* p_chooser = nullptr;
        for (GList* p_w = p_windows; p_w != nullptr; p_w = p_w->next)
            if (p_visible(p_w->data) && TypeName(p_w->data) == "GtkFileChooserDialog")
                p_chooser = p_w->data;
        p_free(p_windows);
        if (p_chooser == nullptr)
            return;
        if (n_passed < 0 && p_filter(p_chooser) != nullptr) {
            const FilterInfo latin{5, s_latin.c_str(), nullptr, s_shownLatin.c_str(), nullptr};
            const FilterInfo text{5, s_text.c_str(), nullptr, "notes.txt", nullptr};
            n_passed = p_passes(p_filter(p_chooser), &latin);
            n_textPassed = p_passes(p_filter(p_chooser), &text);
        }
        // The chooser takes the name once it has read its folder: Open is
        // pressed when the name is taken, and the chooser closed after
        // twenty seconds without it.
        p_select(p_chooser, s_latin.c_str());
        char* p_name = p_chosen(p_chooser);
        b_chosen = p_name != nullptr && s_latin == p_name;
        p_gfree(p_name);
        if (b_chosen)
            p_response(p_chooser, -3); // GTK_RESPONSE_ACCEPT
        else if (++n_ticks > 200)
            p_response(p_chooser, -6); // GTK_RESPONSE_CANCEL
    });
    timer.Start(100);
    // The desktop's dialog, as the program installs it.
    WxFileDialogPort dialogs;
    IFileDialogPort* p_before = SetFileDialogPort(&dialogs);
    TheApp()->OnFileOpen();
    SetFileDialogPort(p_before);
    timer.Stop();
    EXPECT_TRUE(b_chosen) << "the chooser did not take the name";
    EXPECT_EQ(n_passed, 1) << "the event files' filter lists the Latin-1 name";
    EXPECT_EQ(n_textPassed, 0) << "and no file of another type";
    EXPECT_EQ(TheApp()->GetDocument()->GetEvent().GetPathName(), s_latin);
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;
    TheApp()->ShutDown();
    fs::remove_all(fs_folder);
}

} // namespace
