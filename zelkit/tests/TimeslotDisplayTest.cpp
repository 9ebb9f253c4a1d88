// The display grid on the fake window: slot texts and icons its parent
// supplies, fitted below or beside the icon, split over lines or shortened;
// the set width from the texts measured once; the spacing search; a moment
// (a time of no length) drawn and clicked, and moments closer than their
// bands side by side; the read-only pop-up.
//
// Slot texts use the 8-point slot font of the fake port: 5 pixels a
// character, 11 pixels a line. The edges are 2 pixels.
#include "zelkit/controls/ZelTimeslotDisplayGrid.h"
#include "zelkit/tests/TimeslotGridFixture.h"

#include <map>
#include <string>
#include <vector>

namespace {

class TestDisplayGrid : public ZelTimeslotDisplayGrid {
public:
    using ZelTimeslotDisplayGrid::DrawSlotText;
    using ZelTimeslotDisplayGrid::GetSlotShape;
    using ZelTimeslotDisplayGrid::Shorten;
    using ZelTimeslotDisplayGrid::Split;

    // A slot of some seconds with its item data.
    void Put(int i_day, int i_set, const ZelOleDateTime& dt_start, int i_seconds, DWORD u_item)
    {
        GetTimeslotList(i_day, i_set).Add(ZelTimeslot(dt_start, Seconds(i_seconds), static_cast<WORD>(i_set), u_item));
    }
    // A moment, as an owner hands in a time of no length.
    void PutMoment(int i_day, int i_set, const ZelOleDateTime& dt_start, DWORD u_item)
    {
        GetTimeslotList(i_day, i_set).Add(ZelTimeslot(dt_start, dtsMomentLength(), static_cast<WORD>(i_set), u_item));
    }
    CRect Rect(int i_day, int i_set, int i_slot) const
    {
        CRect rc;
        GetSlotRect(i_day, i_set, i_slot, rc);
        return rc;
    }
};

const int iIcon = 0; // the bitmap the parent keeps

class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ZelTimeslotGrid::Settings() = ZelTimeslotSettings();
        Host.fNotify = [this](int i_code, void* p_record) -> long {
            if (i_code == ZTSN_SLOTTEXT) {
                auto* p_text = static_cast<ZelTimeslotTextNotify*>(p_record);
                const auto it = Texts.find(p_text->dwItemData);
                if (it == Texts.end())
                    return 0;
                p_text->sText = it->second;
                return 1;
            }
            if (i_code == ZTSN_SLOTICON) {
                auto* p_icon = static_cast<ZelTimeslotIconNotify*>(p_record);
                const auto it = Icons.find(p_icon->dwItemData);
                if (it == Icons.end())
                    return 0;
                p_icon->hBitmap = &iIcon;
                p_icon->uIconSize = it->second;
                return 1;
            }
            return 0;
        };
    }
    void TearDown() override { ZelTimeslotGrid::Settings() = ZelTimeslotSettings(); }

    // One day of one set, 08:00 to 10:00 at the spacing given (15 minutes:
    // 32 pixels a quarter of an hour).
    void Build(int i_spacing = 15, int i_hour_end = 10)
    {
        ZelTimeslotGrid::Settings().dtsPrevSpacing = Minutes(i_spacing);
        Grid.UsePrevSpacing(TRUE);
        Host.Attach(Grid);
        Grid.Set24Hour(TRUE);
        Grid.SetNumDays(1);
        Grid.SetDisplayStart(FALSE, 8, 0);
        Grid.SetDisplayEnd(TRUE, i_hour_end, 0);
    }
    // The texts drawn, in order.
    std::vector<FakeDrawOp> Draw(int i_slot, int* p_fits = nullptr)
    {
        FakeDrawPort port;
        ZelTimeslotGrid::SetStdContext ctx(Grid, port);
        const int b_fits = Grid.DrawSlotText(port, ctx, 0, 0, static_cast<UINT>(i_slot), TRUE);
        if (p_fits)
            *p_fits = b_fits;
        port.Ops.clear();
        Grid.DrawSlotText(port, ctx, 0, 0, static_cast<UINT>(i_slot), FALSE);
        return port.Ops;
    }
    static std::vector<std::string> Texts_(const std::vector<FakeDrawOp>& ops)
    {
        std::vector<std::string> v;
        for (const FakeDrawOp& op : ops)
            if (op.sKind == "text")
                v.push_back(op.sText);
        return v;
    }

    ZelRecordingErrorReports Reports;
    FakeHost Host;
    TestDisplayGrid Grid;
    std::map<DWORD, std::string> Texts;
    std::map<DWORD, UINT> Icons;
};

