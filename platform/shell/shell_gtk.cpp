// The one file that speaks GTK and WebKitGTK: the main window, its web view, the local origin
// that serves the embedded assets, the page bridge's message channel and product-link windows.

#include <gtk/gtk.h>
#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/json/parse.h"
#include "platform/folders.h"
#include "platform/shell/asset_lookup.h"
#include "platform/shell/bridge_key.h"
#include "platform/shell/bridge_message.h"
#include "platform/shell/bridge_script.h"
#include "platform/shell/command_queue.h"
#include "platform/shell/shell.h"

namespace rudi::shell {

namespace {

constexpr const char* kLocalScheme = "rudi";
constexpr const char* kLocalOrigin = "rudi://localhost/";

// WebKit makes a reply's value from the script context in which WebKit itself made the
// message, and drops that shared context after ten seconds without use: a reply made later
// in the message's context reaches the page as undefined. Within this age the message's
// context is still WebKit's; an older answer first asks the page for a value, which comes in
// WebKit's current context.
constexpr gint64 kMessageContextSafeAgeUs = 5 * G_USEC_PER_SEC;

struct MainPage;

// One given answer on its way to the page, with what it takes to reach it.
struct ReplySlot {
    WebKitScriptMessageReply* reply;
    JSCContext* context;  // the message's
    gint64 received_at;
    std::shared_ptr<MainPage> page;
    std::optional<std::string> envelope;

    ~ReplySlot() {
        webkit_script_message_reply_unref(reply);
        g_object_unref(context);
    }
    bool message_context_is_current() const {
        return g_get_monotonic_time() - received_at < kMessageContextSafeAgeUs;
    }
    void send_in(JSCContext* current) {
        JSCValue* value = jsc_value_new_string(current, envelope->c_str());
        webkit_script_message_reply_return_value(reply, value);
        g_object_unref(value);
    }
};

// The main window's web view while it is there: the way back to the page for the answers.
// Answers reach the page in the order in which they were given (synchronous calls in the order
// they ran): one that must first ask the page for its current context holds back every later
// one until it is through. Main loop only.
struct MainPage {
    WebKitWebView* view = nullptr;
    std::deque<std::unique_ptr<ReplySlot>> waiting;  // given, not yet on the page
    bool asking = false;  // the first waiting answer asks the page for its current context

    // The window has gone: no answer has a page left to reach.
    void close() {
        view = nullptr;
        waiting.clear();
    }
};

void send_waiting(const std::shared_ptr<MainPage>& page);

void on_current_context(GObject* view, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<MainPage>> held(static_cast<std::shared_ptr<MainPage>*>(data));
    std::shared_ptr<MainPage> page = *held;
    page->asking = false;
    GError* error = nullptr;
    JSCValue* probe =
        webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
    if (page->waiting.empty()) {
        if (probe) g_object_unref(probe);
        if (error) g_error_free(error);
        return;
    }
    std::unique_ptr<ReplySlot> first = std::move(page->waiting.front());
    page->waiting.pop_front();
    if (probe) {
        first->send_in(jsc_value_get_context(probe));
        g_object_unref(probe);
    } else {
        g_error_free(error);  // the page went away meanwhile: nobody is left to answer
    }
    send_waiting(page);
}

void send_waiting(const std::shared_ptr<MainPage>& page) {
    while (!page->asking && !page->waiting.empty()) {
        if (!page->view) {
            page->waiting.clear();
            return;
        }
        ReplySlot& first = *page->waiting.front();
        if (!first.message_context_is_current()) {
            page->asking = true;
            webkit_web_view_evaluate_javascript(page->view, "0", -1, nullptr, nullptr, nullptr,
                                                on_current_context,
                                                new std::shared_ptr<MainPage>(page));
            return;
        }
        first.send_in(first.context);
        page->waiting.pop_front();
    }
}

// One page call waiting for its answer. Answered at most once, from any thread; the answer
// reaches the page on the main loop, where the web view's objects live, and only while the
// page is there: an answer that comes after the main window has gone is dropped.
class PendingReply {
  public:
    PendingReply(WebKitScriptMessageReply* reply, JSCContext* context,
                 std::shared_ptr<MainPage> page)
        : slot_(new ReplySlot{webkit_script_message_reply_ref(reply),
                              JSC_CONTEXT(g_object_ref(context)),
                              g_get_monotonic_time(),
                              std::move(page),
                              {}}) {}
    ~PendingReply() {
        if (ReplySlot* slot = slot_.exchange(nullptr)) post(slot);  // released on the main loop
    }
    PendingReply(const PendingReply&) = delete;
    PendingReply& operator=(const PendingReply&) = delete;

