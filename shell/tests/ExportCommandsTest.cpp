// The export commands through their ports: the save dialogs' options, what
// the event keeps, the group information choice, the files and messages.
#include "shell/lists/ExportCommands.h"

#include "framework/MessageBox.h"
#include "model/EventDoc.h"
#include "output/TextExport.h"
#include "shell/lists/GroupFieldTexts.h"
#include "shell/lists/ItemListReport.h"
#include "testsupport/EnvScope.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using namespace ExportCommands;

// A frame with or without a group view, or with the views named.
class FakePanes : public IPaneFinder {
public:
    // True gives a frame holding only the group view (kGroupView); false gives a frame with no
    // views, so every FindPane call on it returns null.
    explicit FakePanes(bool b_groups) : vViews(b_groups ? std::vector<std::string>{kGroupView} : std::vector<std::string>{}) {}
    explicit FakePanes(std::vector<std::string> v_views) : vViews(std::move(v_views)) {}
    // Each request, with its class name and activate flag, is recorded in call order before the
    // lookup. The one member Pane is returned for any name in vViews, so every view found is the
    // same object.
    IFramePane* FindPane(const std::string& s_className, BOOL b_activate) override
    {
        vFound.push_back({s_className, b_activate});
        return std::find(vViews.begin(), vViews.end(), s_className) != vViews.end() ? &Pane : nullptr;
    }
    // Tests read this to check which view was asked for and whether activation was requested. For
    // example, SelectHtmlColumns leaves {kGroupView, TRUE} as the last entry.
    std::vector<std::pair<std::string, BOOL>> vFound;

private:
    std::vector<std::string> vViews;
    IFramePane Pane;
};

// Binary mode returns CR LF pairs and leading bytes unchanged, so tests can compare exact bytes.
// If the file cannot be opened, nothing is inserted and the result is an empty string.
std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream os;
    os << in.rdbuf();
    return os.str();
}

// Each test gets its own temporary folder and an event with one day, one slot, a venue and a group
// with a timetable. The scripted members answer the file dialogs and column choice and record
// every message box shown.
class ExportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id in the folder name keeps test processes that run at the same time from
        // sharing files.
        Dir = fs::temp_directory_path() / ("rvx_export_" + std::to_string(getpid()));
        fs::create_directories(Dir);
        Event.Name("Fest").Days({"Mon"}).Slots(-1, {"09:00-10:00"}).Venue("Hall").Group("Choir").Timetable();
        // Clearing the flag after building means IsModified later reflects only what an export
        // stored in the event.
        Event.Doc().SetModifiedFlag(false);
    }
    void TearDown() override { fs::remove_all(Dir); }

    fs::path Dir;
    testevent::EventBuilder Event;
    ScriptedFileDialogs Files;
    ScriptedMessageBox Boxes;
    ScriptedHtmlColumns Columns;
};

// The column lists hold titles rather than ids, so expected values are built through the same
// title lookup.
std::string Title(int i_id) { return GroupFieldTexts::GetFieldTitle(i_id); }

TEST(HtmlColumns, OfferedAndSelectedTitles)
{
    const std::vector<ItemListCore::ColumnDef> v_defs = GroupColumnDefs();
    ZelArray<UINT> a_ids;
    a_ids.Add(gfEmail);
    // Id 99 has no column definition, so it must be dropped from both lists rather than shown as
    // an empty title.
    a_ids.Add(99); // a column that is gone
    a_ids.Add(gfContact);
    std::vector<std::string> v_available;
    std::vector<std::string> v_selected;
    MakeHtmlColumnLists(v_defs, a_ids, v_available, v_selected);
    EXPECT_EQ(v_selected, (std::vector<std::string>{Title(gfEmail), Title(gfContact)}));
    // Ids 0, 14 to 18 and 21 are never offered, and the two selected ids must not appear among the
    // available titles either.
    for (const int i_never : {0, 14, 15, 16, 17, 18, 21, int(gfEmail), int(gfContact)})
        EXPECT_EQ(std::count(v_available.begin(), v_available.end(), Title(i_never)), 0) << i_never;
    // The 26 titles minus the 7 never offered, minus the 2 already selected, leaves 17 available.
    EXPECT_EQ(v_available.size(), 26u - 7u - 2u);
    EXPECT_TRUE(std::is_sorted(v_available.begin(), v_available.end()));

    // Mapping titles back keeps the selection order and yields only the two known ids; the dropped
    // 99 does not return.
    const ZelArray<UINT> a_back = IdsFromTitles(v_defs, v_selected);
    ASSERT_EQ(a_back.GetSize(), 2);
    EXPECT_EQ(a_back[0], static_cast<UINT>(gfEmail));
    EXPECT_EQ(a_back[1], static_cast<UINT>(gfContact));
}

