-- The shared catalog: products, their builds, and the bucket that holds builds and icons.
-- Anyone reads it; only administrators write it.

create table public.products (
  id text primary key check (id <> ''),
  name text not null,
  tagline text,
  description text,
  accent text,
  latest_version text,
  features jsonb not null default '[]',
  sort_order integer not null,
  icon_path text,
  -- Saving the order makes rows without copy. Published, they would blank that copy on every PC.
  is_published boolean not null default false
);

-- A product that is given no place joins the end of the catalog.
create function private.next_sort_order() returns integer
language sql set search_path = '' as $$
  select coalesce(max(sort_order), 0) + 10 from public.products
$$;

alter table public.products alter column sort_order set default private.next_sort_order();

create table public.releases (
  id uuid primary key default gen_random_uuid(),
  product_id text not null references public.products (id) on delete cascade,
  version text not null check (version <> ''),
  filename text not null,
  size_bytes bigint not null check (size_bytes >= 0),
  sha256 text not null check (sha256 ~ '^[0-9a-f]{64}$'),
  storage_path text not null,
  download_url text,
  is_latest boolean not null default false,
  uploaded_at timestamptz not null default now(),
  uploaded_by uuid references auth.users (id) on delete set null,
  changelog_notes jsonb not null default '[]',
  unique (product_id, version)
);

create unique index releases_one_latest_per_product on public.releases (product_id) where is_latest;

alter table public.products enable row level security;
alter table public.releases enable row level security;

revoke all on public.products, public.releases from anon, authenticated;
grant select on public.products, public.releases to anon;
grant select, insert, update, delete on public.products, public.releases to authenticated;
grant all on public.products, public.releases to service_role;

create policy "Anyone reads products" on public.products
  for select to anon, authenticated using (true);
create policy "Administrators write products" on public.products
  for all to authenticated using ((select private.is_admin()));
create trigger only_admins before insert or update or delete on public.products
  for each statement execute function private.require_admin();

create policy "Anyone reads releases" on public.releases
  for select to anon, authenticated using (true);
create policy "Administrators write releases" on public.releases
  for all to authenticated using ((select private.is_admin()));
create trigger only_admins before insert or update or delete on public.releases
  for each statement execute function private.require_admin();

-- A public bucket serves downloads without asking the policies, so none is needed for them.
insert into storage.buckets (id, name, public) values ('releases', 'releases', true)
on conflict (id) do update set public = true;

create policy "Administrators manage the releases bucket" on storage.objects
  for all to authenticated using (bucket_id = 'releases' and (select private.is_admin()));
