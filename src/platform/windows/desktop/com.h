#pragma once

#include <objbase.h>
#include <wrl/client.h>

#include "platform/windows/win32.h"

namespace orlint::platform {

using Microsoft::WRL::ComPtr;

/// Success if a COM call succeeded, else the text of its error.
inline Result<void> check_com(HRESULT result) {
  if (FAILED(result)) return fail(error_text(static_cast<DWORD>(result)));
  return {};
}

template <class Interface>
Result<ComPtr<Interface>> create_com_object(const CLSID& class_id) {
  ComPtr<Interface> object;
  TRY(check_com(CoCreateInstance(class_id, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&object))));
  return object;
}

/// The text that `(object.*getter)(arguments..., &text)` hands out for the caller to free.
template <class Object>
Result<std::string> read_com_text(Object& object, auto getter, auto... arguments) {
  wchar_t* text = nullptr;
  TRY(check_com((object.*getter)(arguments..., &text)));
  const Owned<wchar_t*, CoTaskMemFree> owner(text);
  return to_utf8(text ? text : L"");
}

}  // namespace orlint::platform
