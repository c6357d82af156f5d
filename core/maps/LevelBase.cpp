/*
 * Sets up a map from its data record and manages the map's own material copies. Initialize has to
 * succeed first, because SetMaterial does nothing until Data is set. SetMaterial then makes the
 * copies, reads the colour fields from them, and makes this map's sky the scene's sky. The later
 * colour setters change those copies, and the bumper setters for addition and multiplication also
 * keep the matching colour field in step. The sky is state shared by all maps through SceneSkybox.
 */
#include "core/maps/LevelBase.h"

#include "core/config/GameConfigs.h"
#include "platform/log/Log.h"
#include "platform/render/Renderer.h"

using Platform::Color;
using Platform::Material;

// A strong reference, so the last map's sky copy stays alive after that map is gone, until another
// map's SetMaterial replaces it.
std::shared_ptr<Material> LevelBase::SceneSkybox;

namespace {
// A shared pair named by the configuration's list; the colour comes from a known name or the fallback.
std::array<std::shared_ptr<Material>, 2> MakePair(const std::vector<std::string>* names, const Color& inner,
                                                  const Color& outer, const char* fallbackName) {
    std::array<std::shared_ptr<Material>, 2> pair;
    for (int i = 0; i < 2; ++i) {
        std::string name = fallbackName + std::string(i == 0 ? "Inner" : "Outer");
        // Each name falls back on its own: a list holding only "A" gives "A" for the inner
        // material and, with the prefix "DivisionBumper", "DivisionBumperOuter" for the outer. The
        // colours are the same either way.
        if (names != nullptr && static_cast<int>(names->size()) > i && !(*names)[static_cast<size_t>(i)].empty())
            name = (*names)[static_cast<size_t>(i)];
        pair[static_cast<size_t>(i)] = Material::Create(Platform::ShaderKind::Lit, i == 0 ? inner : outer, name);
    }
    return pair;
}
} // namespace

const std::array<std::shared_ptr<Material>, 2>& LevelBase::SubstractionMaterials() {
    // Built once, on the first call. The configuration's names count only if GameConfigs::Instance
    // is set by then, since later changes are not picked up.
    static const std::array<std::shared_ptr<Material>, 2> pair =
        MakePair(GameConfigs::Instance ? &GameConfigs::Instance->substractionBumperMaterials : nullptr,
                 Color(0.75f, 0.75f, 0.78f), Color(0.45f, 0.45f, 0.5f), "SubstractionBumper");
    return pair;
}

const std::array<std::shared_ptr<Material>, 2>& LevelBase::DivisionMaterials() {
    static const std::array<std::shared_ptr<Material>, 2> pair =
        MakePair(GameConfigs::Instance ? &GameConfigs::Instance->divisionBumperMaterials : nullptr,
                 Color(0.7f, 0.45f, 0.9f), Color(0.45f, 0.25f, 0.65f), "DivisionBumper");
    return pair;
}

std::shared_ptr<Material> LevelBase::Copy(const std::shared_ptr<Material>& original) {
    // A missing original gives a default material instead of nullptr, so SetMaterial can read
    // colours from the copies without checking each one.
    if (!original) return Material::Create();
    return std::make_shared<Material>(*original);
}

void LevelBase::Initialize(float animatorSpeed, std::shared_ptr<LevelData> levelData, int uniqueID) {
    // Checked before any field is written, so a rejected call leaves the map's earlier state as it
    // was.
    if (!levelData || !levelData->LevelTemplate) {
        Platform::Log::Error("LevelBase::Initialize without map data; the map stays empty.");
        return;
    }
    // levelData is empty after the move; everything below reads through Data.
    Data = std::move(levelData);
    LevelUniqueID = uniqueID;
    DistanceCam = Data->DistanceCam;
    HeightCam = Data->HeightCam;
    // Runs after the data, id and camera point are in place, so the override can use them;
    // IsInitialized is still false while it runs.
    OnInitialize(animatorSpeed);
    IsInitialized = true;
}

void LevelBase::Unload() { OnUnload(); }

void LevelBase::SetMaterial() {
    if (!Data) return;
    _skybox = Copy(Data->Skybox);
    _background = Copy(Data->BackgroundMaterial);
    _wall = Copy(Data->WallMaterial);
    const auto& sub = SubstractionMaterials();
    const auto& div = DivisionMaterials();
    for (size_t i = 0; i < 2; ++i) {
        _addition[i] = Copy(Data->AdditionBumperMaterials[i]);
        _multiplication[i] = Copy(Data->MultiplicationBumperMaterials[i]);
        _collision[i] = Copy(Data->CollisionBumperMaterials[i]);
        _substraction[i] = Copy(sub[i]);
        _division[i] = Copy(div[i]);
    }
    // Read from the copies, so these fields start out equal to what the map shows. The collision
    // pair has no such fields.
    Internal_AdditionColor = _addition[0]->GetColor();
    External_AdditionColor = _addition[1]->GetColor();
    Internal_MultiplicationColor = _multiplication[0]->GetColor();
    External_MultiplicationColor = _multiplication[1]->GetColor();
    Internal_SubstractionColor = _substraction[0]->GetColor();
    External_SubstractionColor = _substraction[1]->GetColor();
    Internal_DivisionColor = _division[0]->GetColor();
    External_DivisionColor = _division[1]->GetColor();
    // Must come before ApplySky, which pushes colours only when this map's copy is the scene's
    // sky.
    SceneSkybox = _skybox;
    ApplySky();
    OnSetMaterial();
}

void LevelBase::ApplySky() const {
    // Compares the pointers, not the colours: once another map has taken over the sky, changes to
    // this map's copy no longer reach the renderer.
    if (_skybox && SceneSkybox == _skybox)
        Platform::Renderer::SetSky(_skybox->GetColor(Color1ID), _skybox->GetColor(Color2ID));
}

void LevelBase::SetSkyboxColorMaterial1(const Color& color) {
    if (!_skybox) return;
    _skybox->SetColor(Color1ID, color);
    ApplySky();
}
void LevelBase::SetSkyboxColorMaterial2(const Color& color) {
    if (!_skybox) return;
    _skybox->SetColor(Color2ID, color);
    ApplySky();
}
void LevelBase::SetWallMaterial(const Color& color) {
    if (_wall) _wall->SetColor(color);
}
void LevelBase::SetBumperAdditionMaterial_0(const Color& color) {
    // Without a copy, only the field changes, and the next SetMaterial overwrites it with the
    // colour from the data.
    if (_addition[0]) _addition[0]->SetColor(color);
    Internal_AdditionColor = color;
}
void LevelBase::SetBumperAdditionMaterial_1(const Color& color) {
    if (_addition[1]) _addition[1]->SetColor(color);
    External_AdditionColor = color;
}
void LevelBase::SetBumperMultiplicationMaterial_0(const Color& color) {
    if (_multiplication[0]) _multiplication[0]->SetColor(color);
    Internal_MultiplicationColor = color;
}
void LevelBase::SetBumperMultiplicationMaterial_1(const Color& color) {
    if (_multiplication[1]) _multiplication[1]->SetColor(color);
    External_MultiplicationColor = color;
}
void LevelBase::SetBumperCollisionMaterial_0(const Color& color) {
    if (_collision[0]) _collision[0]->SetColor(color);
}
void LevelBase::SetBumperCollisionMaterial_1(const Color& color) {
    if (_collision[1]) _collision[1]->SetColor(color);
}
