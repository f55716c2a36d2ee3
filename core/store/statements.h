#pragma once

#include <string_view>

namespace rudi::store::sql {

// The place of `column` in the select list of `statement` ("select a, b from ..."), -1 when it
// is not there. The row readers take their column indexes from the statement texts through it,
// so that an index cannot drift from its SQL.
constexpr int select_column(std::string_view statement, std::string_view column) {
    constexpr std::string_view kSelect = "select ";
    std::string_view list = statement.substr(0, statement.find(" from "));
    if (!list.starts_with(kSelect)) return -1;
    list.remove_prefix(kSelect.size());
    for (int index = 0;; ++index) {
        const std::size_t comma = list.find(", ");
        if (list.substr(0, comma) == column) return index;
        if (comma == std::string_view::npos) return -1;
        list.remove_prefix(comma + 2);
    }
}

inline constexpr std::string_view schema =
    "create table if not exists quotes (id text primary key, title text not null, code text not "
    "null, currency text not null, created_at text not null, updated_at text not null, data text "
    "not null); create index if not exists idx_quotes_updated_at on quotes(updated_at); create "
    "table if not exists quote_tombstones (id text primary key, deleted_at text not null); create "
    "index if not exists idx_quote_tombstones_deleted_at on quote_tombstones(deleted_at);";

// The file keeps a write-ahead log: a write appends to it instead of making and deleting a
// journal, and readers never wait for a writer.
inline constexpr std::string_view journal_mode = "pragma journal_mode = wal";

inline constexpr std::string_view read_quote = "select data from quotes where id = ?1";

inline constexpr std::string_view write_quote =
    "insert into quotes (id, title, code, currency, created_at, updated_at, data) values (?1, ?2, "
    "?3, ?4, ?5, ?6, ?7) on conflict(id) do update set title = excluded.title, code = "
    "excluded.code, currency = excluded.currency, updated_at = excluded.updated_at, data = "
    "excluded.data";

inline constexpr std::string_view summaries =
    "select id, title, code, currency, updated_at, data from quotes order by updated_at desc";
inline constexpr int summary_id = select_column(summaries, "id");
inline constexpr int summary_title = select_column(summaries, "title");
inline constexpr int summary_code = select_column(summaries, "code");
inline constexpr int summary_currency = select_column(summaries, "currency");
inline constexpr int summary_updated_at = select_column(summaries, "updated_at");
inline constexpr int summary_data = select_column(summaries, "data");
static_assert(summary_id >= 0 && summary_title >= 0 && summary_code >= 0 && summary_currency >= 0 &&
              summary_updated_at >= 0 && summary_data >= 0);

inline constexpr std::string_view all_quotes = "select data from quotes order by updated_at desc";
inline constexpr int all_quotes_data = select_column(all_quotes, "data");
static_assert(all_quotes_data >= 0);

inline constexpr std::string_view tombstones =
    "select id, deleted_at from quote_tombstones order by deleted_at";
inline constexpr int tombstone_id = select_column(tombstones, "id");
inline constexpr int tombstone_deleted_at = select_column(tombstones, "deleted_at");
static_assert(tombstone_id >= 0 && tombstone_deleted_at >= 0);

inline constexpr std::string_view local_updated_at = "select updated_at from quotes where id = ?1";
inline constexpr int local_updated_at_column = select_column(local_updated_at, "updated_at");
static_assert(local_updated_at_column >= 0);

inline constexpr std::string_view local_version =
    "select updated_at, data from quotes where id = ?1";
inline constexpr int local_version_updated_at = select_column(local_version, "updated_at");
inline constexpr int local_version_data = select_column(local_version, "data");
static_assert(local_version_updated_at >= 0 && local_version_data >= 0);

inline constexpr std::string_view local_tombstone =
    "select deleted_at from quote_tombstones where id = ?1";
inline constexpr int local_tombstone_deleted_at = select_column(local_tombstone, "deleted_at");
static_assert(local_tombstone_deleted_at >= 0);

inline constexpr std::string_view delete_quote = "delete from quotes where id = ?1";

inline constexpr std::string_view record_tombstone =
    "insert into quote_tombstones (id, deleted_at) values (?1, ?2) on conflict(id) do update set "
    "deleted_at = excluded.deleted_at";

}  // namespace rudi::store::sql
