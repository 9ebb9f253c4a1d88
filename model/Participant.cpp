/*
 * Keeps an event's participants: each participant takes its key from a file-wide counter, and
 * takes its roster styles and limits either from its own fields or from the role it is rostered
 * by. It is tested for availability over a day's venue slots and checked against the groups it
 * belongs to, and is read from older file versions by converting their fields. ParticipantList
 * holds the records with a key index and a name map, both rebuilt lazily from the flags
 * bKeyIndexValid and bNameIndexValid. While a Reading object lives, Add goes through the read path
 * instead, which uses the NameHashes of ListRoom.h in place of the name map; Reading::Next must be
 * followed by Reading::Keep before the next Next.
 */
#include "model/Participant.h"

#include "framework/Archive.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Group.h"
#include "model/KeyList.h"
#include "model/ListRoom.h"
#include "model/Preferences.h"
#include "model/TimetableDay.h"
#include "zelkit/base/ZelAssert.h"

#include <algorithm>
#include <optional>
#include <set>
#include <utility>

namespace {

// The counter each default-constructed Participant takes its key from. GetKeyCounter and
// SetKeyCounter let the ListRoom helpers read it and put it back, so that blank or working records
// do not move the counter the file keeps.
LONG lParticipantKeyCounter = 0;

LONG TakeParticipantKey()
{
    return ZelKeyCounter::Take(lParticipantKeyCounter);
}

// Stands for the styles of a role that cannot be found. It is allocated once and never freed, so
// the returned reference stays valid until the program ends.
const RosterStyleArray& NoRosterStyles()
{
    static const RosterStyleArray* p_styles = new RosterStyleArray();
    return *p_styles;
}

// The limits given to a participant rostered by a missing role, held the same way as
// NoRosterStyles.
const RosterLim& DefaultRosterLim()
{
    static const RosterLim* p_limit = new RosterLim();
    return *p_limit;
}

// Puts a participant into the document's list in place of the stored
// record for as long as it lives, and the stored record back afterwards,
// also when an exception passes.
class StandIn {
public:
    // A participant whose key is not in the list replaces nothing, and Saved stays empty so the
    // destructor does nothing. The key index needs no change because the key at iIndex stays the
    // same. The full name may differ, so the name index is invalidated.
    StandIn(ParticipantList& list, const Participant& participant) : List(list)
    {
        iIndex = List.FindByKey(participant.GetKey());
        if (iIndex < 0)
            return;
        Saved.emplace(List[iIndex]);
        List[iIndex] = participant;
        List.InvalidateNameIndex();
    }
    // Runs also during unwinding, so the document never keeps the edited copy after a check.
    ~StandIn()
    {
        if (!Saved)
            return;
        List[iIndex] = *Saved;
        List.InvalidateNameIndex();
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

private:
    ParticipantList& List;
    int iIndex = -1;
    std::optional<Participant> Saved;
};

} // namespace

// ---- Participant ----

Participant::Participant() : SchedEntity("participant"), lKey(TakeParticipantKey()) {}

// Read and written by the ListRoom templates (ReserveRoom, UnkeyedItem, KeyCounterKept,
// AddWithItsOwnKey) around steps that construct records they give no key.
LONG Participant::GetKeyCounter() { return lParticipantKeyCounter; }

void Participant::SetKeyCounter(LONG l_next) { lParticipantKeyCounter = l_next; }

// An empty string when there is no usual role (key below 0), so the role list is not asked about
// key -1.
std::string Participant::GetUsualRoleName(const EventDoc* p_doc) const
{
    return lUsualRole < 0 ? std::string() : p_doc->GetParticipantRoles().GetRoleName(lUsualRole);
}

// Without bByRole the participant's own styles and bOrdered are the answer. With it, the rostering
// role's are used. A missing role, whether its key is below 0 or not found, gives the empty shared
// list with b_ordered 0.
const RosterStyleArray& Participant::GetRosterStyles(const EventDoc* p_doc, BOOL& b_ordered) const
{
    if (!bByRole) {
        b_ordered = bOrdered;
        return RosterStyles;
    }
    const ParticipantRoleList& roles = p_doc->GetParticipantRoles();
    const int i_role = lRosterRole < 0 ? -1 : roles.FindByKey(lRosterRole);
    if (i_role < 0) {
        b_ordered = 0;
        return NoRosterStyles();
    }
    b_ordered = roles[i_role].GetOrdered();
    return roles[i_role].GetRosterStyles();
}

// Follows the same choice as GetRosterStyles; a missing role gives a default-constructed
// RosterLim.
const RosterLim& Participant::GetRosterLim(const EventDoc* p_doc) const
{
    if (!bByRole)
        return RosterLimit;
    const ParticipantRoleList& roles = p_doc->GetParticipantRoles();
    const int i_role = lRosterRole < 0 ? -1 : roles.FindByKey(lRosterRole);
    return i_role < 0 ? DefaultRosterLim() : roles[i_role].GetRosterLim();
}

// Venue limits are always assigned first and then cleared when the preferences do not use them.
// When they are used, the stored event limits are set to e_no_limits after the event limits were
// copied.
void Participant::ApplyDefaults(const Preferences& prefs)
{
    SetEventLimits(prefs.GetPartEventLimits());
    SetDayLimits(prefs.GetPartDayLimits());
    RosterLimit = prefs.GetPartRosterLim();
    GetVenueLimits() = prefs.GetPartVenueLimits();
    if (!prefs.GetPartUsesVenueLimits()) {
        ClearVenueLimits();
    } else {
        SetUseVenueLimits(1);
        GetStoredEventLimits().uType = SchedLim::e_no_limits;
    }
}

// Available when no entry of the unavailable time list overlaps the slot's start offset and span
// on that day.
BOOL Participant::IsAvailable(const EventDoc* p_doc, LONG l_dayId, const Timeslot& slot) const
{
    return !p_doc->OverlapsTimeList(GetUnavailable(), l_dayId, slot.GetStartOffset(), slot.GetSpan());
}

// Returns TRUE at the first available slot of any venue; a day with no venues, or no slots, gives
// FALSE.
BOOL Participant::IsPlaceableOnDay(const EventDoc* p_doc, const Day& day) const
{
    const LONG l_dayId = day.GetDayId();
    for (int v = 0; v < day.GetNumVenues(); ++v) {
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        for (int i = 0; i < a_slots.GetSize(); ++i) {
            if (IsAvailable(p_doc, l_dayId, a_slots[i]))
                return TRUE;
        }
    }
    return FALSE;
}

// The best single venue, not a sum: with venue A at 2 of 3 slots available and venue B at 3 of 4,
// the answer is 3.
int Participant::GetMaxAvailableSlots(const EventDoc* p_doc, const Day& day) const
{
    const LONG l_dayId = day.GetDayId();
    int n_max = 0;
    for (int v = 0; v < day.GetNumVenues(); ++v) {
        const TimeslotArray& a_slots = day.GetVenueSlots(v);
        int n_available = 0;
        for (int i = 0; i < a_slots.GetSize(); ++i) {
            if (IsAvailable(p_doc, l_dayId, a_slots[i]))
                ++n_available;
        }
        n_max = std::max(n_max, n_available);
    }
    return n_max;
}

// u_flags chooses the checks, and the first failure returns with its message. Group limits are
// checked only for a participant whose key is already in the document's list. The roster check
// runs only when the participant is rostered by role or has styles of its own.
BOOL Participant::Check(EventDoc* p_doc, std::string& s_message, DWORD u_flags, BOOL b_days) const
{
    if ((u_flags & e_check_limits) != 0) {
        if (!SchedEntity::Check(p_doc, s_message, b_days))
            return FALSE;
        if (b_days && (u_flags & e_check_groups) != 0 && p_doc->GetParticipants().FindByKey(lKey) >= 0
            && !CheckGroupLimits(p_doc, s_message))
            return FALSE;
    }
    if ((u_flags & e_check_roster) != 0 && (bByRole || RosterStyles.GetSize() > 0)) {
        BOOL b_ordered = 0;
        const RosterStyleArray& styles = GetRosterStyles(p_doc, b_ordered);
        if (!GetRosterLim(p_doc).CheckStyles(s_message, styles))
            return FALSE;
    }
    if (b_days && (u_flags & e_check_groups) != 0 && !CheckGroups(p_doc, s_message))
        return FALSE;
    return TRUE;
}

// Sums the event limits of every group that has this key as a member. For example, a participant
// in two groups with maxima 3 and 4 (sum 7) and its own minimum of 8 fails with n_groups 2 and 7.
// A maximum below the sum of the groups' minima fails likewise.
BOOL Participant::CheckGroupLimits(const EventDoc* p_doc, std::string& s_message) const
{
    const GroupList& groups = p_doc->GetGroups();
    UINT n_groups = 0;
    UINT u_sumMax = 0;
    UINT u_sumMin = 0;
    for (int i = groups.GetNumGroups() - 1; i >= 0; --i) {
        const Group& group = groups[i];
        if (!group.GetMembers().HasMember(lKey))
            continue;
        ++n_groups;
        u_sumMax += group.GetEventLimits().GetMax();
        u_sumMin += group.GetEventLimits().GetMin();
    }
    const SchedLim& limits = GetEventLimits();
    if (limits.GetMin() > u_sumMax) {
        s_message = FormatMessageId2(IDS_CHECK_GROUP_MAX_SUM, std::to_string(n_groups), std::to_string(u_sumMax));
        return FALSE;
    }
    if (limits.GetMax() < u_sumMin) {
        s_message = FormatMessageId2(IDS_CHECK_GROUP_MIN_SUM, std::to_string(n_groups), std::to_string(u_sumMin));
        return FALSE;
    }
    return TRUE;
}

// Groups are walked from the last down; the first group whose validation fails names itself and
// its problem in s_message.
BOOL Participant::CheckGroups(EventDoc* p_doc, std::string& s_message) const
{
    // The groups' member checks look the participant up in the document;
    // they must see this participant as it is being edited.
    const StandIn stand_in(p_doc->GetParticipants(), *this);
    const GroupList& groups = p_doc->GetGroups();
    for (int i = groups.GetNumGroups() - 1; i >= 0; --i) {
        const Group& group = groups[i];
        if (!group.GetMembers().HasMember(lKey))
            continue;
        std::string s_problem;
        if (!group.Validate(p_doc, s_problem, 1, TRUE, lKey)) {
            s_message = FormatMessageId2(IDS_PARTICIPANT_IN_GROUP, group.GetName(), s_problem);
            return FALSE;
        }
    }
    return TRUE;
}

// Drops roster styles that are no longer group styles. A by-role participant falls back to its own
// styles when the role is missing, is invalid or has no styles; uRosterWord2 is cleared whenever
// no styles are in effect.
void Participant::Revalidate(EventDoc* p_doc, const SortedKeyArray& a_groupStyles)
{
    SchedEntity::Revalidate(p_doc);
    RosterStyles.RemoveUnusedStyles(a_groupStyles);
    if (bByRole) {
        const ParticipantRoleList& roles = p_doc->GetParticipantRoles();
        const int i_role = roles.FindByKey(lRosterRole);
        if (i_role < 0 || !roles[i_role].IsValid() || roles[i_role].GetRosterStyles().GetSize() == 0) {
            // The rostering role key stays, so that the role is followed
            // again should it come back.
            bByRole = 0;
            uRosterWord2 = 0;
        }
    } else if (RosterStyles.GetSize() == 0) {
        uRosterWord2 = 0;
    }
}

// Turns a role name from an older file into a role key. An empty name gives -1; a known name gives
// that role's key; otherwise a role is created. The document is marked modified only when that
// role is added.
LONG Participant::ConvertRoleName(CArchive& ar, const std::string& s_name)
{
    const ZelObjectName name(s_name, ParticipantRole::kMaxNameLength);
    if (name.IsEmpty())
        return -1;
    EventDoc* p_doc = GetArchiveDoc(ar);
    ParticipantRoleList& roles = p_doc->GetParticipantRoles();
    const int i_role = roles.FindByName(name.GetName());
    if (i_role >= 0)
        return roles[i_role].GetKey();
    // The user is told why a role could not be made, so the list's own
    // answer is needed rather than the document's -1.
    KeyCounterKept<ParticipantRole> counter;
    const ParticipantRole role(name.GetName());
    const int i_result = roles.Add(role);
    if (i_result == ParticipantRoleList::added) {
        counter.Keep();
        p_doc->SetModifiedFlag();
        return role.GetKey();
    }
    std::string s_text = "Cannot convert the role '" + name.GetName() + "' to the new format: ";
    if (i_result == ParticipantRoleList::tooMany)
        s_text += "role list is full.";
    else
        s_text += "error code " + std::to_string(i_result) + ".";
    ShowMessageText(s_text, MB_OK | MB_ICONEXCLAMATION);
    return -1;
}

// Storing always writes the current format in one fixed order, and loading reads the same order
// with the parts that depend on the version.
void Participant::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        SchedEntity::Serialize(ar);
        ar << static_cast<DWORD>(lKey);
        Name.Serialize(ar);
        Address.Serialize(ar);
        SerializeNumbers(ar, EventDoc::kCurrentFileVersion);
        ar << static_cast<DWORD>(lUsualRole);
        RosterStyles.Serialize(ar);
        ar << static_cast<DWORD>(bOrdered) << uRosterWord2 << static_cast<DWORD>(bByRole)
           << static_cast<DWORD>(lRosterRole);
        RosterLimit.Serialize(ar);
        return;
    }

    // Version thresholds: the base record is read from 17 on. Below 29 the usual role is stored as
    // a name and converted. Notes are read for versions 6 to 16, and the unavailable list only in
    // version 16. No roster fields exist before 28, and the roster limit is read from 35 on.
    const UINT u_version = GetArchiveVersion(ar);
    if (u_version >= 17)
        SchedEntity::Serialize(ar);
    DWORD u_key = 0;
    ar >> u_key;
    lKey = static_cast<LONG>(u_key);
    Name.Serialize(ar);
    Address.Serialize(ar);
    SerializeNumbers(ar, u_version);
    if (u_version >= 29) {
        DWORD u_role = 0;
        ar >> u_role;
        lUsualRole = static_cast<LONG>(u_role);
    } else {
        std::string s_role;
        ar >> s_role;
        lUsualRole = ConvertRoleName(ar, s_role);
    }
    if (u_version >= 6 && u_version <= 16) {
        std::string s_notes;
        ar >> s_notes;
        SetNotes(s_notes);
    }
    if (u_version == 16)
        GetUnavailable().Serialize(ar);
    // The times read take the list's own venue key unless each keeps its
    // own, as in every copy of the list: the saved bytes are those of the
    // participant as the event holds it, whatever set keys the file had.
    GetUnavailable().StampVenueKey();
    // Older files carry no roster data, so the roster fields are reset to "own styles, none" and
    // reading stops here.
    if (u_version < 28) {
        RosterStyles.RemoveAll();
        bOrdered = 0;
        uRosterWord2 = 0;
        bByRole = 0;
        lRosterRole = -1;
        return;
    }
    if (u_version == 29) {
        // A minimum capacity only: KeyList::Serialize takes a larger stored capacity when loading.
        KeyList keys(5);
        keys.Serialize(ar);
        RosterStyles.SetFromKeyList(keys);
    } else {
        RosterStyles.Serialize(ar);
    }
    DWORD u_ordered = 0, u_word2 = 0, u_byRole = 0, u_rosterRole = 0;
    ar >> u_ordered >> u_word2 >> u_byRole >> u_rosterRole;
    bOrdered = static_cast<BOOL>(u_ordered);
    uRosterWord2 = u_word2;
    bByRole = static_cast<BOOL>(u_byRole);
    lRosterRole = static_cast<LONG>(u_rosterRole);
    if (u_version >= 35)
        RosterLimit.Serialize(ar);
    else
        RosterLimit = RosterLim();
}

