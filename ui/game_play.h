#pragma once
// The in-game screen: the level's name and the back, hint and skip buttons. Opening and
// closing it switches the screen state between Play and None; the buttons only act in Play.
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"

class GameController;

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
  /// Back: a transition to the level list.
  void OnClickSelectLevel();
  /// Hint: after a rewarded video, the level's dotted hint.
  void OnClickWatchHintVideo();
  /// Skip: after a rewarded video, the next level.
  void OnClickSkipLevel();

  /// Moves the progress past the current level: the frontier when it is the current level,
  /// and the current level, both clamped to the last level; stores both in one write, with
  /// the win-all flag when `markWinAll` and the frontier is then the last level.
  static void AdvanceProgress(GameController& gc, bool markWinAll = false);
  /// After the last level: back to level 1 in the level list, with its music.
  static void WrapToFirstLevel(GameController& gc);

 private:
  static bool IsPlaying();
  /// The rewards, run after the video was closed.
  static void GrantHint();
  static void GrantSkip();
};
