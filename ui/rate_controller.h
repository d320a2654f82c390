#pragma once
// Decides when the rate prompt is offered: at levels 6, 16 and 51 of the sequence, each once,
// never again once the player has pressed Rate.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "settings/section_settings.h"

class RatePopup;

class RateController : public engine::Component {
  ZEN_COMPONENT(RateController)
 public:
  static constexpr const char* HasRateKey = SectionSettings::HasRateKey;
  static constexpr const char* RateLevelKey = SectionSettings::RateLevelKey;
  /// Seconds between the decision and the prompt opening.
  static constexpr float OpenDelay = 0.25f;

  /// The last controller created.
  static engine::Handle<RateController> instance;

  engine::Handle<RatePopup> ratePopup;

  /// "HasRateKey" is 1.
  static bool HasRate();
  static void SetHasRate(bool rated);
  /// "RateLevelKey": L - 1 of the latest prompt offered, 0 before any.
  static int RateLevel();
  static void SetRateLevel(int level);
  /// Whether the prompt is due at level `level` (the current level number) with the stored
  /// state `rateLevel` and `hasRate`.
  static bool IsDue(int level, int rateLevel, bool hasRate);

  void Awake() override;
  /// Called 0.25 s after a win or lose popup opens: when due, opens the prompt 0.25 s later
  /// and records the offer at once.
  void CheckRateStatus();
};
