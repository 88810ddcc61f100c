import { AccountSection } from "../settings/AccountSection.tsx";
import { AppearanceSection } from "../settings/AppearanceSection.tsx";
import { FeedbackSection } from "../settings/FeedbackSection.tsx";
import { LibrarySection } from "../settings/LibrarySection.tsx";
import { SettingsFrame } from "../settings/SettingsFrame.tsx";
import { SystemSection } from "../settings/SystemSection.tsx";
import { useAccount } from "../settings/useAccount.ts";
import { useAppearance } from "../settings/useAppearance.ts";
import { useFeedback } from "../settings/useFeedback.ts";
import { useLibrary } from "../settings/useLibrary.ts";
import { type SettingsPageProps, useSettingsPage } from "../settings/useSettingsPage.ts";
import { useSystem } from "../settings/useSystem.ts";
import { DangerZoneSection } from "./DangerZoneSection.tsx";
import { NewProgramSection } from "./NewProgramSection.tsx";
import { ReleaseDeskSection } from "./ReleaseDeskSection.tsx";
import { SiteLauncherSection } from "./SiteLauncherSection.tsx";
import { useDangerZone } from "./useDangerZone.ts";
import { useNewProgram } from "./useNewProgram.ts";
import { useReleaseDesk } from "./useReleaseDesk.ts";
import { useReleaseLists } from "./useReleaseLists.ts";
import { useSiteLauncher } from "./useSiteLauncher.ts";
import { useStorefront } from "./useStorefront.ts";

/** The sections' hooks live here, so that each keeps its state while another one is on show. */
export function SettingsPage(props: SettingsPageProps) {
  const page = useSettingsPage(props);
  const appearance = useAppearance(page);
  const account = useAccount(page);
  const library = useLibrary(page);
  const system = useSystem(page);
  const feedback = useFeedback(page);
  const newProgram = useNewProgram(page);
  const releaseLists = useReleaseLists(page);
  const desk = useReleaseDesk(page, releaseLists);
  const storefront = useStorefront(page);
  const siteLauncher = useSiteLauncher(page);
  const dangerZone = useDangerZone(page, releaseLists);

  return (
    <SettingsFrame
      page={page}
      cards={{
        appearance: <AppearanceSection {...appearance} />,
        account: <AccountSection {...account} />,
        library: <LibrarySection {...library} />,
        system: <SystemSection {...system} />,
        feedback: <FeedbackSection {...feedback} />,
        programs: <NewProgramSection {...newProgram} />,
        releases: <ReleaseDeskSection desk={desk} storefront={storefront} />,
        launcher: <SiteLauncherSection {...siteLauncher} />,
        danger: <DangerZoneSection {...dangerZone} />,
      }}
    />
  );
}
