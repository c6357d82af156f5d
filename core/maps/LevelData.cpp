/*
 * Turns a parsed map description into the data record that maps are built from. It creates one
 * named material per described colour and carries over the template, slot colours, gift box flag
 * and camera point.
 */
#include "core/maps/LevelData.h"

using Platform::Material;
using Platform::ShaderKind;

namespace {
std::shared_ptr<Material> Make(const Platform::Color& color, const std::string& name) {
    return Material::Create(ShaderKind::Lit, color, name);
}
} // namespace

std::shared_ptr<LevelData> LevelData::FromDescription(const MapDescription& description) {
    auto data = std::make_shared<LevelData>();
    const MapMaterialColors& m = description.Materials;
    // Keeps material names distinct between maps: id 7 gives "Map7_Wall" and
    // "Map7_AdditionBumperInner".
    const std::string prefix = "Map" + std::to_string(description.Id) + "_";
    data->ID = description.Id;
    // The record holds its own copy of the description, so the caller's may go away afterwards.
    data->LevelTemplate = std::make_shared<const MapDescription>(description);
    data->Skybox = Material::Create(ShaderKind::Unlit, m.SkyColor1, prefix + "Skybox");
    // The two named colours are what LevelBase::ApplySky reads for the gradient; the plain colour
    // is just the first of them.
    data->Skybox->SetColor("_Color1", m.SkyColor1);
    data->Skybox->SetColor("_Color2", m.SkyColor2);
    data->BackgroundMaterial = Material::Create(ShaderKind::Unlit, m.Background, prefix + "Background");
    data->WallMaterial = Make(m.Wall, prefix + "Wall");
    // One material per listed colour, in order and all under the same name, so they are told apart
    // by index.
    for (size_t i = 0; i < m.Faucets.size(); ++i) data->FaucetMaterials.push_back(Make(m.Faucets[i], prefix + "Faucet"));
    for (int i = 0; i < 2; ++i) {
        const std::string side = i == 0 ? "Inner" : "Outer";
        data->BaseBumperMaterials[i] = Make(m.BaseBumper[i], prefix + "BaseBumper" + side);
        data->AdditionBumperMaterials[i] = Make(m.AdditionBumper[i], prefix + "AdditionBumper" + side);
        data->MultiplicationBumperMaterials[i] = Make(m.MultiplicationBumper[i], prefix + "MultiplicationBumper" + side);
        data->CollisionBumperMaterials[i] = Make(m.CollisionBumper[i], prefix + "CollisionBumper" + side);
    }
    data->PlinkoSlotColors = description.PlinkoSlotColors;
    data->PlinkoStickMaterial = Make(m.PlinkoStick, prefix + "PlinkoStick");
    data->ActiveGiftBox = description.ActiveGiftBox;
    data->DistanceCam = description.DistanceCam;
    data->HeightCam = description.HeightCam;
    return data;
}
