/*
 * Builds and runs the participant sheet's rostering page. A participant is rostered either through
 * a role's saved styles or through its own checked and ranked styles, under a limit of all,
 * exactly a number, or a range between a minimum and a maximum. Edits go into the RosterPageState
 * member State, and the controls are redrawn from it by FillStyleList, RefreshRows, ShowLimit and
 * ApplyEnables. LoadPage fills State from a participant and SavePage writes it back; before
 * OnInitDialog sets bReady, only State is touched. Code that sets controls raises bUpdating first,
 * so the handlers ignore the events it causes, and with bPrefs the page edits only the default
 * limit.
 */
#include "sheets/RosterPPage.h"

#include "framework/Resources.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWrapText.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Participant.h"
#include "sheets/GroupEditingPPage.h"
#include "sheets/SheetRules.h"
#include "zelkit/import/ui/ZelCheckListCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"

#include <algorithm>
#include <climits>

ParticipantRosterPPage::ParticipantRosterPPage(wxWindow* p_book, EventDoc* p_doc, BOOL b_prefs)
    : ParticipantEditingPPage(p_book, "Rostering", p_doc,
                              b_prefs ? IDS_PARTICIPANT_ROSTER_DEFAULTS_DESC : IDS_PARTICIPANT_ROSTER_DESC),
      State(b_prefs), bPrefs(b_prefs)
{
    // Dialog units: the mode and the role at the top, the styles at the
    // left, the roster limit at the right, saving into the role below.
    pByRole = new wxRadioButton(this, IDC_ROSTER_BY_ROLE, "Select rostering by &role", wxDefaultPosition,
                                wxDefaultSize, wxRB_GROUP);
    PlaceDlgUnits(*pByRole, 7, 7, 110, 10);
    pRoles = new wxChoice(this, IDC_ROSTER_ROLE);
    PlaceDlgUnits(*pRoles, 120, 5, 120, 14);
    pByStyle = new wxRadioButton(this, IDC_ROSTER_BY_STYLE, "Select rostering by &style");
    PlaceDlgUnits(*pByStyle, 7, 20, 110, 10);
    pStylesLabel = new wxStaticText(this, IDC_ROSTER_STYLES_LABEL, "St&yles:");
    PlaceDlgUnits(*pStylesLabel, 7, 33, 130, 17);
    pList = new ZelCheckListCtrl(this, IDC_ROSTER_STYLES);
    PlaceDlgUnits(*pList, 7, 52, 130, 78);

    pLimitBox = new wxStaticBox(this, IDC_ROSTER_LIMIT_BOX, "Roster &limits");
    PlaceDlgUnits(*pLimitBox, 141, 36, 158, 94);
    // apLimit is indexed by the SchedLim type; CheckedLimitType and ShowLimit treat a button's
    // index and the limit type as the same number.
    apLimit[SchedLim::e_no_limits] = new wxRadioButton(this, IDC_ROSTER_ALL, "Roster participant in all selected styles",
                                                       wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    PlaceDlgUnits(*apLimit[0], 148, 46, 148, 10);
    apLimit[SchedLim::e_exact] = new wxRadioButton(this, IDC_ROSTER_EXACT, "Roster exactly");
    PlaceDlgUnits(*apLimit[1], 148, 59, 62, 10);
    pExact = new wxTextCtrl(this, IDC_ROSTER_EXACT_VALUE);
    WxTakeNumbersOnly(*pExact);
    PlaceDlgUnits(*pExact, 219, 57, 30, 13);
    // vLimitLabels holds, in order, the exact box's trailing label, the minimum's leading and
    // trailing labels, and the maximum's leading and trailing labels; the calls below index it by
    // that order.
    vLimitLabels.push_back(new wxStaticText(this, IDC_ROSTER_EXACT_STYLES, "styles"));
    PlaceDlgUnits(*vLimitLabels.back(), 252, 59, 28, 9);
    apLimit[SchedLim::e_range] = new wxRadioButton(this, IDC_ROSTER_RANGE, "Roster between");
    PlaceDlgUnits(*apLimit[2], 148, 71, 70, 10);
    vLimitLabels.push_back(new wxStaticText(this, IDC_ROSTER_MIN_TEXT, "a minimum of"));
    PlaceDlgUnits(*vLimitLabels.back(), 157, 84, 60, 9);
    pMin = new wxTextCtrl(this, IDC_ROSTER_MIN_VALUE);
    WxTakeNumbersOnly(*pMin);
    PlaceDlgUnits(*pMin, 219, 82, 30, 13);
    vLimitLabels.push_back(new wxStaticText(this, IDC_ROSTER_MIN_LABEL, "styles"));
    PlaceDlgUnits(*vLimitLabels.back(), 252, 84, 28, 9);
    vLimitLabels.push_back(new wxStaticText(this, IDC_ROSTER_MAX_TEXT, "and a maximum of"));
    PlaceDlgUnits(*vLimitLabels.back(), 157, 97, 62, 9);
    pMax = new wxTextCtrl(this, IDC_ROSTER_MAX_VALUE);
    WxTakeNumbersOnly(*pMax);
    PlaceDlgUnits(*pMax, 219, 95, 30, 13);
    vLimitLabels.push_back(new wxStaticText(this, IDC_ROSTER_MAX_LABEL, "styles"));
    PlaceDlgUnits(*vLimitLabels.back(), 252, 97, 28, 9);
    pDefault = new wxButton(this, IDC_ROSTER_DEFAULT, "De&fault");
    PlaceDlgUnits(*pDefault, 223, 112, 56, 14);
    // The texts left of the boxes are the exact radio and the two leading labels; the boxes and
    // their trailing labels form the column that moves when any of those texts is wider than laid
    // out.
    KeepClearOfTexts({apLimit[SchedLim::e_exact], vLimitLabels[1], vLimitLabels[3]},
                     {pExact, pMin, pMax, vLimitLabels[0], vLimitLabels[2], vLimitLabels[4]});

    pSaveRoleText = new wxStaticText(this, IDC_ROSTER_SAVE_ROLE_TEXT, wxString(), wxDefaultPosition, wxDefaultSize,
                                     wxST_NO_AUTORESIZE);
    PlaceDlgUnits(*pSaveRoleText, 7, 135, 230, 9);
    // Alt+A is the sheet's Apply, and Alt+D the Add: the Default takes F.
    pSaveRole = new wxButton(this, IDC_ROSTER_SAVE_ROLE, "A&dd");
    PlaceDlgUnits(*pSaveRole, 243, 133, 56, 14);
    pSaveRoleHelp = new WxWrapText(this, IDC_ROSTER_SAVE_ROLE_HELP, wxString(), 0, wxDefaultPosition, wxDefaultSize,
                                   wxST_NO_AUTORESIZE);
    PlaceDlgUnits(*pSaveRoleHelp, 7, 147, 292, 26);
    pDescription = MakeDescription(this);
    PlaceDlgUnits(*pDescription, 7, 174, 292, 32);

    // All three value boxes share one handler, and all three limit radios another, so a change to
    // any of them rewrites the whole limit through WriteLimit.
    for (wxTextCtrl* p_box : {pExact, pMin, pMax})
        p_box->Bind(wxEVT_TEXT, &ParticipantRosterPPage::OnLimitValue, this);
    for (wxRadioButton* p_radio : apLimit)
        p_radio->Bind(wxEVT_RADIOBUTTON, &ParticipantRosterPPage::OnLimitType, this);
    pByRole->Bind(wxEVT_RADIOBUTTON, &ParticipantRosterPPage::OnRoleMode, this);
    pByStyle->Bind(wxEVT_RADIOBUTTON, &ParticipantRosterPPage::OnStyleMode, this);
    pRoles->Bind(wxEVT_CHOICE, &ParticipantRosterPPage::OnRoleChosen, this);
    pSaveRole->Bind(wxEVT_BUTTON, &ParticipantRosterPPage::OnSaveRole, this);
    pDefault->Bind(wxEVT_BUTTON, &ParticipantRosterPPage::OnDefault, this);
    // Check-list notifications arrive as ZelNotifyEvent, routed by the list's id; the tool bar's
    // move and order commands come as menu events.
    Bind(wxEVT_ZEL_NOTIFY, &ParticipantRosterPPage::OnListNotify, this, IDC_ROSTER_STYLES);
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMove(true); }, WxId(ID_PAGE_MOVE_UP));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMove(false); }, WxId(ID_PAGE_MOVE_DOWN));
    Bind(wxEVT_MENU, &ParticipantRosterPPage::OnOrder, this, WxId(ID_PAGE_ORDER));
}

