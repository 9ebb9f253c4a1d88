#include "framework/ui/WxFileDialog.h"
#include "framework/ui/WxText.h"

#include "framework/Encoding.h"

#include <algorithm>
#include <cstring>
#include <fnmatch.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/filedlg.h>
#include <wx/filedlgcustomize.h>
#include <wx/filename.h>
#include <wx/weakref.h>

namespace {

// Puts the request's option controls into the dialog and reads them back
// when the user accepts.
class OptionsHook : public wxFileDialogCustomizeHook {
public:
    explicit OptionsHook(FileDialogRequest& request) : Request(request) {}

    void AddCustomControls(wxFileDialogCustomize& customize) override
    {
        for (std::size_t i = 0; i < Request.vOptions.size(); ++i) {
            const FileDialogOption& option = Request.vOptions[i];
            wxFileDialogCustomControl* p_control = nullptr;
            if (option.eKind == FileDialogOption::e_radio) {
                auto* p_radio = customize.AddRadioButton(ToWx(option.sLabel));
                p_radio->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnClick(i); });
                p_control = p_radio;
            } else {
                auto* p_check = customize.AddCheckBox(ToWx(option.sLabel));
                p_check->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnClick(i); });
                p_control = p_check;
            }
            vControls.push_back(p_control);
        }
        ShowOptions();
    }

    void TransferDataFromCustomControls() override { ReadOptions(); }

private:
    void ReadOptions()
    {
        for (std::size_t i = 0; i < vControls.size(); ++i) {
            FileDialogOption& option = Request.vOptions[i];
            if (option.eKind == FileDialogOption::e_radio)
                option.bValue = static_cast<wxFileDialogRadioButton*>(vControls[i])->GetValue() ? TRUE : FALSE;
            else
                option.bValue = static_cast<wxFileDialogCheckBox*>(vControls[i])->GetValue() ? TRUE : FALSE;
        }
    }

    void ShowOptions()
    {
        for (std::size_t i = 0; i < vControls.size(); ++i) {
            const FileDialogOption& option = Request.vOptions[i];
            if (option.eKind == FileDialogOption::e_radio) {
                // A radio is only ever checked: unchecking one clears its group.
                if (option.bValue)
                    static_cast<wxFileDialogRadioButton*>(vControls[i])->SetValue(true);
            } else
                static_cast<wxFileDialogCheckBox*>(vControls[i])->SetValue(option.bValue != FALSE);
            vControls[i]->Enable(option.bEnabled != FALSE);
            vControls[i]->Show(option.bVisible != FALSE);
        }
    }

    // The control already shows the click: the options take its state,
    // follow each other, and the controls show the result.
    void OnClick(std::size_t i_option)
    {
        ReadOptions();
        if (Request.fOnClick)
            Request.fOnClick(Request, Request.vOptions[i_option].iId);
        ShowOptions();
    }

    FileDialogRequest& Request;
    std::vector<wxFileDialogCustomControl*> vControls;
};

// Options laid out in rows (some indented) do not fit the hook's single
// row: they go on a panel of their own under the file list.
FileDialogRequest* g_pPanelRequest = nullptr;

