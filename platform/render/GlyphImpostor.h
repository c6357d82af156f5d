#pragma once
// GlyphImpostor: a glyph mesh drawn in the window as one flat textured quad. The glyphs of
// one family (e.g. the ball numbers) share a GlyphImpostorAtlas: a texture with one cell per
// glyph holding a picture of the mesh as the lit shader shows it (a white surface: the front
// face and the extruded walls the camera sees, with their shading) from the camera's view
// direction, baked on the CPU when first drawn. A perspective camera sees each glyph from a
// slightly different angle (the walls of a glyph high on the screen show below its face, of
// one low on the screen above it), so each glyph is baked seen from a few angles around the
// camera's view and each quad takes the picture nearest its own view. A glyph is baked when
// first drawn (a few milliseconds), so glyphs never shown cost nothing. The renderer draws a mesh that carries an
// impostor (Mesh::Impostor) as that quad, tinted by its material's colour, alpha-tested in
// the opaque pass, every glyph of an atlas in one batch; the mesh itself stays what the game
// uses (bounds, colliders, particles), and the null back end never draws quads.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Matrix4x4.h"
#include "platform/math/Vector3.h"
#include "platform/math/Vector4.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace Platform {

class GlyphImpostorAtlas;

class GlyphImpostor {
public:
    // The views each glyph is baked from: a grid of angles around the camera's view.
    static constexpr int Views = 9;
    // A lit surface can be brighter than its colour (light and ambient add up past 1): the
    // texels hold the shading divided by this, and the quad's tint is the colour times it.
    static constexpr float ShadeRange = 2.f;

    // Maps the unit quad (MeshFactory::Quad(), x and y from -0.5 to 0.5) onto the glyph's
    // front plane in the mesh's own space, for one view; valid once the atlas is baked.
    const Matrix4x4& QuadMatrix(int view) const { return _quad[view]; }
    // The quad's part of the atlas for one view: uv' = uv * (z, w) + (x, y).
    const Vector4& UvRect(int view) const { return _uv[view]; }
    GlyphImpostorAtlas& Atlas() const { return *_atlas; }
    const Mesh& Source() const { return *_mesh; }

private:
    friend class GlyphImpostorAtlas;
    GlyphImpostorAtlas* _atlas = nullptr;
    const Mesh* _mesh = nullptr;
    int _index = 0;
    uint64_t _bakedSerial = 0; // the atlas's bake it was drawn in
    Matrix4x4 _quad[Views];
    Vector4 _uv[Views];
};

class GlyphImpostorAtlas {
public:
    // The glyphs' front face looks along `front` (mesh space); `right` and `up` run along the
    // face as a reader sees it. `cellPixels`: the size of one glyph's cell in the texture.
    GlyphImpostorAtlas(const Vector3& front, const Vector3& right, const Vector3& up, int cellPixels = 48);

    // Gives the mesh an impostor in this atlas (the atlas must outlive the mesh's drawing;
    // meshes made once per family live as long as it). A mesh with an impostor keeps it.
    void Add(const std::shared_ptr<Mesh>& mesh);
    int Count() const { return static_cast<int>(_items.size()); }

    // Sets the views for a camera looking along `viewForward` (world space) at glyphs whose
    // world-to-mesh transform is `worldToMesh` (the glyphs of an atlas never turn: all share
    // it) under `light`; unless the last bake had the same light and a view within a few
    // degrees, every glyph is to be baked again (returns true).
    bool Bake(const Matrix4x4& worldToMesh, const Vector3& viewForward, const Light& light);
    // Bakes the glyph's pictures if this bake has not yet (after Bake).
    void Prepare(const GlyphImpostor& glyph);
    // The baked view nearest a glyph seen along `eyeToGlyph` (world space).
    int PickView(const Vector3& eyeToGlyph) const;
    bool IsBaked() const { return _baked; }
    // The quads' material: unlit, white, the atlas texture, texels under half alpha cut away.
    const std::shared_ptr<Material>& Surface() const { return _surface; }
    const std::shared_ptr<Texture>& AtlasTexture() const { return _texture; }

    // Whether a glyph drawn with this material looks the same as a tinted quad: opaque, lit,
    // untextured and without emission.
    static bool CanStandIn(const Material& material);

private:
    void BakeCell(GlyphImpostor& item, int view, const Vector3& d, const Light& light);

    Vector3 _front, _right, _up;
    int _cellPixels = 48;
    int _columns = 8;
    std::vector<std::shared_ptr<GlyphImpostor>> _items;
    std::shared_ptr<Texture> _texture;
    std::shared_ptr<Material> _surface;
    bool _baked = false;
    uint64_t _serial = 0; // grows with every Bake that changes the pictures
    Vector3 _bakedDirection;
    Matrix4x4 _worldToMesh;
    Vector3 _lightInMesh; // while baking
    Vector3 _views[GlyphImpostor::Views]; // mesh space, from the eye
    Light _bakedLight;
    Light _light;
    std::vector<float> _depth; // reused by the bake
    std::vector<float> _shade;
};

} // namespace Platform
