-- Feedback: anyone sends it, under no account or their own; only administrators read it.

create table public.feedback (
  id uuid primary key default gen_random_uuid(),
  created_at timestamptz not null default now(),
  user_id uuid references auth.users (id) on delete set null,
  email text,
  name text,
  category text not null default 'general',
  message text not null check (char_length(message) between 1 and 8000),
  launcher_version text,
  product_focus text
);

alter table public.feedback enable row level security;

revoke all on public.feedback from anon, authenticated;
grant insert on public.feedback to anon;
grant select, insert on public.feedback to authenticated;
grant all on public.feedback to service_role;

create policy "Anyone sends feedback" on public.feedback
  for insert to anon, authenticated
  with check (user_id is null or user_id = (select auth.uid()));
create policy "Administrators read feedback" on public.feedback
  for select to authenticated using ((select private.is_admin()));
create trigger only_send before update or delete on public.feedback
  for each statement execute function private.refuse();
