-- Accounts: a profile for each, and the guards that the other tables share.
--
-- Row security decides what the page may do, but it refuses an update or a delete by matching no
-- rows, which looks like success. The triggers here turn those refusals into errors. They bind
-- only the two roles that the page acts under, so the project's owner can still set `is_admin`.

-- Functions live outside `public`, where the data API would offer them to every caller.
create schema if not exists private;
grant usage on schema private to anon, authenticated, service_role;

create table public.profiles (
  id uuid primary key references auth.users (id) on delete cascade,
  email text not null default '',
  display_name text check (char_length(display_name) <= 32),
  is_admin boolean not null default false
);

-- The friends profile, as far as the launcher uses it. Its rows are made by the friends service.
create table public.roamnest_profiles (
  user_id uuid primary key references auth.users (id) on delete cascade,
  display_name text check (char_length(display_name) <= 32)
);

create function private.is_admin() returns boolean
language sql stable security definer set search_path = '' as $$
  select exists (select from public.profiles where id = auth.uid() and is_admin)
$$;

-- Statement trigger: only administrators may run the statement.
create function private.require_admin() returns trigger
language plpgsql set search_path = '' as $$
begin
  if current_user in ('anon', 'authenticated') and not private.is_admin() then
    raise insufficient_privilege using message = 'Admin access required';
  end if;
  return null;
end
$$;

-- Statement trigger: nobody may run the statement from the page.
create function private.refuse() returns trigger
language plpgsql set search_path = '' as $$
begin
  if current_user in ('anon', 'authenticated') then
    raise insufficient_privilege using message = 'Not allowed';
  end if;
  return null;
end
$$;

-- Statement trigger: an update that changed nothing was aimed at another's row, unless its caller
-- is an account that has no row here. (Row security shows a caller their own row alone.)
create function private.require_own_row() returns trigger
language plpgsql set search_path = '' as $$
declare
  has_own_row boolean;
begin
  if current_user in ('anon', 'authenticated') and not exists (select from changed) then
    execute format('select exists (select from %s)', tg_relid::regclass) into has_own_row;
    if has_own_row or current_user = 'anon' then
      raise insufficient_privilege using message = 'You can only rename your own profile';
    end if;
  end if;
  return null;
end
$$;

-- Nothing but the display name is taken from the metadata, which whoever signs up can write.
create function private.keep_profile() returns trigger
language plpgsql security definer set search_path = '' as $$
begin
  insert into public.profiles (id, email, display_name)
  values (new.id, coalesce(new.email, ''), left(new.raw_user_meta_data ->> 'display_name', 32))
  on conflict (id) do update set email = excluded.email;
  return null;
end
$$;

create trigger keep_profile after insert or update of email on auth.users
  for each row execute function private.keep_profile();

insert into public.profiles (id, email) select id, coalesce(email, '') from auth.users;

alter table public.profiles enable row level security;
alter table public.roamnest_profiles enable row level security;

revoke all on public.profiles, public.roamnest_profiles from anon, authenticated;
grant select, update (display_name) on public.profiles, public.roamnest_profiles to authenticated;
grant all on public.profiles, public.roamnest_profiles to service_role;

create policy "Users read their own profile" on public.profiles
  for select to authenticated using (id = (select auth.uid()));
create policy "Users rename their own profile" on public.profiles
  for update to authenticated using (id = (select auth.uid()));
create trigger only_rename before insert or delete or update of id, email, is_admin
  on public.profiles for each statement execute function private.refuse();
create trigger only_own_row after update on public.profiles referencing new table as changed
  for each statement execute function private.require_own_row();

create policy "Users read their own friends profile" on public.roamnest_profiles
  for select to authenticated using (user_id = (select auth.uid()));
create policy "Users rename their own friends profile" on public.roamnest_profiles
  for update to authenticated using (user_id = (select auth.uid()));
create trigger only_rename before insert or delete or update of user_id
  on public.roamnest_profiles for each statement execute function private.refuse();
create trigger only_own_row after update on public.roamnest_profiles referencing new table as changed
  for each statement execute function private.require_own_row();
