#pragma once
// UiVertex: one corner of a 2D triangle drawn over the scene: a screen position in pixels
// (origin lower-left), a texture coordinate and a tint. It is the overlay's own vertex, so
// text and interface meshes are handed to the overlay without copying.
#include "platform/render/Overlay.h"

namespace Platform {

using UiVertex = OverlayVertex;

} // namespace Platform
