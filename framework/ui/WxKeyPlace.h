// The program's own key handlers read keys through here, so that they work
// on the user's own keyboard layout as the toolkit's shortcuts do
// (framework/KeyPlace.h says how a key is judged; this side reads the
// layout's map of the key from the toolkit).
#pragma once

class wxKeyEvent;

// The event's key code, with a letter of a script that is not Latin
// (Russian, Greek, Hebrew, ...) made the Latin capital of the key's place
// in the first of the user's layouts that has one: Ctrl on the key of A
// reads as Ctrl+A on "ru,us" and "us,ru" alike. Every other key as
// wxKeyEvent::GetKeyCode gives it.
int WxKeyCodeByPlace(const wxKeyEvent& event);

// The character the key typed (as wxKeyEvent::GetUnicodeKey gives it),
// also one typed with AltGr, which the toolkit reports as Ctrl and Alt
// held: 0 when Ctrl or Alt made the key a command, and for a key that
// types no character.
int WxTypedChar(const wxKeyEvent& event);
