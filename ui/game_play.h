#pragma once
// The in-game screen: the level's name and the back, hint and skip buttons.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

class GamePlay : public engine::Component {
  ZEN_COMPONENT(GamePlay)
 public:
  engine::Handle<engine::UIText> levelName;
  engine::Handle<engine::UIButton> btnBack;
  engine::Handle<engine::UIButton> btnSkip;
  engine::Handle<engine::UIButton> btnHint;

  /// Shows the screen; the screen state becomes Play.
  void OnOpen();
  /// Hides the screen; the screen state becomes None.
  void OnClose();
};
