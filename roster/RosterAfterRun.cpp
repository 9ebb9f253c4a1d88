#include "roster/RosterAfterRun.h"

#include "engine/BuildEngine.h"
#include "engine/BuildJudge.h"
#include "engine/BuildReports.h"
#include "engine/TTMap.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/FreedMemory.h"
#include "model/General.h"
#include "model/Group.h"
#include "model/Participant.h"
#include "model/ShellPorts.h"
#include "roster/RosterEngine.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

enum : UINT {
    IDS_TIMETABLE_INVALID = 160,
    IDS_ROSTER_TIMETABLE_INVALID = 1086,
};

// Answers every box with its default button and shows none.
class QuietBoxes : public IMessageBoxPort {
public:
    QuietBoxes() : pPrevious(SetMessageBoxPort(this)) {}
    ~QuietBoxes() override { SetMessageBoxPort(pPrevious); }
    QuietBoxes(const QuietBoxes&) = delete;
    QuietBoxes& operator=(const QuietBoxes&) = delete;
    int Show(const std::string&, const std::string&, std::uint32_t u_style) override { return DefaultAnswer(u_style); }

private:
    IMessageBoxPort* pPrevious;
};

// The minimums as Check timetable finds them, without a build map: the
// build engine's own minimum check, which counts the groups' placements
// only and reports nothing.
BOOL MinimumsHold(EventDoc& doc, Timetable& timetable)
{
    BuildEngine engine(&doc, &timetable, nullptr);
    BOOL b_again = FALSE;
    return engine.CheckMinimums(FALSE, b_again, FALSE) == BuildEngine::succeeded ? TRUE : FALSE;
}

// The group needs placements beyond its locks: its event minimum, a venue
// minimum, or its day minimum on a day it can be placed on, as the build's
// check of the minimums counts them, are more than its locks give.
bool NeedsPlacements(const EventDoc& doc, const Timetable& timetable, const Group& group, const TTLocArray& a_locs)
{
    const int n_days = timetable.GetNumDays();
    const int n_venues = doc.GetNumVenues();
    const auto count_at = [&](bool b_venue, int i_at) {
        UINT n = 0;
        for (int i = 0; i < a_locs.GetSize(); ++i)
            n += (b_venue ? a_locs[i].GetVenue() : a_locs[i].GetDay()) == i_at ? 1 : 0;
        return n;
    };
    if (!group.GetUseVenueLimits()) {
        if (static_cast<UINT>(a_locs.GetSize()) < group.GetEventLimits().GetMin())
            return true;
    } else {
        const VenueList& venues = doc.GetVenues();
        for (int v = 0; v < n_venues; ++v) {
            const VenueLimit* p_lim = group.GetVenueLimit(venues.GetVenue(v).GetKey());
            if (p_lim != nullptr && count_at(true, v) < p_lim->Limit.GetMin())
                return true;
        }
    }
    const UINT u_day_min = group.GetDayLimits().GetMin();
    for (int d = 0; u_day_min > 0 && d < n_days; ++d) {
        if (count_at(false, d) < u_day_min && group.IsPlaceableOnDay(&doc, timetable.GetDay(d)))
            return true;
    }
    return false;
}

// The rows of the rebuild after that the rebuild before did not fail, or
// failed with more placed.
std::vector<FailedMinItem> NewRows(const std::vector<FailedMinItem>& v_before,
                                   const std::vector<FailedMinItem>& v_after)
{
    std::vector<FailedMinItem> v_new;
    for (const FailedMinItem& row : v_after) {
        const bool b_old = std::any_of(v_before.begin(), v_before.end(), [&](const FailedMinItem& old) {
            return old.sGroup == row.sGroup && old.sWhere == row.sWhere && old.uActual <= row.uActual;
        });
        if (!b_old)
            v_new.push_back(row);
    }
    return v_new;
}

// The participant leaves the group (found by key), as un-rostering takes a
// member out.
void TakeOut(EventDoc& doc, LONG l_group_key, LONG l_part_key)
{
    GroupList& groups = doc.GetGroups();
    const int g = groups.FindByKey(l_group_key);
    if (g < 0)
        return;
    const GroupMembers& members = static_cast<const Group&>(groups[g]).GetMembers();
    const int i_member = members.Find(l_part_key);
    if (i_member < 0)
        return;
    GroupMembers remaining(members);
    remaining.RemoveAt(i_member);
    groups[g].GetMembers() = remaining;
    groups[g].InvalidateAvailabilityCache();
}

using Verdict = BuildJudge::Verdict;

} // namespace

