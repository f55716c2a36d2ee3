/*
 * Lists every regular file under the front end's build folder as a "/"-prefixed key in sorted
 * order. It then requires each of five patterns to match exactly one key and no other file to
 * exist. Each fault message names what was found, so a wrong build can be diagnosed from the
 * message alone. The result keeps the pattern order, which is the table order asset_source relies
 * on.
 */
#include "tools/embed-assets/dist_files.h"

#include <algorithm>
#include <optional>
#include <regex>
#include <system_error>

namespace rudi::embed {

namespace {

struct Pattern {
    const char* description;
    std::regex regex;
};

std::string list(const std::vector<std::string>& keys) {
    std::string text;
    // Joins the keys with ", ". An empty list reads "nothing".
    for (const auto& key : keys) text += (text.empty() ? "" : ", ") + key;
    return text.empty() ? "nothing" : text;
}

}  // namespace

Result<DistFiles> find_dist_files(const std::filesystem::path& dist) {
    std::error_code error;
    std::vector<std::string> keys;
    // Any error, including one from checking a file's type or from making its relative path, stops
    // the walk and is reported below.
    for (std::filesystem::recursive_directory_iterator it(dist, error), end; !error && it != end;
         it.increment(error))
        if (it->is_regular_file(error))
            keys.push_back("/" +
                           std::filesystem::relative(it->path(), dist, error).generic_string());
    if (error)
        return fail("cannot read the front end's build in " + dist.string() + ": " +
                    error.message());
    // Sorting keeps the key lists in fault messages the same from run to run whatever the
    // directory order.
    std::sort(keys.begin(), keys.end());

    const Pattern patterns[] = {
        {"the start page", std::regex(R"(/index\.html)")},
        {"the application bundle", std::regex(R"(/assets/index-[\w-]+\.js)")},
        {"the style sheet", std::regex(R"(/assets/index-[\w-]+\.css)")},
        {"the page API module", std::regex(R"(/assets/core-[\w-]+\.js)")},
        {"the logo", std::regex(R"(/assets/rudi-logo-white-[\w-]+\.png)")},
    };
    std::vector<DistFile> found;
    for (const auto& pattern : patterns) {
        std::vector<std::string> matches;
        std::copy_if(keys.begin(), keys.end(), std::back_inserter(matches),
                     [&](const std::string& key) { return std::regex_match(key, pattern.regex); });
        if (matches.size() != 1)
            return fail("the front end's build must hold exactly one file for " +
                        std::string(pattern.description) + ", found " + list(matches));
        // The leading "/" is dropped before joining, because joining an absolute path would
        // replace `dist` instead of extending it.
        found.push_back({matches.front(), dist / matches.front().substr(1)});
    }
    // The five patterns cannot match the same key, so any file matched by none of them makes the
    // count exceed five.
    if (keys.size() != found.size())
        return fail("the front end's build must hold exactly five files, found " + list(keys));
    return DistFiles{found[0], found[1], found[2], found[3], found[4]};
}

}  // namespace rudi::embed
