// The colours the library's lists paint their selection with, from the
// desktop's theme, and the theme's colours moved apart where a pair of them
// stands too close (ZelColour.h).
//
// A selected row of a list that has the keyboard focus takes the theme's
// selection colours. Without the focus the row shows in a grey between the
// list's own background and text: on a light theme the classic grey of an
// inactive selection (200, 200, 200 on white), on a dark one its dark
// counterpart, so the user sees which list the keys go to. Either way the
// background is moved, where the theme makes it too close to the text,
// until the text reads on it.
#pragma once

#include "zelkit/windows/ZelColour.h"

#include <wx/colour.h>

inline wxColour ZelToWxColour(COLORREF c) { return wxColour(ZelGetRValue(c), ZelGetGValue(c), ZelGetBValue(c)); }
inline COLORREF ZelFromWxColour(const wxColour& c) { return ZelRGB(c.Red(), c.Green(), c.Blue()); }

// c_move moved until it stands at least d_ratio apart from c_fixed
// (ZelContrastColour).
wxColour ZelContrastColour(const wxColour& c_move, const wxColour& c_fixed, double d_ratio = dZelTextContrast);

// The background and text of a selected row: b_focused when the list has
// the keyboard focus; col_list_back and col_list_text are the list's own
// colours, which the selection without the focus is a shade of.
void ZelGetSelectionColours(bool b_focused, const wxColour& col_list_back, const wxColour& col_list_text,
                            wxColour& col_back, wxColour& col_text);
