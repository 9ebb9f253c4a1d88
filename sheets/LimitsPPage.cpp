/*
 * Builds and runs a panel that edits scheduling limits (no limits, an exact count, or a minimum to
 * maximum range) for the items selected in a tree of Event, Day and optional per-venue items, with
 * an optional rotation choice. The tree's selected item data, kept in vShown, says which entries
 * of State the controls stand for. UpdateTreeAndControls adds or removes venue items, asks
 * State.Update what to show and writes it into the controls. Edits go back through ReadControls
 * into State's values, and then through ApplyControls into State for vShown. bUpdating keeps
 * handlers quiet while the panel writes controls itself; the document, sheet, defaults and change
 * marking all come through Hooks_.
 */
#include "sheets/LimitsPPage.h"

#include "framework/Resources.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWrapText.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "sheets/SheetRules.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTreeCtrl.h"

#include <string>

namespace {

// Checked to stand for "none of the three".
constexpr int IDC_LIMITS_NONE_CHECKED = 1423;

// An id of 0 means there is no text, and an empty string is returned.
std::string LoadText(UINT u_id)
{
    std::string s_text;
    if (u_id != 0)
        LoadResourceString(u_id, s_text);
    return s_text;
}

} // namespace

LimitsPanel::LimitsPanel(wxWindow& page, const LimitsPageConfig& config, Hooks hooks)
    : AnchoredPanel(page), State(config.bMaxOnly), Config(config), Hooks_(std::move(hooks))
{
    // Both descriptions are loaded once, before Create; ShowDescription only switches between
    // them.
    sLimitsDesc = LoadText(Config.uLimitsDescId);
    sRotationDesc = LoadText(Config.uRotationDescId);
    Create();
}

