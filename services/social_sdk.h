#pragma once
// The social network's app-events SDK, started once per process. The local back-end has no
// network behind it: it records its state and writes a log line when it starts and when the
// app's activation is reported.
#include <functional>

class SocialSdk {
 public:
  /// Called when the SDK hides the game (false) or shows it again (true).
  using VisibilityCallback = std::function<void(bool isGameShown)>;

  static bool IsInitialized();
  /// Reports that the app was opened.
  static void ActivateApp();
  /// Starts the SDK; `onInitComplete` follows at once. The local SDK never hides the game,
  /// so it never calls `onHideUnity`.
  static void Init(std::function<void()> onInitComplete, VisibilityCallback onHideUnity);
};
