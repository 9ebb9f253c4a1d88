// Files and text dropped on the main window from another program, under a
// window manager, with real drags: another program's window (a child
// process of the test's) offers them as a file manager or a text editor
// does, and the real pointer carries them over the program's window
// (testsupport/ui/DragSource.h).
// - An event file dropped anywhere on the window (each pane, the timetable,
//   the toolbar, the status bar, the menu bar) opens as File > Open opens
//   it: the changed event is asked about first; two dropped together open
//   one after the other.
// - A file that is not an event file gets the message Open gives for it.
// - A file manager's drag, which offers the file's path as text as well,
//   opens the file over a list too, and adds nothing to the list.
// - Text dropped on a list still adds its lines there; text dropped where
//   no window reads text is taken by none.
// Every drop is a copy, so that the program that offered a file never
// deletes it: a drag that offers copy and move, and one that offers a move
// alone (Shift held, as a user asks a file manager to move), leave the
// file where it was, as it was.
// - While work holds the event (the roster's dialog, a build, an import,
//   a print preview), a file dropped on the window is refused: the work
//   ends as it would, on the event it began with.
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxIds.h"
#include "model/EventDoc.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/dialogs/BuildDialogs.h"
#include "shell/dialogs/RosterCtrlDlg.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/GroupView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueView.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "shell/timetable/DayGrid.h"
#include "shell/timetable/TimetableView.h"
#include "generators/RosterGenerator.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/DragSource.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/WindowStacking.h"
#include "zelkit/import/ui/ZelImportWizard.h"
#include "zelkit/lists/ui/ZelListCtrl.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/prntbase.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace fs = std::filesystem;
using testevent::EventBuilder;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

wxPoint Middle(const wxRect& rc) { return rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2); }

