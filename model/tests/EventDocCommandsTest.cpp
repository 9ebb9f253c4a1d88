/*
 * Tests how EventDoc decides which commands are enabled, what its sheet-driven commands (define
 * event, preferences, scheduling rules) store and report, and how a few edits reshape the event.
 * Each test builds a fresh event with EventBuilder, usually filled by Festival, then declares
 * scripted sheet, view, message-box or mail objects in its body. The assertions read those
 * objects: the answers they give, and the updates, boxes and mail they record. Tables of cases run
 * in loops under SCOPED_TRACE, so a failure names its row. The file-local IdleRosterDialog
 * installs itself as the rostering port for its own lifetime and puts the earlier port back when
 * it goes.
 */
#include "framework/Exceptions.h"
#include "framework/MessageBox.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/ShellPorts.h"
#include "model/tests/RuleEvent.h"
#include "testsupport/EventBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ruleevent::Festival;
using testevent::EventBuilder;

namespace {

// Enabled state of the commands that depend on the event, in this order.
const UINT kEventCommands[] = {32781, 32855, 32864, 32861, 32863};

// A rostering dialog that is there and does nothing.
class IdleRosterDialog : public IRosterDialogPort {
public:
    // Keeps whatever port SetRosterDialogPort returns while installing this one, so declared
    // objects nest and each puts back the port that was there before it.
    IdleRosterDialog() : pPrevious(SetRosterDialogPort(this)) {}
    // Restoring the earlier port on destruction ends the dialog's effect at the close of the
    // test's scope, so tests that declare none see no dialog.
    ~IdleRosterDialog() override { SetRosterDialogPort(pPrevious); }
    // A copy would hold the same earlier port and restore it a second time when destroyed, so
    // copying is removed.
    IdleRosterDialog(const IdleRosterDialog&) = delete;
    IdleRosterDialog& operator=(const IdleRosterDialog&) = delete;
    // Does nothing with the document; the tests only need a dialog to be present.
    void Run(EventDoc&) override {}

private:
    // The port in place before construction, put back by the destructor.
    IRosterDialogPort* pPrevious;
};

// The table shows which event parts each column needs: the first follows venues with groups, the
// second needs timeslots and a group, the third is on exactly when a timetable is handed out, and
// the last two only for a full Festival.
TEST(EventDocCommands, EnableRulesFollowTheEvent)
{
    // Declared before the loop, so commands that need a rostering dialog are judged on the event
    // alone.
    IdleRosterDialog dialog;
    struct Case {
        const char* pWhat;
        std::function<void(EventBuilder&)> fMake;
        bool bTimetable; // the accessor hands out the timetable
        // One entry per kEventCommands entry, in the same order.
        std::vector<bool> vEnabled;
    };
    // Example: "no group" has days, slots, a venue, a participant and a timetable, so only the
    // third column is on. Without a group, the first two columns stay off.
    const Case a_cases[] = {
        {"an empty event", [](EventBuilder&) {}, false, {false, false, false, false, false}},
        {"a timetable object without venues",
         [](EventBuilder& e) { e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Group("Choir").Timetable(); }, false,
         {false, false, false, false, false}},
        {"venues and groups, no days",
         [](EventBuilder& e) { e.Venue("Hall").Group("Choir"); }, false, {true, false, false, false, false}},
        {"days without timeslots",
         [](EventBuilder& e) { e.Days({"Mon"}).Venue("Hall").Group("Choir").Participant("Ann Lee").Timetable(); },
         false, {true, false, false, false, false}},
        {"no participant",
         [](EventBuilder& e) { e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir").Timetable(); },
         true, {true, true, true, false, false}},
        {"everything but the timetable",
         [](EventBuilder& e) {
             // No Timetable() call, so the accessor hands out null even though the event has
             // everything a timetable needs.
             e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir").Participant("Ann Lee");
         },
         false, {true, true, false, false, false}},
        {"no group",
         [](EventBuilder& e) {
             // Everything but a group, to show the timetable-bound command does not need one.
             e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Participant("Ann Lee").Timetable();
         },
         true, {false, false, true, false, false}},
        {"everything", [](EventBuilder& e) { Festival(e); }, true, {true, true, true, true, true}},
        {"every timeslot removed by an edit",
         [](EventBuilder& e) {
             // Festival gives a full event. The next two lines empty the slots and tell the
             // document, as an edit through the views would.
             Festival(e);
             // Per the case name, this removes every timeslot.
             e.Slots(-1, {});
             // The document hears of the change only through DocChanged with this hint. After it,
             // the accessor no longer hands out the timetable (bTimetable false), while the first
             // command stays on.
             e.Doc().DocChanged(UpdateViewHint::e_event_definition);
         },
         false, {true, false, false, false, false}},
    };
    // A fresh EventBuilder per row, so no row sees another row's event or flags.
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        EventBuilder event;
        c.fMake(event);
        const EventDoc& doc = event.Doc();
        // Checked apart from the enabled states, so a wrong timetable state shows as its own
        // failure.
        EXPECT_EQ(doc.GetTimetable() != nullptr, c.bTimetable);
        std::vector<bool> v_enabled;
        for (UINT u_id : kEventCommands)
            v_enabled.push_back(doc.IsCommandEnabled(u_id) != FALSE);
        EXPECT_EQ(v_enabled, c.vEnabled);
        // These four commands are expected on in every row, empty event included.
        for (UINT u_id : {32773u, 32774u, 32796u, 57602u})
            EXPECT_TRUE(doc.IsCommandEnabled(u_id)) << u_id;
    }
}

// Without a rostering port both rostering commands are off. Installing one turns the menu command
// on.
TEST(EventDocCommands, RosteringWaitsForItsDialog)
{
    EventBuilder event;
    Festival(event);
    // No IdleRosterDialog exists yet in this scope, so no port is installed.
    EXPECT_FALSE(event.Doc().IsCommandEnabled(EventDoc::ID_ROSTER_PARTICIPANTS));
    EXPECT_FALSE(event.Doc().IsCommandEnabled(EventDoc::ID_ROSTER_PARTICIPANTS_TOOL));
    // Only the menu command is checked after installation.
    IdleRosterDialog dialog;
    EXPECT_TRUE(event.Doc().IsCommandEnabled(EventDoc::ID_ROSTER_PARTICIPANTS));
}

// Mail commands are off until a mail service object exists. 32800 is off because the document does
// not own it, which IsDocumentCommand confirms.
TEST(EventDocCommands, MailCommandsFollowTheMailService)
{
    EventBuilder event;
    Festival(event);
    EventDoc& doc = event.Doc();
    // The streamed text is printed only on failure.
    EXPECT_FALSE(doc.IsCommandEnabled(32843)) << "no mail until the desktop's is installed";
    EXPECT_FALSE(doc.IsCommandEnabled(57612));
    EXPECT_FALSE(doc.IsCommandEnabled(32800)) << "not the document's command";
    EXPECT_TRUE(EventDoc::IsDocumentCommand(57612));
    EXPECT_FALSE(EventDoc::IsDocumentCommand(32800));

    // From here to the end of the test, the two mail commands are expected on.
    ScriptedMail mail;
    EXPECT_TRUE(doc.IsCommandEnabled(32843));
    EXPECT_TRUE(doc.IsCommandEnabled(57612));
    // Each handler sends exactly one message. Support mail goes to one named recipient, and plain
    // send mail carries no addresses. Both are tied to this document.
    doc.OnEmailSupport();
    doc.OnSendMail();
    // ASSERT, so the indexing below never runs past the end.
    ASSERT_EQ(mail.SentMail().size(), 2u);
    EXPECT_EQ(mail.SentMail()[0].pDoc, &doc);
    EXPECT_EQ(mail.SentMail()[0].vAddresses, std::vector<std::string>{"support@rotavex.example"});
    EXPECT_EQ(mail.SentMail()[0].vNames, std::vector<std::string>{"Support"});
    EXPECT_TRUE(mail.SentMail()[1].vAddresses.empty());
}

// Cancel throws away whatever the sheet did. Finish with a real edit stores the name, runs one
// event-definition update, sets the modified flag and rebuilds the timetable.
TEST(EventDocCommands, DefineEventRunsTheChangeRoutineOnlyWhenFinished)
{
    EventBuilder event;
    Festival(event);
    EventDoc& doc = event.Doc();
    ScriptedSheets sheets;
    ScriptedViews views;

    // This answer renames inside the sheet, but the name stays empty afterwards, proving the edit
    // was made on a copy.
    sheets.DefineEventAnswer(IDCANCEL, [](std::string& s_name, EventDefinition&) { s_name = "Dropped"; });
    doc.OnDefineEvent();
    EXPECT_EQ(doc.GetEventName(), "");
    EXPECT_TRUE(views.Updates.empty());
    EXPECT_FALSE(doc.IsModified());

    // Clears day 1's slots, so the rebuilt timetable has no cell for venue 0 on that day.
    sheets.DefineEventAnswer(ID_WIZFINISH, [](std::string& s_name, EventDefinition& def) {
        s_name = "Spring";
        def.GetDayDef().GetDaySlots(1).SetSlots(ZelRelTimeslotArray(), TRUE);
    });
    doc.OnDefineEvent();
    EXPECT_EQ(doc.GetEventName(), "Spring");
    ASSERT_EQ(views.Updates.size(), 1u);
    EXPECT_EQ(views.Updates[0].lCode, UpdateViewHint::e_event_definition);
    EXPECT_TRUE(doc.IsModified());
    // Zero cells here shows the timetable followed the new day definition rather than keeping the
    // old cells.
    EXPECT_EQ(doc.GetTimetable()->GetDay(1).GetVenueSlots(0).GetSize(), 0) << "the timetable was rebuilt";
}

// Every placement of the group, locked or not.
int PlacedCount(const EventDoc& doc, LONG l_group)
{
    // Counts cells, locked or not, that hold l_group across every day and every document venue.
    int n_placed = 0;
    // Dereferences the accessor, so callers must have a timetable. Both callers use a Festival
    // with placements.
    const Timetable& timetable = *doc.GetTimetable();
    for (int d = 0; d < timetable.GetNumDays(); ++d)
        for (int v = 0; v < doc.GetNumVenues(); ++v) {
            const TimeslotArray& slots = timetable.GetDay(d).GetVenueSlots(v);
            for (int i = 0; i < slots.GetSize(); ++i)
                n_placed += slots[i].GetGroup() == l_group ? 1 : 0;
        }
    return n_placed;
}

// Finishing the sheet untouched changes nothing, not even unlocked placements. Renaming alone is a
// real change: it runs the update and clears every placement but the locked one.
TEST(EventDocCommands, DefineEventFinishedWithoutAChangeKeepsTheTimetable)
{
    EventBuilder event;
    Festival(event);
    // The trailing true marks the Band placement. The later assertions show it is the one that
    // survives a real change.
    ruleevent::PlaceAll(event, {{0, "Hall", "09:00", "Choir"}, {1, "Barn", "10:00", "Band", true}});
    EventDoc& doc = event.Doc();
    doc.SetEventName("Spring");
    // Cleared so IsModified afterwards reflects only the sheet.
    doc.SetModifiedFlag(false);
    ScriptedSheets sheets;
    ScriptedViews views;

    // Through every page and Finish, touching nothing.
    sheets.DefineEventAnswer(ID_WIZFINISH);
    doc.OnDefineEvent();
    // The sheet really was shown; the lack of change is not because it was skipped.
    EXPECT_EQ(sheets.nDefineEvent, 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(views.Updates.empty());
    EXPECT_EQ(PlacedCount(doc, event.GroupKey("Choir")), 1)
        << "the unlocked placement stays";
    EXPECT_EQ(PlacedCount(doc, event.GroupKey("Band")), 1);

    // A change of name alone is a change.
    sheets.DefineEventAnswer(ID_WIZFINISH, [](std::string& s_name, EventDefinition&) { s_name = "Summer"; });
    // Same definition with a new name; this alone counts as a change.
    doc.OnDefineEvent();
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(views.Updates.size(), 1u);
    EXPECT_EQ(views.Updates[0].lCode, UpdateViewHint::e_event_definition);
    // The unlocked Choir cell is gone, while the Band cell survives.
    EXPECT_EQ(PlacedCount(doc, event.GroupKey("Choir")), 0) << "a real change keeps only the locks";
    EXPECT_EQ(PlacedCount(doc, event.GroupKey("Band")), 1);
}

// GetTimetableToBuild asks for a name through the define-event sheet only when the event has none.
// A cancelled sheet or an event without timeslots yields no timetable.
TEST(EventDocCommands, BuildStartsWithPendingEditsAndANamedEvent)
{
    struct Case {
        const char* pWhat;
        const char* pName;
        int iSheet; // -1: not asked
        const char* pSheetName;
        bool bTimeslots;
        bool bBuilds;
    };
    const Case a_cases[] = {
        {"named", "Spring", -1, "", true, true},
        {"named in the sheet", "", ID_WIZFINISH, "Spring", true, true},
        {"the sheet cancelled", "", IDCANCEL, "Spring", true, false},
        {"no timetable", "Spring", -1, "", false, false},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        EventBuilder event;
        Festival(event);
        // An empty name here is what makes the build ask the sheet.
        event.Name(c.pName);
        if (!c.bTimeslots)
            event.Slots(-1, {});
        ScriptedSheets sheets;
        ScriptedViews views;
        // For rows with -1, no answer is scripted and the sheet is expected not to be shown
        // (nDefineEvent 0).
        if (c.iSheet >= 0) {
            const std::string s_name = c.pSheetName;
            sheets.DefineEventAnswer(c.iSheet, [s_name](std::string& s, EventDefinition&) { s = s_name; });
        }
        // Refreshes slots once in every row, before deciding, even when it hands out nothing.
        Timetable* p_timetable = event.Doc().GetTimetableToBuild();
        EXPECT_EQ(views.nSlotRefreshes, 1);
        // The sheet is shown only for rows that script an answer, the unnamed ones.
        EXPECT_EQ(sheets.nDefineEvent, c.iSheet >= 0 ? 1 : 0);
        EXPECT_EQ(p_timetable != nullptr, c.bBuilds);
        if (c.bBuilds) {
            EXPECT_EQ(p_timetable, event.Doc().GetTimetable());
        }
    }
}

// Build and Check on an event that cannot have a timetable end with a box
// that says what it lacks, never without a word; an event that can have
// one gets it, even when it came without one.
TEST(EventDocCommands, BuildAndCheckSayWhatTheEventLacks)
{
    // Each lack has its own line. Messages for several lacks are concatenated, days first, then
    // venues.
    const std::string s_days =
        "The event has no days: define its days and their timeslots with Event > Define event.\n";
    const std::string s_slots = "The event's days have no timeslots: define them with Event > Define event.\n";
    const std::string s_venues = "The event has no venues: add one with Event > Add venue.\n";
    struct Case {
        const char* pWhat;
        std::function<void(EventBuilder&)> fMake;
        std::string sLacks; // empty: the timetable is handed out
    };
    // An empty event lacks both days and venues, so its text is s_days followed by s_venues.
    // Groups are never required: "everything" has none.
    const Case a_cases[] = {
        {"an empty event", [](EventBuilder&) {}, s_days + s_venues},
        {"venues and groups, no days", [](EventBuilder& e) { e.Venue("Hall").Group("Choir"); }, s_days},
        {"days without timeslots",
         [](EventBuilder& e) { e.Days({"Mon", "Tue"}).Venue("Hall").Group("Choir").Timetable(); }, s_slots},
        {"timeslots without venues",
         [](EventBuilder& e) { e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Group("Choir").Timetable(); }, s_venues},
        {"everything", [](EventBuilder& e) { e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Timetable(); },
         ""},
        {"everything but the timetable object",
         [](EventBuilder& e) { e.Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir"); }, ""},
    };
    for (const Case& c : a_cases) {
        // Every row runs through both build and check, which share the lacks text and differ only
        // in the box's first line.
        for (const bool b_build : {true, false}) {
            SCOPED_TRACE(std::string(c.pWhat) + (b_build ? ", build" : ", check"));
            EventBuilder event;
            event.Name("Spring");
            c.fMake(event);
            EventDoc& doc = event.Doc();
            ScriptedMessageBox boxes;
            ScriptedViews views;
            Timetable* p_timetable = b_build ? doc.GetTimetableToBuild() : doc.GetTimetableToCheck();
            // After either call, DescribeTimetableNeeds reports the same lacks the box carried.
            EXPECT_EQ(doc.DescribeTimetableNeeds(), c.sLacks);
            if (c.sLacks.empty()) {
                EXPECT_TRUE(boxes.Boxes().empty());
                ASSERT_NE(p_timetable, nullptr);
                EXPECT_EQ(p_timetable, doc.GetTimetable());
                // The last row had no timetable object, yet one is handed out with the event's
                // single day.
                EXPECT_EQ(p_timetable->GetNumDays(), 1);
                continue;
            }
            EXPECT_EQ(p_timetable, nullptr);
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            // The box text is a one-line header for build or check, followed by the lacks text
            // unchanged.
            EXPECT_EQ(boxes.Boxes()[0].sText,
                      std::string(b_build ? "The timetable cannot be built yet.\n"
                                          : "The timetable cannot be checked yet.\n")
                          + c.sLacks);
            EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONINFORMATION);
        }
    }
}

// Result 1 reads as valid; 0 and -1 both read as invalid. The modified flag follows only bChanged,
// whatever the result.
TEST(EventDocCommands, CheckResultIsReported)
{
    struct Case {
        int iResult;
        BOOL bChanged;
        const char* pText;
        bool bModified;
    };
    const Case a_cases[] = {
        {1, FALSE, "The timetable is valid.", false},
        {0, TRUE, "The timetable is invalid.  Build the timetable to correct errors.", true},
        {-1, FALSE, "The timetable is invalid.  Build the timetable to correct errors.", false},
    };
    for (const Case& c : a_cases) {
        // A bare document is enough: reporting does not look at the event.
        EventDoc doc;
        ScriptedMessageBox boxes;
        doc.ReportCheckResult(c.iResult, c.bChanged);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].sText, c.pText);
        EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONINFORMATION);
        EXPECT_EQ(doc.IsModified(), c.bModified);
    }
}

