/*
 * Builds the Details, Notes and Rostering pages of the group sheet. Each page keeps its own copy
 * of the group's values, either a fields object or a string. LoadPage fills that copy from a
 * Group, TransferDataToWindow shows it in the controls, TransferDataFromWindow reads the controls
 * back into it, and SavePage writes it into a Group. The Details page is driven by one table of
 * boxes, so its constructor, its sizing and both transfers walk that table by index, in step with
 * apEdits. Its name box also updates the sheet's caption as the user types, and it holds the page
 * and the sheet open while the name fails CheckName.
 */
#include "sheets/GroupPages.h"

#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Group.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/SheetRules.h"
#include "shell/editing/EditingPSheet.h"

#include <wx/button.h>
#include <wx/stattext.h>

// ---------------------------------------------------------------- Details

namespace {

// One row of the Details layout: the label text, the control id, the length limit, the top edge
// and width in dialog units, and the member of GroupContactFields that the box edits.
struct ContactBox {
    const char* pLabel;  // null: a further line of the one before
    int iId;
    int nMax;
    int iY;
    int iWidth;
    // A member pointer lets the transfer loops reach each field by table index, with no switch on
    // the id.
    std::string GroupContactFields::*pField;
};

// Rows must stay in apEdits order, and the name row must stay first because apEdits[0] is used as
// the name box elsewhere. The ten rows fill apEdits exactly. Eight rows carry labels, which
// matches the size of apLabels; the two null rows take no label slot. For example, Postal/Zip is
// box 8 but label 6.
const ContactBox aContactBoxes[] = {
    {"Group &Name:", IDC_GROUP_NAME, GroupContactFields::kNameMax, 7, 180, &GroupContactFields::sName},
    {"Con&tact Name:", IDC_GROUP_CONTACT, GroupContactFields::kContactMax, 25, 120, &GroupContactFields::sContact},
    {"Contact &Phone:", IDC_GROUP_PHONE, GroupContactFields::kPhoneMax, 41, 100, &GroupContactFields::sPhone},
    {"Contact Phone &2:", IDC_GROUP_PHONE2, GroupContactFields::kPhoneMax, 57, 100, &GroupContactFields::sPhone2},
    {"Contact &Fax:", IDC_GROUP_FAX, GroupContactFields::kPhoneMax, 73, 100, &GroupContactFields::sFax},
    {"Contact Add&ress:", IDC_GROUP_ADDRESS1, GroupContactFields::kAddressMax, 91, 180, &GroupContactFields::sAddress1},
    {nullptr, IDC_GROUP_ADDRESS2, GroupContactFields::kAddressMax, 105, 180, &GroupContactFields::sAddress2},
    {nullptr, IDC_GROUP_ADDRESS3, GroupContactFields::kAddressMax, 119, 180, &GroupContactFields::sAddress3},
    {"Postal/&Zip code:", IDC_GROUP_POSTCODE, GroupContactFields::kPostCodeMax, 135, 50, &GroupContactFields::sPostCode},
    {"Contact E&mail:", IDC_GROUP_EMAIL, GroupContactFields::kEmailMax, 151, 180, &GroupContactFields::sEmail},
};

} // namespace

GroupContactPPage::GroupContactPPage(wxWindow* p_book, EventDoc* p_doc)
    : GroupEditingPPage(p_book, "Details", p_doc, IDS_GROUP_DETAILS_DESC)
{
    // Counts labelled rows only, so it runs behind i once the null address rows are passed.
    std::size_t i_label = 0;
    for (std::size_t i = 0; i < apEdits.size(); ++i) {
        const ContactBox& box = aContactBoxes[i];
        if (box.pLabel != nullptr) {
            apLabels[i_label] = new wxStaticText(this, wxID_ANY, box.pLabel);
            // The label sits 2 units below the box's top edge so that its text lines up with the
            // text in the box.
            PlaceDlgUnits(*apLabels[i_label], 7, box.iY + 2, 64, 8);
            ++i_label;
        }
        apEdits[i] = MakeLimitedEdit(this, box.iId, box.nMax);
        PlaceDlgUnits(*apEdits[i], 74, box.iY, box.iWidth, 12);
        // Only the name box gets OnNameChange, which also updates the caption; every other box
        // goes to the shared OnEditChangeEvent handler.
        if (box.iId == IDC_GROUP_NAME)
            apEdits[i]->Bind(wxEVT_TEXT, &GroupContactPPage::OnNameChange, this);
        else
            apEdits[i]->Bind(wxEVT_TEXT, &GroupContactPPage::OnEditChangeEvent, this);
    }
    pDescription = MakeDescription(this);
    PlaceDlgUnits(*pDescription, 7, 172, 250, 28);
}

