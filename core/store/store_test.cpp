/*
 * Tests the quote store against a real SQLite file in a throw-away data folder, one per test. The
 * StoreTest fixture points XDG_DATA_HOME at a fresh directory, calls the store's functions through
 * an AppHandle, and then checks or tampers with the file through RawDatabase, a separate
 * connection that bypasses the store. The tests cover schema creation, save and load round trips,
 * list order, tombstones from local and remote deletes, and the byte-wise timestamp rule of the
 * remote applies. They also cover write-ahead logging, the busy time-out, consistency after a
 * killed process, and the exact error text for unreadable rows and unusable folders. TearDown
 * restores the environment, so later tests see the original values.
 */
#include "core/store/store.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/records/quote_json.h"
#include "core/store/test_text_shape.h"
#include "core/store/timestamp.h"

namespace rudi::store {
namespace {

namespace fs = std::filesystem;

// A raw connection of the test's own, to look at and tamper with the file behind the store.
class RawDatabase {
  public:
    // sqlite3_open creates the file when it is missing. A failed open is only an EXPECT, so the
    // test carries on and reports what follows.
    explicit RawDatabase(const fs::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    }
    // Closing at the end of a scope is what ends each tampering block. Copying is deleted so that
    // two objects never close the same handle.
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // sqlite3_exec runs every statement in the text in turn, which the crash test relies on with
    // "begin; delete ...; delete ...". SQLite's message is added to the failure output and then
    // freed.
    void exec(const std::string& sql) {
        char* message = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK)
            << (message != nullptr ? message : "") << " in " << sql;
        sqlite3_free(message);
    }

    // Every row of the query, its columns joined by "|"; NULL as "<null>".
    std::vector<std::string> rows(const std::string& sql) {
        // Example: "select type, name from sqlite_master" yields rows such as "table|quotes". That
        // is why the expected vectors in the tests use the same "|" form.
        std::vector<std::string> result;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db_);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                if (i > 0) row += '|';
                // sqlite3_column_text returns a null pointer for SQL NULL, hence the "<null>"
                // marker. Numbers come back in their text form.
                const auto* text = sqlite3_column_text(statement, i);
                row += text != nullptr ? reinterpret_cast<const char*>(text) : "<null>";
            }
            result.push_back(row);
        }
        // Finalizing a null statement (after a failed prepare) is a no-op in SQLite, so this needs
        // no guard.
        sqlite3_finalize(statement);
        return result;
    }

  private:
    sqlite3* db_ = nullptr;
};

// A file's bytes and modification time, or nothing when it does not exist.
struct FileState {
    bool exists = false;
    std::string bytes;
    fs::file_time_type modified;
    // The defaulted equality compares all three fields, so a rewrite that leaves the bytes the
    // same but moves the modification time still counts as a change.
    bool operator==(const FileState&) const = default;
};

FileState file_state(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened counts as missing. Two missing files compare equal because
    // every field keeps its default.
    if (!in) return {};
    return {true, std::string(std::istreambuf_iterator<char>(in), {}), fs::last_write_time(file)};
}

// The failure text, or a marker when the step unexpectedly worked.
template <class T>
std::string error_of(const Result<T>& result) {
    // The marker lets an unexpected success show up as a readable mismatch in EXPECT_EQ, rather
    // than calling error() on a successful result.
    return result ? std::string("<succeeded>") : result.error();
}

