/*
 * Asks for the panel from Start and from each later enable; started_ makes an enable before Start
 * do nothing, which avoids a double request.
 */
#include "services/cross_ads_cell_view.h"

#include "services/bridge.h"

void CrossAdsCellView::Start() {
  started_ = true;
  Show();
}

void CrossAdsCellView::OnEnable() {
  if (started_) Show();
}

void CrossAdsCellView::Show() {
  Bridge* b = Bridge::instance();
  if (b && crossAds) b->ShowCrossAds(crossAds->container.Get(), CrossAdsEvent::kShowDelay);
}

ZEN_REGISTER(CrossAdsCellView, engine::Component) {
  type.Field("crossAds", &CrossAdsCellView::crossAds);
}
