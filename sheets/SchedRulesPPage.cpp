/*
 * Shows a scheduling-rules list that is kept in a SchedRulesCore, and draws the selected rule's
 * timeslots in a grid below it. The list holds no text of its own: each cell asks the core for its
 * text through LVN_GETDISPINFO, and edits go back to the core through LVN_SETDISPINFO. Selections
 * made in the grid go to Pending, where they wait for Apply or Discard; while a change is pending,
 * New, Delete and Move do nothing. bInitialising keeps OnChanged and grid notifications quiet
 * while the page is being filled. Pending is built from *pCore, so it relies on pCore being
 * initialised first.
 */
#include "sheets/SchedRulesPPage.h"

#include "framework/ui/WxIds.h"
#include "framework/ui/WxNumberBox.h"
#include "framework/ui/WxText.h"
#include "shell/editing/PageToolBarRules.h"
#include "shell/editing/EditingPSheet.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/controls/ui/ZelCustomCtrl.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/wupdlock.h>

using namespace SchedRuleText;

SchedRulesPPage::SchedRulesPPage(wxWindow* p_book, const wxString& s_caption, std::unique_ptr<SchedRulesCore> p_core)
    : EditingPPage(p_book, s_caption), pCore(std::move(p_core)), Pending(*pCore, *this)
{
    // Positions and sizes are given in dialog units, so the layout scales with the dialog font.
    pLabel = new wxStaticText(this, wxID_ANY, "&Rules:");
    PlaceDlgUnits(*pLabel, 7, 7, 60, 9);
    // The toolbar goes into the right end of this placeholder.
    pToolPlace = new wxStaticText(this, IDC_RULES_TOOLBAR_PLACE, wxString());
    PlaceDlgUnits(*pToolPlace, 200, 2, 123, 14);
    pList = new EditListCtrl(this, IDC_RULES_LIST);
    PlaceDlgUnits(*pList, 7, 17, 316, 90);
    pGridLabel = new wxStaticText(this, wxID_ANY, "Select &timeslots:");
    PlaceDlgUnits(*pGridLabel, 7, 113, 120, 9);
    // Alt+A belongs to the sheet's own Apply: this page's Apply takes P.
    pApply = new wxButton(this, IDC_RULES_APPLY, "A&pply");
    PlaceDlgUnits(*pApply, 219, 110, 50, 14);
    pDiscard = new wxButton(this, IDC_RULES_DISCARD, "&Discard");
    PlaceDlgUnits(*pDiscard, 273, 110, 50, 14);
    // The grid comes from a factory that creates controls by class name. If the class registered
    // under that name is not a ZelTimeslotCtrl, dynamic_cast yields null, which the assert
    // catches.
    pGrid = dynamic_cast<ZelTimeslotCtrl*>(ZelCustomCtrl::CreateByClassName("ZLC_TIMESLOT", this, IDC_RULES_GRID));
    ZEL_ASSERT(pGrid != nullptr);
    PlaceDlgUnits(*pGrid, 7, 127, 316, 100);

    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnNew(); }, WxId(ID_PAGE_NEW));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnDelete(); }, WxId(ID_PAGE_DELETE));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMove(true); }, WxId(ID_PAGE_MOVE_UP));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnMove(false); }, WxId(ID_PAGE_MOVE_DOWN));
    Bind(wxEVT_MENU, [this](wxCommandEvent&) { OnUndo(); }, IDC_SHEET_UNDO);
    // Both buttons act on the selected row's pending grid selection. OnChanged then redraws the
    // grid from the core, so the grid shows what was kept.
    pApply->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Pending.Apply(GetSelectedRule());
        OnChanged();
    });
    pDiscard->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        Pending.Discard(GetSelectedRule());
        OnChanged();
    });
    Bind(wxEVT_ZEL_NOTIFY, &SchedRulesPPage::OnListNotify, this, IDC_RULES_LIST);
    Bind(wxEVT_ZEL_NOTIFY, &SchedRulesPPage::OnGridNotify, this, IDC_RULES_GRID);
    // While a cell is edited every key belongs to its editor: the toolbar's
    // accelerators must not see it.
    pList->Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        // StopPropagation keeps the key from reaching parent handlers such as the toolbar
        // accelerators. Skip still lets normal processing deliver the key to the focused cell
        // editor.
        if (pList->IsEditing())
            event.StopPropagation();
        event.Skip();
    });
}

