/*
 * Converts numbers to text under standard or custom formats, and parses text back into numbers.
 * When formatting, a value is usually broken into ASCII digits and a decimal position in a
 * NumberBuffer, the format is split into a letter or a custom pattern, and one of two formatters
 * rounds that buffer and appends the text. Rounding and scaling change the buffer in place, so
 * each one serves a single formatting call. Plain integer and hexadecimal text bypasses the
 * buffer. Parsing validates the characters itself and writes the caller's value only on success,
 * and an unsupported format letter is logged and replaced by the default text.
 */
#include "platform/numbers/NumberText.h"

#include "platform/log/Log.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <system_error>
#include <vector>

namespace Platform {
namespace {

// Decimal digits of a number on their way to text: value = 0.d1d2d3... * 10^Scale. Digits are
// ASCII, ended by a 0 byte; an empty digit run is the value zero.
struct NumberBuffer {
    // The kind steers later steps: floating digits count as already rounded in the standard
    // formats and may show a negative zero, a decimal under plain G keeps its trailing zeros, and
    // R is refused for the other two kinds.
    enum class Kinds { Integer, Decimal, FloatingPoint };
    // Leaves ample room: a finite double has at most 309 whole digits, and requested precision is
    // cut to MaxPrecision before digits are generated.
    static constexpr int Capacity = 1024;

    char Digits[Capacity + 1]; // only the run up to its 0 byte is meaningful
    int DigitsCount = 0;
    // Position of the decimal point counted from the first digit: 12.5 is "125" with Scale 2, and
    // 0.0012 is "12" with Scale -2.
    int Scale = 0;
    bool IsNegative = false;
    Kinds Kind = Kinds::FloatingPoint;

    // Must run before the digits are read, because the array starts uninitialised. The buffer it
    // leaves is a valid zero, which FloatingToNumber relies on when it returns early.
    void Reset(Kinds kind, bool negative) {
        Digits[0] = 0;
        DigitsCount = 0;
        Scale = 0;
        IsNegative = negative;
        Kind = kind;
    }

    // Keeps `count` digits from `source` (ASCII), dropping trailing zeros.
    void SetDigits(const char* source, int count) {
        count = std::min(count, Capacity);
        // Scale counts from the front, so dropping zeros at the end keeps the value: "1500" and
        // "15" both mean 1500 with Scale 4.
        while (count > 0 && source[count - 1] == '0') {
            --count;
        }
        std::memcpy(Digits, source, static_cast<std::size_t>(count));
        Digits[count] = 0;
        DigitsCount = count;
        // Callers set Scale before calling, so that a run of nothing but zeros can reset it here.
        if (count == 0) {
            Scale = 0;
        }
    }
};

// Significant digits that identify any double, or any float, uniquely. In shortest-digit mode they
// also set how many whole digits are printed before the text switches to an exponent.
constexpr int DoubleRoundTripDigits = 17;
constexpr int FloatRoundTripDigits = 9;
// Custom patterns start from this many significant digits, which hides binary noise:
// 0.30000000000000004 enters the pattern as 0.3.
constexpr int DoubleCustomDigits = 15;
constexpr int FloatCustomDigits = 7;
// Callers of ParseFormatSpecifier apply this limit themselves, since the parsed precision can be
// as large as 999999999.
constexpr int MaxPrecision = 99;

// The range from '\t' to '\r' covers tab, line feed, vertical tab, form feed and carriage return.
bool IsWhite(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Folds ASCII letters only, so the result does not depend on the locale.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') {
            x = static_cast<char>(x - 'A' + 'a');
        }
        if (y >= 'A' && y <= 'Z') {
            y = static_cast<char>(y - 'A' + 'a');
        }
        if (x != y) {
            return false;
        }
    }
    return true;
}

// ---- digit generation -------------------------------------------------------------------

// Reads to_chars scientific text ("-1.2345e+05") into the buffer.
void ReadScientific(const char* text, std::size_t length, NumberBuffer& number) {
    char digits[NumberBuffer::Capacity];
    int count = 0;
    std::size_t i = 0;
    // The sign is skipped because Reset has already stored it in the buffer.
    if (i < length && text[i] == '-') {
        ++i;
    }
    for (; i < length && text[i] != 'e'; ++i) {
        if (text[i] != '.' && count < NumberBuffer::Capacity) {
            digits[count++] = text[i];
        }
    }
    int exponent = 0;
    if (i < length) {
        // from_chars accepts a minus but not a plus, so a plus is stepped over first.
        std::from_chars(text + i + 1 + (text[i + 1] == '+' ? 1 : 0), text + length, exponent);
    }
    // The text has one digit before its point and the buffer's form has none, hence the extra one:
    // "1.2345e+05" becomes "12345" with Scale 6.
    number.Scale = exponent + 1;
    number.SetDigits(digits, count);
}

// Reads to_chars fixed text ("-123.4500", "0.0012") into the buffer.
void ReadFixed(const char* text, std::size_t length, NumberBuffer& number) {
    std::size_t i = 0;
    if (i < length && text[i] == '-') {
        ++i;
    }
    char digits[NumberBuffer::Capacity];
    int count = 0;
    int scale = 0;
    bool point = false;
    for (; i < length; ++i) {
        const char c = text[i];
        if (c == '.') {
            point = true;
            continue;
        }
        // Leading zeros are not stored, but those after the point lower the scale: "0.0012" gives
        // "12" with Scale -2.
        if (count == 0 && c == '0') {
            if (point) {
                --scale;
            }
            continue;
        }
        // Counted apart from the stored digits, so the magnitude stays right even if the digit
        // array is full.
        if (!point) {
            ++scale;
        }
        if (count < NumberBuffer::Capacity) {
            digits[count++] = c;
        }
    }
    number.Scale = scale;
    number.SetDigits(digits, count);
}