std::string ReadAll(const std::string& s_path)
{
    std::ifstream in(s_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}


// A place on the program's window, found as the window stands.
struct Place {
    const char* pName;
    std::function<wxPoint()> fPoint;
};

class FileDropWxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(HasWindowManager()) << "the test runs under a window manager";
        fsFolder = MakeTestFolder("rvx-filedrop");
        sFair = SaveEvent("Spring fair", "fair.eve");
        sOther = SaveEvent("Autumn fair", "other.eve");
        ConfigureProgramSettings(fsFolder);
        ASSERT_TRUE(RegisterVenueView());
        ASSERT_TRUE(RegisterGroupView());
        ASSERT_TRUE(RegisterParticipantView());
        ASSERT_TRUE(RegisterTimetableView());
        ASSERT_TRUE(TheApp()->StartUp(sFair));
        ASSERT_TRUE(WaitUntil([this] { return Frame().IsShownOnScreen(); }));
        // Beside the program's window, as another program's window would be.
        wxRect rc_frame = Frame().GetToolBar()->GetScreenRect();
        rc_frame.Union(Frame().GetMenuBar()->GetScreenRect());
        rc_frame.Union(Frame().GetStatusBar()->GetScreenRect());
        rc_frame.Union(wxRect(Frame().ClientToScreen(wxPoint(0, 0)), Frame().GetClientSize()));
        // With the window's borders and title.
        pSource = new DragSourceWindow(rc_frame.Inflate(40));
        ASSERT_TRUE(pSource->IsClear()) << "the screen has room for the drag source beside the program's window, at "
                                        << rc_frame.x << "," << rc_frame.y << " " << rc_frame.width << "x"
                                        << rc_frame.height;
        ASSERT_TRUE(WaitUntil([this] { return pSource->IsShownOnScreen(); }));
        Pump();
    }
    void TearDown() override
    {
        delete pSource;
        pSource = nullptr;
        Pump();
        EndProgramRun({kVenueView, kGroupView, kParticipantView, kTimetableView}, fsFolder);
    }

    // An event with every kind of item, one group and one participant
    // carrying every stored field, and a timetable, saved in the folder.
    std::string SaveEvent(const std::string& s_name, const std::string& s_file)
    {
        EventBuilder event;
        event.Name(s_name)
            .Days({"Sat", "Sun"})
            .Slots(-1, {"09:00-10:00", "10:00-11:00"})
            .TwentyFourHour()
            .Style("Folk")
            .Style("Jazz")
            .Facility("Piano")
            .Facility("Stage")
            .Venue("Hall")
            .Venue("Annex")
            .Participant("Ann Lee")
            .Participant("Bob Ray")
            .Group("Choir")
            .Group("Band")
            .Member("Choir", "Ann Lee")
            .Member("Band", "Bob Ray")
            .Timetable()
            .Place(0, "Hall", "09:00", "Choir", false)
            .Place(0, "Annex", "09:00", "Band", true);
        EventDoc& doc = event.Doc();
        const LONG l_role = doc.AddParticipantRole("Leader");
        testevent::GiveEveryField(event.GetGroup("Choir"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                  testevent::KeysInReverseNameOrder(doc.GetFacilities()));
        testevent::GiveEveryField(event.GetParticipant("Ann Lee"), l_role);
        const std::string s_path = (fsFolder / s_file).string();
        EXPECT_TRUE(doc.OnSaveDocument(s_path));
        return s_path;
    }

    CMainFrame& Frame() { return *TheApp()->GetMainFrame(); }
    EventDoc& Doc() { return TheApp()->GetDocument()->GetEvent(); }
    ItemListView& Pane(int i_row, int i_col) { return *dynamic_cast<ItemListView*>(Frame().GetPaneView(i_row, i_col)); }
    wxPoint ListPoint(int i_row, int i_col) { return Middle(Pane(i_row, i_col).GetListCtrl()->GetScreenRect()); }
    CRotavexView& Timetable() { return *dynamic_cast<CRotavexView*>(Frame().GetPaneView(1, 1)); }

    // Every part of the window a file may be dropped on.
    std::vector<Place> Places()
    {
        return {
            {"the venue list", [this] { return ListPoint(0, 0); }},
            {"the group list", [this] { return ListPoint(1, 0); }},
            {"the participant list", [this] { return ListPoint(0, 1); }},
            {"the timetable grid", [this] { return Middle(Timetable().GetDayGrid()->GetScreenRect()); }},
            {"the timetable's day tabs",
             [this] {
                 const wxRect rc = Timetable().GetTabs()->GetScreenRect();
                 return rc.GetPosition() + wxPoint(rc.width - 20, 8);
             }},
            {"a toolbar button",
             [this] {
                 const wxRect rc = Frame().GetToolBar()->GetScreenRect();
                 return rc.GetPosition() + wxPoint(12, rc.height / 2);
             }},
            {"the toolbar past its buttons",
             [this] {
                 const wxRect rc = Frame().GetToolBar()->GetScreenRect();
                 return rc.GetPosition() + wxPoint(rc.width - 20, rc.height / 2);
             }},
            {"the status bar", [this] { return Middle(Frame().GetStatusBar()->GetScreenRect()); }},
            {"the menu bar",
             [this] {
                 const wxRect rc = Frame().GetMenuBar()->GetScreenRect();
                 return rc.GetPosition() + wxPoint(rc.width - 20, rc.height / 2);
             }},
        };
    }

    // Drags of the other event file, as a file manager offers it, onto the
    // places of the main window that the work's own window leaves clear:
    // each is refused, nothing opens and asks nothing, and the file stays as
    // it was.
    void ExpectDropsRefused(const char* p_while)
    {
        SCOPED_TRACE(p_while);
        const std::string s_path = Doc().GetPathName();
        const std::string s_name = Doc().GetEventName();
        const std::string s_otherBytes = ReadAll(sOther);
        const std::size_t n_boxes = Boxes.Boxes().size();
        int n_dragged = 0;
        for (const Place& place : Places()) {
            const wxPoint pt = place.fPoint();
            bool b_clear = true;
            for (wxWindow* p_win : wxTopLevelWindows)
                if (p_win != &Frame() && p_win->IsShown() && p_win->GetScreenRect().Inflate(40).Contains(pt))
                    b_clear = false;
            if (!b_clear)
                continue;
            SCOPED_TRACE(place.pName);
            EXPECT_EQ(pSource->DragTo(pt, {{sOther}, sOther + "\n"}), wxDragNone) << "the drop is refused";
            if (++n_dragged == 2)
                break;
        }
        EXPECT_GE(n_dragged, 1) << "a place of the main window is clear of the work's window";
        Pump();
        EXPECT_EQ(Doc().GetPathName(), s_path);
        EXPECT_EQ(Doc().GetEventName(), s_name);
        // The work may tell its own end meanwhile; nothing asks about the
        // event or tells of the dropped file.
        for (std::size_t i = n_boxes; i < Boxes.Boxes().size(); ++i) {
            const std::string& s_text = Boxes.Boxes()[i].sText;
            EXPECT_EQ(s_text.find("Save changes"), std::string::npos) << s_text;
            EXPECT_EQ(s_text.find(fs::path(sOther).filename().string()), std::string::npos) << s_text;
            EXPECT_EQ(s_text.find("nexpected error"), std::string::npos) << s_text;
        }
        EXPECT_FALSE(pSource->AskedToDelete());
        EXPECT_TRUE(ReadAll(sOther) == s_otherBytes) << "the dropped file is as it was";
    }

    // The event changed, as by an edit the user has not saved.
    void ChangeTheEvent()
    {
        Doc().SetEventName(Doc().GetEventName() + ", changed");
        Doc().SetModifiedFlag(true);
    }

    ScriptedMessageBox Boxes;
    ScriptedFileDialogs Files;
    fs::path fsFolder;
    std::string sFair;
    std::string sOther;
    DragSourceWindow* pSource = nullptr;
};

