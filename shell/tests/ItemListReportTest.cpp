// A list printed as a report on a canvas of fixed glyphs (every character
// as wide as the font's points, a line 12/10 of them high, a page of
// 4800 x 6600 units at 600 units per inch): the fitting stages, the pages
// and their end line, a page printed out of order, and the rows printed;
// the progress window over the whole preparation, a stop at each of its
// steps, headings too wide told before a row is made, each cell's text
// made once.
#include "shell/lists/ItemListReport.h"

#include "framework/MessageBox.h"
#include "shell/lists/ItemListCore.h"
#include "testsupport/FakePrintCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {

struct ListParts {
    ZelListModel Model;
    ZelListSort SortState;
};

// Rows whose texts live in the list's cells: the view's records are its
// rows, as the common part hands them out by default.
class TextListView : private ListParts, public ItemListCore {
public:
    TextListView(const std::vector<std::string>& v_titles, const std::vector<std::vector<std::string>>& v_rows)
        : ItemListCore(&static_cast<ListParts&>(*this).Model, static_cast<ListParts&>(*this).SortState)
    {
        for (std::size_t c = 0; c < v_titles.size(); ++c)
            InsertColumn(static_cast<int>(c), v_titles[c]);
        LPARAM l_key = 1;
        for (const auto& v_row : v_rows) {
            for (std::size_t c = 0; c < v_row.size(); ++c)
                AddItem(l_key, static_cast<int>(c), v_row[c]);
            ++l_key;
        }
    }
    void FillList() override {}
    BOOL AddRecordByName(const ZelFullName&, std::string&, BOOL) override { return FALSE; }
    void DoAddDialog() override {}
    void DeleteRecord(LPARAM, BOOL) override {}
    int DoChangeDialog(LPARAM, LPARAM&, int, int) override { return 3; }
    int GetRecordCount() override { return GetList().GetItemCount(); }
    std::string GetPluralTitle() override { return "Venues"; }
    std::string GetSingularTitle() override { return "Venue"; }
    std::string GetSingularNoun() override { return "venue"; }
    std::string GetPluralNoun() override { return "venues"; }
    std::string GetCountNoun() override { return "venue(s)"; }
    BOOL SelectPrintColumns() override { return TRUE; }
    std::string GetRecordText(ILVRecord p_record, int i_column) override
    {
        ++nTextsMade;
        return ItemListCore::GetRecordText(p_record, i_column);
    }
    int nTextsMade = 0;
};

std::vector<std::vector<std::string>> NumberedRows(int n_rows)
{
    std::vector<std::vector<std::string>> v;
    for (int i = 0; i < n_rows; ++i)
        v.push_back({"Row " + std::to_string(i), "Hall"});
    return v;
}

// A progress window that records the stages and answers Stop when asked
// (from the stage named, when one is); every reading of the clock is 600 ms
// on.
class FakeProgress : public IReportProgress {
public:
    void Open(ProgressModel& model) override
    {
        pModel = &model;
        ++nOpened;
    }
    void Refresh() override
    {
        if (pModel != nullptr && (vStages.empty() || vStages.back() != pModel->GetDescription()))
            vStages.push_back(pModel->GetDescription());
    }
    void Pump() override
    {
        ++nPumps;
        if (pModel == nullptr || (!sStopAt.empty() && pModel->GetDescription() != sStopAt))
            return;
        if (bStop)
            pModel->OnStop();
        if (bCancel)
            pModel->OnCancel();
    }
    void Yield() override {}
    void Close() override { ++nClosed; }
    DWORD GetTickCount() override { return uTicks += 600; }

    ProgressModel* pModel = nullptr;
    bool bStop = false;
    bool bCancel = false;
    std::string sStopAt;
    int nOpened = 0, nClosed = 0, nPumps = 0;
    DWORD uTicks = 0;
    std::vector<std::string> vStages;
};

class ItemListReportTest : public ::testing::Test {
protected:
    ScriptedMessageBox Boxes;
    FakePrintCanvas Dc;
    FakeProgress Progress;