// precision < 0: shortest round-trip digits; isSignificant: precision counts significant digits,
// otherwise digits after the point. Ties are broken to even on the exact binary value.
template <typename T>
void FloatingToNumber(T value, int precision, bool isSignificant, NumberBuffer& number) {
    number.Reset(NumberBuffer::Kinds::FloatingPoint, std::signbit(value));
    // Negative zero leaves here with no digits but with its sign set, which is why the default
    // text of -0.0 is "-0".
    if (value == 0) {
        return;
    }
    char text[NumberBuffer::Capacity + 32];
    std::to_chars_result r{};
    if (precision < 0) {
        r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
        ReadScientific(text, static_cast<std::size_t>(r.ptr - text), number);
    } else if (isSignificant) {
        // to_chars counts digits after the point in scientific form, one fewer than the
        // significant digits; the max keeps a precision of 0 from becoming negative.
        r = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, std::max(precision, 1) - 1);
        ReadScientific(text, static_cast<std::size_t>(r.ptr - text), number);
    } else {
        r = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, precision);
        ReadFixed(text, static_cast<std::size_t>(r.ptr - text), number);
    }
}

void IntegerToNumber(uint64_t magnitude, bool negative, NumberBuffer& number) {
    number.Reset(NumberBuffer::Kinds::Integer, negative);
    char text[24];
    int count = 0;
    // Zero stays an empty run with Scale 0, the form the later steps test for. Other values keep
    // their trailing zeros, so 1500 is "1500" with Scale 4.
    if (magnitude != 0) {
        const auto r = std::to_chars(text, text + sizeof text, magnitude);
        count = static_cast<int>(r.ptr - text);
    }
    std::memcpy(number.Digits, text, static_cast<std::size_t>(count));
    number.Digits[count] = 0;
    number.DigitsCount = count;
    number.Scale = count;
}

// Trailing zeros stay: they carry the decimal's scale.
void DecimalToNumber(const Decimal& value, NumberBuffer& number) {
    number.Reset(NumberBuffer::Kinds::Decimal, value.IsNegative());
    char text[Decimal::MaxTextLength];
    // Taking the magnitude first leaves just digits and a point to read; the sign is already in
    // the buffer.
    const Decimal magnitude = Decimal::Abs(value);
    const std::size_t length = magnitude.ToChars(text);
    int count = 0;
    for (std::size_t i = 0; i < length; ++i) {
        if (text[i] == '.' || (count == 0 && text[i] == '0')) {
            continue;
        }
        number.Digits[count++] = text[i];
    }
    number.Digits[count] = 0;
    number.DigitsCount = count;
    // The number of digits less the decimal's own scale: 1.50 gives "150" with Scale 1, and 0.050
    // gives "50" with Scale -1. A zero of 0.00 gets Scale -2, which lets FormatGeneral print both
    // decimals.
    number.Scale = count - value.Scale();
}

// ---- the reference formatting steps ------------------------------------------------------

void RoundNumber(NumberBuffer& number, int pos, bool isCorrectlyRounded) {
    // Cuts the run to `pos` digits, counted from the first digit and not from the decimal point. A
    // negative `pos` keeps nothing and cannot round up: 0.0004 to two places has Scale -3, so
    // `pos` is -1 and the value becomes zero.
    char* dig = number.Digits;
    int i = 0;
    while (i < pos && dig[i] != 0) {
        ++i;
    }
    // Halves of an already correctly rounded float never round again; other digit runs round
    // half away from zero.
    const bool roundUp = i == pos && dig[i] != 0 && !isCorrectlyRounded && dig[i] >= '5';
    if (roundUp) {
        // Nines that take a carry would become trailing zeros, so they are dropped. The decimal
        // 9.995 to two places has `pos` 3; its three nines vanish and the run becomes "1" with
        // Scale 2, printed as 10.00.
        while (i > 0 && dig[i - 1] == '9') {
            --i;
        }
        if (i > 0) {
            ++dig[i - 1];
        } else {
            ++number.Scale;
            dig[0] = '1';
            i = 1;
        }
    } else {
        while (i > 0 && dig[i - 1] == '0') {
            --i;
        }
    }
    // Nothing is left, so the buffer becomes a plain zero. The decimal -0.004 under F2 prints
    // "0.00", while the same double keeps its sign and prints "-0.00".
    if (i == 0) {
        if (number.Kind != NumberBuffer::Kinds::FloatingPoint) {
            number.IsNegative = false; // integers and decimals never show -0
        }
        number.Scale = 0;
    }
    dig[i] = 0;
    number.DigitsCount = i;
}

void FormatExponent(std::string& sb, int value, char expChar, int minDigits, bool positiveSign) {
    // `minDigits` pads the number without its sign: 5 with a minimum of 2 and a plus gives "E+05".
    // Without `positiveSign` a positive exponent shows no sign at all.
    sb += expChar;
    if (value < 0) {
        sb += '-';
        value = -value;
    } else if (positiveSign) {
        sb += '+';
    }
    char text[16];
    const auto r = std::to_chars(text, text + sizeof text, value);
    const int length = static_cast<int>(r.ptr - text);
    for (int i = length; i < minDigits; ++i) {
        sb += '0';
    }
    sb.append(text, static_cast<std::size_t>(length));
}

