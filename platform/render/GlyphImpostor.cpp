/*
 * Renders glyph meshes in software into the cells of one texture, so that a flat quad can take the
 * mesh's place. Add registers a mesh; Bake then works out nine view directions, sizes the texture
 * and raises a serial number, but draws nothing. Prepare sees by that serial that a glyph's
 * pictures are out of date and has BakeCell draw one per view, along with the quad matrix and
 * texture rectangle that fit it. So the order is Add, Bake, Prepare, and only then PickView and
 * the quad data. The depth and shade buffers are members that each cell reuses, so cells are drawn
 * one after another.
 */
#include "platform/render/GlyphImpostor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

constexpr int Samples = 4;          // per texel and axis: coverage and shading averaged over 16
constexpr float PadTexels = 1.5f;   // clear border around each glyph (bilinear filtering)
constexpr float DefaultGloss = 0.2f; // a material's glossiness unless set

// Compared exactly, without a tolerance: a light that changes a little every frame causes a new
// bake every frame. Directions are compared as given, so a mere change of length counts too.
bool SameLight(const Light& a, const Light& b) {
    return a.Direction == b.Direction && a.LightColor == b.LightColor && a.Intensity == b.Intensity &&
           a.Ambient == b.Ambient;
}

// The views around the camera's: tilted up and down about the glyph's across axis and turned
// left and right about its up axis (a portrait screen spans more up and down).
constexpr float PitchDegrees[3] = {-17.f, 0.f, 17.f};
// A view's index is pitch * 3 + yaw, so index 4 is the view with neither turn.
constexpr float YawDegrees[3] = {-11.f, 0.f, 11.f};

// Rodrigues' rotation formula. The axis must have unit length, or the result is scaled as well as
// turned.
Vector3 RotateAbout(const Vector3& v, const Vector3& axis, float degrees) {
    const float a = degrees * 3.14159265358979f / 180.f, c = std::cos(a), s = std::sin(a);
    return v * c + Vector3::Cross(axis, v) * s + axis * (Vector3::Dot(axis, v) * (1.f - c));
}

// Rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128. Values outside 0 to 1 saturate instead
// of wrapping round.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); }

} // namespace

// The axes are normalized because dot products with them serve as lengths in mesh units. At the
// smallest cell, 8 texels, the two borders still leave 5 for the glyph.
GlyphImpostorAtlas::GlyphImpostorAtlas(const Vector3& front, const Vector3& right, const Vector3& up, int cellPixels)
    : _front(front.Normalized()), _right(right.Normalized()), _up(up.Normalized()),
      _cellPixels(std::clamp(cellPixels, 8, 512)) {
    _surface = Material::Create(ShaderKind::Unlit, Color::White(), "GlyphImpostor");
    // Alpha holds the covered share of a texel, so this cuts the outline where half of it is
    // covered: 8 of 16 samples store 128, just above the cutoff.
    _surface->SetFloat("_Cutoff", 0.5f);
}

// The atlas keeps a plain pointer to the mesh, not a share in it. The index fixes the glyph's
// cells; one more glyph can change the atlas size, so the bake is dropped and Prepare does nothing
// until Bake runs again.
void GlyphImpostorAtlas::Add(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->Impostor) return;
    auto item = std::make_shared<GlyphImpostor>();
    item->_atlas = this;
    item->_mesh = mesh.get();
    item->_index = static_cast<int>(_items.size());
    _items.push_back(item);
    mesh->Impostor = item;
    _baked = false;
}

// The cells hold only the shading of a white surface, and a tint can multiply that by a colour but
// cannot add a texture or a glow to it.
bool GlyphImpostorAtlas::CanStandIn(const Material& m) {
    const Color& e = m.Emission();
    return m.Kind() == ShaderKind::Lit && m.MainTexture() == nullptr && m.DetailTexture() == nullptr && e.r == 0.f &&
           e.g == 0.f && e.b == 0.f;
}

