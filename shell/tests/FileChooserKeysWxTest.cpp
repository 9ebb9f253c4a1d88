// The access keys of the file dialogs that carry options of their own (the
// exports as HTML and as text, the import from a file), as the desktop's
// file dialog shows them, under a window manager with real key presses:
// every access key of the window once, the file dialog's own labels and
// buttons included, and Alt with each option's key acting on that option
// alone, press after press.
//
// The dialogs are opened by the commands themselves, over the program's
// file-dialog port, and closed with Escape. With ROTAVEX_KEYS_REPORT set,
// each dialog's keys are printed.
#include "framework/FileDialog.h"
#include "framework/Settings.h"
#include "framework/ui/WxFileDialog.h"
#include "framework/ui/WxText.h"
#include "model/EventDoc.h"
#include "output/TextExport.h"
#include "res/RotavexStrings.h"
#include "shell/frame/FrameImports.h"
#include "shell/frame/PaneView.h"
#include "shell/lists/ExportCommands.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "testsupport/ui/XInput.h"

#include <chrono>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <map>
#include <string>
#include <vector>
#include <wx/uiaction.h>
#include <wx/frame.h>
#include <wx/timer.h>
#include <unistd.h>

namespace {

class FileChooserEnvironment : public WxTestEnvironment {
public:
    void SetUp() override
    {
        WxTestEnvironment::SetUp();
        JoinRotavexResources();
        CSettingsStore::Get().Configure("", "");
    }
};

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new FileChooserEnvironment);

constexpr int kWaitMs = 5000;

void CollectWidgets(GtkWidget* p_widget, std::vector<GtkWidget*>& v_widgets)
{
    v_widgets.push_back(p_widget);
    if (GTK_IS_CONTAINER(p_widget)) {
        // Every child, the toolkit's own inner ones included.
        gtk_container_forall(
            GTK_CONTAINER(p_widget),
            [](GtkWidget* p_child, gpointer p_data) {
                CollectWidgets(p_child, *static_cast<std::vector<GtkWidget*>*>(p_data));
            },
            &v_widgets);
    }
}

// The access keys the window shows: each label on screen (of a button,
// a check box, a field, the options) that underlines a letter, by letter.
std::map<guint, std::vector<std::string>> ShownAccessKeys(GtkWidget* p_window)
{
    std::vector<GtkWidget*> v_widgets;
    CollectWidgets(p_window, v_widgets);
    std::map<guint, std::vector<std::string>> m_keys;
    for (GtkWidget* p_widget : v_widgets) {
        if (!GTK_IS_LABEL(p_widget) || !gtk_widget_get_mapped(p_widget))
            continue;
        const guint u_key = gtk_label_get_mnemonic_keyval(GTK_LABEL(p_widget));
        if (u_key == GDK_KEY_VoidSymbol)
            continue;
        m_keys[gdk_keyval_to_lower(u_key)].push_back(gtk_label_get_label(GTK_LABEL(p_widget)));
    }
    return m_keys;
}

void ExpectEachKeyOnce(GtkWidget* p_dialog, const std::string& s_where)
{
    const auto m_keys = ShownAccessKeys(p_dialog);
    const bool b_report = std::getenv("ROTAVEX_KEYS_REPORT") != nullptr;
    if (b_report)
        std::printf("%s:\n", s_where.c_str());
    for (const auto& [u_key, v_labels] : m_keys) {
        std::string s_labels;
        for (const std::string& s_label : v_labels)
            s_labels += (s_labels.empty() ? "" : ", ") + ("\"" + s_label + "\"");
        if (b_report)
            std::printf("  Alt+%s  %s\n", gdk_keyval_name(u_key), s_labels.c_str());
        EXPECT_EQ(v_labels.size(), 1u) << s_where << ": Alt+" << gdk_keyval_name(u_key) << " is taken by " << s_labels;
    }
    // The dialog's own buttons are among them: the walk reached the
    // toolkit's part of the window.
    EXPECT_TRUE(m_keys.count(GDK_KEY_c) > 0) << s_where << ": the file dialog's Cancel";
}