// The sample has double quotes in the title, UTF-8 bytes in "café", an empty code and an empty
// link, and an empty section, so the round trips exercise escaping and empty values. Its two items
// give 2 × 450.5 + 1 × 1200 = 2101, the grand total the summary test expects.
Quote sample_quote(std::string id, std::string updated_at) {
    Quote quote;
    quote.id = std::move(id);
    quote.title = "Villa fit-out \"phase\" 1";
    quote.code = "VQ-20250307";
    quote.currency = "AED";
    quote.createdAt = "2025-03-07T09:15:02.250+00:00";
    quote.updatedAt = std::move(updated_at);
    quote.sections = {
        {"s1",
         "Kitchen",
         {{"i1", "K-1", "Mixer tap", "Grohe", "https://example.com/tap", 2.0, 450.5},
          {"i2", "", "Sink caf\xc3\xa9", "Franke", "", 1.0, 1200.0}}},
        {"s2", "Empty section", {}},
    };
    return quote;
}

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Adding the test name and process id keeps concurrent runs and separate tests from
        // sharing a database. The remove_all call clears anything an earlier run left behind.
        data_home_ = fs::temp_directory_path() /
                     (std::string("rudi-store-") + info->name() + "-" + std::to_string(getpid()));
        fs::remove_all(data_home_);
        fs::create_directories(data_home_);
        // An optional is used so that "unset" and "set to empty" can be told apart when the value
        // is restored.
        if (const char* old = std::getenv("XDG_DATA_HOME")) old_data_home_ = old;
        if (const char* old = std::getenv("HOME")) old_home_ = old;
        // Only XDG_DATA_HOME is changed here. HOME is saved so that the data-folder test, which
        // changes or unsets it, can be undone.
        setenv("XDG_DATA_HOME", data_home_.c_str(), 1);
    }
    void TearDown() override {
        restore("XDG_DATA_HOME", old_data_home_);
        restore("HOME", old_home_);
        fs::remove_all(data_home_);
    }
    // A nullopt value unsets the variable rather than setting it to an empty string.
    static void restore(const char* name, const std::optional<std::string>& value) {
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }

    // The tests expect the store to keep its file in a folder named after the AppHandle id under
    // XDG_DATA_HOME. Every raw check opens this path.
    fs::path database_file() const { return data_home_ / "com.rudi.quote" / "rudi-quote.sqlite"; }

    // A fatal ASSERT inside a void helper only returns from the helper, so the calling test keeps
    // running after a failed init.
    void init() {
        const auto done = init_database(app_);
        ASSERT_TRUE(done.has_value()) << done.error();
    }
    void save(const Quote& quote) {
        const auto saved = save_quote(app_, quote);
        ASSERT_TRUE(saved.has_value()) << saved.error();
    }
    // The order is whatever list_all_quotes returns, which ListsAreOrderedByTheirTimestampTexts
    // checks: newest updatedAt first.
    std::vector<std::string> stored_ids() {
        std::vector<std::string> ids;
        const auto quotes = list_all_quotes(app_).value();
        for (const auto& quote : quotes) ids.push_back(quote.id);
        return ids;
    }
    // Each tombstone is joined as "id|deletedAt", like RawDatabase rows. An empty deletion time
    // gives "blank|".
    std::vector<std::string> tombstones() {
        std::vector<std::string> rows;
        const auto list = list_deleted_quotes(app_).value();
        for (const auto& t : list) rows.push_back(t.id + "|" + t.deletedAt);
        return rows;
    }

    // The same id names the folder that database_file expects.
    AppHandle app_{"com.rudi.quote"};
    fs::path data_home_;
    std::optional<std::string> old_data_home_;
    std::optional<std::string> old_home_;
};

// Running init a second time after a save must leave the schema and the stored row as they were,
// so init neither recreates nor empties existing tables.
TEST_F(StoreTest, InitCreatesBothTablesAndIndexesAndASecondRunChangesNothing) {
    init();
    RawDatabase raw(database_file());
    const std::vector<std::string> schema = {"index|idx_quote_tombstones_deleted_at",
                                             "index|idx_quotes_updated_at",
                                             "table|quote_tombstones", "table|quotes"};
    // The 'sqlite_%' filter drops SQLite's internal objects, such as the automatic index behind a
    // primary key, so only the store's own tables and indexes are compared.
    const std::string query =
        "select type, name from sqlite_master where name not like 'sqlite_%' order by name";
    EXPECT_EQ(raw.rows(query), schema);

    save(sample_quote("q1", "2025-03-07T10:00:00+00:00"));
    init();
    EXPECT_EQ(raw.rows(query), schema);
    EXPECT_EQ(stored_ids(), std::vector<std::string>{"q1"});
}

TEST_F(StoreTest, CreateQuoteStoresAnUntitledQuoteStampedNow) {
    init();
    // quote_code is sampled on both sides of the call, so the test still passes if the code
    // changes while create_quote runs.
    const std::string code_before = quote_code(std::chrono::system_clock::now());
    const auto created = create_quote(app_);
    const std::string code_after = quote_code(std::chrono::system_clock::now());
    ASSERT_TRUE(created.has_value()) << created.error();

    EXPECT_TRUE(test::is_uuid_v4(created->id)) << created->id;
    EXPECT_EQ(created->title, "Untitled Quote");
    EXPECT_TRUE(created->code == code_before || created->code == code_after) << created->code;
    EXPECT_EQ(created->currency, "AED");
    EXPECT_EQ(created->createdAt, created->updatedAt);
    EXPECT_TRUE(test::is_store_timestamp(created->createdAt)) << created->createdAt;
    EXPECT_TRUE(created->sections.empty());
    // Loading the new id must return exactly the quote that create_quote answered, so the returned
    // value is what was stored.
    EXPECT_EQ(load_quote(app_, created->id).value(), *created);
}

