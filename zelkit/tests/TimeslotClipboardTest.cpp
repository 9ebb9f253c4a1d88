// Slots as text through the fake window: copy, cut and paste with their
// refusals and messages, and drags within a grid, between grids and from
// elsewhere, with the dragged slots shown where they would land.
#include "framework/MessageBox.h"
#include "zelkit/windows/ZelNotifyCodes.h"
#include "zelkit/tests/TimeslotGridFixture.h"

#include <array>
#include <string>
#include <vector>

namespace {

using ClipboardTest = TimeslotGridFixture;

// Counts CR LF pairs, not lines: a last line without CR LF and a bare LF are not counted, and the
// search resumes two characters past each match, so "\r\n\r\n" counts 2.
int CountLines(const std::string& s_text)
{
    int n = 0;
    for (std::size_t u = s_text.find("\r\n"); u != std::string::npos; u = s_text.find("\r\n", u + 2))
        ++n;
    return n;
}

// "hh:mm/item" of each slot of a list.
std::vector<std::string> Slots(const ZelTimeslotList& list)
{
    // The item data is cast to LONG so a slot given new item data prints as "-1", and a selected
    // slot gets a trailing "*", so one string checks time, item data and selection at once.
    std::vector<std::string> v;
    for (int i = 0; i < list.GetCount(); ++i)
        v.push_back(list[i].GetStart().FormatHHMM() + "/" + std::to_string(static_cast<LONG>(list[i].GetItemData()))
                    + (list[i].IsSelected() ? "*" : ""));
    return v;
}

TEST_F(ClipboardTest, CopiedTextReadsBackInDaySetSlotOrder)
{
    // The lists are ordered by start, so in day 0 set 0 the 08:00 slot (item 2) is index 0 and the
    // 09:00 slot (item 1) index 1. The four selects take 08:00/2, 09:00/1, 08:00/3 and 09:00/5;
    // toggling index 1 off again leaves three.
    Build(2, 2);
    Grid.Put(1, 0, At(9, 0, 0, 1), 30, 5);
    Grid.Put(0, 1, At(8, 0), 60, 3);
    Grid.Put(0, 0, At(9, 0), 30, 1);
    Grid.Put(0, 0, At(8, 0), 30, 2);
    Grid.Put(0, 1, At(9, 30), 15, 4); // not selected
    for (const auto& p : {std::array{0, 0, 0}, std::array{0, 0, 1}, std::array{0, 1, 0}, std::array{1, 0, 0}})
        Grid.Select(p[0], p[1], p[2], FALSE, FALSE);
    Grid.Select(0, 0, 1, TRUE, FALSE); // toggled off again: three stay

    EXPECT_TRUE(Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_COPY));
    ASSERT_TRUE(Host.bClipboard);
    const std::string& s_text = Host.sClipboard;
    EXPECT_EQ(CountLines(s_text), 3);
    // Every line, the last one included, ends in CR LF.
    EXPECT_EQ(s_text.substr(s_text.size() - 2), "\r\n");
    ZelTimeslotGrid::DayArray days;
    ASSERT_TRUE(Grid.GetDaysFromText(s_text, days));
    EXPECT_EQ(Slots(days[0][0]), std::vector<std::string>{"08:00/2"});
    EXPECT_EQ(Slots(days[0][1]), std::vector<std::string>{"08:00/3"});
    EXPECT_EQ(Slots(days[1][0]), std::vector<std::string>{"09:00/5"});
    EXPECT_EQ(days[1][0][0].GetStart(), At(9, 0, 0, 1)) << "the start read back is absolute";
    // Day order, then set order: the set-1 slot of day 0 comes second.
    const std::string s_second = s_text.substr(s_text.find("\r\n") + 2);
    // The second line alone is parsed, which is where the day 0 set 1 slot must sit if lines go by
    // day, then by set.
    ZelTimeslot second;
    ASSERT_TRUE(second.SetFromText(s_second.substr(0, s_second.find("\r\n"))));
    EXPECT_EQ(second.GetSetIndex(), 1);
    EXPECT_EQ(Host.nBeeps, 0);

    Grid.OnCommand(ZelTimeslotGrid::ID_TSLOT_UNSELECTALL);
    // Cleared first so that a flag left set by the copy above cannot hide a copy that wrongly
    // writes the clipboard.
    Host.bClipboard = false;
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_COPY);
    EXPECT_FALSE(Host.bClipboard);
    EXPECT_EQ(Host.nBeeps, 1) << "nothing selected";
}