// The update runs only when a rebuild is asked, travel is allowed afterwards, and travel either
// was not allowed before or gains minutes. Example: TRUE/10 to TRUE/5 stores the change and sets
// modified, but runs no update.
TEST(EventDocCommands, PreferencesRebuildOnlyWhenTravelGrows)
{
    struct Case {
        const char* pWhat;
        BOOL bAllowBefore;
        UINT uMinutesBefore;
        BOOL bAllowAfter;
        UINT uMinutesAfter;
        BOOL bRebuild;
        bool bChangeRoutine;
    };
    const Case a_cases[] = {
        {"travel allowed", FALSE, 5, TRUE, 5, TRUE, true},
        {"more minutes", TRUE, 5, TRUE, 10, TRUE, true},
        {"fewer minutes", TRUE, 10, TRUE, 5, TRUE, false},
        {"travel no longer allowed", TRUE, 5, FALSE, 5, TRUE, false},
        {"more minutes while not allowed", FALSE, 5, FALSE, 10, TRUE, false},
        {"no rebuild asked", FALSE, 5, TRUE, 5, FALSE, false},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        EventBuilder event;
        Festival(event);
        EventDoc& doc = event.Doc();
        doc.GetPreferences().SetAllowTravel(c.bAllowBefore);
        doc.GetPreferences().SetTravelMinutes(c.uMinutesBefore);
        ScriptedViews views;
        // Copies the current preferences, so only the two travel fields differ from the stored
        // ones.
        Preferences prefs(doc.GetPreferences());
        prefs.SetAllowTravel(c.bAllowAfter);
        prefs.SetTravelMinutes(c.uMinutesAfter);

        // Stored and flagged modified in every row, even when no rebuild is asked.
        doc.SetPreferences(prefs, c.bRebuild);
        EXPECT_EQ(doc.GetPreferences().GetAllowTravel(), c.bAllowAfter);
        EXPECT_EQ(doc.GetPreferences().GetTravelMinutes(), c.uMinutesAfter);
        EXPECT_TRUE(doc.IsModified());
        // Only the change-routine rows reach the views, and their update carries no hint.
        EXPECT_EQ(views.Updates.size(), c.bChangeRoutine ? 1u : 0u);
        if (c.bChangeRoutine) {
            EXPECT_FALSE(views.Updates[0].bHint);
        }
    }
}

