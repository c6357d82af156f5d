/*
 * Declares a settings record whose fields all come from one row list, so that the data members and
 * the field table used for JSON loading cannot drift apart. A record is normally filled first with
 * LoadFromFile and then published with PublishAsset, after which other code reaches it through the
 * static Instance pointer. Changes are announced through two static events, which belong to the
 * type and not to a single record. The listeners receive no arguments, so they have to read the
 * values they need from the record themselves.
 */
#pragma once
// SpecialEditorConfigs: values used only while editing, by the debug options and in showcase
// builds; no game rule reads them. The scene's asset itself (no copy) is published as
// SpecialEditorConfigs::Instance. Colours are lists of red, green, blue, alpha.
#include "core/config/BumperForms.h"
#include "core/config/BumperRotationType.h"
#include "core/config/MoneyType.h"
#include "platform/events/Event.h"
#include "platform/registry/FieldTable.h"

#include <string>
#include <vector>

// Each row gives the field kind, member name, default value, group label and marks; X is supplied
// by whoever expands the list. A new field needs just one row here, because the struct and the
// field table both expand the same list. The parentheses around the colour vectors are needed:
// braces do not protect commas from the preprocessor, so {0.f, 1.f, 0.f, 1.f} alone would be split
// into several arguments. Each row but the last must end in a backslash, and a double-slash
// comment inside the list would swallow all the rows after it.
#define SPECIAL_EDITOR_CONFIGS_FIELDS(X)                                                                               \
    X(Bool, sideSpeedButtonVisible, true, "UI", Marks::None)                                                           \
    X(Float, gravity, 9.8f, "Physics", Marks::None)                                                                    \
    X(Bool, AdsEnabled, false, "Physics", Marks::None)                                                                 \
    X(Enum, CurrencyType, MoneyType::Dollar, "Currency", Marks::None)                                                  \
    X(Bool, ShowMultiplyOperationWithPercent, true, "Currency", Marks::None)                                           \
    X(Bool, NumboCollisionScaleUp, false, "Numbo", Marks::None)                                                        \
    X(Float, NumboStartScale, 1.25f, "Numbo", Marks::None)                                                             \
    X(Float, NumboMaxScale, 3.f, "Numbo", Marks::None)                                                                 \
    X(Int, NumboScaleExtractionCount, 15, "Numbo", Marks::None)                                                        \
    X(Float, BumperScale, 1.f, "Bumper", Marks::None)                                                                  \
    X(Enum, BumperFormType, BumperForms::Sphere, "Bumper", Marks::None)                                                \
    X(FloatList, NumboDefaultColor, (std::vector<float>{0.f, 1.f, 0.f, 1.f}), "Colors", Marks::None)                   \
    X(FloatList, Numbo_K_Color, (std::vector<float>{1.f, 0.85f, 0.f, 1.f}), "Colors", Marks::None)                     \
    X(FloatList, Numbo_M_Color, (std::vector<float>{0.f, 0.87f, 1.f, 1.f}), "Colors", Marks::None)                     \
    X(FloatList, Numbo_B_Color, (std::vector<float>{1.f, 0.26f, 1.f, 1.f}), "Colors", Marks::None)                     \
    X(FloatList, NumboCollisionColor, (std::vector<float>{0.84f, 1.f, 0.f, 1.f}), "Colors", Marks::None)               \
    X(FloatList, SkyboxColor_1, (std::vector<float>{0.18f, 0.27f, 0.43f, 1.f}), "Colors", Marks::None)                 \
    X(FloatList, SkyboxColor_2, (std::vector<float>{0.15f, 0.21f, 0.33f, 1.f}), "Colors", Marks::None)                 \
    X(FloatList, WallColor, (std::vector<float>{0.91f, 0.96f, 1.f, 1.f}), "Colors", Marks::None)                       \
    X(FloatList, BumperAdditionColor_0, (std::vector<float>{0.f, 0.96f, 1.f, 1.f}), "Colors", Marks::None)             \
    X(FloatList, BumperAdditionColor_1, (std::vector<float>{1.f, 0.f, 0.96f, 1.f}), "Colors", Marks::None)             \
    X(FloatList, BumperMultiplicationColor_0, (std::vector<float>{1.f, 0.f, 0.96f, 1.f}), "Colors", Marks::None)       \
    X(FloatList, BumperMultiplicationColor_1, (std::vector<float>{0.f, 0.96f, 1.f, 1.f}), "Colors", Marks::None)       \
    X(FloatList, BumperCollisionColor_0, (std::vector<float>{0.74f, 1.f, 0.f, 1.f}), "Colors", Marks::None)            \
    X(FloatList, BumperCollisionColor_1, (std::vector<float>{0.74f, 1.f, 0.f, 1.f}), "Colors", Marks::None)            \
    X(Bool, SideRewardedSpeedButtonActivated, true, "Side Rewarded Buttons Activated", Marks::None)                    \
    X(Bool, SideRewardedMoneyButtonActivated, true, "Side Rewarded Buttons Activated", Marks::None)                    \
    X(Bool, SideRewardedStartCountButtonActivated, true, "Side Rewarded Buttons Activated", Marks::None)               \
    X(Bool, SideRewardedSpecialBumperButtonActivated, true, "Side Rewarded Buttons Activated", Marks::None)            \
    X(Bool, BalanceDisplayUIActivated, true, "Settings - Balance", Marks::None)                                        \
    X(Bool, SettingsButtonActivated, true, "Settings - Balance", Marks::None)                                          \
    X(Bool, SpeedUpgradeButtonActivated, true, "Settings - Balance", Marks::None)                                      \
    X(Bool, NumberUpgradeButtonActivated, true, "Settings - Balance", Marks::None)                                     \
    X(Bool, AddNumberWithRewardedButtonActivated, true, "Settings - Balance", Marks::None)                             \
    X(Bool, AddNumberButtonActivated, true, "Settings - Balance", Marks::None)                                         \
    X(Float, BumperRotationSpeed, 0.f, "Bumper Rotation", Marks::None)                                                 \
    X(Enum, ChoosenBumperRotationType, BumperRotationType::Any, "Bumper Rotation", Marks::None)                        \
    X(Bool, IsPopEnabled, true, "Pop-up", Marks::None)                                                                 \
    X(Bool, IsMergeBoardVisible, true, "Merge board", Marks::None)                                                     \
    X(Bool, DefaultHasFaucetSpawnCondition, true, "Faucet", Marks::None)                                               \
    X(Bool, DefaultCanPlayMergeSound, true, "Sounds and SFX", Marks::None)                                             \
    X(Bool, DefaultCanPlayPinSound, true, "Sounds and SFX", Marks::None)                                               \
    X(Bool, DefaultCanPlayBumperSound, true, "Sounds and SFX", Marks::None)                                            \
    X(Bool, DefaultCanPlayButtonSound, true, "Sounds and SFX", Marks::None)

