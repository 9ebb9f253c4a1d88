/*
 * Builds the availability panel's controls on the page and switches it between two modes: a
 * timeslot grid, or a checklist of whole days with a pair of buttons that check or uncheck every
 * day. Only one mode's controls are enabled and shown at a time, and IsSlotMode reads the mode
 * back from whether the grid is enabled. Edits arrive from grid notifications, list notifications
 * and the two buttons, go into State, and each one that changes something calls the fMarkChanged
 * hook. Refill does nothing until OnInitDialog has set bReady, and after that redraws whichever
 * mode is current.
 */
#include "sheets/AvailPPage.h"

#include "framework/Resources.h"
#include "framework/ui/WxText.h"
#include "model/EventDefinition.h"
#include "model/EventDoc.h"
#include "sheets/GroupEditingPPage.h"
#include "zelkit/import/ui/ZelCheckListCtrl.h"
#include "zelkit/controls/ui/ZelControlWindow.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTimeslotCtrl.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <wx/stattext.h>

namespace {

// Not-available times are painted red.
constexpr COLORREF kUnavailableColour = 0x000000FF;

} // namespace

AvailPanel::AvailPanel(wxWindow& page, const AvailPageConfig& config, Hooks hooks)
    : AnchoredPanel(page), Config(config), Hooks_(std::move(hooks))
{
    // wxRB_GROUP starts the radio group, so the whole-days button created next, without a style,
    // joins it and the two exclude each other.
    pSlotsRadio = new wxRadioButton(&Page, IDC_AVAIL_TIMESLOTS, "Work with &timeslots", wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    Place(pSlotsRadio, 7, 7, 100, 10, kModeFixed, kModeFixed);
    pDaysRadio = new wxRadioButton(&Page, IDC_AVAIL_WHOLE_DAYS, "Work with whole &days");
    Place(pDaysRadio, 115, 7, 110, 10, kModeFixed, kModeFixed);
    Place(new wxStaticText(&Page, IDC_AVAIL_LABEL, ToWx(Config.sLabel)), 7, 22, 250, 9, kModeFixed, kModeFixed);

    // The grid is made by its window class, as any dialog would hold it.
    wxWindow* p_grid = ZelCustomCtrl::CreateByClassName(ZLC_TIMESLOT, &Page, IDC_AVAIL_GRID);
    // If the factory made a window of another type, that window is destroyed and a ZelTimeslotCtrl
    // is built directly, so pGrid is never null after this block.
    pGrid = dynamic_cast<ZelTimeslotCtrl*>(p_grid);
    if (pGrid == nullptr) {
        if (p_grid != nullptr)
            p_grid->Destroy();
        pGrid = new ZelTimeslotCtrl(&Page, IDC_AVAIL_GRID);
    }
    // The grid grows with the page on both axes.
    Place(pGrid, 7, 33, 292, 125, kModeGrow, kModeGrow);

    // The list takes the grid's place at two thirds of its width; the two
    // buttons sit centred in the rest, one above the other.
    pList = new ZelCheckListCtrl(&Page, IDC_AVAIL_LIST);
    // The list starts where the grid does and ends at x = 7 + 195 = 202, leaving 292 - 195 = 97
    // units of the grid's width for the buttons.
    Place(pList, 7, 33, 195, 125, kModeGrow, kModeGrow);
    // A 60-unit button centred in the 97 spare units: 202 + 37 / 2 = 202 + 18 = 220.
    const int i_buttonX = 202 + (97 - 60) / 2;
    // The pair is two 14-unit buttons with a 9-unit gap, 37 units in all, centred in the list's
    // 125-unit height: 33 + 88 / 2 = 77, and the second button sits at 77 + 23 = 100.
    const int i_pairTop = 33 + (125 - (14 + 9 + 14)) / 2;
    pCheckAll = new wxButton(&Page, IDC_AVAIL_CHECK_ALL, "C&heck all");
    // The buttons follow the list's right edge sideways but keep their height on the page.
    Place(pCheckAll, i_buttonX, i_pairTop, 60, 14, kModeMove, kModeFixed);
    pUncheckAll = new wxButton(&Page, IDC_AVAIL_UNCHECK_ALL, "&Uncheck all");
    Place(pUncheckAll, i_buttonX, i_pairTop + 23, 60, 14, kModeMove, kModeFixed);

    pHelp = MakeDescription(&Page);
    // The help text widens with the page and moves down as the grid grows taller.
    Place(pHelp, 7, 163, 292, 36, kModeGrow, kModeMove);

    pSlotsRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnterSlotMode(); });
    pDaysRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { EnterDaysMode(); });
    pCheckAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheckAll(true); });
    pUncheckAll->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCheckAll(false); });
    // The page receives the grid's and list's notifications, and each handler is bound to just its
    // control's id.
    Page.Bind(wxEVT_ZEL_NOTIFY, &AvailPanel::OnGridNotify, this, IDC_AVAIL_GRID);
    Page.Bind(wxEVT_ZEL_NOTIFY, &AvailPanel::OnListNotify, this, IDC_AVAIL_LIST);
}

