/*
 * Draws camera passes and overlay runs with OpenGL into an off-screen frame buffer, then copies
 * that to the window. Start needs an OpenGL context and builds programs, fallback textures and
 * streaming buffers; each frame then runs BeginFrame, the clears, passes and overlays, and
 * EndFrame, after which Capture can save the picture. Meshes and textures are uploaded when a draw
 * first needs them or their version has changed, and their GPU names live in handles kept with
 * those objects. A handle that dies only queues its names, which the next BeginFrame or Stop
 * deletes.
 */
#include "platform/render/GlRenderBackend.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "platform/log/Log.h"
#include "platform/render/PngWriter.h"
#include "platform/render/Window.h"

namespace Platform {
namespace {

// ---- Shaders -------------------------------------------------------------------------

const char* const MeshVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aUvTransform;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // For a rotation R times a scale S, (R S)^-T = (R S) S^-2: no inverse needed.
    mat3 m = mat3(model);
    vec3 scale2 = max(vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])), vec3(1e-12));
    vNormal = m * (aNormal / scale2);
    vWorld = world.xyz;
    vUv = aUvTransform.xy + aUv * aUvTransform.zw;
    vColor = aColor * aTint;
    gl_Position = uViewProjection * world;
}
)";

// Lighting is skipped when the normal is almost zero, which is what Prepare uploads for a mesh
// without normals, so such a mesh shows its plain colour even with a lit material. Gloss sets both
// the sharpness and the strength of the highlight: at 0.5 the exponent is 52 and the result is
// halved, at 0 there is no highlight. Flipping v makes v = 1 read the first row of pixels
// uploaded.
const char* const MeshFragmentShader = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uLit;
uniform sampler2D uTexture;
uniform sampler2D uDetail;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
out vec4 oColor;
void main() {
    vec2 uv = vec2(vUv.x, 1.0 - vUv.y);
    vec4 base = uColor * vColor * texture(uTexture, uv);
    // The detail map lies over the surface by its own alpha (a clear texel leaves it as is).
    vec4 detail = texture(uDetail, uv);
    base.rgb = mix(base.rgb, detail.rgb, detail.a);
    vec3 rgb = base.rgb;
    float len = length(vNormal);
    if (uLit != 0 && len > 1e-6) {
        vec3 n = vNormal / len;
        if (!gl_FrontFacing) n = -n;
        vec3 l = -uLightDirection;
        float diffuse = max(dot(n, l), 0.0);
        vec3 h = normalize(l + normalize(uCameraPosition - vWorld));
        float highlight = pow(max(dot(n, h), 0.0), mix(8.0, 96.0, uGloss)) * uGloss;
        rgb = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * highlight;
    }
    oColor = vec4(rgb + uEmission, base.a);
}
)";

// Unlit surfaces (flat panels, backgrounds, sprites): no normals and no light, the same
// colour the lit shader gives them with lighting off.
const char* const UnlitVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in vec4 aTint;
layout(location = 9) in vec4 aUvTransform;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vUv = aUvTransform.xy + aUv * aUvTransform.zw;
    vColor = aColor * aTint;
    gl_Position = uViewProjection * (model * vec4(aPosition, 1.0));
}
)";

// The cutoff tests alpha before the detail map is mixed in, and the detail map changes colour
// only. A cutoff of 0 keeps every fragment whose alpha is not negative, which is what DrawPass
// sets for sprites and transparent materials.
const char* const UnlitFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform sampler2D uDetail;
uniform float uCutoff;
out vec4 oColor;
void main() {
    vec2 uv = vec2(vUv.x, 1.0 - vUv.y);
    vec4 base = uColor * vColor * texture(uTexture, uv);
    // Alpha-tested surfaces (glyph quads) cut away what is not theirs and write depth.
    if (base.a < uCutoff) discard;
    vec4 detail = texture(uDetail, uv);
    oColor = vec4(mix(base.rgb, detail.rgb, detail.a) + uEmission, base.a);
}
)";

// Positions arrive in world space, so there is no model matrix. DrawPass draws these vertices as
// triangles, so whoever queues a line has to supply it as triangles.
const char* const LineVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

const char* const ColorFragmentShader = R"(#version 330 core
in vec4 vColor;
out vec4 oColor;
void main() { oColor = vColor; }
)";

// Takes pixels from the lower-left corner to clip space: on a screen 800 pixels wide, x = 200
// gives 200 / 800 * 2 - 1 = -0.5. Depth is fixed, since the order of the runs alone decides what
// covers what.
const char* const OverlayVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const OverlayFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main() { oColor = vColor * texture(uTexture, vec2(vUv.x, 1.0 - vUv.y)); }
)";

// Builds one triangle from the vertex number alone, with corners at (-1, -1), (3, -1) and (-1, 3),
// which covers the whole screen. The height runs from 0 to 2 over the triangle, and so from 0 at
// the bottom to 1 at the top of the screen.
const char* const SkyVertexShader = R"(#version 330 core
out float vHeight;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vHeight = (p.y + 1.0) * 0.5;
    // On the far plane: drawn after opaque surfaces, the depth test keeps it behind them.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const SkyFragmentShader = R"(#version 330 core
in float vHeight;
uniform vec4 uTop;
uniform vec4 uBottom;
out vec4 oColor;
void main() { oColor = mix(uBottom, uTop, clamp(vHeight, 0.0, 1.0)); }
)";

// Returns 0 on failure, which OpenGL never uses as a shader name, so callers can test for it; the
// failed shader is already deleted.
GLuint Compile(GLenum type, const char* source, const char* what) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = GL_FALSE;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof(log) - 1, nullptr, log);
        Log::Error(std::string("Renderer: shader ") + what + " does not compile: " + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vertex, const char* fragment, const char* what) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, what);
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, what);
    if (vs == 0 || fs == 0) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; it goes when the program does, so neither outcome
    // of the link needs further clean-up of the two.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof(log) - 1, nullptr, log);
        Log::Error(std::string("Renderer: shader ") + what + " does not link: " + log);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// A float pixel coordinate as an int, saturated (NaN: 0).
