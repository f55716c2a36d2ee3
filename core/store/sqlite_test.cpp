/*
 * Runs the SQLite wrapper against a real file in a fresh temporary folder for each test. It covers
 * creating the file on open, the message for a path that cannot be opened, batches that stop at
 * the first failing statement, text binding and parameter counting, and the faults column_text
 * reports for values that are not UTF-8 text.
 */
#include "core/store/sqlite.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace rudi::store {
namespace {

namespace fs = std::filesystem;

// Each test gets its own folder, named after the test and the process id, so that parallel runs
// cannot share a file. The folder is emptied before the test and removed after it.
class SqliteTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = fs::temp_directory_path() /
                  (std::string("rudi-sqlite-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    Connection open() {
        auto connection = Connection::open(folder_ / "test.sqlite");
        EXPECT_TRUE(connection.has_value()) << connection.error();
        return std::move(*connection);
    }

    // Steps once and reads column 0 as text, so every test sees the same fault messages that
    // column_text produces.
    Result<std::string> single_text(const Connection& connection, std::string_view sql) {
        auto statement = Statement::prepare(connection, sql);
        if (!statement) return fail(statement.error());
        auto row = statement->step();
        if (!row) return fail(row.error());
        return statement->column_text(0);
    }

    fs::path folder_;
};

TEST_F(SqliteTest, OpenCreatesTheFile) {
    open();
    EXPECT_TRUE(fs::is_regular_file(folder_ / "test.sqlite"));
}

// A directory at the path makes the open fail with a can't-open code, so the path is appended
// after SQLite's message and ": ".
TEST_F(SqliteTest, AFileThatCannotBeOpenedIsNamedInTheMessage) {
    fs::create_directories(folder_ / "test.sqlite");
    auto connection = Connection::open(folder_ / "test.sqlite");
    ASSERT_FALSE(connection.has_value());
    EXPECT_EQ(connection.error(),
              "unable to open database file: " + (folder_ / "test.sqlite").string());
}

// There is no transaction around a batch, so table a, created before the bad statement, remains.
// Table b, which comes after it, is never created.
TEST_F(SqliteTest, ABatchRunsStatementByStatementAndStopsAtTheFirstFailure) {
    const Connection connection = open();
    const auto done =
        connection.execute_batch("create table a (x text); bogus; create table b (x text);");
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error(), "near \"bogus\": syntax error");
    EXPECT_EQ(single_text(connection, "select group_concat(name) from sqlite_master").value(), "a");
}

// The test expects the open itself to succeed on junk bytes, with the fault only appearing when
// the first statement runs.
TEST_F(SqliteTest, AFileThatIsNotADatabaseFailsAtTheFirstStatement) {
    {
        std::FILE* file = std::fopen((folder_ / "test.sqlite").c_str(), "wb");
        ASSERT_NE(file, nullptr);
        const std::string junk(4096, 'x');
        std::fwrite(junk.data(), 1, junk.size(), file);
        std::fclose(file);
    }
    const Connection connection = open();
    const auto done = connection.execute_batch("create table a (x text);");
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error(), "file is not a database");
}

// typeof(?1) reports text even though "5" looks numeric, because every parameter is bound with
// bind_text64. The count check compares against sqlite3_bind_parameter_count before any binding
// happens.
TEST_F(SqliteTest, ParametersAreBoundAsTextAndTheirCountMustMatch) {
    const Connection connection = open();
    auto statement = Statement::prepare(connection, "select typeof(?1) || ':' || ?2", {"5", "x"});
    ASSERT_TRUE(statement.has_value()) << statement.error();
    ASSERT_TRUE(statement->step().value());
    EXPECT_EQ(statement->column_text(0).value(), "text:x");

    const auto wrong = Statement::prepare(connection, "select ?1, ?2", {"only one"});
    ASSERT_FALSE(wrong.has_value());
    EXPECT_EQ(wrong.error(), "Wrong number of parameters passed to query. Got 1, needed 2");
}

// Each storage class that is not text is named in the message along with the column index and the
// alias "data". Text whose byte at index 1 is not valid UTF-8 gets a conversion error instead of a
// crash.
TEST_F(SqliteTest, AColumnThatIsNotUtf8TextIsAFaultNotACrash) {
    const Connection connection = open();
    struct Case {
        std::string sql;
        std::string message;
    };
    const Case cases[] = {
        {"select null as data", "Invalid column type Null at index: 0, name: data"},
        {"select x'41' as data", "Invalid column type Blob at index: 0, name: data"},
        {"select 5 as data", "Invalid column type Integer at index: 0, name: data"},
        {"select cast(x'41ff' as text)",
         "Conversion error from type Text at index: 0, invalid utf-8 sequence of 1 bytes from "
         "index 1"},
    };
    for (const auto& c : cases) {
        const auto text = single_text(connection, c.sql);
        ASSERT_FALSE(text.has_value()) << c.sql;
        EXPECT_EQ(text.error(), c.message);
    }
    // An empty text value is still text, so it reads as an empty string rather than a fault.
    EXPECT_EQ(single_text(connection, "select ''").value(), "");
}

}  // namespace
}  // namespace rudi::store