TEST_F(FileDropWxTest, AnEventFileDroppedAnywhereOnTheWindowOpensAfterTheQuestion)
{
    const std::string a_files[] = {sOther, sFair};
    int i_drop = 0;
    for (const Place& place : Places()) {
        SCOPED_TRACE(place.pName);
        const std::string& s_file = a_files[i_drop++ % 2];
        ChangeTheEvent();
        Boxes.Clear();
        Boxes.Answer(IDNO);
        // As a file manager offers it: the file, and its path as text.
        EXPECT_EQ(pSource->DragTo(place.fPoint(), {{s_file}, s_file + "\n"}), wxDragCopy);
        ASSERT_TRUE(WaitUntil([&] { return Doc().GetPathName() == s_file; })) << "the file opens";
        ASSERT_EQ(Boxes.Boxes().size(), 1u) << "one question, before the file opens";
        const std::string s_was = s_file == sFair ? sOther : sFair;
        EXPECT_EQ(Boxes.Boxes()[0].sText, "Save changes to " + fs::path(s_was).filename().string() + "?");
        EXPECT_FALSE(Doc().IsModified());
        EXPECT_EQ(Doc().GetEventName(), s_file == sFair ? "Spring fair" : "Autumn fair");
        EXPECT_TRUE(fs::exists(s_file)) << "the dropped file is still there";
    }

    // The day grid while its timeslots are being changed takes slot text,
    // and still leaves files to the window.
    Frame().FindView(kTimetableView, true);
    ASSERT_TRUE(Frame().RunCommand(ID_CHANGE_TIMESLOTS));
    Pump();
    ASSERT_FALSE(Timetable().GetDayGrid()->GetGrid().IsReadOnly());
    Boxes.Clear();
    const std::string s_file = Doc().GetPathName() == sFair ? sOther : sFair;
    EXPECT_EQ(pSource->DragTo(Middle(Timetable().GetDayGrid()->GetScreenRect()), {{s_file}, s_file + "\n"}),
              wxDragCopy);
    EXPECT_TRUE(WaitUntil([&] { return Doc().GetPathName() == s_file; })) << "the file opens";
}