SchedRulesPPage::~SchedRulesPPage() = default;

bool SchedRulesPPage::OnInitDialog()
{
    // While the flag is set, OnChanged and ZTSN_SELCHANGED ignore the events raised by filling the
    // list. The single OnChanged call at the end then draws the grid once.
    bInitialising = true;
    EditingPPage::OnInitDialog();
    pGrid->UsePrevSpacing(FALSE);
    pToolBar = AddToolBar(IDC_RULES_LIST, pToolPlace, PTB_DEFAULT, modeMove, modeFixed);
    SetUpColumns();
    // The core already holds the rules here, because ReloadPage loads it before the page is first
    // shown.
    FillList(pCore->GetRuleCount());
    pGrid->SetReadOnly(TRUE);
    AddSzXControl(*pList, modeStretch);
    AddSzControl(*pGrid, modeStretch, modeStretch);
    AddSzXControl(*pApply, modeMove);
    AddSzXControl(*pDiscard, modeMove);
    if (pSheet != nullptr)
        pSheet->EnableUndo(false);
    // The page starts out unmodified with nothing pending, even though filling the list raised
    // change notifications.
    SetChanged(FALSE);
    Pending.Leave();
    bInitialising = false;
    OnChanged();
    return true;
}

// Columns follow the order of the core's headings. Alignment and editor are chosen by the heading
// text. The Value column uses editAsk, so its editor type is decided per row in ZLN_EDITTYPE. The
// Enable column becomes a check column sized to its heading text plus a border on each side.
void SchedRulesPPage::SetUpColumns()
{
    vHeadings = pCore->Headings();
    for (int i = 0; i < static_cast<int>(vHeadings.size()); ++i) {
        const std::string& s_heading = vHeadings[static_cast<std::size_t>(i)];
        int i_format = LVCFMT_LEFT;
        if (s_heading == kNumber)
            i_format = LVCFMT_RIGHT;
        else if (s_heading == kEnable)
            i_format = LVCFMT_CENTER;
        const int i_index = pList->InsertColumn(i, s_heading, i_format);
        // Columns are inserted in heading order, so each column index must equal its position in
        // vHeadings; Heading() and ColumnOf() depend on this.
        ZEL_ASSERT(i_index == i);
        if (s_heading == kValue) {
            pList->AddEditColumn(i, ZelEditListRules::editAsk, 0, 1);
        } else if (s_heading == kAction || s_heading == pCore->OwnHeading()) {
            pList->AddEditColumn(i, ZelEditListRules::editListBox, 0, 0);
        } else if (s_heading == kEnable) {
            pList->SetCheckColumn(static_cast<UINT>(i));
            pList->SetCheckColumnStyle(static_cast<UINT>(i), ZelCheckListLayer::styleSecond);
            const int i_width = pList->GetHeaderCtrl() != nullptr
                                    ? pList->GetHeaderCtrl()->GetTextExtent(s_heading).x
                                    : pList->GetTextExtent(s_heading).x;
            pList->SetColumnWidth(i, i_width + 2 * ZelCheckListLayer::uColBorder);
        }
    }
    pList->SetExtendedListStyle(LVS_EX_FULLROWSELECT);
    pList->AutoSizeColumns();
}

void SchedRulesPPage::InsertRow(int i_row)
{
    // Every cell is a callback, so its text always comes from the core. Column 0 is set here; the
    // loop sets the other columns, and check columns ask for their state the same way.
    const int i_index = pList->InsertItem(i_row, LPSTR_TEXTCALLBACK);
    ZEL_ASSERT(i_index == i_row);
    for (int i = 1; i < static_cast<int>(vHeadings.size()); ++i) {
        if (pList->IsCheckColumn(i))
            pList->SetCheckState(i_row, static_cast<UINT>(i), ZelCheckListLayer::stateCallback);
        else
            pList->SetItemText(i_row, i, LPSTR_TEXTCALLBACK);
    }
}

void SchedRulesPPage::FillList(int n_rows)
{
    const bool b_wasEmpty = pList->GetItemCount() == 0;
    // Columns are auto-sized only when filling an empty list, so a reload keeps the widths already
    // in use. On an empty list, SelectRule(0) does nothing.
    if (!b_wasEmpty)
        pList->DeleteAllItems();
    for (int i = 0; i < n_rows; ++i)
        InsertRow(i);
    SelectRule(0);
    if (b_wasEmpty)
        pList->AutoSizeColumns();
}

