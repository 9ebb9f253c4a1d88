/*
 * Holds the participant pane's work that needs no window. It turns participants into column, print
 * and label texts, adds, changes and deletes them through the participant sheet port, sorts the
 * rows, picks the print columns, and applies preferences, un-rostering and mail to the selection.
 * It also imports participants from text. List rows carry each participant's key as their item
 * data, and only the name is stored in the list. Texts that need the timetable come from a
 * ParticipantSchedules cache, which is built on demand between PrepareRecordTexts and
 * ReleaseRecordTexts. Outside that window they are worked out for each participant.
 */
#include "shell/lists/ParticipantViewCore.h"

#include "framework/MessageBox.h"
#include "framework/Resources.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/KeyList.h"
#include "model/ListRoom.h"
#include "model/Preferences.h"
#include "model/Timetable.h"
#include "output/RecipientMail.h"
#include "shell/editing/EditSheetRules.h"
#include "shell/lists/ItemListImport.h"
#include "zelkit/base/ZelAssert.h"
#include "zelkit/controls/ZelControlPorts.h"
#include "zelkit/windows/ZelWindowServices.h"

#include <algorithm>
#include <iterator>
#include <map>

namespace {

// The titles of the six list columns, in the order GetColumnText maps them to fields.
const char* const aListTitles[ParticipantViewCore::nListColumns] = {
    "Participant Name", "Address", "Phone", "Fax", "Email", "Usual Role",
};

// Indexed by field id, from pfName up to pfNumFields, so the order here has to follow the field
// ids. ImportRecord also compares the Notes title against import column names.
const char* const aFieldTitles[pfNumFields] = {
    "Name",      "Phone",      "Phone 1",     "Phone 2",        "Fax",       "Email",
    "Address",   "Address 1",  "Address 2",   "Address 3",      "Postal Code", "Usual Role",
    "Limits",    "Groups",     "Not Available", "Rostering",    "Venue Schedule", "Group Schedule",
    "Notes",
};

// The print candidates in the order offered.
const UINT aParticipantPrintCandidates[] = {pfName,      pfAddress,  pfAddress1, pfAddress2,     pfAddress3,      pfPostalCode,
                                 pfPhone,     pfPhone1,   pfPhone2,   pfFax,          pfEmail,         pfUsualRole,
                                 pfLimits,    pfGroups,   pfNotAvailable, pfRostering, pfVenueSchedule, pfGroupSchedule,
                                 pfNotes};
// The columns printed when none were chosen yet.
const UINT aParticipantDefaultPrintIds[] = {pfName, pfAddress, pfPhone, pfEmail, pfUsualRole};

// The import's fields.
const ItemListCore::ImportField aImportFields[] = {
    {"Name", pfName, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Address1", pfAddress1, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Address2", pfAddress2, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Address3", pfAddress3, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Postal/Zip Code", pfPostalCode, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Phone 1", pfPhone1, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Phone 2", pfPhone2, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Fax", pfFax, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Role", pfUsualRole, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Email", pfEmail, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Rostering", pfRostering, ZelImportFieldDef::COLTYPE_SINGLE, 0},
    {"Notes", pfNotes, ZelImportFieldDef::COLTYPE_MULTILINE, ZelImportFieldDef::COLTYPE_REPEATABLE},
};

class NoParticipantSheet : public IParticipantSheetPort {
public:
    // The fallback sheet cancels every request, so adding or changing does nothing until a real
    // sheet port is installed.
    int Run(Request&) override { return IDCANCEL; }
};
NoParticipantSheet g_noParticipantSheet;
IParticipantSheetPort* g_pParticipantSheet = &g_noParticipantSheet;

// Returns an empty name both for a negative key (a slot without a combination) and for a key the
// combination list does not hold.
std::string CombinationName(const EventDoc& doc, LONG l_key)
{
    if (l_key < 0)
        return {};
    const ZelTimeslotCombinationList& combinations = doc.GetCombinations();
    const int i_index = combinations.FindByKey(l_key);
    return i_index >= 0 ? combinations.GetAt(i_index).GetName() : std::string();
}

// What follows the venue's or group's name in a schedule line: the day,
// the slot's times and its combination. Made only when asked, and once
// per slot however many lines take it.
class When {
public:
    When(const EventDoc& doc, const Day& day, const Timeslot& slot, BOOL b_24Hour)
        : Doc(doc), DayOf(day), Slot(slot), b24Hour(b_24Hour)
    {
    }
    // The text is built on the first call and kept in the mutable members, so a slot whose line is
    // never asked for costs nothing. It takes the form " - <day> <start> to <end>", followed by "
    // (<combination>)" only when the slot has a named combination.
    const std::string& Text() const
    {
        if (!bMade) {
            sText = " - " + DayOf.GetName() + " " + Slot.GetTimeText(b24Hour, FALSE) + " to "
                    + Slot.GetTimeText(b24Hour, TRUE);
            const std::string s_combination = CombinationName(Doc, Slot.GetCombinationKey());
            if (!s_combination.empty())
                sText += " (" + s_combination + ")";
            bMade = true;
        }
        return sText;
    }

private:
    const EventDoc& Doc;
    const Day& DayOf;
    const Timeslot& Slot;
    BOOL b24Hour;
    mutable bool bMade = false;
    mutable std::string sText;
};

// Every slot of the timetable that holds a group of the event, day by day,
// venue by venue in the event's order, slot by slot: f(venue, group
// position, when). Nothing unless the event has a venue, a day, a timeslot
// and a timetable.
template <class F>
void ForEachPlacement(const EventDoc& doc, F f)
{
    // Without venues, days and timeslots, or without a timetable, the callback is never called.
    if (doc.GetNumVenues() <= 0 || !doc.HasDaysAndTimeslots())
        return;
    const Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr)
        return;
    const BOOL b_24Hour = doc.GetEventDef().GetDayDefConst().Is24Hour();
    const GroupList& groups = doc.GetGroups();
    for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
        const Day& day = p_timetable->GetDay(d);
        // A day may still hold the slots of a venue the event has dropped.
        const int n_venues = std::min(day.GetNumVenues(), doc.GetNumVenues());
        for (int v = 0; v < n_venues; ++v) {
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& slot = a_slots[s];
                // A negative group marks a free slot. A group key the group list no longer holds
                // is skipped as well, so f only ever sees a valid group position.
                if (slot.GetGroup() < 0)
                    continue;
                const int i_group = groups.FindByKey(slot.GetGroup());
                if (i_group < 0)
                    continue;
                f(v, i_group, When(doc, day, slot, b_24Hour));
            }
        }
    }
}