class OptionsPanel : public wxPanel {
public:
    OptionsPanel(wxWindow* p_parent, FileDialogRequest& request) : wxPanel(p_parent), Request(request)
    {
        // A grid, so that the options of the rows stand in columns.
        auto* p_grid = new wxGridBagSizer(FromDIP(4), FromDIP(16));
        wxBoxSizer* p_indented = nullptr;
        int i_gridRow = -1;
        int i_col = 0;
        int i_row = 0;
        bool b_afterRadio = false;
        for (std::size_t i = 0; i < Request.vOptions.size(); ++i) {
            const FileDialogOption& option = Request.vOptions[i];
            if (i_gridRow < 0 || option.iRow != i_row) {
                ++i_gridRow;
                i_col = 0;
                i_row = option.iRow;
            }
            wxControl* p_control = nullptr;
            if (option.eKind == FileDialogOption::e_radio) {
                p_control = new wxRadioButton(this, wxID_ANY, ToWx(option.sLabel), wxDefaultPosition, wxDefaultSize,
                                              b_afterRadio ? 0 : wxRB_GROUP);
                p_control->Bind(wxEVT_RADIOBUTTON, [this, i](wxCommandEvent&) { OnClick(i); });
            } else {
                p_control = new wxCheckBox(this, wxID_ANY, ToWx(option.sLabel));
                p_control->Bind(wxEVT_CHECKBOX, [this, i](wxCommandEvent&) { OnClick(i); });
            }
            b_afterRadio = option.eKind == FileDialogOption::e_radio;
            if (option.iIndent > 0) {
                // An indented row belongs to the option above it: it runs
                // on as one line, across the columns.
                if (i_col == 0) {
                    p_indented = new wxBoxSizer(wxHORIZONTAL);
                    p_grid->Add(p_indented, wxGBPosition(i_gridRow, 0), wxGBSpan(1, std::max(1, NumColumns())),
                                wxLEFT, FromDIP(24) * option.iIndent);
                }
                p_indented->Add(p_control, 0, wxRIGHT, FromDIP(16));
            } else {
                p_grid->Add(p_control, wxGBPosition(i_gridRow, i_col));
            }
            ++i_col;
            vControls.push_back(p_control);
        }
        auto* p_outer = new wxBoxSizer(wxVERTICAL);
        p_outer->Add(p_grid, 0, wxALL, FromDIP(4));
        SetSizer(p_outer);
        ShowOptions();
        // The desktop's dialog takes the panel at the size it has.
        Fit();
    }

private:
    // The most options a row without indent holds.
    int NumColumns() const
    {
        int n_most = 0;
        int n_row = 0;
        for (std::size_t i = 0; i < Request.vOptions.size(); ++i) {
            const FileDialogOption& option = Request.vOptions[i];
            n_row = i > 0 && Request.vOptions[i - 1].iRow == option.iRow ? n_row + 1 : 1;
            if (option.iIndent == 0)
                n_most = std::max(n_most, n_row);
        }
        return n_most;
    }

    void ShowOptions()
    {
        for (std::size_t i = 0; i < vControls.size(); ++i) {
            const FileDialogOption& option = Request.vOptions[i];
            if (option.eKind == FileDialogOption::e_radio) {
                // A radio is only ever checked: unchecking one clears its group.
                if (option.bValue)
                    static_cast<wxRadioButton*>(vControls[i])->SetValue(true);
            } else {
                static_cast<wxCheckBox*>(vControls[i])->SetValue(option.bValue != FALSE);
            }
            vControls[i]->Enable(option.bEnabled != FALSE);
            vControls[i]->Show(option.bVisible != FALSE);
        }
        Layout();
    }

    void OnClick(std::size_t i_option)
    {
        // The request was in step with the controls: the click changes it
        // as the control changed.
        Request.Click(Request.vOptions[i_option].iId);
        ShowOptions();
    }

    FileDialogRequest& Request;
    std::vector<wxControl*> vControls;
};

wxWindow* MakeOptionsPanel(wxWindow* p_parent) { return WxFileDialogPort::CreateOptionsPanel(p_parent, *g_pPanelRequest); }

bool HasRows(const FileDialogRequest& request)
{
    for (const FileDialogOption& option : request.vOptions) {
        if (option.iRow != 0 || option.iIndent != 0)
            return true;
    }
    return false;
}

// A name in bytes that are not UTF-8 (an old archive's Latin-1) reaches
// the chooser's filters as the name it shows: those bytes replaced and
// " (invalid encoding)" put after it, in the desktop's language, which no
// pattern of a type matches. Each filter of the chooser also matches its
// patterns on that shown name without the note. It asks for the shown name
// alone: were a filter to ask for the file's path, the location field's
// completion would take the path of every file of the folder at every key
// typed and never let go of it.
gboolean MatchesOwnName(const GtkFileFilterInfo* p_info, gpointer p_data)
{
    if (p_info->display_name == nullptr)
        return FALSE;
    std::string s_name = p_info->display_name;
    if (s_name.find("\xEF\xBF\xBD") != std::string::npos) {
        // The note, in the language the desktop's library wrote it in or
        // as written.
        for (const char* p_note : {g_dgettext("glib20", " (invalid encoding)"), " (invalid encoding)"}) {
            const std::size_t n_note = std::strlen(p_note);
            if (n_note < s_name.size() && s_name.compare(s_name.size() - n_note, n_note, p_note) == 0) {
                s_name.resize(s_name.size() - n_note);
                break;
            }
        }
    }
    for (const std::string& s_pattern : *static_cast<const std::vector<std::string>*>(p_data))
        if (fnmatch(s_pattern.c_str(), s_name.c_str(), 0) == 0)
            return TRUE;
    return FALSE;
}

