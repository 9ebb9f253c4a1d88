/*
 * Builds the three small modal dialogs the timeslot control uses to ask for values: the length of
 * new timeslots, the mouse resolution with a checkbox for automatic finer resolution, and the name
 * of a combination. Each constructor sizes its client area and places every child in dialog units,
 * so the layout scales with the dialog font. The two numeric dialogs bind uMinutes (and bAuto)
 * through validators and rely on wx's OK handling to check and copy the values back. The
 * combination dialog fills its list in OnInitDialog, enables OK as the name changes, and checks
 * and stores sName in its own OnOK.
 */
#include "zelkit/controls/ui/ZelTimeslotDialogs.h"

#include "framework/MessageBox.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWrapText.h"

#include <functional>
#include <optional>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/valgen.h>
#include <wx/valnum.h>

namespace {

// OK and Cancel side by side at a height, in dialog units.
void AddButtons(ZelSizingDialog& dlg, int i_left, int i_top, const std::function<void(wxWindow&, int, int)>& place)
{
    // The dialog owns both buttons as its children; place positions each one, so every caller
    // decides the width and height.
    auto* p_ok = new wxButton(&dlg, wxID_OK, "OK");
    place(*p_ok, i_left, i_top);
    // Enter in the edit field presses OK.
    p_ok->SetDefault();
    auto* p_cancel = new wxButton(&dlg, wxID_CANCEL, "Cancel");
    // Cancel starts 56 units right of OK, which leaves a 6-unit gap with 50-wide buttons: at
    // i_left 29, OK spans 29 to 79 and Cancel 85 to 135 of a 170-unit dialog.
    place(*p_cancel, i_left + 56, i_top);
}

} // namespace

// ---------------------------------------------------------- slot length

ZelTimeslotCtrlChangeLengthDlg::ZelTimeslotCtrlChangeLengthDlg(wxWindow* p_parent, UINT u_minutes)
    : ZelSizingDialog(p_parent, WxId(IDD), "Timeslot length", freedomNone, false, wxDEFAULT_DIALOG_STYLE),
      uMinutes(u_minutes)
{
    // 170 by 52 dialog units, converted to pixels so the size follows the font.
    SetClientSize(ConvertDialogToPixels(wxSize(170, 52)));
    auto* p_label = new WxWrapText(this, wxID_ANY, "Length for new timeslots:");
    PlaceDlgUnits(*p_label, 7, 9, 88, 8);
    // The validator shows uMinutes when the dialog starts and writes the typed value back on OK,
    // refusing values outside uMinMinutes..uMaxMinutes.
    wxIntegerValidator<UINT> validator(&uMinutes);
    validator.SetRange(uMinMinutes, uMaxMinutes);
    auto* p_edit = new wxTextCtrl(this, WxId(IDC_LENGTH), wxString(), wxDefaultPosition, wxDefaultSize, 0, validator);
    // The validator filters typed characters; pasted text goes through this check as well.
    WxRefuseNonDigitPastes(*p_edit);
    PlaceDlgUnits(*p_edit, 96, 7, 34, 12);
    auto* p_unit = new wxStaticText(this, wxID_ANY, "minutes");
    PlaceDlgUnits(*p_unit, 134, 9, 32, 8);
    AddButtons(*this, 29, 30, [this](wxWindow& w, int x, int y) { PlaceDlgUnits(w, x, y, 50, 14); });
    // A text wider than its place (a wider font) takes a second line.
    WxMakeRoomForTexts(*this);
    // The cursor starts in the number, so the user can type straight away.
    p_edit->SetFocus();
    CentreOnParent();
}

// ----------------------------------------------------------- resolution

