// The window side of the small window services, in real windows (run under
// a virtual display).
#include "testsupport/ui/WxTestEnvironment.h"
#include "zelkit/windows/ui/ZelWindowServicesWx.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/panel.h>
#include <wx/settings.h>
#include <wx/utils.h>

namespace {

// Registering at namespace scope runs the call during static initialisation, before any test
// starts; Google Test owns the environment from then on.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new WxTestEnvironment);

TEST(WindowServicesWx, RedrawSuspensionFreezesOnceAndThawsAtTheLastRelease)
{
    // Each suspension returns 0 and raises the count. Only the release that brings the count back
    // to zero returns 1 and thaws, so the panel stays frozen after the first of its two releases.
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "redraw");
    auto* p_panel = new wxPanel(p_frame);
    EXPECT_EQ(ZelSetRedraw(p_panel, FALSE), 0);
    EXPECT_EQ(ZelSetRedraw(p_panel, FALSE), 0);
    EXPECT_TRUE(p_panel->IsFrozen());
    EXPECT_EQ(ZelGetRedrawCount(p_panel), 2);
    EXPECT_EQ(ZelSetRedraw(p_panel, TRUE), 0);
    EXPECT_TRUE(p_panel->IsFrozen());
    EXPECT_EQ(ZelSetRedraw(p_panel, TRUE), 1);
    EXPECT_FALSE(p_panel->IsFrozen());
    // A window never suspended is switched on without an unmatched thaw.
    EXPECT_EQ(ZelSetRedraw(p_frame, TRUE), 1);
    EXPECT_FALSE(p_frame->IsFrozen());

    // The frame is frozen once here. After the removal the count reads 0, and the test thaws the
    // frame itself before destroying it.
    ZelSetRedraw(p_frame, FALSE);
    ZelSetRedrawRemove(p_frame);
    EXPECT_EQ(ZelGetRedrawCount(p_frame), 0);
    p_frame->Thaw(); // what the caller of the removal does with its window
    p_frame->Destroy();
}

TEST(WindowServicesWx, WaitCursorsAreScoped)
{
    // Wait cursors nest: the busy state holds until the outermost one leaves its scope.
    ASSERT_FALSE(wxIsBusy());
    {
        ZelWaitCursor wait;
        EXPECT_TRUE(wxIsBusy());
        {
            ZelWaitCursor nested;
            EXPECT_TRUE(wxIsBusy());
        }
        EXPECT_TRUE(wxIsBusy());
    }
    EXPECT_FALSE(wxIsBusy());
    {
        // The library's own cursors are set, not the busy state.
        ZelWaitCursor own(26001);
        EXPECT_FALSE(wxIsBusy());
        // A second cursor with the same number in the same scope; the check after the block shows
        // the busy state is still off once both are gone.
        ZelWaitCursor again(26001);
    }
    EXPECT_FALSE(wxIsBusy());
}

TEST(WindowServicesWx, DialogBaseUnitsComeFromTheGuiFont)
{
    // The base units are class-wide. Clearing them at the start and at the end keeps this test's
    // values and other tests' values apart.
    ZelDlgUnits::SetBaseUnits(0, 0);
    ZelDlgUnits units;
    std::int32_t i_x = 0, i_y = 0;
    ASSERT_TRUE(ZelMeasureDlgBaseUnits(i_x, i_y));
    EXPECT_EQ(ZelDlgUnits::GetXBase(), i_x);
    EXPECT_EQ(ZelDlgUnits::GetYBase(), i_y);
    EXPECT_GT(i_x, 2);
    EXPECT_GT(i_y, i_x);
    // Four horizontal dialog units give one x base, and eight vertical units give one y base.
    EXPECT_EQ(units.GetXPix(4), i_x);
    EXPECT_EQ(units.GetYPix(8), i_y);
    ZelDlgUnits::SetBaseUnits(0, 0);
}

