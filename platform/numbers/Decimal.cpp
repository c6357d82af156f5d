/*
 * Does base-ten arithmetic, rounding and text conversion on values held as a 96-bit whole number
 * (the mantissa), a count of decimal places (the scale, 0 to 28) and a sign. Arithmetic and
 * parsing run in DecimalMath, which stays in 128-bit integers where the numbers allow and moves to
 * the 256-bit Wide otherwise. Results too long for 96 bits give up decimal places with
 * half-to-even rounding, through RoundToFit or, in Divide, as the digits are produced. If that is
 * not enough, TryAdd and its siblings return false with a saturated result, and the operators log
 * and carry on with it.
 */
#include "platform/numbers/Decimal.h"

#include "platform/log/Log.h"
#include "platform/numbers/NumberText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace Platform {
namespace {

using U128 = unsigned __int128;

constexpr U128 Max96 = (U128{1} << 96) - 1;
// Cap for a scaled mantissa in AddSub: a number up to 2^127 - 1 plus a 96-bit one still fits in
// 128 bits, so the sum there cannot wrap.
constexpr U128 Max127 = (U128{1} << 127) - 1;

constexpr std::array<U128, 39> MakePow10() {
    std::array<U128, 39> table{};
    U128 p = 1;
    for (auto& entry : table) {
        entry = p;
        // The last pass computes 10^39, which wraps, but it is never stored; 10^38 is the largest
        // power of ten that fits in 128 bits.
        p *= 10;
    }
    return table;
}
constexpr std::array<U128, 39> Pow10 = MakePow10();

// Largest mantissa that can be scaled by 10^n and stay below 2^127.
constexpr std::array<U128, 29> MakeScaleLimits() {
    std::array<U128, 29> table{};
    for (std::size_t n = 0; n < table.size(); ++n) {
        table[n] = Max127 / Pow10[n];
    }
    return table;
}
// Entry 0 is Max127 itself, so operands with equal scales stay on the 128-bit path of AddSub.
constexpr std::array<U128, 29> ScaleLimit = MakeScaleLimits();

constexpr std::array<double, 81> DoublePowers10 = {
    1,    1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
    1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27,
    1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41,
    1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55,
    1e56, 1e57, 1e58, 1e59, 1e60, 1e61, 1e62, 1e63, 1e64, 1e65, 1e66, 1e67, 1e68, 1e69,
    1e70, 1e71, 1e72, 1e73, 1e74, 1e75, 1e76, 1e77, 1e78, 1e79, 1e80};

// A 256-bit unsigned integer for the intermediate results that outgrow 128 bits (products of
// two 96-bit mantissas, sums after aligning scales up to 10^28 apart, long parsed digit runs).
struct Wide {
    // Least significant limb first: the value is W[0] + W[1] * 2^64 + W[2] * 2^128 + W[3] * 2^192.
    uint64_t W[4] = {0, 0, 0, 0};

