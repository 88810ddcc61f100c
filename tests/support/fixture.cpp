#include "support/fixture.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <thread>

#include "base/json_reader.h"
#include "catalog/rules.h"
#include "platform/digest.h"
#include "platform/process.h"
#include "shell/command_table.h"

namespace orlint::test {
namespace {

using namespace std::chrono_literals;

Path beside_tests(const Path& name) {
  return must(platform::program_path()).parent_path() / name;
}

}  // namespace

bool eventually(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  for (; !condition(); std::this_thread::sleep_for(10ms)) {
    if (std::chrono::steady_clock::now() > deadline) return false;
  }
  return true;
}

TempFolder::TempFolder() {
  path_ = must(platform::temp_folder()) / ("orlint Żółć 試 " + must(platform::random_hex(6)));
  must(platform::create_folders(path_));
}

TempFolder::~TempFolder() {
  ignore_failure(platform::remove_tree(path_));
}

Path TempFolder::write(const Path& name, std::string_view bytes) const {
  auto file = (path_ / name).preferred();
  must(platform::write_file(file, bytes, platform::FileMode::program));
  return file;
}

std::string contents(const Path& file) {
  return must(platform::read_file(file));
}

Texts names_in(const Path& folder) {
  Texts names;
  for (const auto& entry : must(platform::list_folder(folder))) {
    names.push_back(platform::path_text(entry.filename()));
  }
  std::ranges::sort(names);
  return names;
}

namespace {

void add_tree(FileTree& tree, const Path& folder, const std::string& prefix) {
  for (const auto& entry : must(platform::list_folder(folder))) {
    const auto name = prefix + platform::path_text(entry.filename());
    if (must(platform::file_info(entry)).is_folder) {
      add_tree(tree, entry, name + '/');
    } else {
      // Streamed, as a look may come while a file is being replaced, when a whole read waits.
      auto& bytes = tree[name];
      must(platform::stream_file(entry, [&](std::string_view piece) -> Result<void> {
        bytes += piece;
        return {};
      }));
    }
  }
}

}  // namespace

FileTree tree_of(const Path& folder) {
  FileTree tree;
  if (platform::path_exists(folder)) add_tree(tree, folder, "");
  return tree;
}

void lay_out(const Path& folder, const FileTree& tree) {
  must(platform::remove_tree(folder));
  must(platform::create_folders(folder));
  for (const auto& [name, bytes] : tree) {
    must(platform::write_file(folder / platform::local_path(name), bytes));
  }
}

std::string sample_tool(std::string_view mark) {
  const auto extension = must(platform::program_path()).extension();
  return contents(beside_tests("orlint-sample-tool") + extension).append(mark);
}

std::string sample_installer() {
  return contents(beside_tests("orlint-sample-setup.exe"));
}

LauncherTest::LauncherTest() {
  app_.data_folder = [this] { return folder_.path() / "data root"; };
  app_.emit = [this](std::string_view event, const std::string& payload) {
    EXPECT_EQ(event, "install-progress");
    const auto progress = must(parse_json<InstallProgress>(payload));
    progress_.push_back(progress.stage + ' ' + std::to_string(progress.percent));
  };
  app_.exit = [this](int code) { exit_code_.set_value(code); };
  paths_ = must(resolve_store_paths(app_));
}

LauncherTest::~LauncherTest() {
  const auto own_name = platform::path_text(folder_.path().filename());
  for (const auto& process : platform::list_processes()) {
    if (process.program.contains(own_name)) platform::terminate_process(process.id);
  }
}

Result<std::string> LauncherTest::invoke(std::string_view command, const Arguments& arguments) {
  return invoke_handler(app_, command, must(parse_json<Json>(serialize(arguments))));
}

boost::json::value LauncherTest::call(std::string_view command, const Arguments& arguments) {
  return boost::json::parse(must(invoke(command, arguments)));
}

std::string LauncherTest::refusal(std::string_view command, const Arguments& arguments) {
  return failure_of(invoke(command, arguments));
}

void LauncherTest::sign_in(bool is_admin) {
  call("sync_cloud_session", {{"email", "ada@example.com"}, {"isAdmin", is_admin}});
}

Arguments LauncherTest::upload_of(const std::string& version, const std::string& filename,
                                  std::string_view bytes) {
  return {{"productId", "ferrymoth"},
          {"version", version},
          {"sourcePath", platform::path_text(folder_.write("builds/" + filename, bytes))},
          {"changelogNotes", boost::json::array()},
          {"setLatest", true}};
}

void LauncherTest::upload(const std::string& version, const std::string& filename,
                          std::string_view bytes) {
  call("upload_release", upload_of(version, filename, bytes));
}

Product LauncherTest::stored_product(const std::string& id) {
  auto catalog = must(load_catalog(paths_));
  return *must(require_product(catalog, id));
}

ProductStatus LauncherTest::status() {
  return must(parse_json<ProductStatus>(must(invoke("get_product_status", ferrymoth_))));
}

Arguments with(Arguments arguments, const Arguments& changes) {
  for (const auto& [key, value] : changes) arguments[key] = value;
  return arguments;
}

}  // namespace orlint::test
