/*
 * Implements the GTK save dialog: it builds a native file chooser from the request, runs it
 * modally and turns an accepted choice into a path, adding the request's extension when the chosen
 * name has none.
 */
#include "platform/save_dialog_gtk.h"

#include <gtk/gtk.h>

#include <memory>
#include <string>

namespace rudi::platform {
namespace {

// Deleter that drops the dialog's reference whichever way ask() returns.
struct GObjectUnref {
    void operator()(gpointer object) const { g_object_unref(object); }
};

}  // namespace

std::optional<std::filesystem::path> GtkSaveDialog::ask(const SaveDialogRequest& request) {
    const std::unique_ptr<GtkFileChooserNative, GObjectUnref> dialog(gtk_file_chooser_native_new(
        nullptr, nullptr, GTK_FILE_CHOOSER_ACTION_SAVE, nullptr, nullptr));
    GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog.get());
    gtk_file_chooser_set_current_folder(chooser, request.folder.c_str());
    gtk_file_chooser_set_current_name(chooser, request.file_name.c_str());
    if (!request.filter_name.empty()) {
        GtkFileFilter* filter = gtk_file_filter_new();  // floating: the chooser takes it
        gtk_file_filter_set_name(filter, request.filter_name.c_str());
        gtk_file_filter_add_pattern(filter, ("*." + request.extension).c_str());
        gtk_file_chooser_add_filter(chooser, filter);
    }

    // Cancel, closing the dialog or any response other than accept gives nullopt.
    if (gtk_native_dialog_run(GTK_NATIVE_DIALOG(dialog.get())) != GTK_RESPONSE_ACCEPT) {
        return std::nullopt;
    }
    const std::unique_ptr<gchar, decltype(&g_free)> file_name(
        gtk_file_chooser_get_filename(chooser), &g_free);
    // A choice that has no local file name also yields nullopt.
    if (!file_name) return std::nullopt;
    std::filesystem::path chosen(file_name.get());
    // With extension "xlsx", "offer" becomes "offer.xlsx", while "offer.pdf" stays as chosen.
    if (!request.extension.empty() && !chosen.has_extension()) {
        chosen += "." + request.extension;
    }
    return chosen;
}

}  // namespace rudi::platform