// The option's label as the toolkit writes it: "_" before the key.
std::string ToolkitLabel(const std::string& s_label)
{
    std::string s;
    for (const char c : s_label)
        s += c == '&' ? '_' : c;
    return s;
}

// The check box or radio button with the label, in the dialog.
GtkWidget* FindOption(GtkWidget* p_dialog, const std::string& s_label)
{
    std::vector<GtkWidget*> v_widgets;
    CollectWidgets(p_dialog, v_widgets);
    for (GtkWidget* p_widget : v_widgets) {
        if (!GTK_IS_LABEL(p_widget) || gtk_label_get_label(GTK_LABEL(p_widget)) != ToolkitLabel(s_label))
            continue;
        for (GtkWidget* p = p_widget; p != nullptr; p = gtk_widget_get_parent(p)) {
            if (GTK_IS_TOGGLE_BUTTON(p))
                return p;
        }
    }
    return nullptr;
}

std::string Describe(GtkWidget* p_widget)
{
    if (p_widget == nullptr)
        return "nothing";
    std::string s = G_OBJECT_TYPE_NAME(p_widget);
    std::vector<GtkWidget*> v_widgets;
    CollectWidgets(p_widget, v_widgets);
    for (GtkWidget* p_inner : v_widgets) {
        if (GTK_IS_LABEL(p_inner))
            return s + " '" + gtk_label_get_label(GTK_LABEL(p_inner)) + "'";
    }
    return s;
}

// The widget that has the keyboard in the dialog.
GtkWidget* Focus(GtkWidget* p_dialog) { return gtk_window_get_focus(GTK_WINDOW(p_dialog)); }

// Alt and the option's key, twice: each press acts on that option (a check
// box turns over, a radio button is chosen), and the keyboard goes to no
// other control: it stays where it was or comes to the option.
void PressOptionKey(GtkWidget* p_dialog, const std::string& s_label)
{
    SCOPED_TRACE(s_label);
    GtkWidget* p_option = FindOption(p_dialog, s_label);
    ASSERT_NE(p_option, nullptr);
    ASSERT_TRUE(gtk_widget_get_mapped(p_option) && gtk_widget_is_sensitive(p_option));
    const std::size_t u_amp = s_label.find('&');
    ASSERT_NE(u_amp, std::string::npos);
    const char c_key = static_cast<char>(std::tolower(static_cast<unsigned char>(s_label[u_amp + 1])));
    const bool b_check = !GTK_IS_RADIO_BUTTON(p_option);
    GtkToggleButton* p_toggle = GTK_TOGGLE_BUTTON(p_option);
    wxUIActionSimulator keys;
    for (int i_press = 1; i_press <= 2; ++i_press) {
        SCOPED_TRACE("press " + std::to_string(i_press));
        GtkWidget* p_before = Focus(p_dialog);
        const bool b_was = gtk_toggle_button_get_active(p_toggle) != FALSE;
        keys.Char(c_key, wxMOD_ALT);
        if (b_check) {
            EXPECT_TRUE(WaitUntil([&] { return (gtk_toggle_button_get_active(p_toggle) != FALSE) != b_was; }, kWaitMs))
                << "the box turns over";
        } else {
            EXPECT_TRUE(WaitUntil([&] { return gtk_toggle_button_get_active(p_toggle) != FALSE; }, kWaitMs))
                << "the radio button is chosen";
        }
        xinput::Settle(100);
        GtkWidget* p_after = Focus(p_dialog);
        EXPECT_TRUE(p_after == p_before || p_after == p_option) << "the keyboard went to " << Describe(p_after);
    }
    EXPECT_TRUE(gtk_widget_get_mapped(p_dialog)) << "the dialog is still up";
}

// The desktop's file dialog that is up, if any.
GtkWidget* ShownFileDialog()
{
    return static_cast<GtkWidget*>(ShownFileChooser());
}

