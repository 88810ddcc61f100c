#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files.h"

// The desktop: event loop, window, page, tray and dialogs. An implementation only translates to
// and from its system; whatever needs deciding is asked of a handler.
//
// All of it belongs to the main thread, except `post_to_event_loop` and `page_origin`. Handlers are
// called on that thread too, never before the call that took them has returned, and are never
// empty.
namespace orlint::platform {

// The process

/// One start of the program.
struct Launch {
  std::vector<std::string> arguments;  ///< The program's path first.
  std::string working_folder;
};

Launch this_launch();

enum class Instance { first, handed_over };

/// Makes this process the user's one running copy, until it ends in whatever way; later launches
/// then reach `on_launch` through the event loop. If another copy runs or is just starting, hands
/// it `this_launch()` and the right to take the foreground instead. Precedes `start_desktop`.
Result<Instance> claim_single_instance(std::function<void(const Launch&)> on_launch);

// The event loop

/// Connects to the desktop. Precedes everything below.
Result<void> start_desktop();

/// Waits, without using the processor, for things to happen until `stop_event_loop`.
void run_event_loop();

/// Ends `run_event_loop`, even while a dialog or a menu is open.
void stop_event_loop();

/// Has the event loop run `task`, after those posted before it. Any thread may post, also before
/// the loop runs. Tasks keep running while a dialog or menu is open or the window is being dragged.
void post_to_event_loop(std::function<void()> task);

// Images

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< Rows from the top, without padding; not premultiplied.
};

Result<Image> decode_png(std::string_view bytes);

// The page

/// The origin under which a page reaches what the application serves as `name`: a secure context,
/// without a final slash. "http://<name>.localhost" on Windows, "<name>://localhost" on Linux.
std::string page_origin(std::string_view name);

/// A JavaScript expression for the page's end of the message channel: an object whose `post(text)`
/// reaches `PageHandlers::on_message` and whose `listen(handler)` has `handler(text)` called for
/// each `Page::post_message`.
std::string_view page_channel_script();

struct ResourceResponse {
  int status = 0;
  std::string reason;
  std::string content_type;
  std::vector<std::pair<std::string, std::string>> headers;  ///< All but Content-Type.
  /// Bytes, or a file of any size that is streamed from the disk; if that cannot be opened, the
  /// request fails.
  std::variant<std::string, Path> body;
};

enum class MessageKind {
  alert,    ///< OK.
  confirm,  ///< OK and Cancel.
};

/// Takes the user's answer, once: true for OK.
using MessageAnswer = std::function<void(bool accepted)>;

struct PageOptions {
  std::string url;                        ///< The first address to load.
  std::vector<std::string> served_names;  ///< Requests to their `page_origin` go to `on_request`.
  std::string start_script;               ///< Runs in each document, before the document's own.
  Path profile_folder;                    ///< For local storage and the like. May not exist yet.
  /// Unless empty, a whole HTML document that takes the place of the web view's own error page
  /// when a document cannot be loaded at all, as from a server that is not up. It is shown under
  /// the address that failed, which its scripts find in `location`. Heeded on Linux, the only
  /// target of the build that loads its page from a server.
  std::string unreachable_page;
};

struct PageHandlers {
  /// Answers a request, given its whole URL as it was sent.
  std::function<ResourceResponse(const std::string& url)> on_request;
  /// A text from the page. `source` is the address of the top document.
  std::function<void(const std::string& source, const std::string& message)> on_message;
  /// Whether the page may go to `url`. Asked for every navigation, the first included.
  std::function<bool(const std::string& url)> allows_navigation;
  /// The page wanted `url` in a new window, which is never opened.
  std::function<void(const std::string& url)> on_new_window;
  /// The page called `alert` or `confirm`, and waits until `answer` is called, at once or later.
  /// Its other dialogs are dismissed.
  std::function<void(MessageKind kind, const std::string& message, MessageAnswer answer)> on_dialog;
  /// No page can be shown. `advice`, unless empty, tells the user what to install. Called from a
  /// posted task, so it may block.
  std::function<void(const std::string& error, const std::string& advice)> on_failure;
};

/// The web view that fills a window. It has the keyboard when the window has, counts as hidden
/// while the window is, and offers no developer tools, status bar or zoom.
class Page {
 public:
  virtual ~Page() = default;

  /// Sends a text to the top document, in order. Dropped while there is none.
  virtual void post_message(const std::string& message) = 0;
};

// The window

struct FileFilter {
  std::string name;
  std::vector<std::string> extensions;  ///< Without the dot, matched in either case; "*" for all.
};

struct FileDialogOptions {
  std::string title;  ///< Empty for the system's own.
  bool multiple = false;
  bool pick_folder = false;
  Path start_folder;  ///< An existing folder, or empty.
  std::vector<FileFilter> filters;
};

struct Colour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

/// Sizes are those of the client area, in logical pixels.
struct WindowOptions {
  std::string title;
  /// What the window and its page show wherever the page has not painted, as before its first
  /// frame.
  Colour background;
  int width = 0;
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool center = false;
};

/// A resizable window with the system's frame. Dialogs are modal to it but never block the caller:
/// they open from the event loop, and their callback is called once, when they have closed.
class Window {
 public:
  virtual ~Window() = default;

  virtual void show() = 0;
  virtual void hide() = 0;
  /// Leaves a window that is not minimised as it is.
  virtual void unminimize() = 0;
  virtual void focus() = 0;
  virtual Result<void> set_icon(const Image& image) = 0;

  /// Starts the window's one page, which lives as long as the window. It may become ready later;
  /// every failure goes to `on_failure`.
  virtual Page& open_page(PageOptions options, PageHandlers handlers) = 0;

  /// A message box under the window's title.
  virtual void show_message(MessageKind kind, std::string text, MessageAnswer answer) = 0;
  /// `done` gets no path when the user cancels.
  virtual void pick_files(FileDialogOptions options,
                          std::function<void(std::vector<Path>)> done) = 0;
};

/// Creates a window, shown and focused. The user's request to close it only calls the handler; the
/// end of the user's session is never held up.
Result<std::unique_ptr<Window>> create_window(const WindowOptions& options,
                                              std::function<void()> on_close_request);

/// Shows an error in a message box of its own, and returns when the user has closed it.
void show_fatal_message(const std::string& title, const std::string& text);

// The tray

struct MenuItem {
  std::string id;
  std::string text;
};

enum class MouseButton { left, right, middle };
enum class ButtonState { down, up };

struct TrayClick {
  MouseButton button;
  ButtonState state;
};

struct TrayOptions {
  Image image;  ///< Of any size: scaled to fit.
  std::string tooltip;
  std::vector<MenuItem> menu;  ///< Opened by the right button only.
  std::function<void(const std::string& id)> on_menu_item;
  std::function<void(TrayClick)> on_click;
};

/// An icon that is in the tray, whenever there is a tray, until it is destroyed.
class Tray {
 public:
  virtual ~Tray() = default;
};

Result<std::unique_ptr<Tray>> create_tray(TrayOptions options);

// The rest of the system

/// Hands a URL, or the path of a folder, to the system's handler and does not wait for it.
Result<void> open_url(const std::string& url);
Result<void> open_path(const Path& path);

/// The entry called `name` that starts this program, without arguments, when the user signs in.
Result<bool> starts_at_login(const std::string& name);
/// Removing a missing entry is no failure.
Result<void> set_start_at_login(const std::string& name, bool enabled);

}  // namespace orlint::platform
