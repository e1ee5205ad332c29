// The installer of the data folder, as a function and as the program.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/sys/settings_file.h"
#include "shell/schema/data_folder.h"
#include "shell/schema/database_files.h"

namespace tavora::schema {
namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as they are on disk, so two files compare exactly. A file that
// cannot be opened reads as an empty string and raises no error.
std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives a test its own root in the temporary folder, named after the process and the test, so that
// tests running side by side do not share files. The food database to copy lies under "program",
// the folder to fill under "home".
class DataFolderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() /
                ("tavora-install-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was cut short may have left a folder of the same name, since process ids come
        // round again.
        fs::remove_all(root_);
        fs::create_directories(root_);
        foodSource_ = root_ / "program" / "data" / "ZLT10000.db";
        fs::create_directories(foodSource_.parent_path());
        // Closed at once, so that no open connection stands between the finished file and the
        // tests that copy it and compare its bytes.
        createDatabaseFile(foodSource_, DatabaseKind::Food).close();
        folder_ = dataFolderUnder(root_ / "home");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_, foodSource_, folder_;
};

TEST_F(DataFolderTest, MakesACompleteFolderForAFirstRun) {
    // The result names the files in the order they are made. Profiles.db comes last, and the tests
    // of the rows callback below rely on the other files being there before it.
    const auto made = installDataFolder(folder_, foodSource_);
    const std::vector<fs::path> expected{folder_ / "Larkwell.ini", folder_ / "ZLT10000.db",
                                         folder_ / "Recipes.db", folder_ / "MedCheckTemplate.db",
                                         folder_ / "Profiles.db"};
    EXPECT_EQ(made, expected);
    EXPECT_EQ(folder_, root_ / "home" / "Larkwell Data Files" / "Data");

    sys::SettingsFile settings(folder_ / "Larkwell.ini");
    EXPECT_EQ(settings.read("Intro", "ShowIntro", ""), "True");
    EXPECT_EQ(settings.read("UserID", "UserID", ""), "0");
    const auto popup = settings.read("Popup", "ProfPopup", "");
    // The digit check below finds nothing wrong with an empty string, so emptiness has to be ruled
    // out first.
    ASSERT_FALSE(popup.empty());
    EXPECT_EQ(popup.find_first_not_of("0123456789"), std::string::npos) << popup;
    // For these two entries only their presence matters here, not their values.
    EXPECT_TRUE(settings.find("Bars", "Bars"));
    EXPECT_TRUE(settings.find("Mini", "ShowMiniDialog"));

    EXPECT_EQ(fileBytes(folder_ / "ZLT10000.db"), fileBytes(foodSource_));
    auto profiles = db::Database::open(folder_ / "Profiles.db");
    EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Meals").toInteger(), 7);
    EXPECT_GT(profiles.scalar("SELECT count(*) FROM Exercises").toInteger(), 0);
    // Without a rows callback the user database gets its meals and exercises but no profile.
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
        // The inner block closes the database before its bytes are read. The added user and the
        // changed setting make both files differ from fresh ones, so a file made anew would show
        // in the comparison.
        auto profiles = db::Database::open(folder_ / "Profiles.db");
        profiles.execute("INSERT INTO Users (FirstName, LastName) VALUES ('Ann', 'Smith')");
    }
    sys::SettingsFile(folder_ / "Larkwell.ini").write("Intro", "ShowIntro", "False");
    std::map<fs::path, std::string> before;
    for (const auto& entry : fs::directory_iterator(folder_))
        before[entry.path()] = fileBytes(entry.path());

    // An empty result means nothing was made. The maps are keyed by path, so a file added or
    // removed fails the comparison just as changed bytes do.
    EXPECT_TRUE(installDataFolder(folder_, foodSource_).empty());
    std::map<fs::path, std::string> after;
    for (const auto& entry : fs::directory_iterator(folder_))
        after[entry.path()] = fileBytes(entry.path());
    EXPECT_EQ(after, before);
}

