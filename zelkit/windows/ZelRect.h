// A rectangle as the window system gives it: right and bottom are one past
// the last pixel. One type for every use in the library and the program:
// window placements keep it, printing and drawing pass it, and the record
// texts write it out, so its four fields are all it holds.
#pragma once

#include "framework/Types.h"

struct ZelRect {
    LONG left = 0;
    LONG top = 0;
    LONG right = 0;
    LONG bottom = 0;

    LONG Width() const { return right - left; }
    LONG Height() const { return bottom - top; }
    bool operator==(const ZelRect&) const = default;
};
