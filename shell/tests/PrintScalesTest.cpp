// Every printout and its preview under the screen's scales: the desktop's
// text scale at 1, 1.5 and 0.5 (GDK_DPI_SCALE) and a screen of doubled
// pixels (GDK_SCALE 2), each in a run of the program of its own, as the
// toolkit reads them when it starts. On a small event whose group and
// participant carry every field, each run prints the timetable by day, the
// participant and group lists, the participants' labels and a build report
// through the toolkit's print dialog into PDF files, each from its command
// and dialogs, and keeps the first page of the timetable's, the
// participant list's and the labels' previews as their windows show it.
//
// Read back by pdftotext, every word of every page stands at the same place
// and in the same size under every scale, and the event's name has the
// size of its 24 points; in the previews, the page's first line of text
// takes the same share of the page under every scale.
//
// With ROTAVEX_SHOT_DIR set, the files of every scale are kept there.
#include "engine/BuildReports.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "framework/ui/WxIds.h"
#include "model/EventDoc.h"
#include "output/ui/PrintTTOptionsDlg.h"
#include "shell/dialogs/BuildDialogs.h"
#include "shell/frame/CommandIds.h"
#include "shell/frame/EventDocument.h"
#include "shell/frame/MainFrm.h"
#include "shell/frame/RotavexApp.h"
#include "shell/lists/LabelStockDlg.h"
#include "shell/lists/SelectColumns.h"
#include "shell/lists/SelectColumnsDlg.h"
#include "testsupport/EveryField.h"
#include "testsupport/ProgramFolder.h"
#include "testsupport/ui/GtkPrintToFile.h"
#include "testsupport/ui/RotavexAppEnvironment.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "app/InstallViews.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <regex>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/image.h>
#include <wx/print.h>
#include <wx/treectrl.h>

namespace fs = std::filesystem;

