/*
 * Checks how SettingsFile reads and writes INI text, byte for byte, on a real file in a temporary
 * folder. The fixture makes a new folder for a test and removes it afterwards. A test puts raw
 * bytes into the file with a plain stream, calls SettingsFile, and compares either the value it
 * gives back or the raw bytes left on disk, so a fault in reading cannot hide one in writing. The
 * tables of cases share one path, so a row has to clear or overwrite what the row before it left.
 * Failures are checked twice: by the error number and by what remains in the folder.
 */
#include "platform/sys/settings_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "platform/basic/error.h"

namespace fs = std::filesystem;
namespace err = tavora::basic::err;
using tavora::sys::SettingsFile;

namespace {

class SettingsFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the name it chose over the six X's, so the pattern has to be a writable
        // string that is read again after the call.
        std::string pattern = (fs::temp_directory_path() / "tavora-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        path_ = folder_ / "Larkwell.ini";
    }
    void TearDown() override {
        // A test may leave the file read-only, absent or replaced by a folder. The owner gets full
        // rights back before the removal, and the error_code overloads keep a missing file from
        // throwing out of the teardown.
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(folder_, ec);
    }

    void put(const std::string& contents) {
        // Binary mode keeps "\r\n" and 8-bit bytes as given. The stream closes at the end of the
        // method, so the bytes are in the file before SettingsFile opens it.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out << contents;
    }
    std::string contents() const {
        std::ifstream in(path_, std::ios::binary);
        std::ostringstream text;
        // A file that cannot be opened gives "" just as an empty one does, so a comparison with
        // text that is not empty also proves that the file exists.
        text << in.rdbuf();
        return text.str();
    }
    // Names of the files in the folder, to see that no temporary file stays.
    std::vector<std::string> folderEntries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives the names in no fixed order, so they are sorted before a
        // comparison.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Turns the outcome of a write into a number that can be compared: the number of the Error
    // raised, or 0 when the write went through. An exception of another type passes on and fails
    // the test.
    int writeError(SettingsFile& file, std::string_view section, std::string_view key,
                   std::string_view value) {
        try {
            file.write(section, key, value);
        } catch (const tavora::basic::Error& e) {
            return e.number();
        }
        return 0;
    }

    fs::path folder_;
    fs::path path_;
};

TEST_F(SettingsFileTest, ReadsKeysOfSections) {
    struct Case {
        const char* file;
        const char* section;
        const char* key;
        const char* defaultValue;
        std::string expected;
    };
    const std::string longValue(300, 'x');
    // Blanks around names and values are dropped, so "  Bars  =  19  " reads as 19. Quotes go only
    // as a pair: a lone opening quote stays part of the value. The first equals sign splits the
    // line, so "k=a=b" gives "a=b". The default stands in for a missing key, not for an empty
    // value.
    const Case cases[] = {
        {"[Bars]\r\nBars=4\r\n", "Bars", "Bars", "", "4"},
        {"[bars]\nbars=4\n", "Bars", "BARS", "", "4"},  // names in any letter case
        {"[Bars]\nBars=4\n", "Bars", "Mode", "True", "True"},
        {"[Bars]\nBars=4\n", "Bars", "Mode", "", ""},
        {"[Bars]\nBars=4\n", "Intro", "Bars", "dflt", "dflt"},
        {"", "Bars", "Bars", "dflt", "dflt"},
        {"[ Bars ]\n  Bars  =  19  \n", "Bars", "Bars", "", "19"},
        {" [Bars]\nBars=4", "Bars", "Bars", "", "4"},     // last line without a line end
        {"[Bars]\nBars=\n", "Bars", "Bars", "dflt", ""},  // present but empty
        {"[Intro]\nShowIntro=\"True\"\n", "Intro", "ShowIntro", "", "True"},
        {"[Intro]\nShowIntro='True'\n", "Intro", "ShowIntro", "", "True"},
        {"[Intro]\nShowIntro=\"True\n", "Intro", "ShowIntro", "", "\"True"},
        {"[Bars]\n;Bars=19\nBars=4\n", "Bars", "Bars", "", "4"},  // comments do not count
        {"Bars=19\n[Bars]\nBars=4\n", "Bars", "Bars", "", "4"},   // keys before any section
        {"[A]\nk=1\n[B]\nk=2\n", "B", "k", "", "2"},
        {"[A]\nx=1\n[B]\nk=2\n", "A", "k", "none", "none"},  // the key of the next section
        {"[A]\nk=1\nk=2\n", "A", "k", "", "1"},              // the first of two
        {"[A]\nk=1\n[A]\nj=2\n", "A", "j", "none", "none"},  // only the first section counts
        {"[A]\nk=a=b\n", "A", "k", "", "a=b"},
        {"[A]\nnote\nk=1\n", "A", "k", "", "1"},                      // stray lines are passed over
        {"[A]\r\nk=caf\xe9 \xfc\r\n", "A", "k", "", "caf\xe9 \xfc"},  // 8-bit text unchanged
        {"[MedStartDate]\nMedStartDate=3/5/2002\n", "MedStartDate", "MedStartDate", "", "3/5/2002"},
        {nullptr, "Bars", "Bars", "dflt", "dflt"},  // no file at all
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Without this the row that has no file would read the text of the row before it.
        fs::remove(path_, ec);
        if (c.file != nullptr) {
            put(c.file);
        }
        EXPECT_EQ(SettingsFile(path_).read(c.section, c.key, c.defaultValue), c.expected)
            << (c.file ? c.file : "(no file)") << " [" << c.section << "] " << c.key;
    }
}

