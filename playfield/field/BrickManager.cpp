/*
 * Keeps the health of one map's bricks in step with a single text in the settings store.
 * Initialize reads that text through LoadData, hands each value to the brick at the same position
 * and subscribes to the brick's two events. From then on a hit or a break runs through its
 * handler, which plays a pooled effect and has SaveData rewrite the whole text. Position in the
 * list is the only link between a value and its brick, so the order has to be the same at saving
 * and loading. AddTo fills the list and must come before Initialize.
 */
#include "playfield/field/BrickManager.h"

#include <charconv>

#include "core/constants/PlayerPrefKeys.h"
#include "playfield/bumpers/FieldLabelStyle.h"
#include "playfield/field/BrickLook.h"
#include "playfield/sockets/SlotControllerBase.h"
#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/scene/CloneContext.h"
#include "platform/scene/Scene.h"
#include "platform/store/SettingsStore.h"

using namespace Platform;

// The copied refs still name the source's bricks until OnCloned remaps them. The two effect
// templates are plain pointers that source and copy share, and the events the source subscribed to
// stay with the source.
BrickManager::BrickManager(const BrickManager& other)
    : Component(other), bricks(other.bricks), collisionEffectTemplate(other.collisionEffectTemplate),
      demolishEffectTemplate(other.demolishEffectTemplate), UniqueID(other.UniqueID) {}

void BrickManager::OnCloned(const CloneContext& context) {
    // Taken by reference, so the remap works on the list's own entries and their order stays that
    // of the saved values.
    for (auto& brick : bricks) context.Remap(brick);
}

std::string BrickManager::BrickDataString() { return SettingsStore::GetString(PlayerPrefKeys::BrickData, ""); }

// With id 12, "12#3_0_5" gives 3, 0 and 5, while the same text asked for id 13 is refused. "12#"
// is accepted with no values at all, and an empty piece between two separators is passed over
// without taking a place. Whenever the result is false, values is left empty.
bool BrickManager::ParseMapBoundText(std::string_view text, int uniqueId, std::vector<int>& values) {
    values.clear();
    const size_t hash = text.find('#');
    if (hash == std::string_view::npos || hash == 0) return false;
    int id = 0;
    const std::string_view idText = text.substr(0, hash);
    const auto [idEnd, idError] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    // from_chars stops without an error at the first character that is no digit, so the end is
    // compared too: otherwise "12x#3" would pass as map 12.
    if (idError != std::errc() || idEnd != idText.data() + idText.size() || id != uniqueId) return false;
    std::string_view rest = text.substr(hash + 1);
    while (!rest.empty()) {
        const size_t cut = rest.find('_');
        const std::string_view piece = rest.substr(0, cut);
        // After the last piece no separator is found, and the emptied rest ends the loop.
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
        if (piece.empty()) continue;
        int value = 0;
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
        // Only an edited store gives a piece that is no whole int32: the defaults then.
        if (error != std::errc() || end != piece.data() + piece.size()) {
            // Pieces read before the bad one are dropped as well, so a caller gets a whole list or
            // none.
            values.clear();
            return false;
        }
        values.push_back(value);
    }
    return true;
}

std::string BrickManager::MapBoundText(int uniqueId, const std::vector<int>& values) {
    std::string text;
    WriteMapBoundText(uniqueId, values, text);
    return text;
}

void BrickManager::WriteMapBoundText(int uniqueId, const std::vector<int>& values, std::string& text) {
    char digits[16]; // an int32 with its sign
    const auto append = [&text, &digits](int value) {
        // The longest int32, -2147483648, takes 11 characters and fits the buffer. to_chars writes
        // no terminator, which is why the text is appended up to end.
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
        if (error == std::errc()) text.append(digits, end);
    };
    text.clear();
    append(uniqueId);
    text += '#';
    // The separator goes before each value but the first: id 12 with 3, 0 and 5 becomes
    // "12#3_0_5", which ParseMapBoundText reads back unchanged.
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) text += '_';
        append(values[i]);
    }
}

// A ref without a brick still adds a 0, so the values after it stay at their bricks' positions.
std::vector<int> BrickManager::DefaultData() {
    std::vector<int> values;
    values.reserve(bricks.size());
    for (const auto& ref : bricks) values.push_back(ref.Get() != nullptr ? ref->defaultHealth : 0);
    Save(values);
    return values;
}

// Fewer values than bricks are accepted; the caller has to check the length, as Initialize does in
// its loop.
std::vector<int> BrickManager::LoadData() {
    std::vector<int> values;
    // More values than bricks (an edited store) is not a text of this map's: the defaults.
    if (!ParseMapBoundText(BrickDataString(), UniqueID, values) || values.size() > bricks.size()) return DefaultData();
    return values;
}

