/*
 * Holds the SQL texts the store runs. Through select_column, it derives each row reader's column
 * index from the statement itself at compile time. Every derived index has a static_assert, so
 * dropping or renaming a select column stops the build instead of shifting a read.
 */
#pragma once

#include <string_view>

namespace rudi::store::sql {

// The place of `column` in the select list of `statement` ("select a, b from ..."), -1 when it
// is not there. The row readers take their column indexes from the statement texts through it,
// so that an index cannot drift from its SQL.
constexpr int select_column(std::string_view statement, std::string_view column) {
    // Only the text before the first " from " is searched (the whole text if there is none). It
    // must begin with lower-case "select ", or the answer is -1.
    constexpr std::string_view kSelect = "select ";
    std::string_view list = statement.substr(0, statement.find(" from "));
    if (!list.starts_with(kSelect)) return -1;
    list.remove_prefix(kSelect.size());
    // Items are split at ", " exactly and compared whole, so "a,b" is a single item. For
    // kSummaries and "data", the items id, title, code, currency and updated_at are passed first,
    // giving 5.
    for (int index = 0;; ++index) {
        const std::size_t comma = list.find(", ");
        if (list.substr(0, comma) == column) return index;
        // The last item has no ", " after it, so reaching it without a match ends the search.
        if (comma == std::string_view::npos) return -1;
        list.remove_prefix(comma + 2);
    }
}

// Every create uses if not exists, so running the schema on each init leaves existing tables and
// indexes as they are. Each table has an index on the timestamp its listing orders by.
inline constexpr std::string_view kSchema =
    "create table if not exists quotes (id text primary key, title text not null, code text not "
    "null, currency text not null, created_at text not null, updated_at text not null, data text "
    "not null); create index if not exists idx_quotes_updated_at on quotes(updated_at); create "
    "table if not exists quote_tombstones (id text primary key, deleted_at text not null); create "
    "index if not exists idx_quote_tombstones_deleted_at on quote_tombstones(deleted_at);";

// The file keeps a write-ahead log: a write appends to it instead of making and deleting a
// journal, and readers never wait for a writer.
inline constexpr std::string_view kJournalMode = "pragma journal_mode = wal";

inline constexpr std::string_view kReadQuote = "select data from quotes where id = ?1";

// Writing again with an existing id updates every column except created_at, so the first stored
// creation time is kept.
inline constexpr std::string_view kWriteQuote =
    "insert into quotes (id, title, code, currency, created_at, updated_at, data) values (?1, ?2, "
    "?3, ?4, ?5, ?6, ?7) on conflict(id) do update set title = excluded.title, code = "
    "excluded.code, currency = excluded.currency, updated_at = excluded.updated_at, data = "
    "excluded.data";

// Newest first, by the byte order of the updated_at text.
inline constexpr std::string_view kSummaries =
    "select id, title, code, currency, updated_at, data from quotes order by updated_at desc";
inline constexpr int kSummaryId = select_column(kSummaries, "id");
inline constexpr int kSummaryTitle = select_column(kSummaries, "title");
inline constexpr int kSummaryCode = select_column(kSummaries, "code");
inline constexpr int kSummaryCurrency = select_column(kSummaries, "currency");
inline constexpr int kSummaryUpdatedAt = select_column(kSummaries, "updated_at");
inline constexpr int kSummaryData = select_column(kSummaries, "data");
// A column missing from the select list gives -1, which fails here when compiling.
static_assert(kSummaryId >= 0 && kSummaryTitle >= 0 && kSummaryCode >= 0 && kSummaryCurrency >= 0 &&
              kSummaryUpdatedAt >= 0 && kSummaryData >= 0);

inline constexpr std::string_view kAllQuotes = "select data from quotes order by updated_at desc";
inline constexpr int kAllQuotesData = select_column(kAllQuotes, "data");
static_assert(kAllQuotesData >= 0);

inline constexpr std::string_view kTombstones =
    "select id, deleted_at from quote_tombstones order by deleted_at";
inline constexpr int kTombstoneId = select_column(kTombstones, "id");
inline constexpr int kTombstoneDeletedAt = select_column(kTombstones, "deleted_at");
static_assert(kTombstoneId >= 0 && kTombstoneDeletedAt >= 0);

inline constexpr std::string_view kLocalUpdatedAt = "select updated_at from quotes where id = ?1";
inline constexpr int kLocalUpdatedAtColumn = select_column(kLocalUpdatedAt, "updated_at");
static_assert(kLocalUpdatedAtColumn >= 0);

inline constexpr std::string_view kLocalVersion =
    "select updated_at, data from quotes where id = ?1";
inline constexpr int kLocalVersionUpdatedAt = select_column(kLocalVersion, "updated_at");
inline constexpr int kLocalVersionData = select_column(kLocalVersion, "data");
static_assert(kLocalVersionUpdatedAt >= 0 && kLocalVersionData >= 0);

inline constexpr std::string_view kLocalTombstone =
    "select deleted_at from quote_tombstones where id = ?1";
inline constexpr int kLocalTombstoneDeletedAt = select_column(kLocalTombstone, "deleted_at");
static_assert(kLocalTombstoneDeletedAt >= 0);

inline constexpr std::string_view kDeleteQuote = "delete from quotes where id = ?1";

// Recording again for an id overwrites its deleted_at rather than failing on the primary key.
inline constexpr std::string_view kRecordTombstone =
    "insert into quote_tombstones (id, deleted_at) values (?1, ?2) on conflict(id) do update set "
    "deleted_at = excluded.deleted_at";

}  // namespace rudi::store::sql