TEST_F(SettingsFileTest, ValuesAreCutToTheReadBuffer) {
    // The lengths lie on both sides of the default cut at 254: of 300 characters 46 are lost,
    // while 254 come back whole. A default text is cut in the same way.
    put("[A]\nlong=" + std::string(300, 'v') + "\nshort=" + std::string(254, 's') + "\n");
    SettingsFile file(path_);
    EXPECT_EQ(file.read("A", "long", ""), std::string(254, 'v'));
    EXPECT_EQ(file.read("A", "short", ""), std::string(254, 's'));
    EXPECT_EQ(file.read("A", "missing", std::string(300, 'd')), std::string(254, 'd'));
    // The size counts one place more than the text it lets through, so 11 gives 10 characters.
    EXPECT_EQ(file.read("A", "long", "", 11), std::string(10, 'v'));
    // find gives the value whole and marks a missing key with nullopt, where read would cut the
    // one and give its default for the other.
    EXPECT_EQ(file.find("A", "long"), std::string(300, 'v'));
    EXPECT_EQ(file.find("A", "missing"), std::nullopt);
}

TEST_F(SettingsFileTest, WritesKeepEverythingElseAsItWas) {
    struct Case {
        const char* before;  // nullptr: no file
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // Added lines take the line end the file already uses, and CRLF where it has none yet, as in
    // "[Popup]". A last line without a line end gets one when a line is added behind it, but stays
    // without when just its value changes. A replaced line keeps the file's spelling of the key
    // and loses the blanks around it: "  BARS = 4  " becomes "BARS=19".
    const Case cases[] = {
        // a new file takes CRLF line ends
        {nullptr, "UserID", "UserID", "7", "[UserID]\r\nUserID=7\r\n"},
        {"", "UserID", "UserID", "7", "[UserID]\r\nUserID=7\r\n"},
        // a new section goes to the end, in the file's own line ends
        {"; Larkwell settings\r\n[Bars]\r\nBars=4\r\n", "UserID", "UserID", "7",
         "; Larkwell settings\r\n[Bars]\r\nBars=4\r\n[UserID]\r\nUserID=7\r\n"},
        {"[Bars]\nBars=4\n", "UserID", "UserID", "7", "[Bars]\nBars=4\n[UserID]\nUserID=7\n"},
        {"[Bars]\nBars=4", "Intro", "ShowIntro", "False",
         "[Bars]\nBars=4\n[Intro]\nShowIntro=False\n"},
        // an existing value is replaced in place; comments, blank lines and order stay
        {"; settings\n[Bars]\nBars=4\n\n[Intro]\n; first run\nShowIntro=True\n", "Bars", "Bars",
         "19", "; settings\n[Bars]\nBars=19\n\n[Intro]\n; first run\nShowIntro=True\n"},
        {"[Intro]\r\nShowIntro=True\r\n[Bars]\r\nBars=4\r\n", "INTRO", "showintro", "False",
         "[Intro]\r\nShowIntro=False\r\n[Bars]\r\nBars=4\r\n"},
        {"[bars]\n  BARS = 4  \n", "Bars", "Bars", "19", "[bars]\nBARS=19\n"},
        {"[Bars]\nBars=4", "Bars", "Bars", "19", "[Bars]\nBars=19"},
        {"[A]\nk=1\nk=2\n", "A", "k", "3", "[A]\nk=3\nk=2\n"},
        // a new key follows the last key of its section
        {"[Intro]\nShowIntro=True\n\n[Bars]\nBars=4\n", "Intro", "Extra", "1",
         "[Intro]\nShowIntro=True\nExtra=1\n\n[Bars]\nBars=4\n"},
        {"[Popup]\n[Bars]\nBars=4\n", "Popup", "ProfPopup", "1",
         "[Popup]\nProfPopup=1\n[Bars]\nBars=4\n"},
        {"[Popup]", "Popup", "ProfPopup", "1", "[Popup]\r\nProfPopup=1\r\n"},  // no line end yet
        {"[Bars]\nBars=4", "Bars", "Mode", "x", "[Bars]\nBars=4\nMode=x\n"},
        // values are written as given: empty, blanks, 8-bit
        {"[A]\nk=1\n", "A", "k", "", "[A]\nk=\n"},
        {"[A]\nk=1\n", " A ", " k ", "caf\xe9", "[A]\nk=caf\xe9\n"},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        fs::remove(path_, ec);
        if (c.before != nullptr) {
            put(c.before);
        }
        SettingsFile(path_).write(c.section, c.key, c.value);
        EXPECT_EQ(contents(), c.after)
            << (c.before ? c.before : "(no file)") << " <- [" << c.section << "] " << c.key;
        EXPECT_EQ(folderEntries(), std::vector<std::string>{"Larkwell.ini"});
    }
}

// A last line that ends in a bare carriage return reads the same after a
// write adds lines behind it, and so does every key.
TEST_F(SettingsFileTest, WritesBehindABareCarriageReturnChangeNoOtherKey) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
    };
    // A line feed put straight behind the return would make a CRLF pair, and the return could then
    // count as part of the line end: in the second row k would change from "1\r" to "1".
    const Case cases[] = {
        {"[A]\nk=1\n[B\r", "B", "j"},       // a section whose name ends in the return
        {"[A]\nk=1\r", "C", "j"},           // a value that ends in it
        {"[A]\nk=1\r", "A", "j"},           // a key added behind it
        {"[A]\r\nk=1\r", "C", "j"},         // in a file of CRLF line ends
        {"[A]\nk=1\n[B]\nm=\r", "B", "j"},  // a value that is only the return
    };
    // Covers the keys that the rows hold or write, and the section name with the return in it.
    // Many are missing in a given row; their nullopt is recorded too and has to stay nullopt.
    const std::pair<const char*, const char*> keys[] = {{"A", "k"}, {"B", "j"}, {"B\r", "j"},
                                                        {"C", "j"}, {"A", "j"}, {"B", "m"}};
    for (const Case& c : cases) {
        put(c.before);
        SettingsFile file(path_);
        // Keyed by std::string, since a map of const char* would compare addresses and might miss
        // the entry replaced below.
        std::map<std::pair<std::string, std::string>, std::optional<std::string>> read;
        for (const auto& [section, key] : keys) {
            read[{section, key}] = file.find(section, key);
        }
        file.write(c.section, c.key, "2");
        // The written key is the one entry that may differ, so its expected value is replaced and
        // the loop below checks it with the rest.
        read[{c.section, c.key}] = "2";
        for (const auto& [where, value] : read) {
            // The same object has already read the file, so text kept from before the write would
            // show up here.
            EXPECT_EQ(file.find(where.first, where.second), value)
                << c.before << " <- [" << c.section << "] " << c.key << ": [" << where.first << "] "
                << where.second;
        }
    }
}

