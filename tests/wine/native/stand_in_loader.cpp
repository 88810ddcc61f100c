// Stands in for WebView2Loader.dll and the runtime behind it, which Wine cannot run. It reports
// what the launcher calls, and raises the events that the test orders (see ../page.ts). Slots and
// interface ids are written out here, sharing nothing with the launcher's declarations, so that a
// mistake in those shows.

#include <objbase.h>
#include <shlwapi.h>

#include "base/text.h"
#include "slot_object.h"
#include "test_link.h"

namespace orlint::test {
namespace {

namespace json = boost::json;
using platform::to_utf16;
using platform::to_utf8;

/// One of the launcher's handlers, held with a reference.
class Handler {
 public:
  Handler() = default;
  Handler(IUnknown* object, const wchar_t* interface_id) {
    IID id{};
    void* found = nullptr;
    if (FAILED(IIDFromString(interface_id, &id)) || FAILED(object->QueryInterface(id, &found))) {
      report("fault", "a handler is not a " + to_utf8(interface_id));
    }
    object_.reset(static_cast<IUnknown*>(found));
  }

  template <class First, class Second>
  void invoke(First first, Second second) const {
    if (!object_) return report("fault", "a handler is missing");
    using Invoke = HRESULT (*)(IUnknown*, First, Second);
    ++running;
    (*reinterpret_cast<Invoke**>(object_.get()))[3](object_.get(), first, second);
    --running;
  }

  static inline int running = 0;

 private:
  static void release(IUnknown* object) { object->Release(); }

