// Every resizable sheet and wizard shown larger than it opens, in the
// program under a window manager: each page lays out its anchored controls
// for the size the sheet has when the page is shown, whatever size the
// sheet opened at, as its anchoring says (grow, move or stay).
//
// Each sheet is first opened at its own size and every page is looked at,
// which gives every control's rectangle at the opening size. Then it is
// shown larger before its pages are seen: the group and venue sheets, which
// keep their size for the run, are made larger, cancelled and opened again,
// as the user would; the others are made larger as they open. Every page
// must then hold each control where its anchors put it for the page's
// growth, and again after one more resize made while the last page shows.
//
// With ROTAVEX_SHOW_SECONDS set, each page stays on screen that long once
// checked, for screenshots (ROTAVEX_SHOW_ONLY names one sheet: "group",
// "venue", "participant", "preferences", "scheduling rules", "Define
// event", "import").
#include "sheets/GroupPSheet.h"
#include "sheets/tests/ProgramSheets.h"

#include <functional>
#include <map>
#include <sstream>
#include <wx/button.h>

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

// Where the anchors put a control that was at rc when the page had its
// opening size, for a growth of the page: each edge moves by its share of
// the growth, a control without anchors stays.
wxRect Anchored(const wxRect& rc, const ZelSizingControlInfo* p_info, const wxSize& growth)
{
    if (p_info == nullptr)
        return rc;
    const int i_left = rc.x + p_info->uX1 * growth.x / 100;
    const int i_right = rc.x + rc.width + p_info->uX2 * growth.x / 100;
    const int i_top = rc.y + p_info->uY1 * growth.y / 100;
    const int i_bottom = rc.y + rc.height + p_info->uY2 * growth.y / 100;
    return wxRect(i_left, i_top, i_right - i_left, i_bottom - i_top);
}

// The page shows each control where its anchors put it for the page's
// growth since the opening shot; the number of anchored controls.
int ExpectFollows(const PageShot& opening, const ZelSizingPropPage& page, const std::string& s_where)
{
    SCOPED_TRACE(s_where);
    const wxSize growth = page.GetClientSize() - opening.szClient;
    EXPECT_GT(growth.x, 0) << "the page is wider than at the opening size";
    EXPECT_GT(growth.y, 0) << "the page is taller than at the opening size";
    EXPECT_EQ(page.GetChildren().size(), opening.vRects.size());
    if (page.GetChildren().size() != opening.vRects.size())
        return 0;
    std::size_t i = 0;
    int n_anchored = 0;
    for (const wxWindow* p_child : page.GetChildren()) {
        const ZelSizingControlInfo* p_info = page.GetSizingHeader().FindRecord(const_cast<wxWindow*>(p_child));
        n_anchored += p_info != nullptr ? 1 : 0;
        EXPECT_EQ(OnPage(page, *p_child), Anchored(opening.vRects[i], p_info, growth))
            << Describe(*p_child) << (p_info != nullptr ? " (anchored)" : " (stays)") << ", growth " << growth.x
            << " x " << growth.y;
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
            WalkPages(sheet, [&](int i_page, ZelSizingPropPage& page) { mOpening[i_page] = Shoot(page); });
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
            nAnchored += ExpectFollows(it->second, page,
                                       std::string(SheetName(e_sheet)) + ", page " + std::to_string(i_page) + " \""
                                           + page.GetCaption().utf8_string() + "\", " + p_when);
        };
    }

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
