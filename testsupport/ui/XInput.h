// Real input through the X server for display tests: the window the keys
// go to made active as the user's pointer makes it, the wheel turned down
// (X button 5) sent over the server's test extension (wxUIActionSimulator
// has no wheel), characters the keyboard map has no key for typed as the
// desktop's tools type them (a spare key is given the character for the
// moment), and the wait that lets the server and the toolkit deliver what
// was sent. The events are real ones: the toolkit gives the window
// under the pointer the focus and the scroll as it would for a hand. The
// device that sends them is XTestDevice.h's.
#pragma once

#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "testsupport/ui/XTestDevice.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <wx/app.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

namespace xinput {

// Lets the X server and the toolkit deliver what the simulator sent.
inline void Settle(int i_ms = 150)
{
    const auto t_end = std::chrono::steady_clock::now() + std::chrono::milliseconds(i_ms);
    while (std::chrono::steady_clock::now() < t_end) {
        wxTheApp->Yield(true);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    Pump();
}

// Makes the window the one the keys go to, waiting at most i_ms for it:
// without a window manager the X server gives the keys to the window under
// the pointer, with one the window raised is activated.
inline void MakeActive(wxTopLevelWindow& window, int i_ms)
{
    Pump();
    wxUIActionSimulator sim;
    sim.MouseMove(window.GetScreenRect().GetTopLeft() + wxPoint(window.GetSize().x / 2, 4));
    window.Raise();
    ASSERT_TRUE(WaitUntil([&] { return window.IsActive(); }, i_ms)) << "the window takes the keyboard";
}

// Turns the wheel down under the pointer, and waits for the scroll: X
// reports each notch down as a press and release of button 5.
inline void WheelDown(int n_notches)
{
    xtest::XTestDevice& device = xtest::Device();
    ASSERT_TRUE(device.IsAvailable()) << "the X test extension answers";
    for (int i = 0; i < n_notches; ++i) {
        device.Click(5);
        Settle(40);
    }
    Settle();
}

// Types the text (UTF-32) in one burst of real key presses to whichever
// window has the keyboard, each character on a spare key of its own for
// the moment (XTestDevice::Type); the caller waits for what the keys do.
inline void TypeAnyText(const std::u32string& s_text)
{
    std::u32string s_distinct;
    for (const char32_t c : s_text)
        if (s_distinct.find(c) == std::u32string::npos)
            s_distinct += c;
    ASSERT_TRUE(xtest::Device().CanType(s_distinct.size())) << "the X test extension answers and keys are spare";
    xtest::Device().Type(s_text);
}

// Return pressed and let go through the X server, without the toolkit's
// simulator (which runs the event loop itself): safe from a timer while a
// message box runs its own loop.
inline void TapReturn() { xtest::Device().Tap(xtest::kReturn); }

} // namespace xinput
