#pragma once
// Material: how a surface is shaded: a shader kind and named parameters. The shaders
// read "_Color" (base colour, multiplied by the vertex colour and the texture),
// "_MainTex" (texture), "_DetailMap" (a texture laid over the main one by its own alpha:
// cracks, scratches), "_Glossiness" (0..1, the lit highlight) and "_EmissionColor"
// (added light); other names are kept for game code. Materials are shared by renderers
// (std::shared_ptr); MeshRenderer::GetMaterialInstance() makes a renderer its own copy.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/render/Texture.h"

namespace Platform {

enum class ShaderKind {
    Lit,              // one directional light and ambient light
    Unlit,            // the colour as is
    UnlitTransparent, // the colour as is, alpha blended, drawn after opaque surfaces
};

class Material {
public:
    explicit Material(ShaderKind kind = ShaderKind::Lit, const Color& color = Color::White(), std::string name = "");
    // A copy has the same kind and parameters under a new identity.
    Material(const Material& other);
    Material& operator=(const Material& other);

    static std::shared_ptr<Material> Create(ShaderKind kind = ShaderKind::Lit, const Color& color = Color::White(),
                                            std::string name = "");

    std::string Name;

    ShaderKind Kind() const { return _kind; }
    void SetKind(ShaderKind kind);
    bool IsTransparent() const { return _kind == ShaderKind::UnlitTransparent; }

    // "_Color"
    const Color& GetColor() const { return _color; }
    void SetColor(const Color& color);

    // Named parameters; a missing one reads as the fallback.
    void SetColor(std::string_view name, const Color& color);
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    bool HasColor(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.f) const;
    bool HasFloat(std::string_view name) const;
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const;
    bool HasTexture(std::string_view name) const;

    // "_MainTex" (nullptr: white)
    const Texture* MainTexture() const { return _mainTexture.get(); }
    void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    // "_DetailMap" (nullptr: nothing laid over)
    const Texture* DetailTexture() const { return _detailTexture.get(); }

    // Cached values of the parameters the shaders read.
    float Glossiness() const { return _glossiness; }
    // "_Cutoff": texels whose alpha is below it are cut away (0: nothing is).
    float AlphaCutoff() const { return _cutoff; }
    const Color& Emission() const { return _emission; }

    uint64_t Id() const { return _id; }
    uint64_t Version() const { return _version; }

private:
    template <typename T>
    struct Entry {
        std::string Name;
        T Value;
    };

    ShaderKind _kind = ShaderKind::Lit;
    Color _color = Color::White();
    std::shared_ptr<Texture> _mainTexture;
    std::shared_ptr<Texture> _detailTexture;
    float _glossiness = 0.2f;
    float _cutoff = 0.f;
    Color _emission = Color::Clear();
    std::vector<Entry<Color>> _colors;
    std::vector<Entry<float>> _floats;
    std::vector<Entry<std::shared_ptr<Texture>>> _textures;
    uint64_t _id = 0;
    uint64_t _version = 1;
};

} // namespace Platform
