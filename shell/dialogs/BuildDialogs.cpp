/*
 * Builds the wxWidgets dialogs that a timetable build shows, and the ports through which the build
 * opens them and freezes its main window. The options and sort dialogs are laid out with sizers
 * and read their model in the constructor. The three report dialogs are placed in dialog units,
 * attach sizing modes to their controls in OnInitDialog and fill a ZelListCtrl from the model
 * there. Each port method builds its dialog over DialogOwner() and runs it modally.
 * AskBuildOptions edits a copy of the model and copies it back only on OK. WxBuildWindowPort
 * disables the top window for the build, holding a WxStillWindow while it is disabled, and enables
 * it again at the end.
 */
#include "shell/dialogs/BuildDialogs.h"

#include "framework/MessageBox.h"
#include "framework/ui/DialogOwner.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWorkWindow.h"
#include "framework/ui/WxWrapText.h"
#include "shell/frame/DialogSpacing.h"
#include "zelkit/services/ZelMessages.h"
#include "zelkit/lists/ui/ZelListCtrl.h"
#include "zelkit/dialogs/ui/ZelReportPrintout.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/toplevel.h>

namespace {

// A text laid out for the width given in dialog units, wrapping at the
// width its dialog gives it.
wxStaticText* NewWrappedText(wxWindow* p_parent, const char* p_text, int i_width_dlu, wxWindowID i_id = wxID_ANY)
{
    // Only the x of the conversion is used, so the wrap width follows the parent's font: the same
    // 220 dialog units give more pixels at a larger text size.
    return new WxWrapText(p_parent, i_id, ToWx(p_text), p_parent->ConvertDialogToPixels(wxSize(i_width_dlu, 0)).x);
}

// A text of a dialog whose controls are placed: it wraps at its width.
wxStaticText* NewPlacedText(wxWindow* p_parent, const char* p_text, wxWindowID i_id = wxID_ANY)
{
    // No width is passed here; these texts get their width from PlaceDlgUnits once they are
    // created.
    return new WxWrapText(p_parent, i_id, ToWx(p_text));
}

// The OK (and Cancel) row of a fixed dialog.
wxSizer* NewButtonRow(wxDialog* p_dialog, bool b_cancel)
{
    // The stretch spacers on both sides keep the buttons centred however wide the dialog grows,
    // and SetDefault lets Enter press OK.
    auto* p_row = new wxBoxSizer(wxHORIZONTAL);
    p_row->AddStretchSpacer();
    auto* p_ok = new wxButton(p_dialog, wxID_OK, "OK");
    p_ok->SetDefault();
    p_row->Add(p_ok);
    if (b_cancel)
        p_row->Add(new wxButton(p_dialog, wxID_CANCEL, "Cancel"), 0, wxLEFT, p_dialog->ConvertDialogToPixels(wxSize(iDialogGapDlu, 0)).x);
    p_row->AddStretchSpacer();
    return p_row;
}

// SetSizerAndFit sizes the dialog to what is already in p_top, so this must run after the last
// control is added; the margin is the same number of pixels on every side.
void FinishFixedLayout(wxDialog* p_dialog, wxSizer* p_top)
{
    auto* p_outer = new wxBoxSizer(wxVERTICAL);
    p_outer->Add(p_top, 1, wxEXPAND | wxALL, p_dialog->ConvertDialogToPixels(wxSize(iDialogMarginDlu, 0)).x);
    p_dialog->SetSizerAndFit(p_outer);
    p_dialog->CentreOnParent();
}

// When there is no app object this gives null, and both WxBuildWindowPort methods then return
// without touching any window.
wxWindow* TopWindow()
{
    return wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

// ---- 244 "Build options" ----

BuildOptionsDlg::BuildOptionsDlg(wxWindow* p_parent, BuildOptionsModel& model)
    : wxDialog(p_parent, WxId(IDD_BUILD_OPTIONS), "Build options"), Model(model)
{
    // The vertical gap in pixels; sections are set apart with 3 * i_gap and a line from its own
    // text with one i_gap.
    const int i_gap = ConvertDialogToPixels(wxSize(0, iDialogGapDlu)).y;
    auto* p_top = new wxBoxSizer(wxVERTICAL);
    p_top->Add(NewWrappedText(this,
                              "Check the box below to ensure that Rotavex fills as many timeslots as possible after "
                              "meeting your other specifications.",
                              220),
               0, wxEXPAND);
    pFill = new wxCheckBox(this, WxId(IDC_BUILD_FILL), "&Fill as many timeslots as possible.");
    p_top->Add(pFill, 0, wxTOP, i_gap);
    p_top->Add(NewWrappedText(this,
                              "You can allow your participants time to travel between venues.  To do this, check the "
                              "box below and enter the number of minutes to allow for travel.",
                              220),
               0, wxEXPAND | wxTOP, 3 * i_gap);
    pTravel = new wxCheckBox(this, WxId(IDC_BUILD_ALLOW_TRAVEL), "Allow &travel time between venues.");
    p_top->Add(pTravel, 0, wxTOP, i_gap);
    auto* p_minutes_row = new wxBoxSizer(wxHORIZONTAL);
    p_minutes_row->Add(new wxStaticText(this, wxID_ANY, "Allow"), 0, wxALIGN_CENTER_VERTICAL);
    pMinutes = new wxTextCtrl(this, WxId(IDC_BUILD_TRAVEL_MINUTES), wxEmptyString, wxDefaultPosition,
                              ConvertDialogToPixels(wxSize(30, -1)));
    // The minutes field takes numbers only, so the text that reaches ValidateMinutes is mostly
    // digits.
    WxTakeNumbersOnly(*pMinutes);
    p_minutes_row->Add(pMinutes, 0, wxLEFT | wxRIGHT | wxALIGN_CENTER_VERTICAL, i_gap);
    p_minutes_row->Add(new wxStaticText(this, wxID_ANY, "minutes."), 0, wxALIGN_CENTER_VERTICAL);
    p_top->Add(p_minutes_row, 0, wxTOP | wxLEFT, i_gap);
    pDontShow = new wxCheckBox(this, WxId(IDC_BUILD_DONT_SHOW), "&Do not show this dialog again");
    p_top->Add(pDontShow, 0, wxTOP, 3 * i_gap);
    p_top->Add(NewButtonRow(this, true), 0, wxEXPAND | wxTOP, 3 * i_gap);
    FinishFixedLayout(this, p_top);

    // The model's flags are BOOL, so any nonzero value shows as checked.
    pFill->SetValue(Model.bFillTimeslots != FALSE);
    pTravel->SetValue(Model.bAllowTravel != FALSE);
    pMinutes->SetValue(std::to_string(Model.uTravelMinutes));
    pDontShow->SetValue(Model.bDontShowAgain != FALSE);
    // Called after the boxes are set, so the minutes field starts enabled or disabled to match the
    // travel box.
    EnableMinutes();

    Bind(wxEVT_CHECKBOX, &BuildOptionsDlg::OnTravelClicked, this, WxId(IDC_BUILD_ALLOW_TRAVEL));
    Bind(wxEVT_CHECKBOX, &BuildOptionsDlg::OnDontShowClicked, this, WxId(IDC_BUILD_DONT_SHOW));
}

void BuildOptionsDlg::EnableMinutes()
{
    // The model is updated before IsMinutesEnabled is asked, so its answer reflects the click just
    // made and not the state the dialog opened with.
    Model.bAllowTravel = pTravel->GetValue() ? TRUE : FALSE;
    pMinutes->Enable(Model.IsMinutesEnabled() != FALSE);
}

void BuildOptionsDlg::OnTravelClicked(wxCommandEvent&)
{
    EnableMinutes();
}

void BuildOptionsDlg::OnDontShowClicked(wxCommandEvent&)
{
    // The model decides what a click on "Do not show" means; the dialog only passes on the new
    // state.
    Model.OnDontShowClicked(pDontShow->GetValue() ? TRUE : FALSE);
}

// Returning false keeps the dialog open; the minutes field then gets the focus with its text
// selected so the user can retype it at once.
bool BuildOptionsDlg::TransferDataFromWindow()
{
    // Minutes that cannot be edited are not held against the user: they
    // stay as they were.
    if (pTravel->GetValue()) {
        // Text that FromWx cannot convert is passed as "?" rather than skipped, so ValidateMinutes
        // still judges it.
        const std::string s_minutes = FromWx(pMinutes->GetValue()).value_or(std::string("?"));
        if (!Model.ValidateMinutes(s_minutes)) {
            pMinutes->SetFocus();
            pMinutes->SelectAll();
            return false;
        }
    }
    // These flags are written only after the minutes pass, so an OK that is refused leaves the
    // fill and don't-show flags as they were.
    Model.bAllowTravel = pTravel->GetValue() ? TRUE : FALSE;
    Model.bFillTimeslots = pFill->GetValue() ? TRUE : FALSE;
    Model.bDontShowAgain = pDontShow->GetValue() ? TRUE : FALSE;
    return true;
}

// ---- the printable reports ----

BuildReportDlg::BuildReportDlg(wxWindow* p_parent, UINT u_id, const wxString& s_title)
    : ZelSizingDialog(p_parent, WxId(u_id), s_title, freedomBoth, true)
{
}

// One column per title, then one item per layout row; cell 0 is the item text (empty for a row
// with no cells) and the other cells are set one by one. If InsertItem returns an index other than
// r, filling stops there, leaving the rows before it.
void BuildReportDlg::FillList(ZelListCtrl& list, const ZelReportLayout& layout)
{
    for (int c = 0; c < layout.ColumnTitles.GetSize(); ++c)
        list.InsertColumn(c, layout.ColumnTitles[c], LVCFMT_LEFT);
    for (int r = 0; r < layout.Rows.GetSize(); ++r) {
        const ZelStringArray& row = layout.Rows[r];
        if (list.InsertItem(r, row.GetSize() > 0 ? row[0].c_str() : "", r) != r)
            break;
        for (int c = 1; c < row.GetSize(); ++c)
            list.SetItemText(r, c, row[c]);
    }
    // The layout is updated before the columns are auto-sized, so the sizes are measured on the
    // rows just inserted.
    list.UpdateLayout();
    list.AutoSizeColumns(-1, -1);
}

void BuildReportDlg::Print(const ZelReportLayout& layout)
{
    ZelPrintReport(this, layout);
}

// ---- 156 "Minimum scheduling failures" ----

FailedMinimums::FailedMinimums(wxWindow* p_parent, FailedMinimumsModel& model)
    : BuildReportDlg(p_parent, IDD_FAILED_MINIMUMS, "Minimum scheduling failures"), Model(model)
{
    // The client size and every PlaceDlgUnits call are in dialog units; 7 is the margin on each
    // side, so 7 + 286 + 7 gives the 300-unit width.
    SetClientSize(ConvertDialogToPixels(wxSize(300, 236)));
    auto* p_intro = NewPlacedText(this,
                                     "The following groups were not able to be scheduled according to the minimum "
                                     "limits you specified.\nYou may have to increase the number of time slots "
                                     "available or change the limits for some groups.");
    PlaceDlgUnits(*p_intro, 7, 7, 286, 26);
    pList = new ZelListCtrl(this, WxId(IDC_FAILED_MIN_LIST));
    PlaceDlgUnits(*pList, 7, 36, 286, 96);
    auto* p_complete = NewPlacedText(this,
                                        "You can request a \"Complete\" search to try to find a solution to your "
                                        "timetable.  If you have already tried a \"Complete\" search, you will need to "
                                        "change your Event specifications (e.g. add more timeslots).");
    PlaceDlgUnits(*p_complete, 7, 138, 286, 26);
    auto* p_question = NewPlacedText(this, "What would you like to do?");
    PlaceDlgUnits(*p_question, 7, 168, 286, 9);
    // wxRB_GROUP starts the radio group, so pKeep and pChange exclude each other.
    pKeep = new wxRadioButton(this, WxId(IDC_FAILED_MIN_KEEP_SEARCHING), "&Keep searching to place these groups",
                              wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    PlaceDlgUnits(*pKeep, 15, 181, 170, 10);
    pMode = new wxChoice(this, WxId(IDC_FAILED_MIN_MODE));
    pMode->Append("Thorough");
    pMode->Append("Complete");
    PlaceDlgUnits(*pMode, 190, 179, 80, 14);
    pChange = new wxRadioButton(this, WxId(IDC_FAILED_MIN_MAKE_CHANGES), "&Make some changes to the Event specifications");
    PlaceDlgUnits(*pChange, 15, 196, 250, 10);
    auto* p_ok = new wxButton(this, wxID_OK, "OK");
    PlaceDlgUnits(*p_ok, 92, 215, 50, 14);
    p_ok->SetDefault();
    auto* p_print = new wxButton(this, WxId(IDC_FAILED_MIN_PRINT), "&Print");
    PlaceDlgUnits(*p_print, 158, 215, 50, 14);
    WxMakeRoomForTexts(*this);
    CentreOnParent();

    // OnOk replaces the default OK handling, so the choice is written to the model before the
    // dialog ends.
    Bind(wxEVT_BUTTON, &FailedMinimums::OnOk, this, wxID_OK);
    Bind(wxEVT_BUTTON, &FailedMinimums::OnPrint, this, WxId(IDC_FAILED_MIN_PRINT));
    // Without a Cancel button, Escape and the close box would press OK, and
    // OK with the choice the box opens on starts another search: the user
    // who leaves the box asks for no more work. So they end as "Make some
    // changes" does, the build keeping the timetable it has.
    SetEscapeId(wxID_NONE);
    // Only Escape with no modifier is caught; every other key is skipped on to its normal
    // handling.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && event.GetModifiers() == wxMOD_NONE) {
            EndWithoutSearch();
            return;
        }
        event.Skip();
    });
    // The close event is not skipped, so the default close handling does not run; EndWithoutSearch
    // ends the modal loop itself.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { EndWithoutSearch(); });
}