void FormatGeneral(std::string& sb, const NumberBuffer& number, int nMaxDigits, char expChar, bool suppressScientific) {
    int digPos = number.Scale;
    bool scientific = false;
    // Switches to an exponent when there are more whole digits than allowed or more than three
    // zeros after the point: 0.0001 has Scale -3 and stays plain, 0.00001 has Scale -4 and prints
    // "1E-05".
    if (!suppressScientific && (digPos > nMaxDigits || digPos < -3)) {
        digPos = 1;
        scientific = true;
    }
    const char* dig = number.Digits;
    if (digPos > 0) {
        do {
            // Zeros fill whole places beyond the stored run, since trailing zeros may have been
            // dropped: "15" with Scale 4 prints 1500.
            sb += *dig != 0 ? *dig++ : '0';
        } while (--digPos > 0);
    } else {
        sb += '0';
    }
    // The point appears only if something follows it. A negative `digPos` is the number of zeros
    // between the point and the first digit.
    if (*dig != 0 || digPos < 0) {
        sb += '.';
        while (digPos < 0) {
            sb += '0';
            ++digPos;
        }
        while (*dig != 0) {
            sb += *dig++;
        }
    }
    if (scientific) {
        // One digit was written before the point, so the exponent is Scale - 1: 1234567 under G3
        // has Scale 7 and prints "1.23E+06".
        FormatExponent(sb, number.Scale - 1, expChar, 2, true);
    }
}

void FormatFixed(std::string& sb, const NumberBuffer& number, int nMaxDigits, bool grouped) {
    int digPos = number.Scale;
    const char* dig = number.Digits;
    if (digPos > 0) {
        const int digStart = std::min(digPos, number.DigitsCount);
        for (int i = 0; i < digPos; ++i) {
            // Groups are measured from the right: with seven whole digits a comma goes before
            // indexes 1 and 4, giving 1,234,567.
            if (grouped && i > 0 && (digPos - i) % 3 == 0) {
                sb += ',';
            }
            sb += i < digStart ? dig[i] : '0';
        }
        dig += digStart;
    } else {
        sb += '0';
    }
    if (nMaxDigits > 0) {
        sb += '.';
        // 0.0012 with four decimals has Scale -2, so two zeros go out first and count against the
        // requested places. The min stops the zeros from exceeding that request.
        if (digPos < 0) {
            const int zeroes = std::min(-digPos, nMaxDigits);
            sb.append(static_cast<std::size_t>(zeroes), '0');
            nMaxDigits -= zeroes;
        }
        while (nMaxDigits > 0) {
            sb += *dig != 0 ? *dig++ : '0';
            --nMaxDigits;
        }
    }
}

void FormatScientific(std::string& sb, const NumberBuffer& number, int nMaxDigits, char expChar) {
    const char* dig = number.Digits;
    sb += *dig != 0 ? *dig++ : '0';
    // `nMaxDigits` includes the digit already written, so 1 means there are no decimals and no
    // point.
    if (nMaxDigits != 1) {
        sb += '.';
    }
    while (--nMaxDigits > 0) {
        sb += *dig != 0 ? *dig++ : '0';
    }
    // A zero has Scale 0, which would otherwise print as exponent -1; E2 gives "0.00E+000".
    const int e = number.Digits[0] == 0 ? 0 : number.Scale - 1;
    FormatExponent(sb, e, expChar, 3, true);
}

// Standard formats (F N E G R P). False for a letter this layer does not support.
bool NumberToString(std::string& sb, NumberBuffer& number, char format, int nMaxDigits) {
    // to_chars has already rounded floating digits at the requested place, so RoundNumber merely
    // cuts and trims them. Integers and decimals arrive exact and do get rounded.
    const bool isCorrectlyRounded = number.Kind == NumberBuffer::Kinds::FloatingPoint;
    switch (format) {
    case 'F':
    case 'f':
        if (nMaxDigits < 0) {
            nMaxDigits = 2;
        }
        // Scale plus the decimals is the number of digits to keep: 123.456 under F2 keeps 3 + 2 =
        // 5 and prints 123.46. The sign must be read afterwards, because rounding to zero may
        // clear it.
        RoundNumber(number, number.Scale + nMaxDigits, isCorrectlyRounded);
        if (number.IsNegative) {
            sb += '-';
        }
        FormatFixed(sb, number, nMaxDigits, false);
        return true;
    case 'N':
    case 'n':
        if (nMaxDigits < 0) {
            nMaxDigits = 2;
        }
        RoundNumber(number, number.Scale + nMaxDigits, isCorrectlyRounded);
        if (number.IsNegative) {
            sb += '-';
        }
        FormatFixed(sb, number, nMaxDigits, true);
        return true;
    case 'E':
    case 'e':
        if (nMaxDigits < 0) {
            nMaxDigits = 6;
        }
        // The precision of E counts digits after the point; the digit before it is added here.
        ++nMaxDigits;
        RoundNumber(number, nMaxDigits, isCorrectlyRounded);
        if (number.IsNegative) {
            sb += '-';
        }
        FormatScientific(sb, number, nMaxDigits, format);
        return true;
    case 'P':
    case 'p':
        if (nMaxDigits < 0) {
            nMaxDigits = 2;
        }
        // Raising Scale by two multiplies by 100 without touching the digits: 0.125 prints "12.50
        // %". It has to precede rounding so that the places are counted on the percentage.
        number.Scale += 2;
        RoundNumber(number, number.Scale + nMaxDigits, isCorrectlyRounded);
        if (number.IsNegative) {
            sb += '-';
        }
        FormatFixed(sb, number, nMaxDigits, true);
        sb += " %";
        return true;
    case 'R':
    case 'r':
        // Returns before anything is appended, so the caller can fall back to its default text.
        if (number.Kind != NumberBuffer::Kinds::FloatingPoint) {
            return false;
        }
        format = format == 'R' ? 'G' : 'g';
        [[fallthrough]];
    case 'G':
    case 'g': {
        bool noRounding = false;
        bool skipSign = false;
        if (nMaxDigits < 1) {
            // Plain G prints the decimal 1.50 as "1.50". G0 takes the other branch, where
            // RoundNumber strips zeros at the end and gives "1.5".
            if (number.Kind == NumberBuffer::Kinds::Decimal && nMaxDigits == -1) {
                noRounding = true; // a decimal keeps its trailing zeros
                // RoundNumber is skipped on this path, so a decimal negative zero still carries
                // its sign and has to be silenced here.
                skipSign = number.Digits[0] == 0;
            } else {
                nMaxDigits = number.DigitsCount;
            }
        }
        if (!noRounding) {
            RoundNumber(number, nMaxDigits, isCorrectlyRounded);
        }
        if (number.IsNegative && !skipSign) {
            sb += '-';
        }
        // `noRounding` also suppresses the exponent, so a decimal under plain G prints 0.00001 in
        // full.
        FormatGeneral(sb, number, nMaxDigits, format == 'G' ? 'E' : 'e', noRounding);
        return true;
    }
    default: return false;
    }
}