// Rows for a new user database (the sample profiles) go into a Profiles.db
// made now, in the transaction that makes it, and never into one that is
// there already; when they fail, no half user database stays.
TEST_F(DataFolderTest, RowsForANewUserDatabaseGoOnlyIntoOneMadeNow) {
    struct Case {
        const char* name;
        bool profilesThere;
        bool rowsFail;
        // Counts the users with Sample = -1, the mark the callback sets, not all users.
        std::int64_t profilesAfter;  // -1: no Profiles.db
    };
    const Case cases[] = {
        {"new user database", false, false, 1},
        {"user database there", true, false, 0},
        {"rows fail", false, true, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder_);
        // This first install runs without the callback, so the user database that is already there
        // holds no marked row and the count must stay 0.
        if (c.profilesThere) {
            installDataFolder(folder_, foodSource_);
        }
        const auto profilesBefore =
            c.profilesThere ? fileBytes(folder_ / "Profiles.db") : std::string();
        bool medicalTemplateThere = false;
        int called = 0;
        // Notes what is in the folder at the moment of the call, then inserts before it throws, so
        // that the failing case has a row and a whole new database to undo.
        const auto addRows = [&](db::Database& profiles) {
            ++called;
            medicalTemplateThere = fs::exists(folder_ / "MedCheckTemplate.db");
            profiles.execute("INSERT INTO Users (FirstName, Sample) VALUES ('Sam', -1)");
            if (c.rowsFail)
                throw basic::Error(3051, "rows failed");
        };
        // Stays 0 when no basic::Error arrives; the callback's own number 3051 must come through
        // unchanged.
        int number = 0;
        try {
            installDataFolder(folder_, foodSource_, addRows);
        } catch (const basic::Error& error) {
            number = error.number();
        }
        EXPECT_EQ(number, c.rowsFail ? 3051 : 0);
        EXPECT_EQ(called, c.profilesThere ? 0 : 1);
        if (called) {
            EXPECT_TRUE(medicalTemplateThere) << "the other files are made first";
        }
        if (c.profilesAfter < 0) {
            EXPECT_FALSE(fs::exists(folder_ / "Profiles.db"));
            EXPECT_TRUE(fs::exists(folder_ / "Recipes.db")) << "the files made before it stay";
            // There is no Profiles.db to open in this case, so the checks below do not apply.
            continue;
        }
        if (c.profilesThere) {
            EXPECT_EQ(fileBytes(folder_ / "Profiles.db"), profilesBefore);
        }
        auto profiles = db::Database::open(folder_ / "Profiles.db");
        EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Users WHERE Sample = -1").toInteger(),
                  c.profilesAfter);
        EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Meals").toInteger(), 7);
    }
}

// A new user database numbers its profiles from 1 again: medical databases
// of earlier profiles left in the folder must not be taken over.
TEST_F(DataFolderTest, ANewUserDatabaseGivesIdsAboveLeftoverMedicalFiles) {
    struct Case {
        std::vector<const char*> files;
        std::int64_t firstId;
    };
    // With 7, 12 and 3 left over, the highest counts, not the last listed: 12 + 1 = 13. In the
    // last case no name has the form MedCheck, number, .db, so numbering starts at 1; taking
    // "MedCheck4.db.new" for a match would give 5, and "OldMedCheck9.db" would give 10.
    const Case cases[] = {
        {{}, 1},
        {{"MedCheck7.db", "MedCheck12.db", "MedCheck3.db"}, 13},
        {{"MedCheckTemplate.db", "MedCheck.db", "MedCheck4.db.new", "OldMedCheck9.db"}, 1},
    };
    for (const auto& c : cases) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the installer looks at the folder.
        for (const char* name : c.files)
            std::ofstream(folder_ / name) << "kept";
        std::int64_t firstId = 0;
        installDataFolder(folder_, foodSource_, [&](db::Database& profiles) {
            profiles.execute("INSERT INTO Users (FirstName) VALUES ('Sam')");
            // Read inside the callback, while the connection that made the insert is at hand.
            firstId = profiles.lastInsertRowId();
        });
        EXPECT_EQ(firstId, c.firstId) << (c.files.empty() ? "no files" : c.files.front());
        for (const char* name : c.files) {
            // The template is one of the files the installer itself provides, so only the other
            // names are checked for their old content.
            if (std::string(name) != "MedCheckTemplate.db") {
                EXPECT_EQ(fileBytes(folder_ / name), "kept") << name;
            }
        }
    }
}

// Five files make a complete folder, so with the settings file present four remain to be made. The
// short settings file is not filled up with the entries it lacks.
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
    // Neither the database nor a partial copy beside it may stay, or a later run could meet a file
    // that looks installed.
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
    // Only the soft limit is lowered. The hard limit is kept from the saved values, so the process
    // may raise the soft one again without special rights.
    rlimit tiny = saved;
    tiny.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
    // The error number is only stored here and checked after limit and signal handler are
    // restored, because the limit holds for the whole process, including files the test runner may
    // write.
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
    // The settings file is the first one made, so the failed run stopped there and left nothing
    // for this run to skip.
    const auto made = installDataFolder(folder_, foodSource_);
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.front(), folder_ / "Larkwell.ini") << "a second run makes it whole";
    EXPECT_EQ(fileBytes(folder_ / "Larkwell.ini"), firstRunSettingsText());
}