// UniqueID is written in front of the values, so it must already be the current map's id when this
// runs.
void BrickManager::Save(const std::vector<int>& values) {
    WriteMapBoundText(UniqueID, values, _savedText);
    SettingsStore::SetString(PlayerPrefKeys::BrickData, _savedText);
}

// Each ref adds exactly one value, which keeps the positions. Bricks with health 3, an inactive
// object and health -1 are stored as 3, 0 and 0. The _values member is reused so that saving after
// a hit need not allocate a new list.
void BrickManager::SaveData() {
    _values.clear();
    for (const auto& ref : bricks) {
        const Brick* brick = ref.Get();
        _values.push_back(brick != nullptr && !brick->Object().IsDestroyed() && brick->Object().ActiveSelf() ? std::max(brick->Health, 0) : 0);
    }
    Save(_values);
}

// May run again on the same root: the manager, the Brick components and the labels are found and
// reused, and the list is emptied first so that no brick is listed twice. A description without a
// matching child is skipped and takes no place, so with Brick_1 absent Brick_2 follows Brick_0
// directly.
BrickManager* BrickManager::AddTo(SceneObject& mapRoot, const std::vector<BrickPoint>& descriptions,
                                  const std::vector<SlotControllerBase*>& sockets) {
    auto* manager = mapRoot.GetComponent<BrickManager>();
    if (manager == nullptr) manager = mapRoot.AddComponent<BrickManager>();
    manager->bricks.clear();
    manager->collisionEffectTemplate = BrickLook::HitEffectTemplate();
    manager->demolishEffectTemplate = BrickLook::BurstEffectTemplate();
    for (const BrickPoint& d : descriptions) {
        const std::string name = "Brick_" + std::to_string(d.Index);
        SceneObject* object = nullptr;
        for (const auto& child : mapRoot.Children())
            if (child->Name() == name) object = child.get();
        if (object == nullptr) continue;
        Brick* brick = object->GetComponent<Brick>();
        if (brick == nullptr) brick = object->AddComponent<Brick>();
        brick->defaultHealth = d.Hits;
        brick->crackTextures = BrickLook::CrackTextures();
        brick->IsHidingSlotControllerBeneathIt = false;
        // A reused Brick may still hold the socket of an earlier set-up; a negative index then
        // leaves it covering none.
        brick->_hidingSlotController.Reset();
        if (d.Socket >= 0) {
            // The index is known to be 0 or more here, so the cast is sound. An index past the end
            // and a null entry both give null and end in the error line.
            SlotControllerBase* socket =
                static_cast<size_t>(d.Socket) < sockets.size() ? sockets[static_cast<size_t>(d.Socket)] : nullptr;
            if (socket != nullptr) {
                brick->IsHidingSlotControllerBeneathIt = true;
                brick->_hidingSlotController = Ref<SlotControllerBase>(socket);
            } else {
                Log::Error("BrickManager: brick " + std::to_string(d.Index) + " covers socket " + std::to_string(d.Socket) +
                           ", which the map does not have; it covers none.");
            }
        }
        for (const auto& child : object->Children())
            if (child->Name() == "Visual")
                if (auto* renderer = child->GetComponent<MeshRenderer>()) brick->meshRenderer = renderer;
        // The health count on the brick's face, in the playfield's label style.
        if (brick->healthText.Get() == nullptr) {
            SceneObject* label = SceneObject::Create("HealthText", object);
            auto* text = label->AddComponent<TextLabel3D>();
            text->ApplyStyle(FieldLabelStyle::BrickHealth());
            brick->healthText = Ref<TextLabel3D>(text);
        }
        manager->bricks.emplace_back(brick);
    }
    return manager;
}

