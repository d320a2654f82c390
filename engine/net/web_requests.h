#pragma once
// Web requests on worker threads. When a request ends, its completion is queued and runs on
// the main thread in the next WebRequests::Pump(), which the frame loop calls once per
// frame, so game code only ever sees the main thread. Which frame that is depends on the
// network, not on the game clock.
#include <functional>
#include <string>

#include "engine/net/web_request.h"

namespace engine {

class WebRequests {
 public:
  using Completion = std::function<void(const WebResponse&)>;

  /// Sends `request` on a worker thread; `done` gets the response on the main thread.
  static void Send(WebRequest request, Completion done);
  /// Downloads to `path` on a worker thread (see WebRequest::DownloadTo).
  static void Download(WebRequest request, std::string path, Completion done);

  /// Runs the completions of ended requests, oldest first; returns how many ran. Main
  /// thread, once per frame.
  static int Pump();
  /// Requests sent whose completion has not run yet.
  static int Pending();
  /// Aborts running transfers, drops waiting ones and every completion not yet run, and
  /// stops the workers (they start again with the next request).
  static void Shutdown();
};

}  // namespace engine
