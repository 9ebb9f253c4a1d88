// The grid's pop-up menu and view settings, and combining slots, through
// the fake window: the items' states, the extra menu, how the menu opens,
// the length, resolution and 24-hour commands, zooming to a readable
// size, and the combine and un-combine commands with their failures.
#include "framework/MessageBox.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/tests/TimeslotGridFixture.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using G = ZelTimeslotGrid;
using MenuTest = TimeslotGridFixture;

// The ids of the menu's greyed items.
std::set<UINT> Greyed(const ZelMenu& menu)
{
    // Items with id 0, such as the separator that a default ZelMenuItem stands for, are skipped,
    // so the set holds only command ids and can be compared exactly with a case's expected set.
    std::set<UINT> ids;
    for (const ZelMenuItem& item : menu)
        if (item.uId != 0 && !item.bEnabled)
            ids.insert(item.uId);
    return ids;
}

// The pointer points into menu and is only valid while that menu lives. It is null when no item
// has the id.
const ZelMenuItem* Find(const ZelMenu& menu, UINT u_id)
{
    for (const ZelMenuItem& item : menu)
        if (item.uId == u_id)
            return &item;
    return nullptr;
}

TEST_F(MenuTest, TheItemsFollowTheGridsState)
{
    // A whole day in 400 pixels needs the vertical bar; one selected slot
    // with something to undo and redo, slot text on the clipboard, and
    // combinations.
    Build(1, 1, 0, 23);
    // Two slots are put, then two new-slot commands leave two steps to undo. One undo gives the
    // undo and redo counts of 1 that the assertions below require.
    Grid.Put(0, 0, At(9, 0), 60);
    Grid.Put(0, 0, At(11, 0), 60);
    Grid.OnCommand(G::ID_TSLOT_NEW);
    Grid.OnCommand(G::ID_TSLOT_NEW);
    Grid.OnCommand(G::ID_EDIT_UNDO);
    // The undo may move the selection, so slot 0 is selected again to give the one selected slot
    // that the first case expects.
    Grid.Select(0, 0, 0, FALSE, FALSE);
    ASSERT_EQ(Grid.GetUndoCount(), 1);
    ASSERT_EQ(Grid.GetRedoCount(), 1);
    ZelTimeslotCombinationList combinations;
    combinations.Add(ZelTimeslotCombination("Morning"));
    Grid.SetCombinations(combinations);
    // The clipboard gets a real slot's text, a 30-minute slot at 14:00 as the grid writes it
    // relative to day 0's start, ending in CRLF. This is what keeps paste enabled in the first
    // case.
    const std::string s_slot_text = ZelTimeslot(At(14, 0), Minutes(30), 0, 0).GetAsText(Grid.GetDayStart(0)) + "\r\n";
    Host.SetClipboardText(s_slot_text);
    ASSERT_TRUE(Grid.IsScrollBarVisible(SB_VERT));

    // Each case goes on from the one before.
    struct Case {
        // The label printed when the case fails.
        const char* pName;
        // Runs on whatever state the previous cases left; it does not start from a fresh grid.
        std::function<void()> fSetUp;
        // Exactly the ids expected to be grey. Any other disabled command makes the case fail.
        std::set<UINT> Greyed;
    } const a_cases[] = {
        {"read-write, everything to do", [] {}, {}},
        {"read-only",
         [&] { Grid.SetReadOnly(TRUE); },
         {G::ID_TSLOT_NEW, G::ID_EDIT_CUT, G::ID_EDIT_CLEAR, G::ID_EDIT_PASTE, G::ID_EDIT_UNDO, G::ID_EDIT_REDO,
          G::ID_TSLOT_LENGTH, G::ID_TSLOT_RESOLUTION, G::ID_TSLOT_COMBINE, G::ID_TSLOT_UNCOMBINE}},
        {"clipboard text that is no slot text", [&] { Host.SetClipboardText("Hello\r\n"); }, {G::ID_EDIT_PASTE}},
        {"the finest spacing, nothing to undo",
         [&] {
             // The slot text goes back on the clipboard after the previous case, so paste is
             // enabled again here.
             Host.SetClipboardText(s_slot_text);
             Grid.ZoomInMax();
             // This uses up the one remaining undo step, so undo turns grey. Redo now has two
             // steps and stays enabled.
             Grid.OnCommand(G::ID_EDIT_UNDO);
             Grid.Select(0, 0, 0, FALSE, FALSE);
         },
         {G::ID_TSLOT_ZOOMIN, G::ID_EDIT_UNDO}},
        {"nothing selected",
         [&] { Grid.OnCommand(G::ID_TSLOT_UNSELECTALL); },
         {G::ID_TSLOT_ZOOMIN, G::ID_EDIT_UNDO, G::ID_EDIT_COPY, G::ID_EDIT_CUT, G::ID_EDIT_CLEAR,
          G::ID_TSLOT_UNSELECTALL, G::ID_TSLOT_COMBINE, G::ID_TSLOT_UNCOMBINE}},
        {"no slots, the whole range in view",
         [&] {
             // Per the case's name, the grid is left with no slots and shows only 8:00 to 8:30.
             // Both zooms, select-all and every selection command are therefore expected grey.
             Grid.SetNumDays(1);
             Grid.SetDisplayStart(FALSE, 8, 0);
             Grid.SetDisplayEnd(TRUE, 8, 30);
         },
         {G::ID_TSLOT_ZOOMIN, G::ID_TSLOT_ZOOMOUT, G::ID_EDIT_UNDO, G::ID_EDIT_SELECT_ALL, G::ID_EDIT_COPY,
          G::ID_EDIT_CUT, G::ID_EDIT_CLEAR, G::ID_TSLOT_UNSELECTALL, G::ID_TSLOT_COMBINE, G::ID_TSLOT_UNCOMBINE}},
    };
    // The cases are cumulative, so reordering them changes what each one sees.
    for (const Case& c : a_cases) {
        c.fSetUp();
        EXPECT_EQ(Greyed(Grid.GetGeneralMenu(nullptr)), c.Greyed) << c.pName;
        // Read-only is switched off after every check. Only the read-only case sets it, and it
        // must not grey commands in the cases after it.
        Grid.SetReadOnly(FALSE);
    }

    // Combinations never given: combine and un-combine stay grey.
    TestGrid plain;
    // A second grid with no SetCombinations call. The host is pointed at it for its menu, then
    // pointed back at Grid before plain goes out of scope.
    Host.Attach(plain);
    plain.SetNumDays(1);
    plain.Put(0, 0, At(9, 0), 30);
    plain.Select(0, 0, 0, FALSE, FALSE);
    const std::set<UINT> greyed = Greyed(plain.GetGeneralMenu(nullptr));
    EXPECT_TRUE(greyed.count(G::ID_TSLOT_COMBINE) && greyed.count(G::ID_TSLOT_UNCOMBINE));
    Host.Attach(Grid);
}

