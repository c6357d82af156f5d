/*
 * Decodes a PNG into tightly packed three-byte pixels, which CountNear then reads one by one
 * through At. The stb decoder is compiled here with internal linkage, so its functions stay
 * private to this source.
 */
#include "tests/support/ScreenshotImage.h"

#include <cstdlib>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

int ScreenshotImage::CountNear(int x0, int y0, int x1, int y1, const Platform::Color& c, int tolerance) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = At(x, y);
            // Channels are cut, not rounded, to bytes: 0.5 becomes 127, so a tolerance of 40
            // accepts 87 to 167.
            if (std::abs(p[0] - static_cast<int>(c.r * 255.f)) <= tolerance &&
                std::abs(p[1] - static_cast<int>(c.g * 255.f)) <= tolerance &&
                std::abs(p[2] - static_cast<int>(c.b * 255.f)) <= tolerance)
                ++n;
        }
    return n;
}

bool ScreenshotImage::Load(const std::string& path, ScreenshotImage& out) {
    int n = 0;
    // The 3 asks for RGB whatever the file holds; n only receives the file's own channel count.
    unsigned char* data = stbi_load(path.c_str(), &out.Width, &out.Height, &n, 3);
    if (!data) return false;
    out.Rgb.assign(data, data + static_cast<size_t>(out.Width) * out.Height * 3);
    stbi_image_free(data);
    return true;
}

bool ScreenshotImage::HasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && *display != '\0';
}