void ParticipantRosterPPage::KeepClearOfTexts(std::initializer_list<wxWindow*> a_texts,
                                              std::initializer_list<wxWindow*> a_column)
{
    // Dialog units follow the font's average character, not the widest
    // words of a text: a text that runs into its box moves the column of
    // boxes (with their units) right, a few dialog units clear of it.
    int i_left = INT_MAX;
    for (wxWindow* p : a_column)
        i_left = std::min(i_left, p->GetPosition().x);
    // The gap is three horizontal dialog units in pixels, so it grows with the font.
    const int i_gap = ConvertDialogToPixels(wxSize(3, 0)).x;
    int i_shift = 0;
    for (wxWindow* p_text : a_texts) {
        const int i_needed = p_text->GetBestSize().x;
        // A text is only ever widened to fit its words, never narrowed.
        if (p_text->GetSize().x < i_needed)
            p_text->SetSize(wxSize(i_needed, p_text->GetSize().y));
        // The shift is how far the column's left edge must move so each text ends a gap short of
        // it. For example, a text at x 100 wanting 80 pixels, a gap of 5 and a column at 170 give
        // 100 + 80 + 5 - 170 = 15 pixels to the right.
        i_shift = std::max(i_shift, p_text->GetPosition().x + i_needed + i_gap - i_left);
    }
    // Every window of the column moves by the same amount, keeping boxes and their labels aligned;
    // texts that already fit leave the shift at 0.
    if (i_shift > 0) {
        for (wxWindow* p : a_column)
            p->Move(p->GetPosition() + wxPoint(i_shift, 0));
    }
}

