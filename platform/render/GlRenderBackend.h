#pragma once
// GlRenderBackend: the OpenGL 3.3 core back end. It draws each frame into its own frame
// buffer (multisampled when asked) and shows it with one blit into the window before
// presenting it, so the last frame can be read back for a screenshot at any time (a
// multisampled frame is resolved for that only when asked). Lit surfaces use the lit
// shader; unlit ones (flat panels, backgrounds) and sprites a cheaper one without
// lighting; the sky is drawn after the opaque surfaces, behind them. Meshes and textures
// are uploaded when first drawn and again when their version moves; meshes draw
// instanced, one call per batch. Needs the window's context to be current.
#include <memory>
#include <string>
#include <string_view>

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

    // Samples per pixel from the next frame (1: off).
    void SetMultisampling(int samples);
    // The samples frames are drawn with (what the driver gave, once a frame was drawn).
    int Multisampling() const;
    // The context's GL_RENDERER string ("" before Start).
    std::string GlRendererName() const;
    // Whether a GL_RENDERER string names a software rasterizer (llvmpipe, softpipe, swrast),
    // where multisampling costs a large share of the frame.
    static bool IsSoftwareRenderer(std::string_view glRenderer);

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