void SchedRulesPPage::SelectRule(int i_row)
{
    const int n_rows = pList->GetItemCount();
    // The row is clamped into the list. With 5 rows, 7 becomes 4 and -3 becomes 0. With 0 rows the
    // upper bound is -1, so the row becomes -1 and the function returns.
    i_row = std::min(std::max(i_row, 0), n_rows - 1);
    if (i_row < 0)
        return;
    pList->UnselectAll();
    pList->SetFocusItem(i_row);
    pList->SelectItem(i_row);
}

int SchedRulesPPage::GetSelectedRule() const
{
    // Gives the first selected row, or -1 when no row is selected or the row lies outside the
    // core's rule count.
    const int i_row = pList->GetNextItem(-1, LVNI_SELECTED);
    return i_row >= 0 && i_row < pCore->GetRuleCount() ? i_row : -1;
}

std::string SchedRulesPPage::Heading(int i_col) const
{
    // A column outside the headings gives an empty heading, which matches none of the heading
    // names tested against it.
    return i_col >= 0 && i_col < static_cast<int>(vHeadings.size()) ? vHeadings[static_cast<std::size_t>(i_col)]
                                                                      : std::string();
}

int SchedRulesPPage::ColumnOf(const std::string& s_heading) const
{
    for (std::size_t i = 0; i < vHeadings.size(); ++i)
        if (vHeadings[i] == s_heading)
            return static_cast<int>(i);
    return -1;
}

BOOL SchedRulesPPage::StoreRules(SchedulingRules& rules)
{
    pCore->StoreRules(rules);
    return TRUE;
}

BOOL SchedRulesPPage::CheckSettings(BOOL* p_stay)
{
    // If Pending refuses, the page is not left. Otherwise the rules are written into the host's
    // working rules, but only when the sheet implements ISchedRulesHost.
    if (!Pending.CheckSettings(p_stay))
        return FALSE;
    if (auto* p_host = dynamic_cast<ISchedRulesHost*>(pSheet))
        StoreRules(p_host->GetWorkingRules());
    return TRUE;
}

void SchedRulesPPage::MarkChanged() { MarkEdited(); }

void SchedRulesPPage::OnChanged()
{
    if (bInitialising)
        return;
    // With no selection the row passed is -1, and the core's plan for it decides what the grid
    // shows.
    ShowTimeslots(pCore->ShowRuleTimeslots(GetSelectedRule()));
}

void SchedRulesPPage::ShowTimeslots(const RulesGridPlan& plan)
{
    // Position tips are turned off while the grid is rebuilt and restored afterwards. The update
    // lock ends before Refresh so the grid is repainted only once.
    const int b_tips = pGrid->SetPositionTips(FALSE);
    const UINT n_days = static_cast<UINT>(plan.vDayNames.size());
    {
        wxWindowUpdateLocker lock(pGrid);
        pGrid->SetNumDays(n_days);
        bool b_anySlot = false;
        bool b_anySelected = false;
        for (UINT u = 0; u < n_days; ++u) {
            const int i_day = static_cast<int>(u);
            pGrid->SetDayName(i_day, plan.vDayNames[u]);
            // Days past the end of vSetNames keep their current set count and names. vSlots,
            // however, is read for every day, so it must have an entry for each day.
            const bool b_sets = u < plan.vSetNames.size();
            if (b_sets) {
                pGrid->SetNumSets(i_day, static_cast<UINT>(plan.vSetNames[u].size()));
                for (std::size_t s = 0; s < plan.vSetNames[u].size(); ++s)
                    pGrid->SetSetName(i_day, static_cast<int>(s), plan.vSetNames[u][s]);
            }
            pGrid->SetTimeslots(i_day, plan.vSlots[u], FALSE, &plan.SetKeys);
            b_anySlot = b_anySlot || plan.vSlots[u].GetSize() > 0;
            for (int i = 0; i < plan.vSlots[u].GetSize(); ++i)
                b_anySelected = b_anySelected || plan.vSlots[u][i].IsSelected();
        }
        // When no day has a slot, the view is fixed from 9:00 to 17:00. Otherwise both ends are
        // set to -1.
        if (b_anySlot) {
            pGrid->SetDisplayStart(FALSE, -1, -1);
            pGrid->SetDisplayEnd(FALSE, -1, -1);
        } else {
            pGrid->SetDisplayStart(FALSE, 9, 0);
            pGrid->SetDisplayEnd(FALSE, 17, 0);
        }
        pGrid->Set24Hour(plan.b24Hour);
        pGrid->Recompute();
        // From the widest spacing in, as far as the whole display still
        // fits without scrolling; then the selection is brought into view.
        ZelTimeslotGrid& grid = pGrid->GetGrid();
        // The grid first zooms out as far as it can, then zooms in one step at a time while the
        // whole vertical range fits in one page. The step that first overflows is undone. A page
        // size of 0 counts as fitting.
        while (grid.ZoomOut(FALSE)) {
        }
        auto b_fits = [this] {
            const ZelScrollInfo info = pGrid->GetScrollInfoOf(wxVERTICAL);
            return info.nMax - info.nMin + 1 <= static_cast<int>(info.nPage) || info.nPage == 0;
        };
        while (b_fits() && grid.ZoomIn()) {
            if (!b_fits()) {
                grid.ZoomOut(FALSE);
                break;
            }
        }
        if (b_anySelected)
            pGrid->MakeSelectionVisible(TRUE, FALSE);
    }
    pGrid->Refresh();
    // A plan with no days leaves the grid disabled.
    pGrid->Enable(n_days > 0);
    pGrid->SetPositionTips(b_tips);
}