bool ParticipantRosterPPage::OnInitDialog()
{
    ParticipantEditingPPage::OnInitDialog();
    // These are all the windows of the limit group, moved and sized together in both modes.
    std::vector<wxWindow*> v_limit{pLimitBox, apLimit[0], apLimit[1], apLimit[2], pExact, pMin, pMax};
    v_limit.insert(v_limit.end(), vLimitLabels.begin(), vLimitLabels.end());
    if (bPrefs) {
        for (wxWindow* p : {static_cast<wxWindow*>(pDefault), static_cast<wxWindow*>(pStylesLabel),
                            static_cast<wxWindow*>(pList), static_cast<wxWindow*>(pRoles),
                            static_cast<wxWindow*>(pByRole), static_cast<wxWindow*>(pByStyle),
                            static_cast<wxWindow*>(pSaveRoleText), static_cast<wxWindow*>(pSaveRoleHelp),
                            static_cast<wxWindow*>(pSaveRole)})
            p->Hide();
        // The limit alone, its centre on the page's centre, a little above
        // the middle.
        const wxRect rc_box = pLimitBox->GetRect();
        const wxSize sz_page = GetClientSize();
        const int i_dx = sz_page.x / 2 - (rc_box.x + rc_box.width / 2);
        // The box's centre lands a quarter of its height above the page's centre. For example, a
        // page 400 by 300 and a box at (100, 50) sized 200 by 120 give i_dx 200 - 200 = 0 and i_dy
        // 150 - 30 - 110 = 10.
        const int i_dy = sz_page.y / 2 - rc_box.height / 4 - (rc_box.y + rc_box.height / 2);
        for (wxWindow* p : v_limit)
            p->Move(p->GetPosition() + wxPoint(i_dx, i_dy));
    } else {
        pSaveRoleHelp->SetLabel(ToWx(LoadResString(IDS_PARTICIPANT_ROSTER_ROLE_HELP, "")));
        // Only the full page gets the move and order tool bar; UpdateToolBar returns when there is
        // none.
        pToolBar = AddToolBar(IDC_ROSTER_STYLES, pStylesLabel, PTB_MOVE | PTB_ORDER, modeFixed, modeFixed);
        pList->InsertColumn(0, "Order", LVCFMT_RIGHT);
        pList->InsertColumn(1, std::string(), LVCFMT_CENTER);
        pList->InsertColumn(2, "Style", LVCFMT_LEFT);
        // Column 1 holds the check box that selects a style, and OnListNotify reacts only to
        // toggles there; column 0 shows the rank text written by RefreshRows.
        pList->SetCheckColumn(1);
        pList->SetCheckColumnStyle(1, ZelCheckListLayer::styleSecond);
        pList->SetExtendedListStyle(pList->GetExtendedListStyle() | LVS_EX_FULLROWSELECT);
        AddSzControl(*pList, modeFixed, modeStretch);
        AddSzControl(*pDefault, modeFixed, modeMove);
        for (wxWindow* p : {static_cast<wxWindow*>(pSaveRoleText), static_cast<wxWindow*>(pSaveRoleHelp),
                            static_cast<wxWindow*>(pSaveRole)})
            AddSzControl(*p, modeFixed, modeMove);
    }
    // The limit alone keeps to the page's centre at any size; beside the
    // styles list it keeps its place under the role.
    for (wxWindow* p : v_limit) {
        if (bPrefs)
            AddSzControl(*p, modeMoveHalf, modeMoveHalf);
        else
            AddSzControl(*p, modeFixed, modeMove);
    }
    AddSzControl(*pDescription, modeStretch, modeMove);
    // bReady is set before the fills, so from here on LoadPage, ReloadPage and
    // TransferDataToWindow also update the controls.
    bReady = true;
    if (!bPrefs) {
        FillStyleList();
        RefreshRoleControls();
    }
    ShowLimit();
    // Undo is turned off and the page is marked unchanged, so opening the page counts as no edit.
    if (pSheet != nullptr)
        pSheet->EnableUndo(false);
    SetChanged(FALSE);
    return true;
}