GLint PixelInt(float v) {
    // std::clamp would pass a NaN through, and converting that to an integer is undefined.
    if (!(v == v)) return 0;
    // The limit also leaves room for a difference: 1.0e9 - (-1.0e9) is 2.0e9, below the 32-bit
    // maximum of 2147483647, so DrawOverlay can subtract two results without overflow.
    return static_cast<GLint>(std::clamp(v, -1.0e9f, 1.0e9f));
}

// ---- Resources of meshes and textures --------------------------------------------------

struct GlMeshHandle;
struct GlTextureHandle;

// Everything the back end made for meshes and textures; handles that die leave their
// names here to be deleted at the next frame (with the context current).
struct GlResources {
    std::vector<GLuint> DeadBuffers;
    std::vector<GLuint> DeadArrays;
    std::vector<GLuint> DeadTextures;
    // Live handles, held as plain pointers so that Stop can free their names; each handle takes
    // itself out when destroyed.
    std::unordered_set<GlMeshHandle*> Meshes;
    std::unordered_set<GlTextureHandle*> Textures;
};

// The GPU side of one mesh, usable only while Serial equals that of the back end, which Prepare
// checks first.
struct GlMeshHandle final : GpuHandle {
    // Weak, so a mesh that outlives the back end does not keep the resources alive, and its
    // handle's destructor then does nothing.
    std::weak_ptr<GlResources> Owner;
    uint64_t Serial = 0;
    GLuint Vao = 0, Vbo = 0, Ibo = 0;
    GLsizeiptr VboBytes = 0, IboBytes = 0;
    GLsizei IndexCount = 0;
    ~GlMeshHandle() override {
        // No OpenGL call is made here: nothing ensures that the context is current when a mesh
        // dies.
        if (auto r = Owner.lock()) {
            r->Meshes.erase(this);
            r->DeadArrays.push_back(Vao);
            r->DeadBuffers.push_back(Vbo);
            r->DeadBuffers.push_back(Ibo);
        }
    }
};

// The GPU side of one texture. Size and format are those of the storage last allocated, filter and
// wrap those last set, so Prepare can tell which calls it may leave out.
struct GlTextureHandle final : GpuHandle {
    std::weak_ptr<GlResources> Owner;
    uint64_t Serial = 0;
    GLuint Name = 0;
    int Width = 0, Height = 0;
    TextureFormat Format = TextureFormat::Rgba8;
    TextureFilter Filter = TextureFilter::Bilinear;
    TextureWrap Wrap = TextureWrap::Clamp;
    // False until the sampling parameters have been set, so that the defaults above do not pass
    // for the real state.
    bool ParametersSet = false;
    ~GlTextureHandle() override {
        if (auto r = Owner.lock()) {
            r->Textures.erase(this);
            r->DeadTextures.push_back(Name);
        }
    }
};

// One counter for all back ends, starting at 1, so no two starts share a number and a handle's
// initial 0 matches none.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

constexpr GLsizei InstanceStride = static_cast<GLsizei>(sizeof(InstanceData));
static_assert(sizeof(InstanceData) == 24 * sizeof(float), "instance layout");
static_assert(sizeof(LineVertex) == 7 * sizeof(float), "line vertex layout");
static_assert(sizeof(OverlayVertex) == 8 * sizeof(float), "overlay vertex layout");

} // namespace

struct GlRenderBackend::Impl {
    bool Started = false;
    uint64_t Serial = 0;
    std::shared_ptr<GlResources> Res;
    // Counts mesh and texture uploads since TakeUploadCount was last called.
    int Uploads = 0;

    GLuint MeshProgram = 0, UnlitProgram = 0, LineProgram = 0, OverlayProgram = 0, SkyProgram = 0;
    struct {
        GLint ViewProjection, Color, Emission, Gloss, Lit, Texture, Detail, LightDirection, LightColor, Ambient,
            CameraPosition;
    } MeshU{};
    struct {
        GLint ViewProjection, Color, Emission, Texture, Detail, Cutoff;
    } UnlitU{};
    GLint LineViewProjection = -1, OverlayScreen = -1, OverlayTexture = -1, SkyTop = -1, SkyBottom = -1;

    // Stands in for a missing texture: multiplying by white changes nothing, so the shaders need
    // no variant without one.
    GLuint WhiteTexture = 0;
    GLuint ClearTexture = 0; // the detail map of a material without one
    GLuint InstanceVbo = 0;
    GLsizeiptr InstanceBytes = 0;
    GLuint LineVao = 0, LineVbo = 0;
    GLsizeiptr LineBytes = 0;
    GLuint OverlayVao = 0, OverlayVbo = 0;
    GLsizeiptr OverlayBytes = 0;
    // The core profile needs a vertex array bound for a draw, even for the sky, which reads no
    // attributes.
    GLuint EmptyVao = 0;

    // Frame buffers: drawn into Multi (multisampled) when Samples > 1, else into Single. One
    // blit a frame shows it in the window: Multi resolves straight into the window (and into
    // Single only when a screenshot reads it); a driver that refuses that resolve gets the
    // resolve into Single and Single's copy to the window.
    int WantedSamples = 4;
    // Turned off by EndFrame after the first refusal; nothing sets it back.
    bool ResolveToWindow = true;
    bool SingleCurrent = false; // Single holds the last frame
    int Samples = 0;
    // DeleteTargets sets both to 0, and the drawing methods test Width to know whether there is
    // anything to draw into.
    int Width = 0, Height = 0;
    GLuint MultiFbo = 0, MultiColor = 0, MultiDepth = 0;
    GLuint SingleFbo = 0, SingleColor = 0, SingleDepth = 0;
    bool FrameDrawn = false;
    int ErrorsLogged = 0;

    std::vector<float> Staging;
    std::vector<uint8_t> Readback;

    std::string RendererName;
    std::string GlRenderer; // GL_RENDERER

    GLuint DrawTarget() const { return Samples > 1 ? MultiFbo : SingleFbo; }

