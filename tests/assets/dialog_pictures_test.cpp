// The dialogs' free-standing pictures (the gift box, the coin piles, the sign-in coins, the coin)
// are drawn whole: nothing of them reaches the picture's edge, where it would be cut off.
#include "AssetRoot.h"

#include "Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using assettest::expand;

// The first edge pixel that is not fully transparent, as "x,y"; "" when the border is clear.
std::string touchedEdge(const zbart::Image& picture) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == picture.width - 1 || y == picture.height - 1;
            if (edge && picture.at(x, y)[3] != 0) return std::to_string(x) + "," + std::to_string(y);
        }
    return "";
}

TEST(DialogPictures, NothingIsCutAtTheEdge) {
    const std::string root = assettest::assetRoot();
    if (root.empty()) GTEST_SKIP() << "the assets are not built (ZEMBRILO_BUILD_ASSETS is off)";
    std::vector<std::string> pictures = {"ui_gift_pack.png", "ui_coin.png"};
    for (const auto& names : {expand("ui_coins_%d.png", 1, 4), expand("ui_sign_icon_%d.png", 1, 7)})
        pictures.insert(pictures.end(), names.begin(), names.end());
    for (const std::string& name : pictures) {
        const zbart::Image picture = zbart::readPng(root + "/csb_ui/" + name);
        ASSERT_FALSE(picture.empty()) << name;
        EXPECT_EQ(touchedEdge(picture), "") << name << " is cut off at that edge pixel";
    }
}

} // namespace
