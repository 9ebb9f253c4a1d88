#include "shell/timetable/TimetablePrintout.h"

#include "engine/ProgressModel.h"
#include "model/EventDoc.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "output/ui/WxPreviewWindow.h"
#include "output/ui/WxPrintCanvas.h"
#include "shell/lists/ItemListCore.h"
#include "shell/lists/ItemListPrintout.h"
#include "shell/frame/MainFrm.h"
#include <wx/docview.h>
#include "shell/frame/PaneView.h"
#include "shell/frame/RotavexApp.h"

#include <algorithm>
#include <chrono>
#include <wx/app.h>
#include <wx/printdlg.h>
#include <wx/utils.h>

namespace {

TTOptionsRunner& OptionsRunner()
{
    static TTOptionsRunner f_run;
    return f_run;
}

ItemListCore* ListView(int e_what)
{
    CRotavexApp* p_app = TheApp();
    CMainFrame* p_frame = p_app != nullptr ? p_app->GetMainFrame() : nullptr;
    if (p_frame == nullptr)
        return nullptr;
    const char* p_class = e_what == TTPrint::eGroups   ? kGroupView
                          : e_what == TTPrint::eVenues ? kVenueView
                          : e_what == TTPrint::eParts  ? kParticipantView
                                                       : nullptr;
    return p_class != nullptr ? dynamic_cast<ItemListCore*>(p_frame->FindView(p_class, false)) : nullptr;
}

// The progress window of the pages' count: up as soon as the count, at the
// pace of the items counted so far, would take more than a second, and
// not at all for a job that takes less (most take far less).
class CountProgress {
public:
    explicit CountProgress(int n_items) : nItems(n_items) {}
    ~CountProgress() { Window.Close(); }
    // n_counted items are counted; false once the user asked to stop.
    bool Counted(int n_counted)
    {
        const auto t_now = Clock::now();
        if (!bOpen) {
            const double d_spent = std::chrono::duration<double>(t_now - tStart).count();
            if (d_spent * nItems / std::max(n_counted, 1) <= 1.0)
                return true;
            Model.SetNumStages(1);
            Window.Open(Model);
            bOpen = true;
            Model.SetStage(0, "Counting pages", nItems, TRUE);
            tPumped = t_now - std::chrono::seconds(1);
        }
        while (Model.GetStepPos() < n_counted && Model.GetStepPos() < Model.GetStepMax())
            Model.StepIt();
        if (t_now - tPumped >= std::chrono::milliseconds(200)) {
            tPumped = t_now;
            Window.Refresh();
            Window.Pump();
        }
        return !Model.IsStopRequested();
    }

private:
    using Clock = std::chrono::steady_clock;
    int nItems;
    Clock::time_point tStart = Clock::now();
    Clock::time_point tPumped;
    ProgressModel Model{"Printing timetable"};
    WxReportProgress Window;
    bool bOpen = false;
};

} // namespace

// ---------------------------------------------------------------- printout

TimetablePrintout::TimetablePrintout(EventDoc& doc, ITTPrintRows* p_rows)
    : wxPrintout("Timetable"), Doc(doc), pRows(p_rows), Job(&doc)
{
    if (CRotavexApp* p_app = TheApp())
        Margins = p_app->GetPrintMargins();
}

void TimetablePrintout::MapCanvas() { Canvas.MapPrintout(*this, Margins, 0); }

void TimetablePrintout::OnPreparePrinting()
{
    wxBusyCursor wait;
    bJobEnded = false;
    MapCanvas();
    Job.BuildItems(pRows);
    bool b_stopped = false;
    {
        CountProgress progress(Job.GetItemCount());
        Job.CountPages(Canvas, [&progress, &b_stopped](int n_counted) {
            b_stopped = !progress.Counted(n_counted);
            return !b_stopped;
        });
    }
    if (b_stopped) {
        // The user stopped the count: nothing is printed, and nothing said.
        Job.Clear();
        bJobEnded = EndPrinterJob(*this, PrinterData);
    }
}

void TimetablePrintout::GetPageInfo(int* p_min, int* p_max, int* p_from, int* p_to)
{
    // A printer's job that was ended, and a preview, must have a page to
    // begin with, which is never drawn.
    const int n_pages = Job.GetPageCount();
    const int n_shown = bJobEnded || (IsPreview() && n_pages == 0) ? 1 : n_pages;
    *p_min = 1;
    *p_max = n_shown;
    *p_from = n_shown > 0 ? 1 : 0;
    *p_to = n_shown;
}

bool TimetablePrintout::HasPage(int i_page) { return i_page >= 1 && i_page <= Job.GetPageCount(); }

bool TimetablePrintout::OnPrintPage(int i_page)
{
    if (!HasPage(i_page))
        return false;
    MapCanvas();
    return Job.PrintPage(Canvas, i_page) != FALSE;
}

void TimetablePrintout::OnEndPrinting()
{
    // The preview ends its printing after every page it draws, and draws
    // the next page without preparing again: its items stay until the
    // preview closes.
    if (!IsPreview())
        Job.Clear();
}

// ------------------------------------------------------------------- rows

