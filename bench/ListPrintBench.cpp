// The participant list's report on a large generated event (by default
// 20,000 participants), every column chosen, as Preview participant list
// prepares it: the program runs in-process with its panes, and the report
// is fitted and paginated on a memory context of a Letter page at 96
// pixels per inch, as the preview's. Printed: the time until the progress
// window would open, the fitting, the pagination, the whole preparation,
// the drawing of the last page, and a hash of the result (body size,
// columns, lines each allows, and where every page begins), which must be
// the same before and after a change that claims to keep the printout.
// Then the participants exported as text through File, Export, As text
// (the menu command, the file dialog answered with the participants and a
// file): the time and a hash of the file, which must not change either.
// Needs a display: run it under one of its own, e.g.
//   testsupport/run-on-display build/bin/list_print_bench [--participants=N ...]
// (any option of the event generator).
#include "bench/ProgramBench.h"
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "model/DocumentPorts.h"
#include "output/TextExport.h"
#include "output/ui/WxPrintCanvas.h"
#include "shell/frame/ListPorts.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/PaneView.h"
#include "shell/frame/WxCommands.h"
#include "shell/lists/ExportCommands.h"
#include "shell/lists/ItemListReport.h"
#include "shell/lists/ParticipantView.h"
#include "testsupport/ProgramFolder.h"

#include <chrono>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <wx/dcmemory.h>
#include <wx/print.h>

namespace fs = std::filesystem;
using namespace programbench;

namespace {

// The progress window's side of the fitting, without a window: it notes
// when the window would open and close.
class TimedProgress : public IReportProgress {
public:
    void Open(ProgressModel&) override { dOpened = Since(tStart); }
    void Refresh() override {}
    void Pump() override {}
    // The window stays up a second at least, for the user to read: the
    // bench does not wait for that.
    void Yield() override { uSkipped += 1000; }
    void Close() override {}
    DWORD GetTickCount() override { return static_cast<DWORD>(Since(tStart) * 1000) + uSkipped; }
    Clock::time_point tStart = Clock::now();
    double dOpened = -1;
    DWORD uSkipped = 0;
};

// A printout that only gives the canvas its page.
class PagePrintout : public wxPrintout {
public:
    bool OnPrintPage(int) override { return false; }
};

std::uint64_t Mix(std::uint64_t u_hash, std::int64_t l_value)
{
    for (int i = 0; i < 8; ++i) {
        u_hash ^= static_cast<std::uint64_t>(l_value >> (8 * i)) & 0xFF;
        u_hash *= 1099511628211ULL;
    }
    return u_hash;
}

} // namespace

