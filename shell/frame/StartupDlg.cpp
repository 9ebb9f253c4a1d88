/*
 * Builds a modal startup dialog with four action buttons on the left and, on the right, a list of
 * recent events and an "open last" check box. The constructor lays out the controls and takes the
 * rows from StartupRules::MakeRecentRows, and OnInit fills the list. Each button or list path
 * copies the check box into bOpenLast through TakeData before calling EndModal, and OnOpen also
 * sets iChosen from the selected row. Escape calls Close and takes nothing. When "open last" is
 * set and the first row is readable, OnInit ends the dialog on its own after setup.
 */
#include "shell/frame/StartupDlg.h"

#include "framework/Encoding.h"
#include "framework/ui/WxIds.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/lists/ui/ZelListCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

// Rows is built in the initializer list, before any control exists, but the list is only filled in
// OnInit.
RVXStartup::RVXStartup(wxWindow* p_parent, const std::vector<std::string>& v_recent, const std::string& s_folder,
                       BOOL b_openLast)
    : wxDialog(p_parent, WxId(IDD_STARTUP), "Start Rotavex"), Rows(StartupRules::MakeRecentRows(v_recent, s_folder)),
      bOpenLast(b_openLast)
{
    auto* p_top = new wxBoxSizer(wxVERTICAL);
    auto* p_welcome = new wxStaticText(this, wxID_ANY,
                                       "Welcome to Rotavex.  Create a new event, or carry on with one of your "
                                       "events.");
    p_top->Add(p_welcome, 0, wxALL, 10);

    auto* p_body = new wxBoxSizer(wxHORIZONTAL);
    auto* p_buttons = new wxBoxSizer(wxVERTICAL);
    const struct {
        int iId;
        const char* pLabel;
    } a_buttons[] = {
        {IDC_STARTUP_NEW, "Create a &New Event"},
        {IDC_STARTUP_OPEN, "&Open an Existing Event"},
        {IDC_STARTUP_SAMPLE, "Open a &Sample Event"},
        {IDC_STARTUP_EXIT, "E&xit"},
    };
    // After Exit is added it is the last sizer item, so inserting the spacer at count - 1 places
    // it just above Exit and pushes Exit to the bottom; with four buttons the spacer goes in at
    // position 3.
    for (const auto& b : a_buttons) {
        auto* p_button = new wxButton(this, WxId(b.iId), b.pLabel);
        p_buttons->Add(p_button, 0, wxEXPAND | wxBOTTOM, 6);
        if (b.iId == IDC_STARTUP_EXIT)
            p_buttons->InsertStretchSpacer(p_buttons->GetItemCount() - 1);
    }
    p_body->Add(p_buttons, 0, wxEXPAND | wxRIGHT, 12);

    auto* p_files = new wxBoxSizer(wxVERTICAL);
    p_files->Add(new wxStaticText(this, wxID_ANY, "Select an &Event:"), 0, wxBOTTOM, 4);
    // Single selection means OnOpen's search finds at most one selected row.
    pList = new ZelListCtrl(this, WxId(IDC_STARTUP_FILES), wxDefaultPosition, FromDIP(wxSize(440, 150)),
                            LVS_SINGLESEL | LVS_SHOWSELALWAYS);
    p_files->Add(pList, 1, wxEXPAND);
    pOpenLast = new wxCheckBox(this, WxId(IDC_STARTUP_OPEN_LAST), "In future, open the &last file I was working with.");
    p_files->Add(pOpenLast, 0, wxTOP, 8);
    p_body->Add(p_files, 1, wxEXPAND);
    p_top->Add(p_body, 1, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(p_top);
    CentreOnScreen();

    Bind(wxEVT_INIT_DIALOG, &RVXStartup::OnInit, this);
    // New, Sample and Exit end the dialog with their own id as the modal result, while Open goes
    // through OnOpen to pick a row.
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(IDC_STARTUP_NEW); }, WxId(IDC_STARTUP_NEW));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); }, WxId(IDC_STARTUP_OPEN));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(IDC_STARTUP_SAMPLE); }, WxId(IDC_STARTUP_SAMPLE));
    Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(IDC_STARTUP_EXIT); }, WxId(IDC_STARTUP_EXIT));
    Bind(wxEVT_ZEL_NOTIFY, &RVXStartup::OnListNotify, this, WxId(IDC_STARTUP_FILES));
    // Escape closes the dialog as its close box does (nothing chosen, the
    // new event stays, the check box not taken): the toolkit's dialog lets
    // the key go by when it has no Cancel button.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // Only a bare Escape closes the dialog; with a modifier held, the key passes on through
        // Skip.
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE)
            Close();
        else
            event.Skip();
    });
}

void RVXStartup::OnInit(wxInitDialogEvent& event)
{
    // Skip lets the dialog's default init handling still run.
    event.Skip();
    pOpenLast->SetValue(bOpenLast != FALSE);
    // With no recent rows, no columns are inserted and the list stays empty.
    if (!Rows.vRows.empty()) {
        pList->InsertColumn(0, "File name");
        pList->InsertColumn(1, "Event name");
        for (const StartupRules::RecentRow& row : Rows.vRows) {
            // Paths are the system's (bytes, most often UTF-8); the list
            // shows the program's text, with "?" for what it cannot show.
            const std::string s_display = Utf8ToCp1252Shown(row.sDisplay);
            const int i_row = pList->InsertItem(pList->GetItemCount(), s_display.c_str(), row.iIndex);
            pList->SetItemText(i_row, 1, row.sEventName);
        }
    }
    pList->SetExtendedListStyle(pList->GetExtendedListStyle() | LVS_EX_FULLROWSELECT);
    pList->AutoSizeColumns();

    // "Open last" with the last file readable: the dialog answers itself.
    if (bOpenLast && Rows.bFirstReadable) {
        // iChosen is set before the deferred EndModal, so the dialog ends only after init handling
        // returns; TakeData is skipped, so bOpenLast keeps the value it was given.
        iChosen = Rows.vRows.front().iIndex;
        CallAfter([this] { EndModal(IDC_STARTUP_OPEN); });
    }
}

void RVXStartup::TakeData()
{
    bOpenLast = pOpenLast->GetValue() ? TRUE : FALSE;
}

void RVXStartup::EndWith(int i_result)
{
    TakeData();
    EndModal(i_result);
}

void RVXStartup::OnOpen()
{
    TakeData();
    // Passing -1 searches from the first item; with nothing selected this returns -1, and the
    // dialog still ends with IDC_STARTUP_OPEN while iChosen keeps its earlier value.
    const int i_row = pList->GetNextItem(-1, LVNI_SELECTED);
    if (i_row >= 0) {
        const auto l_index = static_cast<long>(pList->GetItemData(i_row));
        for (const StartupRules::RecentRow& row : Rows.vRows) {
            // Item data that matches no row's index leaves iChosen unchanged.
            if (row.iIndex == l_index)
                iChosen = row.iIndex;
        }
    }
    EndModal(IDC_STARTUP_OPEN);
}

void RVXStartup::OnListNotify(ZelNotifyEvent& event)
{
    // A double click acts like the Open button, even on empty space; other notify codes go on to
    // default handling.
    if (event.GetCode() == NM_DBLCLK)
        OnOpen();
    else
        event.Skip();
}