  platform::Owned<IUnknown*, release> object_;
};

struct Runtime {
  Handler controller_completed, script_added;
  Handler navigation, dialog, message, new_window, request;
  SlotObject* webview = nullptr;
};
// Never destroyed: the launcher's handlers must not be called while its process is ending.
Runtime& runtime = *new Runtime;

// Makers of methods

auto gives_text(const json::value& text) {
  return [wide = to_utf16(text.as_string())](wchar_t** out) { SHStrDupW(wide.c_str(), out); };
}

auto gives_object(SlotObject* object) {
  return [object](SlotObject** out) { *out = object->add_reference(); };
}

auto reports(const char* what) {
  return [what] { report(what, true); };
}

auto reports_flag(const char* what) {
  return [what](BOOL flag) { report(what, flag != FALSE); };
}

auto reports_text(const char* what) {
  return [what](const wchar_t* text) { report(what, to_utf8(text)); };
}

auto adds_handler(Handler& place, const wchar_t* interface_id) {
  return [&place, interface_id](IUnknown* handler, std::int64_t* token) {
    place = Handler(handler, interface_id);
    *token = -1;
  };
}

// The runtime's objects

SlotObject* make_settings() {
  return SlotObject::create("Settings")
      ->on(8, reports_flag("AreDefaultScriptDialogsEnabled"))
      ->on(10, reports_flag("IsStatusBarEnabled"))
      ->on(12, reports_flag("AreDevToolsEnabled"))
      ->on(18, reports_flag("IsZoomControlEnabled"));
}

void add_script(const wchar_t* script, IUnknown* handler) {
  runtime.script_added = Handler(handler, L"{b99369f3-9b11-47b5-bc6f-8e7895fcea17}");
  report("AddScript", to_utf8(script));
}

void add_filter(const wchar_t* pattern, int context) {
  report(context == 0 ? "AddFilter" : "fault", to_utf8(pattern));
}

SlotObject* make_webview() {
  return SlotObject::create("WebView")
      ->on(3, gives_object(make_settings()))
      ->on(5, reports_text("Navigate"))
      ->on(7, adds_handler(runtime.navigation, L"{9adbe429-f36d-432b-9ddc-f8881fbd76e3}"))
      ->on(21, adds_handler(runtime.dialog, L"{ef381bf9-afa8-4e37-91c4-8ac48524bdfb}"))
      ->on(27, add_script)
      ->on(33, reports_text("PostWebMessageAsString"))
      ->on(34, adds_handler(runtime.message, L"{57213f19-00e6-49fa-8e07-898ea01ecbd2}"))
      ->on(44, adds_handler(runtime.new_window, L"{d4c185fe-c81c-4989-97af-2d3fa7ab5651}"))
      ->on(55, adds_handler(runtime.request, L"{ab00b74c-15f1-4646-80e8-e76341d25d71}"))
      ->on(57, add_filter);
}

/// Has `object` answer for the interfaces in `ids` itself, as one whose each interface adds to the
/// one before.
auto answers_for(SlotObject* object, std::vector<const wchar_t*> ids) {
  return [object, ids = std::move(ids)](const IID* wanted, void** out) {
    for (const auto* text : ids) {
      if (IID id{}; SUCCEEDED(IIDFromString(text, &id)) && id == *wanted) {
        *out = object->add_reference();
        return S_OK;
      }
    }
    *out = nullptr;
    return E_NOINTERFACE;
  };
}

/// A colour travels in one word, its bytes A, R, G and B from the lowest.
void report_colour(std::uintptr_t colour) {
  json::array bytes;
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back((colour >> shift) & 0xFF);
  report("DefaultBackgroundColor", bytes);
}

SlotObject* make_controller() {
  runtime.webview = make_webview();
  auto* controller = SlotObject::create("Controller");
  return controller
      ->on(0, answers_for(controller, {L"{00000000-0000-0000-c000-000000000046}",
                                       L"{c979903e-d4ca-4228-92eb-47ee3fa96eab}"}))
      ->on(4, reports_flag("IsVisible"))
      ->on(6,
           [](const RECT* r) {
             report("Bounds", json::array{r->left, r->top, r->right, r->bottom});
           })
      ->on(12, [](int reason) { report("MoveFocus", reason); })
      ->on(23, reports("NotifyParentWindowPositionChanged"))
      ->on(24, reports("Close"))
      ->on(25, gives_object(runtime.webview))
      ->on(27, report_colour);
}

void create_controller(HWND window, IUnknown* handler) {
  runtime.controller_completed = Handler(handler, L"{6c4819f3-c9b7-4260-8127-c9f5bde7f68c}");
  report(IsWindow(window) ? "CreateController" : "fault", "the controller's window");
}

std::string read_as_hex(IStream* stream) {
  std::string hex;
  std::vector<unsigned char> piece(1 << 16);
  for (ULONG got = 0; stream && SUCCEEDED(stream->Read(piece.data(), 1 << 16, &got)) && got > 0;) {
    hex += to_hex({piece.data(), got});
  }
  return hex;
}

std::map<SlotObject*, json::object> responses;

void create_response(IStream* content, int status, const wchar_t* reason, const wchar_t* headers,
                     SlotObject** out) {
  *out = SlotObject::create("WebResourceResponse");
  responses[*out] = {{"status", status},
                     {"reason", to_utf8(reason)},
                     {"headers", to_utf8(headers)},
                     {"body", read_as_hex(content)}};
}

// The test's orders. Each gives its outcome.

/// Lends `object` to a handler: it is gone afterwards, unless the handler took a reference.
void lend(const Handler& handler, auto first, SlotObject* object) {
  handler.invoke(first, object);
  object->release();
}

json::value complete_controller(const json::object& order) {
  const Handler handler = std::move(runtime.controller_completed);
  if (order.at("fails").as_bool()) {
    handler.invoke(E_FAIL, static_cast<SlotObject*>(nullptr));
  } else {
    lend(handler, S_OK, make_controller());
  }
  return nullptr;
}

json::value complete_script(const json::object&) {
  std::exchange(runtime.script_added, {}).invoke(S_OK, L"1");
  return nullptr;
}

json::value raise_request(const json::object& order) {
  json::value response;
  auto* request = SlotObject::create("WebResourceRequest")->on(3, gives_text(order.at("url")));
  lend(runtime.request, runtime.webview,
       SlotObject::create("WebResourceRequestedEventArgs")
           ->on(3, gives_object(request))
           ->on(5, [&](SlotObject* made) { response = responses.extract(made).mapped(); }));
  return response;
}

json::value raise_message(const json::object& order) {
  lend(runtime.message, runtime.webview,
       SlotObject::create("WebMessageReceivedEventArgs")
           ->on(3, gives_text(order.at("source")))
           ->on(5, gives_text(order.at("text"))));
  return nullptr;
}

/// An event that tells an address in slot 3, and takes a flag in `flag_slot`. Gives the flag.
bool raise_with_flag(const Handler& handler, const char* name, std::size_t flag_slot,
                     const json::object& order) {
  bool flag = false;
  lend(handler, runtime.webview,
       SlotObject::create(name)->on(3, gives_text(order.at("url")))->on(flag_slot, [&](BOOL set) {
         flag = set != FALSE;
       }));
  return flag;
}

json::value raise_navigation(const json::object& order) {
  return raise_with_flag(runtime.navigation, "NavigationStartingEventArgs", 8, order);
}

json::value raise_new_window(const json::object& order) {
  return raise_with_flag(runtime.new_window, "NewWindowRequestedEventArgs", 6, order);
}

json::value raise_dialog(const json::object& order) {
  const auto accepted = std::make_shared<bool>(false);
  const auto give_deferral = [accepted](SlotObject** out) {
    *out = SlotObject::create("Deferral")->on(3, [accepted] { report("Complete", *accepted); });
  };
  lend(runtime.dialog, runtime.webview,
       SlotObject::create("ScriptDialogOpeningEventArgs")
           ->on(4, [kind = order.at("kind").to_number<int>()](int* out) { *out = kind; })
           ->on(5, gives_text(order.at("message")))
           ->on(6, [accepted] { *accepted = true; })
           ->on(10, give_deferral));
  return nullptr;
}

void obey(const json::object& order) {
  static const std::map<std::string_view, json::value (*)(const json::object&)> orders = {
      {"controller", complete_controller},
      {"script", complete_script},
      {"request", raise_request},
      {"message", raise_message},
      {"navigation", raise_navigation},
      {"new-window", raise_new_window},
      {"dialog", raise_dialog}};
  if (Handler::running > 0) report("fault", "a message loop runs inside a handler");
  report("outcome", orders.at(order.at("name").as_string())(order));
}

}  // namespace

/// Without a test to play the page, it answers as the real one does where no runtime is installed.
extern "C" __declspec(dllexport) HRESULT CreateCoreWebView2EnvironmentWithOptions(
    const wchar_t* browser_folder, const wchar_t* profile_folder, IUnknown*, IUnknown* handler) {
  if (browser_folder || !connect_to_test(obey)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  APTTYPE apartment{};
  APTTYPEQUALIFIER qualifier{};
  if (FAILED(CoGetApartmentType(&apartment, &qualifier)) || apartment == APTTYPE_MTA) {
    return CO_E_NOTINITIALIZED;
  }
  report("CreateEnvironment", to_utf8(profile_folder));
  lend(Handler(handler, L"{4e8a3389-c9d8-4bd2-b6b5-124fee6cc14d}"), S_OK,
       SlotObject::create("Environment")->on(3, create_controller)->on(4, create_response));
  return S_OK;
}

}  // namespace orlint::test
