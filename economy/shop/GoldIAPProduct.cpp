/*
 * Supplies the count text of gold through the shared kilo formatter.
 */
#include "economy/shop/GoldIAPProduct.h"

#include "core/utilities/GenericUtilities.h"

std::string GoldIAPProduct::FormatCountText(int count) {
    return GenericUtilities::KiloFormatNumber(static_cast<int32_t>(count), 0);
}
