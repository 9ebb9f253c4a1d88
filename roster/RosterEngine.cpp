/*
 * Rosters participants into groups for the styles they ask for, working against the timetable's
 * locked placements, and also recounts, undoes and reports the result. Prepare, or Recount, first
 * rebuilds the per-group data from the locked cells: clash lists widened by travel-time meetings,
 * an optional clash bit matrix, the runs of a group shorter than its venue minimum, and each
 * participant's locked groups. A minimum pass then places each participant's ordered styles up to
 * its minimum and retries the failures at deeper search levels. A maximum pass sweeps style by
 * style until no level finds anything more. NoteMembership keeps the room, the record of joins and
 * the locked-group lists in step with each membership change, and Errors collects the failures
 * that the error table shows.
 */
#include "roster/RosterEngine.h"

#include "engine/BuildTables.h"
#include "engine/DayLine.h"
#include "engine/Generator.h"
#include "engine/LockRules.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Group.h"
#include "model/Participant.h"
#include "roster/RosterRoom.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {

// Prepare sets the matching text on the status and also posts it to the port as
// ROSTER_POST_PASS_TEXT.
const char* const kMinimumPassText = "Rostering to minimum limits...";
const char* const kMaximumPassText = "Rostering to maximum limits...";

// These are the title and description of the table that GetErrorTable builds.
const char* const kErrorsTitle = "Rostering errors";
const char* const kErrorsDescription =
    "Some participants are incorrectly rostered or could not be rostered according to your specification.  "
    "The following list shows participants and the styles that failed.";

// The working state of one maximum pass: per participant the numbers of
// styles still to place before its minimum and its maximum are reached and
// the style keys still to place; per style the participants still to place
// in it. A key placed is freed (-1) in both lists, not removed.
class StyleRoster {
public:
    // The counts start at the participant's required minimum and maximum, or at zero when it has
    // no styles. Each success in the maximum sweep lowers them, but never below zero.
    struct PartStylesCount {
        int nRemainingMin = 0;
        int nRemainingMax = 0;
        KeyList Styles;
    };

    // The two indexes are initialised with the document's participant and style counts, which are
    // taken when the roster is made.
    StyleRoster(const EventDoc* p_doc)
        : nStyles(p_doc->GetStyles().GetCount()), nParticipants(p_doc->GetParticipants().GetNumParticipants())
    {
        PartIndex.InitIndex(static_cast<UINT>(nParticipants));
        StyleIndex.InitIndex(static_cast<UINT>(nStyles));
    }

    // The participant wants the style: its key goes to the style's list
    // once, at the end; Fill hands the lists to the style index, the
    // styles in the order they were first met, as adding each key to the
    // index's list in turn would leave it. A list of thousands is made in
    // one go, not searched from its start for every key.
    void Add(LONG l_style, LONG l_part_key)
    {
        // Indexing creates an empty list for a style not met before, and that empty list is what
        // records the style's place in vStyleOrder.
        std::vector<LONG>& v_keys = StyleKeys[l_style];
        if (v_keys.empty())
            vStyleOrder.push_back(l_style);
        // RosterToMaximum adds all of one participant's styles before moving to the next
        // participant, so a repeat of the same pair always finds that participant last in the
        // style's list. For example, participant 7 asking for styles 3, 5, 3 is listed under style
        // 3 once.
        if (!v_keys.empty() && v_keys.back() == l_part_key)
            return;
        // The place stored is the index the key takes in the list, so TakePlace can find it
        // without searching the list.
        Places[l_style].emplace(l_part_key, static_cast<int>(v_keys.size()));
        v_keys.push_back(l_part_key);
    }
    void Fill()
    {
        for (const LONG l_style : vStyleOrder) {
            const std::vector<LONG>& v_keys = StyleKeys[l_style];
            // Fill must come after every Add and before the sweep starts, because the style index
            // is only filled here.
            KeyList keys(static_cast<int>(v_keys.size()));
            for (std::size_t i = 0; i < v_keys.size(); ++i)
                keys.SetAt(static_cast<int>(i), v_keys[i]);
            StyleIndex[l_style] = keys;
        }
    }
    // The participant's place in the style's list, which it leaves (-1
    // when it is not there).
    int TakePlace(LONG l_style, LONG l_part_key)
    {
        // Indexing an unknown style creates an empty map for it, which then gives -1. Because the
        // entry is erased, a second take of the same key also gives -1, so each key is freed only
        // once.
        auto& places = Places[l_style];
        const auto it = places.find(l_part_key);
        if (it == places.end())
            return -1;
        const int i_place = it->second;
        places.erase(it);
        return i_place;
    }

    int nStyles;
    int nParticipants;
    // Keyed by participant key, this holds what that participant still has to place.
    ZelKeyIndex<PartStylesCount> PartIndex;
    // Keyed by style key, this holds the participant keys still to place in that style. A key that
    // has been placed is set to -1 and left in the list.
    ZelKeyIndex<KeyList> StyleIndex;

private:
    // These are the style keys in the order they were first met, and Fill follows this order.
    std::vector<LONG> vStyleOrder;
    std::unordered_map<LONG, std::vector<LONG>> StyleKeys;
    // Each style maps a participant key to that key's index in the style's list.
    std::unordered_map<LONG, std::unordered_map<LONG, int>> Places;
};

} // namespace

int SlotTimeOrder::Compare(const Timeslot& a, const Timeslot& b, int i_mode) const
{
    // Without a document every pair of slots compares as equal.
    return pDoc ? pDoc->CompareSlotTimes(a, b, i_mode) : 0;
}

// ---- errors ----

void RosterEngine::ErrorRecord::AddError(LONG l_part_key, LONG l_style_key, const std::string& s_message)
{
    // A key of -1 stands for no participant or no style. For example, the stop on all-full groups
    // records only one of the two keys.
    Add(Error{l_part_key, l_style_key, s_message});
}

void RosterEngine::ErrorRecord::RemoveErrors(LONG l_part_key)
{
    // The walk runs backwards, so RemoveAt only shifts entries that have already been checked.
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i).lParticipantKey == l_part_key)
            RemoveAt(i);
    }
}

void RosterEngine::ErrorRecord::RemoveErrors(LONG l_part_key, LONG l_style_key)
{
    // Only the entries that match both the participant and the style are removed.
    for (int i = GetSize() - 1; i >= 0; --i) {
        if (GetAt(i).lParticipantKey == l_part_key && GetAt(i).lStyleKey == l_style_key)
            RemoveAt(i);
    }
}

// ---- construction ----

