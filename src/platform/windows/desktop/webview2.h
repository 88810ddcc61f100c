#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

#include "platform/windows/desktop/com.h"

// The little of WebView2's binary interface that the launcher uses, as MinGW-w64 declares none of
// it. Names are Microsoft's without "ICoreWebView2", methods in our spelling.
namespace orlint::platform::webview2 {

/// An object of the runtime. A method is called by its slot in the object's table of functions, so
/// the many that are never used need no declaration.
struct Object : IUnknown {
 protected:
  template <int slot, class... Arguments>
  HRESULT call(Arguments... arguments) {
    using Method = HRESULT(STDMETHODCALLTYPE*)(Object*, Arguments...);
    return (*reinterpret_cast<Method* const*>(this))[slot](this, arguments...);
  }
};

/// An object of ours that the runtime calls. All kinds have `invoke` in slot 3, and differ in their
/// interface id and its two arguments.
template <const IID& id, class First, class Second>
class Handler final : public IUnknown {
 public:
  using Function = std::function<void(First, Second)>;

  static ComPtr<Handler> create(Function function) { return new Handler(std::move(function)); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID wanted, void** object) override {
    *object = wanted == id || wanted == IID_IUnknown ? this : nullptr;
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }

  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  virtual HRESULT STDMETHODCALLTYPE invoke(First first, Second second) noexcept {
    function_(first, second);
    return S_OK;
  }

 private:
  explicit Handler(Function function) : function_(std::move(function)) {}
  ~Handler() = default;