int main(int argc, char** argv)
{
    benchevent::EventOptions options;
    if (const int i_exit = StartToolkit(argc, argv, "list-print-bench", options); i_exit != 0)
        return i_exit;
    ScriptedMessageBox boxes;
    const fs::path fs_folder = MakeTestFolder("rvx-list-print-bench");
    const fs::path fs_event = fs_folder / "big.eve";
    const fs::path fs_small = fs_folder / "small.eve";
    {
        benchevent::ResetKeyCounters();
        auto p_doc = benchevent::GenerateEvent(options);
        auto p_small = benchevent::GenerateEvent(SmallEvent());
        if (!GetEventFilePort().Save(*p_doc, fs_event.string()) || !GetEventFilePort().Save(*p_small, fs_small.string())) {
            std::fprintf(stderr, "the events were not saved\n");
            return 1;
        }
    }
    std::printf("event: %s\n", benchevent::DescribeEventOptions(options).c_str());
    // As the user does: the program started, then the event opened.
    if (!StartProgram(fs_folder, fs_small)) {
        for (const auto& box : boxes.Boxes())
            std::fprintf(stderr, "%s\n", box.sText.c_str());
        return 1;
    }
    if (TheApp()->OpenDocumentFile(fs_event.string()) != CRotavexApp::e_opened) {
        std::fprintf(stderr, "the event did not open: %s\n",
                     boxes.Boxes().empty() ? "" : boxes.Boxes().back().sText.c_str());
        return 1;
    }
    Settle();
    auto* p_view = dynamic_cast<ParticipantView*>(TheApp()->GetMainFrame()->FindView(kParticipantView, false));
    if (p_view == nullptr) {
        std::fprintf(stderr, "no participant pane\n");
        return 1;
    }
    {
        // Every column, every row.
        ScriptedSelectColumns columns;
        columns.fAnswer = [](SelectColumnsData& data) {
            for (int i = 0; i < data.Available.GetSize(); ++i)
                data.Selected.Add(data.Available[i]);
            data.bPrintAll = TRUE;
            return IDOK;
        };
        if (!p_view->SelectPrintColumns()) {
            std::fprintf(stderr, "no columns chosen\n");
            return 1;
        }
    }
    std::printf("rows %d, columns %d:", p_view->GetRowCount(), p_view->GetPrintColumnCount());
    for (int i = 0; i < p_view->GetPrintColumnCount(); ++i)
        std::printf("%s %s", i > 0 ? "," : "", p_view->GetPrintColumnTitle(i).c_str());
    std::printf("\n");

    wxBitmap bitmap(816, 1056);
    wxMemoryDC dc(bitmap);
    PagePrintout printout;
    printout.SetDC(&dc);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetPageSizePixels(816, 1056);
    printout.SetPaperRectPixels(wxRect(0, 0, 816, 1056));
    printout.SetPageSizeMM(216, 279);
    WxPrintCanvas canvas;
    canvas.MapPrintout(printout, PrintMargins(), 96);

    p_view->iSmallestPoints = static_cast<int>(p_view->GetEventDoc()->GetPreferences().GetReportFontSize());
    TimedProgress progress;
    ItemListReport report(*p_view, canvas, &progress);
    report.sEventName = p_view->GetEventDoc()->GetEventName();
    const auto t_prepare = Clock::now();
    progress.tStart = t_prepare;
    const BOOL b_prepared = report.PreparePrint();
    const double d_fitted = Since(t_prepare);
    const auto t_count = Clock::now();
    const int n_pages = b_prepared ? report.CountPrintLines() : 0;
    const double d_count = Since(t_count);
    std::printf("%-44s %8.3f s\n", "until the progress window opens", progress.dOpened);
    std::printf("%-44s %8.3f s%s\n", "measuring and fitting", d_fitted, b_prepared ? "" : "  (not fitted)");
    std::printf("%-44s %8.3f s\n", "pagination", d_count);
    std::printf("%-44s %8.3f s\n", "whole preparation", d_fitted + d_count);

    std::uint64_t u_hash = 14695981039346656037ULL;
    u_hash = Mix(u_hash, b_prepared);
    u_hash = Mix(u_hash, report.BodyFont.iPoints);
    for (int c = 0; c < report.Columns.GetNumColumns(); ++c) {
        u_hash = Mix(u_hash, report.Columns.GetPosition(c));
        u_hash = Mix(u_hash, report.Columns.GetWidth(c));
        u_hash = Mix(u_hash, report.vAllowedLines[static_cast<std::size_t>(c)]);
    }
    u_hash = Mix(u_hash, n_pages);
    if (n_pages > 0) {
        for (int i = 0; i < n_pages; ++i) {
            u_hash = Mix(u_hash, report.iCurRow);
            u_hash = Mix(u_hash, report.iCurLine);
            report.PaginateReport();
        }
        const auto t_last = Clock::now();
        report.PrintPage(n_pages);
        std::printf("%-44s %8.3f s\n", "the last page drawn first", Since(t_last));
    }
    std::printf("pages %d, body %d pt, hash %016" PRIx64 "\n", n_pages, report.BodyFont.iPoints, u_hash);

    dc.SelectObject(wxNullBitmap);

    // The participants as text, from the menu as the user exports them.
    {
        const fs::path fs_text = fs_folder / "participants.txt";
        ScriptedFileDialogs files;
        files.AnswerWith([&fs_text](FileDialogRequest& request) {
            request.Click(TextExport::IDC_PARTICIPANTS);
            request.sPath = fs_text.string();
            return TRUE;
        });
        const std::size_t n_boxes = boxes.Boxes().size();
        wxCommandEvent command(wxEVT_MENU, CommandWxId(ExportCommands::ID_EXPORT_TEXT));
        const auto t_export = Clock::now();
        TheApp()->GetMainFrame()->ProcessWindowEvent(command);
        const double d_export = Since(t_export);
        std::ifstream in(fs_text, std::ios::binary);
        const std::string s_bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::uint64_t u_text = 14695981039346656037ULL;
        for (const char c : s_bytes) {
            u_text ^= static_cast<unsigned char>(c);
            u_text *= 1099511628211ULL;
        }
        std::printf("%-44s %8.3f s\n", "text export of the participants", d_export);
        std::printf("export %zu bytes, hash %016" PRIx64 "%s%s\n", s_bytes.size(), u_text,
                    boxes.Boxes().size() > n_boxes ? ", told: " : "",
                    boxes.Boxes().size() > n_boxes ? boxes.Boxes().back().sText.c_str() : "");
    }
    EndProgram(fs_folder);
    return 0;
}
