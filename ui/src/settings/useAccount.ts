import { updateDisplayName } from "../cloud/account.ts";
import { useAction } from "./useAction.ts";
import { useForm } from "./useForm.ts";
import type { Page } from "./useSettingsPage.ts";

export function useAccount({ user, setPageError, onDisplayNameSaved, onToast }: Page) {
  const savedName = user.displayName ?? "";
  const [{ name }, edit] = useForm({ name: savedName }, savedName);
  const { busy: saving, run } = useAction(setPageError);

  const save = () =>
    run(async () => {
      const profile = await updateDisplayName(name);
      const saved = profile.display_name ?? name.trim();
      onDisplayNameSaved(saved);
      edit({ name: saved });
      onToast("Display name saved");
    });

  return { user, name, edit, changed: name.trim() !== savedName.trim(), saving, save };
}