void MatchOwnNames(wxFileDialog& dlg, const wxString& s_wildcard)
{
    auto* p_widget = static_cast<GtkWidget*>(dlg.GetHandle());
    if (p_widget == nullptr || !GTK_IS_FILE_CHOOSER(p_widget))
        return;
    // "name|patterns|name|patterns...": the patterns, ";" between them.
    const wxArrayString a_parts = wxSplit(s_wildcard, '|', '\0');
    GSList* p_filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(p_widget));
    std::size_t i_part = 1;
    for (GSList* p = p_filters; p != nullptr && i_part < a_parts.size(); p = p->next, i_part += 2) {
        auto* p_patterns = new std::vector<std::string>;
        for (const wxString& s_one : wxSplit(a_parts[i_part], ';', '\0'))
            p_patterns->emplace_back(s_one.utf8_str());
        gtk_file_filter_add_custom(
            GTK_FILE_FILTER(p->data), GTK_FILE_FILTER_DISPLAY_NAME, MatchesOwnName, p_patterns,
            [](gpointer p_data) { delete static_cast<std::vector<std::string>*>(p_data); });
    }
    g_slist_free(p_filters);
}

// The chosen file's path as the toolkit has it: its own bytes, which wx
// leaves empty for a name that is not UTF-8.
std::string ChosenBytes(wxFileDialog& dlg)
{
    auto* p_widget = static_cast<GtkWidget*>(dlg.GetHandle());
    if (p_widget == nullptr || !GTK_IS_FILE_CHOOSER(p_widget))
        return {};
    gchar* p_name = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(p_widget));
    const std::string s_name = p_name != nullptr ? p_name : "";
    g_free(p_name);
    return s_name;
}

} // namespace

wxWindow* WxFileDialogPort::CreateOptionsPanel(wxWindow* p_parent, FileDialogRequest& request)
{
    return new OptionsPanel(p_parent, request);
}

wxString WxFileDialogPort::AnyCasePattern(const std::string& s_pattern)
{
    std::string s_glob;
    for (const char c : s_pattern) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            const char c_lower = static_cast<char>(c | 0x20);
            s_glob += {'[', c_lower, static_cast<char>(c_lower - 0x20), ']'};
        } else {
            s_glob += c;
        }
    }
    return wxString::FromUTF8(s_glob);
}

wxString WxFileDialogPort::Wildcard(const FileDialogRequest& request)
{
    wxString s_wildcard;
    for (const auto& [s_name, s_patterns] : request.vFilters) {
        wxString s_any;
        std::size_t u_start = 0;
        while (u_start <= s_patterns.size()) {
            std::size_t u_end = s_patterns.find(';', u_start);
            if (u_end == std::string::npos)
                u_end = s_patterns.size();
            if (!s_any.empty())
                s_any << ';';
            // A save dialog puts the filter's extension on the name: it
            // stays as written there.
            const std::string s_one = s_patterns.substr(u_start, u_end - u_start);
            s_any << (request.bSave ? wxString::FromUTF8(s_one) : AnyCasePattern(s_one));
            u_start = u_end + 1;
        }
        if (!s_wildcard.empty())
            s_wildcard << '|';
        s_wildcard << ToWx(s_name) << '|' << s_any;
    }
    return s_wildcard;
}

namespace {

// The desktop's chooser, made once for opening and once for saving and
// shown again for every request, rather than made and taken down each
// time: the toolkit keeps for good some ten kilobytes of every chooser it
// makes and takes down, so a long day of choosers made afresh grew by as
// much with each (a chooser of the toolkit's own alone does too). Each
// showing sets everything a request says (title, filters,
// folder, name, overwrite question, options) and clears what the last one
// left (a name typed, a file selected, its options), so that a chooser
// shows only what it is asked now.
class WxKeptFileDialog : public wxFileDialog {
public:
    WxKeptFileDialog(wxWindow* p_parent, bool b_save)
        : wxFileDialog(p_parent, wxEmptyString, wxEmptyString, wxEmptyString, wxEmptyString,
                       b_save ? wxFD_SAVE : wxFD_OPEN),
          pMadeFor(p_parent)
    {
    }

    // The window it was made over; null once that window has gone.
    wxWindow* MadeFor() const { return pMadeFor.get(); }

