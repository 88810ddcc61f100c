// Shows a test the windows of a Wine desktop as Windows programs see them. It answers each line of
// its input with the top-level windows as JSON, after doing what the line says, if anything:
//   post WINDOW MESSAGE WPARAM   posts a message
//   fill WINDOW WORD             sets a field's text
//   resize WINDOW WIDTH HEIGHT   asks for an outer size
//   restart-taskbar WINDOW       loses that window's tray icon, and announces a new taskbar

#include <boost/json.hpp>
#include <iostream>
#include <sstream>

#include "platform/windows/win32.h"

#include <shellapi.h>

namespace {

namespace json = boost::json;

std::string read_text(HWND window, auto getter) {
  std::wstring text(1024, L'\0');
  text.resize(static_cast<std::size_t>(getter(window, text.data(), static_cast<int>(text.size()))));
  return orlint::platform::to_utf8(text);
}

/// The colour at the middle of a window's client area as [R, G, B]; null where it cannot be read.
json::value middle_colour(HWND window, const RECT& client) {
  const HDC context = GetDC(window);
  const COLORREF colour =
      GetPixel(context, (client.right - client.left) / 2, (client.bottom - client.top) / 2);
  ReleaseDC(window, context);
  if (colour == CLR_INVALID) return nullptr;
  return json::array{GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

BOOL CALLBACK add_window(HWND window, LPARAM list) {
  WINDOWINFO info{.cbSize = sizeof(info)};
  if (!GetWindowInfo(window, &info)) return TRUE;
  json::array children;
  if (!(info.dwStyle & WS_CHILD)) {
    EnumChildWindows(window, add_window, reinterpret_cast<LPARAM>(&children));
  }
  reinterpret_cast<json::array*>(list)->push_back(
      json::object{{"id", reinterpret_cast<std::uintptr_t>(window)},
                   {"className", read_text(window, GetClassNameW)},
                   {"text", read_text(window, InternalGetWindowText)},
                   {"visible", IsWindowVisible(window) != FALSE},
                   {"minimized", IsIconic(window) != FALSE},
                   {"foreground", GetForegroundWindow() == window},
                   {"middle", middle_colour(window, info.rcClient)},
                   {"x", info.rcClient.left},
                   {"y", info.rcClient.top},
                   {"width", info.rcClient.right - info.rcClient.left},
                   {"height", info.rcClient.bottom - info.rcClient.top},
                   {"children", std::move(children)}});
  return TRUE;
}

void obey(std::istringstream order) {
  std::string verb;
  LONG id = 0;
  std::string first;
  int second = 0;
  order >> verb >> id >> first >> second;
  const auto window = static_cast<HWND>(LongToHandle(id));
  if (verb == "post") {
    PostMessageW(window, std::stoul(first), static_cast<WPARAM>(second), 0);
  } else if (verb == "fill") {
    SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(first.c_str()));
  } else if (verb == "resize") {
    SetWindowPos(window, nullptr, 0, 0, std::stoi(first), second, SWP_NOMOVE | SWP_NOZORDER);
  } else if (verb == "restart-taskbar") {
    NOTIFYICONDATAW icon{.cbSize = sizeof(icon), .hWnd = window};
    Shell_NotifyIconW(NIM_DELETE, &icon);
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
  }
}

}  // namespace

int main() {
  for (std::string line; std::getline(std::cin, line);) {
    obey(std::istringstream(line));
    json::array windows;
    EnumWindows(add_window, reinterpret_cast<LPARAM>(&windows));
    std::cout << windows << '\n' << std::flush;
  }
}
