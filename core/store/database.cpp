#include "core/store/database.h"

#include "core/app/app_data_dir.h"

namespace rudi::store {

Result<Connection> open_database(const AppHandle& app) {
    auto folder = app_data_dir(app);
    if (!folder) return fail(folder.error());
    return Connection::open(*folder / database_file_name);
}

Result<std::string> query_single_text(const Connection& connection, std::string_view sql,
                                      std::initializer_list<std::string_view> parameters) {
    auto statement = Statement::prepare(connection, sql, parameters);
    if (!statement) return fail(statement.error());
    auto row = statement->step();
    if (!row) return fail(row.error());
    if (!*row) return fail("Query returned no rows");
    return statement->column_text(0);
}

}  // namespace rudi::store
