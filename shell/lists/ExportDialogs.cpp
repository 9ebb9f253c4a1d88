/*
 * Implements with wxWidgets the group information dialog and the export port, and installs both
 * together with the mail callbacks. HtmlSelColumns builds two list controls from the caller's
 * available and selected titles and moves rows between them through four buttons. On OK it
 * rewrites the caller's selected vector from its list, in displayed order. WxExportPort sends the
 * two export commands to ExportCommands with the main frame as pane finder and, for the text
 * export, a progress window. InstallExportDialogs points the ports at this file's static instances
 * and sets the mail callbacks; RemoveExportDialogs hands the ports back and clears the callbacks,
 * while the mail status callback keeps the status bar's earlier text in file-level strings between
 * its calls.
 */
#include "shell/lists/ExportDialogs.h"

#include "framework/PortSlot.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWrapText.h"
#include "output/RecipientMail.h"
#include "shell/frame/DialogSpacing.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/ItemListPrintout.h"
#include "shell/lists/SelectColumnsDlg.h"
#include "zelkit/lists/ui/ZelListCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

namespace {

// Each row's item data is its index in v_rows, and the control is sized in dialog units so it
// scales with the dialog font.
ZelListCtrl* NewList(wxWindow* p_parent, int i_id, const std::vector<std::string>& v_rows)
{
    // LVS_SHOWSELALWAYS keeps the chosen rows highlighted while a move button has the focus.
    auto* p_list = new ZelListCtrl(p_parent, WxId(i_id), wxDefaultPosition, p_parent->ConvertDialogToPixels(wxSize(100, 120)),
                                   LVS_SHOWSELALWAYS | LVS_NOSORTHEADER | LVS_NOCOLUMNHEADER);
    p_list->SetExtendedListStyle(LVS_EX_FULLROWSELECT);
    // One untitled column holds the title text; the header is hidden by the style above, and
    // AutoSizeColumns fits the column to the rows.
    p_list->InsertColumn(0, "");
    for (std::size_t i = 0; i < v_rows.size(); ++i)
        p_list->InsertItem(static_cast<int>(i), v_rows[i].c_str(), static_cast<LPARAM>(i));
    p_list->AutoSizeColumns();
    return p_list;
}

} // namespace

// Selected refers to the caller's vector and is written only in TransferDataFromWindow, so a
// cancelled dialog leaves it as given; here v_selected only seeds the right-hand list.
HtmlSelColumns::HtmlSelColumns(wxWindow* p_parent, const std::vector<std::string>& v_available,
                               std::vector<std::string>& v_selected)
    : wxDialog(p_parent, WxId(IDD_HTML_SEL_COLUMNS), "Select group information"), Selected(v_selected)
{
    const int i_gap = ConvertDialogToPixels(wxSize(iDialogGapDlu, 0)).x;
    auto* p_top = new wxBoxSizer(wxVERTICAL);
    // The button ids are passed in the order aMoves keeps them, which UpdateButtons relies on:
    // add, add all, remove, remove all.
    const MoveListsRow lists = MakeMoveListsRow(
        *this, "&Available information:", "&Selected information:",
        [&](bool b_selected) {
            return b_selected ? NewList(this, IDC_SELECTED, v_selected) : NewList(this, IDC_AVAILABLE, v_available);
        },
        {IDC_ADD, IDC_ADD_ALL, IDC_REMOVE, IDC_REMOVE_ALL}, aMoves, [this](wxCommandEvent& event) { OnMove(event); });
    pAvailable = lists.pAvailable;
    pSelected = lists.pSelected;
    p_top->Add(lists.pSizer, 1, wxEXPAND);

    auto* p_note = new WxWrapText(this, wxID_ANY,
                                  "Select the information that you want to include about each group.  This "
                                  "information is shown with the group details (not in the timetable section "
                                  "of the HTML).",
                                  ConvertDialogToPixels(wxSize(230, 0)).x);
    p_top->Add(p_note, 0, wxEXPAND | wxTOP, 2 * i_gap);

    FinishMoveListsDialog(*this, p_top);

    // Selection changes in either list change which move buttons apply.
    for (const int i_id : {IDC_AVAILABLE, IDC_SELECTED})
        Bind(wxEVT_ZEL_NOTIFY, &HtmlSelColumns::OnListNotify, this, WxId(i_id));
    UpdateButtons();
}

// Add and Remove need a selected row on their source side; Add all and Remove all need the source
// list to have any row at all.
void HtmlSelColumns::UpdateButtons()
{
    aMoves[0]->Enable(pAvailable->GetSelectedCount() > 0);
    aMoves[1]->Enable(pAvailable->GetItemCount() > 0);
    aMoves[2]->Enable(pSelected->GetSelectedCount() > 0);
    aMoves[3]->Enable(pSelected->GetItemCount() > 0);
    // An empty choice is a choice: OK stays enabled.
    FindWindow(wxID_OK)->Enable();
}

void HtmlSelColumns::Move(ZelListCtrl& from, ZelListCtrl& to, bool b_all)
{
    // Selecting every source row first lets the same MoveSelFrom call serve both the single and
    // the all moves.
    if (b_all) {
        for (int i = 0; i < from.GetItemCount(); ++i)
            from.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
    }
    // The target's own selection gives way to the rows moved in.
    for (int i = 0; i < to.GetItemCount(); ++i)
        to.SetItemState(i, 0, LVIS_SELECTED);
    std::unique_ptr<LPARAM[]> p_data;
    to.MoveSelFrom(from, p_data, 1, FALSE);
    // Both lists lose or gain rows, so both columns are refitted.
    from.AutoSizeColumns();
    to.AutoSizeColumns();
}