int FindSection(std::string_view format, int section) {
    // Returns the index where a ';' separated section starts. A missing or empty section gives 0,
    // which makes the caller use the first one: in "0;(0)" section 1 starts at 2 and section 2
    // falls back to 0.
    if (section == 0) {
        return 0;
    }
    std::size_t src = 0;
    for (;;) {
        if (src >= format.size()) {
            return 0;
        }
        const char ch = format[src++];
        switch (ch) {
        case '\'':
        case '"':
            // Steps past the closing quote, so a ';' inside quoted text does not end a section.
            while (src < format.size() && format[src] != 0 && format[src++] != ch) {
            }
            break;
        case '\\':
            if (src < format.size() && format[src] != 0) {
                ++src;
            }
            break;
        case ';':
            if (--section != 0) {
                break;
            }
            if (src < format.size() && format[src] != 0 && format[src] != ';') {
                return static_cast<int>(src);
            }
            return 0;
        case 0: return 0;
        default: break;
        }
    }
}

// Custom patterns, a port of the reference's picture formatter (invariant symbols, groups of 3).
void NumberToStringFormat(std::string& sb, NumberBuffer& number, std::string_view format) {
    static constexpr std::string_view PerMille = "\xE2\x80\xB0"; // U+2030 in UTF-8
    int digitCount = 0;
    int decimalPos = -1;
    int firstDigit = 0x7FFFFFFF;
    int lastDigit = 0;
    bool scientific = false;
    int thousandPos = -1;
    int thousandCount = 0;
    bool thousandSeps = false;
    int scaleAdjust = 0;
    char* dig = number.Digits;
    const std::size_t length = format.size();

    // Sections are for positive, negative and zero values in that order. A negative value that
    // falls back to the first section still gets an automatic minus below; in its own section the
    // pattern must supply any sign.
    int section = FindSection(format, dig[0] == 0 ? 2 : (number.IsNegative ? 1 : 0));
    // Scans the section to count placeholders before writing. A second pass happens when rounding
    // leaves zero and the zero section differs: -0.001 with "0.00;(0.00);zero" starts in section 1
    // and ends up printing "zero".
    for (;;) {
        digitCount = 0;
        decimalPos = -1;
        firstDigit = 0x7FFFFFFF;
        lastDigit = 0;
        scientific = false;
        thousandPos = -1;
        thousandSeps = false;
        scaleAdjust = 0;
        std::size_t src = static_cast<std::size_t>(section);
        char ch = 0;
        while (src < length && (ch = format[src++]) != 0 && ch != ';') {
            switch (ch) {
            case '#': ++digitCount; break;
            case '0':
                // `firstDigit` is the placeholder index of the first '0' and `lastDigit` is one
                // past the last; places between them print even without a digit. "#,##0.00#" gives
                // 3 and 6, with the point at 4.
                if (firstDigit == 0x7FFFFFFF) {
                    firstDigit = digitCount;
                }
                ++digitCount;
                lastDigit = digitCount;
                break;
            case '.':
                if (decimalPos < 0) {
                    decimalPos = digitCount;
                }
                break;
            case ',':
                // A comma between placeholders asks for grouping, while commas directly before the
                // point each divide by 1000. "#,##0," does both, so 1234567 prints "1,235".
                // `thousandPos` remembers where the latest run of commas stood.
                if (digitCount > 0 && decimalPos < 0) {
                    if (thousandPos >= 0) {
                        if (thousandPos == digitCount) {
                            ++thousandCount;
                            break;
                        }
                        thousandSeps = true;
                    }
                    thousandPos = digitCount;
                    thousandCount = 1;
                }
                break;
            case '%': scaleAdjust += 2; break;
            case '\'':
            case '"':
                while (src < length && format[src] != 0 && format[src++] != ch) {
                }
                break;
            case '\\':
                if (src < length && format[src] != 0) {
                    ++src;
                }
                break;
            case 'E':
            case 'e':
                // An E is an exponent only when a zero follows it, with or without a sign between;
                // otherwise it is ordinary text.
                if ((src < length && format[src] == '0') ||
                    (src + 1 < length && (format[src] == '+' || format[src] == '-') && format[src + 1] == '0')) {
                    // Skips the exponent's zeros so they are not counted as digit placeholders.
                    while (++src < length && format[src] == '0') {
                    }
                    scientific = true;
                }
                break;
            default:
                // `src` has already moved past the first byte of the three-byte sign, hence the
                // step back to compare and the two remaining bytes to skip. The writing pass
                // copies the bytes through unchanged.
                if (format.substr(src - 1, PerMille.size()) == PerMille) {
                    scaleAdjust += 3;
                    src += PerMille.size() - 1;
                }
                break;
            }
        }
        if (decimalPos < 0) {
            decimalPos = digitCount;
        }
        if (thousandPos >= 0) {
            if (thousandPos == decimalPos) {
                scaleAdjust -= thousandCount * 3;
            } else {
                thousandSeps = true;
            }
        }
        if (dig[0] != 0) {
            number.Scale += scaleAdjust;
            // Scientific patterns keep one digit per placeholder; others keep the whole digits
            // plus the places after the point.
            const int pos = scientific ? digitCount : number.Scale + digitCount - decimalPos;
            // The digits may still be longer than the pattern allows, so halves are rounded here,
            // away from zero. The double 2.675 prints "2.68" under "0.00" but "2.67" under F2,
            // which rounds its exact binary value.
            RoundNumber(number, pos, false);
            if (dig[0] == 0) {
                const int zeroSection = FindSection(format, 2);
                if (zeroSection != section) {
                    section = zeroSection;
                    continue;
                }
            }
        } else {
            if (number.Kind != NumberBuffer::Kinds::FloatingPoint) {
                number.IsNegative = false; // integers and decimals never show -0
            }
            // A decimal such as 0.00 arrives with a negative Scale; clearing it lets the pattern
            // alone decide the number of places.
            number.Scale = 0;
        }
        break;
    }

    // Both become distances from the point: a positive `firstDigit` is the count of forced whole
    // digits, a negative `lastDigit` the count of forced decimals. "#,##0.00#" gives 1 and -2.
    firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
    lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
    int digPos = 0;
    int adjust = 0;
    if (scientific) {
        digPos = decimalPos;
        adjust = 0;
    } else {
        // `digPos` is the place about to be written, with 1 as the units and 0 as the first
        // decimal. A positive `adjust` counts whole digits that have no placeholder, a negative
        // one counts placeholders left of the first digit: 12345 with "0" gives 5 and 4.
        digPos = number.Scale > decimalPos ? number.Scale : decimalPos;
        adjust = number.Scale - decimalPos;
    }
    std::size_t src = static_cast<std::size_t>(section);

    std::vector<int> thousandsSepPos;
    if (thousandSeps) {
        const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
        // Forced zeros are grouped like real digits, so 12 with "0,000" prints "0,012".
        const int numDigits = firstDigit > totalDigits ? firstDigit : totalDigits;
        for (int groupTotal = 3; numDigits > groupTotal; groupTotal += 3) {
            thousandsSepPos.push_back(groupTotal);
        }
    }
    int thousandsSepCtr = static_cast<int>(thousandsSepPos.size()) - 1;
    auto appendSeparator = [&]() {
        // Runs after a digit is written but before `digPos` drops, hence the + 1. Separators are
        // used from the leftmost down, so the counter starts at the end of the list.
        if (thousandSeps && digPos > 1 && thousandsSepCtr >= 0 &&
            digPos == thousandsSepPos[static_cast<std::size_t>(thousandsSepCtr)] + 1) {
            sb += ',';
            --thousandsSepCtr;
        }
    };

    const std::size_t start = sb.size();
    // With Scale 0 the sign waits until the end, because the pattern may turn out to produce no
    // text.
    if (number.IsNegative && section == 0 && number.Scale != 0) {
        sb += '-';
    }
    bool decimalWritten = false;
    int cur = 0;
    char ch = 0;
    while (src < length && (ch = format[src++]) != 0 && ch != ';') {
        // Whole digits beyond the pattern go out before its first placeholder or point: 12345 with
        // "0" writes 1234 here and leaves 5 for the placeholder.
        if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
            while (adjust > 0) {
                sb += dig[cur] != 0 ? dig[cur++] : '0';
                appendSeparator();
                --digPos;
                --adjust;
            }
        }
        switch (ch) {
        case '#':
        case '0': {
            char out = 0;
            // This place lies left of the number's first digit, so it prints a zero only from the
            // pattern's first '0' onward: 5 with "#00" prints "05".
            if (adjust < 0) {
                ++adjust;
                out = digPos <= firstDigit ? '0' : 0;
            } else {
                // Once the digits run out, zeros continue through the last '0' and the '#' places
                // after it stay empty: 1.5 with "0.00#" prints "1.50".
                out = dig[cur] != 0 ? dig[cur++] : (digPos > lastDigit ? '0' : 0);
            }
            if (out != 0) {
                sb += out;
                appendSeparator();
            }
            --digPos;
            break;
        }
        case '.':
            if (digPos != 0 || decimalWritten) {
                break; // repeated points are not echoed
            }
            // The point needs a forced decimal or a remaining digit, so 2 with "0.##" prints "2".
            if (lastDigit < 0 || (decimalPos < digitCount && dig[cur] != 0)) {
                sb += '.';
                decimalWritten = true;
            }
            break;
        case '%': sb += '%'; break;
        case ',': break;
        case '\'':
        case '"':
            while (src < length && format[src] != 0 && format[src] != ch) {
                sb += format[src++];
            }
            if (src < length && format[src] != 0) {
                ++src;
            }
            break;
        case '\\':
            if (src < length && format[src] != 0) {
                sb += format[src++];
            }
            break;
        case 'E':
        case 'e': {
            bool positiveSign = false;
            int i = 0;
            if (scientific) {
                if (src < length && format[src] == '0') {
                    // The loop below steps over the current character before counting, so this
                    // first zero is counted here; in the signed forms that character is the sign.
                    ++i; // E0 formats like E-0
                } else if (src + 1 < length && format[src] == '+' && format[src + 1] == '0') {
                    positiveSign = true;
                } else if (src + 1 < length && format[src] == '-' && format[src + 1] == '0') {
                    // E-0: sign only for negative exponents
                } else {
                    sb += ch;
                    break;
                }
                while (++src < length && format[src] == '0') {
                    ++i;
                }
                i = std::min(i, 10);
                // The pattern's whole placeholders take their share of the magnitude: 1234 with
                // "0.0E+0" has Scale 4 and one whole place, giving "1.2E+3".
                const int exp = dig[0] == 0 ? 0 : number.Scale - decimalPos;
                FormatExponent(sb, exp, ch, i, positiveSign);
                // A later exponent in the same section is copied as text, together with its sign
                // and zeros.
                scientific = false;
            } else {
                sb += ch;
                if (src < length) {
                    if (format[src] == '+' || format[src] == '-') {
                        sb += format[src++];
                    }
                    while (src < length && format[src] == '0') {
                        sb += format[src++];
                    }
                }
            }
            break;
        }
        default: sb += ch; break;
        }
    }
    // Inserted only if text was written, so -0.3 with "#" gives an empty string and not a lone
    // minus, while -0.3 with "#.#" gives "-.3".
    if (number.IsNegative && section == 0 && number.Scale == 0 && sb.size() > start) {
        sb.insert(start, 1, '-');
    }
}