// ---- ParticipantList ----

ParticipantList::ParticipantList()
{
    // Room ahead of the first appends; MakeRoomToAppend doubles it from there.
    Participants.Reserve(kInitialRoom);
}

// Rebuilds the key index first if it is stale; gives -1 for a key not held.
int ParticipantList::FindByKey(LONG l_key) const
{
    RebuildKeyIndex();
    int i_index = -1;
    return KeyIndex.Lookup(l_key, i_index) ? i_index : -1;
}

// The name map is rebuilt first if stale. When names repeat it holds the last position, since a
// rebuild assigns in order.
int ParticipantList::FindByName(const std::string& s_fullName) const
{
    RebuildNameIndex();
    const auto it = NameIndex.find(s_fullName);
    return it == NameIndex.end() ? -1 : it->second;
}

// Finding the participant's own record, with the same key, is not a duplicate.
BOOL ParticipantList::IsDuplicateName(const Participant& participant) const
{
    const int i_found = FindByName(participant.GetFullName());
    return i_found >= 0 && Participants[i_found].GetKey() != participant.GetKey();
}

// The copy is made here so that the rvalue overload does all the work.
int ParticipantList::Add(const Participant& participant)
{
    // A copy moved in is the participant a blank record assigned from it
    // would be.
    return Add(Participant(participant));
}

