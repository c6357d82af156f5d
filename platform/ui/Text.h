#pragma once
// Text: a text label in its rectangle, laid out by the text service: size, colour,
// weight, alignment, rich text (icons, colours, bold), word wrap within the rectangle's
// width, and auto-size (the largest size between FontSizeMin and FontSizeMax at which it
// fits the rectangle). The layout is kept until the text, a setting or the rectangle
// changes. Its preferred layout width is the unwrapped width, its preferred height the
// height when wrapped at the rectangle's current width (at FontSizeMax with auto-size).
#include <string>
#include <string_view>

#include "platform/text/TextAlignment.h"
#include "platform/text/TextLayoutResult.h"
#include "platform/text/TextLayoutSettings.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ILayoutElement.h"

namespace Platform {

class Text : public Graphic, public ILayoutElement {
public:
    PLATFORM_CLONEABLE(Text)

    const std::string& GetText() const { return _text; }
    void SetText(std::string text);
    float FontSize() const { return _settings.FontSize; }
    void SetFontSize(float size);
    bool Bold() const { return _settings.Bold; }
    void SetBold(bool bold);
    HorizontalAlignment AlignH() const { return _settings.AlignH; }
    VerticalAlignment AlignV() const { return _settings.AlignV; }
    void SetAlignment(HorizontalAlignment horizontal, VerticalAlignment vertical);
    bool RichText() const { return _settings.RichText; }
    void SetRichText(bool rich);
    bool WordWrap() const { return _settings.WordWrap; }
    void SetWordWrap(bool wrap);
    bool AutoSize() const { return _settings.AutoSize; }
    void SetAutoSize(bool autoSize);
    float FontSizeMin() const { return _settings.MinFontSize; }
    float FontSizeMax() const { return _settings.MaxFontSize; }
    void SetFontSizeRange(float min, float max);
    float LineSpacing() const { return _settings.LineSpacing; }
    void SetLineSpacing(float em);
    float CharacterSpacing() const { return _settings.CharacterSpacing; }
    void SetCharacterSpacing(float em);

    // The layout in the rectangle now (glyphs in the box space of the rectangle, whose
    // lower-left corner is 0, 0).
    const TextLayoutResult& Layout();
    float RenderedFontSize() { return Layout().FontSize; }
    Vector2 RenderedSize() { return Layout().Size; }
    // The size a text would take with this label's settings (unwrapped when width <= 0).
    Vector2 GetPreferredValues(std::string_view text, float width = 0.f) const;

    float MinWidth() const override { return 0.f; }
    float MinHeight() const override { return 0.f; }
    float PreferredWidth() const override;
    float PreferredHeight() const override;

protected:
    void OnPopulateMesh(UiMesh& mesh, const Rect& rect) override;

private:
    void Dirty();
    TextLayoutSettings PreferredSettings(float width) const;

    std::string _text;
    TextLayoutSettings _settings;
    TextLayoutResult _layout;
    uint64_t _version = 1;
    uint64_t _laidVersion = 0;
    Vector2 _laidBox{-1.f, -1.f};
    Color _laidColor;
    // Preferred sizes, kept per text version and width.
    mutable uint64_t _prefWidthVersion = 0;
    mutable float _prefWidth = 0.f;
    mutable uint64_t _prefHeightVersion = 0;
    mutable float _prefHeightWidth = -1.f;
    mutable float _prefHeight = 0.f;
};

} // namespace Platform