// Splits a format into its standard letter and precision; '\0' marks a custom pattern.
char ParseFormatSpecifier(std::string_view format, int& digits) {
    // -1 means no precision was given, which differs from an explicit 0: F uses two decimals, F0
    // none.
    digits = -1;
    if (format.empty()) {
        return 'G';
    }
    const char c = format[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) {
        // Digits past nine saturate (the caller cuts anything above MaxPrecision anyway);
        // the check comes before the multiplication so a long run of digits cannot overflow.
        constexpr int Saturated = 999999999;
        int n = 0;
        std::size_t i = 1;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            const int digit = format[i] - '0';
            n = n > (Saturated - digit) / 10 ? Saturated : n * 10 + digit;
            ++i;
        }
        // The letter and its digits must fill the whole format, or end at a 0 byte, to count as
        // standard: "F2" qualifies, while "E0.0" is a custom pattern.
        if (i == format.size() || format[i] == 0) {
            digits = format.size() == 1 ? -1 : n;
            return c;
        }
    }
    return c == 0 ? 'G' : '\0';
}

void LogUnsupported(std::string_view format) {
    Log::Error("NumberText: unsupported number format \"" + std::string(format) + "\"; using the default");
}

template <typename T>
std::string FormatFloating(T value, std::string_view format) {
    constexpr bool IsFloat = std::is_same_v<T, float>;
    // Non-finite values are answered before the format is looked at, since they have no digits to
    // lay out.
    if (!std::isfinite(value)) {
        if (std::isnan(value)) {
            return "NaN";
        }
        return value < 0 ? "-Infinity" : "Infinity";
    }
    int precision = -1;
    const char fmt = ParseFormatSpecifier(format, precision);
    NumberBuffer number;
    std::string sb;
    if (fmt == 0) {
        FloatingToNumber(value, IsFloat ? FloatCustomDigits : DoubleCustomDigits, true, number);
        NumberToStringFormat(sb, number, format);
        return sb;
    }
    // Two counts are kept: `precision` tells to_chars where to round, while `nMaxDigits` stays as
    // requested, including -1, so that NumberToString applies its own defaults.
    int nMaxDigits = precision;
    bool isSignificant = true;
    switch (fmt) {
    case 'E':
    case 'e':
        precision = (precision == -1 ? 6 : precision) + 1;
        break;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        precision = precision == -1 ? 2 : precision;
        isSignificant = false;
        break;
    case 'P':
    case 'p':
        // Two further places are needed because the later shift by 100 moves them before the
        // point: 0.4567 under P1 is rounded to 0.457 and prints "45.7 %".
        precision = (precision == -1 ? 2 : precision) + 2;
        isSignificant = false;
        break;
    case 'G':
    case 'g':
        if (precision == 0) {
            precision = -1;
        }
        break;
    case 'R':
    case 'r': precision = -1; break;
    // The recursion ends at once, as an empty format is read as G.
    default: LogUnsupported(format); return FormatFloating(value, "");
    }
    precision = std::min(precision, MaxPrecision);
    nMaxDigits = std::min(nMaxDigits, MaxPrecision);
    FloatingToNumber(value, precision, isSignificant, number);
    if (precision == -1) {
        // The larger limit keeps round numbers readable: 1e16 has 17 whole digits and prints in
        // full as a double, while 1e17 prints "1E+17".
        nMaxDigits = std::max(number.DigitsCount, IsFloat ? FloatRoundTripDigits : DoubleRoundTripDigits);
    }
    NumberToString(sb, number, fmt, nMaxDigits);
    return sb;
}

