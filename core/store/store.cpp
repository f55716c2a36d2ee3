#include "core/store/store.h"

#include <fmt/format.h>

#include <chrono>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "core/records/quote_json.h"
#include "core/store/database.h"
#include "core/store/statements.h"
#include "core/store/timestamp.h"
#include "core/store/uuid.h"

namespace rudi::store {
namespace {

std::string now_timestamp() { return format_timestamp(std::chrono::system_clock::now()); }

// Timestamps are compared as texts, byte by byte (a prefix sorts first); never parsed.
bool is_newer(std::string_view local, std::string_view incoming) { return local > incoming; }

Status run(const Connection& connection, std::string_view sql,
           std::initializer_list<std::string_view> parameters) {
    auto statement = Statement::prepare(connection, sql, parameters);
    if (!statement) return fail(statement.error());
    return statement->run();
}

Status write_quote(const Connection& connection, const Quote& quote, std::string_view data) {
    return run(connection, sql::kWriteQuote,
               {quote.id, quote.title, quote.code, quote.currency, quote.createdAt, quote.updatedAt,
                data});
}

// Deletes the quote row and records the tombstone, both in the caller's transaction.
Status delete_with_tombstone(const Connection& connection, std::string_view id,
                             std::string_view deleted_at) {
    if (auto removed = run(connection, sql::kDeleteQuote, {id}); !removed) return removed;
    return run(connection, sql::kRecordTombstone, {id, deleted_at});
}

// What an incoming quote does to the stored one by the newer-or-equal rule. A lookup that
// fails for any reason but a missing row fails the apply: taken for a missing row, a busy
// moment would let an older quote overwrite a newer one.
enum class Incoming { write, keep };

Result<Incoming> compare_with_stored(const Connection& connection, const Quote& quote,
                                     std::string_view data) {
    auto local = Statement::prepare(connection, sql::kLocalVersion, {quote.id});
    if (!local) return fail(local.error());
    auto row = local->step();
    if (!row) return fail(row.error());
    if (!*row) return Incoming::write;
    auto updated_at = local->column_text_view(sql::kLocalVersionUpdatedAt);
    if (!updated_at) return fail(updated_at.error());
    if (is_newer(*updated_at, quote.updatedAt)) return Incoming::keep;
    // The same version stored again would change no byte: it is not written.
    if (*updated_at == quote.updatedAt && local->column_is_text(sql::kLocalVersionData, data)) {
        return Incoming::keep;
    }
    return Incoming::write;
}

// What a remote deletion does: delete the row and record the tombstone, record the tombstone
// alone when there is no row, or nothing when the row is newer or the same tombstone is
// already recorded. Lookup failures fail the apply, as for a quote.
enum class Deletion { row_and_tombstone, tombstone, nothing };

Result<Deletion> deletion_against_stored(const Connection& connection, std::string_view id,
                                         std::string_view deleted_at) {
    auto local = Statement::prepare(connection, sql::kLocalUpdatedAt, {id});
    if (!local) return fail(local.error());
    auto row = local->step();
    if (!row) return fail(row.error());
    if (*row) {
        auto updated_at = local->column_text_view(sql::kLocalUpdatedAtColumn);
        if (!updated_at) return fail(updated_at.error());
        return is_newer(*updated_at, deleted_at) ? Deletion::nothing : Deletion::row_and_tombstone;
    }
    auto tombstone = Statement::prepare(connection, sql::kLocalTombstone, {id});
    if (!tombstone) return fail(tombstone.error());
    auto recorded = tombstone->step();
    if (!recorded) return fail(recorded.error());
    return *recorded && tombstone->column_is_text(sql::kLocalTombstoneDeletedAt, deleted_at)
               ? Deletion::nothing
               : Deletion::tombstone;
}

// The data column's text, or the fault that names the column and the reason.
template <class T>
Result<T> read_stored(const Statement& row, int index, Result<T> (*read)(std::string_view)) {
    auto data = row.column_text_view(index);
    if (!data) return fail(data.error());
    auto value = read(*data);
    if (!value) {
        return fail(
            fmt::format("Conversion error from type Text at index: {}, {}", index, value.error()));
    }
    return value;
}

// The total of the data column. The writer's own text, the common case, is read in the one
// pass that also checks it as UTF-8; any other is checked and read by the general rules, which
// give every fault.
Result<double> stored_quote_total(const Statement& row) {
    auto bytes = row.column_text_bytes(sql::kSummaryData);
    if (bytes) {
        if (auto total = written_quote_total(*bytes)) return *total;
    }
    return read_stored(row, sql::kSummaryData, deserialize_quote_total);
}

// The list shows the listed columns and the grand total: the stored quote is read for its
// total alone.
Result<QuoteSummary> read_quote_summary_row(const Statement& row) {
    auto total = stored_quote_total(row);
    if (!total) return fail(total.error());
    QuoteSummary summary;
    const std::pair<int, std::string*> columns[] = {{sql::kSummaryId, &summary.id},
                                                    {sql::kSummaryTitle, &summary.title},
                                                    {sql::kSummaryCode, &summary.code},
                                                    {sql::kSummaryCurrency, &summary.currency},
                                                    {sql::kSummaryUpdatedAt, &summary.updatedAt}};
    for (const auto& [index, field] : columns) {
        auto text = row.column_text(index);
        if (!text) return fail(text.error());
        *field = std::move(*text);
    }
    summary.grandTotal = *total;
    return summary;
}

Result<Quote> read_quote_data_row(const Statement& row) {
    return read_stored(row, sql::kAllQuotesData, deserialize_quote);
}

Result<QuoteTombstone> read_tombstone_row(const Statement& row) {
    auto id = row.column_text(sql::kTombstoneId);
    if (!id) return fail(id.error());
    auto deleted_at = row.column_text(sql::kTombstoneDeletedAt);
    if (!deleted_at) return fail(deleted_at.error());
    return QuoteTombstone{std::move(*id), std::move(*deleted_at)};
}

// Runs a listing statement and reads every row; the first unreadable row fails the list.
template <class Record, class ReadRow>
Result<std::vector<Record>> list_rows(const AppHandle& app, std::string_view sql,
                                      ReadRow read_row) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    auto statement = Statement::prepare(*connection, sql);
    if (!statement) return fail(statement.error());
    std::vector<Record> records;
    while (true) {
        auto row = statement->step();
        if (!row) return fail(row.error());
        if (!*row) return records;
        auto record = read_row(*statement);
        if (!record) return fail(record.error());
        records.push_back(std::move(*record));
    }
}

}  // namespace

