#include "services/cross_ads_event.h"

#include "engine/ui/handler_registry.h"
#include "services/bridge.h"
#include "services/kv_crossinstall.h"

void CrossAdsEvent::ShowCrossAds() {
  if (Bridge* b = Bridge::instance()) b->ShowCrossAds(container.Get(), kShowDelay);
}

void CrossAdsEvent::HideCrossAds() {
  KVcrossinstall* k = KVcrossinstall::instance.Get();
  // Only this slot's panel: a popup that closes after the menu took the panel back (its
  // Menu button) must not put the menu's panel away.
  if (k && k->IsShownIn(container.Get())) k->HideAds();
}

ZEN_REGISTER(CrossAdsEvent, engine::Component) {
  type.Field("container", &CrossAdsEvent::container);
  engine::RegisterHandler<CrossAdsEvent>("ShowCrossAds", &CrossAdsEvent::ShowCrossAds);
  engine::RegisterHandler<CrossAdsEvent>("HideCrossAds", &CrossAdsEvent::HideCrossAds);
}