    void answer(const Answer& answer) {
        // Written first, so that a call whose answer cannot be written can still be answered.
        std::string envelope = answer_envelope(answer);
        ReplySlot* slot = slot_.exchange(nullptr);
        if (!slot) return;
        slot->envelope = std::move(envelope);
        post(slot);
    }

  private:
    static void post(ReplySlot* slot) { g_main_context_invoke(nullptr, deliver, slot); }

    static gboolean deliver(gpointer data) {
        std::unique_ptr<ReplySlot> slot(static_cast<ReplySlot*>(data));
        if (!slot->envelope) return G_SOURCE_REMOVE;
        std::shared_ptr<MainPage> page = slot->page;
        if (!page->view) return G_SOURCE_REMOVE;
        page->waiting.push_back(std::move(slot));
        send_waiting(page);
        return G_SOURCE_REMOVE;
    }

    std::atomic<ReplySlot*> slot_;
};

// Only running out of memory throws in the shell's own work for a call, and nothing may unwind
// through GTK's or WebKit's C frames: the call then fails alone. With no memory left even for
// that answer, the call stays unanswered rather than ending the process.
void answer_out_of_memory(const ReplyHandle& reply) noexcept {
    try {
        if (reply) reply(Answer{false, {}, std::string(kOutOfMemoryMessage)});
    } catch (...) {
    }
}

struct ShellState;
void run_call(ShellState& state, CommandCall call) noexcept;

struct ShellState {
    ShellState(const AppDefinition& app_context, std::string key, Shell::SetupHook& setup_hook,
               Shell::CommandHandler& command_handler)
        : context(app_context),
          run_key(std::move(key)),
          setup(setup_hook),
          handler(command_handler),
          queue([this](CommandCall call) { run_call(*this, std::move(call)); }),
          origin(app_context.dev_server_url.value_or(kLocalOrigin)) {
        if (!origin.ends_with('/')) origin += '/';
    }