    // Takes the chooser down for good. The window it was made over does not
    // take it down with itself (the toolkit's chooser is not among that
    // window's children), so once that window has gone, the chooser lets go
    // of it first rather than tell a window that no longer exists that it
    // has gone.
    void TakeDown()
    {
        if (pMadeFor.get() == nullptr)
            SetParent(nullptr);
        Destroy();
    }

    // The checks wx makes of the name chosen (it must exist) follow the
    // request's style; the action, open or save, stays the chooser's own.
    void Restyle(long l_style) { m_windowStyle = l_style; }

    // The request's options, on the chooser until Drop takes them off:
    // in the toolkit's own row through the hook, or on a panel of ours
    // for options laid out in rows.
    void Carry(FileDialogRequest& request, wxFileDialogCustomizeHook& hook)
    {
        Drop();
        if (HasRows(request))
            m_extraControl = WxFileDialogPort::CreateOptionsPanel(this, request);
        else if (!request.vOptions.empty())
            m_customizeHook = &hook;
    }

    // Takes the options of the last request off; the chooser shows none.
    void Drop()
    {
        m_customizeHook = nullptr;
        if (m_extraControl != nullptr) {
            gtk_file_chooser_set_extra_widget(GTK_FILE_CHOOSER(m_widget), nullptr);
            DestroyExtraControl();
        }
    }

    // Out of sight, the chooser watches no folder the program writes to:
    // the toolkit's list of a folder drops the row of a file taken away
    // from it without the row's cached texts and icon, so every file
    // deleted from the folder a hidden chooser last showed was kept for
    // good. The root of the file system, a folder hardly ever written,
    // stands in until the next request names its own.
    void Rest()
    {
        auto* p_chooser = GTK_FILE_CHOOSER(m_widget);
        gtk_file_chooser_unselect_all(p_chooser);
        if (gtk_file_chooser_get_action(p_chooser) == GTK_FILE_CHOOSER_ACTION_SAVE)
            gtk_file_chooser_set_current_name(p_chooser, "");
        gtk_file_chooser_set_current_folder(p_chooser, "/");
    }

private:
    // The window it was made over: another one makes another chooser.
    wxWeakRef<wxWindow> pMadeFor;
};

wxWeakRef<WxKeptFileDialog> g_pKept[2];

// The kept chooser for the kind of request, made over the window when it
// was made over another; null when there is no window to make it over (a
// chooser without one would stay among the top-level windows after every
// other has gone) or when the kept one is up already (a chooser asked for
// from another's options), and the request gets a chooser of its own.
WxKeptFileDialog* KeptDialog(wxWindow* p_parent, bool b_save)
{
    if (p_parent == nullptr || p_parent->IsBeingDeleted())
        return nullptr;
    wxWeakRef<WxKeptFileDialog>& p_kept = g_pKept[b_save ? 1 : 0];
    if (p_kept.get() != nullptr && p_kept->IsBeingDeleted())
        p_kept = nullptr;
    if (p_kept.get() != nullptr && (p_kept->IsModal() || p_kept->IsShown()))
        return nullptr;
    if (p_kept.get() != nullptr && p_kept->MadeFor() != p_parent) {
        p_kept->TakeDown();
        p_kept = nullptr;
    }
    if (p_kept.get() == nullptr)
        p_kept = new WxKeptFileDialog(p_parent, b_save);
    return p_kept.get();
}

// The folder the chooser opens in and the name it offers, as a chooser
// made for the request starts: the name in the request's folder (the
// current one when it names none), the first filter's extension put on a
// name without one.
void ShowPlace(wxFileDialog& dlg, const FileDialogRequest& request, const wxString& s_wildcard)
{
    auto* p_chooser = GTK_FILE_CHOOSER(dlg.GetHandle());
    const wxString s_folder = wxString::FromUTF8(request.sFolder);
    wxString s_name = wxString::FromUTF8(request.sFileName);
    if (!s_wildcard.empty() && !s_name.empty() && !wxFileName(s_name).HasExt()) {
        // A save chooser's first pattern, as written ("*.htm"), without
        // a wildcard in its extension.
        const wxArrayString a_parts = wxSplit(s_wildcard, '|', '\0');
        if (a_parts.size() >= 2) {
            const wxFileName pattern(a_parts[1].BeforeFirst(';'));
            if (pattern.HasExt() && pattern.GetExt().find_first_of("?*[") == wxString::npos)
                s_name << '.' << pattern.GetExt();
        }
    }
    wxFileName place;
    if (s_folder.empty())
        place.Assign(s_name);
    else if (!s_name.empty())
        place.Assign(s_folder, s_name);
    else
        place.AssignDir(s_folder);
    place.MakeAbsolute();
    // A folder set leaves a search or the recent files and shows the
    // folder's files.
    gtk_file_chooser_unselect_all(p_chooser);
    gtk_file_chooser_set_current_folder(p_chooser, place.GetPath().utf8_str());
    if (gtk_file_chooser_get_action(p_chooser) == GTK_FILE_CHOOSER_ACTION_SAVE)
        gtk_file_chooser_set_current_name(p_chooser, place.GetFullName().utf8_str());
    else if (!place.GetFullName().empty())
        gtk_file_chooser_set_filename(p_chooser, place.GetFullPath().utf8_str());
}

// The request's filters on the chooser, none of the last request's left.
void ShowFilters(wxFileDialog& dlg, const FileDialogRequest& request, const wxString& s_wildcard)
{
    if (s_wildcard.empty()) {
        auto* p_chooser = GTK_FILE_CHOOSER(dlg.GetHandle());
        GSList* p_filters = gtk_file_chooser_list_filters(p_chooser);
        for (GSList* p = p_filters; p != nullptr; p = p->next)
            gtk_file_chooser_remove_filter(p_chooser, GTK_FILE_FILTER(p->data));
        g_slist_free(p_filters);
        return;
    }
    dlg.SetWildcard(s_wildcard);
    dlg.SetFilterIndex(request.iFilter);
}

} // namespace

