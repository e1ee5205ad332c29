// tavora-setup-data: lays out the data folder for a first run.
//
//   tavora-setup-data [--program-folder DIR] [--data-root DIR] [--food-db FILE]
//
// The data folder is DATA-ROOT/Larkwell Data Files/Data (DATA-ROOT defaults to
// the home directory).  The food database is copied from FILE, by default
// PROGRAM-FOLDER/data/ZLT10000.db (PROGRAM-FOLDER defaults to the folder of
// this program).  A new user database gets the sample profiles, whose body
// fat is read from PROGRAM-FOLDER/Textfiles/table.txt.  Existing files are
// never overwritten.

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string_view>

#include "platform/basic/error.h"
#include "profiles/sample_profiles.h"
#include "shell/schema/data_folder.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    fs::path programFolder;
    fs::path dataRoot;
    fs::path foodDatabase;
};

std::optional<Options> parseOptions(int argc, char** argv) {
    Options options;
    options.programFolder = fs::absolute(argv[0]).parent_path();
    if (const char* home = std::getenv("HOME"))
        options.dataRoot = home;
    for (int i = 1; i < argc; ++i) {
        const std::string_view name = argv[i];
        if (i + 1 >= argc)
            return std::nullopt;
        const fs::path value = argv[++i];
        if (name == "--program-folder")
            options.programFolder = value;
        else if (name == "--data-root")
            options.dataRoot = value;
        else if (name == "--food-db")
            options.foodDatabase = value;
        else
            return std::nullopt;
    }
    if (options.dataRoot.empty())
        return std::nullopt;
    if (options.foodDatabase.empty())
        options.foodDatabase = options.programFolder / "data" / "ZLT10000.db";
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        std::cerr << "usage: tavora-setup-data [--program-folder DIR] [--data-root DIR] [--food-db "
                     "FILE]\n"
                     "(the data root defaults to $HOME)\n";
        return 2;
    }
    const auto folder = tavora::schema::dataFolderUnder(options->dataRoot);
    try {
        const auto samples = [&](tavora::db::Database& profiles) {
            tavora::profiles::addSampleProfiles(profiles, folder,
                                                options->programFolder / "Textfiles" / "table.txt");
        };
        for (const auto& made :
             tavora::schema::installDataFolder(folder, options->foodDatabase, samples))
            std::cout << "tavora-setup-data: made " << made.string() << "\n";
    } catch (const tavora::basic::Error& error) {
        std::cerr << "tavora-setup-data: " << error.description() << " (error " << error.number()
                  << ")\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "tavora-setup-data: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