// The base call comes first, then each child gets a sizing mode by where it sits: the list
// stretches both ways, OK and Print move half the width change and go down with the bottom,
// children below the list go down, and those above it only widen.
bool FailedMinimums::OnInitDialog()
{
    BuildReportDlg::OnInitDialog();
    for (wxWindow* p_child : GetChildren()) {
        if (p_child == pList) {
            AddSzControl(*pList, modeStretch, modeStretch);
        } else if (p_child->GetId() == wxID_OK || p_child->GetId() == WxId(IDC_FAILED_MIN_PRINT)) {
            AddSzControl(*p_child, modeMoveHalf, modeMove);
        } else if (p_child->GetPosition().y > pList->GetPosition().y) {
            // Everything under the list goes down with its bottom edge; the
            // texts widen with the window.
            AddSzControl(*p_child, dynamic_cast<wxStaticText*>(p_child) != nullptr ? modeStretch : modeFixed, modeMove);
        } else {
            AddSzXControl(*p_child, modeStretch);
        }
    }

    // Init runs before MakeReport and before the controls read iEntry, bKeepSearchingEnabled and
    // iChoice.
    Model.Init();
    FillList(*pList, Model.MakeReport());
    // iEntry is used as the choice index, which follows the Append order: Thorough at 0, Complete
    // at 1.
    pMode->SetSelection(Model.iEntry);
    pKeep->Enable(Model.bKeepSearchingEnabled != FALSE);
    // pKeep is checked only when iChoice names it; any other value, including an unset one, checks
    // pChange.
    pKeep->SetValue(Model.iChoice == IDC_FAILED_MIN_KEEP_SEARCHING);
    pChange->SetValue(Model.iChoice != IDC_FAILED_MIN_KEEP_SEARCHING);
    return true;
}

