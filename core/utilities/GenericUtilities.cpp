/*
 * Turns amounts into short texts with a symbol, reads tables past their end, and does small jobs
 * on ranges, rotations, transforms and bounds. The number texts share one path: the size of the
 * amount picks a divisor and added figures, these join the caller's extra figures, and every three
 * figures move one symbol on. Number tables continue by their last step, which the index searches
 * also use, while text tables wrap round. Between calls the code itself remembers only which price
 * tables it has reported.
 */
#include "core/utilities/GenericUtilities.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/utilities/KaltroExtensions.h"
#include "platform/log/Log.h"
#include "platform/numbers/NumberConvert.h"
#include "platform/numbers/NumberText.h"
#include "platform/random/Random.h"
#include "platform/render/RenderComponent.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/SettingsStore.h"

using Platform::NumberConvert;
using Platform::NumberText;

namespace {

// Which range an amount falls into: the divisor, the figures it adds and its pattern.
struct KiloRange {
    double Divisor = 1.0;
    int AddedFigures = 0;
    std::string_view Pattern;
    int DecimalCount = 0;
};

// The float thresholds shared by the float kilo text, its info and the long text.
KiloRange FloatRange(float number, std::string_view belowThousandPattern) {
    // Tested from the largest down, because the first match wins. 250000 becomes 250 with 3 added
    // figures and one decimal at most; 2500 becomes 2.5 with 3 added figures and up to two
    // decimals.
    if (number >= 100000000.f) return {1000000.0, 6, "0.#", 1};
    if (number >= 1000000.f) return {1000000.0, 6, "0.##", 2};
    if (number >= 100000.f) return {1000.0, 3, "0.#", 1};
    if (number >= 1000.f) return {1000.0, 3, "0.##", 2};
    return {1.0, 0, belowThousandPattern, 0};
}

// Gives the index into both symbol tables: 6, 7 and 8 figures all give 2. The clamp keeps negative
// counts on entry 0 and huge ones on the last entry, so the lookups need no check of their own.
int SymbolStep(int figureCount) {
    const int step = figureCount / 3; // truncates toward zero: -2 gives 0
    return std::clamp(step, 0, GenericUtilities::SymbolMaxCount - 1);
}

float RotationAngle(const Platform::Quaternion& p, const Platform::Quaternion& q) {
    // The sign is dropped because a quaternion and its negative are the same rotation. The cap at
    // 1 stops rounding from pushing acos out of its domain, which would give NaN.
    const float d = std::min(std::fabs(Platform::Quaternion::Dot(p, q)), 1.f);
    // Nearly equal rotations count as equal, so callers get an exact 0 for angles below roughly
    // 0.16 degrees.
    if (d > 0.999999f) return 0.f;
    return 2.f * std::acos(d) * 57.29578f;
}

} // namespace

std::string GenericUtilities::KiloFormatNumber(int32_t number, int extraFigures) {
    // Shown through the float grid first, as every amount on screen is.
    const float asFloat = static_cast<float>(number);
    KiloRange range{1.0, 0, "0", 0};
    // Tested on the float, because rounding can lift an amount into this range: 99999999 becomes
    // 100000000 as a float. The lower limits are exact in single precision, so they can be tested
    // on the integer.
    if (asFloat >= 100000000.f) {
        range = {1000000.0, 6, "0.#", 1};
    } else if (number > 999999) {
        range = {1000000.0, 6, "0.##", 2};
    } else if (number > 99999) {
        range = {1000.0, 3, "0.#", 1};
    } else if (number >= 1000) {
        range = {1000.0, 3, "0.##", 2};
    }
    const double value = static_cast<double>(asFloat) / range.Divisor;
    std::string text = NumberText::Format(value, range.Pattern);
    // The caller's figures stand for thousands already taken out of the amount. 1234567 with 3
    // extra figures is divided to 1.234567 and has 9 figures in total, which selects symbol entry
    // 3.
    text += GetSymbolForKiloFormat(NumberConvert::SaturatingAdd(extraFigures, range.AddedFigures));
    return text;
}

std::string GenericUtilities::KiloFormatNumber(float number, int extraFigures) {
    const KiloRange range = FloatRange(number, "0.#");
    const double value = static_cast<double>(number) / range.Divisor;
    std::string text = NumberText::Format(value, range.Pattern);
    text += GetSymbolForKiloFormat(NumberConvert::SaturatingAdd(extraFigures, range.AddedFigures));
    return text;
}

