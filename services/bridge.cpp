#include "services/bridge.h"

#include "engine/log/log.h"
#include "engine/scene/scene.h"
#include "services/analytics.h"

engine::Handle<Bridge> Bridge::mInstance;

Bridge* Bridge::instance() {
  if (!mInstance) {
    engine::Scene* s = engine::Scene::Current();
    if (s) mInstance = s->FindObjectOfType<Bridge>(true);
  }
  return mInstance.Get();
}

void Bridge::Awake() {
  if (mInstance && mInstance.Get() != this) {  // a second facade removes itself
    scene()->Destroy(gameObject());
    return;
  }
  mInstance = this;
  gameObject()->persistent = true;
}

void Bridge::Update() { ExecuteOnMainThread.Drain(); }

std::string Bridge::GetLevelByInt(int lv) {
  return (lv < 10 ? "0" : "") + std::to_string(lv);
}

void Bridge::SendEventLoadLevel(int lv) {
  std::string label = GetLevelByInt(lv);
  ExecuteOnMainThread.Enqueue([label] {
    analytics::LogEvent("LevelLoaded_" + label);
    analytics::SetUserProperty("LevelLoaded", "lvl_" + label);
  });
  engine::log::Info("Load " + label);
}

void Bridge::SendEventCompleteLevel(int lv) { engine::log::Info("Complete " + GetLevelByInt(lv)); }
void Bridge::SendEventFailLevel(int lv) { engine::log::Info("Fail " + GetLevelByInt(lv)); }
void Bridge::SendEventWatchHintLevel(int lv) {
  engine::log::Info("Watch Hint " + GetLevelByInt(lv));
}

ZEN_REGISTER(Bridge, engine::Component) {}
