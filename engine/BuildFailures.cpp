// What a build asks and reports around its search: the options before it,
// the locks over a maximum, the groups left below their minimums, the
// groups whose rotation failed and the groups never placed.
#include "engine/BuildEngine.h"
#include "engine/BuildPorts.h"
#include "engine/DayLine.h"
#include "engine/LockRules.h"
#include "engine/SelCounters.h"
#include "engine/TTMap.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Group.h"
#include "model/Participant.h"
#include "model/Preferences.h"
#include "model/Timetable.h"
#include "zelkit/base/ZelStringArray.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Ids of the messages the lock checks show; ShowLockMessage passes each its arguments in the order
// of the call's list, so an argument list and its message change together.
enum : UINT {
    IDS_LOCK_OVER_DAY_MAX = 1081,
    IDS_LOCK_OVER_EVENT_MAX = 1082,
    IDS_LOCK_OVER_MEMBER_DAY_MAX = 1083,
    IDS_LOCK_OVER_MEMBER_EVENT_MAX = 1084,
    IDS_LOCK_OVER_VENUE_MAX = 1085,
    IDS_LOCK_OVER_MEMBER_VENUE_MAX = 1091,
    IDS_LOCKS_GROUP_TWICE = 1160,
    IDS_LOCKS_PARTICIPANT_TWICE = 1161,
    IDS_LOCKS_TOO_LITTLE_TRAVEL = 1162,
    IDS_LOCKS_GROUP_TOO_LITTLE_TRAVEL = 1163,
};

// Gathers the arguments into a ZelStringArray in order and shows the message with an OK button and
// an exclamation icon; it always returns FALSE, so a check can return the call itself as its
// refusal.
BOOL ShowLockMessage(UINT u_id, std::initializer_list<std::string> a_args)
{
    ZelStringArray a_texts;
    for (const std::string& s : a_args)
        a_texts.Add(s);
    ShowMessageIdArray(u_id, a_texts, MB_OK | MB_ICONEXCLAMATION);
    return FALSE;
}

// The count callback of the minimum check: a step of the bar, and the
// user's Cancel stops the count.
struct CountStep {
    BuildEngine* pEngine;
    int iRequest;

    // Steps the bar once per call and polls; on a Cancel it leaves cancelled in iRequest, which
    // starts as succeeded, and returns FALSE so the count stops and CheckMinimums returns that
    // request.
    static BOOL Step(void* p_arg)
    {
        auto* p_step = static_cast<CountStep*>(p_arg);
        p_step->pEngine->ProgressStepIt();
        if (p_step->pEngine->CheckPoll() == BuildEngine::cancelled) {
            p_step->iRequest = BuildEngine::cancelled;
            return FALSE;
        }
        return TRUE;
    }
};

} // namespace

