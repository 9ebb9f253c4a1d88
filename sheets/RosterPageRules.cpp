/*
 * Holds the rules behind the participant rostering page, apart from its controls. StyleSelectArray
 * keeps checked styles with ranks, where equal ranks share a place and renumbering keeps them 1,
 * 2, 3 with no gaps. CompareStyleRows, RowsInRankOrder and GetRosterTools turn those ranks into
 * list order and tool bar states. RosterPageState carries the page's working mode, role, selection
 * and limit: Load then RefreshMode fill and snapshot it, the Take methods and WriteLimit change
 * it, GetControls says which controls apply, and Save or SaveIntoRole write it back to the
 * participant or to its usual role.
 */
#include "sheets/RosterPageRules.h"

#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/General.h"
#include "model/Participant.h"
#include "model/Preferences.h"
#include "sheets/ParticipantSheetRules.h"
#include "sheets/SheetRules.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// Two failures are told apart, each with its own message: text that reads as no number, and a
// number above kMaxRosterBoxValue. u_value is written only on success.
BOOL ParseRosterCount(const std::string& s_text, UINT& u_value, std::string& s_error)
{
    const std::optional<std::uint64_t> u_read = ReadBoxNumber(s_text, kMaxRosterBoxValue);
    if (!u_read) {
        s_error = kNotANumberMessage;
        return FALSE;
    }
    if (*u_read > kMaxRosterBoxValue) {
        s_error = BoxRangeMessage(0, kMaxRosterBoxValue);
        return FALSE;
    }
    u_value = static_cast<UINT>(*u_read);
    return TRUE;
}

// --------------------------------------------------------- StyleSelectArray

void StyleSelectArray::Load(const RosterStyleArray& a_styles)
{
    // Ranks are taken as stored, without renumbering; the stable sort keeps the stored order among
    // equal ranks.
    vStyles.clear();
    for (int i = 0; i < a_styles.GetSize(); ++i)
        vStyles.push_back({a_styles[i].lStyleKey, a_styles[i].lOrder});
    std::stable_sort(vStyles.begin(), vStyles.end(),
                     [](const StyleSelect& a, const StyleSelect& b) { return a.lRank < b.lRank; });
}

RosterStyleArray StyleSelectArray::ToRosterStyles() const
{
    RosterStyleArray a_styles;
    // Each rank goes out as the style's order value, placed through InsertSorted.
    for (const StyleSelect& style : vStyles)
        a_styles.InsertSorted(RosterStyle(style.lStyleKey, style.lRank));
    return a_styles;
}

LONG StyleSelectArray::GetRank(LONG l_styleKey) const
{
    // A result of 0 means the style is not selected; after renumbering, ranks start at 1.
    for (const StyleSelect& style : vStyles) {
        if (style.lStyleKey == l_styleKey)
            return style.lRank;
    }
    return 0;
}

LONG StyleSelectArray::GetHighestRank() const
{
    LONG l_highest = 0;
    for (const StyleSelect& style : vStyles)
        l_highest = std::max(l_highest, style.lRank);
    return l_highest;
}

int StyleSelectArray::CountRank(LONG l_rank) const
{
    return static_cast<int>(
        std::count_if(vStyles.begin(), vStyles.end(), [l_rank](const StyleSelect& s) { return s.lRank == l_rank; }));
}

void StyleSelectArray::Add(LONG l_styleKey)
{
    if (GetRank(l_styleKey) != 0)
        return;
    // A new style gets a rank of its own after all others; a style already present is left as it
    // is.
    vStyles.push_back({l_styleKey, GetHighestRank() + 1});
}

void StyleSelectArray::Remove(LONG l_styleKey)
{
    vStyles.erase(std::remove_if(vStyles.begin(), vStyles.end(),
                                 [l_styleKey](const StyleSelect& s) { return s.lStyleKey == l_styleKey; }),
                  vStyles.end());
    // Renumbering closes the gap, so A 1, B 2, C 3 less B become A 1, C 2.
    SortAndRenumber();
}

void StyleSelectArray::SortAndRenumber()
{
    std::stable_sort(vStyles.begin(), vStyles.end(),
                     [](const StyleSelect& a, const StyleSelect& b) { return a.lRank < b.lRank; });
    // Equal ranks share one new number and gaps close, so ranks 0, 2, 2, 5 become 1, 2, 2, 3.
    LONG l_previous = 0;
    LONG l_new = 0;
    for (std::size_t i = 0; i < vStyles.size(); ++i) {
        if (i == 0 || vStyles[i].lRank != l_previous) {
            l_previous = vStyles[i].lRank;
            ++l_new;
        }
        vStyles[i].lRank = l_new;
    }
}