TEST(WindowServicesWx, NoButtonIsDownOnAnIdleDisplay)
{
    EXPECT_EQ(IsLButtonDown(), FALSE);
    EXPECT_EQ(IsRButtonDown(), FALSE);
}

// A bitmap of w x h pixels of one colour, with the pixels listed in a_other
// of another.
wxBitmap MakeBitmap(int w, int h, const wxColour& fill, std::initializer_list<wxPoint> a_other, const wxColour& other)
{
    // The whole image is filled first, then the listed pixels are overwritten.
    wxImage image(w, h);
    image.SetRGB(wxRect(0, 0, w, h), fill.Red(), fill.Green(), fill.Blue());
    for (const wxPoint& pt : a_other)
        image.SetRGB(pt.x, pt.y, other.Red(), other.Green(), other.Blue());
    return wxBitmap(image);
}

wxColour PixelAt(const wxImage& image, int x, int y)
{
    // Only red, green and blue are read, so alpha never affects a comparison.
    return wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y));
}

TEST(WindowServicesWx, TransparentPixelsLeaveTheBackgroundShowing)
{
    const wxColour red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    // The source is 2 x 2 red with its bottom-right pixel green, the colour both draw calls treat
    // as transparent.
    const wxBitmap source = MakeBitmap(2, 2, red, {{1, 1}}, green);
    wxBitmap target = MakeBitmap(8, 8, blue, {}, blue);
    {
        wxMemoryDC dc(target);
        // Drawn unscaled at (1, 1), the source covers (1, 1) to (2, 2). Its green pixel lands on
        // (2, 2), which stays blue.
        ZelDrawTransparentBitmap(dc, source, 1, 1, green);
        // Stretched to 4 x 4 at (4, 4), each source pixel covers 2 x 2. The green one maps to (6,
        // 6) to (7, 7), and (7, 4) comes from the red pixel (1, 0).
        ZelStretchTransparentBitmap(dc, source, 4, 4, 4, 4, green);
    }
    const wxImage result = target.ConvertToImage();
    EXPECT_EQ(PixelAt(result, 0, 0), blue);
    EXPECT_EQ(PixelAt(result, 1, 1), red);
    EXPECT_EQ(PixelAt(result, 2, 1), red);
    EXPECT_EQ(PixelAt(result, 2, 2), blue); // the transparent pixel
    EXPECT_EQ(PixelAt(result, 3, 3), blue);
    // Stretched twice: the transparent pixel covers 2 x 2.
    EXPECT_EQ(PixelAt(result, 4, 4), red);
    EXPECT_EQ(PixelAt(result, 5, 5), red);
    EXPECT_EQ(PixelAt(result, 7, 4), red);
    EXPECT_EQ(PixelAt(result, 6, 6), blue);
    EXPECT_EQ(PixelAt(result, 7, 7), blue);
    // The caller's bitmap keeps no mask.
    EXPECT_EQ(source.GetMask(), nullptr);
}

TEST(WindowServicesWx, CharacterDimensions)
{
    wxBitmap target(50, 50);
    wxMemoryDC dc(target);
    dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
    const wxSize cell = ZelComputeCharDim(dc);
    EXPECT_GT(cell.x, 0);
    // The cell is at least the font's character height. Given a string, the result equals the DC's
    // own text extent.
    EXPECT_GE(cell.y, dc.GetCharHeight());
    EXPECT_EQ(ZelComputeCharDim(dc, "Timetable"), dc.GetTextExtent("Timetable"));
}

TEST(WindowServicesWx, SmallButtonIsAButton)
{
    auto* p_frame = new wxFrame(nullptr, wxID_ANY, "button");
    auto* p_button = new ZelSmallButton(p_frame, 1001, "...");
    EXPECT_EQ(p_button->GetLabel(), "...");
    EXPECT_NE(dynamic_cast<wxButton*>(p_button), nullptr);
    p_frame->Destroy();
}

} // namespace