    static Wide From(U128 v) {
        Wide w;
        w.W[0] = static_cast<uint64_t>(v);
        w.W[1] = static_cast<uint64_t>(v >> 64);
        return w;
    }
    bool IsZero() const { return (W[0] | W[1] | W[2] | W[3]) == 0; }
    bool Fits96() const { return W[3] == 0 && W[2] == 0 && (W[1] >> 32) == 0; }
    U128 Low128() const { return (static_cast<U128>(W[1]) << 64) | W[0]; }
    // Position of the highest set bit plus one, or 0 for zero. With W[1] = 1 and nothing above it,
    // this is 64 + 64 - 63 = 65.
    int BitLength() const {
        for (int i = 3; i >= 0; --i) {
            if (W[i] != 0) {
                return i * 64 + 64 - std::countl_zero(W[i]);
            }
        }
        return 0;
    }
    // A carry out of the top limb is dropped, so the product has to stay below 2^256. The users
    // here do: a 96-bit mantissa times 10^28 is under 2^190, and the parser stops at 40 digits.
    void MulSmall(uint64_t m) {
        U128 carry = 0;
        for (uint64_t& limb : W) {
            const U128 p = static_cast<U128>(limb) * m + carry;
            limb = static_cast<uint64_t>(p);
            carry = p >> 64;
        }
    }
    void MulPow10(int n) {
        while (n > 0) {
            // 10^19 is the largest power of ten that fits the 64-bit factor, so a shift of 28 is
            // done as 19 and then 9.
            const int step = std::min(n, 19);
            MulSmall(static_cast<uint64_t>(Pow10[step]));
            n -= step;
        }
    }
    // Divides in place; returns the remainder.
    uint64_t DivSmall(uint64_t d) {
        U128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            // Long division from the top limb down. The remainder is below d, so each partial
            // quotient fits in 64 bits; d must not be zero.
            const U128 cur = (rem << 64) | W[i];
            W[i] = static_cast<uint64_t>(cur / d);
            rem = cur % d;
        }
        return static_cast<uint64_t>(rem);
    }
    // Adds v shifted left by 64 * limb bits.
    void AddAt(U128 v, int limb) {
        U128 carry = 0;
        for (int i = limb; i < 4; ++i) {
            U128 part = carry;
            if (i == limb) {
                part += static_cast<uint64_t>(v);
            } else if (i == limb + 1) {
                part += static_cast<uint64_t>(v >> 64);
            }
            const U128 sum = static_cast<U128>(W[i]) + part;
            W[i] = static_cast<uint64_t>(sum);
            carry = sum >> 64;
            // Stopping is allowed only past the first limb, because the upper half of v is still
            // to be added at limb + 1 even when the first sum has no carry.
            if (carry == 0 && i > limb) {
                break;
            }
        }
    }
    void Add(const Wide& o) {
        U128 carry = 0;
        for (int i = 0; i < 4; ++i) {
            const U128 sum = static_cast<U128>(W[i]) + o.W[i] + carry;
            W[i] = static_cast<uint64_t>(sum);
            carry = sum >> 64;
        }
    }
    // Requires *this >= o.
    void Sub(const Wide& o) {
        uint64_t borrow = 0;
        for (int i = 0; i < 4; ++i) {
            const uint64_t a = W[i];
            const uint64_t d = a - o.W[i] - borrow;
            // The second case covers equal limbs with a borrow pending: a - a - 1 wraps to all
            // ones and has to borrow again from the next limb.
            borrow = (a < o.W[i] || (a == o.W[i] && borrow != 0)) ? 1 : 0;
            W[i] = d;
        }
    }
    static int Cmp(const Wide& a, const Wide& b) {
        for (int i = 3; i >= 0; --i) {
            if (a.W[i] != b.W[i]) {
                return a.W[i] < b.W[i] ? -1 : 1;
            }
        }
        return 0;
    }
};

// Drops the fewest decimal digits (at least minDrop, at most `scale`) that bring `value` into
// 96 bits, rounding half to even on everything dropped (`sticky` says a non-zero part was
// already cut off below `value`). False when even scale 0 does not fit.
bool RoundToFit(Wide value, int scale, int minDrop, bool sticky, U128& mantissa, int& newScale) {
    // Only the last division's remainder is kept for rounding; older non-zero remainders are
    // folded into sticky. Dropping 2 digits of 12345 leaves 123 and remainder 45, below half of
    // 100, so 123 stays. 12350 leaves exactly 50, a tie, and the odd 123 goes up to 124.
    int dropped = 0;
    uint64_t lastRem = 0;
    uint64_t lastDiv = 1;
    auto divide = [&](int digits) {
        // Must run before lastRem is overwritten, or a tie in the new remainder could hide
        // non-zero digits below it.
        sticky = sticky || lastRem != 0;
        lastDiv = static_cast<uint64_t>(Pow10[digits]);
        lastRem = value.DivSmall(lastDiv);
        dropped += digits;
    };
    while (dropped < minDrop) {
        divide(std::min(19, minDrop - dropped));
    }
    while (!value.Fits96()) {
        // A lower bound on the digits still to drop: value >= 2^(bits-1), and 77/256 < log10(2).
        const int digits = std::clamp(((value.BitLength() - 97) * 77) >> 8, 1, 19);
        divide(digits);
    }
    // Dropping more digits than the scale holds would cut into the whole part, so the loop ends
    // there and the caller sees an overflow.
    while (dropped <= scale) {
        U128 q = value.Low128();
        // With nothing dropped there is no remainder to round. Otherwise lastDiv is at least 10
        // and even, so its half is exact.
        if (dropped > 0) {
            const uint64_t half = lastDiv / 2;
            if (lastRem > half || (lastRem == half && (sticky || (q & 1) != 0))) {
                ++q;
            }
        }
        if (q <= Max96) {
            mantissa = q;
            newScale = scale - dropped;
            return true;
        }
        // The rounded q is thrown away and `value` still holds the cut digits, so the next pass
        // rounds from the original number, not from an already rounded one.
        divide(1); // rounding carried past 96 bits
    }
    return false;
}