ZelTimeslotResDlg::ZelTimeslotResDlg(wxWindow* p_parent, UINT u_minutes, int b_auto)
    : ZelSizingDialog(p_parent, WxId(IDD), "Resolution", freedomNone, false, wxDEFAULT_DIALOG_STYLE),
      uMinutes(u_minutes), bAuto(b_auto != 0)
{
    SetClientSize(ConvertDialogToPixels(wxSize(206, 70)));
    auto* p_label = new wxStaticText(this, wxID_ANY, "&Mouse resolution:");
    PlaceDlgUnits(*p_label, 7, 9, 70, 8);
    wxIntegerValidator<UINT> validator(&uMinutes);
    validator.SetRange(uMinMinutes, uMaxMinutes);
    auto* p_edit =
        new wxTextCtrl(this, WxId(IDC_RESOLUTION), wxString(), wxDefaultPosition, wxDefaultSize, 0, validator);
    WxRefuseNonDigitPastes(*p_edit);
    PlaceDlgUnits(*p_edit, 80, 7, 26, 12);
    auto* p_unit = new wxStaticText(this, wxID_ANY, "minutes");
    PlaceDlgUnits(*p_unit, 110, 9, 40, 8);
    // wxGenericValidator ties the box to a bool, which is why the constructor turns b_auto into
    // bAuto with != 0.
    auto* p_auto = new wxCheckBox(this, WxId(IDC_AUTO), "&Automatically give me finer resolution when I zoom in.",
                                  wxDefaultPosition, wxDefaultSize, 0, wxGenericValidator(&bAuto));
    PlaceDlgUnits(*p_auto, 7, 26, 196, 10);
    // The two buttons span 47 to 153 of the 206-unit width, centred within 3 units.
    AddButtons(*this, 47, 48, [this](wxWindow& w, int x, int y) { PlaceDlgUnits(w, x, y, 50, 14); });
    p_edit->SetFocus();
    CentreOnParent();
}

// ----------------------------------------------------------- combination

ZelTimeslotCombineDlg::ZelTimeslotCombineDlg(wxWindow* p_parent)
    : ZelSizingDialog(p_parent, WxId(IDD), "Combine timeslots", freedomNone, false, wxDEFAULT_DIALOG_STYLE)
{
    SetClientSize(ConvertDialogToPixels(wxSize(186, 62)));
    auto* p_label = new WxWrapText(this, wxID_ANY, "Enter or select the name of the combination:");
    PlaceDlgUnits(*p_label, 7, 7, 172, 8);
    pName = new wxComboBox(this, WxId(IDC_NAME), wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr,
                           wxCB_DROPDOWN);
    WxRefuseUnkeepableText(*pName);
    PlaceDlgUnits(*pName, 7, 18, 172, 13);
    AddButtons(*this, 37, 40, [this](wxWindow& w, int x, int y) { PlaceDlgUnits(w, x, y, 50, 14); });
    // A text wider than its place (a wider font) takes the lines it needs.
    WxMakeRoomForTexts(*this);
    CentreOnParent();
    // Typing and picking from the list both run OnNameChange, so OK follows every change of the
    // name.
    Bind(wxEVT_TEXT, &ZelTimeslotCombineDlg::OnNameChange, this, WxId(IDC_NAME));
    Bind(wxEVT_COMBOBOX, &ZelTimeslotCombineDlg::OnNameChange, this, WxId(IDC_NAME));
    // OnOK does not skip the event, so wx's own OK handling (validation and transfer) does not run
    // for this dialog.
    Bind(wxEVT_BUTTON, &ZelTimeslotCombineDlg::OnOK, this, wxID_OK);
}

bool ZelTimeslotCombineDlg::OnInitDialog()
{
    ZelSizingDialog::OnInitDialog();
    // OK starts disabled because the name starts empty.
    FindWindow(wxID_OK)->Enable(false);
    // Combinations is read only here, so the caller must fill it before the dialog is shown.
    for (int i = 0; i < Combinations.GetCount(); ++i)
        pName->Append(ToWx(Combinations[i].GetName()));
    pName->SetFocus();
    return true;
}

void ZelTimeslotCombineDlg::OnNameChange(wxCommandEvent& event)
{
    // Picking an entry from the list enables OK even if the text reads empty at that moment; a
    // typed name enables OK only when it is not empty.
    FindWindow(wxID_OK)->Enable(event.GetEventType() == wxEVT_COMBOBOX || !pName->GetValue().empty());
}

void ZelTimeslotCombineDlg::OnOK(wxCommandEvent&)
{
    std::string s_bad;
    // FromWx yields nothing when a character cannot be kept, and puts that character into s_bad.
    const std::optional<std::string> s_name = FromWx(pName->GetValue(), &s_bad);
    if (!s_name) {
        // Told as every other refusal of such a character is, with its
        // code; the keyboard then goes back to the name to mend.
        TellUnkeepableCharacter(s_bad);
        ZelKeepFocusForMending(*pName);
        return;
    }
    // sName is set only on an accepted OK, so a cancelled dialog leaves it as it was.
    sName = *s_name;
    EndDialog(wxID_OK);
}
