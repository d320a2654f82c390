#pragma once
// The last cell of the level list: it asks for the cross-promotion panel in its slot when it
// is created, and again whenever the list shows it after it was recycled (the panel may have
// moved to another screen meanwhile).
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "services/cross_ads_event.h"
#include "ui/list_cell_view.h"

class CrossAdsCellView : public ListCellView {
  ZEN_COMPONENT(CrossAdsCellView)
 public:
  engine::Handle<CrossAdsEvent> crossAds;

  void Start() override;
  void OnEnable() override;

 private:
  void Show();
  bool started_ = false;
};
