#include "roster/RosterCtrlPresenter.h"

#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/ShellPorts.h"
#include "roster/RosterAfterRun.h"
#include "roster/RosterEngine.h"
#include "roster/RosterRun.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <utility>

void RosterCtrlPresenter::PostPort::Post(const RosterPost& post)
{
    // A deep search names its participant at every level it enters: one
    // waiting text is enough, since it shows the status block's latest.
    if (post.iCode == ROSTER_POST_PARTICIPANT_TEXT && bTextWaiting.exchange(true))
        return;
    fQueue(post);
}

RosterCtrlPresenter::RosterCtrlPresenter(EventDoc& doc, Queue f_queue)
    : Doc(doc), pEngine(std::make_unique<RosterEngine>(&doc)), Port(std::move(f_queue))
{
}

RosterCtrlPresenter::~RosterCtrlPresenter()
{
    StopAndJoin();
}

std::string RosterCtrlPresenter::GetText(UINT u_id) const
{
    const auto it = Texts.find(u_id);
    return it == Texts.end() ? std::string() : it->second;
}

BOOL RosterCtrlPresenter::IsShown(UINT u_id) const
{
    const auto it = Shown.find(u_id);
    return it == Shown.end() ? TRUE : it->second;
}

BOOL RosterCtrlPresenter::IsEnabled(UINT u_id) const
{
    const auto it = Enabled.find(u_id);
    return it == Enabled.end() ? TRUE : it->second;
}

void RosterCtrlPresenter::SetTextId(UINT u_id, UINT u_string)
{
    SetText(u_id, LoadResString(u_string, ""));
}

std::exception_ptr RosterCtrlPresenter::TakeFailure()
{
    return std::exchange(pFailure, nullptr);
}

// ---- the dialog's operations ----

void RosterCtrlPresenter::OnInitDialog(const std::string& s_cancel_text, const std::string& s_view_errors_text)
{
    Refresh();
    sCancelText = s_cancel_text;
    sViewErrorsText = s_view_errors_text;
}

void RosterCtrlPresenter::Refresh()
{
    ZelWaitCursor wait;
    ShowCounters(TRUE);
    pEngine->Recount(TRUE, &Status);
    UpdateCounters();
    UpdateButtons();
    uRangeMax = Status.GetSnapshot().nWithRostering;
    ResetProgress();
}

void RosterCtrlPresenter::UpdateCounters()
{
    const RosterCounts counts = Status.GetSnapshot();
    SetText(IDC_TO_MINIMUM, std::to_string(counts.nToMinimum));
    SetText(IDC_ERRORS, std::to_string(counts.nErrors));
    SetText(IDC_TO_BE_ROSTERED, std::to_string(counts.nToBeRostered));
    SetText(IDC_TO_MAXIMUM, std::to_string(counts.nToMaximum));
    SetText(IDC_WITH_ROSTERING, std::to_string(counts.nWithRostering));
}

void RosterCtrlPresenter::ShowCounters(BOOL b_show)
{
    for (const UINT u_id : {IDC_TO_MINIMUM_LABEL, IDC_TO_MINIMUM, IDC_ERRORS_LABEL, IDC_ERRORS})
        Enable(u_id, TRUE);
    Show(IDC_TO_MAXIMUM_LABEL, TRUE);
    Show(IDC_TO_MAXIMUM, TRUE);
    for (const UINT u_id : {IDC_TO_BE_ROSTERED_LABEL, IDC_TO_BE_ROSTERED, IDC_WITH_ROSTERING_LABEL, IDC_WITH_ROSTERING})
        Show(u_id, b_show);
}

