import { fileNameOf } from "../cloud/files.ts";
import { Field, TextAreaField, TextField } from "../look/fields.tsx";
import { AccentPicker } from "./AccentPicker.tsx";

interface FileFieldProps {
  label: string;
  button: string;
  path: string | null;
  /** Shown in place of a file name while none is chosen. */
  placeholder?: string;
  onChoose: () => void;
}

export function FileField(props: FileFieldProps) {
  const { label, button, path, placeholder = "No file selected", onChoose } = props;
  return (
    <Field label={label}>
      <div className="control-row">
        <button type="button" className="btn-ghost" onClick={onChoose}>
          {button}
        </button>
        <span className="meta-line">{path ? fileNameOf(path) : placeholder}</span>
      </div>
    </Field>
  );
}

interface CheckboxProps {
  label: string;
  checked: boolean;
  onChange: (checked: boolean) => void;
}

export function Checkbox({ label, checked, onChange }: CheckboxProps) {
  return (
    <label className="settings-toggle">
      <input
        type="checkbox"
        checked={checked}
        onChange={(event) => onChange(event.target.checked)}
      />
      {label}
    </label>
  );
}

interface Copy {
  tagline: string;
  description: string;
  accent: string;
}

interface CopyFieldsProps {
  /** Begins the id of each control. */
  idPrefix: string;
  copy: Copy;
  onChange: (change: Partial<Copy>) => void;
  taglinePlaceholder?: string;
  descriptionRows: number;
  accentHint: string;
}

/** The fields for what the storefront says of a product. */
export function CopyFields({ idPrefix, copy, onChange, ...look }: CopyFieldsProps) {
  const accentLabelId = `${idPrefix}-accent-label`;
  return (
    <>
      <TextField
        id={`${idPrefix}-tagline`}
        label="Tagline"
        placeholder={look.taglinePlaceholder}
        value={copy.tagline}
        onChange={(tagline) => onChange({ tagline })}
      />
      <TextAreaField
        id={`${idPrefix}-desc`}
        label="Description"
        rows={look.descriptionRows}
        value={copy.description}
        onChange={(description) => onChange({ description })}
      />
      <Field label="Accent" labelId={accentLabelId}>
        <AccentPicker
          labelledBy={accentLabelId}
          value={copy.accent}
          onChange={(accent) => onChange({ accent })}
        />
        <span className="meta-line">{look.accentHint}</span>
      </Field>
    </>
  );
}
