/*
 * Opens the database file in the application's data folder and reads single text values. The
 * durability overload opens through the plain one and then sets SQLite's synchronous level.
 * query_single_text prepares with bound text parameters, steps once and reads column 0.
 */
#include "core/store/database.h"

#include "core/data_folder/app_data_dir.h"

namespace rudi::store {

Result<Connection> open_database(const AppHandle& app) {
    auto folder = app_data_dir(app);
    if (!folder) return fail(folder.error());
    return Connection::open(*folder / kDatabaseFileName);
}

Result<Connection> open_database(const AppHandle& app, Durability durability) {
    auto connection = open_database(app);
    if (!connection) return fail(connection.error());
    // power_cut maps to synchronous full and crash maps to normal; a failure to set the level
    // fails the open.
    const std::string_view level = durability == Durability::power_cut
                                       ? "pragma synchronous = full"
                                       : "pragma synchronous = normal";
    if (auto set = connection->execute_batch(level); !set) return fail(set.error());
    return connection;
}

Result<std::string> query_single_text(const Connection& connection, std::string_view sql,
                                      std::initializer_list<std::string_view> parameters) {
    auto statement = Statement::prepare(connection, sql, parameters);
    if (!statement) return fail(statement.error());
    auto row = statement->step();
    if (!row) return fail(row.error());
    // A false step means the statement finished with no row, which is not the same as a step that
    // errored.
    if (!*row) return fail("Query returned no rows");
    return statement->column_text(0);
}

}  // namespace rudi::store
