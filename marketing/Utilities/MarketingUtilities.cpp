/*
 * Flattens typed event parameters into one log text by appending the three maps in turn to the
 * same string.
 */
#include "marketing/Utilities/MarketingUtilities.h"

#include "marketing/Analytics/Parameters.h"
#include "marketing/Utilities/SDKLog.h"
#include "platform/numbers/NumberText.h"

namespace KaltroGames::Marketing::Utilities {

namespace {

// These overloads let one template format all three maps; each stored type needs its own.
std::string ValueText(const std::string& value) { return value; }
std::string ValueText(int value) { return std::to_string(value); }
std::string ValueText(double value) { return Platform::NumberText::Double(value); }

template <typename T>
void AppendValueCollectionAsString(std::string& builder, const Analytics::Parameters::Entries<T>& entries) {
    for (const auto& [name, value] : entries) {
        // Tests the whole text so far, not the current map, so the separator also falls between
        // maps: text a=x and int n=3 give "a:x, n:3", with no leading comma when the text map is
        // empty.
        if (!builder.empty()) builder += ", ";
        builder += name;
        builder += ':';
        builder += ValueText(value);
    }
}

} // namespace

std::string MarketingUtilities::ParamsToString(const Analytics::Parameters* parameters) {
    if (parameters == nullptr || parameters->IsEmpty()) return {};
    std::string builder;
    AppendValueCollectionAsString(builder, parameters->StringValues());
    AppendValueCollectionAsString(builder, parameters->IntValues());
    AppendValueCollectionAsString(builder, parameters->DoubleValues());
    return builder;
}

} // namespace KaltroGames::Marketing::Utilities
