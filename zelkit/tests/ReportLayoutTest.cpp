// The printed report over a canvas of fixed glyphs: 10 pixels a character,
// 12 pixels a line.
#include "framework/MessageBox.h"
#include "zelkit/dialogs/ZelReportLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

// Records drawing instead of doing it: each TextOut and DrawText is tagged with the number of
// pages started so far, so the output can be grouped by page.
class PaperCanvas : public IZelReportCanvas {
public:
    struct Out {
        int iPage;
        LONG iX, iY;
        std::string sText;
    };
    // One DrawText call; the tests tell the title, the date and the page number apart by its
    // flags.
    struct Box {
        int iPage;
        std::string sText;
        ZelRect rc;
        UINT uFlags;
    };
    std::vector<Out> vOut;
    std::vector<Box> vBoxes;
    // Pages started so far, and the page tag given to everything drawn.
    int nPages = 0;
    // One-based number of the page whose StartPage fails; 0 never matches, since nPages + 1 is at
    // least 1.
    int iFailPage = 0;
    bool bAborted = false;

    void GetTextExtent(const std::string& s_text, LONG& i_cx, LONG& i_cy) override
    {
        // Ten pixels a byte, so "row10" is 50 wide.
        i_cx = 10 * static_cast<LONG>(s_text.size());
        i_cy = 12;
    }
    void TextOut(LONG i_x, LONG i_y, const std::string& s_text) override { vOut.push_back({nPages, i_x, i_y, s_text}); }
    void DrawText(const std::string& s_text, const ZelRect& rc, UINT u_flags) override
    {
        vBoxes.push_back({nPages, s_text, rc, u_flags});
    }
    bool StartPage() override
    {
        // A failed start does not count, so nPages stays on the last page that did start.
        if (nPages + 1 == iFailPage)
            return false;
        ++nPages;
        return true;
    }
    void EndPage() override {}
    void AbortDoc() override { bAborted = true; }

    // Only TextOut texts, in drawing order; DrawText boxes such as the title and footers are left
    // out.
    Lines TextsOn(int i_page) const
    {
        Lines v;
        for (const Out& o : vOut) {
            if (o.iPage == i_page)
                v.push_back(o.sText);
        }
        return v;
    }
};

ZelStringArray Strings(std::initializer_list<std::string> a)
{
    ZelStringArray arr;
    for (const std::string& s : a)
        arr.Add(s);
    return arr;
}

TEST(ReportLayout, WrapBreaksAfterTheLastBreakCharacterThatFitsElseHalves)
{
    struct Case {
        LONG i_x, i_right;
        std::string s_text;
        Lines expected;
        const char* what;
    };
    // For "alpha, beta gamma" at a right edge of 120, 12 characters fit, and the last break within
    // them is the blank after "beta", giving "alpha, beta ". Without a break, a piece is halved
    // until it fits: 16 characters become 8, then 4, "abcd". The rest, 12 characters, becomes 6,
    // then 3, "efg".
    const Case a_cases[] = {
        {0, 200, "alpha, beta gamma", {"alpha, beta gamma"}, "a text that fits stays whole"},
        {0, 120, "alpha, beta gamma", {"alpha, beta ", "gamma"}, "the blank after the second word"},
        {0, 100, "alpha, beta gamma", {"alpha, ", "beta gamma"}, "an earlier blank when the later part is too wide"},
        {0, 60, "alpha, beta gamma", {"alpha,", " beta ", "gamma"}, "the rest keeps its blanks"},
        {20, 80, "alpha, beta gamma", {"alpha,", " beta ", "gamma"}, "wrapping starts at the column's x"},
        {0, 50, "abcdefghijklmnop", {"abcd", "efg", "hijk", "lmnop"}, "no break character: halves"},
        {0, 50, "-abcdefghij", {"-abcd", "efg", "hij"}, "a break only at the start does not count"},
        {100, 50, "abc", {"a", "b", "c"}, "when nothing fits, one character a line"},
        {0, 30, "a:bcdefgh", {"a:", "bcd", "ef", "gh"}, "after a break, the rest is halved"},
    };
    for (const Case& c : a_cases) {
        PaperCanvas dc;
        ZelReportLayout layout;
        EXPECT_EQ(layout.SplitLines(dc, c.i_x, c.i_right, c.s_text), c.expected) << c.what;
        // With true it only measures and returns the line count. The first line is at y 7 and each
        // further line is 12 lower.
        EXPECT_EQ(layout.WrapLines(dc, c.i_x, 7, 12, c.i_right, c.s_text, true), static_cast<int>(c.expected.size()));
        EXPECT_TRUE(dc.vOut.empty()) << "measuring draws nothing";
        layout.WrapLines(dc, c.i_x, 7, 12, c.i_right, c.s_text, false);
        ASSERT_EQ(dc.vOut.size(), c.expected.size());
        // Three lines put the last at 7 + 12 × 2 = 31.
        EXPECT_EQ(dc.vOut.back().iY, 7 + 12 * static_cast<LONG>(c.expected.size() - 1));
    }
}

