#pragma once
// PngWriter: writes 8-bit images as PNG files (screenshots), creating the folders of the
// path as needed. Rows are given top row first.
#include <cstdint>
#include <string>

namespace Platform {

class PngWriter {
public:
    // channels: 1 (grey), 3 (RGB) or 4 (RGBA). False with an error line on failure.
    static bool Write(const std::string& path, int width, int height, int channels, const uint8_t* pixels);
};

} // namespace Platform