void StyleSelectArray::MoveOne(LONG l_styleKey, BOOL b_up)
{
    auto it = std::find_if(vStyles.begin(), vStyles.end(),
                           [l_styleKey](const StyleSelect& s) { return s.lStyleKey == l_styleKey; });
    if (it == vStyles.end())
        return;
    const LONG l_rank = it->lRank;
    if (b_up) {
        // Moving up lowers the rank by one, so the style joins the group above or leaves a shared
        // first place ahead of it. For example, A 1, B 2 with B moved up gives A and B both 1, and
        // A and B both 1 with A moved up gives A 1, B 2.
        it->lRank = l_rank - 1;
    } else {
        const LONG l_highest = GetHighestRank();
        const bool b_alone = CountRank(l_rank) == 1;
        // Moving down usually joins the group below. A style alone at rank 1 goes to 3, passing
        // rank 2, so A 1, B 2 become B 1, A 2. A style alone just before a last rank held by one
        // style goes past it, so A 1, B 2, C 3 with B moved down become A 1, C 2, B 3.
        if (b_alone && l_rank == 1)
            it->lRank = 3;
        else if (b_alone && l_rank == l_highest - 1 && CountRank(l_highest) == 1)
            it->lRank = l_rank + 2;
        else
            it->lRank = l_rank + 1;
    }
    SortAndRenumber();
}

void StyleSelectArray::MoveStyles(const std::vector<LONG>& v_styleKeys, BOOL b_up)
{
    // Each move renumbers before the next, so a later key moves from the ranks the earlier moves
    // left.
    for (LONG l_key : v_styleKeys)
        MoveOne(l_key, b_up);
}

bool StyleSelectArray::operator==(const StyleSelectArray& other) const
{
    // Storage order counts as well as keys and ranks, and arrays of different length are unequal.
    return std::equal(vStyles.begin(), vStyles.end(), other.vStyles.begin(), other.vStyles.end(),
                      [](const StyleSelect& a, const StyleSelect& b) {
                          return a.lStyleKey == b.lStyleKey && a.lRank == b.lRank;
                      });
}

// ------------------------------------------------------------- Style rows

int CompareStyleRows(const StyleRow& a, const StyleRow& b, int i_column, bool b_ascending)
{
    int i_result = 0;
    // Any column other than 2 sorts by rank first, with unranked rows after ranked ones. Ties, and
    // column 2, fall to the names by strcmp, which compares bytes and so is case-sensitive.
    if (i_column != 2) {
        if (a.lRank != b.lRank) {
            if (a.lRank == 0)
                i_result = 1;
            else if (b.lRank == 0)
                i_result = -1;
            else
                i_result = a.lRank < b.lRank ? -1 : 1;
        }
    }
    if (i_result == 0) {
        const int i_cmp = std::strcmp(a.sName.c_str(), b.sName.c_str());
        i_result = i_cmp < 0 ? -1 : (i_cmp > 0 ? 1 : 0);
    }
    // Descending negates the whole result, so unranked rows then come first.
    return b_ascending ? i_result : -i_result;
}

BOOL RowsInRankOrder(const std::vector<LONG>& v_rowRanks)
{
    LONG l_previous = 0;
    bool b_empties = false;
    for (std::size_t i = 0; i < v_rowRanks.size(); ++i) {
        const LONG l_rank = v_rowRanks[i];
        if (l_rank == 0) {
            b_empties = true;
            continue;
        }
        if (b_empties)
            return FALSE;
        // Ranked rows must start at 1 and go up by 0 or 1 each, with every unranked row after
        // them. So 1, 1, 2, 0 passes while 1, 0, 2 and 1, 3 fail, and an empty or all-unranked
        // list passes.
        if (i == 0 ? l_rank != 1 : (l_rank != l_previous && l_rank != l_previous + 1))
            return FALSE;
        l_previous = l_rank;
    }
    return TRUE;
}