TEST_F(DisplayTest, SplitAndShorten)
{
    struct SplitCase {
        const char* pText;
        int n;
        int bResult;
        const char* pAfter;
    } const a_split[] = {
        {"abcdefgh", 1, 1, "abcd\r\nefgh\r\n"},
        {"abcdefg", 1, 1, "abcd\r\nefg\r\n"},
        {"abcdefghij", 2, 1, "abcd\r\nefg\r\nhij\r\n"},
        {"abc", 1, 0, "abc"},
        {"a\r\nb", 1, 0, "ab"},
        {"abcd\r\nefgh\r\n", 1, 1, "abcd\r\nefgh\r\n"},
    };
    for (const SplitCase& c : a_split) {
        std::string s = c.pText;
        EXPECT_EQ(Grid.Split(s, c.n), c.bResult) << c.pText;
        EXPECT_EQ(s, c.pAfter) << c.pText;
    }
    std::string s = "abcdefghij";
    const std::pair<int, const char*> a_steps[] = {{1, "abcdef..."}, {1, "ab..."}, {0, "ab..."}};
    for (const auto& [b_result, p_after] : a_steps) {
        EXPECT_EQ(Grid.Shorten(s), b_result);
        EXPECT_EQ(s, p_after);
    }
}

TEST_F(DisplayTest, AnIconInATwentyPixelSlotIsFourteenSquareWithTheTextBeside)
{
    Build();
    // 563 seconds from a line: 20 pixels.
    Grid.Put(0, 0, At(9, 0), 563, 1);
    Texts[1] = "ab";
    Icons[1] = 32;
    Grid.Recompute();
    const CRect rc = Grid.Rect(0, 0, 0);
    ASSERT_EQ(rc.Height(), 20);
    const std::vector<FakeDrawOp> ops = Draw(0);
    ASSERT_FALSE(ops.empty());
    EXPECT_EQ(ops[0].sKind, "bitmap");
    EXPECT_EQ(ops[0].rc, CRect(rc.left + 2, rc.top + 2, rc.left + 16, rc.top + 16)) << "20 - two edges - 2";
    EXPECT_EQ(ops[0].pBitmap, &iIcon);
    EXPECT_EQ(ops[0].cColor, ZelRGB(255, 255, 255)) << "white is transparent";
    ASSERT_EQ(Texts_(ops), std::vector<std::string>{"ab"});
    const FakeDrawOp& text = ops[1];
    EXPECT_GE(text.rc.left, rc.left + 2 + 14 + 2) << "beside the icon";

    // However tall, a slot is one plain rectangle.
    Grid.Put(0, 0, At(8, 0), 3600, 2);
    CRect rc_whole, rc_top, rc_middle, rc_bottom;
    EXPECT_EQ(Grid.GetSlotShape(0, 0, 0, rc_whole, rc_top, rc_middle, rc_bottom, FALSE, nullptr), 0);
    EXPECT_EQ(rc_whole.Height(), 128);
    EXPECT_EQ(rc_middle, rc_whole);
    EXPECT_TRUE(rc_top.IsRectEmpty() && rc_bottom.IsRectEmpty());
}

TEST_F(DisplayTest, ATextThatFitsBelowTheIconGoesThereCentred)
{
    Build();
    Grid.Put(0, 0, At(8, 0), 3600, 1); // 128 pixels
    Grid.Put(0, 0, At(9, 0), 900, 2);  // 32 pixels: no room below a 16-pixel icon
    Texts[1] = Texts[2] = "Lock";
    Icons[1] = Icons[2] = 16;
    Grid.Recompute();
    struct Case {
        const char* pName;
        int iSlot;
        bool bBelow;
    } const a_cases[] = {{"tall", 0, true}, {"short", 1, false}};
    for (const Case& c : a_cases) {
        CRect r = Grid.Rect(0, 0, c.iSlot);
        r.DeflateRect(2, 2);
        const std::vector<FakeDrawOp> ops = Draw(c.iSlot);
        ASSERT_EQ(Texts_(ops), std::vector<std::string>{"Lock"}) << c.pName;
        const CRect& rc_text = ops[1].rc;
        if (c.bBelow) {
            EXPECT_GE(rc_text.top, r.top + 16 + 2) << c.pName;
            EXPECT_NEAR(rc_text.left - r.left, r.right - rc_text.right, 1) << c.pName << ": centred across the slot";
        } else {
            EXPECT_GE(rc_text.left, r.left + 16 + 2) << c.pName;
            EXPECT_LT(rc_text.top, r.top + 16) << c.pName;
        }
    }
}