void FailedMinimums::OnOk(wxCommandEvent&)
{
    // The chosen id is both stored and, through EndModal, returned by ShowModal to
    // ShowFailedMinimums.
    Model.iChoice = pKeep->GetValue() ? IDC_FAILED_MIN_KEEP_SEARCHING : IDC_FAILED_MIN_MAKE_CHANGES;
    // Anything but the complete entry maps to thorough: with no selection GetSelection gives
    // wxNOT_FOUND (-1), and the model gets e_thorough_entry.
    Model.iEntry = pMode->GetSelection() == FailedMinimumsModel::e_complete_entry ? FailedMinimumsModel::e_complete_entry
                                                                                  : FailedMinimumsModel::e_thorough_entry;
    // When not run modally the dialog is only hidden, so the caller still owns it and reads the
    // model.
    if (IsModal())
        EndModal(Model.iChoice);
    else
        Hide();
}

void FailedMinimums::EndWithoutSearch()
{
    // iEntry is left as it was; only the choice is forced to making changes.
    Model.iChoice = IDC_FAILED_MIN_MAKE_CHANGES;
    if (IsModal())
        EndModal(Model.iChoice);
    else
        Hide();
}

void FailedMinimums::OnPrint(wxCommandEvent&)
{
    // The report is rebuilt from the model on each Print, so it matches what the list was filled
    // from.
    Print(Model.MakeReport());
}