RosterTools GetRosterTools(const std::vector<LONG>& v_rowRanks, const std::vector<int>& v_selectedRows,
                           int n_selectedStyles)
{
    RosterTools tools;
    bool b_selectedStyleRow = false;
    for (int i_row : v_selectedRows) {
        // Row indices outside v_rowRanks are ignored.
        if (i_row >= 0 && static_cast<std::size_t>(i_row) < v_rowRanks.size() &&
            v_rowRanks[static_cast<std::size_t>(i_row)] != 0)
            b_selectedStyleRow = true;
    }
    const BOOL b_inOrder = RowsInRankOrder(v_rowRanks);
    // Moving needs a selected checked row, more than one checked style and rows already in rank
    // order. Ordering needs a selection, some checked style and rows out of rank order, so at most
    // one of the two is on.
    tools.bMove = b_selectedStyleRow && n_selectedStyles > 1 && b_inOrder;
    tools.bOrder = !v_selectedRows.empty() && n_selectedStyles > 0 && !b_inOrder;
    return tools;
}

// --------------------------------------------------------- RosterPageState

namespace {

// The same styles with the same orders, in whatever order they are stored.
bool SameRosterStyles(const RosterStyleArray& a_first, const RosterStyleArray& a_second)
{
    if (a_first.GetSize() != a_second.GetSize())
        return false;
    std::vector<RosterStyle> v_first(a_first.GetData(), a_first.GetData() + a_first.GetSize());
    std::vector<RosterStyle> v_second(a_second.GetData(), a_second.GetData() + a_second.GetSize());
    // Sorted copies make the comparison ignore stored order; it relies on RosterStyle's own
    // ordering and equality.
    std::sort(v_first.begin(), v_first.end());
    std::sort(v_second.begin(), v_second.end());
    return v_first == v_second;
}

} // namespace

void RosterPageState::Load(const Participant& participant, const EventDoc& doc)
{
    BOOL b_ordered = FALSE;
    // The ordered flag that GetRosterStyles reports is not kept. OpenedLimit is taken only on the
    // first load, so it keeps the limit the page opened with across reloads.
    Selection.Load(participant.GetRosterStyles(&doc, b_ordered));
    Limit = participant.GetRosterLim(&doc);
    if (!bOpened) {
        bOpened = true;
        OpenedLimit = Limit;
    }
}

BOOL RosterPageState::CheckLimit(std::string& s_message) const
{
    // Only a range whose maximum is below its minimum can fail.
    if (Limit.uType != SchedLim::e_range || Limit.uMax >= Limit.uMin)
        return TRUE;
    // Compared with what was opened rather than with the last load: a page
    // left with its range refused still holds it in the working participant,
    // and coming back to the page loads it from there.
    if (OpenedLimit.uType == Limit.uType && OpenedLimit.uMin == Limit.uMin && OpenedLimit.uMax == Limit.uMax)
        return TRUE;
    s_message = FormatMessageId(IDS_ROSTER_MAX_BELOW_MIN, "");
    return FALSE;
}

void RosterPageState::Save(Participant& participant, LONG l_chosenRole, BOOL* p_changed) const
{
    // *p_changed is set to TRUE whether or not anything is written.
    if (p_changed != nullptr)
        *p_changed = TRUE;
    // Nothing is written when mode, role, selection and limit are as loaded, so the participant's
    // stored form stays untouched.
    if (ShowsLoaded(l_chosenRole))
        return;
    if (iMode == 0) {
        // Role mode with no role chosen leaves the by-role flag and role key alone, but still
        // writes the limit below.
        if (l_chosenRole >= 0) {
            participant.SetByRole(TRUE);
            participant.SetRosterRoleKey(l_chosenRole);
        }
    } else if (iMode == 1) {
        // Styles chosen on the page are ordered. The participant's own
        // styles shown and left as they were keep their flag and their
        // stored order, so that an OK with nothing changed changes nothing.
        RosterStyleArray a_styles = Selection.ToRosterStyles();
        if (participant.GetByRole() || !SameRosterStyles(a_styles, participant.GetOwnRosterStyles())) {
            participant.SetByRole(FALSE);
            participant.GetOwnRosterStyles() = std::move(a_styles);
            participant.SetOrdered(1);
        }
    }
    // The limit is written in every mode whenever anything differs from what was loaded.
    participant.SetOwnRosterLim(Limit);
}

void RosterPageState::RestoreStored(Participant& participant, const Participant& stored)
{
    // These are the five roster fields that Save can change, copied from the stored participant to
    // undo it.
    participant.SetByRole(stored.GetByRole());
    participant.SetRosterRoleKey(stored.GetRosterRoleKey());
    participant.GetOwnRosterStyles() = stored.GetOwnRosterStyles();
    participant.SetOrdered(stored.GetOrdered());
    participant.SetOwnRosterLim(stored.GetOwnRosterLim());
}

