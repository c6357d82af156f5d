/*
 * Reports the number of queued overlay runs as draw calls without drawing, and answers a
 * screenshot request with a logged failure.
 */
#include "platform/render/NullRenderBackend.h"

#include "platform/log/Log.h"

namespace Platform {

void NullRenderBackend::DrawOverlay(const OverlayQueue& queue, int& drawCalls) {
    drawCalls = static_cast<int>(queue.Runs().size());
}

bool NullRenderBackend::Capture(const std::string& path) {
    Log::Error("Renderer: no screenshot in headless mode, " + path + " not written");
    return false;
}

} // namespace Platform