void LimitsPanel::Create()
{
    // Dialog units: the tree at the left grows down; the limits at the
    // right; the venue check box, the rotation and the description follow
    // the bottom edge.
    Place(new wxStaticText(&Page, IDC_LIMITS_TREE_LABEL, "&Select:"), 7, 7, 120, 9);
    pTree = new ZelTreeCtrl(&Page, IDC_LIMITS_TREE, wxDefaultPosition, wxDefaultSize,
                            wxTR_DEFAULT_STYLE | wxBORDER_SUNKEN);
    // Several items can be selected at once, so one edit can set the limits of all of them.
    pTree->EnableMultiSelection(TRUE);
    // The tree's bottom edge is at 150 with rotation and 120 without. With rotation the tree spans
    // 18 to 150 (132 units), and the venue check box sits at 154.
    const int i_treeBottom = Config.bShowRotation ? 150 : 120;
    Place(pTree, 7, 18, 120, i_treeBottom - 18, kModeFixed, kModeGrow);
    pVenueCheck = new wxCheckBox(&Page, IDC_LIMITS_VENUE_CHECK, "Enable limits for each &venue");
    Place(pVenueCheck, 7, i_treeBottom + 4, 140, 10, kModeFixed, kModeMove);

    // Max-only mode needs one row of limits (a box height of 45); the exact and range rows need
    // 98.
    const int i_boxHeight = Config.bMaxOnly ? 45 : 98;
    Place(new wxStaticBox(&Page, IDC_LIMITS_GROUP_BOX, "&Limits"), 135, 7, 172, i_boxHeight);
    pNoLimits = new wxRadioButton(&Page, IDC_LIMITS_NONE, "No limits", wxDefaultPosition, wxDefaultSize,
                                  wxRB_GROUP);
    Place(pNoLimits, 143, 20, 120, 10);
    // There are two layouts. In max-only mode pExact, pExactBox and pMinBox stay null, so later
    // code checks each of them; pNoLimits, pRange and pMaxBox exist in both layouts.
    if (Config.bMaxOnly) {
        pRange = new wxRadioButton(&Page, IDC_LIMITS_RANGE, "Schedule a maximum of");
        Place(pRange, 143, 35, 100, 10);
        pMaxBox = new wxTextCtrl(&Page, IDC_LIMITS_MAX_VALUE);
        WxTakeNumbersOnly(*pMaxBox);
        Place(pMaxBox, 246, 33, 36, 13);
        vLimitLabels.push_back(Place(new wxStaticText(&Page, IDC_LIMITS_MAX_TIMES, "times"), 286, 35, 30, 9));
    } else {
        pExact = new wxRadioButton(&Page, IDC_LIMITS_EXACT, "Schedule exactly");
        Place(pExact, 143, 35, 76, 10);
        pExactBox = new wxTextCtrl(&Page, IDC_LIMITS_EXACT_VALUE);
        WxTakeNumbersOnly(*pExactBox);
        Place(pExactBox, 222, 33, 36, 13);
        vLimitLabels.push_back(Place(new wxStaticText(&Page, IDC_LIMITS_EXACT_TIMES, "times"), 262, 35, 30, 9));
        pRange = new wxRadioButton(&Page, IDC_LIMITS_RANGE, "Schedule between");
        Place(pRange, 143, 50, 90, 10);
        vLimitLabels.push_back(Place(new wxStaticText(&Page, wxID_ANY, "a minimum of"), 155, 66, 64, 9));
        pMinBox = new wxTextCtrl(&Page, IDC_LIMITS_MIN_VALUE);
        WxTakeNumbersOnly(*pMinBox);
        Place(pMinBox, 222, 64, 36, 13);
        vLimitLabels.push_back(Place(new wxStaticText(&Page, IDC_LIMITS_MIN_TIMES, "times"), 262, 66, 30, 9));
        vLimitLabels.push_back(
            Place(new wxStaticText(&Page, IDC_LIMITS_AND_MAX, "and a maximum of"), 155, 82, 64, 9));
        pMaxBox = new wxTextCtrl(&Page, IDC_LIMITS_MAX_VALUE);
        WxTakeNumbersOnly(*pMaxBox);
        Place(pMaxBox, 222, 80, 36, 13);
        vLimitLabels.push_back(Place(new wxStaticText(&Page, IDC_LIMITS_MAX_TIMES, "times"), 262, 82, 30, 9));
    }
    // This hidden, unlabelled button joins the group started by pNoLimits. Checking it clears the
    // visible buttons when ShowLimits has no choice to show.
    pNoneChecked = new wxRadioButton(&Page, IDC_LIMITS_NONE_CHECKED, "");
    pNoneChecked->SetSize(pNoneChecked->GetBestSize());
    pNoneChecked->Hide();

    // The buttons sit 5 units below the Limits box: at 57 in max-only mode and at 110 otherwise.
    const int i_buttonsY = 7 + i_boxHeight + 5;
    pDefaultSel = new wxButton(&Page, IDC_LIMITS_DEFAULT_SEL, "&Default selection");
    Place(pDefaultSel, 135, i_buttonsY, 80, 14);
    pDefaultAll = new wxButton(&Page, IDC_LIMITS_DEFAULT_ALL, "D&efault all");
    Place(pDefaultAll, 220, i_buttonsY, 80, 14);

    // The help normally sits below the venue check box, and is pushed lower if the rotation box or
    // the default buttons reach further down. With rotation and the full layout: buttons at 110,
    // rotation top at 130, help at max(170, 182) = 182. Without rotation in the full layout:
    // max(140, 132) = 140.
    int i_helpY = i_treeBottom + 20;
    if (Config.bShowRotation) {
        const int i_top = i_buttonsY + 20;
        Place(new wxStaticBox(&Page, IDC_ROTATION_GROUP_BOX, "&Rotation"), 135, i_top, 172, 46, kModeFixed,
              kModeMove);
        const char* const a_texts[3] = {"Not required", "Event rotation", "Day rotation"};
        for (int i = 0; i < 3; ++i) {
            // The ids run IDC_ROTATION_NONE + i, so each button's index equals the uRotation value
            // it stands for.
            apRotation[i] = new wxRadioButton(&Page, IDC_ROTATION_NONE + i, a_texts[i], wxDefaultPosition,
                                              wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
            Place(apRotation[i], 143, i_top + 11 + 10 * i, 80, 10, kModeFixed, kModeMove);
        }
        pRotationDefault = new wxButton(&Page, IDC_ROTATION_DEFAULT, "Defa&ult");
        Place(pRotationDefault, 236, i_top + 20, 60, 14, kModeFixed, kModeMove);
        i_helpY = std::max(i_helpY, i_top + 52);
    } else {
        i_helpY = std::max(i_helpY, i_buttonsY + 22);
    }
    pHelp = new WxWrapText(&Page, IDC_LIMITS_HELP, "Help", 0, wxDefaultPosition, wxDefaultSize, wxST_NO_AUTORESIZE);
    Place(pHelp, 7, i_helpY, 306, 34, kModeGrow, kModeMove);

    pTree->Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        event.Skip();
        ShowDescription();
    });
    // Tree notifications arrive on the page and are filtered to the tree's id.
    Page.Bind(wxEVT_ZEL_NOTIFY, &LimitsPanel::OnTreeNotify, this, IDC_LIMITS_TREE);
    for (wxRadioButton* p_button : {pNoLimits, pExact, pRange}) {
        if (p_button != nullptr)
            p_button->Bind(wxEVT_RADIOBUTTON, &LimitsPanel::OnLimitButton, this);
    }
    for (wxTextCtrl* p_box : {pExactBox, pMinBox, pMaxBox}) {
        if (p_box != nullptr)
            p_box->Bind(wxEVT_TEXT, &LimitsPanel::OnBoxChanged, this);
    }
    pVenueCheck->Bind(wxEVT_CHECKBOX, &LimitsPanel::OnVenueCheck, this);
    pDefaultAll->Bind(wxEVT_BUTTON, &LimitsPanel::OnDefaultAll, this);
    pDefaultSel->Bind(wxEVT_BUTTON, &LimitsPanel::OnDefaultSelection, this);
    for (wxRadioButton* p_button : apRotation) {
        if (p_button != nullptr)
            p_button->Bind(wxEVT_RADIOBUTTON, &LimitsPanel::OnRotationButton, this);
    }
    if (pRotationDefault != nullptr)
        pRotationDefault->Bind(wxEVT_BUTTON, &LimitsPanel::OnRotationDefault, this);
    // The description follows the focus among the page's controls.
    Page.Bind(wxEVT_CHILD_FOCUS, [this](wxChildFocusEvent& event) {
        event.Skip();
        ShowDescription();
    });
}

