#include "core/store/sqlite.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <utility>

#include "base/utf8.h"

namespace rudi::store {
namespace {

constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI |
                           SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
constexpr int kBusyTimeoutMs = 5000;

// A command's connection is normally the only one, so it rebuilds its index of the
// write-ahead log by reading the whole log, and it never reuses a log that an earlier one
// copied into the file: left to SQLite, the log would grow without end and every open would
// read it all. So once a commit leaves this many pages in the log, they are copied into the
// file and the log is emptied.
constexpr int kLogPagesBeforeCopy = 32;

int copy_long_log(void*, sqlite3* db, const char* name, int pages) {
    if (pages < kLogPagesBeforeCopy) return SQLITE_OK;
    // The copy never waits: a reader in another process only puts it off to a later commit,
    // and a copy that fails leaves the log as it was.
    sqlite3_busy_timeout(db, 0);
    (void)sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    return SQLITE_OK;
}

std::string_view storage_class_name(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "Integer";
        case SQLITE_FLOAT:
            return "Real";
        case SQLITE_BLOB:
            return "Blob";
        case SQLITE_NULL:
            return "Null";
        default:
            return "Text";
    }
}

}  // namespace

Result<Connection> Connection::open(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    const int code = sqlite3_open_v2(file.c_str(), &db, kOpenFlags, nullptr);
    Connection connection(db);  // owns the handle even when the open failed
    if (code != SQLITE_OK) {
        std::string message = db != nullptr ? connection.error_message() : sqlite3_errstr(code);
        if ((code & 0xff) == SQLITE_CANTOPEN) message += ": " + file.string();
        return fail(std::move(message));
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);  // cannot fail on an open handle
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_wal_hook(db, copy_long_log, nullptr);
    return connection;
}

Connection::Connection(Connection&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    std::swap(db_, other.db_);
    return *this;
}

Connection::~Connection() {
    // Every statement is finalised before its connection goes, so the close cannot be kept
    // busy; close_v2 would still release the handle once they were.
    if (db_ != nullptr) sqlite3_close_v2(db_);
}

std::string Connection::error_message() const { return sqlite3_errmsg(db_); }

Status Connection::execute_batch(std::string_view sql) const {
    while (!sql.empty()) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &raw, &tail) !=
            SQLITE_OK) {
            return fail(error_message());
        }
        sql.remove_prefix(static_cast<std::size_t>(tail - sql.data()));
        if (raw == nullptr) continue;  // only blanks or a comment before the next statement
        Statement statement(db_, raw);
        if (auto done = statement.run(); !done) return done;
    }
    return {};
}

Result<Transaction> Transaction::begin(const Connection& connection) {
    if (auto begun = connection.execute_batch("begin immediate"); !begun) {
        return fail(begun.error());
    }
    return Transaction(&connection);
}

Transaction::Transaction(Transaction&& other) noexcept
    : connection_(std::exchange(other.connection_, nullptr)) {}

Transaction::~Transaction() {
    // A failed step's message is already the operation's answer; the rollback only undoes it.
    if (connection_ != nullptr) (void)connection_->execute_batch("rollback");
}

Status Transaction::commit() {
    return std::exchange(connection_, nullptr)->execute_batch("commit");
}

Result<Statement> Statement::prepare(const Connection& connection, std::string_view sql,
                                     std::initializer_list<std::string_view> parameters) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), sql.data(), static_cast<int>(sql.size()), &raw,
                           nullptr) != SQLITE_OK) {
        return fail(connection.error_message());
    }
    Statement statement(connection.handle(), raw);
    const int wanted = sqlite3_bind_parameter_count(raw);
    if (static_cast<std::size_t>(wanted) != parameters.size()) {
        return fail(fmt::format("Wrong number of parameters passed to query. Got {}, needed {}",
                                parameters.size(), wanted));
    }
    int index = 1;
    for (std::string_view value : parameters) {
        if (sqlite3_bind_text64(raw, index, value.data(), value.size(), SQLITE_TRANSIENT,
                                SQLITE_UTF8) != SQLITE_OK) {
            return fail(connection.error_message());
        }
        ++index;
    }
    return statement;
}

Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)),
      statement_(std::exchange(other.statement_, nullptr)) {}

Statement& Statement::operator=(Statement&& other) noexcept {
    std::swap(db_, other.db_);
    std::swap(statement_, other.statement_);
    return *this;
}

Statement::~Statement() {
    if (statement_ != nullptr) sqlite3_finalize(statement_);
}

Result<bool> Statement::step() {
    const int code = sqlite3_step(statement_);
    if (code == SQLITE_ROW) return true;
    if (code == SQLITE_DONE) return false;
    return fail(sqlite3_errmsg(db_));
}

Status Statement::run() {
    while (true) {
        auto row = step();
        if (!row) return fail(row.error());
        if (!*row) return {};
    }
}

Result<std::string> Statement::column_text(int index) const {
    auto text = column_text_view(index);
    if (!text) return fail(text.error());
    return std::string(*text);
}

Result<std::string_view> Statement::column_text_bytes(int index) const {
    const int type = sqlite3_column_type(statement_, index);
    if (type != SQLITE_TEXT) {
        const char* name = sqlite3_column_name(statement_, index);
        return fail(fmt::format("Invalid column type {} at index: {}, name: {}",
                                storage_class_name(type), index, name != nullptr ? name : ""));
    }
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    if (bytes == nullptr) return fail(sqlite3_errmsg(db_));
    return std::string_view(bytes,
                            static_cast<std::size_t>(sqlite3_column_bytes(statement_, index)));
}

Result<std::string_view> Statement::column_text_view(int index) const {
    auto bytes = column_text_bytes(index);
    if (!bytes) return bytes;
    const std::string_view text = *bytes;
    if (auto fault = utf8_fault(text)) {
        return fail(fmt::format("Conversion error from type Text at index: {}, {}", index, *fault));
    }
    return text;
}

bool Statement::column_is_text(int index, std::string_view text) const {
    if (sqlite3_column_type(statement_, index) != SQLITE_TEXT) return false;
    const auto* bytes = sqlite3_column_text(statement_, index);
    const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, index));
    return bytes != nullptr && std::string_view(reinterpret_cast<const char*>(bytes), size) == text;
}

}  // namespace rudi::store
