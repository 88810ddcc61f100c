/** The records that the native commands take and answer. */

export interface ChangelogEntry {
  version: string;
  /** The UTC calendar date, as YYYY-MM-DD. */
  date: string;
  notes: string[];
}

export interface Product {
  id: string;
  name: string;
  tagline: string;
  description: string;
  features: string[];
  latestVersion: string | null;
  accent: string;
  /** Newest first. */
  changelog: ChangelogEntry[];
  /** Relative to the data root, with "/" separators. */
  iconPath: string | null;
  iconUrl: string | null;
}

export interface Catalog {
  /** In display order. */
  products: Product[];
  marketingRev: number;
}

export interface ReleaseManifest {
  productId: string;
  version: string;
  filename: string;
  size: number;
  sha256: string;
  uploadedAt: string;
  changelogNotes: string[];
}

export interface InstalledInfo {
  productId: string;
  /** "unknown" for an executable that was adopted without an install record. */
  version: string;
  path: string;
  installedAt: string;
  releaseSha256: string | null;
}

export interface User {
  email: string;
  isAdmin: boolean;
  cloudUserId: string | null;
}

export interface UiPrefs {
  shellTheme: string | null;
}

export interface ProductStatus {
  product: Product;
  installed: InstalledInfo | null;
  hasRelease: boolean;
  updateAvailable: boolean;
  running: boolean;
}

export interface InstallProgress {
  productId: string;
  percent: number;
  stage: "preparing" | "installing" | "locating" | "copying" | "done";
}

export interface AppBuildInfo {
  version: string;
  sha256: string | null;
}

export interface BridgeInfo {
  baseUrl: string;
  host: string;
  port: number;
  tokenFilename: string;
  tokenHeader: string;
  tokenPath: string;
}

export interface UploadReleaseResult {
  manifest: ReleaseManifest;
  catalog: Catalog;
}

export interface CloudProductSync {
  id: string;
  name: string;
  tagline: string;
  description: string;
  accent: string;
  latestVersion?: string | null;
  features?: string[] | null;
  iconUrl?: string | null;
}

export interface LatestVersionUpdate {
  productId: string;
  version: string;
}
