// The import wizard's column breaks by the keyboard alone, through File >
// Import as the user meets it, with real key presses through the X server
// under a window manager: Tab brings the keyboard to the preview, ] and [
// go from break to break, Delete removes the break at the caret, Shift and
// Ctrl+Shift with Left move it, Ctrl+Right goes by words, Insert and Space
// add a break. Each key is waited for until the preview shows what it did.
// The import then cuts the records where the keys left the breaks, and the
// event, whose items carry every stored field, reads back from its file as
// it was saved. Step 1's instruction is shown whole at the desktop's text
// size.
//
// On German and French layouts [ and ] are typed with AltGr (AltGr+8 and
// AltGr+9, AltGr+5 and AltGr with the key of the degree sign): they go from
// break to break there too. In a font whose characters are not all as wide
// (a desktop's monospace font need not be fixed), the breaks are drawn
// between the characters and a click puts a break where the pointer is,
// read from what the display shows.
//
// With ROTAVEX_SHOW_SECONDS set, the first step stays on screen that long
// before and after the keys, for a screenshot.
#include "framework/FileDialog.h"
#include "framework/MessageBox.h"
#include "framework/Settings.h"
#include "framework/ui/WxIds.h"
#include "model/EventDoc.h"
#include "model/ShellPorts.h"
#include "shell/frame/FrameImports.h"
#include "shell/frame/FramePorts.h"
#include "shell/lists/ParticipantViewCore.h"
#include "shell/tests/ImportOpening.h"
#include "testsupport/EventBuilder.h"
#include "testsupport/EveryField.h"
#include "testsupport/ui/KeyboardLayout.h"
#include "testsupport/ui/KeyboardWalk.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/ShownTexts.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

constexpr int kWaitMs = keywalk::kWaitMs;

using importopening::ErrorRows;
using importopening::EveryFieldEvent;
using importopening::ImportOver;
using importopening::Panes;
using importopening::ParticipantPane;
using importopening::WriteFile;

struct Seen {
    UINT uCaret;
    std::vector<UINT> vBreaks;
};

// Tab round the wizard's page until the preview has the keyboard, each
// press waited for until the focus has moved.
void TabToPreview(ZelImportPreview& preview)
{
    wxUIActionSimulator sim;
    for (int i = 0; i < 12 && !preview.HasFocus(); ++i) {
        wxWindow* p_before = wxWindow::FindFocus();
        sim.Char(WXK_TAB);
        WaitUntil([&] { return wxWindow::FindFocus() != p_before; }, kWaitMs);
    }
    ASSERT_TRUE(preview.HasFocus()) << "Tab reaches the preview";
}

std::string Describe(const Seen& seen)
{
    std::string s = "caret " + std::to_string(seen.uCaret) + ", breaks";
    for (const UINT u : seen.vBreaks)
        s += " " + std::to_string(u);
    return s;
}

} // namespace

