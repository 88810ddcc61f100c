#pragma once

#include "platform/desktop.h"
#include "webview/context.h"
#include "webview/scope.h"

namespace orlint::webview {

struct PageAccess {
  /// Serves the asset table: the application's own origin. A development server that the context
  /// names takes its place.
  std::string page_origin;
  std::string asset_origin;  ///< Serves local files: the asset protocol.
  /// A secret of this run that only documents of the page origin can use. Neither web view says
  /// which frame a request comes from, nor does WebKit for a message, so both must carry it.
  std::string key;
};

/// Decides whom the application listens to, and what the page may load.
class PageGate {
 public:
  /// `context` must outlive the gate.
  PageGate(const AppContext& context, const ScopeFolders& folders, PageAccess access);

  std::string start_url() const;
  /// The script that gives the application's own documents `window.orlintHost`. `channel` is
  /// `platform::page_channel_script`.
  std::string start_script(std::string_view channel) const;

  /// Whether `url` is of the application's own origin.
  bool is_own(std::string_view url) const;
  /// Whether `url` is of either origin.
  bool serves(std::string_view url) const;
  /// The call within `message`, if the application's own page sent it.
  std::optional<std::string_view> admit_message(std::string_view source,
                                                std::string_view message) const;

  platform::ResourceResponse respond(std::string_view url) const;

  /// Where the page can fetch the bytes of a readable file within the file scope.
  Result<std::string> file_url(const std::string& path) const;
  /// Lets the page read and show a file that the user picked, for the rest of the run.
  void allow_picked(const Path& path);

 private:
  platform::ResourceResponse embedded_asset(const std::string& path) const;
  platform::ResourceResponse local_file(std::string_view path) const;

  const AppContext& context_;
  PageAccess access_;
  std::string asset_route_;  ///< The beginning of the URL path of a file in the asset scope.
  std::string file_route_;   ///< The same for the file scope.
  PathScope asset_scope_;
  PathScope file_scope_;
};

}  // namespace orlint::webview