void RosterCtrlPresenter::UpdateButtons()
{
    if (!IsRunning()) {
        if (!sCancelText.empty())
            SetText(IDC_CANCEL, sCancelText);
        if (!sViewErrorsText.empty())
            SetText(IDC_VIEW_ERRORS, sViewErrorsText);
        Enable(IDC_CANCEL, TRUE);
        Enable(IDC_VIEW_ERRORS, TRUE);
    }
    const RosterCounts counts = Status.GetSnapshot();
    BOOL b_roster = FALSE;
    if (counts.nErrors > 0) {
        Show(IDC_VIEW_ERRORS, TRUE);
        SetTextId(IDC_MESSAGE, iCompleted ? IDS_ROSTER_COMPLETE_ERRORS : IDS_ROSTER_ERRORS_OCCURRED);
        b_roster = TRUE;
    } else {
        SetTextId(IDC_ROSTER, IDS_ROSTER_BUTTON);
        if (iCompleted) {
            SetTextId(IDC_MESSAGE, IDS_ROSTER_COMPLETE);
        } else if (counts.nToBeRostered == 0 && counts.nToMaximum >= counts.nWithRostering) {
            SetTextId(IDC_MESSAGE, IDS_ROSTER_NOT_REQUIRED);
        } else {
            SetTextId(IDC_MESSAGE, IDS_ROSTER_CLICK_ROSTER);
            b_roster = TRUE;
        }
        Show(IDC_VIEW_ERRORS, FALSE);
    }
    Show(IDC_OK, iCompleted ? TRUE : FALSE);
    Enable(IDC_OK, iCompleted ? TRUE : FALSE);
    Enable(IDC_ROSTER, b_roster);
}

void RosterCtrlPresenter::OnRoster()
{
    if (IsRunning() || bEnding)
        return;
    ZelWaitCursor wait;
    Refresh();
    pEngine = std::make_unique<RosterEngine>(&Doc);
    SetText(IDC_MESSAGE, "");
    ShowCounters(FALSE);
    if (Timetable* p_timetable = Doc.GetTimetable())
        p_timetable->Invalidate();
    SetTextId(IDC_CANCEL, IDS_ROSTER_STOP);
    SetTextId(IDC_VIEW_ERRORS, IDS_ROSTER_SKIP);
    Show(IDC_VIEW_ERRORS, TRUE);
    Enable(IDC_ROSTER, FALSE);
    // OK stays up from a completed run, but closing the dialog now would
    // leave the worker running: only Stop ends a run.
    Enable(IDC_OK, FALSE);
    pFailure = nullptr;
    Doc.SetBusy(TRUE);
    pRun = std::make_unique<RosterRun>(*pEngine, &Status, &Port);
    pRun->Start();
}

void RosterCtrlPresenter::OnViewErrors()
{
    if (bEnding)
        return;
    if (IsRunning())
        pRun->Skip();
    else if (Status.GetErrors() > 0)
        pEngine->ViewErrors();
}

BOOL RosterCtrlPresenter::OnCancel()
{
    if (bEnding)
        return FALSE;
    if (!IsRunning())
        return TRUE;
    pRun->Cancel();
    Enable(IDC_CANCEL, FALSE);
    Enable(IDC_VIEW_ERRORS, FALSE);
    return FALSE;
}

BOOL RosterCtrlPresenter::OnOK()
{
    return IsRunning() || bEnding ? FALSE : TRUE;
}

void RosterCtrlPresenter::OnRosterMessage(const RosterPost& post)
{
    if (!IsRunning())
        return;
    switch (post.iCode) {
    case ROSTER_POST_PASS_START:
        // The engine worked the range out when it posted (the participants
        // with rostering, less those at their maximum for the maximum pass).
        uRangeMax = post.uRange;
        ResetProgress();
        break;
    case ROSTER_POST_PASS_TEXT:
        SetText(IDC_MESSAGE, Status.GetSnapshot().sPassText);
        SetText(IDC_PROGRESS_TEXT, "");
        break;
    case ROSTER_POST_PARTICIPANT_TEXT:
        // Taken before the block is read: a text written after this read
        // queues a code of its own.
        Port.TextTaken();
        SetText(IDC_PROGRESS_TEXT, Status.GetSnapshot().sParticipantText);
        break;
    case ROSTER_POST_PARTICIPANT_DONE:
        Step();
        UpdateCounters();
        break;
    case ROSTER_POST_CANCELLED:
    case ROSTER_POST_FINISHED:
        EndRun();
        break;
    case ROSTER_POST_MINIMUM_PASS:
        Show(IDC_VIEW_ERRORS, FALSE);
        break;
    case ROSTER_POST_MAXIMUM_PASS:
        Show(IDC_VIEW_ERRORS, TRUE);
        break;
    default:
        break;
    }
}