TEST_F(MenuTest, TextsChecksAndTheExtraMenu)
{
    Build();
    Grid.Set24Hour(TRUE);
    ZelMenu menu = Grid.GetGeneralMenu(nullptr);
    // The texts carry the current length and resolution, here 30 and 5 minutes as Build() leaves
    // them.
    EXPECT_EQ(Find(menu, G::ID_TSLOT_LENGTH)->sText, "Timeslot &length (30m)");
    EXPECT_EQ(Find(menu, G::ID_TSLOT_RESOLUTION)->sText, "&Resolution (5m)");
    EXPECT_TRUE(Find(menu, G::ID_TSLOT_24HOUR)->bChecked);
    // Without an extra menu the general menu has exactly the popup's items.
    EXPECT_EQ(menu.size(), G::LoadPopupMenu(0).size());

    const ZelMenu extra = {{32841, "&Lock", 1, 0}, {32868, "Change &timeslots", 0, 1}};
    menu = Grid.GetGeneralMenu(&extra);
    // Three more items: a separator and the two extra items.
    ASSERT_EQ(menu.size(), G::LoadPopupMenu(0).size() + 3);
    EXPECT_EQ(menu[menu.size() - 3], ZelMenuItem{}) << "a separator first";
    EXPECT_EQ(menu[menu.size() - 1], (ZelMenuItem{32868, "Change &timeslots", 0, 1})) << "checked and grey as it was";
    // An empty extra menu adds no separator either.
    G::AppendMenu(menu, ZelMenu());
    EXPECT_EQ(menu.size(), G::LoadPopupMenu(0).size() + 3) << "an empty extra menu adds nothing";
}

