/*
 * Keeps one process-wide flag that Init sets before it runs the completion callback, so
 * IsInitialized is already true inside that callback.
 */
#include "services/social_sdk.h"

#include <atomic>

#include "engine/log/log.h"

namespace {
std::atomic<bool> gInitialized{false};
}  // namespace

bool SocialSdk::IsInitialized() { return gInitialized; }

void SocialSdk::ActivateApp() { engine::log::Info("Social SDK: app activated"); }

void SocialSdk::Init(std::function<void()> onInitComplete, VisibilityCallback) {
  gInitialized = true;
  engine::log::Info("Social SDK: initialised (local)");
  if (onInitComplete) onInitComplete();
}
