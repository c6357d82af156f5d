/*
 * Supplies the count text of money through the shared kilo formatter.
 */
#include "economy/shop/MoneyIAPProduct.h"

#include "core/utilities/GenericUtilities.h"

std::string MoneyIAPProduct::FormatCountText(int count) {
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(count), 0);
}