BOOL WxFileDialogPort::Ask(FileDialogRequest& request)
{
    long l_style = request.bSave ? wxFD_SAVE : wxFD_OPEN;
    if (request.bMustExist)
        l_style |= wxFD_FILE_MUST_EXIST;
    if (request.bOverwritePrompt)
        l_style |= wxFD_OVERWRITE_PROMPT;
    wxWindow* p_parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    const wxString s_title = request.sTitle.empty() ? wxString(request.bSave ? "Save As" : "Open") : ToWx(request.sTitle);
    const wxString s_wildcard = Wildcard(request);
    OptionsHook hook(request);
    if (WxKeptFileDialog* p_kept = KeptDialog(p_parent, request.bSave != FALSE)) {
        WxKeptFileDialog& dlg = *p_kept;
        dlg.Restyle(l_style);
        dlg.SetMessage(s_title);
        ShowFilters(dlg, request, s_wildcard);
        MatchOwnNames(dlg, s_wildcard);
        ShowPlace(dlg, request, s_wildcard);
        gtk_file_chooser_set_do_overwrite_confirmation(GTK_FILE_CHOOSER(dlg.GetHandle()),
                                                       request.bSave && request.bOverwritePrompt);
        dlg.Carry(request, hook);
        const bool b_chosen = dlg.ShowModal() == wxID_OK;
        const BOOL b_result = b_chosen ? Chosen(dlg, request) : FALSE;
        dlg.Drop();
        dlg.Rest();
        return b_result;
    }
    wxFileDialog dlg(p_parent, s_title, wxString::FromUTF8(request.sFolder), wxString::FromUTF8(request.sFileName),
                     s_wildcard, l_style);
    if (!request.vFilters.empty())
        dlg.SetFilterIndex(request.iFilter);
    MatchOwnNames(dlg, s_wildcard);
    if (HasRows(request)) {
        g_pPanelRequest = &request;
        dlg.SetExtraControlCreator(MakeOptionsPanel);
    } else if (!request.vOptions.empty()) {
        dlg.SetCustomizeHook(hook);
    }
    if (dlg.ShowModal() != wxID_OK)
        return FALSE;
    return Chosen(dlg, request);
}

BOOL WxFileDialogPort::Chosen(wxFileDialog& dlg, FileDialogRequest& request)
{
    const std::string s_chosen = ChosenBytes(dlg);
    if (!request.bSave && !s_chosen.empty() && Utf8Shown(s_chosen) != s_chosen) {
        request.sPath = s_chosen;
        return TRUE;
    }
    wxFileName name(dlg.GetPath());
    if (request.bSave && name.GetExt().empty() && !request.sDefaultExt.empty())
        name.SetExt(wxString::FromUTF8(request.sDefaultExt));
    request.sPath = std::string(name.GetFullPath().utf8_str());
    return TRUE;
}
