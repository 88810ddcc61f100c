#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/result.h"

// What all Win32 callers share.
namespace orlint::platform {

/// In UTF-16 units, with its terminator.
inline constexpr DWORD kLongestPath = 32768;

std::wstring to_utf16(std::string_view text);
/// Unpaired surrogates become U+FFFD.
std::string to_utf8(std::wstring_view text);

/// The system's text for an error code or `HRESULT`. `module` is asked too, for codes of its own.
std::string error_text(DWORD code, HMODULE module = nullptr);

inline std::unexpected<std::string> last_error() {
  return fail(error_text(GetLastError()));
}

/// Success if a Win32 call answered true, else the text of its error.
inline Result<void> check(BOOL succeeded) {
  if (!succeeded) return last_error();
  return {};
}

/// The path that `ask(buffer)` writes into `kLongestPath` units, answering its length.
Result<std::wstring> ask_path(auto ask) {
  std::wstring path(kLongestPath, L'\0');
  const DWORD length = ask(path.data());
  TRY(check(length != 0));
  path.resize(length);
  return path;
}

template <auto release>
struct Releaser {
  void operator()(auto* resource) const { release(resource); }
};

/// The owner of a handle or pointer that is given back through `release`.
template <class Pointer, auto release>
using Owned = std::unique_ptr<std::remove_pointer_t<Pointer>, Releaser<release>>;

using Handle = Owned<HANDLE, CloseHandle>;

/// Null for `INVALID_HANDLE_VALUE`, so that both of Win32's ways to say "none" read alike.
inline HANDLE valid_or_null(HANDLE handle) {
  return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

/// Keeps the calling thread in a single-threaded COM apartment.
class ComApartment {
 public:
  ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ~ComApartment();

 private:
  bool entered_;
};

}  // namespace orlint::platform
