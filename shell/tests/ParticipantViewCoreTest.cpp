// The participant pane's work over a plain list and a built event: the
// field texts and schedule lines, the name sort's cycle, the change walk
// with the duplicate-name check inside the sheet, adds and deletes, the
// printed columns offered, the mail recipients, un-rostering and the import
// of participant records.
#include "shell/lists/ParticipantViewCore.h"

#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "model/Preferences.h"
#include "shell/editing/EditSheetRules.h"
#include "shell/lists/ItemListImport.h"
#include "shell/frame/ListPorts.h"
#include "shell/lists/SelectColumns.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/MailStandIn.h"
#include "zelkit/values/ZelTimeslotCombination.h"
#include "zelkit/tests/TimeslotFakes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <functional>
#include <string>
#include <vector>

using testevent::EventBuilder;

namespace {

// Keeps the list model and sort state in a base of their own. As a private base listed before
// ItemListCore, it is built first, so ItemListCore can be handed these members while it is being
// constructed.
struct ListParts {
    ZelListModel Model;
    ZelListSort SortState;
};

// Only records the orientation the print chooser asks for. bPortrait starts TRUE, so a FALSE after
// SelectPrintColumns shows that a landscape answer reached SetPortrait.
class TestCore : public ParticipantViewCore {
public:
    using ParticipantViewCore::ParticipantViewCore;
    BOOL bPortrait = TRUE;

protected:
    void SetPortrait(BOOL b_portrait) override { bPortrait = b_portrait; }
};

// The participant list as the participant view runs it, on a list model.
class ParticipantRows : private ListParts, public ItemListCore {
public:
    // The casts reach the members of the ListParts base, which is already built by this point. The
    // column definitions must be set before BuildColumnTitles so that it has titles to build.
    explicit ParticipantRows(EventDoc& doc)
        : ItemListCore(&static_cast<ListParts&>(*this).Model, static_cast<ListParts&>(*this).SortState), Doc(doc)
    {
        SetColumnDefs(ParticipantViewCore::ColumnDefs());
        BuildColumnTitles();
    }

    // Core is given this list, so what it does to rows, the selection and the event comes back
    // through the overrides below.
    TestCore Core{*this};

    EventDoc* GetEventDoc() override { return &Doc; }
    // Columns go in only while there are none, so a refill adds the rows again without a second
    // set of columns.
    void FillList() override
    {
        if (GetColumnCount() == 0)
            Core.InsertColumns();
        Core.AddRows();
    }
    // Each record operation from here down is forwarded to Core, where the real participant logic
    // runs.
    BOOL AddRecordByName(const ZelFullName& name, std::string& s_error, BOOL b_flag) override
    {
        return Core.AddRecordByName(name, s_error, b_flag);
    }
    void DoAddDialog() override { Core.DoAddDialog(); }
    void DeleteRecord(LPARAM l_key, BOOL b_last) override { Core.DeleteRecord(l_key, b_last); }
    void DeleteRecords(const LPARAM* p_keys, int n_keys) override { Core.DeleteRecords(p_keys, n_keys); }
    int DoChangeDialog(LPARAM l_key, LPARAM& l_out, int i_position, int n_count) override
    {
        return Core.DoChangeDialog(l_key, l_out, i_position, n_count);
    }
    // The count comes straight from the document, not from the rows shown, so it includes
    // participants added since the last fill.
    int GetRecordCount() override { return Doc.GetParticipants().GetNumParticipants(); }
    std::string GetPluralTitle() override { return "Participants"; }
    std::string GetSingularTitle() override { return "Participant"; }
    std::string GetSingularNoun() override { return "participant"; }
    std::string GetPluralNoun() override { return "participants"; }
    std::string GetCountNoun() override { return "participant(s)"; }
    BOOL SelectPrintColumns() override { return Core.SelectPrintColumns(); }
    BOOL FilterUpdateHint(const UpdateViewHint& hint) override { return ParticipantViewCore::FilterUpdateHint(hint); }
    // Records are the opaque handles that Core.GetRecord returns; the cast turns one back into the
    // participant it points at.
    std::string GetFieldText(ILVRecord p_record, int i_column) override
    {
        return Core.GetColumnText(static_cast<const Participant*>(p_record), i_column);
    }
    ILVRecord GetRecord(int i_row) override { return Core.GetRecord(i_row); }
    // A row's text is that row's record read through the same field path that printing uses.
    std::string GetListText(int i_row, int i_column) override { return GetFieldText(GetRecord(i_row), i_column); }
    int GetRecordValue(int i_row) override { return Core.GetRecordValue(i_row); }

    // Returns the texts of column 0 in the model's current row order, so tests can see both how
    // names are written and how they are sorted.
    std::vector<std::string> Names()
    {
        std::vector<std::string> v;
        for (int i = 0; i < Model.GetItemCount(); ++i)
            v.push_back(Model.GetItemText(i, 0));
        return v;
    }
    // Selects each given row in turn through ItemListCore, the same way a click would.
    void Select(std::initializer_list<int> a_rows)
    {
        for (int i_row : a_rows)
            ItemListCore::SelectItem(i_row);
    }

