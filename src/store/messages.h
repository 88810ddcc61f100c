#pragma once

#include "store/records.h"

// The records that only cross between the native side and the page.
namespace orlint {

struct CloudProductSync {
  std::string id;
  std::string name;
  std::string tagline;
  std::string description;
  std::string accent;
  OptionalText latest_version;
  std::optional<Texts> features;
  OptionalText icon_url;

  static constexpr auto layout() {
    using R = CloudProductSync;
    return Layout("CloudProductSync",
                  field("id", &R::id),
                  field("name", &R::name),
                  field("tagline", &R::tagline),
                  field("description", &R::description),
                  field("accent", &R::accent),
                  field("latestVersion", &R::latest_version),
                  field("features", &R::features),
                  field("iconUrl", &R::icon_url));
  }
};

struct LatestVersionUpdate {
  std::string product_id;
  std::string version;

  static constexpr auto layout() {
    using R = LatestVersionUpdate;
    return Layout(
        "LatestVersionUpdate", field("productId", &R::product_id), field("version", &R::version));
  }
};

struct ProductStatus {
  Product product;
  std::optional<InstalledInfo> installed;
  bool has_release = false;
  bool update_available = false;
  bool running = false;

  static constexpr auto layout() {
    using R = ProductStatus;
    return Layout("ProductStatus",
                  field("product", &R::product),
                  field("installed", &R::installed),
                  field("hasRelease", &R::has_release),
                  field("updateAvailable", &R::update_available),
                  field("running", &R::running));
  }
};

struct AppBuildInfo {
  std::string version;
  OptionalText sha256;  ///< Of the running program file.

  static constexpr auto layout() {
    using R = AppBuildInfo;
    return Layout("AppBuildInfo", field("version", &R::version), field("sha256", &R::sha256));
  }
};

struct UploadReleaseResult {
  ReleaseManifest manifest;
  Catalog catalog;

  static constexpr auto layout() {
    using R = UploadReleaseResult;
    return Layout(
        "UploadReleaseResult", field("manifest", &R::manifest), field("catalog", &R::catalog));
  }
};

/// The payload of the event "install-progress".
struct InstallProgress {
  std::string product_id;
  std::uint8_t percent = 0;
  std::string stage;

  static constexpr auto layout() {
    using R = InstallProgress;
    return Layout("InstallProgress",
                  field("productId", &R::product_id),
                  field("percent", &R::percent),
                  field("stage", &R::stage));
  }
};

}  // namespace orlint