// A file manager's drag on each pane and on a bar: the file alone or with
// its path as text, a plain drag (copy and move offered, the toolkit picks
// its default) and one with Shift held (a move alone offered). The file
// opens, the window's title names it, and the file the drag offered is
// still there, byte for byte, its program never asked to delete it.
TEST_F(FileDropWxTest, AFileFromAFileManagerOpensOnEveryPaneAsACopyWhateverTheDragOffers)
{
    const std::vector<Place> v_places = Places();
    const char* a_panes[] = {"the venue list", "the group list", "the participant list", "the timetable grid",
                             "the timetable's day tabs", "the status bar"};
    auto read_all = [](const std::string& s_path) {
        std::ifstream in(s_path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string s_fairBytes = read_all(sFair);
    const std::string s_otherBytes = read_all(sOther);
    for (const char* p_pane : a_panes) {
        const auto it_place =
            std::find_if(v_places.begin(), v_places.end(), [&](const Place& place) { return place.pName == std::string(p_pane); });
        ASSERT_NE(it_place, v_places.end()) << p_pane;
        for (const bool b_withText : {false, true})
            for (const bool b_shift : {false, true}) {
                SCOPED_TRACE(std::string(p_pane) + (b_withText ? ", file and text" : ", file alone")
                             + (b_shift ? ", Shift held (move alone)" : ", plain drag (copy or move)"));
                const std::string s_file = Doc().GetPathName() == sFair ? sOther : sFair;
                const DragSourceWindow::Offer offer{{s_file}, b_withText ? s_file + "\n" : std::string()};
                EXPECT_EQ(pSource->DragTo(it_place->fPoint(), offer, b_shift), wxDragCopy);
                EXPECT_TRUE(WaitUntil([&] { return Doc().GetPathName() == s_file; })) << "the file opens";
                const std::string s_name = fs::path(s_file).filename().string();
                EXPECT_EQ(Frame().GetTitle().utf8_string().rfind(s_name, 0), 0u) << Frame().GetTitle();
                EXPECT_FALSE(pSource->AskedToDelete());
                EXPECT_EQ(read_all(s_file), s_file == sFair ? s_fairBytes : s_otherBytes) << "the file is as it was";
            }
    }
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// A file whose name is not UTF-8 (Latin-1 bytes, as from an old archive)
// opens by the bytes its name holds, as it opens from the command line.
TEST_F(FileDropWxTest, AFileWhoseNameIsNotUtf8OpensByItsBytes)
{
    const std::string s_latin1 = (fsFolder / "M\xfcller.eve").string();
    fs::copy_file(sOther, s_latin1);
    const DragSourceWindow::Offer offer{{s_latin1}, std::string()};
    EXPECT_EQ(pSource->DragTo(ListPoint(1, 0), offer), wxDragCopy);
    EXPECT_TRUE(WaitUntil([&] { return Doc().GetPathName() == s_latin1; })) << Doc().GetPathName();
    EXPECT_TRUE(fs::exists(s_latin1));
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// The files of one drop open one after the other, each as Open opens it:
// a text file gets the message Open gives for it, then the event file opens.
// A file manager also offers the paths as text: over a list, the files
// still open and the list adds nothing.
TEST_F(FileDropWxTest, FilesDroppedTogetherOpenInTurnAsOpenWouldAndAListLeavesThemToTheWindow)
{
    const std::string s_notes = (fsFolder / "notes.txt").string();
    {
        std::ofstream out(s_notes);
        out << "Ann Lee\nBob Ray\n";
    }
    // What Open says of the text file.
    Files.AnswerPath(s_notes);
    Frame().RunCommand(ID_FILE_OPEN);
    Pump();
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    const std::string s_openSays = Boxes.Boxes()[0].sText;
    EXPECT_NE(s_openSays.find(s_notes), std::string::npos) << s_openSays;
    ASSERT_EQ(Doc().GetPathName(), sFair);

    const int n_participants = Doc().GetParticipants().GetCount();
    Boxes.Clear();
    const DragSourceWindow::Offer offer{{s_notes, sOther}, s_notes + "\n" + sOther + "\n"};
    EXPECT_EQ(pSource->DragTo(ListPoint(0, 1), offer), wxDragCopy);
    ASSERT_TRUE(WaitUntil([&] { return Doc().GetPathName() == sOther; })) << "the event file opens";
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].sText, s_openSays);
    EXPECT_EQ(Doc().GetParticipants().GetCount(), n_participants) << "the list added nothing";
    EXPECT_FALSE(Doc().IsModified());
}

// While work holds the event, a file from a file manager dropped on the
// main window is refused wherever the work's window leaves it clear: the
// roster's dialog before its run and at its end, the build's options, the
// import's wizard, a print preview. Each work then ends as it would, on
// the event it began with, and the other file is as it was; once the work
// is over, the same drop opens the file.
TEST_F(FileDropWxTest, AFileDroppedWhileWorkHoldsTheEventIsRefusedAndTheWorkEndsAsItWould)
{
    const std::string s_otherBytes = ReadAll(sOther);
    const std::string s_groups = (fsFolder / "groups.csv").string();
    {
        std::ofstream out(s_groups);
        out << "Group Name\nTrio\n";
    }

    // The roster over an event that needs one, started from its dialog's
    // Roster and ended with its OK.
    {
        std::unique_ptr<EventDoc> p_generated = benchevent::GenerateRosterEvent(benchevent::RosterPreset(0, 3));
        p_generated->SetEventName("Roster fair");
        const std::string s_roster = (fsFolder / "roster.eve").string();
        ASSERT_TRUE(p_generated->OnSaveDocument(s_roster));
        ASSERT_EQ(TheApp()->OpenDocumentFile(s_roster), CRotavexApp::e_opened);
        Pump();
        bool b_played = false;
        WhenShown<RosterCtrlDlg>(
            [&](RosterCtrlDlg& dlg) {
                b_played = true;
                ExpectDropsRefused("the roster's dialog up");
                wxWindow* p_roster = dlg.FindWindow(WxId(RosterCtrlPresenter::IDC_ROSTER));
                ASSERT_NE(p_roster, nullptr);
                ASSERT_TRUE(p_roster->IsEnabled()) << "the event needs a roster";
                PressInLoop(dlg, WxId(RosterCtrlPresenter::IDC_ROSTER));
                ASSERT_TRUE(Doc().IsBusy()) << "the roster runs";
                // The run may end while the drags go: its end holds the event
                // as well, with the dialog still up.
                ExpectDropsRefused("the roster running");
                wxWindow* p_ok = dlg.FindWindow(RosterCtrlPresenter::IDC_OK);
                ASSERT_NE(p_ok, nullptr);
                ASSERT_TRUE(WaitUntil([&] { return p_ok->IsShown() && p_ok->IsEnabled() && !Doc().IsBusy(); }, 120000))
                    << "the roster ends";
                ExpectDropsRefused("the roster's end");
                PressInLoop(dlg, RosterCtrlPresenter::IDC_OK);
            },
            3000);
        ASSERT_TRUE(Frame().RunCommand(EventDoc::ID_ROSTER_PARTICIPANTS));
        Pump();
        EXPECT_TRUE(b_played);
        EXPECT_EQ(Doc().GetPathName(), s_roster) << "the roster's event stays";
        EXPECT_TRUE(Doc().IsModified()) << "with the roster's memberships";
        EXPECT_FALSE(Doc().IsBusy());
        // Back to the first event, the roster's left unsaved; only that
        // question was asked.
        Boxes.Answer(IDNO);
        ASSERT_EQ(TheApp()->OpenDocumentFile(sFair), CRotavexApp::e_opened);
        Pump();
        ASSERT_FALSE(Boxes.Boxes().empty());
        EXPECT_EQ(Boxes.Boxes().back().sText, "Save changes to roster.eve?");
        for (const auto& box : Boxes.Boxes())
            EXPECT_EQ(box.sText.find("nexpected error"), std::string::npos) << box.sText;
        Boxes.Clear();
    }

    // The build, its options taken with OK.
    {
        bool b_played = false;
        bool b_notScheduled = false;
        WhenShown<BuildOptionsDlg>(
            [&](BuildOptionsDlg& dlg) {
                b_played = true;
                ExpectDropsRefused("the build's options");
                // The build then runs with the main window disabled, and
                // tells of the groups it could not place in a dialog of its
                // own, still in the build.
                WhenShown<NotScheduledDlg>(
                    [&](NotScheduledDlg&) {
                        b_notScheduled = true;
                        ExpectDropsRefused("the build telling what it could not place");
                    },
                    3000);
                PressInLoop(dlg, wxID_OK);
            },
            3000);
        ASSERT_TRUE(Frame().RunCommand(EventDoc::ID_BUILD_TIMETABLE));
        Pump();
        EXPECT_TRUE(b_played);
        EXPECT_TRUE(b_notScheduled);
        ASSERT_NE(Doc().GetTimetable(), nullptr) << "the build ends as it would";
        EXPECT_TRUE(Frame().IsEnabled());
    }

    // An import of groups from a file, its wizard cancelled.
    {
        const int n_groups = Doc().GetGroups().GetNumGroups();
        Frame().FindView(kGroupView, true);
        Files.AnswerPath(s_groups);
        bool b_played = false;
        WhenShown<ZelImportWizard>(
            [&](ZelImportWizard& wizard) {
                b_played = true;
                ExpectDropsRefused("the import's wizard");
                PressInLoop(wizard, wxID_CANCEL);
            },
            3000);
        ASSERT_TRUE(Frame().RunCommand(ID_IMPORT_FILE));
        Pump();
        EXPECT_TRUE(b_played);
        EXPECT_EQ(Doc().GetGroups().GetNumGroups(), n_groups) << "the import was left";
    }

    // The timetable's print preview, beside the main window.
    {
        WhenShown<PrintTTOptionsDlg>(
            [&](PrintTTOptionsDlg& dlg) {
                ExpectDropsRefused("the print's options");
                PressInLoop(dlg, wxID_OK);
            },
            3000);
        ASSERT_TRUE(Frame().RunCommand(ID_PREVIEW_TIMETABLE));
        wxPreviewFrame* p_preview = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (wxWindow* p_win : wxTopLevelWindows)
                if (auto* p = dynamic_cast<wxPreviewFrame*>(p_win); p != nullptr && p->IsShownOnScreen())
                    p_preview = p;
            return p_preview != nullptr;
        }, 30000)) << "the preview shows";
        const wxRect rc_main = Frame().GetScreenRect();
        p_preview->SetSize(rc_main.GetRight() + 50, rc_main.y, 400, 400);
        ASSERT_TRUE(WaitUntil([&] { return !p_preview->GetScreenRect().Intersects(rc_main); }, 30000));
        ExpectDropsRefused("the print preview");
        p_preview->Close();
        ASSERT_TRUE(WaitUntil([&] { return Frame().IsEnabled(); }, 30000)) << "the preview ends";
    }

    EXPECT_EQ(Doc().GetPathName(), sFair);
    for (const auto& box : Boxes.Boxes()) {
        EXPECT_EQ(box.sText.find("Save changes"), std::string::npos) << box.sText;
        EXPECT_EQ(box.sText.find("nexpected error"), std::string::npos) << box.sText;
    }
    EXPECT_TRUE(ReadAll(sOther) == s_otherBytes);

    // The work over, the same drop opens the file.
    if (Doc().IsModified())
        Boxes.Answer(IDNO);
    EXPECT_EQ(pSource->DragTo(ListPoint(1, 0), {{sOther}, sOther + "\n"}), wxDragCopy);
    EXPECT_TRUE(WaitUntil([&] { return Doc().GetPathName() == sOther; })) << "the file opens";
}

