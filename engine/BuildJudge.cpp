#include "engine/BuildJudge.h"

#include "engine/BuildEngine.h"
#include "engine/BuildPorts.h"
#include "engine/BuildTables.h"
#include "engine/ProgressPort.h"
#include "engine/SelCounters.h"
#include "engine/TTMap.h"
#include "model/EventDoc.h"
#include "model/FreedMemory.h"
#include "model/Group.h"
#include "model/Participant.h"
#include "model/Timetable.h"

#include <algorithm>

namespace {

// The keys of the group's members whose participants are away at some
// time, in order: the only members the group's availability reads
// (Group::IsAvailableForMembers), and with it the group's part of the map.
std::vector<LONG> AwayMembers(const EventDoc& doc, const Group& group)
{
    std::vector<LONG> v_keys;
    const ParticipantList& parts = doc.GetParticipants();
    const GroupMembers& members = group.GetMembers();
    for (int m = 0; m < members.GetSize(); ++m) {
        const int i_part = parts.FindByKey(members[m].lParticipantKey);
        if (i_part >= 0 && parts[i_part].GetUnavailable().GetNumDays() > 0)
            v_keys.push_back(members[m].lParticipantKey);
    }
    std::sort(v_keys.begin(), v_keys.end());
    v_keys.erase(std::unique(v_keys.begin(), v_keys.end()), v_keys.end());
    return v_keys;
}

} // namespace

BuildJudge::BuildJudge(EventDoc* p_doc, Timetable* p_timetable)
    : pDoc(p_doc), pTimetable(p_timetable), pMap(std::make_unique<TTMap>(p_doc, p_timetable))
{
    pMap->Build();
    const GroupList& groups = pDoc->GetGroups();
    vMarked.resize(static_cast<std::size_t>(groups.GetNumGroups()));
    for (int g = 0; g < groups.GetNumGroups(); ++g)
        vMarked[static_cast<std::size_t>(g)].vAway = AwayMembers(*pDoc, groups[g]);
}

BuildJudge::~BuildJudge()
{
    // The counters, the tables and the map first, then what the judges
    // freed goes back to the system for what follows them.
    Kept.pCounters.reset();
    Kept.pTables.reset();
    pMap.reset();
    ReturnFreedMemory();
}

void BuildJudge::MembersChanged(int i_group)
{
    Marked& marked = vMarked.at(static_cast<std::size_t>(i_group));
    std::vector<LONG> v_away = AwayMembers(*pDoc, static_cast<const GroupList&>(pDoc->GetGroups())[i_group]);
    // Members who are never away change nothing of the map.
    if (v_away == marked.vAway)
        return;
    std::vector<bool> v_flags = pMap->GetGroupFlags(i_group);
    // The group's runs among the locks go with its part of the map.
    if (marked.vPreviousAway && *marked.vPreviousAway == v_away) {
        pMap->SetGroupFlags(i_group, marked.vPreviousFlags);
        Kept.Runs.TakeBack(i_group);
    } else {
        pMap->MembersChanged(i_group);
        Kept.Runs.Forget(i_group);
    }
    marked.vPreviousAway = std::move(marked.vAway);
    marked.vPreviousFlags = std::move(v_flags);
    marked.vAway = std::move(v_away);
}

BuildJudge::Verdict BuildJudge::Judge()
{
    Verdict verdict;
    const HeadlessProgress progress;
    {
        BuildEngine engine(pDoc, pTimetable, pMap.get());
        verdict.bJudged = engine.JudgeMinimums(Kept, verdict.vRows) != FALSE;
    }
    return verdict;
}

BuildJudge::Verdict BuildJudge::JudgeByBuild(EventDoc* p_doc, Timetable* p_timetable)
{
    Verdict verdict;
    if (p_timetable == nullptr)
        return verdict;
    p_doc->GetPreferences().SetFillEmptySlots(FALSE);
    ScriptedBuildDialogs dialogs;
    dialogs.MakeChanges();
    const ScriptedBuildWindow window;
    const HeadlessProgress progress;
    {
        TTMap map(p_doc, p_timetable);
        map.Build();
        BuildEngine engine(p_doc, p_timetable, &map);
        BOOL b_started = FALSE;
        engine.Build(&b_started, TRUE);
        switch (engine.GetStats().eEnd) {
        case BuildEngine::e_built:
        case BuildEngine::e_rotation_failed:
            verdict.bJudged = true;
            break;
        case BuildEngine::e_minimums_failed:
            verdict.bJudged = !dialogs.vMinimums.empty();
            if (verdict.bJudged)
                verdict.vRows = dialogs.vMinimums.back().GetRows();
            break;
        default:
            break;
        }
    }
    ReturnFreedMemory();
    return verdict;
}
