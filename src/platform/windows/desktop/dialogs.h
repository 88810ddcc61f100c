#pragma once

#include "platform/desktop.h"
#include "platform/windows/win32.h"

// Each runs a message loop of its own until the user has answered.
namespace orlint::platform {

/// True for OK.
bool run_message_box(HWND owner, MessageKind kind, const std::string& title,
                     const std::string& text);

/// Being cancelled is one of its failures.
Result<std::vector<Path>> run_file_dialog(HWND owner, const FileDialogOptions& options);

}  // namespace orlint::platform
