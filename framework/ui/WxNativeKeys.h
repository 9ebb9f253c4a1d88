// Enter heard by wx before the toolkit's own list box acts on it.
//
// GTK's list box answers Enter itself, before wx hears of the key: it
// reports a double click on the selected entry and then presses the
// dialog's default button (OK, Next, Finish), so wx's key events never
// see it. A list box that gives Enter a meaning of its own (the in-place
// editor of an editing list ends only its edit on it) calls this once:
// from then on Enter and keypad Enter reach the window's wxEVT_CHAR_HOOK
// handlers first, and the toolkit acts on the key only when none of them
// took it.
#pragma once

class wxWindow;

void WxHearEnterFirst(wxWindow& window);
