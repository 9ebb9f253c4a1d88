// Boxes that take a number, and refuse everything else as the toolkit's
// number-only box does: the character is not taken, the box stays as it
// was and the bell rings. Typed, pasted (Ctrl+V, the menu, a middle click)
// or dropped alike: a text that holds one such character is refused whole,
// before it enters the box, and what it would have replaced stays. The
// caret is then where the refused text would have gone, nothing selected.
// Nothing is dropped without a sign: a user who types "12.5" into a box of
// whole minutes hears the point refused, rather than reading 125 later and
// taking it for what was typed.
//
// The box still reads its text itself when the user is done (range checks,
// messages); this only keeps out what can never be part of the number.
#pragma once

class wxTextCtrl;

// The box takes the digits 0 to 9 and the characters of p_alsoTaken (a
// length's decimal point, blank and unit letters, say), nothing else.
void WxTakeNumbersOnly(wxTextCtrl& box, const char* p_alsoTaken = "");

// Pasted and dropped text alone, for a box whose own validator (wx's
// integer validator, which also moves its value) already refuses typed
// characters with the bell: a text that holds anything but digits is
// refused whole.
void WxRefuseNonDigitPastes(wxTextCtrl& box);