    EventDoc& Doc;
};

// The participant sheet: each step edits the working participant and
// presses a button; OK, Apply, Next and Previous go through the sheet's
// acceptance as the real sheet's do, and a refused one keeps the sheet
// open for the next step.
class ScriptedSheet : public IParticipantSheetPort {
public:
    // iResult is the button pressed after fEdit has changed the working participant. An empty
    // fEdit presses the button with no edit.
    struct Step {
        int iResult;
        std::function<void(Participant&)> fEdit;
    };
    ScriptedSheet() { pPrevious = SetParticipantSheetPort(this); }
    ~ScriptedSheet() override { SetParticipantSheetPort(pPrevious); }

    // Each opening records whose name the working copy carries and where it sits in the walk, then
    // takes steps from the queue until one closes the sheet.
    int Run(Request& request) override
    {
        vOpened.push_back(request.pWorking->GetFullName());
        vPositions.emplace_back(request.iPosition, request.nCount);
        EXPECT_EQ(request.sCaption, "Define participant");
        while (!qSteps.empty()) {
            Step step = qSteps.front();
            qSteps.pop_front();
            if (step.fEdit)
                step.fEdit(*request.pWorking);
            // Every press reports page 1 as the page last shown; the change-walk test reads this
            // value back through LastChangePage.
            request.iLastPage = 1;
            // Cancel returns before the acceptance check, so a name that is still taken is never
            // checked or stored.
            if (step.iResult == IDCANCEL)
                return IDCANCEL;
            // A refused press is counted, and the loop goes on to the next step with the same
            // working participant. That is why later steps still see the edits made before the
            // refusal.
            if (request.fAccept && !request.fAccept(*request.pWorking)) {
                ++nRefused;
                continue;
            }
            return step.iResult;
        }
        // When the queue runs out the sheet is cancelled. A test that queues too few steps ends
        // its walk this way and does not hang.
        return IDCANCEL;
    }

    // Steps are taken from the front, so they run in the order they were pushed, across as many
    // openings of the sheet as there are.
    std::deque<Step> qSteps;
    std::vector<std::string> vOpened;
    std::vector<std::pair<int, int>> vPositions;
    int nRefused = 0;

private:
    // The port that was installed before this one, put back by the destructor.
    IParticipantSheetPort* pPrevious;
};

class ParticipantViewCoreTest : public ::testing::Test {
protected:
    // Cal is given Ann's address on purpose: the mail test selects both of them and expects that
    // address only once. Document updates are routed to Rows before InitialUpdate fills the list.
    ParticipantViewCoreTest()
    {
        Event.Participant("Ann Lee", [](Participant& p) { p.SetEmail("ann@example.org"); })
            .Participant("Bob Ray", [](Participant& p) { p.SetEmail("bob@example.org"); })
            .Participant("Cal Fox", [](Participant& p) { p.SetEmail("ann@example.org"); });
        Views.fOnUpdate = [this](const UpdateViewHint* p_hint) { Rows.OnUpdate(p_hint); };
        Rows.InitialUpdate();
    }

    Participant& Part(const std::string& s_name) { return Event.GetParticipant(s_name); }
    // Reads one field of the named participant through Core, without going through any row of the
    // list.
    std::string Field(const std::string& s_name, int i_field) { return Rows.Core.GetFieldText(&Part(s_name), i_field); }

