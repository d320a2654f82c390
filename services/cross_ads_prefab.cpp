/*
 * Registers the panel's parts as fields and relays its button to OnClickCross, which
 * KVcrossinstall fills when it first shows the panel.
 */
#include "services/cross_ads_prefab.h"

#include "engine/ui/handler_registry.h"

void CrossAdsPrefab::ClickCross() {
  if (OnClickCross) OnClickCross();
}

ZEN_REGISTER(CrossAdsPrefab, engine::Component) {
  type.Field("tv", &CrossAdsPrefab::tv);
  type.Field("obcrossinstall", &CrossAdsPrefab::obcrossinstall);
  type.Field("txtShowName", &CrossAdsPrefab::txtShowName);
  type.Field("curveIn", &CrossAdsPrefab::curveIn);
  engine::RegisterHandler<CrossAdsPrefab>("ClickCross", &CrossAdsPrefab::ClickCross);
}
