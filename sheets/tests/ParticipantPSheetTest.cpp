// The participant sheet on a display over a small event, driven by control
// ids: a participant added with a name, a role and limits; the name rule,
// also at OK from another page;
// venue limits edited together; and the sheet's speed over a large event.
//
// With ROTAVEX_SHOW_SECONDS set, each page stays on screen that long, for
// screenshots.
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "res/RotavexStrings.h"
#include "sheets/ParticipantPSheet.h"
#include "sheets/tests/TabStripCheck.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/SheetTestEnvironment.h"
#include "zelkit/windows/ui/ZelNotifyEvent.h"
#include "zelkit/controls/ui/ZelTreeCtrl.h"

#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/display.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

namespace {

// Drives the participant sheet from inside its own modal loop: each test builds a small event,
// opens the sheet through RunModal, and a queued callback types into controls, picks tree items
// and presses buttons by id before ShowModal returns. ScriptedMessageBox records every message box
// the sheet raises and supplies scripted answers such as IDNO or IDYES, so the tests check the
// texts shown as well as the participant the sheet leaves behind. The environment registered here
// is set up once, before any test. The last test builds its own event and box capture without the
// fixture.
const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new SheetTestEnvironment);

// Queues f_drive with CallAfter so that it runs only once ShowModal has entered its loop;
// ShowModal blocks until a pressed button or the check below ends the dialog, and its return code
// is handed back. f_drive is copied into the queued lambda.
int RunModal(ParticipantPSheet& sheet, const std::function<void(ParticipantPSheet&)>& f_drive)
{
    wxTheApp->CallAfter([&sheet, f_drive] {
        // An ASSERT_ that fails inside f_drive returns only from f_drive, so the check below still
        // runs and the sheet cannot be left waiting on a modal loop.
        f_drive(sheet);
        // A test that failed part way leaves the sheet all the same.
        if (sheet.IsModal())
            sheet.EndModal(wxID_CANCEL);
    });
    return sheet.ShowModal();
}

// The fixture is built anew for each test, so both the event and the recorded boxes start fresh
// every time.
class ParticipantSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Three venues and one participant with no limits; the venue and limit tests select items
        // by these labels and look Bob up by his full name.
        event.Venue("Tent").Venue("Hall").Venue("Barn").Participant("Bob Ray");
        event.Doc().AddParticipantRole("Usher");
    }

    testevent::EventBuilder event;
    // Each message box the sheet shows is appended here in order; Answer() sets the reply the next
    // question receives.
    ScriptedMessageBox boxes;
};