    // The declaration order matters. Event is built before Rows, whose initialiser takes
    // Event.Doc(), and Boxes and Views are in place before any dialog or update happens.
    ScriptedMessageBox Boxes;
    ScriptedViews Views;
    EventBuilder Event;
    ParticipantRows Rows{Event.Doc()};
};

TEST_F(ParticipantViewCoreTest, FieldTexts)
{
    // The setup gives the fields a mix of filled and empty values: Ann has only phone 2 and part
    // of an address, and Bob has both phones but no address.
    Part("Ann Lee").SetPhone2("555-2");
    Part("Ann Lee").GetAddress().SetAddrLine1("1 High St");
    Part("Ann Lee").GetAddress().SetAddrLine3("Town");
    Part("Ann Lee").GetAddress().SetPostCode("AB1");
    Part("Bob Ray").SetPhone("555-1");
    Part("Bob Ray").SetPhone2("555-3");
    Part("Ann Lee").SetUsualRoleKey(Event.Doc().AddParticipantRole("Tenor"));
    SchedLim limit;
    limit.uType = SchedLim::e_exact;
    limit.uValue = 3;
    // An exact day limit of 3 shows up as "Day=3". Cal has both limits at 8, so his text lists the
    // event limit before the day limit.
    Part("Bob Ray").SetDayLimits(limit);
    limit.uValue = 8;
    Part("Cal Fox").SetEventLimits(limit);
    Part("Cal Fox").SetDayLimits(limit);
    Part("Cal Fox").SetNotes("Brings a drum");

    const struct {
        const char* pName;
        int iField;
        std::string sText;
    } a_cases[] = {
        // Only phone 2: the comma goes first all the same.
        {"Ann Lee", pfPhone, ", 555-2"},
        {"Bob Ray", pfPhone, "555-1, 555-3"},
        {"Cal Fox", pfPhone, ""},
        {"Ann Lee", pfPhone2, "555-2"},
        // Always the four parts, empty ones too.
        {"Ann Lee", pfAddress, "1 High St  Town AB1"},
        {"Bob Ray", pfAddress, "   "},
        {"Ann Lee", pfPostalCode, "AB1"},
        {"Ann Lee", pfUsualRole, "Tenor"},
        {"Bob Ray", pfUsualRole, ""},
        {"Ann Lee", pfLimits, ""},
        {"Bob Ray", pfLimits, "Day=3"},
        {"Cal Fox", pfLimits, "Event=8,Day=8"},
        {"Cal Fox", pfNotes, "Brings a drum"},
        {"Ann Lee", pfName, "Ann Lee"},
        {"Ann Lee", pfNumFields, ""},
    };
    // The field number goes into the message, so a failure points at the table entry that failed.
    // pfNumFields, which is past the last field, gives empty text.
    for (const auto& c : a_cases)
        EXPECT_EQ(Field(c.pName, c.iField), c.sText) << c.pName << " " << c.iField;
    // The list's columns are the name, address, phone, fax, e-mail and
    // role fields.
    Rows.Refill();
    // Refill is needed before this point, because the edits above went to the participants
    // directly and not through the view.
    EXPECT_EQ(Rows.GetListText(0, 1), "1 High St  Town AB1");
    EXPECT_EQ(Rows.GetListText(0, 2), ", 555-2");
    EXPECT_EQ(Rows.GetListText(0, 4), "ann@example.org");
    EXPECT_EQ(Rows.GetListText(0, 5), "Tenor");
    // Ann's row is row 0 because the list is sorted by first name. Column 6 is past the six
    // columns listed above, and so is row 7 past the three rows, and both give empty text.
    EXPECT_EQ(Rows.GetListText(0, 6), "");
    EXPECT_EQ(Rows.GetListText(7, 0), "");
}

TEST(ParticipantFieldsTest, GroupsNotAvailableRosteringAndSchedules)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"})
        .Slots(-1, {"09:00-10:00", "10:00-11:00"})
        .TwentyFourHour()
        .Style("Drums")
        .Venue("Hall")
        .Venue("Annex")
        .Participant("Ann Lee")
        .Participant("Bob Ray")
        .Group("Choir")
        .Group("Band")
        .Member("Choir", "Ann Lee")
        .Member("Band", "Ann Lee")
        .Member("Band", "Bob Ray");
    ScriptedViews views;
    ParticipantRows rows(event.Doc());
    Participant& ann = event.GetParticipant("Ann Lee");
    const Participant& bob = event.GetParticipant("Bob Ray");

    // The group names are joined by commas with no spaces. Bob is only in Band, so his text has no
    // comma.
    EXPECT_EQ(rows.Core.GetFieldText(&ann, pfGroups), "Choir,Band");
    EXPECT_EQ(rows.Core.GetFieldText(&bob, pfGroups), "Band");
    // No timetable yet: no schedule.
    EXPECT_EQ(rows.Core.GetFieldText(&ann, pfVenueSchedule), "");

    EXPECT_EQ(rows.Core.GetFieldText(&ann, pfNotAvailable), "");
    // Unavailability is stored against a day's id, not its index, so the id of day 0 is looked up
    // first.
    const LONG l_mon = event.Doc().GetEventDef().GetDayDefConst().GetDayId(0);
    ann.GetUnavailable().AddTime(l_mon, EventBuilder::RelSlot("09:00-10:00"));
    // The field shows exactly the text that the unavailable set itself produces for this event's
    // days.
    EXPECT_EQ(rows.Core.GetFieldText(&ann, pfNotAvailable),
              ann.GetUnavailable().GetText(&event.Doc().GetEventDef().GetDayDefConst(), -1, FALSE));
    EXPECT_NE(rows.Core.GetFieldText(&ann, pfNotAvailable), "");

    BOOL b_ordered = FALSE;
    std::string s_message;
    // SetFromText parses the style list and reports through b_ordered whether it is ordered. That
    // result has to be copied onto the participant by hand, and the field then gives the text back
    // unchanged.
    ASSERT_TRUE(ann.GetOwnRosterStyles().SetFromText("Ordered:#1: Drums", &event.Doc(), b_ordered, s_message));
    ann.SetOrdered(b_ordered);
    EXPECT_EQ(rows.Core.GetFieldText(&ann, pfRostering), "Ordered:#1: Drums");

