// What follows a rostering run, the same in the roster dialog (its
// presenter) and in the headless roster (evetool, the tests): the engine's
// pass state given back, the change routine when the run changed members,
// and the timetable's check, which sets the timetable's build date and
// valid flag from what it is and can tell a failure.
//
// The check gives Check timetable's verdict, and cheaply where it can: a
// timetable is valid only when its counts and runs and its minimums all
// pass, and the minimums need neither the build map nor the participants'
// counts, which for a large event take more memory and time than the run
// itself. After a run that changed members only the locks stay, so most
// groups are then below their minimums: the minimums are looked at first,
// and the whole check runs only when they pass.
//
// Between the two, the take-back: the room a participant's maximums keep
// (RosterRoom.h) is counted one membership at a time, and what closes a
// group's last places may be several memberships together, or their
// clashes with the locks. The build is the judge: where a membership the
// run gave went to a member of a group that still needs placements beyond
// its locks, the timetable is rebuilt on a copy of the event, with the
// fill off, as the build after the roster will build it; where that
// rebuild fails a minimum row the event as it was before the run did not
// fail (or fails it by more), the memberships the run gave to the members
// of the groups that now fail go again, the latest first, one at a time
// and judged again after each, until the rebuild's minimums hold as they
// did before the run. Each membership taken back is an error record of
// the run's report. The rebuilds go only as far as decides the verdict
// (BuildJudge.h: the build's road to its minimum check), on one copy of
// the event whose members change between them.
#pragma once

#include "framework/Types.h"
#include "roster/RosterEngine.h"

#include <vector>

class EventDoc;

class RosterAfterRun {
public:
    // Whether a failed check is told, and after what kind of run.
    enum class Tell {
        // Nothing shown (the headless roster).
        e_quiet,
        // After a run without errors: the check's own messages, then
        // "Rostering has completed successfully, but the resulting
        // timetable is invalid."
        e_after_success,
        // After a run with errors: "The timetable is invalid.  Build the
        // timetable to correct errors.", which the error report does not
        // say.
        e_after_errors,
    };

    // The engine's counters and mover, which only the passes use, go back,
    // to the system, before what follows the run needs memory of its own.
    static void ReleaseRun(RosterEngine& engine);

    // The take-back (see above), after ReleaseRun and before the change
    // routine, over the engine of the run (which kept the members before
    // it). The records of what was taken back, in the order taken, for
    // RosterEngine::AddErrors once the recount after the run has made the
    // error list; none when nothing was. The memberships taken back leave
    // the document's groups; the caller runs the change routine as after
    // any run that changed members.
    static std::vector<RosterEngine::Error> TakeBack(EventDoc& doc, const RosterEngine& engine);

    // The change routine for the groups, after a run that changed members:
    // the engine rosters into locked placements only, and a participant it
    // gave a locked group may sit at that time in a group placed without a
    // lock, so the routine keeps only the locks, as after every other edit
    // of the members, and nobody is placed twice. The timetable is a new
    // one afterwards: an engine made over the old one is stale.
    static void ChangeGroups(EventDoc& doc);

    // The timetable's check after a run (see above). TRUE when the
    // timetable is valid; FALSE also when the event has no timetable.
    static BOOL CheckTimetable(EventDoc& doc, Tell e_tell);
};
