// Renders quotes of growing size in both layouts: the time per item should stay flat
// (linear growth), and the file size is reported alongside.

#include <benchmark/benchmark.h>

#include <string>

#include "export/quote_pdf.h"

namespace {

rudi::Quote quote_with_items(std::int64_t items) {
    rudi::Quote quote;
    quote.title = "Benchmark tower";
    quote.code = "B-1";
    quote.currency = "AED";
    for (std::int64_t i = 0; i < items; ++i) {
        if (i % 100 == 0) {
            quote.sections.push_back({"", "Floor " + std::to_string(i / 100), {}});
        }
        quote.sections.back().items.push_back(
            {"", "C-" + std::to_string(i), "Recessed downlight 12 W warm white with driver",
             "Acme Lighting",
             "https://example.com/products/lighting/downlights/" + std::to_string(i),
             static_cast<double>(i % 7) + 0.5, 125.75});
    }
    return quote;
}

void render(benchmark::State& state, rudi::DocumentType type) {
    const rudi::Quote quote = quote_with_items(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string pdf = rudi::pdf::render_quote_pdf(quote, type, "2025-03-07");
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
}

void BM_IndicativeQuote(benchmark::State& state) {
    render(state, rudi::DocumentType::IndicativeQuote);
}
void BM_BoqAdvice(benchmark::State& state) { render(state, rudi::DocumentType::BoqAdvice); }

BENCHMARK(BM_IndicativeQuote)
    ->RangeMultiplier(2)
    ->Range(625, 5000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoqAdvice)
    ->RangeMultiplier(2)
    ->Range(625, 5000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
