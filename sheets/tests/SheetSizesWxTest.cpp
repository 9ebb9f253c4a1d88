// Every resizable sheet and wizard at the size it opens at and shown larger,
// in the program under a window manager: each page lays out its anchored
// controls for the room it has, measured from the page's own design, as its
// anchoring says (grow, move or stay), whatever size the sheet opened at.
// A control that grows keeps the margins its design gives it to the page's
// right and bottom edges, one that moves keeps its distance to them.
//
// A page's design is read from the page as the sheet initialises, before
// any page is laid out: the size the page declares (the wizards' pages), or
// else the room its shown controls take with the margin they keep at the
// left repeated at the right and the bottom. The sheets open wider than
// most of their pages' designs (their tabs, their largest page), so the
// opening size itself already shows whether a page fills its room.
//
// Each sheet is first opened at its own size and every page is looked at.
// Then it is shown larger before its pages are seen: the group and venue
// sheets, which keep their size for the run, are made larger, cancelled and
// opened again, as the user would; the others are made larger as they
// open. Every page must then hold each control where its anchors put it for
// the room it has, and again after one more resize made while the last page
// shows.
//
// With ROTAVEX_SHOW_SECONDS set, each page stays on screen that long once
// checked, for screenshots (ROTAVEX_SHOW_ONLY names one sheet: "group",
// "venue", "participant", "preferences", "scheduling rules", "Define
// event", "import").
#include "sheets/GroupPSheet.h"
#include "sheets/tests/ProgramSheets.h"

#include <climits>
#include <functional>
#include <map>
#include <sstream>
#include <wx/button.h>
#include <wx/eventfilter.h>

// Rectangles and sizes as a failed check shows them.
void PrintTo(const wxRect& rc, std::ostream* p_out)
{
    *p_out << "(" << rc.x << ", " << rc.y << ", " << rc.width << " x " << rc.height << ")";
}
void PrintTo(const wxSize& sz, std::ostream* p_out) { *p_out << sz.x << " x " << sz.y; }

namespace {

using namespace programsheets;

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment(&InstallSheets));

// A control's rectangle on the whole page (a page that scrolls shows only
// part of it).
wxRect OnPage(const ZelSizingPropPage& page, const wxWindow& control)
{
    wxRect rc = control.GetRect();
    rc.SetPosition(page.CalcUnscrolledPosition(rc.GetPosition()));
    return rc;
}

std::string Describe(const wxWindow& control)
{
    std::ostringstream s_out;
    s_out << wxString(control.GetClassInfo()->GetClassName()).utf8_string() << " " << control.GetId();
    const wxString s_label = control.GetLabel();
    if (!s_label.empty())
        s_out << " \"" << s_label.utf8_string().substr(0, 30) << "\"";
    return s_out.str();
}

// What a page shows: its client size and each control's rectangle, in the
// order the page made its controls.
struct PageShot {
    wxSize szClient;
    std::vector<wxRect> vRects;
};

PageShot Shoot(const ZelSizingPropPage& page)
{
    PageShot shot;
    shot.szClient = page.GetClientSize();
    for (const wxWindow* p_child : page.GetChildren())
        shot.vRects.push_back(OnPage(page, *p_child));
    return shot;
}

// A page's design as the page was made: the size it declares, else what its
// shown controls take with their left margin at the right and the bottom.
wxSize DesignOf(const ZelSizingPropPage& page)
{
    if (page.GetMinSize().x > 0 && page.GetMinSize().y > 0)
        return page.GetMinSize();
    int i_left = INT_MAX;
    wxSize sz_extent(0, 0);
    for (const wxWindow* p_child : page.GetChildren()) {
        if (p_child->IsTopLevel() || !p_child->IsShown())
            continue;
        const wxRect rc = OnPage(page, *p_child);
        i_left = std::min(i_left, rc.x);
        sz_extent.IncTo(wxSize(rc.GetRight() + 1, rc.GetBottom() + 1));
    }
    return i_left == INT_MAX ? wxSize(0, 0) : sz_extent + wxSize(i_left, i_left);
}

// Takes the design of each page of every sizing sheet as the sheet
// initialises, before its first page is laid out.
class DesignsAsMade : public wxEventFilter {
public:
    DesignsAsMade() { wxEvtHandler::AddFilter(this); }
    ~DesignsAsMade() override { wxEvtHandler::RemoveFilter(this); }
    int FilterEvent(wxEvent& event) override
    {
        if (event.GetEventType() == wxEVT_INIT_DIALOG) {
            if (auto* p_sheet = dynamic_cast<ZelSizingPropSheet*>(event.GetEventObject())) {
                for (int i = 0; i < p_sheet->GetPageCount(); ++i) {
                    const ZelSizingPropPage* p_page = p_sheet->GetPage(i);
                    if (p_page != nullptr && !p_page->HasInitialisedPage())
                        mDesigns[p_page] = DesignOf(*p_page);
                }
            }
        }
        return Event_Skip;
    }
    // The page's design; a page added to a wizard after it opened declares
    // its size.
    wxSize Of(const ZelSizingPropPage& page) const
    {
        auto it = mDesigns.find(&page);
        return it != mDesigns.end() ? it->second : page.GetMinSize();
    }
    std::map<const ZelSizingPropPage*, wxSize> mDesigns;
};