// Word and symbol are looked up from the same figure total, so they name the same step: 2500 with
// no extra figures gives 2.5, then text entry 1, then symbol entry 1 in brackets.
std::string GenericUtilities::LongFormatNumber(float number, int extraFigures) {
    const KiloRange range = FloatRange(number, "0.#");
    const double value = static_cast<double>(number) / range.Divisor;
    const int figures = NumberConvert::SaturatingAdd(extraFigures, range.AddedFigures);
    std::string text = NumberText::Format(value, range.Pattern);
    text += ' ';
    text += GetTextForLongFormat(figures);
    text += " (";
    text += GetSymbolForKiloFormat(figures);
    text += ')';
    return text;
}

std::string_view GenericUtilities::GetSymbolForKiloFormat(int figureCount) {
    return NumberSymbols[static_cast<size_t>(SymbolStep(figureCount))];
}

std::string_view GenericUtilities::GetTextForLongFormat(int figureCount) {
    return NumberSymbolTexts[static_cast<size_t>(SymbolStep(figureCount))];
}

// Hands out the parts behind the kilo text, for callers that do their own formatting: 2500000 with
// 3 extra figures gives a total of 9, two decimals and 2.5. The pattern passed below has no effect
// on these results.
void GenericUtilities::GetKiloFormatInfo(float number, int extraFigures, int& totalFigureCount, int& decimalCount,
                                         double& dividedValue) {
    const KiloRange range = FloatRange(number, "0.#");
    totalFigureCount = NumberConvert::SaturatingAdd(extraFigures, range.AddedFigures);
    decimalCount = range.DecimalCount;
    dividedValue = static_cast<double>(number) / range.Divisor;
}

int GenericUtilities::StartingSymbolIndexForLevel(int levelIndex, bool symbolIncreaseEnabled) {
    if (!symbolIncreaseEnabled) return 0;
    return std::clamp(levelIndex, 0, MaxStartingSymbolIndex);
}

int GenericUtilities::ExtraFiguresForLevel(int levelIndex, bool symbolIncreaseEnabled, bool discardSymbol) {
    if (!symbolIncreaseEnabled || discardSymbol || levelIndex < 0) return 0;
    // Three figures per level match one symbol step, so level 2 gives 6 figures and symbol entry
    // 2. The level is capped before multiplying, which keeps a huge level from overflowing.
    return 3 * std::min(levelIndex, MaxStartingSymbolIndex);
}

std::string_view GenericUtilities::CurrencyType(int moneyType) {
    switch (moneyType) {
    case 0: return "";
    case 1: return "$";
    // The signs outside ASCII are spelled as UTF-8 bytes, so they do not depend on the encoding
    // the source is read with.
    case 2: return "\xE2\x82\xAC"; // U+20AC euro sign
    case 3: return "\xC2\xA3";     // U+00A3 pound sign
    case 4: return "\xC2\xA5";     // U+00A5 yen sign
    default: return "$";
    }
}

// Past the end the table goes on in a straight line: for 10, 20, 35 and index 4 the last step is
// 15, two steps are missing, and the result is 65. A negative index reads the first entry, and a
// single entry repeats for every index.
int GenericUtilities::GetContinousData(std::span<const int> table, int index) {
    if (table.empty()) {
        Platform::Log::Error("GetContinousData: the int table is empty; reading 0");
        return 0;
    }
    const size_t count = table.size();
    const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
    if (at < count) return table[at];
    if (count == 1) return table[0];
    // Continue the last step; the 64-bit sum saturates and is then clamped to 32 bits.
    const int64_t last = table[count - 1];
    // Widened before subtracting, since the difference of two 32-bit values may not fit in 32
    // bits.
    const int64_t step = last - static_cast<int64_t>(table[count - 2]);
    const int64_t steps = static_cast<int64_t>(at) - static_cast<int64_t>(count - 1);
    const int64_t value = NumberConvert::SaturatingAdd(last, NumberConvert::SaturatingMultiply(step, steps));
    return NumberConvert::ClampToInt32(value);
}

int GenericUtilities::PriceFromTable(std::span<const int> table, int index, std::string_view tableName) {
    // An empty table is caught here because GetContinousData would log on every call and return 0,
    // which would pass as a price of nothing. A falling table can also continue below zero, and
    // ends up in the same refusal.
    const int price = table.empty() ? -1 : GetContinousData(table, index);
    // A real price saturates one below UnbuyablePrice.
    if (price >= 0) return std::min(price, UnbuyablePrice - 1);
    // Said once per table: the buttons ask for their price every frame.
    static std::set<std::string, std::less<>> reported;
    // The transparent comparison lets the set be searched by view, so a string is built only when
    // a name is first reported.
    if (reported.find(tableName) == reported.end()) {
        reported.emplace(tableName);
        Platform::Log::Error(std::string("Price table ") + std::string(tableName) +
                             (table.empty() ? " is empty" : " gives a negative price") +
                             "; what it prices cannot be bought");
    }
    return UnbuyablePrice;
}