TEST_F(ClipboardTest, TextIsReadLineByLineUpToTheFirstLineThatFails)
{
    // Sixteen texts, each read into a fresh day array, show which inputs are taken and that any
    // failing line throws away the slots read before it.
    Build(2, 2);
    auto line = [](const ZelOleDateTime& dt, int i_minutes, int i_set, const ZelOleDateTime& dt_base) {
        // Each line is written relative to the base day start passed alongside, always with item
        // data 9.
        return ZelTimeslot(dt, Minutes(i_minutes), static_cast<WORD>(i_set), 9).GetAsText(dt_base);
    };
    const ZelOleDateTime dt_day0 = Grid.GetDayStart(0);
    const ZelOleDateTime dt_day1 = Grid.GetDayStart(1);
    const std::string s_a = line(At(9, 0), 30, 0, dt_day0);
    const std::string s_b = line(At(10, 0, 0, 1), 30, 1, dt_day1);
    struct Case {
        const char* pName;
        std::string sText;
        // int rather than bool so it compares directly with the BOOL the reader returns.
        int bOk;
        int nSlots;
    } const a_cases[] = {
        {"two lines", s_a + "\r\n" + s_b + "\r\n", 1, 2},
        {"a last line without CR LF", s_a + "\r\n" + s_b, 1, 2},
        {"LF line ends", s_a + "\n" + s_b + "\n", 1, 2},
        {"LF line ends, the last line without one", s_a + "\n" + s_b, 1, 2},
        {"one line without a line end", s_a, 1, 1},
        {"CR LF and LF mixed, empty lines between and after", s_a + "\n\r\n" + s_b + "\r\n\n", 1, 2},
        {"a line that is no slot, without a line end", "hello", 0, 0},
        {"empty", "", 1, 0},
        {"only line ends", "\r\n\n", 1, 0},
        {"a line that is no slot", s_a + "\r\nhello\r\n", 0, 0},
        {"a set the day lacks", line(At(9, 0), 30, 2, dt_day0) + "\r\n", 0, 0},
        {"the same slot twice overlaps", s_a + "\r\n" + s_a + "\r\n", 0, 0},
        {"before the first day", line(At(9, 0, 0, -1), 30, 0, dt_day0 - Minutes(72 * 60)) + "\r\n", 0, 0},
        {"a day the grid lacks", line(At(9, 0, 0, 5), 30, 0, dt_day0 + Minutes(5 * 72 * 60)) + "\r\n", 0, 0},
        {"a last line that is no slot", s_a + "\nhello", 0, 0},
        {"a megabyte of noise", std::string(1 << 20, 'x') + "\r\n" + s_a + "\r\n", 0, 0},
    };
    for (const Case& c : a_cases) {
        ZelTimeslotGrid::DayArray days;
        EXPECT_EQ(Grid.GetDaysFromText(c.sText, days), c.bOk) << c.pName;
        EXPECT_EQ(days.CountSlots(), c.nSlots) << c.pName;
        // Success sizes the array to the grid's two days even when no slot was read, as with
        // "empty" or "only line ends"; failure leaves it with none.
        EXPECT_EQ(days.GetSize(), c.bOk ? 2 : 0) << c.pName << ": a failure leaves no days";
    }
}

TEST_F(ClipboardTest, PasteTakesWholeTextsOrBeeps)
{
    // A paste either takes the whole clipboard text or beeps and changes nothing: no slot, no
    // change notification, no undo step.
    Build(2, 2);
    const ZelOleDateTime dt_day0 = Grid.GetDayStart(0);
    const std::string s_good = ZelTimeslot(At(9, 0), Minutes(30), 1, 4).GetAsText(dt_day0) + "\r\n";
    // Set index 2 is out of range for a day of two sets, 0 and 1.
    const std::string s_bad_set = ZelTimeslot(At(9, 0), Minutes(30), 2, 4).GetAsText(dt_day0) + "\r\n";
    struct Case {
        const char* pName;
        bool bClipboard;
        std::string sText;
        int bReadOnly;
        int nBeeps;
        int nSlots;
    } const a_cases[] = {
        {"slot text", true, s_good, FALSE, 0, 1},
        {"no text on the clipboard", false, "", FALSE, 1, 0},
        {"text that is no slot text", true, "Hello, world\r\n", FALSE, 1, 0},
        {"text without slots", true, "Hello", FALSE, 1, 0},
        {"a set the day lacks", true, s_bad_set, FALSE, 1, 0},
        {"a read-only grid", true, s_good, TRUE, 1, 0},
    };
    for (const Case& c : a_cases) {
        // Each case expects the grid to hold only what it pasted, though the first case puts a
        // slot in day 0, so this call must leave day 0 empty before the next case.
        Grid.SetNumSets(0, 2);
        Grid.SetReadOnly(c.bReadOnly);
        Host.bClipboard = c.bClipboard;
        Host.sClipboard = c.sText;
        Host.nBeeps = 0;
        Host.vCodes.clear();
        const int n_undo = Grid.GetUndoCount();
        Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
        EXPECT_EQ(Host.nBeeps, c.nBeeps) << c.pName;
        EXPECT_EQ(Grid.CountSlots(), c.nSlots) << c.pName;
        EXPECT_EQ(Host.Count(ZTSN_CHANGED), c.nSlots) << c.pName;
        // One undo step and one change notification for the one-slot case, none on any refusal.
        EXPECT_EQ(Grid.GetUndoCount(), n_undo + c.nSlots) << c.pName;
    }
    Grid.SetReadOnly(FALSE);
    // The last case left the clipboard flag set, so only the text and the read-only state need
    // resetting; the pasted slot goes to set 1, as its text says.
    Host.sClipboard = s_good;
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
    ASSERT_EQ(Grid.GetTimeslotList(0, 1).GetCount(), 1);
    const ZelTimeslot& pasted = Grid.Slot(0, 1, 0);
    EXPECT_TRUE(pasted.IsSelected()) << "a paste moves: the slots come selected";
    EXPECT_EQ(pasted.GetItemData(), 4u) << "with their item data";
}