    event.Timetable().Place(0, "Annex", "09:00", "Choir").Place(1, "Hall", "10:00", "Band");
    // The new combination is added at index 0. Only the Tue Hall 10:00 slot is given its key, so
    // only that line gains "(Morning)".
    ZelTimeslotCombination morning("Morning");
    ASSERT_EQ(event.Doc().GetCombinations().Add(morning), 0);
    event.Slot(1, "Hall", "10:00").SetCombinationKey(morning.GetKey());
    // With TRUE the lines start with the venue. The group schedule field starts each line with the
    // group instead and joins them with ",\n". Bob is only in Band, so he gets the Tue line alone.
    EXPECT_EQ(ParticipantViewCore::GetScheduleLines(&event.Doc(), ann, TRUE),
              (std::vector<std::string>{"Annex - Mon 09:00 to 10:00", "Hall - Tue 10:00 to 11:00 (Morning)"}));
    EXPECT_EQ(rows.Core.GetFieldText(&ann, pfGroupSchedule),
              "Choir - Mon 09:00 to 10:00,\nBand - Tue 10:00 to 11:00 (Morning)");
    EXPECT_EQ(rows.Core.GetFieldText(&bob, pfVenueSchedule), "Hall - Tue 10:00 to 11:00 (Morning)");
}

// A print of the whole list takes every participant's schedule and groups
// from one walk over the timetable: the same texts, lines in the same
// order, as each participant's own walk gives; and once released, the
// texts follow the event again.
TEST(ParticipantFieldsTest, TheWholeListsSchedulesAreEachParticipantsOwn)
{
    // Four participants across three fields each give twelve texts. An index works out as
    // participant × 3 + field, so [2] is Ann's group schedule and [9] is Dee's groups.
    EventBuilder event;
    event.Days({"Mon", "Tue"})
        .Slots(-1, {"09:00-10:00", "10:00-11:00", "11:00-12:00"})
        .TwentyFourHour()
        .Venue("Hall")
        .Venue("Annex")
        .Participant("Ann Lee")
        .Participant("Bob Ray")
        .Participant("Cal Fox")
        .Participant("Dee Sun")
        .Group("Choir")
        .Group("Band")
        .Group("Empty")
        .Group("Duo")
        .Member("Choir", "Ann Lee")
        .Member("Choir", "Cal Fox")
        .Member("Band", "Bob Ray")
        .Member("Band", "Ann Lee")
        .Member("Duo", "Cal Fox")
        .Member("Duo", "Ann Lee");
    // Later days and venues first in the building, a group placed three
    // times, one placed with no members, one participant in nothing.
    event.Timetable()
        .Place(1, "Annex", "11:00", "Band")
        .Place(0, "Hall", "10:00", "Duo")
        .Place(0, "Annex", "09:00", "Choir")
        .Place(0, "Hall", "09:00", "Band")
        .Place(1, "Hall", "09:00", "Empty")
        .Place(1, "Hall", "11:00", "Choir")
        .Place(1, "Annex", "10:00", "Band");
    ZelTimeslotCombination morning("Morning");
    ASSERT_EQ(event.Doc().GetCombinations().Add(morning), 0);
    event.Slot(0, "Hall", "10:00").SetCombinationKey(morning.GetKey());
    ScriptedViews views;
    ParticipantRows rows(event.Doc());
    // The three fields that come from the timetable walk: groups, venue schedule and group
    // schedule.
    const int a_fields[] = {pfGroups, pfVenueSchedule, pfGroupSchedule};
    const char* const a_names[] = {"Ann Lee", "Bob Ray", "Cal Fox", "Dee Sun"};
    std::vector<std::string> v_alone;
    for (const char* p_name : a_names) {
        for (const int i_field : a_fields)
            v_alone.push_back(rows.Core.GetFieldText(&event.GetParticipant(p_name), i_field));
    }
    EXPECT_EQ(v_alone[0], "Choir,Band,Duo");
    // The lines are ordered by day, then by venue in the order the venues were added, then by
    // time. Ann's Monday lines are Hall 09:00 Band and Hall 10:00 Duo, then Annex 09:00 Choir. Her
    // Tuesday lines are Hall 11:00 Choir, then Annex 10:00 and 11:00 Band. The Empty group's Hall
    // slot is not hers.
    EXPECT_EQ(v_alone[2], "Band - Mon 09:00 to 10:00,\nDuo - Mon 10:00 to 11:00 (Morning),\nChoir - Mon 09:00 to "
                          "10:00,\nChoir - Tue 11:00 to 12:00,\nBand - Tue 10:00 to 11:00,\nBand - Tue 11:00 to 12:00");
    EXPECT_EQ(v_alone[9], "");

    // After this call, field texts come from the texts gathered in one walk for the whole list.
    // They must match the per-participant texts collected above.
    rows.Core.PrepareRecordTexts();
    std::vector<std::string> v_whole;
    for (const char* p_name : a_names) {
        for (const int i_field : a_fields)
            v_whole.push_back(rows.Core.GetFieldText(&event.GetParticipant(p_name), i_field));
    }
    EXPECT_EQ(v_whole, v_alone);
    // ParticipantSchedules, built directly, gives Cal the same lines as his own walk does.
    const ParticipantSchedules all(event.Doc());
    EXPECT_EQ(all.GetLines(event.GetParticipant("Cal Fox").GetKey(), TRUE),
              ParticipantViewCore::GetScheduleLines(&event.Doc(), event.GetParticipant("Cal Fox"), TRUE));
    // After the release, texts are worked out from the event again. The placement that follows
    // must appear in Cal's schedule, which shows that no stale text was kept.
    rows.Core.ReleaseRecordTexts();

    event.Place(1, "Hall", "10:00", "Duo");
    // The new Duo slot on Tuesday at Hall 10:00 sorts before Choir's Hall 11:00 slot, because the
    // order is by time within the same day and venue.
    EXPECT_EQ(rows.Core.GetFieldText(&event.GetParticipant("Cal Fox"), pfVenueSchedule),
              "Hall - Mon 10:00 to 11:00 (Morning),\nAnnex - Mon 09:00 to 10:00,\nHall - Tue 10:00 to 11:00,\nHall - "
              "Tue 11:00 to 12:00");
}

