import { HomeView } from "../library/HomeView.tsx";
import { ProductHero } from "../library/ProductHero.tsx";
import { ProductPanel, ProductTabs } from "../library/ProductTabs.tsx";
import type { ProductActions } from "../library/useProductActions.ts";
import { UserChip } from "../look/UserChip.tsx";
import type { User } from "../native/types.ts";
import type { LauncherData } from "./useLauncherData.ts";
import type { Navigation } from "./useNavigation.ts";

interface Props {
  user: User;
  data: LauncherData;
  navigation: Navigation;
  actions: ProductActions;
}

export function HomePage({ user, data, navigation, actions }: Props) {
  return (
    <div className="stage-content home-stage">
      <div className="top-bar">
        <div className="brand-kicker">Library</div>
        <UserChip user={user} onSignOut={data.handleSignOut} />
      </div>
      <HomeView
        statuses={data.statuses}
        dataRoot={data.dataRoot}
        busy={actions.actionBusy}
        onOpen={navigation.openProduct}
        onQuit={actions.closeProduct}
      />
    </div>
  );
}

/** The page of the product on show; empty until that product has a status. */
export function ProductPage({ user, data, navigation, actions }: Props) {
  const status = data.statuses.find(({ product }) => product.id === navigation.view);
  if (!status) return null;
  return (
    <div className="stage-content">
      <div className="top-bar">
        <ProductTabs tab={navigation.productTab} onChange={navigation.setProductTab} />
        <UserChip user={user} onSignOut={data.handleSignOut} />
      </div>
      <ProductHero
        status={status}
        dataRoot={data.dataRoot}
        busy={actions.actionBusy}
        progress={actions.progressPercent}
        onCta={(state) => actions.handleCta(status.product.id, state)}
      />
      <ProductPanel tab={navigation.productTab} product={status.product} />
    </div>
  );
}