    // The body texts of a page (TextOut and cells), without the headings
    // and footer.
    static std::vector<std::string> BodyTexts(const FakePrintCanvas& dc, int i_page, const ItemListReport& report)
    {
        std::vector<std::string> v;
        for (const FakePrintCanvas::Text& t : dc.vTexts) {
            if (t.iPage == i_page && t.iY >= report.rcBody.top && t.iY < report.rcBody.bottom)
                v.push_back(t.sText);
        }
        return v;
    }
    void Print(ItemListReport& report, int i_page)
    {
        Dc.StartPage();
        report.PrintPage(i_page);
    }
};

TEST_F(ItemListReportTest, BandsFollowThePageAndTheHeaderFonts)
{
    TextListView view({"Name", "Place"}, NumberedRows(1));
    ItemListReport report(view, Dc, &Progress);
    ASSERT_TRUE(report.PreparePrint());
    EXPECT_EQ(report.rcHeader.bottom, 660);                 // a tenth of the page
    EXPECT_EQ(report.rcFooter.top, 6600 - 330);             // a twentieth
    EXPECT_EQ(report.rcBody.top, 660 + 47);                 // 2 mm below the header
    EXPECT_EQ(report.rcBody.bottom, 6270 - 47);
    EXPECT_EQ(report.BodyFont, PrintFont::Swiss(11));       // smallest 6, started at 11
    EXPECT_EQ(report.Columns.GetMargin(), 47);

    // On a short page the band is as high as its three lines and the room
    // above the rule: the column headings keep clear of the list's title.
    FakePrintCanvas dc;
    dc.iVertRes = 700;
    ItemListReport low(view, dc, nullptr);
    ASSERT_TRUE(low.PreparePrint());
    EXPECT_EQ(low.rcHeader.bottom, 10 + 29 + 20 + 17 + 2 * ItemListReport::iThickPen);
    low.PrintHeadings();
    LONG i_titleBottom = 0, i_headingTop = 0;
    for (const FakePrintCanvas::Text& t : dc.vTexts) {
        if (t.sText == "Venues")
            i_titleBottom = t.rc.top + FakePrintCanvas::LineHeightOf(t.Font);
        if (t.sText == "Place")
            i_headingTop = t.rc.top;
    }
    EXPECT_GT(i_headingTop, 0);
    EXPECT_LE(i_titleBottom, i_headingTop);
}

TEST_F(ItemListReportTest, EndLineIsSingularOrPluralAndTakesAPageOfItsOwnWhenTheLastIsFull)
{
    // 394 lines of 14 units fit the body of 5516.
    struct Case {
        int nRows;
        int nPages;
        std::string sEnd;
        int iEndPage;
    } a_cases[] = {
        {1, 1, "*** End of report: 1 item printed.", 1},
        {2, 1, "*** End of report: 2 items printed.", 1},
        {393, 1, "*** End of report: 393 items printed.", 1},
        {394, 2, "*** End of report: 394 items printed.", 2},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.nRows);
        FakePrintCanvas dc;
        TextListView view({"Name", "Place"}, NumberedRows(c.nRows));
        ItemListReport report(view, dc, nullptr);
        ASSERT_TRUE(report.PreparePrint());
        ASSERT_EQ(report.CountPrintLines(), c.nPages);
        EXPECT_EQ(report.iLinesPPage, 394);
        for (int i_page = 1; i_page <= c.nPages; ++i_page) {
            dc.StartPage();
            report.PrintPage(i_page);
        }
        const std::vector<std::string> v_body = BodyTexts(dc, c.iEndPage, report);
        ASSERT_FALSE(v_body.empty());
        EXPECT_EQ(v_body.back(), c.sEnd);
        if (c.nRows == 394) {
            EXPECT_EQ(v_body.size(), 1u); // the end line alone
        }
    }
}

