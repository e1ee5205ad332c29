/*
 * Exercises the About box against a scripted user interface and a registry kept in a scratch
 * folder. Registry values go in through registryStore and come back either directly through
 * GetKeyValue or indirectly, when a click on the system information button looks for a tool to
 * start. A started tool is a separate process, so the tests detect it by a file that it creates
 * rather than by a return value. The registry folder is a program-wide setting, which the fixture
 * points at its own folder before a test body runs.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/frm_about.h"
#include "shell/registry.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

using sys::RegistryRoot;
using sys::RegistryValue;

constexpr const char* kToolPathKey = "SOFTWARE\\Microsoft\\Shared Tools\\MSINFO";
constexpr const char* kToolFolderKey = "SOFTWARE\\Microsoft\\Shared Tools Location";
constexpr const char* kUnavailable = "System Information Is Unavailable At This Time";

class AboutBoxTest : public ::testing::Test {
  protected:
    // The reset comes first because it clears program-wide state; the registry folder set after it
    // then holds for the test body.
    void SetUp() override {
        testsupport::resetProgramState();
        gRegistryFolder = data.root / "config";
    }
    void TearDown() override { testsupport::resetProgramState(); }

    void setValue(const char* key, const char* name, const RegistryValue& value) {
        registryStore().write(RegistryRoot::Machine, key, name, value);
    }
    // A program file that leaves a mark when it runs.
    std::filesystem::path markingProgram(const std::filesystem::path& folder,
                                         const std::string& fileName) {
        std::filesystem::create_directories(folder);
        const auto program = folder / fileName;
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before the mode change and before anything tries to run it. The single quotes
        // in the script keep a path with blanks in one piece.
        std::ofstream(program) << "#!/bin/sh\ntouch '" << mark().string() << "'\n";
        ::chmod(program.c_str(), 0755);
        return program;
    }
    std::filesystem::path mark() const { return data.root / "tool-ran"; }
    // Waits for the mark; only a tool that never ran reaches the ceiling (a
    // loaded machine may take seconds to start one).
    bool toolRan() const {
        // A steady clock keeps the ceiling at 20 seconds even if the system time is changed during
        // the wait.
        const auto ceiling = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(mark()) && std::chrono::steady_clock::now() < ceiling) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return std::filesystem::exists(mark());
    }

    ui::testing::ScriptedHost host;
    testsupport::StartupFolders data;
};

TEST_F(AboutBoxTest, LoadsCentredWithItsCaptionAndVersion) {
    // The metrics must be in place before the form is fetched, because the expected position
    // derives from them: 1024 pixels at 15 twips make 15360 twips across, and 768 make 11520 down.
    host.screenMetrics() = {1024, 768, 15, 15};
    auto& about = ui::forms().get<frmAbout>();
    EXPECT_EQ(about.caption(), "About Tavora");
    EXPECT_EQ(about.lblVersion.caption(), "Tavora Pro Version 4.0.5");
    EXPECT_EQ(about.left(), (15360 - about.width()) / 2);
    EXPECT_EQ(about.top(), (11520 - about.height()) / 2);
    EXPECT_EQ(about.cmdSysInfo.caption(), "&System Info...");
    for (const ui::Label* label :
         {&about.lblCompanyName, &about.lblComment, &about.lblDisclaimer}) {
        EXPECT_FALSE(label->caption().empty()) << label->name();
        EXPECT_EQ(label->caption().find("www."), std::string::npos) << label->name();
    }
    host.pressEnter(about);
    EXPECT_FALSE(about.isLoaded()) << "OK is the default button and closes the box";
}

TEST_F(AboutBoxTest, KeyValuesReadAsTheirTextOrTheirBytesInHexadecimal) {
    struct Case {
        const char* name;
        RegistryValue stored;
        const char* expected;
    };
    // A number is shown byte by byte from the highest, each byte in hexadecimal without padding.
    // 0x0A0B0C0D therefore gives A, B, C, D, and 0x00100000 gives 0, 10, 0, 0, joined as 01000.
    // ClosedText is stored with nine characters, the last a NUL, which must not reach the result.
    const Case cases[] = {
        {"Text", RegistryValue::ofText("/usr/bin/tool"), "/usr/bin/tool"},
        {"ClosedText", RegistryValue::ofText(std::string("C:\\Tools\0", 9)), "C:\\Tools"},
        {"Empty", RegistryValue::ofText(""), ""},
        {"Number", RegistryValue::ofNumber(0x0A0B0C0Du), "&hABCD"},
        {"Zeros", RegistryValue::ofNumber(0x00100000u), "&h01000"},
        {"Big", RegistryValue::ofNumber(0xFF00FFEEu), "&hFF0FFEE"},
    };
    for (const auto& c : cases) {
        setValue("Software\\Test", c.name, c.stored);
    }
    for (const auto& c : cases) {
        // The old content shows that the call replaces the text; for the Empty case this is what
        // tells a stored empty string from an untouched variable.
        std::string text = "left over";
        // The key is written as Software\Test and read in lower case, so the lookup must ignore
        // case.
        EXPECT_TRUE(frmAbout::GetKeyValue(RegistryRoot::Machine, "software\\test", c.name, text))
            << c.name;
        EXPECT_EQ(text, c.expected) << c.name;
    }
    std::string text = "left over";
    // A failed lookup returns false and also clears the output, so a caller can't go on with an
    // earlier value.
    EXPECT_FALSE(frmAbout::GetKeyValue(RegistryRoot::Machine, "Software\\Test", "Missing", text));
    EXPECT_EQ(text, "");
    text = "left over";
    // The value exists under the Machine root with this same key and name; asking under User must
    // not find it.
    EXPECT_FALSE(frmAbout::GetKeyValue(RegistryRoot::User, "Software\\Test", "Text", text));
    EXPECT_EQ(text, "");
}

TEST_F(AboutBoxTest, SystemInfoSaysUnavailableUnlessTheRegistryNamesAToolThatStarts) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        bool starts;
    };
    const auto toolFolder = data.root / "tools";
    // The arrange steps capture the tool folder by reference and run later, inside the loop, after
    // the cleanup there. Work done while this table is built would be wiped again.
    const Case cases[] = {
        {"no registry value", [] {}, false},
        {"folder known without its program file",
         [&] { setValue(kToolFolderKey, "MSINFO", RegistryValue::ofText(toolFolder.string())); },
         false},
        {"path of a file that is not a program",
         [&] {
             // The file exists, but a plain stream creates it without execute permission, so
             // finding the path isn't enough for a start.
             std::filesystem::create_directories(toolFolder);
             std::ofstream(toolFolder / "notes.txt") << "text";
             setValue(kToolPathKey, "PATH",
                      RegistryValue::ofText((toolFolder / "notes.txt").string()));
         },
         false},
        {"path of a missing file",
         [&] { setValue(kToolPathKey, "PATH", RegistryValue::ofText("/nowhere/tool")); }, false},
        {"path of a program",
         [&] {
             setValue(kToolPathKey, "PATH",
                      RegistryValue::ofText(markingProgram(toolFolder, "sysinfo").string()));
         },
         true},
        {"folder holding the program file",
         [&] {
             // Here the registry names just the folder, so the program file must have exactly the
             // name that the form appends. In the case above, the full path is stored and the file
             // name is free.
             markingProgram(toolFolder, "MSINFO32.EXE");
             setValue(kToolFolderKey, "MSINFO", RegistryValue::ofText(toolFolder.string()));
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Values, programs and the mark of the previous case must go before the next one is
        // arranged; a leftover mark would make a tool seem to have run. Removing something that
        // doesn't exist is no error here.
        std::filesystem::remove_all(gRegistryFolder);
        std::filesystem::remove_all(toolFolder);
        std::filesystem::remove(mark());
        c.arrange();
        // The box appears during the click, so its expected text has to be queued beforehand.
        if (!c.starts) {
            host.expectMessage(kUnavailable);
        }
        auto& about = ui::forms().get<frmAbout>();
        host.click(about.cmdSysInfo);
        host.verify();
        if (c.starts) {
            // The click doesn't tell when the separate process gets to run, hence the wait for its
            // mark.
            EXPECT_TRUE(toolRan());
        } else {
            EXPECT_FALSE(std::filesystem::exists(mark()));
        }
        about.unload();
    }
}

}  // namespace
}  // namespace tavora::shell