// The id is set before LoadData, which compares the stored text with it and writes it into the
// defaults. The cover flags are all taken down before the loop puts them back for standing bricks
// only, so flags of an earlier run do not linger.
void BrickManager::Initialize(int levelUniqueId) {
    UniqueID = levelUniqueId;
    _collisionParticlePool.clear();
    _demolishParticlePool.clear();
    const std::vector<int> values = LoadData();
    // Only a standing brick covers its socket: one gone, or never given a health, hides nothing.
    for (const auto& ref : bricks)
        if (const Brick* brick = ref.Get())
            if (SlotControllerBase* socket = brick->HiddenSlot()) socket->IsCoveredByBrick = false;
    // Both lengths are checked because the stored list may be shorter than the bricks. With
    // "12#2_0" on map 12 the first brick starts at 2, whatever its default health, and the second
    // is switched off.
    for (size_t i = 0; i < values.size() && i < bricks.size(); ++i) {
        Brick* brick = bricks[i].Get();
        if (brick == nullptr) continue;
        if (values[i] <= 0) {
            // Gone before the restart: the socket beneath keeps the state its code and the saved
            // owned list give it.
            brick->Object().SetActive(false);
            // A brick that is gone is neither initialised nor subscribed to, and its socket's
            // cover flag stays down from the pass above.
            continue;
        }
        brick->Initialize(values[i]);
        // The manager itself is the key of both subscriptions, and OnDestroy removes them by that
        // key.
        brick->OnDemolish.Subscribe(this, [this](Brick* b) { BrickManager_OnDemolish(b); });
        brick->OnTookDamage.Subscribe(this, [this](int damage, Vector3 point) { BrickManager_OnTookDamage(damage, point); });
        if (SlotControllerBase* socket = brick->HiddenSlot()) {
            socket->IsCoveredByBrick = true;
            // Sockets set up before their bricks are hidden here (owned ones stay owned).
            if (socket->IsInitialized) socket->ChangeSlotState(SlotState::Hidden, true);
        }
    }
    IsInitialized = true;
}

// The shared burst plays only for a brick without a template of its own. The save runs in either
// case and stores 0 for the broken brick.
void BrickManager::BrickManager_OnDemolish(Brick* brick) {
    // The demolished brick still reads its health (0) until its object goes at the end of the frame.
    if (brick != nullptr && brick->demolishEffectTemplate == nullptr)
        PlayFromPool(_demolishParticlePool, demolishEffectTemplate, brick->GetTransform().Position());
    SaveData();
}

// The damage is not needed: SaveData reads the health from the bricks themselves.
void BrickManager::BrickManager_OnTookDamage(int, const Vector3& point) {
    GetParticleFromPoolAndPlayAt(point);
    SaveData();
}

void BrickManager::GetParticleFromPoolAndPlayAt(const Vector3& point) {
    PlayFromPool(_collisionParticlePool, collisionEffectTemplate, point);
}

// Makes a new effect even when an idle one is in the pool; GetParticleFromPoolAndPlayAt is the one
// that reuses.
void BrickManager::AddNewCollisionParticleSystemToPool(const Vector3& point) {
    AddToPool(_collisionParticlePool, collisionEffectTemplate, point);
}

// An inactive object counts as idle, which relies on the effects switching themselves off at their
// end. Two hits in quick succession leave two effects in the pool, and a later hit takes the first
// idle one. Refs whose effect is gone are passed over.
void BrickManager::PlayFromPool(std::vector<Ref<SceneObject>>& pool, const SceneObject* effectTemplate,
                                const Vector3& point) {
    for (const auto& ref : pool) {
        SceneObject* effect = ref.Get();
        if (effect == nullptr || effect->ActiveSelf()) continue;
        // Moved before it is switched on, so it does not appear at the place of its last use.
        effect->GetTransform().SetPosition(point);
        effect->SetActive(true);
        Play(*effect);
        return;
    }
    AddToPool(pool, effectTemplate, point);
}

void BrickManager::AddToPool(std::vector<Ref<SceneObject>>& pool, const SceneObject* effectTemplate,
                             const Vector3& point) {
    // Without a template there is no effect and no pool entry, but the handlers still save.
    if (effectTemplate == nullptr) return;
    // Under the map, so whatever the unload leaves goes with it.
    SceneObject* effect = Scene::Instantiate(*effectTemplate, point, Quaternion::Identity(), &Object());
    if (effect == nullptr) return;
    effect->SetActive(true);
    Play(*effect);
    pool.emplace_back(effect);
}

void BrickManager::Play(SceneObject& effect) {
    // Played from the start (the effect deactivates itself when it ends, Disable at its stop).
    if (auto* particles = effect.GetComponent<ParticleSystem>()) particles->Play(true);
}

// The brick list and the templates stay as they are, and the event subscriptions are not touched
// here but in OnDestroy.
void BrickManager::UnloadLevel() {
    SettingsStore::SetString(PlayerPrefKeys::BrickData, "");
    for (const auto& ref : bricks)
        if (Brick* brick = ref.Get()) brick->Unload();
    // The pools are listed by address, so the originals are emptied and not copies.
    for (auto* pool : {&_collisionParticlePool, &_demolishParticlePool}) {
        for (const auto& ref : *pool)
            if (SceneObject* effect = ref.Get()) effect->Destroy();
        pool->clear();
    }
    IsInitialized = false;
}

// The handlers hold a plain pointer to this manager, so a brick that outlives it must not keep
// them.
void BrickManager::OnDestroy() {
    for (const auto& ref : bricks)
        if (Brick* brick = ref.Get()) {
            brick->OnDemolish.Unsubscribe(this);
            brick->OnTookDamage.Unsubscribe(this);
        }
}