// A zero mantissa counts as all zeros (a zero quotient drops its whole scale).
int CountTrailingZeros(U128 m, int limit) {
    if (m == 0) {
        return limit;
    }
    int n = 0;
    while (n < limit && m != 0 && m % 10 == 0) {
        m /= 10;
        ++n;
    }
    return n;
}

} // namespace

// Reaches the private representation for the arithmetic below.
class DecimalMath {
public:
    static U128 Mantissa(const Decimal& d) { return (static_cast<U128>(d._high) << 64) | d._low; }
    static Decimal Make(U128 mantissa, int scale, bool negative) {
        return Decimal(static_cast<uint64_t>(mantissa), static_cast<uint32_t>(mantissa >> 64), scale,
                       negative);
    }
    static Decimal Saturated(bool negative) { return negative ? Decimal::MinValue : Decimal::MaxValue; }

    // Takes the magnitude and the sign apart. Even on failure `result` is written, with the limit
    // value of the matching sign.
    static bool Finish(const Wide& value, int scale, int minDrop, bool negative, Decimal& result) {
        U128 m = 0;
        int s = 0;
        if (!RoundToFit(value, scale, minDrop, false, m, s)) {
            result = Saturated(negative);
            return false;
        }
        result = Make(m, s, negative);
        return true;
    }

    // Subtraction is addition with b's sign flipped. For 1.5 + 0.25 the mantissas are 15 and 25
    // with scales 1 and 2; 15 becomes 150, the sum is 175 at scale 2, and the result is 1.75.
    static bool AddSub(const Decimal& a, const Decimal& b, bool subtract, Decimal& result) {
        // The operand with the smaller scale is scaled up to the other's; with equal scales it
        // is `a`. An exact zero result keeps that operand's sign, as the reference type does.
        const Decimal* left = &a;
        const Decimal* right = &b;
        bool leftNeg = a._negative;
        bool rightNeg = b._negative != subtract;
        if (a._scale > b._scale) {
            std::swap(left, right);
            std::swap(leftNeg, rightNeg);
        }
        const int shift = right->_scale - left->_scale;
        const int scale = right->_scale;
        const U128 ml = Mantissa(*left);
        const U128 mr = Mantissa(*right);
        // A zero needs no scaling, so the other operand comes back with its own scale. If both are
        // zero, the sign is that of the operand with the larger scale.
        if (shift > 0 && ml == 0) {
            result = Make(mr, scale, rightNeg);
            return true;
        }
        if (ml <= ScaleLimit[static_cast<std::size_t>(shift)]) {
            const U128 l = ml * Pow10[shift];
            U128 mag = 0;
            bool neg = leftNeg;
            // Equal signs add magnitudes. Otherwise the smaller is taken from the larger and the
            // larger one's sign wins, so the unsigned subtraction cannot wrap.
            if (leftNeg == rightNeg) {
                mag = l + mr;
            } else if (l >= mr) {
                mag = l - mr;
            } else {
                mag = mr - l;
                neg = rightNeg;
            }
            if (mag <= Max96) {
                result = Make(mag, scale, neg);
                return true;
            }
            return Finish(Wide::From(mag), scale, 0, neg, result);
        }
        // Same steps as above in 256 bits, for a left mantissa that would pass 2^127 once scaled.
        Wide l = Wide::From(ml);
        l.MulPow10(shift);
        const Wide r = Wide::From(mr);
        bool neg = leftNeg;
        if (leftNeg == rightNeg) {
            l.Add(r);
        } else if (Wide::Cmp(l, r) >= 0) {
            l.Sub(r);
        } else {
            Wide d = r;
            d.Sub(l);
            l = d;
            neg = rightNeg;
        }
        return Finish(l, scale, 0, neg, result);
    }

