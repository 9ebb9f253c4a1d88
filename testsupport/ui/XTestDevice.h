// The keyboard and the pointer of the X server's test extension: what a
// hand gives the display, sent by the tests and benchmarks that need real
// input. Each device holds a connection of its own, so a thread that holds
// keys while the program's loop runs makes one for itself; the rest share
// Device(). Nothing here runs the toolkit's event loop, so a step may be
// sent from inside a loop the toolkit runs (a drag, a menu, a modal
// chooser or message box), and every call waits until the server has
// taken what it sent.
//
// Points are the screen's pixels; MoveTo takes the toolkit's points and
// makes them pixels by the desktop's scale (from the thread that runs the
// toolkit). Characters the keyboard map has no key for are typed as the
// desktop's typing tools type them: a spare key is given the character
// for the moment.
//
// The extension's functions are looked up at run time, as in
// WindowStacking.h, so that the programs need none of its headers.
#pragma once

#include <cstddef>
#include <dlfcn.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

namespace xtest {

// Key symbols of the keys the tests press.
enum : unsigned long {
    kShift = 0xffe1,
    kControl = 0xffe3,
    kAlt = 0xffe9,
    kReturn = 0xff0d,
    kEscape = 0xff1b,
    kDelete = 0xffff,
};

class XTestDevice {
public:
    XTestDevice()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        void* p_xtst = dlopen("libXtst.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr || p_xtst == nullptr)
            return;
        auto pfn_open = Look<void* (*)(const char*)>(p_x11, "XOpenDisplay");
        pfnSync = Look<int (*)(void*, int)>(p_x11, "XSync");
        pfnKeycode = Look<unsigned char (*)(void*, unsigned long)>(p_x11, "XKeysymToKeycode");
        pfnRepeatOn = Look<int (*)(void*)>(p_x11, "XAutoRepeatOn");
        pfnRepeatRate = Look<int (*)(void*, unsigned, unsigned, unsigned)>(p_x11, "XkbSetAutoRepeatRate");
        pfnChange = Look<int (*)(void*, int, int, unsigned long*, int)>(p_x11, "XChangeKeyboardMapping");
        pfnCodes = Look<int (*)(void*, int*, int*)>(p_x11, "XDisplayKeycodes");
        pfnMap = Look<unsigned long* (*)(void*, unsigned char, int, int*)>(p_x11, "XGetKeyboardMapping");
        pfnFree = Look<int (*)(void*)>(p_x11, "XFree");
        pfnLevel = Look<unsigned long (*)(void*, unsigned char, int, int)>(p_x11, "XkbKeycodeToKeysym");
        pfnKey = Look<int (*)(void*, unsigned, int, unsigned long)>(p_xtst, "XTestFakeKeyEvent");
        pfnButton = Look<int (*)(void*, unsigned, int, unsigned long)>(p_xtst, "XTestFakeButtonEvent");
        pfnMotion = Look<int (*)(void*, int, int, int, unsigned long)>(p_xtst, "XTestFakeMotionEvent");
        pfnFocus = Look<int (*)(void*, unsigned long*, int*)>(p_x11, "XGetInputFocus");
        if (pfn_open && pfnSync && pfnKeycode && pfnRepeatOn && pfnRepeatRate && pfnChange && pfnCodes && pfnMap
            && pfnFree && pfnLevel && pfnKey && pfnButton && pfnMotion && pfnFocus)
            pDisplay = pfn_open(nullptr);
    }
    XTestDevice(const XTestDevice&) = delete;
    XTestDevice& operator=(const XTestDevice&) = delete;

    bool IsAvailable() const { return pDisplay != nullptr; }

    // The window the X server gives the keys to now, whatever the program
    // has handled.
    unsigned long Focus()
    {
        unsigned long u_window = 0;
        int i_revert = 0;
        pfnFocus(pDisplay, &u_window, &i_revert);
        return u_window;
    }

    // ---- the pointer