bool GroupContactPPage::OnInitDialog()
{
    GroupEditingPPage::OnInitDialog();
    for (std::size_t i = 0; i < apEdits.size(); ++i) {
        // The long boxes grow with the page; the short ones keep their size.
        const bool b_long = aContactBoxes[i].iWidth >= 180;
        // A width of 180 marks the long boxes: the name, the three address lines and the email box
        // stretch. Contact (120), the phone and fax boxes (100) and the postcode box (50) keep
        // their width.
        AddSzControl(*apEdits[i], b_long ? modeStretch : modeFixed, modeFixed);
    }
    // The description widens with the page and moves down with its bottom edge.
    AddSzControl(*pDescription, modeStretch, modeMove);
    return true;
}

BOOL GroupContactPPage::SavePage(Group& group, std::string&)
{
    // s_reason is left untouched; this page's save always succeeds.
    Fields.Save(group);
    return TRUE;
}

void GroupContactPPage::LoadPage(const Group& group) { Fields.Load(group); }

bool GroupContactPPage::TransferDataToWindow()
{
    // Each box shows the field its table row points to, and the row's length limit is passed along
    // with the text.
    for (std::size_t i = 0; i < apEdits.size(); ++i)
        ShowStoredText(*apEdits[i], ToWx(Fields.*aContactBoxes[i].pField),
                       static_cast<unsigned long>(aContactBoxes[i].nMax));
    return true;
}

bool GroupContactPPage::TransferDataFromWindow()
{
    // The boxes are read into a copy, and Fields is replaced only when every box has been read. A
    // failing box therefore leaves Fields unchanged rather than half updated.
    GroupContactFields fields = Fields;
    for (std::size_t i = 0; i < apEdits.size(); ++i) {
        // Stops at the first box whose text TakeBoxText refuses.
        if (!TakeBoxText(apEdits[i], fields.*aContactBoxes[i].pField))
            return false;
    }
    Fields = fields;
    return true;
}

void GroupContactPPage::OnNameChange(wxCommandEvent&)
{
    // The caption follows the name as it is typed.
    if (std::optional<std::string> s_name = FromWx(apEdits[0]->GetValue()))
        Fields.sName = *s_name;
    // pSheet may be null, so the caption is updated only when the page sits in a sheet. If the
    // text could not be converted, the caption shows the name that was stored before.
    if (pSheet != nullptr)
        pSheet->SetTitleSuffix(Fields.sName.c_str());
    OnEditChange();
}

bool GroupContactPPage::OnKillActive()
{
    // The name is checked as a name is kept: cleaned; blanks alone are no
    // name. What the page saves is the box's text, which the group cleans
    // as it keeps it.
    if (!TransferDataFromWindow())
        return false;
    // If the name fails the check, focus goes to the name box and the page stays; the base class's
    // OnKillActive is not reached.
    if (!Fields.CheckName()) {
        apEdits[0]->SetFocus();
        return false;
    }
    return GroupEditingPPage::OnKillActive();
}

int GroupContactPPage::RefusesSheetEnd()
{
    // Works on a copy, so asking whether the sheet may end never changes Fields. It still checks
    // the text now in the box, even if the page was never left.
    GroupContactFields fields = Fields;
    if (std::optional<std::string> s_name = FromWx(apEdits[0]->GetValue()))
        fields.sName = *s_name;
    // Returns 0 to let the sheet end, or the name box's id to show which control refuses.
    return fields.CheckName() ? 0 : apEdits[0]->GetId();
}

// ------------------------------------------------------------------ Notes

GroupNotesPPage::GroupNotesPPage(wxWindow* p_book, EventDoc* p_doc)
    : GroupEditingPPage(p_book, "Notes", p_doc, IDS_GROUP_NOTES_DESC)
{
    // A multi-line rich box with a horizontal scroll bar, so lines are not wrapped to the box's
    // width.
    pNotes = new wxTextCtrl(this, IDC_GROUP_NOTES, wxString(), wxDefaultPosition, wxDefaultSize,
                            wxTE_MULTILINE | wxTE_RICH2 | wxHSCROLL);
    PlaceDlgUnits(*pNotes, 7, 7, 250, 160);
    pNotes->Bind(wxEVT_TEXT, &GroupNotesPPage::OnEditChangeEvent, this);
    pDescription = MakeDescription(this);
    PlaceDlgUnits(*pDescription, 7, 172, 250, 28);
}

