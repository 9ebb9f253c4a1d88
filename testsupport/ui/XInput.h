// Real input through the X server for display tests: the window the keys
// go to made active as the user's pointer makes it, the wheel turned down
// (X button 5) sent over the server's test extension (wxUIActionSimulator
// has no wheel), characters the keyboard map has no key for typed as the
// desktop's tools type them (a spare key is given the character for the
// moment), and the wait that lets the server and the toolkit deliver what
// was sent. The events are real ones: the toolkit gives the window
// under the pointer the focus and the scroll as it would for a hand.
//
// The extension's functions are looked up at run time, as in
// WindowStacking.h, so that the tests need none of its headers.
#pragma once

#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"

#include <chrono>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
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

// The mouse wheel through the X server's test extension: X reports each
// notch down as a press and release of button 5.
class XWheel {
public:
    XWheel()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* p_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr || p_xtst == nullptr)
            return;
        auto pfn_open = reinterpret_cast<void* (*)(const char*)>(dlsym(p_x11, "XOpenDisplay"));
        pfnFlush = reinterpret_cast<int (*)(void*)>(dlsym(p_x11, "XFlush"));
        pfnButton = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(p_xtst, "XTestFakeButtonEvent"));
        if (pfn_open != nullptr && pfnFlush != nullptr && pfnButton != nullptr)
            pDisplay = pfn_open(nullptr);
    }
    bool IsAvailable() const { return pDisplay != nullptr; }
    void Down(int n_notches)
    {
        for (int i = 0; i < n_notches && pDisplay != nullptr; ++i) {
            pfnButton(pDisplay, 5, 1, 0);
            pfnButton(pDisplay, 5, 0, 0);
            pfnFlush(pDisplay);
            Settle(40);
        }
        Settle();
    }

private:
    void* pDisplay = nullptr;
    int (*pfnFlush)(void*) = nullptr;
    int (*pfnButton)(void*, unsigned, int, unsigned long) = nullptr;
};

// Turns the wheel down under the pointer, and waits for the scroll.
inline void WheelDown(int n_notches)
{
    static XWheel wheel;
    ASSERT_TRUE(wheel.IsAvailable()) << "the X test extension answers";
    wheel.Down(n_notches);
}

// Types text the keyboard map may have no key for (another alphabet)
// through the server's test extension, as the desktop's typing tools do:
// each character is given a key that has no symbol, then the keys are
// pressed in one burst, as fast as a user's tool sends them.
//
// The keys keep their characters after the burst, until the next burst
// gives them others: the toolkit reads the map only as it handles the
// first key after a change to it (the change's notice comes to it before
// the keys), which on a busy machine can be well after the keys were
// sent. A test waits for what a burst did before it types the next.
class XTyping {
public:
    XTyping()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* p_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr || p_xtst == nullptr)
            return;
        auto pfn_open = reinterpret_cast<void* (*)(const char*)>(dlsym(p_x11, "XOpenDisplay"));
        pfnSync = reinterpret_cast<int (*)(void*, int)>(dlsym(p_x11, "XSync"));
        pfnChange = reinterpret_cast<int (*)(void*, int, int, unsigned long*, int)>(
            dlsym(p_x11, "XChangeKeyboardMapping"));
        pfnKeycode = reinterpret_cast<unsigned char (*)(void*, unsigned long)>(dlsym(p_x11, "XKeysymToKeycode"));
        pfnKey = reinterpret_cast<int (*)(void*, unsigned, int, unsigned long)>(dlsym(p_xtst, "XTestFakeKeyEvent"));
        auto pfn_codes = reinterpret_cast<int (*)(void*, int*, int*)>(dlsym(p_x11, "XDisplayKeycodes"));
        auto pfn_map = reinterpret_cast<unsigned long* (*)(void*, unsigned char, int, int*)>(
            dlsym(p_x11, "XGetKeyboardMapping"));
        auto pfn_free = reinterpret_cast<int (*)(void*)>(dlsym(p_x11, "XFree"));
        if (!pfn_open || !pfnSync || !pfnChange || !pfnKeycode || !pfnKey || !pfn_codes || !pfn_map || !pfn_free)
            return;
        pDisplay = pfn_open(nullptr);
        if (pDisplay == nullptr)
            return;
        int i_min = 0;
        int i_max = 0;
        pfn_codes(pDisplay, &i_min, &i_max);
        int n_per = 0;
        unsigned long* p_map = pfn_map(pDisplay, static_cast<unsigned char>(i_min), i_max - i_min + 1, &n_per);
        if (p_map == nullptr)
            return;
        // The keys without a symbol, highest first.
        for (int i_code = i_max; i_code >= i_min; --i_code) {
            bool b_empty = true;
            for (int k = 0; k < n_per; ++k)
                b_empty = b_empty && p_map[(i_code - i_min) * n_per + k] == 0;
            if (b_empty)
                vSpare.push_back(i_code);
        }
        pfn_free(p_map);
    }
    bool IsAvailable() const { return pDisplay != nullptr && !vSpare.empty(); }
    // Whether as many different characters can be typed in one burst.
    bool CanType(std::size_t n_distinct) const { return pDisplay != nullptr && n_distinct <= vSpare.size(); }

    void Type(const std::u32string& s_text)
    {
        std::u32string s_distinct;
        for (const char32_t c : s_text)
            if (s_distinct.find(c) == std::u32string::npos)
                s_distinct += c;
        for (std::size_t i = 0; i < s_distinct.size(); ++i) {
            // A character's key symbol: Latin-1 as it is, the rest by its
            // code point.
            const char32_t c = s_distinct[i];
            unsigned long a_syms[2] = {c < 0x100 ? c : 0x01000000ul | c, c < 0x100 ? c : 0x01000000ul | c};
            pfnChange(pDisplay, vSpare[i], 2, a_syms, 1);
        }
        for (const char32_t c : s_text) {
            const auto u_code = static_cast<unsigned>(vSpare[s_distinct.find(c)]);
            pfnKey(pDisplay, u_code, 1, 0);
            pfnKey(pDisplay, u_code, 0, 0);
        }
        pfnSync(pDisplay, 0);
    }
    // A key of the map (Return, Escape) pressed and let go by its symbol.
    void Tap(unsigned long u_keysym)
    {
        if (pDisplay == nullptr)
            return;
        const unsigned char u_code = pfnKeycode(pDisplay, u_keysym);
        if (u_code == 0)
            return;
        pfnKey(pDisplay, u_code, 1, 0);
        pfnKey(pDisplay, u_code, 0, 0);
        pfnSync(pDisplay, 0);
    }

private:
    void* pDisplay = nullptr;
    std::vector<int> vSpare;
    int (*pfnSync)(void*, int) = nullptr;
    int (*pfnChange)(void*, int, int, unsigned long*, int) = nullptr;
    unsigned char (*pfnKeycode)(void*, unsigned long) = nullptr;
    int (*pfnKey)(void*, unsigned, int, unsigned long) = nullptr;
};

inline XTyping& Typing()
{
    static XTyping typing;
    return typing;
}

// Types the text (UTF-32) in one burst of real key presses to whichever
// window has the keyboard; the caller waits for what the keys do.
inline void TypeAnyText(const std::u32string& s_text)
{
    ASSERT_TRUE(Typing().CanType(s_text.size())) << "the X test extension answers and keys are spare";
    Typing().Type(s_text);
}

// Return pressed and let go through the X server, without the toolkit's
// simulator (which runs the event loop itself): safe from a timer while a
// message box runs its own loop.
inline void TapReturn() { Typing().Tap(0xFF0D); }

} // namespace xinput