TEST_F(ItemListReportTest, APageAskedForFirstStartsWhereThePagesBeforeItEnd)
{
    const auto rows = NumberedRows(1000);
    std::vector<std::string> v_inOrder;
    {
        FakePrintCanvas dc;
        TextListView view({"Name", "Place"}, rows);
        ItemListReport report(view, dc, nullptr);
        ASSERT_TRUE(report.PreparePrint());
        ASSERT_EQ(report.CountPrintLines(), 3);
        for (int i = 1; i <= 3; ++i) {
            dc.StartPage();
            report.PrintPage(i);
        }
        v_inOrder = BodyTexts(dc, 3, report);
    }
    TextListView view({"Name", "Place"}, rows);
    ItemListReport report(view, Dc, nullptr);
    ASSERT_TRUE(report.PreparePrint());
    ASSERT_EQ(report.CountPrintLines(), 3);
    Print(report, 3);
    const std::vector<std::string> v_jump = BodyTexts(Dc, 1, report);
    EXPECT_EQ(v_jump, v_inOrder);
    ASSERT_FALSE(v_jump.empty());
    EXPECT_EQ(v_jump.front(), "Row 788");
    // And back to page 1, as a preview may go.
    Print(report, 1);
    EXPECT_EQ(BodyTexts(Dc, 2, report).front(), "Row 0");
    // The footer numbers the page.
    const auto v_all = Dc.TextsOn(1);
    EXPECT_NE(std::find(v_all.begin(), v_all.end(), " Page 3 of 3"), v_all.end());
}

TEST_F(ItemListReportTest, WithoutPrintAllOnlyTheSelectedRowsPrintInListOrder)
{
    TextListView view({"Name", "Place"}, NumberedRows(5));
    view.SelectItem(3);
    view.SelectItem(1);
    view.SetPrintAll(FALSE);
    ItemListReport report(view, Dc, nullptr);
    ASSERT_TRUE(report.PreparePrint());
    ASSERT_EQ(report.CountPrintLines(), 1);
    Print(report, 1);
    EXPECT_EQ(BodyTexts(Dc, 1, report),
              (std::vector<std::string>{"Row 1", "Hall", "Row 3", "Hall", "*** End of report: 2 items printed."}));
}

TEST_F(ItemListReportTest, FittingLowersTheFontThenAllowsMoreLinesPerCell)
{
    // 500 characters of words: 5500 units at 11 points.
    std::string s_long;
    for (int i = 0; i < 100; ++i)
        s_long += "word ";
    struct Case {
        int iSmallest;
        int iPoints;
        std::vector<int> vAllowed;
        std::vector<std::string> vStages;
    } a_cases[] = {
        {6,
         9,
         {1, 1},
         {"Formatting report (measuring columns)", "Formatting report (font sizing)",
          "Formatting report (maximising width)", "Formatting report (counting pages)"}},
        {10,
         11,
         {1, 2},
         {"Formatting report (measuring columns)", "Formatting report (font sizing)",
          "Formatting report (re-sizing some columns)", "Formatting report (maximising width)",
          "Formatting report (counting pages)"}},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.iSmallest);
        FakePrintCanvas dc;
        FakeProgress progress;
        TextListView view({"Name", "Notes"}, {{"Hall", s_long}});
        view.iSmallestPoints = c.iSmallest;
        ItemListReport report(view, dc, &progress);
        ASSERT_TRUE(report.PreparePrint());
        EXPECT_EQ(report.BodyFont.iPoints, c.iPoints);
        EXPECT_EQ(report.vAllowedLines, c.vAllowed);
        EXPECT_EQ(progress.nClosed, 0) << "the window stays for the count";
        EXPECT_EQ(report.CountPrintLines(), 1);
        // The progress window shows each stage's text whole, from the
        // measuring of the first row to the count of the pages.
        EXPECT_EQ(progress.vStages, c.vStages);
        EXPECT_EQ(progress.nOpened, 1);
        EXPECT_EQ(progress.nClosed, 1);
        EXPECT_LE(report.Columns.GetRight(), 4800);
        EXPECT_EQ(report.iSeparator, c.vAllowed[1] > 1 ? 3 : 0);
    }
    EXPECT_TRUE(Boxes.Boxes().empty());
}

TEST_F(ItemListReportTest, SpareWidthGoesToAColumnWhoseCellsThenTakeFewerLines)
{
    const auto words = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "abcd ";
        return s;
    };
    // 90 words do not fit one line at 11 points (the smallest here), so the
    // notes column wraps onto 2 lines of 45 words; the spare width then
    // lets the 80 words of the second row onto one line.
    TextListView view({"Name", "Notes"}, {{"Hall", words(90)}, {"Barn", words(80)}});
    view.iSmallestPoints = 11;
    ItemListReport report(view, Dc, &Progress);
    ASSERT_TRUE(report.PreparePrint());
    EXPECT_EQ(report.BodyFont.iPoints, 11);
    EXPECT_EQ(report.vAllowedLines, (std::vector<int>{1, 2}));
    EXPECT_EQ(report.PrintRecordLines(1, 1), 1);
    EXPECT_EQ(report.PrintRecordLines(0, 1), 2);
    EXPECT_LE(report.Columns.GetRight(), 4800);
    EXPECT_GE(report.Columns.GetWidth(1), 80 * 5 * 11 - 11);
}