// Festival starts with 5 travel minutes, as the first assertion shows. Cancel keeps them, OK
// stores 60 and rebuilds, and IDABORT throws CResourceException without storing its 90.
TEST(EventDocCommands, PreferencesSheetResults)
{
    EventBuilder event;
    Festival(event);
    EventDoc& doc = event.Doc();
    ScriptedSheets sheets;
    ScriptedViews views;

    // Cancel discards the sheet's edit and leaves the document unmodified.
    sheets.PreferencesAnswer(IDCANCEL, [](Preferences& p) { p.SetTravelMinutes(60); });
    doc.OnPreferences();
    EXPECT_EQ(doc.GetPreferences().GetTravelMinutes(), 5u);
    EXPECT_FALSE(doc.IsModified());

    // 5 to 60 minutes means more travel, so one update runs.
    sheets.PreferencesAnswer(IDOK, [](Preferences& p) { p.SetTravelMinutes(60); });
    doc.OnPreferences();
    EXPECT_EQ(doc.GetPreferences().GetTravelMinutes(), 60u);
    EXPECT_EQ(views.Updates.size(), 1u) << "more travel time rebuilds";

    // The abort answer makes OnPreferences throw. The value 60 from the OK above is kept.
    sheets.PreferencesAnswer(IDABORT, [](Preferences& p) { p.SetTravelMinutes(90); });
    EXPECT_THROW(doc.OnPreferences(), CResourceException);
    EXPECT_EQ(doc.GetPreferences().GetTravelMinutes(), 60u);
}