int GenericUtilities::GetStoredIntInRange(std::string_view key, int defaultValue, int min, int max) {
    const int stored = Platform::SettingsStore::GetInt(key, defaultValue);
    if (stored >= min && stored <= max) return stored;
    // The nearer limit is taken: with 0 to 5, a stored 9 becomes 5 and -2 becomes 0. Writing it
    // back means the next read finds a value in range. A default outside the range is treated the
    // same way.
    const int mended = stored < min ? min : max;
    Platform::Log::Error("Stored " + std::string(key) + " held " + std::to_string(stored) + ", outside " +
                         std::to_string(min) + " to " + std::to_string(max) + "; " + std::to_string(mended) +
                         " is stored");
    Platform::SettingsStore::SetInt(key, mended);
    return mended;
}

float GenericUtilities::GetContinousData(std::span<const float> table, int index) {
    if (table.empty()) {
        Platform::Log::Error("GetContinousData: the float table is empty; reading 0");
        return 0.f;
    }
    const size_t count = table.size();
    const size_t at = index < 0 ? 0 : static_cast<size_t>(index);
    if (at < count) return table[at];
    if (count == 1) return table[0];
    const float last = table[count - 1];
    const float step = last - table[count - 2];
    // The subtraction is done on the unsigned values first; it cannot wrap, because at is at least
    // count here.
    const float steps = static_cast<float>(at - (count - 1));
    return last + step * steps;
}

std::string GenericUtilities::GetContinousData(std::span<const std::string> table, int index) {
    if (table.empty()) {
        Platform::Log::Error("GetContinousData: the text table is empty; reading \"\"");
        return {};
    }
    if (index < 0) {
        Platform::Log::Error("GetContinousData: negative index " + std::to_string(index) +
                             " on a text table; reading the first entry");
        index = 0;
    }
    // Texts have no step to continue, so the index wraps: with 3 entries, index 7 reads entry 1.
    return table[static_cast<size_t>(index) % table.size()];
}

// Inside the table the answer is the index of the first entry above the value, so the table is
// expected to rise. Past it, whole last steps are added: for 10, 20, 35 and value 65, two steps of
// 15 fit and the result is 4.
int GenericUtilities::FindIndexFromContinousData(std::span<const int> table, int value) {
    const size_t count = table.size();
    if (value < 0 || count < 2) return 0;
    for (size_t i = 0; i < count; ++i) {
        if (table[i] > value) return static_cast<int>(std::min<size_t>(i, INT32_MAX));
    }
    const int64_t last = table[count - 1];
    const int64_t step = last - static_cast<int64_t>(table[count - 2]);
    // A flat end would divide by zero, so it adds nothing and the last index is returned.
    const int64_t extra = step == 0 ? 0 : (static_cast<int64_t>(value) - last) / step;
    const int64_t lastIndex = static_cast<int64_t>(std::min<size_t>(count - 1, INT32_MAX));
    return NumberConvert::ClampToInt32(lastIndex + extra);
}

int GenericUtilities::TryFindIndexOfContinuesData(std::span<const float> table, float value, float deviation) {
    const size_t count = table.size();
    for (size_t i = 0; i < count; ++i) {
        // Only an entry at or above the value matches, by at most deviation; an entry slightly
        // below it does not. The first match wins.
        const float difference = table[i] - value;
        if (difference >= 0.f && difference <= deviation) return static_cast<int>(std::min<size_t>(i, INT32_MAX));
    }
    // One entry can still match above, but without two entries there is no step to continue, so -1
    // reports no result.
    if (count < 2) return -1;
    const float last = table[count - 1];
    const float step = last - table[count - 2];
    const int lastIndex = static_cast<int>(std::min<size_t>(count - 1, INT32_MAX));
    // A flat end of the table adds no steps (and divides by nothing).
    if (step == 0.f) return lastIndex;
    // For 1, 2, 4 and value 7 the step is 2, one whole step fits beyond 4, and the index is 3.
    const int extra = NumberConvert::SaturatingToInt32(std::floor((value - last) / step));
    return NumberConvert::SaturatingAdd(lastIndex, extra);
}

float GenericUtilities::Remap(float iMin, float iMax, float oMin, float oMax, float value) {
    float t = 0.f;
    // Equal input limits would divide by zero, so t stays 0 and the result is oMin. The clamp
    // holds outside values at the ends: mapping 0 to 10 onto 100 to 200 turns 2.5 into 125 and 15
    // into 200.
    if (iMin != iMax) t = std::clamp((value - iMin) / (iMax - iMin), 0.f, 1.f);
    return oMin + (oMax - oMin) * t;
}

