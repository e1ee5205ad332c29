#pragma once

#include <memory>
#include <string>

namespace tavora::db {

namespace detail {
class Connection;
}

// A transaction that rolls back when it goes out of scope without commit().
// Transactions nest (inner ones are savepoints):
//   auto tx = db.transaction();
//   db.execute(...); db.execute(...);
//   tx.commit();
// A commit that fails (another connection still reading the file, a full
// disk) rolls the whole transaction back before it raises its error, so the
// connection is free again and holds no lock on the file.
class Transaction {
  public:
    explicit Transaction(std::shared_ptr<detail::Connection> connection);
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    void commit();
    void rollback();
    bool isActive() const { return connection_ != nullptr; }

  private:
    std::shared_ptr<detail::Connection> connection_;
    std::string savepoint_;
    bool outermost_;
};

}  // namespace tavora::db