// Columns too wide for the page are refused with the message. Headings that
// do not fit side by side (no column is narrower than its heading) are told
// before a row's text is made, without the progress window; texts that do
// not fit even at the most lines a cell may take, after the fitting tried.
TEST_F(ItemListReportTest, TooWideAReportIsRefusedWithItsMessage)
{
    std::vector<std::string> v_titles;
    for (int i = 0; i < 30; ++i)
        v_titles.push_back("Heading number " + std::to_string(i + 10));
    // 6,500 characters: wider than the page even at the smallest size on
    // the most lines a cell may take.
    std::string s_words;
    for (int i = 0; i < 1300; ++i)
        s_words += "word ";
    struct Case {
        const char* pWhat;
        std::vector<std::string> vTitles;
        std::vector<std::vector<std::string>> vRows;
        int nOpened;
        int nTextsMade;
    } a_cases[] = {
        {"headings", v_titles, std::vector<std::vector<std::string>>(500, std::vector<std::string>(30, "x")), 0, 0},
        {"texts",
         {"Name", "Notes", "More", "Extra"},
         {{"Hall", s_words, s_words, s_words}, {"Barn", "x", "y", "z"}},
         1,
         8},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        Boxes.Clear();
        FakeProgress progress;
        TextListView view(c.vTitles, c.vRows);
        ItemListReport report(view, Dc, &progress);
        EXPECT_FALSE(report.PreparePrint());
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].sText.find("Your print request is too wide."), std::string::npos);
        EXPECT_EQ(progress.nOpened, c.nOpened);
        EXPECT_EQ(progress.nClosed, c.nOpened);
        EXPECT_EQ(view.nTextsMade, c.nTextsMade);
        if (c.nOpened > 0) {
            ASSERT_FALSE(progress.vStages.empty());
            EXPECT_EQ(progress.vStages.back(), "Formatting report (re-sizing all columns)");
        }
    }
}

// A canvas that notes every text measured in the body's font.
class MeasuringCanvas : public FakePrintCanvas {
public:
    void GetTextExtent(const std::string& s_text, LONG& i_cx, LONG& i_cy) override
    {
        if (Font == PrintFont::Swiss(11))
            vMeasured.push_back(s_text);
        FakePrintCanvas::GetTextExtent(s_text, i_cx, i_cy);
    }
    bool WasMeasured(const std::string& s_text) const
    {
        return std::find(vMeasured.begin(), vMeasured.end(), s_text) != vMeasured.end();
    }
    std::vector<std::string> vMeasured;
};