// Appends the position to the key's list unless it ends the list already
// (a participant listed twice among a group's members is placed once).
void AddOnce(std::unordered_map<LONG, std::vector<int>>& m_lists, LONG l_key, int i_position)
{
    // Only the last entry is checked, because callers add positions in increasing order. A repeat
    // can only come from the same group or placement and is therefore adjacent: members [7, 7] of
    // group 2 give key 7 the list [2], not [2, 2].
    std::vector<int>& v_list = m_lists[l_key];
    if (v_list.empty() || v_list.back() != i_position)
        v_list.push_back(i_position);
}

} // namespace

// Always returns a usable port: the installed one, or the fallback that cancels.
IParticipantSheetPort& GetParticipantSheetPort() { return *g_pParticipantSheet; }

IParticipantSheetPort* SetParticipantSheetPort(IParticipantSheetPort* p_port)
{
    // Returns the port that was installed before, or null when the fallback was in place. Passing
    // null brings back the fallback.
    IParticipantSheetPort* p_old = g_pParticipantSheet == &g_noParticipantSheet ? nullptr : g_pParticipantSheet;
    g_pParticipantSheet = p_port != nullptr ? p_port : &g_noParticipantSheet;
    return p_old;
}

ParticipantViewCore::ParticipantViewCore(ItemListCore& list) : List(list) {}

// ------------------------------------------------------------------ texts

std::string ParticipantViewCore::GetListColumnTitle(int i_column)
{
    // Columns outside 0 to nListColumns-1 get an empty title instead of reading past the table.
    return i_column >= 0 && i_column < nListColumns ? aListTitles[i_column] : std::string();
}

std::string ParticipantViewCore::GetFieldTitle(int i_fieldId)
{
    return i_fieldId >= 0 && i_fieldId < pfNumFields ? aFieldTitles[i_fieldId] : std::string();
}

// Offers every participant field, in field-id order, as a column with its title.
std::vector<ItemListCore::ColumnDef> ParticipantViewCore::ColumnDefs()
{
    std::vector<ItemListCore::ColumnDef> v_defs;
    for (int i = 0; i < pfNumFields; ++i)
        v_defs.push_back({static_cast<UINT>(i), aFieldTitles[i]});
    return v_defs;
}

// Maps the six list columns to fields: 0 name, 1 address, 2 phone, 3 fax, 4 email, 5 usual role.
// Any other column is empty.
std::string ParticipantViewCore::GetColumnText(const Participant* p_part, int i_column)
{
    switch (i_column) {
    case 0: return GetFieldText(p_part, pfName);
    case 1: return GetFieldText(p_part, pfAddress);
    case 2: return GetFieldText(p_part, pfPhone);
    case 3: return GetFieldText(p_part, pfFax);
    case 4: return GetFieldText(p_part, pfEmail);
    case 5: return GetFieldText(p_part, pfUsualRole);
    default: return {};
    }
}