// A fixed-width list whose guess is wrong three ways: the house numbers cut
// from their streets (a break to remove), the phones' column found where the
// first four lines' numbers start, right of the fifth line's longer number
// (a break to move left), and the e-mail addresses a single blank after the
// phones (a break to add).
TEST(ImportBreakKeysWx, TheBreaksByKeysCutTheImportedFields)
{
    CSettingsStore::Get().Configure("", "");
    FrameImports::ForgetImportChoices();
    const std::string s_path = WriteFile("keys.txt", "Ann Lee    102 High St        555 0100 ann@example.org\n"
                                                     "Bob Fox    4   Low Rd         555 0200 bob@example.org\n"
                                                     "Cy Dunn    12  Mill Ln        555 0300 cy@example.org\n"
                                                     "Dee Frost  7   Park Ave       555 0400 dee@example.org\n"
                                                     "Eve Gold   9   Dock Rd    +47 555 0500 eve@example.org\n");
    // Bob Fox comes with the file: the event's second member is another.
    ImportOver over(s_path, "Bob Ray");
    EventDoc& doc = over.every.event.Doc();
    ErrorRows errors;

    bool b_fixed = false;
    std::vector<UINT> v_guess;
    bool b_tabbedTo = false;
    std::vector<std::string> v_failedKeys;
    std::vector<std::string> v_rows;
    WhenShownPainted<ZelImportWizard>([&](ZelImportWizard& wizard) {
        auto* p_step = dynamic_cast<ZelImportStep1*>(wizard.GetActivePage());
        ASSERT_NE(p_step, nullptr);
        ZelImportPreview& preview = p_step->GetPreview();
        b_fixed = dynamic_cast<wxRadioButton*>(wizard.FindWindow(WxId(ZelImportStep1::IDC_FIXED)))->GetValue();
        v_guess = preview.GetBreaks();
        EXPECT_GT(ExpectEveryTextWhole(*p_step, "step 1 at the desktop's text size"), 0);
        ShowForALook();

        ASSERT_NO_FATAL_FAILURE(keywalk::MakeActive(wizard));
        wxUIActionSimulator sim;
        // Tab round the page until the preview has the keyboard, each press
        // waited for until the focus has moved.
        for (int i = 0; i < 12 && !preview.HasFocus(); ++i) {
            wxWindow* p_before = wxWindow::FindFocus();
            sim.Char(WXK_TAB);
            WaitUntil([&] { return wxWindow::FindFocus() != p_before; }, kWaitMs);
        }
        b_tabbedTo = preview.HasFocus();
        ASSERT_TRUE(b_tabbedTo) << "Tab reaches the preview";

        struct KeyStep {
            const char* p_name;
            int i_key;
            int i_mods;
            Seen seen;
        };
        const KeyStep a_keys[] = {
            {"] to the first break", ']', wxMOD_NONE, {11, {11, 15, 30}}},
            {"] to the house numbers' break", ']', wxMOD_NONE, {15, {11, 15, 30}}},
            {"Delete removes it", WXK_DELETE, wxMOD_NONE, {15, {11, 30}}},
            {"] to the phones' break", ']', wxMOD_NONE, {30, {11, 30}}},
            {"Shift+Left moves it a character", WXK_LEFT, wxMOD_SHIFT, {29, {11, 29}}},
            {"Ctrl+Shift+Left to the longer number", WXK_LEFT, wxMOD_SHIFT | wxMOD_CONTROL, {26, {11, 26}}},
            {"Ctrl+Right a word", WXK_RIGHT, wxMOD_CONTROL, {30, {11, 26}}},
            {"Ctrl+Right another", WXK_RIGHT, wxMOD_CONTROL, {34, {11, 26}}},
            {"Ctrl+Right to the addresses", WXK_RIGHT, wxMOD_CONTROL, {39, {11, 26}}},
            {"Insert adds a break", WXK_INSERT, wxMOD_NONE, {39, {11, 26, 39}}},
            {"Right", WXK_RIGHT, wxMOD_NONE, {40, {11, 26, 39}}},
            {"Space adds another", WXK_SPACE, wxMOD_NONE, {40, {11, 26, 39, 40}}},
            {"[ to the break before", '[', wxMOD_NONE, {39, {11, 26, 39, 40}}},
            {"] back", ']', wxMOD_NONE, {40, {11, 26, 39, 40}}},
            {"Delete removes it again", WXK_DELETE, wxMOD_NONE, {40, {11, 26, 39}}},
        };
        for (const KeyStep& key : a_keys) {
            sim.Char(key.i_key, key.i_mods);
            const auto f_seen = [&] {
                return preview.GetCaret() == key.seen.uCaret && preview.GetBreaks() == key.seen.vBreaks;
            };
            if (!WaitUntil(f_seen, kWaitMs)) {
                v_failedKeys.push_back(std::string(key.p_name) + ": " + Describe({preview.GetCaret(), preview.GetBreaks()})
                                       + " where " + Describe(key.seen) + " was due");
                break;
            }
        }
        ShowForALook();
        EXPECT_TRUE(preview.HasFocus()) << "the keys stayed in the preview";

        PressInLoop(wizard, ZelSizingPropSheet::ID_WIZNEXT);
        auto* p_list = dynamic_cast<ZelEditListCtrl*>(wizard.FindWindow(WxId(ZelImportColMap::IDC_LIST)));
        ASSERT_TRUE(WaitUntil([&] { return p_list != nullptr && p_list->IsShownOnScreen(); }, kWaitMs));
        for (int i = 0; i < p_list->GetItemCount(); ++i)
            v_rows.push_back(p_list->GetItemText(i, 2));
        ChooseField(*p_list, 0, "Name");
        ChooseField(*p_list, 1, "Address1");
        ChooseField(*p_list, 2, "Phone 1");
        ChooseField(*p_list, 3, "Email");
        PressInLoop(wizard, ZelSizingPropSheet::ID_WIZFINISH);
    });
    FrameImports::ImportFromFile(over.panes, &doc);
    std::filesystem::remove(s_path);

    EXPECT_TRUE(b_fixed);
    EXPECT_EQ(v_guess, (std::vector<UINT>{11, 15, 30})) << "the guess the keys mend";
    EXPECT_TRUE(b_tabbedTo);
    EXPECT_EQ(v_failedKeys, std::vector<std::string>());
    EXPECT_EQ(v_rows, (std::vector<std::string>{"Ann Lee", "102 High St", "555 0100", "ann@example.org"}));
    EXPECT_TRUE(over.boxes.Boxes().empty());
    EXPECT_EQ(errors.vRows, std::vector<std::string>());

    // The event saved and read back holds the imported participants' fields
    // as the breaks cut them, and everything it held before.
    const std::vector<std::uint8_t> v_saved = doc.WriteEventFile();
    EventDoc back;
    back.ReadEventFile(v_saved);
    EXPECT_EQ(back.WriteEventFile(), v_saved);
    const ParticipantList& list = back.GetParticipants();
    EXPECT_EQ(list.GetNumParticipants(), 2 + 5);
    struct Expected {
        const char* p_name;
        const char* p_address;
        const char* p_phone;
        const char* p_email;
    };
    const Expected a_expected[] = {
        {"Ann Lee", "102 High St", "555 0100", "ann@example.org"},
        {"Bob Fox", "4   Low Rd", "555 0200", "bob@example.org"},
        {"Eve Gold", "9   Dock Rd", "+47 555 0500", "eve@example.org"},
    };
    for (const Expected& e : a_expected) {
        SCOPED_TRACE(e.p_name);
        const int i_found = list.FindByName(e.p_name);
        ASSERT_GE(i_found, 0);
        EXPECT_EQ(list[i_found].GetAddress().GetLine1(), e.p_address);
        EXPECT_EQ(list[i_found].GetPhone(), e.p_phone);
        EXPECT_EQ(list[i_found].GetEmail(), e.p_email);
    }
    CSettingsStore::Get().Configure("", "");
}

