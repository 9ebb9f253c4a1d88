/*
 * Implements the modeless progress dialogs and the port that shows the build's one to the engine.
 * Open lays out the general parts (overall label, stage bar, description, step bar, Stop and
 * Cancel) and lets a subclass add detail rows and buttons through AddDetails and AddButtons. It
 * then clears the model's pending changes and renders every part. From then on the operation calls
 * SetStage, StepIt and the like; each one updates the model and renders only the parts the model
 * reports as changed. The buttons only set requests in the model, which the operation polls.
 * WxProgressWindow holds the dialog through a weak reference, and when released it detaches, hides
 * and destroys the dialog.
 */
#include "shell/dialogs/ProgressDlg.h"

#include "framework/ui/WxHeldKeys.h"
#include "framework/ui/WxIds.h"
#include "framework/ui/WxText.h"
#include "framework/ui/WxWorkWindow.h"
#include "shell/frame/DialogSpacing.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <wx/app.h>
#include <wx/weakref.h>

#include <chrono>
#include <thread>

namespace {

// Converts dialog units to pixels with ZelDlgUnits, so margins and gaps keep the same proportions
// whatever the font.
int XPix(int i_dlu)
{
    return ZelDlgUnits().GetXPix(i_dlu);
}

int YPix(int i_dlu)
{
    return ZelDlgUnits().GetYPix(i_dlu);
}

// A text the operation rewrites while it runs: its size is the layout's, so
// a new text never moves a control, and a long one ends in an ellipsis.
wxStaticText* NewValueText(wxWindow* p_parent, UINT u_id)
{
    return new wxStaticText(p_parent, WxId(u_id), wxEmptyString, wxDefaultPosition, wxDefaultSize,
                            wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
}

} // namespace

// ---- TTProgressDlg ----

TTProgressDlg::TTProgressDlg(ProgressModel& model, UINT u_template) : pModel(&model), uTemplate(u_template) {}

bool TTProgressDlg::Open(wxWindow* p_parent)
{
    // An empty model title falls back to the subclass's TemplateTitle; the base class returns an
    // empty string, so the general dialog then has no caption.
    const wxString s_title = pModel->GetTitle().empty() ? TemplateTitle() : ToWx(pModel->GetTitle());
    // A zero template gives the window no fixed id. If creation fails, no controls are made and
    // pStop stays null, so Render does nothing.
    if (!wxDialog::Create(p_parent, uTemplate != 0 ? WxId(uTemplate) : wxID_ANY, s_title))
        return false;

    auto* p_top = new wxBoxSizer(wxVERTICAL);
    pOverall = new wxStaticText(this, WxId(IDC_PROGRESS_OVERALL), "Overall progress...", wxDefaultPosition,
                                wxDefaultSize, wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    p_top->Add(pOverall, 0, wxEXPAND);
    pStageBar = new wxGauge(this, WxId(IDC_PROGRESS_STAGE_BAR), 0);
    p_top->Add(pStageBar, 0, wxEXPAND | wxTOP, YPix(2));
    pDescription = NewValueText(this, IDC_PROGRESS_DESCRIPTION);
    p_top->Add(pDescription, 0, wxEXPAND | wxTOP, YPix(iDialogGapDlu + 2));
    pStepBar = new wxGauge(this, WxId(IDC_PROGRESS_STEP_BAR), 0);
    p_top->Add(pStepBar, 0, wxEXPAND | wxTOP, YPix(2));
    // Subclass rows go in before the stretch spacer, so they sit directly under the step bar while
    // the button row is pushed to the bottom.
    AddDetails(p_top);
    p_top->AddStretchSpacer();

    auto* p_row = new wxBoxSizer(wxHORIZONTAL);
    p_row->AddStretchSpacer();
    pStop = new wxButton(this, WxId(IDC_PROGRESS_STOP), "&Stop");
    p_row->Add(pStop);
    pCancel = new wxButton(this, wxID_CANCEL, "Cancel");
    p_row->Add(pCancel, 0, wxLEFT, XPix(iDialogGapDlu));
    AddButtons(p_row);
    // The stretch spacers on both sides centre Stop, Cancel and any added buttons as one group.
    p_row->AddStretchSpacer();
    p_top->Add(p_row, 0, wxEXPAND | wxTOP, YPix(iDialogGapDlu + 2));

    auto* p_outer = new wxBoxSizer(wxVERTICAL);
    p_outer->Add(p_top, 1, wxEXPAND | wxALL, XPix(iDialogMarginDlu));
    SetSizer(p_outer);
    // The client size takes, in each dimension, the larger of what the controls need and the
    // template size. For example, if the 254 by 167 units of the build dialog are less than the
    // grid needs, the grid's height wins. The same size is then set as the minimum.
    const wxSize size_template(XPix(TemplateSize().x), YPix(TemplateSize().y));
    wxSize size_client = p_outer->GetMinSize();
    size_client.IncTo(size_template);
    SetClientSize(size_client);
    SetMinClientSize(size_client);
    Layout();

    Bind(wxEVT_BUTTON, &TTProgressDlg::OnStop, this, WxId(IDC_PROGRESS_STOP));
    Bind(wxEVT_BUTTON, &TTProgressDlg::OnCancel, this, wxID_CANCEL);
    Bind(wxEVT_CLOSE_WINDOW, &TTProgressDlg::OnClose, this);
    Bind(wxEVT_CHAR_HOOK, &TTProgressDlg::OnCharHook, this);

    // Without the step part the stage texts go into the overall label.
    if (!pModel->IsStepPartShown()) {
        pDescription->Hide();
        pStepBar->Hide();
    }
    // The changes are cleared before the full render, so the first RenderChanges afterwards shows
    // only what changed after the window opened.
    pModel->TakeChanges();
    Render(ProgressModel::kAllParts);
    CentreOnScreen();
    Show();
    // No button is the default, so the focus is placed on Stop explicitly; otherwise no control
    // would take Space.
    pStop->SetFocus();
    WxTakeProgramKeys(*this);
    return true;
}

bool TTProgressDlg::Show(bool b_show)
{
    // A visible window hidden for the first time starts keeping clicks. bClicksKept makes sure
    // this happens only once, even when a Hide is followed by Destroy, as the port's window does.
    if (!b_show && IsShown() && !bClicksKept) {
        bClicksKept = true;
        WxKeepClicksFromBeneath(*this);
    }
    return wxDialog::Show(b_show);
}

bool TTProgressDlg::Destroy()
{
    if (IsShown() && !bClicksKept) {
        bClicksKept = true;
        WxKeepClicksFromBeneath(*this);
    }
    return wxDialog::Destroy();
}

wxString TTProgressDlg::TemplateTitle() const
{
    return wxEmptyString;
}

void TTProgressDlg::AddDetails(wxBoxSizer*) {}

void TTProgressDlg::AddButtons(wxBoxSizer*) {}

wxSize TTProgressDlg::TemplateSize() const
{
    return wxSize(254, 80);
}

void TTProgressDlg::SetText(wxStaticText* p_text, const std::string& s_text)
{
    const wxString s_label = ToWx(s_text);
    if (p_text->GetLabelText() != s_label)
        p_text->SetLabelText(s_label);
}

void TTProgressDlg::SetBar(wxGauge* p_gauge, const ProgressBar& bar)
{
    // The range is set before the value, so a position up to the new maximum already lies inside
    // the range when it is set.
    if (p_gauge->GetRange() != bar.iMax)
        p_gauge->SetRange(bar.iMax);
    if (p_gauge->GetValue() != bar.iPos)
        p_gauge->SetValue(bar.iPos);
}

void TTProgressDlg::Render(UINT u_parts)
{
    // A null pStop means the controls were never built, so a Render before Open, or after Detach,
    // does nothing.
    if (pModel == nullptr || pStop == nullptr)
        return;
    if (u_parts & ProgressModel::kStageBar)
        SetBar(pStageBar, pModel->GetStageBar());
    if (u_parts & ProgressModel::kStepBar)
        SetBar(pStepBar, pModel->GetStepBar());
    if (u_parts & ProgressModel::kDescription)
        SetText(pDescription, pModel->GetDescription());
    // Both button bits lead to a single call, because EnableButtons needs both new states to
    // decide where the focus goes.
    if (u_parts & (ProgressModel::kStopButton | ProgressModel::kCancelButton))
        EnableButtons(pModel->IsStopEnabled() != FALSE, pModel->IsCancelEnabled() != FALSE);
    // An empty overall label from the model leaves the current text as it is, so the initial
    // "Overall progress..." stays until the model supplies one.
    if ((u_parts & ProgressModel::kOverallLabel) && !pModel->GetOverallLabel().empty())
        SetText(pOverall, pModel->GetOverallLabel());
}

// The toolkit lets no disabled control keep the focus: a button disabled
// while it had it would leave the window with no focus at all, and then no
// key reaches it. So the focus goes on to the next button enabled, and from
// a disabled Stop it waits there until Stop is enabled again. A key the
// user holds down meanwhile (Space that pressed Stop) must not press the
// button the window moved the focus to: it does nothing until let go.
void TTProgressDlg::EnableButtons(bool b_stop, bool b_cancel)
{
    wxWindow* p_focus = FindFocus();
    // A button counts as losing the focus only when it is enabled now, is about to be disabled,
    // and holds the focus.
    const bool b_stop_going = pStop->IsThisEnabled() && !b_stop && p_focus == pStop;
    const bool b_cancel_going = pCancel->IsThisEnabled() && !b_cancel && p_focus == pCancel;
    if (b_stop_going || b_cancel_going) {
        // Gives the state each button will have after this call: the new states for Stop and
        // Cancel, and the current state for any other button, such as Skip.
        const auto enabled_after = [&](wxButton* p_button) {
            return p_button == pStop ? b_stop : p_button == pCancel ? b_cancel : p_button->IsThisEnabled();
        };
        // Children come in creation order, and the buttons are created last (Stop, Cancel, then
        // any added ones). So a disabled Stop hands the focus to Cancel if Cancel stays enabled,
        // and otherwise to Skip.
        for (wxWindow* p_child : GetChildren()) {
            auto* p_button = dynamic_cast<wxButton*>(p_child);
            if (p_button == nullptr || p_button == p_focus || !p_button->IsShown() || !enabled_after(p_button))
                continue;
            p_button->SetFocus();
            WxIgnoreHeldKeys();
            break;
        }
        // Only Stop reclaims the focus later; a disabled Cancel just passes it on.
        if (b_stop_going)
            bFocusWaiting = true;
    }
    pStop->Enable(b_stop);
    pCancel->Enable(b_cancel);
    if (b_stop && bFocusWaiting) {
        bFocusWaiting = false;
        // The focus goes back to Stop only while it is still on one of this dialog's own children.
        // If the user moved it elsewhere, it is left there.
        if (wxWindow* p_now = FindFocus(); p_now != pStop && p_now != nullptr && p_now->GetParent() == this) {
            pStop->SetFocus();
            WxIgnoreHeldKeys();
        }
    }
}

void TTProgressDlg::RenderChanges()
{
    // The model reports which parts changed, and that set is rendered and nothing more.
    if (pModel != nullptr)
        Render(pModel->TakeChanges());
}

void TTProgressDlg::SetNumStages(std::int32_t n_stages)
{
    // After Detach these operations do nothing to any model.
    if (pModel == nullptr)
        return;
    pModel->SetNumStages(n_stages);
    RenderChanges();
}

void TTProgressDlg::SetStage(std::int32_t i_stage, const std::string& s_text, std::int32_t i_max,
                             BOOL b_stop_allowed)
{
    if (pModel == nullptr)
        return;
    pModel->SetStage(i_stage, s_text, i_max, b_stop_allowed);
    RenderChanges();
}

void TTProgressDlg::StepIt()
{
    if (pModel == nullptr)
        return;
    pModel->StepIt();
    RenderChanges();
}

BOOL TTProgressDlg::IsStopRequested() const
{
    // A detached window reports no stop request.
    return pModel != nullptr ? pModel->IsStopRequested() : FALSE;
}

void TTProgressDlg::ClearRequests()
{
    if (pModel != nullptr)
        pModel->ClearRequests();
}

// Cancel greys at once: the press decided the outcome.
void TTProgressDlg::OnStop(wxCommandEvent&)
{
    if (pModel == nullptr)
        return;
    pModel->OnStop();
    // Only the buttons are re-rendered, so the states that the model's OnStop set show up at once
    // instead of at the next poll.
    Render(ProgressModel::kStopButton | ProgressModel::kCancelButton);
}

// Cancel only asks: the window stays until its owner ends it.
void TTProgressDlg::OnCancel(wxCommandEvent&)
{
    if (pModel != nullptr)
        pModel->OnCancel();
}

void TTProgressDlg::OnClose(wxCloseEvent& event)
{
    // A close that cannot be vetoed, as when the application shuts down, is let through. Any other
    // close is refused and treated as Cancel.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    // Once the window has been disabled through the port, the close box no longer asks to cancel.
    if (pModel != nullptr && IsEnabled())
        pModel->OnCancel();
}

// Enter presses nothing: the toolkit would press the focused button with
// it. Escape is left to the dialog, which presses Cancel while Cancel is
// enabled.
void TTProgressDlg::OnCharHook(wxKeyEvent& event)
{
    const int i_key = event.GetKeyCode();
    // Returning without Skip swallows the key, so neither the dialog nor the focused button sees
    // it.
    if (i_key == WXK_RETURN || i_key == WXK_NUMPAD_ENTER)
        return;
    event.Skip();
}

// ---- TTBuildProgressDlg ----

TTBuildProgressDlg::TTBuildProgressDlg(BuildProgressModel& model) : TTProgressDlg(model, IDD_BUILD_PROGRESS) {}

wxString TTBuildProgressDlg::TemplateTitle() const
{
    return "Building timetable";
}

wxSize TTBuildProgressDlg::TemplateSize() const
{
    return wxSize(254, 167);
}

void TTBuildProgressDlg::AddDetails(wxBoxSizer* p_top)
{
    // Two columns with the value column growable, so the value texts take whatever width the
    // labels leave.
    auto* p_grid = new wxFlexGridSizer(2, YPix(3), XPix(iDialogGapDlu));
    p_grid->AddGrowableCol(1);
    auto add_row = [&](const char* p_label, wxWindow* p_value) {
        p_grid->Add(new wxStaticText(this, wxID_ANY, p_label), 0, wxALIGN_CENTER_VERTICAL);
        p_grid->Add(p_value, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
    };
    add_row("Group instances to place:", pToPlace = NewValueText(this, IDC_PROGRESS_TO_PLACE));
    add_row("Current target group:", pTargetGroup = NewValueText(this, IDC_PROGRESS_TARGET_GROUP));
    add_row("Placing group:", pPlacingGroup = NewValueText(this, IDC_PROGRESS_PLACING_GROUP));
    add_row("Search level:", pSearchLevel = NewValueText(this, IDC_PROGRESS_SEARCH_LEVEL));
    add_row("Searches performed:", pSearches = NewValueText(this, IDC_PROGRESS_SEARCHES));
    add_row("Current target:", pTargetCount = NewValueText(this, IDC_PROGRESS_TARGET_COUNT));

    auto* p_depth = new wxBoxSizer(wxHORIZONTAL);
    pDepthBar = new wxGauge(this, WxId(IDC_PROGRESS_DEPTH_BAR), 0);
    p_depth->Add(pDepthBar, 1, wxALIGN_CENTER_VERTICAL);
    pDepthText = NewValueText(this, IDC_PROGRESS_DEPTH_TEXT);
    // A minimum width of 40 units keeps the depth text visible beside the bar, which takes the
    // rest of the row.
    pDepthText->SetMinSize(wxSize(XPix(40), -1));
    p_depth->Add(pDepthText, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, XPix(iDialogGapDlu));
    p_grid->Add(new wxStaticText(this, wxID_ANY, "Search depth:"), 0, wxALIGN_CENTER_VERTICAL);
    p_grid->Add(p_depth, 1, wxEXPAND);

    p_top->Add(p_grid, 0, wxEXPAND | wxTOP, YPix(iDialogGapDlu + 4));
}

void TTBuildProgressDlg::AddButtons(wxBoxSizer* p_row)
{
    pSkip = new wxButton(this, WxId(IDC_PROGRESS_SKIP), "S&kip");
    p_row->Add(pSkip, 0, wxLEFT, XPix(iDialogGapDlu));
    // Skip is bound here because the base class binds only Stop, Cancel, close and keys.
    Bind(wxEVT_BUTTON, &TTBuildProgressDlg::OnSkip, this, WxId(IDC_PROGRESS_SKIP));
}

void TTBuildProgressDlg::Render(UINT u_parts)
{
    // The base parts are rendered first. A null pSkip means AddButtons has not run, so the build's
    // own controls do not exist yet.
    TTProgressDlg::Render(u_parts);
    BuildProgressModel* p_model = BuildModel();
    if (p_model == nullptr || pSkip == nullptr)
        return;
    if (u_parts & ProgressModel::kDepthBar)
        SetBar(pDepthBar, p_model->GetDepthBar());
    // The detail texts are only updated while the model says its details are shown.
    if ((u_parts & ProgressModel::kTexts) && p_model->AreDetailsShown()) {
        SetText(pToPlace, p_model->GetToPlace());
        SetText(pTargetGroup, p_model->GetTargetGroup());
        SetText(pPlacingGroup, p_model->GetPlacingGroup());
        SetText(pSearchLevel, p_model->GetSearchLevel());
        SetText(pSearches, p_model->GetSearches());
        SetText(pTargetCount, p_model->GetTargetCount());
        SetText(pDepthText, p_model->GetDepthText());
    }
}

void TTBuildProgressDlg::OnSkip(wxCommandEvent&)
{
    if (BuildProgressModel* p_model = BuildModel())
        p_model->OnSkip();
}

// ---- WxProgressPort ----

namespace {

class WxProgressWindow : public IProgressWindow {
public:
    explicit WxProgressWindow(TTBuildProgressDlg* p_dlg) : pDlg(p_dlg) {}
    ~WxProgressWindow() override
    {
        // The window may already be gone with the application. It leaves the
        // screen at once, and is deleted once its pending events are handled.
        if (TTBuildProgressDlg* p_dlg = pDlg.get()) {
            // Detaching first means nothing the window does from here on, including pending
            // events, reaches the model.
            p_dlg->Detach();
            p_dlg->Hide();
            p_dlg->Destroy();
        }
    }
    void Refresh(UINT u_parts) override
    {
        if (pDlg)
            pDlg->Render(u_parts);
    }
    void Disable() override
    {
        if (pDlg)
            pDlg->Disable();
    }

private:
    // The weak reference becomes null if the dialog is destroyed by other means, so Refresh,
    // Disable and the destructor all skip it.
    wxWeakRef<TTBuildProgressDlg> pDlg;
};

} // namespace

std::unique_ptr<IProgressWindow> WxProgressPort::Show(BuildProgressModel& model)
{
    // With no application object there is nothing to show a window in, and nullptr is returned.
    if (wxTheApp == nullptr)
        return nullptr;
    auto* p_dlg = new TTBuildProgressDlg(model);
    // The dialog opens as a top-level window with no parent. If Open fails, the dialog is deleted
    // here and nullptr is returned.
    if (!p_dlg->Open(nullptr)) {
        delete p_dlg;
        return nullptr;
    }
    return std::make_unique<WxProgressWindow>(p_dlg);
}

void WxProgressPort::Pump()
{
    if (wxTheApp != nullptr)
        wxTheApp->Yield(true);
}

void WxProgressPort::Yield()
{
    // Gives up the CPU for 10 ms without dispatching any events.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
