// Every box of the sheets and dialogs that takes a whole number, typed
// into with real key presses through the X server in the program under a
// window manager: a point or a comma ("12.5", "12,5") is refused with the
// toolkit's bell, as the server hears it, and the box keeps what it had; a
// paste holding one is refused whole, with the bell; digits are taken,
// typed or pasted. A refused character never vanishes without a sign.
#include "sheets/tests/ProgramRun.h"

#include "app/InstallSheets.h"
#include "framework/ui/WxIds.h"
#include "engine/BuildReports.h"
#include "sheets/AllocRules.h"
#include "sheets/DayPages.h"
#include "sheets/DefineEventSheet.h"
#include "sheets/GroupSheetIds.h"
#include "sheets/LimitsRules.h"
#include "sheets/PrefPSheet.h"
#include "sheets/RosterPageRules.h"
#include "sheets/SchedulingRulesPSheet.h"
#include "sheets/TimeslotsPage.h"
#include "shell/dialogs/BuildDialogs.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/XBell.h"
#include "zelkit/controls/ui/ZelLabelStockDlg.h"
#include "zelkit/controls/ui/ZelTimeslotDialogs.h"

#include <cstdint>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

using programrun::kWaitMs;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

constexpr int kValueCol = 4;

void PutOnClipboard(const char* p_text)
{
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(p_text));
    wxTheClipboard->Close();
}

std::string Text(const wxTextCtrl& box) { return box.GetValue().utf8_string(); }

// Types into the box that has the focus, key by key: a digit must show, a
// point or comma must ring the bell once and leave the box as it was.
void TypeKeys(wxTextCtrl& box, xinput::BellWatch& bells, const std::string& s_keys)
{
    for (const char c : s_keys) {
        const std::string s_before = Text(box);
        const int n_bells = bells.Count();
        wxUIActionSimulator sim;
        sim.Char(c);
        if (c >= '0' && c <= '9') {
            ASSERT_TRUE(WaitUntil([&] { return Text(box) == s_before + c; }, kWaitMs))
                << "the digit " << c << " is taken; the box reads " << Text(box);
            EXPECT_EQ(bells.Count(), n_bells) << "no bell for the digit " << c;
        } else {
            ASSERT_TRUE(WaitUntil([&] { return bells.Count() > n_bells; }, kWaitMs))
                << "the bell rings for \"" << c << "\"; the box reads " << Text(box);
            EXPECT_EQ(Text(box), s_before) << "\"" << c << "\" is not taken";
        }
    }
}

// Pastes with Ctrl+V over the box's whole text.
void PasteOver(wxTextCtrl& box, const char* p_text)
{
    ASSERT_NO_FATAL_FAILURE(PutOnClipboard(p_text));
    box.SelectAll();
    wxUIActionSimulator sim;
    sim.Char('v', wxMOD_CONTROL);
}

// The whole rule for one box, which has (or is given) the focus: each
// text typed with one character the box does not take.
void ExpectNumbersOnly(wxTextCtrl& box, xinput::BellWatch& bells, const std::string& s_where,
                       const std::vector<std::string>& v_typed = {"12.5", "12,5"})
{
    SCOPED_TRACE(s_where);
    ASSERT_TRUE(box.IsEnabled()) << "the box can be typed into";
    if (wxWindow::FindFocus() != &box)
        box.SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == &box; }, kWaitMs)) << "the box has the focus";
    const std::string s_start = Text(box);
    for (const std::string& s_typed : v_typed) {
        box.ChangeValue("");
        const int n_bells = bells.Count();
        ASSERT_NO_FATAL_FAILURE(TypeKeys(box, bells, s_typed)) << "typing " << s_typed;
        EXPECT_EQ(bells.Count(), n_bells + 1) << "one bell for " << s_typed;
    }

    // A paste of "12.5" changes nothing and rings; "42" is taken.
    box.ChangeValue("7");
    const int n_bells = bells.Count();
    ASSERT_NO_FATAL_FAILURE(PasteOver(box, "12.5"));
    ASSERT_TRUE(WaitUntil([&] { return bells.Count() > n_bells; }, kWaitMs))
        << "the bell rings for the paste; the box reads " << Text(box);
    EXPECT_EQ(Text(box), "7") << "nothing of the paste is taken";
    ASSERT_NO_FATAL_FAILURE(PasteOver(box, "42"));
    ASSERT_TRUE(WaitUntil([&] { return Text(box) == "42"; }, kWaitMs)) << "digits are pasted; the box reads "
                                                                            << Text(box);
    EXPECT_EQ(bells.Count(), n_bells + 1);
    box.ChangeValue(s_start);
}

