#pragma once
// LevelBase: the component at the root of every built map. It keeps the map's data and
// unique id and the camera point, makes the map's own copies of its materials (so colour
// changes never reach the shared originals), and calls the kind's hooks: OnInitialize when
// the map is built, OnSetMaterial once the copies exist, OnUnload when the map is left.
#include <array>
#include <memory>
#include <string_view>

#include "core/maps/LevelData.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

class LevelBase : public Platform::Component {
public:
    static constexpr std::string_view Color1ID = "_Color1";
    static constexpr std::string_view Color2ID = "_Color2";

    // The sky material currently shown (the last map's copy; the renderer's sky gradient takes
    // its "_Color1" top and "_Color2" bottom); nullptr before any map.
    static std::shared_ptr<Platform::Material> SceneSkybox;

    bool IsInitialized = false;
    std::shared_ptr<LevelData> Data;
    int LevelUniqueID = -1;
    float DistanceCam = -80.f;
    float HeightCam = 21.f;

    Platform::Color Internal_AdditionColor, External_AdditionColor;
    Platform::Color Internal_MultiplicationColor, External_MultiplicationColor;
    Platform::Color Internal_SubstractionColor, External_SubstractionColor;
    Platform::Color Internal_DivisionColor, External_DivisionColor;

    // Keeps data and id, copies the camera point, OnInitialize, then IsInitialized. A missing
    // data record is an error line and leaves the map uninitialised.
    void Initialize(float animatorSpeed, std::shared_ptr<LevelData> levelData, int uniqueID);
    void Unload();
    // Fresh copies of every material, the eight colours from them, the scene's sky, OnSetMaterial.
    void SetMaterial();

    // Colour operations (tools).
    void SetSkyboxColorMaterial1(const Platform::Color& color);
    void SetSkyboxColorMaterial2(const Platform::Color& color);
    void SetWallMaterial(const Platform::Color& color);
    void SetBumperAdditionMaterial_0(const Platform::Color& color);
    void SetBumperAdditionMaterial_1(const Platform::Color& color);
    void SetBumperMultiplicationMaterial_0(const Platform::Color& color);
    void SetBumperMultiplicationMaterial_1(const Platform::Color& color);
    void SetBumperCollisionMaterial_0(const Platform::Color& color);
    void SetBumperCollisionMaterial_1(const Platform::Color& color);
    void SetInternalAdditionColor(const Platform::Color& color) { Internal_AdditionColor = color; }
    void SetExternalAdditionColor(const Platform::Color& color) { External_AdditionColor = color; }
    void SetInternalMultiplicationColor(const Platform::Color& color) { Internal_MultiplicationColor = color; }
    void SetExternalMultiplicationColor(const Platform::Color& color) { External_MultiplicationColor = color; }

    // The map's material copies (nullptr before SetMaterial).
    const std::shared_ptr<Platform::Material>& SkyboxCopy() const { return _skybox; }
    const std::shared_ptr<Platform::Material>& BackgroundCopy() const { return _background; }
    const std::shared_ptr<Platform::Material>& WallCopy() const { return _wall; }
    const std::array<std::shared_ptr<Platform::Material>, 2>& AdditionCopies() const { return _addition; }
    const std::array<std::shared_ptr<Platform::Material>, 2>& MultiplicationCopies() const { return _multiplication; }
    const std::array<std::shared_ptr<Platform::Material>, 2>& SubstractionCopies() const { return _substraction; }
    const std::array<std::shared_ptr<Platform::Material>, 2>& DivisionCopies() const { return _division; }
    const std::array<std::shared_ptr<Platform::Material>, 2>& CollisionCopies() const { return _collision; }
    const std::array<std::shared_ptr<Platform::Material>, 2>& BaseCopies() const { return _base; }

    // The shared substraction / division bumper pairs (named by the configuration's
    // substractionBumperMaterials / divisionBumperMaterials; grey and purple by default).
    static const std::array<std::shared_ptr<Platform::Material>, 2>& SubstractionMaterials();
    static const std::array<std::shared_ptr<Platform::Material>, 2>& DivisionMaterials();

protected:
    virtual void OnInitialize(float animatorSpeed) = 0;
    virtual void OnUnload() = 0;
    virtual void OnSetMaterial() = 0;

    std::array<std::shared_ptr<Platform::Material>, 2> _base;

private:
    void ApplySky() const;
    static std::shared_ptr<Platform::Material> Copy(const std::shared_ptr<Platform::Material>& original);

    std::shared_ptr<Platform::Material> _skybox, _background, _wall;
    std::array<std::shared_ptr<Platform::Material>, 2> _addition, _multiplication, _substraction, _division,
        _collision;
};
