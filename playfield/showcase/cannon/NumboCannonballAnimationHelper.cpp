/*
 * Starts one named clip on a clip player and passes that clip's events on to subscribers.
 * CrossFade begins playback; the clip's events come back by name through OnClipEvent, which picks
 * the matching method, and that raises the event. CreateFiringClip writes the same name constants
 * into the clip that OnClipEvent compares against, so both sides have to change together.
 */
#include "playfield/showcase/cannon/NumboCannonballAnimationHelper.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/ClipPlayer.h"
#include "platform/log/Log.h"
#include "platform/math/AnimationCurve.h"
#include "platform/scene/CloneContext.h"

using namespace Platform;

bool NumboCannonballAnimationHelper::CrossFade(float fadeLength) {
    ClipPlayer* player = animation.Get();
    if (player == nullptr) {
        Log::Error("The cannon's clip relay has no clip player; the firing clip cannot play");
        return false;
    }
    return player->CrossFade(AnimationClipName, fadeLength);
}

bool NumboCannonballAnimationHelper::IsPlayingAnyClip() const {
    const ClipPlayer* player = animation.Get();
    return player != nullptr && player->IsPlaying();
}

void NumboCannonballAnimationHelper::OnAnimationClipStarted() {
    if (onAnimationClipStarted.HasSubscribers()) onAnimationClipStarted.Raise();
}

void NumboCannonballAnimationHelper::OnAnimationClipFinished() {
    if (onAnimationClipFinished.HasSubscribers()) onAnimationClipFinished.Raise();
}

// Names must match exactly, case included; an unknown one raises nothing and returns false.
bool NumboCannonballAnimationHelper::OnClipEvent(const std::string& handler) {
    if (handler == StartedEventName) {
        OnAnimationClipStarted();
        return true;
    }
    if (handler == FinishedEventName) {
        OnAnimationClipFinished();
        return true;
    }
    return false;
}

void NumboCannonballAnimationHelper::OnCloned(const CloneContext& context) { context.Remap(animation); }

std::shared_ptr<AnimationClip> NumboCannonballAnimationHelper::CreateFiringClip(const std::string& barrelPath,
                                                                               float restX, float recoil) {
    auto clip = AnimationClip::Create(AnimationClipName, FiringClipLength);
    clip->Loop = false;
    // A quick kick back, then an eased return to rest.
    const float kick = FiringClipLength * 0.25f;
    // With restX 1 and recoil 0.2 the barrel stands at 1 at 0 s, at 0.8 at 0.075 s and at 1 again
    // at 0.3 s. A negative recoil would kick it toward +X instead.
    AnimationCurve keys({Keyframe(0.f, restX), Keyframe(kick, restX - recoil), Keyframe(FiringClipLength, restX)});
    clip->SetCurve(ClipProperty::PositionX, std::move(keys), barrelPath);
    clip->AddEvent(0.f, StartedEventName);
    clip->AddEvent(FiringClipLength, FinishedEventName);
    return clip;
}
