// What a key of the keyboard means to the program's own key handlers,
// whatever layout the user types on; the toolkit's side reads the layout's
// map (ui/WxKeyPlace.h), this part decides from it and runs without one.
//
// Commands by letter (Ctrl+A, Ctrl+C, Ctrl+N, ...) go by the key's place,
// as the toolkit's own shortcuts do: on a layout whose letters are not
// Latin (Russian, Greek, Ukrainian, Hebrew, Arabic) the key gives a letter
// of its own script, and the command is the Latin letter the key has in the
// first of the user's layouts that gives it one. Characters are judged as
// typed: a key that reached a third or fourth level (AltGr on German and
// French layouts, where [ and ] live) typed that character, though the
// toolkit reports such a key as held with Ctrl and Alt.
#pragma once

#include <vector>

// One symbol of a key in the layout's map: the key symbol (X11 keysym) at
// a group (the user's layouts, in their order) and a level (0 plain, 1
// with Shift, 2 and 3 with AltGr).
struct KeyPlaceSymbol {
    unsigned uKeysym = 0;
    int iGroup = 0;
    int iLevel = 0;
};

// The Latin capital ('A'..'Z') of the key that typed u_typed, given every
// symbol of that key: u_typed itself when it is a Latin letter; for a
// letter of another script, the plain symbol of the first group that is a
// Latin letter; 0 for any other key or when no group has a Latin letter.
char LatinLetterAtKeyPlace(unsigned u_typed, const std::vector<KeyPlaceSymbol>& v_symbols);

// Whether u_typed came from a third or fourth level of its key (AltGr):
// the key has the symbol there and at no plain or shifted level of any
// group. Ctrl and Alt never change a key's level, so the character of such
// a key is the one the user typed.
bool IsTypedOnThirdLevel(unsigned u_typed, const std::vector<KeyPlaceSymbol>& v_symbols);
