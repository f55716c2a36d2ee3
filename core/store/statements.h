#pragma once

#include <string_view>

namespace rudi::store::sql {

inline constexpr std::string_view schema =
    "create table if not exists quotes (id text primary key, title text not null, code text not "
    "null, currency text not null, created_at text not null, updated_at text not null, data text "
    "not null); create index if not exists idx_quotes_updated_at on quotes(updated_at); create "
    "table if not exists quote_tombstones (id text primary key, deleted_at text not null); create "
    "index if not exists idx_quote_tombstones_deleted_at on quote_tombstones(deleted_at);";

inline constexpr std::string_view read_quote = "select data from quotes where id = ?1";

inline constexpr std::string_view write_quote =
    "insert into quotes (id, title, code, currency, created_at, updated_at, data) values (?1, ?2, "
    "?3, ?4, ?5, ?6, ?7) on conflict(id) do update set title = excluded.title, code = "
    "excluded.code, currency = excluded.currency, updated_at = excluded.updated_at, data = "
    "excluded.data";

inline constexpr std::string_view summaries =
    "select id, title, code, currency, updated_at, data from quotes order by updated_at desc";

inline constexpr std::string_view all_quotes = "select data from quotes order by updated_at desc";

inline constexpr std::string_view tombstones =
    "select id, deleted_at from quote_tombstones order by deleted_at";

inline constexpr std::string_view local_updated_at = "select updated_at from quotes where id = ?1";

inline constexpr std::string_view delete_quote = "delete from quotes where id = ?1";

inline constexpr std::string_view record_tombstone =
    "insert into quote_tombstones (id, deleted_at) values (?1, ?2) on conflict(id) do update set "
    "deleted_at = excluded.deleted_at";

}  // namespace rudi::store::sql