    // Names still 0 are ignored by OpenGL, so this also serves when some or none of the targets
    // exist. The picture drawn earlier is lost with them, so FrameDrawn goes back to false and
    // Capture refuses until the next EndFrame.
    void DeleteTargets() {
        const GLuint fbos[] = {MultiFbo, SingleFbo};
        glDeleteFramebuffers(2, fbos);
        const GLuint rbs[] = {MultiColor, MultiDepth, SingleColor, SingleDepth};
        glDeleteRenderbuffers(4, rbs);
        MultiFbo = MultiColor = MultiDepth = SingleFbo = SingleColor = SingleDepth = 0;
        Width = Height = 0;
        FrameDrawn = false;
    }

    // Makes the single-sampled target in every case, as the place a resolve can go to, and the
    // multisampled one beside it when asked. The size and sample count are recorded only at the
    // very end, so a failure leaves the size at 0 and the next BeginFrame tries again.
    bool MakeTargets(int w, int h, int samples) {
        DeleteTargets();
        GLint maxSamples = 1;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // A driver that gives 8 at most turns a request for 16 into 8. The inner max keeps the
        // upper bound from falling below the lower one, which std::clamp does not allow.
        samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
        glGenFramebuffers(1, &SingleFbo);
        glGenRenderbuffers(1, &SingleColor);
        glBindRenderbuffer(GL_RENDERBUFFER, SingleColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, SingleFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, SingleColor);
        // Single gets depth only when it is drawn into; as the target of a resolve it needs colour
        // alone.
        if (samples <= 1) {
            glGenRenderbuffers(1, &SingleDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, SingleDepth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, SingleDepth);
        }
        bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (ok && samples > 1) {
            glGenFramebuffers(1, &MultiFbo);
            glGenRenderbuffers(1, &MultiColor);
            glBindRenderbuffer(GL_RENDERBUFFER, MultiColor);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
            glGenRenderbuffers(1, &MultiDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, MultiDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, w, h);
            glBindFramebuffer(GL_FRAMEBUFFER, MultiFbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, MultiColor);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, MultiDepth);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
                Log::Warning("Renderer: no multisampled frame buffer; drawing without multisampling");
                // Starts over: the nested call first deletes the half-made targets, and with one
                // sample it cannot come back here.
                return MakeTargets(w, h, 1);
            }
        }
        if (!ok) {
            Log::Error("Renderer: cannot make a " + std::to_string(w) + " x " + std::to_string(h) + " frame buffer");
            DeleteTargets();
            return false;
        }
        Width = w;
        Height = h;
        Samples = samples;
        return true;
    }

    // The multisampled frame resolved into Single.
    void ResolveSingle() {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, MultiFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, SingleFbo);
        // A multisample resolve needs equal sizes on both sides, and it leaves the contents of
        // Multi as they were.
        glBlitFramebuffer(0, 0, Width, Height, 0, 0, Width, Height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        SingleCurrent = true;
    }

    // Needs the context current, so it is called from BeginFrame and Stop and not from the
    // handles' destructors.
    void CollectGarbage() {
        if (!Res) return;
        if (!Res->DeadBuffers.empty()) {
            glDeleteBuffers(static_cast<GLsizei>(Res->DeadBuffers.size()), Res->DeadBuffers.data());
            Res->DeadBuffers.clear();
        }
        if (!Res->DeadArrays.empty()) {
            glDeleteVertexArrays(static_cast<GLsizei>(Res->DeadArrays.size()), Res->DeadArrays.data());
            Res->DeadArrays.clear();
        }
        if (!Res->DeadTextures.empty()) {
            glDeleteTextures(static_cast<GLsizei>(Res->DeadTextures.size()), Res->DeadTextures.data());
            Res->DeadTextures.clear();
        }
    }

    // Grows (or orphans) a streaming buffer and fills its start.
    static void Stream(GLenum target, GLuint buffer, GLsizeiptr& capacity, const void* data, GLsizeiptr bytes) {
        glBindBuffer(target, buffer);
        if (bytes > capacity) {
            // Half as much again leaves room for growth: 10000 bytes make a buffer of 15000, and
            // 100 bytes one of 4096, the minimum.
            capacity = std::max<GLsizeiptr>(bytes + bytes / 2, 4096);
        }
        // Passing no data gives the buffer new storage, so draws already issued can go on reading
        // the old contents without the driver waiting for them. Later draws no longer see those
        // contents, so each upload must hold all that the coming draws read.
        glBufferData(target, capacity, nullptr, GL_STREAM_DRAW);
        if (bytes > 0) glBufferSubData(target, 0, bytes, data);
    }

    // Makes the handle on first use and uploads when the mesh's version has moved on. The mesh
    // owns what the returned pointer refers to. An IndexCount of 0 in it tells DrawPass to skip
    // the mesh.
    GlMeshHandle* Prepare(const Mesh& mesh) {
        auto& slot = GlRenderBackend::HandleOf(mesh);
        auto* h = static_cast<GlMeshHandle*>(slot.get());
        if (h == nullptr || h->Serial != Serial) {
            auto fresh = std::make_unique<GlMeshHandle>();
            fresh->Owner = Res;
            fresh->Serial = Serial;
            glGenVertexArrays(1, &fresh->Vao);
            glGenBuffers(1, &fresh->Vbo);
            glGenBuffers(1, &fresh->Ibo);
            glBindVertexArray(fresh->Vao);
            glBindBuffer(GL_ARRAY_BUFFER, fresh->Vbo);
            // 12 floats, 48 bytes a vertex: position at byte 0, normal at 12, texture coordinates
            // at 24, colour at 32. The staging loop below has to write the same order.
            const GLsizei stride = 12 * sizeof(float);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
            glEnableVertexAttribArray(2);
            glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
            glEnableVertexAttribArray(3);
            glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(8 * sizeof(float)));
            // These advance once per instance, not per vertex. Their pointers are left unset here
            // because DrawPass aims them at each batch's place in the instance buffer.
            for (GLuint a = 4; a <= 9; ++a) {
                glEnableVertexAttribArray(a);
                glVertexAttribDivisor(a, 1);
            }
            // The index buffer binding is part of the vertex array, so it has to be made while the
            // array is bound.
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, fresh->Ibo);
            glBindVertexArray(0);
            Res->Meshes.insert(fresh.get());
            h = fresh.get();
            slot = std::move(fresh); // an old handle of an earlier start frees nothing
            // Makes the version test below see a change, so the new buffers get filled, as long as
            // the mesh's own version is not 0.
            GlRenderBackend::UploadedVersion(mesh) = 0;
        }
        if (GlRenderBackend::UploadedVersion(mesh) != mesh.Version()) {
            // Recorded before the validity test, so a bad mesh is reported once per version and
            // not every frame.
            GlRenderBackend::UploadedVersion(mesh) = mesh.Version();
            ++Uploads;
            if (!mesh.IsValid()) {
                Log::Error("Renderer: mesh \"" + mesh.Name + "\" has bad indices or channels; not drawn");
                h->IndexCount = 0;
                return h;
            }
            const auto& v = mesh.Vertices();
            const auto& n = mesh.Normals();
            const auto& uv = mesh.Uvs();
            const auto& c = mesh.Colors();
            Staging.resize(v.size() * 12);
            float* out = Staging.data();
            for (size_t i = 0; i < v.size(); ++i, out += 12) {
                // Missing channels get neutral values: a zero normal turns lighting off in the
                // shader, and white leaves the tint as it is.
                const Vector3 nn = n.empty() ? Vector3::Zero() : n[i];
                const Vector2 tt = uv.empty() ? Vector2::Zero() : uv[i];
                const Color cc = c.empty() ? Color::White() : c[i];
                const float values[12] = {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, tt.x, tt.y, cc.r, cc.g, cc.b, cc.a};
                std::copy(values, values + 12, out);
            }
            const GLenum usage = mesh.IsDynamic() ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
            const GLsizeiptr vb = static_cast<GLsizeiptr>(Staging.size() * sizeof(float));
            const GLsizeiptr ib = static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t));
            glBindVertexArray(0);
            glBindBuffer(GL_ARRAY_BUFFER, h->Vbo);
            // The storage is reused when the data fits. After 100 vertices (4800 bytes), 50
            // vertices fill the first 2400 bytes and VboBytes stays 4800, so going back to 100
            // needs no new storage either.
            if (mesh.IsDynamic() && vb <= h->VboBytes && vb > 0) {
                glBufferSubData(GL_ARRAY_BUFFER, 0, vb, Staging.data());
            } else {
                glBufferData(GL_ARRAY_BUFFER, vb, Staging.data(), usage);
                h->VboBytes = vb;
            }
            // Bound first, because binding an index buffer changes whichever vertex array is
            // current.
            glBindVertexArray(h->Vao);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, h->Ibo);
            if (mesh.IsDynamic() && ib <= h->IboBytes && ib > 0) {
                glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ib, mesh.Indices().data());
            } else {
                glBufferData(GL_ELEMENT_ARRAY_BUFFER, ib, mesh.Indices().data(), usage);
                h->IboBytes = ib;
            }
            glBindVertexArray(0);
            h->IndexCount = static_cast<GLsizei>(mesh.Indices().size());
        }
        return h;
    }

    // Gives the name to bind, and leaves a non-null texture bound to the active unit as a side
    // effect, so the caller must have chosen that unit first.
    GLuint Prepare(const Texture* texture) {
        if (texture == nullptr) return WhiteTexture;
        auto& slot = GlRenderBackend::HandleOf(*texture);
        auto* h = static_cast<GlTextureHandle*>(slot.get());
        if (h == nullptr || h->Serial != Serial) {
            auto fresh = std::make_unique<GlTextureHandle>();
            fresh->Owner = Res;
            fresh->Serial = Serial;
            glGenTextures(1, &fresh->Name);
            Res->Textures.insert(fresh.get());
            h = fresh.get();
            slot = std::move(fresh);
            GlRenderBackend::UploadedVersion(*texture) = 0;
        }
        glBindTexture(GL_TEXTURE_2D, h->Name);
        if (GlRenderBackend::UploadedVersion(*texture) != texture->Version()) {
            GlRenderBackend::UploadedVersion(*texture) = texture->Version();
            ++Uploads;
            const bool alpha = texture->Format() == TextureFormat::Alpha8;
            const GLenum format = alpha ? GL_RED : GL_RGBA;
            // Rows are packed. With the default alignment of 4, a one-channel texture 5 pixels
            // wide would be read as if each row took 8 bytes.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            // A fresh handle has size 0, so a texture with pixels takes the other branch first and
            // gets its storage before anything is written into it.
            if (h->Width == texture->Width() && h->Height == texture->Height() && h->Format == texture->Format()) {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->Width(), texture->Height(), format, GL_UNSIGNED_BYTE,
                                texture->Pixels().data());
            } else {
                glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->Width(), texture->Height(), 0, format,
                             GL_UNSIGNED_BYTE, texture->Pixels().data());
                h->Width = texture->Width();
                h->Height = texture->Height();
                h->Format = texture->Format();
                // One channel reads as white with the texel as alpha.
                const GLint oneChannel[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
                // The swizzle is set for both formats, since a texture that changes format would
                // otherwise keep the earlier one.
                const GLint fourChannels[4] = {GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA};
                glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, alpha ? oneChannel : fourChannels);
                h->ParametersSet = false;
            }
        }
        if (!h->ParametersSet || h->Filter != texture->Filter || h->Wrap != texture->Wrap) {
            const GLint filter = texture->Filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
            const GLint wrap = texture->Wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
            // Only level 0 is uploaded, and this tells OpenGL not to expect smaller ones.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            h->Filter = texture->Filter;
            h->Wrap = texture->Wrap;
            h->ParametersSet = true;
        }
        return h->Name;
    }

    // Reads until no error is left, because OpenGL can hold several and a leftover would be blamed
    // on the next check. At most 10 are logged in the life of the object, so an error repeated
    // every frame does not flood the log.
    void CheckErrors(const char* where) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
            if (ErrorsLogged < 10) {
                ++ErrorsLogged;
                Log::Error("Renderer: OpenGL error " + std::to_string(static_cast<unsigned>(e)) + " in " + where);
            }
        }
    }
};

