// The window of work the program does while the user waits (a build's
// progress window, the roster dialog), and the main window it holds.
//
// - The keys: while a progress window is up, the main window takes no
//   input, yet a click on it gives it the keyboard from the desktop, and
//   the keys then went nowhere: Escape no longer cancelled the build.
//   WxTakeProgramKeys makes the window hold the program's keyboard while
//   it is shown, as a modal dialog does: a key meant for another window of
//   the program comes to it, and the desktop gives it the focus back when
//   one of them is clicked.
// - The click after it: a window that ends while the user is still
//   clicking (a double click on its close box, or on a button whose press
//   ended the work) leaves the rest of the clicks to what lay under it,
//   where they opened a participant's sheet. WxKeepClicksFromBeneath, as
//   the window goes, keeps the clicks made where it was from the
//   program's windows for the desktop's double-click time (and from the
//   main window for that time again once it takes input again).
// - The keys as the work ends: a key typed while the work's last window
//   goes or its end message comes waits, on a busy machine, until the
//   program has ended the work, and then reached the main window, enabled
//   by then, where Enter opened the focused venue's sheet. Once the main
//   window takes input again (WxBeneathTakesInputAgain), the keys typed
//   before that moment go nowhere: they were meant for the work's windows.
// - The window it holds still: a worker owns the event's data, so the main
//   window must not paint from it. Frozen by the toolkit alone, the parts
//   of it another window uncovers stay black; a WxStillWindow shows the
//   picture the window had when the work began instead, and nothing in the
//   window paints from its data until it ends.
#pragma once

#include <memory>

class wxTopLevelWindow;

// From now until it is hidden.
void WxTakeProgramKeys(wxTopLevelWindow& window);

// Called as the window goes (hidden or destroyed), while it is still on
// screen or has just left it.
void WxKeepClicksFromBeneath(wxTopLevelWindow& window);
// The window beneath takes input again (the main window, enabled once the
// work that held it has ended, which may be a while after its window
// went): the clicks made where that window was are kept from it for the
// double-click time from now too, and the keys typed before now go
// nowhere.
void WxBeneathTakesInputAgain(wxTopLevelWindow& beneath);

class WxStillWindow {
public:
    // The window's picture, as it would paint now; it shows that until the
    // object ends, and then paints itself afresh.
    explicit WxStillWindow(wxTopLevelWindow& window);
    ~WxStillWindow();
    WxStillWindow(const WxStillWindow&) = delete;
    WxStillWindow& operator=(const WxStillWindow&) = delete;

private:
    struct Picture;
    std::unique_ptr<Picture> pPicture;
};