// ----------------------------------------------------------- load and save

void ParticipantRosterPPage::LoadPage(const Participant& participant)
{
    // RefreshMode must follow Load, because it snapshots the Selection and Limit just loaded,
    // which ShowsLoaded compares against at save time.
    State.Load(participant, *pDoc);
    State.RefreshMode(participant, *pDoc);
    // Before OnInitDialog only State is filled; the controls are filled from it there.
    if (!bReady)
        return;
    if (!bPrefs)
        RefreshRoleControls();
    ShowLimit();
}

BOOL ParticipantRosterPPage::SavePage(Participant& participant, std::string&, BOOL* p_changed)
{
    // A page never shown has no role combo filled: the role it would show
    // is the one it loaded.
    const LONG l_chosen = !bReady ? State.lChosenRole : ChosenRole();
    // Style mode passes -1 for the role, so a role still chosen in the combo does not count as a
    // change. The method always reports success; typed boxes are checked in
    // TransferDataFromWindow.
    State.Save(participant, State.iMode == 0 ? l_chosen : -1, p_changed);
    return TRUE;
}

void ParticipantRosterPPage::ReloadPage()
{
    // The page reloads from the sheet's participant; the controls, and on the full page the style
    // list, follow only once the page is ready.
    LoadPage(GetParticipant());
    if (bReady) {
        TransferDataToWindow();
        if (!bPrefs)
            FillStyleList();
    }
}

bool ParticipantRosterPPage::OnSetActive()
{
    if (!ParticipantEditingPPage::OnSetActive())
        return false;
    // Each time the page becomes active, its controls are rebuilt from State and from the
    // document's current roles and styles.
    ShowLimit();
    if (!bPrefs) {
        RefreshRoleControls();
        FillStyleList();
    }
    return true;
}

bool ParticipantRosterPPage::TransferDataToWindow()
{
    if (bReady)
        ShowLimit();
    return true;
}

// Leaving the page is refused when a changed box does not parse; the loud write shows the message
// and selects that box.
bool ParticipantRosterPPage::TransferDataFromWindow() { return WriteLimit(TRUE) != FALSE; }

void ParticipantRosterPPage::MarkPageChanged() { MarkChanged(); }

// ------------------------------------------------------------- style list

std::vector<int> ParticipantRosterPPage::SelectedRows() const
{
    std::vector<int> v_rows;
    // Rows come in list order, found by walking LVNI_SELECTED from -1; an empty vector means
    // nothing is selected.
    for (int i = pList->GetNextItem(-1, LVNI_SELECTED); i >= 0; i = pList->GetNextItem(i, LVNI_SELECTED))
        v_rows.push_back(i);
    return v_rows;
}

