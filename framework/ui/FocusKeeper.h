// The keyboard given back to the control that had it, once a window that
// took it away is gone.
//
// A sheet, wizard, dialog or message box takes the keyboard while it is up;
// when it ends (OK, Cancel, Escape, the close button, Finish) the user goes
// on where they were: in the control that had the focus when it opened, a
// list on the row that opened a sheet. The toolkit gives the window below
// back the widget it focused last, but what runs after the dialog (the
// document's change routine refilling the panes) may have moved the focus
// elsewhere or destroyed that widget in the meantime. So the start of every
// modal window notes the focused control, and its end gives the focus back
// to it once the handler that ran the window is over.
//
// A window that was disabled meanwhile (the main window, while a print
// preview or a build is up) loses its focused widget altogether in the
// toolkit, and comes back active with the keyboard nowhere. So a top-level
// window that becomes active with no control focused gives the focus to the
// control in it that had it last.
//
// A control that has gone is replaced by the nearest of its parents still
// there, so the focus stays in the same pane. The focus stays where it is
// when the window it belongs to is hidden or disabled by then (another
// modal window is up, or the work after the dialog runs with the window
// disabled), and when another window of the program has taken the keyboard
// since (a print preview the dialog led to).
//
// A window shown while the main window takes no input (a print preview,
// which disables the program's other windows) holds the program's keys
// as a modal dialog does (WxTakeProgramKeys): a click on the main window
// gives the keyboard back to it, and Escape then closes it. Sheets,
// wizards, dialogs and message boxes are modal windows of the toolkit and
// hold them already.
//
// A control that greys while it has the keyboard (a button whose work is
// done, as a page's Apply once applied) leaves it nowhere as well: the
// toolkit takes the focus from a disabled widget and gives it to none, so
// Space, Tab and letters would go nowhere. The keyboard goes on to the
// control before it in the Tab order, where the user came from to press it
// (as Shift+Tab would reach it: the list whose row a page's Apply and
// Discard act on), else to the one after it; unless something else has
// taken it by then (the button's own handler gave the focus on).
#pragma once

// Installed once for the program's life; later calls do nothing.
void WxKeepFocus();