void HtmlSelColumns::OnMove(wxCommandEvent& event)
{
    const int i_id = event.GetId();
    // Add and Add all move from Available to Selected; the remove buttons move back, Remove all
    // taking every row.
    if (i_id == WxId(IDC_ADD) || i_id == WxId(IDC_ADD_ALL))
        Move(*pAvailable, *pSelected, i_id == WxId(IDC_ADD_ALL));
    else
        Move(*pSelected, *pAvailable, i_id == WxId(IDC_REMOVE_ALL));
    UpdateButtons();
}

void HtmlSelColumns::OnListNotify(ZelNotifyEvent& event)
{
    // LVN_ITEMCHANGED reports selection changes from keyboard or mouse; NM_CLICK refreshes the
    // buttons as well.
    if (event.GetCode() == LVN_ITEMCHANGED || event.GetCode() == NM_CLICK)
        UpdateButtons();
}

bool HtmlSelColumns::TransferDataFromWindow()
{
    // Rows are read top to bottom, so the order the user built by moving rows in is the order
    // returned.
    Selected.clear();
    for (int i = 0; i < pSelected->GetItemCount(); ++i)
        Selected.push_back(pSelected->GetItemText(i, 0));
    return true;
}

BOOL WxHtmlColumnsPort::Ask(std::vector<std::string>& v_available, std::vector<std::string>& v_selected)
{
    // Without an application object the dialog opens with no parent.
    wxWindow* p_parent = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    HtmlSelColumns dlg(p_parent, v_available, v_selected);
    return dlg.ShowModal() == wxID_OK ? TRUE : FALSE;
}

BOOL WxExportPort::CanExport(UINT u_command)
{
    return u_command == ExportCommands::ID_EXPORT_HTML || u_command == ExportCommands::ID_EXPORT_TEXT ? TRUE : FALSE;
}

void WxExportPort::Export(UINT u_command, EventDoc& doc)
{
    // The panes are the main frame's; without it no view answers.
    IPaneFinder* p_panes = nullptr;
    // The cast yields null when the top window is not the main frame, and the exports are then
    // given no pane finder.
    if (wxTheApp != nullptr)
        p_panes = dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow());
    if (u_command == ExportCommands::ID_EXPORT_HTML)
        ExportCommands::ExportHtml(doc, p_panes, CHighTime::GetPresentTime());
    else if (u_command == ExportCommands::ID_EXPORT_TEXT) {
        // The progress window lives only for the duration of the text export's call.
        WxReportProgress progress;
        ExportCommands::ExportText(doc, p_panes, &progress);
    }
}

namespace {
// These instances have static lifetime, so the ports can point at them from InstallExportDialogs
// until RemoveExportDialogs.
WxHtmlColumnsPort g_columns;
WxExportPort g_export;

// The message bar's text while the mail program starts, and what the bar
// showed before it, put back when the start is over unless the bar has
// been given another text meanwhile.
wxString g_sMailShown;
wxString g_sBeforeMail;

// Works on field 0 of the main frame's status bar and does nothing without the frame or its bar.
// Example: the bar shows "Ready"; a call with "Starting mail" saves "Ready" and shows the new
// text; a later call with an empty text puts "Ready" back, but leaves the bar alone if something
// replaced "Starting mail" meanwhile.
void ShowMailStatus(const std::string& s_text)
{
    auto* p_frame = wxTheApp != nullptr ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    wxStatusBar* p_bar = p_frame != nullptr ? p_frame->GetStatusBar() : nullptr;
    if (p_bar == nullptr)
        return;
    if (!s_text.empty()) {
        g_sBeforeMail = p_bar->GetStatusText(0);
        g_sMailShown = ToWx(s_text);
        p_bar->SetStatusText(g_sMailShown, 0);
        // Painted now: the start holds the window a moment before the
        // loop runs again.
        p_bar->Update();
    } else if (p_bar->GetStatusText(0) == g_sMailShown) {
        p_bar->SetStatusText(g_sBeforeMail, 0);
    }
}
} // namespace

void InstallExportDialogs()
{
    SetHtmlColumnsPort(&g_columns);
    SetExportPort(&g_export);
    // A mail tool that fails only after a while is told in a message then,
    // without holding the window meanwhile.
    SetMailMainThreadPoster([](std::function<void()> f_call) {
        // The call is queued to run later on the main thread's event loop; with no application
        // object it is dropped.
        if (wxTheApp != nullptr)
            wxTheApp->CallAfter(std::move(f_call));
    });
    // A mail program that takes its time to start is not left silent.
    SetMailStatusShower(ShowMailStatus);
}

void RemoveExportDialogs()
{
    RemovePortIfOurs(GetHtmlColumnsPort, SetHtmlColumnsPort, g_columns);
    RemovePortIfOurs(GetExportPort, SetExportPort, g_export);
    // Empty functions replace the mail callbacks installed above.
    SetMailMainThreadPoster({});
    SetMailStatusShower({});
}