// The raw row shows that the data column holds exactly serialize_quote's output and that the
// title's double quotes are stored unescaped in their own column.
TEST_F(StoreTest, SaveStoresTheCompactJsonAndTheListedFieldsAndAnswersTheQuote) {
    init();
    const Quote quote = sample_quote("q1", "2025-03-07T10:00:00.000Z");
    const auto saved = save_quote(app_, quote);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(*saved, quote);
    EXPECT_EQ(load_quote(app_, "q1").value(), quote);

    std::string data;
    serialize_quote(quote, data);
    RawDatabase raw(database_file());
    EXPECT_EQ(
        raw.rows("select id, title, code, currency, created_at, updated_at, data from quotes"),
        std::vector<std::string>{"q1|" + quote.title + "|VQ-20250307|AED|" + quote.createdAt +
                                 "|2025-03-07T10:00:00.000Z|" + data});
}

// The created_at column keeps the first save's value, while the JSON data, which load returns,
// carries the new createdAt of 1999. The updated_at column takes the older 2020 time, so a local
// save does not compare times.
TEST_F(StoreTest, SavingAgainReplacesEverythingButTheCreatedAtColumnEvenWhenOlder) {
    init();
    save(sample_quote("q1", "2025-03-07T10:00:00+00:00"));
    Quote changed = sample_quote("q1", "2020-01-01T00:00:00+00:00");
    changed.title = "Renamed";
    changed.code = "VQ-1";
    changed.currency = "USD";
    changed.createdAt = "1999-12-31T00:00:00+00:00";
    changed.sections.clear();
    save(changed);

    EXPECT_EQ(load_quote(app_, "q1").value(), changed);
    RawDatabase raw(database_file());
    EXPECT_EQ(raw.rows("select title, code, currency, created_at, updated_at from quotes"),
              std::vector<std::string>{
                  "Renamed|VQ-1|USD|2025-03-07T09:15:02.250+00:00|2020-01-01T00:00:00+00:00"});
}

// "a" and "same" share one updatedAt, so their relative order is open. For the same reason only
// the first two ids of list_all_quotes are checked.
TEST_F(StoreTest, ListsAreOrderedByTheirTimestampTexts) {
    init();
    save(sample_quote("b", "2025-03-07T10:00:00+00:00"));
    save(sample_quote("c", "2025-03-08T10:00:00+00:00"));
    save(sample_quote("a", "2025-03-06T10:00:00+00:00"));
    save(sample_quote("same", "2025-03-06T10:00:00+00:00"));

    const auto summaries = list_quotes(app_).value();
    ASSERT_EQ(summaries.size(), 4u);
    EXPECT_EQ(summaries[0].id, "c");
    EXPECT_EQ(summaries[1].id, "b");
    EXPECT_TRUE((summaries[2].id == "a" && summaries[3].id == "same") ||
                (summaries[2].id == "same" && summaries[3].id == "a"));
    const auto all = stored_ids();
    EXPECT_EQ(std::vector<std::string>(all.begin(), all.begin() + 2),
              (std::vector<std::string>{"c", "b"}));
    EXPECT_EQ(all.size(), 4u);

    // Tombstones list in ascending order of deletion time, the opposite of quotes. t2 is applied
    // first yet is listed second.
    ASSERT_TRUE(apply_remote_delete(app_, "t2", "2025-02-01T00:00:00Z").has_value());
    ASSERT_TRUE(apply_remote_delete(app_, "t1", "2025-01-01T00:00:00Z").has_value());
    EXPECT_EQ(tombstones(),
              (std::vector<std::string>{"t1|2025-01-01T00:00:00Z", "t2|2025-02-01T00:00:00Z"}));
}

// The title, code, currency and time come from their columns, while grandTotal is 2 × 450.5 + 1 ×
// 1200 = 2101, worked out from the stored data.
TEST_F(StoreTest, ASummaryTakesItsFieldsFromTheRowAndItsTotalFromTheData) {
    init();
    save(sample_quote("q1", "2025-03-07T10:00:00+00:00"));
    const auto summaries = list_quotes(app_).value();
    ASSERT_EQ(summaries.size(), 1u);
    EXPECT_EQ(summaries[0].id, "q1");
    EXPECT_EQ(summaries[0].title, "Villa fit-out \"phase\" 1");
    EXPECT_EQ(summaries[0].code, "VQ-20250307");
    EXPECT_EQ(summaries[0].currency, "AED");
    EXPECT_EQ(summaries[0].grandTotal, 2101.0);
    EXPECT_EQ(summaries[0].updatedAt, "2025-03-07T10:00:00+00:00");
}

