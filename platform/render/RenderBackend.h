#pragma once
// RenderBackend: what the renderer asks of a drawing back end once it has sorted and
// batched a camera's renderers: clear and draw one camera pass, draw the overlay,
// present the frame and read it back. GlRenderBackend draws with OpenGL 3.3;
// NullRenderBackend draws nothing (headless runs and tests).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/OverlayQueue.h"
#include "platform/render/Texture.h"

namespace Platform {

// Per-instance data of a mesh or sprite draw: model matrix, tint, uv offset and scale.
struct InstanceData {
    float Model[16];
    Color Tint;
    Vector4 UvTransform; // uv' = uv * (z, w) + (x, y)
};

struct LineVertex {
    Vector3 Position;
    Color Tint;
};

enum class BatchKind { Mesh, Sprite, Line };

struct DrawBatch {
    BatchKind Kind = BatchKind::Mesh;
    const Mesh* Geometry = nullptr;    // mesh or sprite quad
    const Material* Surface = nullptr; // nullptr for sprites and lines
    const Texture* Tex = nullptr;      // sprites
    int First = 0;                     // first instance (meshes, sprites) or line vertex
    int Count = 0;                     // instances or line vertices
    bool Transparent = false;
};

struct CameraPass {
    Matrix4x4 ViewProjection;
    Vector3 Position;
    CameraClear Clear = CameraClear::Sky;
    Color Background;
    bool DrawSky = false;
    Color SkyTop, SkyBottom;
    Light Lighting;
    const std::vector<InstanceData>* Instances = nullptr;
    const std::vector<LineVertex>* LineVertices = nullptr;
    const std::vector<DrawBatch>* Batches = nullptr;
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual bool Start() = 0;
    virtual void Stop() = 0;
    virtual std::string Name() const = 0;
    virtual void BeginFrame(int width, int height) = 0;
    virtual void DrawPass(const CameraPass& pass) = 0;
    // Only the clear of a frame without cameras.
    virtual void ClearFrame(const Color& color) = 0;
    virtual void DrawOverlay(const OverlayQueue& queue, int& drawCalls) = 0;
    virtual void EndFrame() = 0;
    virtual bool Capture(const std::string& path) = 0;
    // Meshes and textures uploaded since the last call.
    virtual int TakeUploadCount() = 0;
};

} // namespace Platform
