#pragma once

#include <filesystem>

#include "app/every_screen.h"
#include "mainwindow/main_menu_commands.h"
#include "shell/screen_openers.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::testsupport {

// What a test of the whole program starts from: the program's state reset,
// every screen registered as the program registers them, the bar fonts, the
// documents and the pictures in the program folder, and the fixture food
// database in the data folder.
inline void prepareWholeProgram(const StartupFolders& data) {
    namespace fs = std::filesystem;
    resetProgramState();
    mainwindow::kSplashPauseMilliseconds = 0;
    app::addEveryScreen(shell::screens());
    for (auto file : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"}) {
        fs::copy_file("/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf",
                      data.programFolder / "fonts" / file);
    }
    fs::copy(fs::path(TAVORA_BINARY_DIR) / "bin/Textfiles", data.programFolder / "Textfiles");
    fs::copy(fs::path(TAVORA_BINARY_DIR) / "bin/Graphics", data.programFolder / "Graphics");
    fs::remove(data.foodPath());
    writeFixtureFoodDatabase(data.foodPath());
}

}  // namespace tavora::testsupport
