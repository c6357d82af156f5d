#pragma once
// MineFieldBuilder: builds the mine as a place of the game scene, away from the maps, from its
// field description (data/mine/MineField.json, in the map description format of
// core/maps/MapDescription.h): background, walls, the animated spout, the sockets, the
// grinder with its turning MineGrinderParts, the gems' rectangle and the camera point. It
// puts the mine's behaviour on them (MineFaucetController, MineSlotManager with a
// MineSlotController per socket, MineGemControllerManager with the gem template) and the
// MineLiveEventManager at the field's root with its scene references. A file that cannot be
// read gives one error line and the built-in field.
#include <string>

#include "core/maps/MapDescription.h"
#include "platform/math/Vector3.h"
#include "stages/mine/MineLiveEventManager.h"

namespace Platform {
class SceneObject;
}
class MineFaucetController;
class MineGemControllerManager;
class MineSlotManager;

class MineFieldBuilder {
public:
    // The field's file in the data folder.
    static constexpr const char* FileName = "mine/MineField.json";
    // Where the field's origin stands in the world: well left of the maps (at the origin,
    // some 30 units wide) and of the wheel system (40 to the right).
    static constexpr Platform::Vector3 FieldOrigin{-100.f, 0.f, 0.f};

    struct Built {
        Platform::SceneObject* Root = nullptr;
        MineLiveEventManager* Manager = nullptr;
        MineFaucetController* Spout = nullptr;
        MineGemControllerManager* Gems = nullptr;
        MineSlotManager* Sockets = nullptr;
    };

    // The field of dataDirectory/mine/MineField.json (the built-in one when it cannot be read).
    static Built Build(const std::string& dataDirectory);
    // The field of a description, its origin at origin.
    static Built BuildFrom(const MapDescription& description, const Platform::Vector3& origin = FieldOrigin);
    // The built-in field: the shipped file's pieces (walls, one spout, ten sockets, a grinder).
    static MapDescription DefaultDescription();
};
