/*
 * Reveals a text by elapsed game time rather than by counting frames, so a slow frame can reveal
 * several characters at once. SetFullText stores the byte end of each character, OnFrame turns the
 * elapsed time into an index, and ShowCharacters cuts the text at that end. A negative start time
 * means that nothing is running.
 */
#include "core/ui/kit/AnimatedTextWidget.h"

#include <algorithm>
#include <climits>

#include "platform/math/Mathf.h"
#include "platform/scene/CloneContext.h"
#include "platform/time/Time.h"

using namespace Platform;

namespace {

// Durations from the inspector-like fields: negative or not a number count as 0.
float NonNegative(float seconds) { return seconds > 0.f ? seconds : 0.f; }

} // namespace

void AnimatedTextWidget::OnCreate() {
    if (!TextMesh) TextMesh = Ref<Text>(GetComponent<Text>());
    if (Text* label = TextMesh.Get()) {
        SetFullText(label->GetText());
        label->SetText(std::string());
    }
}

void AnimatedTextWidget::OnEnable() {
    if (StartOnEnable) StartAnimation();
}

void AnimatedTextWidget::SetFullText(std::string text) {
    _fullText = std::move(text);
    _ends.clear();
    // A character ends where the next code point starts (a byte that is not 10xxxxxx).
    for (size_t i = 1; i < _fullText.size(); ++i)
        if ((static_cast<unsigned char>(_fullText[i]) & 0xC0u) != 0x80u) _ends.push_back(i);
    // The last character has no successor to mark its end. For "aé", which is 3 bytes, the ends
    // are 1 and 3.
    if (!_fullText.empty()) _ends.push_back(_fullText.size());
}

void AnimatedTextWidget::StartAnimation() {
    _startTime = Time::GameTime();
    _index = -1;
    ShowCharacters(0);
}

void AnimatedTextWidget::OnFrame() {
    if (_startTime < 0.f) return;
    const float elapsed = Time::GameTime() - _startTime;
    const float startDelay = NonNegative(StartDelay);
    const float perCharacter = NonNegative(TimePerCharacter);
    const int length = static_cast<int>(std::min<size_t>(_ends.size(), INT_MAX / 2));
    // The extra step holds the full text. With 3 characters, 0.5 s each and no delays, they appear
    // at 0.5, 1.0 and 1.5 s, and the run finishes after 2.0 s.
    const float total = startDelay + NonNegative(EndDelay) + perCharacter * static_cast<float>(length + 1);
    if (elapsed > total) {
        Finish();
        return;
    }
    int index = -1;
    if (elapsed >= startDelay) {
        index = length - 1;
        if (perCharacter > 0.f) index = std::min(Mathf::FloorToInt((elapsed - startDelay) / perCharacter) - 1, index);
    }
    if (index == _index) return;
    _index = index;
    ShowCharacters(index + 1);
}

void AnimatedTextWidget::ShowCharacters(int count) {
    Text* label = TextMesh.Get();
    if (label == nullptr) return;
    if (count <= 0 || _ends.empty()) {
        label->SetText(std::string());
        return;
    }
    const size_t last = std::min(static_cast<size_t>(count), _ends.size()) - 1;
    label->SetText(_fullText.substr(0, _ends[last]));
}

void AnimatedTextWidget::Finish() {
    if (Loop) {
        StartAnimation();
    } else {
        _index = -1;
        _startTime = -1.f;
    }
    // Raised last, so handlers already see the new state: restarted when looping, otherwise
    // stopped with the full text still in the label.
    OnAnimationFinished.Raise();
}

void AnimatedTextWidget::OnCloned(const CloneContext& context) { context.Remap(TextMesh); }
