#include "engine/ProgressPort.h"

#include "framework/MessageBox.h"

#include <algorithm>

namespace {

// Until the program installs its dialogs a build runs without a window.
class NoProgressPort : public IProgressPort {
public:
    // A null window tells the build to run without showing progress.
    std::unique_ptr<IProgressWindow> Show(BuildProgressModel&) override { return nullptr; }
    void Pump() override {}
    void Yield() override {}
};

NoProgressPort g_NoPort;
IProgressPort* g_pPort = &g_NoPort;

} // namespace

IProgressPort& GetProgressPort()
{
    return *g_pPort;
}

IProgressPort* SetProgressPort(IProgressPort* p_port)
{
    IProgressPort* p_previous = g_pPort;
    g_pPort = p_port != nullptr ? p_port : &g_NoPort;
    return p_previous;
}

class HeadlessProgress::Window : public IProgressWindow {
public:
    explicit Window(HeadlessProgress& port) : rPort(port) {}
    ~Window() override
    {
        // Clearing the model lets a later Show succeed; nEnded counts windows ended.
        rPort.pModel = nullptr;
        rPort.bDisabled = false;
        ++rPort.nEnded;
    }
    void Refresh(UINT u_parts) override { rPort.Record(u_parts); }
    void Disable() override { rPort.bDisabled = true; }

private:
    HeadlessProgress& rPort;
};

// FakeClock is declared before the saved pointers, so it is fully constructed before its address
// is installed.
HeadlessProgress::HeadlessProgress()
    : pPreviousPort(SetProgressPort(this)), pPreviousClock(SetProgressClock(&FakeClock))
{
}

HeadlessProgress::~HeadlessProgress()
{
    // Undone in the reverse order of installation.
    SetProgressClock(pPreviousClock);
    SetProgressPort(pPreviousPort);
}

std::unique_ptr<IProgressWindow> HeadlessProgress::Show(BuildProgressModel& model)
{
    // One window at a time: a second Show while a window is up returns null, as does a Show while
    // failure is forced.
    if (bShowFails || pModel != nullptr)
        return nullptr;
    pModel = &model;
    bDisabled = false;
    ++nShown;
    auto p_window = std::make_unique<Window>(*this);
    // A new window shows the whole model; only later refreshes are recorded.
    model.TakeChanges();
    return p_window;
}

bool HeadlessProgress::Click(UINT u_id)
{
    // Like a real window, it ignores every button while no window is shown or while it is
    // disabled.
    if (pModel == nullptr || bDisabled)
        return false;
    switch (u_id) {
    case IDC_PROGRESS_STOP:
        if (!pModel->IsStopEnabled())
            return false;
        pModel->OnStop();
        return true;
    case IDCANCEL:
        if (!pModel->IsCancelEnabled())
            return false;
        pModel->OnCancel();
        return true;
    // The model has no enabled state for Skip, so Skip is taken whenever a window is up and not
    // disabled.
    case IDC_PROGRESS_SKIP:
        pModel->OnSkip();
        return true;
    default:
        return false;
    }
}

void HeadlessProgress::Pump()
{
    // Pumps are numbered from 1 over the port's life, matching PressAtPump.
    const UINT u_pump = ++nPumps;
    // Presses due now, in the order they were asked for; one asked for a
    // pump that has already passed comes now.
    std::vector<std::pair<UINT, UINT>> v_due;
    // Moves the presses that are due (number at or below this pump) to the end, keeping their
    // order. For example, at pump 2 the list (3,Stop), (1,Skip), (2,Cancel) keeps Stop for later
    // and presses Skip, then Cancel.
    auto it_kept = std::stable_partition(vPresses.begin(), vPresses.end(),
                                         [u_pump](const std::pair<UINT, UINT>& press) { return press.first > u_pump; });
    v_due.assign(it_kept, vPresses.end());
    // The due presses leave the list before any click, so each press fires only once.
    vPresses.erase(it_kept, vPresses.end());
    for (const auto& press : v_due)
        Click(press.second);
    // The hook runs after this pump's presses; a press it schedules with Press is due at the next
    // pump.
    if (fPumpHook)
        fPumpHook(u_pump);
}

void HeadlessProgress::Yield()
{
    ++nYields;
    // Yields are the only thing that moves the fake clock, unless the caller moves it.
    FakeClock.Advance(llYieldMs);
}

void HeadlessProgress::Record(UINT u_parts)
{
    if (pModel == nullptr)
        return;
    const BuildProgressModel& model = *pModel;
    // A stage entry is recorded when any of these four parts changed; a step-bar change on its own
    // records none.
    if (u_parts & (ProgressModel::kStageBar | ProgressModel::kDescription | ProgressModel::kStopButton |
                   ProgressModel::kOverallLabel))
        vStages.push_back({model.GetStage(), model.GetDescription(), model.GetStepMax(), model.IsStopEnabled(),
                           model.GetOverallLabel()});
    if (u_parts & ProgressModel::kTexts)
        vTexts.push_back({model.GetToPlace(), model.GetTargetGroup(), model.GetPlacingGroup(), model.GetSearchLevel(),
                          model.GetSearches(), model.GetTargetCount(), model.GetDepthText()});
}