std::string ParticipantViewCore::GetFieldText(const Participant* p_part, int i_fieldId)
{
    // Any field of a null participant, or any field when there is no document, is empty text.
    const EventDoc* p_doc = GetDoc();
    if (p_part == nullptr || p_doc == nullptr)
        return {};
    const Participant& part = *p_part;
    const ZelSimpleAddress& address = part.GetAddress();
    switch (i_fieldId) {
    case pfName:
        // The name order follows the current name sort: first-last in the first two name sort
        // states, last-first in the other two.
        return bNameFirstLast ? part.GetNameObject().GetFullName() : part.GetNameObject().GetRevFullName();
    case pfPhone: {
        // The combined phone adds the second number after ", " only when there is one: "555 1" and
        // "555 2" give "555 1, 555 2".
        std::string s_text = part.GetPhone();
        if (!part.GetPhone2().empty())
            s_text += ", " + part.GetPhone2();
        return s_text;
    }
    case pfPhone1: return part.GetPhone();
    case pfPhone2: return part.GetPhone2();
    case pfFax: return part.GetFax();
    case pfEmail: return part.GetEmail();
    case pfAddress:
        // The address parts are joined with single spaces even when some are empty, so blank lines
        // leave extra spaces in the text.
        return address.GetLine1() + " " + address.GetLine2() + " " + address.GetLine3() + " " + address.GetPCode();
    case pfAddress1: return address.GetLine1();
    case pfAddress2: return address.GetLine2();
    case pfAddress3: return address.GetLine3();
    case pfPostalCode: return address.GetPCode();
    case pfUsualRole: return part.GetUsualRoleName(p_doc);
    case pfLimits: {
        std::string s_text;
        // Each kind of limit appears only when it has a limit type, giving "Event=...", "Day=..."
        // or "Event=...,Day=...".
        if (part.GetEventLimits().uType != SchedLim::e_no_limits)
            s_text = "Event=" + part.GetEventLimits().GetText();
        if (part.GetDayLimits().uType != SchedLim::e_no_limits) {
            if (!s_text.empty())
                s_text += ",";
            s_text += "Day=" + part.GetDayLimits().GetText();
        }
        return s_text;
    }
    case pfGroups: {
        // While the schedule cache is kept, groups come from its per-participant index. Otherwise
        // every group's member list is scanned.
        if (const ParticipantSchedules* p_schedules = Schedules())
            return p_schedules->GetGroupsText(part.GetKey());
        std::string s_text;
        const GroupList& groups = p_doc->GetGroups();
        for (int i = 0; i < groups.GetNumGroups(); ++i) {
            if (!groups.GetAt(i).GetMembers().HasMember(part.GetKey()))
                continue;
            if (!s_text.empty())
                s_text += ",";
            s_text += groups.GetAt(i).GetName();
        }
        return s_text;
    }
    case pfNotAvailable:
        // A participant with no unavailable times gets empty text without the day definition being
        // asked.
        if (part.GetUnavailable().GetNumTimes() == 0)
            return {};
        return part.GetUnavailable().GetText(&p_doc->GetEventDef().GetDayDefConst(), -1, FALSE);
    case pfRostering: {
        BOOL b_ordered = FALSE;
        const RosterStyleArray& styles = part.GetRosterStyles(p_doc, b_ordered);
        return styles.FormatText(p_doc, b_ordered, FALSE);
    }
    case pfVenueSchedule:
    case pfGroupSchedule: {
        // Venue and group schedules share one path and differ only in whether a line begins with
        // the venue's or the group's name. Lines are separated by ",\n".
        const BOOL b_venues = i_fieldId == pfVenueSchedule ? TRUE : FALSE;
        if (const ParticipantSchedules* p_schedules = Schedules())
            return p_schedules->GetText(part.GetKey(), b_venues, ",\n");
        return GetScheduleText(p_doc, part, b_venues, ",\n");
    }
    case pfNotes: return part.GetNotes();
    default: return {};
    }
}

std::string ParticipantViewCore::GetRecordText(const Participant* p_part, int i_column)
{
    // i_column counts the chosen print columns, not the list columns. It is turned into a field id
    // through the list's print set, and any column beyond that set is empty.
    if (p_part == nullptr || i_column < 0 || i_column >= List.GetPrintColumnCount())
        return {};
    return GetFieldText(p_part, List.GetPrintColumnField(i_column));
}

std::vector<std::string> ParticipantViewCore::GetScheduleLines(const EventDoc* p_doc, const Participant& part,
                                                               BOOL b_venues)
{
    std::vector<std::string> v_lines;
    if (p_doc == nullptr)
        return v_lines;
    const GroupList& groups = p_doc->GetGroups();
    // Walks every placement of the timetable and keeps those whose group has this participant as a
    // member. Without the cache this is a full timetable pass for each participant.
    ForEachPlacement(*p_doc, [&](int i_venue, int i_group, const When& when) {
        if (!groups.GetAt(i_group).GetMembers().HasMember(part.GetKey()))
            return;
        std::string s_line = b_venues ? p_doc->GetVenues()[i_venue].GetName() : groups.GetAt(i_group).GetName();
        v_lines.push_back(std::move(s_line) + when.Text());
    });
    return v_lines;
}

std::string ParticipantViewCore::GetScheduleText(const EventDoc* p_doc, const Participant& part, BOOL b_venues,
                                                 const char* p_separator)
{
    std::string s_text;
    // Joins the lines with the separator between them, with none leading or trailing.
    for (const std::string& s_line : GetScheduleLines(p_doc, part, b_venues)) {
        if (!s_text.empty())
            s_text += p_separator;
        s_text += s_line;
    }
    return s_text;
}

void ParticipantViewCore::ReleaseRecordTexts()
{
    // Clearing the flag stops Schedules from building a new cache, and the reset drops the old
    // one, so the next round of texts starts again from the document as it then is.
    bKeepSchedules = false;
    pSchedules.reset();
}

const ParticipantSchedules* ParticipantViewCore::Schedules()
{
    // The cache is built only while bKeepSchedules is set, and only from the first text that needs
    // it. After that it answers every participant until it is released.
    if (!bKeepSchedules || GetDoc() == nullptr)
        return nullptr;
    if (pSchedules == nullptr)
        pSchedules = std::make_unique<ParticipantSchedules>(*GetDoc());
    return pSchedules.get();
}

// ------------------------------------------------------------ schedules

ParticipantSchedules::ParticipantSchedules(const EventDoc& doc)
{
    // Makes two indexes in one pass each. mGroups maps a participant key to the positions of the
    // groups it belongs to. mPlacements maps a key to the timetable placements of those groups. A
    // placement's venue, group and time texts are stored once, however many members share it.
    const GroupList& groups = doc.GetGroups();
    for (int i = 0; i < groups.GetNumGroups(); ++i) {
        const GroupMembers& members = groups.GetAt(i).GetMembers();
        vGroupNames.push_back(groups.GetAt(i).GetName());
        for (int m = 0; m < members.GetSize(); ++m)
            AddOnce(mGroups, members[m].lParticipantKey, i);
    }
    ForEachPlacement(doc, [&](int i_venue, int i_group, const When& when) {
        const GroupMembers& members = groups.GetAt(i_group).GetMembers();
        // A placement of a group without members is not stored, since no participant could ever
        // refer to it.
        if (members.GetSize() == 0)
            return;
        // The placement's position is its index in vPlacements, and it grows with each stored
        // placement. This keeps each key's list in increasing order, as AddOnce requires.
        const int i_placement = static_cast<int>(vPlacements.size());
        vPlacements.push_back({doc.GetVenues()[i_venue].GetName(), vGroupNames[static_cast<std::size_t>(i_group)],
                               when.Text()});
        for (int m = 0; m < members.GetSize(); ++m)
            AddOnce(mPlacements, members[m].lParticipantKey, i_placement);
    });
}

