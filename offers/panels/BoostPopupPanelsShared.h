#pragma once
// BoostPopupPanelsShared: what the four boost popups share in their .cpp files: the vault
// perk of a kind (0 until acquired) and the built look of a boost popup.
#include "core/game/GameManager.h"
#include "core/gameplay/GameplayController.h"
#include "core/gameplay/GameplayServices.h"
#include "economy/vault/VaultManager.h"
#include "offers/panels/BoostPopupOfferPanelBase.h"
#include "offers/panels/PopupOfferPanelLayout.h"

namespace BoostPopupPanelsShared {

template <class Perk> float PerkValue() {
    const GameManager* manager = GameManager::Instance;
    const GameplayController* controller = manager != nullptr ? manager->gameplayController.Get() : nullptr;
    const VaultManager* vault = controller != nullptr && controller->services != nullptr ? controller->services->Vault()
                                                                                       : nullptr;
    const Perk* perk = vault != nullptr ? vault->GetVaultItem<Perk>() : nullptr;
    return perk != nullptr ? perk->GameValueFloat() : 0.f;
}

template <class T> T* Make(Platform::RectTransform& parent, PopupDisplayStyle style, const char* name, const char* title) {
    PopupOfferPanelLayout::Parts parts;
    return PopupOfferPanelLayout::Make<T>(parent, style, name, title, PopupOfferPanelLayout::Claim::TwoPart, 0.f, parts);
}

} // namespace BoostPopupPanelsShared
