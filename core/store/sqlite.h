#pragma once

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include "base/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace rudi::store {

// One open SQLite connection; closed when the object goes, on every path.
class Connection {
  public:
    // Opens (creating when missing) with read-write, URI, no-mutex and extended result codes,
    // and a busy time-out of 5,000 ms. A file that cannot be opened is reported as SQLite's
    // message, ": " and the file's path. Closing leaves a write-ahead log in place instead of
    // copying it into the file: every command opens and closes a connection, and a copy at
    // every close would cost each write two flushes to the disk.
    static Result<Connection> open(const std::filesystem::path& file);

    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    sqlite3* handle() const { return db_; }
    std::string error_message() const;

    // Runs every statement of the text in order, stopping at the first failure.
    Status execute_batch(std::string_view sql) const;

  private:
    explicit Connection(sqlite3* db) : db_(db) {}
    sqlite3* db_ = nullptr;
};

// An immediate transaction: it holds the write lock from its start, so that what it looks up
// cannot change before it writes. Rolled back when it goes without a commit.
class Transaction {
  public:
    static Result<Transaction> begin(const Connection& connection);

    Transaction(Transaction&& other) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();

    Status commit();

  private:
    explicit Transaction(const Connection* connection) : connection_(connection) {}
    const Connection* connection_ = nullptr;
};

// One prepared statement with its parameters bound as text; finalised when the object goes.
class Statement {
  public:
    static Result<Statement> prepare(const Connection& connection, std::string_view sql,
                                     std::initializer_list<std::string_view> parameters = {});

    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement();

    // True when a row is ready, false when the statement has finished.
    Result<bool> step();
    // Runs the statement to its end.
    Status run();

    // The column of the current row as UTF-8 text; a value of another storage class or
    // bytes that are not UTF-8 are a fault that names the column's index.
    Result<std::string> column_text(int index) const;
    // The same without a copy; the view is valid until the next step.
    Result<std::string_view> column_text_view(int index) const;
    // The bytes of a text column, not yet checked as UTF-8 (for a reader that checks them
    // itself); a value of another storage class is the fault that names the column.
    Result<std::string_view> column_text_bytes(int index) const;
    // True when the column holds exactly these bytes as text.
    bool column_is_text(int index, std::string_view text) const;

  private:
    friend class Connection;  // its batches run the statements they prepare
    Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
    sqlite3* db_ = nullptr;
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace rudi::store
