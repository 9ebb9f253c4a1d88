// The program run in-process over an event of the test's own, for display
// tests that drive its sheets as the user does (ProgramRunTest): the test's
// folder with the program's settings in it, the panes' views registered,
// the program started on the event file with its window at 1200 by 800
// holding the keyboard (or as it opens, for tests of the sheets' own
// sizes), a sheet or dialog opened from the window and run with the test's
// steps in its loop, then the program shut down and everything put back.
//
// Also the small school event most of these tests run over
// (SchoolProgramTest), the file of people they import, and real key presses
// and clicks through the X server. Every wait is a wait on a condition, for
// at most the fixture's time: only a stuck run reaches it, however busy the
// machine.
#pragma once

#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "model/DocumentPorts.h"
#include "model/EventDoc.h"
#include "model/SchedRule.h"
#include "sheets/VenuePSheet.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/FrameRules.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/GroupView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueView.h"
#include "shell/timetable/TimetableView.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/XInput.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/dialog.h>
#include <wx/uiaction.h>

namespace programrun {

// Each step waits for what it set going this long at most.
constexpr int kWaitMs = 20000;

// A key pressed and let go through the X server, to whichever window has
// the keyboard; with Alt for an access key.
inline void PressKey(int i_key, int i_modifiers = wxMOD_NONE)
{
    wxUIActionSimulator sim;
    sim.Char(i_key, i_modifiers);
}

// A click with the mouse on the middle of the window, through the X server.
inline void ClickOn(wxWindow& window)
{
    wxUIActionSimulator sim;
    const wxRect rc = window.GetScreenRect();
    sim.MouseMove(rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2));
    sim.MouseClick();
}

// Clicks the button of the sheet or dialog and waits until it has ended;
// whether it has.
inline bool ClickToEnd(wxDialog& sheet, int i_id)
{
    ClickOn(*sheet.FindWindow(i_id));
    return WaitUntil([&] { return !sheet.IsModal(); }, kWaitMs);
}

// The school's name, its two days (Sat, Sun) and its two slots a day, on
// the 24-hour clock: what every school event starts from.
inline testevent::EventBuilder& SchoolDays(testevent::EventBuilder& event)
{
    return event.Name("Summer school")
        .Days({"Sat", "Sun"})
        .Slots(-1, {"09:00-10:00", "10:00-11:00"})
        .TwentyFourHour();
}