std::string FormatInteger(uint64_t magnitude, bool negative, uint64_t bits, std::string_view format) {
    // `magnitude` and `negative` describe the value for decimal text, and `bits` holds its two's
    // complement pattern for X.
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    const char upper = (fmt >= 'a' && fmt <= 'z') ? static_cast<char>(fmt - 'a' + 'A') : fmt;
    digits = std::min(digits, MaxPrecision);
    if ((upper == 'G' && digits < 1) || upper == 'D') {
        std::string sb;
        if (negative) {
            sb += '-';
        }
        char text[24];
        const auto r = std::to_chars(text, text + sizeof text, magnitude);
        const int length = static_cast<int>(r.ptr - text);
        // Padding counts digits without the sign, so -42 under D5 prints "-00042".
        for (int i = length; i < digits; ++i) {
            sb += '0';
        }
        sb.append(text, static_cast<std::size_t>(length));
        return sb;
    }
    if (upper == 'X') {
        char text[24];
        const auto r = std::to_chars(text, text + sizeof text, bits, 16);
        std::string sb;
        for (int i = static_cast<int>(r.ptr - text); i < digits; ++i) {
            sb += '0';
        }
        for (const char* p = text; p < r.ptr; ++p) {
            // to_chars writes lower-case hex digits, so they are raised only for 'X' and left as
            // they are for 'x'.
            sb += (fmt == 'X' && *p >= 'a') ? static_cast<char>(*p - 'a' + 'A') : *p;
        }
        return sb;
    }
    NumberBuffer number;
    IntegerToNumber(magnitude, negative, number);
    std::string sb;
    if (fmt == 0) {
        NumberToStringFormat(sb, number, format);
    } else if (!NumberToString(sb, number, fmt, digits)) {
        LogUnsupported(format);
        // Ends after one step, because the empty format takes the direct decimal path above.
        return FormatInteger(magnitude, negative, bits, "");
    }
    return sb;
}