TEST_F(MenuTest, TheMenuOpensAtThePointOrOnTheFocusSlot)
{
    // Eight hours shown: the grid scrolls, and a slot in the afternoon is
    // out of view at first.
    Build(1, 1, 8, 16);
    // A real pointer position is used as it is.
    Grid.OnContextMenu(CPoint(120, 80));
    EXPECT_EQ(Host.nMenus, 1);
    EXPECT_EQ(Host.ptMenu, CPoint(120, 80)) << "at the pointer";

    // Without a focus slot the keyboard's menu opens at the top left of
    // the slots, not over the time labels.
    CRect rc_display;
    Grid.GetDisplayRect(rc_display);
    // (-1, -1) is the point a keyboard-opened context menu arrives with.
    Grid.OnContextMenu(CPoint(-1, -1));
    EXPECT_EQ(Host.ptMenu, rc_display.TopLeft()) << "from the keyboard, no slots";

    Grid.Put(0, 0, At(9, 0), 30);
    Grid.Put(0, 0, At(15, 0), 60);
    Grid.SetFocus(0, 0, 1);
    // With 8:00 to 16:00 shown and the grid at its top, IsVisible returns 0 for the 15:00 slot.
    ASSERT_EQ(Grid.IsVisible(At(15, 0), 0, 0, FALSE), 0) << "the focus slot starts out of view";
    struct Case {
        const char* pWhat;
        std::function<void()> fOpen;
    } const a_cases[] = {
        {"the menu key", [this] { Grid.OnContextMenu(CPoint(-1, -1)); }},
        {"Alt+M", [this] { EXPECT_TRUE(Grid.PreTranslateKey('M', KM_ALT)); }},
    };
    for (const Case& c : a_cases) {
        // Each opener first scrolls back to the top, so the focus slot is out of view again.
        // ptMenu is set to a point off the grid so that a position left over from before cannot
        // pass the check.
        Grid.OnVScroll(SB_TOP, 0);
        Host.ptMenu = CPoint(-5, -5);
        const int n_before = Host.nMenus;
        c.fOpen();
        EXPECT_EQ(Host.nMenus, n_before + 1) << c.pWhat;
        CRect rc_slot;
        // The slot and display rectangles are read after opening, because opening scrolls the
        // focus slot into view and moves both.
        Grid.GetSlotRect(0, 0, 1, rc_slot);
        Grid.GetDisplayRect(rc_display);
        EXPECT_TRUE(rc_slot.PtInRect(Host.ptMenu) && rc_display.PtInRect(Host.ptMenu))
            << c.pWhat << ": the menu opens on the focus slot, brought into view";
        // The menu shown is the plain general menu, with no extra items.
        EXPECT_EQ(Host.vMenu.size(), G::LoadPopupMenu(0).size()) << c.pWhat;
    }
}

// The slots' starts, "*" after a selected one.
std::vector<std::string> Starts(const ZelTimeslotList& list)
{
    std::vector<std::string> v;
    for (int i = 0; i < list.GetCount(); ++i)
        v.push_back(list[i].GetStart().FormatHHMM() + (list[i].IsSelected() ? "*" : ""));
    return v;
}

