import { Rail } from "../library/Rail.tsx";
import { useProductActions } from "../library/useProductActions.ts";
import { SettingsPage } from "../studio/SettingsPage.tsx";
import { HomePage, ProductPage } from "./LibraryViews.tsx";
import { SignInScreen } from "./SignInScreen.tsx";
import { Stage } from "./Stage.tsx";
import { Toast, useToast } from "./Toast.tsx";
import { UpdateBanner } from "./UpdateBanner.tsx";
import { useLauncherData } from "./useLauncherData.ts";
import { useLauncherUpdate } from "./useLauncherUpdate.ts";
import { useNavigation } from "./useNavigation.ts";
import { useShellTheme } from "./useShellTheme.ts";
import { useStartUp } from "./useStartUp.ts";
import { useStatusPoll } from "./useStatusPoll.ts";

/** The root: it owns the shared state, and picks the screen that fits it. */
export function App() {
  const { toastMessage, showToast } = useToast();
  const theme = useShellTheme();
  const data = useLauncherData(showToast);
  const { user, catalog, statuses, dataRoot, refreshStatuses } = data;
  const navigation = useNavigation(catalog, user !== null);
  const update = useLauncherUpdate(showToast);
  const actions = useProductActions({
    onCatalogChange: data.setCatalog,
    refreshStatuses,
    showToast,
  });
  useStatusPoll(user, refreshStatuses);

  async function refreshAll() {
    const fresh = await data.reload();
    navigation.repairView(fresh.catalog);
    await update.checkLauncherUpdate(fresh.appVersion);
  }

  const { loading, fatalError } = useStartUp(async () => {
    await theme.load();
    await refreshAll();
  });

  if (loading) return <Notice className="empty-note" text="Loading Orlint…" />;
  if (!catalog) return <Notice className="error-text" text={fatalError} />;
  if (!user) {
    return (
      <>
        <SignInScreen onLogin={data.handleSignIn} onSignUp={data.handleSignUp} />
        <Toast message={toastMessage} />
      </>
    );
  }

  const { view, isProductView, productTab } = navigation;
  const library = { user, data, navigation, actions };
  return (
    <div className="app-shell">
      <Rail view={view} onSelect={navigation.setView} statuses={statuses} dataRoot={dataRoot} />
      <Stage
        banner={<UpdateBanner update={update} appVersion={data.appVersion} />}
        viewKey={isProductView ? `${view}/${productTab}` : view}
      >
        {view === "home" && <HomePage {...library} />}
        {isProductView && <ProductPage {...library} />}
        {view === "settings" && (
          <SettingsPage
            user={user}
            catalog={catalog}
            statuses={statuses}
            dataRoot={dataRoot}
            shellTheme={theme.shellTheme}
            onShellThemeChange={theme.change}
            onCatalogChange={data.setCatalog}
            onToast={showToast}
            onRefreshStatuses={refreshStatuses}
            onLogout={data.handleSignOut}
            onRefreshAll={refreshAll}
            onDisplayNameSaved={data.setDisplayName}
          />
        )}
      </Stage>
      <Toast message={toastMessage} />
    </div>
  );
}

/** A screen of one line: the loading screen, or the start-up error. */
function Notice({ className, text }: { className: string; text: string | null }) {
  return (
    <div className="login-screen">
      <p className={className}>{text}</p>
    </div>
  );
}
