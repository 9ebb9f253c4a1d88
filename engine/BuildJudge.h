// The build as the judge of changes to the members of an event's groups
// (the roster's take-back): the verdict a rebuild of the timetable with the
// fill off gives on the minimums, again and again as members come and go,
// without rebuilding what a change of members leaves as it was.
//
// A rebuild that only judges needs the build map, the build's set-up and
// its minimum passes (BuildEngine::JudgeMinimums); the map is made once,
// and a change of one group's members marks that group's part of it again
// (TTMap::MembersChanged), which is all of the map a fresh one would make
// otherwise. The part reads of the members only those ever away (a group
// is available where they are): a change of the others marks nothing, and
// a group whose members away come back takes back its part as it was. The
// build's counters are made once and renewed for each judge, the search's
// tables of cells once, their table of groups that share members made
// again for each (BuildEngine::JudgeKept), and the map's lists of a
// group's chunks stay until its part changes.
//
// The judge's map is the map in use while it lives (TTMap.h); a map made
// meanwhile, for a whole build beside it, is the one in use until it goes.
#pragma once

#include "engine/BuildEngine.h"
#include "engine/BuildReports.h"
#include "framework/Types.h"

#include <memory>
#include <optional>
#include <vector>

class EventDoc;
class Timetable;
class TTMap;

class BuildJudge {
public:
    // What a rebuild found: whether it reached the check of the minimums
    // (one stopped before, by a lock or a rule, judges nothing), and the
    // rows of the groups it left below a minimum.
    struct Verdict {
        bool bJudged = false;
        std::vector<FailedMinItem> vRows;

        bool operator==(const Verdict&) const = default;
    };

    // Makes the map of the event's timetable as it stands (its locks are
    // what the map reads of it; they stay while the judge lives).
    BuildJudge(EventDoc* p_doc, Timetable* p_timetable);
    ~BuildJudge();
    BuildJudge(const BuildJudge&) = delete;
    BuildJudge& operator=(const BuildJudge&) = delete;

    // The group's members changed since the map was made or last told.
    // Its part of the map is marked again where the members who are ever
    // away changed; where they come back to those before the last change,
    // it takes back that part as it was then.
    void MembersChanged(int i_group);

    // The verdict of a rebuild of the timetable as the event now stands.
    // The timetable is left as the rebuild's passes left it. Nothing is
    // shown: a progress port of its own keeps the passes' window away from
    // the user, the message boxes stay as the caller set them.
    Verdict Judge();

    // The same verdict by the whole build with the fill off, the build's
    // own reports answered by script (the minimum report "make changes"),
    // on a map made anew: what Judge must always agree with.
    static Verdict JudgeByBuild(EventDoc* p_doc, Timetable* p_timetable);

private:
    EventDoc* pDoc;
    Timetable* pTimetable;
    std::unique_ptr<TTMap> pMap;
    BuildEngine::JudgeKept Kept;
    // Each group's members who are ever away (the only ones its part of
    // the map reads) as that part was last marked for, and where they
    // changed, those before and that part as it was for them.
    struct Marked {
        std::vector<LONG> vAway;
        std::optional<std::vector<LONG>> vPreviousAway;
        std::vector<bool> vPreviousFlags;
    };
    std::vector<Marked> vMarked;
};
