// A list view printed as a report, without a window: the header band (the
// event's name and the list's title, each wrapped onto as many lines as it
// needs, and the column headings), the body of rows
// whose cells wrap onto several lines, the footer (print time, file, page
// number) and the closing "End of report" line; and before that the fitting
// of the chosen columns to the page width: a smaller font first, then more
// lines per cell, and finally the spare width given to the columns that
// profit most.
//
// Preparing a report of many rows takes long: each cell's text is made and
// measured, the fitting wraps them, the pages are counted row by row. A
// report whose column headings alone are too wide for the page is told so
// at once; otherwise the progress window opens before the first row is
// measured and stays until the pages are counted, and Cancel in it ends
// the print at any of those steps. The columns are measured one after the
// other (those with texts of several lines first, as they decide how many
// lines a cell may take): once those measured make the report too wide for
// the page at every size and number of lines the fitting would try, that is
// told at once, not after the last row of the last column. Each cell's
// text is made once per print
// and kept, and where each page begins is noted as the pages are counted,
// so that any page (a preview's jump to the last) is drawn alone.
//
// It draws on a print canvas (output/PrintCanvas.h) and asks the list view
// (its core, shell/lists/ItemListCore.h) for the rows, column titles and texts.
#pragma once

#include "engine/ProgressModel.h"
#include "framework/Types.h"
#include "output/PrintCanvas.h"
#include "output/PrintColumns.h"
#include "zelkit/datetime/CHighTime.h"
#include "zelkit/base/ZelStringArray.h"

#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

class ItemListCore;

// The progress window of the fitting, with the pump of the thread's events
// and the tick count that paces it.
class IReportProgress {
public:
    virtual ~IReportProgress() = default;
    // Shows the window over the model.
    virtual void Open(ProgressModel& model) = 0;
    // Puts the model's changes on screen.
    virtual void Refresh() = 0;
    // Dispatches the events waiting for the thread.
    virtual void Pump() = 0;
    // Gives the processor away for a moment.
    virtual void Yield() = 0;
    virtual void Close() = 0;
    virtual DWORD GetTickCount() = 0;
};

class ItemListReport {
public:
    // Header fonts, body size limits and the pens.
    static constexpr int nHeaderFonts = 3;
    static constexpr int iThickPen = 6;
    static constexpr int iThinPen = 1;
    static constexpr int iBodyStartPoints = 11;
    // The sample whose height makes a header font's line.
    static const char* const kSample;

    // Results of a font fit.
    enum class Fit { Fits, NoFit, Cancelled };

    // p_progress may be null: the preparation then shows nothing and cannot
    // be stopped.
    ItemListReport(ItemListCore& view, IPrintCanvas& dc, IReportProgress* p_progress);
    // Closes a progress window a preparation left open.
    ~ItemListReport();
    ItemListReport(const ItemListReport&) = delete;
    ItemListReport& operator=(const ItemListReport&) = delete;

    // ---- as the framework calls a print ----
    // The rows, fonts, bands and fitting; FALSE when printing must stop
    // (the user was told why, unless they stopped it themselves). The
    // progress window stays open for the pages' count after it.
    BOOL PreparePrint();
    // The number of pages (0: nothing to print, or the user stopped the
    // count); the position goes back to the first row. Closes the progress
    // window.
    int CountPrintLines();
    // Page i_page (from 1): headings, body, header and footer.
    void PrintPage(int i_page);

    BOOL FitReport();
    void PrintHeadings();
    void PrintColumnTexts(LONG i_y);
    void PrintBody(int i_page);
    void PrintHeaderFooter(int i_page);
    // One page laid out as PrintBody prints it, without drawing; the lines
    // left free on it.
    int PaginateReport();
    // The lines the cell takes at its column's width and allowed lines.
    int PrintRecordLines(int i_row, int i_column);

