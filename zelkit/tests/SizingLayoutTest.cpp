// The anchoring arithmetic of resizable windows, over windows of paper.
#include "framework/Settings.h"
#include "zelkit/dialogs/ZelProfile.h"
#include "zelkit/dialogs/ZelSizingLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

using Header = ZelSizingControlInfo::Header;

// Windows as records: a top-level window with a client size and a screen
// rectangle, and controls with rectangles in its client area.
class PaperPort : public IZelSizingPort {
public:
    struct Wnd {
        bool bAlive = true;
        LONG iCx = 0, iCy = 0;
        ZelSizingPosition pos;
    };
    std::map<ZelSzHandle, Wnd> mWnds;
    std::vector<ZelSzHandle> vDeleted;
    int nRedraws = 0;

    // A handle counts as a window only while it has an entry and bAlive is set, so clearing bAlive
    // makes every query below fail, as the last record restore relies on.
    bool IsWindow(ZelSzHandle h) const override
    {
        auto it = mWnds.find(h);
        return it != mWnds.end() && it->second.bAlive;
    }
    bool GetClientSize(ZelSzHandle h, LONG& i_cx, LONG& i_cy) const override
    {
        if (!IsWindow(h))
            return false;
        // at() is used rather than operator[] so that a const query cannot add entries; IsWindow
        // has already checked that the entry exists.
        i_cx = mWnds.at(h).iCx;
        i_cy = mWnds.at(h).iCy;
        return true;
    }
    bool GetPlacement(ZelSzHandle h, ZelSizingPosition& pos) const override
    {
        if (!IsWindow(h))
            return false;
        pos = mWnds.at(h).pos;
        return true;
    }
    // Unlike the queries, this does not check IsWindow; operator[] adds an entry for an unknown
    // handle.
    bool SetPlacement(ZelSzHandle h, const ZelSizingPosition& pos) override
    {
        mWnds[h].pos = pos;
        return true;
    }
    // Moving a control writes only the normal rectangle, which is what RectOf reads back in the
    // tests.
    void MoveWindow(ZelSzHandle h, const ZelRect& rc) override { mWnds[h].pos.rcNormal = rc; }
    void Redraw(ZelSzHandle) override { ++nRedraws; }
    void OnDeleteControl(ZelSzHandle h) override { vDeleted.push_back(h); }

    ZelRect RectOf(ZelSzHandle h) const { return mWnds.at(h).pos.rcNormal; }
};

// Small integers stand in for handles; the tests only need them distinct, and 99 is never given an
// entry, so it is no window.
ZelSzHandle H(int i) { return reinterpret_cast<ZelSzHandle>(static_cast<std::intptr_t>(i)); }

// A window of 300 x 200 client pixels whose frame adds 10 across and 30
// down, at (100, 50) on the screen, with one control at (10, 20, 110, 60).
struct Fixture {
    PaperPort port;
    Header header;
    ZelSzHandle hDlg = H(1);
    ZelSzHandle hCtrl = H(2);

    // The header is built in the initialiser list, before the records exist, and Init runs only
    // after the dialog and control records are filled in.
    explicit Fixture(ZelSizingTypes::Freedom e_freedom = ZelSizingTypes::freedomBoth)
        : header(e_freedom, false, port)
    {
        port.mWnds[hDlg].iCx = 300;
        port.mWnds[hDlg].iCy = 200;
        port.mWnds[hDlg].pos.uShowCmd = ZEL_SW_SHOWNORMAL;
        // The frame is 310 by 230, which is 10 and 30 more than the client, and these are the
        // minimum tracking sizes expected after OnInitDialog.
        port.mWnds[hDlg].pos.rcNormal = {100, 50, 410, 280};
        port.mWnds[hCtrl].pos.rcNormal = {10, 20, 110, 60};
        header.Init(hDlg);
    }
    // Only the client size changes; the frame rectangle stays, so a test that needs the frame to
    // shrink too sets rcNormal itself.
    void Grow(LONG i_cx, LONG i_cy)
    {
        port.mWnds[hDlg].iCx = i_cx;
        port.mWnds[hDlg].iCy = i_cy;
    }
};

