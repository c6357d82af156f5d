/*
 * Copies red, green and blue and takes alpha unclamped.
 */
#include "core/utilities/ColorExtensionMethods.h"

Platform::Color ColorExtensionMethods::A(const Platform::Color& color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}
