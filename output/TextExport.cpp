/*
 * Writes the event's venues, groups, participants or timetable as comma-separated text, with
 * "\r\n" after each row and a comma after every field. Each export first writes its header cells,
 * then the records. It calls the optional progress callback with 0 before the first record and
 * again after each one. A false answer stops the export with -1, leaving the rows written so far
 * in the stream. Otherwise the export returns its record count. Schedule cells come from the
 * caller's Schedules callbacks and are written empty when there is no timetable or no callback, so
 * the columns always line up with the header.
 */
#include "output/TextExport.h"

#include "framework/Encoding.h"
#include "model/EventDoc.h"

#include <cctype>
#include <unordered_map>
#include <vector>

namespace TextExport {

namespace {

// Every row ends with this pair, header rows included.
constexpr const char* kEol = "\r\n";

// Quotes the field, escaping the quotes inside it, and adds the comma. Because of that comma, each
// row ends with a trailing comma before kEol.
void Cell(std::ostream& os, const std::string& s_text) { os << QuoteField(s_text) << ','; }

// Header cells are written as given, unquoted; every caller here passes fixed names that hold no
// commas or quotes.
void Header(std::ostream& os, std::initializer_list<const char*> a_cells)
{
    for (const char* p_cell : a_cells)
        os << p_cell << ',';
}

template <class List>
void WriteNameList(std::ostream& os, const List& list, const KeyList& keys)
{
    // Writes the names as one quoted field, separated by commas inside the quotes. Keys of -1 and
    // keys the list cannot find are skipped. For example, keys 3, -1 and 7, where 7 is not found,
    // write only the name of 3 between the quotes. A key list with nothing found gives "",.
    os << '"';
    bool b_first = true;
    for (int i = 0; i < keys.GetMaxKeys(); ++i) {
        const LONG l_key = keys[i];
        if (l_key == -1)
            continue;
        const int i_found = list.FindByKey(l_key);
        if (i_found < 0)
            continue;
        // b_first puts a comma only between names that are actually written, so skipped keys leave
        // no empty entries.
        if (!b_first)
            os << ',';
        os << EscapeQuotes(list[i_found].GetName());
        b_first = false;
    }
    os << "\",";
}

std::string Join(const std::vector<std::string>& v_parts)
{
    // Parts are joined with bare commas and no quoting; Cell later quotes the whole result once.
    // An empty first part adds no comma: {"", "b"} gives "b", while {"a", ""} gives "a,".
    std::string s_text;
    for (const std::string& s_part : v_parts) {
        if (!s_text.empty())
            s_text += ',';
        s_text += s_part;
    }
    return s_text;
}

// The slot of the venue with the definition's time, or -1.
int FindSlot(const TimeslotArray& a_slots, const Day::SlotDef& def)
{
    // Both the start offset and the span must match; the first matching slot wins.
    for (int i = 0; i < a_slots.GetSize(); ++i) {
        if (a_slots[i].GetStartOffset() == def.Start && a_slots[i].GetSpan() == def.Length)
            return i;
    }
    return -1;
}

// Whether the export goes on after n_written of n_records.
bool GoOn(const Progress& f_progress, int n_written, int n_records)
{
    // With no callback, the export always goes on.
    return !f_progress || f_progress(n_written, n_records);
}

} // namespace

std::string EscapeQuotes(const std::string& s_text)
{
    std::string s_out;
    s_out.reserve(s_text.size());
    // Puts a backslash before each double quote instead of doubling it, and passes every other
    // character through, backslashes included. For example, say "hi" becomes say \"hi\".
    for (const char c : s_text) {
        if (c == '"')
            s_out += '\\';
        s_out += c;
    }
    return s_out;
}

std::string QuoteField(const std::string& s_text) { return "\"" + EscapeQuotes(s_text) + "\""; }

void WriteCleanField(const std::string& s_text, std::ostream& os)
{
    // Writes one quoted field with quotes and commas removed rather than escaped. It adds no
    // trailing comma, so each caller writes one itself.
    os << '"';
    for (std::size_t i = 0; i < s_text.size(); ++i) {
        const char c = s_text[i];
        if (c == '"' || c == ',')
            continue;
        if (c == '\t') {
            os << ' ';
        } else if (c == '\r' || c == '\n' || c == '\f') {
            // The break and the white space after it: one space.
            while (i + 1 < s_text.size() && static_cast<unsigned char>(s_text[i + 1]) < 128 &&
                   std::isspace(static_cast<unsigned char>(s_text[i + 1])))
                ++i;
            // The loop above passes only bytes below 128 to isspace, so CP1252 bytes of 128 and up
            // always stay in the text. For example, "a\r\n  b" comes out as "a b".
            os << ' ';
        } else {
            os << c;
        }
    }
    os << '"';
}

void WriteFacilityList(std::ostream& os, const EventDoc& doc, const KeyList& keys)
{
    WriteNameList(os, doc.GetFacilities(), keys);
}

void WriteStyleList(std::ostream& os, const EventDoc& doc, const KeyList& keys)
{
    WriteNameList(os, doc.GetStyles(), keys);
}

int ExportVenuesText(std::ostream& os, const EventDoc& doc, const Schedules& schedules, const Progress& f_progress)
{
    Header(os, {"Venue", "Location", "Facilities", "Styles", "Group Schedule", "Participant Schedule"});
    os << kEol;
    // When this is false, both schedule cells are still written, empty, so each row keeps six
    // fields.
    const bool b_schedules = doc.GetTimetable() != nullptr && schedules.fVenue;
    const VenueList& venues = doc.GetVenues();
    if (!GoOn(f_progress, 0, venues.GetNumVenues()))
        return -1;
    for (int i = 0; i < venues.GetNumVenues(); ++i) {
        const Venue& venue = venues.GetVenue(i);
        Cell(os, venue.GetName());
        Cell(os, venue.GetLocation());
        WriteFacilityList(os, doc, venue.GetFacilities());
        WriteStyleList(os, doc, venue.GetStyles());
        // Argument 0 fills the Group Schedule column and 1 fills the Participant Schedule column,
        // in header order.
        Cell(os, b_schedules ? schedules.fVenue(venue, 0) : std::string());
        Cell(os, b_schedules ? schedules.fVenue(venue, 1) : std::string());
        os << kEol;
        if (!GoOn(f_progress, i + 1, venues.GetNumVenues()))
            return -1;
    }
    return venues.GetNumVenues();
}

int ExportGroupsText(std::ostream& os, const EventDoc& doc, const Schedules& schedules, const Progress& f_progress)
{
    // Twenty header cells, one for each field the loop writes per group.
    Header(os, {"Group", "Contact", "Address1", "Address2", "Address3", "PostalCode", "Phone", "Phone2", "Fax",
                "Email", "Facilities", "Styles", "Event Limits", "Day Limits", "Members", "Members with role",
                "Not Available", "Schedule", "Locked Timeslots", "Notes"});
    os << kEol;
    const bool b_schedules = doc.GetTimetable() != nullptr && schedules.fGroup;
    const DayDefBase* p_days = &doc.GetEventDef().GetDayDefConst();
    const GroupList& groups = doc.GetGroups();
    if (!GoOn(f_progress, 0, groups.GetNumGroups()))
        return -1;
    for (int i = 0; i < groups.GetNumGroups(); ++i) {
        const Group& group = groups.GetAt(i);
        const ZelSimpleAddress& address = group.GetAddress();
        Cell(os, group.GetName());
        Cell(os, group.GetContact().GetName());
        Cell(os, address.GetLine1());
        Cell(os, address.GetLine2());
        Cell(os, address.GetLine3());
        Cell(os, address.GetPCode());
        Cell(os, group.GetPhone());
        Cell(os, group.GetPhone2());
        Cell(os, group.GetFax());
        Cell(os, group.GetEmail());
        WriteFacilityList(os, doc, group.GetFacilities());
        WriteStyleList(os, doc, group.GetStyles());
        Cell(os, group.GetEventLimits().GetText());
        Cell(os, group.GetDayLimits().GetText());
        // FALSE fills the Members column and TRUE fills Members with role, in header order.
        Cell(os, Join(group.GetMemberNames(&doc, FALSE)));
        Cell(os, Join(group.GetMemberNames(&doc, TRUE)));
        Cell(os, group.GetUnavailable().GetText(p_days, -1, FALSE));
        Cell(os, b_schedules ? schedules.fGroup(group) : std::string());
        // Fills the Locked Timeslots column, by its position in the header.
        Cell(os, group.GetDetailsText(&doc, TRUE));
        // Notes are written as a cleaned field, followed by the comma that field does not add.
        WriteCleanField(group.GetNotes(), os);
        os << ',' << kEol;
        if (!GoOn(f_progress, i + 1, groups.GetNumGroups()))
            return -1;
    }
    return groups.GetNumGroups();
}

int ExportParticipantsText(std::ostream& os, const EventDoc& doc, const Schedules& schedules,
                           const Progress& f_progress)
{
    // No line end yet: the day slot cells follow on the same header row.
    Header(os, {"Name", "Address1", "Address2", "Address3", "PostalCode", "Phone", "Phone2", "Fax", "Email",
                "Usual Role", "Event Limits", "Day Limits", "Rostering", "Rostering Limits", "Notes",
                "Venue Schedule", "Group Schedule", "Groups", "Venues"});
    const Timetable* p_timetable = doc.GetTimetable();
    // Each timetable day's distinct slot times; days without any are left
    // out of both blocks.
    std::vector<std::pair<const Day*, Day::SlotArray>> v_days;
    if (p_timetable != nullptr) {
        for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
            const Day& day = p_timetable->GetDay(d);
            Day::SlotArray a_defs;
            day.GetAllSlotDefs(a_defs);
            if (a_defs.GetSize() > 0)
                v_days.emplace_back(&day, std::move(a_defs));
        }
        // Writes two blocks of slot cells: the first for group names, the second for venue names.
        // Each cell is named "<day> Slot k", counting from 1. For example, two days with 3 and 2
        // slot times give 5 cells per block, 10 in all.
        for (int i_block = 0; i_block < 2; ++i_block) {
            for (const auto& [p_day, a_defs] : v_days) {
                for (int k = 1; k <= a_defs.GetSize(); ++k)
                    Cell(os, p_day->GetName() + " Slot " + std::to_string(k));
            }
        }
    }
    os << kEol;