    // Multiplies mantissas and adds scales, so 1.5 * 0.25 is 15 * 25 = 375 at scale 1 + 2 = 3, or
    // 0.375. The summed scale can reach 56, and the part above MaxScale is passed on as digits
    // that must be dropped.
    static bool Multiply(const Decimal& a, const Decimal& b, Decimal& result) {
        const bool neg = a._negative != b._negative;
        const int scale = a._scale + b._scale;
        const bool small = a._high == 0 && (a._low >> 32) == 0 && b._high == 0 && (b._low >> 32) == 0;
        if (small) {
            // Both mantissas fit 32 bits: the product is below 2^64, so past scale 47 it rounds
            // to a plain zero (scale 0, no sign).
            if (scale > Decimal::MaxScale + 19) {
                result = Decimal::Zero;
                return true;
            }
            const U128 p = static_cast<U128>(a._low) * b._low;
            if (scale <= Decimal::MaxScale) {
                result = Make(p, scale, neg);
                return true;
            }
            return Finish(Wide::From(p), scale, scale - Decimal::MaxScale, neg, result);
        }
        // Schoolbook product of the 64-bit low and 32-bit high parts: the cross terms sit one limb
        // up and high times high two limbs up. The total stays below 2^192.
        Wide p = Wide::From(static_cast<U128>(a._low) * b._low);
        p.AddAt(static_cast<U128>(a._low) * b._high, 1);
        p.AddAt(static_cast<U128>(a._high) * b._low, 1);
        p.AddAt(static_cast<U128>(a._high) * b._high, 2);
        // Zero here loses its scale and sign, while a zero product on the 32-bit path keeps the
        // sign and up to MaxScale decimals.
        if (p.IsZero()) {
            result = Decimal::Zero;
            return true;
        }
        if (p.Fits96() && scale <= Decimal::MaxScale) {
            result = Make(p.Low128(), scale, neg);
            return true;
        }
        return Finish(p, scale, std::max(0, scale - Decimal::MaxScale), neg, result);
    }

    // Divides a quotient that just outgrew 96 bits by 10, rounding half to even.
    static bool OverflowUnscale(U128& q, int& scale, bool sticky) {
        if (--scale < 0) {
            return false;
        }
        const unsigned digit = static_cast<unsigned>(q % 10);
        q /= 10;
        if (digit > 5 || (digit == 5 && (sticky || (q & 1) != 0))) {
            ++q;
        }
        return true;
    }

    // Long division that appends up to 9 decimal digits a turn until the remainder is zero or the
    // room runs out. For 1 / 8, q = 0 and r = 1; one turn gives q = 125000000 at scale 9 with r =
    // 0, and stripping six zeros leaves 125 at scale 3, or 0.125. A zero divisor returns false
    // with 0, not a saturated value.
    static bool Divide(const Decimal& a, const Decimal& b, Decimal& result) {
        const U128 den = Mantissa(b);
        if (den == 0) {
            result = Decimal::Zero;
            return false;
        }
        const bool neg = a._negative != b._negative;
        int scale = a._scale - b._scale;
        const U128 num = Mantissa(a);
        U128 q = num / den;
        U128 r = num % den;
        bool inexact = false;
        for (;;) {
            if (r == 0) {
                // An exact quotient can have a negative scale, which must be multiplied away: 6 /
                // 0.2 is 6 / 2 = 3 at scale -1, then 30 at scale 0.
                if (scale < 0) {
                    const int p = std::min(9, -scale);
                    if (q > Max96 / Pow10[p]) {
                        result = Saturated(neg);
                        return false;
                    }
                    q *= Pow10[p];
                    scale += p;
                    continue;
                }
                break;
            }
            // Set once a remainder has appeared, so only quotients that needed extra digits lose
            // trailing zeros; 1.50 / 1 divides evenly and stays 1.50.
            inexact = true;
            // The most digits (9 at a time) that keep the quotient in 96 bits and the scale <= 28.
            int p = 0;
            if (scale < Decimal::MaxScale) {
                p = std::min(9, Decimal::MaxScale - scale);
                while (p > 0 && q > Max96 / Pow10[p]) {
                    --p;
                }
            }
            if (p < 9 && scale + p < 0) {
                result = Saturated(neg); // the quotient cannot reach scale 0 in 96 bits
                return false;
            }
            if (p == 0) {
                // No room for another digit, so the remainder decides the rounding. It is below a
                // 96-bit divisor, which leaves space for the doubling.
                const U128 twice = r << 1;
                if (twice > den || (twice == den && (q & 1) != 0)) {
                    ++q;
                    if (q > Max96 && !OverflowUnscale(q, scale, true)) {
                        result = Saturated(neg);
                        return false;
                    }
                }
                break;
            }
            // r is below 2^96 and the power is at most 10^9, so the product fits in 128 bits.
            const U128 scaled = r * Pow10[p];
            q = q * Pow10[p] + scaled / den;
            r = scaled % den;
            scale += p;
            // The room check covered only q times the power; the digits added after it can still
            // push the quotient past 96 bits.
            if (q > Max96) {
                if (!OverflowUnscale(q, scale, r != 0)) {
                    result = Saturated(neg);
                    return false;
                }
                break;
            }
        }
        if (inexact) {
            // Limiting the count to the scale leaves zeros of the whole part alone: 100 at scale 1
            // becomes 10 at scale 0.
            const int zeros = CountTrailingZeros(q, scale);
            q /= Pow10[zeros];
            scale -= zeros;
        }
        result = Make(q, scale, neg);
        return true;
    }