TEST_F(StoreTest, DeleteRecordsATombstoneEvenForAnUnknownIdAndMovesItOnASecondDelete) {
    init();
    save(sample_quote("q1", "2025-03-07T10:00:00+00:00"));
    ASSERT_TRUE(delete_quote(app_, "q1").has_value());
    // Deleting an id that was never stored still succeeds and still records a tombstone, which
    // makes two entries in all.
    ASSERT_TRUE(delete_quote(app_, "never-stored").has_value());
    EXPECT_TRUE(stored_ids().empty());

    const auto first = list_deleted_quotes(app_).value();
    ASSERT_EQ(first.size(), 2u);
    for (const auto& tombstone : first) {
        EXPECT_TRUE(test::is_store_timestamp(tombstone.deletedAt)) << tombstone.deletedAt;
    }

    // The 2 ms pause lets the clock move, so the second deletion time of q1 compares greater as
    // text. The tombstone is updated in place, so the count stays at 2.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(delete_quote(app_, "q1").has_value());
    const auto second = list_deleted_quotes(app_).value();
    ASSERT_EQ(second.size(), 2u);
    // The lambda yields an empty string when q1 is missing, which makes the EXPECT_GT below fail.
    const auto q1_time = [](const std::vector<QuoteTombstone>& list) {
        for (const auto& t : list)
            if (t.id == "q1") return t.deletedAt;
        return std::string();
    };
    EXPECT_GT(q1_time(second), q1_time(first));
}

TEST_F(StoreTest, ADeletedQuoteIsGoneUntilSavedAgainAndItsTombstoneStays) {
    init();
    const Quote quote = sample_quote("q1", "2025-03-07T10:00:00+00:00");
    save(quote);
    ASSERT_TRUE(delete_quote(app_, "q1").has_value());
    for (const std::string id : {"q1", "never-stored"}) {
        const auto loaded = load_quote(app_, id);
        ASSERT_FALSE(loaded.has_value());
        // A deleted id and an id that was never stored fail in the same way, with this exact
        // message.
        EXPECT_EQ(loaded.error(), "Query returned no rows");
    }
    // Saving again brings the quote back, but the tombstone stays listed.
    save(quote);
    EXPECT_EQ(stored_ids(), std::vector<std::string>{"q1"});
    ASSERT_EQ(list_deleted_quotes(app_).value().size(), 1u);
    EXPECT_EQ(list_deleted_quotes(app_).value()[0].id, "q1");
}

// The rule under test: the incoming quote is written when the stored updatedAt is less than or
// equal to it, comparing the texts as unsigned bytes rather than as times. For example,
// "…10:00:00+00:00" against "…10:00:00.000Z" is the same instant, but '+' (0x2B) sorts before '.'
// (0x2E), so the incoming quote is written.
TEST_F(StoreTest, ApplyRemoteQuoteWritesWhenTheLocalTextIsNotGreaterByteByByte) {
    struct Case {
        std::string local;
        std::string incoming;
        bool written;
    };
    const Case cases[] = {
        {"2026-01-01T10:00:00+00:00", "2026-01-01T10:00:00+00:00", true},           // equal
        {"2026-01-01T10:00:00+00:00", "2026-01-02T10:00:00+00:00", true},           // older local
        {"2026-01-02T10:00:00+00:00", "2026-01-01T10:00:00+00:00", false},          // newer local
        {"2026-01-01T10:00:00+00:00", "2026-01-01T10:00:00.000Z", true},            // "+" < "."
        {"2026-01-01T10:00:00.500123400+00:00", "2026-01-01T10:00:00.500Z", true},  // "1" < "Z"
        {"2026-01-01T10:00:00.001Z", "2026-01-01T10:00:00.001+00:00", false},       // "Z" > "+"
        {"2026-01-01", "2026-01-01T00:00:00Z", true},  // prefix is smaller
        {"2026-01-01T00:00:00Z", "2026-01-01", false},
        {"\xc3\xa9", "z", false},  // bytes compare unsigned: 0xC3 sorts after 'z'
        {"z", "\xc3\xa9", true},
        {"", "", true},
    };
    init();
    // Every case reuses id "q". The local save overwrites the previous round's row, so each case
    // starts from its own local time.
    for (const auto& c : cases) {
        Quote local = sample_quote("q", c.local);
        local.title = "local";
        save(local);
        Quote incoming = sample_quote("q", c.incoming);
        incoming.title = "incoming";
        ASSERT_TRUE(apply_remote_quote(app_, incoming).has_value());
        EXPECT_EQ(load_quote(app_, "q").value(), c.written ? incoming : local)
            << "local " << c.local << " incoming " << c.incoming;
    }
}