// ---- 239 "Rotation failures" ----

FailedRotation::FailedRotation(wxWindow* p_parent, FailedRotationModel& model)
    : BuildReportDlg(p_parent, IDD_FAILED_ROTATION, "Rotation failures"), Model(model)
{
    // The same placement scheme as FailedMinimums: a 300-unit-wide client with 7-unit margins.
    SetClientSize(ConvertDialogToPixels(wxSize(300, 200)));
    auto* p_intro = NewPlacedText(this,
                                     "The following groups were not able to be rotated according to your "
                                     "specifications.");
    PlaceDlgUnits(*p_intro, 7, 7, 286, 9);
    pList = new ZelListCtrl(this, WxId(IDC_FAILED_ROT_LIST));
    PlaceDlgUnits(*pList, 7, 19, 286, 110);
    auto* p_no_solution = NewPlacedText(this,
                                           "Rotavex cannot find a solution for your timetabling problem.  It is likely "
                                           "that no solution exists that meets your specifications.  You must change one "
                                           "or more of your specifications.");
    PlaceDlgUnits(*p_no_solution, 7, 135, 286, 26);
    auto* p_example = NewPlacedText(this,
                                       "For example, you can improve the chances of finding a solution by creating more "
                                       "timeslots.");
    PlaceDlgUnits(*p_example, 7, 163, 286, 17);
    auto* p_ok = new wxButton(this, wxID_OK, "OK");
    PlaceDlgUnits(*p_ok, 92, 181, 50, 14);
    p_ok->SetDefault();
    auto* p_print = new wxButton(this, WxId(IDC_FAILED_ROT_PRINT), "&Print");
    PlaceDlgUnits(*p_print, 158, 181, 50, 14);
    WxMakeRoomForTexts(*this);
    CentreOnParent();

    Bind(wxEVT_BUTTON, &FailedRotation::OnPrint, this, WxId(IDC_FAILED_ROT_PRINT));
}

