#pragma once
// NeutralGameplayServices: the gameplay controller's neighbouring managers as absent: every
// answer is the neutral one (rate and level 1, nothing enabled, nothing spawned, camera moves
// complete at once), with the few answers a test steers as fields: the highest level per
// operation (-1 when missing), the empty places, the placed pieces and the camera points.
#include <map>
#include <vector>

#include "core/gameplay/GameplayServices.h"

class NeutralGameplayServices : public GameplayServices {
public:
    std::map<MathOperationType, int> Highest;
    int EmptyPlaces = 0;
    std::vector<OperationSaveEntry> Pieces;
    Platform::Vector2 CameraPoint{0.f, 21.f};

    void InitializeEconomy(GameplayController&) override {}
    void InitializeMapManagers(GameplayController&) override {}
    float RateOfFireValue() override { return 1.f; }
    int NumberLevelValue() override { return 1; }
    float GoldOreDropChanceExtra() override { return 0.f; }
    bool IsWheelSystemEnabled() override { return false; }
    int WheelTotalCreateValue() override { return 0; }
    int PermanentStartCount() override { return 0; }
    void PrepareBonusLevel(bool) override {}
    void PrepareNormalLevel(Level&, int) override {}
    void UnloadBoardAndStorage() override {}
    void ResetMapUpgrades() override {}
    void UnloadMapManagers() override {}
    void SpawnGoldOre(int, const SpoutPoint&) override {}
    void SpawnBall(int, const SpoutPoint&) override {}
    void SetMysteryBoxesActive(bool) override {}
    void SetFieldGeneratorsActive(bool) override {}
    void SetWheelSystemActive(bool, bool) override {}
    void GiveRandomBoostAsGift() override {}
    int HighestItemLevelForOperation(MathOperationType operation) override;
    Platform::Vector2 WheelCameraPoint() override { return CameraPoint; }
    Platform::Vector2 MineCameraPoint() override { return CameraPoint; }
    void AddMoney(int, std::string_view, std::optional<Platform::Vector3>, std::optional<Platform::Vector2>) override {}
    void AddGold(int, std::string_view, const Platform::Vector3&, Platform::Vector2) override {}
    void RaiseRawMoneyCollected(int) override {}
    void PlaceCamera(const Platform::Vector3&) override {}
    void TransitionCamera(const Platform::Vector3&, float, std::function<void()> completion) override;
    int EmptyPlaceCount() override { return EmptyPlaces; }
    void CollectBoardAndSocketPieces(std::vector<OperationSaveEntry>& out) override;
    void CollectStoragePieces(std::vector<OperationSaveEntry>&) override {}
};
