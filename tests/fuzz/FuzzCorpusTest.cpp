// Runs one fuzz target over its seed corpus (FUZZ_CORPUS_DIR) in the normal build, so every
// target keeps compiling and passing on its real and tricky inputs without a fuzzer. Each seed
// is also run cut at half its length, the cheapest way to reach the truncated-input
// paths of every reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

std::vector<std::filesystem::path> Seeds() {
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::directory_iterator(FUZZ_CORPUS_DIR))
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    std::sort(seeds.begin(), seeds.end());
    return seeds;
}

int RunPrefix(const std::vector<uint8_t>& bytes, size_t size) {
    // A copy of exactly size bytes, so reading past the end is a sanitizer finding here too.
    const std::vector<uint8_t> input(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
    return LLVMFuzzerTestOneInput(input.data(), input.size());
}

} // namespace

TEST(FUZZ_SUITE, EverySeedAndItsFirstHalfRun) {
    const std::vector<std::filesystem::path> seeds = Seeds();
    ASSERT_GE(seeds.size(), 3u) << "too few seeds in " << FUZZ_CORPUS_DIR;
    EXPECT_EQ(LLVMFuzzerTestOneInput(nullptr, 0), 0);
    for (const auto& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        std::ifstream in(seed, std::ios::binary);
        ASSERT_TRUE(in) << "cannot read the seed";
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        EXPECT_EQ(RunPrefix(bytes, bytes.size()), 0);
        EXPECT_EQ(RunPrefix(bytes, bytes.size() / 2), 0);
    }
}