// Walks every group and stops at the first maximum its locked counts pass, showing one message and
// returning FALSE. The order of checks is: venue maxima (venue-limited groups only), then for each
// day with a count, from the last day back: the day maximum, then the event maximum, then each
// member's maxima. TRUE means no group passed a maximum; the bar steps once for each group that
// clears every check.
BOOL BuildEngine::CheckLockLimits(const SelCounters& counters)
{
    const GroupList& groups = pDoc->GetGroups();
    const ParticipantList& parts = pDoc->GetParticipants();
    const VenueList& venues = pDoc->GetVenues();
    const int n_venues = pDoc->GetNumVenues();
    for (int g = 0; g < groups.GetNumGroups(); ++g) {
        const Group& group = groups[g];
        if (group.GetUseVenueLimits()) {
            for (int v = 0; v < n_venues; ++v) {
                const VenueLimit* p_lim = group.GetVenueLimit(venues.GetVenue(v).GetKey());
                // A venue the group sets no VenueLimit for has no maximum here. With a maximum of
                // 2 and 3 locks there, the message names the group, the venue and "2".
                if (p_lim != nullptr && counters.GetVenueTotal(g, v) > p_lim->Limit.GetMax())
                    return ShowLockMessage(IDS_LOCK_OVER_VENUE_MAX,
                                           {group.GetName(), venues.GetVenue(v).GetName(), IntToStr(p_lim->Limit.GetMax())});
            }
        }
        // The days go from last to first, so of two days over the maximum the later one is named.
        for (int d = pTimetable->GetNumDays() - 1; d >= 0; --d) {
            const UINT u_day_count = counters.GetDayTotal(g, d);
            // Only locks are placed: a count on the day is a lock there.
            if (u_day_count == 0)
                continue;
            // The day is named only in a message.
            const auto s_day = [&] { return pTimetable->GetDay(d).GetName(); };
            if (u_day_count > group.GetDayLimits().GetMax())
                return ShowLockMessage(IDS_LOCK_OVER_DAY_MAX,
                                       {group.GetName(), s_day(), IntToStr(group.GetDayLimits().GetMax())});
            // The event total is the group's whole count, not the day's, so it is the same on
            // every day; the first day with a count in this walk (the latest one) names the
            // message. With a total of 5 over a maximum of 4 and locks on days 1 and 3, day 3 is
            // named unless its own day maximum failed first.
            if (!group.GetUseVenueLimits() && counters.GetTotal(g) > group.GetEventLimits().GetMax())
                return ShowLockMessage(IDS_LOCK_OVER_EVENT_MAX,
                                       {group.GetName(), s_day(), IntToStr(group.GetEventLimits().GetMax())});
            // Without participant counts only the group's own maxima are checked.
            if (!counters.IsCountingParticipants())
                continue;
            const GroupMembers& members = group.GetMembers();
            for (int m = 0; m < members.GetSize(); ++m) {
                // A member key with no participant in the event is skipped.
                const int i_part = parts.FindByKey(members[m].lParticipantKey);
                if (i_part < 0)
                    continue;
                const Participant& part = parts[i_part];
                // Rostering holds its memberships to the same rule.
                const MaximumExcess excess = FindPartExcess(*pDoc, part, counters.GetPartCount(i_part), d, -1);
                switch (excess.eKind) {
                case MaximumExcess::e_day:
                    return ShowLockMessage(IDS_LOCK_OVER_MEMBER_DAY_MAX,
                                           {group.GetName(), s_day(), part.GetFullName(), IntToStr(excess.uMax)});
                case MaximumExcess::e_event:
                    return ShowLockMessage(IDS_LOCK_OVER_MEMBER_EVENT_MAX,
                                           {group.GetName(), s_day(), part.GetFullName(), IntToStr(excess.uMax)});
                case MaximumExcess::e_venue:
                    return ShowLockMessage(IDS_LOCK_OVER_MEMBER_VENUE_MAX,
                                           {group.GetName(), s_day(), part.GetFullName(),
                                            venues.GetVenue(excess.iVenue).GetName(), IntToStr(excess.uMax)});
                case MaximumExcess::e_none:
                    break;
                }
            }
        }
        // Reached only by a group that passed every check.
        ProgressStepIt();
    }
    return TRUE;
}

