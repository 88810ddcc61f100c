import { invoke } from "./invoke.ts";
import type {
  AppBuildInfo,
  BridgeInfo,
  Catalog,
  CloudProductSync,
  InstalledInfo,
  LatestVersionUpdate,
  ProductStatus,
  ReleaseManifest,
  UiPrefs,
  UploadReleaseResult,
  User,
} from "./types.ts";

interface ReleaseUpload {
  productId: string;
  version: string;
  sourcePath: string;
  changelogNotes: string[];
  setLatest: boolean;
}

interface ReleaseDownload {
  productId: string;
  version: string;
  filename: string;
  downloadUrl: string;
  sha256: string;
  changelogNotes?: string[] | null;
  setLatest?: boolean | null;
  skipIfCached?: boolean | null;
}

interface NewProduct {
  id: string;
  name: string;
  tagline: string;
  description: string;
  accent: string;
  iconSourcePath?: string | null;
}

/** One wrapper per native command. A wrapper fills in defaults; it checks and catches nothing. */
export const commands = {
  getAppVersion: () => invoke<string>("get_app_version"),
  getAppBuildInfo: () => invoke<AppBuildInfo>("get_app_build_info"),
  getDataRoot: () => invoke<string>("get_data_root"),
  getBridgeInfo: () => invoke<BridgeInfo>("get_bridge_info"),
  getUiPrefs: () => invoke<UiPrefs>("get_ui_prefs"),
  setShellTheme: (theme: string) => invoke<UiPrefs>("set_shell_theme", { theme }),
  resetLocalData: () => invoke("reset_local_data"),
  applyLauncherUpdate: (downloadUrl: string, expectedSha256: string | null = null) =>
    invoke("apply_launcher_update", { downloadUrl, expectedSha256 }),

  getCurrentUser: () => invoke<User | null>("get_current_user"),
  login: (email: string, password: string) => invoke<User>("login", { email, password }),
  logout: () => invoke("logout"),
  syncCloudSession: (
    email: string,
    isAdmin: boolean,
    cloudUserId: string | null,
    accessToken: string | null = null,
    refreshToken: string | null = null,
    expiresAt: number | null = null,
  ) =>
    invoke<User>("sync_cloud_session", {
      email,
      isAdmin,
      cloudUserId,
      accessToken,
      refreshToken,
      expiresAt,
    }),

  getCatalog: () => invoke<Catalog>("get_catalog"),
  createProduct: (product: NewProduct) =>
    invoke<Catalog>("create_product", {
      id: product.id,
      name: product.name,
      tagline: product.tagline,
      description: product.description,
      accent: product.accent,
      iconSourcePath: product.iconSourcePath ?? null,
    }),
  updateProductCopy: (productId: string, tagline: string, description: string, accent: string) =>
    invoke<Catalog>("update_product_copy", { productId, tagline, description, accent }),
  setProductIcon: (productId: string, iconSourcePath: string) =>
    invoke<Catalog>("set_product_icon", { productId, iconSourcePath }),
  deleteProduct: (productId: string) => invoke<Catalog>("delete_product", { productId }),
  reorderProducts: (order: string[]) => invoke<Catalog>("reorder_products", { order }),
  applyProductOrder: (order: string[]) => invoke<Catalog>("apply_product_order", { order }),
  syncCloudProducts: (products: CloudProductSync[]) =>
    invoke<Catalog>("sync_cloud_products", {
      products: products.map((product) => ({
        id: product.id,
        name: product.name,
        tagline: product.tagline,
        description: product.description,
        accent: product.accent,
        latestVersion: product.latestVersion ?? null,
        features: product.features ?? null,
        iconUrl: product.iconUrl ?? null,
      })),
    }),

  listReleases: (productId: string) => invoke<ReleaseManifest[]>("list_releases", { productId }),
  uploadRelease: (upload: ReleaseUpload) => invoke<UploadReleaseResult>("upload_release", upload),
  setLatestVersion: (productId: string, version: string) =>
    invoke<Catalog>("set_latest_version", { productId, version }),
  syncLatestVersions: (updates: LatestVersionUpdate[]) =>
    invoke<Catalog>("sync_latest_versions", { updates }),
  cacheReleaseFromUrl: (release: ReleaseDownload) =>
    invoke<Catalog>("cache_release_from_url", {
      productId: release.productId,
      version: release.version,
      filename: release.filename,
      downloadUrl: release.downloadUrl,
      sha256: release.sha256,
      changelogNotes: release.changelogNotes ?? [],
      setLatest: release.setLatest ?? true,
      skipIfCached: release.skipIfCached ?? false,
    }),

  getAllStatuses: () => invoke<ProductStatus[]>("get_all_statuses"),
  getProductStatus: (productId: string) =>
    invoke<ProductStatus>("get_product_status", { productId }),
  installProduct: (productId: string) => invoke<InstalledInfo>("install_product", { productId }),
  uninstallProduct: (productId: string) => invoke("uninstall_product", { productId }),
  launchProduct: (productId: string, runAsAdmin: boolean) =>
    invoke("launch_product", { productId, runAsAdmin }),
  quitProduct: (productId: string) => invoke("quit_product", { productId }),
};
