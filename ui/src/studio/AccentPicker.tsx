import { EyedropperIcon } from "@phosphor-icons/react/Eyedropper";
import { isHexAccent, normalizeAccent } from "../cloud/accent.ts";
import { pickScreenAccent } from "../look/accentSkin.ts";
import { ignoreFailure } from "../native/failure.ts";

const presetLabels = { slate: "Slate", mint: "Mint", amber: "Amber" };
const colourWheel = "conic-gradient(red, yellow, lime, aqua, blue, magenta, red)";
const firstCustomColour = "#7a8cff";

interface Props {
  value: string;
  onChange: (accent: string) => void;
  /** The id of the element that names the picker. */
  labelledBy: string;
}

export function AccentPicker({ value, onChange, labelledBy }: Props) {
  const isCustom = isHexAccent(value);

  return (
    // biome-ignore lint/a11y/useSemanticElements: its label stands outside, unlike a legend.
    <div className="accent-picker" role="group" aria-labelledby={labelledBy}>
      {Object.entries(presetLabels).map(([preset, label]) => (
        <button
          key={preset}
          type="button"
          className="accent-chip"
          data-accent={preset}
          data-active={value === preset}
          aria-pressed={value === preset}
          onClick={() => onChange(preset)}
        >
          <span className="swatch" aria-hidden />
          {label}
        </button>
      ))}
      <label
        className="accent-chip accent-chip-custom"
        data-active={isCustom}
        title="Pick any color"
      >
        <span
          className="swatch"
          style={{ background: isCustom ? value : colourWheel }}
          aria-hidden
        />
        Custom
        <input
          type="color"
          aria-label="Custom accent color"
          value={isCustom ? value : firstCustomColour}
          onChange={(event) => onChange(normalizeAccent(event.target.value))}
        />
      </label>
      {window.EyeDropper && (
        <button
          type="button"
          className="accent-chip accent-chip-eyedropper"
          title="Sample a color from the screen"
          onClick={() => pickScreenAccent().then(onChange, ignoreFailure)}
        >
          <EyedropperIcon size={16} weight="bold" />
          Eyedropper
        </button>
      )}
      {isCustom && (
        <span className="accent-hex-label" title={value}>
          {value}
        </span>
      )}
    </div>
  );
}
