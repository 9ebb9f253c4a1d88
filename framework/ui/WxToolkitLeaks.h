// What the toolkit would keep for good through a long day's use, given
// back as soon as it has done its work. Two such things show in a process
// that shows the same windows again and again:
//
// - A window's showings. The desktop's accessibility layer, built into the
//   toolkit, lists every top-level window that shows and connects a handler
//   to the window's destruction each time, so that a window destroyed while
//   listed leaves the list; hiding the window takes it off the list but
//   leaves the handler. A window kept for the whole run and shown again (the
//   file chooser and the message boxes, made once; the grids' tips) gathered
//   one handler, and a slot in the toolkit's table of handlers, per showing.
//   Once such a window is hidden and off the list, those handlers have
//   nothing left to do and are taken away; its next showing connects its own.
//
// - A completion's checks. A text field that completes what is typed in
//   place (the file chooser's location and name fields) starts a check of
//   what to offer after each burst of typing, and drops its pointer to the
//   check once it has run without letting go of it, so every burst kept a
//   small block. Each such check is followed from its start and let go once
//   it has run or been cancelled, unless the toolkit let go of it itself.
#pragma once

// Installed for the whole process when wx starts (a wx module calls it);
// later calls do nothing.
void WxStopToolkitLeaks();
