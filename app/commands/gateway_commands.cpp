/*
 * Three network commands, each a decode-then-call chain. Arguments are read in a fixed order and
 * the first failing one is returned as is; a gateway function then does the work, and its result
 * is written as JSON text. The public commands wrap these chains so that running out of memory
 * fails only that call. For the backend relay, the out-of-memory text is further wrapped as an
 * unreachable-backend message.
 */
#include "app/commands/gateway_commands.h"

#include <new>

#include "app/commands/result_json.h"
#include "gateway/backend_relay.h"
#include "gateway/update_check.h"
#include "gateway/update_install.h"

namespace rudi {

namespace {

Result<std::string> relay_backend_request(const CommandArgs& args) {
    auto base_url = args.text("apiBaseUrl");
    if (!base_url) return fail(base_url.error());
    auto method = args.text("method");
    if (!method) return fail(method.error());
    auto path = args.text("path");
    if (!path) return fail(path.error());
    // token may be absent, but a present value of the wrong type fails, as the tests show for
    // true.
    auto token = args.optional_text("token");
    if (!token) return fail(token.error());
    // body accepts any JSON value and is handed on to the request as it is.
    auto body = args.any_value("body");
    if (!body) return fail(body.error());

    auto response = gateway::api_request({std::move(*base_url), std::move(*method),
                                          std::move(*path), std::move(*token), std::move(*body)});
    if (!response) return fail(response.error());
    std::string out;
    gateway::write_backend_response(*response, out);
    return out;
}

Result<std::string> check_for_update(const CommandArgs& args) {
    auto base_url = args.text("apiBaseUrl");
    if (!base_url) return fail(base_url.error());
    auto current_version = args.text("currentVersion");
    if (!current_version) return fail(current_version.error());

    auto result = gateway::check_update_manifest(*base_url, *current_version);
    if (!result) return fail(result.error());
    std::string out;
    gateway::write_update_check_result(*result, out);
    return out;
}

Result<std::string> install_update(const CommandArgs& args) {
    // The manifest is decoded as a record; the tests show a string, or an array of the wrong
    // length, failing here.
    auto manifest =
        args.record<gateway::UpdateManifest>("manifest", gateway::update_manifest_from_value);
    if (!manifest) return fail(manifest.error());
    if (auto applied = gateway::apply_update(*manifest); !applied) return fail(applied.error());
    // Success answers JSON null.
    return no_result_json();
}

}  // namespace

// Arguments and answers too large for the memory left fail the call alone, with the text of a
// transfer that ran out of memory.
Result<std::string> api_request_command(const AppHandle&, const CommandArgs& args) {
    try {
        return relay_backend_request(args);
    } catch (const std::bad_alloc&) {
        return fail(gateway::unreachable_backend_text(gateway::out_of_memory_text()));
    }
}

Result<std::string> check_update_manifest_command(const AppHandle&, const CommandArgs& args) {
    try {
        return check_for_update(args);
    } catch (const std::bad_alloc&) {
        return fail(gateway::out_of_memory_text());
    }
}

Result<std::string> apply_update_command(const AppHandle&, const CommandArgs& args) {
    try {
        return install_update(args);
    } catch (const std::bad_alloc&) {
        return fail(gateway::out_of_memory_text());
    }
}

}  // namespace rudi
