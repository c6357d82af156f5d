#pragma once
// NumboCannonballAnimationHelper: the cannon's clip relay. It sits on the object of the clip
// player that holds the firing clip "A_Cannonball_Legacy", starts that clip with a cross-fade,
// and turns the clip's start and end events into its own onAnimationClipStarted and
// onAnimationClipFinished. CreateFiringClip builds the clip in code: the barrel kicks back
// along the cannon's -X and returns, with the two events at its ends.
#include <memory>
#include <string>

#include "platform/animation/ClipEventReceiver.h"
#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace Platform {
class AnimationClip;
class ClipPlayer;
} // namespace Platform

class NumboCannonballAnimationHelper : public Platform::Component, public Platform::ClipEventReceiver {
public:
    PLATFORM_CLONEABLE(NumboCannonballAnimationHelper)

    static constexpr const char* AnimationClipName = "A_Cannonball_Legacy";
    // The clip's event handler names.
    static constexpr const char* StartedEventName = "OnAnimationClipStarted";
    static constexpr const char* FinishedEventName = "OnAnimationClipFinished";
    static constexpr float FiringClipLength = 0.3f;

    // --- Set in the scene: the clip player holding the firing clip (on this object).
    Platform::Ref<Platform::ClipPlayer> animation;

    Platform::Event<> onAnimationClipStarted;
    Platform::Event<> onAnimationClipFinished;

    // Starts the firing clip at once, fading in over fadeLength; false without a player or clip.
    bool CrossFade(float fadeLength);
    bool IsPlayingAnyClip() const;

    // Called by the clip's start and end events.
    void OnAnimationClipStarted();
    void OnAnimationClipFinished();

    // The firing clip: the child at barrelPath ("" for the player's own object) moves from
    // restX back by recoil and returns over FiringClipLength; events at 0 and at the end.
    static std::shared_ptr<Platform::AnimationClip> CreateFiringClip(const std::string& barrelPath, float restX,
                                                                    float recoil);

    bool OnClipEvent(const std::string& handler) override;
    void OnCloned(const Platform::CloneContext& context) override;
};
