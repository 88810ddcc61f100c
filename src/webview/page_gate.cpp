#include "webview/page_gate.h"

#include <boost/url/encode.hpp>
#include <boost/url/rfc/unreserved_chars.hpp>

#include "base/json_writer.h"
#include "base/url.h"
#include "embedded/host_script.h"
#include "webview/content_type.h"

namespace orlint::webview {
namespace {

using platform::ResourceResponse;

bool has_origin(const std::optional<Url>& url, std::string_view origin) {
  return url && url->scheme + "://" + url->authority == origin;
}

ResourceResponse forbidden() {
  return {403, "Forbidden", "text/plain"};
}

ResourceResponse not_found(std::string why) {
  return {404, "Not Found", "text/plain", {}, std::move(why)};
}

PageAccess serving_page_from(const std::string& server, PageAccess access) {
  if (!server.empty()) access.page_origin = server;
  return access;
}

Result<void> require_readable(const Path& file) {
  auto opened = TRY(platform::File::open(file));
  char first = 0;
  TRY(opened.read({&first, 1}));
  return {};
}

/// A local file is an image or plain bytes, never a document or a script.
ResourceResponse file_response(const std::optional<Path>& file) {
  if (!file) return forbidden();
  if (const auto info = platform::file_info(*file); !info || !info->is_file) return not_found("");
  const auto type = content_type(platform::path_text(file->filename()));
  return {200, "OK", std::string(type.starts_with("image/") ? type : kPlainBytes), {}, *file};
}

}  // namespace

PageGate::PageGate(const AppContext& context, const ScopeFolders& folders, PageAccess access)
    : context_(context),
      access_(serving_page_from(context.page_server, std::move(access))),
      asset_route_('/' + access_.key + "/asset/"),
      file_route_('/' + access_.key + "/file/"),
      asset_scope_(context.config.asset_scope, folders),
      file_scope_(context.permissions.file_scope, folders) {}

std::string PageGate::start_url() const {
  return access_.page_origin + '/' + context_.config.window.url;
}

std::string PageGate::start_script(std::string_view channel) const {
  const std::map<std::string, std::string> settings = {
      {"assetBase", access_.asset_origin + asset_route_},
      {"key", access_.key},
      {"origin", access_.page_origin}};
  return "((settings, channel) => {\n" + std::string(embedded::host_script()) + "})(" +
         to_json(settings) + ", " + std::string(channel) + ");";
}

bool PageGate::is_own(std::string_view url) const {
  return has_origin(parse_url(url), access_.page_origin);
}

bool PageGate::serves(std::string_view url) const {
  return is_own(url) || has_origin(parse_url(url), access_.asset_origin);
}

std::optional<std::string_view> PageGate::admit_message(std::string_view source,
                                                        std::string_view message) const {
  if (!is_own(source) || !message.starts_with(access_.key)) return std::nullopt;
  return message.substr(access_.key.size());
}

ResourceResponse PageGate::respond(std::string_view url) const {
  const auto parsed = parse_url(url);
  if (has_origin(parsed, access_.page_origin)) return embedded_asset(parsed->path);
  if (!has_origin(parsed, access_.asset_origin)) return forbidden();
  auto response = local_file(parsed->path);
  response.headers = {{"Access-Control-Allow-Origin", access_.page_origin},
                      {"Cache-Control", "no-store"},
                      // An SVG image could carry a script.
                      {"Content-Security-Policy", "sandbox"},
                      {"X-Content-Type-Options", "nosniff"}};
  return response;
}

Result<std::string> PageGate::file_url(const std::string& path) const {
  const auto file = TRY(or_fail(file_scope_.admit(path), "forbidden path: " + path));
  TRY(require_readable(file));
  return access_.asset_origin + file_route_ +
         boost::urls::encode(path, boost::urls::unreserved_chars);
}

void PageGate::allow_picked(const Path& path) {
  asset_scope_.allow(path);
  file_scope_.allow(path);
}

ResourceResponse PageGate::embedded_asset(const std::string& path) const {
  auto asset = context_.assets.find(path);
  if (!asset) return not_found(std::move(asset.error()));
  return {200, "OK", std::string(asset->content_type), {}, std::move(asset->bytes)};
}

ResourceResponse PageGate::local_file(std::string_view path) const {
  if (path.starts_with(asset_route_)) {
    return file_response(asset_scope_.admit(path.substr(asset_route_.size())));
  }
  if (path.starts_with(file_route_) && require_grant(context_, "plugin:fs|read_file")) {
    return file_response(file_scope_.admit(path.substr(file_route_.size())));
  }
  return forbidden();
}

}  // namespace orlint::webview