Status init_database(const AppHandle& app) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    if (auto logged = connection->execute_batch(sql::kJournalMode); !logged) return logged;
    return connection->execute_batch(sql::kSchema);
}

Result<Quote> load_quote(const AppHandle& app, const std::string& id) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    auto data = query_single_text(*connection, sql::kReadQuote, {id});
    if (!data) return fail(data.error());
    return deserialize_quote(*data);
}

Status upsert_quote(const AppHandle& app, const Quote& quote) {
    auto connection = open_database(app, Durability::power_cut);
    if (!connection) return fail(connection.error());
    std::string data;
    serialize_quote(quote, data);
    return write_quote(*connection, quote, data);
}

Result<Quote> save_quote(const AppHandle& app, Quote quote) {
    if (auto written = upsert_quote(app, quote); !written) return fail(written.error());
    return quote;
}

Result<Quote> create_quote(const AppHandle& app) {
    const std::string stamp = now_timestamp();
    auto id = new_uuid_v4();
    if (!id) return fail(id.error());
    Quote quote;
    quote.id = std::move(*id);
    quote.title = "Untitled Quote";
    quote.code = quote_code(std::chrono::system_clock::now());
    quote.currency = "AED";
    quote.createdAt = stamp;
    quote.updatedAt = stamp;
    if (auto written = upsert_quote(app, quote); !written) return fail(written.error());
    return quote;
}

// The row and its tombstone go in one transaction: a crash between them would lose the
// deletion, and the next sync would bring the quote back.
Status delete_quote(const AppHandle& app, const std::string& id) {
    auto connection = open_database(app, Durability::power_cut);
    if (!connection) return fail(connection.error());
    const std::string deleted_at = now_timestamp();
    auto transaction = Transaction::begin(*connection);
    if (!transaction) return fail(transaction.error());
    if (auto done = delete_with_tombstone(*connection, id, deleted_at); !done) return done;
    return transaction->commit();
}

Result<std::vector<QuoteSummary>> list_quotes(const AppHandle& app) {
    return list_rows<QuoteSummary>(app, sql::kSummaries, read_quote_summary_row);
}

Result<std::vector<Quote>> list_all_quotes(const AppHandle& app) {
    return list_rows<Quote>(app, sql::kAllQuotes, read_quote_data_row);
}

Result<std::vector<QuoteTombstone>> list_deleted_quotes(const AppHandle& app) {
    return list_rows<QuoteTombstone>(app, sql::kTombstones, read_tombstone_row);
}

Status apply_remote_quote(const AppHandle& app, const Quote& quote) {
    auto connection = open_database(app, Durability::crash);
    if (!connection) return fail(connection.error());
    std::string data;
    serialize_quote(quote, data);
    auto transaction = Transaction::begin(*connection);
    if (!transaction) return fail(transaction.error());
    auto incoming = compare_with_stored(*connection, quote, data);
    if (!incoming) return fail(incoming.error());
    if (*incoming == Incoming::keep) return {};
    if (auto written = write_quote(*connection, quote, data); !written) return written;
    return transaction->commit();
}

Status apply_remote_delete(const AppHandle& app, const std::string& id,
                           const std::string& deletedAt) {
    auto connection = open_database(app, Durability::crash);
    if (!connection) return fail(connection.error());
    auto transaction = Transaction::begin(*connection);
    if (!transaction) return fail(transaction.error());
    auto deletion = deletion_against_stored(*connection, id, deletedAt);
    if (!deletion) return fail(deletion.error());
    Status done;
    switch (*deletion) {
        case Deletion::nothing:
            return {};
        case Deletion::tombstone:
            done = run(*connection, sql::kRecordTombstone, {id, deletedAt});
            break;
        case Deletion::row_and_tombstone:
            done = delete_with_tombstone(*connection, id, deletedAt);
            break;
    }
    if (!done) return done;
    return transaction->commit();
}

}  // namespace rudi::store
