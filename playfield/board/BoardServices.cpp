/*
 * Answers the merge board's questions to the rest of the game with usable defaults when nothing
 * else is bound. Its virtual methods read and write the settings store, forward to
 * SlotServices::Instance when there is one, or do nothing. A stored flag counts as set only when
 * its value is exactly 1; an absent key reads as 0 and so as false.
 */
#include "playfield/board/BoardServices.h"

#include "core/constants/PlayerPrefKeys.h"
#include "playfield/sockets/SlotServices.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "platform/ui/UiEventSystem.h"

BoardServices* BoardServices::Instance = nullptr;

BoardServices& BoardServices::Get() {
    static BoardServices defaults;
    // Instance is looked at on each call, so a binding takes effect with the next Get.
    return Instance != nullptr ? *Instance : defaults;
}

bool BoardServices::IsTutorialCompleted() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::IsTutorialCompleted, 0) == 1;
}

bool BoardServices::IsTrashCanConfirmationPopupDisplayed() {
    return Platform::SettingsStore::GetInt(PlayerPrefKeys::TrashCanConfirmation, 0) == 1;
}

void BoardServices::SetIsTrashCanConfirmationPopupDisplayed(bool displayed) {
    Platform::SettingsStore::SetInt(PlayerPrefKeys::TrashCanConfirmation, displayed ? 1 : 0);
}

bool BoardServices::IsBonusLevel() { return false; }

bool BoardServices::IsPointerOverUIObject() {
    if (SlotServices* slots = SlotServices::Instance) return slots->IsPointerOverUIObject();
    return Platform::UiEventSystem::IsPointerOverUIObject(Platform::Input::PointerPosition());
}

void BoardServices::SendEvent(std::string_view) {}

void BoardServices::PlaySound(std::string_view clipName) {
    if (SlotServices* slots = SlotServices::Instance) slots->PlaySound(clipName);
}

void BoardServices::DoHaptic(Platform::HapticPreset preset) {
    if (SlotServices* slots = SlotServices::Instance) slots->DoHaptic(preset);
}