// During reading, this goes to AddRead.
int ParticipantList::Add(Participant&& participant)
{
    if (bReading)
        return AddRead(std::move(participant));
    if (!participant.IsValid())
        return notValid;
    // One look-up in the name index tests the full name and, for a
    // participant that is taken, holds its place; a refusal takes it out.
    RebuildNameIndex();
    const LONG l_key = participant.GetKey();
    // The entry reserves the position the participant will take. An existing name held by another
    // key is nameExists; held by the same key, it means this participant is already listed, so
    // keyExists.
    const auto [it_name, b_newName] = NameIndex.try_emplace(participant.GetFullName(), GetNumParticipants());
    if (!b_newName)
        return Participants[it_name->second].GetKey() != l_key ? nameExists : keyExists;
    int i_new = -1;
    try {
        if (FindByKey(l_key) >= 0) {
            NameIndex.erase(it_name);
            return keyExists;
        }
        MakeRoomToAppend(Participants, kInitialRoom);
        i_new = Participants.AddMoved(std::move(participant));
    } catch (...) {
        NameIndex.erase(it_name);
        throw;
    }
    // For example, an index of 64 buckets that already holds 128 keys is marked stale and rebuilt
    // with room for twice the participants, not updated.
    if (IndexAppended(KeyIndex, bKeyIndexValid, l_key, i_new))
        RebuildKeyIndex(2 * GetNumParticipants());
    return added;
}

