import { domAnimation, LazyMotion } from "motion/react";
import { StrictMode } from "react";
import { createRoot } from "react-dom/client";
import { applyStoredPreferences } from "./look/preferences.ts";
import "./look/styles/index.css";
import "./look/typefaces.ts";
import { App } from "./shell/App.tsx";

applyStoredPreferences();

createRoot(document.getElementById("root") as HTMLElement).render(
  <StrictMode>
    <LazyMotion features={domAnimation} strict>
      <App />
    </LazyMotion>
  </StrictMode>,
);
