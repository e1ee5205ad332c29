/*
 * Runs the bar font generator as a child process and judges it by its exit status and by the files
 * it leaves. A good glyph table has to give fonts equal byte for byte to those in the build tree,
 * and a faulty one a non-zero status and no font. The fixture hands each test a scratch directory
 * of its own, so the output stays apart from the built fonts.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = TAVORA_SOURCE_DIR;
const fs::path builtFonts = fs::path(TAVORA_BINARY_DIR) / "bin/fonts";
const char* const fontFiles[] = {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"};

// Runs the bar font generator; returns its exit status.
int generate(const fs::path& glyphTable, const fs::path& output) {
    const std::string command =
        "/usr/bin/python3 '" + (sourceDir / "tools/barfonts/make_bar_fonts.py").string() +
        "' --glyphs '" + glyphTable.string() + "' --output '" + output.string() + "' 2>/dev/null";
    // std::system returns a wait status, not an exit code, so it is unpacked here; a shell that
    // did not exit normally gives -1, which counts as a failure.
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BarFontToolTest : public ::testing::Test {
  protected:
    BarFontToolTest()
        : dir(fs::temp_directory_path() /
              ("tavora-barfonts-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~BarFontToolTest() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_F(BarFontToolTest, AFreshRunGivesTheSameBytesAsTheBuild) {
    ASSERT_EQ(generate(sourceDir / "data/bar_glyphs.csv", dir), 0);
    for (const char* file : fontFiles) {
        const std::string fresh = contents(dir / file);
        // contents() gives an empty string for a file it cannot open, so two missing fonts would
        // compare equal without this check.
        EXPECT_FALSE(fresh.empty()) << file;
        EXPECT_EQ(fresh, contents(builtFonts / file)) << file;
    }
}

TEST_F(BarFontToolTest, AFaultyGlyphTableMakesNoFonts) {
    // Each table breaks one rule. In the third, the character 3 is the three-quarter bar of a wide
    // row and of a narrow one, so it would need two shapes.
    const std::pair<const char*, const char*> tables[] = {
        {"unknown width family",
         "code,full,three_quarter,half,quarter,family\n204,F,3,2,1,broad\n"},
        {"two characters in a cell",
         "code,full,three_quarter,half,quarter,family\n204,FF,3,2,1,wide\n"},
        {"a character with two shapes",
         "code,full,three_quarter,half,quarter,family\n204,F,3,2,1,wide\n601,c,3,5,4,narrow\n"},
        {"no rows", "# nothing\ncode,full,three_quarter,half,quarter,family\n"},
    };
    for (const auto& [name, text] : tables) {
        const fs::path table = dir / "glyphs.csv";
        std::ofstream(table) << text;
        const fs::path output = dir / "fonts";
        EXPECT_NE(generate(table, output), 0) << name;
        EXPECT_FALSE(fs::exists(output / "ZLTQLN.TTF")) << name;
    }
    EXPECT_NE(generate(dir / "missing.csv", dir / "fonts"), 0);
}

}  // namespace
