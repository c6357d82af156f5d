#pragma once
// GenericUtilities: the game's shared stateless helpers: the abbreviated amount texts
// ("1.25k", "123.5M") and the long limit text, the currency signs, the continuation rule by
// which every per-level table is read past its end, ranges, and small transform, vector and
// colour operations. All texts are culture-independent ("." decimal point, no grouping).
// Nothing here reads the game configuration: the money type and the symbol shift of later
// maps come in as arguments.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/math/Bounds.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace Platform {
class SceneObject;
class Transform;
} // namespace Platform

class GenericUtilities {
public:
    // Symbol of each step of three figures, and its word for the long text.
    static constexpr std::array<std::string_view, 11> NumberSymbols = {"",  "k", "M", "B", "t", "q",
                                                                       "Q", "s", "S", "o", "n"};
    static constexpr std::array<std::string_view, 11> NumberSymbolTexts = {
        "",           "Thousand",    "Million",    "Billion",    "Trillion", "Quadrillion",
        "Quintillion", "Sextillion", "Septillion", "Octillion", "Nonillion"};
    static constexpr int SymbolMaxCount = static_cast<int>(NumberSymbols.size());
    // The highest symbol step a map's money may start at when the symbol grows per map.
    static constexpr int MaxStartingSymbolIndex = SymbolMaxCount - 4;

    // --- Amount texts. extraFigures: decimal figures the number already stands for (3 moves
    // the symbol up one step: 500 with 3 extra figures reads "500k").
    static std::string KiloFormatNumber(int32_t number, int extraFigures = 0);
    static std::string KiloFormatNumber(float number, int extraFigures = 0);
    // "2.5 Million (M)"; below 1,000 "750  ()".
    static std::string LongFormatNumber(float number, int extraFigures = 0);
    static std::string_view GetSymbolForKiloFormat(int figureCount);
    static std::string_view GetTextForLongFormat(int figureCount);
    // The float kilo text's choice without the text.
    static void GetKiloFormatInfo(float number, int extraFigures, int& totalFigureCount, int& decimalCount,
                                  double& dividedValue);

    // --- Symbol shift of later maps (what the game manager passes as extra figures).
    // 0 when the shift is off, else the level index clamped to 0..MaxStartingSymbolIndex.
    static int StartingSymbolIndexForLevel(int levelIndex, bool symbolIncreaseEnabled);
    // 3 x min(levelIndex, MaxStartingSymbolIndex) when the shift is on, the index is not
    // negative and the symbol is not discarded; else 0.
    static int ExtraFiguresForLevel(int levelIndex, bool symbolIncreaseEnabled, bool discardSymbol = false);

    // --- Currency sign of a money type (None 0 "", Dollar 1 "$", Euro 2 "€", Pound 3 "£",
    // Yen 4 "¥"; any other value "$"). Takes the configuration's MoneyType enumeration
    // or its number.
    static std::string_view CurrencyType(int moneyType);
    template <class MoneyTypeEnum>
        requires std::is_enum_v<MoneyTypeEnum>
    static std::string_view CurrencyType(MoneyTypeEnum moneyType) {
        return CurrencyType(static_cast<int>(moneyType));
    }

    // --- Per-level tables read past their end. Numeric tables: an index below 0 reads 0;
    // inside the table the entry; past the end a one-entry table repeats it, a longer one
    // continues its last step (int: saturating at the 32-bit range). Text tables wrap.
    // An empty table (or a negative index on a text table) is an error line and 0 / "".
    static int GetContinousData(std::span<const int> table, int index);
    static float GetContinousData(std::span<const float> table, int index);
    static std::string GetContinousData(std::span<const std::string> table, int index);
    // --- Prices from per-level tables. UnbuyablePrice is the price of what cannot be bought:
    // wallets refuse it (PlayerWallet::UnbuyablePrice), so a table that cannot give a real
    // price makes nothing free.
    static constexpr int UnbuyablePrice = 2147483647;
    // The table's entry as GetContinousData reads it, at most UnbuyablePrice - 1; an empty
    // table, or an entry below 0 (also one continued below 0), gives UnbuyablePrice with one
    // error line per table name.
    static int PriceFromTable(std::span<const int> table, int index, std::string_view tableName);
    // --- Stored whole numbers with a known range (levels, counts, indices). A stored value
    // outside min .. max is bad saved data: one error line, the nearest valid value is written
    // back (so it is said once) and returned.
    static int GetStoredIntInRange(std::string_view key, int defaultValue, int min, int max);
    // The most a stored level or sale count may reach; it only ever grows by one at a time.
    static constexpr int MaxStoredLevel = 1000000;
    // The level whose entry first exceeds value, continued past the end of the table.
    static int FindIndexFromContinousData(std::span<const int> table, int value);
    // The first entry within deviation above value, else the continued index (-1 for a
    // table of fewer than two entries).
    static int TryFindIndexOfContinuesData(std::span<const float> table, float value, float deviation);

    // --- Ranges.
    static float Remap(float iMin, float iMax, float oMin, float oMax, float value);
    // Where value lies on the arc from a to b, 0..1.
    static float InverseLerp(const Platform::Quaternion& a, const Platform::Quaternion& b,
                             const Platform::Quaternion& value);
    static bool IsFloatBetween(float a, float min, float max) { return min <= a && a <= max; }
    static bool IsIntBetween(int a, int min, int max) { return min <= a && a <= max; }

    // The text without any Unicode white space (UTF-8 in, UTF-8 out).
    static std::string RemoveWhitespace(std::string_view text);

    // --- Transforms.
    static void SetPositionX(Platform::Transform& transform, float x);
    static void SetPositionY(Platform::Transform& transform, float y);
    static void SetPositionZ(Platform::Transform& transform, float z);
    static void SetLocalPositionX(Platform::Transform& transform, float x);
    static void SetLocalPositionY(Platform::Transform& transform, float y);
    static void SetLocalPositionZ(Platform::Transform& transform, float z);
    static void SetLocalScaleX(Platform::Transform& transform, float x);
    static void SetLocalScaleY(Platform::Transform& transform, float y);
    static void SetLocalScaleZ(Platform::Transform& transform, float z);
    // Destroys every child object (at the end of the frame).
    static void DestroyAllChildren(Platform::Transform& transform);
    // The box around every renderer on the object and its active children; a zero box when
    // there is none.
    static Platform::Bounds CalculateCumulativeRendererBounds(const Platform::SceneObject& object);

    // --- Vectors and colours.
    static constexpr Platform::Vector3 WithX(const Platform::Vector3& v, float x) { return {x, v.y, v.z}; }
    static constexpr Platform::Vector3 WithY(const Platform::Vector3& v, float y) { return {v.x, y, v.z}; }
    static constexpr Platform::Vector3 WithZ(const Platform::Vector3& v, float z) { return {v.x, v.y, z}; }
    static constexpr Platform::Vector3 WithXY(const Platform::Vector3& v, float x, float y) { return {x, y, v.z}; }
    static constexpr Platform::Color WithAlpha(const Platform::Color& c, float alpha) { return {c.r, c.g, c.b, alpha}; }
    static constexpr Platform::Vector2 FlatVectorConvert(const Platform::Vector3& v) { return {v.x, v.z}; }
    static constexpr Platform::Vector3 FlatHeight(const Platform::Vector3& v) { return {v.x, 0.f, v.z}; }
    // x and z of the point within the box's minimum and maximum, ends included; y ignored.
    static bool Contains2D(const Platform::Bounds& bounds, const Platform::Vector3& point);

    // +1 or -1 from the shared random numbers (a draw above 0.5 gives +1).
    static int GetRandomSign();
};
