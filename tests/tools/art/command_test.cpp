// The zembrilo-art command line as the build runs it: packing from a list, baking from a style
// file, and refusing broken input with a failure the build notices.
#include "AtlasPacker.h"
#include "Image.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class ArtCommand : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps two runs of the same test apart (the random seed is 0 unless shuffled).
        m_dir = fs::temp_directory_path() / ("zembrilo-art-test-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    int run(const std::string& args) const {
        const std::string cmd =
            std::string("\"") + ART_TOOL + "\" " + args + " 2>\"" + (m_dir / "err.txt").string() + "\"";
        return std::system(cmd.c_str());
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    static std::string read(const std::string& p) {
        std::ifstream in(p);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void write(const std::string& p, const std::string& text) { std::ofstream(p) << text; }

    fs::path m_dir;
};

zbart::Image square(int size, uint8_t red) {
    zbart::Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            uint8_t* p = img.at(x, y);
            p[0] = red;
            p[3] = 255;
        }
    return img;
}

TEST_F(ArtCommand, PacksTheListIntoAPageAndAFrameList) {
    zbart::writePng(path("a.png"), square(40, 200));
    zbart::writePng(path("b.png"), square(24, 90));
    write(path("list.txt"), "# frames\nf0.png\t" + path("a.png") + "\nf1.png\t" + path("b.png") + "\n");
    ASSERT_EQ(run("pack \"" + path("list.txt") + "\" \"" + path("tex_symbol") + "\" --scale 2"), 0)
        << read(path("err.txt"));
    const zbart::FrameList list = zbart::readFramesPlist(read(path("tex_symbol.plist")));
    EXPECT_EQ(list.textureFileName, "tex_symbol.png");
    EXPECT_EQ(list.designScale, 2);
    ASSERT_EQ(list.frames.size(), 2u);
    const zbart::Image page = zbart::readPng(path("tex_symbol.png"));
    EXPECT_EQ(page.width, list.pageWidth);
    EXPECT_EQ(page.height, list.pageHeight);
    for (const zbart::PackedFrame& f : list.frames) {
        const uint8_t want = f.name == "f0.png" ? 200 : 90;
        EXPECT_EQ(page.at(f.frame.x + f.frame.w / 2, f.frame.y + f.frame.h / 2)[0], want) << f.name;
    }
}

TEST_F(ArtCommand, BakesAFontFromItsStyleFile) {
    write(path("style.json"),
          R"({"font": ")" + std::string(ART_TEST_FONT) +
              R"(", "size": 32, "chars": "0123", "fillTop": "#ff0000", "outline": "#000000ff",
                                  "outlineWidth": 2, "designScale": 2})");
    ASSERT_EQ(run("font \"" + path("style.json") + "\" \"" + path("num.fnt") + "\""), 0)
        << read(path("err.txt"));
    const std::string fnt = read(path("num.fnt"));
    EXPECT_NE(fnt.find("designScale=2"), std::string::npos);
    EXPECT_NE(fnt.find("file=\"num.png\""), std::string::npos);
    EXPECT_NE(fnt.find("chars count=4"), std::string::npos);
    EXPECT_TRUE(fs::exists(path("num.png")));
}

TEST_F(ArtCommand, BrokenInputFailsTheStep) {
    struct Case {
        const char* what;
        std::string args;
    };
    write(path("bad_colour.json"),
          R"({"font": ")" + std::string(ART_TEST_FONT) + R"(", "fillTop": "#zz0000"})");
    write(path("no_font.json"), R"({"size": 30})");
    write(path("no_tab.txt"), "f0.png " + path("a.png") + "\n");
    write(path("missing.txt"), "f0.png\t" + path("nothing.png") + "\n");
    const Case cases[] = {
        {"a colour that is not hexadecimal",
         "font \"" + path("bad_colour.json") + "\" \"" + path("x.fnt") + "\""},
        {"a style without a font", "font \"" + path("no_font.json") + "\" \"" + path("x.fnt") + "\""},
        {"a list line without a tab", "pack \"" + path("no_tab.txt") + "\" \"" + path("out") + "\""},
        {"a picture that is not there", "pack \"" + path("missing.txt") + "\" \"" + path("out") + "\""},
        {"an unknown command", "draw"},
    };
    for (const Case& c : cases)
        EXPECT_NE(run(c.args), 0) << c.what;
}

} // namespace