  std::atomic<ULONG> references_ = 0;
  Function function_;
};

struct Settings : Object {
  HRESULT put_are_default_script_dialogs_enabled(BOOL enabled) { return call<8>(enabled); }
  HRESULT put_is_status_bar_enabled(BOOL enabled) { return call<10>(enabled); }
  HRESULT put_are_dev_tools_enabled(BOOL enabled) { return call<12>(enabled); }
  HRESULT put_is_zoom_control_enabled(BOOL enabled) { return call<18>(enabled); }
};

struct Deferral : Object {
  HRESULT complete() { return call<3>(); }
};

struct WebResourceRequest : Object {
  HRESULT get_uri(wchar_t** uri) { return call<3>(uri); }
};

struct WebResourceResponse : Object {};

struct WebMessageReceivedEventArgs : Object {
  HRESULT get_source(wchar_t** uri) { return call<3>(uri); }
  HRESULT try_get_web_message_as_string(wchar_t** message) { return call<5>(message); }
};

struct NavigationStartingEventArgs : Object {
  HRESULT get_uri(wchar_t** uri) { return call<3>(uri); }
  HRESULT put_cancel(BOOL cancel) { return call<8>(cancel); }
};

struct NewWindowRequestedEventArgs : Object {
  HRESULT get_uri(wchar_t** uri) { return call<3>(uri); }
  HRESULT put_handled(BOOL handled) { return call<6>(handled); }
};

enum class ScriptDialogKind : std::int32_t { alert = 0, confirm = 1 };

struct ScriptDialogOpeningEventArgs : Object {
  HRESULT get_kind(ScriptDialogKind* kind) { return call<4>(kind); }
  HRESULT get_message(wchar_t** message) { return call<5>(message); }
  HRESULT accept() { return call<6>(); }
  HRESULT get_deferral(Deferral** deferral) { return call<10>(deferral); }
};

struct WebResourceRequestedEventArgs : Object {
  HRESULT get_request(WebResourceRequest** request) { return call<3>(request); }
  HRESULT put_response(WebResourceResponse* response) { return call<5>(response); }
};

struct WebView;
struct Controller;
struct Environment;

// clang-format off
inline constexpr IID kEnvironmentCompleted{0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
inline constexpr IID kControllerCompleted {0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr IID kAddScriptCompleted  {0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr IID kWebMessageReceived  {0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr IID kNavigationStarting  {0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr IID kNewWindowRequested  {0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr IID kScriptDialogOpening {0xef381bf9, 0xafa8, 0x4e37, {0x91, 0xc4, 0x8a, 0xc4, 0x85, 0x24, 0xbd, 0xfb}};
inline constexpr IID kWebResourceRequested{0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr IID kController2         {0xc979903e, 0xd4ca, 0x4228, {0x92, 0xeb, 0x47, 0xee, 0x3f, 0xa9, 0x6e, 0xab}};
// clang-format on

using EnvironmentCompleted = Handler<kEnvironmentCompleted, HRESULT, Environment*>;
using ControllerCompleted = Handler<kControllerCompleted, HRESULT, Controller*>;
using AddScriptCompleted = Handler<kAddScriptCompleted, HRESULT, const wchar_t*>;
using WebMessageReceived = Handler<kWebMessageReceived, WebView*, WebMessageReceivedEventArgs*>;
using NavigationStarting = Handler<kNavigationStarting, WebView*, NavigationStartingEventArgs*>;
using NewWindowRequested = Handler<kNewWindowRequested, WebView*, NewWindowRequestedEventArgs*>;
using ScriptDialogOpening = Handler<kScriptDialogOpening, WebView*, ScriptDialogOpeningEventArgs*>;
using WebResourceRequested =
    Handler<kWebResourceRequested, WebView*, WebResourceRequestedEventArgs*>;

struct WebView : Object {
  HRESULT get_settings(Settings** settings) { return call<3>(settings); }
  HRESULT navigate(const wchar_t* uri) { return call<5>(uri); }
  HRESULT add_script_to_execute_on_document_created(const wchar_t* script,
                                                    AddScriptCompleted* handler) {
    return call<27>(script, handler);
  }
  HRESULT post_web_message_as_string(const wchar_t* message) { return call<33>(message); }
  HRESULT add_web_resource_requested_filter(const wchar_t* pattern) {
    constexpr std::int32_t kAllContexts = 0;
    return call<57>(pattern, kAllContexts);
  }

  // Each keeps its handler until the controller is closed.
  HRESULT add(NavigationStarting* handler) { return add_handler<7>(handler); }
  HRESULT add(ScriptDialogOpening* handler) { return add_handler<21>(handler); }
  HRESULT add(WebMessageReceived* handler) { return add_handler<34>(handler); }
  HRESULT add(NewWindowRequested* handler) { return add_handler<44>(handler); }
  HRESULT add(WebResourceRequested* handler) { return add_handler<55>(handler); }

 private:
  template <int slot>
  HRESULT add_handler(IUnknown* handler) {
    std::int64_t token = 0;
    return call<slot>(handler, &token);
  }
};

struct Controller : Object {
  HRESULT put_is_visible(BOOL visible) { return call<4>(visible); }
  HRESULT put_bounds(RECT bounds) { return call<6>(bounds); }
  HRESULT move_focus() {
    constexpr std::int32_t kProgrammatic = 0;
    return call<12>(kProgrammatic);
  }
  HRESULT notify_parent_window_position_changed() { return call<23>(); }
  HRESULT close() { return call<24>(); }
  HRESULT get_webview(WebView** webview) { return call<25>(webview); }
};

/// A colour, which travels by value in one register.
struct Argb {
  BYTE alpha;  ///< 255 is opaque.
  BYTE red;
  BYTE green;
  BYTE blue;
};

/// Asked of a `Controller`, whose slots it has before its own.
struct Controller2 : Controller {
  static constexpr const IID& id = kController2;

  /// Shows wherever the page has not painted.
  HRESULT put_default_background_colour(Argb colour) { return call<27>(colour); }
};

struct Environment : Object {
  HRESULT create_controller(HWND window, ControllerCompleted* handler) {
    return call<3>(window, handler);
  }
  HRESULT create_web_resource_response(IStream* content, int status, const wchar_t* reason,
                                       const wchar_t* headers, WebResourceResponse** response) {
    return call<4>(content, status, reason, headers, response);
  }
};

inline constexpr auto kLoaderFile = L"WebView2Loader.dll";
inline constexpr auto kCreateEnvironmentName = "CreateCoreWebView2EnvironmentWithOptions";
using CreateEnvironment = HRESULT(STDAPICALLTYPE*)(const wchar_t* browser_folder,
                                                   const wchar_t* user_data_folder,
                                                   IUnknown* options, EnvironmentCompleted*);

}  // namespace orlint::platform::webview2