TEST(ReportLayout, EveryBreakCharacterCounts)
{
    // Each break character sits at index 4 of a 10-character text; a limit of 100 searches the
    // whole text.
    for (char c : std::string(":;<>,.\"'?/]}-)! ")) {
        const std::string s_text = std::string("abcd") + c + "efghij";
        EXPECT_EQ(ZelReportLayout::FindLastPunct(s_text, 100), 4) << c;
    }
    EXPECT_EQ(ZelReportLayout::FindLastPunct("ab(cd[e{f", 100), -1) << "opening brackets do not break";
    // The limit is excluded: the blank at index 3 is not searched, so the blank at index 1 is
    // found.
    EXPECT_EQ(ZelReportLayout::FindLastPunct("a b c", 3), 1) << "only before the limit";
}

// A report of n_rows rows of three columns on pages of 300 x 200: title
// and footer take 24 pixels each, the body 152, the column titles one line
// and each row one more: 11 rows a page.
struct Report {
    ZelReportLayout layout;
    PaperCanvas dc;
    // With the 24-pixel title and footer bands taken out, 152 pixels are left; 12 lines fit, the
    // column titles and 11 rows.
    ZelRect rcPage{0, 0, 300, 200};

    explicit Report(int n_rows)
    {
        layout.sTitle = "Errors";
        layout.ColumnTitles = Strings({"Name", "Code", "Message"});
        for (int i = 0; i < n_rows; ++i)
            layout.Rows.Add(Strings({"row" + std::to_string(i), std::to_string(i), "ok"}));
        // A fixed clock makes the footer's date predictable.
        layout.fnNow = [] { return CHighTime(2024, 3, 9, 14, 5, 7, 0, 0, 0); };
    }
};

TEST(ReportLayout, PagesCarryTitleDateAndNumberedFooters)
{
    // 25 rows at 11 a page give pages of 11, 11 and 3.
    Report report(25);
    report.layout.PrintList(report.dc, report.rcPage);
    ASSERT_EQ(report.dc.nPages, 3);
    std::vector<std::string> v_pages, v_dates;
    for (const PaperCanvas::Box& box : report.dc.vBoxes) {
        // Right-aligned boxes are taken as page numbers, vertically centred ones as dates, and the
        // rest as the title.
        if (box.uFlags & DT_RIGHT)
            v_pages.push_back(box.sText);
        else if (box.uFlags & DT_VCENTER)
            v_dates.push_back(box.sText);
        else
            EXPECT_EQ(box.sText, "Errors");
    }
    EXPECT_EQ(v_pages, (std::vector<std::string>{"Page 1", "Page 2", "Page 3"}));
    EXPECT_EQ(v_dates, std::vector<std::string>(3, "09-Mar-2024 14:05:07"));
    EXPECT_EQ(report.dc.vBoxes[0].rc, (ZelRect{0, 0, 300, 24})) << "the title in the top two lines";
    // The footer band is the page's bottom 24 pixels, from 176 to 200.
    EXPECT_EQ(report.dc.vBoxes[1].rc, (ZelRect{0, 176, 300, 200}));

    const Lines v_first = report.dc.TextsOn(1);
    EXPECT_EQ(Lines(v_first.begin(), v_first.begin() + 3), (Lines{"Name", "Code", "Message"}));
    // Three column titles and 11 rows of three cells.
    EXPECT_EQ(v_first.size(), 3u + 11 * 3) << "eleven rows fit on a page";
    // 25 − 22 = 3 rows are left for the last page.
    EXPECT_EQ(report.dc.TextsOn(3).size(), 3u + 3 * 3);
    // Column x positions: "row10" is 50 wide, the gap "AB" 20.
    const Lines v_second = report.dc.TextsOn(2);
    EXPECT_EQ(v_second[3], "row11");
    // Index 36 is page 2's first text; index 40 is row 11's second cell, "11". Page 2's widest
    // first-column text is 50 wide ("Name" is only 40), and the 20-pixel gap follows.
    EXPECT_EQ(report.dc.vOut[3 + 33 + 4].iX, 70) << "page 2's first column is as wide as its widest text";
}