// Saves the school event to the file: the styles Folk and Jazz, the
// facility Piano, the venues Hall (with Jazz and Piano) and Annex, Ann Lee
// and Bob Ray, the groups Choir (Ann) and Band (Bob), a timetable with one
// unlocked (Choir, Sat) and one locked placement (Band, Sun), one venue
// rule (Annex: selected styles, Jazz) and one day rule (Sat: limit
// participants, at most 5). Choir and Ann Lee carry every stored field
// (Ann then named "Ann Maria Lee", her usual role Leader). With b_more, one
// more of each for a list to choose from: the style Rock, the facility
// Stage, the venue Studio, and Bob Ray in Choir too.
inline void SaveSchoolEvent(const std::filesystem::path& fs_file, bool b_more)
{
    testevent::EventBuilder event;
    SchoolDays(event).Style("Folk").Style("Jazz");
    if (b_more)
        event.Style("Rock");
    event.Facility("Piano");
    if (b_more)
        event.Facility("Stage");
    event.Venue("Hall", {"Jazz"}, {"Piano"}).Venue("Annex");
    if (b_more)
        event.Venue("Studio");
    event.Participant("Ann Lee").Participant("Bob Ray").Group("Choir").Group("Band").Member("Choir", "Ann Lee");
    if (b_more)
        event.Member("Choir", "Bob Ray");
    event.Member("Band", "Bob Ray")
        .Timetable()
        .Place(0, "Hall", "09:00", "Choir", false)
        .Place(1, "Annex", "09:00", "Band", true)
        .VenueRule("Annex", SchedRule::e_selected_styles, {"Sat 09:00-10:00"},
                   [&event](VenueRule& rule) { rule.GetStyles().Add(event.StyleKey("Jazz")); })
        .DayRule(0, SchedRule::e_limit_participants, {"Hall 10:00-11:00"},
                 [](DayRule& rule) { rule.GetLimit() = SchedLim(SchedLim::e_range, 0, 0, 5); });
    EventDoc& doc = event.Doc();
    const LONG l_role = doc.AddParticipantRole("Leader");
    testevent::GiveEveryField(event.GetGroup("Choir"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                              testevent::KeysInReverseNameOrder(doc.GetFacilities()));
    testevent::GiveEveryField(event.GetParticipant("Ann Lee"), l_role);
    ASSERT_TRUE(doc.OnSaveDocument(fs_file.string()));
}

// The views a run registers for the program's panes: the venue, group and
// participant lists, the timetable, or both.
enum class Panes { eLists, eTimetable, eListsAndTimetable };

// How the program's window and the sheets are left as they open: active,
// as for a user who works in them (the program's window at 1200 by 800),
// or as they open, for tests of the sheets' own sizes.
enum class Windows { eActive, eAsOpened };

class ProgramRunTest : public ::testing::Test {
protected:
    // s_tag names the test's folder; i_waitMs is how long each step waits
    // at most.
    ProgramRunTest(const std::string& s_tag, Panes e_panes, int i_waitMs = kWaitMs)
        : fsFolder(MakeTestFolder(s_tag)), ePanes(e_panes), iWaitMs(i_waitMs)
    {
    }

    // Starts the program on the event file s_file of the test's folder.
    void StartProgram(const std::string& s_file, Windows e_windows = Windows::eActive)
    {
        eWindows = e_windows;
        ConfigureProgramSettings(fsFolder);
        if (ePanes != Panes::eTimetable) {
            ASSERT_TRUE(RegisterVenueView());
            ASSERT_TRUE(RegisterGroupView());
            ASSERT_TRUE(RegisterParticipantView());
        }
        if (ePanes != Panes::eLists) {
            ASSERT_TRUE(RegisterTimetableView());
        }
        ASSERT_TRUE(TheApp()->StartUp((fsFolder / s_file).string()));
        if (e_windows == Windows::eAsOpened) {
            Pump();
            return;
        }
        Frame().SetSize(1200, 800);
        // The program's window has the keyboard before a sheet opens over
        // it, as for a user, who starts from it: a late activation of the
        // window would take the focus from what the sheet's steps focused.
        ASSERT_NO_FATAL_FAILURE(MakeActive(Frame()));
    }
    void TearDown() override
    {
        switch (ePanes) {
        case Panes::eLists: EndProgramRun({kVenueView, kGroupView, kParticipantView}, fsFolder); break;
        case Panes::eTimetable: EndProgramRun({kTimetableView}, fsFolder); break;
        case Panes::eListsAndTimetable:
            EndProgramRun({kVenueView, kGroupView, kParticipantView, kTimetableView}, fsFolder);
            break;
        }
    }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    VenueView* Venues() { return dynamic_cast<VenueView*>(Frame().GetPaneView(0, 0)); }
    GroupView* Groups() { return dynamic_cast<GroupView*>(Frame().GetPaneView(1, 0)); }
    ParticipantView* Participants() { return dynamic_cast<ParticipantView*>(Frame().GetPaneView(0, 1)); }

    // The window is the one the keys go to.
    void MakeActive(wxTopLevelWindow& window) const { xinput::MakeActive(window, iWaitMs); }

    // Selects the item's row alone, as a click would.
    static void SelectOnly(ItemListView& view, LONG l_key)
    {
        const int i_row = view.GetList().FindItemData(l_key);
        ASSERT_GE(i_row, 0) << "no row for key " << l_key;
        view.Click(-1, FALSE, FALSE);
        view.Click(i_row, FALSE, TRUE);
        Pump();
    }

    // Runs the sheet, wizard or dialog of type S that f_open opens, with
    // f_steps in its loop once it is active (unless the windows are left
    // as they open), and waits until it has ended; s_what names it in the
    // failure.
    template <class S>
    void RunSheet(const std::function<void()>& f_open, const std::function<void(S&)>& f_steps,
                  const std::string& s_what = "the sheet")
    {
        bool b_ran = false;
        WhenShownPainted<S>([&](S& sheet) {
            b_ran = true;
            if (eWindows == Windows::eActive) {
                ASSERT_NO_FATAL_FAILURE(MakeActive(sheet));
            }
            f_steps(sheet);
        });
        f_open();
        ASSERT_TRUE(WaitUntil([&] { return b_ran && FindModal<S>() == nullptr; }, iWaitMs)) << s_what << " ends";
        Pump();
    }

    // people.csv in the test's folder, two people to import with their
    // emails and towns; its path.
    std::filesystem::path SavePeopleFile() const
    {
        const std::filesystem::path fs_file = fsFolder / "people.csv";
        std::ofstream(fs_file, std::ios::binary) << "Name,Email,Town\r\n"
                                                    "Cal Dunn,cal@example.org,Oslo\r\n"
                                                    "Dee Frost,dee@example.org,Bergen\r\n";
        return fs_file;
    }
    // The next import's file dialog chooses the file, as participants.
    void ChooseToImport(const std::filesystem::path& fs_file)
    {
        Files.AnswerWith([s_file = fs_file.string()](FileDialogRequest& request) {
            request.Click(IDC_IMPORT_PARTICIPANTS);
            request.sPath = s_file;
            return TRUE;
        });
    }

    ScriptedMessageBox Boxes;
    ScriptedFileDialogs Files;
    std::filesystem::path fsFolder;

private:
    Panes ePanes;
    int iWaitMs;
    Windows eWindows = Windows::eActive;
};

// The program over the school event with one more of each item (a list
// box of each kind has an entry to move to), at the start of each test
// unmodified and noted.
class SchoolProgramTest : public ProgramRunTest {
protected:
    explicit SchoolProgramTest(const std::string& s_tag = "rvx-school", int i_waitMs = kWaitMs)
        : ProgramRunTest(s_tag, Panes::eLists, i_waitMs)
    {
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(SaveSchoolEvent(fsFolder / "school.eve", true));
        ASSERT_NO_FATAL_FAILURE(StartProgram("school.eve"));
        ASSERT_FALSE(Doc().IsModified());
        NoteTheEvent();
    }

    LONG StyleKey(const char* p_name) { return Doc().GetStyles()[Doc().GetStyles().FindByName(p_name)].GetKey(); }
    LONG VenueKey(const char* p_name) { return Doc().GetVenues()[Doc().GetVenues().FindByName(p_name)].GetKey(); }

    // Runs the venue's sheet, opened as the user opens it (the venue's row
    // alone selected, then Change), with f_steps in its loop on its details
    // page, whose styles and facilities edit in place.
    void RunVenueDetails(const char* p_venue, const std::function<void(VenuePSheet&, VenueDetailsPPage&)>& f_steps)
    {
        SelectOnly(*Venues(), VenueKey(p_venue));
        RunSheet<VenuePSheet>([this] { Venues()->ChangeSelected(); }, [&](VenuePSheet& sheet) {
            VenueDetailsPPage& details = sheet.GetDetailsPage();
            ASSERT_TRUE(ShowPage(sheet, &details));
            f_steps(sheet, details);
        });
    }
    // The event as it stands, saved, and whether it is modified: what a
    // step that changes nothing must leave.
    void NoteTheEvent()
    {
        vBefore = Doc().WriteEventFile();
        bModifiedBefore = Doc().IsModified();
    }
    // The event is as noted, timetable and all.
    void ExpectEventUnchanged()
    {
        EXPECT_EQ(Doc().IsModified(), bModifiedBefore);
        EXPECT_TRUE(Doc().WriteEventFile() == vBefore) << "the saved event is unchanged";
    }

    // The saved event does not hold the time it was saved at.
    ScriptedClock Clock{CHighTime(2026, 12, 12, 9, 0, 0)};
    std::vector<std::uint8_t> vBefore;
    bool bModifiedBefore = false;
};

} // namespace programrun
