#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "base/result.h"
#include "core/data_folder/app_handle.h"
#include "core/store/sqlite.h"

namespace rudi::store {

inline constexpr std::string_view kDatabaseFileName = "rudi-quote.sqlite";

// What a writing command's commits must survive once it has answered. Either way the file is
// never left corrupt: the write-ahead log is checksummed frame by frame, and a power cut can
// only cut it back to an earlier commit.
enum class Durability {
    // The user's own work (save, new quote, deletion): each commit is flushed to the disk
    // before the answer, so an acknowledged save outlives a power cut.
    power_cut,
    // Copies of what the backend holds (the applies of a sync): a commit is in the operating
    // system's hands before the answer, so it outlives the program's crash or kill; a power cut
    // may take back the last ones, which the next sync brings again. A later flushed commit
    // flushes them too.
    crash,
};

// A new connection to the database file in the application data folder, which is created
// when missing.
Result<Connection> open_database(const AppHandle& app);
// The same for a command that writes, with the flushing its durability asks for.
Result<Connection> open_database(const AppHandle& app, Durability durability);

// Column 0 of the first row as text; "Query returned no rows" when there is none.
Result<std::string> query_single_text(const Connection& connection, std::string_view sql,
                                      std::initializer_list<std::string_view> parameters);

}  // namespace rudi::store