TEST_F(DisplayTest, ATextTooWideIsSplitAndOneTooBigShortened)
{
    // The column takes its width from texts of 7 characters (42 pixels at
    // the control's 10 points, plus 9) the first time; 90 pixels leave it
    // that wide. The slot's inside is 47 pixels wide.
    Host.rcClient = CRect(0, 0, 90, 400);
    Build();
    Grid.Put(0, 0, At(8, 0), 900, 1);  // 32 pixels: two lines
    Grid.Put(0, 0, At(9, 0), 422, 2);  // 15 pixels: one line
    Grid.Put(0, 0, At(9, 30), 900, 3); // a short text
    Texts[1] = Texts[2] = Texts[3] = "abcdefg";
    Grid.Recompute();
    ASSERT_EQ(Grid.GetSetWidth(), 51);
    ASSERT_EQ(Grid.Rect(0, 0, 1).Height(), 15);
    Texts[1] = Texts[2] = "abcdefghijklmnop";
    Texts[3] = "ab";
    struct Case {
        const char* pName;
        int iSlot;
        std::vector<std::string> vLines;
        int bFits;
    } const a_cases[] = {
        {"two lines of eight", 0, {"abcdefgh", "ijklmnop"}, 1},
        {"one line: shortened until it fits", 1, {"abcd..."}, 1},
        {"short enough", 2, {"ab"}, 1},
    };
    for (const Case& c : a_cases) {
        int b_fits = -1;
        EXPECT_EQ(Texts_(Draw(c.iSlot, &b_fits)), c.vLines) << c.pName;
        EXPECT_EQ(b_fits, c.bFits) << c.pName;
    }
    // No room for a line at all: shortened to the end and drawn anyway.
    Grid.Put(0, 0, At(9, 15), 300, 4); // 10 pixels
    Texts[4] = "abcdefghij";
    int b_fits = -1;
    EXPECT_EQ(Texts_(Draw(2, &b_fits)), std::vector<std::string>{"ab..."});
    EXPECT_EQ(b_fits, 0);
}

TEST_F(DisplayTest, TheParentAsksForTextIconAndColourAndMayHaveNone)
{
    Build();
    Grid.Put(0, 0, At(8, 0), 1800, 7);
    Grid.Recompute();
    Host.vCodes.clear();
    EXPECT_TRUE(Draw(0).empty()) << "no text and no icon: nothing drawn";
    int n_text = 0, n_icon = 0, n_colour = 0;
    for (int i_code : Host.vCodes) {
        n_text += i_code == ZTSN_SLOTTEXT;
        n_icon += i_code == ZTSN_SLOTICON;
        n_colour += i_code == ZTSN_SLOTTEXTCOLOR;
    }
    EXPECT_EQ(n_text, 2) << "measured, then drawn";
    EXPECT_EQ(n_icon, 2);
    EXPECT_EQ(n_colour, 2);
    // An empty answered text is a text; nothing shows of it.
    Texts[7] = "";
    int b_fits = 0;
    EXPECT_TRUE(Texts_(Draw(0, &b_fits)).size() <= 1);
    EXPECT_EQ(b_fits, 1);
}

TEST_F(DisplayTest, TheColumnsFollowTheTextsMeasuredFirst)
{
    // 137 pixels: the columns are not widened to fill the window.
    Host.rcClient = CRect(0, 0, 137, 400);
    Build();
    Grid.Put(0, 0, At(8, 0), 1800, 1);
    Grid.Put(0, 0, At(9, 0), 1800, 2);
    Texts[1] = "abcdefghij";         // 60 pixels at the control's 10 points
    Texts[2] = "abcdefghijabcdefghij"; // 120
    Grid.Recompute();
    EXPECT_EQ(Grid.GetSetWidth(), 99) << "the average 90, plus 9: laid out empty, the grid measured nothing yet";
    Texts[1] = Texts[2] = "ab";
    Grid.Recompute();
    EXPECT_EQ(Grid.GetSetWidth(), 99) << "the widths measured first hold";
}

