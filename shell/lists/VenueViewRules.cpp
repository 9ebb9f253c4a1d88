/*
 * Supplies the venue list's rules apart from any window: headings and field titles, each field's
 * text for a venue (including schedule lines built from the timetable), sort keys, and which
 * fields to offer for printing. It also adds venues, checks and stores venue changes with the
 * user's messages, and deletes venues, all working directly on an EventDoc.
 */
#include "shell/lists/VenueViewRules.h"

#include "framework/Resources.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "shell/lists/GroupFieldTexts.h"
#include "zelkit/base/ZelStringArray.h"

#include <algorithm>

namespace {

// Column positions match the field ids vfName through vfFacilities, since the view passes each
// column's index as its field id. a_titles is indexed by field id.
const char* const a_headings[] = {"Venue Name", "Location", "Styles", "Facilities"};
const char* const a_titles[vfNumFields] = {"Name",       "Location",       "Styles",
                                           "Facilities", "Group Schedule", "Participant Schedule"};

// The full names of the group's members that are participants of the
// event, in the group's member order, separated by ";".
std::string MemberNames(const EventDoc& doc, const Group& group)
{
    const ParticipantList& participants = doc.GetParticipants();
    const GroupMembers& members = group.GetMembers();
    std::string s_names;
    bool b_first = true;
    for (int i = 0; i < members.GetSize(); ++i) {
        // A member who is not a participant is skipped with no separator, so members A, missing
        // and C give "A;C".
        const int i_part = participants.FindByKey(members[i].lParticipantKey);
        if (i_part < 0)
            continue;
        if (!b_first)
            s_names += ";";
        s_names += participants[i_part].GetNameObject().GetFullName();
        b_first = false;
    }
    return s_names;
}

// Empty or all-blank text gives an empty string; "  ab \n" gives "ab".
std::string TrimBoth(const std::string& s)
{
    const char* p_space = " \t\r\n";
    const std::size_t i_first = s.find_first_not_of(p_space);
    if (i_first == std::string::npos)
        return {};
    return s.substr(i_first, s.find_last_not_of(p_space) - i_first + 1);
}

} // namespace

std::vector<std::string> VenueViewRules::GetColumnHeadings()
{
    return std::vector<std::string>(std::begin(a_headings), std::end(a_headings));
}

std::string VenueViewRules::GetFieldTitle(int i_fieldId)
{
    return i_fieldId >= 0 && i_fieldId < vfNumFields ? a_titles[i_fieldId] : std::string();
}

std::string VenueViewRules::GetFieldText(const EventDoc* p_doc, const Venue& venue, int i_fieldId)
{
    switch (i_fieldId) {
    case vfName: return venue.GetName();
    case vfLocation: return venue.GetLocation();
    // Without a document, styles, facilities and schedules are empty. An unknown field id is empty
    // too.
    case vfStyles: return p_doc != nullptr ? p_doc->GetStyles().GetNamesText(venue.GetStyles()) : std::string();
    case vfFacilities: return p_doc != nullptr ? p_doc->GetFacilities().GetNames(venue.GetFacilities()) : std::string();
    case vfGroupSchedule:
    case vfParticipantSchedule: {
        ZelStringArray a_lines;
        GetScheduleText(a_lines, p_doc, venue, i_fieldId);
        return GroupFieldTexts::JoinScheduleLines(a_lines);
    }
    default: return {};
    }
}

void VenueViewRules::GetScheduleText(ZelStringArray& a_lines, const EventDoc* p_doc, const Venue& venue,
                                     int i_fieldId)
{
    // Lines are appended to a_lines, which is not cleared first. Nothing is added without a
    // document, venues, days and timeslots, or a timetable.
    if (p_doc == nullptr || p_doc->GetNumVenues() == 0 || !p_doc->HasDaysAndTimeslots())
        return;
    const Timetable* p_timetable = p_doc->GetTimetable();
    if (p_timetable == nullptr)
        return;
    // The venue's index in the event's venue list is also the index of its slots within each day.
    const int i_venue = p_doc->GetVenues().FindByKey(venue.GetKey());
    if (i_venue < 0)
        return;
    const BOOL b_24Hour = p_doc->GetEventDef().GetDayDefConst().Is24Hour();
    const GroupList& groups = p_doc->GetGroups();
    for (int d = 0; d < p_timetable->GetNumDays(); ++d) {
        const Day& day = p_timetable->GetDay(d);
        // A day may still lack the slots of a venue added since it was made.
        if (i_venue >= day.GetNumVenues())
            continue;
        const TimeslotArray& a_slots = day.GetVenueSlots(i_venue);
        for (int s = 0; s < a_slots.GetSize(); ++s) {
            const Timeslot& slot = a_slots[s];
            // Slots whose group no longer exists are skipped.
            const int i_group = groups.FindByKey(slot.GetGroup());
            if (i_group < 0)
                continue;
            // Each line reads "<day> <time> to <time>", then " (<combination>)" when there is one,
            // then " - " and the group's name or its participants' names.
            std::string s_line = day.GetName() + " " + slot.GetTimeText(b_24Hour, FALSE) + " to "
                + slot.GetTimeText(b_24Hour, TRUE);
            const std::string s_combination = GroupFieldTexts::GetCombinationName(p_doc, slot.GetCombinationKey());
            if (!s_combination.empty())
                s_line += " (" + s_combination + ")";
            s_line += " - ";
            s_line += i_fieldId == vfGroupSchedule ? groups[i_group].GetName() : MemberNames(*p_doc, groups[i_group]);
            a_lines.Add(s_line);
        }
    }
}