void ParticipantRosterPPage::FillStyleList()
{
    // Selection and focus are kept by style key, held as each row's item data, because the rows
    // are rebuilt and may come back in another order.
    std::vector<LONG> v_selectedKeys;
    for (int i_row : SelectedRows())
        v_selectedKeys.push_back(static_cast<LONG>(pList->GetItemData(i_row)));
    const int i_focus = pList->GetFocusItemIndex();
    const LONG l_focusKey = i_focus >= 0 ? static_cast<LONG>(pList->GetItemData(i_focus)) : -1;

    SortedKeyArray a_keys;
    pDoc->GetGroupStyleKeys(a_keys);
    struct Row {
        LONG lKey;
        StyleRow Sort;
    };
    std::vector<Row> v_rows;
    v_rows.reserve(static_cast<std::size_t>(a_keys.GetSize()));
    const StyleList& styles = pDoc->GetStyles();
    for (int i = 0; i < a_keys.GetSize(); ++i) {
        const int i_style = styles.FindByKey(a_keys[i]);
        // A key with no style in the list still gets a row, with an empty name; unchecked styles
        // get rank 0.
        v_rows.push_back({a_keys[i], {State.Selection.GetRank(a_keys[i]),
                                      i_style >= 0 ? styles[i_style].GetName() : std::string()}});
    }
    // The stable sort keeps the document's key order among rows that CompareStyleRows calls equal.
    std::stable_sort(v_rows.begin(), v_rows.end(), [this](const Row& a, const Row& b) {
        return CompareStyleRows(a.Sort, b.Sort, iSortColumn, bAscending) < 0;
    });

    pList->Freeze();
    pList->DeleteAllItems();
    for (std::size_t i = 0; i < v_rows.size(); ++i) {
        // Only the name column is written here; rank text and check state come from RefreshRows.
        const int i_row = pList->InsertItem(static_cast<int>(i), "", v_rows[i].lKey);
        pList->SetItemText(i_row, 2, v_rows[i].Sort.sName);
    }
    RefreshRows();
    for (LONG l_key : v_selectedKeys) {
        const int i_row = pList->FindItemData(l_key);
        if (i_row >= 0)
            pList->SetItemState(i_row, LVIS_SELECTED, LVIS_SELECTED);
    }
    if (l_focusKey >= 0 && pList->FindItemData(l_focusKey) >= 0)
        pList->SetFocusItem(pList->FindItemData(l_focusKey));
    // The header arrow sits on column 2 when sorting by name and on column 0 otherwise; 1 marks
    // ascending and 2 descending.
    pList->SetHeaderSortType(iSortColumn == 2 ? 2 : 0, bAscending ? 1 : 2);
    pList->AutoSizeColumns();
    pList->Thaw();
    pList->Refresh();
    // The tool bar depends on row order and selection, and the rebuild changes both.
    UpdateToolBar();
}

void ParticipantRosterPPage::RefreshRows()
{
    // bUpdating is raised so that any item-changed notification caused by setting check states is
    // not taken as a user toggle. The old value is put back afterwards, so a caller's own guard
    // survives.
    const BOOL b_updating = bUpdating;
    bUpdating = TRUE;
    for (int i = 0; i < pList->GetItemCount(); ++i) {
        const LONG l_rank = State.Selection.GetRank(static_cast<LONG>(pList->GetItemData(i)));
        // Rank 0 means unchecked, shown as blank order text and an empty box.
        pList->SetItemText(i, 0, l_rank != 0 ? std::to_string(l_rank) : std::string());
        pList->SetCheckState(i, 1, l_rank != 0 ? ZelCheckListLayer::stateChecked : ZelCheckListLayer::stateUnchecked);
    }
    pList->Refresh();
    bUpdating = b_updating;
}

void ParticipantRosterPPage::UpdateToolBar()
{
    if (pToolBar == nullptr)
        return;
    std::vector<LONG> v_ranks;
    for (int i = 0; i < pList->GetItemCount(); ++i)
        v_ranks.push_back(State.Selection.GetRank(static_cast<LONG>(pList->GetItemData(i))));
    // Ranks are collected in row order so GetRosterTools can tell whether the list shows styles in
    // rank order; a disabled list turns every button off.
    RosterTools tools = GetRosterTools(v_ranks, SelectedRows(), State.Selection.GetSize());
    const bool b_list = pList->IsEnabled();
    EnableToolBarButton(pToolBar, ID_PAGE_MOVE_UP, b_list && tools.bMove);
    EnableToolBarButton(pToolBar, ID_PAGE_MOVE_DOWN, b_list && tools.bMove);
    EnableToolBarButton(pToolBar, ID_PAGE_ORDER, b_list && tools.bOrder);
}