RosterEngine::RosterEngine(EventDoc* p_doc)
    : pDoc(p_doc), pTimetable(p_doc->GetTimetable()),
      SlotOrder(p_doc)
{
    // The clash lists and placement lists are indexed by group position, not group key, and are
    // sized once here. RebuildGroupData only empties them.
    const int n_groups = pDoc->GetGroups().GetNumGroups();
    ClashLists.SetSize(n_groups);
    GroupPlacements.SetSize(n_groups);
    Errors.pDoc = pDoc;
    Errors.pTimetable = pTimetable;
    GroupIndex.InitIndex(static_cast<UINT>(n_groups));
    ChainGuards.InitIndex(static_cast<UINT>(n_groups));
}

RosterEngine::~RosterEngine() = default;

// Style entries with a negative key are skipped, and vOrders stays parallel to vStyles. When there
// are no limits, both minimum and maximum equal the style count. Otherwise each limit is capped by
// that count: with 4 styles and limits of 2 to 6, the minimum is 2 and the maximum is 4.
RosterEngine::Needs RosterEngine::GetNeeds(const EventDoc* p_doc, const Participant& part)
{
    Needs needs;
    const RosterStyleArray& a_styles = part.GetRosterStyles(p_doc, needs.bOrdered);
    for (int i = 0; i < a_styles.GetSize(); ++i) {
        if (a_styles[i].lStyleKey < 0)
            continue;
        needs.vStyles.push_back(a_styles[i].lStyleKey);
        needs.vOrders.push_back(a_styles[i].lOrder);
    }
    const UINT n_styles = static_cast<UINT>(needs.vStyles.size());
    const RosterLim& limit = part.GetRosterLim(p_doc);
    if (limit.uType == SchedLim::e_no_limits) {
        needs.nRequiredMin = static_cast<int>(n_styles);
        needs.nRequiredMax = static_cast<int>(n_styles);
    } else {
        needs.nRequiredMin = static_cast<int>(std::min(n_styles, limit.GetMin()));
        needs.nRequiredMax = static_cast<int>(std::min(n_styles, limit.GetMax()));
    }
    return needs;
}

std::string RosterEngine::GetSearchLevelName(int i_level, BOOL b_parenthesised)
{
    std::string s_name;
    switch (i_level) {
    case e_basic_search:
        s_name = "Basic search";
        break;
    case e_level2_search:
        s_name = "Level 2 search";
        break;
    case e_maximum_search:
        s_name = "Maximum search";
        break;
    // An unknown level gives an empty name, even when brackets were asked for.
    default:
        return {};
    }
    return b_parenthesised ? "(" + s_name + ")" : s_name;
}

BOOL RosterEngine::IsGroupFull(int i_group) const
{
    const Group& group = pDoc->GetGroups()[i_group];
    // A group counts as full once its members reach its maximum size.
    return group.GetMembers().GetSize() >= group.GetMaxGroupSize() ? TRUE : FALSE;
}

// ---- posting ----

void RosterEngine::PostCode(int i_code)
{
    // With no port set, nothing is posted.
    if (pPort)
        pPort->Post(RosterPost{i_code, -1, 0, {}});
}

void RosterEngine::PostText(int i_code, const std::string& s_text)
{
    if (pPort)
        pPort->Post(RosterPost{i_code, -1, 0, s_text});
}

void RosterEngine::CommitTry(RosterTransaction& trans)
{
    // Only the outermost commit makes changes final: an inner one may yet
    // be rolled back with the try around it.
    const BOOL b_final = trans.GetId() == 0;
    trans.Commit();
    if (b_final && pModified)
        pModified->store(true);
}

// ---- preparation ----

void RosterEngine::Prepare(BOOL b_minimum, std::atomic<bool>* p_modified, IRosterPostPort* p_port,
                           RosterStatus* p_status, const std::atomic<bool>* p_cancel, std::atomic<bool>* p_skip)
{
    // The receiver of the previous pass hears that a pass starts; a new
    // engine has none. The range is taken now, before the counters start
    // again.
    if (pPort) {
        // The minimum pass announces every participant that has rostering. The maximum pass
        // announces only those not already at their maximum, clamped at zero: 40 with rostering
        // and 15 at maximum gives 25. This post goes to the previous port, before pPort is
        // replaced below.
        RosterPost post{ROSTER_POST_PASS_START, b_minimum ? ROSTER_MINIMUM_PASS : ROSTER_MAXIMUM_PASS, 0, {}};
        if (p_status) {
            const RosterCounts counts = p_status->GetSnapshot();
            post.uRange = counts.nWithRostering;
            if (!b_minimum)
                post.uRange = counts.nWithRostering > counts.nToMaximum ? counts.nWithRostering - counts.nToMaximum : 0;
        }
        pPort->Post(post);
    }
    // From here on, posts go to the new port. A null port silences them.
    pPort = p_port;
    // When this flag is set, PlaceFirstOrdered stops a participant as soon as its required minimum
    // is held.
    iPassFlag = b_minimum ? 1 : 0;
    if (p_status) {
        const std::string s_text = b_minimum ? kMinimumPassText : kMaximumPassText;
        p_status->SetPassText(s_text);
        PostText(ROSTER_POST_PASS_TEXT, s_text);
    }

    pMover = std::make_unique<RosterMove>(this);
    pModified = p_modified;
    pCancel = p_cancel;
    pSkip = p_skip;

    // The counters are cleared only after the start post has read its snapshot.
    if (p_status)
        p_status->ClearPassCounters();
    // The group data has to be rebuilt before memberships are counted, because counting walks
    // GroupPlacements and uses the participant index that the rebuild fills. The room comes last
    // because it reads both.
    Errors.RemoveAll();
    RebuildGroupData();
    CountLockedMemberships();
    pRoom = std::make_unique<RosterRoom>();
    // Without a timetable the room stays unbuilt, and there are no locked placements to build it
    // from.
    if (pTimetable != nullptr)
        pRoom->Build(*pDoc, *pTimetable, GroupPlacements, [this](LONG l_key) { return FindParticipant(l_key); });
}

void RosterEngine::CountLockedMemberships()
{
    // Only the locked placements stay after a run: the unlocked ones go
    // with the change routine, so they count for nothing in a
    // participant's limits, or they would limit the run by what it does
    // not keep. The memberships are the document's as they stand now,
    // those an earlier pass gave included: counted as the build's lock
    // check counts them, each membership once in every locked placement
    // of its group.
    // A member the event does not know breaks the counters' contract, as
    // when the counters count a placement.
    if (!pCounters)
        pCounters = std::make_unique<SelCounters>(pDoc, pTimetable, TRUE);
    pCounters->ResetCounts();
    const GroupList& groups = pDoc->GetGroups();
    // For example, a group with 3 locked placements and 5 members adds 3 counts to each member,
    // one for the day and venue of each placement.
    for (int g = 0; g < GroupPlacements.GetSize(); ++g) {
        const TTLocArray& a_locs = GroupPlacements[g];
        if (a_locs.GetSize() == 0)
            continue;
        const GroupMembers& members = groups[g].GetMembers();
        for (int m = 0; m < members.GetSize(); ++m) {
            const int i_index = FindParticipant(members[m].lParticipantKey);
            ZEL_ASSERT(i_index >= 0);
            for (int i = 0; i < a_locs.GetSize(); ++i)
                pCounters->IncPartCount(i_index, a_locs[i].GetDay(), a_locs[i].GetVenue());
        }
    }
}

