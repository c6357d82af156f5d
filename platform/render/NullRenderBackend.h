#pragma once
// NullRenderBackend: the back end of headless runs: it draws nothing, keeps no graphics
// objects and cannot take screenshots. The renderer still sorts, culls and counts.
#include "platform/render/RenderBackend.h"

namespace Platform {

class NullRenderBackend : public RenderBackend {
public:
    bool Start() override { return true; }
    void Stop() override {}
    std::string Name() const override { return "null"; }
    void BeginFrame(int, int) override {}
    void DrawPass(const CameraPass&) override {}
    void ClearFrame(const Color&) override {}
    void DrawOverlay(const OverlayQueue& queue, int& drawCalls) override;
    void EndFrame() override {}
    bool Capture(const std::string& path) override;
    int TakeUploadCount() override { return 0; }
};

} // namespace Platform