void ParticipantRosterPPage::OnListNotify(ZelNotifyEvent& event)
{
    switch (event.GetCode()) {
    case LVN_ITEMCHANGED: {
        const auto* p_nm = event.GetRecordAs<ZelNMListView>();
        // Only a toggle of the check column while the page is not updating changes the selection;
        // selection and focus changes just refresh the tool bar.
        if (bUpdating || p_nm == nullptr || p_nm->iSubItem != 1 ||
            (p_nm->uChanged & ZelCheckListLayer::uToggleChanged) == 0) {
            UpdateToolBar();
            return;
        }
        const LONG l_key = static_cast<LONG>(pList->GetItemData(p_nm->iItem));
        // Checking a style adds it after the highest rank. Unchecking removes it and closes the
        // gap, so ranks 1, 2, 3 less the 2 become 1, 2.
        if (State.Selection.GetRank(l_key) == 0)
            State.Selection.Add(l_key);
        else
            State.Selection.Remove(l_key);
        RefreshRows();
        // ApplyEnables is needed here because the limit controls and the Add button depend on
        // whether any style is checked.
        ApplyEnables();
        MarkPageChanged();
        UpdateToolBar();
        return;
    }
    case LVN_COLUMNCLICK: {
        const auto* p_nm = event.GetRecordAs<ZelNMListView>();
        // A click on the name column sorts by name, and any other column sorts by rank. Clicking
        // the same column again flips the direction; a new column starts ascending.
        const int i_column = p_nm != nullptr && p_nm->iSubItem == 2 ? 2 : 0;
        bAscending = i_column == iSortColumn ? !bAscending : true;
        iSortColumn = i_column;
        FillStyleList();
        return;
    }
    default:
        event.Skip();
    }
}

void ParticipantRosterPPage::OnMove(bool b_up)
{
    // The styles to move are named before the first move re-sorts them.
    std::vector<LONG> v_keys;
    for (int i_row : SelectedRows()) {
        const LONG l_key = static_cast<LONG>(pList->GetItemData(i_row));
        // Unchecked rows have no rank to move and are left out; if none remain, nothing happens.
        if (State.Selection.GetRank(l_key) != 0)
            v_keys.push_back(l_key);
    }
    if (v_keys.empty())
        return;
    // Keys move one after another in row order, with renumbering after each.
    State.Selection.MoveStyles(v_keys, b_up ? TRUE : FALSE);
    FillStyleList();
    MarkPageChanged();
}

void ParticipantRosterPPage::OnOrder(wxCommandEvent&)
{
    // Going back to ascending rank order makes the rows follow their ranks, which lets the move
    // buttons work again.
    iSortColumn = 0;
    bAscending = true;
    FillStyleList();
}

// ------------------------------------------------------------- role controls

LONG ParticipantRosterPPage::ChosenRole() const
{
    const int i_choice = pRoles->GetSelection();
    // vRoleKeys runs parallel to the combo's entries; no selection, or an index past its end,
    // gives -1.
    return i_choice >= 0 && static_cast<std::size_t>(i_choice) < vRoleKeys.size()
               ? vRoleKeys[static_cast<std::size_t>(i_choice)]
               : -1;
}

void ParticipantRosterPPage::FillRoleCombo()
{
    const auto v_entries = RosterPageState::RoleEntries(*pDoc);
    pRoles->Clear();
    vRoleKeys.clear();
    for (const auto& [s_name, l_key] : v_entries) {
        pRoles->Append(ToWx(s_name));
        vRoleKeys.push_back(l_key);
    }
    // The participant's roster role is selected, or its usual role when it is not rostered by
    // role. If that role has no entry the first one is selected, and an empty list selects
    // nothing.
    const int i_select = RosterPageState::RoleEntryToSelect(v_entries, GetParticipant());
    if (i_select >= 0)
        pRoles->SetSelection(i_select);
}