std::vector<RosterEngine::Error> RosterAfterRun::TakeBack(EventDoc& doc, const RosterEngine& engine)
{
    std::vector<RosterEngine::Error> v_taken;
    const std::vector<GroupMembers>* p_before = engine.GetMembersBefore();
    Timetable* p_timetable = doc.GetTimetable();
    if (p_before == nullptr || p_timetable == nullptr || p_timetable != engine.GetTimetable())
        return v_taken;
    const GroupList& groups = doc.GetGroups();
    const ParticipantList& parts = doc.GetParticipants();
    const int n_groups = groups.GetNumGroups();

    // The memberships the run gave, the latest first, that went to a
    // member of a group still needing placements beyond its locks: any
    // other leaves the next build's search as it was, and no rebuild is
    // needed to judge it.
    std::vector<int> v_needs(static_cast<std::size_t>(n_groups), -1);
    const auto needs = [&](int g) {
        int& i_needs = v_needs[static_cast<std::size_t>(g)];
        if (i_needs < 0)
            i_needs = NeedsPlacements(doc, *p_timetable, groups[g], engine.GetGroupPlacements(g)) ? 1 : 0;
        return i_needs == 1;
    };
    std::vector<std::pair<int, int>> v_given = engine.GetGivenMemberships();
    std::reverse(v_given.begin(), v_given.end());
    std::vector<std::vector<int>> v_part_groups(static_cast<std::size_t>(parts.GetNumParticipants()));
    {
        std::vector<char> v_asked(v_part_groups.size(), 0);
        for (const auto& [i_part, i_group] : v_given)
            v_asked[static_cast<std::size_t>(i_part)] = 1;
        for (int g = 0; g < n_groups; ++g) {
            const GroupMembers& members = groups[g].GetMembers();
            for (int m = 0; m < members.GetSize(); ++m) {
                const int p = parts.FindByKey(members[m].lParticipantKey);
                if (p >= 0 && v_asked[static_cast<std::size_t>(p)])
                    v_part_groups[static_cast<std::size_t>(p)].push_back(g);
            }
        }
    }
    std::erase_if(v_given, [&](const std::pair<int, int>& given) {
        const std::vector<int>& v_groups = v_part_groups[static_cast<std::size_t>(given.first)];
        return std::none_of(v_groups.begin(), v_groups.end(), needs);
    });
    if (v_given.empty())
        return v_taken;

    // Nothing the rebuilds show or ask reaches the user.
    const QuietBoxes quiet;
    // One copy of the event is judged throughout, its members changed
    // between the judges: the event as the run left it, as it was before
    // the run, then with the memberships taken back.
    std::unique_ptr<EventDoc> p_copy = doc.MakeTrialCopy();
    p_copy->RebuildTimetable();
    if (p_copy->GetTimetable() == nullptr)
        return v_taken;
    GroupList& copy_groups = p_copy->GetGroups();
    std::vector<int> v_copy_of(static_cast<std::size_t>(n_groups), -1);
    for (int g = 0; g < n_groups; ++g)
        v_copy_of[static_cast<std::size_t>(g)] = copy_groups.FindByKey(groups[g].GetKey());
    BuildJudge judge(p_copy.get(), p_copy->GetTimetable());
    // The copy's group takes the members given, and the judge is told
    // where they differ from the group's own.
    const auto put_members = [&](int i_group, const GroupMembers& members) {
        const int i_copy = v_copy_of[static_cast<std::size_t>(i_group)];
        if (i_copy < 0)
            return;
        GroupMembers& copy_members = copy_groups[i_copy].GetMembers();
        if (copy_members == members)
            return;
        copy_members = members;
        copy_groups[i_copy].InvalidateAvailabilityCache();
        judge.MembersChanged(i_copy);
    };

    Verdict after = judge.Judge();
    if (!after.bJudged || after.vRows.empty())
        return v_taken;
    const std::size_t n_before = std::min(static_cast<std::size_t>(n_groups), p_before->size());
    for (std::size_t g = 0; g < n_before; ++g)
        put_members(static_cast<int>(g), (*p_before)[g]);
    const Verdict before = judge.Judge();
    if (!before.bJudged)
        return v_taken;
    for (std::size_t g = 0; g < n_before; ++g)
        put_members(static_cast<int>(g), groups[static_cast<int>(g)].GetMembers());

    // The copy's members of the group: the document's, less those taken
    // back, in the document's order.
    std::vector<std::pair<int, int>> v_out;
    const auto set_copy = [&](int i_group) {
        GroupMembers members(groups[i_group].GetMembers());
        for (int m = members.GetSize() - 1; m >= 0; --m) {
            const LONG l_part_key = members[m].lParticipantKey;
            if (std::any_of(v_out.begin(), v_out.end(), [&](const std::pair<int, int>& out) {
                    return out.second == i_group && parts[out.first].GetKey() == l_part_key;
                }))
                members.RemoveAt(m);
        }
        put_members(i_group, members);
    };
    const auto holds = [&](const Verdict& verdict) {
        return verdict.bJudged && NewRows(before.vRows, verdict.vRows).empty();
    };

    // The latest membership given to a member of a group that now fails;
    // where none is, the latest of the others; until the rows hold.
    std::vector<std::string> v_for;
    for (std::vector<FailedMinItem> v_new = NewRows(before.vRows, after.vRows); !v_new.empty() && !v_given.empty();
         v_new = NewRows(before.vRows, after.vRows)) {
        std::unordered_set<std::string> s_failing;
        for (const FailedMinItem& row : v_new)
            s_failing.insert(row.sGroup);
        std::string s_for;
        auto it_take = std::find_if(v_given.begin(), v_given.end(), [&](const std::pair<int, int>& given) {
            for (const int g : v_part_groups[static_cast<std::size_t>(given.first)]) {
                if (s_failing.count(groups[g].GetName()) > 0) {
                    s_for = groups[g].GetName();
                    return true;
                }
            }
            return false;
        });
        if (it_take == v_given.end()) {
            it_take = v_given.begin();
            s_for = v_new.front().sGroup;
        }
        const std::pair<int, int> taken = *it_take;
        v_given.erase(it_take);
        v_out.push_back(taken);
        v_for.push_back(s_for);
        set_copy(taken.second);
        after = judge.Judge();
        if (!after.bJudged)
            break;
    }
    // A search as the build's finds its way anew after each change: some
    // of what went on the way may not be needed once the rest has gone.
    // Each goes back in turn, the earliest given first, and stays where
    // the minimums still hold as before. The last taken back stays out:
    // the rebuild before it went, with the others out, failed.
    if (holds(after) && !v_out.empty()) {
        for (std::size_t i = v_out.size() - 1; i-- > 0;) {
            const std::pair<int, int> taken = v_out[i];
            const std::string s_for = v_for[i];
            v_out.erase(v_out.begin() + static_cast<std::ptrdiff_t>(i));
            v_for.erase(v_for.begin() + static_cast<std::ptrdiff_t>(i));
            set_copy(taken.second);
            if (holds(judge.Judge()))
                continue;
            v_out.insert(v_out.begin() + static_cast<std::ptrdiff_t>(i), taken);
            v_for.insert(v_for.begin() + static_cast<std::ptrdiff_t>(i), s_for);
            set_copy(taken.second);
        }
    }

    for (std::size_t i = 0; i < v_out.size(); ++i) {
        const Participant& part = parts[v_out[i].first];
        const Group& group = groups[v_out[i].second];
        // The style the membership gave the participant.
        LONG l_style = -1;
        for (const LONG l_key : RosterEngine::GetNeeds(&doc, part).vStyles) {
            if (group.GetStyles().Find(l_key) >= 0) {
                l_style = l_key;
                break;
            }
        }
        v_taken.push_back({part.GetKey(), l_style, FormatMessageId2(IDS_ROSTER_TAKEN_BACK, group.GetName(), v_for[i])});
    }
    for (const std::pair<int, int>& taken : v_out)
        TakeOut(doc, groups[taken.second].GetKey(), parts[taken.first].GetKey());
    return v_taken;
}

