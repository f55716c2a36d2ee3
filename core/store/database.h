#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "core/app/app_handle.h"
#include "core/result.h"
#include "core/store/sqlite.h"

namespace rudi::store {

inline constexpr std::string_view database_file_name = "rudi-quote.sqlite";

// A new connection to the database file in the application data folder, which is created
// when missing.
Result<Connection> open_database(const AppHandle& app);

// Column 0 of the first row as text; "Query returned no rows" when there is none.
Result<std::string> query_single_text(const Connection& connection, std::string_view sql,
                                      std::initializer_list<std::string_view> parameters);

}  // namespace rudi::store
