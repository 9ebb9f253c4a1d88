// Text a box refuses as it comes in (a character an event file cannot
// keep; anything but digits in a number box), brought in as the user
// brings it, in the program under a window manager over the school event:
// typed with real keys (in one burst, as a desktop's typing tool sends a
// word), pasted with Ctrl+V from the clipboard of another program, pasted
// with a middle click from another program's selection, dropped from
// another program's window; the toolkit's message boxes answered by a real
// Enter. After each refusal: the message (or the bell), the text as it
// was, the caret where the refused text would have gone with nothing
// selected, and the next key typed going in there.
#pragma once

#include "framework/ui/WxText.h"
#include "sheets/tests/CellEditsProgram.h"
#include "testsupport/ui/DragSource.h"
#include "testsupport/ui/OtherClipboard.h"
#include "testsupport/ui/XBell.h"
#include "testsupport/ui/XInput.h"

#include <memory>
#include <string>
#include <gtest/gtest.h>
#include <wx/bookctrl.h>
#include <wx/combobox.h>
#include <wx/textctrl.h>
#include <wx/textentry.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace refusal {

using namespace celledits;

inline std::string Utf8(const wxString& s) { return std::string(s.utf8_str()); }

// The ways text comes into a box.
enum class Way { eTyped, eCtrlV, eMiddleClick, eDrop };

inline const char* NameOf(Way e_way)
{
    switch (e_way) {
    case Way::eTyped: return "typed";
    case Way::eCtrlV: return "pasted with Ctrl+V";
    case Way::eMiddleClick: return "pasted with a middle click";
    case Way::eDrop: return "dropped";
    }
    return "";
}

// A box that takes text: a text box of one line or many, or a combo box.
struct Box {
    Box(wxTextCtrl& text) : pWindow(&text), pText(&text) {}
    Box(wxComboBox& combo) : pWindow(&combo), pText(&combo) {}
    wxWindow* pWindow;
    wxTextEntry* pText;
    wxString Value() const { return pText->GetValue(); }
};

// The window has the keyboard, as the X server gives it: its top-level
// window is the active one again (the window manager gives it back once a
// message is gone, at its own pace), and the focus is on the window in it.
// Keys typed before then go elsewhere.
inline bool HasTheKeyboard(wxWindow& window)
{
    auto* p_top = dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(&window));
    return p_top != nullptr && p_top->IsActive() && wxWindow::FindFocus() == &window;
}

// The character the refusals here name, in the words of the message.
constexpr const char* kNamesL = "the character \"\u0141\" (U+0141)";

class RefusalTest : public SchoolProgramTest {
protected:
    explicit RefusalTest(const std::string& s_tag) : SchoolProgramTest(s_tag) {}

    // The box has the keyboard with [l_from, l_to) selected, or the caret
    // at l_from when they are one (-1: the text's end).
    static void FocusBox(const Box& box, long l_from, long l_to)
    {
        box.pWindow->SetFocus();
        ASSERT_TRUE(WaitUntil([&] { return wxWindow::FindFocus() == box.pWindow; }, kWaitMs)) << "the box has the keyboard";
        const long l_end = box.pText->GetLastPosition();
        l_from = l_from < 0 ? l_end : l_from;
        l_to = l_to < 0 ? l_end : l_to;
        if (l_from == l_to)
            box.pText->SetInsertionPoint(l_from);
        else
            box.pText->SetSelection(l_from, l_to);
    }

    // A point in the box past the end of its text (its text is short):
    // where a middle click or a drop puts what it brings at the end.
    static wxPoint PastTheEnd(const Box& box)
    {
        const wxRect rc = box.pWindow->GetScreenRect();
        const bool b_lines = dynamic_cast<wxTextCtrl*>(box.pWindow) != nullptr
                          && static_cast<wxTextCtrl*>(box.pWindow)->IsMultiLine();
        // Clear of the scroll bars of a box of many lines, and of the
        // frame round a box's text, which is no part of the text.
        return b_lines ? wxPoint(rc.GetRight() - 40, rc.GetBottom() - 40)
                       : wxPoint(rc.GetRight() - rc.height, rc.y + rc.height / 2);
    }

    // Brings the text into the box the way given: typed at the caret, or
    // from the other program (its clipboard, its selection, its window) at
    // the caret or at a point past the text's end. s_typed is the text as
    // keys type it.
    void Bring(const Box& box, Way e_way, const std::string& s_utf8, const std::u32string& s_typed)
    {
        switch (e_way) {
        case Way::eTyped: ASSERT_NO_FATAL_FAILURE(xinput::TypeAnyText(s_typed)); break;
        case Way::eCtrlV: {
            ASSERT_NO_FATAL_FAILURE(Clipboard.Hold(OtherClipboard::Which::eClipboard, s_utf8));
            PressKey('V', wxMOD_CONTROL);
            break;
        }
        case Way::eMiddleClick: {
            // Held once the box's own selection (which the toolkit offers
            // as the primary one) is gone.
            ASSERT_NO_FATAL_FAILURE(Clipboard.Hold(OtherClipboard::Which::ePrimary, s_utf8));
            wxUIActionSimulator sim;
            sim.MouseMove(PastTheEnd(box));
            sim.MouseClick(wxMOUSE_BTN_MIDDLE);
            break;
        }
        case Way::eDrop: {
            if (pSource == nullptr)
                pSource = std::make_unique<DragSourceWindow>(wxGetTopLevelParent(box.pWindow)->GetScreenRect());
            ASSERT_TRUE(pSource->IsClear()) << "the drag source has a corner of the screen";
            DragSourceWindow::Offer offer;
            offer.sText = s_utf8;
            EXPECT_NE(pSource->DragTo(PastTheEnd(box), offer), wxDragError);
            break;
        }
        }
    }

