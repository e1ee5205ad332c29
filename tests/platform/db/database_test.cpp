#include <gtest/gtest.h>

#include "platform/db/database.h"

TEST(Database, OpensInMemory) {
    auto db = tavora::db::Database::openInMemory();
    EXPECT_TRUE(db.isOpen());
}
