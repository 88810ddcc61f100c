#include "bridge/account.h"

#include "base/text.h"
#include "platform/process.h"
#include "store/data_root.h"

namespace orlint {
namespace {

/// The stored account of that address, or a new one.
Result<User> account_of(const UsersFile& users, const std::string& email) {
  const auto address = trim_and_lower(email);
  if (address.empty()) return fail("Email is required");
  const auto stored = users.sessions.find(address);
  auto user = stored != users.sessions.end() ? stored->second : User{};
  user.email = address;
  return user;
}

Result<void> make_current(const StorePaths& paths, UsersFile users, const User& user) {
  users.sessions[user.email] = user;
  users.current_user = user;
  return save_users_file(paths, users);
}

}  // namespace

Result<User> login(const AppHandle& app, const std::string& email, const std::string& password) {
  const auto paths = TRY(open_data_root(app));
  const auto users = TRY(load_users_file(paths));
  auto user = TRY(account_of(users, email));
  if (password == platform::environment_value("ORLINT_ADMIN_PASSWORD")) user.is_admin = true;
  TRY(make_current(paths, users, user));
  return user;
}

Result<void> logout(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  auto users = TRY(load_users_file(paths));
  // The session's tokens go first: a sign-out that cannot remove them leaves the user signed in.
  TRY(platform::remove_file(cloud_session_path(paths)));
  users.current_user.reset();
  return save_users_file(paths, users);
}

Result<std::optional<User>> get_current_user(const AppHandle& app) {
  const auto paths = TRY(open_data_root(app));
  return TRY(load_users_file(paths)).current_user;
}

Result<User> sync_cloud_session(const AppHandle& app, const std::string& email, bool is_admin,
                                const OptionalText& cloud_user_id, const OptionalText& access_token,
                                const OptionalText& refresh_token,
                                std::optional<std::int64_t> expires_at) {
  const auto paths = TRY(open_data_root(app));
  const auto users = TRY(load_users_file(paths));
  auto user = TRY(account_of(users, email));
  user.is_admin = is_admin;
  if (auto given = non_blank(cloud_user_id)) user.cloud_user_id = std::move(given);
  TRY(make_current(paths, users, user));

  if (const auto token = non_blank(access_token); token && user.cloud_user_id) {
    const CloudBridgeSession session{.access_token = *token,
                                     .refresh_token = non_blank(refresh_token),
                                     .expires_at = expires_at,
                                     .user_id = *user.cloud_user_id,
                                     .email = user.email};
    ignore_failure(save_cloud_session(cloud_session_path(paths), session));
  }
  return user;
}

}  // namespace orlint
