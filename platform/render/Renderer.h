#pragma once
// Renderer: draws the frame in the frame loop's Render phase: every active camera in
// increasing depth (clear, sky, opaque meshes batched by mesh and material, then
// transparent meshes, sprites and lines far to near), then the overlay on top, then
// presents it. Two back ends: OpenGL 3.3 (needs an open Window) and a null one for
// headless runs. The null one draws nothing, so it skips the cameras' work (walking,
// bounding, culling and sorting the renderers) until statistics are asked for: from the
// first Stats() call (or SetStatisticsWanted) on, it does all the same sorting, culling and
// counting as the OpenGL one every frame.
#include <string>

#include "platform/math/Color.h"
#include "platform/render/Light.h"

namespace Platform {

// What the last frame drew (or would have drawn, headless). A renderer seen by two
// cameras counts twice.
struct RenderStats {
    int Cameras = 0;
    int Renderers = 0;        // mesh, sprite and line renderers drawn
    int MeshRenderers = 0;
    int SpriteRenderers = 0;
    int LineRenderers = 0;
    int CulledByMask = 0;     // left out: layer not in the camera's culling mask
    int CulledByFrustum = 0;  // left out: bounds outside the camera's view
    int Batches = 0;          // 3D draw calls
    int Instances = 0;        // meshes and sprites drawn through them
    int Triangles = 0;
    int OverlayCommands = 0;  // overlay draws queued (Overlay::QueuedCount())
    int OverlayDrawCalls = 0;
    int OverlayVertices = 0;
    int Uploads = 0;          // meshes and textures sent to the GPU (OpenGL only)
};

class Renderer {
public:
    // Order of the Render-phase hook: queue overlay commands in hooks of lower order.
    static constexpr int RenderOrder = 1000;

    // Starts the renderer and adds its Render-phase hook. Headless: the null back end.
    // Otherwise OpenGL, which needs Window::Open() first; without a usable context it
    // logs an error, falls back to the null back end and returns false.
    static bool Init(bool headless);
    static void Shutdown();
    static bool IsInitialized();
    static bool IsHeadless();
    static std::string BackendName();

    // One frame's drawing, as the hook does it (tests call it directly).
    static void RenderFrame();

    // Sky gradient behind cameras whose clear mode is Sky.
    static void SetSky(const Color& top, const Color& bottom);
    static void ClearSky();
    static bool HasSky();
    static Color SkyTop();
    static Color SkyBottom();

    static void SetLight(const Light& light);
    static const Light& GetLight();

    // Multisampling of the OpenGL frame, from the next frame. By default 4 samples, and off
    // on a software renderer (llvmpipe, softpipe), where it costs a large share of the frame;
    // SetMultisampling forces a count (1 = off) on any renderer, as does the environment
    // variable NUMBERDROP_MULTISAMPLING (1 to 16) read at Init. UseDefaultMultisampling
    // goes back to the default.
    static constexpr int DefaultSamples = 4;
    static void SetMultisampling(int samples);
    static void UseDefaultMultisampling();
    // The samples frames are drawn with (headless: the count the window would get, 4 unless
    // forced).
    static int Multisampling();
    // The samples the default gives on a renderer: DefaultSamples, 1 on a software one.
    static int DefaultMultisampling(const std::string& glRenderer);

    // Glyph meshes that carry an impostor (ball numbers) are drawn in the window as one
    // textured quad each (on by default; the null back end always has the meshes). Off draws
    // the meshes, for comparisons; the environment variable NUMBERDROP_GLYPH_MESHES=1 turns it
    // off at Init.
    static void SetGlyphQuads(bool on);
    static bool GlyphQuads();

    // Writes the last drawn frame as a PNG (top row first). Headless: writes nothing,
    // logs an error and returns false.
    static bool CaptureScreenshot(const std::string& path);

    // What the last frame drew. Headless, the first call that finds the cameras' work
    // skipped does it then, on the scene as it stands, and keeps it on for later frames.
    static const RenderStats& Stats();
    // Headless: whether every frame does the cameras' work for the statistics (off at the
    // start; the OpenGL back end always does it).
    static void SetStatisticsWanted(bool wanted);
    static bool StatisticsWanted();
    // True while the null back end runs and no statistics are wanted: nothing reads what the
    // frame would draw, so the passes that only queue drawing (particles, 3D labels' vertices,
    // the interface's graphics) skip it too.
    static bool SkipsDrawing();

    // Back to the start state (shut down, default light and sky); for tests.
    static void ResetForTests();
};

} // namespace Platform