// Compares the three angles between the rotations. With a at 0 and b at 90 degrees about one axis,
// a value at 30 gives 30 / 90, one at 120 gives 1 and one at -40 gives 0.
float GenericUtilities::InverseLerp(const Platform::Quaternion& a, const Platform::Quaternion& b,
                                    const Platform::Quaternion& value) {
    const float ab = RotationAngle(a, b);
    const float av = RotationAngle(a, value);
    const float bv = RotationAngle(b, value);
    if (av >= ab && bv >= ab) return av <= bv ? 0.f : 1.f; // outside the arc (also a == b)
    if (av <= ab && bv >= ab) return 0.f;
    if (bv <= ab && av >= ab) return 1.f;
    return std::clamp(av / ab, 0.f, 1.f); // ab > 0 here: av < ab
}

std::string GenericUtilities::RemoveWhitespace(std::string_view text) {
    return KaltroGames::Utilities::KaltroExtensions::RemoveWhiteSpace(text);
}

// Reads the whole position, changes one axis and writes it back. The setters below do the same for
// the other axes, the local position and the local scale.
void GenericUtilities::SetPositionX(Platform::Transform& transform, float x) {
    transform.SetPosition(WithX(transform.Position(), x));
}
void GenericUtilities::SetPositionY(Platform::Transform& transform, float y) {
    transform.SetPosition(WithY(transform.Position(), y));
}
void GenericUtilities::SetPositionZ(Platform::Transform& transform, float z) {
    transform.SetPosition(WithZ(transform.Position(), z));
}
void GenericUtilities::SetLocalPositionX(Platform::Transform& transform, float x) {
    transform.SetLocalPosition(WithX(transform.LocalPosition(), x));
}
void GenericUtilities::SetLocalPositionY(Platform::Transform& transform, float y) {
    transform.SetLocalPosition(WithY(transform.LocalPosition(), y));
}
void GenericUtilities::SetLocalPositionZ(Platform::Transform& transform, float z) {
    transform.SetLocalPosition(WithZ(transform.LocalPosition(), z));
}
void GenericUtilities::SetLocalScaleX(Platform::Transform& transform, float x) {
    transform.SetLocalScale(WithX(transform.LocalScale(), x));
}
void GenericUtilities::SetLocalScaleY(Platform::Transform& transform, float y) {
    transform.SetLocalScale(WithY(transform.LocalScale(), y));
}
void GenericUtilities::SetLocalScaleZ(Platform::Transform& transform, float z) {
    transform.SetLocalScale(WithZ(transform.LocalScale(), z));
}

void GenericUtilities::DestroyAllChildren(Platform::Transform& transform) {
    // Destruction waits for the end of the frame, so the child list stays as it is here.
    const int count = transform.ChildCount();
    for (int i = 0; i < count; ++i) {
        // Only direct children are visited. They still count as children until the frame ends, so
        // code that runs right after this must not expect an empty list.
        if (Platform::Transform* child = transform.GetChild(i)) child->Object().Destroy();
    }
}

Platform::Bounds GenericUtilities::CalculateCumulativeRendererBounds(const Platform::SceneObject& object) {
    std::vector<Platform::RenderComponent*> renderers;
    object.GetComponentsInChildren(renderers, false);
    Platform::Bounds bounds(Platform::Vector3::Zero(), Platform::Vector3::Zero());
    bool first = true;
    for (const Platform::RenderComponent* renderer : renderers) {
        if (first) {
            // The first box replaces the zero box instead of joining it, or the result would
            // always reach to the origin: boxes over x 5 to 7 and 9 to 10 give 5 to 10, not 0 to
            // 10. Without renderers the zero box is returned.
            bounds = renderer->WorldBounds();
            first = false;
        } else {
            bounds.Encapsulate(renderer->WorldBounds());
        }
    }
    return bounds;
}

// Tests the ground plane of x and z only, so the height of the point does not matter; points on
// the edge count as inside.
bool GenericUtilities::Contains2D(const Platform::Bounds& bounds, const Platform::Vector3& point) {
    const Platform::Vector3 min = bounds.Min();
    const Platform::Vector3 max = bounds.Max();
    return point.x >= min.x && point.x <= max.x && point.z >= min.z && point.z <= max.z;
}

// A value of exactly 0.5 gives -1, and 0 is never returned.
int GenericUtilities::GetRandomSign() { return Platform::Random::Value() > 0.5f ? 1 : -1; }