// A list whose columns, measured one after the other, make the report too
// wide is told so as soon as they do: the columns after them are not
// measured, nor is the report fitted. While a column is measured, a text
// wide enough on its own (even shared evenly among the most lines a cell
// may take) is told at once, before the column's other rows.
TEST_F(ItemListReportTest, ATooWideListIsToldBeforeItsLastRowIsMeasured)
{
    const auto words = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += "word ";
        return s;
    };
    const int n_rows = 300;
    struct Case {
        const char* pWhat;
        int nWords;
        int iWideRow;
        // Whether the third wide column's first row (measured last) is
        // measured.
        bool bThirdWholly;
    } a_cases[] = {
        // Each of the three as wide as the fitting makes it, 1,950 units
        // at the smallest size on 20 lines: the third cannot join the two
        // measured before it, at whatever row it is met.
        {"wide: the last rows", 1300, n_rows - 1, false},
        {"wide: the first rows", 1300, 0, true},
        // 1,500 units each as the fitting wraps them, too wide by a little,
        // but an even share of the third fits beside the two: told once
        // the third column is measured whole.
        {"wrapped too wide: the last rows", 1000, n_rows - 1, true},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        std::vector<std::vector<std::string>> v_rows;
        for (int i = 0; i < n_rows; ++i) {
            const std::string s_i = std::to_string(i);
            v_rows.push_back({"Row " + s_i, "a " + s_i, "b " + s_i, "c " + s_i, "Hall " + s_i});
        }
        // The rows are measured from the last.
        const std::string s_wide = words(c.nWords);
        const std::size_t u_wide = static_cast<std::size_t>(c.iWideRow);
        v_rows[u_wide][1] = v_rows[u_wide][2] = v_rows[u_wide][3] = s_wide;
        Boxes.Clear();
        MeasuringCanvas dc;
        FakeProgress progress;
        TextListView view({"Name", "Notes", "More", "Extra", "Place"}, v_rows);
        ItemListReport report(view, dc, &progress);
        EXPECT_FALSE(report.PreparePrint());
        ASSERT_EQ(Boxes.Boxes().size(), 1u);
        EXPECT_NE(Boxes.Boxes()[0].sText.find("Your print request is too wide."), std::string::npos);
        EXPECT_EQ(progress.nOpened, 1);
        EXPECT_EQ(progress.nClosed, 1);
        ASSERT_FALSE(progress.vStages.empty());
        EXPECT_EQ(progress.vStages.back(), "Formatting report (measuring columns)");
        EXPECT_TRUE(dc.WasMeasured(s_wide));
        EXPECT_TRUE(dc.WasMeasured("Row 0"));
        EXPECT_TRUE(dc.WasMeasured("b 0") || c.iWideRow == 0);
        EXPECT_EQ(dc.WasMeasured("c 0") || c.iWideRow == 0, c.bThirdWholly);
        // The column after them is never measured.
        for (int i = 0; i < n_rows; ++i)
            EXPECT_FALSE(dc.WasMeasured("Hall " + std::to_string(i))) << i;
    }
}

// Stop or Cancel in the progress window, at any step of the preparation,
// ends the print without a message: nothing is fitted or counted after it,
// and the window closes. Only Stop while the spare width is given out ends
// that alone, and the report prints as its columns stand.
TEST_F(ItemListReportTest, StoppingThePreparationAtAnyStepEndsThePrintWithoutAMessage)
{
    std::string s_words;
    for (int i = 0; i < 150; ++i)
        s_words += "word ";
    struct Case {
        const char* pStage;
        bool bCancel;
        bool bPrinted;
    } a_cases[] = {
        {"Formatting report (measuring columns)", false, false},
        {"Formatting report (measuring columns)", true, false},
        {"Formatting report (font sizing)", false, false},
        {"Formatting report (maximising width)", false, true},
        {"Formatting report (maximising width)", true, false},
        {"Formatting report (counting pages)", false, false},
        {"Formatting report (counting pages)", true, false},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(std::string(c.pStage) + (c.bCancel ? ", Cancel" : ", Stop"));
        FakePrintCanvas dc;
        FakeProgress progress;
        (c.bCancel ? progress.bCancel : progress.bStop) = true;
        progress.sStopAt = c.pStage;
        TextListView view({"Name", "Notes"}, std::vector<std::vector<std::string>>(300, {"Hall", s_words}));
        view.iSmallestPoints = 6;
        ItemListReport report(view, dc, &progress);
        const BOOL b_prepared = report.PreparePrint();
        const int n_pages = b_prepared ? report.CountPrintLines() : 0;
        EXPECT_EQ(n_pages > 0, c.bPrinted) << n_pages;
        ASSERT_FALSE(progress.vStages.empty());
        EXPECT_EQ(progress.vStages.back(), c.bPrinted ? "Formatting report (counting pages)" : c.pStage)
            << "nothing after the stop";
        EXPECT_EQ(progress.nClosed, 1);
    }
    EXPECT_TRUE(Boxes.Boxes().empty());
}

// Each cell's text is made once for a whole print, however often the
// fitting, the count and the pages (one asked for before the others) need
// it: a participant's schedule takes long to make.
TEST_F(ItemListReportTest, EachCellsTextIsMadeOnceForAPrint)
{
    TextListView view({"Name", "Place"}, NumberedRows(1000));
    ItemListReport report(view, Dc, &Progress);
    ASSERT_TRUE(report.PreparePrint());
    ASSERT_EQ(report.CountPrintLines(), 3);
    for (const int i_page : {3, 1, 2, 3})
        Print(report, i_page);
    EXPECT_EQ(view.nTextsMade, 1000 * 2);
    EXPECT_EQ(BodyTexts(Dc, 1, report).front(), "Row 788");
}

