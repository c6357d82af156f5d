// Costs of the money arithmetic and number text on typical values.
#include "platform/numbers/Decimal.h"
#include "platform/numbers/NumberText.h"

#include <benchmark/benchmark.h>

using Platform::Decimal;
using Platform::NumberText;

namespace {

Decimal Parse(const char* text) {
    Decimal d;
    Decimal::TryParse(text, d);
    return d;
}

void DecimalAdd(benchmark::State& state) {
    Decimal a = Parse("12345.67");
    const Decimal b = Parse("0.015");
    for (auto _ : state) {
        // The sum feeds the next pass, so the additions form a chain and the operand keeps
        // growing: 12345.67, 12345.685, 12345.700.
        a = a + b;
        benchmark::DoNotOptimize(a);
    }
}
BENCHMARK(DecimalAdd);

void DecimalMultiplyRound(benchmark::State& state) {
    const Decimal money = Decimal::FromFloat(1234.5f);
    const Decimal factor = Parse("1.15");
    for (auto _ : state) {
        // The exact product is 1419.675, so Round has a fraction to deal with on each pass.
        Decimal r = Decimal::Round(money * factor);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(DecimalMultiplyRound);

void DecimalDivide(benchmark::State& state) {
    const Decimal a = Parse("1000");
    const Decimal b = Parse("3");
    for (auto _ : state) {
        // 1000 / 3 has no finite decimal form, so the quotient has to be cut off at the type's
        // precision.
        Decimal r = a / b;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(DecimalDivide);

void DecimalWideMultiply(benchmark::State& state) {
    // With 28 decimals in each factor, the exact square needs 56, far more than the three in
    // DecimalMultiplyRound's product.
    const Decimal a = Parse("0.3333333333333333333333333333");
    for (auto _ : state) {
        Decimal r = a * a;
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(DecimalWideMultiply);

void DoubleText(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        // The string is built and destroyed inside the loop, so both costs are part of the timing.
        std::string s = NumberText::Double(v);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(DoubleText);

void FixedText(benchmark::State& state) {
    double v = 1234.5678;
    for (auto _ : state) {
        std::string s = NumberText::Fixed(v, 2);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(FixedText);

} // namespace