    // Where the text brought would have gone: the caret (or the start of
    // what was selected), or the text's end for a middle click or a drop.
    static long Target(const Box& box, Way e_way)
    {
        if (e_way == Way::eMiddleClick || e_way == Way::eDrop)
            return box.pText->GetLastPosition();
        long l_from = 0;
        long l_to = 0;
        box.pText->GetSelection(&l_from, &l_to);
        return l_from;
    }

    // After the step that led to one refusal with a message: the message
    // came once and was answered, the refusal is over and the keyboard is
    // back in the box.
    void ExpectToldOnce(std::size_t n_before, const Box& box, const std::string& s_names)
    {
        ASSERT_TRUE(WaitUntil(
            [&] {
                return Shown.vTexts.size() > n_before && ShownMessageBox() == nullptr && !WxIsRefusingText(*box.pWindow)
                    && HasTheKeyboard(*box.pWindow);
            },
            kWaitMs))
            << "a message, then the keyboard in the box; it is on "
            << (wxWindow::FindFocus() != nullptr ? Utf8(wxWindow::FindFocus()->GetClassInfo()->GetClassName())
                                                 : std::string("nothing"))
            << "; the box reads \"" << Utf8(box.Value()) << "\"; the other program was read "
            << Clipboard.Served(OtherClipboard::Which::eClipboard) << " and "
            << Clipboard.Served(OtherClipboard::Which::ePrimary) << " times";
        ASSERT_EQ(Shown.vTexts.size(), n_before + 1) << "one message";
        EXPECT_NE(Shown.vTexts.back().find(s_names), std::string::npos) << Shown.vTexts.back();
    }

    // After a refusal with the bell (a number box): the bell rang once and
    // the refusal is over, with no message.
    void ExpectBellOnce(int n_bells, std::size_t n_messages, const Box& box)
    {
        ASSERT_TRUE(WaitUntil([&] { return Bells.Count() > n_bells && !WxIsRefusingText(*box.pWindow); }, kWaitMs))
            << "the bell rings";
        EXPECT_EQ(Bells.Count(), n_bells + 1) << "one bell";
        EXPECT_EQ(Shown.vTexts.size(), n_messages) << "no message";
    }

    // The text as it was, the caret at l_caret, nothing selected.
    static void ExpectAsItWas(const Box& box, const wxString& s_before, long l_caret, const std::string& s_how)
    {
        EXPECT_EQ(Utf8(box.Value()), Utf8(s_before)) << s_how << ": the text as it was";
        long l_from = -1;
        long l_to = -1;
        box.pText->GetSelection(&l_from, &l_to);
        EXPECT_TRUE(l_from == l_caret && l_to == l_caret)
            << s_how << ": the caret at " << l_caret << ", nothing selected; the box has " << l_from << " to " << l_to;
    }

    // A key typed now goes in at the caret.
    static void ExpectNextKeyGoesIn(const Box& box, char c, const std::string& s_how)
    {
        wxString s_then = box.Value();
        s_then.insert(static_cast<size_t>(box.pText->GetInsertionPoint()), 1, wxUniChar(c));
        wxUIActionSimulator().Text(std::string(1, c).c_str());
        EXPECT_TRUE(WaitUntil([&] { return box.Value() == s_then; }, kWaitMs))
            << s_how << ": the key typed next goes in at the caret: " << Utf8(box.Value()) << ", not "
            << Utf8(s_then);
    }

    // One refusal of "Łódź" with its message: the box has the keyboard with
    // [l_from, l_to) selected (the caret when they are one; -1 the end),
    // the word comes the way given, and the box is as it was, the caret
    // where the word would have gone. With b_thenKey the key typed next
    // goes in there.
    void RefuseWord(const Box& box, Way e_way, long l_from, long l_to, bool b_thenKey)
    {
        const std::string s_how = NameOf(e_way) + std::string(l_from != l_to ? " over a selection" : "");
        SCOPED_TRACE(s_how);
        ASSERT_NO_FATAL_FAILURE(FocusBox(box, l_from, l_to));
        const wxString s_before = box.Value();
        const long l_caret = Target(box, e_way);
        const std::size_t n_before = Shown.vTexts.size();
        ASSERT_NO_FATAL_FAILURE(Bring(box, e_way, "\u0141\u00F3d\u017A", U"\u0141\u00F3d\u017A"));
        ASSERT_NO_FATAL_FAILURE(ExpectToldOnce(n_before, box, kNamesL));
        ExpectAsItWas(box, s_before, l_caret, s_how);
        if (b_thenKey)
            ExpectNextKeyGoesIn(box, 'q', s_how);
    }

    ShownBoxes Shown;
    EnterOnEachBox Answers;
    OtherClipboard Clipboard;
    xinput::BellWatch Bells;
    std::unique_ptr<DragSourceWindow> pSource;
};

} // namespace refusal
