#pragma once
// AnimatedTextWidget: types its label's text out one character at a time (game time):
// nothing for StartDelay, then a character every TimePerCharacter, then the full text for
// one more step and EndDelay, then OnAnimationFinished; with Loop it starts over. The text
// is taken from the label when the widget is created (FullText) and the label cleared.
// Characters are UTF-8 code points.
#include <string>
#include <vector>

#include "platform/events/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

class AnimatedTextWidget : public Platform::Component {
public:
    PLATFORM_CLONEABLE(AnimatedTextWidget)

    float TimePerCharacter = 0.1f;  // 0 or less: all at once after StartDelay
    float StartDelay = 0.f;
    float EndDelay = 0.f;
    bool Loop = true;
    bool StartOnEnable = true;
    // The label typed into (the object's own when not set).
    Platform::Ref<Platform::Text> TextMesh;
    Platform::Event<> OnAnimationFinished;

    const std::string& FullText() const { return _fullText; }
    // A new text to type (takes effect from the next start).
    void SetFullText(std::string text);
    // Starts typing from nothing now.
    void StartAnimation();
    bool IsAnimating() const { return _startTime >= 0.f; }
    // Characters shown minus one (-1: none).
    int CurrentIndex() const { return _index; }

    void OnCreate() override;
    void OnEnable() override;
    void OnFrame() override;
    void OnCloned(const Platform::CloneContext& context) override;

private:
    void ShowCharacters(int count);
    void Finish();

    std::string _fullText;
    std::vector<size_t> _ends;  // byte end of each character
    int _index = -1;
    float _startTime = -1.f;
};
