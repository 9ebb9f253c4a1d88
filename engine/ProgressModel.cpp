/*
 * Keeps the state behind the progress windows and marks, as bits, which parts of a window each
 * change touched; a driver collects those bits with TakeChanges, which clears them, and hands them
 * to the window. ProgressModel runs the stages: SetNumStages resets everything, each SetStage
 * starts a new step bar, and StepIt advances it. Stop and Cancel set flags that the operation
 * reads through IsStopRequested. BuildProgressModel adds Skip and a time limit whose deadline
 * comes from the injected clock and is checked from the pump. It also adds search texts, and the
 * busiest of these are throttled by per-field time stamps.
 */
#include "engine/ProgressModel.h"

#include <algorithm>

ProgressModel::ProgressModel(std::string s_title) : sTitle(std::move(s_title)) {}

void ProgressModel::SetNumStages(std::int32_t n_stages)
{
    nStages = n_stages;
    // -1 means no stage has been entered; GetStage reports it until a SetStage within range takes
    // effect.
    iStage = -1;
    sDescription.clear();
    StageBar.SetRange(n_stages);
    StepBar.SetRange(0);
    Changed(kStageBar | kStepBar | kDescription);
}

void ProgressModel::SetStage(std::int32_t i_stage, const std::string& s_text, std::int32_t i_max,
                             BOOL b_stop_allowed)
{
    // Any nonzero BOOL becomes exactly TRUE, so IsStopEnabled can be compared with TRUE.
    bStopEnabled = b_stop_allowed ? TRUE : FALSE;
    if (!bStopEnabled)
        bStopRequested = FALSE;
    // Marked on every call, even when the flag is unchanged, so each stage call leaves at least
    // one part for the window to refresh.
    Changed(kStopButton);
    // This runs before the range check, so with the step part hidden even an out-of-range stage
    // still updates the label.
    if (!bShowStepPart) {
        sOverallLabel = s_text;
        Changed(kOverallLabel);
    }
    // If SetNumStages has not been called yet (nStages 0), the call stops here, after Stop and the
    // label.
    if (nStages <= 0 || i_stage < 0 || i_stage >= nStages)
        return;
    iStage = i_stage;
    iStepMax = i_max;
    // The stage text is shown whole: its 30-character limit bounds what a
    // user could type into the control, and nobody types here. Cut, every
    // day's name in "Filling empty slots for day: ..." shrank to its first
    // letter. The window ends a text too wide for it with an ellipsis.
    sDescription = s_text;
    // The bar counts stages entered, not stages finished: stage 0 of 3 shows 1/3, and the last
    // stage, 2, fills it to 3/3.
    StageBar.SetPos(static_cast<std::int64_t>(i_stage) + 1);
    StepBar.SetRange(i_max);
    // The step count starts again for each stage.
    iStepPos = 0;
    Changed(kStageBar | kStepBar | kDescription);
}

void ProgressModel::StepIt()
{
    if (nStages <= 0)
        return;
    ++iStepPos;
    // iStepPos goes on counting past the maximum while the bar stops: with a maximum of 5, seven
    // steps leave iStepPos at 7 and the bar at 5.
    StepBar.SetPos(iStepPos < iStepMax ? iStepPos : iStepMax);
    Changed(kStepBar);
}

BOOL ProgressModel::IsStopRequested() const
{
    return bCancelRequested || bStopRequested;
}

void ProgressModel::ClearRequests()
{
    bCancelRequested = FALSE;
    bStopRequested = FALSE;
}

void ProgressModel::OnCancel()
{
    // After Stop has greyed Cancel, a Cancel press is ignored.
    if (bCancelEnabled)
        bCancelRequested = TRUE;
}

void ProgressModel::OnStop()
{
    if (!bStopEnabled)
        return;
    bStopRequested = TRUE;
    // Cancel is greyed only once; later Stop presses mark nothing new.
    if (bCancelEnabled) {
        bCancelEnabled = FALSE;
        Changed(kCancelButton);
    }
}

UINT ProgressModel::TakeChanges()
{
    // Read then clear, so each change is reported once: a second call with nothing changed in
    // between returns 0.
    const UINT u_changed = uChanged;
    uChanged = 0;
    return u_changed;
}

BuildProgressModel::BuildProgressModel(IProgressClock& clock, std::string s_title)
    : ProgressModel(std::move(s_title)), rClock(clock)
{
}

BOOL BuildProgressModel::IsStopRequested() const
{
    return bSkipRequested || bTimeLimitReached || ProgressModel::IsStopRequested();
}

void BuildProgressModel::ClearRequests()
{
    ProgressModel::ClearRequests();
    bSkipRequested = FALSE;
    bTimeLimitReached = FALSE;
}

