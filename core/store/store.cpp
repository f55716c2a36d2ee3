#include "core/store/store.h"

#include <fmt/format.h>

#include <chrono>
#include <string_view>
#include <utility>

#include "core/records/quote_json.h"
#include "core/records/quote_total.h"
#include "core/store/database.h"
#include "core/store/statements.h"
#include "core/store/timestamp.h"
#include "core/store/uuid.h"

namespace rudi::store {
namespace {

std::string now_timestamp() { return format_timestamp(std::chrono::system_clock::now()); }

// Timestamps are compared as texts, byte by byte (a prefix sorts first); never parsed.
bool local_is_not_newer(const Result<std::string>& local, std::string_view incoming) {
    return !local || std::string_view(*local) <= incoming;
}

// Deletes the quote row and, only when that worked, records the tombstone.
Status delete_with_tombstone(const Connection& connection, std::string_view id,
                             std::string_view deleted_at) {
    auto removal = Statement::prepare(connection, sql::delete_quote, {id});
    if (!removal) return fail(removal.error());
    if (auto done = removal->run(); !done) return done;
    auto tombstone = Statement::prepare(connection, sql::record_tombstone, {id, deleted_at});
    if (!tombstone) return fail(tombstone.error());
    return tombstone->run();
}

Result<Quote> read_stored_quote(const Statement& row, int index) {
    auto data = row.column_text_view(index);
    if (!data) return fail(data.error());
    auto quote = deserialize_quote(*data);
    if (!quote) {
        return fail(
            fmt::format("Conversion error from type Text at index: {}, {}", index, quote.error()));
    }
    return quote;
}

Result<QuoteSummary> read_quote_summary_row(const Statement& row) {
    auto quote = read_stored_quote(row, sql::summary_data);
    if (!quote) return fail(quote.error());
    QuoteSummary summary;
    const std::pair<int, std::string*> columns[] = {{sql::summary_id, &summary.id},
                                                    {sql::summary_title, &summary.title},
                                                    {sql::summary_code, &summary.code},
                                                    {sql::summary_currency, &summary.currency},
                                                    {sql::summary_updated_at, &summary.updatedAt}};
    for (const auto& [index, field] : columns) {
        auto text = row.column_text(index);
        if (!text) return fail(text.error());
        *field = std::move(*text);
    }
    summary.grandTotal = grand_total(quote->sections);
    return summary;
}

Result<Quote> read_quote_data_row(const Statement& row) {
    return read_stored_quote(row, sql::all_quotes_data);
}

Result<QuoteTombstone> read_tombstone_row(const Statement& row) {
    auto id = row.column_text(sql::tombstone_id);
    if (!id) return fail(id.error());
    auto deleted_at = row.column_text(sql::tombstone_deleted_at);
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
    return connection->execute_batch(sql::schema);
}

Result<Quote> load_quote(const AppHandle& app, const std::string& id) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    auto data = query_single_text(*connection, sql::read_quote, {id});
    if (!data) return fail(data.error());
    return deserialize_quote(*data);
}

Status upsert_quote(const AppHandle& app, const Quote& quote) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    std::string data;
    serialize_quote(quote, data);
    auto statement = Statement::prepare(*connection, sql::write_quote,
                                        {quote.id, quote.title, quote.code, quote.currency,
                                         quote.createdAt, quote.updatedAt, data});
    if (!statement) return fail(statement.error());
    return statement->run();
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

Status delete_quote(const AppHandle& app, const std::string& id) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    return delete_with_tombstone(*connection, id, now_timestamp());
}

Result<std::vector<QuoteSummary>> list_quotes(const AppHandle& app) {
    return list_rows<QuoteSummary>(app, sql::summaries, read_quote_summary_row);
}

Result<std::vector<Quote>> list_all_quotes(const AppHandle& app) {
    return list_rows<Quote>(app, sql::all_quotes, read_quote_data_row);
}

Result<std::vector<QuoteTombstone>> list_deleted_quotes(const AppHandle& app) {
    return list_rows<QuoteTombstone>(app, sql::tombstones, read_tombstone_row);
}

Status apply_remote_quote(const AppHandle& app, const Quote& quote) {
    Result<std::string> local;
    {
        // The lookup's connection is closed before the write opens its own.
        auto connection = open_database(app);
        if (!connection) return fail(connection.error());
        local = query_single_text(*connection, sql::local_updated_at, {quote.id});
    }
    if (!local_is_not_newer(local, quote.updatedAt)) return {};
    return upsert_quote(app, quote);
}

Status apply_remote_delete(const AppHandle& app, const std::string& id,
                           const std::string& deletedAt) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    const auto local = query_single_text(*connection, sql::local_updated_at, {id});
    if (!local_is_not_newer(local, deletedAt)) return {};
    return delete_with_tombstone(*connection, id, deletedAt);
}

}  // namespace rudi::store
