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
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/GroupView.h"
#include "shell/lists/ParticipantView.h"
#include "shell/lists/VenueView.h"
#include "shell/timetable/DayGrid.h"
#include "shell/timetable/TimetableView.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/DragSource.h"
#include "testsupport/ui/ProgramRunEnd.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/WindowStacking.h"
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
#include <wx/statusbr.h>
#include <wx/toolbar.h>

namespace fs = std::filesystem;
using testevent::EventBuilder;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment);

wxPoint Middle(const wxRect& rc) { return rc.GetPosition() + wxPoint(rc.width / 2, rc.height / 2); }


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