GlRenderBackend::GlRenderBackend() : _impl(std::make_unique<Impl>()) {}

GlRenderBackend::~GlRenderBackend() { Stop(); }

// Returns true at once when already running. When a shader fails, the programs that did link are
// deleted again, so a later call begins afresh.
bool GlRenderBackend::Start() {
    Impl& g = *_impl;
    if (g.Started) return true;
    if (!Window::HasGlContext()) {
        Log::Error("Renderer: no OpenGL context");
        return false;
    }
    g.MeshProgram = Link(MeshVertexShader, MeshFragmentShader, "mesh");
    g.UnlitProgram = Link(UnlitVertexShader, UnlitFragmentShader, "unlit");
    g.LineProgram = Link(LineVertexShader, ColorFragmentShader, "line");
    g.OverlayProgram = Link(OverlayVertexShader, OverlayFragmentShader, "overlay");
    g.SkyProgram = Link(SkyVertexShader, SkyFragmentShader, "sky");
    if (!g.MeshProgram || !g.UnlitProgram || !g.LineProgram || !g.OverlayProgram || !g.SkyProgram) {
        for (GLuint p : {g.MeshProgram, g.UnlitProgram, g.LineProgram, g.OverlayProgram, g.SkyProgram})
            if (p) glDeleteProgram(p);
        g.MeshProgram = g.UnlitProgram = g.LineProgram = g.OverlayProgram = g.SkyProgram = 0;
        return false;
    }
    auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    g.MeshU.ViewProjection = u(g.MeshProgram, "uViewProjection");
    g.MeshU.Color = u(g.MeshProgram, "uColor");
    g.MeshU.Emission = u(g.MeshProgram, "uEmission");
    g.MeshU.Gloss = u(g.MeshProgram, "uGloss");
    g.MeshU.Lit = u(g.MeshProgram, "uLit");
    g.MeshU.Texture = u(g.MeshProgram, "uTexture");
    g.MeshU.Detail = u(g.MeshProgram, "uDetail");
    g.MeshU.LightDirection = u(g.MeshProgram, "uLightDirection");
    g.MeshU.LightColor = u(g.MeshProgram, "uLightColor");
    g.MeshU.Ambient = u(g.MeshProgram, "uAmbient");
    g.MeshU.CameraPosition = u(g.MeshProgram, "uCameraPosition");
    g.UnlitU.ViewProjection = u(g.UnlitProgram, "uViewProjection");
    g.UnlitU.Color = u(g.UnlitProgram, "uColor");
    g.UnlitU.Emission = u(g.UnlitProgram, "uEmission");
    g.UnlitU.Texture = u(g.UnlitProgram, "uTexture");
    g.UnlitU.Detail = u(g.UnlitProgram, "uDetail");
    g.UnlitU.Cutoff = u(g.UnlitProgram, "uCutoff");
    g.LineViewProjection = u(g.LineProgram, "uViewProjection");
    g.OverlayScreen = u(g.OverlayProgram, "uScreen");
    g.OverlayTexture = u(g.OverlayProgram, "uTexture");
    g.SkyTop = u(g.SkyProgram, "uTop");
    g.SkyBottom = u(g.SkyProgram, "uBottom");
    glUseProgram(g.MeshProgram);
    // Sampler units are stored in the program, so setting them once is enough: 0 for the main
    // texture, 1 for the detail map.
    glUniform1i(g.MeshU.Texture, 0);
    glUniform1i(g.MeshU.Detail, 1);
    glUseProgram(g.UnlitProgram);
    glUniform1i(g.UnlitU.Texture, 0);
    glUniform1i(g.UnlitU.Detail, 1);
    glUseProgram(g.OverlayProgram);
    glUniform1i(g.OverlayTexture, 0);
    glUseProgram(0);

    glGenTextures(1, &g.WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, g.WhiteTexture);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glGenTextures(1, &g.ClearTexture);
    glBindTexture(GL_TEXTURE_2D, g.ClearTexture);
    // Alpha 0 makes the shader's mix keep the surface colour unchanged.
    const uint8_t clear[4] = {0, 0, 0, 0};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);

    glGenBuffers(1, &g.InstanceVbo);
    glGenVertexArrays(1, &g.LineVao);
    glGenBuffers(1, &g.LineVbo);
    glBindVertexArray(g.LineVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.LineVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(LineVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(LineVertex),
                          reinterpret_cast<const void*>(offsetof(LineVertex, Tint)));
    glGenVertexArrays(1, &g.OverlayVao);
    glGenBuffers(1, &g.OverlayVbo);
    glBindVertexArray(g.OverlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.OverlayVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, Uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(OverlayVertex),
                          reinterpret_cast<const void*>(offsetof(OverlayVertex, Tint)));
    glGenVertexArrays(1, &g.EmptyVao);
    glBindVertexArray(0);

    g.Res = std::make_shared<GlResources>();
    // A new number makes every handle of an earlier start stale, so Prepare replaces it on next
    // use.
    g.Serial = NextSerial();
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    g.GlRenderer = renderer ? renderer : "";
    g.RendererName = std::string("OpenGL ") + (version ? version : "?") + " (" + (renderer ? renderer : "?") + ")";
    g.CheckErrors("start-up");
    g.Started = true;
    return true;
}