// A title wider than the page goes on over as many lines as it needs, each
// centred in the page's width: every word printed, and the column titles
// and rows below the last line, on every page.
TEST(ReportLayout, ALongTitleWrapsAndTheBodyStartsBelowIt)
{
    Report report(25);
    report.layout.sTitle = "Minimum Scheduling Failures of the Northern Valley Music Association Summer School";
    report.layout.PrintList(report.dc, report.rcPage);
    // The title takes 36 pixels plus a spare line, so the body starts at 48. The 128 pixels left
    // above the footer hold 10 lines: the column titles and 9 rows, which gives 9, 9 and 7 rows.
    ASSERT_EQ(report.dc.nPages, 3) << "nine rows a page, under a title of three lines";
    for (int i_page = 1; i_page <= report.dc.nPages; ++i_page) {
        SCOPED_TRACE(i_page);
        std::string s_title;
        LONG i_below = 0;
        for (const PaperCanvas::Box& box : report.dc.vBoxes) {
            // The test takes the centred boxes on this page as the title's lines.
            if (box.iPage != i_page || (box.uFlags & DT_CENTER) == 0)
                continue;
            EXPECT_EQ(box.rc.left, 0);
            EXPECT_EQ(box.rc.right, 300);
            // At 10 pixels a character, at most 30 characters a line.
            EXPECT_LE(10 * static_cast<LONG>(box.sText.size()), 300) << box.sText;
            EXPECT_EQ(box.rc.top, i_below) << "one line below the other";
            i_below = box.rc.top + 12;
            s_title += (s_title.empty() ? "" : " ") + box.sText;
        }
        EXPECT_EQ(s_title, report.layout.sTitle);
        // Three lines of 12 pixels each.
        EXPECT_EQ(i_below, 36);
        const Lines v_texts = report.dc.TextsOn(i_page);
        ASSERT_FALSE(v_texts.empty());
        EXPECT_EQ(v_texts[0], "Name");
        for (const PaperCanvas::Out& out : report.dc.vOut) {
            if (out.iPage == i_page) {
                EXPECT_GE(out.iY, i_below + 12) << out.sText << ": a line's room below the title";
            }
        }
    }
}

TEST(ReportLayout, ColumnsAreFittedAfreshOnEveryPage)
{
    Report report(14);
    // Row 12's 12 W's are 120 wide. With 14 rows, rows 0 to 10 go on page 1 and rows 11 to 13 on
    // page 2.
    report.layout.Rows[12][0] = std::string(12, 'W');
    report.layout.PrintList(report.dc, report.rcPage);
    ASSERT_EQ(report.dc.nPages, 2);
    auto x_of = [&](int i_page, const std::string& s) {
        for (const PaperCanvas::Out& o : report.dc.vOut) {
            if (o.iPage == i_page && o.sText == s)
                return o.iX;
        }
        return LONG(-1);
    };
    EXPECT_EQ(x_of(1, "Code"), 50 + 20) << "rows 0 to 11 would fit on page 1";
    // Page 2's first column is as wide as row 12's 120 pixels, plus the 20-pixel gap.
    EXPECT_EQ(x_of(2, "Code"), 120 + 20);
}

TEST(ReportLayout, ShortRowsLeaveTheirMissingColumnsEmpty)
{
    Report report(0);
    report.layout.Rows.Add(Strings({"only"}));
    report.layout.Rows.Add(Strings({"two", "cols"}));
    report.layout.PrintList(report.dc, report.rcPage);
    // Missing cells draw nothing, so only the texts present appear, one after another.
    EXPECT_EQ(report.dc.TextsOn(1), (Lines{"Name", "Code", "Message", "only", "two", "cols"}));
}

TEST(ReportLayout, WrappedLastColumnTakesMoreLinesAndPushesRowsToTheNextPage)
{
    // Eleven rows alone fill one page exactly, so the extra line from wrapping pushes the last row
    // over.
    Report report(11);
    // 28 characters from x 130 (columns of 50 and 40, gaps of 20) on a
    // page 300 wide: 17 characters a line, two lines.
    report.layout.Rows[3][2] = "one two three four five six.";
    report.layout.PrintList(report.dc, report.rcPage);
    ASSERT_EQ(report.dc.nPages, 2);
    const Lines v_first = report.dc.TextsOn(1);
    // The first 17 characters end in "fou"; the last blank within them comes after "three".
    EXPECT_NE(std::find(v_first.begin(), v_first.end(), "one two three "), v_first.end());
    EXPECT_NE(std::find(v_first.begin(), v_first.end(), "four five six."), v_first.end());
    EXPECT_EQ(report.dc.TextsOn(2), (Lines{"Name", "Code", "Message", "row10", "10", "ok"}));
}

