// The main() of every test program: the process gets its own folders before
// any test runs (see process_folder.h).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/process_folder.h"

int main(int argc, char** argv) {
    tavora::testsupport::processFolder();
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
