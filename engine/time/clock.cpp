/*
 * Answers game code's time queries from the current scene's clock, or from an idle default clock
 * reading zero when no scene is current.
 */
#include "engine/time/clock.h"

#include "engine/scene/scene.h"

namespace engine {

static const Clock& CurrentClock() {
  static const Clock idle;
  Scene* s = Scene::Current();
  return s ? s->clock : idle;
}

float Time::deltaTime() { return CurrentClock().deltaTime; }
double Time::time() { return CurrentClock().time; }
long long Time::frameCount() { return CurrentClock().frameCount; }
float Time::stepDeltaTime() {
  const Clock& c = CurrentClock();
  return c.inFixedStep ? Clock::kFixedDeltaTime : c.deltaTime;
}

}  // namespace engine