// The added rule covers Hall 09:00 and a 13:00 time that no slot has. After OK it is stored but
// disabled by revalidation. The user is told once, and one scheduling-rules update runs.
TEST(EventDocCommands, SchedulingRulesSheetTakesRevalidatesAndTells)
{
    EventBuilder event;
    Festival(event);
    EventDoc& doc = event.Doc();
    ScriptedSheets sheets;
    ScriptedViews views;
    ScriptedMessageBox boxes;
    const LONG l_hall = event.VenueKey("Hall");
    // The id of day 0 ("Mon"), which the rule names as its day and in both of its times.
    const LONG l_mon = doc.GetEventDef().GetDayDef().GetDayId(0);

    // The sheet adds a rule over Hall 09:00 and a time that is no slot.
    auto f_add = [&](SchedulingRules& rules) {
        ::DayRule rule;
        rule.SetKind(SchedRule::e_different_groups);
        rule.SetDayId(l_mon);
        rule.GetScope().AddTime(l_mon, EventBuilder::RelSlot("09:00-10:00", l_hall));
        rule.GetScope().AddTime(l_mon, EventBuilder::RelSlot("13:00-14:00", l_hall));
        // Validated inside the sheet here, and again by the document after OK. The single box
        // shows the second pass does not repeat the message.
        rule.UpdateValid(&doc);
        rules.GetDayRules().Add(rule);
    };
    sheets.RulesAnswer(IDCANCEL, f_add);
    // Cancel stores no rule and runs no update.
    doc.OnSchedulingRules();
    EXPECT_EQ(doc.GetSchedulingRules().GetNumDayRules(), 0);
    EXPECT_TRUE(views.Updates.empty());

    sheets.RulesAnswer(IDOK, f_add);
    doc.OnSchedulingRules();
    ASSERT_EQ(doc.GetSchedulingRules().GetNumDayRules(), 1);
    // The 13:00 time matches no slot, which leaves the stored rule disabled.
    EXPECT_EQ(doc.GetSchedulingRules().GetDayRules()[0].IsEnabled(), FALSE);
    // Printed only on failure.
    EXPECT_EQ(boxes.Boxes().size(), 1u) << "told once, though revalidated twice";
    ASSERT_EQ(views.Updates.size(), 1u);
    EXPECT_EQ(views.Updates[0].lCode, UpdateViewHint::e_scheduling_rules);
    EXPECT_TRUE(doc.IsModified());
}

