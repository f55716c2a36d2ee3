#pragma once

#include <string>
#include <vector>

#include "base/result.h"
#include "core/data_folder/app_handle.h"
#include "core/records/quote.h"

namespace rudi::store {

// Every operation opens its own connection to "rudi-quote.sqlite" in the data folder and
// closes it before it returns.
Status init_database(const AppHandle& app);
Result<Quote> load_quote(const AppHandle& app, const std::string& id);
Status upsert_quote(const AppHandle& app, const Quote& quote);
Result<Quote> save_quote(const AppHandle& app, Quote quote);
Result<Quote> create_quote(const AppHandle& app);
Status delete_quote(const AppHandle& app, const std::string& id);
Result<std::vector<QuoteSummary>> list_quotes(const AppHandle& app);
Result<std::vector<Quote>> list_all_quotes(const AppHandle& app);
Result<std::vector<QuoteTombstone>> list_deleted_quotes(const AppHandle& app);
Status apply_remote_quote(const AppHandle& app, const Quote& quote);
Status apply_remote_delete(const AppHandle& app, const std::string& id,
                           const std::string& deletedAt);

}  // namespace rudi::store