void BuildProgressModel::ClearAnsweredRequests()
{
    // Read before ClearRequests wipes it; KeepCancel then puts it back.
    const BOOL b_cancel = IsCancelRequested();
    ClearRequests();
    if (b_cancel)
        KeepCancel();
}

void BuildProgressModel::OnSkip()
{
    bSkipRequested = TRUE;
}

void BuildProgressModel::SetTimeLimit(UINT u_seconds)
{
    // The old deadline is cleared first, so a limit of 0 leaves none running.
    llDeadline = llNever;
    bTimeLimitReached = FALSE;
    uTimeLimit = u_seconds;
    if (u_seconds != 0)
        llDeadline = rClock.GetMilliseconds() + static_cast<std::int64_t>(u_seconds) * 1000;
}

void BuildProgressModel::SetTimeLimitLeft(std::int64_t ll_ms)
{
    ll_ms = std::max<std::int64_t>(0, ll_ms);
    bTimeLimitReached = FALSE;
    // Rounded up to whole seconds and at least 1 for display: 1500 ms gives 2, and 0 gives 1.
    uTimeLimit = static_cast<UINT>(std::max<std::int64_t>(1, (ll_ms + 999) / 1000));
    // After the clamp a value of 0 sets the deadline to now, so the next CheckTimeLimit finds it
    // reached.
    llDeadline = rClock.GetMilliseconds() + ll_ms;
}

void BuildProgressModel::CheckTimeLimit()
{
    // The llNever sentinel skips the clock comparison; a deadline that is reached disarms itself,
    // so it is reported once until a new limit is set.
    if (llDeadline != llNever && rClock.GetMilliseconds() >= llDeadline) {
        llDeadline = llNever;
        bTimeLimitReached = TRUE;
    }
}

void BuildProgressModel::SetSearchLevel(const std::string& s_mode_name)
{
    sSearchLevel = s_mode_name;
    ExchangeTexts();
}

void BuildProgressModel::SetToPlace(UINT u_count)
{
    sToPlace = std::to_string(u_count);
    ExchangeTexts();
}

void BuildProgressModel::SetTargetCount(UINT u_count)
{
    sTargetCount = std::to_string(u_count);
    ExchangeTexts();
}

void BuildProgressModel::SetTargetGroup(const std::string& s_name)
{
    sTargetGroup = s_name;
    ExchangeTexts();
}

void BuildProgressModel::SetDepthMax(UINT u_max)
{
    uDepthMax = u_max;
    uDepthPos = 0;
    // The bar's range is 32-bit signed, so larger maxima are capped at INT32_MAX; uDepthMax keeps
    // the full value for the text.
    DepthBar.SetRange(static_cast<std::int32_t>(u_max > INT32_MAX ? INT32_MAX : u_max));
    Changed(kDepthBar);
}

BOOL BuildProgressModel::SetPlacingGroup(const std::string& s_name)
{
    // When the refresh is not due, the text keeps its old value and the caller learns this from
    // FALSE.
    if (!RefreshDue(llLastPlacing))
        return FALSE;
    sPlacingGroup = s_name;
    ExchangeTexts();
    return TRUE;
}

BOOL BuildProgressModel::SetDepthPos(UINT u_pos)
{
    if (!RefreshDue(llLastDepth))
        return FALSE;
    uDepthPos = u_pos;
    // The bar clamps the position to its range; uDepthPos keeps the raw value for the depth text.
    DepthBar.SetPos(u_pos);
    Changed(kDepthBar);
    ExchangeTexts();
    return TRUE;
}

BOOL BuildProgressModel::SetSearchCount(DWORD u_count)
{
    if (!RefreshDue(llLastSearches))
        return FALSE;
    sSearches = std::to_string(u_count);
    ExchangeTexts();
    return TRUE;
}

BOOL BuildProgressModel::RefreshDue(std::int64_t& ll_last)
{
    const std::int64_t ll_now = rClock.GetMilliseconds();
    // Each field has its own stamp, so a busy field does not hold back the others. A field never
    // refreshed yet (llNever) is always due.
    if (ll_last != llNever && ll_now - ll_last < llRefreshMs)
        return FALSE;
    ll_last = ll_now;
    return TRUE;
}

void BuildProgressModel::ExchangeTexts()
{
    // While the details are hidden, the setters still store their strings, but the depth text is
    // not rebuilt and no kTexts change is marked.
    if (!bDetailsShown)
        return;
    // For example, position 3 with maximum 12 gives "3/12".
    sDepthText = std::to_string(uDepthPos) + "/" + std::to_string(uDepthMax);
    Changed(kTexts);
}
