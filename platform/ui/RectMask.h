#pragma once
// RectMask: clips its object's children to its rectangle: they are drawn inside the
// rectangle's box on the screen only (the overlay's clip rectangle) and the pointer does
// not reach them outside it. Masks nest (the clips intersect). Scroll views use one on
// their viewport.
#include "platform/ui/UiBehaviour.h"

namespace Platform {

class RectMask : public UiBehaviour {
public:
    PLATFORM_CLONEABLE(RectMask)
};

} // namespace Platform