    // ---- what the report holds ----
    // The list rows printed, in list order.
    std::vector<int> vRows;
    PrintColumns Columns;
    // Lines each column allows.
    std::vector<int> vAllowedLines;
    std::vector<int> vRowLines;
    PrintFont aHeaderFonts[nHeaderFonts] = {PrintFont::Roman(24), PrintFont::Swiss(16), PrintFont::Roman(14)};
    PrintFont FooterFont = PrintFont::Roman(9, true);
    PrintFont BodyFont = PrintFont::Swiss(iBodyStartPoints);
    PrintFont ExtraFont = PrintFont::Roman(12);
    ZelRect rcPage, rcHeader, rcFooter, rcBody;
    int iLinesPPage = 0;
    LONG iLineHeight = 0;
    int nPages = 0;
    int iLastPrintedPage = 0;
    int iCurRow = 0;
    int iCurLine = 0;
    // 0 none, 1 blank line, 2 rule, 3 both.
    int iSeparator = 0;
    CHighTime dtStart;
    std::string sEventName;
    std::string sPathName;
    // The event's name and the list's title as the header prints them,
    // wrapped at the page's width, and the lines of each header font.
    std::string sHeadingEvent;
    std::string sHeadingTitle;
    int aHeadingLines[nHeaderFonts] = {1, 1, 1};

private:
    // Lays out (and with b_draw prints) one page from the current row and
    // line; the lines left free after the rows.
    int LayoutPage(bool b_draw);
    // The row's cells wrapped at their columns; the row's line count.
    int WrapRow(int i_printRow, std::vector<ZelStringArray>& v_cells, std::vector<int>& v_counts);
    std::string RecordText(int i_printRow, int i_column);
    // Makes and measures every cell's text (keeping the texts); stops when
    // the user stops it, or as soon as the texts measured make the report
    // too wide for the page whatever the fitting does.
    enum class Measured { Done, Cancelled, TooWide };
    Measured MeasureColumns();
    // The width the column needs for its widest text wrapped onto the lines
    // at the current font, as the fitting tries it.
    int NeededWidth(int i_column, int n_allowed, bool b_scale);
    // Whether the report cannot fit the page at any try of the fitting,
    // whatever the rows and columns not measured yet hold: a measured
    // column is as wide as the fitting would make it, the others at least
    // as wide as their headings.
    class FitCheck {
    public:
        // The columns with texts of several lines are measured.
        FitCheck(ItemListReport& report, const std::vector<bool>& v_lineFeeds);
        void ColumnMeasured(int i_column);
        // i_measuring: the column being measured (or -1) and its widest
        // text so far at the body's starting size.
        bool CannotFit(int i_measuring, int i_widest);

    private:
        struct Try {
            int nFirst;
            int nOthers;
            int iPoints;
        };
        // -1 when the size cannot be had.
        int Needed(int i_column, int n_lines, int i_points, bool b_scale);

        ItemListReport& Report;
        std::vector<bool> vDone;
        std::vector<Try> vTries;
        int iSmallest = 0;
        int iStart = 0;
        bool bLineFeeds = false;
        std::map<std::tuple<int, int, int, bool>, int> mNeeded;
    };
    // Whether the columns' headings, which no column is narrower than, fit
    // the page's width side by side.
    BOOL HeadingsFit();
    BOOL TryLayout(bool b_scale);
    BOOL TryLayoutAll();
    Fit FitFontSize(int& i_points, int i_smallest);
    BOOL SelectBody(int i_points);
    bool Widen(int i_column, int i_printRow, int i_spare);
    int Spare() const;
    // The progress: a stage, a step, the pump every 500 ms.
    enum : int {
        eMeasuring,
        eFontSizing,
        eSomeColumns,
        eAllColumns,
        eMaximising,
        eCounting,
        nStages,
    };
    void OpenProgress();
    void Stage(int i_stage, const char* p_what, int n_steps);
    void Step();
    BOOL PumpCancelled();
    void CloseProgress();
    BOOL Message(UINT u_id);

    ItemListCore& View;
    IPrintCanvas& Dc;
    IReportProgress* pProgress;
    ProgressModel Progress{"Building report"};
    DWORD uOpened = 0;
    DWORD uLastPump = 0;
    bool bProgressOpen = false;
    PrintColumns::PCWidths HeadingWidths;
    // Per column: the printed row with the widest text, its line count and
    // whether it has line feeds.
    std::vector<int> vWideRow;
    std::vector<int> vWideLines;
    // Each cell's record text, row by row, once made; and the row and line
    // each page begins with, once counted.
    std::vector<std::string> vCellTexts;
    std::vector<std::pair<int, int>> vPageStarts;
};
