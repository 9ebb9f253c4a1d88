#include "framework/ui/WxKeyPlace.h"

#include "framework/KeyPlace.h"

#include <wx/defs.h>
#include <wx/event.h>

#include <vector>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// Every symbol of the key that made the event, from the layout's map as
// the display has it now; none off GTK or for an event no key made.
std::vector<KeyPlaceSymbol> SymbolsOfKey(const wxKeyEvent& event)
{
    std::vector<KeyPlaceSymbol> v_symbols;
#ifdef __WXGTK__
    // On GTK the raw flags are the key's hardware code.
    const unsigned u_hardware = event.GetRawKeyFlags();
    GdkDisplay* p_display = gdk_display_get_default();
    if (u_hardware == 0 || p_display == nullptr)
        return v_symbols;
    GdkKeymap* p_keymap = gdk_keymap_get_for_display(p_display);
    GdkKeymapKey* p_keys = nullptr;
    guint* p_keyvals = nullptr;
    gint n_entries = 0;
    if (p_keymap == nullptr || !gdk_keymap_get_entries_for_keycode(p_keymap, u_hardware, &p_keys, &p_keyvals, &n_entries))
        return v_symbols;
    for (gint i = 0; i < n_entries; ++i)
        if (p_keyvals[i] != 0)
            v_symbols.push_back({p_keyvals[i], p_keys[i].group, p_keys[i].level});
    g_free(p_keys);
    g_free(p_keyvals);
#else
    (void)event;
#endif
    return v_symbols;
}

} // namespace

int WxKeyCodeByPlace(const wxKeyEvent& event)
{
    const int i_code = event.GetKeyCode();
    // wx names every key of a Latin layout (letters as capitals); a letter
    // of another script it leaves without a code.
    if (i_code != WXK_NONE && (i_code < 0x80 || i_code >= WXK_START))
        return i_code;
    // On GTK the raw key code is the key's symbol.
    const char c_latin = LatinLetterAtKeyPlace(event.GetRawKeyCode(), SymbolsOfKey(event));
    return c_latin != 0 ? c_latin : i_code;
}

int WxTypedChar(const wxKeyEvent& event)
{
    const int i_char = static_cast<int>(event.GetUnicodeKey());
    if (i_char == WXK_NONE || i_char < WXK_SPACE || i_char == WXK_DELETE)
        return 0;
    if (!event.ControlDown() && !event.AltDown() && !event.MetaDown())
        return i_char;
    return IsTypedOnThirdLevel(event.GetRawKeyCode(), SymbolsOfKey(event)) ? i_char : 0;
}
