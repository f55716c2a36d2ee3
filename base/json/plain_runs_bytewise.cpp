// Before any include, so that plain_runs.h leaves SSE2 out here.
#define RUDI_JSON_BYTEWISE
#include "base/json/plain_runs_bytewise.h"

#include "base/json/plain_runs.h"

namespace rudi::json {

std::size_t plain_ascii_end_bytewise(std::string_view text, std::size_t from) {
    return plain_ascii_end(text, from);
}

std::size_t unescaped_end_bytewise(std::string_view text, std::size_t from) {
    return unescaped_end(text, from);
}

}  // namespace rudi::json