TEST(SizingLayout, ModesAndPercentagesPlaceControlsByTheGrowth)
{
    struct Case {
        BYTE x1, x2, y1, y2;
        LONG cx, cy;
        ZelRect expected;
        const char* what;
    };
    // The percentages give the share of the growth each edge takes. In the third case, growth 7 at
    // 50% is 7*50/100 = 3, so left 10+3 = 13 and right 110+3 = 113. In the fifth, both axes
    // shrank, so the growth is taken as zero.
    const Case a_cases[] = {
        {0, 100, 0, 100, 340, 250, {10, 20, 150, 110}, "stretch grows both far edges"},
        {100, 100, 100, 100, 340, 250, {50, 70, 150, 110}, "move keeps the size"},
        {50, 50, 0, 0, 307, 200, {13, 20, 113, 60}, "half of an odd growth truncates toward zero"},
        {50, 50, 50, 50, 301, 201, {10, 20, 110, 60}, "half of one pixel is nothing"},
        {0, 100, 0, 0, 250, 150, {10, 20, 110, 60}, "a smaller client lays out as at the opening size"},
        {25, 75, 0, 0, 400, 200, {35, 20, 185, 60}, "any percentage"},
    };
    for (const Case& c : a_cases) {
        Fixture f;
        f.header.OnInitDialog(0);
        ASSERT_NE(f.header.AddSzControlEx(f.hCtrl, c.x1, c.x2, c.y1, c.y2), nullptr) << c.what;
        f.Grow(c.cx, c.cy);
        // ChangeSize reports true only when neither axis is below the opening client size of 300
        // by 200.
        const bool b_grown = c.cx >= 300 && c.cy >= 200;
        EXPECT_EQ(f.header.ChangeSize(c.cx, c.cy), b_grown) << c.what;
        EXPECT_EQ(f.port.RectOf(f.hCtrl), c.expected) << c.what;
    }
}

TEST(SizingLayout, NegativeGrowthIsClampedPerAxisAndReportsFalse)
{
    Fixture f;
    f.header.OnInitDialog(0);
    f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeStretch, ZelSizingTypes::modeMove);
    // Narrower but taller: the width stays at the opening layout, the
    // height still moves the control, and the result says it was clamped.
    EXPECT_FALSE(f.header.ChangeSize(280, 230));
    // Width 280 clamps the horizontal growth to 0, so the stretch adds nothing, while the height
    // grows by 30 and moves the top and bottom from 20 and 60 to 50 and 90.
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{10, 50, 110, 90}));
    EXPECT_TRUE(f.header.ChangeSize(310, 230));
    // Width 310 now grows by 10, so the stretched right edge goes from 110 to 120.
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{10, 50, 120, 90}));
    EXPECT_EQ(f.port.nRedraws, 2);
}

