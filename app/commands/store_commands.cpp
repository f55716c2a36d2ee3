/*
 * Store commands. Each reads its arguments in order, stopping at the first failure, then calls the
 * matching store function and turns its outcome into answer text with written. A failure's message
 * passes through unchanged. A value becomes JSON through the result_json overload for its type,
 * and a bare status becomes null.
 */
#include "app/commands/store_commands.h"

#include "app/commands/result_json.h"
#include "core/store/store.h"

namespace rudi {
namespace {

// The result_json overload is chosen by T, so a store result type with no overload does not
// compile.
template <class T>
Result<std::string> written(const Result<T>& result) {
    if (!result) return fail(result.error());
    return result_json(*result);
}

Result<std::string> written(const Status& status) {
    if (!status) return fail(status.error());
    return no_result_json();
}

}  // namespace

// The listing and create commands take no arguments.
Result<std::string> list_quotes_command(const AppHandle& app, const CommandArgs&) {
    return written(store::list_quotes(app));
}

Result<std::string> create_quote_command(const AppHandle& app, const CommandArgs&) {
    return written(store::create_quote(app));
}

Result<std::string> get_quote_command(const AppHandle& app, const CommandArgs& args) {
    Result<std::string> id = args.text("id");
    if (!id) return fail(id.error());
    return written(store::load_quote(app, *id));
}

// The decoded quote is moved into the store call; apply_remote_quote below passes it by reference.
Result<std::string> save_quote_command(const AppHandle& app, const CommandArgs& args) {
    Result<Quote> quote = args.quote("quote");
    if (!quote) return fail(quote.error());
    return written(store::save_quote(app, std::move(*quote)));
}

Result<std::string> delete_quote_command(const AppHandle& app, const CommandArgs& args) {
    Result<std::string> id = args.text("id");
    if (!id) return fail(id.error());
    return written(store::delete_quote(app, *id));
}

Result<std::string> list_all_quotes_command(const AppHandle& app, const CommandArgs&) {
    return written(store::list_all_quotes(app));
}

Result<std::string> list_deleted_quotes_command(const AppHandle& app, const CommandArgs&) {
    return written(store::list_deleted_quotes(app));
}

Result<std::string> apply_remote_quote_command(const AppHandle& app, const CommandArgs& args) {
    Result<Quote> quote = args.quote("quote");
    if (!quote) return fail(quote.error());
    return written(store::apply_remote_quote(app, *quote));
}

Result<std::string> apply_remote_delete_command(const AppHandle& app, const CommandArgs& args) {
    Result<std::string> id = args.text("id");
    if (!id) return fail(id.error());
    // id is read before deletedAt, so a call missing both reports id.
    Result<std::string> deleted_at = args.text("deletedAt");
    if (!deleted_at) return fail(deleted_at.error());
    return written(store::apply_remote_delete(app, *id, *deleted_at));
}

}  // namespace rudi
