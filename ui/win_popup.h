#pragma once
// The popup after a won level: it advances and stores the progress.
#include "engine/render/particle_system.h"
#include "ui/result_popup.h"

class WinPopup : public ResultPopup {
  ZEN_COMPONENT(WinPopup)
 public:
  std::vector<engine::Handle<engine::ParticleSystem>> fxWin;

  WinPopup();
  void OnOpen();
  void OnClose();
};
