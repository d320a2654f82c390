#pragma once
// A short message on the win popup when a shared picture found no application to open it
// (a desktop without a share target): it says where the picture was saved, so the press
// of Share is never met with nothing.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/type_registry.h"
#include "engine/ui/ui_text.h"

class ShareNote : public engine::Component {
  ZEN_COMPONENT(ShareNote)
 public:
  static engine::Handle<ShareNote> instance;
  /// Seconds the message stays.
  static constexpr float kShowSeconds = 4;

  engine::Handle<engine::GameObject> note;  ///< shown with the message, hidden otherwise
  engine::Handle<engine::UIText> message;

  void Awake() override;
  void OnDisable() override;
  /// Checks for shares that no application took.
  void Update() override;

  /// The message for a picture saved at `path`.
  static std::string Text(const std::string& path);
  /// Shows the message for `path` on the win popup (only logs when there is none).
  static void Report(const std::string& path);

 private:
  void Show(const std::string& path);
  int shown_ = 0;  ///< counts messages, so an older one's timer leaves a newer one alone
};