namespace {

const auto* pEnvironment = ::testing::AddGlobalTestEnvironment(new RotavexAppEnvironment());

// The screen's scales, each as the variable that sets it.
struct Scale {
    const char* pName;
    const char* pVariable;
    const char* pValue;
};
const Scale kScales[] = {
    {"usual", "GDK_DPI_SCALE", "1"},
    {"large-text", "GDK_DPI_SCALE", "1.5"},
    {"small-text", "GDK_DPI_SCALE", "0.5"},
    {"double-pixels", "GDK_SCALE", "2"},
};

const char* const kPrints[] = {"timetable.pdf", "participants.pdf", "groups.pdf", "labels.pdf", "report.pdf"};
const char* const kPreviews[] = {"timetable.png", "participants.png", "labels.png"};

// One word of a PDF file as pdftotext places it: its page (from 1) and its
// box in points from the page's top left.
struct PdfWord {
    int iPage = 0;
    std::string sText;
    double dLeft = 0, dTop = 0, dRight = 0, dBottom = 0;
    double Height() const { return dBottom - dTop; }
};

std::vector<PdfWord> PdfWords(const fs::path& fs_pdf)
{
    const std::string s_html = CommandOutput("pdftotext -bbox '" + fs_pdf.string() + "' -");
    std::vector<PdfWord> v_words;
    const auto number = [&s_html](std::size_t u_from, const std::string& s_name) {
        const std::size_t u = s_html.find(s_name + "=\"", u_from);
        return u == std::string::npos ? 0.0 : std::atof(s_html.c_str() + u + s_name.size() + 2);
    };
    int i_page = 0;
    std::size_t u = 0;
    while (true) {
        const std::size_t u_page = s_html.find("<page ", u);
        const std::size_t u_word = s_html.find("<word ", u);
        if (u_word == std::string::npos)
            break;
        if (u_page < u_word) {
            ++i_page;
            u = u_page + 1;
            continue;
        }
        PdfWord word;
        word.iPage = i_page;
        word.dLeft = number(u_word, "xMin");
        word.dTop = number(u_word, "yMin");
        word.dRight = number(u_word, "xMax");
        word.dBottom = number(u_word, "yMax");
        const std::size_t u_text = s_html.find('>', u_word) + 1;
        word.sText = s_html.substr(u_text, s_html.find("</word>", u_text) - u_text);
        v_words.push_back(word);
        u = u_word + 1;
    }
    return v_words;
}

// A date or a time of day of the footers, which changes from run to run:
// its digits are as wide as any other.
bool IsClockWord(const std::string& s_word)
{
    static const std::regex re_clock("[0-9]{2}:[0-9]{2}:[0-9]{2}|[0-9]{2}-[A-Za-z]{3}-[0-9]{4}");
    return std::regex_match(s_word, re_clock);
}

// The first line of text on a page picture: the share of the page's height
// its ink takes, and of its width; 0 for a blank page.
struct FirstLine {
    double dHeight = 0;
    double dWidth = 0;
};

FirstLine FirstLineOf(const wxImage& page)
{
    // The pixels read straight from the picture's data: asked for one at a
    // time, each checked and placed by the picture, a page of millions of
    // them took seconds.
    const unsigned char* p_data = page.GetData();
    const int i_width = page.GetWidth();
    const auto dark = [p_data, i_width](int x, int y) {
        const unsigned char* p = p_data + (static_cast<std::size_t>(y) * i_width + x) * 3;
        return p[0] + p[1] + p[2] < 3 * 128;
    };
    const auto row_has_ink = [&](int y) {
        for (int x = 0; x < page.GetWidth(); ++x)
            if (dark(x, y))
                return true;
        return false;
    };
    int y_top = 0;
    while (y_top < page.GetHeight() && !row_has_ink(y_top))
        ++y_top;
    int y_end = y_top;
    while (y_end < page.GetHeight() && row_has_ink(y_end))
        ++y_end;
    if (y_top >= page.GetHeight())
        return {};
    int x_left = page.GetWidth(), x_right = -1;
    for (int y = y_top; y < y_end; ++y)
        for (int x = 0; x < page.GetWidth(); ++x)
            if (dark(x, y)) {
                x_left = std::min(x_left, x);
                x_right = std::max(x_right, x);
            }
    return {static_cast<double>(y_end - y_top) / page.GetHeight(),
            static_cast<double>(x_right - x_left + 1) / page.GetWidth()};
}

// The preview window the command opened, if one is shown.
wxPreviewFrame* ShownPreview()
{
    for (wxWindow* p_window : wxTopLevelWindows)
        if (auto* p_frame = dynamic_cast<wxPreviewFrame*>(p_window); p_frame != nullptr && p_frame->IsShown())
            return p_frame;
    return nullptr;
}

// The first page of the preview as its window paints it, whole however
// large (the paper alone, found as the white of the page); an empty picture
// when the window drew none.
wxImage PreviewPage(wxPreviewFrame& frame)
{
    wxPrintPreviewBase* p_preview = frame.GetControlBar()->GetPrintPreview();
    wxPreviewCanvas* p_canvas = p_preview->GetCanvas();
    if (!WaitUntil([p_canvas] { return p_canvas->GetClientSize().x > 0 && p_canvas->GetClientSize().y > 0; }, 60000))
        return wxImage();
    if (!p_preview->RenderPage(1))
        return wxImage();
    wxBitmap bitmap(4000, 4000);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        if (!p_preview->PaintPage(p_canvas, dc))
            return wxImage();
    }
    const wxImage canvas = bitmap.ConvertToImage();
    int x_left = canvas.GetWidth(), y_top = canvas.GetHeight(), x_right = -1, y_bottom = -1;
    // Read straight from the picture's data, as FirstLineOf does.
    const unsigned char* p = canvas.GetData();
    for (int y = 0; y < canvas.GetHeight(); ++y)
        for (int x = 0; x < canvas.GetWidth(); ++x, p += 3)
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                x_left = std::min(x_left, x);
                x_right = std::max(x_right, x);
                y_top = std::min(y_top, y);
                y_bottom = std::max(y_bottom, y);
            }
    if (x_right < x_left || y_bottom < y_top)
        return wxImage();
    return canvas.GetSubImage(wxRect(x_left, y_top, x_right - x_left + 1, y_bottom - y_top + 1));
}

} // namespace

