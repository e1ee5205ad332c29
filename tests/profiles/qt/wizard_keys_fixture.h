#pragma once

// The wizard drawn by the Qt front end, typed into with real keys: the
// program's state fresh for each test, every box answered by OK and its text
// kept in `boxes`.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/qt/qt_test_support.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::profiles {

class WizardKeysTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        answerBoxesWithOk(boxes);
    }
    void TearDown() override { testsupport::resetProgramState(); }

    std::vector<std::string> boxes;
};

}  // namespace tavora::profiles