void LimitsPanel::OnInitDialog()
{
    // UpdateTreeAndControls dereferences the document hook when it adds venue items.
    ZEL_ASSERT(Hooks_.fDocument() != NULL);
    if (!Config.bShowVenueCheck) {
        pVenueCheck->Disable();
        pVenueCheck->Hide();
        // With the check box hidden, venue limits are forced off, so venue items are never added.
        State.bEnableVenueLimits = FALSE;
    }
    if (!Config.bShowDefaults) {
        for (wxButton* p_button : {pDefaultSel, pDefaultAll, pRotationDefault}) {
            if (p_button != nullptr) {
                p_button->Disable();
                p_button->Hide();
            }
        }
    }
    // The Event and Day items are created here, not in Create; venue items are later added under
    // hEvent.
    hEvent = pTree->InsertItem("Event", nullptr, 0, kEventItemData);
    hDay = pTree->InsertItem("Day", nullptr, 0, kDayItemData);
    bReady = TRUE;
    UpdateTreeAndControls();
    ShowDescription();
}

std::vector<DWORD> LimitsPanel::SelectedData() const
{
    // The data follow the order GetAllSelections gives, and the result is empty when nothing is
    // selected.
    ZelArray<HTREEITEM> a_items;
    pTree->GetAllSelections(a_items);
    std::vector<DWORD> v_data;
    v_data.reserve(static_cast<std::size_t>(a_items.GetSize()));
    for (int i = 0; i < a_items.GetSize(); ++i)
        v_data.push_back(pTree->GetItemData(a_items[i]));
    return v_data;
}

void LimitsPanel::ShowDescription()
{
    const wxWindow* p_focus = wxWindow::FindFocus();
    bool b_rotation = false;
    // The rotation text is shown only when one of the rotation buttons or the rotation Default
    // button has focus. Any other focus, or none, shows the limits text.
    if (Config.bShowRotation && p_focus != nullptr) {
        for (const wxWindow* p : {static_cast<wxWindow*>(apRotation[0]), static_cast<wxWindow*>(apRotation[1]),
                                  static_cast<wxWindow*>(apRotation[2]), static_cast<wxWindow*>(pRotationDefault)})
            b_rotation = b_rotation || p_focus == p;
    }
    const wxString s_text = ToWx(b_rotation ? sRotationDesc : sLimitsDesc);
    // SetLabel is called only when the text actually differs.
    if (pHelp->GetLabel() != s_text) {
        pHelp->SetLabel(s_text);
    }
    pHelp->Show();
}