    const bool b_schedules = p_timetable != nullptr && schedules.fParticipant;
    const ParticipantList& participants = doc.GetParticipants();
    const GroupList& groups = doc.GetGroups();
    const VenueList& venues = doc.GetVenues();
    const int n_participants = participants.GetNumParticipants();
    if (!GoOn(f_progress, 0, n_participants))
        return -1;

    // Per day and slot time (the header's slot cells, counted across the
    // days): the first group, taking the venues in the event's order,
    // placed there with the participant among its members, and its venue.
    // Found for every participant at once, in one walk over the slots.
    struct SlotCell {
        int iCell;
        int iGroup;
        int iVenue;
    };
    // Keyed by participant key. Each list's iCell values rise, because cells are numbered in the
    // same order as this walk.
    std::unordered_map<LONG, std::vector<SlotCell>> m_cells;
    int n_cells = 0;
    for (const auto& [p_day, a_defs] : v_days) {
        for (int k = 0; k < a_defs.GetSize(); ++k, ++n_cells) {
            // Capping at both counts keeps v a valid index into the day's venues and into the
            // event's venue list.
            const int n_venues = std::min(p_day->GetNumVenues(), venues.GetNumVenues());
            for (int v = 0; v < n_venues; ++v) {
                const TimeslotArray& a_slots = p_day->GetVenueSlots(v);
                const int i_slot = FindSlot(a_slots, a_defs[k]);
                if (i_slot < 0 || a_slots[i_slot].IsEmpty())
                    continue;
                const int i_group = groups.FindByKey(a_slots[i_slot].GetGroup());
                if (i_group < 0)
                    continue;
                const GroupMembers& members = groups.GetAt(i_group).GetMembers();
                for (int m = 0; m < members.GetSize(); ++m) {
                    std::vector<SlotCell>& v_cells = m_cells[members[m].lParticipantKey];
                    // Keeps only the first venue found for a cell. A later venue, or the same
                    // participant listed twice among the members, finds this cell already last in
                    // the list and is skipped.
                    if (v_cells.empty() || v_cells.back().iCell != n_cells)
                        v_cells.push_back({n_cells, i_group, v});
                }
            }
        }
    }