std::vector<std::string> ParticipantSchedules::GetLines(LONG l_participantKey, BOOL b_venues) const
{
    std::vector<std::string> v_lines;
    const auto it = mPlacements.find(l_participantKey);
    if (it == mPlacements.end())
        return v_lines;
    v_lines.reserve(it->second.size());
    for (const int i : it->second) {
        const Placement& placement = vPlacements[static_cast<std::size_t>(i)];
        // Each line is the venue's or group's name followed by the When text of that placement, in
        // timetable order.
        v_lines.push_back((b_venues ? placement.sVenue : placement.sGroup) + placement.sWhen);
    }
    return v_lines;
}

std::string ParticipantSchedules::GetText(LONG l_participantKey, BOOL b_venues, const char* p_separator) const
{
    std::string s_text;
    for (const std::string& s_line : GetLines(l_participantKey, b_venues)) {
        if (!s_text.empty())
            s_text += p_separator;
        s_text += s_line;
    }
    return s_text;
}

std::string ParticipantSchedules::GetGroupsText(LONG l_participantKey) const
{
    std::string s_text;
    const auto it = mGroups.find(l_participantKey);
    if (it == mGroups.end())
        return s_text;
    // Group names are joined with "," in group-list order. A participant in no group gets empty
    // text.
    for (const int i : it->second) {
        if (!s_text.empty())
            s_text += ",";
        s_text += vGroupNames[static_cast<std::size_t>(i)];
    }
    return s_text;
}

std::string ParticipantViewCore::GetLabelText(IZelDrawPort& port, const Participant& part, CRect& rc_box)
{
    const ZelSimpleAddress& address = part.GetAddress();
    // A label is made of the participant's name, the three address lines and the postal code, laid
    // out by the common address-label routine within rc_box.
    return ItemListCore::AddressLabel(
        port, {part.GetNameObject().GetName(), address.GetLine1(), address.GetLine2(), address.GetLine3()},
        address.GetPCode(), rc_box);
}

int ParticipantViewCore::GetRecordValue(int i_row)
{
    const EventDoc* p_doc = GetDoc();
    // The row's item data is the participant key, and the result is that participant's position in
    // the document's list. A row out of range, a missing document or a key no longer held all give
    // -1.
    if (p_doc == nullptr || i_row < 0 || i_row >= List.GetList().GetItemCount())
        return -1;
    const ParticipantList& parts = p_doc->GetParticipants();
    const int i_index = parts.FindByKey(static_cast<LONG>(List.GetList().GetItemData(i_row)));
    return i_index >= 0 && i_index < parts.GetNumParticipants() ? i_index : -1;
}

const Participant* ParticipantViewCore::GetRecord(int i_row)
{
    const int i_index = GetRecordValue(i_row);
    // GetRecordValue has already checked the document and the index, so the pointer is either
    // valid or null.
    return i_index >= 0 ? &GetDoc()->GetParticipants().GetAt(i_index) : nullptr;
}

BOOL ParticipantViewCore::FilterUpdateHint(const UpdateViewHint& hint)
{
    // Returns FALSE only for the participants hint code and TRUE for every other code.
    return hint.lCode == UpdateViewHint::e_participants ? FALSE : TRUE;
}

// ------------------------------------------------------------------- rows

void ParticipantViewCore::InsertColumns()
{
    // Every column starts left-aligned and 30 wide. Its real width comes later from fitting.
    for (int i = 0; i < nListColumns; ++i)
        List.InsertColumn(i, aListTitles[i], LVCFMT_LEFT, 30);
}

void ParticipantViewCore::AddRows()
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return;
    const ParticipantList& parts = p_doc->GetParticipants();
    // Adds one row for each participant in document order. Sorting is left to the caller.
    for (int i = 0; i < parts.GetNumParticipants(); ++i)
        SetRow(parts.GetAt(i), FALSE);
}

void ParticipantViewCore::SetRow(const Participant& part, BOOL b_update)
{
    // The list itself stores only the name text in column 0, keyed by the participant. ChgItem
    // finds the existing row by key, and AddItem appends one. The redraw repaints the row's other
    // columns, which are drawn from the record.
    const std::string s_text = GetFieldText(&part, pfName);
    const int i_row = b_update ? List.ChgItem(part.GetKey(), 0, s_text) : List.AddItem(part.GetKey(), 0, s_text);
    if (i_row >= 0)
        List.GetList().RedrawItems(i_row, i_row);
}

// ---------------------------------------------------- add, change, delete

int ParticipantViewCore::AddParticipant(const Participant& part, std::string& s_message, BOOL b_shortTexts,
                                        BOOL b_noUpdate)
{
    // A result of 0 means the participant was added. Any other value is the list's refusal, with
    // its reason in s_message. A missing document gives -1.
    s_message.clear();
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return -1;
    ParticipantList& parts = p_doc->GetParticipants();
    const int i_result = parts.AddParticipant(part, s_message, b_shortTexts);
    if (i_result != 0)
        return i_result;
    // The new participant is read back from the end of the list, which is where a successful add
    // is expected to place it.
    SetRow(parts.GetAt(parts.GetNumParticipants() - 1), FALSE);
    // Imports pass b_noUpdate so that each record skips the document change and the re-sort. They
    // are done once when the import ends.
    if (!b_noUpdate) {
        p_doc->DocChanged(UpdateViewHint::e_participants);
        List.ReSort();
    }
    return 0;
}