    const AppDefinition& context;
    std::string run_key;
    Shell::SetupHook& setup;
    Shell::CommandHandler& handler;
    CommandQueue queue;
    std::string origin;  // the pages that get the bridge: the local origin or the dev server
    WebKitWebContext* web_context = nullptr;
    WebKitUserContentManager* content = nullptr;
    GtkWidget* window = nullptr;
    WebKitWebView* view = nullptr;
    std::shared_ptr<MainPage> page = std::make_shared<MainPage>();
};

std::optional<std::string> string_property(JSCValue* object, const char* name) {
    JSCValue* value = jsc_value_object_get_property(object, name);
    std::optional<std::string> text;
    if (jsc_value_is_string(value)) {
        char* chars = jsc_value_to_string(value);
        text = chars;
        g_free(chars);
    }
    g_object_unref(value);
    return text;
}

// The arguments as the page passed them: raw bytes when the bridge sent `bytes` (the page
// passed an ArrayBuffer or typed array; the message channel carries them as an array of byte
// values), else the JSON value of `payloadJson` (the bridge sends the arguments as their JSON
// text) or of `payload` (a message posted by hand).
Result<Payload> payload_property(JSCValue* object) {
    JSCValue* bytes = jsc_value_object_get_property(object, "bytes");
    if (jsc_value_is_array(bytes)) {
        BytesPayload raw;
        JSCValue* length = jsc_value_object_get_property(bytes, "length");
        auto count = static_cast<guint>(jsc_value_to_double(length));
        g_object_unref(length);
        raw.bytes.reserve(count);
        for (guint i = 0; i < count; ++i) {
            JSCValue* byte = jsc_value_object_get_property_at_index(bytes, i);
            raw.bytes.push_back(static_cast<unsigned char>(jsc_value_to_int32(byte)));
            g_object_unref(byte);
        }
        g_object_unref(bytes);
        return Result<Payload>(std::in_place, std::in_place_type<BytesPayload>, std::move(raw));
    }
    g_object_unref(bytes);
    char* text = nullptr;
    JSCValue* json_text = jsc_value_object_get_property(object, "payloadJson");
    if (jsc_value_is_string(json_text)) {
        text = jsc_value_to_string(json_text);
    } else {
        JSCValue* value = jsc_value_object_get_property(object, "payload");
        if (!jsc_value_is_undefined(value)) text = jsc_value_to_json(value, 0);
        g_object_unref(value);
    }
    g_object_unref(json_text);
    auto parsed = json::parse(text ? text : "{}");
    g_free(text);
    if (!parsed) return fail(parsed.error());
    return Result<Payload>(std::in_place, std::in_place_type<json::Value>, std::move(*parsed));
}

// The series that the call's options name (`{series: "<name>"}`); empty without one.
std::string series_option(JSCValue* message) {
    JSCValue* options = jsc_value_object_get_property(message, "options");
    std::optional<std::string> series;
    if (jsc_value_is_object(options)) series = string_property(options, "series");
    g_object_unref(options);
    return series.value_or("");
}

bool shows_own_origin(const ShellState& state) {
    const char* uri = webkit_web_view_get_uri(state.view);
    return uri && std::string_view(uri).starts_with(state.origin);
}

void take_message(ShellState& state, JSCValue* message, const ReplyHandle& answer) {
    if (!jsc_value_is_object(message) || !shows_own_origin(state)) {
        answer(Answer{false, "", std::string(kRefusedKeyMessage)});
        return;
    }
    // The key is checked before the arguments are even read.
    auto admitted = admit_message(
        state.run_key,
        BridgeMessage{string_property(message, "key"), string_property(message, "cmd"), {}});
    if (!admitted) {
        answer(Answer{false, "", admitted.error()});
        return;
    }
    auto args = payload_property(message);
    if (!args) {
        answer(Answer{false, "", args.error()});
        return;
    }
    state.queue.submit(CommandCall{std::move(admitted->command), std::move(*args), answer,
                                   series_option(message)});
}

gboolean on_bridge_message(WebKitUserContentManager*, JSCValue* message,
                           WebKitScriptMessageReply* reply, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    ReplyHandle answer;
    try {
        auto pending =
            std::make_shared<PendingReply>(reply, jsc_value_get_context(message), state.page);
        answer = [pending](Answer a) { pending->answer(a); };
        take_message(state, message, answer);
    } catch (...) {
        // Without even a pending reply the call goes back to WebKit unanswered; it settles it
        // with no value, which the page's bridge turns into a rejection.
        if (!answer) return FALSE;
        answer_out_of_memory(answer);
    }
    return TRUE;
}

void run_call(ShellState& state, CommandCall call) noexcept {
    std::optional<ReplyHandle> reply;
    try {
        reply = call.reply;
        std::string name = call.name;
        if (!state.handler || !state.handler(std::move(call)))
            (*reply)(Answer{false, "", command_not_found(name)});
    } catch (...) {
        answer_out_of_memory(reply ? *reply : call.reply);
    }
}

struct ServedAsset {
    std::string body;
    std::string type;
};

Result<ServedAsset> served_asset(const ShellState& state, const char* path) {
    // An asset that memory runs out for fails this request alone.
    try {
        const EmbeddedAsset* asset = resolve_request(state.context.assets, path ? path : "/");
        if (!asset) return fail("no start page");
        auto body = decompress_asset(*asset);
        if (!body) return fail(body.error());
        return ServedAsset{std::move(*body), std::string(content_type_for(asset->key))};
    } catch (...) {
        return fail(std::string(kOutOfMemoryMessage));
    }
}

void serve_asset(WebKitURISchemeRequest* request, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    auto asset = served_asset(state, webkit_uri_scheme_request_get_path(request));
    if (!asset) {
        GError* error =
            g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, asset.error().c_str());
        webkit_uri_scheme_request_finish_error(request, error);
        g_error_free(error);
        return;
    }
    gsize size = asset->body.size();
    GBytes* bytes = g_bytes_new(asset->body.data(), size);
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    WebKitURISchemeResponse* response =
        webkit_uri_scheme_response_new(stream, static_cast<gint64>(size));
    webkit_uri_scheme_response_set_status(response, 200, "OK");
    // The type goes into the headers too: fetch() reads it only from there.
    webkit_uri_scheme_response_set_content_type(response, asset->type.c_str());
    SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
    soup_message_headers_replace(headers, "Content-Type", asset->type.c_str());
    webkit_uri_scheme_response_set_http_headers(response, headers);
    webkit_uri_scheme_request_finish_with_response(request, response);
    g_object_unref(response);
    g_object_unref(stream);
    g_bytes_unref(bytes);
}

// Fixed folders for the web view's storage, so that local storage survives restarts.
WebKitWebsiteDataManager* persistent_data_manager(const std::string& identifier) {
    std::string cache =
        (std::filesystem::path(g_get_user_cache_dir()) / identifier / "webview").string();
    auto data_folder = platform::user_data_folder();
    if (!data_folder)
        return webkit_website_data_manager_new("base-cache-directory", cache.c_str(), nullptr);
    std::string data = (*data_folder / identifier / "webview").string();
    return webkit_website_data_manager_new("base-data-directory", data.c_str(),
                                           "base-cache-directory", cache.c_str(), nullptr);
}

// Files dropped on the window would navigate the page to a file URL; the shell keeps them.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    auto* action = webkit_navigation_policy_decision_get_navigation_action(
        WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    if (uri && g_str_has_prefix(uri, "file:")) {
        webkit_policy_decision_ignore(decision);
        return TRUE;
    }
    return FALSE;
}

