// The spaces of the shell's dialogs that lay themselves out in code, in
// dialog units (the window's font's quarter width and eighth height): the
// margin round a dialog's contents and the gap between two controls, one
// pair for every such dialog so that they look alike.
#pragma once

constexpr int iDialogMarginDlu = 7;
constexpr int iDialogGapDlu = 4;