void RosterEngine::ReleasePassState()
{
    pMover.reset();
    pCounters.reset();
    pRoom.reset();
}

void RosterEngine::KeepMembersBefore()
{
    const GroupList& groups = pDoc->GetGroups();
    // The members are kept by group position for GetGivenMemberships. Each participant's join list
    // starts empty, and the join counter restarts, so the first join of the run is numbered 1.
    pMembersBefore = std::make_unique<std::vector<GroupMembers>>();
    pMembersBefore->reserve(static_cast<std::size_t>(groups.GetNumGroups()));
    for (int g = 0; g < groups.GetNumGroups(); ++g)
        pMembersBefore->push_back(groups[g].GetMembers());
    vGiven.assign(static_cast<std::size_t>(pDoc->GetParticipants().GetNumParticipants()), {});
    nGiven = 0;
}

// Gives the participant and group positions of the memberships joined during the run that are
// still held and were not held before it, in the order they were joined. The list is empty unless
// KeepMembersBefore has run.
std::vector<std::pair<int, int>> RosterEngine::GetGivenMemberships() const
{
    std::vector<std::pair<int, int>> v_given;
    if (!pMembersBefore)
        return v_given;
    const GroupList& groups = pDoc->GetGroups();
    const ParticipantList& participants = pDoc->GetParticipants();
    std::vector<std::pair<std::uint64_t, std::pair<int, int>>> v_order;
    for (std::size_t p = 0; p < vGiven.size(); ++p) {
        const LONG l_part_key = participants[static_cast<int>(p)].GetKey();
        for (const auto& [i_group, n_order] : vGiven[p]) {
            // A membership the search moved out of the way and gave back
            // was there before the run: it is not the run's.
            if (i_group < 0 || i_group >= groups.GetNumGroups()
                || (static_cast<std::size_t>(i_group) < pMembersBefore->size()
                    && (*pMembersBefore)[static_cast<std::size_t>(i_group)].HasMember(l_part_key))
                || !groups[i_group].GetMembers().HasMember(l_part_key))
                continue;
            // The join number leads each entry, so sorting orders by join. The numbers are unique
            // because each join increments nGiven.
            v_order.push_back({n_order, {static_cast<int>(p), i_group}});
        }
    }
    std::sort(v_order.begin(), v_order.end());
    v_given.reserve(v_order.size());
    for (const auto& entry : v_order)
        v_given.push_back(entry.second);
    return v_given;
}

void RosterEngine::AddErrors(const std::vector<Error>& v_errors, RosterStatus* p_status)
{
    for (const Error& error : v_errors) {
        Errors.AddError(error.lParticipantKey, error.lStyleKey, error.sMessage);
        if (p_status)
            p_status->AddError();
    }
}

const std::string& RosterEngine::Text(UINT u_id) const
{
    // A static empty string is returned for an id with no text, so the reference stays valid after
    // the call.
    static const std::string s_none;
    const auto it = Texts.find(u_id);
    return it == Texts.end() ? s_none : it->second;
}

int RosterEngine::FindParticipant(LONG l_part_key) const
{
    int i_part = -1;
    // The result is -1 for a key that the index does not hold.
    return PartKeys.Lookup(l_part_key, i_part) ? i_part : -1;
}

// The room, the join record and the locked-group lists are each updated here, so every membership
// change has to pass through this method to keep them in agreement.
void RosterEngine::NoteMembership(int i_part, int i_group, BOOL b_joined)
{
    if (pRoom)
        pRoom->Note(i_part, i_group, b_joined);
    if (i_part >= 0 && static_cast<std::size_t>(i_part) < vGiven.size()) {
        // A try that rolls back takes its membership again at once: the
        // one to drop is nearly always the last.
        std::vector<std::pair<int, std::uint64_t>>& v_given = vGiven[static_cast<std::size_t>(i_part)];
        if (b_joined) {
            // The pre-increment gives every join a number greater than all earlier ones.
            v_given.emplace_back(i_group, ++nGiven);
        } else {
            const auto it = std::find_if(v_given.rbegin(), v_given.rend(),
                                         [i_group](const auto& given) { return given.first == i_group; });
            // Only the latest join of that group is dropped. Taking the base of the next reverse
            // iterator gives the forward position of the matched entry.
            if (it != v_given.rend())
                v_given.erase(std::next(it).base());
        }
    }
    // Only groups with locked placements are tracked, which matches what RebuildGroupData puts in
    // vPartGroups.
    if (i_part < 0 || static_cast<std::size_t>(i_part) >= vPartGroups.size() || GroupPlacements[i_group].GetSize() == 0)
        return;
    std::vector<int>& v_groups = vPartGroups[static_cast<std::size_t>(i_part)];
    if (b_joined) {
        v_groups.push_back(i_group);
        return;
    }
    // Only the first matching entry is removed.
    const auto it = std::find(v_groups.begin(), v_groups.end(), i_group);
    if (it != v_groups.end())
        v_groups.erase(it);
}

