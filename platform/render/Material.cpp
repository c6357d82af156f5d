/*
 * Keeps a surface's named colours, floats and textures in short lists searched in order, and
 * mirrors the names the shaders read into plain fields. The named setters write both places, so
 * reading a mirrored value needs no search. Every change raises the version while the id stays
 * with the object, so the pair tells a holder of earlier values whether they are out of date.
 */
#include "platform/render/Material.h"

#include <atomic>

namespace Platform {
namespace {

// Atomic, so materials made on different threads still get distinct ids. The first id is 1.
uint64_t NextMaterialId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}

// The pointer leads into the vector and lasts only until an entry is added, so callers write
// through it at once. The typed null gives both returns the same type, and decltype does not
// evaluate list[0], so an empty list is fine.
template <typename List>
auto* FindEntry(List& list, std::string_view name) {
    for (auto& e : list)
        if (e.Name == name) return &e;
    return static_cast<decltype(&list[0])>(nullptr);
}

} // namespace

Material::Material(ShaderKind kind, const Color& color, std::string name)
    : Name(std::move(name)), _kind(kind), _color(color), _id(NextMaterialId()) {
    // Seeds the lists from the fields so that lookups by name agree with them from the start.
    // "_Cutoff" and "_EmissionColor" get no entry until they are set, so until then a lookup by
    // name gives the caller's fallback.
    _colors.push_back({"_Color", color});
    _floats.push_back({"_Glossiness", _glossiness});
}

// Takes a new id, and the version starts again at 1. The texture pointers are shared with the
// source, not the textures duplicated.
Material::Material(const Material& other)
    : Name(other.Name), _kind(other._kind), _color(other._color), _mainTexture(other._mainTexture),
      _detailTexture(other._detailTexture), _glossiness(other._glossiness), _cutoff(other._cutoff), _emission(other._emission), _colors(other._colors), _floats(other._floats),
      _textures(other._textures), _id(NextMaterialId()) {}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    Name = other.Name;
    _kind = other._kind;
    _color = other._color;
    _mainTexture = other._mainTexture;
    _detailTexture = other._detailTexture;
    _glossiness = other._glossiness;
    _cutoff = other._cutoff;
    _emission = other._emission;
    _colors = other._colors;
    _floats = other._floats;
    _textures = other._textures;
    // The id is kept, so the raised version is the only sign that the contents were replaced.
    ++_version;
    return *this;
}

std::shared_ptr<Material> Material::Create(ShaderKind kind, const Color& color, std::string name) {
    return std::make_shared<Material>(kind, color, std::move(name));
}

void Material::SetKind(ShaderKind kind) {
    _kind = kind;
    ++_version;
}

void Material::SetColor(const Color& color) { SetColor("_Color", color); }

void Material::SetColor(std::string_view name, const Color& color) {
    if (auto* e = FindEntry(_colors, name)) {
        e->Value = color;
    } else {
        _colors.push_back({std::string(name), color});
    }
    if (name == "_Color") _color = color;
    if (name == "_EmissionColor") _emission = color;
    ++_version;
}

Color Material::GetColor(std::string_view name, const Color& fallback) const {
    for (const auto& e : _colors)
        if (e.Name == name) return e.Value;
    return fallback;
}

bool Material::HasColor(std::string_view name) const {
    for (const auto& e : _colors)
        if (e.Name == name) return true;
    return false;
}

void Material::SetFloat(std::string_view name, float value) {
    if (auto* e = FindEntry(_floats, name)) {
        e->Value = value;
    } else {
        _floats.push_back({std::string(name), value});
    }
    if (name == "_Glossiness") _glossiness = value;
    if (name == "_Cutoff") _cutoff = value;
    ++_version;
}

float Material::GetFloat(std::string_view name, float fallback) const {
    for (const auto& e : _floats)
        if (e.Name == name) return e.Value;
    return fallback;
}

bool Material::HasFloat(std::string_view name) const {
    for (const auto& e : _floats)
        if (e.Name == name) return true;
    return false;
}

void Material::SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    // The mirrors are filled first because the moves below leave the parameter empty.
    if (name == "_MainTex") _mainTexture = texture;
    if (name == "_DetailMap") _detailTexture = texture;
    if (auto* e = FindEntry(_textures, name)) {
        e->Value = std::move(texture);
    } else {
        _textures.push_back({std::string(name), std::move(texture)});
    }
    ++_version;
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view name) const {
    for (const auto& e : _textures)
        if (e.Name == name) return e.Value;
    return nullptr;
}

// Setting a texture to nullptr keeps its entry, so this can be true while GetTexture returns
// nullptr.
bool Material::HasTexture(std::string_view name) const {
    for (const auto& e : _textures)
        if (e.Name == name) return true;
    return false;
}

} // namespace Platform