// The same tests as Reading::Keep, for a participant handed in whole rather than read into a blank
// record.
int ParticipantList::AddRead(Participant&& participant)
{
    std::uint64_t u_hash = 0;
    const int i_refused = ReadRefusal(participant, u_hash);
    if (i_refused != added)
        return i_refused;
    MakeRoomToAppend(Participants, kInitialRoom);
    ReadJoined(Participants.AddMoved(std::move(participant)), u_hash);
    return added;
}

// During reading the name map is stale, so names are found through ReadNames. The name test comes
// before the key test: a name held by another key gives nameExists even when the key is taken too.
// FindLast gives the highest position, matching the last-wins rule of the name map.
int ParticipantList::ReadRefusal(const Participant& participant, std::uint64_t& u_nameHash) const
{
    if (!participant.IsValid())
        return notValid;
    const std::string s_name = participant.GetFullName();
    u_nameHash = NameHashes::Hash(s_name);
    // The name's slot, far off in a long list, is on its way while the key
    // is looked up; the answers are taken in the add's order all the same.
    ReadNames.Prefetch(u_nameHash);
    const LONG l_key = participant.GetKey();
    const BOOL b_keyTaken = FindByKey(l_key) >= 0;
    const int i_named
        = ReadNames.FindLast(u_nameHash, [&](int i_at) { return Participants[i_at].GetFullName() == s_name; });
    if (i_named >= 0 && Participants[i_named].GetKey() != l_key)
        return nameExists;
    if (b_keyTaken)
        return keyExists;
    return added;
}

