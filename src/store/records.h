#pragma once

#include <cstdint>

#include "base/record.h"

// The records kept in the data root's files.
namespace orlint {

using Texts = std::vector<std::string>;
using OptionalText = std::optional<std::string>;

struct ChangelogEntry {
  std::string version;
  std::string date;
  Texts notes;

  bool operator==(const ChangelogEntry&) const = default;

  static constexpr auto layout() {
    using R = ChangelogEntry;
    return Layout("ChangelogEntry",
                  field("version", &R::version),
                  field("date", &R::date),
                  field("notes", &R::notes));
  }
};

struct Product {
  std::string id;
  std::string name;
  std::string tagline;
  std::string description;
  Texts features;
  OptionalText latest_version;
  std::string accent;
  std::vector<ChangelogEntry> changelog;  ///< Newest first.
  OptionalText icon_path;                 ///< Relative to the data root, with "/".
  OptionalText icon_url;                  ///< Where the cloud keeps the icon.

  bool operator==(const Product&) const = default;

  static constexpr auto layout() {
    using R = Product;
    return Layout("Product",
                  field("id", &R::id),
                  field("name", &R::name),
                  field("tagline", &R::tagline),
                  field("description", &R::description),
                  field("features", &R::features),
                  field("latestVersion", &R::latest_version),
                  field("accent", &R::accent),
                  field("changelog", &R::changelog),
                  defaulted("iconPath", &R::icon_path),
                  defaulted("iconUrl", &R::icon_url));
  }
};

/// catalog.json
struct Catalog {
  std::vector<Product> products;    ///< In display order.
  std::uint32_t marketing_rev = 0;  ///< The revision of the built-in copy last applied.

  bool operator==(const Catalog&) const = default;

  static constexpr auto layout() {
    using R = Catalog;
    return Layout(
        "Catalog", field("products", &R::products), defaulted("marketingRev", &R::marketing_rev));
  }
};

struct User {
  std::string email;
  bool is_admin = false;
  OptionalText cloud_user_id;

  static constexpr auto layout() {
    using R = User;
    return Layout("User",
                  field("email", &R::email),
                  field("isAdmin", &R::is_admin),
                  defaulted("cloudUserId", &R::cloud_user_id));
  }
};

/// users.json
struct UsersFile {
  std::optional<User> current_user;
  std::map<std::string, User> sessions;  ///< Every account seen on this PC, by e-mail address.

  static constexpr auto layout() {
    using R = UsersFile;
    return Layout(
        "UsersFile", field("currentUser", &R::current_user), field("sessions", &R::sessions));
  }
};

/// prefs.json
struct UiPrefs {
  OptionalText shell_theme;

  static constexpr auto layout() {
    return Layout("UiPrefs", defaulted("shellTheme", &UiPrefs::shell_theme));
  }
};

/// cloud_session.json
struct CloudBridgeSession {
  std::string access_token;
  OptionalText refresh_token;
  std::optional<std::int64_t> expires_at;
  std::string user_id;
  std::string email;

  static constexpr auto layout() {
    using R = CloudBridgeSession;
    return Layout("CloudBridgeSession",
                  field("accessToken", &R::access_token),
                  defaulted("refreshToken", &R::refresh_token),
                  defaulted("expiresAt", &R::expires_at),
                  field("userId", &R::user_id),
                  defaulted("email", &R::email));
  }
};

/// releases/<id>/<version>/manifest.json, beside the build that it describes.
struct ReleaseManifest {
  std::string product_id;
  std::string version;
  std::string filename;
  std::uint64_t size = 0;
  std::string sha256;
  std::string uploaded_at;
  Texts changelog_notes;

  static constexpr auto layout() {
    using R = ReleaseManifest;
    return Layout("ReleaseManifest",
                  field("productId", &R::product_id),
                  field("version", &R::version),
                  field("filename", &R::filename),
                  field("size", &R::size),
                  field("sha256", &R::sha256),
                  field("uploadedAt", &R::uploaded_at),
                  field("changelogNotes", &R::changelog_notes));
  }
};

/// installs/<id>/installed.json
struct InstalledInfo {
  std::string product_id;
  std::string version;
  std::string path;  ///< Of the tool's program file.
  std::string installed_at;
  OptionalText release_sha256;

  static constexpr auto layout() {
    using R = InstalledInfo;
    return Layout("InstalledInfo",
                  field("productId", &R::product_id),
                  field("version", &R::version),
                  field("path", &R::path),
                  field("installedAt", &R::installed_at),
                  defaulted("releaseSha256", &R::release_sha256));
  }
};

}  // namespace orlint