std::vector<int> FrameListRows::GetRowItems(int e_what, BOOL b_all)
{
    std::vector<int> v_items;
    ItemListCore* p_view = ListView(e_what);
    if (p_view == nullptr)
        return v_items;
    ZelListModel& list = p_view->GetList();
    if (b_all) {
        for (int i = 0; i < list.GetItemCount(); ++i)
            v_items.push_back(p_view->GetRecordValue(i));
    } else {
        for (int i = list.GetNextItem(-1, LVNI_SELECTED); i >= 0; i = list.GetNextItem(i, LVNI_SELECTED))
            v_items.push_back(p_view->GetRecordValue(i));
    }
    return v_items;
}

int FrameListRows::GetSelectedCount(int e_what)
{
    ItemListCore* p_view = ListView(e_what);
    return p_view != nullptr ? p_view->GetList().GetSelectedCount() : 0;
}

KeptPrintRows::KeptPrintRows(ITTPrintRows& rows)
{
    for (int e_what = TTPrint::eGroups; e_what < nKinds; ++e_what) {
        vAll[e_what] = rows.GetRowItems(e_what, TRUE);
        vSelected[e_what] = rows.GetRowItems(e_what, FALSE);
        aSelectedCounts[e_what] = rows.GetSelectedCount(e_what);
    }
}

std::vector<int> KeptPrintRows::GetRowItems(int e_what, BOOL b_all)
{
    if (e_what < 0 || e_what >= nKinds)
        return {};
    return b_all ? vAll[e_what] : vSelected[e_what];
}

int KeptPrintRows::GetSelectedCount(int e_what)
{
    return e_what >= 0 && e_what < nKinds ? aSelectedCounts[e_what] : 0;
}

// -------------------------------------------------------------------- run

void SetTTOptionsRunner(TTOptionsRunner f_run) { OptionsRunner() = std::move(f_run); }

BOOL RunTimetablePrint(EventDoc& doc, ITTPrintRows* p_rows, BOOL b_preview)
{
    if (!TTPrintJob::CanPrint(&doc))
        return FALSE;
    wxWindow* p_top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
    {
        PrintTTOptionsDlg dlg(p_top, doc.GetPrintOptions(),
                              p_rows != nullptr ? p_rows->GetSelectedCount(TTPrint::eGroups) : 0,
                              p_rows != nullptr ? p_rows->GetSelectedCount(TTPrint::eVenues) : 0,
                              p_rows != nullptr ? p_rows->GetSelectedCount(TTPrint::eParts) : 0);
        const int i_result = OptionsRunner() ? OptionsRunner()(dlg) : dlg.ShowModal();
        if (i_result != wxID_OK)
            return FALSE;
        TTPrintJob::ApplyOptions(doc, dlg.GetOptions());
    }
    // The preview's printouts keep their own copy of the rows, which lives
    // as long as the preview window.
    std::shared_ptr<KeptPrintRows> sp_rows;
    if (b_preview && p_rows != nullptr)
        sp_rows = std::make_shared<KeptPrintRows>(*p_rows);
    ITTPrintRows* p_printed = b_preview ? sp_rows.get() : p_rows;
    {
        // A job without a timetable to print (no rows of the kind chosen,
        // or no timetable built) is told so, instead of an empty preview
        // or a print of no pages.
        TTPrintJob items(&doc);
        items.BuildItems(p_printed);
        if (items.GetItemCount() == 0)
            return NothingToPrint();
    }
    const BOOL b_landscape = doc.GetPrintOptions().bLandscape;
    CRotavexApp* p_app = TheApp();
    if (p_app != nullptr)
        p_app->SetPortrait(b_landscape ? FALSE : TRUE);
    wxPrintData data = p_app != nullptr ? p_app->GetPrintData() : wxPrintData();
    data.SetOrientation(b_landscape ? wxLANDSCAPE : wxPORTRAIT);
    wxPrintDialogData dialog_data(data);
    if (b_preview) {
        auto* p_printout = new TimetablePrintout(doc, sp_rows.get());
        auto* p_printing = new TimetablePrintout(doc, sp_rows.get());
        p_printout->KeepRows(sp_rows);
        p_printing->KeepRows(sp_rows);
        auto* p_preview = new wxPrintPreview(p_printout, p_printing, &dialog_data);
        if (!p_preview->IsOk()) {
            delete p_preview;
            return FALSE;
        }
        auto* p_frame = new wxPreviewFrame(p_preview, p_top, "Print preview", wxDefaultPosition, wxSize(900, 1000));
        p_frame->Initialize();
        // The preview counts the pages when it first draws one, under the
        // count's progress window; a count the user stopped shows nothing.
        p_preview->RenderPage(1);
        if (p_printout->GetJob().GetPageCount() == 0) {
            // Closing (not only destroying) gives the other windows back.
            p_frame->Close(true);
            return FALSE;
        }
        ShowPreviewWindow(*p_frame);
        return TRUE;
    }
    wxPrinter printer(&dialog_data);
    TimetablePrintout printout(doc, p_rows);
    printout.SetPrinterData(printer.GetPrintDialogData().GetPrintData());
    const bool b_printed = PrintOrExplain(printer, p_top, printout);
    if (b_printed && p_app != nullptr)
        p_app->GetPrintData() = printer.GetPrintDialogData().GetPrintData();
    return b_printed ? TRUE : FALSE;
}