void GlRenderBackend::Stop() {
    Impl& g = *_impl;
    if (!g.Started) return;
    g.Started = false;
    if (!Window::HasGlContext()) return; // the context went with its names
    // Names already queued are deleted before Res goes, since nothing else knows them.
    g.CollectGarbage();
    // Free what live meshes and textures hold; they upload again on a later start.
    for (GlMeshHandle* h : g.Res->Meshes) {
        const GLuint buffers[2] = {h->Vbo, h->Ibo};
        glDeleteBuffers(2, buffers);
        glDeleteVertexArrays(1, &h->Vao);
        h->Vao = h->Vbo = h->Ibo = 0;
        // With no owner, the handle's destructor will not queue these deleted names a second time.
        h->Owner.reset();
    }
    for (GlTextureHandle* h : g.Res->Textures) {
        glDeleteTextures(1, &h->Name);
        h->Name = 0;
        h->Owner.reset();
    }
    g.Res.reset();
    g.DeleteTargets();
    for (GLuint p : {g.MeshProgram, g.UnlitProgram, g.LineProgram, g.OverlayProgram, g.SkyProgram}) glDeleteProgram(p);
    g.MeshProgram = g.UnlitProgram = g.LineProgram = g.OverlayProgram = g.SkyProgram = 0;
    const GLuint buffers[] = {g.InstanceVbo, g.LineVbo, g.OverlayVbo};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {g.LineVao, g.OverlayVao, g.EmptyVao};
    glDeleteVertexArrays(3, arrays);
    glDeleteTextures(1, &g.WhiteTexture);
    glDeleteTextures(1, &g.ClearTexture);
    g.InstanceVbo = g.LineVbo = g.OverlayVbo = g.LineVao = g.OverlayVao = g.EmptyVao = g.WhiteTexture = g.ClearTexture = 0;
    g.InstanceBytes = g.LineBytes = g.OverlayBytes = 0;
}

