// The user's keyboard layouts for a scope, set on the test's display as the
// desktop's keyboard settings set them (setxkbmap, which comes with the
// virtual display's server): "ru,us" is a Russian user's pair, the first
// layout the one typed on, or "us,ru" with the second one chosen, as the
// desktop's layout switch chooses it. The scope waits until the toolkit
// reads the new map, and puts "us" back at its end the same way.
//
// Keys are pressed by their place, the server's code for them (evdev's,
// the virtual display's), as a hand presses them whatever the layout:
// Ctrl and the key of A under "ru,us" is a Russian user's Ctrl+A, the
// Cyrillic ef reaching the program; AltGr and the key of 8 under "de" is
// a German user's [.
//
// The toolkit's functions are looked up at run time, as in
// WindowStacking.h, so that the tests need none of its headers.
#pragma once

#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/XTestDevice.h"

#include <cstdlib>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <initializer_list>
#include <string>

namespace kblayout {

// Places of keys (evdev's codes).
enum : unsigned {
    kCtrlKey = 37,   // the left Ctrl
    kAltGrKey = 108, // the right Alt, AltGr on German and French layouts
    kKeyOf5 = 14,
    kKeyOf8 = 17,
    kKeyOf9 = 18,
    kKeyOfMinus = 20, // ) and the degree sign on French layouts
};

// The place of a letter's key on the US layout ('A'..'Z').
inline unsigned KeyOfLetter(char c_letter)
{
    static const unsigned a_codes[26] = {38, 56, 54, 40, 26, 41, 42, 43, 31, 44, 45, 46, 58,
                                         57, 32, 33, 24, 27, 39, 28, 30, 55, 25, 53, 29, 52};
    return c_letter >= 'A' && c_letter <= 'Z' ? a_codes[c_letter - 'A'] : 0;
}

// The key at u_code pressed and let go, with the keys at the given places
// held (kCtrlKey, kAltGrKey).
inline void TapAt(unsigned u_code, std::initializer_list<unsigned> l_held = {})
{
    xtest::XTestDevice& device = xtest::Device();
    for (const unsigned u : l_held)
        device.KeyAt(u, true);
    device.KeyAt(u_code, true);
    device.KeyAt(u_code, false);
    for (const unsigned u : l_held)
        device.KeyAt(u, false);
}

// The symbol of a key's place at a group's plain level, as the toolkit
// reads the map now; 0 when it has none.
inline unsigned SymbolAt(unsigned u_code, int i_group)
{
    struct KeymapKey {
        unsigned uKeycode;
        int iGroup;
        int iLevel;
    };
    const auto p_display = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
    const auto p_keymap = reinterpret_cast<void* (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_keymap_get_for_display"));
    const auto p_entries = reinterpret_cast<int (*)(void*, unsigned, KeymapKey**, unsigned**, int*)>(
        dlsym(RTLD_DEFAULT, "gdk_keymap_get_entries_for_keycode"));
    const auto p_free = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "g_free"));
    if (!p_display || !p_keymap || !p_entries || !p_free || p_display() == nullptr)
        return 0;
    KeymapKey* p_keys = nullptr;
    unsigned* p_symbols = nullptr;
    int n = 0;
    if (!p_entries(p_keymap(p_display()), u_code, &p_keys, &p_symbols, &n))
        return 0;
    unsigned u_symbol = 0;
    for (int i = 0; i < n; ++i)
        if (p_keys[i].iGroup == i_group && p_keys[i].iLevel == 0)
            u_symbol = p_symbols[i];
    p_free(p_keys);
    p_free(p_symbols);
    return u_symbol;
}

// The layout the keys type in, the group the X server's keyboard locks:
// what the desktop's layout switch sets.
inline bool LockGroup(int i_group)
{
    const auto p_open = reinterpret_cast<void* (*)(const char*)>(dlsym(RTLD_DEFAULT, "XOpenDisplay"));
    const auto p_lock = reinterpret_cast<int (*)(void*, unsigned, unsigned)>(dlsym(RTLD_DEFAULT, "XkbLockGroup"));
    const auto p_sync = reinterpret_cast<int (*)(void*, int)>(dlsym(RTLD_DEFAULT, "XSync"));
    const auto p_close = reinterpret_cast<int (*)(void*)>(dlsym(RTLD_DEFAULT, "XCloseDisplay"));
    if (!p_open || !p_lock || !p_sync || !p_close)
        return false;
    void* p_display = p_open(nullptr);
    if (p_display == nullptr)
        return false;
    const bool b_locked = p_lock(p_display, 0x100 /* XkbUseCoreKbd */, static_cast<unsigned>(i_group)) != 0;
    p_sync(p_display, 0);
    p_close(p_display);
    return b_locked;
}

class KeyboardLayoutScope {
public:
    // The layouts ("ru,us", "us,ru", "de", "fr") and the one chosen (0 the
    // first); the key at u_code gives u_symbol plain in the chosen one
    // (the key of A the Cyrillic ef, 0x6c6): the toolkit has read the new
    // map once it says so.
    KeyboardLayoutScope(const std::string& s_layouts, unsigned u_code, unsigned u_symbol, int i_group = 0)
        : uCode(u_code)
    {
        uUsSymbol = SymbolAt(u_code, 0);
        bSet = uUsSymbol != 0 && Set(s_layouts, u_symbol, i_group);
        EXPECT_NE(uUsSymbol, 0u) << "the toolkit reads the keyboard's map";
    }
    ~KeyboardLayoutScope()
    {
        if (uUsSymbol != 0)
            Set("us", uUsSymbol, 0);
    }
    KeyboardLayoutScope(const KeyboardLayoutScope&) = delete;
    KeyboardLayoutScope& operator=(const KeyboardLayoutScope&) = delete;

    bool IsSet() const { return bSet; }

private:
    bool Set(const std::string& s_layouts, unsigned u_symbol, int i_group)
    {
        const std::string s_command = "setxkbmap -layout '" + s_layouts + "' -option ''";
        if (std::system(s_command.c_str()) != 0) {
            ADD_FAILURE() << s_command << " failed";
            return false;
        }
        if (!LockGroup(i_group)) {
            ADD_FAILURE() << "the keyboard takes layout " << i_group << " of " << s_layouts;
            return false;
        }
        const bool b_read = WaitUntil([&] { return SymbolAt(uCode, i_group) == u_symbol; }, 20000);
        EXPECT_TRUE(b_read) << "the toolkit reads the layouts " << s_layouts;
        return b_read;
    }

    unsigned uCode;
    unsigned uUsSymbol = 0;
    bool bSet = false;
};

} // namespace kblayout