TEST(ParticipantLabelTest, LinesAndCentring)
{
    FakeDrawPort port;
    port.SetFont({10, true, false}); // 6 pixels a character, 13 a line
    Participant part;
    part.SetName("Ann", "", "Lee");
    // The second address line is empty and is left out, so "Town" becomes the last line and the
    // postal code is appended to it.
    part.GetAddress().SetAddr("1 High St", "", "Town", "AB1");
    // Empty lines are left out; the postal code follows the last line.
    CRect rc_box(10, 20, 210, 120);
    EXPECT_EQ(ParticipantViewCore::GetLabelText(port, part, rc_box), "Ann Lee\n1 High St\nTown AB1\n");
    // Three lines, the widest of 9 characters: 54 by 39 in the middle.
    EXPECT_EQ(rc_box, CRect(83, 50, 137, 90));
    CRect rc_small(0, 0, 30, 20);
    // The text does not fit in a box this small, and the box is returned as it was.
    ParticipantViewCore::GetLabelText(port, part, rc_small);
    EXPECT_EQ(rc_small, CRect(0, 0, 30, 20));
}

TEST_F(ParticipantViewCoreTest, ThreeClicksOnTheNameEndLastNameFirstAscending)
{
    // Sorting on column 4 first shows that the cycle starts at the first click on the name,
    // whatever column was sorted before.
    Rows.Core.Sort(4);
    for (int i = 0; i < 3; ++i)
        Rows.Core.Sort(0);
    EXPECT_FALSE(Rows.Core.IsNameFirstLast());
    EXPECT_EQ(Rows.Names(), (std::vector<std::string>{"Fox, Cal", "Lee, Ann", "Ray, Bob"}));
    // The fourth: last name first, descending; the fifth starts again.
    Rows.Core.Sort(0);
    EXPECT_EQ(Rows.Names(), (std::vector<std::string>{"Ray, Bob", "Lee, Ann", "Fox, Cal"}));
    Rows.Core.Sort(0);
    EXPECT_TRUE(Rows.Core.IsNameFirstLast());
    EXPECT_EQ(Rows.Names(), (std::vector<std::string>{"Ann Lee", "Bob Ray", "Cal Fox"}));
    // Another column keeps the name order.
    Rows.Core.Sort(4);
    EXPECT_TRUE(Rows.Core.IsNameFirstLast());
}

TEST_F(ParticipantViewCoreTest, ADuplicateNameKeepsTheSheetOpenWithItsEdits)
{
    ScriptedSheet sheet;
    const LONG l_bob = Event.ParticipantKey("Bob Ray");
    // The user gives Bob Ann's name and a note, presses OK, is told, then
    // renames him and presses OK again: the note typed first is kept.
    sheet.qSteps.push_back({IDOK, [](Participant& p) {
                                p.SetName("Ann", "", "Lee");
                                p.SetNotes("typed first");
                            }});
    sheet.qSteps.push_back({IDOK, [&](Participant& p) {
                                EXPECT_EQ(p.GetNotes(), "typed first");
                                EXPECT_EQ(Part("Bob Ray").GetNotes(), "");
                                p.SetName("Rob", "", "Ray");
                            }});
    // The rows are sorted by first name, so row 1 is Bob.
    Rows.Select({1});
    Rows.ChangeSelected();
    EXPECT_EQ(sheet.nRefused, 1);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].sText, "Cannot change participant.  Participant 'Ann Lee' already exists.");
    // The participant is found by key, because its name is different once the change is accepted.
    const Participant& rob = Event.Doc().GetParticipants().GetAt(Event.Doc().GetParticipants().FindByKey(l_bob));
    EXPECT_EQ(rob.GetFullName(), "Rob Ray");
    EXPECT_EQ(rob.GetNotes(), "typed first");
    EXPECT_EQ(Rows.Names()[1], "Rob Ray");
    // Bob's place in the document is kept after he is renamed.
    EXPECT_EQ(Event.Doc().GetParticipants().FindByName("Rob Ray"), 1);

    // Cancelled while the name is taken: nothing stored.
    Boxes.Clear();
    // Row 1 is still selected, now as Rob. The change to Cal's name is refused with one message,
    // and the cancel that follows stores nothing.
    sheet.qSteps.push_back({IDOK, [](Participant& p) { p.SetName("Cal", "", "Fox"); }});
    sheet.qSteps.push_back({IDCANCEL, {}});
    Rows.ChangeSelected();
    EXPECT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Event.Doc().GetParticipants().GetAt(1).GetFullName(), "Rob Ray");
}