    // Drops `digits` decimal places with the given rounding; the sign is kept.
    static Decimal RoundDigits(const Decimal& d, int digits, MidpointRounding mode) {
        const U128 m = Mantissa(d);
        // With digits = 0 the divisor is 1 and the remainder 0, so no mode rounds up and whole
        // numbers pass through unchanged.
        const U128 p = Pow10[digits];
        U128 q = 0;
        U128 rem = 0;
        if (d._high == 0 && digits <= 19) {
            q = d._low / static_cast<uint64_t>(p); // the common case, without 128-bit division
            rem = d._low % static_cast<uint64_t>(p);
        } else {
            q = m / p;
            rem = m % p;
        }
        bool up = false;
        // The mantissa has no sign, so "up" means away from zero. 2.5 has q = 2 and rem = 5 of 10:
        // ToEven keeps 2 and AwayFromZero gives 3. For -2.1, ToNegativeInfinity raises 2 to 3,
        // giving -3, while ToPositiveInfinity leaves -2.
        switch (mode) {
        case MidpointRounding::ToEven: up = rem * 2 > p || (rem * 2 == p && (q & 1) != 0); break;
        case MidpointRounding::AwayFromZero: up = rem * 2 >= p; break;
        case MidpointRounding::ToZero: break;
        case MidpointRounding::ToNegativeInfinity: up = rem != 0 && d._negative; break;
        case MidpointRounding::ToPositiveInfinity: up = rem != 0 && !d._negative; break;
        }
        if (up) {
            ++q;
        }
        return Make(q, d._scale - digits, d._negative);
    }

    static bool FromBinary(double dbl, bool negative, int exp, bool isFloat, Decimal& result);
    static bool Parse(std::string_view text, Decimal& value);
};

// Port of the reference conversion: scale the value to a 7-digit (float) or 15-digit (double)
// integer with double arithmetic, round half to even, then drop trailing zeros of the fraction.
bool DecimalMath::FromBinary(double dbl, bool negative, int exp, bool isFloat, Decimal& result) {
    const int digits = isFloat ? 7 : 15;
    const double upper = DoublePowers10[digits];
    const double lower = DoublePowers10[digits - 1];
    // 19728 / 65536 is close to log10(2), so the shift estimates the decimal exponent from the
    // binary one. For the double 0.1, exp is -3, the estimate is -1 and power is 15; 0.1 * 1e15 is
    // 10^14, which ends as mantissa 1 at scale 1.
    int power = (digits - 1) - ((exp * 19728) >> 16);
    if (power >= 0) {
        power = std::min(power, Decimal::MaxScale);
        dbl *= DoublePowers10[power];
    } else if (power != -1 || dbl >= upper) {
        dbl /= DoublePowers10[-power];
    } else {
        // The estimate asked to drop one digit, but the value is already below the upper bound, so
        // it is used unscaled.
        power = 0;
    }
    // The estimate can come out one digit short: 9.0 gets power 13 and 9e13, below the 15-digit
    // range, so it becomes 9e14 with power 14.
    if (dbl < lower && power < Decimal::MaxScale) {
        dbl *= 10;
        ++power;
    }
    uint64_t mant = static_cast<uint64_t>(dbl);
    const double frac = dbl - static_cast<double>(mant);
    if (frac > 0.5 || (frac == 0.5 && (mant & 1) != 0)) {
        ++mant;
    }
    // Reached when power was capped at MaxScale and the value rounds to nothing at 28 decimals;
    // the sign is dropped too.
    if (mant == 0) {
        result = Decimal::Zero;
        return true;
    }
    // A negative power means the number has more whole digits than were kept, and zeros refill
    // them: 1e20 gives 10^14 with power -6, then 10^14 * 10^6 at scale 0.
    if (power < 0) {
        const U128 m = static_cast<U128>(mant) * Pow10[-power];
        if (m > Max96) {
            result = Saturated(negative);
            return false;
        }
        result = Make(m, 0, negative);
        return true;
    }
    const int zeros = CountTrailingZeros(mant, std::min(power, digits - 1));
    mant /= static_cast<uint64_t>(Pow10[zeros]);
    result = Make(mant, power - zeros, negative);
    return true;
}