bool FailedRotation::OnInitDialog()
{
    BuildReportDlg::OnInitDialog();
    // Unlike FailedMinimums, every child below the list stretches in width, since the texts are
    // the only controls there.
    for (wxWindow* p_child : GetChildren()) {
        if (p_child == pList)
            AddSzControl(*pList, modeStretch, modeStretch);
        else if (p_child->GetId() == wxID_OK || p_child->GetId() == WxId(IDC_FAILED_ROT_PRINT))
            AddSzControl(*p_child, modeMoveHalf, modeMove);
        else if (p_child->GetPosition().y > pList->GetPosition().y)
            AddSzControl(*p_child, modeStretch, modeMove);
        else
            AddSzXControl(*p_child, modeStretch);
    }
    FillList(*pList, Model.MakeReport());
    return true;
}

void FailedRotation::OnPrint(wxCommandEvent&)
{
    Print(Model.MakeReport());
}

// ---- 202 "Not Scheduled" ----

NotScheduledDlg::NotScheduledDlg(wxWindow* p_parent, NotScheduledModel& model)
    : ZelSizingDialog(p_parent, WxId(IDD_NOT_SCHEDULED), "Not Scheduled", freedomBoth, true), Model(model)
{
    // Client size and places in dialog units: 7 + 186 + 7 gives the 200-unit width.
    SetClientSize(ConvertDialogToPixels(wxSize(200, 180)));
    pWarning = NewPlacedText(this, "Warning: The following groups were not scheduled at all.");
    PlaceDlgUnits(*pWarning, 7, 7, 186, 9);
    pList = new ZelListCtrl(this, WxId(IDC_NOT_SCHEDULED_LIST));
    PlaceDlgUnits(*pList, 7, 19, 186, 112);
    pExplain1 = NewPlacedText(this, "This happened because you did not specify a minimum", WxId(IDC_NOT_SCHEDULED_EXPLAIN_1));
    PlaceDlgUnits(*pExplain1, 7, 135, 186, 9);
    pExplain2 = NewPlacedText(this, "scheduling limit for these groups.", WxId(IDC_NOT_SCHEDULED_EXPLAIN_2));
    PlaceDlgUnits(*pExplain2, 7, 145, 186, 9);
    auto* p_ok = new wxButton(this, wxID_OK, "OK");
    PlaceDlgUnits(*p_ok, 75, 160, 50, 14);
    p_ok->SetDefault();
    // At a larger text size the warning takes more lines than its place
    // was made for: it gets them, and it widens with the dialog.
    WxMakeRoomForTexts(*this);
    CentreOnParent();
}

