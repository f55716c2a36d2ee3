// Reading a stored quote of 200 line items: our one-pass reader building the records, against
// simdjson's DOM parse of the same text (a tree only, no records); a plain copy of the records
// and the writer for scale.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <simdjson.h>

#include "core/records/quote_json.h"

namespace {

// Builds 10 sections of count / 10 items each, so any remainder of count is dropped. The title
// holds double quotes the writer must escape, and each description holds a non-ASCII character.
rudi::Quote quote_with_items(int count) {
    rudi::Quote quote{"5b0c8f4e-3d2a-4f6b-9c1e-7a8d9e0f1a2b",
                      "Villa Nord \"Phase 2\"",
                      "Q-2024-017",
                      "EUR",
                      "2024-03-01T09:15:00.000Z",
                      "2024-03-04T17:42:10.123Z",
                      {}};
    for (int s = 0; s < 10; ++s) {
        rudi::QuoteSection section{
            fmt::format("8e1d6a0c-0000-4000-8000-{:012}", s), fmt::format("Section {}", s), {}};
        for (int i = 0; i < count / 10; ++i) {
            section.items.push_back(
                {fmt::format("c2f0b1a4-{:04}-4000-8000-{:012}", s, i), fmt::format("IT-{:05}", i),
                 fmt::format("Porcelain floor tile 60x60, matt, B\u00fcro grade {}", i),
                 "Acme Building Supplies Ltd.",
                 fmt::format("https://shop.example.com/products/tile-{}?ref=quote", i), 1.5 + i,
                 12.99 * (i + 1)});
        }
        quote.sections.push_back(std::move(section));
    }
    return quote;
}

// The text is written once, outside the timed loop, so only the reading is measured.
std::string stored_text() {
    std::string text;
    rudi::serialize_quote(quote_with_items(200), text);
    return text;
}

void deserialize_quote(benchmark::State& state) {
    const std::string text = stored_text();
    for (auto _ : state) {
        auto quote = rudi::deserialize_quote(text);
        benchmark::DoNotOptimize(quote);
    }
    // Reporting bytes gives a throughput that can be compared with simdjson's parse of the same
    // text.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(deserialize_quote);

void simdjson_dom_parse(benchmark::State& state) {
    const std::string text = stored_text();
    // simdjson needs padding past the end of the text, so the padded copy is made once, before
    // timing starts.
    const simdjson::padded_string padded(text);
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element doc;
        auto error = parser.parse(padded).get(doc);
        // Passing both the error and the tree to DoNotOptimize keeps the parse from being removed
        // as unused.
        benchmark::DoNotOptimize(error);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(simdjson_dom_parse);

// The allocations alone: a copy of the records holds the same texts and lists.
void copy_quote_records(benchmark::State& state) {
    const rudi::Quote quote = quote_with_items(200);
    for (auto _ : state) {
        // Each iteration copies every string and list, which gives the cost of the records'
        // allocations without any parsing.
        rudi::Quote copy = quote;
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(copy_quote_records);

void serialize_quote(benchmark::State& state) {
    const rudi::Quote quote = quote_with_items(200);
    for (auto _ : state) {
        // A fresh string is used on each pass, so the buffer's growth is timed along with the
        // writing.
        std::string text;
        rudi::serialize_quote(quote, text);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(serialize_quote);

}  // namespace