// The focus taken off the selection (by an arrow in a read-only grid, by
// Esc and an arrow, or by a Ctrl+click that takes the slot clicked out of
// the selection): the menu asked for by the keyboard acts where the focus
// is, as a right-click there would, so that its commands never reach
// slots the user is not at. A focus slot of the selection keeps the
// selection whole.
TEST_F(MenuTest, TheKeyboardsMenuSelectsTheFocusSlotAloneUnlessItIsSelected)
{
    struct Case {
        const char* pName;
        int bReadOnly;
        // Indices into day 0, set 0. For {0, 2, 2}, slot 0 is clicked, then Ctrl adds slot 2 and a
        // second Ctrl-click takes it out again, leaving the focus on it.
        std::vector<int> vClicked; // the first clicked, the rest with Ctrl
        std::vector<UINT> vKeys;   // pressed after the clicks
        int iFocus;
        // The slot starts before and after the menu opens, in the form Starts gives.
        std::vector<std::string> vBefore, vAfter;
        // How many ZTSN_SELCHANGED notifications the opening alone sends: 1 when the selection
        // moves to the focus slot, 0 when it is kept.
        int nSelChanged;
    } const a_cases[] = {
        {"read-only, an arrow", TRUE, {0}, {VK_DOWN, VK_DOWN}, 2,
         {"08:00*", "08:30", "09:00"}, {"08:00", "08:30", "09:00*"}, 1},
        {"Esc and an arrow", FALSE, {0}, {VK_ESCAPE, VK_DOWN}, 1,
         {"08:00", "08:30", "09:00"}, {"08:00", "08:30*", "09:00"}, 1},
        {"Ctrl+click out of the selection", FALSE, {0, 2, 2}, {}, 2,
         {"08:00*", "08:30", "09:00"}, {"08:00", "08:30", "09:00*"}, 1},
        {"the focus on a slot of the selection", FALSE, {0, 2}, {}, 2,
         {"08:00*", "08:30", "09:00*"}, {"08:00*", "08:30", "09:00*"}, 0},
        {"read-only, the focus on a slot of the selection", TRUE, {1, 0}, {VK_DOWN}, 1,
         {"08:00*", "08:30*", "09:00"}, {"08:00*", "08:30*", "09:00"}, 0},
    };
    struct Opener {
        const char* pName;
        std::function<void(TestGrid&)> fOpen;
    } const a_openers[] = {
        {"the menu key", [](TestGrid& grid) { grid.OnContextMenu(CPoint(-1, -1)); }},
        {"Alt+M", [](TestGrid& grid) { EXPECT_TRUE(grid.PreTranslateKey('M', KM_ALT)); }},
    };
    // Every case runs under both openers. SetUp() resets the fixture each time, so no state
    // carries over from one pair to the next.
    for (const Opener& o : a_openers)
        for (const Case& c : a_cases) {
            SCOPED_TRACE(std::string(o.pName) + ", " + c.pName);
            SetUp();
            Build();
            Grid.Put(0, 0, At(8, 0), 30);
            Grid.Put(0, 0, At(8, 30), 30);
            Grid.Put(0, 0, At(9, 0), 30);
            // The layout is computed before the clicks, which hit-test at the points Centre
            // returns.
            Grid.Recompute();
            Grid.SetReadOnly(c.bReadOnly);
            for (std::size_t u = 0; u < c.vClicked.size(); ++u) {
                const CPoint pt = Grid.Centre(0, 0, c.vClicked[u]);
                // Only the first click is plain. Every later one carries MK_CONTROL.
                Grid.OnLButtonDown(u > 0 ? UINT{MK_CONTROL} : UINT{0}, pt);
                Grid.OnLButtonUp(0, pt);
            }
            for (const UINT u_key : c.vKeys)
                EXPECT_TRUE(Grid.PreTranslateKey(u_key, 0));
            int d, s, i_focus;
            ASSERT_TRUE(Grid.FindFocus(d, s, i_focus));
            ASSERT_EQ(i_focus, c.iFocus);
            ASSERT_EQ(Starts(Grid.GetTimeslotList(0, 0)), c.vBefore);
            // The notifications from the clicks and keys are dropped, so the count below is only
            // what opening the menu sends.
            Host.vCodes.clear();
            const int n_menus = Host.nMenus;
            o.fOpen(Grid);
            ASSERT_EQ(Host.nMenus, n_menus + 1);
            EXPECT_EQ(Starts(Grid.GetTimeslotList(0, 0)), c.vAfter);
            EXPECT_EQ(Host.Count(ZTSN_SELCHANGED), c.nSelChanged);
            Grid.FindFocus(d, s, i_focus);
            EXPECT_EQ(i_focus, c.iFocus) << "the focus stays";
            // The menu was made for the selection it acts on.
            EXPECT_FALSE(Greyed(Host.vMenu).count(G::ID_EDIT_COPY));
            // Clear is grey exactly in the read-only cases. This shows the menu was built after
            // the selection change.
            EXPECT_EQ(Greyed(Host.vMenu).count(G::ID_EDIT_CLEAR) == 1, c.bReadOnly != 0);
        }
    // Without a focus slot the menu leaves the selection as it is.
    SetUp();
    Build();
    Grid.Put(0, 0, At(8, 0), 30);
    Grid.Put(0, 0, At(9, 0), 30);
    // Select picks slot 1 without giving it the focus, as the FindFocus assertion shows.
    Grid.Select(0, 0, 1, FALSE, FALSE);
    int d, s, i;
    ASSERT_FALSE(Grid.FindFocus(d, s, i));
    Grid.OnContextMenu(CPoint(-1, -1));
    EXPECT_EQ(Starts(Grid.GetTimeslotList(0, 0)), (std::vector<std::string>{"08:00", "09:00*"}));
}

