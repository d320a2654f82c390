#pragma once
// Web requests on libcurl: GET and POST over http and https only, with TLS verification
// on, timeouts, a size limit, and a status check (a 404 arrives as a complete transfer and
// is still a failure). Send and DownloadTo block; WebRequests runs them on worker threads.
#include <atomic>
#include <map>
#include <string>
#include <vector>

namespace engine {

struct WebResponse {
  bool ok = false;            ///< the transfer completed with a status of 200 to 299
  bool networkError = false;  ///< no complete response: connection, TLS, timeout, size
  bool httpError = false;     ///< a complete response with a status outside 200 to 299
  long status = 0;            ///< HTTP status; 0 when no response arrived
  std::string body;           ///< the response body (empty for a download to a file)
  std::string error;          ///< why it failed, e.g. "HTTP 404"; "" when ok
  /// Headers of the final response, names in lower case ("etag", "retry-after").
  std::map<std::string, std::string> headers;
};

struct WebRequest {
  enum class Method { Get, Post };

  static WebRequest Get(std::string url);
  static WebRequest Post(std::string url, std::string body, std::string contentType);

  std::string url;
  Method method = Method::Get;
  std::string body;         ///< POST body
  std::string contentType;  ///< POST body type, e.g. "application/json"
  /// Extra request headers, "Name: value" each; one with a line break fails the request.
  std::vector<std::string> headers;
  double connectTimeout = 5;      ///< seconds to connect
  double timeout = 15;            ///< seconds for the whole transfer; 0 for no limit
  double stallTime = 10;          ///< seconds without any data that end the transfer
  long long maxBytes = 64 << 20;  ///< a larger response body fails

  /// Performs the request; `cancel` (if given) turning true aborts it.
  WebResponse Send(const std::atomic<bool>* cancel = nullptr) const;
  /// Writes the body to `path` through a temporary file beside it, renamed on success; a
  /// failure leaves no file behind and any earlier file at `path` unchanged.
  WebResponse DownloadTo(const std::string& path, const std::atomic<bool>* cancel = nullptr) const;
};

/// Sets up libcurl (and the TLS library under it) once per process. Whatever keeps transfer
/// threads in a static calls it first, so that those threads end before TLS is torn down.
void InitCurlOnce();

}  // namespace engine