// Slots copied, then kept by a text editor: with LF line ends, without a
// line end after the last slot, or both. Each paste into the grid, emptied
// first, brings back every copied slot on its day, set and time.
TEST_F(ClipboardTest, SlotTextWithAnyLineEndsPastesTheSameSlots)
{
    // Three slots on two days and both sets of day 0 are copied, then pasted back under four kinds
    // of line ends.
    Build(2, 2);
    Grid.Put(0, 0, At(8, 0), 30, 1);
    Grid.Put(0, 1, At(9, 0), 45, 2);
    Grid.Put(1, 0, At(8, 30, 0, 1), 60, 3);
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_SELECT_ALL);
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_COPY);
    ASSERT_TRUE(Host.bClipboard);
    const std::string s_copied = Host.sClipboard;
    ASSERT_EQ(CountLines(s_copied), 3);
    // Erases the CR of each CR LF; the search resumes at the same place because the LF has moved
    // down into it.
    auto lf_only = [](std::string s) {
        for (std::size_t u = s.find("\r\n"); u != std::string::npos; u = s.find("\r\n", u))
            s.erase(u, 1);
        return s;
    };
    const std::string s_lf = lf_only(s_copied);
    // Taken before any clearing, while all three are selected, so the "*" marks must come back
    // too, as a paste brings its slots back selected.
    const std::vector<std::vector<std::string>> v_expected = {Slots(Grid.GetTimeslotList(0, 0)),
                                                              Slots(Grid.GetTimeslotList(0, 1)),
                                                              Slots(Grid.GetTimeslotList(1, 0))};
    struct Case {
        const char* pName;
        std::string sText;
    } const a_cases[] = {
        {"CR LF", s_copied},
        {"LF", s_lf},
        {"CR LF, no line end after the last slot", s_copied.substr(0, s_copied.size() - 2)},
        {"LF, no line end after the last slot", s_lf.substr(0, s_lf.size() - 1)},
    };
    for (const Case& c : a_cases) {
        // Select all, then clear, empties every list before each paste.
        Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_SELECT_ALL);
        Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_CLEAR);
        ASSERT_EQ(Grid.CountSlots(), 0) << c.pName;
        Host.sClipboard = c.sText;
        Host.nBeeps = 0;
        Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
        EXPECT_EQ(Host.nBeeps, 0) << c.pName;
        EXPECT_EQ(Grid.CountSlots(), 3) << c.pName;
        EXPECT_EQ((std::vector<std::vector<std::string>>{Slots(Grid.GetTimeslotList(0, 0)),
                                                         Slots(Grid.GetTimeslotList(0, 1)),
                                                         Slots(Grid.GetTimeslotList(1, 0))}),
                  v_expected)
            << c.pName;
    }
    // Text of no slot is still refused with the beep, whatever its line ends.
    for (const char* p_text : {"Hello, world\n", "Hello, world", "\n\n"}) {
        Host.sClipboard = p_text;
        Host.nBeeps = 0;
        Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
        EXPECT_EQ(Host.nBeeps, 1) << p_text;
        // A refused paste keeps the three slots pasted by the last case.
        EXPECT_EQ(Grid.CountSlots(), 3) << p_text;
    }
}

