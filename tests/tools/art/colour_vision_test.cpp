// Simulated colour vision and the colour-vision sheet: greys stay grey, the colours each kind of
// colour blindness confuses come closer, and the sheet draws every colour form it names.
#include "AtlasPacker.h"
#include "ColourVision.h"
#include "Image.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using zbart::Vision;

constexpr Vision kAll[] = {Vision::AsDrawn, Vision::Grey, Vision::RedGreenProtan, Vision::RedGreenDeutan,
                           Vision::BlueYellowTritan};

zbart::Image pixel(uint32_t rgb, uint8_t alpha = 255) {
    zbart::Image img(1, 1);
    uint8_t* p = img.at(0, 0);
    p[0] = static_cast<uint8_t>(rgb >> 16);
    p[1] = static_cast<uint8_t>(rgb >> 8);
    p[2] = static_cast<uint8_t>(rgb);
    p[3] = alpha;
    return img;
}

double distance(uint32_t a, uint32_t b, Vision vision) {
    const zbart::Image seenA = zbart::simulateVision(pixel(a), vision);
    const zbart::Image seenB = zbart::simulateVision(pixel(b), vision);
    const uint8_t* p = seenA.at(0, 0);
    const uint8_t* q = seenB.at(0, 0);
    double sum = 0;
    for (int c = 0; c < 3; ++c)
        sum += (p[c] - q[c]) * (p[c] - q[c]);
    return std::sqrt(sum);
}

TEST(ColourVision, GreysStayGreyAndAlphaIsKept) {
    for (Vision vision : kAll)
        for (uint32_t grey : {0x000000u, 0x404040u, 0x808080u, 0xFFFFFFu}) {
            const zbart::Image out = zbart::simulateVision(pixel(grey, 77), vision);
            const uint8_t* p = out.at(0, 0);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[c], grey & 0xFF, 1)
                    << "vision " << static_cast<int>(vision) << " grey " << grey;
            EXPECT_EQ(p[3], 77);
        }
}

TEST(ColourVision, GreyIsTheLuminanceInLinearLight) {
    // sRGB pure green has luminance 0.7152, which sRGB encodes as 220 (a gamma-blind mix gives 182)
    const zbart::Image seen = zbart::simulateVision(pixel(0x00FF00), Vision::Grey);
    const uint8_t* p = seen.at(0, 0);
    EXPECT_EQ(p[0], 220);
    EXPECT_EQ(p[1], 220);
    EXPECT_EQ(p[2], 220);
}

TEST(ColourVision, EachBlindnessBringsTheColoursItConfusesTogether) {
    // the pieces' red, green, blue and yellow
    constexpr uint32_t kRed = 0xFF3B4E, kGreen = 0x3FD24A, kBlue = 0x2F9BFF, kYellow = 0xFFD91A;
    struct Case {
        Vision vision;
        uint32_t a, b;
    };
    const Case cases[] = {
        {Vision::RedGreenProtan, kRed, kGreen},
        {Vision::RedGreenDeutan, kRed, kGreen},
        {Vision::BlueYellowTritan, kBlue, kGreen},
    };
    for (const Case& c : cases)
        EXPECT_LT(distance(c.a, c.b, c.vision), 0.6 * distance(c.a, c.b, Vision::AsDrawn))
            << std::hex << c.a << " and " << c.b << " under vision " << static_cast<int>(c.vision);
    // and blue stays far from yellow for a red-green dichromat
    EXPECT_GT(distance(kBlue, kYellow, Vision::RedGreenDeutan), 200.0);
}

// A frame list of solid squares, one colour each, for every form of the six colours.
struct Fixture {
    zbart::FrameList list;
    zbart::Image page;
    std::vector<uint32_t> colours;
};

Fixture fixture(const std::string& leaveOut = "") {
    std::vector<zbart::PackItem> items;
    Fixture f;
    uint32_t n = 0;
    for (const char* form : {"f", "row", "col", "bomb", "egg", "bomb_timer_frame_"})
        for (int c = 0; c < 6; ++c) {
            const std::string name = form + std::to_string(c) + ".png";
            if (name == leaveOut) continue;
            ++n;
            const uint32_t colour = (n * 37u % 256u) << 16 | (n * 91u % 256u) << 8 | (n * 53u % 256u);
            zbart::Image img(40, 40);
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x)
                    std::copy_n(pixel(colour).at(0, 0), 4, img.at(x, y));
            items.push_back({name, img});
            f.colours.push_back(colour);
        }
    const zbart::Atlas atlas = zbart::packAtlas(items);
    f.page = atlas.page;
    f.list = zbart::readFramesPlist(zbart::writeFramesPlist(atlas, "page.png", 2));
    return f;
}

bool holds(const zbart::Image& img, const uint8_t* rgb) {
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            if (std::equal(rgb, rgb + 3, img.at(x, y))) return true;
    return false;
}

TEST(ColourVisionSheet, DrawsEveryFormOfEveryColourUnderEveryVision) {
    const Fixture f = fixture();
    const zbart::Image sheet = zbart::colourVisionSheet(f.list, f.page, ART_TEST_FONT);
    for (uint32_t colour : f.colours)
        for (Vision vision : kAll) {
            const zbart::Image seen = zbart::simulateVision(pixel(colour), vision);
            EXPECT_TRUE(holds(sheet, seen.at(0, 0)))
                << std::hex << colour << " is not on the sheet as vision " << static_cast<int>(vision)
                << " sees it";
        }
}

TEST(ColourVisionSheet, RefusesAnAtlasWithoutAForm) {
    const Fixture f = fixture("egg3.png");
    try {
        zbart::colourVisionSheet(f.list, f.page, ART_TEST_FONT);
        FAIL() << "drew a sheet without egg3.png";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("egg3.png"), std::string::npos) << e.what();
    }
}

} // namespace