TEST_F(SettingsFileTest, WrittenValuesReadBack) {
    // No file exists yet. The first write creates it, which is why the text below has CRLF line
    // ends, and the third replaces its value in place, so Intro stays the first section.
    SettingsFile file(path_);
    file.write("Intro", "ShowIntro", "False");
    file.write("UserID", "UserID", "12");
    file.write("Intro", "ShowIntro", "True");
    file.write("MedStartDate", "MedStartDate", "3/5/2002");
    EXPECT_EQ(file.read("intro", "SHOWINTRO", ""), "True");
    EXPECT_EQ(file.read("UserID", "UserID", "0"), "12");
    EXPECT_EQ(file.read("MedStartDate", "MedStartDate", ""), "3/5/2002");
    EXPECT_EQ(contents(),
              "[Intro]\r\nShowIntro=True\r\n[UserID]\r\nUserID=12\r\n"
              "[MedStartDate]\r\nMedStartDate=3/5/2002\r\n");
}

TEST_F(SettingsFileTest, NamesAndValuesThatWouldBreakTheFileAreRefused) {
    put("[A]\nk=1\n");
    SettingsFile file(path_);
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Written as given, these would change the structure of the file: "k=j" with value 1 would
    // read back as k with "j=1", ";k" would be a comment, "[B]" a section, and the line feed in
    // "1\nB=2" would add a key B.
    const Case cases[] = {
        {"A]x", "k", "1"},    {"A\nB", "k", "1"}, {"A", "k\r", "1"}, {"A", "k=j", "1"},
        {"A", "", "1"},       {"A", "  ", "1"},   {"A", "[B]", "1"}, {"A", ";k", "1"},
        {"A", "k", "1\nB=2"}, {"A", "k", "1\r"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(writeError(file, c.section, c.key, c.value), err::InvalidProcedureCall)
            << c.section << " / " << c.key << " / " << c.value;
    }
    // One comparison after the loop is enough, as the rows share the file and a single accepted
    // write would still show.
    EXPECT_EQ(contents(), "[A]\nk=1\n");
}

TEST_F(SettingsFileTest, FailedWritesLeaveTheFileAsItWas) {
    SettingsFile missingFolder(folder_ / "no such folder" / "Larkwell.ini");
    EXPECT_EQ(writeError(missingFolder, "A", "k", "1"), err::PathNotFound);
    // The write may not create the folder on its way to failing.
    EXPECT_FALSE(fs::exists(folder_ / "no such folder"));

    put("[A]\nk=1\n");
    // The folder stays writable, and renaming a new file over an old one needs rights on the
    // folder alone. The refusal therefore has to come from the rights of the file itself.
    fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read);
    SettingsFile readOnly(path_);
    EXPECT_EQ(writeError(readOnly, "A", "k", "2"), err::PermissionDenied);
    EXPECT_EQ(contents(), "[A]\nk=1\n");
    EXPECT_EQ(readOnly.read("A", "k", ""), "1");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"Larkwell.ini"});

    fs::remove(path_);
    fs::create_directory(path_);  // a folder where the file should be
    // With a folder at the path a write raises, while the read below falls back to its default
    // without raising.
    EXPECT_EQ(writeError(readOnly, "A", "k", "2"), err::PathFileAccessError);
    EXPECT_EQ(readOnly.read("A", "k", "dflt"), "dflt");
}

TEST_F(SettingsFileTest, ReplacingKeepsPermissionsAndFollowsLinks) {
    put("[A]\nk=1\n");
    ::chmod(path_.c_str(), 0640);
    fs::path link = folder_ / "link.ini";
    // The link holds a bare file name, which is resolved from the folder the link is in.
    fs::create_symlink(path_.filename(), link);

    // A write that renamed a new file over the given path would turn the link into an ordinary
    // file and leave k=1 in the real one.
    SettingsFile(link).write("A", "k", "2");

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(contents(), "[A]\nk=2\n");
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    // The mask drops the file type bits. 0640 differs from the 0644 that a new file gets under the
    // common umask 022, so a replacement that did not take over the bits would be noticed.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

}  // namespace
