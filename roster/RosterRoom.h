// The room rostering leaves in a participant's maximums for the placements
// its groups still need.
//
// A group whose locked placements fall short of its minimums needs more
// placements from the next build, and every member goes with each of them:
// its event minimum less its locked placements (with venue limits in use,
// each venue's minimum less its locked placements there), and on each day
// it can be placed its day minimum less its locked placements that day.
// Were a participant's locked placements to fill its maximum, the next
// build could give those groups no placement with it, and would fail their
// minimums for want of its maximum; so each member holds room for what its
// groups need, fixed members and rostered ones alike, and a membership is
// given only where the participant's counts over the locked placements and
// the room it holds keep within its maximums:
//
// - the event maximum (without venue limits), for every placement a group
//   of the participant needs;
// - the maximum of a venue (with venue limits), for the placements that
//   can only go there: a group's venue minimums, or every placement of a
//   group that only one venue suits;
// - the day maximum, for the placements that can only go on that day: a
//   group's day minimums, or every placement of a group that can be placed
//   on one day only.
//
// Where the build may choose the day of a needed placement, no room is
// held on one day, but the member's days must still take what its groups
// need: a group can be placed with the member only on a day where the
// group can be placed at all and is available with the member, where its
// own locks leave room in its day maximum, and where the member's locks
// and the room it holds leave room in the member's day maximum. A
// membership whose locks would take the last such day (or the last room
// on the days a group needs) from a group of the participant is not given;
// where the participant's groups could not be placed in full before the
// membership either, it is refused only if it leaves them less. Where the
// build may choose the venue, no room is held there: it can place the
// group where the member still has room. Nor is the participant's time
// asked beyond its availability: whether the slots a needed placement can
// go to are free of its other placements is the build's to find. The
// venues are held alike where the participant has venue limits: a
// membership whose locks would take from a group of the participant the
// room left in the venues that suit it (within the group's own venue
// maximums) is not given.
//
// Rostering changes memberships only: the locks, the limits and the
// groups' needs stay as they are for the whole pass, and only the room a
// participant holds moves with its memberships.
#pragma once

#include "engine/TTLoc.h"
#include "framework/Types.h"

#include <cstdint>
#include <utility>
#include <vector>

class EventDoc;
class PartCount;
class Participant;
class Timetable;

class RosterRoom {
public:
    // The needs of every group from its locked placements (by group index,
    // as the engine keeps them), and the room each participant holds for
    // the groups it is a member of now; f_find gives a participant key's
    // index, or -1.
    template <class FindPart>
    void Build(const EventDoc& doc, const Timetable& timetable, const ZelArray<TTLocArray>& a_placements,
               FindPart f_find);

    // The participant joins (b_joined) or leaves the group: the room it
    // holds follows.
    void Note(int i_part, int i_group, BOOL b_joined);

    // The participant, counted in the group's locked placements, keeps its
    // counts and the room it holds within its maximums (see above) on the
    // days and in the venues of the group's placements and needs.
    BOOL Fits(const EventDoc& doc, const Participant& part, const PartCount& counts, int i_part, int i_group,
              const TTLocArray& a_locs) const;

private:
    // Placements in all, and those that must go on a day or into a venue
    // (index, count): few groups have any, and a participant's lists are
    // short. A group's needs also list the days and the venues it can take
    // a placement in and how many at most by its own limits (vOpenDays,
    // vOpenVenues).
    struct Shares {
        std::uint64_t nTotal = 0;
        std::vector<std::pair<int, std::uint64_t>> vDays;
        std::vector<std::pair<int, std::uint64_t>> vVenues;
        std::vector<std::pair<int, std::uint64_t>> vOpenDays;
        std::vector<std::pair<int, std::uint64_t>> vOpenVenues;
    };
    // A group with needs that the participant is a member of, and the days
    // the group can take a placement on with it (day, most the group takes
    // there).
    struct OpenDays {
        int iGroup = -1;
        std::vector<std::pair<int, std::uint64_t>> vDays;
    };
    static void AddTo(std::vector<std::pair<int, std::uint64_t>>& v_to,
                      const std::vector<std::pair<int, std::uint64_t>>& v_what, bool b_add);
    static std::uint64_t Find(const std::vector<std::pair<int, std::uint64_t>>& v_shares, int i_index);
    // What the group needs from the next build; v_members are its members'
    // participant indexes.
    static Shares GroupNeeds(const EventDoc& doc, const Timetable& timetable, int i_group, const TTLocArray& a_locs,
                             const std::vector<int>& v_members);
    // b_time: the group's days are held to the participant's availability
    // too (a member the needs were worked out with already is).
    void AddMember(int i_part, int i_group, bool b_time);
    // Whether the participant's days (b_venues: venues), with the counts
    // given and the membership of the group just joined, still take every
    // placement its groups need (as far as they did before it).
    bool KeepsRoomOpen(const EventDoc& doc, const Participant& part, const PartCount& counts, int i_part,
                       int i_group, const TTLocArray& a_locs, bool b_venues) const;
    // How many of the placements the participant's groups (but i_skip)
    // need find no day (venue), where f_free gives the room left in its
    // maximum there once the room held for placements bound to one is
    // taken.
    template <class FreeAt>
    std::uint64_t CountUnplaced(int i_part, int i_skip, bool b_venues, FreeAt f_free) const;

    const EventDoc* pDoc = nullptr;
    const Timetable* pTimetable = nullptr;
    // By group index: what each group needs (empty for none).
    std::vector<Shares> vNeeds;
    // By participant index: the room each holds, and its groups with needs.
    std::vector<Shares> vRoom;
    std::vector<std::vector<OpenDays>> vOpen;
};

// ---- in line ----

#include "model/EventDoc.h"

template <class FindPart>
void RosterRoom::Build(const EventDoc& doc, const Timetable& timetable, const ZelArray<TTLocArray>& a_placements,
                       FindPart f_find)
{
    pDoc = &doc;
    pTimetable = &timetable;
    const GroupList& groups = doc.GetGroups();
    vNeeds.assign(static_cast<std::size_t>(groups.GetNumGroups()), Shares());
    vRoom.assign(static_cast<std::size_t>(doc.GetParticipants().GetNumParticipants()), Shares());
    vOpen.assign(vRoom.size(), {});
    static const TTLocArray a_none;
    std::vector<int> v_members;
    for (int g = 0; g < groups.GetNumGroups(); ++g) {
        const GroupMembers& members = groups[g].GetMembers();
        v_members.clear();
        for (int m = 0; m < members.GetSize(); ++m) {
            const int i_part = f_find(members[m].lParticipantKey);
            if (i_part >= 0)
                v_members.push_back(i_part);
        }
        vNeeds[static_cast<std::size_t>(g)] =
            GroupNeeds(doc, timetable, g, g < a_placements.GetSize() ? a_placements[g] : a_none, v_members);
        if (vNeeds[static_cast<std::size_t>(g)].nTotal == 0)
            continue;
        for (const int i_part : v_members)
            AddMember(i_part, g, false);
    }
}
