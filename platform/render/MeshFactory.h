#pragma once
// MeshFactory: primitive meshes made in code: spheres, boxes, cylinders, n-gon prisms,
// triangle prisms, quads and extruded outlines. All are centred on the origin with
// outward normals and texture coordinates. Extruded shapes (cylinder, prisms, outlines)
// are drawn in the x-y plane and pushed along their axis, by default z: their flat faces
// then look at a camera on the -z side. Share the results between renderers.
#include <memory>
#include <vector>

#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/Mesh.h"
#include "platform/render/PolygonTriangulator.h"

namespace Platform {

enum class Axis { X, Y, Z };

class MeshFactory {
public:
    // Latitude-longitude sphere: segments around (at least 3), rings pole to pole (at least 2).
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 24, int rings = 16);
    // Subdivided icosahedron (more even triangles; 20 * 4^subdivisions of them, up to 5 steps).
    static std::shared_ptr<Mesh> IcoSphere(float radius = 0.5f, int subdivisions = 2);
    static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::One());
    // Smooth sides, flat ends; its length runs along the axis.
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float length = 1.f, int segments = 24, Axis axis = Axis::Z);
    // An n-gon (sides 3 to 256) of that corner radius, first corner at startDegrees
    // (90: straight up), pushed `depth` along the axis; flat sides.
    static std::shared_ptr<Mesh> Prism(int sides, float radius = 0.5f, float depth = 1.f, Axis axis = Axis::Z,
                                       float startDegrees = 90.f);
    // A triangle filling size.x by size.y (apex up, base down), size.z deep.
    static std::shared_ptr<Mesh> TrianglePrism(const Vector3& size = Vector3::One(), Axis axis = Axis::Z);
    // A quad in the x-y plane facing -z; uv 0..1 from its lower-left corner.
    static std::shared_ptr<Mesh> Quad(const Vector2& size = Vector2::One());

    // Closed outlines (with holes, sorted by the fill rule) pushed `depth` along z:
    // front face at z = -depth / 2 facing -z, back face at +depth / 2. Side corners
    // sharper than smoothDegrees stay hard. Fills `out` (cleared first); false when
    // some outline could not be triangulated cleanly.
    // backFace false leaves out the flat face on the +z side (shapes that always face a
    // camera on the -z side: the walls stay, the face nobody sees goes).
    static bool Extrude(const std::vector<std::vector<Vector2>>& contours, float depth, Mesh& out,
                        FillRule rule = FillRule::EvenOdd, float smoothDegrees = 0.f, Axis axis = Axis::Z,
                        bool backFace = true);
};

} // namespace Platform
