#include "fuzz/targets.h"

#include <ranges>

#include "base/json_reader.h"
#include "base/json_writer.h"
#include "bridge/request.h"
#include "shell/command_table.h"
#include "store/built_in_catalog.h"
#include "support/fixture.h"

namespace orlint::test {
namespace {

void require(bool holds, const char* promise) {
  if (!holds) throw std::logic_error(promise);
}

template <class T>
void read_as(std::string_view bytes) {
  const auto record = parse_json<T>(bytes);
  if (!record) return require(record.error().contains(" at line "), "a fault has a position");
  const auto reread = parse_json<T>(to_json(*record, JsonStyle::pretty));
  require(reread && to_json(*reread) == to_json(*record), "what was read survives a save");
}

void feed_reader(std::string_view bytes) {
  read_as<Catalog>(bytes);
  read_as<UsersFile>(bytes);
  read_as<CloudBridgeSession>(bytes);
  read_as<ReleaseManifest>(bytes);
}

/// Each line is a call by an administrator whose data root holds one cached build.
void feed_dispatcher(std::string_view bytes) {
  const TempFolder folder;
  const AppHandle app{.data_folder = [&] { return folder.path() / "a/b/root"; },
                      .emit = [](auto, auto) {},
                      .exit = [](int) {}};
  const auto paths = must(open_data_root(app));
  must(save_users_file(paths, {.current_user = User{.is_admin = true}}));
  const auto release = release_dir(paths, "ferrymoth", "1");
  folder.write(release / "a.exe", "build");
  folder.write(release_manifest_path(release),
               to_json(ReleaseManifest{.version = "1", .filename = "a.exe"}));

  for (const auto line : std::views::split(bytes, '\n')) {
    Call call;
    const auto read = read_call({line.begin(), line.end()}, call);
    const auto outcome =
        read ? invoke_handler(app, call.command, call.arguments) : fail(read.error());
    require(parse_json<Json>(outcome_message(call.id, outcome)).has_value(), "an answer is JSON");
  }
  require(load_catalog(paths) && load_users_file(paths) && load_ui_prefs(paths), "the files read");
  require(names_in(folder.path() / "a") == Texts{"b"} &&
              names_in(paths.root.parent_path()) == Texts{"root"},
          "nothing is written outside the data root");
}

void feed_bridge(std::string_view bytes) {
  static const TempFolder folder;
  static const auto paths = must(open_data_root({.data_folder = [] { return folder.path(); }}));
  const auto response = answer_bridge_request(paths, "s3cret", bytes);
  if (!response) return require(bytes.size() <= kBridgeRequestLimit, "a request has an end");
  require(bytes.contains("s3cret") || !response->contains(" 404 "), "only the token opens it");
}

Texts reader_cases() {
  return {
      to_json(default_catalog()),
      R"({"currentUser":["a",true],"sessions":{"\ud83d\ude00":{"email":"\n","isAdmin":false}}})",
      R"({"accessToken":"t","expiresAt":-9223372036854775808,"userId":"u","x":[1.5e-7,null]})",
      R"(["p","v","f",18446744073709551615,"s","u",["n"]])"};
}

Texts dispatcher_cases() {
  return {
      R"({"id":1,"cmd":"create_product","args":{"id":"a","name":"Σ","tagline":"","description":"","accent":"#abc"}}
{"id":2,"cmd":"reorder_products","args":{"order":["a"]}}
{"id":3,"cmd":"delete_product","args":{"productId":"a"}})",
      R"({"cmd":"sync_cloud_products","args":{"products":[["ferrymoth","../n","t","d","a","1",["f"],"x.png"]]}}
{"cmd":"install_product","args":{"productId":"ferrymoth"}}
{"cmd":"get_all_statuses"}
{"cmd":"launch_product","args":{"productId":"ferrymoth","runAsAdmin":false}}
{"cmd":"uninstall_product","args":{"productId":"ferrymoth"}})",
      R"({"cmd":"cache_release_from_url","args":{"productId":"ferrymoth","version":"v../2","filename":"a.exe","downloadUrl":"http://a@[::2]:1/%41?b#c","sha256":"","changelogNotes":[],"setLatest":true}}
{"cmd":"cache_release_from_url","args":{"productId":"ferrymoth","version":"2","filename":"a.exe","downloadUrl":"http://127.0.0.1.invalid/","sha256":"","changelogNotes":[],"setLatest":true}})",
      R"({"cmd":"sync_latest_versions","args":{"updates":[{"productId":"x","version":"+1.0","productId":"ferrymoth"}]}}
{"cmd":"set_latest_version","args":{"productId":"ferrymoth","version":"1"}}
{"cmd":"upload_release","args":{"productId":"ferrymoth","version":"3","sourcePath":".\\","changelogNotes":["n"],"setLatest":true}})",
      R"({"cmd":"sync_cloud_session","args":{"email":"İ","isAdmin":true,"cloudUserId":"u","accessToken":"t","expiresAt":1}}
{"cmd":"set_shell_theme","args":{"theme":"\u0000"}}
{"cmd":"reset_local_data"}
{"id":4,"cmd":"login","args":{"email":"\ud800"}})"};
}

Texts bridge_cases() {
  return {"GET /roamnest/friends?q=%41 HTTP/1.1\r\nX-Orlint-Bridge-Token: s3cret\r\n\r\n",
          "POST / HTTP/1.0\r\nContent-Length: 2\r\nX-Orlint-Bridge-Token: wrong\r\n\r\n{}",
          "PUT /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n2;x=y\r\n{}\r\n0\r\nA: b\r\n\r\n"};
}

}  // namespace

std::span<const FuzzTarget> fuzz_targets() {
  static const FuzzTarget targets[] = {{"reader", feed_reader, reader_cases()},
                                       {"dispatcher", feed_dispatcher, dispatcher_cases()},
                                       {"bridge", feed_bridge, bridge_cases()}};
  return targets;
}

}  // namespace orlint::test