// OK on the sheet after New and Escape: a day rule and a venue rule that
// name no day or venue, beside the event's own rule. Revalidated, they are
// gone: nothing is stored, the change routine does not run, and the
// timetable keeps its unlocked placement. A real change alongside them is
// stored without them.
TEST(EventDocCommands, SchedulingRulesLeftAsTheyWereChangeNothing)
{
    // Blank rules added in the sheet are dropped when revalidated, so the saved bytes, the flag,
    // the views and the boxes are unchanged. A real edit alongside them is stored alone.
    EventBuilder event;
    Festival(event);
    event.DayRule(0, SchedRule::e_different_groups, {"Hall 09:00-10:00", "Barn 09:00-10:00"});
    event.Place(0, "Hall", "10:00", "Choir", false).Place(1, "Barn", "11:00", "Band", true);
    EventDoc& doc = event.Doc();
    doc.SetModifiedFlag(false);
    // The event file bytes before the sheet, so "nothing stored" is checked byte for byte.
    const std::vector<std::uint8_t> v_before = doc.WriteEventFile();
    ScriptedSheets sheets;
    ScriptedViews views;
    ScriptedMessageBox boxes;
    // Default-constructed rules name no day or venue, so revalidation removes them.
    auto f_blank = [](SchedulingRules& rules) {
        rules.GetDayRules().Add(::DayRule());
        rules.GetVenueRules().Add(::VenueRule());
    };

    sheets.RulesAnswer(IDOK, f_blank);
    doc.OnSchedulingRules();
    // Identical bytes: the blank rules left no trace in the saved event.
    EXPECT_EQ(doc.WriteEventFile(), v_before);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(views.Updates.empty());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(event.Slot(0, "Hall", "10:00").GetGroup(), event.GroupKey("Choir"));

    // Disables the event's own day rule (index 0) alongside the blanks; that is the real change.
    sheets.RulesAnswer(IDOK, [&](SchedulingRules& rules) {
        f_blank(rules);
        rules.GetDayRules()[0].SetEnabled(FALSE);
    });
    doc.OnSchedulingRules();
    // One day rule, the event's own, and no venue rule: the blanks were dropped again.
    ASSERT_EQ(doc.GetSchedulingRules().GetNumDayRules(), 1);
    EXPECT_EQ(doc.GetSchedulingRules().GetNumVenueRules(), 0);
    EXPECT_FALSE(doc.GetSchedulingRules().GetDayRules()[0].IsEnabled());
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(views.Updates.size(), 1u);
    EXPECT_EQ(views.Updates[0].lCode, UpdateViewHint::e_scheduling_rules);
    // -1 marks an empty cell. The unlocked Choir placement is cleared, while the locked Band
    // placement remains.
    EXPECT_EQ(event.Slot(0, "Hall", "10:00").GetGroup(), -1) << "a real change keeps only the locks";
    EXPECT_EQ(event.Slot(1, "Barn", "11:00").GetGroup(), event.GroupKey("Band"));
}

