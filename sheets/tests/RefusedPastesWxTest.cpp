// A character an event file cannot keep, pasted, dropped and typed into the
// boxes of many lines the program has (a group's notes, a participant's
// notes) and into the name box of the same sheet, in turns, in the program
// under a window manager (RefusalSteps.h): with Ctrl+V from another
// program's clipboard, with a middle click from its selection, dropped
// from its window, typed with real keys. Each is refused with one message
// and the program goes on: the text as it was, the caret where the
// refused text would have gone, and the key typed next going in there.
// The sheet's OK then stores what the boxes hold.
//
// The walks: the name box first and then the notes, twice running there
// (a refusal in a one-line box and then a paste into the notes ended the
// program once); the notes first and then the name box; and text brought
// in over a selection, which stays in the text. A new group and a new
// participant, and a group and a participant that carry every stored
// field.
#include "sheets/tests/RefusalSteps.h"

#include "app/InstallSheets.h"
#include "framework/ui/WxIds.h"
#include "shell/frame/CommandIds.h"
#include "sheets/GroupPSheet.h"
#include "sheets/GroupPages.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/ParticipantPSheet.h"
#include "sheets/ParticipantSheetPort.h"
#include "sheets/ParticipantSheetRules.h"
#include "testsupport/ui/RotavexAppEnvironment.h"

#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/bookctrl.h>

using namespace refusal;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// One refusal of a walk: in the notes or the name box, the way the word
// comes, over the box's whole text or at its end, and whether a key is
// typed after it.
struct Step {
    bool bNotes;
    Way eWay;
    bool bOverAll;
    bool bThenKey;
};

// A sheet's name box and notes box, each on its page.
struct NameAndNotes {
    Box Name;
    wxWindow* pNamePage;
    Box Notes;
    wxWindow* pNotesPage;
};

class RefusedPastesWxTest : public RefusalTest {
protected:
    RefusedPastesWxTest() : RefusalTest("rvx-refusedpastes") {}

    // Turns the sheet's pages with Ctrl+Tab or Ctrl+Shift+Tab, real keys,
    // until the page is shown.
    static void TurnTo(EditingPSheet& sheet, wxWindow* p_page)
    {
        wxBookCtrlBase& book = *sheet.GetBookCtrl();
        const int i_to = book.FindPage(p_page);
        ASSERT_NE(i_to, wxNOT_FOUND);
        for (size_t n = 0; n < book.GetPageCount() && book.GetSelection() != i_to; ++n) {
            const int i_from = book.GetSelection();
            PressKey(WXK_TAB, i_to > i_from ? wxMOD_CONTROL : wxMOD_CONTROL | wxMOD_SHIFT);
            ASSERT_TRUE(WaitUntil([&] { return book.GetSelection() != i_from; }, kWaitMs)) << "the page turns";
        }
        ASSERT_EQ(book.GetSelection(), i_to);
    }

    void Walk(EditingPSheet& sheet, const NameAndNotes& boxes, const std::vector<Step>& v_steps)
    {
        int i_step = 0;
        for (const Step& step : v_steps) {
            SCOPED_TRACE("step " + std::to_string(++i_step) + (step.bNotes ? ", the notes" : ", the name"));
            ASSERT_NO_FATAL_FAILURE(TurnTo(sheet, step.bNotes ? boxes.pNotesPage : boxes.pNamePage));
            const Box& box = step.bNotes ? boxes.Notes : boxes.Name;
            ASSERT_NO_FATAL_FAILURE(RefuseWord(box, step.eWay, step.bOverAll ? 0 : -1, -1, step.bThenKey));
        }
    }

    // The group sheet's name and notes.
    static NameAndNotes GroupBoxes(GroupPSheet& sheet)
    {
        return {*Find<wxTextCtrl>(*sheet.GetContactPage(), IDC_GROUP_NAME), sheet.GetContactPage(),
                *Find<wxTextCtrl>(*sheet.GetNotesPage(), IDC_GROUP_NOTES), sheet.GetNotesPage()};
    }
    // The participant sheet's first name and notes.
    static NameAndNotes ParticipantBoxes(ParticipantPSheet& sheet)
    {
        return {*Find<wxTextCtrl>(sheet.GetDetailsPage(), IDC_PART_FIRST_NAME), &sheet.GetDetailsPage(),
                *Find<wxTextCtrl>(sheet.GetNotesPage(), IDC_PART_NOTES), &sheet.GetNotesPage()};
    }

    // Types the text into the box with real keys.
    static void TypeInto(const Box& box, const char* p_text)
    {
        ASSERT_NO_FATAL_FAILURE(FocusBox(box, -1, -1));
        const wxString s_then = box.Value() + p_text;
        wxUIActionSimulator().Text(p_text);
        ASSERT_TRUE(WaitUntil([&] { return box.Value() == s_then; }, kWaitMs)) << Utf8(box.Value());
    }

    LONG ParticipantKey(const char* p_first)
    {
        const ParticipantList& people = Doc().GetParticipants();
        for (int i = 0; i < people.GetCount(); ++i)
            if (people.GetAt(i).GetNameObject().GetFirstName() == p_first)
                return people.GetAt(i).GetKey();
        return -1;
    }
};

