#pragma once
// GameConfigs: the game's tuning record. The configuration asset (data/GameConfigs.json) is
// loaded into one record; a working copy of it is published as GameConfigs::Instance and read
// directly by every part of the game. After the loading screen the copy takes remote values
// once per process (field name = remote key), then the per-map socket purchase kinds are
// parsed from LevelBasedOverrideSlotPurchaseTypes.
//
// The fields are declared once, in the three field lists included below (in declaration
// order); they give the members with their defaults and the field table used for loading and
// remote values.
#include "core/config/BumperForms.h"
#include "core/config/GameConfigsCoreFields.h"
#include "core/config/GameConfigsEconomyFields.h"
#include "core/config/GameConfigsSideStageFields.h"
#include "core/config/MoneyType.h"
#include "platform/registry/FieldTable.h"
#include "platform/registry/RemoteSource.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#define GAME_CONFIGS_FIELDS(X)                                                                                         \
    GAME_CONFIGS_CORE_FIELDS(X)                                                                                        \
    GAME_CONFIGS_ECONOMY_FIELDS(X)                                                                                     \
    GAME_CONFIGS_SIDE_STAGE_FIELDS(X)

struct GameConfigs {
    using BumperForms = ::BumperForms;
    using MoneyType = ::MoneyType;

    // The working copy; nullptr before start-up.
    static GameConfigs* Instance;
    // The working copy, or the built-in defaults while none is published (start-up, tests).
    static const GameConfigs& Current();

    // Set once remote values have been applied to this record; never cleared.
    bool IsRemoteConfigApplied = false;
    // Socket purchase kinds that replace SlotPurchaseTypes on the map with that id; filled by
    // ParseLevelBasedSlotPurchaseTypes, empty until then.
    std::map<int, std::vector<int>> LevelBasedSlotPurchaseTypes;

    GAME_CONFIGS_FIELDS(PLATFORM_FIELD_MEMBER)

    GameConfigs() = default;
    GameConfigs(const GameConfigs&) = default;
    GameConfigs(GameConfigs&&) = default;
    GameConfigs& operator=(const GameConfigs&) = default;
    GameConfigs& operator=(GameConfigs&&) = default;
    // A record that is the published instance withdraws itself.
    ~GameConfigs();

    static const Platform::FieldTable<GameConfigs>& Fields();

    // Reads the configuration asset: out starts from the defaults and takes every field
    // present in the JSON file. A value of the wrong type keeps the field's default with an
    // error line naming it; an unreadable file gives an error line and the defaults. True when
    // everything read cleanly.
    static bool LoadFromFile(GameConfigs& out, const std::string& path);

    // Start-up: when no instance is published yet, copies the asset into the process-lifetime
    // working copy and initialises it (remote values go to the copy, never to the asset);
    // otherwise (after a scene reload) keeps the existing instance. Returns the instance.
    static GameConfigs& PublishWorkingCopy(const GameConfigs& asset);

    // Publishes this record as Instance and empties LevelBasedSlotPurchaseTypes.
    void Initialize();

    // Applies remote values (AutoRemoteConfig as the automatic-mode switch), parses
    // LevelBasedSlotPurchaseTypes and sets IsRemoteConfigApplied. Does nothing once applied, so
    // values are taken once per process. Returns the number of fields read from the source.
    int ApplyRemoteConfig(Platform::RemoteSource& source);

    // Rebuilds LevelBasedSlotPurchaseTypes from LevelBasedOverrideSlotPurchaseTypes: entries
    // "mapId#kind_kind_..." separated by "|". The first fault (an entry without "#", a piece
    // that is not an integer, a repeated map id) ends the parse with an error line; entries
    // read before it stay.
    void ParseLevelBasedSlotPurchaseTypes();

    // The socket purchase kinds of a map: its override when present, else SlotPurchaseTypes.
    const std::vector<int>& SlotPurchaseTypesForMap(int mapId) const;
};