std::string GlRenderBackend::Name() const { return _impl->RendererName; }

// Takes effect at the next BeginFrame, which compares it with what the targets have.
void GlRenderBackend::SetMultisampling(int samples) { _impl->WantedSamples = std::clamp(samples, 1, 16); }

int GlRenderBackend::Multisampling() const { return _impl->Samples > 0 ? _impl->Samples : _impl->WantedSamples; }

std::string GlRenderBackend::GlRendererName() const { return _impl->GlRenderer; }

// Looks for the names in lower case and anywhere in the text, so "LLVMpipe (256 bits)" matches by
// its "llvmpipe".
bool GlRenderBackend::IsSoftwareRenderer(std::string_view glRenderer) {
    std::string lower(glRenderer);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

// Reading resets the count, so two readers would each see only a part. An invalid mesh counts too,
// as Prepare raises the count before its check.
int GlRenderBackend::TakeUploadCount() {
    const int n = _impl->Uploads;
    _impl->Uploads = 0;
    return n;
}

void GlRenderBackend::BeginFrame(int width, int height) {
    Impl& g = *_impl;
    if (!g.Started) return;
    g.CollectGarbage();
    // A size of 0 x 0 becomes 1 x 1, because a Width of 0 means that there are no targets.
    width = std::clamp(width, 1, 16384);
    height = std::clamp(height, 1, 16384);
    if (width != g.Width || height != g.Height || (g.Samples != g.WantedSamples && g.Samples != 0)) {
        // After a failure the size is 0, so the rest of the frame draws nothing. On success the
        // wish is lowered to what was given; otherwise a request for 16 on a driver that gives 8
        // would rebuild the targets every frame.
        if (!g.MakeTargets(width, height, g.WantedSamples)) return;
        // Asked for more samples than the driver has: keep what it gave.
        g.WantedSamples = g.Samples;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, g.DrawTarget());
    glViewport(0, 0, g.Width, g.Height);
    // Scissoring would also limit the clears, so it stays off until an overlay run asks for it.
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CCW);
    glCullFace(GL_BACK);
}