    // Participants with no placing walk this empty list, so every one of their slot cells is
    // written empty.
    static const std::vector<SlotCell> v_none;
    for (int i = 0; i < n_participants; ++i) {
        const Participant& part = participants[i];
        const ZelSimpleAddress& address = part.GetAddress();
        Cell(os, part.GetFullName());
        Cell(os, address.GetLine1());
        Cell(os, address.GetLine2());
        Cell(os, address.GetLine3());
        Cell(os, address.GetPCode());
        Cell(os, part.GetPhone());
        Cell(os, part.GetPhone2());
        Cell(os, part.GetFax());
        Cell(os, part.GetEmail());
        Cell(os, part.GetUsualRoleName(&doc));
        Cell(os, part.GetEventLimits().GetText());
        Cell(os, part.GetDayLimits().GetText());
        BOOL b_ordered = FALSE;
        const RosterStyleArray& a_styles = part.GetRosterStyles(&doc, b_ordered);
        Cell(os, a_styles.GetText(&doc, b_ordered));
        Cell(os, part.GetRosterLim(&doc).GetText());
        WriteCleanField(part.GetNotes(), os);
        os << ',';
        // Argument 1 fills the Venue Schedule column and 0 fills the Group Schedule column, in
        // this header's order.
        Cell(os, b_schedules ? schedules.fParticipant(part, 1) : std::string());
        Cell(os, b_schedules ? schedules.fParticipant(part, 0) : std::string());
        // The header's "Groups" and "Venues" cells.
        Cell(os, {});
        Cell(os, {});

        const auto it = m_cells.find(part.GetKey());
        const std::vector<SlotCell>& v_cells = it != m_cells.end() ? it->second : v_none;
        // Walks all n_cells cells twice alongside the participant's sorted list; cells with no
        // entry are written empty. For example, entries at cells 1 and 3 out of 4 give empty, G1,
        // empty, G3, then the same pattern with venue names.
        for (int i_block = 0; i_block < 2; ++i_block) {
            auto it_cell = v_cells.begin();
            for (int c = 0; c < n_cells; ++c) {
                if (it_cell == v_cells.end() || it_cell->iCell != c) {
                    Cell(os, {});
                    continue;
                }
                Cell(os, i_block == 0 ? groups.GetAt(it_cell->iGroup).GetName()
                                      : venues.GetVenue(it_cell->iVenue).GetName());
                ++it_cell;
            }
        }
        os << kEol;
        if (!GoOn(f_progress, i + 1, n_participants))
            return -1;
    }
    return n_participants;
}

