// The installer of the data folder, as a function and as the program.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/sys/settings_file.h"
#include "shell/schema/data_folder.h"
#include "shell/schema/database_files.h"

namespace tavora::schema {
namespace {

namespace fs = std::filesystem;

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tavora-install-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_);
        foodSource_ = root_ / "program" / "data" / "ZLT10000.db";
        fs::create_directories(foodSource_.parent_path());
        createDatabaseFile(foodSource_, DatabaseKind::Food).close();
        folder_ = dataFolderUnder(root_ / "home");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_, foodSource_, folder_;
};

TEST_F(DataFolderTest, MakesACompleteFolderForAFirstRun) {
    const auto made = installDataFolder(folder_, foodSource_);
    const std::vector<fs::path> expected{folder_ / "Larkwell.ini", folder_ / "ZLT10000.db",
                                         folder_ / "Profiles.db", folder_ / "Recipes.db",
                                         folder_ / "MedCheckTemplate.db"};
    EXPECT_EQ(made, expected);
    EXPECT_EQ(folder_, root_ / "home" / "Larkwell Data Files" / "Data");

    sys::SettingsFile settings(folder_ / "Larkwell.ini");
    EXPECT_EQ(settings.read("Intro", "ShowIntro", ""), "True");
    EXPECT_EQ(settings.read("UserID", "UserID", ""), "0");
    const auto popup = settings.read("Popup", "ProfPopup", "");
    ASSERT_FALSE(popup.empty());
    EXPECT_EQ(popup.find_first_not_of("0123456789"), std::string::npos) << popup;
    EXPECT_TRUE(settings.find("Bars", "Bars"));
    EXPECT_TRUE(settings.find("Mini", "ShowMiniDialog"));

    EXPECT_EQ(fileBytes(folder_ / "ZLT10000.db"), fileBytes(foodSource_));
    auto profiles = db::Database::open(folder_ / "Profiles.db");
    EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Meals").toInteger(), 7);
    EXPECT_GT(profiles.scalar("SELECT count(*) FROM Exercises").toInteger(), 0);
    EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Users").toInteger(), 0);
    EXPECT_TRUE(profiles.columnExists("UserProfile", "PRTarget"));
    auto recipes = db::Database::open(folder_ / "Recipes.db");
    EXPECT_EQ(recipes.scalar("SELECT count(*) FROM Recipe").toInteger(), 0);
    auto medical = db::Database::open(folder_ / "MedCheckTemplate.db");
    EXPECT_EQ(medical.scalar("SELECT count(*) FROM UOM").toInteger(), 5);
}

TEST_F(DataFolderTest, ExistingFilesAreLeftUntouched) {
    installDataFolder(folder_, foodSource_);
    {
        auto profiles = db::Database::open(folder_ / "Profiles.db");
        profiles.execute("INSERT INTO Users (FirstName, LastName) VALUES ('Ann', 'Smith')");
    }
    sys::SettingsFile(folder_ / "Larkwell.ini").write("Intro", "ShowIntro", "False");
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(folder_))
        before[entry.path()] = fileBytes(entry.path());

    EXPECT_TRUE(installDataFolder(folder_, foodSource_).empty());
    std::map<fs::path, std::string> after;
    for (const auto& entry : fs::directory_iterator(folder_))
        after[entry.path()] = fileBytes(entry.path());
    EXPECT_EQ(after, before);
}

TEST_F(DataFolderTest, OnlyMissingFilesAreMade) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "Larkwell.ini") << "[Intro]\nShowIntro=False\n";
    const auto made = installDataFolder(folder_, foodSource_);
    EXPECT_EQ(made.size(), 4u);
    EXPECT_EQ(fileBytes(folder_ / "Larkwell.ini"), "[Intro]\nShowIntro=False\n");
}

TEST_F(DataFolderTest, MissingFoodDatabaseIsReported) {
    try {
        installDataFolder(folder_, root_ / "nowhere" / "ZLT10000.db");
        ADD_FAILURE() << "no error for a missing food database";
    } catch (const basic::Error& error) {
        EXPECT_EQ(error.number(), basic::err::FileNotFound);
    }
    EXPECT_FALSE(fs::exists(folder_ / "ZLT10000.db"));
    EXPECT_FALSE(fs::exists(folder_ / "ZLT10000.db.partial"));
}

TEST_F(DataFolderTest, ASettingsFileWriteThatFailsLeavesNoHalfFile) {
    fs::create_directories(folder_);
    // Files may grow to a few bytes only: the write of the settings text fails
    // part way (with EFBIG, SIGXFSZ being ignored).
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    int number = 0;
    try {
        installDataFolder(folder_, foodSource_);
    } catch (const basic::Error& error) {
        number = error.number();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, savedSignal);

    EXPECT_EQ(number, basic::err::PathFileAccessError);
    EXPECT_TRUE(fs::is_empty(folder_)) << "neither the settings file nor a temporary file stays";
    const auto made = installDataFolder(folder_, foodSource_);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front(), folder_ / "Larkwell.ini") << "a second run makes it whole";
    EXPECT_EQ(fileBytes(folder_ / "Larkwell.ini"), firstRunSettingsText());
}

TEST_F(DataFolderTest, TheInstallerProgramFindsTheFoodDatabaseInItsProgramFolder) {
    const fs::path program = fs::path(TAVORA_BINARY_DIR) / "bin" / "tavora-setup-data";
    ASSERT_TRUE(fs::exists(program)) << program;
    const auto command = "\"" + program.string() + "\" --program-folder \"" +
                         (root_ / "program").string() + "\" --data-root \"" +
                         (root_ / "home").string() + "\" > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fileBytes(folder_ / "ZLT10000.db"), fileBytes(foodSource_));
    EXPECT_TRUE(fs::exists(folder_ / "MedCheckTemplate.db"));

    const auto noFood = "\"" + program.string() + "\" --program-folder \"" +
                        (root_ / "elsewhere").string() + "\" --data-root \"" +
                        (root_ / "other").string() + "\" 2> /dev/null";
    EXPECT_NE(std::system(noFood.c_str()), 0);
}

}  // namespace
}  // namespace tavora::schema
