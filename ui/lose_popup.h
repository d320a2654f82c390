#pragma once
// The popup after a lost level.
#include "ui/result_popup.h"

class LosePopup : public ResultPopup {
  ZEN_COMPONENT(LosePopup)
 public:
  LosePopup();
  void OnOpen();
  void OnClose();
};