namespace {

bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Filters out values that need no digit work and reports the outcome: through `ok` when the caller
// passes it, otherwise as a log line on failure.
Decimal ConvertBinary(double value, bool isFloat, bool* ok) {
    Decimal result;
    bool good = true;
    // NaN has to be caught first, because its exponent bits would put it in the too-large branch
    // with infinity.
    if (std::isnan(value)) {
        good = false;
    } else {
        const uint64_t bits = std::bit_cast<uint64_t>(value);
        // Binary exponent such that |value| < 2^exp.
        // (A float widened to double keeps its value and its re-biased exponent; float
        // subnormals land below -94 either way.)
        const int exp = static_cast<int>((bits >> 52) & 0x7FF) - 1022;
        // Such a value is below 2^-95, about 2.5e-29, which is less than half of the smallest step
        // 10^-28 and so rounds to zero. Both float zeros also end here.
        if (exp < -94) {
            result = Decimal::Zero;
        } else if (exp > 96) {
            // The magnitude is at least 2^96, one more than the largest mantissa.
            good = false;
            result = DecimalMath::Saturated(value < 0);
        } else {
            good = DecimalMath::FromBinary(std::fabs(value), value < 0, exp, isFloat, result);
        }
    }
    if (ok != nullptr) {
        *ok = good;
    } else if (!good) {
        Log::Error("Decimal conversion of " + NumberText::Double(value) + " is out of range; result " +
                   result.ToString());
    }
    return result;
}

} // namespace

Decimal Decimal::FromFloat(float value, bool* ok) { return ConvertBinary(static_cast<double>(value), true, ok); }

Decimal Decimal::FromDouble(double value, bool* ok) { return ConvertBinary(value, false, ok); }

Decimal Decimal::FromParts(uint64_t low64, uint32_t high32, bool negative, int scale) {
    if (scale < 0 || scale > MaxScale) {
        Log::Error("Decimal::FromParts scale " + std::to_string(scale) + " is outside 0..28; using 0");
        return Zero;
    }
    return Decimal(low64, high32, scale, negative);
}

// The Try forms write `result` even when they return false and do not log; the operators below add
// the logging.
bool Decimal::TryAdd(const Decimal& a, const Decimal& b, Decimal& result) {
    return DecimalMath::AddSub(a, b, false, result);
}

bool Decimal::TrySubtract(const Decimal& a, const Decimal& b, Decimal& result) {
    return DecimalMath::AddSub(a, b, true, result);
}

bool Decimal::TryMultiply(const Decimal& a, const Decimal& b, Decimal& result) {
    return DecimalMath::Multiply(a, b, result);
}

bool Decimal::TryDivide(const Decimal& a, const Decimal& b, Decimal& result) {
    return DecimalMath::Divide(a, b, result);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
    Decimal r;
    if (!Decimal::TryAdd(a, b, r)) {
        Log::Error("Decimal overflow in addition; result saturated");
    }
    return r;
}

Decimal operator-(const Decimal& a, const Decimal& b) {
    Decimal r;
    if (!Decimal::TrySubtract(a, b, r)) {
        Log::Error("Decimal overflow in subtraction; result saturated");
    }
    return r;
}

Decimal operator*(const Decimal& a, const Decimal& b) {
    Decimal r;
    if (!Decimal::TryMultiply(a, b, r)) {
        Log::Error("Decimal overflow in multiplication; result saturated");
    }
    return r;
}

Decimal operator/(const Decimal& a, const Decimal& b) {
    Decimal r;
    if (!Decimal::TryDivide(a, b, r)) {
        // TryDivide returns false for both failures, so the divisor is tested again to choose the
        // message.
        Log::Error(b.IsZero() ? "Decimal division by zero; result is 0"
                              : "Decimal overflow in division; result saturated");
    }
    return r;
}

// Negating zero sets its sign flag. Compare ignores that flag on zeros and ToChars prints no minus
// for it.
Decimal Decimal::operator-() const { return Decimal(_low, _high, _scale, !_negative); }