TEST_F(ParticipantViewCoreTest, TheChangeWalkFollowsApplyNextAndPrevious)
{
    ScriptedSheet sheet;
    // Apply reopens the same participant, Next moves on, Previous back, and
    // Next on the last ends the walk.
    sheet.qSteps.push_back({IDC_SHEET_APPLY_NOW, [](Participant& p) { p.SetFax("1"); }});
    sheet.qSteps.push_back({IDC_SHEET_NEXT, [](Participant& p) { p.SetFax("2"); }});
    sheet.qSteps.push_back({IDC_SHEET_PREVIOUS, {}});
    sheet.qSteps.push_back({IDC_SHEET_NEXT, {}});
    sheet.qSteps.push_back({IDC_SHEET_NEXT, [](Participant& p) { p.SetFax("3"); }});
    // Rows 0 and 2 are Ann and Cal. Apply stores fax 1 and reopens Ann. Next stores fax 2 and
    // opens Cal. Previous goes back to Ann, Next goes to Cal again, and Next on the last stores
    // fax 3 and ends the walk.
    Rows.Select({0, 2});
    Rows.ChangeSelected();
    EXPECT_EQ(sheet.vOpened, (std::vector<std::string>{"Ann Lee", "Ann Lee", "Cal Fox", "Ann Lee", "Cal Fox"}));
    // Ann ends with fax 2, because the edit made before Next was stored after the one made before
    // Apply.
    EXPECT_EQ(Part("Ann Lee").GetFax(), "2");
    EXPECT_EQ(Part("Cal Fox").GetFax(), "3");
    EXPECT_EQ(ParticipantViewCore::LastChangePage(), 1);
}

TEST_F(ParticipantViewCoreTest, AddsAndDeletes)
{
    ScriptedSheet sheet;
    // The duplicate name is refused with one message. The queue is then empty, so the sheet
    // cancels and nothing is added.
    sheet.qSteps.push_back({IDOK, [](Participant& p) { p.SetName("Bob", "", "Ray"); }});
    Rows.OnAdd();
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].sText, "Cannot add participant.  Participant 'Bob Ray' already exists.");
    sheet.qSteps.push_back({IDOK, [](Participant& p) { p.SetName("Dee", "", "Sun"); }});
    Rows.OnAdd();
    EXPECT_EQ(Rows.Names().size(), 4u);
    EXPECT_EQ(Event.Doc().GetParticipants().GetNumParticipants(), 4);

    std::string s_error;
    // AddRecordByName reports a duplicate through s_error with its own short text, not through a
    // message box.
    ZelFullName name(20, 30, 20);
    name.SetName("Ann Lee");
    EXPECT_FALSE(Rows.Core.AddRecordByName(name, s_error, TRUE));
    EXPECT_EQ(s_error, "Participant already exists.");

    // Rows 0 and 2 are Ann and Cal, out of the four rows Ann, Bob, Cal and Dee.
    Rows.Select({0, 2});
    Rows.DeleteSelected();
    EXPECT_EQ(Rows.Names(), (std::vector<std::string>{"Bob Ray", "Dee Sun"}));
}

