import { type SubmitEvent, useState } from "react";
import { TextField } from "../look/fields.tsx";
import { signInErrorText } from "./signInErrorText.ts";

const modes = {
  signin: {
    title: "Sign in",
    subtitle: "Sign in with your account to sync your apps.",
    working: "Signing in…",
    switchMode: "Need an account? Sign up",
    passwordKind: "current-password",
  },
  signup: {
    title: "Create account",
    subtitle: "Pick a display name friends will see across Orlint apps.",
    working: "Creating…",
    switchMode: "Have an account? Sign in",
    passwordKind: "new-password",
  },
};

interface Props {
  onLogin: (email: string, password: string) => Promise<void>;
  onSignUp: (email: string, password: string, displayName: string) => Promise<void>;
}

export function SignInScreen({ onLogin, onSignUp }: Props) {
  const [mode, setMode] = useState<keyof typeof modes>("signin");
  const [displayName, setDisplayName] = useState("");
  const [email, setEmail] = useState("");
  const [password, setPassword] = useState("");
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const signingUp = mode === "signup";
  const texts = modes[mode];

  async function submit(event: SubmitEvent) {
    event.preventDefault();
    setBusy(true);
    setError(null);
    const attempt = signingUp ? onSignUp(email, password, displayName) : onLogin(email, password);
    await attempt.catch((failure) => setError(signInErrorText(failure)));
    setBusy(false);
  }

  function switchMode() {
    setMode(signingUp ? "signin" : "signup");
    setError(null);
  }

  return (
    <div className="login-screen">
      <form className="login-card" onSubmit={submit}>
        <div>
          <div className="brand-kicker">Orlint</div>
          <h1 className="brand-title">{texts.title}</h1>
          <p className="empty-note">{texts.subtitle}</p>
        </div>
        {signingUp && (
          <TextField
            required
            id="display-name"
            label="Display name"
            autoComplete="nickname"
            minLength={2}
            maxLength={32}
            placeholder="How you show up to friends"
            value={displayName}
            onChange={setDisplayName}
          />
        )}
        <TextField
          required
          id="email"
          label="Email"
          type="email"
          autoComplete="username"
          placeholder="you@example.com"
          value={email}
          onChange={setEmail}
        />
        <TextField
          required
          id="password"
          label="Password"
          type="password"
          autoComplete={texts.passwordKind}
          minLength={6}
          placeholder="At least 6 characters"
          value={password}
          onChange={setPassword}
        />
        {error && (
          <p className="error-text" role="alert">
            {error}
          </p>
        )}
        <button type="submit" className="btn-primary" disabled={busy}>
          {busy ? texts.working : texts.title}
        </button>
        <button type="button" className="btn-ghost" disabled={busy} onClick={switchMode}>
          {texts.switchMode}
        </button>
      </form>
    </div>
  );
}