int Decimal::Compare(const Decimal& a, const Decimal& b) {
    const bool aZero = a.IsZero();
    const bool bZero = b.IsZero();
    // Zeros are settled before signs and scales, so -0, 0 and 0.00 compare equal.
    if (aZero && bZero) {
        return 0;
    }
    if (bZero) {
        return a._negative ? -1 : 1;
    }
    if (aZero) {
        return b._negative ? 1 : -1;
    }
    if (a._negative != b._negative) {
        return a._negative ? -1 : 1;
    }
    U128 ma = DecimalMath::Mantissa(a);
    U128 mb = DecimalMath::Mantissa(b);
    int magnitude = 0;
    if (a._scale < b._scale) {
        const U128 p = Pow10[b._scale - a._scale];
        // If scaling a would pass 128 bits it is certainly larger than b's 96-bit mantissa, so the
        // answer is fixed here and the wrapped product below is not used. Otherwise 1.5 against
        // 1.50 becomes 150 against 150, which is equal.
        magnitude = ma > std::numeric_limits<U128>::max() / p ? 1 : 0;
        ma *= p;
    } else if (b._scale < a._scale) {
        const U128 p = Pow10[a._scale - b._scale];
        magnitude = mb > std::numeric_limits<U128>::max() / p ? -1 : 0;
        mb *= p;
    }
    if (magnitude == 0) {
        magnitude = ma < mb ? -1 : (ma > mb ? 1 : 0);
    }
    // Between two negatives the larger magnitude is the smaller number.
    return a._negative ? -magnitude : magnitude;
}

Decimal Decimal::Abs(const Decimal& value) { return Decimal(value._low, value._high, value._scale, false); }

Decimal Decimal::Round(const Decimal& value) { return Round(value, 0, MidpointRounding::ToEven); }

Decimal Decimal::Round(const Decimal& value, MidpointRounding mode) { return Round(value, 0, mode); }

Decimal Decimal::Round(const Decimal& value, int decimals) {
    return Round(value, decimals, MidpointRounding::ToEven);
}

Decimal Decimal::Round(const Decimal& value, int decimals, MidpointRounding mode) {
    if (decimals < 0 || decimals > MaxScale) {
        Log::Error("Decimal::Round decimals " + std::to_string(decimals) + " is outside 0..28; clamped");
        decimals = std::clamp(decimals, 0, MaxScale);
    }
    const int drop = value._scale - decimals;
    // Values with no more decimals than asked come back as they are, without padding: 1.5 rounded
    // to 3 places stays 1.5.
    return drop > 0 ? DecimalMath::RoundDigits(value, drop, mode) : value;
}

Decimal Decimal::Floor(const Decimal& value) {
    return DecimalMath::RoundDigits(value, value._scale, MidpointRounding::ToNegativeInfinity);
}

Decimal Decimal::Ceiling(const Decimal& value) {
    return DecimalMath::RoundDigits(value, value._scale, MidpointRounding::ToPositiveInfinity);
}

Decimal Decimal::Truncate(const Decimal& value) {
    return DecimalMath::RoundDigits(value, value._scale, MidpointRounding::ToZero);
}

double Decimal::ToDouble() const {
    constexpr double TwoTo64 = 1.8446744073709552e+019;
    const double d = (static_cast<double>(_low) + static_cast<double>(_high) * TwoTo64) / DoublePowers10[_scale];
    return _negative ? -d : d;
}

float Decimal::ToFloat() const { return static_cast<float>(ToDouble()); }

int32_t Decimal::ToInt32Saturating() const {
    // Integer division cuts the fraction, so -2.9 converts to -2.
    const U128 whole = DecimalMath::Mantissa(*this) / Pow10[_scale];
    if (!_negative) {
        return whole > static_cast<U128>(std::numeric_limits<int32_t>::max()) ? std::numeric_limits<int32_t>::max()
                                                                              : static_cast<int32_t>(whole);
    }
    // Catches -2^31 together with everything below it, so the remaining magnitudes can be cast and
    // negated without overflow.
    if (whole >= (U128{1} << 31)) {
        return std::numeric_limits<int32_t>::min();
    }
    return -static_cast<int32_t>(whole);
}

int64_t Decimal::ToInt64Saturating() const {
    const U128 whole = DecimalMath::Mantissa(*this) / Pow10[_scale];
    if (!_negative) {
        return whole > static_cast<U128>(std::numeric_limits<int64_t>::max()) ? std::numeric_limits<int64_t>::max()
                                                                              : static_cast<int64_t>(whole);
    }
    // Same order as in the 32-bit version: -2^63 is answered here because its magnitude does not
    // fit in int64_t.
    if (whole >= (U128{1} << 63)) {
        return std::numeric_limits<int64_t>::min();
    }
    return -static_cast<int64_t>(whole);
}