TEST_F(ParticipantViewCoreTest, PrintingOffersOnlyColumnsWithTextAndKeepsTheChoice)
{
    ScriptedSelectColumns chooser;
    std::vector<std::string> v_available, v_selected;
    // The chooser copies both column lists as the sheet offered them and answers OK with landscape
    // chosen.
    chooser.fAnswer = [&](SelectColumnsData& data) {
        v_available.assign(&data.Available[0], &data.Available[0] + data.Available.GetSize());
        v_selected.assign(&data.Selected[0], &data.Selected[0] + data.Selected.GetSize());
        data.bLandscape = 1;
        return IDOK;
    };
    Part("Bob Ray").SetPhone("555");
    // The modified flag is cleared first, so IsModified afterwards shows that the column choice
    // was stored in the document.
    Event.Doc().SetModifiedFlag(false);
    ASSERT_TRUE(Rows.Core.SelectPrintColumns());
    // Nobody has a fax, an address or a role.
    EXPECT_EQ(v_selected, (std::vector<std::string>{"Name", "Phone", "Email"}));
    // Only Bob's phone has been set, so phone 1 is the only unselected column that has text. Fax,
    // address and role have none and are not offered.
    EXPECT_EQ(v_available, (std::vector<std::string>{"Phone 1"}));
    const PrintIdSet& set = Event.Doc().GetPrintOptions().GetParticipantListSet();
    EXPECT_EQ(set.GetIds().GetSize(), 3);
    EXPECT_TRUE(set.IsLandscape());
    EXPECT_TRUE(Event.Doc().IsModified());
    EXPECT_FALSE(Rows.Core.bPortrait);
    // The chooser's print group speaks of participants.
    const SelectColumnsData& shown = chooser.vShown.back();
    EXPECT_EQ(shown.sItems, "participants");
    SelectColumnsData data = shown;
    ZelListModel available, selected;
    // A model built from a copy of the data shown checks how the chooser words its print-group
    // label.
    SelectColumnsModel model(data, available, selected);
    EXPECT_EQ(model.PrintGroupText("&Print selection"), "&Print participants");

    // Cancel prints nothing and keeps the choice.
    chooser.fAnswer = [](SelectColumnsData&) { return IDCANCEL; };
    // Cancel returns FALSE and leaves the stored set of three columns untouched.
    EXPECT_FALSE(Rows.Core.SelectPrintColumns());
    EXPECT_EQ(Event.Doc().GetPrintOptions().GetParticipantListSet().GetIds().GetSize(), 3);
}

TEST_F(ParticipantViewCoreTest, MailGoesToTheSelectionsAddressesOnceEach)
{
    // Bob is left without an address, so selecting him alone gives nothing to send to.
    Part("Bob Ray").SetEmail("");
    Event.Participant("Dee Sun", [](Participant& p) { p.SetEmail("dee@example.org"); });
    Rows.Refill();
    Rows.Select({1});
    EXPECT_FALSE(Rows.Core.CanSendMail());
    // Rows 0, 2 and 3 are Ann, Cal and Dee. Cal shares Ann's address, so two addresses are
    // collected.
    Rows.Select({0, 2, 3});
    // A rostering run owns the event: nothing is read, nothing enabled.
    {
        MailStandIn stand_in;
        // While the document is busy every check returns false. Clearing the flag enables them
        // again.
        Event.Doc().SetBusy(TRUE);
        EXPECT_FALSE(Rows.Core.CanSendMail());
        EXPECT_FALSE(Rows.Core.CanApplyPreferences());
        EXPECT_FALSE(Rows.Core.CanUnroster());
        Event.Doc().SetBusy(FALSE);
        EXPECT_TRUE(Rows.Core.CanApplyPreferences());
    }
    std::vector<std::string> v_addresses, v_names;
    EXPECT_EQ(Rows.Core.CollectEmails(v_addresses, v_names), 2);
    EXPECT_EQ(v_addresses, (std::vector<std::string>{"ann@example.org", "dee@example.org"}));
    EXPECT_EQ(v_names, (std::vector<std::string>{"Ann Lee", "Dee Sun"}));

    MailStandIn stand_in;
    EXPECT_TRUE(Rows.Core.CanSendMail());
    Rows.Core.SendMail();
    EXPECT_EQ(stand_in.TakeArgs(), "--utf8\nmailto:ann@example.org,dee@example.org\n");
}

TEST_F(ParticipantViewCoreTest, PreferencesAndUnrostering)
{
    // The preferences are copied, changed and set back. ApplyPreferences then copies the day limit
    // to the selected Bob only.
    Preferences prefs = Event.Doc().GetPreferences();
    SchedLim limit;
    limit.uType = SchedLim::e_exact;
    limit.uValue = 2;
    prefs.GetPartDayLimits() = limit;
    Event.Doc().SetPreferences(prefs, FALSE);
    Rows.Select({1});
    Rows.Core.ApplyPreferences(ParticipantViewCore::e_pref_limits);
    EXPECT_EQ(Part("Bob Ray").GetDayLimits().uValue, 2u);
    EXPECT_NE(Part("Ann Lee").GetDayLimits().uValue, 2u);

    // Un-rostering needs groups, venues, days, timeslots and a timetable.
    EXPECT_FALSE(Rows.Core.CanUnroster());
    // The builder adds everything un-rostering needs, with a timetable last, and at that point
    // CanUnroster turns true.
    Event.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir").Member("Choir", "Ann Lee").Timetable();
    EXPECT_TRUE(Rows.Core.CanUnroster());
    // Without a selection the question is about everyone.
    Rows.UnselectAll();
    Boxes.Answer(IDNO);
    // Answering No makes Unroster return 0. The question it asks names all participants when there
    // is no selection, and the count of participants when there is one.
    EXPECT_EQ(Rows.Core.Unroster(), 0);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_NE(Boxes.Boxes()[0].sText.find("all participants"), std::string::npos) << Boxes.Boxes()[0].sText;
    Boxes.Clear();
    Rows.Select({0, 1});
    Boxes.Answer(IDNO);
    Rows.Core.Unroster();
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_NE(Boxes.Boxes()[0].sText.find("2 participant(s)"), std::string::npos) << Boxes.Boxes()[0].sText;
}