void SchedRulesPPage::EnableRulesList(bool b_enable)
{
    pList->Enable(b_enable);
    if (pToolBar != nullptr)
        EnableToolBarButton(pToolBar, -1, b_enable);
}

void SchedRulesPPage::EnableApplyDiscard(bool b_enable)
{
    pApply->Enable(b_enable);
    pDiscard->Enable(b_enable);
}

void SchedRulesPPage::EnableSheetOK(bool b_enable)
{
    if (pSheet == nullptr)
        return;
    if (wxWindow* p_ok = pSheet->FindWindow(wxID_OK))
        p_ok->Enable(b_enable);
}

void SchedRulesPPage::OnNew()
{
    if (Pending.IsPending())
        return;
    // A tool clicked while a cell is edited takes the edit first, as Enter
    // would (the tools never take the focus from the editor).
    if (!pList->EndEdit())
        return;
    // The core picks the new rule's row. Editing then starts in the core's own column. ColumnOf
    // gives -1 if that heading is missing.
    const int i_row = pCore->AddRule();
    InsertRow(i_row);
    if (i_row == 0)
        pList->AutoSizeColumns();
    MarkChanged();
    SelectRule(i_row);
    pList->EnsureVisible(i_row, FALSE);
    OnChanged();
    pList->SetFocus();
    pList->BeginEdit(i_row, ColumnOf(pCore->OwnHeading()));
}

void SchedRulesPPage::OnDelete()
{
    if (Pending.IsPending())
        return;
    if (!pList->EndEdit())
        return;
    const int i_row = GetSelectedRule();
    if (i_row < 0)
        return;
    // The core is changed before the list, so the remaining rows ask for their text at the shifted
    // indexes and get the matching rules. The core also picks the row to select next.
    pCore->DeleteRule(i_row);
    pList->DeleteItem(i_row);
    SelectRule(pCore->RowAfterDelete(i_row));
    pList->UpdateAll();
    MarkChanged();
    OnChanged();
}

void SchedRulesPPage::OnMove(bool b_up)
{
    if (Pending.IsPending())
        return;
    if (!pList->EndEdit())
        return;
    const int i_row = GetSelectedRule();
    // If the core refuses the move, for example moving the first row up, nothing changes. The list
    // rows are never reordered: they are repainted from the core, and the selection follows the
    // moved rule.
    if (i_row < 0 || !pCore->MoveRule(i_row, b_up ? TRUE : FALSE))
        return;
    pList->UpdateAll();
    SelectRule(b_up ? i_row - 1 : i_row + 1);
    MarkChanged();
    OnChanged();
}

// The keyboard goes to OK, as after the Undo of every other sheet: the
// button it was pressed with greys.
void SchedRulesPPage::OnUndo() { UndoEdits(); }