// Where the anchors put a control that had the rectangle rc at the page's
// design size, for a growth of the page from it: each edge moves by its
// share of the growth.
wxRect Anchored(const wxRect& rc, const ZelSizingControlInfo& info, const wxSize& growth)
{
    const int i_left = rc.x + info.uX1 * growth.x / 100;
    const int i_right = rc.x + rc.width + info.uX2 * growth.x / 100;
    const int i_top = rc.y + info.uY1 * growth.y / 100;
    const int i_bottom = rc.y + rc.height + info.uY2 * growth.y / 100;
    return wxRect(i_left, i_top, i_right - i_left, i_bottom - i_top);
}

// The page lays out its anchored controls for the room it has, measured
// from its design: each one where its anchors put it for the page's growth
// from the design (its right and bottom margins those of the design for a
// control that grows or moves with that edge); the others where they were
// at the opening size (p_opening; not checked without). The number of
// anchored controls.
int ExpectLaidOutForItsRoom(const ZelSizingPropPage& page, const wxSize& sz_design, const PageShot* p_opening,
                            const std::string& s_where)
{
    SCOPED_TRACE(s_where);
    const wxSize sz_room = page.GetClientSize();
    EXPECT_GT(sz_design.x, 0);
    EXPECT_GT(sz_design.y, 0);
    EXPECT_EQ(page.GetOpeningClientSize(), sz_design) << "the page initialises at its design size";
    EXPECT_GE(sz_room.x, sz_design.x) << "the sheet has the room of each of its pages' designs";
    EXPECT_GE(sz_room.y, sz_design.y);
    EXPECT_LE(page.GetVirtualSize().x, sz_room.x) << "a page with the room it needs does not scroll";
    EXPECT_LE(page.GetVirtualSize().y, sz_room.y);
    const wxSize growth = sz_room - sz_design;
    if (p_opening != nullptr) {
        EXPECT_EQ(page.GetChildren().size(), p_opening->vRects.size());
        if (page.GetChildren().size() != p_opening->vRects.size())
            return 0;
    }
    std::size_t i = 0;
    int n_anchored = 0;
    for (const wxWindow* p_child : page.GetChildren()) {
        const wxRect rc = OnPage(page, *p_child);
        const ZelSizingControlInfo* p_info = page.GetSizingHeader().FindRecord(const_cast<wxWindow*>(p_child));
        if (p_info != nullptr) {
            ++n_anchored;
            // Where the page put the control at its design size.
            const ZelRect& rc_placed = p_info->GetInitialRect();
            const wxRect rc_design(rc_placed.left, rc_placed.top, rc_placed.Width(), rc_placed.Height());
            const wxRect rc_expected = Anchored(rc_design, *p_info, growth);
            EXPECT_EQ(rc, rc_expected) << Describe(*p_child) << " (anchored " << int(p_info->uX1) << "/"
                                       << int(p_info->uX2) << ", " << int(p_info->uY1) << "/" << int(p_info->uY2)
                                       << "): right and bottom margins " << sz_room.x - rc.GetRight() - 1 << ", "
                                       << sz_room.y - rc.GetBottom() - 1 << " in a room of " << sz_room.x << " x "
                                       << sz_room.y << "; the design gives "
                                       << sz_room.x - rc_expected.GetRight() - 1 << ", "
                                       << sz_room.y - rc_expected.GetBottom() - 1;
        } else if (p_opening != nullptr) {
            EXPECT_EQ(rc, p_opening->vRects[i]) << Describe(*p_child) << " (stays)";
        }
        ++i;
    }
    return n_anchored;
}

// Sets the sheet's size and waits until the window manager has given it.
void Resize(ZelSizingPropSheet& sheet, const wxSize& sz_client)
{
    sheet.SetClientSize(sz_client);
    ASSERT_TRUE(WaitUntil([&] { return sheet.GetClientSize() == sz_client; }, kWaitMs))
        << "the sheet takes the size " << sz_client.x << " x " << sz_client.y;
    Pump();
}

class SheetSizesWxTest : public ProgramSheetsTest {
protected:
    void SetUp() override
    {
        ProgramSheetsTest::SetUp();
        // Each test starts from the group sheet's own size.
        GroupPSheet::ForgetPosition();
    }

    // The sheet at the size it opens at: every page looked at, f_then
    // before it is cancelled.
    void ShootAtOpening(Sheet e_sheet, const std::function<void(ZelSizingPropSheet&)>& f_then)
    {
        RunSheet(e_sheet, [&](ZelSizingPropSheet& sheet) {
            szOpened = sheet.GetClientSize();
            WalkPages(sheet, [&](int i_page, ZelSizingPropPage& page) {
                mOpening[i_page] = Shoot(page);
                nAnchored += ExpectLaidOutForItsRoom(page, Designs.Of(page), nullptr,
                                                     Where(e_sheet, i_page, page, "at the opening size"));
            });
            f_then(sheet);
            PressInLoop(sheet, wxID_CANCEL);
        });
        ASSERT_FALSE(mOpening.empty());
    }

