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
#include "testsupport/ui/KeyboardWalk.h"
#include "testsupport/ui/SheetTestDriving.h"
#include "testsupport/ui/ShownTexts.h"
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/import/ui/ZelImportWizard.h"

#include <gtest/gtest.h>
#include <wx/radiobut.h>
#include <wx/uiaction.h>

#include <cstdint>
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
using importopening::Panes;
using importopening::ParticipantPane;
using importopening::WriteFile;

struct Seen {
    UINT uCaret;
    std::vector<UINT> vBreaks;
};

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
    EveryFieldEvent every("Bob Ray");
    EventDoc& doc = every.event.Doc();

    ScriptedViews views;
    ParticipantPane pane(doc);
    Panes panes(pane);
    ScriptedMessageBox boxes;
    ScriptedFileDialogs dialogs;
    dialogs.AnswerPath(s_path);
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
    FrameImports::ImportFromFile(panes, &doc);
    std::filesystem::remove(s_path);

    EXPECT_TRUE(b_fixed);
    EXPECT_EQ(v_guess, (std::vector<UINT>{11, 15, 30})) << "the guess the keys mend";
    EXPECT_TRUE(b_tabbedTo);
    EXPECT_EQ(v_failedKeys, std::vector<std::string>());
    EXPECT_EQ(v_rows, (std::vector<std::string>{"Ann Lee", "102 High St", "555 0100", "ann@example.org"}));
    EXPECT_TRUE(boxes.Boxes().empty());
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