void RosterEngine::RebuildGroupData()
{
    const GroupList& groups = pDoc->GetGroups();
    const ParticipantList& participants = pDoc->GetParticipants();
    PartKeys.InitIndex(static_cast<UINT>(participants.GetNumParticipants()));
    for (int p = participants.GetNumParticipants() - 1; p >= 0; --p)
        PartKeys.SetAt(participants[p].GetKey(), p);
    for (int g = 0; g < ClashLists.GetSize(); ++g) {
        ClashLists[g].RemoveAll();
        GroupPlacements[g].RemoveAll();
    }
    GroupIndex.InitIndex(static_cast<UINT>(groups.GetNumGroups()));
    vLockedCells.clear();
    vCellGroups.clear();
    vStyleCells.clear();
    // This maps a style key to its entry in vStyleCells.
    StyleCellIndex.InitIndex(static_cast<UINT>(pDoc->GetStyles().GetCount()));
    vDayIds.clear();
    vPartGroups.assign(static_cast<std::size_t>(participants.GetNumParticipants()), {});
    vPartAvailable.assign(static_cast<std::size_t>(participants.GetNumParticipants()), {});
    vClashPlaces.assign(static_cast<std::size_t>(ClashLists.GetSize()), {});
    vClashBits.clear();
    nClashWords = 0;
    RebuildRuleChecks();
    // The texts are loaded from the resources once per rebuild, and Text looks them up from this
    // cache.
    Texts.clear();
    for (const UINT u_id : {IDS_ROSTER_CHECK_AVAILABILITY, IDS_ROSTER_CHECK_SIZES, IDS_ROSTER_NO_GROUP,
                            IDS_ROSTER_CHECK_LIMITS})
        Texts[u_id] = LoadResString(u_id, "");
    // Without a timetable there are no locked cells, so the clash lists, placements, cells and
    // runs stay empty and nClashWords stays zero.
    if (pTimetable == nullptr)
        return;

    // The overlaps of every locked cell from the build's tables, made once,
    // not worked out again for each.
    const BuildTables tables(*pDoc);
    Generator generator;
    generator.SetTables(&tables);
    // Each day's locked cells, for the rule of the build's lock check.
    std::vector<std::vector<MeetingCell>> v_day_cells(static_cast<std::size_t>(pTimetable->GetNumDays()));
    for (int d = 0; d < pTimetable->GetNumDays(); ++d) {
        const Day& day = pTimetable->GetDay(d);
        vDayIds.push_back(day.GetDayId());
        for (int v = 0; v < day.GetNumDocVenues(); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& slot = a_slots[s];
                // Only locked slots that hold a group are taken.
                if (!slot.IsLocked() || slot.GetGroup() < 0)
                    continue;
                const int i_group = groups.FindByKey(slot.GetGroup());
                if (i_group < 0 || i_group >= ClashLists.GetSize())
                    continue;
                generator.GetOverlappingGroups(pDoc, day, slot, ClashLists[i_group], TRUE);
                // GroupIndex maps a group key to its position.
                GroupIndex.SetAt(slot.GetGroup(), i_group);
                GroupPlacements[i_group].Add(TTLoc(d, v, s));
                v_day_cells[static_cast<std::size_t>(d)].push_back({v, i_group, &slot});

                // The cell's index is its place in vLockedCells, and vCellGroups is kept parallel
                // to it.
                const int i_cell = static_cast<int>(vLockedCells.size());
                vLockedCells.emplace_back(d, v, s);
                vCellGroups.push_back(i_group);
                const KeyList& styles = groups[i_group].GetStyles();
                for (int k = 0; k < styles.GetMaxKeys(); ++k) {
                    const LONG l_style = styles[k];
                    if (l_style < 0)
                        continue;
                    int i_entry = -1;
                    if (!StyleCellIndex.Lookup(l_style, i_entry)) {
                        i_entry = static_cast<int>(vStyleCells.size());
                        vStyleCells.emplace_back();
                        StyleCellIndex.SetAt(l_style, i_entry);
                    }
                    std::vector<int>& v_cells = vStyleCells[static_cast<std::size_t>(i_entry)];
                    // A style listed twice in one group adds the cell once, since that cell is
                    // already last in the list.
                    if (v_cells.empty() || v_cells.back() != i_cell)
                        v_cells.push_back(i_cell);
                }
            }
        }
    }
    // The meetings need the cells of all days, including the days after, so they are added only
    // once the walk is done. The runs are found after that.
    AddLockMeetings(v_day_cells);
    FindOpenRuns();
    const int n_groups = ClashLists.GetSize();
    // The bit matrix is built only when the group count is within kMaxClashBitGroups, with one row
    // of ceil(n/64) words per group. For example, 130 groups give 3 words per row and 390 words in
    // all. Otherwise nClashWords is 0 and no bits are set.
    nClashWords = n_groups <= kMaxClashBitGroups ? (static_cast<std::size_t>(n_groups) + 63) / 64 : 0;
    vClashBits.assign(nClashWords * static_cast<std::size_t>(n_groups), 0);
    for (int g = 0; g < n_groups; ++g) {
        // The first place of a key, as a walk of the list finds it.
        const KeyList& clashes = ClashLists[g];
        std::vector<std::pair<LONG, int>>& v_places = vClashPlaces[static_cast<std::size_t>(g)];
        for (int i = 0; i < clashes.GetMaxKeys(); ++i) {
            v_places.emplace_back(clashes[i], i);
            const int i_clash = clashes[i] < 0 ? -1 : groups.FindByKey(clashes[i]);
            // Row g, column i_clash sits in word g times nClashWords plus i_clash / 64, at bit
            // i_clash % 64. For example, group 70 in row 0 is word 1, bit 6.
            if (nClashWords > 0 && i_clash >= 0)
                vClashBits[static_cast<std::size_t>(g) * nClashWords + static_cast<std::size_t>(i_clash) / 64] |=
                    std::uint64_t{1} << (i_clash % 64);
        }
        // Sorting the pairs of key and place puts the lowest place of a key first, and -1 entries
        // are kept with the rest.
        std::sort(v_places.begin(), v_places.end());
    }
    // Only groups with locked placements are entered, and members the event does not know are
    // skipped.
    for (int g = 0; g < GroupPlacements.GetSize(); ++g) {
        if (GroupPlacements[g].GetSize() == 0)
            continue;
        const GroupMembers& members = groups[g].GetMembers();
        for (int m = 0; m < members.GetSize(); ++m) {
            const int i_part = FindParticipant(members[m].lParticipantKey);
            if (i_part >= 0)
                vPartGroups[static_cast<std::size_t>(i_part)].push_back(g);
        }
    }
}

