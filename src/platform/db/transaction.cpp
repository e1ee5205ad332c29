#include "platform/db/transaction.h"

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

Transaction::Transaction(std::shared_ptr<detail::Connection> connection)
    : connection_(std::move(connection)), savepoint_(connection_->nextSavepointName()) {
    connection_->runScript("SAVEPOINT " + savepoint_);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::move(other.connection_)), savepoint_(std::move(other.savepoint_)) {}

Transaction::~Transaction() {
    if (!connection_)
        return;
    try {
        rollback();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failed rollback leaves SQLite's own
    }
}

void Transaction::commit() {
    if (!connection_)
        throw basic::Error(err::InvalidArgument, "The transaction has ended");
    connection_->runScript("RELEASE " + savepoint_);
    connection_.reset();
}

void Transaction::rollback() {
    if (!connection_)
        throw basic::Error(err::InvalidArgument, "The transaction has ended");
    auto connection = std::move(connection_);
    if (connection->isOpen())
        connection->runScript("ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
}

}  // namespace tavora::db
