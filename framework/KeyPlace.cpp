#include "framework/KeyPlace.h"

namespace {

bool IsLatinLetter(unsigned u_keysym) { return (u_keysym >= 'a' && u_keysym <= 'z') || (u_keysym >= 'A' && u_keysym <= 'Z'); }

char LatinCapital(unsigned u_keysym)
{
    return static_cast<char>(u_keysym >= 'a' ? u_keysym - 'a' + 'A' : u_keysym);
}

// A symbol that stands for a character other than plain ASCII: Latin-1's
// upper half, the legacy script blocks (Cyrillic 0x6xx, Greek 0x7xx,
// Hebrew 0xcxx, Arabic 0x5xx, ...) and Unicode symbols (0x01000000 and
// above). The function and modifier keys (0xfd00 to 0xffff) are none.
bool IsOtherScriptCharacter(unsigned u_keysym)
{
    if (u_keysym < 0x80)
        return false;
    if (u_keysym >= 0xfd00 && u_keysym <= 0xffff)
        return false;
    return true;
}

} // namespace

char LatinLetterAtKeyPlace(unsigned u_typed, const std::vector<KeyPlaceSymbol>& v_symbols)
{
    if (IsLatinLetter(u_typed))
        return LatinCapital(u_typed);
    if (!IsOtherScriptCharacter(u_typed))
        return 0;
    // The groups in their order, the first that has a Latin letter plain.
    const KeyPlaceSymbol* p_first = nullptr;
    for (const KeyPlaceSymbol& symbol : v_symbols)
        if (symbol.iLevel == 0 && IsLatinLetter(symbol.uKeysym) && (p_first == nullptr || symbol.iGroup < p_first->iGroup))
            p_first = &symbol;
    return p_first != nullptr ? LatinCapital(p_first->uKeysym) : 0;
}

bool IsTypedOnThirdLevel(unsigned u_typed, const std::vector<KeyPlaceSymbol>& v_symbols)
{
    bool b_third = false;
    for (const KeyPlaceSymbol& symbol : v_symbols) {
        if (symbol.uKeysym != u_typed)
            continue;
        if (symbol.iLevel < 2)
            return false;
        b_third = true;
    }
    return b_third;
}