std::vector<std::pair<std::string, LONG>> RosterPageState::RoleEntries(const EventDoc& doc)
{
    std::vector<std::pair<std::string, LONG>> v_entries;
    const ParticipantRoleList& roles = doc.GetParticipantRoles();
    for (int i = 0; i < roles.GetCount(); ++i) {
        // Only roles with saved styles can be chosen; equal names keep the document's order.
        if (roles[i].GetRosterStyles().GetSize() > 0)
            v_entries.emplace_back(roles[i].GetName(), roles[i].GetKey());
    }
    std::stable_sort(v_entries.begin(), v_entries.end(),
                     [](const auto& a, const auto& b) { return std::strcmp(a.first.c_str(), b.first.c_str()) < 0; });
    return v_entries;
}

int RosterPageState::RoleEntryToSelect(const std::vector<std::pair<std::string, LONG>>& v_entries,
                                       const Participant& participant)
{
    if (v_entries.empty())
        return -1;
    // A participant rostered by role looks for that role, and any other for its usual role. If the
    // role is missing the first entry is used; an empty list gives -1.
    const LONG l_key = participant.GetByRole() ? participant.GetRosterRoleKey() : participant.GetUsualRoleKey();
    for (std::size_t i = 0; i < v_entries.size(); ++i) {
        if (v_entries[i].second == l_key)
            return static_cast<int>(i);
    }
    return 0;
}

void RosterPageState::RefreshMode(const Participant& participant, const EventDoc& doc)
{
    const bool b_roleStyles = doc.GetParticipantRoles().GetNumRolesWithStyles() > 0;
    // Role mode needs both the participant's by-role flag and some role with styles; otherwise the
    // page is in style mode.
    iMode = participant.GetByRole() && b_roleStyles ? 0 : 1;
    const auto v_entries = RoleEntries(doc);
    const int i_select = RoleEntryToSelect(v_entries, participant);
    lChosenRole = i_select >= 0 ? v_entries[static_cast<std::size_t>(i_select)].second : -1;
    // The Loaded fields snapshot the state just set up, for ShowsLoaded; they match what was
    // loaded only when RefreshMode runs right after Load.
    iLoadedMode = iMode;
    lLoadedRole = lChosenRole;
    LoadedSelection = Selection;
    LoadedLimit = Limit;
}

bool RosterPageState::ShowsLoaded(LONG l_chosenRole) const
{
    // Every field of the limit, not only those its type uses: the boxes
    // keep the others and the stored form holds them.
    return iLoadedMode >= 0 && iMode == iLoadedMode && (iMode != 0 || l_chosenRole == lLoadedRole)
           && Selection == LoadedSelection && Limit.uType == LoadedLimit.uType && Limit.uValue == LoadedLimit.uValue
           && Limit.uMin == LoadedLimit.uMin && Limit.uMax == LoadedLimit.uMax;
}

RosterControls RosterPageState::GetControls(const Participant& participant, const EventDoc& doc) const
{
    RosterControls controls;
    const auto f_boxes = [&controls, this] {
        controls.bExactBox = controls.bLimitControls && Limit.uType == SchedLim::e_exact;
        controls.bMinBox = controls.bLimitControls && Limit.uType == SchedLim::e_range;
        controls.bMaxBox = controls.bMinBox;
    };
    // The preferences page uses only the limit, which is always enabled.
    if (bPrefs) {
        controls.bLimitControls = TRUE;
        f_boxes();
        return controls;
    }
    SortedKeyArray a_styleKeys;
    doc.GetGroupStyleKeys(a_styleKeys);
    // With no group styles there is nothing to roster, so the controls are returned as
    // constructed.
    if (a_styleKeys.GetSize() == 0)
        return controls;
    const bool b_roleStyles = doc.GetParticipantRoles().GetNumRolesWithStyles() > 0;
    controls.bStyleRadio = TRUE;
    // In role mode the role's styles and limit are reached only through the combo; the list and
    // the limit stay off.
    if (iMode == 0 && b_roleStyles) {
        controls.bRoleRadio = TRUE;
        controls.bCombo = TRUE;
        return controls;
    }
    controls.bRoleRadio = b_roleStyles;
    controls.bList = TRUE;
    controls.bOrder = TRUE;
    // The limit controls need at least one checked style; f_boxes then enables the box or boxes of
    // the current type.
    controls.bLimitControls = Selection.GetSize() > 0;
    f_boxes();
    const ParticipantRoleList& roles = doc.GetParticipantRoles();
    const LONG l_usual = participant.GetUsualRoleKey();
    const int i_role = l_usual < 0 ? -1 : roles.FindByKey(l_usual);
    // The save-into-role area appears only when the participant's usual role exists. It shows Add
    // when that role has no styles yet, enabled once a style is checked, and Update otherwise.
    if (i_role >= 0) {
        controls.bRoleAreaShown = TRUE;
        const std::string s_name = roles[i_role].GetName();
        if (roles[i_role].GetRosterStyles().GetSize() == 0) {
            controls.sRoleText = FormatMessageId(IDS_ROSTER_ADD_ROLE, s_name);
            controls.sRoleButton = LoadResString(IDS_ROSTER_ADD_BUTTON, "A&dd");
            controls.bRoleButtonEnabled = Selection.GetSize() > 0;
        } else {
            controls.sRoleText = FormatMessageId(IDS_ROSTER_UPDATE_ROLE, s_name);
            controls.sRoleButton = LoadResString(IDS_ROSTER_UPDATE_BUTTON, "&Update");
            controls.bRoleButtonEnabled = TRUE;
        }
    }
    return controls;
}

