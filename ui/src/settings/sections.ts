import { ChatCircleTextIcon } from "@phosphor-icons/react/ChatCircleText";
import { DownloadSimpleIcon } from "@phosphor-icons/react/DownloadSimple";
import { HardDrivesIcon } from "@phosphor-icons/react/HardDrives";
import { PackageIcon } from "@phosphor-icons/react/Package";
import { PaletteIcon } from "@phosphor-icons/react/Palette";
import { UserCircleIcon } from "@phosphor-icons/react/UserCircle";
import { WarningIcon } from "@phosphor-icons/react/Warning";

/** The label and icon of each section, which its navigation button and its card both show. */
export const sections = {
  appearance: { label: "Appearance", icon: PaletteIcon },
  account: { label: "Account", icon: UserCircleIcon },
  library: { label: "Library", icon: PackageIcon },
  system: { label: "System", icon: HardDrivesIcon },
  feedback: { label: "Feedback", icon: ChatCircleTextIcon },
  programs: { label: "New program", icon: PackageIcon },
  releases: { label: "Release desk", icon: DownloadSimpleIcon },
  launcher: { label: "Site launcher", icon: DownloadSimpleIcon },
  danger: { label: "Danger zone", icon: WarningIcon },
};

export type SectionId = keyof typeof sections;

export const personalSections: SectionId[] = [
  "appearance",
  "account",
  "library",
  "system",
  "feedback",
];

/** For administrators only. */
export const studioSections: SectionId[] = ["programs", "releases", "launcher", "danger"];