bool NotScheduledDlg::OnInitDialog()
{
    ZelSizingDialog::OnInitDialog();
    AddSzXControl(*pWarning, modeStretch);
    AddSzControl(*pList, modeStretch, modeStretch);
    AddSzControl(*pExplain1, modeStretch, modeMove);
    AddSzControl(*pExplain2, modeStretch, modeMove);
    // OK is not kept as a member, so it is found by id; if it is missing it just gets no sizing
    // mode.
    if (wxWindow* p_ok = FindWindow(wxID_OK))
        AddSzControl(*p_ok, modeMoveHalf, modeMove);
    // Both explanation lines show or hide together, from the one model flag.
    pExplain1->Show(Model.bExplain != FALSE);
    pExplain2->Show(Model.bExplain != FALSE);

    // One column of group names; each item's data is its index in Model.Groups.
    pList->InsertColumn(0, "Group name", LVCFMT_LEFT);
    for (int i = 0; i < Model.Groups.GetSize(); ++i)
        pList->InsertItem(i, Model.Groups[i].c_str(), i);
    pList->UpdateLayout();
    pList->AutoSizeColumns(-1, -1);
    return true;
}

// ---- 271 "Long sorting process" ----

SortTooLongDlg::SortTooLongDlg(wxWindow* p_parent, SortTooLongModel& model)
    : wxDialog(p_parent, WxId(IDD_SORT_TOO_LONG), "Long sorting process"), Model(model)
{
    // Laid out with sizers like the options dialog, but with only an OK button, so OK and Escape
    // both end it.
    const int i_gap = ConvertDialogToPixels(wxSize(0, iDialogGapDlu)).y;
    auto* p_top = new wxBoxSizer(wxVERTICAL);
    p_top->Add(new wxStaticText(this, wxID_ANY, "Sort complete!"));
    p_top->Add(NewWrappedText(this,
                              "You have a large number of items in the list and this is making the sort process take a "
                              "long time.  You can disable the sort and save time by right-clicking on a column heading "
                              "and selecting \"Do not sort\".",
                              200),
               0, wxEXPAND | wxTOP, 2 * i_gap);
    pDontShow = new wxCheckBox(this, WxId(IDC_SORT_TOO_LONG_DONT_SHOW), "Do &not show again");
    p_top->Add(pDontShow, 0, wxTOP, 3 * i_gap);
    p_top->Add(NewButtonRow(this, false), 0, wxEXPAND | wxTOP, 3 * i_gap);
    FinishFixedLayout(this, p_top);
    pDontShow->SetValue(Model.bDontShowAgain != FALSE);
}

