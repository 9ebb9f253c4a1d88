#include "zelkit/dialogs/ui/ZelPrintFonts.h"

#include <cmath>
#include <dlfcn.h>
#include <wx/dc.h>
#include <wx/font.h>
#include <wx/fontutil.h>

namespace {

// A font large enough for its line height to be measured to a fraction of
// a unit on any context.
constexpr int kProbePoints = 1000;
const char* const kProbeText = "Ay";

// The text layout library the toolkit draws with, looked up rather than its
// headers included: it comes in with wx.
struct TextLibrary {
    using Fn0 = void* (*)();
    using Fn1 = void* (*)(void*);
    using SetResolutionFn = void (*)(void*, double);
    using SetEnumFn = void (*)(void*, int);
    using SetPointerFn = void (*)(void*, const void*);
    using SetTextFn = void (*)(void*, const char*, int);
    using GetSizeFn = void (*)(void*, int*, int*);
    using FreeFn = void (*)(void*);

    Fn0 pFontMap = nullptr;
    Fn1 pCreateContext = nullptr;
    SetResolutionFn pSetResolution = nullptr;
    Fn0 pOptionsCreate = nullptr;
    SetEnumFn pSetHintMetrics = nullptr;
    SetEnumFn pSetHintStyle = nullptr;
    SetPointerFn pSetOptions = nullptr;
    FreeFn pOptionsDestroy = nullptr;
    Fn1 pLayoutNew = nullptr;
    SetPointerFn pSetFont = nullptr;
    SetTextFn pSetText = nullptr;
    GetSizeFn pGetSize = nullptr;
    FreeFn pUnref = nullptr;

    TextLibrary()
    {
        const auto find = [](const char* p_name) { return dlsym(RTLD_DEFAULT, p_name); };
        pFontMap = reinterpret_cast<Fn0>(find("pango_cairo_font_map_get_default"));
        pCreateContext = reinterpret_cast<Fn1>(find("pango_font_map_create_context"));
        pSetResolution = reinterpret_cast<SetResolutionFn>(find("pango_cairo_context_set_resolution"));
        pOptionsCreate = reinterpret_cast<Fn0>(find("cairo_font_options_create"));
        pSetHintMetrics = reinterpret_cast<SetEnumFn>(find("cairo_font_options_set_hint_metrics"));
        pSetHintStyle = reinterpret_cast<SetEnumFn>(find("cairo_font_options_set_hint_style"));
        pSetOptions = reinterpret_cast<SetPointerFn>(find("pango_cairo_context_set_font_options"));
        pOptionsDestroy = reinterpret_cast<FreeFn>(find("cairo_font_options_destroy"));
        pLayoutNew = reinterpret_cast<Fn1>(find("pango_layout_new"));
        pSetFont = reinterpret_cast<SetPointerFn>(find("pango_layout_set_font_description"));
        pSetText = reinterpret_cast<SetTextFn>(find("pango_layout_set_text"));
        pGetSize = reinterpret_cast<GetSizeFn>(find("pango_layout_get_size"));
        pUnref = reinterpret_cast<FreeFn>(find("g_object_unref"));
    }
    bool Ok() const
    {
        return pFontMap && pCreateContext && pSetResolution && pOptionsCreate && pSetHintMetrics && pSetHintStyle
               && pSetOptions && pOptionsDestroy && pLayoutNew && pSetFont && pSetText && pGetSize && pUnref;
    }

    // The height of a line of the text in the font, laid out at i_dpi
    // units to the inch as on paper: without hinting, which fits glyphs to
    // a screen's pixels. 0 when it cannot be told.
    double LineHeight(const wxFont& font, const char* p_text, int i_dpi) const
    {
        const wxNativeFontInfo* p_info = font.GetNativeFontInfo();
        void* p_map = Ok() && p_info != nullptr && p_info->description != nullptr ? pFontMap() : nullptr;
        void* p_context = p_map != nullptr ? pCreateContext(p_map) : nullptr;
        if (p_context == nullptr)
            return 0;
        constexpr int kHintMetricsOff = 1, kHintStyleNone = 1, kUnitsPerPixel = 1024;
        pSetResolution(p_context, i_dpi);
        if (void* p_options = pOptionsCreate()) {
            pSetHintMetrics(p_options, kHintMetricsOff);
            pSetHintStyle(p_options, kHintStyleNone);
            pSetOptions(p_context, p_options);
            pOptionsDestroy(p_options);
        }
        double d_height = 0;
        if (void* p_layout = pLayoutNew(p_context)) {
            pSetFont(p_layout, p_info->description);
            pSetText(p_layout, p_text, -1);
            int i_width = 0, i_height = 0;
            pGetSize(p_layout, &i_width, &i_height);
            d_height = static_cast<double>(i_height) / kUnitsPerPixel;
            pUnref(p_layout);
        }
        pUnref(p_context);
        return d_height;
    }
};

} // namespace

double ZelPointSizeFactor(wxDC& dc, int i_unitsPerInch)
{
    if (!dc.IsOk() || i_unitsPerInch <= 0)
        return 1.0;
    static const TextLibrary library;
    const wxFont probe(wxFontInfo(kProbePoints).Family(wxFONTFAMILY_SWISS));
    const double d_true = library.LineHeight(probe, kProbeText, i_unitsPerInch);
    const wxFont previous = dc.GetFont();
    dc.SetFont(probe);
    wxCoord i_width = 0, i_height = 0;
    dc.GetTextExtent(kProbeText, &i_width, &i_height);
    if (previous.IsOk())
        dc.SetFont(previous);
    if (d_true <= 0 || i_height <= 0)
        return 1.0;
    // The pixels per inch the context makes of points; a whole number
    // unless the context does something else than scale them.
    const double d_resolution = i_unitsPerInch * i_height / d_true;
    const double d_whole = std::round(d_resolution);
    const bool b_whole = d_whole > 0 && std::abs(d_resolution - d_whole) < d_whole / 200;
    return i_unitsPerInch / (b_whole ? d_whole : d_resolution);
}