void RosterCtrlPresenter::Step()
{
    // Past its end the bar starts again from 0, as the progress bar does.
    ++iPosition;
    if (static_cast<DWORD>(iPosition) > uRangeMax)
        iPosition = 0;
}

void RosterCtrlPresenter::EndRun()
{
    pRun->Join();
    const BOOL b_cancelled = pRun->IsCancelled();
    const BOOL b_modified = pRun->IsModified();
    pFailure = pRun->GetFailure();
    pRun.reset();
    Doc.SetBusy(FALSE);
    Port.TextTaken();
    RosterAfterRun::ReleaseRun(*pEngine);

    if (pFailure) {
        // The passes rolled back what they had open, but what they had
        // committed before the failure stays in the groups: the document
        // must say it changed. The worker's failure is the one the roster
        // driver reports; a second one here would only hide it.
        if (b_modified) {
            try {
                ChangeGroups();
            } catch (...) {
            }
        }
        iCompleted = 0;
        SetText(IDC_PROGRESS_TEXT, "");
        UpdateButtons();
        return;
    }

    // What the run gave that the build after it could not place the
    // groups' minimums around goes again, before the change routine and
    // the recount see the members; the report names it after the recount.
    const std::vector<RosterEngine::Error> v_taken = RosterAfterRun::TakeBack(Doc, *pEngine);
    if (b_modified)
        ChangeGroups();
    iPosition = static_cast<int>(uRangeMax);
    pEngine->Recount(FALSE, &Status);
    pEngine->AddErrors(v_taken, &Status);
    iCompleted = b_cancelled ? 0 : 1;
    SetText(IDC_PROGRESS_TEXT, "");
    UpdateCounters();
    UpdateButtons();

    // The run marked the timetable unchecked, and a run that changed the
    // groups put a new one in its place: the timetable is checked after
    // every run, so that its build date and valid flag say what it is (the
    // print's footer then agrees with Check), and a timetable left invalid
    // is told, after a run with errors as after one without. What the
    // dialog shows from here on does not depend on the check.
    struct Ending {
        BOOL& bFlag;
        explicit Ending(BOOL& b_flag) : bFlag(b_flag) { bFlag = TRUE; }
        ~Ending() { bFlag = FALSE; }
    } ending(bEnding);
    if (fBeforeCheck)
        fBeforeCheck();
    RosterAfterRun::CheckTimetable(Doc, Status.GetErrors() == 0 ? RosterAfterRun::Tell::e_after_success
                                                                : RosterAfterRun::Tell::e_after_errors);
}

void RosterCtrlPresenter::ChangeGroups()
{
    // The run's engine goes first: the change routine puts a new timetable
    // in place of the one it was made over, and the recount, the error
    // report and the next Refresh need an engine over the new one.
    pEngine.reset();
    try {
        RosterAfterRun::ChangeGroups(Doc);
    } catch (...) {
        pEngine = std::make_unique<RosterEngine>(&Doc);
        throw;
    }
    pEngine = std::make_unique<RosterEngine>(&Doc);
}

void RosterCtrlPresenter::StopAndJoin()
{
    if (!IsRunning())
        return;
    pRun->Cancel();
    pRun->Join();
    const BOOL b_modified = pRun->IsModified();
    if (!pFailure)
        pFailure = pRun->GetFailure();
    pRun.reset();
    Doc.SetBusy(FALSE);
    RosterAfterRun::ReleaseRun(*pEngine);
    // The change routine as at the end of every run that changed members,
    // so that the unlocked placements the new members sit in go. This runs
    // as the dialog goes, where nothing may leave: should the routine fail,
    // the event is still marked changed.
    if (b_modified) {
        try {
            ChangeGroups();
        } catch (...) {
        }
        Doc.SetModifiedFlag(true);
    }
}
