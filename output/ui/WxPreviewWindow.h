// A print preview shown as the window the user goes on in: in front and
// with the keyboard on its page, so that its keys work at once, without a
// click first. The window manager may leave a new window behind the one it
// last gave the keyboard to (the main window takes it back as the print
// options close, just before the preview opens), so the preview asks to be
// put in front.
//
// Page Down and Page Up turn the pages: within a page taller than the
// window they scroll it first, and at its end they go on to the next (or
// previous) page. Escape closes the preview and Enter prints, as the
// toolkit's preview has them.
#pragma once

class wxPreviewFrame;

// Shows the preview, made and initialised, in front with the keyboard.
void ShowPreviewWindow(wxPreviewFrame& frame);
