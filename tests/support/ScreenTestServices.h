#pragma once
// ScreenTestServices: the game side the screen tests' fixtures build on: the marketing facade on
// its test platforms (info log level, so analytics calls show as log lines), a game manager with
// its money wallet and the gold wallet, and a search of the captured log lines.
#include <initializer_list>
#include <memory>
#include <string>

#include "core/config/GameConfigs.h"
#include "core/game/GameManager.h"
#include "core/wallet/PlayerWallet.h"
#include "marketing/MarketingConfigs.h"
#include "marketing/MarketingManager.h"
#include "platform/log/Log.h"
#include "platform/scene/SceneObject.h"

class ScreenTestServices {
public:
    // The facade over the configuration (switched to the test platforms and the info log
    // level), initialised.
    static std::unique_ptr<KaltroGames::Marketing::MarketingManager>
    StartMarketing(KaltroGames::Marketing::MarketingConfigs& configs) {
        configs.UseDummyPlatforms = true;
        configs.MarketingManagerLogLevel = 4;
        auto marketing = std::make_unique<KaltroGames::Marketing::MarketingManager>(configs);
        KaltroGames::Marketing::MarketingManager::Initialize();
        return marketing;
    }

    // A game manager on its own object with the configuration (none: left unset), the level's
    // money multiplier 1, a fresh money wallet, and gold made the gold wallet it uses.
    static GameManager* MakeGameManager(GameConfigs* config, std::unique_ptr<PlayerWallet>& gold) {
        GameManager* manager = Platform::SceneObject::Create("GameManager")->AddComponent<GameManager>();
        manager->gameConfigs = config;
        manager->SoftCurrencyMultiplierForLevel = 1.f;
        manager->PlayerWallet = std::make_unique<PlayerWallet>("PlayerCurrencyAmount", 0, 0, true);
        gold = std::make_unique<PlayerWallet>("PlayerIAPCurrencyAmountKey", 0, 2, false);
        manager->GoldWallet = gold.get();
        return manager;
    }

    // Whether one captured line holds every part.
    static bool Logged(std::initializer_list<const char*> parts, const Platform::LogCapture& log) {
        for (const auto& record : log.Records()) {
            bool all = true;
            for (const char* part : parts) all = all && record.Message.find(part) != std::string::npos;
            if (all) return true;
        }
        return false;
    }
};
