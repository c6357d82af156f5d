/*
 * Cuts a marked-up string into a flat list of runs in a single pass from left to right. Parse
 * remembers where the pending text starts; at a line break, a carriage return or a recognised tag
 * it first emits that text in the old style, then changes the style or adds a run of its own.
 * Classify decides what a tag means, with ParseColor reading the colour values, and a tag it does
 * not accept simply stays in the pending text. PlainText runs the same pass and joins the pieces.
 */
#include "platform/text/RichTextParser.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Platform {
namespace {

// The closing '>' must lie within 64 characters of its '<', so a tag body has at most 63. The
// limit also keeps a lone '<' in a long text from being scanned to the end.
constexpr size_t kMaxTagLength = 64;
constexpr int kMaxColorDepth = 16;

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
    return v;
}

// Trims outside the quotes and again inside them, so "' red '" gives red. Quotes come off only as
// a matching pair; a lone or mixed one stays and makes the later colour or number lookup fail.
std::string_view Unquote(std::string_view v) {
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return Trim(v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// A sprite number of at most six digits; -1 for anything else.
int ParseIndex(std::string_view v) {
    v = Unquote(v);
    // Six digits keep n at 999999 or less, so the sum below stays well inside a 32-bit int.
    // Leading zeros count towards the six.
    if (v.empty() || v.size() > 6) return -1;
    int n = 0;
    for (char c : v) {
        if (c < '0' || c > '9') return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

struct NamedColor {
    std::string_view Name;
    uint32_t Rgb;
};
constexpr std::array<NamedColor, 12> kNamedColors = {{{"red", 0xFF0000},
                                                      {"green", 0x00FF00},
                                                      {"blue", 0x0000FF},
                                                      {"yellow", 0xFFFF00},
                                                      {"orange", 0xFF8000},
                                                      {"purple", 0xA020F0},
                                                      {"white", 0xFFFFFF},
                                                      {"black", 0x000000},
                                                      {"grey", 0x808080},
                                                      {"gray", 0x808080},
                                                      {"cyan", 0x00FFFF},
                                                      {"magenta", 0xFF00FF}}};

enum class TagKind { None, BoldOn, BoldOff, ColorPush, ColorPop, Sprite };

// Takes the tag's body without its angle brackets. On return color has a meaning only for
// ColorPush and sprite only for Sprite; a malformed value gives None, which makes Parse leave the
// whole tag visible.
TagKind Classify(std::string_view tag, Color& color, int& sprite) {
    tag = Trim(tag);
    // The tags without a value must match the whole body, so "br" or "b x" is not taken for bold.
    if (EqualsNoCase(tag, "b")) return TagKind::BoldOn;
    if (EqualsNoCase(tag, "/b")) return TagKind::BoldOff;
    if (EqualsNoCase(tag, "/color")) return TagKind::ColorPop;
    if (StartsWithNoCase(tag, "color=")) {
        return RichTextParser::ParseColor(Unquote(tag.substr(6)), color) ? TagKind::ColorPush : TagKind::None;
    }
    if (StartsWithNoCase(tag, "sprite=")) {
        sprite = ParseIndex(tag.substr(7));
        return sprite >= 0 ? TagKind::Sprite : TagKind::None;
    }
    if (StartsWithNoCase(tag, "sprite ")) {
        // Only "index=" directly after the name is accepted, and the rest of the body must be the
        // number: "sprite index=3" gives 3, while "sprite index=3 x" gives None.
        std::string_view rest = Trim(tag.substr(7));
        if (StartsWithNoCase(rest, "index=")) {
            sprite = ParseIndex(rest.substr(6));
            return sprite >= 0 ? TagKind::Sprite : TagKind::None;
        }
    }
    return TagKind::None;
}

} // namespace

// Writes color only on success, so a caller can keep a default in it.
bool RichTextParser::ParseColor(std::string_view value, Color& color) {
    value = Trim(value);
    if (value.empty()) return false;
    if (value.front() == '#') {
        const std::string_view hex = value.substr(1);
        const size_t n = hex.size();
        // Three or four digits mean one per channel, six or eight mean two; the last channel, if
        // given, is alpha.
        if (n != 3 && n != 4 && n != 6 && n != 8) return false;
        std::array<int, 8> d{};
        for (size_t i = 0; i < n; ++i) {
            d[i] = HexDigit(hex[i]);
            if (d[i] < 0) return false;
        }
        // Alpha keeps this 1 when the value has only three or six digits.
        std::array<float, 4> ch = {1.f, 1.f, 1.f, 1.f};
        if (n <= 4) {
            // Times 17 doubles a hex digit: 8 * 17 = 136 = 0x88, so "#F80" is the same colour as
            // "#FF8800".
            for (size_t i = 0; i < n; ++i) ch[i] = static_cast<float>(d[i] * 17) / 255.f;
        } else {
            for (size_t i = 0; i < n / 2; ++i) ch[i] = static_cast<float>(d[2 * i] * 16 + d[2 * i + 1]) / 255.f;
        }
        color = Color(ch[0], ch[1], ch[2], ch[3]);
        return true;
    }
    for (const NamedColor& nc : kNamedColors)
        if (EqualsNoCase(value, nc.Name)) {
            color = Color::FromHex(nc.Rgb);
            return true;
        }
    return false;
}

void RichTextParser::Parse(std::string_view text, const Color& baseColor, bool baseBold, bool richText,
                           std::vector<RichTextRun>& runs) {
    runs.clear();
    // The colours opened by tags, with stack[depth - 1] the innermost. The base colour is not
    // stored; it applies when depth is 0.
    std::array<Color, kMaxColorDepth> stack;
    int depth = 0;
    Color current = baseColor;
    // Bold is counted rather than flagged: in "<b>a<b>b</b>c</b>" the c is still bold, because one
    // opening remains.
    int boldDepth = 0;
    // The text from runStart up to i is pending: already scanned, not yet emitted, and all in the
    // current style.
    size_t runStart = 0;
    const size_t n = text.size();

    // Must be called before current or boldDepth changes, because the run takes the style in force
    // at the call. An empty stretch adds no run. It leaves runStart alone, so the caller has to
    // move it.
    auto flush = [&](size_t end) {
        if (end > runStart) {
            RichTextRun run;
            run.Text = text.substr(runStart, end - runStart);
            run.Tint = current;
            run.Bold = baseBold || boldDepth > 0;
            runs.push_back(run);
        }
    };
    // Adds a run for every break, so two breaks in a row keep the blank line between them.
    auto lineBreak = [&]() {
        RichTextRun run;
        run.Tint = current;
        run.LineBreak = true;
        runs.push_back(run);
    };

    size_t i = 0;
    while (i < n) {
        const char c = text[i];
        if (c == '\n') {
            flush(i);
            lineBreak();
            runStart = ++i;
            continue;
        }
        // A run is one unbroken view and cannot leave out a character in its middle, so the text
        // is split here: "a\rb" gives the two runs a and b.
        if (c == '\r') {
            flush(i);
            runStart = ++i;
            continue;
        }
        // Applies with richText off as well. A backslash at the very end, or before another
        // character, is ordinary text.
        if (c == '\\' && i + 1 < n && text[i + 1] == 'n') {
            flush(i);
            lineBreak();
            i += 2;
            runStart = i;
            continue;
        }
        if (richText && c == '<') {
            size_t close = std::string_view::npos;
            for (size_t j = i + 1; j < n && j - i <= kMaxTagLength; ++j) {
                // A second '<' ends the search, so in "a < b <b>c" the first sign stays text and
                // the real tag after it is still found.
                if (text[j] == '<' || text[j] == '\n') break;
                if (text[j] == '>') {
                    close = j;
                    break;
                }
            }
            if (close != std::string_view::npos) {
                Color color;
                int sprite = -1;
                const TagKind kind = Classify(text.substr(i + 1, close - i - 1), color, sprite);
                if (kind != TagKind::None) {
                    flush(i);
                    switch (kind) {
                    case TagKind::BoldOn: ++boldDepth; break;
                    // Stops at 0, because a stray "</b>" would otherwise cancel the next "<b>". It
                    // cannot switch off baseBold either.
                    case TagKind::BoldOff: boldDepth = std::max(0, boldDepth - 1); break;
                    case TagKind::ColorPush:
                        color.a = std::min(color.a, baseColor.a);
                        // With 16 colours open a further one replaces the top entry and depth
                        // stays at 16, which keeps the index inside the array.
                        if (depth < kMaxColorDepth)
                            stack[static_cast<size_t>(depth++)] = color;
                        else
                            stack[kMaxColorDepth - 1] = color;
                        current = color;
                        break;
                    case TagKind::ColorPop:
                        // A "</color>" with nothing open leaves the base colour in force.
                        if (depth > 0) --depth;
                        current = depth > 0 ? stack[static_cast<size_t>(depth - 1)] : baseColor;
                        break;
                    case TagKind::Sprite: {
                        RichTextRun run;
                        run.Sprite = sprite;
                        // An icon ignores the colour tags but takes the current alpha, so it fades
                        // together with the text around it.
                        run.Tint = Color(1.f, 1.f, 1.f, current.a);
                        runs.push_back(run);
                        break;
                    }
                    case TagKind::None: break;
                    }
                    i = close + 1;
                    runStart = i;
                    continue;
                }
            }
        }
        // Also reached by a '<' that opens no known tag. Only i moves, so the character stays in
        // the pending text.
        ++i;
    }
    // Emits the text after the last tag or break, which nothing in the loop has flushed.
    flush(n);
}

std::string RichTextParser::PlainText(std::string_view text) {
    std::vector<RichTextRun> runs;
    Parse(text, Color::White(), false, true, runs);
    std::string out;
    for (const RichTextRun& r : runs) {
        // An icon's run has an empty Text, so appending it adds nothing.
        if (r.LineBreak)
            out.push_back('\n');
        else
            out.append(r.Text);
    }
    return out;
}

} // namespace Platform