// Runs the command that opens the file dialog; once the dialog is up and
// has the keyboard, f_steps, then Escape closes it (unless the steps end it
// themselves: b_escape false). The desktop's dialog is reached through the
// toolkit: wx keeps it out of its list of windows.
void WithFileDialog(const std::function<void()>& f_command, const std::function<void(GtkWidget*)>& f_steps,
                    bool b_escape = true)
{
    WxFileDialogPort port;
    IFileDialogPort* p_before = SetFileDialogPort(&port);
    bool b_ran = false;
    auto* p_timer = new wxTimer;
    int n_tries = 0;
    p_timer->Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        GtkWidget* p_dialog = ShownFileDialog();
        if (p_dialog == nullptr) {
            if (++n_tries * 20 > 60000) {
                p_timer->Stop();
                ADD_FAILURE() << "the file dialog did not show";
            }
            return;
        }
        p_timer->Stop();
        // The steps run from the dialog's loop, not from this handler.
        wxTheApp->CallAfter([&, p_dialog] {
            b_ran = true;
            gtk_window_present(GTK_WINDOW(p_dialog));
            EXPECT_TRUE(WaitUntil([&] { return gtk_window_is_active(GTK_WINDOW(p_dialog)) != FALSE; }, kWaitMs))
                << "the dialog has the keyboard";
            xinput::Settle(300);
            f_steps(p_dialog);
            if (b_escape) {
                wxUIActionSimulator keys;
                keys.Char(WXK_ESCAPE);
                EXPECT_TRUE(WaitUntil([] { return ShownFileDialog() == nullptr; }, kWaitMs))
                    << "Escape closes the dialog";
            }
            // A dialog left open would hold the run: it is cancelled.
            if (GtkWidget* p_left = ShownFileDialog())
                gtk_dialog_response(GTK_DIALOG(p_left), GTK_RESPONSE_CANCEL);
        });
    });
    p_timer->Start(20);
    f_command();
    delete p_timer;
    SetFileDialogPort(p_before);
    EXPECT_TRUE(b_ran);
}

class OnePane : public IPaneFinder, public IFramePane {
public:
    IFramePane* FindPane(const std::string&, BOOL) override { return this; }
    BOOL AcceptsImports() override { return TRUE; }
};

} // namespace

// Export as HTML, with every option on screen (member names on shows the
// member names' own three).
TEST(FileChooserKeys, ExportAsHtml)
{
    EventDoc doc;
    doc.SetEventName("Fair");
    HtmlExportOptions options;
    options.bMemberNames = TRUE;
    options.StoreInto(doc);
    WithFileDialog([&] { ExportCommands::ExportHtml(doc, nullptr, CHighTime::GetPresentTime()); },
                   [](GtkWidget* p_dialog) {
                       ExpectEachKeyOnce(p_dialog, "Export as HTML");
                       for (const char* p_label :
                            {"&Wrapping list", "&One per line", "Include &role", "By &participant", "By &day",
                             "Include &times", "Com&bine consecutive timeslots", "Append &group listing",
                             "Include &member names"})
                           PressOptionKey(p_dialog, p_label);
                   });
}

// Export as text with the timetable chosen, where the times can be
// included.
TEST(FileChooserKeys, ExportAsTextWithTheTimetable)
{
    EventDoc doc;
    doc.SetEventName("Fair");
    doc.GetMiscOptions().SetTextExportKind(TextExport::IDC_TIMETABLE);
    WithFileDialog([&] { ExportCommands::ExportText(doc, nullptr); },
                   [](GtkWidget* p_dialog) {
                       ExpectEachKeyOnce(p_dialog, "Export as text");
                       PressOptionKey(p_dialog, "Include &times");
                       for (const char* p_label : {"&Venues", "&Groups", "&Participants", "Ti&metable"})
                           PressOptionKey(p_dialog, p_label);
                       PressOptionKey(p_dialog, "Include &times");
                   });
}

