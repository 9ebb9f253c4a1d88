// What a text box refuses of what comes into it, heard from the toolkit
// before the box's text changes; for WxText.cpp and WxNumberBox.cpp, not
// for use outside this folder.
//
// Text reaches a box in many ways: typed (a key, a compose sequence, an
// input method), pasted (Ctrl+V, Shift+Insert, the context menu, a
// middle click), dropped, or set by the program. They all meet in the
// toolkit's one insertion of text into the box, which the guard hears
// first and can stop, so that a refused text never enters the box at all:
// nothing of the box changes under the toolkit while it is inserting (a
// box of many lines works on with positions into its text that a change
// made there would take away).
//
// A refusal gives the text back as it was before the user's action: what
// the action took away before its text was refused (the selection a paste
// or a typed character would have replaced) is put back once the
// toolkit's handling is over, and the caret goes where the refused text
// would have gone, nothing selected. Until the refusal is told (the bell,
// or once its message is answered) the box refuses every further change
// the user makes, as in a burst of typing the rest follows the refused
// character.
#pragma once

#include <functional>
#include <string>
#include <wx/unichar.h>

class wxWindow;
class wxTextEntry;

namespace wxtextguard {

// What the box does with text that comes in. Each part may be set on its
// own; a number box that is also a keepable-text box checks the number
// first (a letter is no number before it is anything else).
struct Rules {
    // The characters a number box takes; empty: every character. A text
    // with another one is refused whole, with the bell.
    std::function<bool(wxUniChar)> fTakes;
    // A character code page 1252 cannot hold is refused with a message
    // naming it (TellUnkeepableCharacter), after which the box has the
    // keyboard again.
    bool bKeepableOnly = false;
};

// Sets the box's rules (those given; nullptr or false leaves a part as
// it was). box is a wxTextCtrl (one line or many) or a wxComboBox that
// takes text; window is the same object. Guarded from the first call on,
// for the box's life.
void Guard(wxWindow& window, wxTextEntry& box, const Rules& rules);

// Whether a refusal of the box is under way: from the refused change
// until its message is answered.
bool IsRefusing(const wxWindow& window);

} // namespace wxtextguard