void RosterEngine::AddLockMeetings(std::vector<std::vector<MeetingCell>>& v_day_cells)
{
    // A participant may not be in two locked placements that the build's
    // lock check would refuse together: overlapping ones (the overlap
    // search above finds them) and, while the event allows travel time,
    // ones in different venues with less than the travel time between
    // them. Those groups clash too, so that the search never gives a
    // participant both, and the deeper levels move a membership out of the
    // way as they do for an overlap. The keys come after the overlapping
    // ones: where no placement is too near the lists stay as they were.
    const TravelRule rule = TravelRule::Of(pDoc->GetPreferences());
    const GroupList& groups = pDoc->GetGroups();
    // Each group's meeting list may hold the same group more than once. The marking below removes
    // those repeats.
    std::vector<std::vector<int>> v_meetings(static_cast<std::size_t>(ClashLists.GetSize()));
    for (std::vector<MeetingCell>& v_cells : v_day_cells) {
        // In the lock check's order: by start, then as the walk met them.
        std::stable_sort(v_cells.begin(), v_cells.end(), [](const MeetingCell& a, const MeetingCell& b) {
            return a.pSlot->GetStartOffset() < b.pSlot->GetStartOffset();
        });
        for (std::size_t i = 0; i < v_cells.size(); ++i) {
            const MeetingCell& first = v_cells[i];
            for (std::size_t j = i + 1; j < v_cells.size(); ++j) {
                const MeetingCell& second = v_cells[j];
                // The break relies on the start order: once one cell is beyond reach, the later
                // cells are taken to be beyond reach too.
                if (IsBeyondReach(*first.pSlot, *second.pSlot, rule))
                    break;
                // A pair in the same group, or a pair the lock check finds apart, adds no clash.
                if (first.iGroup == second.iGroup
                    || MeetLocks(*first.pSlot, first.iVenue, *second.pSlot, second.iVenue, rule) == LockMeeting::e_apart)
                    continue;
                v_meetings[static_cast<std::size_t>(first.iGroup)].push_back(second.iGroup);
                v_meetings[static_cast<std::size_t>(second.iGroup)].push_back(first.iGroup);
            }
        }
    }
    // And those of the day after, on one time line with the day's, as the
    // lock check pairs them.
    for (std::size_t d = 0; d < v_day_cells.size(); ++d) {
        ForEachLinkedDay(*pDoc, static_cast<int>(d), [&](const LinkedDay& linked) {
            // Only linked days with a positive shift, that is later days, within range are paired,
            // so each pair across two days is taken once, from its earlier day.
            if (!linked.Shift.IsPositive() || static_cast<std::size_t>(linked.iDay) >= v_day_cells.size())
                return;
            ForEachMeetingAcross(v_day_cells[d], v_day_cells[static_cast<std::size_t>(linked.iDay)], linked.Shift, rule,
                                 [&](const MeetingCell& cell, const MeetingCell& next, LockMeeting) {
                                     if (cell.iGroup != next.iGroup) {
                                         v_meetings[static_cast<std::size_t>(cell.iGroup)].push_back(next.iGroup);
                                         v_meetings[static_cast<std::size_t>(next.iGroup)].push_back(cell.iGroup);
                                     }
                                     return true;
                                 });
        });
    }
    // A group's keys are its own: the groups a list already holds are
    // marked by their place, and only those it lacks are added, at once.
    std::vector<char> v_held(static_cast<std::size_t>(groups.GetNumGroups()), 0);
    std::vector<int> v_marked;
    std::vector<LONG> v_new;
    for (std::size_t g = 0; g < v_meetings.size(); ++g) {
        if (v_meetings[g].empty())
            continue;
        KeyList& clashes = ClashLists[static_cast<int>(g)];
        // The mark refuses unknown groups (-1) and groups already held. For example, a list
        // holding B with meetings B, C, C gains only C, once.
        const auto mark = [&](int i_group) {
            if (i_group < 0 || v_held[static_cast<std::size_t>(i_group)])
                return false;
            v_held[static_cast<std::size_t>(i_group)] = 1;
            v_marked.push_back(i_group);
            return true;
        };
        for (int i = 0; i < clashes.GetMaxKeys(); ++i) {
            if (clashes[i] >= 0)
                mark(groups.FindByKey(clashes[i]));
        }
        v_new.clear();
        for (const int i_other : v_meetings[g]) {
            if (mark(i_other))
                v_new.push_back(groups[i_other].GetKey());
        }
        clashes.AddNew(v_new);
        for (const int i_group : v_marked)
            v_held[static_cast<std::size_t>(i_group)] = 0;
        v_marked.clear();
    }
}

// Collects each locked run of a group that is shorter than the group's minimum for its venue,
// together with the windows of that minimum length which cover the run and add only unlocked
// slots.
void RosterEngine::FindOpenRuns()
{
    vOpenRuns.clear();
    vGroupRuns.assign(static_cast<std::size_t>(GroupPlacements.GetSize()), {});
    const GroupList& groups = pDoc->GetGroups();
    for (int g = 0; g < GroupPlacements.GetSize(); ++g) {
        const TTLocArray& a_locs = GroupPlacements[g];
        const Group& group = groups[g];
        for (int i = 0; i < a_locs.GetSize(); ++i) {
            const TTLoc& loc = a_locs[i];
            if (loc.GetVenue() >= pDoc->GetNumVenues())
                continue;
            const UINT u_min = group.GetVenueAlloc(pDoc->GetVenues()[loc.GetVenue()].GetKey()).Alloc.GetMin();
            // A minimum of 0 or 1 needs no completion, and minimums above 64 are not considered.
            if (u_min < 2 || u_min > 64)
                continue;
            const int n_min = static_cast<int>(u_min);
            const Day& day = pTimetable->GetDay(loc.GetDay());
            const TimeslotArray& a_slots = day.GetVenueSlots(loc.GetVenue());
            const auto holds = [&](int s) {
                return 0 <= s && s < a_slots.GetSize() && a_slots[s].IsLocked() && a_slots[s].GetGroup() == group.GetKey();
            };
            // Each run once, from its first slot.
            if (holds(loc.GetSlot() - 1))
                continue;
            int i_last = loc.GetSlot();
            while (holds(i_last + 1))
                ++i_last;
            // A run that already meets the minimum is not open.
            if (i_last - loc.GetSlot() + 1 >= n_min)
                continue;
            OpenRun run;
            run.iGroup = g;
            run.iDay = loc.GetDay();
            run.iVenue = loc.GetVenue();
            // Every window starts early enough to cover the whole run. For example, a run in slots
            // 4 to 5 with a minimum of 4 tries starting slots 2, 3 and 4, adding {2,3}, {3,6} and
            // {6,7}. A window that runs off the day's slots, or that adds a locked slot, is
            // dropped.
            for (int w = i_last - n_min + 1; w <= loc.GetSlot(); ++w) {
                if (w < 0 || w + n_min > a_slots.GetSize())
                    continue;
                std::vector<int> v_added;
                bool b_usable = true;
                for (int s = w; s < w + n_min && b_usable; ++s) {
                    if (s < loc.GetSlot() || s > i_last) {
                        if (a_slots[s].IsLocked())
                            b_usable = false;
                        else
                            v_added.push_back(s);
                    }
                }
                if (b_usable)
                    run.vWindows.push_back(std::move(v_added));
            }
            // vGroupRuns lists the indexes of each group's runs in vOpenRuns.
            vGroupRuns[static_cast<std::size_t>(g)].push_back(static_cast<int>(vOpenRuns.size()));
            vOpenRuns.push_back(std::move(run));
        }
    }
}