class NumberBoxesWxTest : public programrun::ProgramRunTest {
protected:
    NumberBoxesWxTest() : ProgramRunTest("rvx-numberboxes", programrun::Panes::eLists) {}
    void SetUp() override
    {
        ASSERT_TRUE(Bells.IsAvailable()) << "the X server reports bells";
        {
            testevent::EventBuilder event;
            programrun::SchoolDays(event)
                .Style("Folk")
                .Venue("Hall")
                .Venue("Annex")
                .Participant("Ann Lee")
                .Group("Choir")
                .Member("Choir", "Ann Lee")
                .DayRule(0, SchedRule::e_limit_participants, {"Hall 10:00-11:00"},
                         [](DayRule& rule) { rule.GetLimit() = SchedLim(SchedLim::e_range, 0, 0, 5); });
            ASSERT_TRUE(event.Doc().OnSaveDocument((fsFolder / "school.eve").string()));
        }
        ASSERT_NO_FATAL_FAILURE(StartProgram("school.eve"));
        vBefore = Doc().WriteEventFile();
    }

    void ExpectEventUnchanged() { EXPECT_TRUE(Doc().WriteEventFile() == vBefore) << "the event is unchanged"; }

    // The box of the page, after f_prepare (a radio or a tree item that
    // enables it).
    void ExpectBox(wxWindow& page, int i_id, const std::string& s_where)
    {
        auto* p_box = Find<wxTextCtrl>(page, i_id);
        ASSERT_NE(p_box, nullptr) << s_where << ": no box " << i_id;
        ExpectNumbersOnly(*p_box, Bells, s_where);
    }

    xinput::BellWatch Bells;
    ScriptedClock Clock{CHighTime(2026, 12, 12, 9, 0, 0)};
    std::vector<std::uint8_t> vBefore;
};

} // namespace

