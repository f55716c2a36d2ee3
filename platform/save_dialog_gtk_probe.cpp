// Shows the desktop save dialog COUNT times, one after the other, and prints what each gave:
// the chosen path, or "cancelled", one line each.
// Usage: save_dialog_gtk_probe COUNT FOLDER FILE_NAME FILTER_NAME EXTENSION
#include <gtk/gtk.h>

#include <charconv>
#include <cstdio>
#include <string_view>

#include "platform/save_dialog_gtk.h"

int main(int argc, char** argv) {
    if (argc != 6 || !gtk_init_check(nullptr, nullptr)) return 2;
    const std::string_view count_text = argv[1];
    int count = 0;
    std::from_chars(count_text.data(), count_text.data() + count_text.size(), count);
    rudi::platform::GtkSaveDialog dialog;
    for (int i = 0; i < count; ++i) {
        const auto chosen = dialog.ask({argv[2], argv[3], argv[4], argv[5]});
        std::printf("%s\n", chosen ? chosen->c_str() : "cancelled");
        std::fflush(stdout);
    }
    return 0;
}