// The empty incoming time sorts before any tombstone time. Because the quote is still written,
// apply_remote_quote does not weigh the tombstone, and it leaves the tombstone in place.
TEST_F(StoreTest, ApplyRemoteQuoteWritesWhenThereIsNoLocalRow) {
    init();
    ASSERT_TRUE(delete_quote(app_, "q").has_value());
    const Quote incoming = sample_quote("q", "");
    ASSERT_TRUE(apply_remote_quote(app_, incoming).has_value());
    EXPECT_EQ(load_quote(app_, "q").value(), incoming);
    EXPECT_EQ(list_deleted_quotes(app_).value().size(), 1u);
}

// For apply_remote_delete: with no row, the given time replaces the tombstone time. With a row, it
// deletes only when the stored updatedAt is not greater than the deletion time.
TEST_F(StoreTest, ApplyRemoteDeleteFollowsTheSameRule) {
    init();
    // No local row: the given time replaces a later local tombstone time.
    ASSERT_TRUE(delete_quote(app_, "gone").has_value());
    ASSERT_TRUE(apply_remote_delete(app_, "gone", "2000-01-01T00:00:00Z").has_value());
    EXPECT_EQ(tombstones(), std::vector<std::string>{"gone|2000-01-01T00:00:00Z"});

    // A local quote newer than the deletion stays, and no tombstone is written.
    save(sample_quote("newer", "2026-01-02T00:00:00+00:00"));
    // "2026-01-02…" is greater than "2026-01-01…" and greater than "", so both deletions are
    // skipped and no tombstone is written for "newer".
    ASSERT_TRUE(apply_remote_delete(app_, "newer", "2026-01-01T00:00:00+00:00").has_value());
    ASSERT_TRUE(apply_remote_delete(app_, "newer", "").has_value());
    EXPECT_EQ(stored_ids(), std::vector<std::string>{"newer"});

    // An equal time deletes.
    save(sample_quote("equal", "2026-01-01T00:00:00+00:00"));
    ASSERT_TRUE(apply_remote_delete(app_, "equal", "2026-01-01T00:00:00+00:00").has_value());
    EXPECT_EQ(stored_ids(), std::vector<std::string>{"newer"});

    // An empty time is recorded as given for an id without a row.
    ASSERT_TRUE(apply_remote_delete(app_, "blank", "").has_value());
    // The order is ascending by deletion text: "" sorts before "2000…", which sorts before
    // "2026…".
    EXPECT_EQ(tombstones(), (std::vector<std::string>{"blank|", "gone|2000-01-01T00:00:00Z",
                                                      "equal|2026-01-01T00:00:00+00:00"}));
}

TEST_F(StoreTest, TheFileKeepsAWriteAheadLogThatAPlainConnectionReadsAndWrites) {
    init();
    save(sample_quote("mine", "2025-03-07T10:00:00+00:00"));
    std::string theirs;
    serialize_quote(sample_quote("theirs", "2025-01-01"), theirs);
    {
        // A connection with SQLite's defaults, as an earlier build of the program opens it.
        RawDatabase raw(database_file());
        // journal_mode=wal is stored in the file itself, so even a connection with default
        // settings reports it.
        EXPECT_EQ(raw.rows("pragma journal_mode"), std::vector<std::string>{"wal"});
        EXPECT_EQ(raw.rows("select id from quotes"), std::vector<std::string>{"mine"});
        // The values follow the column order id, title, code, currency, created_at, updated_at,
        // data, the same order the save test selects.
        raw.exec("insert into quotes values ('theirs', 't', 'c', 'AED', 'x', '2025-01-01', '" +
                 theirs + "')");
    }
    EXPECT_EQ(stored_ids(), (std::vector<std::string>{"mine", "theirs"}));
    // A second init must keep the row that the raw connection added.
    init();
    EXPECT_EQ(stored_ids(), (std::vector<std::string>{"mine", "theirs"}));
}