BOOL ParticipantViewCore::AddRecordByName(const ZelFullName& name, std::string& s_error, BOOL b_shortTexts)
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return FALSE;
    // The counter's Keep is reached only after a successful add, so a refused name does not use up
    // a participant key.
    KeyCounterKept<Participant> counter;
    Participant part;
    // The participant starts from the preferences' defaults, and only its name is set from the
    // given name.
    part.ApplyDefaults(p_doc->GetPreferences());
    part.GetNameObject().SetName(name.GetFirstName(), name.GetOtherNames(), name.GetLastName());
    if (AddParticipant(part, s_error, b_shortTexts, FALSE) != 0)
        return FALSE;
    counter.Keep();
    return TRUE;
}

void ParticipantViewCore::DoAddDialog()
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return;
    // The new participant takes its key only when it is added.
    Participant working = UnkeyedItem<Participant>();
    working.ApplyDefaults(p_doc->GetPreferences());
    IParticipantSheetPort::Request request;
    request.pDoc = p_doc;
    request.sCaption = kSheetCaption;
    request.pWorking = &working;
    // Apply adds the participant and the sheet stays on it: a later Apply
    // or OK changes that participant, and Cancel keeps what Apply stored.
    LONG l_added = -1;
    // A name another participant has keeps the sheet open with what was
    // typed.
    request.fAccept = [this, &l_added](const Participant& edited) {
        // Before anything is added, the duplicate check is made as an "add" for the unkeyed
        // participant. Once the first Apply has stored it, the check is made as a "change" of that
        // key.
        return AcceptChangedName(edited.GetKey(), edited, l_added < 0 ? "add" : "change");
    };
    request.fApply = [this, &l_added](Participant& edited) { return StoreAddedParticipant(edited, l_added); };
    // OK stores the working copy through the same route as Apply: it adds the participant if no
    // Apply did, and otherwise changes the participant Apply added. Any other result leaves only
    // what Apply stored.
    if (GetParticipantSheetPort().Run(request) != IDOK)
        return;
    StoreAddedParticipant(working, l_added);
}

BOOL ParticipantViewCore::StoreAddedParticipant(Participant& edited, LONG& l_added)
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return FALSE;
    // l_added is -1 until the first successful store. After that, every store is a change to that
    // key.
    if (l_added < 0) {
        // The sheet's participant takes its key as it is added, and gives
        // it back when it is refused.
        KeyCounterKept<Participant> counter;
        edited.SetKey(TakeKey<Participant>());
        std::string s_message;
        if (AddParticipant(edited, s_message, FALSE, FALSE) != 0) {
            // On refusal the participant goes back to being unkeyed, and the counter is left
            // without Keep, so the next attempt can take the same key again.
            edited.SetKey(-1);
            ShowMessageBox(s_message, MB_OK | MB_ICONSTOP);
            return FALSE;
        }
        counter.Keep();
        l_added = edited.GetKey();
    } else {
        ZelWaitCursor wait;
        WriteChangedParticipant(l_added, edited);
    }
    // The sheet's copy is replaced by the stored participant, so the sheet keeps showing what the
    // document holds, key included.
    const int i_index = p_doc->GetParticipants().FindByKey(l_added);
    if (i_index >= 0)
        edited = p_doc->GetParticipants().GetAt(i_index);
    return TRUE;
}

int& ParticipantViewCore::LastChangePage()
{
    // A function-level static, so the page last shown on the change sheet carries over from one
    // change dialog to the next for the whole program run.
    static int i_page = 0;
    return i_page;
}

BOOL ParticipantViewCore::AcceptChangedName(LONG l_key, const Participant& edited, const char* p_verb)
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return FALSE;
    // The check runs on a copy carrying the key being added or changed, not on the sheet's own
    // object, whose key may differ. This is the case when adding, where the sheet's participant
    // has no key yet.
    Participant copy(edited);
    copy.SetKey(l_key);
    if (p_doc->GetParticipants().IsDuplicateName(copy)) {
        ShowMessageId2(IDS_PARTICIPANT_EXISTS, p_verb, copy.GetFullName(), MB_OK | MB_ICONSTOP);
        return FALSE;
    }
    return TRUE;
}

BOOL ParticipantViewCore::WriteChangedParticipant(LONG l_key, const Participant& edited)
{
    EventDoc* p_doc = GetDoc();
    ParticipantList& parts = p_doc->GetParticipants();
    const int i_index = parts.FindByKey(l_key);
    // Returns FALSE without storing when the key is no longer in the list or the new name
    // duplicates another participant's.
    if (i_index < 0 || !AcceptChangedName(l_key, edited))
        return FALSE;
    Participant copy(edited);
    copy.SetKey(l_key);
    // OK with nothing edited stores nothing: the change routine would drop
    // every placement that is not locked.
    if (SameStoredForm(copy, parts.GetAt(i_index)))
        return FALSE;
    // The name index is invalidated before the participant is replaced, because the new copy may
    // carry a different name.
    parts.InvalidateNameIndex();
    parts.GetAt(i_index) = copy;
    // Only after the list entry is replaced are the row and the document told, so both see the
    // stored form.
    SetRow(parts.GetAt(i_index), TRUE);
    p_doc->DocChanged(UpdateViewHint::e_participants);
    return TRUE;
}