namespace {

// A locked placement of a day, for the lock check of locks against each
// other.
struct LockedCell {
    // Index of the venue among the day's venue slots.
    int iVenue;
    // Index into the GroupList, not the group's key.
    int iGroup;
    // Points into the day's slot array, so it stays valid only while the timetable is left
    // unchanged during the check.
    const Timeslot* pSlot;
};

// The keys of the group's members, in order of the keys: two groups share
// a member only where these meet, found by one walk over both, which for
// most pairs of locks that meet (sharing nobody) costs less than looking
// each member of one up among the other's.
std::vector<LONG> SortedMemberKeys(const Group& group)
{
    // A group with no members gives an empty list, which meets no other list; duplicate keys stay
    // in.
    const GroupMembers& members = group.GetMembers();
    std::vector<LONG> v_keys(static_cast<std::size_t>(members.GetSize()));
    for (int m = 0; m < members.GetSize(); ++m)
        v_keys[static_cast<std::size_t>(m)] = members[m].lParticipantKey;
    std::sort(v_keys.begin(), v_keys.end());
    return v_keys;
}

// A merge walk over two sorted lists that stops at the first key both hold. For {2,5,9} and {3,9}:
// 2<3 moves the first, 5>3 the second, 5<9 the first, then 9==9 gives true. Either list empty
// gives false.
bool KeysMeet(const std::vector<LONG>& v_a, const std::vector<LONG>& v_b)
{
    auto it_a = v_a.begin();
    auto it_b = v_b.begin();
    while (it_a != v_a.end() && it_b != v_b.end()) {
        if (*it_a < *it_b)
            ++it_a;
        else if (*it_b < *it_a)
            ++it_b;
        else
            return true;
    }
    return false;
}

// The first participant (by the first group's member order) that is a
// member of both groups and one the event has; -1 when none is.
int SharedParticipant(const EventDoc* p_doc, int i_group_a, int i_group_b)
{
    const GroupList& groups = p_doc->GetGroups();
    const ParticipantList& parts = p_doc->GetParticipants();
    const GroupMembers& members_a = groups[i_group_a].GetMembers();
    const GroupMembers& members_b = groups[i_group_b].GetMembers();
    for (int m = 0; m < members_a.GetSize(); ++m) {
        const LONG l_key = members_a[m].lParticipantKey;
        // A shared key with no participant behind it is passed over, so a later shared member may
        // be the one returned.
        if (!members_b.HasMember(l_key))
            continue;
        const int i_part = parts.FindByKey(l_key);
        if (i_part >= 0)
            return i_part;
    }
    return -1;
}

std::string SlotTimes(const Timeslot& slot)
{
    // The slot's times joined by " to ", as both slots appear in every lock-clash message.
    return slot.GetTimeText(FALSE, FALSE) + " to " + slot.GetTimeText(FALSE, TRUE);
}

} // namespace