void on_popup_title(WebKitWebView* view, GParamSpec*, gpointer window) {
    const char* title = webkit_web_view_get_title(view);
    gtk_window_set_title(GTK_WINDOW(window), title ? title : "");
}

// A product link opens in a window of its own: an unrelated web view with an empty content
// manager, so neither the bridge nor the key reaches it.
GtkWidget* on_create(WebKitWebView*, WebKitNavigationAction* action, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    WebKitUserContentManager* empty = webkit_user_content_manager_new();
    auto* view =
        WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", state.web_context,
                                     "user-content-manager", empty, nullptr));
    g_object_unref(empty);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_default_size(GTK_WINDOW(window), 800, 600);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
    g_signal_connect(view, "notify::title", G_CALLBACK(on_popup_title), window);
    g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
    g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
    gtk_widget_show_all(window);
    if (uri) webkit_web_view_load_uri(view, uri);
    return nullptr;
}

#ifdef RUDI_AUTOMATION
// Test builds only: WebKit's WebDriver drives the real main window.
WebKitWebView* on_automation_create_web_view(WebKitAutomationSession*, gpointer data) {
    return static_cast<ShellState*>(data)->view;
}

void on_automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    WebKitApplicationInfo* info = webkit_application_info_new();
    webkit_application_info_set_name(info, state.context.product_name.c_str());
    const Version& v = state.context.version;
    webkit_application_info_set_version(info, v.major, v.minor, v.patch);
    webkit_automation_session_set_application_info(session, info);
    webkit_application_info_unref(info);
    g_signal_connect(session, "create-web-view", G_CALLBACK(on_automation_create_web_view), data);
    g_object_weak_ref(
        G_OBJECT(session),
        [](gpointer, GObject*) {
            if (gtk_main_level() > 0) gtk_main_quit();
        },
        nullptr);
}
constexpr bool kAutomation = true;
#else
constexpr bool kAutomation = false;
#endif

void create_web_context(ShellState& state) {
    WebKitWebsiteDataManager* manager = persistent_data_manager(state.context.identifier);
    state.web_context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    webkit_web_context_register_uri_scheme(state.web_context, kLocalScheme, serve_asset, &state,
                                           nullptr);
    WebKitSecurityManager* security = webkit_web_context_get_security_manager(state.web_context);
    webkit_security_manager_register_uri_scheme_as_secure(security, kLocalScheme);
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kLocalScheme);
#ifdef RUDI_AUTOMATION
    webkit_web_context_set_automation_allowed(state.web_context, TRUE);
    g_signal_connect(state.web_context, "automation-started", G_CALLBACK(on_automation_started),
                     &state);
#endif
}

void create_content_manager(ShellState& state) {
    state.content = webkit_user_content_manager_new();
    std::string page_origin = state.origin.substr(0, state.origin.size() - 1);
    std::string allowed = origin_pattern(page_origin);
    const char* allow_list[] = {allowed.c_str(), nullptr};
    std::string source = bridge_script(state.run_key, page_origin);
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow_list, nullptr);
    webkit_user_content_manager_add_script(state.content, script);
    webkit_user_script_unref(script);
    std::string channel(kMessageChannelName);
    webkit_user_content_manager_register_script_message_handler_with_reply(
        state.content, channel.c_str(), nullptr);
    std::string signal = "script-message-with-reply-received::" + channel;
    g_signal_connect(state.content, signal.c_str(), G_CALLBACK(on_bridge_message), &state);
}

// Closing the main window ends the event loop; answers still on their way have no page left.
void on_main_window_destroyed(GtkWidget*, gpointer data) {
    auto& state = *static_cast<ShellState*>(data);
    state.window = nullptr;
    state.page->close();
    if (gtk_main_level() > 0) gtk_main_quit();
}

// Closing the window asks the page first: the engine runs its beforeunload, and the web view's
// "close" signal destroys the window once the page lets it go.
gboolean on_main_window_delete(GtkWidget*, GdkEvent*, gpointer view) {
    webkit_web_view_try_close(WEBKIT_WEB_VIEW(view));
    return TRUE;
}