TEST_F(MenuTest, LengthResolutionAnd24HourTimes)
{
    Build();
    // The length of new slots: asked in minutes, kept in seconds.
    Host.uLengthAnswer = 45;
    Grid.OnCommand(G::ID_TSLOT_LENGTH);
    // The dialog is offered the current 30 minutes, not the value in seconds.
    EXPECT_EQ(Host.uAskedMinutes, 30u);
    EXPECT_EQ(Grid.GetSlotLength(), 2700u);
    EXPECT_EQ(G::Settings().uPrevSlotLength, 2700u) << "grids made later start with it";
    // An answer of 0 is taken as cancelled and the length is left as it was.
    Host.uLengthAnswer = 0;
    Grid.OnCommand(G::ID_TSLOT_LENGTH);
    EXPECT_EQ(Grid.GetSlotLength(), 2700u) << "cancelled";

    // The resolution of every grid.
    Host.uResolutionAnswer = 2;
    Host.bAutoAnswer = 0;
    Grid.OnCommand(G::ID_TSLOT_RESOLUTION);
    EXPECT_EQ(Host.uAskedMinutes, 5u);
    EXPECT_EQ(G::Settings().dtsUserResolution, Minutes(2));
    EXPECT_EQ(G::Settings().bUserAutoResolution, 0);

    // A read-only grid refuses both but switches 24-hour times.
    Grid.SetReadOnly(TRUE);
    Host.uLengthAnswer = 60;
    Grid.OnCommand(G::ID_TSLOT_LENGTH);
    Grid.OnCommand(G::ID_TSLOT_RESOLUTION);
    // One beep for each refused command. The 60-minute answer is never used, so the length stays
    // 2700.
    EXPECT_EQ(Host.nBeeps, 2);
    EXPECT_EQ(Grid.GetSlotLength(), 2700u);
    const int b_24 = Grid.Get24Hour();
    Grid.OnCommand(G::ID_TSLOT_24HOUR);
    EXPECT_EQ(Grid.Get24Hour(), !b_24);
    EXPECT_EQ(G::Settings().bPrev24Hour, !b_24);
    // The time labels are laid out again right away: their rectangle widens when the switch leads
    // to times with am/pm.
    EXPECT_GT(Grid.GetTimeLabelRect().Width(), 38) << "the labels laid out again: \"10:00am\" is wider";
}