// Instance holds an address and does not own the record, so the published object must stay alive
// and in place while others use it. PublishAsset and Initialize differ when an instance exists:
// after PublishAsset(a), PublishAsset(b) still returns a, whereas b.Initialize() makes b the
// instance. Destroying a after that leaves b published.
struct SpecialEditorConfigs {
    using BumperRotationType = ::BumperRotationType;

    // The published asset; nullptr before start-up.
    static SpecialEditorConfigs* Instance;

    // Raised by ForceApplyValues: the debug options assign every option again.
    static Platform::Event<> OnForceApplyRequested;
    // Raised by ResetValues after the reset: the debug options show the new values.
    static Platform::Event<> OnValuesReset;

    // Expands the row list into the data members, in row order. That order is also the order in
    // which they are initialised.
    SPECIAL_EDITOR_CONFIGS_FIELDS(PLATFORM_FIELD_MEMBER)

    SpecialEditorConfigs() = default;
    // A copy takes the field values only. It has its own address and is not published, even when
    // it was made from the published record.
    SpecialEditorConfigs(const SpecialEditorConfigs&) = default;
    // The declared destructor stops the compiler from adding move operations by itself. Without
    // these defaulted ones, moving a record would fall back to copying each colour vector.
    SpecialEditorConfigs(SpecialEditorConfigs&&) = default;
    // Assigning to the published record changes its values in place: Instance keeps pointing to
    // it, and no event is raised. Listeners hear of new values only when ResetValues or
    // ForceApplyValues is called.
    SpecialEditorConfigs& operator=(const SpecialEditorConfigs&) = default;
    SpecialEditorConfigs& operator=(SpecialEditorConfigs&&) = default;
    // A record that is the published instance withdraws itself.
    ~SpecialEditorConfigs();

    // Defined in the source file by PLATFORM_FIELD_TABLE from the same row list; LoadFromFile uses
    // the table to put the JSON data into a record.
    static const Platform::FieldTable<SpecialEditorConfigs>& Fields();

    // Reads the asset's JSON file as GameConfigs::LoadFromFile does.
    static bool LoadFromFile(SpecialEditorConfigs& out, const std::string& path);

    // Start-up: publishes the asset itself when no instance exists, else keeps the existing
    // one. Returns the instance.
    static SpecialEditorConfigs& PublishAsset(SpecialEditorConfigs& asset);

    // Publishes this record as Instance.
    void Initialize();
    // Asks the debug options to assign every option again (OnForceApplyRequested).
    void ForceApplyValues();
    // Sets every field back to the default of a newly made record, then raises OnValuesReset.
    void ResetValues();
};