int ExportTimetableText(std::ostream& os, const EventDoc& doc, BOOL b_times, const Progress& f_progress)
{
    // This export has no header row. Each day writes a row with its name, then each venue writes
    // its own header row followed by one row per slot. Without a timetable it returns 0 without
    // calling the progress callback.
    const Timetable* p_timetable = doc.GetTimetable();
    if (p_timetable == nullptr)
        return 0;
    if (!GoOn(f_progress, 0, p_timetable->GetNumDays()))
        return -1;
    const VenueList& venues = doc.GetVenues();
    const GroupList& groups = doc.GetGroups();
    for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
        const Day& day = p_timetable->GetDay(d);
        Cell(os, day.GetName());
        os << kEol;
        const int n_venues = std::min(day.GetNumVenues(), venues.GetNumVenues());
        for (int v = 0; v < n_venues; ++v) {
            if (b_times) {
                Cell(os, "Start");
                Cell(os, "End");
            }
            Cell(os, venues.GetVenue(v).GetName());
            os << kEol;
            const TimeslotArray& a_slots = day.GetVenueSlots(v);
            for (int s = 0; s < a_slots.GetSize(); ++s) {
                const Timeslot& slot = a_slots[s];
                if (b_times) {
                    // The second argument picks the slot's start time, then its end time, matching
                    // the Start and End header cells.
                    Cell(os, slot.GetTimeText(TRUE, FALSE));
                    Cell(os, slot.GetTimeText(TRUE, TRUE));
                }
                // An empty slot, or a group key that cannot be found, gives an empty name cell.
                const int i_group = slot.IsEmpty() ? -1 : groups.FindByKey(slot.GetGroup());
                Cell(os, i_group < 0 ? std::string() : groups.GetAt(i_group).GetName());
                os << kEol;
            }
        }
        if (!GoOn(f_progress, d + 1, p_timetable->GetNumDays()))
            return -1;
    }
    return p_timetable->GetNumDays();
}

int ExportKind(std::ostream& os, const EventDoc& doc, int i_kindId, BOOL b_times, const Schedules& schedules,
               const Progress& f_progress)
{
    switch (i_kindId) {
    case IDC_PARTICIPANTS: return ExportParticipantsText(os, doc, schedules, f_progress);
    case IDC_GROUPS: return ExportGroupsText(os, doc, schedules, f_progress);
    case IDC_TIMETABLE: return ExportTimetableText(os, doc, b_times, f_progress);
    // Any id other than the three above exports the venues.
    default: return ExportVenuesText(os, doc, schedules, f_progress);
    }
}

// Converts the CP1252 text to UTF-8 and puts the UTF-8 byte-order mark in front of it.
std::string FileBytes(const std::string& s_cp1252) { return "\xEF\xBB\xBF" + Cp1252ToUtf8(s_cp1252); }

} // namespace TextExport