// Text from a text editor: a list adds its lines, with Shift held too; the
// toolbar, the status bar, the menu bar, the timetable's grid and its day
// tabs read no text and none takes it.
TEST_F(FileDropWxTest, TextDroppedOnAListAddsItsLinesAndNothingElseTakesIt)
{
    struct Shape {
        const char* pName;
        int iRow;
        int iCol;
        std::function<int()> fCount;
        std::function<bool()> fHasNew;
    };
    const Shape a_shapes[] = {
        {"venues", 0, 0, [this] { return Doc().GetVenues().GetNumVenues(); },
         [this] { return Doc().GetVenues().FindByName("Studio One") >= 0 && Doc().GetVenues().FindByName("Barn") >= 0; }},
        {"groups", 1, 0, [this] { return Doc().GetGroups().GetNumGroups(); },
         [this] { return Doc().GetGroups().FindByName("Studio One") >= 0 && Doc().GetGroups().FindByName("Barn") >= 0; }},
        {"participants", 0, 1, [this] { return Doc().GetParticipants().GetCount(); },
         [this] { return Doc().GetParticipants().GetCount() > 0; }},
    };
    for (const Shape& shape : a_shapes) {
        SCOPED_TRACE(shape.pName);
        const int n_before = shape.fCount();
        EXPECT_EQ(pSource->DragTo(ListPoint(shape.iRow, shape.iCol), {{}, "Studio One\nBarn\n"}), wxDragCopy);
        EXPECT_TRUE(WaitUntil([&] { return shape.fCount() == n_before + 2; })) << "two lines, two items";
        EXPECT_TRUE(shape.fHasNew());
    }
    // With Shift held the editor offers a move alone: the list takes the
    // text as a copy, and the editor is not asked to delete it.
    const int n_venuesBefore = Doc().GetVenues().GetNumVenues();
    EXPECT_EQ(pSource->DragTo(ListPoint(0, 0), {{}, "Loft\n"}, true), wxDragCopy);
    EXPECT_TRUE(WaitUntil([&] { return Doc().GetVenues().GetNumVenues() == n_venuesBefore + 1; }));
    EXPECT_GE(Doc().GetVenues().FindByName("Loft"), 0);
    EXPECT_FALSE(pSource->AskedToDelete());
    EXPECT_EQ(Doc().GetPathName(), sFair);

    const int n_participants = Doc().GetParticipants().GetCount();
    const int n_groups = Doc().GetGroups().GetNumGroups();
    const int n_venues = Doc().GetVenues().GetNumVenues();
    for (const Place& place : Places()) {
        const std::string s_name = place.pName;
        if (s_name.find("list") != std::string::npos)
            continue;
        SCOPED_TRACE(s_name);
        EXPECT_FALSE(wxIsDragResultOk(pSource->DragTo(place.fPoint(), {{}, "Zed Ray\n"}))) << "no window took it";
    }
    Pump();
    EXPECT_TRUE(Boxes.Boxes().empty());
    EXPECT_EQ(Doc().GetParticipants().GetCount(), n_participants);
    EXPECT_EQ(Doc().GetGroups().GetNumGroups(), n_groups);
    EXPECT_EQ(Doc().GetVenues().GetNumVenues(), n_venues);
}

} // namespace
