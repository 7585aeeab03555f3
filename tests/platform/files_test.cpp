// Tests of asset lookups: the root before the search paths, their order, and refused paths.
#include "platform/core/FileUtils.h"

#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Adjacent literals are joined at compile time, so ZEMBRILO_FIXTURES must be a string literal. The
// value has no trailing slash because the expected full paths add their own.
const std::string kRoot = ZEMBRILO_FIXTURES "/files/root";

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures this fixture by raw pointer, so TearDown has to unset it before the
        // fixture is destroyed. Texts of other levels are dropped.
        zb::setLogSink([this](zb::LogLevel level, const std::string& text) {
            if (level == zb::LogLevel::Error) m_vErrors.push_back(text);
        });
        files().setAssetRoot(kRoot + "/"); // a trailing slash is tolerated
        // The paths must be added after setAssetRoot, because a new root clears the list.
        files().addSearchPath("csb_candy");
        files().addSearchPath("csb_ui");
    }
    void TearDown() override {
        zb::setLogSink(nullptr);
        files().setAssetRoot("");
    }
    static zb::FileUtils& files() { return zb::FileUtils::getInstance(); }
    // A failed read becomes "(none)", so one string comparison checks both success and content. No
    // fixture may hold exactly that text.
    static std::string contents(const std::string& name) {
        std::string text;
        return files().getStringFromFile(name, text) ? text : "(none)";
    }
    std::vector<std::string> m_vErrors;
};

TEST_F(FilesTest, TheRootComesFirstThenTheSearchPathsInOrder) {
    struct Case {
        const char* name;
        const char* fullPath; // below the root; nullptr when missing
        const char* text;
    };
    // candy_ui.txt exists in both search folders: the bare name gives "candy" because csb_candy
    // was added first, while "csb_ui/candy_ui.txt" reaches the other copy through the root. The
    // "./" of a name stays in the full path.
    const Case cases[] = {
        {"only_root.txt", "only_root.txt", "root\n"},
        {"both.txt", "both.txt", "root\n"},
        {"candy_ui.txt", "csb_candy/candy_ui.txt", "candy\n"},
        {"ui_only.txt", "csb_ui/ui_only.txt", "ui\n"},
        {"sub/nested.txt", "csb_ui/sub/nested.txt", "nested\n"},
        {"csb_ui/candy_ui.txt", "csb_ui/candy_ui.txt", "ui\n"},
        {"./only_root.txt", "./only_root.txt", "root\n"},
        {"missing.txt", nullptr, "(none)"},
        {"csb_ui", nullptr, "(none)"}, // a folder is not a file
        {"", nullptr, "(none)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files().fullPathForFilename(c.name), c.fullPath ? kRoot + "/" + c.fullPath : "");
        EXPECT_EQ(files().isFileExist(c.name), c.fullPath != nullptr);
        EXPECT_EQ(contents(c.name), c.text);
    }
    EXPECT_TRUE(m_vErrors.empty()) << "a missing asset is not an error of the lookup";
}

TEST_F(FilesTest, SearchPathOrderDecides) {
    files().setAssetRoot(kRoot);
    EXPECT_TRUE(files().searchPaths().empty()) << "a new root clears the search paths";
    files().addSearchPath("csb_ui");
    files().addSearchPath("csb_candy");
    // SetUp's order gives "candy" for this name; reversing the two paths turns it into "ui". The
    // root still beats both.
    EXPECT_EQ(contents("candy_ui.txt"), "ui\n");
    EXPECT_EQ(contents("both.txt"), "root\n");
    EXPECT_EQ((std::vector<std::string>{"csb_ui", "csb_candy"}), files().searchPaths());
}

TEST_F(FilesTest, AbsoluteSearchPathsSetByCodeWork) {
    // An absolute search path is used as it stands, without the asset root in front.
    files().addSearchPath(ZEMBRILO_FIXTURES "/files/extra");
    EXPECT_EQ(files().fullPathForFilename("extra_only.txt"), ZEMBRILO_FIXTURES "/files/extra/extra_only.txt");
}

TEST_F(FilesTest, PathsThatLeaveTheAssetRootAreRefusedAndLogged) {
    // The second name goes down one folder and up two, ending above the root. outside.txt does
    // exist, as ReadWholeFileTakesAnyPath shows, so its absolute path is refused for where it lies
    // and not for being absent.
    const char* refused[] = {
        "../outside.txt", "csb_candy/../../outside.txt", "..", ZEMBRILO_FIXTURES "/files/outside.txt",
        "/etc/passwd",
    };
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        // Without this, an error from the previous name would satisfy the check below.
        m_vErrors.clear();
        EXPECT_EQ(files().fullPathForFilename(name), "");
        EXPECT_EQ(contents(name), "(none)");
        EXPECT_FALSE(m_vErrors.empty());
    }
    // Names that only look like "..".
    EXPECT_EQ(contents("..hidden"), "(none)");
    m_vErrors.clear();
    EXPECT_EQ(files().fullPathForFilename("..hidden"), "");
    EXPECT_TRUE(m_vErrors.empty());
}

TEST_F(FilesTest, BytesComeBackUnchanged) {
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(files().getDataFromFile("data.bin", bytes));
    // A zero byte, a high byte and a CR LF pair would expose a read that stops at zero or
    // translates line ends.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x00, 0x01, 0xFF, '\r', '\n'}));
    EXPECT_FALSE(files().getDataFromFile("missing.bin", bytes));
    EXPECT_EQ(bytes.size(), 5u) << "a failed read leaves the output alone";
}

TEST_F(FilesTest, ReadWholeFileTakesAnyPath) {
    std::string text;
    // This static call bypasses the root check that refuses the same file above.
    ASSERT_TRUE(zb::FileUtils::readWholeFile(ZEMBRILO_FIXTURES "/files/outside.txt", text));
    EXPECT_EQ(text, "outside\n");
    EXPECT_FALSE(zb::FileUtils::readWholeFile(ZEMBRILO_FIXTURES "/files/none.txt", text));
}

} // namespace