// A window that had to open smaller than its controls were placed for (a
// screen too small for it): the controls take the room there is as their
// anchors say, and the layout and the minimum work from there on; an axis
// that did not shrink keeps its opening size.
TEST(SizingLayout, ShrinkingTheOpeningSizePlacesControlsForTheRoomThereIs)
{
    Fixture f;
    const ZelSzHandle h_button = H(3);
    f.port.mWnds[h_button].pos.rcNormal = {200, 160, 280, 190};
    // Before OnInitDialog there is no opening size to shrink, so the call refuses.
    EXPECT_FALSE(f.header.ShrinkOpeningSize(260, 170)) << "not before the initialisation";
    f.header.OnInitDialog(0);
    f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeStretch, ZelSizingTypes::modeStretch);
    f.header.AddSzControl(h_button, ZelSizingTypes::modeMove, ZelSizingTypes::modeMove);
    EXPECT_FALSE(f.header.ShrinkOpeningSize(300, 240)) << "the size given is nowhere smaller";

    // 40 narrower and 30 shorter, with the frame's 10 and 30 round it.
    f.Grow(260, 170);
    f.port.mWnds[f.hDlg].pos.rcNormal = {100, 50, 370, 250};
    ASSERT_TRUE(f.header.ShrinkOpeningSize(260, 170));
    // Growth is -40 and -30: the stretched control's right edge 110 becomes 70 and its bottom 60
    // becomes 30, while its top-left stays.
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{10, 20, 70, 30})) << "a stretching control gets smaller";
    // The moved button shifts by the same -40 and -30, from (200, 160) to (160, 130).
    EXPECT_EQ(f.port.RectOf(h_button), (ZelRect{160, 130, 240, 160})) << "a moving one moves in";
    EXPECT_EQ(f.header.GetInitClientWidth(), 260);
    EXPECT_EQ(f.header.GetInitClientHeight(), 170);
    ZelMinMaxInfo info;
    f.header.OnGetMinMaxInfo(info);
    // The new minimum is the shrunk frame, 310-40 = 270 by 230-30 = 200.
    EXPECT_EQ(info.iMinTrackX, 270) << "the minimum comes down by as much";
    EXPECT_EQ(info.iMinTrackY, 200);

    // From there on the layout works from the new opening size.
    EXPECT_TRUE(f.header.ChangeSize(300, 190));
    // Growth is now measured from 260 by 170: +40 and +20 bring the control back to right 110 and
    // bottom 50, and the button to (200, 150).
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{10, 20, 110, 50}));
    EXPECT_EQ(f.port.RectOf(h_button), (ZelRect{200, 150, 280, 180}));
    EXPECT_FALSE(f.header.ChangeSize(250, 190)) << "smaller than the new opening size is clamped again";
    // Width 250 is under 260, so the horizontal growth clamps to 0 and the right edge returns to
    // 70, while the height's growth of 20 still applies.
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{10, 20, 70, 50}));

    // Wider than the opening size but shorter: only the height comes down,
    // and the control keeps the width it has grown by, as it has no size
    // event after this to widen it again.
    Fixture g;
    g.header.OnInitDialog(0);
    g.header.AddSzControl(g.hCtrl, ZelSizingTypes::modeStretch, ZelSizingTypes::modeMove);
    g.Grow(330, 180);
    // Only the height is below the opening size, so only the height's opening value drops, to 180;
    // the width keeps 300.
    ASSERT_TRUE(g.header.ShrinkOpeningSize(330, 180));
    EXPECT_EQ(g.header.GetInitClientWidth(), 300);
    EXPECT_EQ(g.header.GetInitClientHeight(), 180);
    // The control is laid out with growth +30 across and -20 down: right 110+30 = 140, top 20-20 =
    // 0, bottom 60-20 = 40.
    EXPECT_EQ(g.port.RectOf(g.hCtrl), (ZelRect{10, 0, 140, 40})) << "placed for the width the window has";
    EXPECT_TRUE(g.header.ChangeSize(300, 180));
    // At width 300 the horizontal growth is back to 0, so the right edge is 110 again.
    EXPECT_EQ(g.port.RectOf(g.hCtrl), (ZelRect{10, 0, 110, 40})) << "its opening place is the shrunk one";
}

TEST(SizingLayout, RefusalsBeforeInitialisationAndForFixedControls)
{
    Fixture f;
    EXPECT_FALSE(f.header.IsInitialized());
    EXPECT_EQ(f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeStretch, ZelSizingTypes::modeStretch), nullptr)
        << "nothing is anchored before the window's initialisation";
    EXPECT_FALSE(f.header.ChangeSize(400, 300));
    ZelSizingPosition pos;
    pos.uFlags = 77;
    // The record is left as given, so the 77 in uFlags survives.
    EXPECT_TRUE(f.header.StoreWindowPosition(pos)) << "a record store before initialisation succeeds silently";
    EXPECT_EQ(pos.uFlags, 77u);

    f.header.OnInitDialog(0);
    // A control that neither moves nor stretches on either axis gets no record, whether given by
    // mode or as all-zero percentages.
    EXPECT_EQ(f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeFixed, ZelSizingTypes::modeFixed), nullptr);
    EXPECT_EQ(f.header.AddSzControlEx(f.hCtrl, 0, 0, 0, 0), nullptr);
    EXPECT_EQ(f.header.AddSzControlEx(H(99), 0, 100, 0, 0), nullptr) << "not a window";
    // The second handle is the model whose percentages would be copied; H(3) has no record, so
    // nothing is added.
    EXPECT_EQ(f.header.AddSzControl(f.hCtrl, H(3)), nullptr) << "like a control that has no record";
    EXPECT_TRUE(f.header.GetControls().empty());
}

