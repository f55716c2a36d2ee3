// list_quotes over stores of different sizes, to see that it grows linearly with the number
// of stored quotes (every call opens a connection and reads every stored quote for its total),
// beside the same summaries with the totals read by simdjson's on-demand parser over the same
// rows: the bar for list_quotes, which should take at most 1.2 times as long.
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/records/quote_json.h"
#include "core/records/quote_total.h"
#include "core/store/store.h"

namespace {

namespace fs = std::filesystem;

constexpr int kItemsPerQuote = 20;

rudi::Quote bench_quote(int number) {
    rudi::Quote quote;
    quote.id = "quote-" + std::to_string(number);
    quote.title = "Villa fit-out " + std::to_string(number);
    quote.code = "VQ-20250307";
    quote.currency = "AED";
    quote.createdAt = "2025-03-07T09:15:02.250+00:00";
    quote.updatedAt = "2025-03-07T09:15:02." + std::to_string(100000 + number) + "+00:00";
    rudi::QuoteSection section{"section-1", "Kitchen", {}};
    for (int i = 0; i < kItemsPerQuote; ++i) {
        section.items.push_back(
            {"item-" + std::to_string(i), "K-" + std::to_string(i), "Mixer tap, chrome finish",
             "Grohe", "https://example.com/products/" + std::to_string(i), 2.0 + i, 450.25 + i});
    }
    quote.sections.push_back(std::move(section));
    return quote;
}

// Fills the store in one transaction of its own; saving quote by quote would time the disk.
void fill_store(const fs::path& file, int count) {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "begin", nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db,
                       "insert into quotes (id, title, code, currency, created_at, updated_at, "
                       "data) values (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                       -1, &insert, nullptr);
    for (int n = 0; n < count; ++n) {
        const rudi::Quote quote = bench_quote(n);
        std::string data;
        rudi::serialize_quote(quote, data);
        const std::string* values[] = {
            &quote.id,        &quote.title,     &quote.code, &quote.currency,
            &quote.createdAt, &quote.updatedAt, &data};
        for (int i = 0; i < 7; ++i) {
            sqlite3_bind_text(insert, i + 1, values[i]->data(), static_cast<int>(values[i]->size()),
                              SQLITE_TRANSIENT);
        }
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The summaries with simdjson's totals: the same statement on a connection of its own, the
// listed columns copied into the records, each stored text read on demand for its items'
// quantity times price, added in order.
rudi::Result<std::vector<rudi::QuoteSummary>> simdjson_summaries(const fs::path& file) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* rows = nullptr;
    sqlite3_prepare_v2(db,
                       "select id, title, code, currency, updated_at, data from quotes order by "
                       "updated_at desc",
                       -1, &rows, nullptr);
    simdjson::ondemand::parser parser;
    std::string padded;
    std::vector<rudi::QuoteSummary> summaries;
    const auto text = [&](int column) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(rows, column)),
                           static_cast<std::size_t>(sqlite3_column_bytes(rows, column)));
    };
    std::string failure;
    while (failure.empty() && sqlite3_step(rows) == SQLITE_ROW) {
        rudi::QuoteSummary summary{text(0), text(1), text(2), text(3), 0.0, text(4)};
        padded = text(5);
        const std::size_t size = padded.size();
        padded.resize(size + simdjson::SIMDJSON_PADDING);
        simdjson::ondemand::document doc;
        simdjson::ondemand::array sections;
        if (parser.iterate(padded.data(), size, padded.size()).get(doc) ||
            doc["sections"].get_array().get(sections)) {
            failure = "unreadable quote";
            break;
        }
        double sum = 0.0;
        for (auto section : sections) {
            simdjson::ondemand::array items;
            if (section["items"].get_array().get(items)) failure = "unreadable section";
            for (auto item : items) {
                double quantity = 0.0;
                double price = 0.0;
                if (item["quantity"].get_double().get(quantity) ||
                    item["price"].get_double().get(price))
                    failure = "unreadable item";
                sum = rudi::add_line_amount(sum, quantity, price);
            }
        }
        summary.grandTotal = sum;
        summaries.push_back(std::move(summary));
    }
    sqlite3_finalize(rows);
    sqlite3_close(db);
    if (!failure.empty()) return rudi::fail(failure);
    return summaries;
}

// A filled store in a data folder of its own for one size, removed with the object.
class BenchStore {
  public:
    explicit BenchStore(int count)
        : home_(fs::temp_directory_path() /
                ("rudi-bench-" + std::to_string(getpid()) + "-" + std::to_string(count))) {
        fs::remove_all(home_);
        setenv("XDG_DATA_HOME", home_.c_str(), 1);
        if (auto done = rudi::store::init_database(app); !done) {
            error = done.error();
            return;
        }
        fill_store(file(), count);
    }
    ~BenchStore() { fs::remove_all(home_); }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    fs::path file() const { return home_ / "com.rudi.quote" / "rudi-quote.sqlite"; }

    const rudi::AppHandle app{"com.rudi.quote"};
    std::string error;

  private:
    fs::path home_;
};

// Times `summaries` (the store's or simdjson's) over a store of the benchmark's size.
template <class Summaries>
void time_summaries(benchmark::State& state, Summaries summaries) {
    const int count = static_cast<int>(state.range(0));
    const BenchStore store(count);
    if (!store.error.empty()) {
        state.SkipWithError(store.error.c_str());
        return;
    }
    // Both readings must agree to the bit before either is timed.
    const auto listed = rudi::store::list_quotes(store.app);
    const auto simdjson = simdjson_summaries(store.file());
    if (!listed || !simdjson || listed->size() != simdjson->size()) {
        state.SkipWithError("the summaries differ");
        return;
    }
    for (std::size_t i = 0; i < listed->size(); ++i) {
        if (std::memcmp(&(*listed)[i].grandTotal, &(*simdjson)[i].grandTotal, sizeof(double)) !=
            0) {
            state.SkipWithError("the totals differ");
            return;
        }
    }

    for (auto _ : state) {
        auto listing = summaries(store);
        if (!listing || listing->size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("the summaries failed");
            break;
        }
        benchmark::DoNotOptimize(listing);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_ListQuotes(benchmark::State& state) {
    time_summaries(state,
                   [](const BenchStore& store) { return rudi::store::list_quotes(store.app); });
}

void BM_SimdjsonSummaries(benchmark::State& state) {
    time_summaries(state, [](const BenchStore& store) { return simdjson_summaries(store.file()); });
}

BENCHMARK(BM_ListQuotes)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_SimdjsonSummaries)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
