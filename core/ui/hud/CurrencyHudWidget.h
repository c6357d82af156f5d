#pragma once
// CurrencyHudWidget: a currency counter of the HUD (money, mine money, gold, the shop's): an
// icon and an amount text. An amount is set at once, or added with flying particles: small
// copies of the icon burst out of a screen point, brake and fly to the counter, each carrying
// a share of the amount; the text steps up by that share when the particle arrives and the
// icon pops. Particles come from a pool that only grows; everything runs on game time, so a
// time scale of 0 holds the particles still.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/math/Vector2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class Canvas;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
} // namespace Platform

class CurrencyHudParticle;

class CurrencyHudWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(CurrencyHudWidget)

    // The icon of a counter built by Create (the inline text icons of the same name).
    enum class CurrencyKind { Money = 0, MineMoney = 1, Gold = 2 };

    // Launches asking for more particles than this get this many (a warning line).
    static constexpr int MaxParticlesPerAdd = 1000;

    CurrencyHudWidget() = default;
    // A copy takes the settings only: no pool, no particles in flight.
    CurrencyHudWidget(const CurrencyHudWidget& other);
    ~CurrencyHudWidget() override;

    // Builds a counter under parent: a dark rounded pill holding the currency's icon and a
    // bold amount text, its own canvas group, and the particle container on the icon. It is
    // anchored at the parent's centre (re-anchor it as needed) and shows 0.
    static CurrencyHudWidget* Create(Platform::RectTransform& parent, CurrencyKind kind,
                                     const std::string& name = "CurrencyHudWidget");

    // --- Scene values.
    Platform::Ref<Platform::Image> currencyIconImage;      // its sprite goes to every particle; it pops
    Platform::Ref<Platform::Text> currencyAmountText;
    Platform::Ref<Platform::CanvasGroup> selfCanvasGroup;
    Platform::Ref<Platform::CanvasGroup> particleContainer; // its local origin is where particles fly to
    int groupParticleCount = 20;
    float particleScale = 0.5f;
    int maxParticleCurrencyAmount = 0;   // amount that launches the whole group; below 1: always the group
    float particleBurstStartSpeed = 2000.f;
    float particleBurstBrakeLerp = 6.f;
    float particleBurstDuration = 0.5f;
    float particleMoveAcceleration = 25.f;
    float maxParticleSpeed = 2000.f;
    float iconPopSpeed = 10.f;
    float iconPopScale = 1.3f;

    // --- Events.
    Platform::Event<> OnCurrencyParticleMovementFinished; // once per arriving particle
    Platform::Event<> OnCurrencyAddAnimationFinished;     // when the last particle in flight has arrived

    // --- Operations.
    // Stops every particle (their shares are dropped) and shows exactly amount.
    void SetCurrencyAmount(int amount);
    // Launches particles carrying addAmount in all from a screen point. extraScale scales the
    // particles; exactParticleCount above 0 fixes their number.
    void AddCurrencyWithAnimation(int addAmount, const Platform::Vector2& popScreenPosition, float extraScale = 1.f,
                                  int exactParticleCount = 0);
    // Adds to the amount the text is heading for and pops the icon; the text is not rewritten.
    void AddCurrencyLightMode(int addAmount);
    void SetIsSymbolIncreaseUsed(bool used) { _isSymbolIncreaseUsed = used; }
    bool IsSymbolIncreaseUsed() const { return _isSymbolIncreaseUsed; }
    // The counter's own canvas group fully shown or hidden.
    void ToggleDisplayActivateState(bool active);

    // --- State.
    int CurrencyAmount() const { return _currencyAmount; }
    // The amount the text shows once every particle in flight has arrived.
    int TextTarget() const { return _textTarget; }
    float IconPopFactor() const { return _iconPopFactor; }
    const std::vector<std::unique_ptr<CurrencyHudParticle>>& Particles() const { return _particles; }
    int ActiveParticleCount() const;

    // --- Rules, exact for every int.
    // How many particles carry addAmount: the whole group at maxAmount or more (or when
    // maxAmount is below 1), proportionally fewer (rounded up) below, 0 for amounts <= 0.
    static int ParticleCountFor(int addAmount, int maxAmount, int groupCount);
    // The amount the first k of count particles carry together: ceil(k x addAmount / count),
    // so the shares (differences of consecutive values) always add up to addAmount. count
    // below 1 counts as 1; k is clamped to 0..count.
    static int CumulativeShare(int addAmount, int k, int count);

    void OnCreate() override;
    void OnDisable() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    // Finds the canvas and fills the pool once the scene values are there.
    bool EnsureCreated();
    CurrencyHudParticle* CreateParticle();
    void UpdateCurrencyAmount(int amount);
    void CurrencyParticle_OnMovementFinished(int carried);
    void RaiseCurrencyAddAnimationFinished();
    void UpdateIconPop();
    std::string FormatAmount(int amount) const;

    bool _created = false;
    bool _isSymbolIncreaseUsed = false;
    int _currencyAmount = 0;
    int _textTarget = 0;
    float _iconPopFactor = 0.f;
    bool _iconScaled = false;   // the icon's scale is off 1 (set back when the pop has decayed)
    Platform::Ref<Platform::Canvas> _canvas;
    std::vector<std::unique_ptr<CurrencyHudParticle>> _particles;
};
