-- Bounds that hold for every writer, not only for the launcher's forms.

-- A display name is absent or 2 to 32 characters, as the launcher forms it. A shorter one names
-- nobody, so it becomes absent, and a new account whose sign-up gives one starts without a name.
update public.profiles set display_name = null where char_length(display_name) < 2;
update public.roamnest_profiles set display_name = null where char_length(display_name) < 2;

alter table public.profiles drop constraint if exists profiles_display_name_check;
alter table public.profiles add constraint profiles_display_name_length
  check (display_name is null or char_length(display_name) between 2 and 32);

alter table public.roamnest_profiles drop constraint if exists roamnest_profiles_display_name_check;
alter table public.roamnest_profiles add constraint roamnest_profiles_display_name_length
  check (display_name is null or char_length(display_name) between 2 and 32);

create or replace function private.keep_profile() returns trigger
language plpgsql security definer set search_path = '' as $$
declare
  given_name text := left(new.raw_user_meta_data ->> 'display_name', 32);
begin
  insert into public.profiles (id, email, display_name)
  values (
    new.id,
    coalesce(new.email, ''),
    case when char_length(given_name) >= 2 then given_name end
  )
  on conflict (id) do update set email = excluded.email;
  return null;
end
$$;

-- Feedback is no larger than the launcher's form sends: its four categories, and room to spare for
-- a name, a reply address (an address has at most 320 characters), a version and a product id.
-- Rows are never changed, so those sent before these bounds are left as they are.
alter table public.feedback
  add constraint feedback_category_known
    check (category in ('general', 'bug', 'idea', 'other')) not valid,
  add constraint feedback_name_length check (char_length(name) <= 100) not valid,
  add constraint feedback_email_length check (char_length(email) <= 320) not valid,
  add constraint feedback_launcher_version_length
    check (char_length(launcher_version) <= 64) not valid,
  add constraint feedback_product_focus_length check (char_length(product_focus) <= 64) not valid;