// Returns e_limits_button_none when only the hidden button is checked.
int LimitsPanel::CheckedButton() const
{
    if (pNoLimits->GetValue())
        return e_limits_no_limits;
    if (pExact != nullptr && pExact->GetValue())
        return e_limits_exact;
    if (pRange->GetValue())
        return e_limits_range;
    return e_limits_button_none;
}

void LimitsPanel::WriteControls()
{
    // The caller's bUpdating is restored afterwards rather than cleared, so a call from
    // UpdateTreeAndControls stays guarded.
    const BOOL b_updating = bUpdating;
    bUpdating = TRUE;
    // Values that differ between the selected items are not shown.
    const auto f_text = [this](UINT u_value) { return State.bMixed ? std::string() : std::to_string(u_value); };
    if (pExactBox != nullptr)
        pExactBox->ChangeValue(f_text(State.uExact));
    if (pMinBox != nullptr)
        pMinBox->ChangeValue(f_text(State.uMin));
    pMaxBox->ChangeValue(f_text(State.uMax));
    if (Config.bShowVenueCheck)
        pVenueCheck->SetValue(State.bEnableVenueLimits != FALSE);
    // uRotation indexes apRotation, so a value of 3 or more leaves the buttons as they are.
    if (Config.bShowRotation && uRotation < 3)
        apRotation[uRotation]->SetValue(true);
    bUpdating = b_updating;
}

BOOL LimitsPanel::ReadControls(BOOL b_quiet)
{
    // A box left empty while the selection's values differ keeps them.
    struct Box {
        wxTextCtrl* pBox;
        UINT* pValue;
    };
    // Boxes are read in the order max, min, exact, so the first bad box in that order gets the
    // message.
    const Box a_boxes[] = {{pMaxBox, &State.uMax}, {pMinBox, &State.uMin}, {pExactBox, &State.uExact}};
    BOOL b_ok = TRUE;
    for (const Box& box : a_boxes) {
        if (box.pBox == nullptr)
            continue;
        const std::string s_text = box.pBox->GetValue().ToStdString();
        // When the selection's values differ, an empty box keeps each item's own value.
        if (State.bMixed && s_text.empty())
            continue;
        // A box the user left alone keeps the value it shows.
        if (BoxShows(s_text, *box.pValue))
            continue;
        UINT u_value = 0;
        std::string s_error;
        if (ParseLimitValue(s_text, u_value, s_error)) {
            *box.pValue = u_value;
            continue;
        }
        // Quiet mode notes the failure and goes on to the other boxes; the bad box's value stays
        // as it was.
        if (b_quiet) {
            b_ok = FALSE;
            continue;
        }
        ShowMessageBox(s_error, MB_OK | MB_ICONEXCLAMATION);
        box.pBox->SetFocus();
        box.pBox->SelectAll();
        // A loud read stops at the first bad box, so the venue check and the rotation are not
        // read.
        return FALSE;
    }
    if (Config.bShowVenueCheck)
        State.bEnableVenueLimits = pVenueCheck->GetValue() ? TRUE : FALSE;
    if (Config.bShowRotation) {
        for (UINT i = 0; i < 3; ++i) {
            // The last checked button wins; if none is checked, uRotation keeps its value.
            if (apRotation[i]->GetValue())
                uRotation = i;
        }
    }
    return b_ok;
}

void LimitsPanel::ApplyControls(BOOL b_read)
{
    const int i_button = CheckedButton();
    // Nothing is applied while only the hidden button is checked or while ShowLimits has disabled
    // the limit controls.
    if (i_button == e_limits_button_none || !pNoLimits->IsEnabled())
        return;
    // A quiet read: a bad box brings no message and keeps its old value.
    if (b_read)
        ReadControls(TRUE);
    // State takes the chosen button for every item in vShown, which still holds the selection the
    // controls were showing.
    State.Apply(vShown, i_button);
}