// Runs each scale's program and compares what they printed and showed.
TEST(PrintScales, EveryPrintoutAndPreviewIsAlikeUnderEveryScreenScale)
{
    if (PrintToFileSkipped())
        GTEST_SKIP() << "ROTAVEX_PRINT_PDF=0: no print through the toolkit's dialog";
    const fs::path fs_folder = MakeTestFolder("rvx-print-scales");
    // The event every run prints, at one path: its footers print the path.
    {
        EventDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument((fs::path(ROTAVEX_EVENTS_DIR) / "calendar-small.eve").string()));
        ASSERT_GT(doc.GetParticipants().GetNumParticipants(), 0);
        testevent::GiveEveryField(doc.GetParticipants().GetAt(0), doc.AddParticipantRole("Leader"));
        testevent::GiveEveryField(doc.GetGroups().GetAt(0), testevent::KeysInReverseNameOrder(doc.GetStyles()),
                                  testevent::KeysInReverseNameOrder(doc.GetFacilities()));
        ASSERT_TRUE(doc.OnSaveDocument((fs_folder / "summer.eve").string()));
    }
    for (const Scale& scale : kScales) {
        const fs::path fs_out = fs_folder / scale.pName;
        fs::create_directories(fs_out);
        const int i_status = RunTestInChild("PrintScales.Child",
                                            {{scale.pVariable, scale.pValue}, {"ROTAVEX_SCALE_OUT", fs_out.string()}}, 300);
        EXPECT_TRUE(ChildPassed(i_status)) << scale.pName << ": status " << i_status;
        const char* p_dir = std::getenv("ROTAVEX_SHOT_DIR");
        for (const fs::directory_entry& file : fs::directory_iterator(fs_out)) {
            const fs::path fs_kept = p_dir != nullptr ? fs::path(p_dir) : fs::path();
            if (p_dir != nullptr && (file.path().extension() == ".pdf" || file.path().extension() == ".png"))
                fs::copy_file(file.path(), fs_kept / ("scale-" + std::string(scale.pName) + "-" + file.path().filename().string()),
                              fs::copy_options::overwrite_existing);
        }
    }

    const fs::path fs_usual = fs_folder / kScales[0].pName;
    for (const char* p_print : kPrints) {
        SCOPED_TRACE(p_print);
        const std::vector<PdfWord> v_usual = PdfWords(fs_usual / p_print);
        ASSERT_FALSE(v_usual.empty()) << "nothing printed, or pdftotext (poppler-utils) is missing";
        for (const Scale& scale : kScales) {
            SCOPED_TRACE(scale.pName);
            const std::vector<PdfWord> v_words = PdfWords(fs_folder / scale.pName / p_print);
            ASSERT_FALSE(v_words.empty());
            EXPECT_EQ(v_words.size(), v_usual.size());
            EXPECT_EQ(v_words.back().iPage, v_usual.back().iPage) << "pages";
            for (std::size_t i = 0; i < std::min(v_words.size(), v_usual.size()); ++i) {
                const PdfWord& word = v_words[i];
                const PdfWord& usual = v_usual[i];
                if (!(IsClockWord(word.sText) && IsClockWord(usual.sText))) {
                    EXPECT_EQ(word.sText, usual.sText) << "word " << i;
                }
                EXPECT_EQ(word.iPage, usual.iPage) << word.sText;
                EXPECT_NEAR(word.dLeft, usual.dLeft, 0.05) << word.sText;
                EXPECT_NEAR(word.dTop, usual.dTop, 0.05) << word.sText;
                EXPECT_NEAR(word.dRight, usual.dRight, 0.05) << word.sText;
                EXPECT_NEAR(word.dBottom, usual.dBottom, 0.05) << word.sText;
            }
        }
    }
    // The event's name heads the timetable and the lists in 24 points: its
    // line is that high and a sixth more, as the typeface's own.
    for (const char* p_print : {"timetable.pdf", "participants.pdf", "groups.pdf"}) {
        const std::vector<PdfWord> v_words = PdfWords(fs_usual / p_print);
        ASSERT_FALSE(v_words.empty()) << p_print;
        EXPECT_EQ(v_words[0].sText, "Summer") << p_print;
        EXPECT_GT(v_words[0].Height(), 24 * 1.05) << p_print;
        EXPECT_LT(v_words[0].Height(), 24 * 1.30) << p_print;
    }

    for (const char* p_preview : kPreviews) {
        SCOPED_TRACE(p_preview);
        if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
            wxImage::AddHandler(new wxPNGHandler);
        const FirstLine usual = FirstLineOf(wxImage((fs_usual / p_preview).string(), wxBITMAP_TYPE_PNG));
        ASSERT_GT(usual.dHeight, 0);
        for (const Scale& scale : kScales) {
            const FirstLine line = FirstLineOf(wxImage((fs_folder / scale.pName / p_preview).string(), wxBITMAP_TYPE_PNG));
            EXPECT_NEAR(line.dHeight, usual.dHeight, usual.dHeight * 0.12) << scale.pName;
            EXPECT_NEAR(line.dWidth, usual.dWidth, usual.dWidth * 0.06) << scale.pName;
        }
    }
    fs::remove_all(fs_folder);
}

