#include "platform/linux/desktop/page.h"

#include "base/json.h"
#include "platform/linux/desktop/web_view.h"

namespace orlint::platform {
namespace {

struct Body {
  Object<GInputStream> stream;
  gint64 size;
};

Result<Body> open_body(const std::string& bytes) {
  g_autoptr(GBytes) copy = g_bytes_new(bytes.data(), bytes.size());
  return Body{Object<GInputStream>(g_memory_input_stream_new_from_bytes(copy)), std::ssize(bytes)};
}

Result<Body> open_body(const Path& path) {
  const auto info = TRY(file_info(path));
  const Object<GFile> file(g_file_new_for_path(path.c_str()));
  g_autoptr(GError) error = nullptr;
  auto* stream = g_file_read(file.get(), nullptr, &error);
  if (!stream) return failure(error);
  return Body{Object<GInputStream>(G_INPUT_STREAM(stream)), static_cast<gint64>(info.size)};
}

void finish_request(WebKitURISchemeRequest* request, const ResourceResponse& answer) {
  const auto body = std::visit([](const auto& source) { return open_body(source); }, answer.body);
  if (!body) {
    g_autoptr(GError) error =
        g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, body.error().c_str());
    return webkit_uri_scheme_request_finish_error(request, error);
  }
  const Object<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(body->stream.get(), body->size));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(answer.status),
                                        answer.reason.c_str());
  webkit_uri_scheme_response_set_content_type(response.get(), answer.content_type.c_str());
  auto* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  for (const auto& [name, value] : answer.headers) {
    soup_message_headers_append(headers, name.c_str(), value.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response.get(), headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

Object<WebKitWebContext> new_context(const Path& profile_folder) {
  const Object<WebKitWebsiteDataManager> storage(webkit_website_data_manager_new(
      "base-data-directory", profile_folder.c_str(), "base-cache-directory",
      (profile_folder / "cache").c_str(), nullptr));
  Object<WebKitWebContext> context(webkit_web_context_new_with_website_data_manager(storage.get()));
  // There is only ever one document, so little is worth keeping for later.
  webkit_web_context_set_cache_model(context.get(), WEBKIT_CACHE_MODEL_DOCUMENT_BROWSER);
  return context;
}

std::string target_of(WebKitNavigationAction* action) {
  return webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
}

class WebKitPage final : public Page {
 public:
  WebKitPage(GtkWindow* window, const PageOptions& options, PageHandlers handlers,
             Colour background)
      : handlers_(std::move(handlers)), context_(new_context(options.profile_folder)) {
    for (const auto& name : options.served_names) serve(name);
    view_ = new_web_view(context_.get());
    const GdkRGBA colour{.red = background.red / 255.0,
                         .green = background.green / 255.0,
                         .blue = background.blue / 255.0,
                         .alpha = 1};
    webkit_web_view_set_background_color(view_, &colour);
    open_channel(options.start_script);
    guard_navigation();
    relay_dialogs();
    if (!options.unreachable_page.empty()) replace_error_pages(options.unreachable_page);
    gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view_));
    gtk_widget_show(GTK_WIDGET(view_));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    webkit_web_view_load_uri(view_, options.url.c_str());
  }

  void post_message(const std::string& message) override {
    const auto script = R"(void dispatchEvent(new MessageEvent("orlint:channel", {data: )" +
                        quote_json(message) + "}))";
    webkit_web_view_evaluate_javascript(view_, script.data(), std::ssize(script), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }

 private:
  void serve(const std::string& scheme) {
    webkit_web_context_register_uri_scheme(
        context_.get(), scheme.c_str(),
        [](WebKitURISchemeRequest* request, gpointer page) {
          const auto& answer = static_cast<WebKitPage*>(page)->handlers_.on_request;
          finish_request(request, answer(webkit_uri_scheme_request_get_uri(request)));
        },
        this, nullptr);
    auto* security = webkit_web_context_get_security_manager(context_.get());
    webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
  }

  void open_channel(const std::string& start_script) {
    auto* content = webkit_web_view_get_user_content_manager(view_);
    g_autoptr(WebKitUserScript) script =
        webkit_user_script_new(start_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, script);
    connect(content, "script-message-received::orlint",
            [this](WebKitUserContentManager*, WebKitJavascriptResult* message) {
              const auto* source = webkit_web_view_get_uri(view_);
              auto* text = jsc_value_to_string(webkit_javascript_result_get_js_value(message));
              handlers_.on_message(source ? source : "", take_text(text));
            });
    webkit_user_content_manager_register_script_message_handler(content, "orlint");
  }

  void guard_navigation() {
    connect(view_, "decide-policy",
            [this](WebKitWebView*, WebKitPolicyDecision* decision,
                   WebKitPolicyDecisionType type) -> gboolean {
              if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
              auto* action = webkit_navigation_policy_decision_get_navigation_action(
                  WEBKIT_NAVIGATION_POLICY_DECISION(decision));
              if (handlers_.allows_navigation(target_of(action))) return FALSE;
              webkit_policy_decision_ignore(decision);
              return TRUE;
            });
    connect(view_, "create", [this](WebKitWebView*, WebKitNavigationAction* action) -> GtkWidget* {
      handlers_.on_new_window(target_of(action));
      return nullptr;
    });
  }

  void relay_dialogs() {
    connect(view_, "script-dialog", [this](WebKitWebView*, WebKitScriptDialog* asked) -> gboolean {
      const auto type = webkit_script_dialog_get_dialog_type(asked);
      const bool confirms = type == WEBKIT_SCRIPT_DIALOG_CONFIRM;
      if (!confirms && type != WEBKIT_SCRIPT_DIALOG_ALERT) return TRUE;
      const std::shared_ptr<WebKitScriptDialog> dialog(webkit_script_dialog_ref(asked),
                                                       webkit_script_dialog_unref);
      handlers_.on_dialog(confirms ? MessageKind::confirm : MessageKind::alert,
                          webkit_script_dialog_get_message(asked),
                          [dialog, confirms](bool accepted) {
                            if (confirms)
                              webkit_script_dialog_confirm_set_confirmed(dialog.get(), accepted);
                            webkit_script_dialog_close(dialog.get());
                          });
      return TRUE;
    });
  }

  void replace_error_pages(std::string document) {
    unreachable_page_ = std::move(document);
    connect(view_, "load-failed",
            [this](WebKitWebView*, WebKitLoadEvent, const char* uri, GError* error) -> gboolean {
              // A load that gave way to another, or that was refused here, has nothing to show.
              if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED) ||
                  error->domain == WEBKIT_POLICY_ERROR) {
                return FALSE;
              }
              webkit_web_view_load_alternate_html(view_, unreachable_page_.c_str(), uri, uri);
              return TRUE;
            });
  }

  PageHandlers handlers_;
  std::string unreachable_page_;
  Object<WebKitWebContext> context_;
  WebKitWebView* view_ = nullptr;  ///< Owned by the window.
};

}  // namespace

std::string page_origin(std::string_view name) {
  return std::string(name) + "://localhost";
}

std::string_view page_channel_script() {
  return R"({
    post: (text) => webkit.messageHandlers.orlint.postMessage(text),
    listen: (handler) => addEventListener("orlint:channel", (event) => handler(event.data)),
  })";
}

std::unique_ptr<Page> create_page(GtkWindow* window, const PageOptions& options,
                                  PageHandlers handlers, Colour background) {
  return std::make_unique<WebKitPage>(window, options, std::move(handlers), background);
}

}  // namespace orlint::platform
