#pragma once
// The screen flow around the levels: which screen shows, the screen state that tells the
// game whether a level accepts a drawing, and the hint indicator.
#include <functional>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/tween/tween_handle.h"

class GamePlay;
class WinPopup;
class LosePopup;

class UIController : public engine::Component {
  ZEN_COMPONENT(UIController)
 public:
  enum class State { None = 0, Play = 1 };

  static engine::Handle<UIController> instance;

  engine::Handle<WinPopup> winPopup;
  engine::Handle<LosePopup> losePopup;
  /// The animated hint indicator of the in-game screen; its CanvasGroup alpha is faded.
  engine::Handle<engine::GameObject> hintObj;
  engine::Handle<engine::GameObject> captureCanvasObj;
  engine::Handle<GamePlay> gamePlay;
  engine::Handle<engine::GameObject> menuObj;  ///< root of the main menu
  State currentState = State::None;

  void Awake() override;
  /// Chooses the first screen: the first launch goes straight into the level.
  void Start() override;

  /// Tweens the hint indicator's group alpha to `alpha` over `seconds`; `done` runs at the end.
  void FadeHintIndicator(float alpha, float seconds, std::function<void()> done);
};