// An apply that decides not to write must not touch the file at all. Both the main file and its
// -wal log keep the same bytes and modification time.
TEST_F(StoreTest, AnApplyThatChangesNothingLeavesTheFileAndItsLogUntouched) {
    init();
    const Quote stored = sample_quote("q", "2026-01-02T00:00:00+00:00");
    ASSERT_TRUE(apply_remote_quote(app_, stored).has_value());
    ASSERT_TRUE(apply_remote_delete(app_, "gone", "2026-01-01T00:00:00Z").has_value());
    const fs::path log = database_file().string() + "-wal";
    const FileState file_before = file_state(database_file());
    const FileState log_before = file_state(log);
    // This guard stops the comparisons below from passing merely because both states describe a
    // missing log.
    ASSERT_TRUE(log_before.exists);

    Quote older = sample_quote("q", "2026-01-01T00:00:00+00:00");
    older.title = "older";
    struct Case {
        std::string what;
        Status done;
    };
    // All four calls run while the array is built, so the loop checks the state after all of them.
    // "2026-01-01" sorts before "2026-01-02T…", so that deletion is older than the quote.
    const Case cases[] = {
        {"the same quote again", apply_remote_quote(app_, stored)},
        {"an older quote", apply_remote_quote(app_, older)},
        {"a deletion older than the quote", apply_remote_delete(app_, "q", "2026-01-01")},
        {"the same deletion again", apply_remote_delete(app_, "gone", "2026-01-01T00:00:00Z")},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.done.has_value()) << c.what;
        EXPECT_TRUE(file_state(database_file()) == file_before) << c.what;
        EXPECT_TRUE(file_state(log) == log_before) << c.what;
    }
    EXPECT_EQ(load_quote(app_, "q").value(), stored);
    EXPECT_EQ(tombstones(), std::vector<std::string>{"gone|2026-01-01T00:00:00Z"});

    // The same time with other data, or another deletion time, is written as before.
    Quote changed = stored;
    changed.title = "changed";
    ASSERT_TRUE(apply_remote_quote(app_, changed).has_value());
    EXPECT_EQ(load_quote(app_, "q").value(), changed);
    ASSERT_TRUE(apply_remote_delete(app_, "gone", "2026-01-01T00:00:00.000Z").has_value());
    EXPECT_EQ(tombstones(), std::vector<std::string>{"gone|2026-01-01T00:00:00.000Z"});
}

// If the store cannot read the current row, the apply returns that error and writes nothing,
// rather than treating the row as absent.
TEST_F(StoreTest, ALookupThatFailsFailsTheApplyInsteadOfWriting) {
    init();
    const Quote local = sample_quote("q", "2026-01-02T00:00:00+00:00");
    save(local);
    const Quote incoming = sample_quote("q", "2026-01-01T00:00:00+00:00");
    {
        // Busy: another connection holds the write lock for longer than the busy time-out.
        RawDatabase other(database_file());
        // "begin immediate" takes the write lock at once and holds it until the rollback, so each
        // store call waits out its busy time-out.
        other.exec("begin immediate");
        EXPECT_EQ(error_of(apply_remote_quote(app_, incoming)), "database is locked");
        // "2026-01-03" is greater than the stored "2026-01-02T…", so this deletion would apply if
        // the lookup succeeded. The unchanged quote shows the failure stopped it.
        EXPECT_EQ(error_of(apply_remote_delete(app_, "q", "2026-01-03")), "database is locked");
        other.exec("rollback");
    }
    EXPECT_EQ(load_quote(app_, "q").value(), local);
    EXPECT_TRUE(tombstones().empty());

    // A stored time that cannot be read as text.
    {
        RawDatabase raw(database_file());
        // A blob in updated_at cannot be read as text, which makes the lookup itself fail.
        raw.exec("update quotes set updated_at = x'00ff' where id = 'q'");
    }
    const std::string fault = "Invalid column type Blob at index: 0, name: updated_at";
    EXPECT_EQ(error_of(apply_remote_quote(app_, incoming)), fault);
    EXPECT_EQ(error_of(apply_remote_delete(app_, "q", "2026-01-03")), fault);
    EXPECT_EQ(load_quote(app_, "q").value(), local);
    EXPECT_TRUE(tombstones().empty());
}

