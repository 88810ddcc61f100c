#include "platform/windows/desktop/dialogs.h"

#include <shobjidl.h>

#include "platform/windows/desktop/com.h"

namespace orlint::platform {
namespace {

/// The form "*.png;*.jpg".
std::wstring filter_pattern(const FileFilter& filter) {
  std::string pattern;
  for (const auto& extension : filter.extensions) {
    pattern += (pattern.empty() ? "*." : ";*.") + extension;
  }
  return to_utf16(pattern);
}

Result<void> set_filters(IFileDialog* dialog, const std::vector<FileFilter>& filters) {
  std::vector<std::pair<std::wstring, std::wstring>> texts;
  std::vector<COMDLG_FILTERSPEC> types;
  texts.reserve(filters.size());  // `types` points into it.
  for (const auto& filter : filters) {
    const auto& [name, pattern] = texts.emplace_back(to_utf16(filter.name), filter_pattern(filter));
    types.push_back({name.c_str(), pattern.c_str()});
  }
  return check_com(dialog->SetFileTypes(static_cast<UINT>(types.size()), types.data()));
}

Result<void> set_start_folder(IFileDialog* dialog, const Path& folder) {
  ComPtr<IShellItem> item;
  TRY(check_com(
      SHCreateItemFromParsingName(folder.preferred().c_str(), nullptr, IID_PPV_ARGS(&item))));
  return check_com(dialog->SetFolder(item.Get()));
}

Result<void> configure(IFileDialog* dialog, const FileDialogOptions& options) {
  FILEOPENDIALOGOPTIONS flags = 0;
  TRY(check_com(dialog->GetOptions(&flags)));
  flags |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (options.multiple) flags |= FOS_ALLOWMULTISELECT;
  if (options.pick_folder) flags |= FOS_PICKFOLDERS;
  TRY(check_com(dialog->SetOptions(flags)));
  if (!options.title.empty()) TRY(check_com(dialog->SetTitle(to_utf16(options.title).c_str())));
  if (!options.pick_folder && !options.filters.empty()) TRY(set_filters(dialog, options.filters));
  if (!options.start_folder.empty()) ignore_failure(set_start_folder(dialog, options.start_folder));
  return {};
}

Result<std::vector<Path>> picked_paths(IFileOpenDialog* dialog) {
  ComPtr<IShellItemArray> items;
  TRY(check_com(dialog->GetResults(&items)));
  DWORD count = 0;
  TRY(check_com(items->GetCount(&count)));
  std::vector<Path> paths;
  for (DWORD i = 0; i < count; ++i) {
    ComPtr<IShellItem> item;
    TRY(check_com(items->GetItemAt(i, &item)));
    const auto path =
        TRY(read_com_text(*item.Get(), &IShellItem::GetDisplayName, SIGDN_FILESYSPATH));
    paths.push_back(local_path(path));
  }
  return paths;
}

int message_box(HWND owner, const std::string& title, const std::string& text, UINT style) {
  return MessageBoxW(owner, to_utf16(text).c_str(), to_utf16(title).c_str(), style);
}

}  // namespace

bool run_message_box(HWND owner, MessageKind kind, const std::string& title,
                     const std::string& text) {
  const UINT style =
      kind == MessageKind::confirm ? MB_OKCANCEL | MB_ICONWARNING : MB_OK | MB_ICONINFORMATION;
  return message_box(owner, title, text, style) == IDOK;
}

void show_fatal_message(const std::string& title, const std::string& text) {
  message_box(nullptr, title, text, MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

Result<std::vector<Path>> run_file_dialog(HWND owner, const FileDialogOptions& options) {
  const auto dialog = TRY(create_com_object<IFileOpenDialog>(CLSID_FileOpenDialog));
  TRY(configure(dialog.Get(), options));
  TRY(check_com(dialog->Show(owner)));
  return picked_paths(dialog.Get());
}

}  // namespace orlint::platform
