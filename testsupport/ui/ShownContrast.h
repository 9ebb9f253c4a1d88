// How readable what a window shows is, judged on the pixels the display
// holds (CaptureOnScreen in WindowStacking.h): in a box of the captured
// image, the colour most of its pixels have is the background, and the
// pixel that stands furthest from it is what is drawn on it (the darkest
// or lightest pixel of a text's strokes, or a line).
//
// A text's strokes are drawn in its colour where they cover whole pixels,
// so the pixel that stands furthest from the background has the text's
// colour; the contrast of the two is what a reader meets.
//
// Painted reads a window back once it has painted everything, for the
// tests that run under each of the desktop's themes (ThemeName).
#pragma once

#include "testsupport/ui/WindowStacking.h"
#include "testsupport/ui/WxLoopDriving.h"
#include "zelkit/windows/ZelColour.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/window.h>

struct ShownContrast {
    COLORREF cBack = 0;
    // The pixel that stands furthest from the background.
    COLORREF cInk = 0;
    double dRatio = 1.0;

    static std::string Hex(COLORREF c)
    {
        char a_text[8];
        std::snprintf(a_text, sizeof a_text, "#%02X%02X%02X", ZelGetRValue(c), ZelGetGValue(c), ZelGetBValue(c));
        return a_text;
    }
    // "#FFFFFF on #15539E, 7.6:1", for failure messages.
    std::string Describe() const
    {
        char a_ratio[16];
        std::snprintf(a_ratio, sizeof a_ratio, "%.2f", dRatio);
        return Hex(cInk) + " on " + Hex(cBack) + ", " + a_ratio + ":1";
    }
};

inline COLORREF PixelAt(const wxImage& image, int x, int y)
{
    return ZelRGB(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

// The background of the box (its commonest colour) and the pixel that
// stands furthest from it; the box is clipped to the image.
inline ShownContrast ContrastIn(const wxImage& image, wxRect rc_box)
{
    rc_box.Intersect(wxRect(0, 0, image.GetWidth(), image.GetHeight()));
    ShownContrast shown;
    if (rc_box.IsEmpty())
        return shown;
    std::map<COLORREF, int> m_counts;
    for (int y = rc_box.GetTop(); y <= rc_box.GetBottom(); ++y)
        for (int x = rc_box.GetLeft(); x <= rc_box.GetRight(); ++x)
            ++m_counts[PixelAt(image, x, y)];
    int n_most = 0;
    for (const auto& [c, n] : m_counts)
        if (n > n_most) {
            n_most = n;
            shown.cBack = c;
        }
    shown.cInk = shown.cBack;
    for (const auto& [c, n] : m_counts) {
        const double d_ratio = ZelContrastRatio(c, shown.cBack);
        if (d_ratio > shown.dRatio) {
            shown.dRatio = d_ratio;
            shown.cInk = c;
        }
    }
    return shown;
}

// The theme the test runs under, for failure messages.
inline std::string ThemeName()
{
    const char* p_theme = std::getenv("GTK_THEME");
    return p_theme ? p_theme : "(the desktop's)";
}

// What the window shows now, once it has painted everything: the display
// is read until two readings agree and show more than one colour (a window
// the window manager has yet to map reads as one colour), for at most i_ms.
inline wxImage Painted(wxWindow& window, int i_ms = 20000)
{
    wxImage image;
    const auto one_colour = [](const wxImage& i) {
        const unsigned char* p = i.GetData();
        const std::size_t n = static_cast<std::size_t>(i.GetWidth()) * i.GetHeight() * 3;
        for (std::size_t u = 3; u < n; ++u)
            if (p[u] != p[u % 3])
                return false;
        return true;
    };
    EXPECT_TRUE(WaitUntil(
        [&] {
            window.Refresh();
            window.Update();
            Pump();
            const wxImage before = image;
            image = CaptureOnScreen(window);
            return image.IsOk() && !one_colour(image) && before.IsOk() && before.GetSize() == image.GetSize()
                   && std::equal(before.GetData(), before.GetData() + image.GetWidth() * image.GetHeight() * 3,
                                 image.GetData());
        },
        i_ms))
        << "the display can be read back";
    return image;
}