TEST_F(ParticipantSheetTest, AddsAParticipantWithNameRoleAndLimits)
{
    EventDoc& doc = event.Doc();
    ParticipantPSheet sheet(&doc, nullptr);
    // Defaults are applied before the sheet shows, so the working participant starts from the
    // document's preferences.
    sheet.GetParticipant().ApplyDefaults(doc.GetPreferences());
    std::string s_caption;
    const int i_result = RunModal(sheet, [&](ParticipantPSheet& s) {
        wxWindow& details = s.GetDetailsPage();
        EXPECT_EQ(s.GetTitle(), "Define participant");
        Type(details, IDC_PART_FIRST_NAME, "Ann");
        Type(details, IDC_PART_LAST_NAME, "Lee");
        // Read after both names are typed and before the role, to show that the caption follows
        // the name as it is typed.
        s_caption = s.GetTitle().ToStdString();
        Type(details, IDC_PART_ROLE, "Soloist");
        Type(details, IDC_PART_PHONE, "555 0100");
        ShowAWhile("details");

        // Page 1 is the limits page; the notes page is page 4.
        ShowPage(s, 1);
        ASSERT_EQ(s.GetBookCtrl()->GetSelection(), 1);
        wxWindow& limits = s.GetLimitsPage();
        auto* p_tree = Find<ZelTreeCtrl>(limits, IDC_LIMITS_TREE);
        ASSERT_NE(p_tree, nullptr);
        // "Event" starts with no limit: None is checked and the maximum box stays disabled until
        // Range is chosen.
        SelectItems(*p_tree, {"Event"});
        EXPECT_TRUE(Find<wxRadioButton>(limits, IDC_LIMITS_NONE)->GetValue());
        EXPECT_FALSE(Find<wxTextCtrl>(limits, IDC_LIMITS_MAX_VALUE)->IsEnabled());
        Choose(limits, IDC_LIMITS_RANGE);
        EXPECT_TRUE(Find<wxTextCtrl>(limits, IDC_LIMITS_MAX_VALUE)->IsEnabled());
        Type(limits, IDC_LIMITS_MAX_VALUE, "3");
        // The first edit on the page enables Undo.
        EXPECT_TRUE(s.GetUndoButton()->IsEnabled());
        // No exact or minimum boxes on a participant's page.
        EXPECT_EQ(limits.FindWindow(IDC_LIMITS_EXACT_VALUE), nullptr);
        EXPECT_EQ(limits.FindWindow(IDC_LIMITS_MIN_VALUE), nullptr);
        ShowAWhile("limits");

        ShowPage(s, 4);
        Type(s.GetNotesPage(), IDC_PART_NOTES, "Sings tenor");
        ShowAWhile("notes");
        Press(s, wxID_OK);
    });
    EXPECT_EQ(i_result, wxID_OK);
    EXPECT_EQ(s_caption, "Define participant - Ann Lee");
    const Participant& added = sheet.GetParticipant();
    EXPECT_EQ(added.GetFullName(), "Ann Lee");
    EXPECT_EQ(added.GetPhone(), "555 0100");
    EXPECT_EQ(added.GetUsualRoleName(&doc), "Soloist");
    // The 3 typed into the maximum box appears as SchedLim's last argument; the middle arguments
    // stay 0, as in every range limit in these tests.
    EXPECT_EQ(added.GetEventLimits(), SchedLim(SchedLim::e_range, 0, 0, 3));
    EXPECT_EQ(added.GetNotes(), "Sings tenor");
    // The streamed text is evaluated only when the expectation fails, that is, only when a box
    // exists to index.
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;
}

// The sheet opens wide enough to show every tab, within the screen's work
// area.
TEST_F(ParticipantSheetTest, OpensWithEveryTabShown)
{
    ParticipantPSheet sheet(&event.Doc(), nullptr);
    RunModal(sheet, [](ParticipantPSheet& s) {
        // Five passes of Yield let the sheet finish its layout before tab widths are measured.
        for (int i = 0; i < 5; ++i)
            wxTheApp->Yield(true);
        EXPECT_GT(s.GetBookCtrl()->GetPageCount(), 1u);
        // An empty list means that no tab was cut off.
        EXPECT_EQ(TabsNotShownWhole(*s.GetBookCtrl()), std::vector<int>{});
        EXPECT_LE(s.GetSize().x, wxDisplay(0u).GetClientArea().GetWidth());
        ShowAWhile("tabs");
        Press(s, wxID_CANCEL);
    });
}

TEST_F(ParticipantSheetTest, ANameIsNeededToLeaveDetails)
{
    EventDoc& doc = event.Doc();
    ParticipantPSheet sheet(&doc, nullptr);
    // No defaults are applied here, and only the other-names field is filled in.
    const int i_result = RunModal(sheet, [&](ParticipantPSheet& s) {
        Type(s.GetDetailsPage(), IDC_PART_OTHER_NAMES, "Marie");
        // The caption takes the other name even though the rule asks for a first or a last name.
        EXPECT_EQ(s.GetTitle(), "Define participant - Marie");
        ShowPage(s, 1);
        // The move to page 1 is refused, so the selection stays on Details.
        EXPECT_EQ(s.GetBookCtrl()->GetSelection(), 0);
        Press(s, wxID_OK);
        EXPECT_TRUE(s.IsModal());
        // Two boxes: one from the refused page change and one from OK; only the second one's text
        // is checked.
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[1].sText, "You must provide a first name or a last name for the participant.");
        Press(s, wxID_CANCEL);
    });
    EXPECT_EQ(i_result, wxID_CANCEL);
}

