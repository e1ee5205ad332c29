// The main() of every test program: the process gets its own folders before
// any test runs (see process_folder.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/process_folder.h"

int main(int argc, char** argv) {
    tavora::testsupport::processFolder();
    // A nested event loop inside Qt's delivery of a layout, paint, focus or
    // window event ends the test program at once (qt::Application).
    setenv("TAVORA_STRICT_EVENTS", "1", 1);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
