import { resolve } from "node:path";
import tailwindcss from "@tailwindcss/vite";
import react from "@vitejs/plugin-react";
import { defineConfig, type Plugin } from "vite";

const repository = resolve(import.meta.dirname, "..");

/** Both webview engines read WOFF2, so the typefaces' older WOFF copies stay out of the program. */
const woff2Only: Plugin = {
  name: "woff2-only",
  enforce: "pre",
  transform: {
    filter: { id: /@fontsource\/.*\.css$/ },
    handler: (css) => css.replaceAll(/, url\([^)]+\.woff\) format\('woff'\)/g, ""),
  },
};

export default defineConfig({
  root: import.meta.dirname,
  envDir: repository,
  plugins: [woff2Only, react(), tailwindcss()],
  // A development build of the launcher shows the page from here, and trusts this origin alone.
  server: { host: "127.0.0.1", port: 5173, strictPort: true },
  build: {
    outDir: resolve(repository, "build/ui"),
    emptyOutDir: true,
    assetsInlineLimit: 0,
    modulePreload: false,
    // The page is served from the program's memory: one module, held to its size budget in kB.
    chunkSizeWarningLimit: 684,
  },
});
