// The bell as the X server hears it, for display tests of what the program
// refuses with the toolkit's bell. A connection of the test's own asks the
// server's keyboard extension to report every bell rung on the display,
// whoever rings it, so a test sees the bell the user would hear, not a
// stand-in for it.
//
// The X functions are looked up at run time, as in XInput.h, so that the
// tests need none of the X headers (whose macros clash with ordinary
// names); the few structures read are laid out here as Xlib lays them.
#pragma once

#include <dlfcn.h>

namespace xinput {

class BellWatch {
public:
    BellWatch()
    {
        void* p_x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_GLOBAL);
        if (p_x11 == nullptr)
            return;
        auto pfn_open = reinterpret_cast<void* (*)(const char*)>(dlsym(p_x11, "XOpenDisplay"));
        auto pfn_query =
            reinterpret_cast<int (*)(void*, int*, int*, int*, int*, int*)>(dlsym(p_x11, "XkbQueryExtension"));
        auto pfn_select =
            reinterpret_cast<int (*)(void*, unsigned, unsigned long, unsigned long)>(dlsym(p_x11, "XkbSelectEvents"));
        pfnSync = reinterpret_cast<int (*)(void*, int)>(dlsym(p_x11, "XSync"));
        // The program's own connection, through the toolkit it runs on.
        pfnAppDisplay = reinterpret_cast<void* (*)()>(dlsym(RTLD_DEFAULT, "gdk_display_get_default"));
        pfnAppSync = reinterpret_cast<void (*)(void*)>(dlsym(RTLD_DEFAULT, "gdk_display_sync"));
        pfnPending = reinterpret_cast<int (*)(void*)>(dlsym(p_x11, "XPending"));
        pfnNext = reinterpret_cast<int (*)(void*, void*)>(dlsym(p_x11, "XNextEvent"));
        pfnClose = reinterpret_cast<int (*)(void*)>(dlsym(p_x11, "XCloseDisplay"));
        if (pfn_open == nullptr || pfn_query == nullptr || pfn_select == nullptr || pfnSync == nullptr
            || pfnPending == nullptr || pfnNext == nullptr || pfnClose == nullptr)
            return;
        void* p_display = pfn_open(nullptr);
        if (p_display == nullptr)
            return;
        int i_opcode = 0, i_error = 0, i_major = 1, i_minor = 0;
        if (pfn_query(p_display, &i_opcode, &iEventBase, &i_error, &i_major, &i_minor) == 0
            || pfn_select(p_display, kUseCoreKbd, kBellNotifyMask, kBellNotifyMask) == 0) {
            pfnClose(p_display);
            return;
        }
        // The server has the request before any bell the test makes.
        pfnSync(p_display, 0);
        pDisplay = p_display;
    }
    ~BellWatch()
    {
        if (pDisplay != nullptr)
            pfnClose(pDisplay);
    }
    BellWatch(const BellWatch&) = delete;
    BellWatch& operator=(const BellWatch&) = delete;

    bool IsAvailable() const { return pDisplay != nullptr; }

    // The bells rung on the display since the watch began: every bell the
    // program has asked for so far is counted (both connections are synced
    // with the server first), and others, rung by what it has still to
    // send, as the server tells of them (wait on a change of the count).
    int Count()
    {
        if (pDisplay == nullptr)
            return nBells;
        if (pfnAppDisplay != nullptr && pfnAppSync != nullptr && pfnAppDisplay() != nullptr)
            pfnAppSync(pfnAppDisplay());
        pfnSync(pDisplay, 0);
        while (pDisplay != nullptr && pfnPending(pDisplay) > 0) {
            Event event;
            pfnNext(pDisplay, &event);
            if (event.xkb.iType == iEventBase && event.xkb.iXkbType == kBellNotify)
                ++nBells;
        }
        return nBells;
    }

private:
    // XkbAnyEvent within Xlib's event union of 24 longs.
    struct XkbAny {
        int iType;
        unsigned long ulSerial;
        int iSendEvent;
        void* pDisplay;
        unsigned long ulTime;
        int iXkbType;
        unsigned uDevice;
    };
    union Event {
        XkbAny xkb;
        long aPad[24];
    };
    static constexpr unsigned kUseCoreKbd = 0x0100;
    static constexpr unsigned long kBellNotifyMask = 1UL << 8;
    static constexpr int kBellNotify = 8;

    void* pDisplay = nullptr;
    int iEventBase = 0;
    int nBells = 0;
    int (*pfnSync)(void*, int) = nullptr;
    void* (*pfnAppDisplay)() = nullptr;
    void (*pfnAppSync)(void*) = nullptr;
    int (*pfnPending)(void*) = nullptr;
    int (*pfnNext)(void*, void*) = nullptr;
    int (*pfnClose)(void*) = nullptr;
};

} // namespace xinput
