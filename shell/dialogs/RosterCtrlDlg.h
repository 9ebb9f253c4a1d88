// The "Roster participants" dialog (256) on screen, and the ports through
// which the roster command opens it and the rostering engine shows its
// error report.
//
// The dialog is the library's progress dialog with the counters, the
// message and the Roster and View errors buttons added; its state machine
// is the presenter (roster/RosterCtrlPresenter.h), whose state it applies
// after every press and every code of the worker. The worker's codes come
// as thread events queued to the dialog. During a run the main frame shows
// the picture it had as the run began (framework/ui/WxWorkWindow.h): the
// worker owns the groups and the panes must not repaint from them, yet
// what another window uncovers must not turn black. At the run's end the
// frame paints its data again and the dialog shows its final state before
// the timetable's check tells anything.
//
// Enter never stops a run: while one goes, Enter presses nothing (Stop is
// the Cancel button, which has the focus once Roster is greyed). A key held
// down as a run begins or ends does nothing until it is let go, so the
// Enter that pressed Roster neither stops the run nor closes the dialog
// with OK at its end.
#pragma once

#include "model/DocumentPorts.h"
#include "roster/RosterCtrlPresenter.h"
#include "roster/RosterPorts.h"
#include "zelkit/dialogs/ui/ZelGeneralProgress.h"

#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <wx/event.h>

class EventDoc;
class WxStillWindow;

// A code of the rostering worker: the RosterPost as payload.
wxDECLARE_EVENT(EVT_ROSTER_POST, wxThreadEvent);

class RosterCtrlDlg : public ZelGeneralProgress {
public:
    RosterCtrlDlg(EventDoc& doc, wxWindow* p_parent);
    // A run still going is stopped and its worker joined.
    ~RosterCtrlDlg() override;

    RosterCtrlPresenter& GetPresenter() { return Presenter; }
    // What the run's worker or one of the dialog's own steps threw; the
    // dialog ended (wxID_ABORT) when it came. Null when nothing did.
    std::exception_ptr TakeFailure();

protected:
    bool OnInitDialog() override;
    // Cancel, Escape or the close box: Stop during a run.
    void OnCancel() override;
    bool IsWorkRunning() const override;

private:
    void OnRoster(wxCommandEvent& event);
    void OnViewErrors(wxCommandEvent& event);
    void OnOk(wxCommandEvent& event);
    void OnRosterMessage(wxThreadEvent& event);

    // Runs a step of the presenter; a failure is kept and ends the dialog.
    void RunStep(const std::function<void()>& f_step);
    // The presenter's state onto the controls.
    void Apply();
    // The focus on OK as it shows at the end of a run; otherwise on the
    // first button shown and enabled of OK, Roster and Cancel, unless a
    // control of the dialog that can take keys has it.
    void KeepKeysOnAButton();
    // As tall as the controls shown take, at the template's width.
    void FitHeight();
    // The main frame still while a run goes; from the end of the run on it
    // paints its data again.
    void FreezeFrame();
    void ThawFrame();
    // The run's end, before the timetable's check: the frame and the
    // dialog painted as they now are.
    void ShowRunEnd();

    RosterCtrlPresenter Presenter;
    // The texts last put on the controls, by id.
    std::map<UINT, std::string> Applied;
    std::exception_ptr pFailure;
    std::unique_ptr<WxStillWindow> pStill;
    bool bOkShown = false;
};

// Opens the dialog modally over the main window. A failure of the run
// comes out of Run once the dialog has gone, for the roster driver.
class WxRosterDialogPort : public IRosterDialogPort {
public:
    void Run(EventDoc& doc) override;
};

// Shows the rostering errors in the library's report dialog, over the
// dialog that asked for it.
class WxRosterReportPort : public IRosterReportPort {
public:
    void ShowReport(const RosterErrorTable& table) override;
};

// Installs both ports for the program's life: from then on the Roster
// command is enabled by its rule and opens the dialog. The program calls
// it once at start-up.
void InstallRosterDialogs();