void LimitsPanel::SetLimitControlsEnabled(bool b_enable)
{
    // The entries may be null in max-only mode; pDefaultSel is enabled together with the limit
    // controls.
    for (wxWindow* p : {static_cast<wxWindow*>(pNoLimits), static_cast<wxWindow*>(pExact),
                        static_cast<wxWindow*>(pRange), static_cast<wxWindow*>(pDefaultSel),
                        static_cast<wxWindow*>(pExactBox), static_cast<wxWindow*>(pMinBox),
                        static_cast<wxWindow*>(pMaxBox)}) {
        if (p != nullptr)
            p->Enable(b_enable);
    }
    for (wxWindow* p : vLimitLabels)
        p->Enable(b_enable);
}

void LimitsPanel::ShowLimits(const LimitsShown& shown)
{
    if (!shown.bEnabled) {
        SetLimitControlsEnabled(false);
        return;
    }
    SetLimitControlsEnabled(true);
    wxRadioButton* a_buttons[3] = {pNoLimits, pExact, pRange};
    // iChecked indexes no limits, exact and range. In max-only mode, index 1 finds a null pExact,
    // and a negative index finds nothing, so the hidden button is checked in both cases.
    wxRadioButton* p_checked = shown.iChecked >= 0 ? a_buttons[shown.iChecked] : nullptr;
    (p_checked != nullptr ? p_checked : pNoneChecked)->SetValue(true);
    if (pExactBox != nullptr)
        pExactBox->Enable(shown.bExactEnabled != FALSE);
    if (pMinBox != nullptr)
        pMinBox->Enable(shown.bMinEnabled != FALSE);
    // Max-only mode has no minimum box, so the maximum box is also enabled when State enables the
    // minimum.
    pMaxBox->Enable(Config.bMaxOnly ? shown.bMaxEnabled || shown.bMinEnabled : shown.bMaxEnabled != FALSE);
    // Mixed values are blanked here too, which covers an empty selection, where WriteControls is
    // not called.
    if (shown.bMixed) {
        for (wxTextCtrl* p_box : {pExactBox, pMinBox, pMaxBox}) {
            if (p_box != nullptr)
                p_box->ChangeValue(wxString());
        }
    }
}

void LimitsPanel::UpdateTreeAndControls()
{
    EditingPSheet* p_sheet = Hooks_.fSheet();
    wxButton* p_undo = p_sheet != nullptr ? p_sheet->GetUndoButton() : nullptr;
    // The Undo button's state is saved here and restored at the end, so rebuilding the tree and
    // rewriting the controls does not change whether Undo is available.
    const bool b_undo = p_undo != nullptr && p_undo->IsEnabled();

    // Venue items are added once, when venue limits are turned on; bVenueItems records that they
    // exist.
    if (State.bEnableVenueLimits && !bVenueItems) {
        const auto v_venues = LimitVenueItems(*Hooks_.fDocument());
        pTree->Freeze();
        for (const auto& [s_name, l_key] : v_venues)
            pTree->InsertItem(s_name, hEvent, 0, LimitItemData(e_limit_item_venue, static_cast<DWORD>(l_key)));
        bVenueItems = TRUE;
        pTree->Expand(ZelTreeCtrl::Id(hEvent));
        pTree->Thaw();
        pTree->Refresh();
    } else if (!State.bEnableVenueLimits && bVenueItems && !bRemovingVenues) {
        bRemovingVenues = TRUE;
        pTree->Freeze();
        // Every venue item sits under "Event".
        std::vector<wxTreeItemId> v_venueItems;
        wxTreeItemIdValue cookie;
        for (wxTreeItemId id = pTree->GetFirstChild(ZelTreeCtrl::Id(hEvent), cookie); id.IsOk();
             id = pTree->GetNextChild(ZelTreeCtrl::Id(hEvent), cookie)) {
            if (LimitItemKind(pTree->GetItemData(ZelTreeCtrl::Handle(id))) == e_limit_item_venue)
                v_venueItems.push_back(id);
        }
        for (const wxTreeItemId& id : v_venueItems)
            pTree->Delete(id);
        pTree->ClearSelection();
        bVenueItems = FALSE;
        pTree->Thaw();
        pTree->Refresh();
        bRemovingVenues = FALSE;
    }

    // The controls are about to show the selection's stored values, so no edits are pending.
    vShown = SelectedData();
    bControlsEdited = false;
    bUpdating = TRUE;
    const LimitsShown shown = State.Update(vShown);
    // The controls are written only when something is selected; otherwise ShowLimits alone sets
    // their state.
    if (!vShown.empty())
        WriteControls();
    ShowLimits(shown);
    bUpdating = FALSE;
    if (p_sheet != nullptr)
        p_sheet->EnableUndo(b_undo);
}