TEST_F(StoreTest, AKilledDeletionNeverLeavesAQuoteGoneWithoutItsTombstone) {
    init();
    // Each round refills 40 quotes and kills the child at a random point while it is deleting
    // them.
    constexpr int kQuotes = 40;
    constexpr int kRounds = 25;
    std::string data;
    serialize_quote(sample_quote("q", "2025-01-01"), data);
    std::mt19937 random(std::random_device{}());
    for (int round = 0; round < kRounds; ++round) {
        {
            RawDatabase raw(database_file());
            // The connection closes at the end of this block before fork, so the child never
            // inherits an open SQLite handle.
            raw.exec("begin; delete from quotes; delete from quote_tombstones");
            for (int n = 0; n < kQuotes; ++n) {
                raw.exec("insert into quotes values ('q" + std::to_string(n) +
                         "', 't', 'c', 'AED', 'x', '2025-01-01', '" + data + "')");
            }
            raw.exec("commit");
        }
        // The child writes one byte only once it is running, so the random delay before the kill
        // is counted from the start of the deletions.
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(ready[0]);
            (void)!write(ready[1], "x", 1);
            for (int n = 0; n < kQuotes; ++n) {
                const std::string id = "q" + std::to_string(n);
                // Even ids go through delete_quote. Odd ids go through apply_remote_delete, whose
                // time "2026-01-01" is greater than the stored "2025-01-01", so every call
                // deletes.
                if (n % 2 == 0)
                    (void)delete_quote(app_, id);
                else
                    (void)apply_remote_delete(app_, id, "2026-01-01");
            }
            // _exit keeps the child out of the rest of the test run. Without it, TearDown in the
            // child would remove the shared data folder.
            _exit(0);
        }
        close(ready[1]);
        char byte = 0;
        ASSERT_EQ(read(ready[0], &byte, 1), 1);
        close(ready[0]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40'000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        RawDatabase raw(database_file());
        EXPECT_EQ(raw.rows("pragma integrity_check"), std::vector<std::string>{"ok"});
        const auto rows = raw.rows("select id from quotes");
        const auto stones = raw.rows("select id from quote_tombstones");
        const std::set<std::string> present(rows.begin(), rows.end());
        const std::set<std::string> recorded(stones.begin(), stones.end());
        // Each id must either still be present or have a tombstone. This holds only if removing a
        // row and recording its tombstone commit together.
        for (int n = 0; n < kQuotes; ++n) {
            const std::string id = "q" + std::to_string(n);
            EXPECT_TRUE(present.contains(id) || recorded.contains(id))
                << id << " is gone without a tombstone in round " << round;
        }
    }
}

TEST_F(StoreTest, AnUnreadableRowFailsTheListsButNotTheTombstonesOrOtherQuotes) {
    init();
    save(sample_quote("good", "2025-03-07T10:00:00+00:00"));
    {
        RawDatabase raw(database_file());
        raw.exec(
            "insert into quotes values ('bad', 't', 'c', 'AED', 'x', '2025-01-01', 'not json')");
    }
    ASSERT_TRUE(delete_quote(app_, "other").has_value());
    // The expected text is built from deserialize_quote's own message, so the test does not depend
    // on the JSON parser's wording.
    const std::string fault = error_of(deserialize_quote("not json"));

    const auto summaries = list_quotes(app_);
    ASSERT_FALSE(summaries.has_value());
    // The index is 5 for the summary query and 0 for the full list, matching where each query
    // places the data column in the error text. One bad row fails the whole list.
    EXPECT_EQ(summaries.error(), "Conversion error from type Text at index: 5, " + fault);
    const auto all = list_all_quotes(app_);
    ASSERT_FALSE(all.has_value());
    EXPECT_EQ(all.error(), "Conversion error from type Text at index: 0, " + fault);
    EXPECT_EQ(list_deleted_quotes(app_).value().size(), 1u);
    const auto bad = load_quote(app_, "bad");
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error(), fault);
    EXPECT_TRUE(load_quote(app_, "good").has_value());
}

// The table lacks the not-null rules so that NULLs can be inserted. init keeps the existing table,
// as the first test shows.
TEST_F(StoreTest, TamperedColumnsAreFaultsNotCrashes) {
    // A file made elsewhere: the same tables without the not-null rules.
    fs::create_directories(database_file().parent_path());
    {
        RawDatabase raw(database_file());
        raw.exec(
            "create table quotes (id text primary key, title text, code text, currency text, "
            "created_at text, updated_at text, data text)");
    }
    init();
    std::string data;
    serialize_quote(sample_quote("q", "2025"), data);
    // The writer's own form with a byte inside a text that is not UTF-8 ("Sink caf\xff").
    std::string broken_text = data;
    // The two bytes of "é" become a single 0xff. The UTF-8 error then points at the offset where
    // "é" starts in data, which broken_at computes with find.
    broken_text.replace(broken_text.find("\xc3\xa9"), 2, "\xff");
    std::string broken_hex;
    // Hex-encoding lets the raw bytes go into the SQL text as a blob literal, which is then cast
    // to text.
    for (unsigned char byte : broken_text) broken_hex += fmt::format("{:02x}", byte);
    const auto broken_at = [&data](int column) {
        return fmt::format(
            "Conversion error from type Text at index: {}, invalid utf-8 sequence of 1 bytes from "
            "index {}",
            column, data.find("\xc3\xa9"));
    };
    struct Case {
        std::string values;
        std::string summaries;
        std::string all;
        std::string load;
    };
    // An empty "all" or "load" means that call succeeds. A bad title or a NULL updated_at breaks
    // only list_quotes, since the other two calls read only the data column. x'7bc3' is "{"
    // followed by a lone lead byte, hence "incomplete … from index 1".
    const Case cases[] = {
        {"'q', 't', 'c', 'AED', 'x', '2025', null",
         "Invalid column type Null at index: 5, name: data",
         "Invalid column type Null at index: 0, name: data",
         "Invalid column type Null at index: 0, name: data"},
        {"'q', cast(x'ff' as text), 'c', 'AED', 'x', '2025', '" + data + "'",
         "Conversion error from type Text at index: 1, invalid utf-8 sequence of 1 bytes from "
         "index 0",
         "", ""},
        {"'q', 't', 'c', 'AED', 'x', null, '" + data + "'",
         "Invalid column type Null at index: 4, name: updated_at", "", ""},
        {"'q', 't', 'c', 'AED', 'x', '2025', cast(x'7bc3' as text)",
         "Conversion error from type Text at index: 5, incomplete utf-8 byte sequence from index 1",
         "Conversion error from type Text at index: 0, incomplete utf-8 byte sequence from index 1",
         "Conversion error from type Text at index: 0, incomplete utf-8 byte sequence from index "
         "1"},
        {"'q', 't', 'c', 'AED', 'x', '2025', cast(x'" + broken_hex + "' as text)", broken_at(5),
         broken_at(0), broken_at(0)},
    };
    for (const auto& c : cases) {
        {
            RawDatabase raw(database_file());
            raw.exec("delete from quotes");
            raw.exec("insert into quotes values (" + c.values + ")");
        }
        EXPECT_EQ(error_of(list_quotes(app_)), c.summaries) << c.values;
        EXPECT_EQ(error_of(list_all_quotes(app_)), c.all.empty() ? "<succeeded>" : c.all);
        EXPECT_EQ(error_of(load_quote(app_, "q")), c.load.empty() ? "<succeeded>" : c.load);
    }
}