TEST_F(DisplayTest, ResizeLooksForTheCoarsestSpacingAtWhichTextsFit)
{
    struct Case {
        const char* pName;
        int iStart; // spacing before
        int iSeconds;
        int iEnd; // spacing after
    } const a_cases[] = {
        {"fits from the start", 15, 1800, 15},
        {"halved, then widened while it fits", 120, 1800, 60},
        {"never fits: a minute", 15, 1, 1},
    };
    for (const Case& c : a_cases) {
        Build(c.iStart, 23);
        Grid.Put(0, 0, At(8, 0), c.iSeconds, 1);
        Texts[1] = "ab";
        Grid.Resize();
        EXPECT_EQ(Grid.GetSpacing(), Minutes(c.iEnd)) << c.pName;
        EXPECT_EQ(Grid.CheckSlotSizes(), c.iEnd > 1) << c.pName;
    }
    // A step out that would not leave room for the text is taken back.
    Build(120, 23);
    Grid.Put(0, 0, At(8, 0), 1800, 1);
    Grid.Resize();
    ASSERT_TRUE(Grid.IsScrollBarVisible(SB_VERT));
    Grid.OnCommand(ZelTimeslotGrid::ID_TSLOT_ZOOMOUT);
    EXPECT_EQ(Grid.GetSpacing(), Minutes(60));
    EXPECT_TRUE(Grid.HasZoomed());
}

// A moment (a time of no length the owner hands in) shows as a band one
// line high hanging from its time, with its text, and the band takes the
// left and the right button and names the time in the tip; the spacing is
// not made finer for it.
TEST_F(DisplayTest, AMomentShowsAsABandAtItsTimeAndTakesClicks)
{
    Build(15, 12);
    Grid.Put(0, 0, At(8, 0), 1800, 1);
    Grid.PutMoment(0, 0, At(9, 15), 2);
    Texts[1] = "Band";
    Texts[2] = "Choir";
    Grid.Resize();
    EXPECT_EQ(Grid.GetSpacing(), Minutes(15)) << "the moment's text fits its band";
    const CRect rc = Grid.Rect(0, 0, 1);
    CPoint pt_line;
    ASSERT_TRUE(Grid.TimeToPoint(At(9, 15), pt_line));
    EXPECT_EQ(rc.top, pt_line.y) << "the band hangs from the moment's time";
    EXPECT_GE(rc.Height(), FakeDrawPort::LineHeight(10)) << "a line of text high";

    FakeDrawPort port;
    Grid.Paint(port, Host.GetClientArea());
    bool b_text = false;
    for (const FakeDrawOp& op : port.Of("text"))
        b_text = b_text || (op.sText == "Choir" && rc.top <= op.rc.top && op.rc.bottom <= rc.bottom);
    EXPECT_TRUE(b_text) << "its text is drawn in its band";

    // Clicks in the band, below the line: the left button and the right
    // one take the moment; the tip names its time.
    const CPoint pt_band(rc.CenterPoint().x, rc.bottom - 2);
    Grid.OnLButtonDown(0, pt_band);
    EXPECT_TRUE(Grid.GetTimeslotList(0, 0)[1].IsSelected()) << "the left button";
    EXPECT_EQ(Host.nBeeps, 0);
    Grid.OnLButtonDown(0, Grid.Rect(0, 0, 0).CenterPoint());
    EXPECT_FALSE(Grid.GetTimeslotList(0, 0)[1].IsSelected());
    Grid.OnRButtonDown(0, pt_band);
    EXPECT_TRUE(Grid.GetTimeslotList(0, 0)[1].IsSelected()) << "the right button";
    EXPECT_FALSE(Grid.GetTimeslotList(0, 0)[0].IsSelected());
    Host.ptCursor = pt_band;
    Grid.OnMouseMove(0, pt_band);
    EXPECT_FALSE(Grid.IsMagnifyMode()) << "a band is big enough to click";
    Grid.OnTimer(ZelTimeslotGrid::uTipTimer);
    EXPECT_EQ(Host.sTip, "09:15");
}

