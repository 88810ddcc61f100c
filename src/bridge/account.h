#pragma once

#include "platform/app_handle.h"
#include "store/records.h"

// The commands by which the page tells the native side who is signed in.
namespace orlint {

/// A local sign-in without the cloud. The password in ORLINT_ADMIN_PASSWORD, if one is set, makes
/// the account an administrator.
Result<User> login(const AppHandle& app, const std::string& email, const std::string& password);

/// Clears the current user and deletes the cloud tokens; fails if they stay.
Result<void> logout(const AppHandle& app);

Result<std::optional<User>> get_current_user(const AppHandle& app);

/// Makes the cloud's user the current one and, given an access token, keeps it for the bridge.
Result<User> sync_cloud_session(const AppHandle& app, const std::string& email, bool is_admin,
                                const OptionalText& cloud_user_id, const OptionalText& access_token,
                                const OptionalText& refresh_token,
                                std::optional<std::int64_t> expires_at);

}  // namespace orlint