TEST_F(ClipboardTest, APasteThatFailsItsTestPutsTheSelectionBack)
{
    // Records each message box instead of showing it, so its text and style can be checked.
    ScriptedMessageBox boxes;
    Build(1, 2);
    Grid.Put(0, 0, At(8, 0), 30, 1);
    Grid.Put(0, 1, At(9, 0), 60, 2);
    Grid.Select(0, 0, 0, FALSE, FALSE);
    // The clipboard: a slot where the selected one is, and one that runs
    // into the unselected slot of set 1.
    const ZelOleDateTime dt_day0 = Grid.GetDayStart(0);
    // The first slot sits exactly on the selected one and is not counted as an overlap, so the
    // selected slot must be out of the way during the test; only the 08:45 to 09:15 slot against
    // the unselected 09:00 slot of set 1 is counted.
    Host.SetClipboardText(ZelTimeslot(At(8, 0), Minutes(30), 0, 7).GetAsText(dt_day0) + "\r\n"
                          + ZelTimeslot(At(8, 45), Minutes(30), 1, 8).GetAsText(dt_day0) + "\r\n");
    Host.vCodes.clear();
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText, "Paste failed.  No timeslots pasted.\n1 timeslot(s) overlapped.");
    EXPECT_EQ(boxes.Boxes()[0].uStyle & MB_ICONMASK, static_cast<std::uint32_t>(MB_ICONSTOP));
    // The selected slot is back in place, still selected, and nothing counts as a change or an
    // undo step.
    EXPECT_EQ(Slots(Grid.GetTimeslotList(0, 0)), std::vector<std::string>{"08:00/1*"}) << "the selection is back";
    EXPECT_EQ(Slots(Grid.GetTimeslotList(0, 1)), std::vector<std::string>{"09:00/2"});
    EXPECT_EQ(Grid.GetUndoCount(), 0);
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 0);
}

TEST_F(ClipboardTest, SlotsLostInTheAddPassAreCountedInAWarning)
{
    ScriptedMessageBox boxes;
    Build(2, 1, 0, 23);
    Grid.SetConsec(1, TRUE);
    // Each passes alone; once the late slot of day 0 is in, day 1 may not
    // start before its end.
    const std::string s_text = ZelTimeslot(At(23, 0), Minutes(120), 0, 1).GetAsText(Grid.GetDayStart(0)) + "\r\n"
                               + ZelTimeslot(At(0, 30, 0, 1), Minutes(60), 0, 2).GetAsText(Grid.GetDayStart(1)) + "\r\n";
    Host.SetClipboardText(s_text);
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sCaption, "Warning");
    // Unlike a failed test, a slot lost while adding keeps the others: the box is a warning with
    // an exclamation icon and names each reason with its count.
    EXPECT_EQ(boxes.Boxes()[0].sText,
              "Some timeslots could not be pasted..\n1 timeslot(s) would cause a day to exceed its maximum length.");
    EXPECT_EQ(boxes.Boxes()[0].uStyle & MB_ICONMASK, static_cast<std::uint32_t>(MB_ICONEXCLAMATION));
    EXPECT_EQ(Grid.CountSlots(), 1) << "the one that went in stays";
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1);
    EXPECT_EQ(Grid.GetUndoCount(), 1);
}

TEST_F(ClipboardTest, APastedSlotBetweenTwoOfACombinationJoinsIt)
{
    Build();
    ZelTimeslotCombinationList combinations;
    // Each combination added has its key read back from the list, so the keys are not fixed by the
    // test.
    combinations.Add(ZelTimeslotCombination("Morning"));
    combinations.Add(ZelTimeslotCombination("Late"));
    Grid.SetCombinations(combinations);
    const LONG l_morning = combinations[0].GetKey(), l_late = combinations[1].GetKey();
    Grid.Put(0, 0, At(8, 0), 30);
    Grid.Put(0, 0, At(9, 0), 30);
    Grid.GetTimeslotList(0, 0)[0].SetCombinationKey(l_morning);
    Grid.GetTimeslotList(0, 0)[1].SetCombinationKey(l_morning);
    ZelTimeslot keyed(At(9, 30), Minutes(15), 0, 0);
    keyed.SetCombinationKey(l_late);
    // After the paste day 0 set 0 holds 08:00, 08:30, 09:00 and 09:30; the unkeyed 08:30 slot lies
    // between the two Morning slots, while the 09:30 slot carries Late.
    Host.SetClipboardText(ZelTimeslot(At(8, 30), Minutes(30), 0, 0).GetAsText(Grid.GetDayStart(0)) + "\r\n"
                          + keyed.GetAsText(Grid.GetDayStart(0)) + "\r\n");
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_PASTE);
    ASSERT_EQ(Grid.GetTimeslotList(0, 0).GetCount(), 4);
    EXPECT_EQ(Grid.Slot(0, 0, 1).GetCombinationKey(), l_morning) << "between two of Morning";
    EXPECT_EQ(Grid.Slot(0, 0, 3).GetCombinationKey(), l_late) << "its own key wins";
}

TEST_F(ClipboardTest, CutDeletesWhatItCopied)
{
    Build();
    Grid.Put(0, 0, At(8, 0), 30);
    Grid.Select(0, 0, 0, FALSE, FALSE);
    // A read-only grid refuses the cut with a beep before anything is copied, so the clipboard
    // flag stays unset.
    Grid.SetReadOnly(TRUE);
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_CUT);
    EXPECT_EQ(Host.nBeeps, 1);
    EXPECT_FALSE(Host.bClipboard) << "a read-only grid copies nothing on a cut";
    Grid.SetReadOnly(FALSE);
    // Writable again: the one selected slot is copied as one line and deleted, with one change
    // notification and one undo step.
    Grid.OnCommand(ZelTimeslotGrid::ID_EDIT_CUT);
    EXPECT_EQ(CountLines(Host.sClipboard), 1);
    EXPECT_EQ(Grid.CountSlots(), 0);
    EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1);
    EXPECT_EQ(Grid.GetUndoCount(), 1);
}