// ---- parsing ------------------------------------------------------------------------------

std::string_view TrimWhite(std::string_view text) {
    while (!text.empty() && IsWhite(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsWhite(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

template <typename T>
bool ParseFloating(std::string_view text, T& value) {
    text = TrimWhite(text);
    bool negative = false;
    std::string_view body = text;
    if (!body.empty() && (body[0] == '+' || body[0] == '-')) {
        negative = body[0] == '-';
        body.remove_prefix(1);
    }
    // Tested after the sign is removed, so "-nan" is accepted as well; its sign is dropped.
    if (EqualsIgnoreCase(body, "NaN")) {
        value = std::numeric_limits<T>::quiet_NaN();
        return true;
    }
    if (EqualsIgnoreCase(body, "Infinity")) {
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return true;
    }
    // Collects what from_chars can read: it takes neither a leading plus nor group commas, so
    // those are left out.
    std::string clean;
    clean.reserve(body.size() + 1);
    if (negative) {
        clean += '-';
    }
    std::size_t i = 0;
    bool anyDigit = false;
    bool point = false;
    int64_t leadPosition = 0; // decimal position of the first non-zero digit, for out-of-range results
    bool nonZero = false;
    int64_t wholeDigits = 0;
    int64_t leadingFractionZeros = 0;
    for (; i < body.size(); ++i) {
        const char c = body[i];
        if (c >= '0' && c <= '9') {
            anyDigit = true;
            if (c != '0' && !nonZero) {
                nonZero = true;
                // Uses the same measure as the buffer's Scale: 0.001 has two zeros before its
                // first digit and gives -2. For whole numbers `wholeDigits` plays this part.
                leadPosition = point ? -leadingFractionZeros : 0;
            }
            if (!point && nonZero) {
                ++wholeDigits;
            }
            if (point && !nonZero) {
                ++leadingFractionZeros;
            }
            clean += c;
        } else if (c == ',' && anyDigit && !point) {
            // Group sizes are not checked, so "1,23" reads as 123. A comma before the first digit
            // or after the point ends the scan and makes the parse fail.
            continue;
        } else if (c == '.' && !point) {
            point = true;
            clean += '.';
        } else {
            break;
        }
    }
    if (!anyDigit) {
        return false;
    }
    int64_t exponent = 0;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < body.size() && (body[j] == '+' || body[j] == '-')) {
            expNegative = body[j] == '-';
            ++j;
        }
        // Without a digit after the 'e' the index stays on it, and the check for leftover
        // characters then rejects text such as "1e".
        if (j < body.size() && body[j] >= '0' && body[j] <= '9') {
            clean += 'e';
            if (expNegative) {
                clean += '-';
            }
            for (; j < body.size() && body[j] >= '0' && body[j] <= '9'; ++j) {
                clean += body[j];
                // The cap stops a long digit run from overflowing. The exact size no longer
                // matters there, as this number serves just to tell huge from tiny.
                exponent = std::min<int64_t>(exponent * 10 + (body[j] - '0'), int64_t{1} << 40);
            }
            if (expNegative) {
                exponent = -exponent;
            }
            i = j;
        }
    }
    if (i != body.size()) {
        return false;
    }
    T parsed{};
    const auto r = std::from_chars(clean.data(), clean.data() + clean.size(), parsed);
    if (r.ec == std::errc::result_out_of_range) {
        // Past the range: infinity for huge magnitudes, zero for tiny ones.
        const int64_t magnitude = (wholeDigits > 0 ? wholeDigits : leadPosition) + exponent;
        // from_chars reports both extremes with the same error and leaves `parsed` unset. "1e400"
        // gives 1 + 400 and becomes infinity; "1e-400" gives 1 - 400 and becomes zero.
        parsed = magnitude > 0 ? std::numeric_limits<T>::infinity() : T{0};
        if (negative) {
            parsed = -parsed;
        }
    } else if (r.ec != std::errc{} || r.ptr != clean.data() + clean.size()) {
        return false;
    }
    value = parsed;
    return true;
}

template <typename T>
bool ParseInteger(std::string_view text, T& value) {
    text = TrimWhite(text);
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return false;
    }
    using U = std::make_unsigned_t<T>;
    // The negative range reaches one further: for 32 bits "-2147483648" is accepted and
    // "2147483648" refused.
    const U limit = negative ? static_cast<U>(std::numeric_limits<T>::max()) + 1
                             : static_cast<U>(std::numeric_limits<T>::max());
    U magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        const U digit = static_cast<U>(c - '0');
        // Tests before multiplying, so the unsigned value cannot wrap. With limit 2147483647 and
        // 214748364 read so far, a 7 passes and an 8 fails.
        if (magnitude > (limit - digit) / 10) {
            return false;
        }
        magnitude = magnitude * 10 + digit;
    }
    // Negating in the unsigned type also covers the minimum, whose magnitude does not fit in T.
    value = negative ? static_cast<T>(U{0} - magnitude) : static_cast<T>(magnitude);
    return true;
}

} // namespace