TEST_F(ItemListReportTest, NoColumnsOrNoFontsStopThePrintWithTheirErrors)
{
    TextListView no_columns({}, {});
    ItemListReport report1(no_columns, Dc, nullptr);
    EXPECT_FALSE(report1.PreparePrint());

    TextListView view({"Name"}, NumberedRows(2));
    Dc.sRefusedPoints.insert(16);
    ItemListReport report2(view, Dc, nullptr);
    EXPECT_FALSE(report2.PreparePrint());

    ASSERT_EQ(Boxes.Boxes().size(), 2u);
    EXPECT_NE(Boxes.Boxes()[0].sText.find("Your print request is not yet supported."), std::string::npos);
    EXPECT_NE(Boxes.Boxes()[1].sText.find("cannot provide a font"), std::string::npos);
}

// An event's name of 200 characters (another program or an older release
// may have written one) wraps at the page's width onto as many lines as it
// needs: every word printed, in order, each line within the page; the
// list's title, the column headings and the rows come below it, on every
// page.
TEST_F(ItemListReportTest, ALongEventNameWrapsAndTheListStartsBelowIt)
{
    const std::string s_name = "Timetable for All Participating Ensembles Venues Sections and Friends of the "
                               "Northern Valley Music Association Summer Rehearsals Concerts Workshops "
                               "Masterclasses in the Old Town Hall and Gardens, 2031";
    ASSERT_EQ(s_name.size(), 200u);
    TextListView view({"Name", "Place"}, NumberedRows(600));
    FakePrintCanvas dc;
    dc.iHorzRes = 1600; // 66 characters of the event's name
    ItemListReport report(view, dc, nullptr);
    report.sEventName = s_name;
    ASSERT_TRUE(report.PreparePrint());
    const int n_pages = report.CountPrintLines();
    ASSERT_GE(n_pages, 2);
    const LONG i_nameLine = FakePrintCanvas::LineHeightOf(report.aHeaderFonts[0]);
    for (int i_page = 1; i_page <= n_pages; ++i_page) {
        SCOPED_TRACE(i_page);
        dc.StartPage();
        report.PrintPage(i_page);
        const FakePrintCanvas::Text* p_name = nullptr;
        const FakePrintCanvas::Text* p_title = nullptr;
        for (const FakePrintCanvas::Text& t : dc.vTexts) {
            if (t.iPage == dc.nPages && t.Font == report.aHeaderFonts[0])
                p_name = &t;
            if (t.iPage == dc.nPages && t.sText == "Venues")
                p_title = &t;
        }
        ASSERT_TRUE(p_name != nullptr && p_title != nullptr);
        std::string s_joined;
        int n_lines = 0;
        std::size_t u_from = 0;
        for (std::size_t u_end = 0; u_end != std::string::npos; u_from = u_end + 2, ++n_lines) {
            u_end = p_name->sText.find("\r\n", u_from);
            const std::string s_line = p_name->sText.substr(u_from, u_end - u_from);
            EXPECT_LE(static_cast<LONG>(s_line.size()) * report.aHeaderFonts[0].iPoints, dc.iHorzRes) << s_line;
            s_joined += (s_joined.empty() ? "" : " ") + s_line;
        }
        EXPECT_EQ(s_joined, s_name);
        EXPECT_GE(n_lines, 4);
        EXPECT_EQ(p_name->uFlags & DT_SINGLELINE, 0u);
        EXPECT_EQ(p_title->rc.top, p_name->rc.top + n_lines * i_nameLine) << "the title below the name's lines";
        const LONG i_headingsTop = report.rcHeader.bottom - 2 * ItemListReport::iThickPen
                                   - FakePrintCanvas::LineHeightOf(report.aHeaderFonts[2]);
        EXPECT_LE(p_title->rc.top + FakePrintCanvas::LineHeightOf(report.aHeaderFonts[1]), i_headingsTop)
            << "the column headings below the title";
        EXPECT_GT(report.rcBody.top, report.rcHeader.bottom);
        EXPECT_FALSE(BodyTexts(dc, dc.nPages, report).empty()) << "rows under the heading";
    }
}

