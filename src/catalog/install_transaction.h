#pragma once

#include "store/data_root.h"

// Makes an install all or nothing, even if the launcher is killed in the middle of it.
//
// The old record and "app" folder wait in installs/<id>.previous/, where the search for programs
// never looks. Saving the new record is the one step that decides: while the waiting room exists, a
// record in installs/<id>/ means that the install is done, and none means that it is to be undone.
namespace orlint {

/// Sets the old install aside, lets `fill` install into an empty "app" folder, and saves the record
/// that it answers. On any failure the old install is back in its place. Refuses while the old
/// program, or any program in the install folder, runs.
Result<InstalledInfo> replace_install(
    const StorePaths& paths, const std::string& product_id,
    const std::function<Result<InstalledInfo>(const Path& app_folder)>& fill);

/// Finishes or undoes an install that was cut short, and deletes what an uninstall or an install
/// left, as far as it can: what cannot be deleted yet waits under a name of its own, and stands in
/// the way of no later change. Does nothing when there was none, and fails while an installer still
/// runs.
Result<void> settle_install(const StorePaths& paths, const std::string& product_id);

/// Removes a product's install folder, and whatever was set aside from it: at once, or, when a
/// file cannot be deleted, what is left of it at the next settling, the product being uninstalled
/// either way. Refuses while a program in it runs (found by its file and among the processes) or a
/// file in it is held, rather than leave the tool without its files.
Result<void> remove_install(const StorePaths& paths, const std::string& product_id);

}  // namespace orlint
