#pragma once
// What the win and lose popups share: their fields and the opening that shows the finished
// level shrunk into the popup's board with a random title.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

class ResultPopup : public engine::Component {
 public:
  engine::Handle<engine::CanvasGroup> container;
  engine::Handle<engine::Transform> levelPlay;
  engine::Handle<engine::Transform> boardShowLevel;
  engine::Handle<engine::UIText> tittleText;
  engine::Handle<engine::UIButton> buttonNext;
  std::vector<engine::Handle<engine::GameObject>> listButton;
  engine::Vec2 v{1, 1};
  std::vector<std::string> tittleRandoms;

 protected:
  /// Steps shared by both OnOpen: remember the level's scale, show the popup.
  void BeginOpen();
  /// Restarts every button's "Display" animation.
  void DisplayButtons();
  /// Disables buttonNext for the first second.
  void HoldNextButton();
  /// A random title of the first `count` titles.
  void PickTitle(int count);
  /// Fades the content in and moves and shrinks the level into the board; returns the scale.
  float ShowLevelInBoard();
  /// Puts the popup and the level back as they were before OnOpen.
  void ResetOnClose();
};

/// Declares the fields of ResultPopup for a concrete popup type.
template <class T>
void DescribeResultPopup(engine::TypeBuilder<T>& type) {
  type.Field("container", &T::container);
  type.Field("levelPlay", &T::levelPlay);
  type.Field("boardShowLevel", &T::boardShowLevel);
  type.Field("tittleText", &T::tittleText);
  type.Field("buttonNext", &T::buttonNext);
  type.Field("listButton", &T::listButton);
  type.Field("v", &T::v);
  type.Field("tittleRandoms", &T::tittleRandoms);
}
