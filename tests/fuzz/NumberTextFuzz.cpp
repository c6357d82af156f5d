// Fuzz target: the number parsers and formatters (NumberText, Decimal, the kilo amount texts).
// The whole input is parsed as every kind of number; its first bytes also give a value and
// the rest a format pattern. Shortest texts must read back to the same value.
#include "core/utilities/GenericUtilities.h"
#include "platform/numbers/Decimal.h"
#include "platform/numbers/NumberText.h"
#include "tests/fuzz/FuzzSupport.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace {

template <class T>
T Take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = size < sizeof(T) ? size : sizeof(T);
    if (n > 0) std::memcpy(&value, data, n); // data may be null when size is 0
    data += n;
    size -= n;
    return value;
}

void CheckDoubleRoundTrip(double value) {
    double back = 0.0;
    FUZZ_CHECK(Platform::NumberText::ParseDouble(Platform::NumberText::Double(value), back));
    FUZZ_CHECK(std::isnan(value) ? std::isnan(back) : std::bit_cast<uint64_t>(back) == std::bit_cast<uint64_t>(value));
}

void CheckFloatRoundTrip(float value) {
    float back = 0.f;
    FUZZ_CHECK(Platform::NumberText::ParseFloat(Platform::NumberText::Float(value), back));
    FUZZ_CHECK(std::isnan(value) ? std::isnan(back) : std::bit_cast<uint32_t>(back) == std::bit_cast<uint32_t>(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using Platform::Decimal;
    using Platform::NumberText;
    FuzzSupport::Prepare();
    const std::string_view whole(reinterpret_cast<const char*>(data), size);

    // Parsing the whole input; what parses prints back and parses to the same value.
    double d = 0.0;
    if (NumberText::ParseDouble(whole, d)) CheckDoubleRoundTrip(d);
    float f = 0.f;
    if (NumberText::ParseFloat(whole, f)) CheckFloatRoundTrip(f);
    int32_t i32 = 0;
    if (NumberText::ParseInt32(whole, i32)) {
        int32_t back = 0;
        FUZZ_CHECK(NumberText::ParseInt32(NumberText::Int(i32), back) && back == i32);
    }
    int64_t i64 = 0;
    if (NumberText::ParseInt64(whole, i64)) {
        int64_t back = 0;
        FUZZ_CHECK(NumberText::ParseInt64(NumberText::Int(i64), back) && back == i64);
    }
    Decimal money;
    if (Decimal::TryParse(whole, money)) {
        Decimal back;
        FUZZ_CHECK(Decimal::TryParse(money.ToString(), back) && Decimal::Compare(back, money) == 0);
    }

    // The first 8 bytes as a value, one byte as a count, the rest as a format pattern.
    const uint8_t* rest = data;
    size_t left = size;
    const double value = Take<double>(rest, left);
    const int count = static_cast<int8_t>(Take<uint8_t>(rest, left));
    const std::string_view format(reinterpret_cast<const char*>(rest), left);
    const float single = static_cast<float>(std::isfinite(value) && std::abs(value) < 3.0e38 ? value : 0.0);
    const int64_t integer = std::bit_cast<int64_t>(value);

    CheckDoubleRoundTrip(value);
    CheckFloatRoundTrip(single);
    (void)NumberText::Format(value, format);
    (void)NumberText::Format(single, format);
    (void)NumberText::Format(integer, format);
    (void)NumberText::Format(static_cast<int32_t>(integer), format);
    (void)NumberText::Format(static_cast<uint64_t>(integer), format);
    (void)NumberText::Format(static_cast<uint8_t>(integer), format);
    (void)NumberText::Format(money, format);
    (void)NumberText::Fixed(value, count);
    (void)NumberText::Fixed(single, count);
    bool ok = false;
    const Decimal fromDouble = Decimal::FromDouble(value, &ok);
    if (ok) (void)NumberText::Format(fromDouble, format);

    // Kilo amount texts over the whole int range, any float and any symbol shift.
    (void)GenericUtilities::KiloFormatNumber(static_cast<int32_t>(integer), count);
    (void)GenericUtilities::KiloFormatNumber(static_cast<float>(single), count);
    (void)GenericUtilities::LongFormatNumber(single, count);
    (void)GenericUtilities::KiloFormatNumber(std::bit_cast<float>(static_cast<uint32_t>(integer)), count % 40);
    return 0;
}