void VenueViewRules::GetSortKeys(int i_column, ZelColSortSpec (&a_keys)[2])
{
    a_keys[0] = ZelColSortSpec(i_column, ZelColSortSpec::kAscending);
    // Sorting by column 0 breaks ties with column 1, and any other column breaks ties with column
    // 0.
    a_keys[1] = ZelColSortSpec(i_column == 0 ? 1 : 0, ZelColSortSpec::kAscending);
}

int VenueViewRules::AddVenue(EventDoc& doc, const Venue& venue, std::string& s_msg, BOOL b_shortTexts)
{
    s_msg.clear();
    // The list makes room with a blank venue, which takes a key: given
    // back, so that adding a venue takes its own key and no other.
    const LONG l_next = Venue::GetKeyCounter();
    const int i_result = doc.GetVenues().AddVenue(venue);
    Venue::SetKeyCounter(l_next);
    const std::string s_name = venue.GetName();
    // Each result code chooses a short or a full message; e_added leaves s_msg empty.
    switch (i_result) {
    case e_added: break;
    case e_name_used:
        s_msg = b_shortTexts ? "Venue already exists."
                             : FormatMessageText("Cannot %1 venue. Venue '%2' already exists.", {"add", s_name});
        break;
    case e_key_used:
        s_msg = b_shortTexts ? "Venue key already exisits."
                             : FormatMessageText("Cannot add venue '%1'. Duplicate venue key.", {s_name});
        break;
    default:
        s_msg = b_shortTexts ? "An undefined error has occurred."
                             : FormatMessageText("Cannot add '%1'.  An undefined error has occurred.\nContact your "
                                                 "Support facility for this Product.",
                                                 {s_name});
        break;
    }
    return i_result;
}

BOOL VenueViewRules::CheckChange(const EventDoc& doc, const Venue& working, std::string& s_msg, const char* p_verb)
{
    s_msg.clear();
    // The verb only shapes the message, so "add" and "change" callers share the same duplicate
    // test.
    if (!doc.GetVenues().IsDuplicateName(working))
        return TRUE;
    s_msg = FormatMessageText("Cannot %1 venue. Venue '%2' already exists.", {p_verb, working.GetName()});
    return FALSE;
}

BOOL VenueViewRules::StoreChange(EventDoc& doc, const Venue& working, std::string& s_msg)
{
    // A taken name returns FALSE with a message. A missing key or an unchanged venue returns FALSE
    // with an empty message.
    if (!CheckChange(doc, working, s_msg))
        return FALSE;
    const int i_index = doc.GetVenues().FindByKey(working.GetKey());
    // OK with nothing edited stores nothing: the caller's change routine
    // would drop every placement that is not locked.
    if (i_index < 0 || SameStoredForm(working, doc.GetVenues()[i_index]))
        return FALSE;
    doc.GetVenues()[i_index] = working;
    return TRUE;
}

void VenueViewRules::DeleteVenue(EventDoc& doc, LONG l_key)
{
    // An unknown key changes nothing; otherwise removal is left to the document's RemoveVenueRefs.
    if (doc.GetVenues().FindByKey(l_key) >= 0)
        doc.RemoveVenueRefs(l_key);
}

// Returns the fields, in field id order, that are non-blank after trimming for at least one venue.
// The scan runs from the last venue backwards and stops once every field has been seen. With no
// document or no venues the result is empty; with venues that have only names, it is just vfName.
ZelArray<UINT> VenueViewRules::GetPrintCandidates(const EventDoc* p_doc)
{
    bool ab_used[vfNumFields] = {};
    if (p_doc != nullptr) {
        const VenueList& venues = p_doc->GetVenues();
        for (int v = venues.GetNumVenues() - 1; v >= 0; --v) {
            for (int i_id = 0; i_id < vfNumFields; ++i_id) {
                if (!ab_used[i_id] && !TrimBoth(GetFieldText(p_doc, venues[v], i_id)).empty())
                    ab_used[i_id] = true;
            }
            if (std::all_of(std::begin(ab_used), std::end(ab_used), [](bool b) { return b; }))
                break;
        }
    }
    ZelArray<UINT> a_ids;
    for (int i_id = 0; i_id < vfNumFields; ++i_id) {
        if (ab_used[i_id])
            a_ids.Add(static_cast<UINT>(i_id));
    }
    return a_ids;
}

ZelArray<UINT> VenueViewRules::GetDefaultPrintIds()
{
    ZelArray<UINT> a_ids;
    // The schedule fields are left out of the default set.
    for (UINT u_id : {UINT(vfName), UINT(vfLocation), UINT(vfStyles), UINT(vfFacilities)})
        a_ids.Add(u_id);
    return a_ids;
}