// Writes no terminating zero and returns the length. The longest text is 31 characters: a sign, a
// point and 29 digits. The scale is shown in full, so 150 at scale 2 prints as 1.50.
std::size_t Decimal::ToChars(char* out) const {
    char digits[40];
    int count = 0;
    U128 m = DecimalMath::Mantissa(*this);
    // Digits come out lowest first and are written back in reverse below; do-while makes a zero
    // mantissa yield one digit.
    do {
        digits[count++] = static_cast<char>('0' + static_cast<int>(m % 10));
        m /= 10;
    } while (m != 0);
    std::size_t n = 0;
    if (_negative && !IsZero()) {
        out[n++] = '-';
    }
    const int scale = _scale;
    // The digits do not reach past the point, so zeros fill the gap: 5 at scale 3 prints as 0.005.
    if (count <= scale) {
        out[n++] = '0';
        out[n++] = '.';
        for (int i = count; i < scale; ++i) {
            out[n++] = '0';
        }
        for (int i = count - 1; i >= 0; --i) {
            out[n++] = digits[i];
        }
        return n;
    }
    for (int i = count - 1; i >= 0; --i) {
        if (i == scale - 1) {
            out[n++] = '.';
        }
        out[n++] = digits[i];
    }
    return n;
}

std::string Decimal::ToString() const {
    char buffer[MaxTextLength];
    return std::string(buffer, ToChars(buffer));
}

// Accepts surrounding white space, one sign, digits with commas in the whole part and one point,
// but no exponent. `value` is written only on success.
bool DecimalMath::Parse(std::string_view text, Decimal& value) {
    // More digits than a 96-bit mantissa can hold; later ones only set `sticky`, so a long
    // fraction still rounds correctly.
    constexpr int KeptDigits = 40;
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && IsWhite(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    Wide digits;
    int kept = 0;
    int64_t wholeDigits = 0; // significant digits before the point
    int64_t fracDigits = 0;  // all digits after the point
    int64_t dropped = 0;     // significant digits past KeptDigits (all after the point)
    bool sticky = false;
    bool anyDigit = false;
    bool point = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (point) {
                ++fracDigits;
            }
            if (kept == 0 && c == '0') {
                // Skipped after fracDigits was counted, so the zeros in 0.05 still place the 5 at
                // scale 2.
                continue; // leading zero
            }
            if (!point) {
                ++wholeDigits;
            }
            if (kept < KeptDigits) {
                digits.MulSmall(10);
                digits.AddAt(static_cast<U128>(c - '0'), 0);
                ++kept;
            } else {
                ++dropped;
                sticky = sticky || c != '0';
            }
        } else if (c == ',' && anyDigit && !point) {
            // Commas are skipped without checking the grouping, so 1,2,3 reads as 123.
            continue;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    while (i < n && IsWhite(text[i])) {
        ++i;
    }
    // i != n means an unexpected character ended the scan. The largest mantissa has 29 digits, so
    // a longer whole part cannot fit.
    if (!anyDigit || i != n || wholeDigits > 29) {
        return false;
    }
    // Decimals held in the kept digits. At most 29 digits precede the point, so anything dropped
    // came after it and this is not negative.
    const int64_t scale = fracDigits - dropped;
    if (kept == 0) {
        value = Make(0, static_cast<int>(std::min<int64_t>(fracDigits, Decimal::MaxScale)), negative);
        return true;
    }
    const int64_t minDrop = std::max<int64_t>(0, scale - Decimal::MaxScale);
    // The number is then below a hundredth of the last decimal place and rounds to zero. Leaving
    // here also bounds the scale, so the casts to int below lose nothing.
    if (minDrop > kept + 1) {
        value = Make(0, Decimal::MaxScale, negative); // far below 10^-28
        return true;
    }
    U128 m = 0;
    int s = 0;
    if (!RoundToFit(digits, static_cast<int>(scale), static_cast<int>(minDrop), sticky, m, s)) {
        return false;
    }
    value = Make(m, s, negative);
    return true;
}

bool Decimal::TryParse(std::string_view text, Decimal& value) { return DecimalMath::Parse(text, value); }

} // namespace Platform