// The preferences: the general numbers and the defaults of new groups and
// participants, whose pages are the group and participant sheets' own.
TEST_F(NumberBoxesWxTest, PreferencesRefuseWhatIsNoDigit)
{
    RunSheet<PrefPSheet>([this] { Frame().RunCommand(EventDoc::ID_PREFERENCES); }, [this](PrefPSheet& sheet) {
        wxBookCtrlBase& book = *sheet.GetBookCtrl();
        const auto page = [&](int i) -> wxWindow& { return *book.GetPage(static_cast<size_t>(i)); };

        ASSERT_TRUE(ShowPage(sheet, &page(0)));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(0), IDC_PREF_TRAVEL_MINUTES, "General, travel minutes"));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(0), IDC_PREF_FONT_SIZE, "General, font size"));

        ASSERT_TRUE(ShowPage(sheet, &page(1)));
        Choose(page(1), IDC_LIMITS_EXACT);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(1), IDC_LIMITS_EXACT_VALUE, "Group Limits, exactly"));
        Choose(page(1), IDC_LIMITS_RANGE);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(1), IDC_LIMITS_MIN_VALUE, "Group Limits, minimum"));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(1), IDC_LIMITS_MAX_VALUE, "Group Limits, maximum"));

        ASSERT_TRUE(ShowPage(sheet, &page(2)));
        auto* p_tree = Find<ZelTreeCtrl>(page(2), IDC_ALLOC_TREE);
        ASSERT_NE(p_tree, nullptr);
        SelectItems(*p_tree, {"Hall"});
        Choose(page(2), IDC_ALLOC_EXACT);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(2), IDC_ALLOC_EXACT_VALUE, "Group Allocations, exactly"));
        Choose(page(2), IDC_ALLOC_RANGE);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(2), IDC_ALLOC_MIN_VALUE, "Group Allocations, minimum"));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(2), IDC_ALLOC_MAX_VALUE, "Group Allocations, maximum"));

        ASSERT_TRUE(ShowPage(sheet, &page(3)));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(3), IDC_GROUP_MAX_SIZE, "Group Rostering, maximum group size"));

        ASSERT_TRUE(ShowPage(sheet, &page(4)));
        Choose(page(4), IDC_LIMITS_RANGE);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(4), IDC_LIMITS_MAX_VALUE, "Participant Limits, maximum"));

        ASSERT_TRUE(ShowPage(sheet, &page(5)));
        Choose(page(5), IDC_ROSTER_EXACT);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(5), IDC_ROSTER_EXACT_VALUE, "Participant Rostering, exactly"));
        Choose(page(5), IDC_ROSTER_RANGE);
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(5), IDC_ROSTER_MIN_VALUE, "Participant Rostering, minimum"));
        ASSERT_NO_FATAL_FAILURE(ExpectBox(page(5), IDC_ROSTER_MAX_VALUE, "Participant Rostering, maximum"));
        PressInLoop(sheet, wxID_CANCEL);
    }, "the window");
    ExpectEventUnchanged();
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// A day rule's participant limit, typed in its cell.
TEST_F(NumberBoxesWxTest, ARuleCellRefusesWhatIsNoDigit)
{
    RunSheet<SchedulingRulesPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_SCHEDULING_RULES); },
        [this](SchedulingRulesPSheet& sheet) {
            DayRulesPPage& days = sheet.GetDayPage();
            ASSERT_TRUE(ShowPage(sheet, &days));
            EditListCtrl& list = days.GetList();
            ASSERT_EQ(list.GetItemText(0, kValueCol), "5");
            list.SetFocus();
            list.BeginEdit(0, kValueCol);
            auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
            ASSERT_NE(p_edit, nullptr) << "the limit opens an edit box";
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_edit; }, kWaitMs));
            ASSERT_NO_FATAL_FAILURE(ExpectNumbersOnly(*p_edit, Bells, "Day rules, Limit participants"));
            wxUIActionSimulator().Char(WXK_ESCAPE);
            ASSERT_TRUE(WaitUntil([&] { return !list.IsEditing(); }, kWaitMs));
            EXPECT_EQ(list.GetItemText(0, kValueCol), "5");
            PressInLoop(sheet, wxID_CANCEL);
        },
        "the window");
    ExpectEventUnchanged();
}

