// libFuzzer target for the quote readers: arbitrary bytes as a stored text (deserialize_quote)
// and, when they parse as JSON, as an argument value (quote_from_any_value). Besides finding
// crashes and out-of-bounds reads, it checks that whatever reads as a quote writes back to a
// text that reads as the same quote and writes the same text again, and that the total alone
// reads as the quote's total, or fails with the quote's fault.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/json/parse.h"
#include "base/json/writer.h"
#include "core/records/quote_json.h"
#include "core/records/quote_total.h"

namespace {

void check(bool holds) {
    if (!holds) __builtin_trap();
}

void check_round_trip(const rudi::Quote& quote) {
    std::string text;
    rudi::serialize_quote(quote, text);
    const auto again = rudi::deserialize_quote(text);
    check(again.has_value() && *again == quote);
    std::string text_again;
    rudi::serialize_quote(*again, text_again);
    check(text_again == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const auto stored = rudi::deserialize_quote(text);
    const auto total = rudi::deserialize_quote_total(text);
    check(stored.has_value() == total.has_value());
    if (stored) {
        check(std::bit_cast<std::uint64_t>(*total) ==
              std::bit_cast<std::uint64_t>(rudi::grand_total(stored->sections)));
        check_round_trip(*stored);
    } else {
        check(total.error() == stored.error());
    }

    if (const auto value = rudi::json::parse(text)) {
        const auto reparsed = rudi::json::parse(rudi::json::to_json(*value));
        check(reparsed.has_value() && *reparsed == *value);
        if (const auto argument = rudi::quote_from_any_value(*value)) check_round_trip(*argument);
    }
    return 0;
}
