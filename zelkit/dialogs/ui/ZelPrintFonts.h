// Fonts on a print context at their size in points, whatever the screen.
//
// A toolkit font is asked for in points, but a context turns points into
// its units by a resolution of its own choosing: the screen's text
// resolution for a memory context (the desktop's text scale in it), the
// screen's pixels per inch for the printer's (its scale factor in it). A
// page laid out from such fonts would change with the screen it was
// printed from. ZelPointSizeFactor measures what the context does against
// a reference that knows no screen (text laid out at the page's own units
// per inch, its metrics unhinted, as on paper) and gives the factor that
// brings a point size back to its true size on that context.
#pragma once

class wxDC;

// The factor on point sizes for fonts made for the context, whose logical
// units are i_unitsPerInch to the inch, to come out at their size in
// points. Contexts scale point sizes by a whole number of pixels per inch,
// which the factor takes exactly, so that the same page comes out alike
// under every screen. 1 when it cannot be told.
double ZelPointSizeFactor(wxDC& dc, int i_unitsPerInch);