// Removing Barn drops it from the venue list, from each day's slot definitions and from each
// timetable day. Placements in the other venues, and their locks, are kept.
TEST(EventDocEdits, RemoveVenueRefs)
{
    EventBuilder event;
    event.Days({"Mon", "Tue"}).Venue("Hall").Venue("Barn").Venue("Loft").Group("Choir").Group("Band");
    for (int d = 0; d < 2; ++d) {
        event.VenueSlots(d, "Hall", {"09:00-10:00"});
        event.VenueSlots(d, "Barn", {"10:00-11:00"});
        event.VenueSlots(d, "Loft", {"11:00-12:00"});
    }
    // The Loft placement is locked (trailing true) and sits in a venue after Barn, so its survival
    // shows that later venues are not disturbed.
    event.Timetable().Place(1, "Hall", "09:00", "Choir").Place(1, "Loft", "11:00", "Band", true);
    EventDoc& doc = event.Doc();
    const LONG l_barn = event.VenueKey("Barn");

    // Removes every reference to the Barn key in one call; nothing else is done to the document.
    doc.RemoveVenueRefs(l_barn);

    EXPECT_EQ(doc.GetNumVenues(), 2);
    EXPECT_EQ(doc.GetVenues().FindByKey(l_barn), -1);
    for (int d = 0; d < 2; ++d) {
        const ZelRelTimeslotArray& a_slots = doc.GetEventDef().GetDayDef().GetDaySlots(d).GetSlots();
        ASSERT_EQ(a_slots.GetSize(), 2);
        for (int i = 0; i < a_slots.GetSize(); ++i)
            EXPECT_NE(a_slots[i].GetSetKey(), l_barn);
        ASSERT_EQ(doc.GetTimetable()->GetDay(d).GetNumVenues(), 2);
    }
    EXPECT_EQ(event.Slot(1, "Hall", "09:00").GetGroup(), event.GroupKey("Choir"));
    EXPECT_EQ(event.Slot(1, "Loft", "11:00").GetGroup(), event.GroupKey("Band"));
    EXPECT_EQ(event.Slot(1, "Loft", "11:00").IsLocked(), TRUE);
}

