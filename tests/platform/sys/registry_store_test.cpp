/*
 * Exercises a store that keeps typed values under a root, a key and a name in one text file. The
 * fixture provides a fresh temporary root and a store folder two levels below it that does not
 * exist, so the first write has to create the path. Values go in and out through RegistryStore,
 * and one test also reads and appends to the file directly to pin its format. The folder lookup is
 * tested without the fixture, with ScopedEnv putting the environment back after each block.
 */
#include "platform/sys/registry_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using tavora::sys::RegistryRoot;
using tavora::sys::RegistryStore;
using tavora::sys::RegistryValue;

namespace {

// The key ends in a backslash, which the store drops: the section header expected in the file has
// none.
constexpr const char* kInstallKey = "Software\\Larkwell Inc.\\Larkwell\\4.0.0.0\\";

class RegistryStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavora-registry-XXXXXX").string();
        // mkdtemp() replaces the X characters in the buffer itself, so it needs writable memory,
        // and pattern holds the real folder name afterwards.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        folder_ = root_ / "config" / "tavora";  // not there yet
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    std::string fileContents(const RegistryStore& store) const {
        std::ifstream in(store.file(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path root_;
    fs::path folder_;
};

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    // Copies the old value, since the pointer from getenv() may no longer hold after setenv(). A
    // null value removes the variable for the life of the object.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    // Without a value when the variable was not set, which the destructor restores by unsetting
    // it; a variable set to "" is kept apart from that.
    std::optional<std::string> old_;
};

TEST_F(RegistryStoreTest, MissingStoreKeyOrValueGivesTheDefault) {
    RegistryStore store(folder_);
    EXPECT_EQ(store.readText(RegistryRoot::Machine, kInstallKey, "Install Path", "1"), "1");
    EXPECT_EQ(
        store.value(RegistryRoot::Machine, "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO", "PATH"),
        std::nullopt);

    store.write(RegistryRoot::Machine, kInstallKey, "Install Path", RegistryValue::ofText("/opt"));
    // These three reads each differ from the write in one part: the name, the key, the root.
    EXPECT_EQ(store.readText(RegistryRoot::Machine, kInstallKey, "Other", "1"), "1");
    EXPECT_EQ(store.readText(RegistryRoot::Machine, "Software\\Other", "Install Path", "1"), "1");
    EXPECT_EQ(store.readText(RegistryRoot::User, kInstallKey, "Install Path", "1"), "1");
}

TEST_F(RegistryStoreTest, WrittenValuesReadBackUnderTheirRootAndKey) {
    RegistryStore store(folder_);
    store.write(RegistryRoot::Machine, kInstallKey, "Install Path",
                RegistryValue::ofText("/opt/tavora"));
    store.write(RegistryRoot::User, kInstallKey, "Install Path", RegistryValue::ofText("/home/u"));
    store.write(RegistryRoot::Machine, "Software\\Test", "Count", RegistryValue::ofNumber(4096));

    EXPECT_EQ(store.readText(RegistryRoot::Machine, kInstallKey, "Install Path", "1"),
              "/opt/tavora");
    EXPECT_EQ(store.readText(RegistryRoot::User, kInstallKey, "Install Path", "1"), "/home/u");
    EXPECT_EQ(store.value(RegistryRoot::Machine, "Software\\Test", "Count"),
              RegistryValue::ofNumber(4096));
    // A number is not text: the text reader falls back to its default.
    EXPECT_EQ(store.readText(RegistryRoot::Machine, "Software\\Test", "Count", "none"), "none");

    // Names match in any letter case; "\" at the ends and doubled do not count.
    struct Lookup {
        const char* key;
        const char* name;
    };
    const Lookup lookups[] = {
        {"software\\larkwell inc.\\LARKWELL\\4.0.0.0", "install path"},
        {"\\Software\\\\Larkwell Inc.\\Larkwell\\4.0.0.0", "INSTALL PATH"},
        {"Software\\Larkwell Inc.\\Larkwell\\4.0.0.0\\\\", "Install Path"},
    };
    for (const Lookup& l : lookups) {
        EXPECT_EQ(store.readText(RegistryRoot::Machine, l.key, l.name, "1"), "/opt/tavora")
            << l.key << " / " << l.name;
    }

    // Writing again replaces the value, also with another type.
    store.write(RegistryRoot::Machine, kInstallKey, "INSTALL PATH", RegistryValue::ofNumber(7));
    EXPECT_EQ(store.value(RegistryRoot::Machine, kInstallKey, "Install Path"),
              RegistryValue::ofNumber(7));
    // A new store object has to get the value from the file, and the overwrite under Machine must
    // not have touched the one under User.
    EXPECT_EQ(RegistryStore(folder_).value(RegistryRoot::User, kInstallKey, "Install Path"),
              RegistryValue::ofText("/home/u"));
}

TEST_F(RegistryStoreTest, AnyNameAndTextSurvivesTheFile) {
    RegistryStore store(folder_);
    struct Case {
        const char* key;
        std::string name;
        std::string text;
    };
    // Several texts hold characters that mean something in the file: "]" ends a header, "=" splits
    // name from value, and a line break ends an entry. The name "%41" must not come back as "A".
    // The length 11 keeps the NUL inside the "Bytes" text.
    const Case cases[] = {
        {"Software\\A]B", "x=y", "line one\r\nline two"},
        {"Software\\Percent%20", "%41", "100%"},
        {"Software\\Blanks", "  padded  ", "  both ends  "},
        {"Software\\Brackets", "[section]", "\"quoted\""},
        {"Software\\Comment", ";name", ";text"},
        {"Software\\Default", "", "the key's own value"},
        {"Software\\At", "@", "a value named @"},
        {"Software\\Bytes", "caf\xe9", std::string("tab\tnul\0end", 11)},
        {"Software\\Empty", "empty", ""},
    };
    for (const Case& c : cases) {
        store.write(RegistryRoot::User, c.key, c.name, RegistryValue::ofText(c.text));
    }
    // Reading starts after the last write, so a write that lost earlier keys would show here.
    for (const Case& c : cases) {
        EXPECT_EQ(store.value(RegistryRoot::User, c.key, c.name), RegistryValue::ofText(c.text))
            << c.key << " / " << c.name;
    }
    // The empty name and the name "@" are two values.
    EXPECT_EQ(store.value(RegistryRoot::User, "Software\\Default", "@"), std::nullopt);
    EXPECT_EQ(store.value(RegistryRoot::User, "Software\\At", ""), std::nullopt);
}

TEST_F(RegistryStoreTest, FileIsPlainTextAndDamagedLinesReadAsMissing) {
    RegistryStore store(folder_);
    store.write(RegistryRoot::Machine, kInstallKey, "Install Path",
                RegistryValue::ofText("/opt/tavora"));
    store.write(RegistryRoot::Machine, kInstallKey, "Build", RegistryValue::ofNumber(5));
    EXPECT_EQ(fileContents(store),
              "[HKEY_LOCAL_MACHINE\\Software\\Larkwell Inc.\\Larkwell\\4.0.0.0]\r\n"
              "Install Path=text:/opt/tavora\r\nBuild=number:5\r\n");

    // The lines are added behind the store's back, so the same object has to look at the file
    // again to find them. 4294967296 is 2^32, one more than an unsigned 32-bit number holds, and
    // "50%" ends in an unfinished escape.
    std::ofstream(store.file(), std::ios::app)
        << "[HKEY_CURRENT_USER\\Bad]\r\nNoType=/x\r\nNumber=number:12a\r\nBig=number:4294967296\r\n"
           "Escape=text:50%\r\nMax=number:4294967295\r\n";
    for (const char* name : {"NoType", "Number", "Big", "Escape"}) {
        EXPECT_EQ(store.value(RegistryRoot::User, "Bad", name), std::nullopt) << name;
    }
    // This entry stands after the damaged ones, so a bad line must not stop the reading.
    EXPECT_EQ(store.value(RegistryRoot::User, "Bad", "Max"), RegistryValue::ofNumber(4294967295u));
}

TEST(RegistryStoreFolder, ConfigurationFolderFollowsTheEnvironment) {
    {
        ScopedEnv config("XDG_CONFIG_HOME", "/tmp/xdg");
        EXPECT_EQ(RegistryStore::defaultFolder(), fs::path("/tmp/xdg/tavora"));
    }
    {
        // An empty XDG_CONFIG_HOME is treated like a missing one: both lead to .config under HOME.
        ScopedEnv config("XDG_CONFIG_HOME", "");
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(RegistryStore::defaultFolder(), fs::path("/home/someone/.config/tavora"));
    }
    {
        ScopedEnv config("XDG_CONFIG_HOME", nullptr);
        ScopedEnv home("HOME", "/home/someone");
        EXPECT_EQ(RegistryStore::defaultFolder(), fs::path("/home/someone/.config/tavora"));
    }
    EXPECT_EQ(RegistryStore(fs::path("/x")).file(), fs::path("/x/registry.ini"));
}

}  // namespace