// Tells whether any window of the run could be filled. The membership of i_part in i_group is
// treated as gone, and -1 for both means the memberships as they stand. A window needs every added
// slot to be free for the group and for each member, and every member must stay within its limits.
bool RosterEngine::RunHasRoom(const OpenRun& run, int i_part, int i_group) const
{
    const Group& group = pDoc->GetGroups()[run.iGroup];
    const Day& day = pTimetable->GetDay(run.iDay);
    const TimeslotArray& a_slots = day.GetVenueSlots(run.iVenue);
    const LONG l_day_id = vDayIds[static_cast<std::size_t>(run.iDay)];
    const TravelRule rule = TravelRule::Of(pDoc->GetPreferences());
    const GroupMembers& members = group.GetMembers();
    // A member's locked placements in other groups on the run's day meet
    // the slot, as the lock check compares two placements.
    const auto meets = [&](int i_member, const Timeslot& slot) {
        for (const int g : vPartGroups[static_cast<std::size_t>(i_member)]) {
            if (g == run.iGroup || (i_member == i_part && g == i_group))
                continue;
            const TTLocArray& a_locs = GroupPlacements[g];
            for (int i = 0; i < a_locs.GetSize(); ++i) {
                if (a_locs[i].GetDay() != run.iDay)
                    continue;
                const Timeslot& other = day.GetVenueSlots(a_locs[i].GetVenue())[a_locs[i].GetSlot()];
                // The earlier slot goes first, because that is the order in which the lock check
                // compares two placements.
                const bool b_first = slot.GetStartOffset() <= other.GetStartOffset();
                const LockMeeting e_meet = b_first ? MeetLocks(slot, run.iVenue, other, a_locs[i].GetVenue(), rule)
                                                   : MeetLocks(other, a_locs[i].GetVenue(), slot, run.iVenue, rule);
                if (e_meet != LockMeeting::e_apart)
                    return true;
            }
        }
        return false;
    };
    for (const std::vector<int>& v_added : run.vWindows) {
        bool b_free = true;
        for (const int s : v_added) {
            const Timeslot& slot = a_slots[s];
            // The group's unavailable times are only checked when its list has any days.
            if (group.GetUnavailable().GetNumDays() > 0
                && pDoc->OverlapsTimeList(group.GetUnavailable(), l_day_id, slot.GetStartOffset(), slot.GetSpan()))
                b_free = false;
            for (int m = 0; m < members.GetSize() && b_free; ++m) {
                const int i_member = FindParticipant(members[m].lParticipantKey);
                if (i_member < 0 || (i_member == i_part && run.iGroup == i_group))
                    continue;
                const Participant& part = pDoc->GetParticipants()[i_member];
                if (!part.IsAvailable(pDoc, l_day_id, slot) || meets(i_member, slot))
                    b_free = false;
            }
        }
        // Every member takes the completion's placements within its day
        // maximum, and its event maximum, over its locked placements.
        const std::uint64_t n_added = v_added.size();
        for (int m = 0; m < members.GetSize() && b_free; ++m) {
            const int i_member = FindParticipant(members[m].lParticipantKey);
            if (i_member < 0 || (i_member == i_part && run.iGroup == i_group))
                continue;
            const Participant& part = pDoc->GetParticipants()[i_member];
            const PartCount& counts = pCounters->GetPartCount(i_member);
            std::uint64_t n_day = counts.GetDayCount(run.iDay);
            std::uint64_t n_total = counts.GetTotal();
            if (i_member == i_part && i_group >= 0) {
                const TTLocArray& a_left = GroupPlacements[i_group];
                for (int i = 0; i < a_left.GetSize(); ++i) {
                    // Each placement of the group being left takes one off the total and, if it is
                    // on the run's day, one off the day count, with both clamped at zero. For
                    // example, a day count of 3 and a total of 5, less two placements with one on
                    // the run's day, gives 2 and 3.
                    n_day -= a_left[i].GetDay() == run.iDay && n_day > 0 ? 1 : 0;
                    n_total -= n_total > 0 ? 1 : 0;
                }
            }
            // The event maximum applies only to a participant that does not use venue limits.
            if (n_day + n_added > part.GetDayLimits().GetMax()
                || (!part.GetUseVenueLimits() && n_total + n_added > part.GetEventLimits().GetMax()))
                b_free = false;
        }
        if (b_free)
            return true;
    }
    return false;
}

BOOL RosterEngine::KeepsRunsOpen(int i_part, int i_group) const
{
    // Only runs that had a free completion before the membership count:
    // one that had none is the locks' own matter, and the lock check tells
    // of it whatever the roster does.
    for (const int g : vPartGroups[static_cast<std::size_t>(i_part)]) {
        for (const int r : vGroupRuns[static_cast<std::size_t>(g)]) {
            const OpenRun& run = vOpenRuns[static_cast<std::size_t>(r)];
            // A run with no room while the membership stands, but room without it, means the
            // membership closes that run, so the answer is FALSE.
            if (!RunHasRoom(run, -1, -1) && RunHasRoom(run, i_part, i_group))
                return FALSE;
        }
    }
    return TRUE;
}

// ---- the minimum pass ----

BOOL RosterEngine::RosterToMinimum(std::atomic<bool>* p_modified, IRosterPostPort* p_port, RosterStatus* p_status,
                                   const std::atomic<bool>* p_cancel)
{
    // The minimum pass passes no skip flag.
    Prepare(TRUE, p_modified, p_port, p_status, p_cancel, nullptr);
    BOOL b_result = TRUE;
    ParticipantList& participants = pDoc->GetParticipants();
    ZelArray<int> a_failures;

    for (int p = 0; p < participants.GetNumParticipants(); ++p) {
        const Participant& part = participants[p];
        const Needs needs = GetNeeds(pDoc, part);
        // Participants without styles are neither attempted nor counted.
        if (needs.vStyles.empty())
            continue;
        if (p_status) {
            p_status->SetParticipantText(part.GetFullName());
            PostText(ROSTER_POST_PARTICIPANT_TEXT, part.GetFullName());
        }
        BOOL b_placed = FALSE;
        // Ordered styles get a first attempt. Unordered ones go straight to the failure list, to
        // be retried at the deeper levels.
        if (needs.bOrdered) {
            b_placed = PlaceFirstOrdered(p, p_status);
        } else if (p_status) {
            // Styles without order skip the first attempt; the failure is
            // counted all the same, so that the retry's success has one
            // to take back.
            p_status->AddError();
        }
        if (!b_placed) {
            b_result = FALSE;
            a_failures.Add(p);
        } else {
            Errors.RemoveErrors(part.GetKey());
            PostCode(ROSTER_POST_PARTICIPANT_DONE);
        }
        // Cancelling is checked after each participant, so the current participant is always
        // finished first.
        if (IsCancelled())
            break;
    }

    if (!IsCancelled() && !b_result) {
        BOOL b_any_retry = FALSE;
        BOOL b_stop = FALSE;
        // The failures are retried from last to first, so RemoveAt only shifts entries that have
        // already been tried. The basic level is not tried again.
        for (int i = a_failures.GetSize() - 1; i >= 0 && !b_stop; --i) {
            const int p = a_failures[i];
            const LONG l_part_key = participants[p].GetKey();
            for (int i_level = e_level2_search; i_level <= e_maximum_search; ++i_level) {
                // Once no group has room, one error without a style is recorded and every
                // remaining retry stops.
                if (!AnyGroupWithRoom()) {
                    Errors.AddError(l_part_key, -1, LoadResString(IDS_ROSTER_ALL_FULL, ""));
                    if (p_status)
                        p_status->AddError();
                    b_stop = TRUE;
                    break;
                }
                if (SearchParticipant(p, p_status, i_level, -1)) {
                    a_failures.RemoveAt(i);
                    Errors.RemoveErrors(l_part_key);
                    if (p_status)
                        p_status->RemoveError();
                    PostCode(ROSTER_POST_PARTICIPANT_DONE);
                    b_any_retry = TRUE;
                    break;
                }
                if (IsCancelled()) {
                    b_stop = TRUE;
                    break;
                }
            }
        }
        // The result is recomputed only when some retry succeeded; otherwise it stays FALSE.
        if (b_any_retry)
            b_result = a_failures.GetSize() == 0 ? TRUE : FALSE;
    }
    return b_result;
}

