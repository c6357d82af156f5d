/*
 * Fills a settings record from JSON, publishes one record through a shared pointer, and tells
 * listeners through events when its values are to be applied again or were reset.
 */
#include "core/config/SpecialEditorConfigs.h"

#include "core/config/ConfigFile.h"

#include <nlohmann/json.hpp>

PLATFORM_FIELD_TABLE(SpecialEditorConfigs, SPECIAL_EDITOR_CONFIGS_FIELDS)

SpecialEditorConfigs* SpecialEditorConfigs::Instance = nullptr;
Platform::Event<> SpecialEditorConfigs::OnForceApplyRequested;
Platform::Event<> SpecialEditorConfigs::OnValuesReset;

SpecialEditorConfigs::~SpecialEditorConfigs() {
    // The check lets temporary records, such as those made for a reset, die without withdrawing
    // the published one.
    if (Instance == this) Instance = nullptr;
}

bool SpecialEditorConfigs::LoadFromFile(SpecialEditorConfigs& out, const std::string& path) {
    // A failed read therefore leaves defaults, not earlier values.
    out = SpecialEditorConfigs{};
    nlohmann::json data;
    if (!ConfigFile::Read(path, "SpecialEditorConfigs", data)) return false;
    return Fields().LoadJson(out, data, path);
}

SpecialEditorConfigs& SpecialEditorConfigs::PublishAsset(SpecialEditorConfigs& asset) {
    if (Instance == nullptr) asset.Initialize();
    return *Instance;
}

void SpecialEditorConfigs::Initialize() { Instance = this; }

void SpecialEditorConfigs::ForceApplyValues() { OnForceApplyRequested.Raise(); }

void SpecialEditorConfigs::ResetValues() {
    *this = SpecialEditorConfigs{};
    OnValuesReset.Raise();
}
