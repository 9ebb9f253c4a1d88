/*
 * Translates a wx key event into the virtual key and modifier bits that the controls' cores take.
 * ZelVirtualKey reads the code by key place, folds each keypad form into its main key, raises
 * letters to capitals and passes digits through. ZelKeyModifiers reads only the event's modifier
 * flags, so the two calls are independent.
 */
#include "zelkit/controls/ui/ZelWxKeys.h"

#include "framework/ui/WxKeyPlace.h"
#include "zelkit/controls/ZelControlPorts.h"

#include <wx/event.h>

UINT ZelVirtualKey(const wxKeyEvent& event)
{
    // Letters by the key's place, so that Ctrl+A and the rest work on a
    // layout whose letters are not Latin.
    const int i_key = WxKeyCodeByPlace(event);
    switch (i_key) {
    case WXK_TAB: return VK_TAB;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case WXK_ESCAPE: return VK_ESCAPE;
    case WXK_SPACE:
    case WXK_NUMPAD_SPACE: return VK_SPACE;
    case WXK_PAGEUP:
    case WXK_NUMPAD_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_PAGEDOWN: return VK_NEXT;
    case WXK_END:
    case WXK_NUMPAD_END: return VK_END;
    case WXK_HOME:
    case WXK_NUMPAD_HOME: return VK_HOME;
    case WXK_LEFT:
    case WXK_NUMPAD_LEFT: return VK_LEFT;
    case WXK_UP:
    case WXK_NUMPAD_UP: return VK_UP;
    case WXK_RIGHT:
    case WXK_NUMPAD_RIGHT: return VK_RIGHT;
    case WXK_DOWN:
    case WXK_NUMPAD_DOWN: return VK_DOWN;
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE: return VK_DELETE;
    case WXK_MENU: return VK_APPS;
    default: break;
    }
    // Lower-case codes become capitals: 'c' (99) - 'a' (97) + 'A' (65) gives 67, 'C'.
    if (i_key >= 'a' && i_key <= 'z')
        return static_cast<UINT>(i_key - 'a' + 'A');
    if ((i_key >= 'A' && i_key <= 'Z') || (i_key >= '0' && i_key <= '9'))
        return static_cast<UINT>(i_key);
    // Punctuation, function keys and any other code have no virtual key here.
    return 0;
}

UINT ZelKeyModifiers(const wxKeyEvent& event)
{
    // Bits accumulate, so Ctrl+Shift yields KM_CONTROL | KM_SHIFT.
    UINT u = 0;
    if (event.ControlDown())
        u |= KM_CONTROL;
    if (event.ShiftDown())
        u |= KM_SHIFT;
    if (event.AltDown())
        u |= KM_ALT;
    return u;
}