void SchedRulesPPage::ReloadPage()
{
    auto* p_host = dynamic_cast<ISchedRulesHost*>(pSheet);
    if (p_host == nullptr)
        return;
    // Before the first show only the core is loaded; OnInitDialog fills the list.
    if (!HasInitialisedPage()) {
        // The list is filled when the page is first shown.
        pCore->LoadRules(p_host->GetWorkingRules());
        return;
    }
    const int i_row = GetSelectedRule();
    bInitialising = true;
    // Aborting the edit keeps the editor's text from being written into the reloaded rules. The
    // old selection is restored afterwards, clamped to the new row count.
    pList->AbortEdit();
    Pending.Leave();
    pCore->LoadRules(p_host->GetWorkingRules());
    FillList(pCore->GetRuleCount());
    SelectRule(i_row);
    bInitialising = false;
    OnChanged();
}

void SchedRulesPPage::OnListNotify(ZelNotifyEvent& event)
{
    switch (event.GetCode()) {
    case LVN_GETDISPINFO: {
        auto* p_info = event.GetRecordAs<ZelLVDispInfo>();
        const int i_row = p_info->item.iItem;
        // Text is cut to leave room for a terminator. With iTextMax 5, "Weekday" becomes "Week". A
        // buffer smaller than 1 gets nothing.
        if (i_row < 0 || i_row >= pCore->GetRuleCount() || p_info->iTextMax < 1)
            return;
        std::string s_text = pCore->DisplayText(i_row, Heading(p_info->item.iSubItem));
        if (static_cast<int>(s_text.size()) > p_info->iTextMax - 1)
            s_text.resize(static_cast<std::size_t>(p_info->iTextMax - 1));
        p_info->item.sText = s_text;
        event.Answer();
        return;
    }
    case LVN_SETDISPINFO: {
        auto* p_info = event.GetRecordAs<ZelLVDispInfo>();
        const int i_row = p_info->item.iItem;
        const int i_col = p_info->item.iSubItem;
        // Once stored in the core, the text is shown again through the callback.
        if (i_row < 0 || i_row >= pCore->GetRuleCount())
            return;
        const std::string s_text = p_info->item.sText;
        pCore->SetCellText(i_row, Heading(i_col), s_text);
        // The cell goes back to asking for its text; done once the list
        // has finished setting it.
        CallAfter([this, i_row, i_col] {
            // The row is checked again because it may have been deleted before the call runs.
            if (i_row < pList->GetItemCount()) {
                pList->SetItemText(i_row, i_col, LPSTR_TEXTCALLBACK);
                pList->RedrawItems(i_row, i_row);
            }
        });
        OnChanged();
        return;
    }
    case ZLN_EDITTYPE: {
        auto* p_info = event.GetRecordAs<ZelEditTypeInfo>();
        if (Heading(p_info->iCol) == kValue && p_info->iRow >= 0 && p_info->iRow < pCore->GetRuleCount()) {
            // A numeric Value is edited in a centred text box. Any other Value is picked from a
            // sorted list box.
            if (pCore->ValueIsNumber(p_info->iRow)) {
                p_info->eType = ZelEditListRules::editBox;
                p_info->uStyle = wxTE_CENTRE;
            } else {
                p_info->eType = ZelEditListRules::editListBox;
                p_info->uStyle = wxLB_SORT;
            }
            event.Answer();
        }
        return;
    }
    case LVN_BEGINLABELEDIT: {
        auto* p_info = event.GetRecordAs<ZelEditBeginInfo>();
        auto* p_editor = static_cast<wxWindow*>(p_info->pEditor);
        const std::string s_heading = Heading(p_info->iCol);
        if (auto* p_box = dynamic_cast<wxListBox*>(p_editor)) {
            std::vector<std::string> v_entries;
            if (s_heading == kAction)
                v_entries = KindNames();
            else if (s_heading == kValue)
                v_entries = pCore->ValueEntries(p_info->iRow);
            else if (s_heading == pCore->OwnHeading())
                v_entries = pCore->OwnEntries();
            for (const std::string& s_entry : v_entries)
                p_box->Append(ToWx(s_entry));
            // The current text is matched case-sensitively. If it is not found, the first entry is
            // selected.
            const int i_found = p_box->FindString(ToWx(pCore->DisplayText(p_info->iRow, s_heading)), true);
            if (p_box->GetCount() > 0)
                p_box->SetSelection(i_found != wxNOT_FOUND ? i_found : 0);
        } else if (auto* p_edit = dynamic_cast<wxTextCtrl*>(p_editor); p_edit != nullptr && s_heading == kValue) {
            // The numeric Value box accepts digits only.
            WxTakeNumbersOnly(*p_edit);
        }
        return;
    }
    case LVN_ENDLABELEDIT: {
        auto* p_info = event.GetRecordAs<ZelEditEndInfo>();
        if (p_info->iCol >= 0)
            pList->AutoSizeColumns(p_info->iCol, p_info->iCol);
        MarkChanged();
        return;
    }
    case LVN_ITEMCHANGED: {
        auto* p_nm = event.GetRecordAs<ZelNMListView>();
        const int i_row = p_nm->iItem;
        if (i_row < 0 || i_row >= pCore->GetRuleCount()) {
            event.Skip();
            return;
        }
        pList->EnsureFocusVisible(FALSE);
        // A toggle in the Enable column flips the rule only when the rule is valid. For any other
        // rule the row is still redrawn, so the check box shows the core's state again.
        if ((p_nm->uChanged & ZelCheckListLayer::uToggleChanged) != 0 && Heading(p_nm->iSubItem) == kEnable) {
            if (pCore->IsRuleValid(i_row)) {
                pCore->SetRuleEnabled(i_row, !pCore->IsRuleEnabled(i_row));
                MarkChanged();
            }
        }
        pList->RedrawItems(i_row, i_row);
        // The grid is redrawn only when a row becomes selected, not when one is deselected.
        if ((p_nm->uOldState & LVIS_SELECTED) == 0 && (p_nm->uNewState & LVIS_SELECTED) != 0)
            OnChanged();
        return;
    }
    default:
        event.Skip();
    }
}

