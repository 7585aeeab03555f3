// Replays one fuzz target's inputs: its seed files and every input that once made it fail.
#include "FuzzSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every file below the input folders (":"-separated, from the source root), in a stable order.
std::vector<std::string> inputFiles() {
    std::vector<std::string> files;
    std::stringstream folders(ZEMBRILO_FUZZ_INPUTS);
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const fs::path root = fs::path(ZEMBRILO_SOURCE_DIR) / folder;
        std::error_code error;
        if (!fs::is_directory(root, error)) continue;
        for (auto it = fs::recursive_directory_iterator(root, error); !error && it != fs::end(it);
             it.increment(error)) {
            if (it->is_regular_file() && it->path().filename().string()[0] != '.')
                files.push_back(fs::relative(it->path(), ZEMBRILO_SOURCE_DIR).string());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class FuzzReplay : public testing::TestWithParam<std::string> {};

TEST(FuzzInputs, TargetHasSeeds) {
    // A target whose seed folders moved would replay nothing and pass unseen.
    EXPECT_FALSE(inputFiles().empty()) << "no inputs for fuzz target " << ZEMBRILO_FUZZ_TARGET;
}

TEST_P(FuzzReplay, InputIsHandled) {
    std::ifstream file(fs::path(ZEMBRILO_SOURCE_DIR) / GetParam(), std::ios::binary);
    ASSERT_TRUE(file) << GetParam();
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A broken promise aborts inside the target, which fails this test with the check's message.
    EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

INSTANTIATE_TEST_SUITE_P(Inputs, FuzzReplay, testing::ValuesIn(inputFiles()), testName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(FuzzReplay);

} // namespace