// A page that holds unsaved work asks in its own dialog and closes the window itself when the
// user agrees, so the engine's leave-or-stay question is answered with "stay" unseen. Every
// other script dialog is the engine's own.
gboolean on_script_dialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer) {
    if (webkit_script_dialog_get_dialog_type(dialog) != WEBKIT_SCRIPT_DIALOG_BEFORE_UNLOAD_CONFIRM)
        return FALSE;
    webkit_script_dialog_confirm_set_confirmed(dialog, FALSE);
    return TRUE;
}

void create_main_window(ShellState& state) {
    const WindowDefinition& definition = state.context.window;
    WebKitSettings* settings = webkit_settings_new();
    webkit_settings_set_enable_developer_extras(settings, definition.developer_tools);
    // WebKitGTK binds no zoom keys, so zoom hot keys stay off without a setting.
    state.view = WEBKIT_WEB_VIEW(g_object_new(
        WEBKIT_TYPE_WEB_VIEW, "web-context", state.web_context, "user-content-manager",
        state.content, "settings", settings, "is-controlled-by-automation", kAutomation, nullptr));
    g_object_unref(settings);
    state.page->view = state.view;
    g_signal_connect(state.view, "create", G_CALLBACK(on_create), &state);
    g_signal_connect(state.view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);

    state.window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWindow* window = GTK_WINDOW(state.window);
    gtk_widget_set_name(state.window, definition.label.c_str());
    gtk_window_set_title(window, definition.title.c_str());
    gtk_window_set_default_size(window, definition.width, definition.height);
    GdkGeometry geometry{};
    geometry.min_width = definition.min_width;
    geometry.min_height = definition.min_height;
    gtk_window_set_geometry_hints(window, nullptr, &geometry, GDK_HINT_MIN_SIZE);
    const auto& icon_pixels = state.context.window_icon_rgba;
    if (icon_pixels.size() == 32 * 32 * 4) {
        GBytes* bytes = g_bytes_new_static(icon_pixels.data(), icon_pixels.size());
        GdkPixbuf* icon =
            gdk_pixbuf_new_from_bytes(bytes, GDK_COLORSPACE_RGB, TRUE, 8, 32, 32, 32 * 4);
        gtk_window_set_icon(window, icon);
        g_object_unref(icon);
        g_bytes_unref(bytes);
    }
    gtk_container_add(GTK_CONTAINER(state.window), GTK_WIDGET(state.view));
    g_signal_connect(state.window, "destroy", G_CALLBACK(on_main_window_destroyed), &state);
    g_signal_connect(state.window, "delete-event", G_CALLBACK(on_main_window_delete), state.view);
    g_signal_connect(state.view, "script-dialog", G_CALLBACK(on_script_dialog), nullptr);
    g_signal_connect_swapped(state.view, "close", G_CALLBACK(gtk_widget_destroy), state.window);
    gtk_widget_show_all(state.window);
    gtk_window_present(window);

    std::string page = state.context.dev_server_url ? state.origin : state.origin + definition.page;
    webkit_web_view_load_uri(state.view, page.c_str());
}

}  // namespace

Shell& Shell::setup(SetupHook hook) {
    setup_ = std::move(hook);
    return *this;
}

Shell& Shell::invoke_handler(CommandHandler handler) {
    handler_ = std::move(handler);
    return *this;
}

std::expected<void, RunFailure> Shell::run(const AppDefinition& context) {
    if (!gtk_init_check(nullptr, nullptr))
        return std::unexpected(
            RunFailure{RunFailure::Stage::building, "failed to initialise GTK: no display"});
    auto key = make_bridge_key();
    if (!key)
        return std::unexpected(
            RunFailure{RunFailure::Stage::building, "no per-run key: " + key.error()});

    // The main thread holds the default context for the rest of the process, so that an
    // answer posted from a worker always waits for the loop (g_main_context_invoke would run
    // it on the worker whenever no one holds the context), and once the loop has ended no
    // answer runs at all.
    g_main_context_acquire(nullptr);

    ShellState state(context, std::move(*key), setup_, handler_);
    create_web_context(state);
    create_content_manager(state);

    // The window exists before the loop serves anything, so that every event (a WebDriver
    // session among them) finds it. The set-up step runs before the loop too, so that no call
    // of the page reaches a command before the database is ready.
    create_main_window(state);
    std::optional<RunFailure> failure;
    if (state.setup) {
        auto done = state.setup();
        if (!done)
            failure = RunFailure{RunFailure::Stage::setup,
                                 "error encountered during setup hook: " + done.error()};
    }
    if (!failure) gtk_main();

    if (state.window) gtk_widget_destroy(state.window);
    g_object_unref(state.content);
    g_object_unref(state.web_context);
    if (failure) return std::unexpected(*failure);
    return {};
}

}  // namespace rudi::shell