// [ and ] as German and French users type them, with AltGr, which the
// toolkit reports as Ctrl and Alt held: the caret goes from break to break
// as with the US layout's own keys.
TEST(ImportBreakKeysWx, AltGrBracketsGoFromBreakToBreakOnGermanAndFrenchLayouts)
{
    using namespace kblayout;
    CSettingsStore::Get().Configure("", "");
    FrameImports::ForgetImportChoices();
    const std::string s_path = WriteFile("altgr.txt", "Ann Lee    102 High St        555 0100\n"
                                                      "Bob Fox    4   Low Rd         555 0200\n"
                                                      "Cy Dunn    12  Mill Ln        555 0300\n");
    ImportOver over(s_path, "Bob Ray");
    EventDoc& doc = over.every.event.Doc();

    struct Layout {
        const char* pLayouts;
        unsigned uCheckKey;     // a key whose plain symbol tells the layout is on
        unsigned uCheckSymbol;
        unsigned uOpenKey;      // AltGr and this key type [
        unsigned uCloseKey;     // and this one ]
    };
    // German: Z and Y change places; French: A and Q.
    const Layout a_layouts[] = {
        {"de", KeyOfLetter('Z'), 'y', kKeyOf8, kKeyOf9},
        {"fr", KeyOfLetter('A'), 'q', kKeyOf5, kKeyOfMinus},
    };
    std::vector<std::string> v_failed;
    bool b_walked = false;
    WhenShownPainted<ZelImportWizard>([&](ZelImportWizard& wizard) {
        auto* p_step = dynamic_cast<ZelImportStep1*>(wizard.GetActivePage());
        ASSERT_NE(p_step, nullptr);
        ZelImportPreview& preview = p_step->GetPreview();
        ASSERT_EQ(preview.GetBreaks(), (std::vector<UINT>{11, 15, 30})) << "the guess";
        ASSERT_NO_FATAL_FAILURE(keywalk::MakeActive(wizard));
        ASSERT_NO_FATAL_FAILURE(TabToPreview(preview));
        for (const Layout& layout : a_layouts) {
            KeyboardLayoutScope scope(layout.pLayouts, layout.uCheckKey, layout.uCheckSymbol);
            ASSERT_TRUE(scope.IsSet());
            wxUIActionSimulator().Char(WXK_HOME);
            WaitUntil([&] { return preview.GetCaret() == 0; }, kWaitMs);
            struct Step {
                const char* pName;
                unsigned uKey;
                UINT uCaret;
            };
            const Step a_steps[] = {
                {"AltGr ] to the first break", layout.uCloseKey, 11},
                {"AltGr ] to the next", layout.uCloseKey, 15},
                {"AltGr ] to the last", layout.uCloseKey, 30},
                {"AltGr [ back", layout.uOpenKey, 15},
                {"AltGr [ again", layout.uOpenKey, 11},
            };
            for (const Step& step : a_steps) {
                TapAt(step.uKey, {kAltGrKey});
                if (!WaitUntil([&] { return preview.GetCaret() == step.uCaret; }, kWaitMs)) {
                    v_failed.push_back(std::string(layout.pLayouts) + ": " + step.pName + ": caret "
                                       + std::to_string(preview.GetCaret()) + " where " + std::to_string(step.uCaret)
                                       + " was due");
                    break;
                }
            }
            EXPECT_EQ(preview.GetBreaks(), (std::vector<UINT>{11, 15, 30})) << layout.pLayouts << ": no break changed";
            EXPECT_TRUE(preview.HasFocus()) << layout.pLayouts << ": the keys stayed in the preview";
        }
        b_walked = true;
        PressInLoop(wizard, wxID_CANCEL);
    });
    FrameImports::ImportFromFile(over.panes, &doc);
    std::filesystem::remove(s_path);
    EXPECT_TRUE(b_walked);
    EXPECT_EQ(v_failed, std::vector<std::string>());
    EXPECT_FALSE(doc.IsModified()) << "the cancelled import left the event as it was";
    CSettingsStore::Get().Configure("", "");
}