int ParticipantViewCore::DoChangeDialog(LPARAM l_key, LPARAM& l_changed, int i_position, int n_count)
{
    EventDoc* p_doc = GetDoc();
    // l_changed becomes TRUE only when an Apply or the closing result actually stored a change.
    l_changed = FALSE;
    if (p_doc == nullptr)
        return ItemListCore::e_change_stop;
    const LONG l_partKey = static_cast<LONG>(l_key);
    const int i_index = p_doc->GetParticipants().FindByKey(l_partKey);
    // A stale key is flagged in debug builds, and in every build it stops the change walk instead
    // of opening the sheet.
    ZEL_ASSERT(0 <= i_index && i_index < p_doc->GetParticipants().GetNumParticipants());
    if (i_index < 0)
        return ItemListCore::e_change_stop;
    Participant working(p_doc->GetParticipants().GetAt(i_index));
    IParticipantSheetPort::Request request;
    request.pDoc = p_doc;
    // The sheet opens on the page last used. i_position and n_count tell it where this participant
    // falls among those being changed in turn.
    request.iStartPage = LastChangePage();
    request.sCaption = kSheetCaption;
    request.iPosition = i_position;
    request.nCount = n_count;
    request.pWorking = &working;
    // A name another participant has keeps the sheet open with its edits.
    request.fAccept = [this, l_partKey](const Participant& edited) { return AcceptChangedName(l_partKey, edited); };
    // Apply stores and the sheet stays on the participant as stored.
    request.fApply = [this, p_doc, l_partKey, &l_changed](Participant& edited) {
        ZelWaitCursor wait;
        if (WriteChangedParticipant(l_partKey, edited))
            l_changed = TRUE;
        // Whether or not anything was stored, Apply reloads the sheet from the document and
        // returns TRUE, so the sheet stays open.
        const int i_stored = p_doc->GetParticipants().FindByKey(l_partKey);
        if (i_stored >= 0)
            edited = p_doc->GetParticipants().GetAt(i_stored);
        return TRUE;
    };
    const int i_result = GetParticipantSheetPort().Run(request);
    // Only results that keep the edits write the working copy. The stored page is updated whatever
    // the result, and the result becomes the walk code that tells the caller whether to go on, go
    // back or stop.
    if (ItemListCore::SheetKeepsEdits(i_result)) {
        ZelWaitCursor wait;
        if (WriteChangedParticipant(l_partKey, working))
            l_changed = TRUE;
    }
    LastChangePage() = request.iLastPage;
    return ItemListCore::ChangeWalkCode(i_result);
}

void ParticipantViewCore::DeleteRecord(LPARAM l_key, BOOL b_last)
{
    EventDoc* p_doc = GetDoc();
    const int i_index = p_doc->GetParticipants().FindByKey(static_cast<LONG>(l_key));
    if (i_index >= 0)
        p_doc->GetParticipants().RemoveParticipant(i_index);
    // The document is told only on the last deletion of a run, so deleting several one by one
    // gives a single change notice.
    if (b_last)
        p_doc->DocChanged(UpdateViewHint::e_participants);
}

void ParticipantViewCore::DeleteRecords(const LPARAM* p_keys, int n_keys)
{
    // With no keys nothing happens. A single key goes through DeleteRecord marked as the last. Two
    // or more are turned into list positions and removed in one call, followed by one change
    // notice.
    if (n_keys <= 1) {
        for (int i = n_keys - 1; i >= 0; --i)
            DeleteRecord(p_keys[i], i == 0);
        return;
    }
    EventDoc* p_doc = GetDoc();
    p_doc->GetParticipants().RemoveParticipants(
        ItemListCore::RecordPositions(p_doc->GetParticipants(), p_keys, n_keys));
    p_doc->DocChanged(UpdateViewHint::e_participants);
}

// ---------------------------------------------------------------- sorting

void ParticipantViewCore::ResetSort()
{
    // Resets to first-last names, no sort column and name sort state 0, so the next name click
    // starts the cycle again at first-last ascending.
    bNameFirstLast = TRUE;
    iSortColumn = -1;
    iNameSortState = 0;
}

void ParticipantViewCore::Sort(int i_column)
{
    ZelWaitCursor wait;
    // Clicking the name when no name sort has been made moves the state to 1 without advancing it.
    // If the name is already the sort column, the state then steps 1→2→3→4→1. So the first name
    // click gives 1, the second 2 and the third 3, which switches to last-first.
    if (i_column == 0 && iNameSortState == 0)
        iNameSortState = 1;
    if (i_column == 0 && iSortColumn == 0) {
        // Repeated clicks on the name: first-last ascending, descending,
        // then last-first ascending, descending.
        iNameSortState = iNameSortState % 4 + 1;
        const BOOL b_firstLast = iNameSortState <= 2 ? TRUE : FALSE;
        // The rows are rewritten only when the name order flips, between states 2 and 3 or between
        // 4 and 1. Their stored name text changes, so the sort compares names in the new order.
        if (b_firstLast != bNameFirstLast) {
            bNameFirstLast = b_firstLast;
            if (EventDoc* p_doc = GetDoc()) {
                const ParticipantList& parts = p_doc->GetParticipants();
                for (int i = 0; i < parts.GetNumParticipants(); ++i)
                    SetRow(parts.GetAt(i), TRUE);
            }
        }
    }
    iSortColumn = i_column;
    // A second key breaks ties: the usual role column when sorting by name, and the name column
    // for any other column.
    const ZelColSortSpec a_specs[] = {{i_column, ZelColSortSpec::kAscending},
                                      {i_column == 0 ? 5 : 0, ZelColSortSpec::kAscending}};
    List.SortColumns(a_specs, 2);
}

