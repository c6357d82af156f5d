/*
 * Forwards triangles and clips to Overlay while counting them in one shared BridgeState.
 */
#include "platform/text/OverlayBridge.h"

#include "platform/render/Overlay.h"

namespace Platform {
namespace {
// Shared by all callers without locking, so calls must not overlap across threads.
struct BridgeState {
    int64_t Calls = 0;
    int64_t Triangles = 0;
    int ClipDepth = 0;
};
BridgeState& B() {
    static BridgeState s;
    return s;
}
} // namespace

void OverlayBridge::DrawTriangles(const UiVertex* vertices, int count, const Texture* texture) {
    if (vertices == nullptr || count < 3) return;
    // Drops an incomplete last triangle: 8 vertices become 6, counted as two triangles.
    count -= count % 3;
    ++B().Calls;
    B().Triangles += count / 3;
    Overlay::DrawTriangles(vertices, count, texture);
}

void OverlayBridge::PushClip(const Rect& screenRect) {
    ++B().ClipDepth;
    Overlay::PushClip(screenRect);
}

void OverlayBridge::PopClip() {
    if (B().ClipDepth == 0) return;  // unbalanced: never pop the clips of others
    --B().ClipDepth;
    Overlay::PopClip();
}

int64_t OverlayBridge::SubmittedCalls() { return B().Calls; }
int64_t OverlayBridge::SubmittedTriangles() { return B().Triangles; }
int OverlayBridge::ClipDepth() { return B().ClipDepth; }
// Also zeroes ClipDepth, so clips still open can no longer be popped through the bridge.
void OverlayBridge::ResetCountersForTests() { B() = BridgeState{}; }

} // namespace Platform