// One import value of a string field.
ZelImport::ColValue Value(DWORD u_field, const std::string& s_text, const std::string& s_column = "",
                          DWORD u_option = ZelImportFieldDef::COLTYPE_SINGLE)
{
    // The type joins the string flag with the option, the field number goes in uData, and the
    // column name goes in sName, which the second note uses as its prefix on import.
    ZelImport::ColValue value;
    value.uType = ZelImportFieldDef::COLTYPE_STRING | u_option;
    value.uData = u_field;
    value.sName = s_column;
    ZelImport::SingleValue single;
    single.sText = s_text;
    single.uType = u_option;
    value.Values.Add(single);
    return value;
}

TEST_F(ParticipantViewCoreTest, ImportRecords)
{
    ZelImportFieldDef defs;
    Rows.Core.FillImportFields(defs);
    ILVImportErrors errors("Import");
    const auto import = [&](std::initializer_list<ZelImport::ColValue> a_values, int i_record) {
        ZelArray<ZelImport::ColValue> a;
        for (const auto& v : a_values)
            a.Add(v);
        return Rows.Core.ImportRecord(i_record, i_record * 2, a, &errors);
    };
    const std::string s_long(50, 'x');
    // The 50-character address line is cut to 40 characters and the 10-digit postal code to 9. The
    // second multiline note is appended on a new line, after its column name.
    EXPECT_EQ(import({Value(pfName, "Dee Sun"), Value(pfPhone1, "1"), Value(pfPhone2, "2"), Value(pfFax, "3"),
                      Value(pfEmail, "dee@x.org"), Value(pfAddress1, s_long), Value(pfPostalCode, "1234567890"),
                      Value(pfUsualRole, "Alto"), Value(pfNotes, "first", "Notes", ZelImportFieldDef::COLTYPE_MULTILINE),
                      Value(pfNotes, "second", "Remarks", ZelImportFieldDef::COLTYPE_MULTILINE)},
                     1),
              1);
    // A bad roster style list is reported and the participant still comes
    // in; a refused participant is reported and the import goes on.
    EXPECT_EQ(import({Value(pfName, "Eve Moon"), Value(pfRostering, "Ordered:#1: Nosuchstyle")}, 2), 1);
    EXPECT_EQ(import({Value(pfName, "Ann Lee")}, 3), 0);
    EXPECT_EQ(import({Value(pfPhone1, "no name")}, 4), 0);
    // An empty record at index −1 returns 1, yet it adds no participant and no error row. nAdded
    // counts only Dee and Eve.
    EXPECT_EQ(import({}, -1), 1);

    EXPECT_EQ(errors.nAdded, 2);
    ASSERT_EQ(errors.GetRowCount(), 3);
    EXPECT_EQ(errors.GetRows()[0][0], "Row 2, near line 4");
    EXPECT_EQ(errors.GetRows()[1][0], "Row 3, near line 6");
    EXPECT_EQ(errors.GetRows()[1][1], "Cannot add participant.  Participant 'Ann Lee' already exists.");
    EXPECT_EQ(errors.GetRows()[2][0], "Row 4, near line 8");

    const Participant& dee = Part("Dee Sun");
    EXPECT_EQ(dee.GetPhone(), "1");
    EXPECT_EQ(dee.GetPhone2(), "2");
    EXPECT_EQ(dee.GetFax(), "3");
    EXPECT_EQ(dee.GetEmail(), "dee@x.org");
    EXPECT_EQ(dee.GetAddress().GetLine1(), std::string(40, 'x'));
    EXPECT_EQ(dee.GetAddress().GetPCode(), "123456789");
    EXPECT_EQ(dee.GetUsualRoleName(&Event.Doc()), "Alto");
    EXPECT_EQ(dee.GetNotes(), "first\nRemarks: second");
    // The three starting participants plus Dee and Eve make five.
    EXPECT_EQ(Rows.Names().size(), 5u);
}

TEST(ParticipantViewSizeTest, TwentyThousandRowsFillAndSort)
{
    EventBuilder event;
    // 7919 shares no factor with 20000, so i × 7919 % 20000 visits every number below 20000
    // exactly once. The names are therefore distinct and arrive out of order.
    for (int i = 0; i < 20000; ++i)
        event.Participant("P" + std::to_string(i * 7919 % 20000) + " Person" + std::to_string(i % 97),
                          [i](Participant& p) { p.SetEmail("p" + std::to_string(i) + "@example.org"); });
    ScriptedViews views;
    ParticipantRows rows(event.Doc());
    rows.InitialUpdate();
    ASSERT_EQ(rows.GetList().GetItemCount(), 20000);
    // Four clicks on the name reach the last-name-first descending sort. The click on column 4
    // that follows keeps that name order.
    for (int i = 0; i < 4; ++i)
        rows.Core.Sort(0);
    rows.Core.Sort(4);
    EXPECT_FALSE(rows.Core.IsNameFirstLast());
}

} // namespace
