/*
 * Tests reading and writing of private settings through basIniFile, using a real file in a scratch
 * folder. readKey and writeKey take the section with each call and find the file through the
 * global gIniPath, whereas GetIniString and f_WriteIniString rely on a section and file registered
 * earlier with subSetIniSection. The fixture resets that shared state around each test, so one
 * test's registration can't serve the next.
 */
#include "shell/bas_ini_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/ui/testing/scripted_host.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

class IniFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        // Must follow the reset; readKey and writeKey reach the scratch file through this global.
        gIniPath = data.iniPath();
    }
    void TearDown() override { testsupport::resetProgramState(); }

    std::string fileText() const {
        // Binary mode keeps the carriage returns, so the exact line ends can be compared.
        std::ifstream in(data.iniPath(), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    ui::testing::ScriptedHost host;
    testsupport::StartupFolders data;
};

struct ReadCase {
    std::string file;
    std::string section;
    std::string key;
    std::string defaultValue;
    std::string expected;
};

TEST_F(IniFileTest, ReadsKeysWithTheEdgeCasesOfTheFormat) {
    // Longer than a read can return: of these 300 characters the last case expects the first 254
    // back, cut without any message. The other cases show that section and key ignore case, and
    // that a missing section or key yields the default.
    const std::string longValue(300, 'x');
    const ReadCase cases[] = {
        {"[Bars]\nBars=4\n", "Bars", "Bars", "", "4"},
        {"[bars]\nbars=4\n", "Bars", "Bars", "", "4"},
        {"[Bars]\r\nBars=19\r\n", "BARS", "bars", "", "19"},
        {"[Mini]\nShowMiniDialog=True\n", "Mini", "Missing", "True", "True"},
        {"[Mini]\nShowMiniDialog=True\n", "Mini", "Missing", "", ""},
        {"[Mini]\nShowMiniDialog=True\n", "NoSuchSection", "ShowMiniDialog", "dflt", "dflt"},
        {"[Popup]\nProfPopup=" + longValue + "\n", "Popup", "ProfPopup", "", std::string(254, 'x')},
    };
    for (const auto& c : cases) {
        data.writeIni(c.file);
        EXPECT_EQ(basIniFile::readKey(c.section, c.key, c.defaultValue), c.expected)
            << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, MissingFileReadsAsDefaults) {
    std::filesystem::remove(data.iniPath());
    EXPECT_EQ(basIniFile::readKey("Intro", "ShowIntro", "x"), "x");
}

TEST_F(IniFileTest, BlanksAroundSectionAndFileAreIgnored) {
    data.writeIni("[UserID]\nUserID=3\n");
    // Both arguments are padded on purpose. The registered section must come out trimmed, and the
    // read below works only if the file path was trimmed as well.
    basIniFile::subSetIniSection("  UserID ", "  " + data.iniPath().string() + " ");
    EXPECT_EQ(basIniFile::gIniSection, "UserID");
    EXPECT_EQ(basIniFile::GetIniString("UserID", ""), "3");
}

TEST_F(IniFileTest, WritesAddTheSectionAndReplaceValuesKeepingTheRest) {
    data.writeIni("; kept comment\r\n[Intro]\r\nShowIntro=True\r\n");
    // UserID has no section yet, so this write appends one at the end; the next write changes its
    // value in place. The comment line, the order of the old sections and the CRLF line ends
    // survive both.
    EXPECT_NE(basIniFile::writeKey("UserID", "UserID", "7"), 0);
    EXPECT_NE(basIniFile::writeKey("Intro", "ShowIntro", "False"), 0);
    EXPECT_EQ(basIniFile::readKey("UserID", "UserID"), "7");
    EXPECT_EQ(basIniFile::readKey("Intro", "ShowIntro"), "False");
    EXPECT_EQ(fileText(),
              "; kept comment\r\n[Intro]\r\nShowIntro=False\r\n[UserID]\r\nUserID=7\r\n");
}

TEST_F(IniFileTest, FailedWriteGivesZeroAndShowsNothing) {
    // The parent folder doesn't exist, so the file can't be created. The failure is reported by
    // the zero result alone, without a message box.
    gIniPath = data.root / "no-such-folder" / "Larkwell.ini";
    EXPECT_EQ(basIniFile::writeKey("Bars", "Bars", "4"), 0);
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(IniFileTest, AccessBeforeAnySectionIsALogicError) {
    // One message for each of the two calls below. Both depend on the reset in SetUp having left
    // no section registered.
    host.expectMessage("[Section] and FileName Not Registered in Private.Ini!");
    host.expectMessage("[Section] and FileName Not Registered in Private.Ini!");
    // The result is an empty string and not the given default: the default covers missing keys,
    // not a missing registration.
    EXPECT_EQ(basIniFile::GetIniString("Bars", "dflt"), "");
    EXPECT_EQ(basIniFile::f_WriteIniString("Bars", "4"), 0);
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].box.title, "IniFile Logic Error");
    EXPECT_EQ(host.messages()[0].box.icon, ui::Icon::Critical);
}

}  // namespace
}  // namespace tavora::shell
