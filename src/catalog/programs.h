#pragma once

#include "store/data_root.h"

// Which file on the disk is a product's program.
namespace orlint {

/// The version of an install that was found on the disk without a record.
inline constexpr std::string_view kUnknownVersion = "unknown";

// These go by the file name alone, in any letter case.
bool is_exe_name(std::string_view filename);
bool is_installer_name(std::string_view filename);
bool is_uninstaller_name(std::string_view filename);

/// An existing .exe file that is neither an installer nor an uninstaller, nor a link to one.
bool is_launchable_exe(const Path& path);

/// A launchable program that, in the data root, no link between the root and it leads to. Only
/// the folders below `reached`, which `reach` has given, are looked at again. Outside the data
/// root, a link of a program's name to a file is one too.
bool is_installed_program(const StorePaths& paths, const Path& path, const Path& reached = {});

/// The product's program in `folder` or below: one that bears the product's name, else the largest.
/// Links, and what lies behind them, are neither searched nor taken; nor is `folder` if it is one.
std::optional<Path> locate_installed_exe(const Path& folder, const std::string& product_id,
                                         const std::string& product_name);

/// The install record, after bringing it in line with the disk: an interrupted install is undone, a
/// moved program is found again, a program without a record is adopted, and a record without a
/// program is deleted. What only a link leads to is not installed.
Result<std::optional<InstalledInfo>> resolve_installed_info(const StorePaths& paths,
                                                            const std::string& product_id,
                                                            const std::string& product_name);

}  // namespace orlint
