/** The cloud's tables as the page uses them. They are defined in supabase/migrations. */

export type ProductRow = {
  id: string;
  name: string;
  tagline: string | null;
  description: string | null;
  accent: string | null;
  latest_version: string | null;
  features: unknown;
  sort_order: number;
  icon_path: string | null;
  is_published: boolean;
};

export type ReleaseRow = {
  id: string;
  product_id: string;
  version: string;
  filename: string;
  size_bytes: number;
  sha256: string;
  storage_path: string;
  download_url: string | null;
  is_latest: boolean;
  uploaded_at: string;
  uploaded_by: string | null;
  changelog_notes: unknown;
};

export type Profile = {
  id: string;
  email: string;
  display_name: string | null;
  is_admin: boolean;
};

type FriendsProfileRow = { user_id: string; display_name: string | null };

type FeedbackRow = {
  user_id: string | null;
  email: string | null;
  name: string | null;
  category: string;
  message: string;
  launcher_version: string | null;
  product_focus: string | null;
};

type Table<Row> = { Row: Row; Insert: Partial<Row>; Update: Partial<Row>; Relationships: [] };

export type Database = {
  public: {
    Tables: {
      products: Table<ProductRow>;
      releases: Table<ReleaseRow>;
      profiles: Table<Profile>;
      roamnest_profiles: Table<FriendsProfileRow>;
      feedback: Table<FeedbackRow>;
    };
    Views: Record<never, never>;
    Functions: Record<never, never>;
  };
};

/** A JSON column that should hold a list of texts; whatever else it holds is dropped. */
export function textList(column: unknown): string[] {
  return Array.isArray(column) ? column.filter((item) => typeof item === "string") : [];
}
