#pragma once
// NextMapCurrencyButton: the HUD button of the next-map purchase mode. It shows the next-map
// price (GameManager::GetNextMapPrice, with the money icon after the amount) on every price
// label, the active look while the money wallet covers it and the locked look (a padlock, a
// grey plate) while it does not, and is interactable exactly when covered. Once initialised it
// is brought up to date every frame, so price and state follow the wallet, the map and the
// price multiplier at once; its labels are rebuilt only when the price or the map changes. A tap
// raises OnClick; the gameplay screen answers it by finishing the map (the game manager takes
// the price when the map is left).
#include <span>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Button;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class GameManager;

class NextMapCurrencyButton : public Platform::Component {
public:
    PLATFORM_CLONEABLE(NextMapCurrencyButton)

    NextMapCurrencyButton() = default;
    NextMapCurrencyButton(const NextMapCurrencyButton& other);

    Platform::Ref<Platform::Button> button;
    // Shown exactly while the price is not covered / is covered.
    Platform::Ref<Platform::RectTransform> lockedStateContainer;
    Platform::Ref<Platform::RectTransform> activeStateContainer;
    // Every label that shows the price.
    std::vector<Platform::Ref<Platform::Text>> priceTexts;
    Platform::Ref<Platform::Image> background;

    static NextMapCurrencyButton* Create(Platform::RectTransform& parent);

    // Binds the tap (once), refreshes and is initialised.
    void Initialize(::GameManager* gameManager);
    bool IsInitialized() const { return _isInitialized; }
    // Level and price now; labels (on a change of either), looks and interactability.
    void UpdateButtonInfo();
    void ButtonClicked();
    bool IsAffordable() const { return _affordable; }
    // The last computed price and the map index of the last refresh.
    int Price() const { return _price; }
    int Level() const { return _level; }
    // Times the labels were rebuilt.
    int TextBuildCount() const { return _textBuilds; }
    // The table continuation rule on a whole-number table.
    static int GetContinousData(std::span<const int> array, int index);

    Platform::Event<> OnClick;

    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;
    void OnDestroy() override;

private:
    ::GameManager* _gameManager = nullptr;
    bool _isInitialized = false;
    bool _bound = false;
    bool _affordable = false;
    bool _looksSet = false;
    int _price = 0;
    int _level = 0;
    int _textBuilds = 0;
};
