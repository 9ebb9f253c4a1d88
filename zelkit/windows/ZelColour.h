// Colours as the window system packs them (0x00BBGGRR), and how far apart
// two colours stand for the eye.
//
// The controls take their colours from the desktop's theme, pairing them as
// the classic desktop did (selection text on the selection colour, lines
// in its shadow colours). A theme is free to make any of those pairs close:
// a dark theme's "dark shadow" is as dark as its window, and a theme's
// selection can be light under white text. The pairs are therefore checked
// where they are drawn, and one colour of a pair that stands too close is
// moved towards black or white until it stands apart, keeping its hue, so
// that every theme keeps the meaning of its colours and the text stays
// readable.
#pragma once

#include "framework/Types.h"

// A colour as 0x00BBGGRR.
using COLORREF = DWORD;

constexpr COLORREF ZelRGB(int i_red, int i_green, int i_blue)
{
    return static_cast<COLORREF>((i_red & 0xFF) | ((i_green & 0xFF) << 8) | ((i_blue & 0xFF) << 16));
}
constexpr int ZelGetRValue(COLORREF c) { return static_cast<int>(c & 0xFF); }
constexpr int ZelGetGValue(COLORREF c) { return static_cast<int>((c >> 8) & 0xFF); }
constexpr int ZelGetBValue(COLORREF c) { return static_cast<int>((c >> 16) & 0xFF); }

// The contrast text needs against its background to read for most eyes,
// and the contrast a line or the edge of a shape needs to be seen, as the
// common accessibility measure sets them.
constexpr double dZelTextContrast = 4.5;
constexpr double dZelLineContrast = 3.0;

// How light a colour is to the eye: 0 for black to 1 for white (the
// colour's channels made linear and weighted by the eye's response).
double ZelLuminance(COLORREF c);

// How far apart two colours stand: 1 for the same lightness to 21 for
// black and white, the same either way round.
double ZelContrastRatio(COLORREF c_1, COLORREF c_2);

// c_from moved the given share (0 to 1) of the way to c_to, channel by
// channel.
COLORREF ZelMixColour(COLORREF c_from, COLORREF c_to, double d_share);

// c_move as it is when it stands at least d_ratio apart from c_fixed;
// else moved as little as needed towards black (when it is the darker of
// the two) or white (when the lighter) to stand so far apart, or towards
// the other end when its own side cannot give that contrast. A ratio no
// colour can reach gives the end that comes nearest.
COLORREF ZelContrastColour(COLORREF c_move, COLORREF c_fixed, double d_ratio);