TEST(SizingLayout, AddedControlIsPlacedForThePresentGrowthAndCopiesAreLikeTheirModel)
{
    Fixture f;
    f.header.OnInitDialog(0);
    f.Grow(320, 210);
    f.port.mWnds[H(3)].pos.rcNormal = {0, 0, 10, 10};
    ASSERT_NE(f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeMove, ZelSizingTypes::modeMoveHalf), nullptr);
    // The control is placed as soon as it is added, using the present growth of +20 and +10: moved
    // x gives 30 and 130, and the half move on y gives 5, so 25 and 65.
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{30, 25, 130, 65}));
    Header::ControlInfo* p_like = f.header.AddSzControl(H(3), f.hCtrl);
    ASSERT_NE(p_like, nullptr);
    // The copy takes the model's percentages, which shows that move is 100/100 and half move is
    // 50/50.
    EXPECT_EQ((std::vector<int>{p_like->uX1, p_like->uX2, p_like->uY1, p_like->uY2}), (std::vector<int>{100, 100, 50, 50}));
    // A shrunken client places a new control below its opening rectangle:
    // the growth is not clamped when a control is added.
    f.Grow(290, 200);
    f.port.mWnds[H(4)].pos.rcNormal = {0, 0, 10, 10};
    f.header.AddSzControl(H(4), ZelSizingTypes::modeMove, ZelSizingTypes::modeFixed);
    // The growth of -10 is applied as it is: x moves from 0 to -10, and fixed y stays.
    EXPECT_EQ(f.port.RectOf(H(4)), (ZelRect{-10, 0, 0, 10}));
}

TEST(SizingLayout, EqualControlsShareTheRectangleAndGoWithTheirRecord)
{
    Fixture f;
    f.header.OnInitDialog(0);
    Header::ControlInfo* p_info = f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeStretch, ZelSizingTypes::modeStretch);
    ASSERT_NE(p_info, nullptr);
    f.port.mWnds[H(5)].pos.rcNormal = {0, 0, 1, 1};
    // The added control shares the record's rectangle and is found through it.
    p_info->AddEqual(H(5));
    EXPECT_TRUE(f.header.FindControl(H(5)));
    f.Grow(310, 220);
    f.header.ReorganizeControls();
    // Growth +10 and +20 is applied to the shared rectangle, so H(5) takes the anchored control's
    // placement, not its own 1-by-1 one.
    EXPECT_EQ(f.port.RectOf(H(5)), (ZelRect{10, 20, 120, 80}));
    f.header.DeleteControl(H(5));
    // Deleting one equal control drops the record with all its controls, yet the port is told only
    // of the handle deleted.
    EXPECT_FALSE(f.header.FindControl(f.hCtrl)) << "the whole record goes";
    EXPECT_EQ(f.port.vDeleted, std::vector<ZelSzHandle>{H(5)});
}

TEST(SizingLayout, MinimumAndMaximumTrackingFollowTheFreedom)
{
    struct Case {
        ZelSizingTypes::Freedom e;
        ZelMinMaxInfo expected;
    };
    // The minimum is always the opening frame of 310 by 230; the maximum is -1 (no limit) on a
    // free axis and the opening frame size on a fixed axis.
    const Case a_cases[] = {
        {ZelSizingTypes::freedomBoth, {310, 230, -1, -1}},
        {ZelSizingTypes::freedomX, {310, 230, -1, 230}},
        {ZelSizingTypes::freedomY, {310, 230, 310, -1}},
        {ZelSizingTypes::freedomNone, {310, 230, 310, 230}},
    };
    for (const Case& c : a_cases) {
        Fixture f(c.e);
        ZelMinMaxInfo info;
        f.header.OnGetMinMaxInfo(info);
        // Only iMinTrackX is checked before initialisation; it is -1 there.
        EXPECT_EQ(info.iMinTrackX, -1) << "no limits before initialisation";
        f.header.OnInitDialog(0);
        f.header.OnGetMinMaxInfo(info);
        EXPECT_EQ(info.iMinTrackX, c.expected.iMinTrackX);
        EXPECT_EQ(info.iMinTrackY, c.expected.iMinTrackY);
        EXPECT_EQ(info.iMaxTrackX, c.expected.iMaxTrackX);
        EXPECT_EQ(info.iMaxTrackY, c.expected.iMaxTrackY);
    }
}

