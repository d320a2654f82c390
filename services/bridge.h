#pragma once
// The one object through which the level loop and the screens reach the services: the
// level analytics events and their log lines, run through a main-thread queue.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "services/main_thread_queue.h"

class Bridge : public engine::Component {
  ZEN_COMPONENT(Bridge)
 public:
  static engine::Handle<Bridge> mInstance;
  /// The live facade, looked up in the scene when none is set.
  static Bridge* instance();

  MainThreadQueue ExecuteOnMainThread;

  void Awake() override;
  void Update() override;

  void SendEventLoadLevel(int lv);
  void SendEventCompleteLevel(int lv);
  void SendEventFailLevel(int lv);
  void SendEventWatchHintLevel(int lv);

  /// "01" for 1: the level number with a leading zero below 10.
  static std::string GetLevelByInt(int lv);
};
