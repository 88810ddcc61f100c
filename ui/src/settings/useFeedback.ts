import { sendFeedback } from "../cloud/feedback.ts";
import { commands } from "../native/commands.ts";
import { ignoreFailure } from "../native/failure.ts";
import { useAction } from "./useAction.ts";
import { useForm } from "./useForm.ts";
import type { Page } from "./useSettingsPage.ts";

export function useFeedback(page: Page) {
  const { user, selectedProductId, selectedProduct } = page;
  const [form, edit] = useForm({ category: "general", name: "", email: user.email, message: "" });
  const { busy: sending, run } = useAction((error) => {
    page.setPageError(error);
    if (error) page.onToast(error);
  });

  const send = () =>
    run(async () => {
      await sendFeedback({
        ...form,
        email: form.email || user.email,
        launcherVersion: await commands.getAppVersion().catch(ignoreFailure),
        productFocus: selectedProductId,
      });
      edit({ message: "" });
      page.onToast("Thanks — we'll read your message");
    });

  const productName = selectedProduct?.name ?? selectedProductId;
  return { form, edit, ownEmail: user.email, productName, sending, send };
}