void SchedRulesPPage::OnGridNotify(ZelNotifyEvent& event)
{
    switch (event.GetCode()) {
    case ZTSN_SELCHANGED: {
        if (bInitialising)
            return;
        const int i_row = GetSelectedRule();
        if (i_row < 0)
            return;
        // The day slots are read back with the plan's set keys and handed to Pending as unapplied.
        // The row is redrawn after the change.
        const RulesGridPlan plan = pCore->ShowRuleTimeslots(i_row);
        std::vector<ZelRelTimeslotArray> a_days;
        for (UINT u = 0; u < pGrid->GetNumDays(); ++u) {
            ZelRelTimeslotArray a_slots;
            pGrid->GetTimeslots(static_cast<int>(u), a_slots, plan.SetKeys);
            a_days.push_back(a_slots);
        }
        Pending.SelectionChanged(i_row, a_days);
        MarkChanged();
        pList->RedrawItems(i_row, i_row);
        return;
    }
    case ZTSN_SLOTCOLOR:
    case ZTSN_SLOTTEXTCOLOR: {
        auto* p_info = event.GetRecordAs<ZelTimeslotColorNotify>();
        // Only selected slots are drawn in the system highlight colours. Any other slot is left
        // unanswered and keeps its default colour.
        if (p_info == nullptr || p_info->pTimeslot == nullptr || !p_info->pTimeslot->IsSelected())
            return;
        const wxColour colour = wxSystemSettings::GetColour(
            event.GetCode() == ZTSN_SLOTCOLOR ? wxSYS_COLOUR_HIGHLIGHT : wxSYS_COLOUR_HIGHLIGHTTEXT);
        p_info->crColor = static_cast<COLORREF>(colour.GetRGB());
        event.Answer();
        return;
    }
    default:
        event.Skip();
    }
}

// ---- the two pages ----

DayRulesPPage::DayRulesPPage(wxWindow* p_book, const EventDoc* p_doc)
    : SchedRulesPPage(p_book, "Day rules", std::make_unique<DayRulesCore>(p_doc))
{
}

// The day and venue pages differ only in their caption and the core they own.
VenueRulesPPage::VenueRulesPPage(wxWindow* p_book, const EventDoc* p_doc)
    : SchedRulesPPage(p_book, "Venue rules", std::make_unique<VenueRulesCore>(p_doc))
{
}
