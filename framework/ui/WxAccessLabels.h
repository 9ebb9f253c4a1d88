// A label's access key moves the focus to the control the label names.
//
// The toolkit gives a label's access key ("&Styles allowed:", a group
// box's "&Limits") to the label's mnemonic widget, which wx never sets: GTK
// then looks among the label's ancestors for something to activate, and in
// a page of a notebook finds only the page itself ("widget 'wxPizza' isn't
// suitable for mnemonic activation"). The key did nothing, and what the
// user typed next went into the field that still had the focus.
//
// From WxFollowAccessLabels() on (a wx module calls it when wx starts, so
// every window of the process has it), the access key of a wxStaticText
// moves the focus to the first control after the label among its
// siblings, in the order they were made (the window's tab order), that is
// shown, enabled and takes the focus from the keyboard; that of a
// wxStaticBox to the first such control in the box (or, when the box holds
// none, after it). A radio button stands for its group: the checked one of
// the buttons next to it takes the focus. Labels of other windows (those
// inside buttons, check boxes and menus) stay the toolkit's. A letter typed
// with Alt held never reaches a window as a character (where a number
// field's validator would refuse it with a bell and keep it from the
// labels): it is left to the toolkit's access keys.
#pragma once

class wxWindow;

void WxFollowAccessLabels();

// The control the access key of a label (a wxStaticText or a wxStaticBox)
// moves the focus to; null when none can take it.
wxWindow* WxAccessTarget(wxWindow& label);