bool SortTooLongDlg::TransferDataFromWindow()
{
    // The don't-show flag is written whenever the dialog's data is transferred, which in wxWidgets
    // is on OK, not on Escape.
    Model.bDontShowAgain = pDontShow->GetValue() ? TRUE : FALSE;
    return true;
}

// ---- the ports ----

// The build's dialogs go over the dialog on top: during a build that is the
// progress window, which would otherwise hide them.

int WxBuildDialogsPort::AskBuildOptions(BuildOptionsModel& model)
{
    // The dialog edits a copy, so Cancel, Escape or a refused OK followed by Cancel leave the
    // caller's model untouched; the copy is assigned back only on wxID_OK.
    BuildOptionsModel working(model);
    BuildOptionsDlg dlg(DialogOwner(), working);
    if (dlg.ShowModal() != wxID_OK)
        return IDCANCEL;
    model = working;
    return IDOK;
}

int WxBuildDialogsPort::ShowFailedMinimums(FailedMinimumsModel& model)
{
    FailedMinimums dlg(DialogOwner(), model);
    // Left by Escape or the close box, it chose to make changes.
    return dlg.ShowModal();
}

void WxBuildDialogsPort::ShowFailedRotation(FailedRotationModel& model)
{
    // The dialog's result is not needed: it only reports, and OK and Escape end it the same way.
    FailedRotation dlg(DialogOwner(), model);
    dlg.ShowModal();
}

void WxBuildDialogsPort::ShowNotScheduled(NotScheduledModel& model)
{
    NotScheduledDlg dlg(DialogOwner(), model);
    dlg.ShowModal();
}

void WxBuildDialogsPort::ShowSortTooLong(SortTooLongModel& model)
{
    SortTooLongDlg dlg(DialogOwner(), model);
    dlg.ShowModal();
}

WxBuildWindowPort::WxBuildWindowPort() = default;
WxBuildWindowPort::~WxBuildWindowPort() = default;

// Walks from the focused window up through its parents; TRUE means the focus was inside the main
// window before it was disabled.
BOOL WxBuildWindowPort::DisableMainWindow()
{
    wxWindow* p_main = TopWindow();
    if (p_main == nullptr)
        return FALSE;
    BOOL b_active = FALSE;
    for (wxWindow* p = wxWindow::FindFocus(); p != nullptr; p = p->GetParent()) {
        if (p == p_main) {
            b_active = TRUE;
            break;
        }
    }
    // The window is disabled before the still window is made, and the still window is made only
    // once, so a second call while one is held keeps the first.
    p_main->Disable();
    if (auto* p_top = dynamic_cast<wxTopLevelWindow*>(p_main); p_top != nullptr && !pStill)
        pStill = std::make_unique<WxStillWindow>(*p_top);
    return b_active;
}

void WxBuildWindowPort::EnableMainWindow(BOOL b_activate)
{
    // Let go first: the window paints its data afresh, the build's end
    // included, once the event loop runs.
    pStill.reset();
    wxWindow* p_main = TopWindow();
    if (p_main == nullptr)
        return;
    // The still window is already gone here, so the enabled window paints its current data.
    p_main->Enable();
    // A click made where the progress window was, as it went, is not the
    // main window's even now.
    if (auto* p_top = dynamic_cast<wxTopLevelWindow*>(p_main))
        WxBeneathTakesInputAgain(*p_top);
    // Raise and focus only on request; passing TRUE from DisableMainWindow gives the focus back to
    // the window that had it.
    if (b_activate) {
        p_main->Raise();
        p_main->SetFocus();
    }
}
