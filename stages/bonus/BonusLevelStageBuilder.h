#pragma once
// BonusLevelStageBuilder: builds a bonus map's stage in code, under the map's root: the path
// drawer with its line and finger particles, the player's number object at the start point,
// the map's number and operation objects and the final object at the finish point (from the
// map's description), and the rules component that ties them together. The rules initialise
// from the map's MaterialsReady (once per map). Install() makes every bonus map build it.

class BonusLevel;
class BonusLevelNumboManager;
struct MapDescription;

namespace Platform {
class SceneObject;
}

namespace Kaltro::Tallix::BonusLevel {

class BonusLevelStageBuilder {
public:
    // Bonus maps build their stage (BonusLevel::StageBuilder).
    static void Install();
    // Builds the stage under the map's root; the rules initialise from its MaterialsReady.
    static BonusLevelNumboManager* Build(::BonusLevel& map);
    // Builds the stage from a description under the parent (no map: tests and tools); call
    // the rules' Initialize yourself.
    static BonusLevelNumboManager* BuildFrom(const MapDescription& description, Platform::SceneObject& parent);
};

} // namespace Kaltro::Tallix::BonusLevel
