#pragma once

#include "platform/desktop.h"
#include "platform/linux/desktop/gobject.h"

// The dialogs of `Window`.
namespace orlint::platform {

void open_message_dialog(GtkWindow* parent, MessageKind kind, const std::string& text,
                         MessageAnswer answer);

void open_file_dialog(GtkWindow* parent, const FileDialogOptions& options,
                      std::function<void(std::vector<Path>)> done);

}  // namespace orlint::platform
