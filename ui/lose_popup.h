#pragma once
// The popup after a lost level: a replay, a skip after a rewarded video, the level list and
// the main menu.
#include "ui/result_popup.h"

class LosePopup : public ResultPopup {
  ZEN_COMPONENT(LosePopup)
 public:
  LosePopup();
  void OnOpen() override;
  void OnClose() override;
  void OnClickRePlay();
  void OnClickSkipLevel();
  void OnClickBackToMainMenu();

 private:
  /// The skip reward, run after the video was closed.
  void SkipLevel();
};
