import type { ComponentProps, ReactNode } from "react";

interface FieldProps {
  label: string;
  /** The id of the control that the label is tied to, if it is tied to one. */
  controlId?: string;
  labelId?: string;
  children: ReactNode;
}

/** A label over whatever it names. */
export function Field({ label, controlId, labelId, children }: FieldProps) {
  return (
    <div className="field">
      <label id={labelId} htmlFor={controlId}>
        {label}
      </label>
      {children}
    </div>
  );
}

/** The control's own attributes pass through to it; `children` stand under it, as a hint. */
type ControlProps<Tag extends "input" | "textarea" | "select"> = Omit<
  ComponentProps<Tag>,
  "onChange"
> & {
  id: string;
  label: string;
  onChange: (value: string) => void;
};

export function TextField({ label, onChange, children, ...input }: ControlProps<"input">) {
  return (
    <Field label={label} controlId={input.id}>
      <input type="text" {...input} onChange={(event) => onChange(event.target.value)} />
      {children}
    </Field>
  );
}

export function TextAreaField({ label, onChange, children, ...area }: ControlProps<"textarea">) {
  return (
    <Field label={label} controlId={area.id}>
      <textarea {...area} onChange={(event) => onChange(event.target.value)} />
      {children}
    </Field>
  );
}

interface SelectProps extends Omit<ControlProps<"select">, "children"> {
  options: { id: string; name: string }[];
}

export function SelectField({ label, onChange, options, ...select }: SelectProps) {
  return (
    <Field label={label} controlId={select.id}>
      <select {...select} onChange={(event) => onChange(event.target.value)}>
        {options.map(({ id, name }) => (
          <option key={id} value={id}>
            {name}
          </option>
        ))}
      </select>
    </Field>
  );
}
