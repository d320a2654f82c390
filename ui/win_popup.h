#pragma once
// The popup after a won level: it advances and stores the progress, and offers the next
// level, a replay, the level list and sharing a picture of the solved level.
#include "engine/render/particle_system.h"
#include "ui/result_popup.h"

class WinPopup : public ResultPopup {
  ZEN_COMPONENT(WinPopup)
 public:
  /// Seconds from the share press to the screenshot.
  static constexpr float kShareDelay = 0.05f;

  std::vector<engine::Handle<engine::ParticleSystem>> fxWin;

  WinPopup();
  void OnOpen() override;
  void OnClose() override;
  void OnClickNextLevel();
  void OnClickRePlay();
  /// Share: shows the capture canvas and, a moment later, shares a screenshot.
  void OnClickButtonShare();

 private:
  /// Moves the stored progress past the level just won.
  void AdvanceProgress();
};