// --- drag and drop ----------------------------------------------------

class DragTest : public TimeslotGridFixture {
protected:
    // Three days of one set, 08:00 to 10:00; day 0 has a selected slot at
    // 09:00 for an hour with item data 7.
    void SetUp() override
    {
        // Each drag case calls SetUp again to start from this state, since the drags move or copy
        // the slot.
        TimeslotGridFixture::SetUp();
        Build(3, 1);
        Grid.Put(0, 0, At(9, 0), 60, 7);
        Grid.Select(0, 0, 0, FALSE, FALSE);
    }
    // A point in day d's column at a time of day.
    CPoint Point(int i_day, int i_hour, int i_minute) const
    {
        CRect rc;
        Grid.DayToRect(static_cast<UINT>(i_day), rc);
        // Y gives the row of a time of day; x is the middle of the day's column.
        return CPoint(rc.CenterPoint().x, Y(i_hour, i_minute));
    }
};

// The Ctrl state decides between a move, which keeps item data 7, and a copy, which leaves the
// original selected and gives the copy item data -1.
TEST_F(DragTest, AMoveWithinTheGridKeepsItemDataACopyAsksForNew)
{
    struct Case {
        const char* pName;
        int bCtrl;
        DWORD dwEffect;
        std::vector<std::string> vDay0;
        std::vector<std::string> vDay1;
    } const a_cases[] = {
        {"without Ctrl: a move", FALSE, DROPEFFECT_MOVE, {}, {"09:10/7*"}},
        {"with Ctrl: a copy", TRUE, DROPEFFECT_COPY, {"09:00/7*"}, {"09:10/-1"}},
    };
    for (const Case& c : a_cases) {
        SetUp();
        Host.vCodes.clear();
        const int n_undo = Grid.GetUndoCount();
        FakeDrawPort port;
        CRect rc_old, rc_new;
        // The host calls this when the press below starts a drag and reports its return as the
        // effect taken, so the whole drag runs inside OnLButtonDown.
        Host.fDrag = [&](const std::string&) {
            EXPECT_TRUE(Grid.IsDragSource());
            // Entered at 09:20, inside the 09:00 to 10:00 slot; the slots shift by the pointer's
            // moves from here.
            EXPECT_EQ(Grid.DragEnter(Host.sDragged, Point(0, 9, 20), c.bCtrl), c.dwEffect) << c.pName;
            // One column right, two steps (ten minutes) down.
            const CPoint pt = Point(1, 9, 20) + CSize(0, 2 * Grid.GetStepHeight());
            // Entered at 09:20 and now at 09:30 one column right, so the slot at 09:00 of day 0
            // shows at 09:10 of day 1.
            EXPECT_EQ(Grid.DragOver(TRUE, pt, c.bCtrl), c.dwEffect) << c.pName;
            EXPECT_TRUE(Grid.IsDragPreviewShown());
            Grid.GetSlotRect(0, 0, 0, rc_old);
            // The new rectangle is looked up in the drag days, where the preview holds the moved
            // slot, not in the grid's own lists.
            Grid.GetSlotRect(1, 0, 0, rc_new, FALSE, &Grid.GetDragDays());
            Grid.Paint(port, Host.GetClientArea());
            return Grid.Drop(pt, c.dwEffect) ? c.dwEffect : DROPEFFECT_NONE;
        };
        // The button-down flags carry Ctrl as well, so the drag starts as a copy or a move to
        // match the case.
        Grid.OnLButtonDown(c.bCtrl ? UINT{MK_CONTROL} : 0u, Grid.Centre(0, 0, 0));
        EXPECT_EQ(Host.nDrags, 1) << c.pName;
        EXPECT_EQ(Slots(Grid.GetTimeslotList(0, 0)), c.vDay0) << c.pName;
        EXPECT_EQ(Slots(Grid.GetTimeslotList(1, 0)), c.vDay1) << c.pName;
        EXPECT_EQ(Host.Count(ZTSN_CHANGED), 1) << c.pName;
        EXPECT_EQ(Grid.GetUndoCount(), n_undo + 1) << c.pName;
        EXPECT_FALSE(Grid.IsDragPreviewShown()) << c.pName;
        // The preview: the dragged slot at its new place; a move hides it
        // at the old one.
        int n_old = 0, n_new = 0;
        // Edges are matched to the two rectangles by their top-left corners.
        for (const FakeDrawOp& op : port.Of("edge")) {
            n_old += op.rc.TopLeft() == rc_old.TopLeft();
            n_new += op.rc.TopLeft() == rc_new.TopLeft();
        }
        EXPECT_EQ(n_new, 1) << c.pName;
        EXPECT_EQ(n_old, c.bCtrl ? 1 : 0) << c.pName;
        // Reset so the next case's drag counts as one again.
        Host.nDrags = 0;
    }
}