bool GroupNotesPPage::OnInitDialog()
{
    GroupEditingPPage::OnInitDialog();
    // The notes box grows both across and down with the page.
    AddSzControl(*pNotes, modeStretch, modeStretch);
    AddSzControl(*pDescription, modeStretch, modeMove);
    return true;
}

BOOL GroupNotesPPage::SavePage(Group& group, std::string&)
{
    // Saves whatever the last TransferDataFromWindow took from the box.
    group.SetNotes(sNotes);
    return TRUE;
}

void GroupNotesPPage::LoadPage(const Group& group) { sNotes = group.GetNotes(); }

bool GroupNotesPPage::TransferDataToWindow()
{
    // ChangeValue sends no wxEVT_TEXT, so loading the text does not reach OnEditChangeEvent.
    pNotes->ChangeValue(ToWx(sNotes));
    return true;
}

bool GroupNotesPPage::TransferDataFromWindow() { return TakeBoxText(pNotes, sNotes); }

// -------------------------------------------------------------- Rostering

GroupRosterPPage::GroupRosterPPage(wxWindow* p_book, EventDoc* p_doc, BOOL b_forGroup)
    : GroupEditingPPage(p_book, "Rostering", p_doc, b_forGroup ? IDS_GROUP_ROSTER_DESC : IDS_GROUP_ROSTER_DEFAULTS_DESC),
      bForGroup(b_forGroup)
{
    pLabel = new wxStaticText(this, wxID_ANY, "&Maximum group size:");
    PlaceDlgUnits(*pLabel, 7, 11, 80, 8);
    pSize = MakeLimitedEdit(this, IDC_GROUP_MAX_SIZE, 0);
    WxTakeNumbersOnly(*pSize);
    PlaceDlgUnits(*pSize, 90, 9, 40, 12);
    pSize->Bind(wxEVT_TEXT, &GroupRosterPPage::OnEditChangeEvent, this);
    pDefault = new wxButton(this, IDC_GROUP_MAX_SIZE_DEFAULT, "&Default");
    PlaceDlgUnits(*pDefault, 136, 8, 50, 14);
    pDefault->Bind(wxEVT_BUTTON, &GroupRosterPPage::OnDefault, this);
    pDescription = MakeDescription(this);
    PlaceDlgUnits(*pDescription, 7, 172, 250, 28);
}

bool GroupRosterPPage::OnInitDialog()
{
    GroupEditingPPage::OnInitDialog();
    // The Default button is hidden when bForGroup is FALSE. Only the description is resized; the
    // label, the size box and the button keep their place.
    if (!bForGroup)
        pDefault->Hide();
    AddSzControl(*pDescription, modeStretch, modeMove);
    return true;
}

BOOL GroupRosterPPage::SavePage(Group& group, std::string&)
{
    Fields.Save(group);
    return TRUE;
}

void GroupRosterPPage::LoadPage(const Group& group) { Fields.Load(group); }

bool GroupRosterPPage::TransferDataToWindow()
{
    pSize->ChangeValue(wxString::Format("%u", Fields.uMaxGroupSize));
    return true;
}

bool GroupRosterPPage::TransferDataFromWindow()
{
    // Text that cannot be converted becomes "?" instead of an empty string, so it is not taken for
    // an empty box.
    const std::string s_text = FromWx(pSize->GetValue()).value_or(std::string("?"));
    // A size the user left alone stays as stored, above 99999 too.
    if (BoxShows(s_text, Fields.uMaxGroupSize))
        return true;
    UINT u_size = 0;
    std::string s_error;
    // On a bad value, the parser's message is shown and the text is selected for retyping. Fields
    // keeps its old size, and returning false keeps the page.
    if (!GroupRosterFields::ParseMaxGroupSize(s_text, u_size, s_error)) {
        ShowMessageBox(s_error, MB_OK | MB_ICONEXCLAMATION);
        pSize->SetFocus();
        pSize->SelectAll();
        return false;
    }
    Fields.uMaxGroupSize = u_size;
    return true;
}

void GroupRosterPPage::OnDefault(wxCommandEvent&)
{
    // TransferDataToWindow uses ChangeValue, which raises no text event, so the change is flagged
    // explicitly by OnEditChange.
    Fields.SetDefault(pDoc->GetPreferences());
    TransferDataToWindow();
    OnEditChange();
}