// The name map is left stale and rebuilt on the first name look-up after reading; the key index
// takes the key or is rebuilt at double room.
void ParticipantList::ReadJoined(int i_new, std::uint64_t u_nameHash)
{
    ReadNames.Add(u_nameHash, i_new);
    bNameIndexValid = FALSE;
    if (IndexAppended(KeyIndex, bKeyIndexValid, Participants[i_new].GetKey(), i_new))
        RebuildKeyIndex(2 * GetNumParticipants());
}

// Maps the list's answer to a message. b_quiet gives fixed short text; otherwise the text is
// formatted with the name. The answer is returned unchanged.
int ParticipantList::AddParticipant(const Participant& participant, std::string& s_message, BOOL b_quiet)
{
    const int i_result = Add(participant);
    if (i_result == added)
        return i_result;
    const std::string s_name = participant.GetFullName();
    switch (i_result) {
    case nameExists:
        s_message = b_quiet ? "Participant already exists." : FormatMessageId2(IDS_PARTICIPANT_EXISTS, "add", s_name);
        break;
    case keyExists:
        s_message = b_quiet ? "Participant key already exisits." : FormatMessageId(IDS_PARTICIPANT_KEY_EXISTS, s_name);
        break;
    case notValid:
        s_message = b_quiet ? "Invalid participant." : FormatMessageId(IDS_PARTICIPANT_INVALID, s_name);
        break;
    default:
        s_message = b_quiet ? "An undefined error has occurred." : FormatMessageId(IDS_PARTICIPANT_ADD_FAILED, s_name);
        break;
    }
    return i_result;
}