BOOL RosterEngine::PlaceFirstOrdered(int i_part, RosterStatus* p_status)
{
    const Participant& part = pDoc->GetParticipants()[i_part];
    const Needs needs = GetNeeds(pDoc, part);
    BoundaryArray a_bounds;
    // Each entry holds a style, whether it is already held, and the first and last slots allowed
    // for placing it.
    BuildStyleSlots(i_part, needs, a_bounds);
    int n_held = 0;
    for (int i = 0; i < a_bounds.GetSize(); ++i)
        n_held += a_bounds[i].bHeld ? 1 : 0;

    BOOL b_failed = FALSE;
    for (int i = 0; i < a_bounds.GetSize(); ++i) {
        // For example, with a minimum of 2, a maximum of 4 and 1 already held, the minimum pass
        // stops after one more success, while the maximum pass goes on until 4 are held.
        if ((iPassFlag && n_held >= needs.nRequiredMin) || n_held == needs.nRequiredMax)
            break;
        if (a_bounds[i].bHeld)
            continue;
        if (IsCancelled())
            break;
        const LONG l_style = a_bounds[i].lStyleKey;
        BOOL b_moved = FALSE;
        std::string s_message;
        if (FindSlot(i_part, l_style, b_moved, s_message, a_bounds[i].pFirst, a_bounds[i].pLast)) {
            ++n_held;
            a_bounds[i].bHeld = 1;
            Errors.RemoveErrors(part.GetKey(), l_style);
            // When placing moved other memberships, the bounds are rebuilt before UpdateBoundaries
            // works from the entry just placed.
            if (b_moved)
                BuildStyleSlots(i_part, needs, a_bounds);
            UpdateBoundaries(i_part, i, a_bounds);
        } else {
            Errors.AddError(part.GetKey(), l_style, s_message);
            b_failed = TRUE;
        }
    }
    // A failure is forgiven once the minimum is held, although the style's error stays in the
    // record.
    if (b_failed && n_held >= needs.nRequiredMin)
        b_failed = FALSE;
    // Each participant counts once, either as an error or toward the minimum, and also toward the
    // maximum when it is reached.
    if (p_status) {
        if (b_failed)
            p_status->AddError();
        else
            p_status->AddToMinimum();
        if (n_held == needs.nRequiredMax)
            p_status->AddToMaximum();
    }
    return b_failed ? FALSE : TRUE;
}

// ---- the maximum pass ----

void RosterEngine::RosterToMaximum(std::atomic<bool>* p_modified, IRosterPostPort* p_port, RosterStatus* p_status,
                                   const std::atomic<bool>* p_cancel, std::atomic<bool>* p_skip)
{
    Prepare(FALSE, p_modified, p_port, p_status, p_cancel, p_skip);
    ParticipantList& participants = pDoc->GetParticipants();

    // The participants are added from last to first and each style list is appended to, so every
    // list runs in reverse document order. The sweep below reads each list from its end, which
    // tries the participants in document order.
    StyleRoster roster(pDoc);
    for (int p = participants.GetNumParticipants() - 1; p >= 0; --p) {
        const Participant& part = participants[p];
        const Needs needs = GetNeeds(pDoc, part);
        StyleRoster::PartStylesCount counts;
        counts.nRemainingMin = needs.nRequiredMin;
        counts.nRemainingMax = needs.nRequiredMax;
        for (const LONG l_style : needs.vStyles) {
            roster.Add(l_style, part.GetKey());
            counts.Styles.Add(l_style);
        }
        if (needs.vStyles.empty()) {
            counts.nRemainingMin = 0;
            counts.nRemainingMax = 0;
        }
        roster.PartIndex.SetAt(part.GetKey(), counts);
    }
    roster.Fill();

    BOOL b_stopped = FALSE;
    // The levels run basic, then level 2, then maximum. Each level repeats its sweeps for as long
    // as some style had a success.
    for (int i_level = e_basic_search; i_level <= e_maximum_search && !IsCancelled() && !b_stopped; ++i_level) {
        BOOL b_sweep_again = TRUE;
        while (b_sweep_again && !IsCancelled() && !b_stopped) {
            b_sweep_again = FALSE;
            if (roster.StyleIndex.IsEmpty())
                break;
            roster.StyleIndex.SetToStart();
            LONG l_style = -1;
            KeyList keys;
            // A style with a success ends the current sweep, and the next sweep restarts from the
            // first style.
            while (!b_sweep_again && !IsCancelled() && !b_stopped && roster.StyleIndex.GetNext(l_style, keys)) {
                BOOL b_success = FALSE;
                for (int j = keys.GetMaxKeys() - 1; j >= 0 && !IsCancelled() && !b_stopped; --j) {
                    // The all-full check comes before every key. It records an error with the
                    // style and no participant, then stops the whole pass.
                    if (!AnyGroupWithRoom()) {
                        Errors.AddError(-1, l_style, LoadResString(IDS_ROSTER_ALL_FULL, ""));
                        if (p_status)
                            p_status->AddError();
                        b_stopped = TRUE;
                        break;
                    }
                    const LONG l_part_key = keys[j];
                    // A freed key (-1) has already been placed.
                    if (l_part_key < 0)
                        continue;
                    const int p = FindParticipant(l_part_key);
                    if (p < 0 || GetNeeds(pDoc, participants[p]).vStyles.empty())
                        continue;
                    if (SearchParticipant(p, p_status, i_level, l_style)) {
                        b_success = TRUE;
                        KeyList& live_keys = roster.StyleIndex[l_style];
                        // The placed key is freed at its place in the live list, so later sweeps
                        // skip it.
                        const int i_slot = roster.TakePlace(l_style, l_part_key);
                        if (i_slot >= 0)
                            live_keys.SetAt(i_slot, -1);
                        StyleRoster::PartStylesCount& counts = roster.PartIndex[l_part_key];
                        const int i_style_slot = counts.Styles.Find(l_style);
                        if (i_style_slot >= 0)
                            counts.Styles.SetAt(i_style_slot, -1);
                        // Both counts stop at zero. For example, with 1 left to the minimum and 3
                        // left to the maximum, a success reports the minimum reached and leaves 2
                        // to the maximum.
                        if (counts.nRemainingMin > 0 && --counts.nRemainingMin == 0 && p_status)
                            p_status->AddToMinimum();
                        if (counts.nRemainingMax > 0 && --counts.nRemainingMax == 0 && p_status)
                            p_status->AddToMaximum();
                        // The style's errors and the done post come only once the participant's
                        // maximum is reached.
                        if (counts.nRemainingMax == 0) {
                            Errors.RemoveErrors(l_part_key, l_style);
                            PostCode(ROSTER_POST_PARTICIPANT_DONE);
                        }
                    }
                    // The skip flag is cleared after every key that is attempted.
                    if (pSkip && pSkip->load())
                        pSkip->store(false);
                }
                // A level ends only after a whole sweep without success.
                if (b_success)
                    b_sweep_again = TRUE;
            }
        }
    }
}