void RosterAfterRun::ReleaseRun(RosterEngine& engine)
{
    engine.ReleasePassState();
    // The pass state was made on the worker thread, in the allocator's
    // arena of that thread, and what follows the run allocates on this one,
    // from another: freed and kept, the run's memory would stay resident
    // beside the check's instead of making room for it. The counters of a
    // large event hand themselves back as they go; a smaller event's are
    // handed back here.
    ReturnFreedMemory();
}

void RosterAfterRun::ChangeGroups(EventDoc& doc)
{
    doc.DocChanged(UpdateViewHint::e_groups);
}

BOOL RosterAfterRun::CheckTimetable(EventDoc& doc, Tell e_tell)
{
    Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr)
        return FALSE;
    BOOL b_valid = FALSE;
    {
        // After a run with errors the user reads the error report, and the
        // headless roster shows nothing: the check only sets the
        // timetable's state there, and says nothing of its own.
        std::optional<QuietBoxes> quiet;
        if (e_tell != Tell::e_after_success)
            quiet.emplace();
        if (MinimumsHold(doc, *p_timetable)) {
            TTMap map(&doc, p_timetable);
            map.Build();
            BuildEngine engine(&doc, p_timetable, &map);
            BOOL b_changed = FALSE;
            b_valid = engine.Check(&b_changed) > 0 ? TRUE : FALSE;
        } else if (p_timetable->IsValid()) {
            // As Check leaves a timetable it finds invalid.
            p_timetable->SetValid(FALSE);
        }
    }
    if (!b_valid && e_tell == Tell::e_after_success)
        ShowMessageId(IDS_ROSTER_TIMETABLE_INVALID, "", MB_OK | MB_ICONEXCLAMATION);
    else if (!b_valid && e_tell == Tell::e_after_errors)
        ShowMessageId(IDS_TIMETABLE_INVALID, "", MB_OK | MB_ICONEXCLAMATION);
    return b_valid;
}