// The indexes hold positions, and RemoveAt shifts every later participant down by one, so each
// later entry is set again. For example, removing 2 of 5 re-points the old 3 and 4 to 2 and 3.
// Stale indexes are skipped, since a rebuild redoes them.
void ParticipantList::RemoveParticipant(int i)
{
    ZEL_ASSERT(0 <= i && i < GetNumParticipants());
    const Participant& removed = Participants[i];
    // An entry is dropped only when it points at the removed participant:
    // another participant may share the name while an edit is checked.
    if (bKeyIndexValid) {
        int i_at = -1;
        if (KeyIndex.Lookup(removed.GetKey(), i_at) && i_at == i)
            KeyIndex.RemoveKey(removed.GetKey());
    }
    if (bNameIndexValid) {
        const auto it = NameIndex.find(removed.GetFullName());
        if (it != NameIndex.end() && it->second == i)
            NameIndex.erase(it);
    }
    Participants.RemoveAt(i);
    if (!bKeyIndexValid && !bNameIndexValid)
        return;
    for (int p = i; p < GetNumParticipants(); ++p) {
        if (bNameIndexValid)
            NameIndex[Participants[p].GetFullName()] = p;
        if (bKeyIndexValid)
            KeyIndex.SetAt(Participants[p].GetKey(), p);
    }
}

// Positions are removed from the last down, so that each earlier position still names its
// participant; this holds when a_positions is ascending. Only the indexes that were valid before
// are rebuilt.
void ParticipantList::RemoveParticipants(const ZelArray<int>& a_positions)
{
    const BOOL b_keyValid = bKeyIndexValid;
    const BOOL b_nameValid = bNameIndexValid;
    bKeyIndexValid = FALSE;
    bNameIndexValid = FALSE;
    for (int k = a_positions.GetSize() - 1; k >= 0; --k)
        Participants.RemoveAt(a_positions[k]);
    if (b_keyValid)
        RebuildKeyIndex();
    if (b_nameValid)
        RebuildNameIndex();
}

void ParticipantList::RemoveAll()
{
    Participants.RemoveAll();
    KeyIndex.RemoveAll();
    NameIndex.clear();
    bKeyIndexValid = FALSE;
    bNameIndexValid = FALSE;
}

// ReserveRoom gives the counter back for the records that reserving builds. The key index is sized
// for the full room, so appends up to it stay under the IndexAppended doubling test.
void ParticipantList::MakeRoom(int n_more)
{
    const int n_room = ReserveRoom(Participants, n_more);
    bKeyIndexValid = FALSE;
    RebuildKeyIndex(n_room);
    NameIndex.reserve(static_cast<std::size_t>(n_room));
    RebuildNameIndex();
}

// Sizes the list and key index for n_expected more records, drops the name map, and seeds
// ReadNames with every participant already held. bReading then sends each Add through AddRead
// until the Reading ends.
ParticipantList::Reading::Reading(ParticipantList& list, int n_expected) : List(list), Record(list.Participants)
{
    const int n_room = ReserveRoom(List.Participants, n_expected);
    List.bKeyIndexValid = FALSE;
    List.RebuildKeyIndex(n_room);
    List.NameIndex.clear();
    List.bNameIndexValid = FALSE;
    List.ReadNames.Init(n_room);
    for (int i = 0; i < List.GetNumParticipants(); ++i)
        List.ReadNames.Add(NameHashes::Hash(List.Participants[i].GetFullName()), i);
    List.bReading = TRUE;
}