// Gathers each day's locked slots whose group is found, sorts them by start and caches each such
// group's sorted member keys once. Each lock is then compared with the later ones on its day until
// one is beyond reach, and each day's locks with those of the linked days after it. The first pair
// that may not stand shows its message and returns FALSE; TRUE means none clashed, or that a
// Cancel was taken.
BOOL BuildEngine::CheckLockClashes()
{
    const int n_venues = pDoc->GetNumVenues();
    const Preferences& prefs = pDoc->GetPreferences();
    // Rostering holds the memberships it gives to the same rule.
    const TravelRule travel = TravelRule::Of(prefs);
    const GroupList& groups = pDoc->GetGroups();
    const int n_days = pTimetable->GetNumDays();
    std::vector<std::vector<LockedCell>> v_day_locks(static_cast<std::size_t>(n_days));
    std::vector<std::vector<LONG>> v_keys(static_cast<std::size_t>(groups.GetNumGroups()));
    // Marks the groups whose keys are already sorted, so a group with many locks is sorted once.
    std::vector<char> v_keyed(v_keys.size(), 0);
    for (int d = 0; d < n_days; ++d) {
        const Day& day = pTimetable->GetDay(d);
        std::vector<LockedCell>& v_locks = v_day_locks[static_cast<std::size_t>(d)];
        // A venue past either the event's count or the day's has no slots to check.
        for (int v = 0; v < std::min(n_venues, day.GetNumVenues()); ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& slot = a_slots[s];
                // Unlocked slots and slots without a group (a negative key) are not locks; neither
                // is a slot whose group key the event no longer has.
                if (!slot.IsLocked() || slot.GetGroup() < 0)
                    continue;
                const int i_group = groups.FindByKey(slot.GetGroup());
                if (i_group < 0)
                    continue;
                v_locks.push_back({v, i_group, &slot});
                if (!v_keyed[static_cast<std::size_t>(i_group)]) {
                    v_keyed[static_cast<std::size_t>(i_group)] = 1;
                    v_keys[static_cast<std::size_t>(i_group)] = SortedMemberKeys(groups[i_group]);
                }
            }
        }
        // By start, then venue: a lock is compared only with those that
        // start before it has ended and the travel time has passed.
        std::stable_sort(v_locks.begin(), v_locks.end(), [](const LockedCell& a, const LockedCell& b) {
            // Because of this order, the inner walk below can stop at the first later lock beyond
            // reach.
            return a.pSlot->GetStartOffset() < b.pSlot->GetStartOffset();
        });
    }
    // The message of two locks that meet, the second on the day named
    // apart when it is another day's; FALSE when they may stand together.
    const auto refuse = [&](const Day& day, const LockedCell& first, const LockedCell& second, const Day& second_day,
                            LockMeeting meeting) -> BOOL {
        const Timeslot& slot_a = *first.pSlot;
        const Timeslot& slot_b = *second.pSlot;
        const bool b_overlap = meeting == LockMeeting::e_overlap;
        // A group travels between its own placements whether or not
        // it has members: the timetable's check counts the group
        // itself, so the lock check must too. Most locks that meet share
        // nobody: the texts are made only for a message.
        if (first.iGroup != second.iGroup
            && !KeysMeet(v_keys[static_cast<std::size_t>(first.iGroup)], v_keys[static_cast<std::size_t>(second.iGroup)]))
            return TRUE;
        const int i_part = first.iGroup == second.iGroup ? -1 : SharedParticipant(pDoc, first.iGroup, second.iGroup);
        // The keys met, but no shared key finds a participant in the event, so no one can be named
        // and the locks may stand.
        if (first.iGroup != second.iGroup && i_part < 0)
            return TRUE;
        const std::string s_venue_a = GetVenueName(first.iVenue);
        const std::string s_venue_b = GetVenueName(second.iVenue);
        // Same-day comparisons pass the same Day object twice, so the address test adds the other
        // day's name only across days.
        const std::string s_times_b =
            SlotTimes(slot_b) + (&second_day == &day ? std::string() : " in day '" + second_day.GetName() + "'");
        if (first.iGroup == second.iGroup) {
            if (b_overlap)
                return ShowLockMessage(IDS_LOCKS_GROUP_TWICE, {GetGroupName(first.iGroup), day.GetName(), s_venue_a,
                                                               SlotTimes(slot_a), s_venue_b, s_times_b});
            return ShowLockMessage(IDS_LOCKS_GROUP_TOO_LITTLE_TRAVEL,
                                   {GetGroupName(first.iGroup), day.GetName(), s_venue_a, SlotTimes(slot_a), s_venue_b,
                                    s_times_b, IntToStr(static_cast<int>(prefs.GetTravelMinutes()))});
        }
        // Two different groups reach here only with a shared participant, so i_part is not
        // negative.
        const std::string s_part = pDoc->GetParticipants()[i_part].GetFullName();
        if (b_overlap)
            return ShowLockMessage(IDS_LOCKS_PARTICIPANT_TWICE,
                                   {GetGroupName(first.iGroup), day.GetName(), s_venue_a, SlotTimes(slot_a),
                                    GetGroupName(second.iGroup), s_venue_b, s_times_b, s_part});
        return ShowLockMessage(IDS_LOCKS_TOO_LITTLE_TRAVEL,
                               {GetGroupName(first.iGroup), day.GetName(), s_venue_a, SlotTimes(slot_a),
                                GetGroupName(second.iGroup), s_venue_b, s_times_b, s_part,
                                IntToStr(static_cast<int>(prefs.GetTravelMinutes()))});
    };
    for (int d = 0; d < n_days; ++d) {
        const Day& day = pTimetable->GetDay(d);
        const std::vector<LockedCell>& v_locks = v_day_locks[static_cast<std::size_t>(d)];
        for (std::size_t i = 0; i < v_locks.size(); ++i) {
            KeepAnswering();
            // The comparing only keeps the window answering: a Cancel it
            // took ends the build (on the road), before any report.
            if (Progress.IsCancelRequested())
                return TRUE;
            const LockedCell& first = v_locks[i];
            for (std::size_t j = i + 1; j < v_locks.size(); ++j) {
                const LockedCell& second = v_locks[j];
                // Ends the walk for this lock at the first later one beyond reach, which the start
                // order is for.
                if (IsBeyondReach(*first.pSlot, *second.pSlot, travel))
                    break;
                const LockMeeting meeting = MeetLocks(*first.pSlot, first.iVenue, *second.pSlot, second.iVenue, travel);
                // Apart locks never clash; any other meeting goes to refuse, whose FALSE ends the
                // check.
                if (meeting != LockMeeting::e_apart && !refuse(day, first, second, day, meeting))
                    return FALSE;
            }
        }
        // The locks of the day after, on one time line with the day's.
        BOOL b_stand = TRUE;
        ForEachLinkedDay(*pDoc, d, [&](const LinkedDay& linked) {
            // Linked days with a shift that is not positive, or an index past the timetable, are
            // not compared.
            if (!b_stand || !linked.Shift.IsPositive() || linked.iDay >= n_days)
                return;
            const Day& next_day = pTimetable->GetDay(linked.iDay);
            ForEachMeetingAcross(v_locks, v_day_locks[static_cast<std::size_t>(linked.iDay)], linked.Shift, travel,
                                 [&](const LockedCell& cell, const LockedCell& next, LockMeeting meeting) {
                                     b_stand = refuse(day, cell, next, next_day, meeting);
                                     // The callback answers with b_stand, so after a refusal it
                                     // answers false.
                                     return b_stand != FALSE;
                                 });
        });
        if (!b_stand)
            return FALSE;
    }
    return TRUE;
}

