#include "platform/desktop.h"
#include "platform/windows/desktop/event_loop.h"
#include "platform/windows/desktop/native_window.h"

#include <shellapi.h>

#include <chrono>
#include <ranges>

// The running copy is whoever holds a named mutex, which the system frees however a process ends.
// It takes later launches at a hidden window.
namespace orlint::platform {
namespace {

using namespace std::chrono_literals;

constexpr std::string_view kRole = "instance";
constexpr auto kHandOverLimit = 30s;
constexpr DWORD kAnswerLimitMs = 5000;
constexpr DWORD kRetryMs = 50;

/// The working folder, then each argument after a NUL.
std::string pack(const Launch& launch) {
  auto bytes = launch.working_folder;
  for (const auto& argument : launch.arguments) bytes += '\0' + argument;
  return bytes;
}

Launch unpack(std::string_view bytes) {
  Launch launch{.working_folder = std::string(bytes.substr(0, bytes.find('\0')))};
  for (const auto argument : bytes | std::views::split('\0') | std::views::drop(1)) {
    launch.arguments.emplace_back(argument.begin(), argument.end());
  }
  return launch;
}

Result<void> listen_for_launches(std::function<void(const Launch&)> on_launch) {
  static NativeWindow window;
  const auto on_message = [on_launch](UINT message, WPARAM, LPARAM lparam) {
    if (message != WM_COPYDATA) return std::optional<LRESULT>();
    // A copy that is on its way out declines, so that the new one takes its place.
    if (event_loop_stopped()) return std::optional<LRESULT>(FALSE);
    const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    post_to_event_loop(
        std::bind_front(on_launch, unpack({static_cast<const char*>(data.lpData), data.cbData})));
    return std::optional<LRESULT>(TRUE);
  };
  TRY(window.create(kRole, WS_POPUP, on_message));
  window.admit(WM_COPYDATA);
  return {};
}

/// Whether the running copy took `launch`.
bool hand_over(const Launch& launch) {
  const HWND window = FindWindowW(NativeWindow::class_name(kRole).c_str(), nullptr);
  if (!window) return false;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  AllowSetForegroundWindow(process);

  auto bytes = pack(launch);
  const COPYDATASTRUCT data{.cbData = static_cast<DWORD>(bytes.size()), .lpData = bytes.data()};
  DWORD_PTR taken = FALSE;
  return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                             SMTO_ERRORONEXIT, kAnswerLimitMs, &taken) &&
         taken;
}

}  // namespace

Launch this_launch() {
  std::error_code ignored;
  Launch launch{.working_folder = to_utf8(std::filesystem::current_path(ignored).native())};
  int count = 0;
  const Owned<wchar_t**, LocalFree> arguments(CommandLineToArgvW(GetCommandLineW(), &count));
  for (int i = 0; i < count; ++i) launch.arguments.push_back(to_utf8(arguments.get()[i]));
  return launch;
}

Result<Instance> claim_single_instance(std::function<void(const Launch&)> on_launch) {
  // The right to wait is all that an elevated copy's mutex would grant.
  const auto name = L"Local\\" + NativeWindow::class_name(kRole);
  static const Handle mutex(CreateMutexExW(nullptr, name.c_str(), 0, SYNCHRONIZE));
  if (!mutex) return last_error();

  const auto deadline = std::chrono::steady_clock::now() + kHandOverLimit;
  for (DWORD wait = 0; std::chrono::steady_clock::now() < deadline; wait = kRetryMs) {
    const DWORD outcome = WaitForSingleObject(mutex.get(), wait);
    if (outcome == WAIT_FAILED) return last_error();
    if (outcome != WAIT_TIMEOUT) {
      TRY(listen_for_launches(std::move(on_launch)));
      return Instance::first;
    }
    if (hand_over(this_launch())) return Instance::handed_over;
  }
  return fail("another copy is running but does not answer");
}

}  // namespace orlint::platform
