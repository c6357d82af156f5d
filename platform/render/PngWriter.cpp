/*
 * Checks an image and writes it as a PNG file, creating the parent folder first; failures are
 * logged and returned as false.
 */
#include "platform/render/PngWriter.h"

#include <filesystem>
#include <system_error>

#include "platform/log/Log.h"

// The PNG encoder, private to this file.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace Platform {

bool PngWriter::Write(const std::string& path, int width, int height, int channels, const uint8_t* pixels) {
    if (pixels == nullptr || width <= 0 || height <= 0 || (channels != 1 && channels != 3 && channels != 4) ||
        width > 65536 || height > 65536) {
        Log::Error("PngWriter: bad image for " + path);
        return false;
    }
    const std::filesystem::path p(path);
    if (p.has_parent_path()) {
        std::error_code ec;
        // With an error code this call doesn't throw; a folder that can't be made shows up as a
        // failed write below.
        std::filesystem::create_directories(p.parent_path(), ec);
    }
    // The stride of width * channels means rows must be packed without padding.
    if (stbi_write_png(path.c_str(), width, height, channels, pixels, width * channels) == 0) {
        Log::Error("PngWriter: cannot write " + path);
        return false;
    }
    return true;
}

} // namespace Platform