// Counts the timetable into the caller's counters, renewed first, or into its own, then adds a row
// for each day, event or venue minimum a group falls below. It fills Stats, copies the rows to
// p_rows when given, and returns succeeded when there are none; otherwise failed, or cancelled if
// a Cancel was taken. In interactive builds, choosing to keep searching in the dialog sets b_again
// and the next mode.
int BuildEngine::CheckMinimums(BOOL b_incomplete, BOOL& b_again, BOOL b_interactive, FailedMinimumsModel* p_rows,
                               SelCounters* p_counters)
{
    // Cleared first, so every return leaves it FALSE unless the dialog sets it.
    b_again = FALSE;
    // Only the groups' counts are asked for here.
    std::optional<SelCounters> own;
    if (p_counters != nullptr) {
        p_counters->Renew();
    } else {
        // The counters made here last only as long as this call.
        own.emplace(pDoc, pTimetable, FALSE);
        KeepForBuild(*own);
    }
    SelCounters& counters = p_counters != nullptr ? *p_counters : *own;
    if (Progress.IsShown()) {
        if (CheckStage(iStage, "Checking timetable...", static_cast<int>(CountCells())) == cancelled)
            return cancelled;
        CountStep step{this, succeeded};
        // A stopped count returns what the step recorded, cancelled after the user's Cancel.
        if (!counters.CountTimetable(&CountStep::Step, &step))
            return step.iRequest;
    } else {
        counters.CountTimetable();
    }

    FailedMinimumsModel model(iMode, b_incomplete);
    const GroupList& groups = pDoc->GetGroups();
    const VenueList& venues = pDoc->GetVenues();
    // Groups are walked last to first, and rows are added in that order.
    for (int g = groups.GetNumGroups() - 1; g >= 0; --g) {
        KeepAnswering();
        const Group& group = groups[g];
        const UINT u_day_min = group.GetDayLimits().GetMin();
        for (int d = 0; d < pTimetable->GetNumDays(); ++d) {
            const Day& day = pTimetable->GetDay(d);
            // A day counts only where the group can be placed on it. With a day minimum of 1 and
            // no placements on a placeable day, the row is "Day: " with the day's name, 1 and 0.
            if (counters.GetDayTotal(g, d) < u_day_min && group.IsPlaceableOnDay(pDoc, day))
                model.Add({group.GetName(), "Day: " + day.GetName(), u_day_min, counters.GetDayTotal(g, d)});
        }
        // A group is held to its event minimum or to its venue minima, never both.
        if (!group.GetUseVenueLimits()) {
            const UINT u_min = group.GetEventLimits().GetMin();
            if (counters.GetTotal(g) < u_min)
                model.Add({group.GetName(), "Event", u_min, counters.GetTotal(g)});
        } else {
            for (int v = 0; v < pDoc->GetNumVenues(); ++v) {
                const VenueLimit* p_lim = group.GetVenueLimit(venues.GetVenue(v).GetKey());
                if (p_lim != nullptr && counters.GetVenueTotal(g, v) < p_lim->Limit.GetMin())
                    model.Add({group.GetName(), "Venue: " + venues.GetVenue(v).GetName(), p_lim->Limit.GetMin(),
                               counters.GetVenueTotal(g, v)});
            }
        }
    }
    // The loop above only kept the window answering: a Cancel it took ends
    // the build here, before the report asks what to do next.
    if (Progress.IsCancelRequested())
        return cancelled;
    Stats.nMinimumRows = static_cast<int>(model.GetRows().size());
    // Each row was added only where the count fell below the minimum, so each difference is
    // positive; rows of (1, 0) and (3, 1) give a shortfall of 3.
    Stats.uMinimumShortfall = 0;
    for (const FailedMinItem& item : model.GetRows())
        Stats.uMinimumShortfall += item.uMinimum - item.uActual;
    if (p_rows != nullptr)
        *p_rows = model;
    if (model.GetRows().empty())
        return succeeded;
    // Without interactive mode, or with any other answer, the build only learns failed.
    if (b_interactive && GetBuildDialogsPort().ShowFailedMinimums(model) == IDC_FAILED_MIN_KEEP_SEARCHING) {
        b_again = TRUE;
        iMode = model.GetChosenMode();
    }
    return failed;
}

