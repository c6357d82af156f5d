#pragma once
// TagsAndLayers: the main camera's tag and the physics layer names of the game with their
// layer numbers. The numbers are looked up by name once, on first use (a name missing from
// the layer table is an error line and -1, whose mask is empty). DefineGameLayers() puts the
// game's names into the layer table at start-up and looks the numbers up again.
#include <array>
#include <string_view>

class TagsAndLayers {
public:
    static constexpr std::string_view MainCameraTag = "MainCamera";

    static constexpr std::string_view DefaultLayerName = "Default";
    static constexpr std::string_view UILayerName = "UI";
    static constexpr std::string_view BumperLayer = "Bumper";
    static constexpr std::string_view SlotLayer = "Slot";
    static constexpr std::string_view GrinderLayer = "Grinder";
    static constexpr std::string_view NumboControllerLayer = "NumboController";
    static constexpr std::string_view GiftBoxLayer = "GiftBox";
    static constexpr std::string_view PlinkoLayer = "Plinko";
    static constexpr std::string_view ObstacleLayer = "Obstacle";
    static constexpr std::string_view BlockRaycastLayer = "Block Raycast";
    static constexpr std::string_view WheelLayer = "Wheel";
    static constexpr std::string_view NonCollidingNumboLayer = "NonCollidingNumbo";
    static constexpr std::string_view TNTLayer = "TNT";
    static constexpr std::string_view MoneyOffersPinControllerLayer = "MoneyOffersPinController";
    static constexpr std::string_view MineGemLayer = "MineGem";
    static constexpr std::string_view WormholeLayer = "Wormhole";
    static constexpr std::string_view BrickLayer = "Brick";

    static constexpr int LayerCount = 17;
    // The layer names above, in the order above.
    static constexpr std::array<std::string_view, LayerCount> LayerNames = {
        DefaultLayerName, UILayerName,        BumperLayer,          SlotLayer,
        GrinderLayer,     NumboControllerLayer, GiftBoxLayer,       PlinkoLayer,
        ObstacleLayer,    BlockRaycastLayer,  WheelLayer,           NonCollidingNumboLayer,
        TNTLayer,         MoneyOffersPinControllerLayer, MineGemLayer, WormholeLayer,
        BrickLayer,
    };
    // The layer number each name gets from DefineGameLayers ("Default" stays 0).
    static constexpr std::array<int, LayerCount> GameLayerIndices = {0,  5,  6,  7,  8,  9,  10, 11, 12,
                                                                     13, 14, 15, 16, 17, 18, 19, 20};

    static int DefaultLayerIndex();
    static int UILayerIndex();
    static int BumperLayerIndex();
    static int SlotLayerIndex();
    static int GrinderLayerIndex();
    static int NumboControllerLayerIndex();
    static int GiftBoxLayerIndex();
    static int PlinkoLayerIndex();
    static int ObstacleLayerIndex();
    static int BlockRaycastLayerIndex();
    static int WheelLayerIndex();
    static int NonCollidingNumboLayerIndex();
    static int TNTLayerIndex();
    static int MoneyOffersPinControllerLayerIndex();
    static int MineGemLayerIndex();
    static int WormholeLayerIndex();
    static int BrickLayerIndex();

    // Writes the game's layer names into the engine's layer table (at GameLayerIndices),
    // then looks every number up again. Called once at start-up, before the scene is built.
    static void DefineGameLayers();
    // Looks every number up from the layer table now (done by itself on first use).
    static void LookUpLayerIndices();

private:
    struct LayerState {
        std::array<int, LayerCount> Indices{};
        bool LookedUp = false;
    };
    static LayerState& State();
    static int IndexAt(int position);
};