void LimitsPanel::OnTreeNotify(ZelNotifyEvent& event)
{
    // The controls belong to the selection they show: they go into it
    // before the tree shows another, whether or not the tree said that the
    // selection was about to change.
    if (event.GetCode() == TVN_SELCHANGING) {
        // vShown still holds the old selection here, so pending edits go to the items the controls
        // showed.
        if (bControlsEdited)
            ApplyControls(TRUE);
    } else if (event.GetCode() == TVN_SELCHANGED) {
        if (bControlsEdited)
            ApplyControls(TRUE);
        UpdateTreeAndControls();
    }
    if (event.GetCode() == TVN_SELCHANGING || event.GetCode() == TVN_SELCHANGED)
        ShowDescription();
}

void LimitsPanel::OnLimitButton(wxCommandEvent& event)
{
    ShowDescription();
    const int i_id = event.GetId();
    // The boxes follow the chosen button at once: exact enables the exact box, range enables the
    // minimum and maximum boxes, and no limits disables them all.
    if (pExactBox != nullptr)
        pExactBox->Enable(i_id == IDC_LIMITS_EXACT);
    if (pMinBox != nullptr)
        pMinBox->Enable(i_id == IDC_LIMITS_RANGE);
    pMaxBox->Enable(i_id == IDC_LIMITS_RANGE);
    // When the panel set the button itself, only the boxes' enabling is updated.
    if (bUpdating)
        return;
    bControlsEdited = true;
    // A loud read: a bad value shows its message and nothing is applied.
    if (!ReadControls())
        return;
    ApplyControls(FALSE);
    Hooks_.fMarkChanged();
}

void LimitsPanel::OnBoxChanged(wxCommandEvent&)
{
    if (bUpdating)
        return;
    // Only numbers of 0 to 99999 are taken; the range message comes when
    // the page is left.
    bControlsEdited = true;
    // A quiet read, so typing raises no message on each key; the boxes are checked loudly later.
    ReadControls(TRUE);
    ApplyControls(FALSE);
    Hooks_.fMarkChanged();
}

void LimitsPanel::OnVenueCheck(wxCommandEvent&)
{
    ShowDescription();
    if (!ReadControls())
        return;
    ApplyControls(FALSE);
    // Rebuilds the tree so venue items appear or go to match the new check state.
    UpdateTreeAndControls();
    Hooks_.fMarkChanged();
}

void LimitsPanel::OnDefaultAll(wxCommandEvent&)
{
    ShowDescription();
    // Defaults come from the hook; the venue flag tells State whether venue limits are in use.
    State.DefaultAll(Hooks_.fDefaults(), Config.bShowVenueCheck);
    WriteControls();
    UpdateTreeAndControls();
    Hooks_.fMarkChanged();
}

void LimitsPanel::OnDefaultSelection(wxCommandEvent&)
{
    ShowDescription();
    // Only the selected items are reset to the defaults.
    State.DefaultSelection(SelectedData(), Hooks_.fDefaults(), Config.bShowVenueCheck);
    WriteControls();
    UpdateTreeAndControls();
    Hooks_.fMarkChanged();
}

void LimitsPanel::OnRotationButton(wxCommandEvent&)
{
    ShowDescription();
    // Rotation is read together with the boxes; if a box is bad, the change is not marked.
    if (!ReadControls())
        return;
    Hooks_.fMarkChanged();
}

void LimitsPanel::OnRotationDefault(wxCommandEvent&)
{
    ShowDescription();
    // WriteControls checks the matching button only when the default is below 3.
    uRotation = Hooks_.fDefaultRotation();
    WriteControls();
    Hooks_.fMarkChanged();
}