// --------------------------------------------------------------- printing

std::vector<UINT> ParticipantViewCore::OfferedPrintIds()
{
    // Marks the candidate fields that at least one participant fills with text other than white
    // space. The result keeps the order the candidates are offered in.
    bool a_found[pfNumFields] = {};
    if (EventDoc* p_doc = GetDoc()) {
        // A field none has is asked of every participant: their schedules
        // and groups are made together.
        const bool b_kept = bKeepSchedules;
        // Preparing the texts lets every participant's schedule and group text come from one
        // shared cache. The Release object drops that cache on leaving, but only if it was not
        // already kept before the call, so a caller's cache survives.
        PrepareRecordTexts();
        struct Release {
            ParticipantViewCore& Core;
            bool bKept;
            ~Release()
            {
                if (!bKept)
                    Core.ReleaseRecordTexts();
            }
        } release{*this, b_kept};
        const ParticipantList& parts = p_doc->GetParticipants();
        // A field found once is not asked again for the remaining participants, which skips the
        // costly schedule texts after the first hit.
        for (int i = parts.GetNumParticipants() - 1; i >= 0; --i)
            for (UINT u_id : aParticipantPrintCandidates)
                if (!a_found[u_id]
                    && !ItemListCore::TrimSpace(GetFieldText(&parts.GetAt(i), static_cast<int>(u_id))).empty())
                    a_found[u_id] = true;
    }
    std::vector<UINT> v_ids;
    for (UINT u_id : aParticipantPrintCandidates)
        if (a_found[u_id])
            v_ids.push_back(u_id);
    return v_ids;
}

BOOL ParticipantViewCore::SelectPrintColumns()
{
    BOOL b_portrait = TRUE;
    // The offered fields and the default set are handed to the common chooser, which works on the
    // participant list's stored print set. A cancel returns FALSE without changing the print
    // orientation.
    if (!List.ChooseStoredPrintSet(&PrintOptions::GetParticipantListSet, OfferedPrintIds(),
                                   std::vector<UINT>(std::begin(aParticipantDefaultPrintIds), std::end(aParticipantDefaultPrintIds)),
                                   b_portrait))
        return FALSE;
    SetPortrait(b_portrait);
    return TRUE;
}

// ------------------------------------------------ commands on the selection

BOOL ParticipantViewCore::IsDocumentBusy()
{
    const EventDoc* p_doc = GetDoc();
    return p_doc != nullptr && p_doc->IsBusy() ? TRUE : FALSE;
}

BOOL ParticipantViewCore::CanApplyPreferences()
{
    // Needs a selection and a document that is not busy. A missing document does not count as busy
    // here.
    return !IsDocumentBusy() && List.HasSelection() ? TRUE : FALSE;
}

void ParticipantViewCore::ApplyPreferences(UINT u_mask)
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return;
    const Preferences& prefs = p_doc->GetPreferences();
    ParticipantList& parts = p_doc->GetParticipants();
    // Selected keys no longer in the list are skipped. The mask picks limits, rostering or both,
    // and the document is told once after all selected participants, even if none matched.
    for (LONG l_key : List.SelectedKeys()) {
        const int i_index = parts.FindByKey(l_key);
        if (i_index < 0)
            continue;
        Participant& part = parts.GetAt(i_index);
        if (u_mask & e_pref_limits)
            ItemListCore::ApplyLimitDefaults(part, prefs.GetPartEventLimits(), prefs.GetPartDayLimits(),
                                             prefs.GetPartVenueLimits(), prefs.GetPartUsesVenueLimits());
        if (u_mask & e_pref_rostering)
            part.SetOwnRosterLim(prefs.GetPartRosterLim());
    }
    p_doc->DocChanged(UpdateViewHint::e_participants);
}

BOOL ParticipantViewCore::CanUnroster()
{
    EventDoc* p_doc = GetDoc();
    // Un-rostering needs rows, groups, venues, days and timeslots, and a timetable, all with the
    // document not busy.
    return p_doc != nullptr && !p_doc->IsBusy() && List.GetList().GetItemCount() > 0 && p_doc->GetGroups().GetNumGroups() > 0
                   && p_doc->GetNumVenues() > 0 && p_doc->HasDaysAndTimeslots() && p_doc->GetTimetable() != nullptr
               ? TRUE
               : FALSE;
}

int ParticipantViewCore::Unroster()
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr || p_doc->GetTimetable() == nullptr)
        return 0;
    std::vector<LONG> v_keys;
    for (LONG l_key : List.SelectedKeys())
        if (p_doc->GetParticipants().FindByKey(l_key) >= 0)
            v_keys.push_back(l_key);
    // Only selected keys the list still holds are passed on. The key list is made with room for at
    // least one, even when none remain. The result is what the timetable reports for the
    // un-rostering.
    KeyList keys(std::max<int>(1, static_cast<int>(v_keys.size())));
    for (LONG l_key : v_keys)
        keys.Add(l_key);
    return p_doc->GetTimetable()->UnrosterParticipants(p_doc, keys);
}

int ParticipantViewCore::CollectEmails(std::vector<std::string>& a_addresses, std::vector<std::string>& a_names)
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return 0;
    // Each selected participant still in the list adds its email and full name. The count Emit
    // returns is the number of recipients given back in the two arrays.
    ItemListCore::RecipientList list;
    const ParticipantList& parts = p_doc->GetParticipants();
    for (LONG l_key : List.SelectedKeys()) {
        const int i_index = parts.FindByKey(l_key);
        if (i_index >= 0)
            list.Add(parts.GetAt(i_index).GetEmail(), parts.GetAt(i_index).GetFullName());
    }
    return list.Emit(a_addresses, a_names);
}