TEST(SizingLayout, OneTimeStretchWidensFreeAxesAndKeepsTheNearEdgeOnScreen)
{
    struct Case {
        ZelSizingTypes::Freedom e;
        UINT u_percent;
        ZelRect rc_from;
        ZelRect expected;
    };
    // In the third case, left 20-62 and top 10-46 fall below 0 and are clamped to 0, while the far
    // edges still grow by the full 62 and 46 (330+62 = 392, 240+46 = 286). A percent of 0 leaves
    // the frame as it was.
    const Case a_cases[] = {
        // 310 * 10 / 50 = 62 on each side; 230 * 10 / 50 = 46.
        {ZelSizingTypes::freedomBoth, 10, {100, 50, 410, 280}, {38, 4, 472, 326}},
        {ZelSizingTypes::freedomX, 10, {100, 50, 410, 280}, {38, 50, 472, 280}},
        {ZelSizingTypes::freedomBoth, 10, {20, 10, 330, 240}, {0, 0, 392, 286}},
        {ZelSizingTypes::freedomBoth, 0, {20, 10, 330, 240}, {20, 10, 330, 240}},
    };
    for (const Case& c : a_cases) {
        Fixture f(c.e);
        f.port.mWnds[f.hDlg].pos.rcNormal = c.rc_from;
        f.header.OnInitDialog(c.u_percent);
        EXPECT_EQ(f.port.RectOf(f.hDlg), c.expected) << c.u_percent;
        EXPECT_EQ(f.header.GetMinWidth(), c.rc_from.Width()) << "the minimum is the size before stretching";
    }
}

TEST(SizingLayout, MinimisedSizeChangesAreIgnored)
{
    Fixture f;
    f.header.OnInitDialog(0);
    f.header.AddSzControl(f.hCtrl, ZelSizingTypes::modeMove, ZelSizingTypes::modeFixed);
    // A minimised size is skipped entirely: nothing is moved or redrawn.
    f.header.OnSize(ZEL_SIZE_MINIMIZED, 0, 0);
    EXPECT_EQ(f.port.nRedraws, 0);
    f.header.OnSize(ZEL_SIZE_RESTORED, 320, 200);
    // A restore to 320 by 200 moves the control by +20 across only.
    EXPECT_EQ(f.port.RectOf(f.hCtrl), (ZelRect{30, 20, 130, 60}));
}

class MemoryProfile : public IZelProfile {
public:
    // Keys are "section/entry", so sections with the same entry names do not clash.
    std::map<std::string, int> mValues;
    std::vector<std::string> vWrites;
    // This is the index of the write that fails; -1 never matches, so every write succeeds.
    int iFailAt = -1;

    int GetProfileInt(const std::string& s_section, const std::string& s_entry, int i_default) override
    {
        auto it = mValues.find(s_section + "/" + s_entry);
        return it == mValues.end() ? i_default : it->second;
    }
    bool WriteProfileInt(const std::string& s_section, const std::string& s_entry, int i_value) override
    {
        // The failing write is neither recorded nor stored, and it reports false.
        if (static_cast<int>(vWrites.size()) == iFailAt)
            return false;
        vWrites.push_back(s_entry + "=" + std::to_string(i_value));
        mValues[s_section + "/" + s_entry] = i_value;
        return true;
    }
};

TEST(SizingLayout, ProfileStoreWritesTheGuardAroundThePlacement)
{
    Fixture f;
    MemoryProfile profile;
    EXPECT_FALSE(f.header.StoreWindowPosition("Report", profile)) << "not initialised";
    f.header.OnInitDialog(0);
    ASSERT_TRUE(f.header.StoreWindowPosition("Report", profile));
    // The guard entry is written before the placement with one value and after it with another, so
    // a store cut short leaves the first value behind.
    EXPECT_EQ(profile.vWrites, (std::vector<std::string>{"(check)=-32640", "Left=100", "Right=410", "Top=50",
                                                         "Bottom=280", "State=1", "(check)=32639"}));

    MemoryProfile broken;
    broken.iFailAt = 3;
    EXPECT_FALSE(f.header.StoreWindowPosition("Report", broken));
    // With iFailAt 3, the writes of the first guard, Left and Right succeed, Top fails, and
    // nothing after it is written.
    EXPECT_EQ(broken.vWrites.size(), 3u) << "the first failed write stops the store";
}