TEST_F(DragTest, OnlyADragBegunInTheGridMovesAndTheSourceLetsAMoveGo)
{
    // A second grid, shaped alike, with a selected slot of its own.
    FakeHost host2;
    TestGrid grid2;
    host2.Attach(grid2);
    grid2.Set24Hour(TRUE);
    grid2.SetNumDays(3);
    grid2.SetDisplayStart(FALSE, 8, 0);
    grid2.SetDisplayEnd(TRUE, 10, 0);
    grid2.Put(2, 0, At(8, 0, 0, 2), 30, 9);
    grid2.Select(2, 0, 0, FALSE, FALSE);
    // Taken from the DragTest grid's selection, the 09:00 slot of day 0; used below as text
    // dragged in from another program.
    const std::string s_slot_text = Grid.GetSlotsAsText(TRUE);

    struct Case {
        const char* pName;
        int iTarget;        // 1 this grid, 2 the other, 0 nobody (another program)
        DWORD dwOtherTakes; // what another program's drop takes
        DWORD dwEffect;     // what the target shows
        std::vector<std::string> vSourceDay0;
        std::vector<std::string> vTargetDay1;
    } const a_cases[] = {
        {"same grid: a move", 1, DROPEFFECT_NONE, DROPEFFECT_MOVE, {}, {"09:00/7*"}},
        {"another grid: a copy", 2, DROPEFFECT_NONE, DROPEFFECT_COPY, {"09:00/7*"}, {"09:00/-1"}},
        {"another program takes a copy", 0, DROPEFFECT_COPY, DROPEFFECT_NONE, {"09:00/7*"}, {}},
        {"another program takes a move", 0, DROPEFFECT_MOVE, DROPEFFECT_NONE, {}, {}},
    };
    for (const Case& c : a_cases) {
        SetUp();
        Host.vCodes.clear();
        const int n_undo = Grid.GetUndoCount();
        TestGrid& target = c.iTarget == 2 ? grid2 : Grid;
        Host.fDrag = [&](const std::string& s_text) -> DWORD {
            // Another program's drop never reaches a grid's drop methods; the source only learns
            // which effect it took.
            if (c.iTarget == 0)
                return c.dwOtherTakes;
            // Entered and moved one column right at the same time of day, so the slot lands at
            // 09:00 of day 1.
            EXPECT_EQ(target.DragEnter(s_text, Point(0, 9, 15), FALSE), c.dwEffect) << c.pName;
            EXPECT_EQ(target.DragOver(TRUE, Point(1, 9, 15), FALSE), c.dwEffect) << c.pName;
            return target.Drop(Point(1, 9, 15), c.dwEffect) ? c.dwEffect : DROPEFFECT_NONE;
        };
        Grid.OnLButtonDown(0, Grid.Centre(0, 0, 0));
        EXPECT_EQ(Slots(Grid.GetTimeslotList(0, 0)), c.vSourceDay0) << c.pName;
        if (c.iTarget) {
            EXPECT_EQ(Slots(target.GetTimeslotList(1, 0)), c.vTargetDay1) << c.pName;
        }
        EXPECT_EQ(Slots(grid2.GetTimeslotList(2, 0)), std::vector<std::string>{"08:00/9*"})
            << c.pName << ": the other grid's selection stays";
        const bool b_source_changed = c.vSourceDay0.empty();
        // The source changes only on a move, whether this grid or another program takes it; a copy
        // to grid2 changes only grid2.
        EXPECT_EQ(Host.Count(ZTSN_CHANGED), b_source_changed ? 1 : 0) << c.pName;
        EXPECT_EQ(Grid.GetUndoCount(), n_undo + (b_source_changed ? 1 : 0)) << c.pName;
        // Day 1 of grid2 is where the copy of that case landed.
        if (c.iTarget == 2)
            grid2.SetNumSets(1, 1);
    }

    // Text dragged in from another program is a copy too, and text that is
    // no slot text is refused.
    EXPECT_EQ(grid2.DragEnter(s_slot_text, Point(1, 8, 30), FALSE), DROPEFFECT_COPY);
    // Dropped where it entered, so the slot lands at the day and time its text names, 09:00 of day
    // 0, and as a copy with new item data even though a move was asked for.
    EXPECT_TRUE(grid2.Drop(Point(1, 8, 30), DROPEFFECT_MOVE));
    EXPECT_EQ(Slots(grid2.GetTimeslotList(0, 0)), std::vector<std::string>{"09:00/-1"});
    EXPECT_EQ(Slots(grid2.GetTimeslotList(2, 0)), std::vector<std::string>{"08:00/9*"});
    for (const char* p_text : {"Hello, world\r\n", "Hello", ""}) {
        EXPECT_EQ(grid2.DragEnter(p_text, Point(1, 8, 30), FALSE), DROPEFFECT_NONE) << p_text;
        // Ends each refused drag before the next one enters.
        grid2.DragLeave();
    }
    grid2.SetReadOnly(TRUE);
    EXPECT_EQ(grid2.DragEnter(s_slot_text, Point(1, 8, 30), FALSE), DROPEFFECT_NONE) << "a read-only grid";
}