// Moments whose bands overlap, one another or through a band between
// them, take lanes side by side: each the first lane free at its time,
// all of a cluster of one width, in the moments' part of the column (its
// right half where one of them crosses a slot, the left half the slot's);
// a moment apart keeps the part whole. A click in a lane takes its moment.
TEST_F(DisplayTest, MomentsCloserThanABandTakeLanesSideBySide)
{
    struct LaneCase {
        const char* pName;
        std::vector<int> vMinutes; // the moments, minutes after 09:00
        bool bSlot;                // a slot 09:00-09:30 in the column
        std::vector<int> vLanes;   // each moment's lane
        std::vector<int> vOf;      // the lanes of its cluster
    } const a_cases[] = {
        {"three within a band", {0, 3, 6}, false, {0, 1, 2}, {3, 3, 3}},
        {"a chain whose ends are apart", {0, 6, 12}, false, {0, 1, 0}, {2, 2, 2}},
        {"two close and one apart", {0, 6, 60}, false, {0, 1, 0}, {2, 2, 1}},
        {"two close across a slot", {0, 6}, true, {0, 1}, {2, 2}},
        {"one crossing a slot, one just below it", {25, 31}, true, {0, 1}, {2, 2}},
    };
    for (const LaneCase& c : a_cases) {
        SCOPED_TRACE(c.pName);
        Grid.GetTimeslotList(0, 0).RemoveAll();
        Build(15, 12);
        DWORD u_item = 1;
        if (c.bSlot)
            Grid.Put(0, 0, At(9, 0), 1800, 100);
        for (const int i_minutes : c.vMinutes)
            Grid.PutMoment(0, 0, At(9, i_minutes), u_item++);
        Grid.Resize();
        ASSERT_EQ(Grid.GetSpacing(), Minutes(15));
        const ZelTimeslotList& list = Grid.GetTimeslotList(0, 0);
        ASSERT_EQ(list.GetCount(), static_cast<int>(c.vMinutes.size()) + (c.bSlot ? 1 : 0));
        // A band reaches past six minutes below its time, not past twelve.
        CPoint pt_0, pt_6, pt_12;
        ASSERT_TRUE(Grid.TimeToPoint(At(9, 0), pt_0) && Grid.TimeToPoint(At(9, 6), pt_6)
                    && Grid.TimeToPoint(At(9, 12), pt_12));
        CRect rc_column;
        ASSERT_TRUE(Grid.SetToRect(0, 0, rc_column));
        for (int i = 0; i < list.GetCount(); ++i) {
            const DWORD u = list[i].GetItemData();
            const CRect rc = Grid.Rect(0, 0, i);
            if (u == 100) {
                EXPECT_EQ(rc.left, rc_column.left);
                EXPECT_EQ(rc.right, rc_column.left + rc_column.Width() / 2) << "the slot keeps the left half";
                continue;
            }
            const std::size_t k = u - 1;
            ASSERT_GT(rc.Height(), pt_6.y - pt_0.y);
            ASSERT_LT(rc.Height(), pt_12.y - pt_0.y);
            CRect rc_part = rc_column;
            if (c.bSlot)
                rc_part.left += rc_column.Width() / 2;
            const LONG n = c.vOf[k], i_lane = c.vLanes[k];
            EXPECT_EQ(rc.left, rc_part.left + rc_part.Width() * i_lane / n) << "moment " << k;
            EXPECT_EQ(rc.right, rc_part.left + rc_part.Width() * (i_lane + 1) / n) << "moment " << k;
            Grid.OnLButtonDown(0, rc.CenterPoint());
            for (int j = 0; j < list.GetCount(); ++j)
                EXPECT_EQ(list[j].IsSelected() != 0, j == i) << "a click on moment " << k << ": slot " << j;
        }
    }
}

TEST_F(DisplayTest, TheReadOnlyPopupAndTheEditingOne)
{
    Build(5);
    Grid.Put(0, 0, At(8, 0), 1800, 1);
    Grid.Recompute();
    const ZelMenu extra = {{32841, "&Lock", 0, 0}};
    Grid.GeneralPopup(CPoint(10, 20), &extra);
    std::vector<UINT> v_ids, v_greyed;
    for (const ZelMenuItem& item : Host.vMenu) {
        v_ids.push_back(item.uId);
        if (item.uId && !item.bEnabled)
            v_greyed.push_back(item.uId);
    }
    using G = ZelTimeslotGrid;
    EXPECT_EQ(v_ids, (std::vector<UINT>{G::ID_EDIT_COPY, 0, G::ID_TSLOT_ZOOMIN, G::ID_TSLOT_ZOOMOUT, 0,
                                         G::ID_EDIT_SELECT_ALL, G::ID_TSLOT_UNSELECTALL, 0, G::ID_TSLOT_24HOUR, 0,
                                         32841}));
    EXPECT_EQ(v_greyed, (std::vector<UINT>{G::ID_EDIT_COPY, G::ID_TSLOT_ZOOMIN, G::ID_TSLOT_UNSELECTALL, 32841}))
        << "nothing selected, the finest spacing";
    EXPECT_EQ(Host.ptMenu, CPoint(10, 20));
    EXPECT_FALSE(Grid.IsCommandEnabled(G::ID_EDIT_PASTE));

    Grid.SetReadOnly(FALSE);
    Grid.GeneralPopup(CPoint(0, 0), nullptr);
    EXPECT_EQ(Host.vMenu.size(), G::LoadPopupMenu(0).size()) << "editing: the plain grid's menu";
    EXPECT_TRUE(Grid.IsCommandEnabled(G::ID_EDIT_PASTE));
}

} // namespace