void AvailPanel::OnInitDialog()
{
    // bReady is set before the first fill so that later Refill calls take effect; the panel opens
    // in slot mode, and EnterSlotMode is called directly rather than through the radio button's
    // event.
    bReady = true;
    pSlotsRadio->SetValue(true);
    EnterSlotMode();
}

void AvailPanel::SetHelp(UINT u_id)
{
    std::string s_text;
    LoadResourceString(u_id, s_text);
    // The description window may be an editable text control or a plain label, and each is given
    // its text in its own way.
    if (auto* p_text = dynamic_cast<wxTextCtrl*>(pHelp))
        p_text->ChangeValue(ToWx(s_text));
    else
        pHelp->SetLabel(ToWx(s_text));
}

// The enabled state of the grid is the mode flag; EnterSlotMode and EnterDaysMode keep it in step
// with what is shown.
bool AvailPanel::IsSlotMode() const { return pGrid->IsEnabled(); }

void AvailPanel::Refill()
{
    if (!bReady)
        return;
    // Slot mode is rebuilt in full, which also refreshes its help text; days mode only refills its
    // list.
    if (IsSlotMode())
        EnterSlotMode();
    else
        FillList();
}

void AvailPanel::EnterSlotMode()
{
    pGrid->Enable();
    pGrid->Show();
    for (wxWindow* p : {static_cast<wxWindow*>(pList), static_cast<wxWindow*>(pCheckAll),
                        static_cast<wxWindow*>(pUncheckAll)}) {
        p->Disable();
        p->Hide();
    }
    // Each grid row gets its day's name and the stored times looked up by day id; a day with no
    // stored times gets an empty array.
    const int n_days = State.GetNumDays();
    pGrid->SetNumDays(static_cast<UINT>(n_days));
    for (int i = 0; i < n_days; ++i) {
        pGrid->SetDayName(i, State.GetDays()->GetDayName(i));
        const ZelRelTimeslotArray* p_times = State.GetTimes().FindDayTimes(State.GetDayId(i));
        pGrid->SetTimeslots(i, p_times != nullptr ? *p_times : ZelRelTimeslotArray(), 0, nullptr);
    }
    pGrid->SetDisplayStart(0, -1, -1);
    pGrid->SetDisplayEnd(1, -1, -1);
    // Without a time to show, the grid would open at midnight, far from
    // the hours in which the user marks times: it starts at the event's
    // first timeslot of the day instead.
    if (pGrid->CountSlots() == 0)
        StartAtFirstEventTimeslot();
    pGrid->Refresh();
    SetHelp(Config.uSlotsHelpId);
}

void AvailPanel::StartAtFirstEventTimeslot()
{
    // No day definitions means no start to find, and the display start stays as EnterSlotMode set
    // it.
    const DayDefBase* p_days = State.GetDays();
    if (p_days == nullptr)
        return;
    // The earliest start within a day, in minutes; a slot begun the
    // evening before counts from midnight.
    std::optional<std::int64_t> o_first;
    for (int i = 0; i < p_days->GetNumDays(); ++i) {
        const ZelRelTimeslotArray& a_slots = p_days->GetDaySlots(i).GetSlots();
        // A negative index means the day has no slots at all.
        const int i_earliest = a_slots.FindEarliest();
        if (i_earliest < 0)
            continue;
        const std::int64_t ll_minutes =
            std::max<std::int64_t>(a_slots[i_earliest].GetStart().GetTotalSeconds() / 60, 0);
        if (!o_first || ll_minutes < *o_first)
            o_first = ll_minutes;
    }
    // Example: an earliest start of 510 minutes shows the grid from hour 8, minute 30; a start at
    // 1440 minutes or later is ignored.
    if (o_first && *o_first < 24 * 60)
        pGrid->SetDisplayStart(1, static_cast<int>(*o_first / 60), static_cast<int>(*o_first % 60));
}

