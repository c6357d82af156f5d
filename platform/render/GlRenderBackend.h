#pragma once
// GlRenderBackend: the OpenGL 3.3 core back end. It draws each frame into its own frame
// buffer (multisampled when asked), then copies it to the window and presents it, so
// the last frame can be read back for a screenshot at any time. Meshes and textures are
// uploaded when first drawn and again when their version moves; meshes draw instanced,
// one call per batch. Needs the window's context to be current.
#include <memory>
#include <string>

#include "platform/render/RenderBackend.h"

namespace Platform {

class GlRenderBackend : public RenderBackend {
public:
    GlRenderBackend();
    ~GlRenderBackend() override;

    bool Start() override;
    void Stop() override;
    std::string Name() const override;
    void BeginFrame(int width, int height) override;
    void DrawPass(const CameraPass& pass) override;
    void ClearFrame(const Color& color) override;
    void DrawOverlay(const OverlayQueue& queue, int& drawCalls) override;
    void EndFrame() override;
    bool Capture(const std::string& path) override;
    int TakeUploadCount() override;

    void SetMultisampling(int samples);

    struct Impl;

private:
    friend struct Impl;
    // The back end's data on meshes and textures (kept by them, opaque to them).
    static std::unique_ptr<GpuHandle>& HandleOf(const Mesh& mesh) { return mesh._gpu; }
    static uint64_t& UploadedVersion(const Mesh& mesh) { return mesh._gpuVersion; }
    static std::unique_ptr<GpuHandle>& HandleOf(const Texture& texture) { return texture._gpu; }
    static uint64_t& UploadedVersion(const Texture& texture) { return texture._gpuVersion; }

    std::unique_ptr<Impl> _impl;
};

} // namespace Platform
