// Keys held down from before a window showed do nothing in it.
//
// A key the user holds repeats on its own: the display server sends a new
// press every few tens of milliseconds until the key is let go. Held over
// the moment another window shows, its repeats would work that window's
// buttons before the user has seen it: the Enter that started a build
// pressed the progress window's Stop, and then the message at the end of
// the build, unread. So a key's repeats and its release reach only the
// top-level window its own press reached; once another window has the
// keyboard, the key does nothing anywhere until it has been let go, and a
// press after that is an ordinary press again. A window that gives a key
// another meaning under the user's hand (a run begun or ended, the focus
// moved by the window itself to another button) says so with
// WxIgnoreHeldKeys.
//
// Modifier keys are never held back: a window opened with Ctrl or Shift
// still down reads them as the user means them. A press that comes long
// after the key's last one (longer than the display's delay before a key
// repeats) is a new press whose release went to another program.
#pragma once

// Installed for the whole process when wx starts (a wx module calls it);
// later calls do nothing.
void WxGuardHeldKeys();

// The keys down now do nothing, wherever they go, until each is let go.
void WxIgnoreHeldKeys();
