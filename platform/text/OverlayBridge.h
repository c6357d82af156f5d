#pragma once
// OverlayBridge: the one place where text and interface drawing reach the renderer's 2D
// overlay (screen pixels, origin lower-left, queued during the frame and drawn after every
// camera in call order). It counts what was handed over, so headless tests can see that
// drawing happened; headless, the overlay's queue is cleared without drawing.
#include <cstdint>

#include "platform/math/Rect.h"
#include "platform/text/UiVertex.h"

namespace Platform {

class Texture;

class OverlayBridge {
public:
    // count is a multiple of 3; a null texture draws the tint alone.
    static void DrawTriangles(const UiVertex* vertices, int count, const Texture* texture);
    // Limits later drawing to a screen rectangle (nested clips intersect) until PopClip.
    static void PushClip(const Rect& screenRect);
    static void PopClip();

    static int64_t SubmittedCalls();
    static int64_t SubmittedTriangles();
    static int ClipDepth();
    static void ResetCountersForTests();
};

} // namespace Platform
