// In-place cell editors driven as the user drives them, with real key
// presses through the X server, for display tests under a window manager
// over the program and its school event (SchoolProgramTest in
// ProgramRun.h), whose sheets have a cell editor on every kind of page
// (rules, styles and facilities, members, custom days, the import's column
// map); and the program's message boxes seen and answered as the toolkit
// shows them.
#pragma once

#include "framework/Encoding.h"
#include "framework/MessageBox.h"
#include "framework/ui/WxMessageBox.h"
#include "sheets/tests/ProgramRun.h"
#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/XInput.h"
#include "zelkit/import/ui/ZelEditListCtrl.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>
#include <gtest/gtest.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

namespace celledits {

using namespace programrun;

// Opens the cell's editor as a double click does and waits for it to hold
// the focus.
inline void OpenEditor(ZelEditListCtrl& list, int i_row, int i_col)
{
    list.SetFocus();
    list.BeginEdit(i_row, i_col);
    ASSERT_TRUE(list.IsEditing()) << "row " << i_row << " column " << i_col << " opens an editor";
    const auto f_focused = [&] { return list.GetEditor() != nullptr && wxWindow::FindFocus() == list.GetEditor(); };
    ASSERT_TRUE(WaitUntil(f_focused, kWaitMs))
        << "the editor of row " << i_row << " column " << i_col << " takes the focus";
}

// Moves the open list box's selection to the entry with the arrow keys.
inline void PickWithKeys(ZelEditListCtrl& list, const std::string& s_entry)
{
    auto* p_box = dynamic_cast<wxListBox*>(list.GetEditor());
    ASSERT_NE(p_box, nullptr) << "a list box is open";
    const int i_to = p_box->FindString(wxString::FromUTF8(s_entry), true);
    ASSERT_NE(i_to, wxNOT_FOUND) << s_entry;
    for (int n = 0; n < 20 && p_box->GetSelection() != i_to; ++n) {
        const int i_from = p_box->GetSelection();
        PressKey(i_from != wxNOT_FOUND && i_from > i_to ? WXK_UP : WXK_DOWN);
        ASSERT_TRUE(WaitUntil([&] { return list.GetEditor() == p_box && p_box->GetSelection() != i_from; }, kWaitMs))
            << "the arrow key moves the selection towards " << s_entry
            << (list.GetEditor() == p_box ? "" : ": the list box closed");
    }
    ASSERT_EQ(p_box->GetSelection(), i_to);
}

// Types over the open edit box's text with real keys.
inline void TypeWithKeys(ZelEditListCtrl& list, const std::string& s_text)
{
    auto* p_edit = dynamic_cast<wxTextCtrl*>(list.GetEditor());
    ASSERT_NE(p_edit, nullptr) << "an edit box is open";
    p_edit->SelectAll();
    wxUIActionSimulator sim;
    sim.Text(s_text.c_str());
    const auto f_typed = [&] { return list.GetEditor() == p_edit && p_edit->GetValue().utf8_string() == s_text; };
    ASSERT_TRUE(WaitUntil(f_typed, kWaitMs)) << "typed " << s_text;
}

// Opens the cell's editor and puts the new value in as the user does: an
// entry picked with the arrows in a list box, text typed in an edit box.
inline void EnterValue(ZelEditListCtrl& list, int i_row, int i_col, const std::string& s_value)
{
    ASSERT_NO_FATAL_FAILURE(OpenEditor(list, i_row, i_col));
    if (dynamic_cast<wxListBox*>(list.GetEditor()) != nullptr)
        ASSERT_NO_FATAL_FAILURE(PickWithKeys(list, s_value));
    else
        ASSERT_NO_FATAL_FAILURE(TypeWithKeys(list, s_value));
}

// The program's message boxes as the toolkit shows them, each text kept as
// the box shows it (UTF-8).
class ShownBoxes : public IMessageBoxPort {
public:
    ShownBoxes() : pPrevious(SetMessageBoxPort(this)) {}
    ~ShownBoxes() override { SetMessageBoxPort(pPrevious); }
    ShownBoxes(const ShownBoxes&) = delete;
    ShownBoxes& operator=(const ShownBoxes&) = delete;

    int Show(const std::string& s_text, const std::string& s_caption, std::uint32_t u_style) override
    {
        vTexts.push_back(Cp1252ToUtf8(s_text));
        return Real.Show(s_text, s_caption, u_style);
    }
    int ShowUtf8(const std::string& s_utf8, const std::string& s_caption, std::uint32_t u_style) override
    {
        vTexts.push_back(s_utf8);
        return Real.ShowUtf8(s_utf8, s_caption, u_style);
    }

    std::vector<std::string> vTexts;

private:
    WxMessageBoxPort Real;
    IMessageBoxPort* pPrevious;
};

// Answers each message box that comes up with a real Enter, once the window
// manager has given it the keyboard.
// For a look, ROTAVEX_SHOW_SECONDS holds each box that long first.
class EnterOnEachBox {
public:
    EnterOnEachBox()
    {
        const char* p_show = std::getenv("ROTAVEX_SHOW_SECONDS");
        const auto t_hold = std::chrono::seconds(p_show != nullptr ? std::atoi(p_show) : 0);
        Timer.Bind(wxEVT_TIMER, [this, t_hold](wxTimerEvent&) {
            void* p_box = ShownMessageBox();
            if (p_box == nullptr) {
                bPressed = false;
                bSeen = false;
            } else if (!bPressed && IsActiveToolkitWindow(p_box)) {
                if (!bSeen) {
                    bSeen = true;
                    tSeen = std::chrono::steady_clock::now();
                }
                if (std::chrono::steady_clock::now() - tSeen >= t_hold) {
                    bPressed = true;
                    xinput::TapReturn();
                }
            }
        });
        Timer.Start(50);
    }

private:
    wxTimer Timer;
    bool bPressed = false;
    bool bSeen = false;
    std::chrono::steady_clock::time_point tSeen;
};

} // namespace celledits