    // What checks a page as it shows in the larger sheet.
    std::function<void(int, ZelSizingPropPage&)> CheckPage(Sheet e_sheet, ZelSizingPropSheet& sheet, const char* p_when)
    {
        return [this, e_sheet, &sheet, p_when](int i_page, ZelSizingPropPage& page) {
            ++nPages;
            auto it = mOpening.find(i_page);
            ASSERT_NE(it, mOpening.end()) << "page " << i_page << " was not there at the opening size";
            // The book gives the page the sheet's growth once the toolkit
            // has laid the sheet out.
            WaitUntil([&] { return page.GetClientSize() - it->second.szClient == sheet.GetClientSize() - szOpened; },
                      kWaitMs);
            ShowAWhile(SheetName(e_sheet));
            const std::string s_where = Where(e_sheet, i_page, page, p_when);
            EXPECT_GT(page.GetClientSize().x, it->second.szClient.x) << s_where << ": wider than at the opening size";
            EXPECT_GT(page.GetClientSize().y, it->second.szClient.y) << s_where << ": taller than at the opening size";
            nAnchored += ExpectLaidOutForItsRoom(page, Designs.Of(page), &it->second, s_where);
        };
    }

    static std::string Where(Sheet e_sheet, int i_page, const ZelSizingPropPage& page, const char* p_when)
    {
        return std::string(SheetName(e_sheet)) + ", page " + std::to_string(i_page) + " \""
               + page.GetCaption().utf8_string() + "\", " + p_when;
    }

    DesignsAsMade Designs;
    std::map<int, PageShot> mOpening;
    wxSize szOpened;
    int nPages = 0;
    int nAnchored = 0;
};

TEST_P(SheetSizesWxTest, EveryPageLaysOutForTheSizeTheSheetIsShownAt)
{
    const Sheet e_sheet = GetParam();
    // The group and venue sheets keep the size the user gave them for the
    // rest of the run.
    const bool b_keepsSize = e_sheet == Sheet::eGroup || e_sheet == Sheet::eVenue;
    const wxSize grow(130, 90);
    const wxSize grow_again(50, 40);
    ShootAtOpening(e_sheet, [&](ZelSizingPropSheet& sheet) {
        if (b_keepsSize) {
            ASSERT_NO_FATAL_FAILURE(Resize(sheet, szOpened + grow));
        }
    });
    RunSheet(e_sheet, [&](ZelSizingPropSheet& sheet) {
        if (b_keepsSize) {
            EXPECT_EQ(sheet.GetClientSize(), szOpened + grow) << "the sheet opens at the size it was left at";
        } else {
            ASSERT_NO_FATAL_FAILURE(Resize(sheet, szOpened + grow));
        }
        WalkPages(sheet, CheckPage(e_sheet, sheet, "shown larger"));
        // Larger again while the last page shows: every page follows, those
        // already seen and the one on screen alike.
        ASSERT_NO_FATAL_FAILURE(Resize(sheet, sheet.GetClientSize() + grow_again));
        WalkPages(sheet, CheckPage(e_sheet, sheet, "made larger again"), true);
        PressInLoop(sheet, wxID_CANCEL);
    });
    EXPECT_GE(nPages, 2 * static_cast<int>(mOpening.size()));
    EXPECT_GT(nAnchored, 0) << "the sheet's pages anchor some of their controls";
    EXPECT_LT(Doc().GetParticipants().FindByName("Cal Dunn"), 0) << "Cancel imports nothing";
}

// The group sheet maximised, cancelled and opened again: it opens
// maximised, every page laid out for it.
TEST_F(SheetSizesWxTest, AMaximisedGroupSheetReopensWithEveryPageLaidOutForIt)
{
    ShootAtOpening(Sheet::eGroup, [](ZelSizingPropSheet& sheet) {
        sheet.Maximize(true);
        ASSERT_TRUE(WaitUntil([&] { return sheet.IsMaximized(); }, kWaitMs));
        Pump();
    });
    RunSheet(Sheet::eGroup, [&](ZelSizingPropSheet& sheet) {
        ASSERT_TRUE(WaitUntil([&] { return sheet.IsMaximized(); }, kWaitMs)) << "the sheet opens maximised";
        ASSERT_TRUE(WaitUntil([&] { return sheet.GetClientSize().y > szOpened.y; }, kWaitMs));
        WalkPages(sheet, CheckPage(Sheet::eGroup, sheet, "maximised"));
        PressInLoop(sheet, wxID_CANCEL);
    });
    EXPECT_EQ(nPages, static_cast<int>(mOpening.size()));
}

INSTANTIATE_TEST_SUITE_P(Sheets, SheetSizesWxTest, ::testing::ValuesIn(aEverySheet), SheetParamName);

} // namespace