namespace {

// The dark columns of a line of the preview as the display shows it, from
// the left edge of its text: each run of columns that hold ink, in screen
// pixels.
std::vector<std::pair<int, int>> InkRuns(const wxRect& rc_line)
{
    auto p_root = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_get_default_root_window"));
    auto p_capture = reinterpret_cast<void* (*)(void*, int, int, int, int)>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_from_window"));
    auto p_pixels = reinterpret_cast<unsigned char* (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_pixels"));
    auto p_stride = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_rowstride"));
    auto p_channels = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_pixbuf_get_n_channels"));
    auto p_unref = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_object_unref"));
    std::vector<std::pair<int, int>> v_runs;
    if (!p_root || !p_capture || !p_pixels || !p_stride || !p_channels || !p_unref)
        return v_runs;
    void* p_pixbuf = p_capture(p_root(), rc_line.x, rc_line.y, rc_line.width, rc_line.height);
    if (p_pixbuf == nullptr)
        return v_runs;
    const unsigned char* p_data = p_pixels(p_pixbuf);
    const int i_stride = p_stride(p_pixbuf);
    const int n_channels = p_channels(p_pixbuf);
    for (int x = 0; x < rc_line.width; ++x) {
        bool b_ink = false;
        for (int y = 0; y < rc_line.height && !b_ink; ++y) {
            // The text's dark grey, not the breaks' colour.
            const unsigned char* p = p_data + y * i_stride + x * n_channels;
            b_ink = p[0] + p[1] + p[2] < 300 && std::abs(p[0] - p[2]) < 40 && std::abs(p[1] - p[2]) < 40;
        }
        if (!b_ink)
            continue;
        if (!v_runs.empty() && v_runs.back().second == rc_line.x + x - 1)
            v_runs.back().second = rc_line.x + x;
        else
            v_runs.emplace_back(rc_line.x + x, rc_line.x + x);
    }
    p_unref(p_pixbuf);
    return v_runs;
}

} // namespace

// A font whose characters are not all as wide, as a desktop's monospace
// font can be for some languages (given here on purpose): the breaks are
// drawn in the blanks between the columns, and a click between two
// characters on the screen puts the break there.
TEST(ImportBreakKeysWx, InAProportionalFontTheBreaksAndClicksFollowTheCharactersOnScreen)
{
    CSettingsStore::Get().Configure("", "");
    FrameImports::ForgetImportChoices();
    const std::string s_path = WriteFile("proportional.txt", "Ann         iiiiiii     555\n"
                                                             "Bob         iiiiiii     556\n"
                                                             "Cyd         iiiiiii     557\n"
                                                             "Dee         iiiiiii     558\n");
    ImportOver over(s_path, "Bob Ray");
    EventDoc& doc = over.every.event.Doc();

    std::vector<UINT> v_guess;
    std::vector<UINT> v_after;
    bool b_walked = false;
    WhenShownPainted<ZelImportWizard>([&](ZelImportWizard& wizard) {
        auto* p_step = dynamic_cast<ZelImportStep1*>(wizard.GetActivePage());
        ASSERT_NE(p_step, nullptr);
        ZelImportPreview& preview = p_step->GetPreview();
        v_guess = preview.GetBreaks();
        ASSERT_NO_FATAL_FAILURE(keywalk::MakeActive(wizard));
        // The caret, drawn while the preview has the keyboard, stays out of
        // the picture.
        wizard.FindWindow(WxId(ZelImportStep1::IDC_FIXED))->SetFocus();
        const auto f_line = [&] {
            const wxRect rc_item = preview.GetItemRect(0);
            const int i_textLeft = preview.BreakX(0);
            return wxRect(preview.ClientToScreen(wxPoint(i_textLeft + 1, rc_item.y)),
                          wxSize(preview.GetClientSize().x - i_textLeft - 1, rc_item.height));
        };
        std::vector<std::pair<int, int>> v_runs;
        ASSERT_TRUE(WaitUntil([&] { return InkRuns(f_line()).size() >= 7 + 2; }, kWaitMs))
            << "the line shows in the desktop's monospace font";
        const std::vector<std::pair<int, int>> v_before = InkRuns(f_line());

        const wxFont proportional(wxFontInfo(preview.GetFont().GetPointSize()).FaceName("DejaVu Sans"));
        {
            wxClientDC dc(&preview);
            dc.SetFont(proportional);
            ASSERT_NE(dc.GetTextExtent("i").x, dc.GetTextExtent("W").x) << "the font is proportional";
        }
        preview.SetFont(proportional);
        preview.Refresh();

        // The first line's words on the screen: "Ann", seven i's, "555".
        const wxRect rc_line = f_line();
        ASSERT_TRUE(WaitUntil([&] {
            v_runs = InkRuns(rc_line);
            return v_runs.size() >= 7 + 2 && v_runs != v_before;
        }, kWaitMs)) << "the line shows in the proportional font";
        // The words are parted by the two widest blanks.
        std::vector<int> v_gaps;
        for (std::size_t k = 1; k < v_runs.size(); ++k)
            v_gaps.push_back(v_runs[k].first - v_runs[k - 1].second);
        std::vector<int> v_sorted = v_gaps;
        std::sort(v_sorted.rbegin(), v_sorted.rend());
        std::vector<std::vector<std::pair<int, int>>> v_words(1, {v_runs[0]});
        for (std::size_t k = 1; k < v_runs.size(); ++k) {
            if (v_gaps[k - 1] >= v_sorted[1])
                v_words.emplace_back();
            v_words.back().push_back(v_runs[k]);
        }
        std::string s_runs;
        for (const auto& run : v_runs)
            s_runs += " " + std::to_string(run.first) + "-" + std::to_string(run.second);
        ASSERT_EQ(v_words.size(), 3u) << "three words:" << s_runs;
        ASSERT_EQ(v_words[1].size(), 7u) << "seven i's, each apart";

        // The guessed breaks at the columns of the i's and of the numbers
        // stand in the blanks before them.
        const auto f_screenX = [&](UINT u) { return preview.ClientToScreen(wxPoint(preview.BreakX(u), 0)).x; };
        EXPECT_GT(f_screenX(12), v_words[0].back().second) << "the break at 12 is right of Ann";
        EXPECT_LT(f_screenX(12), v_words[1].front().first) << "the break at 12 is left of the i's";
        EXPECT_GT(f_screenX(24), v_words[1].back().second) << "the break at 24 is right of the i's";
        EXPECT_LT(f_screenX(24), v_words[2].front().first) << "the break at 24 is left of 555";

        // A click between the third and the fourth i: a break at 15.
        const int i_x = (v_words[1][2].second + v_words[1][3].first) / 2;
        xtest::Device().MoveToPixel(i_x, rc_line.y + rc_line.height / 2);
        Pump();
        xtest::Device().Click(1);
        WaitUntil([&] { return preview.GetBreaks() != v_guess; }, kWaitMs);
        v_after = preview.GetBreaks();
        b_walked = true;
        PressInLoop(wizard, wxID_CANCEL);
    });
    FrameImports::ImportFromFile(over.panes, &doc);
    std::filesystem::remove(s_path);
    EXPECT_TRUE(b_walked);
    ASSERT_EQ(v_guess, (std::vector<UINT>{12, 24})) << "the guess";
    EXPECT_EQ(v_after, (std::vector<UINT>{12, 15, 24})) << "the click put the break between the third and fourth i";
    CSettingsStore::Get().Configure("", "");
}