bool GlyphImpostorAtlas::Bake(const Matrix4x4& worldToMesh, const Vector3& viewForward, const Light& light) {
    Vector3 d = worldToMesh.MultiplyVector(viewForward).Normalized();
    // Seen edge-on or from behind, the face would not show: bake it seen head-on.
    if (!(Vector3::Dot(d, _front) < -0.2f)) d = -_front;
    // Stored before the early return below, because PickView needs the current transform even when
    // the pictures are kept.
    _worldToMesh = worldToMesh;
    // The light in the mesh's space, where its normals are.
    const Vector3 lightDir = light.Direction.Normalized() == Vector3::Zero() ? Vector3::Down() : light.Direction.Normalized();
    _lightInMesh = worldToMesh.MultiplyVector(lightDir).Normalized();
    // 0.996 is the cosine of about 5 degrees. The view is compared with that of the last real
    // bake, not of the last call, so a slow turn adds up until it triggers one.
    if (_baked && SameLight(light, _bakedLight) && Vector3::Dot(d, _bakedDirection) > 0.996f) return false;
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 3; ++y) {
            Vector3 v = RotateAbout(RotateAbout(d, _right, PitchDegrees[p]), _up, YawDegrees[y]).Normalized();
            // A tilted view may pass edge-on even if the middle one does not; it then repeats the
            // middle view. BakeCell divides by this dot product, so it must stay well away from
            // zero.
            if (!(Vector3::Dot(v, _front) < -0.2f)) v = d;
            _views[p * 3 + y] = v;
        }
    // Three glyphs need 27 cells: 16 columns and (27 + 15) / 16 = 2 rows. An empty atlas is sized
    // for one glyph, so the texture never has zero size.
    const int n = std::max(Count(), 1) * GlyphImpostor::Views;
    _columns = std::min(n, 16);
    const int rows = (n + _columns - 1) / _columns;
    const int w = _columns * _cellPixels, h = rows * _cellPixels;
    // A texture of the right size is kept, and its cells are overwritten as glyphs are prepared. A
    // new one must also be handed to the material.
    if (!_texture || _texture->Width() != w || _texture->Height() != h) {
        _texture = std::make_shared<Texture>(w, h, TextureFormat::Rgba8);
        _texture->Name = "GlyphImpostorAtlas";
        _texture->Filter = TextureFilter::Bilinear;
        _surface->SetMainTexture(_texture);
    }
    // Makes every glyph's pictures stale at once. Glyphs start at serial 0 and the first bake is
    // 1, so a new glyph is stale too.
    ++_serial;
    _light = light;
    _baked = true;
    _bakedDirection = d;
    _bakedLight = light;
    return true;
}

// Draws the mesh seen along d into its cell: every vertex is moved along d onto the front
// face's plane (where the quad lies), so the walls the eye sees land beside the face as they
// would on screen; the nearest surface wins, shaded as the lit shader shades a white surface.
void GlyphImpostorAtlas::Prepare(const GlyphImpostor& glyph) {
    // Makes repeated calls cheap: a glyph is drawn once per bake, and one from another atlas is
    // ignored.
    if (!_baked || glyph._atlas != this || glyph._bakedSerial == _serial) return;
    GlyphImpostor& item = *_items[static_cast<size_t>(glyph._index)];
    for (int v = 0; v < GlyphImpostor::Views; ++v) BakeCell(item, v, _views[v], _light);
    item._bakedSerial = _serial;
}

// The direction need not be normalized, since its length scales all the dot products alike. On a
// tie the lower index wins.
int GlyphImpostorAtlas::PickView(const Vector3& eyeToGlyph) const {
    const Vector3 d = _worldToMesh.MultiplyVector(eyeToGlyph);
    int best = GlyphImpostor::Views / 2;
    float bestDot = -std::numeric_limits<float>::max();
    for (int v = 0; v < GlyphImpostor::Views; ++v) {
        const float dot = Vector3::Dot(d, _views[v]);
        if (dot > bestDot) {
            bestDot = dot;
            best = v;
        }
    }
    return best;
}

