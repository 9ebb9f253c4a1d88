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
#pragma once

#include "framework/Types.h"

class EventDoc;
class RosterEngine;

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
