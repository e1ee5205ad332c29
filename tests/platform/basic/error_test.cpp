/*
 * Checks that an Error keeps its number and description: a number alone brings its standard text,
 * and a text given with it takes precedence.
 */
#include "platform/basic/error.h"

#include <gtest/gtest.h>

using tavora::basic::Error;
namespace err = tavora::basic::err;

TEST(Error, CarriesNumberAndStandardDescription) {
    Error e(err::NoCurrentRecord);
    EXPECT_EQ(e.number(), 3021);
    EXPECT_EQ(e.description(), "No current record.");
    EXPECT_EQ(Error(err::InvalidUseOfNull).description(), "Invalid use of Null");
    EXPECT_EQ(Error(err::Overflow).description(), "Overflow");
}

TEST(Error, OwnDescriptionAndUnknownNumbers) {
    Error e(9002, "No popup days specified in /tmp/Larkwell.ini");
    EXPECT_EQ(e.number(), 9002);
    EXPECT_EQ(e.description(), "No popup days specified in /tmp/Larkwell.ini");
    // A number without a standard text of its own gets the general description, not an empty one.
    EXPECT_EQ(Error(12345).description(), "Application-defined or object-defined error");
}