void RosterPageState::TakeRole(const EventDoc& doc, LONG l_roleKey)
{
    iMode = 0;
    lChosenRole = l_roleKey;
    const ParticipantRoleList& roles = doc.GetParticipantRoles();
    const int i_role = l_roleKey < 0 ? -1 : roles.FindByKey(l_roleKey);
    // A negative or unknown key empties the selection and resets the limit to a default RosterLim,
    // still in role mode.
    if (i_role < 0) {
        Selection.Load(RosterStyleArray());
        Limit = RosterLim();
        return;
    }
    Selection.Load(roles[i_role].GetRosterStyles());
    Limit = roles[i_role].GetRosterLim();
}

void RosterPageState::TakeParticipant(const Participant& participant, const EventDoc& doc)
{
    iMode = 1;
    // Load leaves OpenedLimit as it was set on the first load.
    Load(participant, doc);
}

void RosterPageState::ShownValues(UINT& u_exact, UINT& u_min, UINT& u_max) const
{
    u_exact = Limit.uValue;
    u_min = Limit.uMin;
    // As held, even below the minimum: the sheet refuses such a range, and
    // the boxes must show the user what to mend.
    u_max = Limit.uMax;
}

void RosterPageState::WriteLimit(UINT u_type, UINT u_exact, UINT u_min, UINT u_max)
{
    Limit.uType = u_type;
    // Only the fields of the chosen type change; the others keep their values for when that type
    // is chosen again, and type 0 changes only the type.
    if (u_type == SchedLim::e_exact) {
        Limit.uValue = u_exact;
    } else if (u_type == SchedLim::e_range) {
        Limit.uMin = u_min;
        // The maximum is capped at kMaxRosterLimitValue.
        Limit.uMax = std::min(u_max, kMaxRosterLimitValue);
    }
}

void RosterPageState::SetDefault(const Preferences& prefs) { Limit = prefs.GetPartRosterLim(); }

BOOL RosterPageState::SaveIntoRole(EventDoc& doc, const Participant& participant)
{
    ParticipantRoleList& roles = doc.GetParticipantRoles();
    const LONG l_usual = participant.GetUsualRoleKey();
    const int i_role = l_usual < 0 ? -1 : roles.FindByKey(l_usual);
    // Without an existing usual role, nothing is saved.
    if (i_role < 0)
        return FALSE;
    const RosterStyleArray a_styles = Selection.ToRosterStyles();
    std::string s_message;
    // The limit is checked against the styles to be saved before the user is asked.
    if (!Limit.CheckStyles(s_message, a_styles)) {
        ShowMessageId(IDS_PARTICIPANT_SETTINGS_INVALID, s_message, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (ShowMessageId(IDS_ROSTER_CHANGE_ROLE_ASK, roles[i_role].GetName(), MB_YESNO | MB_ICONQUESTION) != IDYES)
        return FALSE;
    // After a Yes, the role takes the page's styles, marked ordered, and its limit, and the page
    // turns to role mode on that role.
    ParticipantRole& role = roles[i_role];
    role.GetRosterStyles() = a_styles;
    role.SetOrdered(1);
    role.SetRosterLim(Limit);
    iMode = 0;
    lChosenRole = l_usual;
    return TRUE;
}
