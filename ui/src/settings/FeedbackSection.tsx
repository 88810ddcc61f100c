import { characterCount, isCloudLinked } from "../cloud/client.ts";
import {
  FEEDBACK_EMAIL_MAX_LENGTH,
  FEEDBACK_MAX_LENGTH,
  FEEDBACK_MIN_LENGTH,
  FEEDBACK_NAME_MAX_LENGTH,
} from "../cloud/feedback.ts";
import { SelectField, TextAreaField, TextField } from "../look/fields.tsx";
import { SettingsCard } from "./SettingsCard.tsx";
import type { useFeedback } from "./useFeedback.ts";

type Feedback = ReturnType<typeof useFeedback>;

const contactEmail: string = import.meta.env.VITE_CONTACT_EMAIL?.trim() || "support@tarvik.example";

const categories = [
  { id: "general", name: "General" },
  { id: "bug", name: "Bug" },
  { id: "idea", name: "Idea" },
  { id: "other", name: "Other" },
];

function FeedbackForm({ form, edit, ownEmail, productName, sending, send }: Feedback) {
  const length = characterCount(form.message.trim());
  return (
    <>
      <div className="admin-grid">
        <div className="feedback-sender">
          <SelectField
            id="feedback-category"
            label="Category"
            options={categories}
            value={form.category}
            onChange={(category) => edit({ category })}
          />
          <TextField
            id="feedback-name"
            label="Name (optional)"
            placeholder="How we should address you"
            autoComplete="name"
            maxLength={FEEDBACK_NAME_MAX_LENGTH}
            value={form.name}
            onChange={(name) => edit({ name })}
          />
          <TextField
            id="feedback-email"
            label="Your reply email"
            type="email"
            placeholder={ownEmail}
            autoComplete="email"
            maxLength={FEEDBACK_EMAIL_MAX_LENGTH}
            value={form.email}
            onChange={(email) => edit({ email })}
          />
        </div>
        <TextAreaField
          id="feedback-message"
          label="Message"
          rows={5}
          placeholder="What should we know?"
          maxLength={FEEDBACK_MAX_LENGTH}
          value={form.message}
          onChange={(message) => edit({ message })}
        >
          <span className="meta-line">
            {length}/{FEEDBACK_MAX_LENGTH} · about the selected app when useful ({productName})
          </span>
        </TextAreaField>
      </div>
      <div className="settings-actions feedback-actions">
        <button
          type="button"
          className="btn-primary"
          disabled={sending || length < FEEDBACK_MIN_LENGTH}
          onClick={send}
        >
          {sending ? "Sending…" : "Send feedback"}
        </button>
      </div>
    </>
  );
}

export function FeedbackSection(feedback: Feedback) {
  return (
    <SettingsCard
      section="feedback"
      description="Send a note from the launcher — we read it on the Orlint side."
    >
      <p className="meta-line feedback-contact">
        Contact: <strong>{contactEmail}</strong>
      </p>
      {isCloudLinked() ? (
        <FeedbackForm {...feedback} />
      ) : (
        <p className="empty-note">
          Cloud not linked on this build — feedback can’t be sent from the form yet. Contact is
          shown above.
        </p>
      )}
    </SettingsCard>
  );
}