void ParticipantViewCore::SendMail()
{
    std::vector<std::string> a_addresses, a_names;
    // Mail is sent only when at least one recipient came back.
    if (CollectEmails(a_addresses, a_names) > 0)
        SendRecipientMail(a_addresses, a_names);
}

BOOL ParticipantViewCore::CanSendMail()
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr || p_doc->IsBusy())
        return FALSE;
    const ParticipantList& parts = p_doc->GetParticipants();
    bool b_any = false;
    // The command is enabled as soon as any selected participant has an email address, provided
    // recipient mail can be sent at all.
    for (LONG l_key : List.SelectedKeys()) {
        const int i_index = parts.FindByKey(l_key);
        if (i_index >= 0 && !parts.GetAt(i_index).GetEmail().empty()) {
            b_any = true;
            break;
        }
    }
    return b_any && CanSendRecipientMail() ? TRUE : FALSE;
}

// ----------------------------------------------------------------- import

void ParticipantViewCore::FillImportFields(ZelImportFieldDef& defs) const
{
    // Fills the import definition from the field table above.
    ItemListCore::AddImportFields(defs, aImportFields, static_cast<int>(std::size(aImportFields)));
}

int ParticipantViewCore::ImportRecord(int i_record, int i_line, const ZelArray<ZelImport::ColValue>& a_values,
                                      ILVImportErrors* p_errors)
{
    EventDoc* p_doc = GetDoc();
    if (p_doc == nullptr)
        return 0;
    // A negative record number marks the end of the import. Records are added without updates, so
    // the document change and the re-sort happen here, once for the whole import.
    if (i_record < 0) {
        p_doc->DocChanged(UpdateViewHint::e_participants);
        List.ReSort();
        return 1;
    }
    const std::string s_label =
        FormatMessageText("Row %1", {std::to_string(i_record)}) + ", near line " + std::to_string(i_line);
    // A record that is refused takes no participant key.
    KeyCounterKept<Participant> counter;
    Participant part;
    part.ApplyDefaults(p_doc->GetPreferences());
    // The address is built apart from the participant and set on it after all columns. Import cuts
    // each address line to its first 40 characters and the postal code to its first 9.
    ZelSimpleAddress address(40, 9);
    std::string s_notes;
    for (int i = 0; i < a_values.GetSize(); ++i) {
        const ZelImport::ColValue& value = a_values[i];
        // Only columns whose type, in its lowest four bits, is the string type are read. The
        // pieces of a column's value are joined without a separator.
        if ((value.uType & 0x00F) != ZelImportFieldDef::COLTYPE_STRING)
            continue;
        std::string s_text;
        for (int k = 0; k < value.Values.GetSize(); ++k)
            s_text += value.Values[k].sText;
        switch (value.uData) {
        case pfName: {
            ZelFullName name(Participant::kMaxFirst, Participant::kMaxMiddle, Participant::kMaxLast);
            name.SetName(s_text);
            part.GetNameObject() = name;
            break;
        }
        case pfPhone1: part.SetPhone(s_text); break;
        case pfPhone2: part.SetPhone2(s_text); break;
        case pfFax: part.SetFax(s_text); break;
        case pfEmail: part.SetEmail(s_text); break;
        case pfAddress1: address.SetAddrLine1(s_text.substr(0, 40)); break;
        case pfAddress2: address.SetAddrLine2(s_text.substr(0, 40)); break;
        case pfAddress3: address.SetAddrLine3(s_text.substr(0, 40)); break;
        case pfPostalCode: address.SetPostCode(s_text.substr(0, 9)); break;
        // The role is given as a name and turned into a role key by the document, which may add
        // the role.
        case pfUsualRole: part.SetUsualRoleKey(p_doc->AddParticipantRole(s_text)); break;
        case pfRostering: {
            // An empty cell is a participant without rostering styles, as
            // the text export writes one.
            if (s_text.empty())
                break;
            RosterStyleArray styles;
            BOOL b_ordered = FALSE;
            std::string s_message;
            // A rostering text that cannot be read puts its message in the error list. The styles
            // and order it gave are still stored, and the record goes on to be added.
            if (!styles.SetFromText(s_text, p_doc, b_ordered, s_message) && p_errors != nullptr)
                p_errors->AddRow(s_label, s_message);
            part.GetOwnRosterStyles() = styles;
            part.SetOrdered(b_ordered);
            break;
        }
        case pfNotes:
            // Notes columns are joined on separate lines. A column with a name other than "Notes"
            // is prefixed with that name: "call first" from Notes, then "veg" from Diet, gives
            // "call first\nDiet: veg".
            if (!s_notes.empty() && s_notes.back() != '\n')
                s_notes += "\n";
            if (!value.sName.empty() && value.sName != aFieldTitles[pfNotes])
                s_notes += value.sName + ": ";
            s_notes += s_text;
            break;
        default: break;
        }
    }
    part.GetAddress() = address;
    part.SetNotes(s_notes);
    std::string s_message;
    // A record is counted and keeps its key only when the add succeeds. A refused record lists the
    // list's message under its label and returns 0.
    if (AddParticipant(part, s_message, FALSE, TRUE) == 0) {
        counter.Keep();
        if (p_errors != nullptr)
            ++p_errors->nAdded;
        return 1;
    }
    if (p_errors != nullptr)
        p_errors->AddRow(s_label, s_message);
    return 0;
}
