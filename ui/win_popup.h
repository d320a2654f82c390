#pragma once
// The popup after a won level: it advances and stores the progress, and offers the next
// level, a replay, the level list and sharing a picture of the solved level.
#include "engine/render/particle_system.h"
#include "ui/result_popup.h"
#include "ui/star_row.h"

class WinPopup : public ResultPopup {
  ZEN_COMPONENT(WinPopup)
 public:
  /// Seconds from the share press to the screenshot.
  static constexpr float kShareDelay = 0.05f;

  std::vector<engine::Handle<engine::ParticleSystem>> fxWin;
  /// The stars of this win (a short stroke earns more).
  engine::Handle<StarRow> starRow;
  /// "Show my line": shown when the level has a kept solution.
  engine::Handle<engine::GameObject> buttonMyLine;

  WinPopup();
  void OnOpen() override;
  void OnClose() override;
  void OnClickNextLevel();
  void OnClickRePlay();
  /// Share: shows the capture canvas and, a moment later, shares a screenshot.
  void OnClickButtonShare();
  /// Show my line: the level again, with its best kept stroke drawn back.
  void OnClickShowMyLine();
  int stars() const { return stars_; }

 private:
  /// Moves the stored progress past the level just won.
  void AdvanceProgress();
  /// Counts the stars of the stroke that won and keeps it with the level's records.
  void KeepWin();
  int stars_ = 0;
};