TEST_F(MenuTest, ZoomingToAReadableSizeAndToTheFinestSpacing)
{
    Build(1, 1, 0, 23);
    // The shared previous spacing of 240 minutes is the starting point that ZoomVisible halves
    // from.
    G::Settings().dtsPrevSpacing = Minutes(240);
    Grid.UsePrevSpacing(TRUE);
    Grid.Recompute();
    Grid.Put(0, 0, At(9, 0), 5);
    Grid.Put(0, 0, At(10, 0), 5);
    Grid.ZoomVisible();
    // 240 -> 120 -> 60 -> 30 -> 15: a 5-minute slot is 10 pixels high, at
    // least four 2-pixel edges.
    EXPECT_EQ(Grid.GetSpacing(), Minutes(15));
    // ZoomInMax goes straight to the finest spacing, 5 minutes, and stores it back into the shared
    // settings for later grids.
    Grid.ZoomInMax();
    EXPECT_EQ(Grid.GetSpacing(), Minutes(5));
    EXPECT_EQ(G::Settings().dtsPrevSpacing, Minutes(5));
    // Redraw was switched off and on again in balanced pairs.
    EXPECT_EQ(Host.iRedrawOff, 0);
}

// --- combinations -----------------------------------------------------

class CombineTest : public TimeslotGridFixture {
protected:
    // Two sets on one day: set 0 has slots at 8:00 and 9:00, set 1 has one at 8:30. The first slot
    // of each set is selected, the second Select adding to the first. The name dialog answers OK
    // by default.
    void SetUp() override
    {
        TimeslotGridFixture::SetUp();
        Build(1, 2);
        Grid.Put(0, 0, At(8, 0), 30);
        Grid.Put(0, 0, At(9, 0), 30);
        Grid.Put(0, 1, At(8, 30), 30);
        Combinations.Add(ZelTimeslotCombination("Morning"));
        Grid.SetCombinations(Combinations);
        Grid.Select(0, 0, 0, FALSE, FALSE);
        Grid.Select(0, 1, 0, TRUE, FALSE);
        Host.bNameAnswer = true;
    }
    // The combination key of a slot on day 0. The tests read -1 as not combined.
    LONG Key(int i_set, int i_slot) const { return Grid.Slot(0, i_set, i_slot).GetCombinationKey(); }

    // The list given to the grid. Its Morning key is what slots are compared with.
    ZelTimeslotCombinationList Combinations;
    // Records each message box the grid shows, so failures can be checked by text and style.
    ScriptedMessageBox Boxes;
};

TEST_F(CombineTest, AnExistingNameGivesItsKeyANewNameAddsOne)
{
    // The answer is trimmed before matching, so " Morning " finds the existing Morning instead of
    // adding a second one.
    Host.sNameAnswer = " Morning ";
    Grid.OnCommand(G::ID_TSLOT_COMBINE);
    EXPECT_EQ(Host.vOffered, std::vector<std::string>{"Morning"}) << "the grid's combinations are offered";
    EXPECT_EQ(Grid.GetCombinations().GetCount(), 1) << "no second Morning";
    EXPECT_EQ(Key(0, 0), Combinations[0].GetKey());
    EXPECT_EQ(Key(1, 0), Combinations[0].GetKey());
    // The 9:00 slot of set 0 is not selected and keeps no key.
    EXPECT_EQ(Key(0, 1), -1) << "not selected";
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1);

    Host.vCodes.clear();
    Host.sNameAnswer = "Evening";
    Grid.OnCommand(G::ID_TSLOT_COMBINE);
    ASSERT_EQ(Grid.GetCombinations().GetCount(), 2);
    const ZelTimeslotCombination& evening = Grid.GetCombinations()[1];
    EXPECT_EQ(evening.GetName(), "Evening");
    EXPECT_EQ(Key(0, 0), evening.GetKey());
    EXPECT_EQ(Key(1, 0), evening.GetKey());
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1) << "once";
    // Combining keeps no undo snapshot, so it cannot be undone with the edit commands.
    EXPECT_EQ(Grid.GetUndoCount(), 0) << "combining keeps no undo snapshot";
    EXPECT_TRUE(Boxes.Boxes().empty());

    Host.vCodes.clear();
    // Cancelling the name dialog changes nothing and sends no notification.
    Host.bNameAnswer = false;
    Grid.OnCommand(G::ID_TSLOT_COMBINE);
    EXPECT_EQ(Grid.GetCombinations().GetCount(), 2) << "cancelled";
    EXPECT_TRUE(Host.vCodes.empty());
}