// While another connection holds the write lock, save_quote waits for the busy time-out before
// failing with SQLite's own text.
TEST_F(StoreTest, AWriteWaitsForTheBusyTimeOutAndThenFailsWithSqlitesMessage) {
    init();
    RawDatabase other(database_file());
    other.exec("begin immediate");
    const auto start = std::chrono::steady_clock::now();
    const auto saved = save_quote(app_, sample_quote("q1", "2025"));
    const auto waited = std::chrono::steady_clock::now() - start;
    other.exec("rollback");

    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error(), "database is locked");
    // Not a speed check: without the busy time-out the write would fail at once.
    EXPECT_GE(waited, std::chrono::milliseconds(4500));
}

TEST_F(StoreTest, EveryOperationReportsAnUnusableDataFolder) {
    struct Case {
        std::optional<std::string> data_home;
        std::optional<std::string> home;
        std::string message;
    };
    // /dev/null is not a directory, so a folder cannot be made beneath it (ENOTDIR, 20). With
    // neither variable set, no data folder can be resolved.
    const Case cases[] = {
        {"/dev/null/x", std::nullopt, "Not a directory (os error 20)"},
        {std::nullopt, std::nullopt, "unknown path"},
    };
    for (const auto& c : cases) {
        restore("XDG_DATA_HOME", c.data_home);
        restore("HOME", c.home);
        const Quote quote = sample_quote("q", "2025");
        const std::vector<std::string> errors = {
            error_of(init_database(app_)),
            error_of(load_quote(app_, "q")),
            error_of(upsert_quote(app_, quote)),
            error_of(save_quote(app_, quote)),
            error_of(create_quote(app_)),
            error_of(delete_quote(app_, "q")),
            error_of(list_quotes(app_)),
            error_of(list_all_quotes(app_)),
            error_of(list_deleted_quotes(app_)),
            error_of(apply_remote_quote(app_, quote)),
            error_of(apply_remote_delete(app_, "q", "2025")),
        };
        // Every operation fails before touching a database and reports the folder error word for
        // word.
        for (const auto& error : errors) EXPECT_EQ(error, c.message);
    }
}

TEST_F(StoreTest, ADatabaseFileThatCannotBeOpenedIsNamedByItsFullPath) {
    // A directory occupies the database path, so SQLite cannot open it. The message must end with
    // the full path.
    fs::create_directories(database_file());
    const auto done = init_database(app_);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error(), "unable to open database file: " + database_file().string());
}

TEST_F(StoreTest, AFileThatIsNotADatabaseFailsWithSqlitesMessage) {
    fs::create_directories(database_file().parent_path());
    {
        std::FILE* file = std::fopen(database_file().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        // 4096 bytes of 'x' lack the header SQLite expects, so the open fails with "file is not a
        // database".
        const std::string junk(4096, 'x');
        std::fwrite(junk.data(), 1, junk.size(), file);
        std::fclose(file);
    }
    const auto done = init_database(app_);
    ASSERT_FALSE(done.has_value());
    EXPECT_EQ(done.error(), "file is not a database");
}

}  // namespace
}  // namespace rudi::store