TEST(SizingLayout, ProfileRestoreNeedsACompletedStore)
{
    struct Case {
        bool b_hasCheck;
        int i_check;
        bool b_applied;
    };
    // Only the value that a completed store writes last lets the placement be restored; a missing
    // guard, the interrupted value or any other value is refused.
    const Case a_cases[] = {{false, 0, false}, {true, -32640, false}, {true, 0, false}, {true, 32639, true}};
    for (const Case& c : a_cases) {
        Fixture f;
        f.header.OnInitDialog(0);
        MemoryProfile profile;
        profile.mValues = {{"Report/Left", 5}, {"Report/Right", 505}, {"Report/Top", 6}, {"Report/State", 3}};
        if (c.b_hasCheck)
            profile.mValues["Report/(check)"] = c.i_check;
        f.port.mWnds[f.hDlg].pos.uShowCmd = ZEL_SW_SHOWNORMAL;
        EXPECT_EQ(f.header.RestoreWindowPosition("Report", false, profile), c.b_applied) << c.i_check;
        const ZelSizingPosition& pos = f.port.mWnds[f.hDlg].pos;
        if (c.b_applied) {
            // There is no Bottom entry, so the bottom keeps 280, and the other edges come from the
            // profile.
            EXPECT_EQ(pos.rcNormal, (ZelRect{5, 6, 505, 280})) << "a missing entry keeps the present value";
            EXPECT_EQ(pos.uShowCmd, 0u) << "the show state is not taken over";
        } else {
            EXPECT_EQ(pos.rcNormal, (ZelRect{100, 50, 410, 280}));
        }
    }
    Fixture f;
    f.header.OnInitDialog(0);
    MemoryProfile profile;
    profile.mValues = {{"R/(check)", 32639}, {"R/State", 3}};
    // With true, the stored State 3 becomes the show command; the missing rectangle entries keep
    // their present values.
    EXPECT_TRUE(f.header.RestoreWindowPosition("R", true, profile));
    EXPECT_EQ(f.port.mWnds[f.hDlg].pos.uShowCmd, 3u);
}

TEST(SizingLayout, RecordRestoreReplacesThePlacement)
{
    Fixture f;
    f.header.OnInitDialog(0);
    ZelSizingPosition saved;
    ASSERT_TRUE(f.header.StoreWindowPosition(saved));
    EXPECT_EQ(saved.rcNormal, (ZelRect{100, 50, 410, 280}));
    saved.rcNormal = {1, 2, 400, 300};
    saved.uShowCmd = ZEL_SW_SHOWMAXIMIZED;
    ASSERT_TRUE(f.header.RestoreWindowPosition(saved, true));
    // With true, the record replaces the placement whole, show command included.
    EXPECT_EQ(f.port.mWnds[f.hDlg].pos, saved);
    ASSERT_TRUE(f.header.RestoreWindowPosition(saved, false));
    // With false, the show command is set to 0 rather than taken from the record.
    EXPECT_EQ(f.port.mWnds[f.hDlg].pos.uShowCmd, 0u);
    f.port.mWnds[f.hDlg].bAlive = false;
    // Once the window is gone, the restore fails.
    EXPECT_FALSE(f.header.RestoreWindowPosition(saved, true));
}

} // namespace

namespace {

TEST(SizingLayout, AppProfileKeepsNumbersPerSectionUnderTheProgramKey)
{
    CSettingsStore::Get().Configure("", "");
    ZelAppProfile profile;
    ZelAppProfile::SetRegistryKey("");
    // Writes are refused until a program key is set.
    EXPECT_FALSE(profile.WriteProfileInt("Report", "Left", 1)) << "no program key yet";
    ZelAppProfile::SetRegistryKey("Software\\Vantor Software\\Rotavex");
    // An entry that was never written returns the default given.
    EXPECT_EQ(profile.GetProfileInt("Report", "Left", -7), -7);
    ASSERT_TRUE(profile.WriteProfileInt("Report", "(check)", -32640));
    EXPECT_EQ(profile.GetProfileInt("Report", "(check)", 0), -32640);
    CSettingsStore::Value value;
    EXPECT_EQ(CSettingsStore::Get().QueryValue(SettingsHive::CurrentUser, "Software\\Vantor Software\\Rotavex\\Report",
                                               "(check)", value),
              ERROR_SUCCESS);
    // Numbers land as DWORD values under the program key, with the section as a subkey and the
    // entry as the value name.
    EXPECT_EQ(value.uType, REG_DWORD);
    // The key is cleared again so that later tests start with no program key.
    ZelAppProfile::SetRegistryKey("");
}

} // namespace