// One scale's run, in a program of its own: every print into its PDF file
// and every preview's first page into its picture.
TEST(PrintScales, Child)
{
    const char* p_out = std::getenv("ROTAVEX_SCALE_OUT");
    if (p_out == nullptr)
        GTEST_SKIP() << "run by EveryPrintoutAndPreviewIsAlikeUnderEveryScreenScale";
    const fs::path fs_out(p_out);
    ScriptedMessageBox boxes;
    fs::copy_file(fs::path(ROTAVEX_DATA_DIR) / "Standard.ldf", fs_out / "Standard.ldf", fs::copy_options::overwrite_existing);
    ConfigureProgramSettings(fs_out);
    RegisterPaneViews();
    ASSERT_TRUE(TheApp()->StartUp((fs_out.parent_path() / "summer.eve").string()));
    CMainFrame& frame = *TheApp()->GetMainFrame();
    frame.SetSize(1100, 760);
    Pump();

    // The dialogs each command opens, answered as the user does.
    const auto options = [] {
        WhenShown<PrintTTOptionsDlg>([](PrintTTOptionsDlg& dlg) {
            Choose(dlg, WxId(PrintTTOptionsModel::IDC_BY_DAY));
            PressInLoop(dlg, wxID_OK);
        });
    };
    const auto columns = [] {
        WhenShown<SelectColumnsDlg>([](SelectColumnsDlg& dlg) { PressInLoop(dlg, wxID_OK); });
    };
    const auto stock = [] {
        WhenShown<LabelStockDlg>([](LabelStockDlg& dlg) {
            wxTreeCtrl* p_tree = dlg.GetTree();
            wxTreeItemIdValue cookie, cookie2;
            const wxTreeItemId group = p_tree->GetFirstChild(p_tree->GetRootItem(), cookie);
            ASSERT_TRUE(group.IsOk());
            p_tree->Expand(group);
            const wxTreeItemId first = p_tree->GetFirstChild(group, cookie2);
            ASSERT_TRUE(first.IsOk());
            p_tree->SelectItem(first);
            Pump();
            PressInLoop(dlg, wxID_OK);
        });
    };

    struct Print {
        UINT uCommand;
        const char* pFile;
        std::function<void()> fDialogs;
    };
    // The timetable last: the program keeps the printer's settings of its
    // print, the file included, which the toolkit's dialog would offer the
    // prints after it.
    for (const Print& print : {Print{ID_PRINT_PARTICIPANT_LIST, "participants.pdf", columns},
                               Print{ID_PRINT_GROUP_LIST, "groups.pdf", columns},
                               Print{ID_PRINT_PARTICIPANT_LABELS, "labels.pdf", stock},
                               Print{ID_PRINT_TIMETABLE, "timetable.pdf", options}}) {
        SCOPED_TRACE(print.pFile);
        PrintDialogAnswer answer((fs_out / print.pFile).string());
        answer.Start(500);
        print.fDialogs();
        EXPECT_TRUE(frame.RunCommand(print.uCommand));
        Pump();
        EXPECT_TRUE(answer.bAnswered);
        answer.Stop();
        EXPECT_TRUE(fs::exists(fs_out / print.pFile));
    }

    // A build report of rows enough for two pages, printed from its button.
    {
        FailedRotationModel model;
        for (int i = 0; i < 90; ++i)
            model.Rows.Add({"Group " + std::to_string(i), "Barn", "Locked in this venue 2 time(s).", 2, "Monday 3 March"});
        FailedRotation dlg(&frame, model);
        PrintDialogAnswer answer((fs_out / "report.pdf").string());
        WhenShown<FailedRotation>([&answer](FailedRotation& shown) {
            answer.Start(500);
            PressInLoop(shown, WxId(IDC_FAILED_ROT_PRINT));
            PressInLoop(shown, wxID_OK);
        });
        dlg.ShowModal();
        EXPECT_TRUE(answer.bAnswered);
        EXPECT_TRUE(fs::exists(fs_out / "report.pdf"));
    }

    if (wxImage::FindHandler(wxBITMAP_TYPE_PNG) == nullptr)
        wxImage::AddHandler(new wxPNGHandler);
    for (const Print& preview : {Print{ID_PREVIEW_TIMETABLE, "timetable.png", options},
                                 Print{ID_PREVIEW_PARTICIPANT_LIST, "participants.png", columns},
                                 Print{ID_PREVIEW_PARTICIPANT_LABELS, "labels.png", stock}}) {
        SCOPED_TRACE(preview.pFile);
        preview.fDialogs();
        EXPECT_TRUE(frame.RunCommand(preview.uCommand));
        Pump();
        wxPreviewFrame* p_preview = ShownPreview();
        ASSERT_NE(p_preview, nullptr);
        const wxImage page = PreviewPage(*p_preview);
        ASSERT_TRUE(page.IsOk()) << "the preview laid out no page";
        EXPECT_TRUE(page.SaveFile((fs_out / preview.pFile).string(), wxBITMAP_TYPE_PNG));
        p_preview->Close(true);
        Pump();
    }
    EXPECT_TRUE(boxes.Boxes().empty()) << boxes.Boxes()[0].sText;

    TheApp()->GetDocument()->GetEvent().SetModifiedFlag(false);
    TheApp()->ShutDown();
    CSettingsStore::Get().Configure("", "");
}