// The name box first, then the notes (twice running), then every other
// way into both; over a selection, the notes first.
const std::vector<Step> kNameThenNotes = {
    {false, Way::eCtrlV, false, false},     {true, Way::eCtrlV, false, false},
    {true, Way::eCtrlV, false, true},       {true, Way::eTyped, false, true},
    {true, Way::eMiddleClick, false, true}, {true, Way::eDrop, false, true},
    {false, Way::eMiddleClick, false, true}, {false, Way::eDrop, false, true},
    {false, Way::eTyped, false, true},
};
const std::vector<Step> kNotesThenName = {
    {true, Way::eCtrlV, false, false}, {false, Way::eCtrlV, false, true}, {true, Way::eTyped, true, true},
    {true, Way::eCtrlV, true, true},   {false, Way::eTyped, true, true},  {false, Way::eCtrlV, true, true},
};

TEST_F(RefusedPastesWxTest, AGroupsNotesAndNameRefuseInTurns)
{
    const int n_groups = Doc().GetGroups().GetNumGroups();
    RunSheet<GroupPSheet>([this] { Frame().RunCommand(ID_ADD_GROUP); },
                          [&](GroupPSheet& sheet) {
                              const NameAndNotes boxes = GroupBoxes(sheet);
                              ASSERT_NO_FATAL_FAILURE(TypeInto(boxes.Name, "Abc"));
                              ASSERT_NO_FATAL_FAILURE(Walk(sheet, boxes, kNameThenNotes));
                              EXPECT_EQ(Utf8(boxes.Name.Value()), "Abcqqq");
                              EXPECT_EQ(Utf8(boxes.Notes.Value()), "qqqq");
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                          });
    ASSERT_EQ(Doc().GetGroups().GetNumGroups(), n_groups + 1) << "the new group is added";
    const int i_added = Doc().GetGroups().FindByName("Abcqqq");
    ASSERT_GE(i_added, 0);
    EXPECT_EQ(Doc().GetGroups().GetAt(i_added).GetNotes(), "qqqq");

    // Choir carries every stored field.
    const int i_choir = Doc().GetGroups().FindByName("Choir");
    const std::string s_notes = Doc().GetGroups().GetAt(i_choir).GetNotes();
    SelectOnly(*Groups(), Doc().GetGroups().GetAt(i_choir).GetKey());
    RunSheet<GroupPSheet>([this] { Groups()->ChangeSelected(); },
                          [&](GroupPSheet& sheet) {
                              const NameAndNotes boxes = GroupBoxes(sheet);
                              ASSERT_NO_FATAL_FAILURE(Walk(sheet, boxes, kNotesThenName));
                              EXPECT_EQ(Utf8(boxes.Name.Value()), "qqChoirq");
                              EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                          });
    const int i_renamed = Doc().GetGroups().FindByName("qqChoirq");
    ASSERT_GE(i_renamed, 0) << "Choir is renamed as typed";
    EXPECT_EQ(Doc().GetGroups().GetAt(i_renamed).GetNotes(), "qq" + s_notes) << "the notes kept, the keys typed in";
    EXPECT_EQ(Shown.vTexts.size(), kNameThenNotes.size() + kNotesThenName.size());
}

TEST_F(RefusedPastesWxTest, AParticipantsNotesAndNameRefuseInTurns)
{
    RunSheet<ParticipantChangePSheet>([this] { Frame().RunCommand(ID_ADD_PARTICIPANT); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          const NameAndNotes boxes = ParticipantBoxes(sheet);
                                          ASSERT_NO_FATAL_FAILURE(TypeInto(
                                              *Find<wxTextCtrl>(sheet.GetDetailsPage(), IDC_PART_LAST_NAME), "Dee"));
                                          ASSERT_NO_FATAL_FAILURE(TypeInto(boxes.Name, "Abc"));
                                          ASSERT_NO_FATAL_FAILURE(Walk(sheet, boxes, kNameThenNotes));
                                          EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                                      });
    const LONG l_added = ParticipantKey("Abcqqq");
    ASSERT_GE(l_added, 0) << "the new participant is added";
    EXPECT_EQ(Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByKey(l_added)).GetNotes(), "qqqq");

    // Ann Lee carries every stored field.
    const LONG l_ann = ParticipantKey("Ann");
    ASSERT_GE(l_ann, 0);
    const std::string s_notes = Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByKey(l_ann)).GetNotes();
    SelectOnly(*Participants(), l_ann);
    RunSheet<ParticipantChangePSheet>([this] { Participants()->ChangeSelected(); },
                                      [&](ParticipantChangePSheet& sheet) {
                                          ASSERT_NO_FATAL_FAILURE(Walk(sheet, ParticipantBoxes(sheet), kNotesThenName));
                                          EXPECT_TRUE(ClickToEnd(sheet, wxID_OK));
                                      });
    const Participant& ann = Doc().GetParticipants().GetAt(Doc().GetParticipants().FindByKey(l_ann));
    EXPECT_EQ(ann.GetNameObject().GetFirstName(), "qqAnnq");
    EXPECT_EQ(ann.GetNotes(), "qq" + s_notes) << "the notes kept, the keys typed in";
    EXPECT_EQ(Shown.vTexts.size(), kNameThenNotes.size() + kNotesThenName.size());
}

} // namespace
