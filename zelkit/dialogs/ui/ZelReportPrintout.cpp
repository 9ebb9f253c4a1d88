/*
 * Prints a report layout through the toolkit's printer. OnPreparePrinting maps the context and
 * paginates once, keeping where each page starts. GetPageInfo and HasPage answer from that count.
 * OnPrintPage maps the context again and prints one page from its start. ZelPrintReport runs the
 * printer dialog and turns a printer error into a message.
 */
#include "zelkit/dialogs/ui/ZelReportPrintout.h"

#include "framework/ui/HeldPrintLog.h"
#include "framework/ui/WxText.h"
#include "zelkit/dialogs/ui/ZelPrintFonts.h"
#include "zelkit/dialogs/ui/ZelReportDlg.h"
#include "zelkit/services/ZelMessages.h"

#include <algorithm>
#include <wx/cmndata.h>
#include <wx/log.h>
#include <wx/settings.h>

ZelReportPrintout::ZelReportPrintout(const ZelReportLayout& layout)
    : wxPrintout(layout.bUtf8 ? wxString::FromUTF8(layout.sTitle) : ToWx(layout.sTitle)), Layout(layout)
{
}

bool ZelReportPrintout::MapPage()
{
    wxDC* p_dc = GetDC();
    if (p_dc == nullptr)
        return false;
    // A logical unit is a pixel of a screen of kUnitsPerInch, whatever the
    // screen the report is printed from: the printer's pixels per inch over
    // those, and the context's size over the printer's page (a preview's
    // context is smaller).
    int i_ppiX = 0, i_ppiY = 0, i_pageX = 0, i_pageY = 0, i_dcX = 0, i_dcY = 0;
    GetPPIPrinter(&i_ppiX, &i_ppiY);
    GetPageSizePixels(&i_pageX, &i_pageY);
    p_dc->GetSize(&i_dcX, &i_dcY);
    if (i_ppiX <= 0 || i_ppiY <= 0 || i_pageX <= 0 || i_pageY <= 0) {
        i_ppiX = i_ppiY = kUnitsPerInch;
        i_pageX = i_dcX;
        i_pageY = i_dcY;
    }
    // Printer at 600 ppi with a 4960-pixel page: printing on that page gives 600*4960/(96*4960) =
    // 6.25, a preview context 1240 wide gives 1.5625, so 96 units span an inch either way. Without
    // printer figures the scale is 1.
    p_dc->SetUserScale(static_cast<double>(i_ppiX) * i_dcX / (static_cast<double>(kUnitsPerInch) * std::max(i_pageX, 1)),
                       static_cast<double>(i_ppiY) * i_dcY / (static_cast<double>(kUnitsPerInch) * std::max(i_pageY, 1)));
    p_dc->SetLogicalOrigin(0, 0);
    const wxRect rc_printable = GetLogicalPageRect();
    wxRect rc_paper = GetLogicalPaperRect();
    // 5 mm is 5*96*10/254 = 18 units after integer division, about 4.8 mm.
    rc_paper.Deflate(kEdgeMm * kUnitsPerInch * 10 / 254, kEdgeMm * kUnitsPerInch * 10 / 254);
    wxRect rc = rc_printable.Intersect(rc_paper);
    // Paper too small for the edges leaves an empty rectangle; the printable area is then used
    // whole.
    if (rc.IsEmpty())
        rc = rc_printable;
    // GetRight and GetBottom are inclusive, so +1 gives the exclusive right and bottom of a
    // ZelRect.
    rcPage = ZelRect{rc.GetLeft(), rc.GetTop(), rc.GetRight() + 1, rc.GetBottom() + 1};
    // The dialog's font at its size in points on paper, however the screen
    // shows it.
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetFractionalPointSize(font.GetFractionalPointSize() * ZelPointSizeFactor(*p_dc, kUnitsPerInch));
    p_dc->SetFont(font);
    p_dc->SetTextForeground(*wxBLACK);
    p_dc->SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    return true;
}

void ZelReportPrintout::OnPreparePrinting()
{
    // Cleared first so a missing context leaves zero pages, and HasPage refuses every number.
    vPages.clear();
    if (!MapPage())
        return;
    ZelWxReportCanvas canvas(*GetDC(), Layout.bUtf8);
    vPages = Layout.Paginate(canvas, rcPage);
}

void ZelReportPrintout::GetPageInfo(int* p_min, int* p_max, int* p_from, int* p_to)
{
    const int n_pages = GetPageCount();
    *p_min = 1;
    *p_max = n_pages;
    *p_from = n_pages > 0 ? 1 : 0;
    *p_to = n_pages;
}

bool ZelReportPrintout::HasPage(int i_page) { return i_page >= 1 && i_page <= GetPageCount(); }

bool ZelReportPrintout::OnPrintPage(int i_page)
{
    if (!HasPage(i_page) || !MapPage())
        return false;
    ZelWxReportCanvas canvas(*GetDC(), Layout.bUtf8);
    // Page numbers start at 1; HasPage above keeps the index inside vPages.
    Layout.PrintPageAt(canvas, vPages[static_cast<std::size_t>(i_page - 1)], i_page, rcPage);
    return true;
}

bool ZelPrintReport(wxWindow* p_parent, const ZelReportLayout& layout)
{
    // No rows: no printer dialog is shown and nothing is printed.
    if (layout.Rows.IsEmpty())
        return false;
    wxPrintDialogData data;
    data.SetAllPages(true);
    data.EnablePageNumbers(false);
    data.EnableSelection(false);
    wxPrinter printer(&data);
    ZelReportPrintout printout(layout);
    bool b_printed = false;
    std::string s_reason;
    {
        // The held log's text, gathered while Print runs, becomes the reason in the error message.
        HeldPrintLog held;
        b_printed = printer.Print(p_parent, &printout, true);
        s_reason = held.GetText();
    }
    // A cancelled dialog is not wxPRINTER_ERROR, so it shows no message.
    if (!b_printed && wxPrinter::GetLastError() == wxPRINTER_ERROR)
        ZelMessageBox("Printer wouldn't initialize" + (s_reason.empty() ? std::string() : "\n" + s_reason), MB_OK);
    return b_printed;
}
