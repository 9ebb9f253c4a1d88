// How far apart two colours stand, and a colour moved apart from another
// until text reads on it or a line shows on it, keeping its hue.
#include "zelkit/windows/ZelColour.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr COLORREF cBlack = ZelRGB(0, 0, 0);
constexpr COLORREF cWhite = ZelRGB(255, 255, 255);

std::string Hex(COLORREF c)
{
    char a_text[8];
    std::snprintf(a_text, sizeof a_text, "#%02X%02X%02X", ZelGetRValue(c), ZelGetGValue(c), ZelGetBValue(c));
    return a_text;
}

TEST(Colour, ContrastRunsFromOneForTheSameLightnessToTwentyOneForBlackOnWhite)
{
    EXPECT_NEAR(ZelContrastRatio(cBlack, cWhite), 21.0, 1e-9);
    EXPECT_NEAR(ZelContrastRatio(cWhite, cBlack), 21.0, 1e-9);
    EXPECT_NEAR(ZelContrastRatio(ZelRGB(45, 45, 45), ZelRGB(45, 45, 45)), 1.0, 1e-9);
    // Known pairs: the eye weighs green most and blue least.
    EXPECT_NEAR(ZelContrastRatio(ZelRGB(0x35, 0x84, 0xE4), cWhite), 3.77, 0.01);
    EXPECT_NEAR(ZelContrastRatio(ZelRGB(0xC8, 0xC8, 0xC8), cWhite), 1.67, 0.01);
    EXPECT_GT(ZelLuminance(ZelRGB(0, 255, 0)), ZelLuminance(ZelRGB(255, 0, 0)));
    EXPECT_GT(ZelLuminance(ZelRGB(255, 0, 0)), ZelLuminance(ZelRGB(0, 0, 255)));
}

// The pairs the themes gave: each colour moved only as far as it must, on
// its own side of the other where that side can give the contrast, and
// keeping its hue.
TEST(Colour, AColourTooCloseIsMovedJustFarEnoughKeepingItsHue)
{
    struct Case {
        const char* pWhat;
        COLORREF cMove;
        COLORREF cFixed;
        double dRatio;
        bool bDarker; // moved towards black
    };
    const Case a_cases[] = {
        {"a light theme's selection under white text", ZelRGB(0x35, 0x84, 0xE4), cWhite, dZelTextContrast, true},
        {"red under dark text", ZelRGB(255, 0, 0), ZelRGB(0x2E, 0x34, 0x36), dZelTextContrast, false},
        {"red under light text", ZelRGB(255, 0, 0), ZelRGB(0xEE, 0xEE, 0xEC), dZelTextContrast, true},
        {"grey text on white", ZelRGB(0x92, 0x95, 0x95), cWhite, dZelTextContrast, true},
        {"a dark theme's shadow line on its window", ZelRGB(0x1B, 0x1B, 0x1B), ZelRGB(0x2D, 0x2D, 0x2D),
         dZelLineContrast, false},
        {"black on a dark window", cBlack, ZelRGB(0x2D, 0x2D, 0x2D), dZelLineContrast, false},
        {"the unfocused grey of a dark list under white text", ZelRGB(0xA9, 0xA9, 0xA9), cWhite, dZelTextContrast,
         true},
    };
    for (const Case& c : a_cases) {
        SCOPED_TRACE(c.pWhat);
        ASSERT_LT(ZelContrastRatio(c.cMove, c.cFixed), c.dRatio) << "the pair starts too close";
        const COLORREF c_moved = ZelContrastColour(c.cMove, c.cFixed, c.dRatio);
        EXPECT_GE(ZelContrastRatio(c_moved, c.cFixed), c.dRatio) << Hex(c_moved);
        EXPECT_LT(ZelContrastRatio(c_moved, c.cFixed), c.dRatio + 0.1)
            << "moved no further than needed " << Hex(c_moved);
        EXPECT_EQ(ZelLuminance(c_moved) < ZelLuminance(c.cMove), c.bDarker) << Hex(c_moved);
        // Mixed with black or white: the channels keep their order.
        const int a_before[3] = {ZelGetRValue(c.cMove), ZelGetGValue(c.cMove), ZelGetBValue(c.cMove)};
        const int a_after[3] = {ZelGetRValue(c_moved), ZelGetGValue(c_moved), ZelGetBValue(c_moved)};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (a_before[i] > a_before[j]) {
                    EXPECT_GE(a_after[i], a_after[j]) << "channels " << i << " and " << j << " of " << Hex(c_moved);
                }
            }
    }
    // A pair far enough apart stays as it is.
    EXPECT_EQ(ZelContrastColour(ZelRGB(0x15, 0x53, 0x9E), cWhite, dZelTextContrast), ZelRGB(0x15, 0x53, 0x9E));
    EXPECT_EQ(ZelContrastColour(cBlack, cWhite, dZelLineContrast), cBlack);
    // No colour stands 21:1 from mid grey: the nearer end is the answer.
    EXPECT_EQ(ZelContrastColour(ZelRGB(0x80, 0x80, 0x80), ZelRGB(0x77, 0x77, 0x77), 21.0), cBlack);
}

// Text can always be made to read on any background (no colour lies
// further than 4.58:1 from both black and white), whatever the two
// colours a theme pairs.
TEST(Colour, TextCanBeMadeToReadOnAnyColour)
{
    int n_moved = 0;
    for (int r = 0; r < 256; r += 51)
        for (int g = 0; g < 256; g += 51)
            for (int b = 0; b < 256; b += 51)
                for (int f = 0; f < 256; f += 17) {
                    const COLORREF c_move = ZelRGB(r, g, b);
                    const COLORREF c_fixed = ZelRGB(f, (f * 7) % 256, 255 - f);
                    const COLORREF c_moved = ZelContrastColour(c_move, c_fixed, dZelTextContrast);
                    ASSERT_GE(ZelContrastRatio(c_moved, c_fixed), dZelTextContrast)
                        << Hex(c_move) << " on " << Hex(c_fixed) << " gave " << Hex(c_moved);
                    n_moved += c_moved != c_move;
                }
    EXPECT_GT(n_moved, 0);
}

TEST(Colour, MixingRunsFromOneColourToTheOther)
{
    EXPECT_EQ(ZelMixColour(cWhite, cBlack, 0.0), cWhite);
    EXPECT_EQ(ZelMixColour(cWhite, cBlack, 1.0), cBlack);
    EXPECT_EQ(ZelMixColour(cWhite, cBlack, 55.0 / 255.0), ZelRGB(200, 200, 200));
    EXPECT_EQ(ZelMixColour(ZelRGB(10, 20, 30), ZelRGB(110, 220, 30), 0.5), ZelRGB(60, 120, 30));
}

} // namespace