    // To the toolkit's point, made the screen's pixels by the desktop's
    // scale.
    void MoveTo(const wxPoint& pt_screen)
    {
        wxWindow* p_top = wxTheApp != nullptr ? wxTheApp->GetTopWindow() : nullptr;
        const double d_scale = p_top != nullptr ? p_top->GetContentScaleFactor() : 1.0;
        MoveToPixel(static_cast<int>(pt_screen.x * d_scale), static_cast<int>(pt_screen.y * d_scale));
    }
    void MoveToPixel(int x, int y)
    {
        if (pDisplay == nullptr)
            return;
        pfnMotion(pDisplay, -1, x, y, 0);
        pfnSync(pDisplay, 0);
    }
    // Button 1 left, 3 right, 4 and 5 the wheel's notch up and down.
    void Button(unsigned u_button, bool b_down)
    {
        if (pDisplay == nullptr)
            return;
        pfnButton(pDisplay, u_button, b_down ? 1 : 0, 0);
        pfnSync(pDisplay, 0);
    }
    // The button pressed and let go n_clicks times where the pointer is,
    // with the modifier key (kControl, kShift) held when one is given.
    void Click(unsigned u_button, unsigned long u_modifier = 0, int n_clicks = 1)
    {
        if (u_modifier != 0)
            Key(u_modifier, true);
        for (int i = 0; i < n_clicks; ++i) {
            Button(u_button, true);
            Button(u_button, false);
        }
        if (u_modifier != 0)
            Key(u_modifier, false);
    }

    // The pointer moved to the toolkit's point, then the left button
    // pressed and let go n_clicks times.
    void Click(const wxPoint& pt_screen, int n_clicks = 1)
    {
        MoveTo(pt_screen);
        Click(1, 0, n_clicks);
    }

    // ---- the keys

    void Key(unsigned long u_keysym, bool b_down)
    {
        if (pDisplay == nullptr)
            return;
        const unsigned char u_code = pfnKeycode(pDisplay, u_keysym);
        if (u_code == 0)
            return;
        pfnKey(pDisplay, u_code, b_down ? 1 : 0, 0);
        pfnSync(pDisplay, 0);
    }
    // A key by its place, the server's code for it, whatever layout is on:
    // the key a hand presses (the symbols the device reads once may be
    // another layout's).
    void KeyAt(unsigned u_code, bool b_down)
    {
        if (pDisplay == nullptr)
            return;
        pfnKey(pDisplay, u_code, b_down ? 1 : 0, 0);
        pfnSync(pDisplay, 0);
    }
    void Down(unsigned long u_keysym) { Key(u_keysym, true); }
    void Up(unsigned long u_keysym) { Key(u_keysym, false); }
    // A key pressed and let go, with Ctrl, Shift or Alt held when asked.
    void Tap(unsigned long u_keysym, unsigned long u_modifier = 0)
    {
        if (u_modifier != 0)
            Key(u_modifier, true);
        Key(u_keysym, true);
        Key(u_keysym, false);
        if (u_modifier != 0)
            Key(u_modifier, false);
    }
    // The keyboard repeats a held key after u_delay ms, then every
    // u_interval ms, as a user sets it (XkbUseCoreKbd is 0x100).
    void SetRepeat(unsigned u_delay, unsigned u_interval)
    {
        if (pDisplay == nullptr)
            return;
        pfnRepeatOn(pDisplay);
        pfnRepeatRate(pDisplay, 0x100, u_delay, u_interval);
        pfnSync(pDisplay, 0);
    }