void ParticipantRosterPPage::RefreshRoleControls()
{
    FillRoleCombo();
    const BOOL b_updating = bUpdating;
    bUpdating = TRUE;
    (State.iMode == 0 ? pByRole : pByStyle)->SetValue(true);
    bUpdating = b_updating;
    ApplyEnables();
}

void ParticipantRosterPPage::ApplyEnables()
{
    // Until the page sits in a sheet, the controls are left as they are.
    if (pSheet == nullptr)
        return;
    // State.GetControls decides which controls are usable, from the mode, the selection and the
    // limit type; this method only applies its answer.
    const RosterControls controls = State.GetControls(GetParticipant(), *pDoc);
    pByRole->Enable(controls.bRoleRadio != FALSE);
    pByStyle->Enable(controls.bStyleRadio != FALSE);
    pRoles->Enable(controls.bCombo != FALSE);
    pList->Enable(controls.bList != FALSE);
    for (wxRadioButton* p_radio : apLimit)
        p_radio->Enable(controls.bLimitControls != FALSE);
    for (wxWindow* p : vLimitLabels)
        p->Enable(controls.bLimitControls != FALSE);
    pExact->Enable(controls.bExactBox != FALSE);
    pMin->Enable(controls.bMinBox != FALSE);
    pMax->Enable(controls.bMaxBox != FALSE);
    // Default is never enabled in preferences mode, where the page itself edits the default.
    pDefault->Enable(!bPrefs && controls.bLimitControls);
    if (!bPrefs) {
        const bool b_area = controls.bRoleAreaShown != FALSE;
        pSaveRole->Show(b_area);
        pSaveRoleText->Show(b_area);
        pSaveRoleHelp->Show(b_area);
        // The text and label change only while the area is shown: Add when the usual role has no
        // styles, Update when it does.
        if (b_area) {
            pSaveRoleText->SetLabel(ToWx(controls.sRoleText));
            pSaveRole->SetLabel(ToWx(controls.sRoleButton));
            pSaveRole->Enable(controls.bRoleButtonEnabled != FALSE);
        }
    }
    UpdateToolBar();
}

void ParticipantRosterPPage::OnRoleMode(wxCommandEvent&)
{
    if (bUpdating)
        return;
    // Role mode replaces Selection and Limit with the chosen role's; an unknown role leaves them
    // empty and default.
    State.TakeRole(*pDoc, ChosenRole());
    FillStyleList();
    ShowLimit();
    MarkPageChanged();
}

void ParticipantRosterPPage::OnStyleMode(wxCommandEvent&)
{
    if (bUpdating)
        return;
    // Back in style mode the participant is reloaded, dropping what the role had put into State.
    State.TakeParticipant(GetParticipant(), *pDoc);
    FillStyleList();
    ShowLimit();
    MarkPageChanged();
}

void ParticipantRosterPPage::OnRoleChosen(wxCommandEvent&)
{
    // The combo is enabled only in role mode, and each pick loads that role's styles and limit
    // into State.
    State.TakeRole(*pDoc, ChosenRole());
    FillStyleList();
    ShowLimit();
    MarkPageChanged();
}

void ParticipantRosterPPage::OnSaveRole(wxCommandEvent&)
{
    // Typed limit values are taken first, so the role gets what the boxes show; a value that does
    // not parse stops here with a message.
    if (!WriteLimit(TRUE))
        return;
    // SaveIntoRole may refuse the limit or be answered No; in either case the page stays as it
    // was.
    if (!State.SaveIntoRole(*pDoc, GetParticipant()))
        return;
    // The role may have had no styles before, so the combo is refilled for it to appear; the radio
    // follows State, now in role mode, and the list goes back to rank order.
    FillRoleCombo();
    const BOOL b_updating = bUpdating;
    bUpdating = TRUE;
    pByRole->SetValue(true);
    bUpdating = b_updating;
    iSortColumn = 0;
    bAscending = true;
    FillStyleList();
    ApplyEnables();
}

// ------------------------------------------------------------- the limit

int ParticipantRosterPPage::CheckedLimitType() const
{
    // The result is the index of the checked limit button, which is its SchedLim type, or -1 when
    // none is checked.
    for (int i = 0; i < 3; ++i) {
        if (apLimit[i]->GetValue())
            return i;
    }
    return -1;
}

