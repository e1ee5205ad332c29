#include "platform/db/transaction.h"

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/fault_injection.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

void requireActive(const std::shared_ptr<detail::Connection>& connection) {
    if (!connection)
        throw basic::Error(err::InvalidArgument, "The transaction has ended");
}

}  // namespace

Transaction::Transaction(std::shared_ptr<detail::Connection> connection)
    : connection_(std::move(connection)),
      savepoint_(connection_->nextSavepointName()),
      outermost_(!connection_->inTransaction()) {
    connection_->runScript("SAVEPOINT " + savepoint_);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::move(other.connection_)),
      savepoint_(std::move(other.savepoint_)),
      outermost_(other.outermost_) {}

Transaction::~Transaction() {
    if (!connection_)
        return;
    try {
        rollback();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failed rollback leaves SQLite's own
    }
}

void Transaction::commit() {
    requireActive(connection_);
    if (!outermost_) {
        connection_->runScript("RELEASE " + savepoint_);
        connection_.reset();
        return;
    }
    try {
        if (connection_->changing())
            detail::noteWrite("commit");
        connection_->runScript("RELEASE " + savepoint_);
    } catch (...) {
        // SQLite keeps a transaction whose commit failed open: it would go
        // on holding the file and take this connection's later statements
        // into itself, never to be written.
        try {
            rollback();
        } catch (...) {  // NOLINT(bugprone-empty-catch): the commit's failure is the one to tell
        }
        throw;
    }
    connection_.reset();
}

void Transaction::rollback() {
    requireActive(connection_);
    auto connection = std::move(connection_);
    // Nothing is left to undo once SQLite has rolled everything back itself
    // (as it does on some failures) or the connection is closed.
    if (!connection->isOpen() || !connection->inTransaction())
        return;
    // The whole transaction ends without a commit: undoing the changes of
    // an outermost savepoint and then releasing it would be a commit of its
    // own, which can fail as the first one did.
    connection->runScript(outermost_ ? "ROLLBACK"
                                     : "ROLLBACK TO " + savepoint_ + "; RELEASE " + savepoint_);
}

}  // namespace tavora::db
