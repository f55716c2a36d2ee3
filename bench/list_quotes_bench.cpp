// list_quotes over stores of different sizes, to see that it grows linearly with the number
// of stored quotes (every call opens a connection and parses every stored quote).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/records/quote_json.h"
#include "core/store/store.h"

namespace {

namespace fs = std::filesystem;

constexpr int items_per_quote = 20;

rudi::Quote bench_quote(int number) {
    rudi::Quote quote;
    quote.id = "quote-" + std::to_string(number);
    quote.title = "Villa fit-out " + std::to_string(number);
    quote.code = "VQ-20250307";
    quote.currency = "AED";
    quote.createdAt = "2025-03-07T09:15:02.250+00:00";
    quote.updatedAt = "2025-03-07T09:15:02." + std::to_string(100000 + number) + "+00:00";
    rudi::QuoteSection section{"section-1", "Kitchen", {}};
    for (int i = 0; i < items_per_quote; ++i) {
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

void BM_ListQuotes(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path home = fs::temp_directory_path() /
                          ("rudi-bench-" + std::to_string(getpid()) + "-" + std::to_string(count));
    fs::remove_all(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const rudi::AppHandle app{"com.rudi.quote"};
    if (auto done = rudi::store::init_database(app); !done) {
        state.SkipWithError(done.error().c_str());
        return;
    }
    fill_store(home / "com.rudi.quote" / "rudi-quote.sqlite", count);

    for (auto _ : state) {
        auto summaries = rudi::store::list_quotes(app);
        if (!summaries || summaries->size() != static_cast<std::size_t>(count)) {
            state.SkipWithError("list_quotes failed");
            break;
        }
        benchmark::DoNotOptimize(summaries);
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(state.iterations() * count);
    fs::remove_all(home);
}

BENCHMARK(BM_ListQuotes)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

BENCHMARK_MAIN();