// Fits the slanted projection into the cell, rasterizes depth and shade at 4 by 4 samples per
// texel, averages them, and derives the quad from the same rectangle so that picture and geometry
// agree.
void GlyphImpostorAtlas::BakeCell(GlyphImpostor& item, int view, const Vector3& d, const Light& light) {
    const Mesh& mesh = *item._mesh;
    const auto& vertices = mesh.Vertices();
    const auto& normals = mesh.Normals();
    const auto& indices = mesh.Indices();
    const int cell = _cellPixels;
    // Glyph 2, view 4 is cell 22; with 16 columns that is column 6, row 1.
    const int index = item._index * GlyphImpostor::Views + view;
    const int cx = index % _columns, cy = index / _columns;

    float front = -std::numeric_limits<float>::max();
    for (const Vector3& p : vertices) front = std::max(front, Vector3::Dot(p, _front));
    if (vertices.empty()) front = 0.f;
    const float dn = Vector3::Dot(d, _front);
    float u0 = std::numeric_limits<float>::max(), u1 = -u0, v0 = u0, v1 = -u0;
    // Slides a point along the view until it meets the front plane. Seen at 45 degrees, a vertex
    // 0.25 behind the face lands 0.25 to the side; one on the face stays put.
    auto project = [&](const Vector3& p, float& u, float& v) {
        const Vector3 q = p + d * ((front - Vector3::Dot(p, _front)) / dn);
        u = Vector3::Dot(q, _right);
        v = Vector3::Dot(q, _up);
    };
    for (const Vector3& p : vertices) {
        float u, v;
        project(p, u, v);
        u0 = std::min(u0, u);
        u1 = std::max(u1, u);
        v0 = std::min(v0, v);
        v1 = std::max(v1, v);
    }
    // A mesh without extent gets a unit square, which keeps the scale below finite.
    if (vertices.empty() || !(u1 > u0) || !(v1 > v0)) {
        u0 = v0 = -0.5f;
        u1 = v1 = 0.5f;
    }
    // Texels per mesh unit, the same across and up; the rect keeps a clear border.
    const float scale = (static_cast<float>(cell) - 2.f * PadTexels) / std::max(u1 - u0, v1 - v0);
    const float left = u0 - PadTexels / scale, top = v1 + PadTexels / scale;
    // With 48-texel cells, a glyph 0.6 wide and 1 high has scale 45, so its rectangle is 30 by 48
    // and the rest of the cell stays unused.
    const float rectW = (u1 - u0) * scale + 2.f * PadTexels, rectH = (v1 - v0) * scale + 2.f * PadTexels;

    // Supersampled depth and shade.
    const int size = cell * Samples;
    const float far = std::numeric_limits<float>::max();
    _depth.assign(static_cast<size_t>(size) * size, far);
    _shade.assign(static_cast<size_t>(size) * size * 3, 0.f);
    const Vector3 toLight = -_lightInMesh;
    const Color lc(light.LightColor.r * light.Intensity, light.LightColor.g * light.Intensity,
                   light.LightColor.b * light.Intensity, 1.f);
    // Both the eye and the light count as infinitely far away, so one half vector serves the whole
    // glyph.
    const Vector3 half = (toLight - d).Normalized();
    const float power = 8.f + (96.f - 8.f) * DefaultGloss;
    const float ss = scale * static_cast<float>(Samples); // samples per unit
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const uint32_t ia = indices[t], ib = indices[t + 1], ic = indices[t + 2];
        if (ia >= vertices.size() || ib >= vertices.size() || ic >= vertices.size()) continue;
        float x[3], y[3], z[3];
        const uint32_t id[3] = {ia, ib, ic};
        for (int k = 0; k < 3; ++k) {
            float u, v;
            project(vertices[id[k]], u, v);
            x[k] = (u - left) * ss;
            y[k] = (top - v) * ss;
            // Depth comes from the vertex before it was slid: sliding moves it along d and would
            // lose the true distance. Smaller is nearer the eye.
            z[k] = Vector3::Dot(vertices[id[k]], d);
        }
        const float area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
        if (std::fabs(area) < 1e-6f) continue;
        const int sx0 = std::max(0, static_cast<int>(std::floor(std::min({x[0], x[1], x[2]}))));
        const int sx1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({x[0], x[1], x[2]}))));
        const int sy0 = std::max(0, static_cast<int>(std::floor(std::min({y[0], y[1], y[2]}))));
        const int sy1 = std::min(size - 1, static_cast<int>(std::ceil(std::max({y[0], y[1], y[2]}))));
        Vector3 flat = Vector3::Cross(vertices[ib] - vertices[ia], vertices[ic] - vertices[ia]).Normalized();
        const bool smooth = normals.size() == vertices.size();
        for (int sy = sy0; sy <= sy1; ++sy)
            for (int sx = sx0; sx <= sx1; ++sx) {
                const float px = static_cast<float>(sx) + 0.5f, py = static_cast<float>(sy) + 0.5f;
                // Barycentric weights. Dividing by the signed area makes them positive inside for
                // either winding, so no triangle is culled by its facing.
                const float w0 = ((x[1] - px) * (y[2] - py) - (x[2] - px) * (y[1] - py)) / area;
                const float w1 = ((x[2] - px) * (y[0] - py) - (x[0] - px) * (y[2] - py)) / area;
                const float w2 = 1.f - w0 - w1;
                if (w0 < 0.f || w1 < 0.f || w2 < 0.f) continue;
                const float depth = w0 * z[0] + w1 * z[1] + w2 * z[2];
                const size_t at = static_cast<size_t>(sy) * size + sx;
                if (depth >= _depth[at]) continue;
                _depth[at] = depth;
                Vector3 nrm = smooth ? (normals[ia] * w0 + normals[ib] * w1 + normals[ic] * w2).Normalized() : flat;
                if (Vector3::Dot(nrm, d) > 0.f) nrm = -nrm; // the side the eye sees
                const float diffuse = std::max(Vector3::Dot(nrm, toLight), 0.f);
                const float highlight = std::pow(std::max(Vector3::Dot(nrm, half), 0.f), power) * DefaultGloss;
                _shade[at * 3] = light.Ambient.r + lc.r * (diffuse + highlight);
                _shade[at * 3 + 1] = light.Ambient.g + lc.g * (diffuse + highlight);
                _shade[at * 3 + 2] = light.Ambient.b + lc.b * (diffuse + highlight);
            }
    }

    // Resolve into texels: alpha the covered share, colour the covered samples' mean; clear
    // texels take a neighbour's colour so filtering at the edges does not darken them.
    std::vector<uint8_t> pixels(static_cast<size_t>(cell) * cell * 4, 0);
    for (int ty = 0; ty < cell; ++ty)
        for (int tx = 0; tx < cell; ++tx) {
            float r = 0.f, g = 0.f, b = 0.f;
            int covered = 0;
            for (int j = 0; j < Samples; ++j)
                for (int i = 0; i < Samples; ++i) {
                    const size_t at = static_cast<size_t>(ty * Samples + j) * size + (tx * Samples + i);
                    if (_depth[at] == far) continue;
                    ++covered;
                    r += _shade[at * 3];
                    g += _shade[at * 3 + 1];
                    b += _shade[at * 3 + 2];
                }
            if (covered == 0) continue;
            uint8_t* p = &pixels[(static_cast<size_t>(ty) * cell + tx) * 4];
            const float inv = 1.f / static_cast<float>(covered);
            // Shades may pass 1, so they are stored halved: 1.2 becomes 0.6, or 153. Beyond 2 they
            // saturate.
            p[0] = Byte(r * inv / GlyphImpostor::ShadeRange);
            p[1] = Byte(g * inv / GlyphImpostor::ShadeRange);
            p[2] = Byte(b * inv / GlyphImpostor::ShadeRange);
            p[3] = Byte(static_cast<float>(covered) / (Samples * Samples));
        }
    // Each pass reads one copy and writes another, so colour spreads by exactly one texel, two in
    // all. Alpha stays zero there, so the outline does not grow.
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<uint8_t> grown = pixels;
        for (int ty = 0; ty < cell; ++ty)
            for (int tx = 0; tx < cell; ++tx) {
                uint8_t* p = &grown[(static_cast<size_t>(ty) * cell + tx) * 4];
                if (p[3] != 0 || p[0] != 0 || p[1] != 0 || p[2] != 0) continue;
                for (int k = 0; k < 4; ++k) {
                    const int nx = tx + (k == 0) - (k == 1), ny = ty + (k == 2) - (k == 3);
                    if (nx < 0 || ny < 0 || nx >= cell || ny >= cell) continue;
                    const uint8_t* q = &pixels[(static_cast<size_t>(ny) * cell + nx) * 4];
                    if (q[0] == 0 && q[1] == 0 && q[2] == 0) continue;
                    p[0] = q[0];
                    p[1] = q[1];
                    p[2] = q[2];
                    break;
                }
            }
        pixels.swap(grown);
    }
    _texture->SetRegion(cx * cell, cy * cell, cell, cell, pixels.data());

    const float texW = static_cast<float>(_texture->Width()), texH = static_cast<float>(_texture->Height());
    // Cell rows count from the top but v from the bottom, hence the 1 minus. In a texture 96 high,
    // a full 48-texel cell in the top row starts at v = 0.5.
    item._uv[view] = Vector4{static_cast<float>(cx * cell) / texW, 1.f - (static_cast<float>(cy * cell) + rectH) / texH,
                       rectW / texW, rectH / texH};
    const float quadW = rectW / scale, quadH = rectH / scale;
    const Vector3 centre = _right * (left + quadW * 0.5f) + _up * (top - quadH * 0.5f) + _front * front;
    Matrix4x4 q;
    const Vector3 cols[4] = {_right * quadW, _up * quadH, _front, centre};
    // Stored column by column: the unit quad's corner (-0.5, 0.5) lands exactly on (left, top) in
    // the front plane.
    for (int c = 0; c < 4; ++c) {
        q.m[c * 4] = cols[c].x;
        q.m[c * 4 + 1] = cols[c].y;
        q.m[c * 4 + 2] = cols[c].z;
        q.m[c * 4 + 3] = c == 3 ? 1.f : 0.f;
    }
    item._quad[view] = q;
}

} // namespace Platform
