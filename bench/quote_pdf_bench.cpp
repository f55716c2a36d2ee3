// Renders quotes of growing size in both layouts: the time per item should stay flat
// (linear growth), and the file size is reported alongside. The quotes with Arabic and Chinese
// texts measure the path through fontconfig, HarfBuzz, FriBidi and the font subsets.

#include <benchmark/benchmark.h>

#include <string>

#include "export/quote_pdf.h"

namespace {

// Item texts of the Windows-1252 standard fonts, or Arabic and Chinese ones drawn from
// embedded fonts.
enum class Script { Latin, ArabicAndChinese };

std::string item_text(Script script, std::int64_t i) {
    if (script == Script::Latin) {
        return "Recessed downlight 12 W warm white with driver";
    }
    // "ceiling lamp" in Arabic and "pendant lamp, glass" in Chinese, with the item number.
    return "\xD9\x85\xD8\xB5\xD8\xA8\xD8\xA7\xD8\xAD \xD8\xB3\xD9\x82\xD9\x81 " +
           std::to_string(i) + " \xE5\x90\x8A\xE7\x81\xAF\xE3\x80\x81\xE7\x8E\xBB\xE7\x92\x83";
}

rudi::Quote quote_with_items(std::int64_t items, Script script = Script::Latin) {
    rudi::Quote quote;
    quote.title = "Benchmark tower";
    quote.code = "B-1";
    quote.currency = "AED";
    for (std::int64_t i = 0; i < items; ++i) {
        if (i % 100 == 0) {
            quote.sections.push_back({"", "Floor " + std::to_string(i / 100), {}});
        }
        quote.sections.back().items.push_back(
            {"", "C-" + std::to_string(i), item_text(script, i), "Acme Lighting",
             "https://example.com/products/lighting/downlights/" + std::to_string(i),
             static_cast<double>(i % 7) + 0.5, 125.75});
    }
    return quote;
}

void render(benchmark::State& state, rudi::DocumentType type, Script script = Script::Latin) {
    const rudi::Quote quote = quote_with_items(state.range(0), script);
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
void BM_IndicativeQuoteArabicChinese(benchmark::State& state) {
    render(state, rudi::DocumentType::IndicativeQuote, Script::ArabicAndChinese);
}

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
BENCHMARK(BM_IndicativeQuoteArabicChinese)
    ->RangeMultiplier(2)
    ->Range(625, 5000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