// Counts the placements and the runs over pMap and gathers the group locks. It then reports, per
// group, the venues a rotation left out: for day rotation on each day where an allowed venue was
// run more than once and another allowed venue got nothing, for event rotation over the whole
// event in the same way. With rows it shows them and returns FALSE; with none it returns TRUE
// without a dialog. Stats and p_rows get the rows either way.
BOOL BuildEngine::ReportFailedRotations(FailedRotationList* p_rows)
{
    SelCounters counters(pDoc, pTimetable, FALSE);
    KeepForBuild(counters);
    counters.CountTimetable();
    counters.CountRuns(*pMap);
    GatherGroupLocks();

    FailedRotationModel model;
    const GroupList& groups = pDoc->GetGroups();
    const int n_days = pTimetable->GetNumDays();
    const int n_venues = pDoc->GetNumVenues();
    for (int g = 0; g < groups.GetNumGroups(); ++g) {
        KeepAnswering();
        const Group& group = groups[g];
        const TTMap::GroupMap& group_map = pMap->GetGroupMap(g);
        const TTLocArray* p_locks = FindGroupLocks(g);
        // A venue past the group's map is never allowed; a day of -1 asks about the whole event,
        // any other day must be in the map and have allowed slots.
        auto allowed = [&](int i_venue, int i_day) {
            if (i_venue >= group_map.GetNumVenues())
                return FALSE;
            const TTMap::GroupMap::VenueMap& venue_map = group_map.GetVenueMap(i_venue);
            if (i_day < 0)
                return venue_map.HasAllowedSlots();
            return i_day < venue_map.GetNumDays() && venue_map.GetDay(i_day).nAllowed > 0 ? TRUE : FALSE;
        };
        if (group.GetRotation() == Group::e_day_rotation) {
            for (int d = 0; d < n_days; ++d) {
                BOOL b_repeated = FALSE;
                std::vector<int> a_missing;
                for (int v = 0; v < n_venues; ++v) {
                    if (!allowed(v, d))
                        continue;
                    if (counters.GetRuns(g, d, v) > 1)
                        b_repeated = TRUE;
                    if (counters.GetDayVenueTotal(g, d, v) == 0)
                        a_missing.push_back(v);
                }
                // A day is reported only when something repeated and something was left out
                // together.
                if (!b_repeated || a_missing.empty())
                    continue;
                BOOL b_locked = FALSE;
                // Any lock of the group on this day, in any venue, marks every missing row of that
                // day.
                for (int i = 0; p_locks != nullptr && i < p_locks->GetSize(); ++i)
                    b_locked |= (*p_locks)[i].GetDay() == d;
                for (int v : a_missing)
                    model.Rows.Add({group.GetName(), GetVenueName(v), b_locked ? "Locked in one or more venues." : "",
                                    Group::e_day_rotation, pTimetable->GetDay(d).GetName()});
            }
        } else if (group.GetRotation() == Group::e_event_rotation && n_days >= 2) {
            std::vector<int> a_repeated;
            std::vector<int> a_missing;
            for (int v = 0; v < n_venues; ++v) {
                if (!allowed(v, -1))
                    continue;
                if (counters.GetRuns(g, -1, v) > 1)
                    a_repeated.push_back(v);
                if (counters.GetVenueTotal(g, v) == 0)
                    a_missing.push_back(v);
            }
            if (a_repeated.empty() || a_missing.empty())
                continue;
            // What a lock may have to do with it: the group's locks in the
            // venues it repeats.
            int n_locked = 0;
            for (int i = 0; p_locks != nullptr && i < p_locks->GetSize(); ++i) {
                if (std::find(a_repeated.begin(), a_repeated.end(), (*p_locks)[i].GetVenue()) != a_repeated.end())
                    ++n_locked;
            }
            // The same note goes on every missing venue's row. With repeats in venues 0 and 2 and
            // locks in venues 0, 2 and 1, n_locked is 2.
            const std::string s_other = n_locked > 0 ? "Locked in this venue " + IntToStr(n_locked) + " time(s)." : "";
            for (int v : a_missing)
                model.Rows.Add({group.GetName(), GetVenueName(v), s_other, Group::e_event_rotation, ""});
        }
    }
    Stats.nRotationRows = model.Rows.GetSize();
    if (p_rows != nullptr)
        *p_rows = model.Rows;
    if (model.Rows.IsEmpty())
        return TRUE;
    GetBuildDialogsPort().ShowFailedRotation(model);
    return FALSE;
}

// Lists the groups with no placement at all that use no venue limits and whose event limits are of
// no-limits type; Stats always gets their count, and the dialog is shown only when there is one.
void BuildEngine::ReportNotScheduled()
{
    SelCounters counters(pDoc, pTimetable, FALSE);
    KeepForBuild(counters);
    counters.CountTimetable();
    NotScheduledModel model;
    const GroupList& groups = pDoc->GetGroups();
    for (int g = groups.GetNumGroups() - 1; g >= 0; --g) {
        KeepAnswering();
        const Group& group = groups[g];
        if (counters.GetTotal(g) == 0 && !group.GetUseVenueLimits()
            && group.GetEventLimits().uType == SchedLim::e_no_limits)
            model.Groups.Add(group.GetName());
    }
    Stats.nNotScheduled = model.Groups.GetSize();
    if (!model.Groups.IsEmpty())
        GetBuildDialogsPort().ShowNotScheduled(model);
}