// A new participant's sheet opened on its Notes page: OK there without a
// name keeps the sheet open, on the Details page with the keyboard on the
// first name, and keeps the notes typed; named, OK adds the participant
// with its notes.
TEST_F(ParticipantSheetTest, OKFromAnotherPageWithoutANameKeepsTheSheetAndItsEdits)
{
    EventDoc& doc = event.Doc();
    // The third argument opens the sheet on page 4, the notes page.
    ParticipantPSheet sheet(&doc, nullptr, 4);
    sheet.GetParticipant().ApplyDefaults(doc.GetPreferences());
    const int i_result = RunModal(sheet, [&](ParticipantPSheet& s) {
        ASSERT_EQ(s.GetActivePage(), static_cast<wxWindow*>(&s.GetNotesPage()));
        Type(s.GetNotesPage(), IDC_PART_NOTES, "Sings tenor");
        Press(s, wxID_OK);
        EXPECT_TRUE(s.IsModal()) << "OK keeps the sheet without a name";
        // A single box: the switch to Details comes with the refusal at OK and raises nothing of
        // its own.
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].sText, "You must provide a first name or a last name for the participant.");
        EXPECT_EQ(s.GetActivePage(), static_cast<wxWindow*>(&s.GetDetailsPage())) << "the name's page shows";
        EXPECT_EQ(wxWindow::FindFocus(), s.GetDetailsPage().FindWindow(IDC_PART_FIRST_NAME));
        Type(s.GetDetailsPage(), IDC_PART_FIRST_NAME, "Ann");
        Press(s, wxID_OK);
    });
    EXPECT_EQ(i_result, wxID_OK);
    EXPECT_EQ(sheet.GetParticipant().GetFullName(), "Ann");
    EXPECT_EQ(sheet.GetParticipant().GetNotes(), "Sings tenor") << "the notes typed before the refusal";
    // Still one box, so the second OK, with a name now given, raised nothing.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(ParticipantSheetTest, VenueLimitsEditedTogetherAndTheCheckOnLeaving)
{
    EventDoc& doc = event.Doc();
    ParticipantPSheet sheet(&doc, nullptr, 1);
    Participant& working = sheet.GetParticipant();
    // The working participant is a copy of Bob with a maximum of 4 added for Hall only, so Barn
    // and Tent have no limit and the three venues differ.
    working = event.GetParticipant("Bob Ray");
    VenueLimit hall(event.VenueKey("Hall"));
    hall.Limit = SchedLim(SchedLim::e_range, 0, 0, 4);
    working.GetVenueLimits().InsertSorted(hall);
    working.SetUseVenueLimits(TRUE);
    // No is the answer to the question asked when the limits page is left with a day limit that
    // cannot be met.
    boxes.Answer(IDNO);
    RunModal(sheet, [&](ParticipantPSheet& s) {
        wxWindow& limits = s.GetLimitsPage();
        auto* p_tree = Find<ZelTreeCtrl>(limits, IDC_LIMITS_TREE);
        ASSERT_NE(p_tree, nullptr);
        EXPECT_TRUE(Find<wxCheckBox>(limits, IDC_LIMITS_VENUE_CHECK)->GetValue());
        // "Event" cannot be edited while the venues have limits.
        SelectItems(*p_tree, {"Event"});
        EXPECT_FALSE(Find<wxRadioButton>(limits, IDC_LIMITS_NONE)->IsEnabled());
        // Three venues with different limits: no button, empty boxes.
        SelectItems(*p_tree, {"Barn", "Hall", "Tent"});
        EXPECT_FALSE(Find<wxRadioButton>(limits, IDC_LIMITS_NONE)->GetValue());
        EXPECT_FALSE(Find<wxRadioButton>(limits, IDC_LIMITS_RANGE)->GetValue());
        EXPECT_EQ(Find<wxTextCtrl>(limits, IDC_LIMITS_MAX_VALUE)->GetValue(), "");
        ShowAWhile("mixed");
        // Range with a maximum of 2 goes to all three selected venues at once.
        Choose(limits, IDC_LIMITS_RANGE);
        Type(limits, IDC_LIMITS_MAX_VALUE, "2");
        // A day maximum below the venues' sum cannot be met: left with No
        // to the question, the page goes with its edits kept.
        SelectItems(*p_tree, {"Day"});
        Choose(limits, IDC_LIMITS_RANGE);
        // 100000 is above the allowed 99999, so the move to page 2 below is refused; this produces
        // boxes[0].
        Type(limits, IDC_LIMITS_MAX_VALUE, "100000");
        ShowPage(s, 2);
        EXPECT_EQ(s.GetBookCtrl()->GetSelection(), 1);
        // 1 is below the venues' sum of 3 × 2 = 6, which triggers the question; with No, page 0
        // opens and the edits stay.
        Type(limits, IDC_LIMITS_MAX_VALUE, "1");
        ShowPage(s, 0);
        Press(s, wxID_CANCEL);
    });
    // The limits page wrote into the sheet's working participant when it was left, and Cancel does
    // not take those values back out of it.
    const VenueLimitArray& a_limits = working.GetVenueLimits();
    ASSERT_EQ(a_limits.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(a_limits[i].Limit, SchedLim(SchedLim::e_range, 0, 0, 2)) << i;
    EXPECT_EQ(working.GetDayLimits(), SchedLim(SchedLim::e_range, 0, 0, 1));
    ASSERT_FALSE(boxes.Boxes().empty());
    // boxes[0] is the range message from 100000; the question about the day limit comes after it.
    EXPECT_EQ(boxes.Boxes()[0].sText, "Please enter an integer between 0 and 99999.");
}

TEST_F(ParticipantSheetTest, KeyboardSelectionInTheTreeAppliesLikeTheMouse)
{
    EventDoc& doc = event.Doc();
    ParticipantPSheet sheet(&doc, nullptr, 1);
    sheet.GetParticipant() = event.GetParticipant("Bob Ray");
    RunModal(sheet, [&](ParticipantPSheet& s) {
        wxWindow& limits = s.GetLimitsPage();
        auto* p_tree = Find<ZelTreeCtrl>(limits, IDC_LIMITS_TREE);
        ASSERT_NE(p_tree, nullptr);
        SelectItems(*p_tree, {"Event"});
        Choose(limits, IDC_LIMITS_RANGE);
        Type(limits, IDC_LIMITS_MAX_VALUE, "4");
        // Down moves to "Day", which shows its own limits.
        p_tree->SetFocus();
        // One Yield lets the focus settle before the simulated key is sent.
        wxYield();
        wxUIActionSimulator sim;
        sim.Char(WXK_DOWN);
        // About 200 ms of yielding and sleeping gives the simulated key time to come back through
        // the system's event queue before the selection is read.
        for (int i = 0; i < 20; ++i) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const auto v_selected = s.GetLimitsPage().GetPanel().SelectedData();
        // A single selected item, the day item, shows that Down moved the selection rather than
        // extending it.
        ASSERT_EQ(v_selected, std::vector<DWORD>{kDayItemData});
        EXPECT_TRUE(Find<wxRadioButton>(limits, IDC_LIMITS_NONE)->GetValue());
        Choose(limits, IDC_LIMITS_RANGE);
        Type(limits, IDC_LIMITS_MAX_VALUE, "1");
        // Up returns to "Event", whose box shows the 4 stored when that item was left, not the 1
        // typed for Day.
        sim.Char(WXK_UP);
        for (int i = 0; i < 20; ++i) {
            wxYield();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(Find<wxTextCtrl>(limits, IDC_LIMITS_MAX_VALUE)->GetValue(), "4");
        Press(s, wxID_OK);
    });
    // Both values typed on the two items survive to OK.
    EXPECT_EQ(sheet.GetParticipant().GetEventLimits(), SchedLim(SchedLim::e_range, 0, 0, 4));
    EXPECT_EQ(sheet.GetParticipant().GetDayLimits(), SchedLim(SchedLim::e_range, 0, 0, 1));
}

TEST_F(ParticipantSheetTest, YesToTheDiscardQuestionShowsTheLimitsBeforeTheEdit)
{
    // Bob's group needs him five times: a maximum of 1 cannot be kept.
    event.Group("Choir", [](Group& group) { group.SetEventLimits(SchedLim(SchedLim::e_exact, 5, 0, 0)); });
    event.Member("Choir", "Bob Ray");
    EventDoc& doc = event.Doc();
    ParticipantPSheet sheet(&doc, nullptr, 1);
    sheet.GetParticipant() = event.GetParticipant("Bob Ray");
    // Yes discards the page's edits when the page is left.
    boxes.Answer(IDYES);
    RunModal(sheet, [&](ParticipantPSheet& s) {
        wxWindow& limits = s.GetLimitsPage();
        auto* p_tree = Find<ZelTreeCtrl>(limits, IDC_LIMITS_TREE);
        ASSERT_NE(p_tree, nullptr);
        SelectItems(*p_tree, {"Event"});
        Choose(limits, IDC_LIMITS_RANGE);
        Type(limits, IDC_LIMITS_MAX_VALUE, "1");
        // Yes: the tab clicked opens, and the page left holds what the
        // participant had.
        ShowPage(s, 2);
        EXPECT_EQ(s.GetBookCtrl()->GetSelection(), 2);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_NE(boxes.Boxes()[0].sText.find("Do you want to discard your changes?"), std::string::npos);
        // Later events must not move the sheet back to the page that was left.
        for (int i = 0; i < 5; ++i)
            wxYield();
        EXPECT_EQ(s.GetBookCtrl()->GetSelection(), 2);
        // After the discard there is nothing left to undo.
        EXPECT_FALSE(s.GetUndoButton()->IsEnabled());
        ShowPage(s, 1);
        ASSERT_EQ(s.GetBookCtrl()->GetSelection(), 1);
        SelectItems(*p_tree, {"Event"});
        // "Event" again shows None, the limit Bob had before the edit.
        EXPECT_TRUE(Find<wxRadioButton>(limits, IDC_LIMITS_NONE)->GetValue());
        Press(s, wxID_CANCEL);
    });
    // Bob had no event limit, which compares equal to a default-constructed SchedLim.
    EXPECT_EQ(sheet.GetParticipant().GetEventLimits(), SchedLim());
}

// A sheet of defaults, as the preferences hold them for new participants.
class DefaultsSheet : public EditingPSheet, public ParticipantPageHost {
public:
    // Holds a single limits page, fed by the Defaults member instead of a participant from the
    // document.
    explicit DefaultsSheet(EventDoc* p_doc) : EditingPSheet(nullptr, "Preferences")
    {
        pLimits = new ParticipantLimitsPPage(GetBookCtrl(), p_doc, FALSE, IDS_PARTICIPANT_LIMITS_DEFAULTS_DESC);
        AddPage(pLimits);
    }
    // The limits page reads and writes the participant it edits through this override, here
    // Defaults.
    Participant& GetPageParticipant() override { return Defaults; }
    BOOL IsInteractive() const override { return FALSE; }

    Participant Defaults;
    ParticipantLimitsPPage* pLimits;
};

// The limits page in a defaults sheet hides the buttons that apply defaults and uses help text
// that speaks of defaults.
TEST_F(ParticipantSheetTest, DefaultsPageHasNoDefaultButtonsAndSpeaksOfDefaults)
{
    DefaultsSheet sheet(&event.Doc());
    // The queued lambda stands in for RunModal, which takes only a ParticipantPSheet.
    wxTheApp->CallAfter([&] {
        wxWindow& limits = *sheet.pLimits;
        // Reload first, so the controls show Defaults before they are checked.
        sheet.pLimits->ReloadPage();
        EXPECT_FALSE(limits.FindWindow(IDC_LIMITS_DEFAULT_SEL)->IsShown());
        EXPECT_FALSE(limits.FindWindow(IDC_LIMITS_DEFAULT_ALL)->IsShown());
        // rfind with position 0 returns 0 only when the label starts with this text.
        EXPECT_EQ(limits.FindWindow(IDC_LIMITS_HELP)->GetLabel().ToStdString().rfind(
                      "You can set limits to control the default maximum number", 0),
                  0u);
        ShowAWhile("defaults");
        auto* p_tree = Find<ZelTreeCtrl>(limits, IDC_LIMITS_TREE);
        SelectItems(*p_tree, {"Day"});
        Choose(limits, IDC_LIMITS_RANGE);
        Type(limits, IDC_LIMITS_MAX_VALUE, "2");
        Press(sheet, wxID_OK);
        if (sheet.IsModal())
            sheet.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(sheet.ShowModal(), wxID_OK);
    EXPECT_EQ(sheet.Defaults.GetDayLimits(), SchedLim(SchedLim::e_range, 0, 0, 2));
    // Saving a day maximum of 2 as a default raised no message.
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(ParticipantSheetSize, WorksWithFiveHundredVenuesAndTwentyThousandParticipants)
{
    // A plain TEST without the fixture, so the event and the box capture are built here.
    testevent::EventBuilder event;
    EventDoc& doc = event.Doc();
    for (int i = 0; i < 500; ++i)
        event.Venue("Venue " + std::to_string(1000 - i));
    for (int i = 0; i < 20000; ++i) {
        Participant participant;
        participant.SetName("First" + std::to_string(i), "", "Last" + std::to_string(i));
        // Participants go straight into the document's list, skipping the builder.
        doc.GetParticipants().Add(participant);
    }
    ScriptedMessageBox boxes;
    ParticipantPSheet sheet(&doc, nullptr, 1);
    // The sheet edits a copy of the participant in the middle of the list, on the limits page.
    sheet.GetParticipant() = doc.GetParticipants()[10000];
    RunModal(sheet, [&](ParticipantPSheet& s) {
        wxWindow& limits = s.GetLimitsPage();
        // Ticking the venue box turns venue limits on and adds one tree item per venue under the
        // event item.
        Tick(limits, IDC_LIMITS_VENUE_CHECK, true);
        auto* p_tree = Find<ZelTreeCtrl>(limits, IDC_LIMITS_TREE);
        ASSERT_NE(p_tree, nullptr);
        wxTreeItemIdValue cookie;
        // The root's first child is the event item that the venues hang under.
        const wxTreeItemId id_event = p_tree->GetFirstChild(p_tree->GetRootItem(), cookie);
        // false counts direct children only, one for each of the 500 venues.
        EXPECT_EQ(p_tree->GetChildrenCount(id_event, false), 500u);
        // Off and on again: the venue items go and come back.
        Tick(limits, IDC_LIMITS_VENUE_CHECK, false);
        EXPECT_EQ(p_tree->GetChildrenCount(id_event, false), 0u);
        Tick(limits, IDC_LIMITS_VENUE_CHECK, true);
        EXPECT_EQ(p_tree->GetChildrenCount(id_event, false), 500u);
        Press(s, wxID_OK);
    });
    // The last tick left venue limits on, and OK keeps that setting.
    EXPECT_TRUE(sheet.GetParticipant().GetUseVenueLimits());
}

} // namespace