// CompareSlotTimes returns -1, 0 or 1. Mode 0 compares starts, 1 the start of a with the end of b,
// 2 the end of a with the start of b, 3 ends. Times carry into the following day only across days
// marked consecutive.
TEST(EventDocEdits, CompareSlotTimesAcrossConsecutiveDays)
{
    // Mon is followed by Tue; Thu follows nothing and nothing follows it.
    EventBuilder event;
    // Marks day 0 as followed by day 1; days 1 and 2 stay unlinked.
    event.Days({"Mon", "Tue", "Thu"}).Consecutive(0);
    const EventDoc& doc = event.Doc();
    // Builds a slot on i_day starting at p_start and lasting i_minutes.
    auto slot = [](int i_day, const char* p_start, int i_minutes) {
        return Timeslot(EventBuilder::At(p_start), CHighTimeSpan(0, 0, i_minutes), i_day, 0);
    };
    struct Case {
        const char* pWhat;
        Timeslot a;
        Timeslot b;
        int iMode;
        int iOrder;
    };
    // Example: day 0 at 23:00 for 120 minutes ends at 01:00 on day 1. That is later than day 1's
    // 00:30 start, so mode 2 gives 1. Between unlinked days, the day index alone decides.
    const Case a_cases[] = {
        {"same day, starts", slot(0, "09:00", 60), slot(0, "10:00", 60), 0, -1},
        {"same day, end against start", slot(0, "09:00", 60), slot(0, "10:00", 60), 2, 0},
        {"same day, start against end", slot(0, "10:00", 60), slot(0, "09:00", 30), 1, 1},
        {"same day, ends", slot(0, "09:00", 120), slot(0, "10:00", 60), 3, 0},
        {"next day's early slot is later", slot(0, "09:00", 60), slot(1, "08:00", 60), 0, -1},
        {"and the other way round", slot(1, "08:00", 60), slot(0, "09:00", 60), 0, 1},
        {"a late slot runs past midnight into the next day's", slot(0, "23:00", 120), slot(1, "00:30", 60), 2, 1},
        {"ending at midnight meets the next day's first", slot(0, "23:00", 60), slot(1, "00:00", 60), 2, 0},
        {"the next day's start against the late end", slot(1, "00:30", 60), slot(0, "23:00", 120), 1, -1},
        {"days apart: the day decides", slot(1, "23:00", 60), slot(2, "01:00", 60), 0, -1},
        {"days apart, the other way round", slot(2, "01:00", 60), slot(1, "23:00", 60), 0, 1},
        {"an earlier day apart, whatever the times", slot(0, "23:00", 60), slot(2, "00:00", 60), 3, -1},
    };
    // Printed only on failure.
    for (const Case& c : a_cases)
        EXPECT_EQ(doc.CompareSlotTimes(c.a, c.b, c.iMode), c.iOrder) << c.pWhat;
}