// File > Import > From a file, both kinds open to the event.
TEST(FileChooserKeys, ImportFromAFile)
{
    OnePane panes;
    WithFileDialog([&] { FrameImports::ImportFromFile(panes, nullptr); },
                   [](GtkWidget* p_dialog) {
                       ExpectEachKeyOnce(p_dialog, "Import");
                       for (const char* p_label : {"&Participants", "&Groups"})
                           PressOptionKey(p_dialog, p_label);
                   });
}

namespace {

// The text of the field that has the keyboard in the chooser ("" when the
// keyboard is in no field).
std::string FieldText(GtkWidget* p_dialog)
{
    GtkWidget* p_focus = Focus(p_dialog);
    return p_focus != nullptr && GTK_IS_ENTRY(p_focus) ? gtk_entry_get_text(GTK_ENTRY(p_focus)) : "";
}

// Every entry of the chooser that shows on screen, with its text.
std::vector<std::string> ShownFieldTexts(GtkWidget* p_dialog)
{
    std::vector<GtkWidget*> v_widgets;
    CollectWidgets(p_dialog, v_widgets);
    std::vector<std::string> v_texts;
    for (GtkWidget* p_widget : v_widgets)
        if (GTK_IS_ENTRY(p_widget) && gtk_widget_get_mapped(p_widget))
            v_texts.emplace_back(gtk_entry_get_text(GTK_ENTRY(p_widget)));
    return v_texts;
}

std::vector<std::string> FilterNames(GtkWidget* p_dialog)
{
    std::vector<std::string> v_names;
    GSList* p_filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(p_dialog));
    for (GSList* p = p_filters; p != nullptr; p = p->next)
        v_names.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(p->data)));
    g_slist_free(p_filters);
    return v_names;
}

std::string ChosenFilter(GtkWidget* p_dialog)
{
    GtkFileFilter* p_filter = gtk_file_chooser_get_filter(GTK_FILE_CHOOSER(p_dialog));
    return p_filter != nullptr ? gtk_file_filter_get_name(p_filter) : "";
}

std::string Folder(GtkWidget* p_dialog)
{
    gchar* p_folder = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(p_dialog));
    const std::string s_folder = p_folder != nullptr ? p_folder : "";
    g_free(p_folder);
    return s_folder;
}

std::string Selected(GtkWidget* p_dialog)
{
    gchar* p_file = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(p_dialog));
    const std::string s_file = p_file != nullptr ? p_file : "";
    g_free(p_file);
    return s_file;
}

// The name typed over what the field holds, as a hand does; the field
// then shows it whole (a completion the chooser adds, selected, taken
// off with Delete).
void TypeName(GtkWidget* p_dialog, const std::string& s_name)
{
    wxUIActionSimulator keys;
    keys.Char('a', wxMOD_CONTROL);
    keys.Text(s_name.c_str());
    EXPECT_TRUE(WaitUntil(
        [&] {
            const std::string s_text = FieldText(p_dialog);
            if (s_text.size() > s_name.size() && s_text.compare(0, s_name.size(), s_name) == 0)
                wxUIActionSimulator().Char(WXK_DELETE);
            return s_text == s_name;
        },
        kWaitMs))
        << "the field shows \"" << FieldText(p_dialog) << "\", not \"" << s_name << "\"";
}

// Enter, again while the chooser is up: an open chooser takes it once it
// has looked the typed file up.
void EnterUntilClosed(GtkWidget* p_dialog)
{
    for (int i = 0; i < 20 && gtk_widget_get_mapped(p_dialog); ++i) {
        wxUIActionSimulator().Char(WXK_RETURN);
        WaitUntil([&] { return !gtk_widget_get_mapped(p_dialog); }, 1000);
    }
    EXPECT_FALSE(gtk_widget_get_mapped(p_dialog)) << "Enter takes the name";
}

// Escape, again while the chooser is up: the first may only close the
// list of names the location field offers.
void EscapeUntilClosed(GtkWidget* p_dialog)
{
    for (int i = 0; i < 3 && gtk_widget_get_mapped(p_dialog); ++i) {
        wxUIActionSimulator().Char(WXK_ESCAPE);
        WaitUntil([&] { return !gtk_widget_get_mapped(p_dialog); }, kWaitMs);
    }
    EXPECT_FALSE(gtk_widget_get_mapped(p_dialog)) << "Escape cancels the chooser";
}

} // namespace