void AvailPanel::EnterDaysMode()
{
    // The list and its buttons come back before the grid is hidden, and FillList then sets the
    // days help text.
    for (wxWindow* p : {static_cast<wxWindow*>(pList), static_cast<wxWindow*>(pCheckAll),
                        static_cast<wxWindow*>(pUncheckAll)}) {
        p->Enable();
        p->Show();
    }
    pGrid->Disable();
    pGrid->Hide();
    FillList();
}

void AvailPanel::FillList()
{
    pList->DeleteAllItems();
    // Columns are removed and made again on each fill, so repeated fills never add extra columns.
    while (pList->GetColumnCount() > 0)
        pList->DeleteColumn(0);
    pList->InsertColumn(0, "Day", LVCFMT_LEFT);
    pList->InsertColumn(1, "Unavailable", LVCFMT_CENTER);
    pList->SetCheckColumn(1);
    pList->SetCheckColumnStyle(1, ZelCheckListLayer::styleFirst);
    const int n_days = State.GetNumDays();
    for (int i = 0; i < n_days; ++i) {
        const LONG l_dayId = State.GetDayId(i);
        // Each row's item data is its day id, which OnListNotify and OnCheckAll use to find the
        // day again.
        const int i_row = pList->InsertItem(i, State.GetDays()->GetDayName(i).c_str(), l_dayId);
        pList->SetCheckState(i_row, 1, static_cast<int>(State.GetDayState(l_dayId)));
    }
    pList->AutoSizeColumns();
    pList->Refresh();
    SetHelp(Config.uDaysHelpId);
}

void AvailPanel::OnGridNotify(ZelNotifyEvent& event)
{
    // After any change every grid day is read back into State, then the change is marked once.
    if (event.GetCode() == ZTSN_CHANGED) {
        const ZelArrayWithFind<long> a_noSets;
        for (int i = 0; i < static_cast<int>(pGrid->GetNumDays()); ++i) {
            ZelRelTimeslotArray a_times;
            pGrid->GetTimeslots(i, a_times, a_noSets);
            State.TakeGridDay(i, a_times);
        }
        Hooks_.fMarkChanged();
        return;
    }
    // Every slot the grid asks about is given the unavailable colour.
    if (event.GetCode() == ZTSN_SLOTCOLOR) {
        if (auto* p_colour = event.GetRecordAs<ZelTimeslotColorNotify>()) {
            p_colour->crColor = kUnavailableColour;
            event.Answer(1);
        }
        return;
    }
    // Other codes are skipped so that other handlers still receive them.
    event.Skip();
}

void AvailPanel::OnListNotify(ZelNotifyEvent& event)
{
    if (event.GetCode() != LVN_ITEMCHANGED) {
        event.Skip();
        return;
    }
    // The focused row is kept in view on any item change, even one that is not a toggle.
    const int i_focus = pList->GetFocusItemIndex();
    if (i_focus >= 0)
        pList->EnsureVisible(i_focus, FALSE);
    const auto* p_nm = event.GetRecordAs<ZelNMListView>();
    // Only a toggle in the Unavailable column counts.
    if (p_nm == nullptr || p_nm->iSubItem != 1 || (p_nm->uChanged & ZelCheckListLayer::uToggleChanged) == 0)
        return;
    const int i_state = pList->GetCheckState(p_nm->iItem, 1);
    // A check state that is neither unchecked nor checked is left unrecorded.
    if (i_state != ZelCheckListLayer::stateUnchecked && i_state != ZelCheckListLayer::stateChecked)
        return;
    const LONG l_dayId = static_cast<LONG>(pList->GetItemData(p_nm->iItem));
    // The list is redrawn and the change marked only when State reports that the day actually
    // changed.
    if (State.SetDayUnavailable(l_dayId, i_state == ZelCheckListLayer::stateChecked ? TRUE : FALSE)) {
        pList->Refresh();
        Hooks_.fMarkChanged();
    }
}

void AvailPanel::OnCheckAll(bool b_unavailable)
{
    // SetAllDays returns the indices of the days it changed; only their rows are updated, each
    // found by its day id, and a row not in the list is skipped.
    const std::vector<int> v_changed = State.SetAllDays(b_unavailable ? TRUE : FALSE);
    for (int i_day : v_changed) {
        const int i_row = pList->FindItemData(State.GetDayId(i_day));
        if (i_row >= 0)
            pList->SetCheckState(i_row, 1, b_unavailable ? ZelCheckListLayer::stateChecked
                                                         : ZelCheckListLayer::stateUnchecked);
    }
    if (!v_changed.empty()) {
        pList->Refresh();
        Hooks_.fMarkChanged();
    }
}