void GlRenderBackend::ClearFrame(const Color& color) {
    Impl& g = *_impl;
    if (!g.Started || g.Width == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g.DrawTarget());
    glDepthMask(GL_TRUE);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// Draws the batches in the order given; sorting is up to the caller. Opaque ones belong before
// transparent ones, since the first transparent batch brings in the sky. Program, blending,
// culling and surface are remembered in locals so that a repeated setting costs no OpenGL call.
// Batches must not be null, nor, when it has entries, Instances and LineVertices.
void GlRenderBackend::DrawPass(const CameraPass& pass) {
    Impl& g = *_impl;
    if (!g.Started || g.Width == 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g.DrawTarget());
    glViewport(0, 0, g.Width, g.Height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (pass.Clear) {
    case CameraClear::Sky:
    // The colour is cleared for Sky as well; the gradient, when asked for, is drawn later over
    // what is still empty.
    case CameraClear::SolidColor:
        glClearColor(pass.Background.r, pass.Background.g, pass.Background.b, pass.Background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClear::Nothing: break;
    }
    GLuint program = 0;
    // -1 means unknown: it equals neither 0 nor 1, so the first request always reaches OpenGL.
    int blend = -1, cull = -1;
    // The sky goes on the far plane after the opaque surfaces (before anything blended), so
    // only the pixels they left empty run its shader.
    bool skyPending = pass.DrawSky;
    auto drawSky = [&] {
        if (!skyPending) return;
        skyPending = false;
        glEnable(GL_DEPTH_TEST);
        // Cleared depth is normally 1.0 and the sky lies at exactly 1.0, so a plain "less than"
        // would reject it.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        program = g.SkyProgram;
        glUseProgram(program);
        glUniform4f(g.SkyTop, pass.SkyTop.r, pass.SkyTop.g, pass.SkyTop.b, pass.SkyTop.a);
        glUniform4f(g.SkyBottom, pass.SkyBottom.r, pass.SkyBottom.g, pass.SkyBottom.b, pass.SkyBottom.a);
        glBindVertexArray(g.EmptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The sky changed both settings without the trackers below, and the depth mask too, which
        // setBlend restores on its next call.
        blend = cull = -1;
    };
    const auto& batches = *pass.Batches;
    if (batches.empty()) {
        drawSky();
        glBindVertexArray(0);
        glDepthMask(GL_TRUE);
        return;
    }

    const auto& inst = *pass.Instances;
    Impl::Stream(GL_ARRAY_BUFFER, g.InstanceVbo, g.InstanceBytes, inst.data(),
                 static_cast<GLsizeiptr>(inst.size() * sizeof(InstanceData)));
    const auto& lines = *pass.LineVertices;
    if (!lines.empty())
        Impl::Stream(GL_ARRAY_BUFFER, g.LineVbo, g.LineBytes, lines.data(),
                     static_cast<GLsizeiptr>(lines.size() * sizeof(LineVertex)));

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Alpha has its own factors so that an opaque frame stays opaque: alpha 0.5 over 1 gives 0.5 +
    // 1 * 0.5 = 1, while the colour factors would give 0.5 * 0.5 + 1 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);

    const Light& light = pass.Lighting;
    // The shader uses the direction without normalising it, so it must have unit length here; one
    // that normalises to zero becomes straight down.
    const Vector3 dir = light.Direction.Normalized() == Vector3::Zero() ? Vector3::Down() : light.Direction.Normalized();
    glUseProgram(g.MeshProgram);
    // Uniforms stay with their program, so those that hold for the whole pass are set once, before
    // any batch.
    glUniformMatrix4fv(g.MeshU.ViewProjection, 1, GL_FALSE, pass.ViewProjection.m);
    glUniform3f(g.MeshU.LightDirection, dir.x, dir.y, dir.z);
    glUniform3f(g.MeshU.LightColor, light.LightColor.r * light.Intensity, light.LightColor.g * light.Intensity,
                light.LightColor.b * light.Intensity);
    glUniform3f(g.MeshU.Ambient, light.Ambient.r, light.Ambient.g, light.Ambient.b);
    glUniform3f(g.MeshU.CameraPosition, pass.Position.x, pass.Position.y, pass.Position.z);
    glUseProgram(g.UnlitProgram);
    glUniformMatrix4fv(g.UnlitU.ViewProjection, 1, GL_FALSE, pass.ViewProjection.m);
    program = g.UnlitProgram;
    bool lineMatrixSet = false;
    // The surface whose uniforms and textures are set, and for which program.
    const Material* lastSurface = nullptr;
    uint64_t lastVersion = 0;
    GLuint lastProgram = 0;
    auto useProgram = [&](GLuint p) {
        if (program == p) return;
        program = p;
        glUseProgram(p);
    };
    auto setBlend = [&](bool on) {
        if (blend == static_cast<int>(on)) return;
        blend = on;
        if (on) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        // Blended surfaces are tested against depth but do not write it, so one does not hide
        // another drawn after it.
        glDepthMask(on ? GL_FALSE : GL_TRUE);
    };
    // Unit 1 holds the detail map (clear when there is none); unit 0 stays the active one.
    const Texture* detailBound = nullptr;
    bool detailSet = false;
    auto setDetail = [&](const Texture* detail) {
        // Only the empty case is skipped. A real texture always goes through Prepare, which may
        // have a newer version to upload.
        if (detailSet && detail == detailBound && detail == nullptr) return;
        detailSet = true;
        detailBound = detail;
        // Unit 1 has to be active before Prepare runs, because Prepare binds the texture to the
        // active unit and would replace the main one.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, detail != nullptr ? g.Prepare(detail) : g.ClearTexture);
        glActiveTexture(GL_TEXTURE0);
    };
    auto setCull = [&](bool on) {
        if (cull == static_cast<int>(on)) return;
        cull = on;
        if (on) {
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
    };

    for (const DrawBatch& b : batches) {
        if (b.Transparent) drawSky();
        if (b.Kind == BatchKind::Line) {
            useProgram(g.LineProgram);
            if (!lineMatrixSet) glUniformMatrix4fv(g.LineViewProjection, 1, GL_FALSE, pass.ViewProjection.m);
            lineMatrixSet = true;
            setBlend(true);
            setCull(false);
            glBindVertexArray(g.LineVao);
            // First and Count are vertices here, but instances for meshes and sprites.
            glDrawArrays(GL_TRIANGLES, b.First, b.Count);
            continue;
        }
        if (b.Geometry == nullptr) continue;
        GlMeshHandle* h = g.Prepare(*b.Geometry);
        if (h->IndexCount == 0) continue;
        if (b.Kind == BatchKind::Sprite) {
            useProgram(g.UnlitProgram);
            // The sprite overwrites uniforms and textures that the last material set, so the next
            // material must set them again even if it is the same one.
            lastSurface = nullptr;
            glUniform4f(g.UnlitU.Color, 1.f, 1.f, 1.f, 1.f);
            glUniform3f(g.UnlitU.Emission, 0.f, 0.f, 0.f);
            glUniform1f(g.UnlitU.Cutoff, 0.f);
            glBindTexture(GL_TEXTURE_2D, g.Prepare(b.Tex));
            setDetail(nullptr);
            setBlend(true);
            setCull(false);
        } else {
            const Material& m = *b.Surface;
            const bool lit = m.Kind() == ShaderKind::Lit;
            useProgram(lit ? g.MeshProgram : g.UnlitProgram);
            // The address alone is not enough: the same material may have a new version, or may
            // now need the other program, whose uniforms were set for something else.
            if (&m != lastSurface || m.Version() != lastVersion || program != lastProgram) {
                lastSurface = &m;
                lastVersion = m.Version();
                lastProgram = program;
                const Color& c = m.GetColor();
                if (lit) {
                    glUniform4f(g.MeshU.Color, c.r, c.g, c.b, c.a);
                    glUniform3f(g.MeshU.Emission, m.Emission().r, m.Emission().g, m.Emission().b);
                    glUniform1f(g.MeshU.Gloss, std::clamp(m.Glossiness(), 0.f, 1.f));
                    glUniform1i(g.MeshU.Lit, 1);
                } else {
                    glUniform4f(g.UnlitU.Color, c.r, c.g, c.b, c.a);
                    glUniform3f(g.UnlitU.Emission, m.Emission().r, m.Emission().g, m.Emission().b);
                    glUniform1f(g.UnlitU.Cutoff, m.IsTransparent() ? 0.f : m.AlphaCutoff());
                }
                glBindTexture(GL_TEXTURE_2D, g.Prepare(m.MainTexture()));
                setDetail(m.DetailTexture());
            }
            setBlend(b.Transparent);
            setCull(true);
        }
        glBindVertexArray(h->Vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.InstanceVbo);
        // The draw call below takes no first instance, so the attributes are moved instead. With
        // First = 3 the base is 3 * 96 = 288, and attributes 4 to 9 start at 288, 304 and so on up
        // to 368.
        const size_t base = static_cast<size_t>(b.First) * sizeof(InstanceData);
        for (GLuint k = 0; k < 6; ++k)
            glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, InstanceStride,
                                  reinterpret_cast<const void*>(base + k * 4 * sizeof(float)));
        glDrawElementsInstanced(GL_TRIANGLES, h->IndexCount, GL_UNSIGNED_INT, nullptr, b.Count);
    }
    // Draws the sky here when no transparent batch has brought it in.
    drawSky();
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the runs in queue order over the finished picture, without depth, so later ones cover
// earlier ones. drawCalls counts the runs really drawn and is 0 on an early return.
void GlRenderBackend::DrawOverlay(const OverlayQueue& queue, int& drawCalls) {
    Impl& g = *_impl;
    drawCalls = 0;
    if (!g.Started || g.Width == 0 || queue.Vertices().empty()) return;
    glBindFramebuffer(GL_FRAMEBUFFER, g.DrawTarget());
    glViewport(0, 0, g.Width, g.Height);
    Impl::Stream(GL_ARRAY_BUFFER, g.OverlayVbo, g.OverlayBytes, queue.Vertices().data(),
                 static_cast<GLsizeiptr>(queue.Vertices().size() * sizeof(OverlayVertex)));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(g.OverlayProgram);
    glUniform2f(g.OverlayScreen, static_cast<float>(g.Width), static_cast<float>(g.Height));
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(g.OverlayVao);
    bool scissor = false;
    for (const OverlayQueue::Run& run : queue.Runs()) {
        if (run.Count <= 0) continue;
        if (run.Clipped) {
            if (!scissor) glEnable(GL_SCISSOR_TEST);
            scissor = true;
            // Rounding outwards keeps pixels that the clip touches in part: 10.3 to 20.2 becomes
            // 10 to 21, a width of 11.
            const GLint x0 = PixelInt(std::floor(run.Clip.XMin())), y0 = PixelInt(std::floor(run.Clip.YMin()));
            const GLint x1 = PixelInt(std::ceil(run.Clip.XMax())), y1 = PixelInt(std::ceil(run.Clip.YMax()));
            // glScissor refuses negative sizes; an inside-out clip becomes an empty one and hides
            // its run.
            glScissor(x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0));
        } else if (scissor) {
            glDisable(GL_SCISSOR_TEST);
            scissor = false;
        }
        glBindTexture(GL_TEXTURE_2D, g.Prepare(run.Tex));
        glBindVertexArray(g.OverlayVao); // texture preparation does not touch it, but stay safe
        glDrawArrays(GL_TRIANGLES, run.First, run.Count);
        ++drawCalls;
    }
    // Must be off before EndFrame, because the scissor also limits a blit.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
}

// Multi goes straight to the window when the sizes match; otherwise, or once that was refused, it
// is resolved into Single, whose copy can be scaled. Without a drawable window the frame is still
// finished and can be captured.
void GlRenderBackend::EndFrame() {
    Impl& g = *_impl;
    if (!g.Started || g.Width == 0) return;
    const int dw = Window::DrawableWidth(), dh = Window::DrawableHeight();
    const bool window = dw > 0 && dh > 0;
    const bool sameSize = dw == g.Width && dh == g.Height;
    g.SingleCurrent = g.Samples <= 1;
    if (g.Samples > 1 && window && sameSize && g.ResolveToWindow) {
        // Empties OpenGL's stored errors, so that one read after the blit can only come from the
        // calls just below.
        g.CheckErrors("the frame");
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.MultiFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, g.Width, g.Height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        if (glGetError() == GL_NO_ERROR) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            g.FrameDrawn = true;
            Window::Swap();
            return;
        }
        // The window's format differs from the frame's: resolve through Single from now on.
        Log::Info("Renderer: the window takes no multisample resolve; resolving through a copy");
        g.ResolveToWindow = false;
    }
    if (g.Samples > 1) {
        g.ResolveSingle();
    }
    if (window) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, g.SingleFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, g.Width, g.Height, 0, 0, dw, dh, GL_COLOR_BUFFER_BIT, sameSize ? GL_NEAREST : GL_LINEAR);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.FrameDrawn = true;
    g.CheckErrors("the frame");
    Window::Swap();
}

// Saves the last frame that EndFrame finished. The present targets must still hold it, so a resize
// in BeginFrame makes this fail until another frame is done.
bool GlRenderBackend::Capture(const std::string& path) {
    Impl& g = *_impl;
    if (!g.Started || !g.FrameDrawn || g.Width == 0) {
        Log::Error("Renderer: no frame drawn yet, no screenshot " + path);
        return false;
    }
    if (!g.SingleCurrent) g.ResolveSingle(); // the multisampled frame still holds it
    const size_t w = static_cast<size_t>(g.Width), h = static_cast<size_t>(g.Height);
    g.Readback.resize(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.SingleFbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, g.Width, g.Height, GL_RGBA, GL_UNSIGNED_BYTE, g.Readback.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // OpenGL reads bottom row first; the file wants the top row first, fully opaque.
    std::vector<uint8_t> image(w * h * 3);
    for (size_t y = 0; y < h; ++y) {
        // With a height of 600, row 0 of the file comes from row 599 of the pixels read.
        const uint8_t* src = g.Readback.data() + (h - 1 - y) * w * 4;
        uint8_t* dst = image.data() + y * w * 3;
        for (size_t x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    if (!PngWriter::Write(path, g.Width, g.Height, 3, image.data())) return false;
    Log::Info("Renderer: screenshot " + path + " (" + std::to_string(g.Width) + " x " + std::to_string(g.Height) + ")");
    return true;
}

} // namespace Platform