TEST_F(DataFolderTest, TheInstallerProgramFindsTheFoodDatabaseInItsProgramFolder) {
    const fs::path program = fs::path(TAVORA_BINARY_DIR) / "bin" / "tavora-setup-data";
    ASSERT_TRUE(fs::exists(program)) << program;
    // The program also adds the sample profiles, which need the body-fat table, so the table must
    // be in the program folder for a run that succeeds.
    fs::create_directories(root_ / "program" / "Textfiles");
    fs::copy_file(fs::path(TAVORA_SOURCE_DIR) / "resources" / "Textfiles" / "table.txt",
                  root_ / "program" / "Textfiles" / "table.txt");
    const auto command = "\"" + program.string() + "\" --program-folder \"" +
                         (root_ / "program").string() + "\" --data-root \"" +
                         (root_ / "home").string() + "\" > /dev/null";
    // The result is 0 only when the shell could run the program and it ended with exit code 0.
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(fileBytes(folder_ / "ZLT10000.db"), fileBytes(foodSource_));
    EXPECT_TRUE(fs::exists(folder_ / "MedCheckTemplate.db"));

    // The folder "elsewhere" is not created, so there is no food database to find, and a separate
    // data root keeps this run away from the folder filled above.
    const auto noFood = "\"" + program.string() + "\" --program-folder \"" +
                        (root_ / "elsewhere").string() + "\" --data-root \"" +
                        (root_ / "other").string() + "\" 2> /dev/null";
    EXPECT_NE(std::system(noFood.c_str()), 0);
}

// The installer ships the sample profiles in a new user database, each with
// its medical database, and leaves an existing folder as it is; without the
// body-fat tables it makes no user database at all, so that a later run
// with them makes it whole.
TEST_F(DataFolderTest, TheInstallerProgramShipsTheSampleProfilesInANewUserDatabase) {
    const fs::path program = fs::path(TAVORA_BINARY_DIR) / "bin" / "tavora-setup-data";
    // Each call uses the same two folders, so the three runs below build on one another: one that
    // fails for want of the table, one that completes the folder, one that finds nothing to do.
    const auto install = [&] {
        const auto command = "\"" + program.string() + "\" --program-folder \"" +
                             (root_ / "program").string() + "\" --data-root \"" +
                             (root_ / "home").string() + "\" > /dev/null 2>&1";
        return std::system(command.c_str());
    };
    EXPECT_NE(install(), 0) << "no body-fat tables in the program folder";
    EXPECT_FALSE(fs::exists(folder_ / "Profiles.db"));
    EXPECT_FALSE(fs::exists(folder_ / "MedCheck1.db"));
    // The failed run keeps what it made before the user database; the next run has to accept this
    // file and go on from there.
    EXPECT_TRUE(fs::exists(folder_ / "MedCheckTemplate.db"));

    fs::create_directories(root_ / "program" / "Textfiles");
    fs::copy_file(fs::path(TAVORA_SOURCE_DIR) / "resources" / "Textfiles" / "table.txt",
                  root_ / "program" / "Textfiles" / "table.txt");
    EXPECT_EQ(install(), 0);
    std::map<fs::path, std::string> before;
    {
        auto profiles = db::Database::open(folder_ / "Profiles.db");
        EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Users").toInteger(), 3);
        // Together with the total of 3 above, this shows that every user in the new database
        // carries the sample mark.
        EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Users WHERE Sample = -1").toInteger(), 3);
        EXPECT_EQ(profiles.scalar("SELECT count(DISTINCT UserID) FROM UserNutrLvl").toInteger(), 3);
        // The medical databases carry the user's id in their name, and in a new user database
        // these ids run from 1 to 3.
        for (int id = 1; id <= 3; ++id)
            EXPECT_TRUE(fs::exists(folder_ / ("MedCheck" + std::to_string(id) + ".db"))) << id;
    }
    for (const auto& entry : fs::directory_iterator(folder_))
        before[entry.path()] = fileBytes(entry.path());

    EXPECT_EQ(install(), 0);
    std::map<fs::path, std::string> after;
    for (const auto& entry : fs::directory_iterator(folder_))
        after[entry.path()] = fileBytes(entry.path());
    EXPECT_EQ(after, before) << "an existing folder is left as it is";
}

}  // namespace
}  // namespace tavora::schema