TEST_F(CombineTest, AFailedAdditionSaysWhyAndChangesNothing)
{
    struct Case {
        const char* pName;
        std::function<void()> fSetUp;
        const char* pAnswer;
        const char* pText;
    } const a_cases[] = {
        {"a full list",
         [&] {
             // A list capped at one object and already full, so adding Evening must fail.
             ZelTimeslotCombinationList full;
             full.SetMaxObjects(1);
             full.Add(ZelTimeslotCombination("Morning"));
             Grid.SetCombinations(full);
         },
         "Evening", "Too many items.  The maximum number is 1."},
        {"a name of blanks only", [&] { Grid.SetCombinations(Combinations); }, "   ", "Item '' is invalid."},
    };
    for (const Case& c : a_cases) {
        c.fSetUp();
        Boxes.Clear();
        Host.vCodes.clear();
        Host.sNameAnswer = c.pAnswer;
        const int n_before = Grid.GetCombinations().GetCount();
        Grid.OnCommand(G::ID_TSLOT_COMBINE);
        ASSERT_EQ(Boxes.Boxes().size(), 1u) << c.pName;
        EXPECT_EQ(Boxes.Boxes()[0].sText, c.pText) << c.pName;
        // Only the icon bits of the style are compared.
        EXPECT_EQ(Boxes.Boxes()[0].uStyle & MB_ICONMASK, static_cast<std::uint32_t>(MB_ICONEXCLAMATION));
        EXPECT_EQ(Grid.GetCombinations().GetCount(), n_before) << c.pName;
        // The failed addition leaves the selected slot uncombined.
        EXPECT_EQ(Key(0, 0), -1) << c.pName;
        EXPECT_TRUE(Host.vCodes.empty()) << c.pName;
    }
}

TEST_F(CombineTest, UncombineClearsOnlyWhatIsCombined)
{
    // Only set 0's selected slot is combined by hand. Set 1's selected slot has no key, and
    // un-combining must leave it alone and still notify just once.
    Grid.GetTimeslotList(0, 0)[0].SetCombinationKey(Combinations[0].GetKey());
    Grid.OnCommand(G::ID_TSLOT_UNCOMBINE);
    EXPECT_EQ(Key(0, 0), -1);
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1);
    // A second un-combine finds no key to clear and sends nothing.
    Grid.OnCommand(G::ID_TSLOT_UNCOMBINE);
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1) << "nothing left to clear, nothing said";
}

TEST_F(CombineTest, AReadOnlyGridNeitherCombinesNorUncombines)
{
    // Set 1's slot is combined before the grid turns read-only. The refused un-combine must leave
    // that key in place.
    Grid.GetTimeslotList(0, 1)[0].SetCombinationKey(Combinations[0].GetKey());
    Grid.SetReadOnly(TRUE);
    Host.sNameAnswer = "Evening";
    Grid.OnCommand(G::ID_TSLOT_COMBINE);
    Grid.OnCommand(G::ID_TSLOT_UNCOMBINE);
    EXPECT_EQ(Host.nBeeps, 2);
    EXPECT_TRUE(Host.vOffered.empty()) << "no dialog";
    EXPECT_EQ(Grid.GetCombinations().GetCount(), 1);
    EXPECT_EQ(Key(0, 0), -1);
    EXPECT_EQ(Key(1, 0), Combinations[0].GetKey());
    EXPECT_TRUE(Host.vCodes.empty());
}

} // namespace