// RenameStyle returns 1 on success and RenameFacility 0. Failures return -1 with an exclamation
// box, except an unknown key, which gives no box. Names are compared trimmed, and styles and
// facilities do not share names.
TEST(EventDocEdits, RenameStyleAndFacility)
{
    struct Case {
        const char* pWhat;
        bool bFacility;
        const char* pKeyOf;
        const char* pName;
        int iResult;
        const char* pBox; // null: none
        const char* pNameAfter;
    };
    // Example: " Alpha " for Beta trims to Alpha, which a style already has, so the box quotes the
    // trimmed name and Beta keeps its name.
    const Case a_cases[] = {
        {"a new name", false, "Beta", "Gamma", 1, nullptr, "Gamma"},
        {"its own name", false, "Beta", "Beta", -1, "Cannot rename 'Beta' to 'Beta': 'Beta' already exists.", "Beta"},
        {"another's name, compared as a name", false, "Beta", " Alpha ", -1,
         "Cannot rename 'Beta' to 'Alpha': 'Alpha' already exists.", "Beta"},
        {"an empty name", false, "Beta", "  ", -1, "The name '  ' is not a valid style name.", "Beta"},
        {"an empty facility name", true, "Piano", "", -1, "The name '' is not a valid facility name.", "Piano"},
        {"a facility's new name", true, "Piano", "Organ", 0, nullptr, "Organ"},
        {"a style's name for a facility", true, "Piano", "Alpha", 0, nullptr, "Alpha"},
        {"no such key", false, nullptr, "Delta", -1, nullptr, nullptr},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        EventBuilder event;
        event.Style("Alpha").Style("Beta").Facility("Piano");
        EventDoc& doc = event.Doc();
        ScriptedMessageBox boxes;
        ScriptedViews views;
        // A key the builder gave to none of its styles or facilities in this event, used for the
        // unknown-key row.
        const LONG l_key = c.pKeyOf == nullptr ? 999999 : c.bFacility ? event.FacilityKey(c.pKeyOf)
                                                                         : event.StyleKey(c.pKeyOf);
        // A facility takes style names freely, as the "Alpha" row shows, so the two lists are
        // checked apart.
        const int i_result = c.bFacility ? doc.RenameFacility(l_key, c.pName) : doc.RenameStyle(l_key, c.pName);
        EXPECT_EQ(i_result, c.iResult);
        if (c.pBox != nullptr) {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].sText, c.pBox);
            EXPECT_EQ(boxes.Boxes()[0].uStyle, MB_OK | MB_ICONEXCLAMATION);
        } else {
            EXPECT_TRUE(boxes.Boxes().empty());
        }
        if (c.pNameAfter != nullptr) {
            const std::string s_after = c.bFacility
                ? doc.GetFacilities().GetAt(doc.GetFacilities().FindByKey(l_key)).GetName()
                : doc.GetStyles().GetAt(doc.GetStyles().FindByKey(l_key)).GetName();
            EXPECT_EQ(s_after, c.pNameAfter);
        }
        // Any success runs one update and sets modified; a failure does neither.
        EXPECT_EQ(views.Updates.size(), c.iResult >= 0 ? 1u : 0u);
        EXPECT_EQ(doc.IsModified(), c.iResult >= 0);
    }
}

} // namespace