TEST_F(ItemListReportTest, HeadingsAndFooterCarryTheEventTitleTimeAndFile)
{
    TextListView view({"Name", "Place"}, NumberedRows(3));
    ItemListReport report(view, Dc, nullptr);
    report.sEventName = "Summer Fair";
    report.sPathName = "/home/ann/events/fair.eve";
    report.dtStart = CHighTime(2026, 3, 7, 14, 5, 9);
    ASSERT_TRUE(report.PreparePrint());
    ASSERT_EQ(report.CountPrintLines(), 1);
    Print(report, 1);
    const auto v = Dc.TextsOn(1);
    for (const char* p : {"Summer Fair", "Venues", "Name", "Place", "Printed: 07-Mar-2026 14:05:09 ",
                          "File: /home/ann/events/fair.eve", " Page 1 of 1"})
        EXPECT_NE(std::find(v.begin(), v.end(), p), v.end()) << p;
    // Thick rules under the header and over the footer.
    ASSERT_GE(Dc.vRules.size(), 2u);
    EXPECT_EQ(Dc.vRules[0].iWidth, ItemListReport::iThickPen);
}

} // namespace

namespace {

// Schedules of one to six entries of a line each, as the participant list
// prints them; the widest entry in a schedule of two.
std::vector<std::vector<std::string>> ScheduleRows(int n_rows)
{
    std::vector<std::vector<std::string>> v;
    for (int i = 0; i < n_rows; ++i) {
        std::string s_schedule;
        for (int k = 0; k <= i % 6; ++k)
            s_schedule += (k > 0 ? ",\n" : "") + std::string("Choir ") + std::to_string(k) + " - Saturday 12:00pm to 1:00pm";
        v.push_back({"Member " + std::to_string(i), s_schedule, s_schedule});
    }
    v[1][1] = "The chamber orchestra of the region - Saturday 12:00pm to 1:00pm,\nChoir 1 - Sunday 9:00am to 10:00am";
    return v;
}

// The words of a text, without its separators, line ends and spaces.
std::string Letters(const std::string& s_text)
{
    std::string s;
    for (char c : s_text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            s += c;
    }
    return s;
}

} // namespace

// However the fitting sized the columns, every word of every cell prints,
// and the rule between two rows never runs through a line of text.
TEST_F(ItemListReportTest, EveryWordPrintsAndRulesKeepOffTheText)
{
    const auto rows = ScheduleRows(60);
    FakePrintCanvas dc;
    dc.iHorzRes = 900; // about 80 characters across, and some 70 lines down
    dc.iVertRes = 1300;
    TextListView view({"Name", "Groups", "Venues"}, rows);
    ItemListReport report(view, dc, nullptr);
    ASSERT_TRUE(report.PreparePrint());
    const int n_pages = report.CountPrintLines();
    ASSERT_GT(n_pages, 1);
    for (int i = 1; i <= n_pages; ++i) {
        dc.StartPage();
        report.PrintPage(i);
    }
    // The cells' texts come out in order column by column: the letters of
    // each column's cells, page after page, are those of its rows.
    for (int c = 0; c < 3; ++c) {
        std::string s_expected, s_printed;
        for (const auto& v_row : rows)
            s_expected += Letters(v_row[static_cast<std::size_t>(c)]);
        const LONG i_left = report.rcBody.left + report.Columns.GetPosition(c);
        for (const FakePrintCanvas::Text& t : dc.vTexts) {
            if (t.uFlags == ~0u || t.rc.left != i_left || t.iY < report.rcBody.top || t.iY >= report.rcBody.bottom)
                continue;
            s_printed += Letters(t.sText);
            LONG i_width = 0, i_height = 0;
            FakePrintCanvas measure;
            measure.Font = t.Font;
            measure.GetTextExtent(t.sText, i_width, i_height);
            EXPECT_LE(i_width, t.rc.Width()) << "cut at the column's edge: " << t.sText;
        }
        EXPECT_EQ(s_printed, s_expected) << "column " << c;
    }
    for (const FakePrintCanvas::Rule& rule : dc.vRules) {
        if (rule.iWidth != ItemListReport::iThinPen)
            continue;
        for (const FakePrintCanvas::Text& t : dc.vTexts) {
            if (t.iPage == rule.iPage && t.uFlags != ~0u && t.rc.top < rule.ptFrom.y && rule.ptFrom.y < t.rc.bottom)
                ADD_FAILURE() << "page " << rule.iPage << ": a rule through " << t.sText;
        }
    }
}
