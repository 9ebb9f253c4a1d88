/*
 * Measures how light colours look and how far apart two stand, using the sRGB relative luminance
 * and contrast-ratio formulas, and mixes two colours channel by channel. ZelContrastColour builds
 * on all three: it chooses black or white as the end to move towards, then halves the mixing
 * share, testing each candidate as ZelMixColour rounds it.
 */
#include "zelkit/windows/ZelColour.h"

#include <algorithm>
#include <cmath>

namespace {

double Linear(int i_channel)
{
    const double d = i_channel / 255.0;
    // The sRGB curve: a linear segment near black, a power curve above it.
    return d <= 0.04045 ? d / 12.92 : std::pow((d + 0.055) / 1.055, 2.4);
}

} // namespace

double ZelLuminance(COLORREF c)
{
    return 0.2126 * Linear(ZelGetRValue(c)) + 0.7152 * Linear(ZelGetGValue(c)) + 0.0722 * Linear(ZelGetBValue(c));
}

double ZelContrastRatio(COLORREF c_1, COLORREF c_2)
{
    const double d_1 = ZelLuminance(c_1);
    const double d_2 = ZelLuminance(c_2);
    // The 0.05 keeps the ratio finite against black: white on black gives 1.05 / 0.05 = 21.
    return (std::max(d_1, d_2) + 0.05) / (std::min(d_1, d_2) + 0.05);
}

COLORREF ZelMixColour(COLORREF c_from, COLORREF c_to, double d_share)
{
    const auto mix = [d_share](int i_from, int i_to) {
        // Each channel is rounded to a whole value, e.g. 100 towards 200 at share 0.25 gives 125.
        return static_cast<int>(std::lround(i_from + (i_to - i_from) * d_share));
    };
    return ZelRGB(mix(ZelGetRValue(c_from), ZelGetRValue(c_to)), mix(ZelGetGValue(c_from), ZelGetGValue(c_to)),
                  mix(ZelGetBValue(c_from), ZelGetBValue(c_to)));
}

COLORREF ZelContrastColour(COLORREF c_move, COLORREF c_fixed, double d_ratio)
{
    if (ZelContrastRatio(c_move, c_fixed) >= d_ratio)
        return c_move;
    constexpr COLORREF c_black = ZelRGB(0, 0, 0);
    constexpr COLORREF c_white = ZelRGB(255, 255, 255);
    const bool b_darker = ZelLuminance(c_move) <= ZelLuminance(c_fixed);
    COLORREF c_end = b_darker ? c_black : c_white;
    const COLORREF c_other = b_darker ? c_white : c_black;
    if (ZelContrastRatio(c_end, c_fixed) < d_ratio
        && ZelContrastRatio(c_other, c_fixed) > ZelContrastRatio(c_end, c_fixed))
        c_end = c_other;
    // Neither end reaches the ratio here, so the nearer end is returned.
    if (ZelContrastRatio(c_end, c_fixed) < d_ratio)
        return c_end;
    // The smallest share that reaches the ratio, judged on the colour as it
    // will be painted (whole channel values). Once the colour has passed to
    // the end's side of c_fixed the contrast only grows with the share, so
    // halving the interval finds it.
    const bool b_to_black = c_end == c_black;
    const double d_fixed = ZelLuminance(c_fixed);
    const auto reaches = [&](double d_share) {
        const COLORREF c = ZelMixColour(c_move, c_end, d_share);
        const double d = ZelLuminance(c);
        return (b_to_black ? d <= d_fixed : d >= d_fixed) && ZelContrastRatio(c, c_fixed) >= d_ratio;
    };
    double d_low = 0.0;
    double d_high = 1.0;
    // d_high always satisfies reaches, since share 1 is c_end itself, and 20 halvings narrow the
    // share to within 1/2^20.
    for (int i = 0; i < 20; ++i) {
        const double d_middle = (d_low + d_high) / 2;
        if (reaches(d_middle))
            d_high = d_middle;
        else
            d_low = d_middle;
    }
    return ZelMixColour(c_move, c_end, d_high);
}
