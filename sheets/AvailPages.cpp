/*
 * Defines the availability pages for groups and for participants, which share the AvailPPage
 * template and differ only in label text and help resource ids. Loading hands the record's
 * unavailable times to LoadTimes, and saving writes the panel's state back into them and always
 * returns TRUE.
 */
#include "sheets/AvailPages.h"

#include "model/EventDoc.h"
#include "model/Group.h"
#include "model/Participant.h"

namespace {

AvailPageConfig GroupConfig()
{
    return {"&Indicate when the group is not available:", IDS_GROUP_AVAIL_SLOTS_DESC, IDS_GROUP_AVAIL_DAYS_DESC};
}

AvailPageConfig ParticipantConfig()
{
    return {"&Indicate when the participant is not available:", IDS_PARTICIPANT_AVAIL_SLOTS_DESC,
            IDS_PARTICIPANT_AVAIL_DAYS_DESC};
}

} // namespace

// The slots help id also serves as the page's description id.
GroupAvailPPage::GroupAvailPPage(wxWindow* p_book, EventDoc* p_doc)
    : AvailPPage<GroupEditingPPage>(GroupConfig(), p_book, "Availability", p_doc, IDS_GROUP_AVAIL_SLOTS_DESC)
{
}

BOOL GroupAvailPPage::SavePage(Group& group, std::string&)
{
    Panel.State.Save(group.GetUnavailable());
    return TRUE;
}

void GroupAvailPPage::LoadPage(const Group& group) { LoadTimes(group.GetUnavailable()); }

ParticipantAvailPPage::ParticipantAvailPPage(wxWindow* p_book, EventDoc* p_doc)
    : AvailPPage<ParticipantEditingPPage>(ParticipantConfig(), p_book, "Availability", p_doc,
                                          IDS_PARTICIPANT_AVAIL_SLOTS_DESC)
{
}

BOOL ParticipantAvailPPage::SavePage(Participant& participant, std::string&, BOOL* p_changed)
{
    // The comparison runs before Save, so it reports whether the stored times differed from the
    // panel's before they were overwritten.
    if (p_changed != nullptr)
        *p_changed = Panel.State.DiffersFrom(participant.GetUnavailable());
    Panel.State.Save(participant.GetUnavailable());
    return TRUE;
}

void ParticipantAvailPPage::LoadPage(const Participant& participant) { LoadTimes(participant.GetUnavailable()); }
