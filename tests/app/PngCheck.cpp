// png_check FILE WIDTH HEIGHT: exits 0 when the PNG has that size and is not blank (it has
// more than a handful of distinct colours), else prints why and exits 1.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <set>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_check FILE WIDTH HEIGHT\n");
        return 2;
    }
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = stbi_load(argv[1], &w, &h, &channels, 3);
    if (pixels == nullptr) {
        std::fprintf(stderr, "png_check: cannot read %s\n", argv[1]);
        return 1;
    }
    const int wantW = std::atoi(argv[2]), wantH = std::atoi(argv[3]);
    int code = 0;
    if (w != wantW || h != wantH) {
        std::fprintf(stderr, "png_check: size %dx%d, expected %dx%d\n", w, h, wantW, wantH);
        code = 1;
    }
    std::set<unsigned> colours;
    for (int i = 0; i < w * h && colours.size() < 64; i += 7)
        colours.insert((pixels[i * 3] << 16) | (pixels[i * 3 + 1] << 8) | pixels[i * 3 + 2]);
    if (colours.size() < 8) {
        std::fprintf(stderr, "png_check: the picture is blank (%zu colours)\n", colours.size());
        code = 1;
    }
    stbi_image_free(pixels);
    if (code == 0) std::printf("png_check: %s is %dx%d with %zu+ colours\n", argv[1], w, h, colours.size());
    return code;
}
