/*
 * Turns command results into answer JSON. Single quotes and lists of quotes, summaries and
 * tombstones go through their record writers, text becomes one escaped JSON string, and no result
 * becomes null.
 */
#include "app/commands/result_json.h"

#include "base/json/writer.h"
#include "core/records/quote_json.h"

namespace rudi {
namespace {

template <class Record, class Writer>
std::string array_json(const std::vector<Record>& records, Writer write) {
    std::string out = "[";
    for (const Record& record : records) {
        // out holds only "[" until the first record is written, so a comma goes before every
        // record but the first. Two records give [a,b], and none gives [].
        if (out.size() > 1) out += ',';
        write(record, out);
    }
    out += ']';
    return out;
}

}  // namespace

std::string result_json(const Quote& quote) {
    std::string out;
    serialize_quote(quote, out);
    return out;
}

std::string result_json(const std::vector<Quote>& quotes) {
    return array_json(quotes, serialize_quote);
}

std::string result_json(const std::vector<QuoteSummary>& summaries) {
    return array_json(summaries, serialize_quote_summary);
}

std::string result_json(const std::vector<QuoteTombstone>& tombstones) {
    return array_json(tombstones, serialize_quote_tombstone);
}

std::string result_json(std::string_view text) {
    std::string out;
    json::write_string(text, out);
    return out;
}

std::string no_result_json() { return "null"; }

}  // namespace rudi