// Define event's timeslot length, and the build options' travel minutes.
TEST_F(NumberBoxesWxTest, TimeslotLengthAndBuildMinutesRefuseWhatIsNoDigit)
{
    RunSheet<DefineEventPSheet>(
        [this] { Frame().RunCommand(EventDoc::ID_DEFINE_EVENT); },
        [this](DefineEventPSheet& sheet) {
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            Press(sheet, ZelSizingPropSheet::ID_WIZNEXT);
            auto* p_page = dynamic_cast<TimeslotsPPage*>(sheet.GetActivePage());
            ASSERT_NE(p_page, nullptr) << "on the timeslots page";
            // The length is the simple form's.
            Tick(*p_page, IDC_TS_ADVANCED, false);
            ASSERT_NO_FATAL_FAILURE(ExpectBox(*p_page, IDC_TS_LENGTH, "Define event, timeslot length"));
            PressInLoop(sheet, wxID_CANCEL);
        },
        "the window");
    ExpectEventUnchanged();

    RunSheet<BuildOptionsDlg>(
        [this] { Frame().RunCommand(EventDoc::ID_BUILD_TIMETABLE); },
        [this](BuildOptionsDlg& dialog) {
            Tick(dialog, WxId(IDC_BUILD_ALLOW_TRAVEL), true);
            ASSERT_NO_FATAL_FAILURE(ExpectBox(dialog, WxId(IDC_BUILD_TRAVEL_MINUTES), "Build options, minutes"));
            PressInLoop(dialog, wxID_CANCEL);
        },
        "the window");
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The library's dialogs the program opens: the label stock's counts take
// digits only, its lengths also a decimal point, blanks and their units
// (and refuse a comma); the timeslot grid's length and mouse resolution
// keep wx's own integer filter, and refuse a paste that is no number.
TEST_F(NumberBoxesWxTest, LibraryDialogsRefuseWhatTheyDoNotTake)
{
    {
        ZelLabelStockDlg dialog(&Frame());
        bool b_ran = false;
        WhenShownPainted<ZelLabelStockDlg>([&](ZelLabelStockDlg& shown) {
            b_ran = true;
            ASSERT_NO_FATAL_FAILURE(MakeActive(shown));
            ASSERT_NO_FATAL_FAILURE(ExpectBox(shown, WxId(ZelLabelStockDlg::IDC_ACROSS), "Label stock, across"));
            ASSERT_NO_FATAL_FAILURE(ExpectBox(shown, WxId(ZelLabelStockDlg::IDC_DOWN), "Label stock, down"));

            auto* p_width = Find<wxTextCtrl>(shown, WxId(ZelLabelStockDlg::IDC_LABEL_WIDTH));
            ASSERT_NE(p_width, nullptr);
            p_width->SetFocus();
            ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == p_width; }, kWaitMs));
            p_width->ChangeValue("");
            const int n_bells = Bells.Count();
            wxUIActionSimulator().Text("12.5 mm");
            ASSERT_TRUE(WaitUntil([&] { return Text(*p_width) == "12.5 mm"; }, kWaitMs)) << Text(*p_width);
            p_width->ChangeValue("12");
            p_width->SetInsertionPointEnd();
            ASSERT_NO_FATAL_FAILURE(TypeKeys(*p_width, Bells, ",5"));
            EXPECT_EQ(Text(*p_width), "125");
            EXPECT_EQ(Bells.Count(), n_bells + 1);
            shown.EndModal(wxID_CANCEL);
        });
        dialog.ShowModal();
        EXPECT_TRUE(b_ran);
    }
    {
        ZelTimeslotCtrlChangeLengthDlg dialog(&Frame(), 30);
        bool b_ran = false;
        WhenShownPainted<ZelTimeslotCtrlChangeLengthDlg>([&](ZelTimeslotCtrlChangeLengthDlg& shown) {
            b_ran = true;
            ASSERT_NO_FATAL_FAILURE(MakeActive(shown));
            ASSERT_NO_FATAL_FAILURE(
                ExpectBox(shown, WxId(ZelTimeslotCtrlChangeLengthDlg::IDC_LENGTH), "Timeslot length"));
            shown.EndModal(wxID_CANCEL);
        });
        dialog.ShowModal();
        EXPECT_TRUE(b_ran);
    }
    {
        ZelTimeslotResDlg dialog(&Frame(), 5, 1);
        bool b_ran = false;
        WhenShownPainted<ZelTimeslotResDlg>([&](ZelTimeslotResDlg& shown) {
            b_ran = true;
            ASSERT_NO_FATAL_FAILURE(MakeActive(shown));
            auto* p_box = Find<wxTextCtrl>(shown, WxId(ZelTimeslotResDlg::IDC_RESOLUTION));
            ASSERT_NE(p_box, nullptr);
            // At most 10 minutes: one digit before the point.
            ASSERT_NO_FATAL_FAILURE(ExpectNumbersOnly(*p_box, Bells, "Resolution", {"1.", "1,"}));
            shown.EndModal(wxID_CANCEL);
        });
        dialog.ShowModal();
        EXPECT_TRUE(b_ran);
    }
}