// The empty format selects the fewest digits that read back as the same float, so 0.1f gives
// "0.1".
std::string NumberText::Float(float value) { return FormatFloating(value, ""); }

std::string NumberText::Double(double value) { return FormatFloating(value, ""); }

std::string NumberText::Int(int64_t value) {
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

std::string NumberText::UInt(uint64_t value) {
    char text[24];
    const auto r = std::to_chars(text, text + sizeof text, value);
    return std::string(text, r.ptr);
}

namespace {
std::string FixedPattern(int maxDecimals) {
    // Builds "0.##" for 2: at most that many decimals, with unused ones left out, so 2.50 prints
    // "2.5" and 2 prints "2". A negative count is treated as 0.
    maxDecimals = std::clamp(maxDecimals, 0, MaxPrecision);
    std::string pattern = "0";
    if (maxDecimals > 0) {
        pattern += '.';
        pattern.append(static_cast<std::size_t>(maxDecimals), '#');
    }
    return pattern;
}
} // namespace

std::string NumberText::Fixed(double value, int maxDecimals) { return FormatFloating(value, FixedPattern(maxDecimals)); }

std::string NumberText::Fixed(float value, int maxDecimals) { return FormatFloating(value, FixedPattern(maxDecimals)); }

std::string NumberText::Format(double value, std::string_view format) { return FormatFloating(value, format); }

std::string NumberText::Format(float value, std::string_view format) { return FormatFloating(value, format); }

std::string NumberText::Format(const Decimal& value, std::string_view format) {
    int digits = -1;
    const char fmt = ParseFormatSpecifier(format, digits);
    digits = std::min(digits, MaxPrecision);
    NumberBuffer number;
    // Digits come from the decimal exactly and RoundNumber sends halves away from zero: 0.125
    // under F2 prints "0.13", where the same double prints "0.12".
    DecimalToNumber(value, number);
    std::string sb;
    if (fmt == 0) {
        NumberToStringFormat(sb, number, format);
    } else if (!NumberToString(sb, number, fmt, digits)) {
        LogUnsupported(format);
        return value.ToString();
    }
    return sb;
}

std::string NumberText::FormatSigned(int64_t value, std::string_view format, int byteSize) {
    // Subtracting in unsigned arithmetic gives the right magnitude even for the smallest int64,
    // which has no positive counterpart.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    uint64_t bits = static_cast<uint64_t>(value);
    // Drops the sign extension above the original type, so -1 with a size of 4 prints "FFFFFFFF"
    // under X. Size 8 is left out because shifting a 64-bit value by 64 is undefined.
    if (byteSize < 8) {
        bits &= (uint64_t{1} << (byteSize * 8)) - 1;
    }
    return FormatInteger(magnitude, value < 0, bits, format);
}

std::string NumberText::FormatUnsigned(uint64_t value, std::string_view format) {
    return FormatInteger(value, false, value, format);
}

bool NumberText::ParseFloat(std::string_view text, float& value) { return ParseFloating(text, value); }

bool NumberText::ParseDouble(std::string_view text, double& value) { return ParseFloating(text, value); }

bool NumberText::ParseInt32(std::string_view text, int32_t& value) { return ParseInteger(text, value); }

bool NumberText::ParseInt64(std::string_view text, int64_t& value) { return ParseInteger(text, value); }

} // namespace Platform