void ParticipantRosterPPage::ShowLimit()
{
    UINT u_exact = 0, u_min = 0, u_max = 0;
    // All three boxes show State's values whatever the type, so switching type brings back the
    // values last held.
    State.ShownValues(u_exact, u_min, u_max);
    const BOOL b_updating = bUpdating;
    bUpdating = TRUE;
    pExact->ChangeValue(std::to_string(u_exact));
    pMin->ChangeValue(std::to_string(u_min));
    pMax->ChangeValue(std::to_string(u_max));
    // A type outside the three buttons leaves the buttons as they were.
    if (State.Limit.uType <= SchedLim::e_range)
        apLimit[State.Limit.uType]->SetValue(true);
    bUpdating = b_updating;
    ApplyEnables();
}

BOOL ParticipantRosterPPage::WriteLimit(BOOL b_loud, bool b_typeChosen)
{
    const int i_type = CheckedLimitType();
    if (i_type < 0)
        return TRUE;
    // a_values starts as State's limit, so a disabled box keeps its held value.
    UINT a_values[3] = {State.Limit.uValue, State.Limit.uMin, State.Limit.uMax};
    UINT a_shown[3] = {0, 0, 0};
    State.ShownValues(a_shown[0], a_shown[1], a_shown[2]);
    wxTextCtrl* a_boxes[3] = {pExact, pMin, pMax};
    // Boxes that still show the page's limit give nothing to take: the
    // limit stays as it was loaded, a value above what a box takes and a
    // maximum below its minimum included.
    bool b_typed = b_typeChosen;
    // b_typeChosen makes a type change count as typed, so newly enabled boxes are taken even when
    // unchanged.
    for (int i = 0; i < 3; ++i) {
        if (a_boxes[i]->IsEnabled() && !BoxShows(a_boxes[i]->GetValue().ToStdString(), a_shown[i]))
            b_typed = true;
    }
    if (!b_typed)
        return TRUE;
    for (int i = 0; i < 3; ++i) {
        if (!a_boxes[i]->IsEnabled())
            continue;
        // A box the user left alone gives what it shows.
        const std::string s_text = a_boxes[i]->GetValue().ToStdString();
        if (BoxShows(s_text, a_shown[i])) {
            a_values[i] = a_shown[i];
            continue;
        }
        std::string s_error;
        if (ParseRosterCount(s_text, a_values[i], s_error))
            continue;
        // A quiet write, as from typing, gives up without touching State, so a half-typed number
        // waits until the page is left.
        if (!b_loud)
            return FALSE;
        ShowMessageBox(s_error, MB_OK | MB_ICONEXCLAMATION);
        a_boxes[i]->SetFocus();
        a_boxes[i]->SelectAll();
        return FALSE;
    }
    // For example, with exact chosen, the exact box changed from 4 to 6, and min and max disabled,
    // State.WriteLimit gets the exact type, 6 and the held minimum and maximum, and it takes only
    // the 6.
    State.WriteLimit(static_cast<UINT>(i_type), a_values[0], a_values[1], a_values[2]);
    return TRUE;
}

void ParticipantRosterPPage::OnLimitType(wxCommandEvent&)
{
    if (bUpdating)
        return;
    const int i_type = CheckedLimitType();
    // The type is set before ApplyEnables so the right boxes are enabled when WriteLimit reads
    // them; -1, from no checked button, becomes type 0.
    State.Limit.uType = static_cast<UINT>(std::max(i_type, 0));
    ApplyEnables();
    WriteLimit(FALSE, true);
    MarkPageChanged();
}

void ParticipantRosterPPage::OnLimitValue(wxCommandEvent&)
{
    if (bUpdating)
        return;
    // A number of 0 to 9999 is taken as it is typed; anything else waits
    // for the page to be left, which tells the user.
    WriteLimit(FALSE);
    MarkPageChanged();
}

void ParticipantRosterPPage::OnDefault(wxCommandEvent&)
{
    if (bPrefs)
        return;
    // The document's preference limit replaces the page's; the checked styles stay.
    State.SetDefault(pDoc->GetPreferences());
    ShowLimit();
    MarkPageChanged();
}