// The program's choosers over its main window, one request after another
// in one process: the desktop's chooser is made once for opening and once
// for saving and shown again for each request, and each showing shows
// only what its request asks: none of the name typed, the file picked, the
// filters or the options of the one before, though the user typed, ticked
// and cancelled there.
TEST(FileChooserKept, EachShowingShowsOnlyItsOwnRequest)
{
    const std::filesystem::path fs_folder =
        std::filesystem::temp_directory_path() / ("rvx-chooser-kept-" + std::to_string(getpid()));
    std::filesystem::remove_all(fs_folder);
    std::filesystem::create_directories(fs_folder / "first");
    std::filesystem::create_directories(fs_folder / "second");
    std::FILE* p_file = std::fopen((fs_folder / "second" / "camp.eve").c_str(), "w");
    ASSERT_NE(p_file, nullptr);
    std::fclose(p_file);
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "kept choosers", wxDefaultPosition, wxSize(600, 400));
    p_frame->Show();
    wxWindow* p_wasTop = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(p_frame);

    // The HTML export's save chooser: a name typed over the one offered,
    // an option ticked, then Cancel.
    HtmlExportOptions options;
    FileDialogRequest export_request = ExportCommands::MakeHtmlRequest(options, (fs_folder / "first" / "fest.htm").string());
    GtkWidget* p_saver = nullptr;
    BOOL b_chosen = TRUE;
    WithFileDialog([&] { b_chosen = GetFileDialogPort().Ask(export_request); },
                   [&](GtkWidget* p_dialog) {
                       p_saver = p_dialog;
                       EXPECT_EQ(FieldText(p_dialog), "fest.htm");
                       TypeName(p_dialog, "stale");
                       GtkWidget* p_members = FindOption(p_dialog, "Include &member names");
                       ASSERT_NE(p_members, nullptr);
                       wxUIActionSimulator().Char('m', wxMOD_ALT);
                       EXPECT_TRUE(WaitUntil(
                           [&] { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(p_members)) != FALSE; },
                           kWaitMs));
                       EscapeUntilClosed(p_dialog);
                   },
                   false);
    EXPECT_FALSE(b_chosen);

    // Save As for another purpose: its own title, name, folder and
    // filters, the overwrite question, and no options.
    FileDialogRequest save_request;
    save_request.bSave = TRUE;
    save_request.sTitle = "Save the copy";
    save_request.sFolder = (fs_folder / "second").string();
    save_request.sFileName = "copy.eve";
    save_request.vFilters = {{"Event files", "*.eve"}, {"All files", "*"}};
    save_request.iFilter = 1;
    save_request.sDefaultExt = "eve";
    save_request.bOverwritePrompt = TRUE;
    WithFileDialog([&] { b_chosen = GetFileDialogPort().Ask(save_request); },
                   [&](GtkWidget* p_dialog) {
                       EXPECT_EQ(p_dialog, p_saver) << "the save chooser is shown again, not made anew";
                       EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(p_dialog)), "Save the copy");
                       EXPECT_EQ(FieldText(p_dialog), "copy.eve");
                       EXPECT_EQ(Folder(p_dialog), (fs_folder / "second").string());
                       EXPECT_EQ(FilterNames(p_dialog), (std::vector<std::string>{"Event files", "All files"}));
                       EXPECT_EQ(ChosenFilter(p_dialog), "All files");
                       EXPECT_EQ(gtk_file_chooser_get_extra_widget(GTK_FILE_CHOOSER(p_dialog)), nullptr);
                       EXPECT_EQ(FindOption(p_dialog, "Include &member names"), nullptr);
                       EXPECT_TRUE(gtk_file_chooser_get_do_overwrite_confirmation(GTK_FILE_CHOOSER(p_dialog)));
                       TypeName(p_dialog, "new");
                       EnterUntilClosed(p_dialog);
                   },
                   false);
    EXPECT_TRUE(b_chosen);
    EXPECT_EQ(save_request.sPath, (fs_folder / "second" / "new.eve").string());

    // An import's open chooser with its options: a path typed in the
    // location field, then Cancel.
    FileDialogRequest import_request;
    import_request.sTitle = "Import";
    import_request.sFolder = (fs_folder / "first").string();
    import_request.vFilters = {{"Text files", "*.txt"}};
    for (const auto& [i_id, p_label] : {std::pair{1, "&Participants"}, std::pair{2, "&Groups"}}) {
        FileDialogOption option;
        option.iId = i_id;
        option.sLabel = p_label;
        option.bValue = i_id == 2;
        import_request.vOptions.push_back(option);
    }
    GtkWidget* p_opener = nullptr;
    const std::string s_typed = (fs_folder / "first" / "stale.txt").string();
    WithFileDialog([&] { b_chosen = GetFileDialogPort().Ask(import_request); },
                   [&](GtkWidget* p_dialog) {
                       p_opener = p_dialog;
                       ASSERT_NE(FindOption(p_dialog, "&Groups"), nullptr);
                       wxUIActionSimulator().Char('l', wxMOD_CONTROL);
                       EXPECT_TRUE(WaitUntil([&] { return GTK_IS_ENTRY(Focus(p_dialog)); }, kWaitMs));
                       TypeName(p_dialog, s_typed);
                       EscapeUntilClosed(p_dialog);
                   },
                   false);
    EXPECT_FALSE(b_chosen);

    // File > Open's chooser: nothing typed or picked shows, only its own
    // folder and filter; the event typed opens.
    FileDialogRequest open_request;
    open_request.sTitle = "Open an event";
    open_request.sFolder = (fs_folder / "second").string();
    open_request.vFilters = {{"Event files", "*.eve"}};
    open_request.bMustExist = TRUE;
    const std::string s_camp = (fs_folder / "second" / "camp.eve").string();
    WithFileDialog([&] { b_chosen = GetFileDialogPort().Ask(open_request); },
                   [&](GtkWidget* p_dialog) {
                       EXPECT_EQ(p_dialog, p_opener) << "the open chooser is shown again, not made anew";
                       EXPECT_NE(p_dialog, p_saver);
                       EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(p_dialog)), "Open an event");
                       EXPECT_EQ(Folder(p_dialog), (fs_folder / "second").string());
                       EXPECT_EQ(FilterNames(p_dialog), std::vector<std::string>{"Event files"});
                       // The list may take its first file as it gets the keyboard, as
                       // a chooser made afresh does; never the file typed before.
                       const std::string s_selected = Selected(p_dialog);
                       EXPECT_TRUE(s_selected.empty()
                                   || std::filesystem::path(s_selected).parent_path() == fs_folder / "second")
                           << s_selected;
                       EXPECT_EQ(FindOption(p_dialog, "&Groups"), nullptr);
                       EXPECT_EQ(gtk_file_chooser_get_extra_widget(GTK_FILE_CHOOSER(p_dialog)), nullptr);
                       for (const std::string& s_text : ShownFieldTexts(p_dialog))
                           EXPECT_EQ(s_text.find("stale"), std::string::npos) << "a field shows " << s_text;
                       wxUIActionSimulator().Char('l', wxMOD_CONTROL);
                       EXPECT_TRUE(WaitUntil([&] { return GTK_IS_ENTRY(Focus(p_dialog)); }, kWaitMs));
                       TypeName(p_dialog, s_camp);
                       EnterUntilClosed(p_dialog);
                   },
                   false);
    EXPECT_TRUE(b_chosen);
    EXPECT_EQ(open_request.sPath, s_camp);

    wxTheApp->SetTopWindow(p_wasTop);
    p_frame->Destroy();
    Pump();
    std::filesystem::remove_all(fs_folder);
}