    // Types text of the keyboard's own characters (printable ASCII) on its
    // own keys, Shift held for a character on a key's second level, as a
    // hand types it; false, with nothing typed, when a character has no
    // key.
    bool TypeOnKeys(const std::string& s_text)
    {
        if (pDisplay == nullptr)
            return false;
        std::vector<std::pair<unsigned, bool>> v_keys;
        for (const char c : s_text) {
            const auto u_sym = static_cast<unsigned long>(static_cast<unsigned char>(c));
            const unsigned char u_code = u_sym >= 0x20 && u_sym < 0x7f ? pfnKeycode(pDisplay, u_sym) : 0;
            if (u_code == 0)
                return false;
            if (pfnLevel(pDisplay, u_code, 0, 0) == u_sym)
                v_keys.emplace_back(u_code, false);
            else if (pfnLevel(pDisplay, u_code, 0, 1) == u_sym)
                v_keys.emplace_back(u_code, true);
            else
                return false;
        }
        const unsigned char u_shift = pfnKeycode(pDisplay, kShift);
        for (const auto& [u_code, b_shift] : v_keys) {
            if (b_shift)
                pfnKey(pDisplay, u_shift, 1, 0);
            pfnKey(pDisplay, u_code, 1, 0);
            pfnKey(pDisplay, u_code, 0, 0);
            if (b_shift)
                pfnKey(pDisplay, u_shift, 0, 0);
        }
        pfnSync(pDisplay, 0);
        return true;
    }

    // Whether as many different characters can be typed in one burst.
    bool CanType(std::size_t n_distinct)
    {
        FindSpareKeys();
        return pDisplay != nullptr && n_distinct <= vSpare.size();
    }
    // Types the text (UTF-32) in one burst, as fast as a user's tool sends
    // it, to whichever window has the keyboard: each character is given a
    // key that has no symbol, then the keys are pressed. The keys keep
    // their characters after the burst, until the next burst gives them
    // others: the toolkit reads the map only as it handles the first key
    // after a change to it (the change's notice comes to it before the
    // keys), which on a busy machine can be well after the keys were sent.
    // A caller waits for what a burst did before it types the next.
    void Type(const std::u32string& s_text)
    {
        std::u32string s_distinct;
        for (const char32_t c : s_text)
            if (s_distinct.find(c) == std::u32string::npos)
                s_distinct += c;
        if (!CanType(s_distinct.size()))
            return;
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

private:
    template <class Fn>
    static Fn Look(void* p_library, const char* p_name)
    {
        return reinterpret_cast<Fn>(dlsym(p_library, p_name));
    }

    // The keys without a symbol, highest first, read once.
    void FindSpareKeys()
    {
        if (pDisplay == nullptr || bSpareRead)
            return;
        bSpareRead = true;
        int i_min = 0;
        int i_max = 0;
        pfnCodes(pDisplay, &i_min, &i_max);
        int n_per = 0;
        unsigned long* p_map = pfnMap(pDisplay, static_cast<unsigned char>(i_min), i_max - i_min + 1, &n_per);
        if (p_map == nullptr)
            return;
        for (int i_code = i_max; i_code >= i_min; --i_code) {
            bool b_empty = true;
            for (int k = 0; k < n_per; ++k)
                b_empty = b_empty && p_map[(i_code - i_min) * n_per + k] == 0;
            if (b_empty)
                vSpare.push_back(i_code);
        }
        pfnFree(p_map);
    }

    void* pDisplay = nullptr;
    bool bSpareRead = false;
    std::vector<int> vSpare;
    int (*pfnSync)(void*, int) = nullptr;
    unsigned char (*pfnKeycode)(void*, unsigned long) = nullptr;
    int (*pfnRepeatOn)(void*) = nullptr;
    int (*pfnRepeatRate)(void*, unsigned, unsigned, unsigned) = nullptr;
    int (*pfnChange)(void*, int, int, unsigned long*, int) = nullptr;
    int (*pfnCodes)(void*, int*, int*) = nullptr;
    unsigned long* (*pfnMap)(void*, unsigned char, int, int*) = nullptr;
    int (*pfnFree)(void*) = nullptr;
    unsigned long (*pfnLevel)(void*, unsigned char, int, int) = nullptr;
    int (*pfnKey)(void*, unsigned, int, unsigned long) = nullptr;
    int (*pfnButton)(void*, unsigned, int, unsigned long) = nullptr;
    int (*pfnMotion)(void*, int, int, int, unsigned long) = nullptr;
    int (*pfnFocus)(void*, unsigned long*, int*) = nullptr;
};

// The device the toolkit's thread shares.
inline XTestDevice& Device()
{
    static XTestDevice s_device;
    return s_device;
}

} // namespace xtest