// Only ReadNames is freed; the name map stays stale until the next name look-up rebuilds it.
ParticipantList::Reading::~Reading()
{
    List.bReading = FALSE;
    List.ReadNames.Clear();
}

// Rebuilding here, before the blank record is appended, keeps that record out of the key index. A
// stale index would otherwise be rebuilt by the look-up in ReadRefusal with the pending record in
// it, and its key would be found as taken.
Participant& ParticipantList::Reading::Next()
{
    // The key index stays the list's own: it is never made again over the
    // blank record.
    List.RebuildKeyIndex();
    return Record.Next(kInitialRoom);
}

// The record at the end is tested in place; any refusal leaves Settle to take it out, and the
// list's answer is returned.
int ParticipantList::Reading::Keep()
{
    return Record.Settle(added, [&](int i_new) {
        std::uint64_t u_hash = 0;
        const int i_result = List.ReadRefusal(List.Participants[i_new], u_hash);
        if (i_result == added)
            List.ReadJoined(i_new, u_hash);
        return i_result;
    });
}

// Only the records are swapped; both lists' indexes are marked stale, so their old contents are
// never used before a rebuild.
void ParticipantList::Swap(ParticipantList& other)
{
    std::swap(Participants, other.Participants);
    bKeyIndexValid = FALSE;
    bNameIndexValid = FALSE;
    other.bKeyIndexValid = FALSE;
    other.bNameIndexValid = FALSE;
}

// Revalidating may change the records, so both indexes are marked stale and rebuilt from the new
// contents on the next look-up.
void ParticipantList::RevalidateAll(EventDoc* p_doc)
{
    SortedKeyArray a_styles;
    p_doc->GetGroupStyleKeys(a_styles);
    for (int i = 0; i < GetNumParticipants(); ++i)
        Participants[i].Revalidate(p_doc, a_styles);
    bKeyIndexValid = FALSE;
    bNameIndexValid = FALSE;
}

void ParticipantList::RebuildKeyIndex() const
{
    RebuildKeyIndex(GetNumParticipants());
}

// Does nothing while valid. Otherwise the table is sized for n_room, but never fewer than the
// participants held.
void ParticipantList::RebuildKeyIndex(int n_room) const
{
    if (bKeyIndexValid)
        return;
    KeyIndex.InitIndex(static_cast<UINT>(std::max(n_room, GetNumParticipants())));
    for (int p = 0; p < GetNumParticipants(); ++p)
        KeyIndex.SetAt(Participants[p].GetKey(), p);
    bKeyIndexValid = TRUE;
}

// With duplicate names, later positions overwrite earlier ones, so the map holds the last.
void ParticipantList::RebuildNameIndex() const
{
    if (bNameIndexValid)
        return;
    NameIndex.clear();
    NameIndex.reserve(static_cast<std::size_t>(GetNumParticipants()));
    for (int p = 0; p < GetNumParticipants(); ++p)
        NameIndex[Participants[p].GetFullName()] = p;
    bNameIndexValid = TRUE;
}

// ---- roles ----

void RevalidateParticipantRoles(EventDoc* p_doc)
{
    // The set of roles that some participant has as its usual role.
    std::set<LONG> s_usual;
    const ParticipantList& participants = p_doc->GetParticipants();
    for (int i = 0; i < participants.GetNumParticipants(); ++i) {
        if (participants[i].GetUsualRoleKey() >= 0)
            s_usual.insert(participants[i].GetUsualRoleKey());
    }
    SortedKeyArray a_styles;
    p_doc->GetGroupStyleKeys(a_styles);
    ParticipantRoleList& roles = p_doc->GetParticipantRoles();
    // Roles no participant uses are deleted, and i advances only past kept roles, since Delete
    // shifts the rest down; the kept roles lose styles that are not group styles.
    for (int i = 0; i < roles.GetCount();) {
        if (s_usual.count(roles[i].GetKey()) == 0) {
            roles.Delete(i);
            continue;
        }
        roles[i].GetRosterStyles().RemoveUnusedStyles(a_styles);
        ++i;
    }
}