TEST(HtmlColumns, MovesAppendInTheOrderMoved)
{
    std::vector<std::string> v_from{"a", "b", "c", "d"};
    std::vector<std::string> v_to{"x"};
    // Rows 1 and 3 ("b", "d") leave v_from and are appended after "x". Their new positions in
    // v_to, 1 and 2, are returned.
    EXPECT_EQ(MoveRows(v_from, {1, 3}, v_to), (std::vector<int>{1, 2}));
    EXPECT_EQ(v_from, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(v_to, (std::vector<std::string>{"x", "b", "d"}));
    // Moving back appends at the end and does not restore the old position, so "x" follows "c".
    MoveRows(v_to, {0}, v_from);
    EXPECT_EQ(v_from, (std::vector<std::string>{"a", "c", "x"}));
}

TEST(HtmlColumns, ChoiceNeedsTheGroupViewAndKeepsIdsOnCancel)
{
    ScriptedHtmlColumns columns;
    ZelArray<UINT> a_ids;
    a_ids.Add(gfEmail);
    FakePanes no_groups(false);
    // Without a group view no column request is made at all, and the ids are left as they were.
    EXPECT_FALSE(SelectHtmlColumns(&no_groups, a_ids));
    EXPECT_TRUE(columns.Requests().empty());

    FakePanes panes(true);
    // With the group view, the default scripted answer cancels. The single id stays, and the view
    // was looked up with activation asked.
    EXPECT_FALSE(SelectHtmlColumns(&panes, a_ids)); // cancelled
    EXPECT_EQ(a_ids.GetSize(), 1);
    EXPECT_EQ(panes.vFound.back(), (std::pair<std::string, BOOL>{kGroupView, TRUE}));

    // OK with an empty selection is a choice of nothing.
    columns.AnswerWith([](std::vector<std::string>& v_available, std::vector<std::string>& v_selected) {
        // The one selected title (gfEmail) is moved back to available, so OK confirms an empty
        // selection and clears the ids.
        MoveRows(v_selected, {0}, v_available);
        return TRUE;
    });
    EXPECT_TRUE(SelectHtmlColumns(&panes, a_ids));
    EXPECT_EQ(a_ids.GetSize(), 0);
}

TEST(HtmlDialog, MemberNamesShowTheirSubOptionsAtOnce)
{
    HtmlExportOptions options;
    options.iMemberLayout = 1;
    const std::string s_folder = fs::temp_directory_path().string();
    // The given path is split into the folder and the file name the dialog opens with.
    FileDialogRequest request = MakeHtmlRequest(options, s_folder + "/page");
    EXPECT_EQ(request.sFolder, s_folder);
    EXPECT_EQ(request.sFileName, "page");
    // Member names start off, so their three sub-options start hidden.
    for (const int i_id : {IDC_HTML_WRAPPING, IDC_HTML_ONE_PER_LINE, IDC_HTML_ROLE})
        EXPECT_FALSE(request.FindOption(i_id)->bVisible) << i_id;
    // A click on a hidden option leaves its value unchanged.
    request.Click(IDC_HTML_ROLE); // hidden: nothing happens
    EXPECT_FALSE(request.FindOption(IDC_HTML_ROLE)->bValue);

    // Turning member names on shows and enables all three sub-options in the same click.
    request.Click(IDC_HTML_MEMBER_NAMES);
    for (const int i_id : {IDC_HTML_WRAPPING, IDC_HTML_ONE_PER_LINE, IDC_HTML_ROLE})
        EXPECT_TRUE(request.FindOption(i_id)->bVisible && request.FindOption(i_id)->bEnabled) << i_id;
    // This follows from iMemberLayout being 1 in the options passed in.
    EXPECT_TRUE(request.FindOption(IDC_HTML_ONE_PER_LINE)->bValue);
    request.Click(IDC_HTML_WRAPPING);
    request.Click(IDC_HTML_ROLE);
    request.Click(HtmlExportOptions::IDC_BY_PARTICIPANT);
    // Reading the request back gives the clicked kind, member names on, role on and layout 0 after
    // the wrapping click.
    const HtmlExportOptions read = ReadHtmlRequest(request);
    EXPECT_EQ(read.iKindId, HtmlExportOptions::IDC_BY_PARTICIPANT);
    EXPECT_TRUE(read.bMemberNames);
    EXPECT_EQ(read.iMemberLayout, 0);
    EXPECT_TRUE(read.bRole);
}

// Both exports open where the event's own last export went when that is a
// folder here; else the last part of the stored name (after a slash or
// backslash, without a drive, as a file made on another system keeps it)
// opens beside the event file, or in the documents folder for an event
// never saved. A first export is offered under the event's name.
TEST(ExportDialogs, OfferTheEventsOwnNameBesideItsFile)
{
    // The documents folder is pointed at the temporary folder through XDG_DOCUMENTS_DIR while this
    // test runs.
    const std::string s_documents = fs::temp_directory_path().string();
    const EnvScope documents("XDG_DOCUMENTS_DIR", s_documents);
    // A real folder is needed so that a stored name inside it counts as a folder that exists here.
    const fs::path fs_web = fs::temp_directory_path() / ("rvx_export_web_" + std::to_string(getpid()));
    fs::create_directories(fs_web);
    const std::string s_web = fs_web.string();
    // This event path is never created; only its folder part is expected back.
    const std::string s_eventPath = "/srv/events/camp.eve";
    struct Case {
        std::string sStored;
        std::string sEventName;
        std::string sEventPath;
        std::string sFolder;
        std::string sHtmlName;
        std::string sTextName;
    } a_cases[] = {
        {"", "Summer camp", "", s_documents, "Summer camp.htm", "Summer camp.txt"},
        {"page.htm", "Summer camp", "", s_documents, "page.htm", "page.htm"},
        {s_web + "/page", "Summer camp", s_eventPath, s_web, "page", "page"},
        {"C:\\events\\spring.htm", "Summer camp", s_eventPath, "/srv/events", "spring.htm", "spring.htm"},
        {"C:\\events\\spring", "Summer camp", "", s_documents, "spring", "spring"},
        {"D:spring", "Summer camp", s_eventPath, "/srv/events", "spring", "spring"},
        {"\\\\server\\share\\out/web\\page", "Summer camp", s_eventPath, "/srv/events", "page", "page"},
        // A folder of another system, or one gone since.
        {"/no/such/folder/page", "Summer camp", s_eventPath, "/srv/events", "page", "page"},
        {"C:\\events\\", "Summer camp", s_eventPath, "/srv/events", "Summer camp.htm", "Summer camp.txt"},
        // Without an event name: the file's name.
        {"", "", s_eventPath, "/srv/events", "camp.htm", "camp.txt"},
    };
    // Each case is run through both dialogs. For example, "C:\\events\\spring.htm" with the event
    // path gives folder /srv/events and name spring.htm for both dialogs. The two names differ
    // only when built from the event's name, as in "Summer camp.htm" and "Summer camp.txt".
    for (const Case& c : a_cases) {
        const FileDialogRequest html = MakeHtmlRequest(HtmlExportOptions(), c.sStored, c.sEventName, c.sEventPath);
        EXPECT_EQ(html.sFolder, c.sFolder) << c.sStored;
        EXPECT_EQ(html.sFileName, c.sHtmlName) << c.sStored;
        const FileDialogRequest text =
            MakeTextRequest(std::make_shared<TextChoice>(), c.sStored, c.sEventName, c.sEventPath);
        EXPECT_EQ(text.sFolder, c.sFolder) << c.sStored;
        EXPECT_EQ(text.sFileName, c.sTextName) << c.sStored;
    }
    // The test's own web folder is removed here because the fixture's TearDown does not cover it.
    fs::remove_all(fs_web);
}

TEST(TextDialog, OnlyTheTimetableTakesTimesAndTheFlagIsKept)
{
    auto p_choice = std::make_shared<TextChoice>();
    // An unknown kind falls back to the venues option, as the next check expects.
    p_choice->iKindId = 1234; // unknown: venues
    p_choice->bTimes = TRUE;
    FileDialogRequest request = MakeTextRequest(p_choice, "");
    EXPECT_TRUE(request.FindOption(TextExport::IDC_VENUES)->bValue);
    // The pointer into the request is read again after each click, so the test relies on the
    // option staying in place.
    FileDialogOption* p_times = request.FindOption(TextExport::IDC_INCLUDE_TIMES);
    // Times is disabled and shown off for a kind other than the timetable, even though the choice
    // holds TRUE.
    EXPECT_FALSE(p_times->bEnabled);
    EXPECT_FALSE(p_times->bValue);

    // Switching to the timetable enables times and shows the kept TRUE again.
    request.Click(TextExport::IDC_TIMETABLE);
    EXPECT_TRUE(p_times->bEnabled);
    EXPECT_TRUE(p_times->bValue);
    // A click on times writes straight through to the shared choice, before any dialog result.
    request.Click(TextExport::IDC_INCLUDE_TIMES);
    EXPECT_FALSE(p_choice->bTimes);
    request.Click(TextExport::IDC_INCLUDE_TIMES);
    // Times is clicked back on, then Groups is chosen: the box shows off, but the choice keeps
    // TRUE and takes the groups kind.
    request.Click(TextExport::IDC_GROUPS);
    EXPECT_FALSE(p_times->bValue);
    EXPECT_TRUE(p_choice->bTimes);
    EXPECT_EQ(p_choice->iKindId, TextExport::IDC_GROUPS);
}

TEST_F(ExportCommandsTest, CancelledDialogStoresAndWritesNothing)
{
    EventDoc& doc = Event.Doc();
    // The member-names click happens in a dialog that is then cancelled, so the stored option must
    // stay off afterwards.
    Files.AnswerWith([](FileDialogRequest& request) {
        request.Click(IDC_HTML_MEMBER_NAMES);
        return FALSE;
    });
    ExportHtml(doc, nullptr, CHighTime(2026, 1, 1, 0, 0, 0));
    Files.AnswerCancel();
    ExportText(doc, nullptr);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(HtmlExportOptions::FromDoc(doc).bMemberNames);
    EXPECT_TRUE(Boxes.Boxes().empty());
    // No export file was written into the test folder by either dialog.
    EXPECT_TRUE(fs::is_empty(Dir));
}

TEST_F(ExportCommandsTest, HtmlExportStoresOptionsAndWritesThePage)
{
    EventDoc& doc = Event.Doc();
    const std::string s_path = (Dir / "fest.html").string();
    Files.AnswerWith([&](FileDialogRequest& request) {
        EXPECT_EQ(request.sTitle, "Export as HTML");
        // Group listing is on in a newly built event, so this click turns it off.
        request.Click(IDC_HTML_GROUP_LISTING); // on in a new event: now off
        request.sPath = s_path;
        return TRUE;
    });
    ExportHtml(doc, nullptr, CHighTime(2026, 1, 1, 0, 0, 0));
    // A confirmed dialog stores its options in the event, which marks the event modified.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(HtmlExportOptions::FromDoc(doc).bGroupListing);
    // The stored export name drops the extension: ".../fest.html" is kept as ".../fest".
    EXPECT_EQ(doc.GetMiscOptions().GetExportFileName(), (Dir / "fest").string());
    const std::string s_page = ReadFile(s_path);
    // rfind with position 0 is a starts-with test. The page must open with this head, using CR LF
    // line ends.
    EXPECT_EQ(s_page.rfind("<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n", 0), 0u);
    // No doubled CR means line ends were not converted a second time on writing.
    EXPECT_EQ(s_page.find("\r\r"), std::string::npos);
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    EXPECT_EQ(Boxes.Boxes()[0].sText, "Your timetable was exported to '" + s_path + "'.");
}

TEST_F(ExportCommandsTest, CancelledItemDialogKeepsOptionsAndWritesNoFile)
{
    EventDoc& doc = Event.Doc();
    FakePanes panes(true);
    const fs::path path = Dir / "fest.htm";
    // The existing content shows whether the export overwrote the file.
    std::ofstream(path) << "older";
    Files.AnswerWith([&](FileDialogRequest& request) {
        request.Click(IDC_HTML_COMBINE);
        request.sPath = path.string();
        return TRUE;
    });
    ExportHtml(doc, &panes, CHighTime(2026, 1, 1, 0, 0, 0));
    // With a group view open, the column choice is asked once. Its default scripted answer cancels
    // it.
    EXPECT_EQ(Columns.Requests().size(), 1u);
    // The file dialog's options are stored even though the column choice that followed was
    // cancelled, and the file keeps its old content.
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(HtmlExportOptions::FromDoc(doc).bCombine);
    EXPECT_EQ(ReadFile(path), "older");
    EXPECT_TRUE(Boxes.Boxes().empty());

    // Confirmed: the choice is stored in its order.
    doc.SetModifiedFlag(false);
    // AnswerPath confirms the file dialog with just this path and no option clicks.
    Files.AnswerPath(path.string());
    // Only the email title is moved to the selection, so exactly that id is expected to be stored.
    Columns.AnswerWith([](std::vector<std::string>& v_available, std::vector<std::string>& v_selected) {
        const auto it = std::find(v_available.begin(), v_available.end(), Title(gfEmail));
        MoveRows(v_available, {static_cast<int>(it - v_available.begin())}, v_selected);
        return TRUE;
    });
    ExportHtml(doc, &panes, CHighTime(2026, 1, 1, 0, 0, 0));
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(doc.GetMiscOptions().GetHtmlItems().GetSize(), 1);
    EXPECT_EQ(doc.GetMiscOptions().GetHtmlItems()[0], static_cast<UINT>(gfEmail));
    // The overwritten page now has the groups section.
    EXPECT_NE(ReadFile(path).find("<h2><a name=\"Groups\">"), std::string::npos);
}

TEST_F(ExportCommandsTest, WriteFailuresAreReportedAndNotCalledSuccess)
{
    EventDoc& doc = Event.Doc();
    doc.GetMiscOptions().SetSecondOption(0); // no group listing to choose
    struct Case {
        std::string sPath;
        std::string sMessage;
    };
    // A file in a folder that does not exist cannot be created. /dev/full opens, but writes to it
    // fail, so each case reaches a different message.
    const Case a_cases[] = {
        {(Dir / "missing" / "x.txt").string(), "Cannot create file '" + (Dir / "missing" / "x.txt").string() + "'."},
        {"/dev/full", "Error while writing to file '/dev/full'."},
    };
    for (const Case& c : a_cases) {
        // Both exports are run for each failing path, and each must report the same message.
        for (const bool b_html : {true, false}) {
            // The boxes are cleared so each run is checked for exactly one message of its own.
            Boxes.Clear();
            Files.AnswerPath(c.sPath);
            if (b_html)
                ExportHtml(doc, nullptr, CHighTime(2026, 1, 1, 0, 0, 0));
            else
                ExportText(doc, nullptr);
            ASSERT_EQ(Boxes.Boxes().size(), 1u) << c.sPath;
            EXPECT_EQ(Boxes.Boxes()[0].sText, c.sMessage);
            // Failures are shown with the exclamation icon style.
            EXPECT_NE(Boxes.Boxes()[0].uStyle & MB_ICONEXCLAMATION, 0u);
        }
    }
    // This confirms the device the second case depends on exists here.
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}

TEST_F(ExportCommandsTest, TextExportCountsWhatItWrote)
{
    // A default-constructed event with nothing in it shows the count and file for an export of
    // zero items.
    EventDoc empty;
    const fs::path path = Dir / "tt.csv";
    Files.AnswerWith([&](FileDialogRequest& request) {
        request.Click(TextExport::IDC_TIMETABLE);
        request.sPath = path.string();
        return TRUE;
    });
    ExportText(empty, nullptr);
    // The chosen kind is stored even in this empty event.
    EXPECT_EQ(empty.GetMiscOptions().GetTextExportKindId(), TextExport::IDC_TIMETABLE);
    EXPECT_EQ(ReadFile(path), "\xEF\xBB\xBF");
    ASSERT_EQ(Boxes.Boxes().size(), 1u);
    // The count is written as-is: zero gives "0 items", and one gives "1 items" below.
    EXPECT_EQ(Boxes.Boxes()[0].sText, "0 items were exported to '" + path.string() + "'.");

    Boxes.Clear();
    Files.AnswerWith([&](FileDialogRequest& request) {
        request.Click(TextExport::IDC_GROUPS);
        request.sPath = path.string();
        return TRUE;
    });
    ExportText(Event.Doc(), nullptr);
    EXPECT_EQ(Boxes.Boxes()[0].sText, "1 items were exported to '" + path.string() + "'.");
    // A groups export starts with its header row right after the leading bytes.
    EXPECT_EQ(ReadFile(path).rfind("\xEF\xBB\xBFGroup,Contact,", 0), 0u);
}

// The schedule cells come from the open view of the kind exported: the
// venue's cell lists the group placed in it.
TEST_F(ExportCommandsTest, TextExportFillsTheScheduleCellsOfAnOpenView)
{
    // Choir is placed in the Hall at 09:00 without a lock, as the final false argument gives.
    Event.Place(0, "Hall", "09:00", "Choir", false);
    const fs::path path = Dir / "venues.csv";
    // Both passes write the same path, so each read sees only that pass's file.
    for (const bool b_view : {false, true}) {
        Files.AnswerWith([&](FileDialogRequest& request) {
            request.Click(TextExport::IDC_VENUES);
            request.sPath = path.string();
            return TRUE;
        });
        // Without the venue view, the export runs with no view to fill the schedule cells, so
        // "Choir" is absent.
        FakePanes panes(b_view ? std::vector<std::string>{kVenueView} : std::vector<std::string>{});
        ExportText(Event.Doc(), &panes);
        const std::string s_file = ReadFile(path);
        EXPECT_EQ(s_file.find("Choir") != std::string::npos, b_view) << s_file;
    }
}

// A group locked into one of its two placements, carrying every stored
// field: the HTML listing's and the text file's locked timeslots name the
// locked placement only, their schedules both.
TEST_F(ExportCommandsTest, LockedTimeslotsNameOnlyTheLockedPlacement)
{
    testevent::EventBuilder event;
    event.Name("Fest")
        .Days({"Mon"})
        .Slots(-1, {"09:00-10:00", "10:00-11:00"})
        .Style("Folk")
        .Style("Jazz")
        .Facility("Piano")
        .Facility("Stage")
        .Venue("Hall")
        .Participant("Ann Lee")
        .Group("Choir")
        .Member("Choir", "Ann Lee", "alto")
        .Timetable()
        .Place(0, "Hall", "09:00", "Choir")
        .Place(0, "Hall", "10:00", "Choir", true);
    EventDoc& doc = event.Doc();
    // Every stored field of the group is filled, with style and facility keys passed in reverse
    // name order.
    testevent::GiveEveryField(event.GetGroup("Choir"), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                              testevent::KeysInReverseNameOrder(doc.GetFacilities()));
    // The HTML listing is limited to two columns: locked timeslots, then the schedule.
    ZelArray<UINT> a_items;
    a_items.Add(gfLockedTimeslots);
    a_items.Add(gfScheduleDayVenueSlot);
    doc.GetMiscOptions().SetHtmlItems(a_items);
    FakePanes panes(std::vector<std::string>{kGroupView});

    const fs::path page = Dir / "fest.htm";
    Files.AnswerPath(page.string());
    // The column choice is confirmed without changes, so the stored two items are used.
    Columns.AnswerWith([](std::vector<std::string>&, std::vector<std::string>&) { return TRUE; });
    ExportHtml(doc, &panes, CHighTime(2026, 1, 1, 0, 0, 0));
    const std::string s_page = ReadFile(page);
    // The locked cell names only the 10:00 placement, while the schedule cell lists both, joined
    // with a line break.
    EXPECT_NE(s_page.find("<td><h4>(Mon 10:00am (Hall))</h4></td>"
                          "<td><h4>(Mon - Hall - 09:00am to 10:00am,<br />Mon - Hall - 10:00am to 11:00am)</h4></td>"),
              std::string::npos)
        << s_page;

    const fs::path text = Dir / "fest.csv";
    Files.AnswerWith([&](FileDialogRequest& request) {
        request.Click(TextExport::IDC_GROUPS);
        request.sPath = text.string();
        return TRUE;
    });
    ExportText(doc, &panes);
    const std::string s_text = ReadFile(text);
    // In the text row, the schedule names both placements and the locked field names the 10:00 one
    // only, followed by the notes field.
    EXPECT_NE(s_text.find(",\"Hall - Mon 09:00am to 10:00am,Hall - Mon 10:00am to 11:00am\","
                          "\"Mon 10:00am...11:00am (Hall)\",\"Bring the music stands. Ask for the key.\",\r\n"),
              std::string::npos)
        << s_text;
}

TEST_F(ExportCommandsTest, ParticipantSchedulesComeFromTheOpenParticipantView)
{
    // Ann Lee joins the Choir, which is placed, so her schedule has one entry when the view is
    // open.
    Event.Participant("Ann Lee").Member("Choir", "Ann Lee").Place(0, "Hall", "09:00", "Choir");
    const fs::path path = Dir / "people.csv";
    for (bool b_open : {false, true}) {
        Files.AnswerWith([&](FileDialogRequest& request) {
            request.Click(TextExport::IDC_PARTICIPANTS);
            request.sPath = path.string();
            return TRUE;
        });
        FakePanes panes(b_open ? std::vector<std::string>{kParticipantView} : std::vector<std::string>{});
        ExportText(Event.Doc(), &panes);
        const std::string s_file = ReadFile(path);
        // Both the venue form and the group form of the entry appear only with the participant
        // view open.
        EXPECT_EQ(s_file.find("\"Hall - Mon 09:00am to 10:00am\"") != std::string::npos, b_open) << s_file;
        EXPECT_EQ(s_file.find("\"Choir - Mon 09:00am to 10:00am\"") != std::string::npos, b_open) << s_file;
    }
}

// The progress window of the export as the user works it: each reading of
// the clock moves it by the step asked; Cancel is pressed at the pump
// asked (0: never).
class ScriptedExportWindow : public IReportProgress {
public:
    void Open(ProgressModel& model) override
    {
        pModel = &model;
        ++nOpened;
    }
    void Refresh() override {}
    // The pump count starts at 1, so a cancel pump of 0 never matches. On the matching pump,
    // OnCancel runs before the state is recorded, so that entry already reflects the cancel.
    void Pump() override
    {
        ++nPumps;
        if (pModel != nullptr && nPumps == nCancelAtPump)
            pModel->OnCancel();
        if (pModel != nullptr)
            vShown.push_back({pModel->GetDescription(), pModel->GetStepPos(), pModel->GetStepMax(),
                              pModel->IsStopEnabled() != FALSE});
    }
    void Yield() override {}
    void Close() override
    {
        pModel = nullptr;
        ++nClosed;
    }
    // Each clock reading advances by uStep. With 400 the readings are 400, 800, 1200 and so on.
    // With 0 the clock stands still and the export never counts as long.
    DWORD GetTickCount() override { return uTicks += uStep; }

    // The window's model, while it is open.
    ProgressModel* pModel = nullptr;
    DWORD uStep = 0;
    DWORD uTicks = 0;
    int nCancelAtPump = 0;
    int nOpened = 0, nClosed = 0, nPumps = 0;
    // What each pump left on the window.
    struct Shown {
        std::string sDescription;
        int iStep;
        int nSteps;
        bool bStop;
    };
    std::vector<Shown> vShown;
};

// A long text export shows its progress, and Cancel in it ends the export
// with no file and nothing said; a short one shows no window. Either way a
// file written is the one written without a window.
TEST_F(ExportCommandsTest, ALongTextExportShowsItsProgressAndCancelLeavesNoFile)
{
    // Forty participants give forty steps, so a cancel can land partway through.
    for (int i = 0; i < 40; ++i)
        Event.Participant("Person " + std::to_string(i)).Member("Choir", "Person " + std::to_string(i));
    Event.Place(0, "Hall", "09:00", "Choir");
    const fs::path path = Dir / "people.csv";
    // Every run uses the same dialog script and an open participant view. Only the progress window
    // differs between runs.
    const auto export_with = [&](IReportProgress* p_progress) {
        Files.AnswerWith([&](FileDialogRequest& request) {
            request.Click(TextExport::IDC_PARTICIPANTS);
            request.sPath = path.string();
            return TRUE;
        });
        FakePanes panes(std::vector<std::string>{kParticipantView});
        Boxes.Clear();
        ExportText(Event.Doc(), &panes, p_progress);
    };
    // A run with no progress window gives the bytes every windowed run that completes must match.
    export_with(nullptr);
    const std::string s_plain = ReadFile(path);
    ASSERT_NE(s_plain.find("\"Hall - Mon 09:00am to 10:00am\""), std::string::npos) << s_plain;

    struct Case {
        const char* pWhat;
        DWORD uStep;
        int nCancelAtPump;
        bool bWindow;
        bool bWritten;
    };
    const Case a_cases[] = {
        {"quick: no window", 0, 0, false, true},
        {"slow: the window, to the end", 400, 0, true, true},
        {"slow, cancelled at the first pump", 400, 1, true, false},
        {"slow, cancelled halfway", 400, 4, true, false},
    };
    for (const Case& c : a_cases) {
        // The file is removed first so that its existence reflects only this run.
        fs::remove(path);
        ScriptedExportWindow window;
        window.uStep = c.uStep;
        window.nCancelAtPump = c.nCancelAtPump;
        export_with(&window);
        EXPECT_EQ(window.nOpened, c.bWindow ? 1 : 0) << c.pWhat;
        // A window that was opened must also be closed, whether the export completed or was
        // cancelled.
        EXPECT_EQ(window.nClosed, window.nOpened) << c.pWhat;
        EXPECT_EQ(fs::exists(path), c.bWritten) << c.pWhat;
        if (c.bWritten) {
            EXPECT_EQ(ReadFile(path), s_plain) << c.pWhat;
            ASSERT_EQ(Boxes.Boxes().size(), 1u) << c.pWhat;
            EXPECT_EQ(Boxes.Boxes()[0].sText, "40 items were exported to '" + path.string() + "'.") << c.pWhat;
        } else {
            EXPECT_TRUE(Boxes.Boxes().empty()) << c.pWhat;
            // Stopped where it was cancelled, not at the end.
            ASSERT_FALSE(window.vShown.empty()) << c.pWhat;
            // The last step shown is below 40, because the export stopped where it was cancelled.
            EXPECT_LT(window.vShown.back().iStep, 40) << c.pWhat;
        }
        if (c.bWindow) {
            ASSERT_FALSE(window.vShown.empty()) << c.pWhat;
            EXPECT_EQ(window.vShown.front().sDescription, "Exporting participants") << c.pWhat;
            EXPECT_EQ(window.vShown.front().nSteps, 40) << c.pWhat;
            // The first recorded state has Stop not enabled, in every windowed case, including the
            // cancel at the first pump.
            EXPECT_FALSE(window.vShown.front().bStop) << c.pWhat;
        }
    }
}

} // namespace