// ---- recount ----

BOOL RosterEngine::Recount(BOOL b_before_run, RosterStatus* p_status)
{
    // Recount rebuilds the group data but does not call Prepare, so no room, mover or counters are
    // made here.
    if (p_status)
        p_status->ClearCounters();
    Errors.RemoveAll();
    RebuildGroupData();

    BOOL b_all_right = TRUE;
    const ParticipantList& participants = pDoc->GetParticipants();
    for (int p = 0; p < participants.GetNumParticipants(); ++p) {
        const Participant& part = participants[p];
        const Needs needs = GetNeeds(pDoc, part);
        if (needs.vStyles.empty())
            continue;
        if (p_status)
            p_status->AddWithRostering();

        const LONG l_part_key = part.GetKey();
        int n_held = 0;
        BOOL b_in_error = FALSE;
        std::vector<LONG> v_missing;
        const Timeslot* p_remembered = nullptr;
        const std::size_t n_styles = needs.vStyles.size();
        for (std::size_t i = 0; i < n_styles; ++i) {
            const LONG l_style = needs.vStyles[i];
            std::vector<const Timeslot*> a_slots;
            KeyList group_keys;
            CollectStyleSlots(p, l_style, a_slots, group_keys);
            // A style with no slot counts as missing, and the remembered slot carries over it to
            // the next style.
            if (a_slots.empty()) {
                v_missing.push_back(l_style);
                continue;
            }
            ++n_held;
            // A style found in two or more groups is an error, and it is then not also checked for
            // order.
            if (group_keys.GetCount() >= 2) {
                if (p_status)
                    p_status->AddError();
                Errors.AddError(l_part_key, l_style, LoadResString(IDS_ROSTER_MULTIPLE_GROUPS, ""));
                b_in_error = TRUE;
            } else if (p_remembered && SlotOrder.Compare(*a_slots.front(), *p_remembered, 1) < 0) {
                if (p_status)
                    p_status->AddError();
                Errors.AddError(l_part_key, l_style, LoadResString(IDS_ROSTER_OUT_OF_ORDER, ""));
                b_in_error = TRUE;
            }
            // A slot is remembered only across a change of order: it is the style's last slot when
            // the next style has a different order, or when this is the last style. Styles that
            // share an order are not compared with each other. For example, with orders 1, 1, 2
            // only the second style's last slot is compared with the third style's first.
            p_remembered = nullptr;
            if (needs.bOrdered && (i + 1 == n_styles || needs.vOrders[i + 1] != needs.vOrders[i]))
                p_remembered = a_slots.back();
        }

        // Before a run, a shortfall is not an error: the participant counts as still to be
        // rostered. After a run, each missing style gets the same message, built from the minimum
        // and the number held. For example, a minimum of 3 with 1 held and two styles missing
        // gives two errors.
        if (!b_before_run && n_held < needs.nRequiredMin) {
            if (p_status)
                p_status->AddError();
            const std::string s_message = FormatMessageId2(IDS_ROSTER_NOT_COMPLETE, std::to_string(needs.nRequiredMin),
                                                           std::to_string(n_held));
            for (const LONG l_style : v_missing)
                Errors.AddError(l_part_key, l_style, s_message);
            b_in_error = TRUE;
        } else if (!b_in_error && p_status) {
            if (n_held < needs.nRequiredMin) {
                p_status->AddToBeRostered();
            } else {
                p_status->AddToMinimum();
                if (n_held == needs.nRequiredMax)
                    p_status->AddToMaximum();
            }
        }
        if (b_in_error)
            b_all_right = FALSE;
    }
    return b_all_right;
}

// ---- un-rostering ----

int RosterEngine::Unroster(BOOL* p_changed, int n_selected, const KeyList& keys)
{
    // The wait cursor lasts for the whole method.
    ZelWaitCursor wait;
    *p_changed = FALSE;
    const ParticipantList& participants = pDoc->GetParticipants();
    GroupList& groups = pDoc->GetGroups();
    for (int p = 0; p < participants.GetNumParticipants(); ++p) {
        const LONG l_part_key = participants[p].GetKey();
        // With n_selected at zero every participant is taken; otherwise only those whose keys
        // appear in the list.
        if (n_selected >= 1 && keys.Find(l_part_key) < 0)
            continue;
        for (int g = 0; g < groups.GetNumGroups(); ++g) {
            const GroupMembers& members = static_cast<const Group&>(groups[g]).GetMembers();
            const int i_member = members.Find(l_part_key);
            // Only rostered memberships are removed; other memberships stay.
            if (i_member < 0 || !members[i_member].bRostered)
                continue;
            // The copy with the member removed replaces the group's list, and each changed group's
            // availability cache is invalidated.
            GroupMembers remaining(members);
            remaining.RemoveAt(i_member);
            groups[g].GetMembers() = remaining;
            groups[g].InvalidateAvailabilityCache();
            *p_changed = TRUE;
        }
    }
    // The result is 1 whether or not anything changed; p_changed tells which.
    return 1;
}

// ---- the error report ----

RosterErrorTable RosterEngine::GetErrorTable() const
{
    RosterErrorTable table;
    table.sTitle = kErrorsTitle;
    table.sDescription = kErrorsDescription;
    table.vColumns = {"Participant", "Style", "More information"};
    const ParticipantList& participants = pDoc->GetParticipants();
    const StyleList& styles = pDoc->GetStyles();
    for (int i = 0; i < Errors.GetSize(); ++i) {
        const Error& error = Errors[i];
        std::string s_participant;
        std::string s_style;
        // A key of -1, or a key no longer found, leaves its cell empty.
        if (error.lParticipantKey != -1) {
            const int i_part = participants.FindByKey(error.lParticipantKey);
            if (i_part >= 0)
                s_participant = participants[i_part].GetFullName();
        }
        if (error.lStyleKey != -1) {
            const int i_style = styles.FindByKey(error.lStyleKey);
            if (i_style >= 0)
                s_style = styles[i_style].GetName();
        }
        table.vRows.push_back({s_participant, s_style, error.sMessage});
    }
    return table;
}

void RosterEngine::ViewErrors() const
{
    // ViewErrors hands the same table to the report port.
    GetRosterReportPort().ShowReport(GetErrorTable());
}