// A drag may leave the grid (over a list beside it) and come back over the
// time labels or the headings before it reaches the columns: it lands where
// it is let go, as a drag that went the same way without leaving does. The
// same holds for a drag from another grid that comes in over the time
// labels.
TEST_F(DragTest, ADragThatLeavesAndComesBackLandsWhereItIsLetGo)
{
    // A point in the time labels at 08:30 and one in the heading row above day 1: neither lies in
    // a column.
    const CPoint pt_labels(Grid.GetTimeLabelRect().CenterPoint().x, Y(8, 30));
    const CPoint pt_heading(Point(1, 9, 0).x, Grid.GetDayRowRect().CenterPoint().y);
    const CPoint pt_press = Grid.Centre(0, 0, 0);
    // Two columns right and some twenty minutes down from the press.
    const CPoint pt_target = Point(2, 9, 30) + CSize(0, 4 * Grid.GetStepHeight());
    struct Case {
        const char* pName;
        std::vector<CPoint> vWay; // the points before the target
    } const a_cases[] = {
        {"straight to the target", {}},
        {"over the time labels", {pt_labels}},
        {"over a day heading", {pt_heading}},
        {"over the labels, then a heading", {pt_labels, pt_heading}},
    };
    for (const Case& c : a_cases) {
        // Indexed by the bool: [0] where the drag landed when it stayed, [1] when it left first.
        std::vector<std::string> a_landed[2];
        for (const bool b_leave : {false, true}) {
            SCOPED_TRACE(std::string(c.pName) + (b_leave ? ", the drag leaving first" : ", the drag staying"));
            SetUp();
            Host.uNow += 10000; // auto-scroll steps alike in both
            // Starts true so the run that never leaves passes the check after the drag.
            bool b_back_shown = true;
            Host.fDrag = [&](const std::string& s_text) {
                Grid.DragEnter(s_text, pt_press, FALSE);
                Grid.DragOver(TRUE, Point(1, 9, 30), FALSE);
                if (b_leave) {
                    Grid.DragLeave();
                    EXPECT_FALSE(Grid.IsDragPreviewShown()) << "the outline goes with the pointer";
                    // Comes back at the first point on the way, or straight at the target.
                    Grid.DragEnter(s_text, c.vWay.empty() ? pt_target : c.vWay[0], FALSE);
                    b_back_shown = Grid.IsDragPreviewShown();
                }
                for (const CPoint& pt : c.vWay)
                    Grid.DragOver(TRUE, pt, FALSE);
                Grid.DragOver(TRUE, pt_target, FALSE);
                CRect rc_dragged;
                // The one day of the drag days holding the dragged slot gives its rectangle,
                // wherever the drag has put it.
                for (int d = 0; d < Grid.GetDragDays().GetSize(); ++d)
                    if (Grid.GetDragDays()[d][0].GetCount() == 1)
                        Grid.GetSlotRect(d, 0, 0, rc_dragged, FALSE, &Grid.GetDragDays());
                EXPECT_TRUE(rc_dragged.PtInRect(pt_target)) << "the outline follows the pointer";
                return Grid.Drop(pt_target, DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
            };
            Grid.OnLButtonDown(0, pt_press);
            EXPECT_TRUE(b_back_shown) << "the outline shows again";
            for (int d = 0; d < 3; ++d)
                for (const std::string& s : Slots(Grid.GetTimeslotList(d, 0)))
                    a_landed[b_leave].push_back(std::to_string(d) + " " + s);
            ASSERT_EQ(a_landed[b_leave].size(), 1u);
            EXPECT_EQ(a_landed[b_leave][0].substr(0, 2), "2 ") << "two columns right";
            EXPECT_EQ(Host.nBeeps, 0);
            Host.nDrags = 0;
        }
        EXPECT_EQ(a_landed[1], a_landed[0]) << c.pName << ": the same place, whether the drag left or not";
    }

    // From another grid, coming in over the time labels: the slots hang
    // from the first column and time the pointer reaches.
    FakeHost host2;
    TestGrid grid2;
    host2.Attach(grid2);
    grid2.Set24Hour(TRUE);
    grid2.SetNumDays(3);
    grid2.SetDisplayStart(FALSE, 8, 0);
    grid2.SetDisplayEnd(TRUE, 10, 0);
    SetUp();
    const std::string s_text = Grid.GetSlotsAsText(TRUE);
    // Entered over the time labels, in no column; the first column point reached, 09:30 of day 0,
    // becomes where the moves are measured from.
    ASSERT_EQ(grid2.DragEnter(s_text, pt_labels, FALSE), DROPEFFECT_COPY);
    grid2.DragOver(TRUE, Point(0, 9, 30), FALSE);
    grid2.DragOver(TRUE, Point(1, 9, 40), FALSE);
    EXPECT_TRUE(grid2.Drop(Point(1, 9, 40), DROPEFFECT_COPY));
    // From 09:30 of day 0 to 09:40 of day 1 is a day right and ten minutes down, so the slot at
    // 09:00 lands at 09:10 of day 1.
    EXPECT_EQ(Slots(grid2.GetTimeslotList(1, 0)), std::vector<std::string>{"09:10/-1"})
        << "a column right and ten minutes down from where the pointer first reached a column";
}

TEST_F(DragTest, ThePointerNearTheRightEdgeSendsTheSlotsToTheLastColumns)
{
    // One day of three sets: every column fits, the last set ends a pixel
    // short of the day's edge.
    Grid.SetNumDays(1);
    Grid.SetNumSets(0, 3);
    Grid.SetDisplayStart(FALSE, 8, 0);
    Grid.SetDisplayEnd(TRUE, 10, 0);
    Grid.Put(0, 0, At(8, 30), 30, 1);
    Grid.Put(0, 1, At(9, 0), 30, 2);
    Grid.Select(0, 0, 0, FALSE, FALSE);
    Grid.Select(0, 1, 0, TRUE, FALSE);
    CRect rc_display;
    Grid.GetDisplayRect(rc_display);
    CRect rc_set0;
    // The drag enters in the middle of set 0's column at 08:45, inside the selected 08:30 slot.
    Grid.SetToRect(0u, 0u, rc_set0);
    const CPoint pt_edge(rc_display.right - 1, Y(8, 45));
    // A point in no column must not drop the slots anywhere else: they shift as far right as the
    // last column allows.
    ASSERT_EQ(Grid.PointToSet(pt_edge, FALSE), -1) << "the edge lies in no column";
    Host.fDrag = [&](const std::string& s_text) {
        Grid.DragEnter(s_text, CPoint(rc_set0.CenterPoint().x, Y(8, 45)), FALSE);
        // Entered without Ctrl, so the drop is a move: the slots keep their item data and
        // selection.
        Grid.DragOver(TRUE, pt_edge, FALSE);
        return Grid.Drop(pt_edge, DROPEFFECT_MOVE) ? DROPEFFECT_MOVE : DROPEFFECT_NONE;
    };
    // Ctrl keeps the other selected slot for the drag.
    Grid.OnLButtonDown(MK_CONTROL, Grid.Centre(0, 0, 0));
    EXPECT_EQ(Grid.GetTimeslotList(0, 0).GetCount(), 0);
    // Set 0's slot moves to set 1 and set 1's to set 2, each keeping its time.
    EXPECT_EQ(Slots(Grid.GetTimeslotList(0, 1)), std::vector<std::string>{"08:30/1*"});
    EXPECT_EQ(Slots(Grid.GetTimeslotList(0, 2)), std::vector<std::string>{"09:00/2*"})
        << "the rightmost lands in the last column";
}

TEST_F(DragTest, TheDraggedSlotsStayUnderThePointerAsTheViewScrolls)
{
    // Display to 20:00 so there is room to scroll; one line down first, so one line up can follow
    // during the drag.
    Grid.SetDisplayEnd(TRUE, 20, 0);
    Grid.OnVScroll(SB_LINEDOWN, 0);
    CPoint pt_slot;
    ASSERT_TRUE(Grid.TimeToPoint(At(9, 15), pt_slot));
    CRect rc_day;
    Grid.DayToRect(0, rc_day);
    const CPoint pt(rc_day.CenterPoint().x, pt_slot.y);
    // With Ctrl the drag is a copy; the pointer sits at 09:15 on day 0, inside the 09:00 slot.
    ASSERT_EQ(Grid.DragEnter(Grid.GetSlotsAsText(TRUE), pt, TRUE), DROPEFFECT_COPY);
    Grid.OnVScroll(SB_LINEUP, 0); // a line of 15 minutes, 3 steps of 5
    // The drag days hold the one dragged slot, for day 0 set 0.
    ASSERT_EQ(Grid.GetDragDays()[0][0].GetCount(), 1);
    EXPECT_EQ(Grid.GetDragDays()[0][0][0].GetStart(), At(8, 45)) << "earlier by what scrolled into view";
    Grid.DragLeave();
    EXPECT_FALSE(Grid.IsDragPreviewShown());
    // Leaving hides the preview and stops the auto-scroll timer with it.
    EXPECT_FALSE(Host.TimerRuns(ZelTimeslotGrid::uScrollTimer));
}

} // namespace