TEST(ReportLayout, RowTallerThanAPageGoesOnOverPagesAndPrintingEnds)
{
    Report report(2);
    report.layout.ColumnTitles = Strings({"Message"});
    std::string s_words;
    for (int i = 0; i < 120; ++i)
        s_words += "xxxxxxxxx "; // three words a line: 40 lines
    report.layout.Rows[0] = Strings({s_words});
    // One column only, so row 0's 40 lines and row 1 are the whole body.
    report.layout.PrintList(report.dc, report.rcPage);
    // 11 lines a page: 40 lines take 4 pages, the last with room for the
    // second row.
    ASSERT_EQ(report.dc.nPages, 4);
    // The column title and 11 of row 0's lines.
    EXPECT_EQ(report.dc.TextsOn(1).size(), 1u + 11);
    // 40 − 33 = 7 of row 0's lines are left, then row 1's single line.
    EXPECT_EQ(report.dc.TextsOn(4).size(), 1u + 7 + 1);

    Report tiny(1);
    tiny.rcPage = {0, 0, 300, 50}; // no room for a single row line
    tiny.layout.PrintList(tiny.dc, tiny.rcPage);
    EXPECT_EQ(tiny.dc.nPages, 1) << "a row goes on a page even when it does not fit";
}

// A printer that asks for its pages by number gets, page for page, what a
// print of the whole list draws: plain pages, a wrapped row pushed over,
// and a row taller than a page going on over several.
TEST(ReportLayout, PagesPrintedByNumberMatchTheWholePrint)
{
    std::string s_tall;
    for (int i = 0; i < 120; ++i)
        s_tall += "xxxxxxxxx ";
    // The wrapped third column of the "taller" case is narrow enough to run over 11 pages. With no
    // rows, no page is made at all.
    const struct {
        const char* pCase;
        int nRows;
        int iLongRow;
        std::string sLong;
        int nPages;
    } a_cases[] = {
        {"plain", 25, -1, "", 3},
        {"wrapped", 11, 3, "one two three four five six.", 2},
        {"taller than a page", 2, 0, s_tall, 11},
        {"no rows", 0, -1, "", 0},
    };
    for (const auto& c : a_cases) {
        SCOPED_TRACE(c.pCase);
        Report whole(c.nRows);
        if (c.iLongRow >= 0)
            whole.layout.Rows[c.iLongRow][2] = c.sLong;
        whole.layout.PrintList(whole.dc, whole.rcPage);
        ASSERT_EQ(whole.dc.nPages, c.nPages);

        Report paged(c.nRows);
        if (c.iLongRow >= 0)
            paged.layout.Rows[c.iLongRow][2] = c.sLong;
        // Returns one start for each page and draws nothing.
        const std::vector<ZelReportLayout::PageStart> v_starts = paged.layout.Paginate(paged.dc, paged.rcPage);
        ASSERT_EQ(static_cast<int>(v_starts.size()), c.nPages);
        EXPECT_TRUE(paged.dc.vOut.empty() && paged.dc.vBoxes.empty()) << "paginating draws nothing";
        // Backwards: each page stands on its own.
        for (int i_page = c.nPages; i_page >= 1; --i_page) {
            // Setting the count tags this page's output with its number, so it can be compared
            // with the whole print page by page.
            paged.dc.nPages = i_page;
            paged.layout.PrintPageAt(paged.dc, v_starts[static_cast<std::size_t>(i_page - 1)], i_page, paged.rcPage);
        }
        for (int i_page = 1; i_page <= c.nPages; ++i_page) {
            // The texts, and then the boxes, must match those of the whole print on the same page.
            EXPECT_EQ(paged.dc.TextsOn(i_page), whole.dc.TextsOn(i_page)) << "page " << i_page;
            std::vector<std::string> v_whole, v_paged;
            for (const auto& box : whole.dc.vBoxes)
                if (box.iPage == i_page)
                    v_whole.push_back(box.sText);
            for (const auto& box : paged.dc.vBoxes)
                if (box.iPage == i_page)
                    v_paged.push_back(box.sText);
            EXPECT_EQ(v_paged, v_whole) << "page " << i_page;
        }
    }
}

TEST(ReportLayout, PageThatCannotStartStopsTheJobWithAMessage)
{
    ScriptedMessageBox boxes;
    Report report(30);
    // Page 1 prints, then page 2 fails to start.
    report.dc.iFailPage = 2;
    report.layout.PrintList(report.dc, report.rcPage);
    // The failed page is not counted, and no later page is started.
    EXPECT_EQ(report.dc.nPages, 1);
    EXPECT_TRUE(report.dc.bAborted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].sText, "Could not start page");

    Report empty(0);
    empty.layout.PrintList(empty.dc, empty.rcPage);
    // With no rows, not even a first page is started.
    EXPECT_EQ(empty.dc.nPages, 0) << "no rows, nothing printed";
}

} // namespace
