/*
 * Runs one blocking HTTP transfer on libcurl and turns its outcome into a WebResponse. Send and
 * DownloadTo each fill a Transfer with a size limit, a cancel flag and a sink, which appends to a
 * string or writes to a temporary file, and hand it to Perform. Perform gives curl that Transfer
 * as the user pointer of the body, header and progress callbacks, and the body callback notes in
 * it why it stopped. Afterwards Perform picks the error text from those notes and curl's result
 * code, and the caller stores the body or renames the file.
 */
#include "engine/net/web_request.h"

#include <curl/curl.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>

namespace engine {
namespace {

/// Receives body bytes; false aborts the transfer.
using Sink = std::function<bool(const char* data, size_t size)>;

// State of one Perform call. Curl holds a plain pointer to it, so it must outlive the transfer;
// `headers` points into Perform's own result and is good only while Perform runs.
struct Transfer {
  Sink sink;
  std::map<std::string, std::string>* headers = nullptr;
  long long maxBytes = 0;
  long long received = 0;
  bool tooLarge = false;
  bool sinkFailed = false;
  const std::atomic<bool>* cancel = nullptr;
};

// Returning less than was offered makes curl stop with a general write error, so the flags keep
// the real cause. The limit is checked before the sink: with maxBytes 100 and 60 received, a chunk
// of 50 makes 110 and none of it is stored.
size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  t->received += static_cast<long long>(n);
  if (t->received > t->maxBytes) {
    t->tooLarge = true;
    return 0;
  }
  if (!t->sink(data, n)) {
    t->sinkFailed = true;
    return 0;
  }
  return n;
}

/// Keeps the headers of the last response only: a redirect starts a new set.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  std::string line(data, n);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  if (line.rfind("HTTP/", 0) == 0) {
    t->headers->clear();
    return n;
  }
  size_t colon = line.find(':');
  // The blank line that ends the headers has no colon. It still returns n, since a smaller count
  // would abort the transfer.
  if (colon == std::string::npos) return n;
  std::string name = line.substr(0, colon);
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // "ETag: abc" is stored as "etag" with the value "abc"; a repeated name keeps its last value.
  size_t start = line.find_first_not_of(" \t", colon + 1);
  (*t->headers)[name] = start == std::string::npos ? "" : line.substr(start);
  return n;
}

// A nonzero result aborts the transfer. Curl also calls this while no data flows, so a stalled
// transfer can be cancelled.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* t = static_cast<Transfer*>(user);
  return t->cancel && t->cancel->load() ? 1 : 0;
}

bool StartsWithNoCase(const std::string& s, const char* prefix) {
  size_t n = std::strlen(prefix);
  return s.size() >= n && strncasecmp(s.c_str(), prefix, n) == 0;
}

std::string WriteError(const std::string& path) {
  return "cannot write " + path + ": " + std::strerror(errno);
}

// write may take only part of the data, so the loop carries on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, so the loop cannot spin.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// 2.5 gives 2500. Zero, negative and NaN give 0, which curl takes as no limit for the whole
// transfer but as its own default for connecting.
long Milliseconds(double seconds) { return seconds > 0 ? static_cast<long>(seconds * 1000) : 0; }

// Leaves the body to the sink and returns with exactly one of ok, networkError and httpError set.
WebResponse Perform(const WebRequest& r, Transfer& t) {
  WebResponse out;
  // A line break in the type would start a header of the caller's choosing.
  if (r.contentType.find_first_of("\r\n") != std::string::npos) {
    out.networkError = true;
    out.error = "bad content type";
    return out;
  }
  for (const std::string& h : r.headers)
    if (h.find_first_of("\r\n") != std::string::npos || h.find(':') == std::string::npos) {
      out.networkError = true;
      out.error = "bad request header";
      return out;
    }
  t.headers = &out.headers;
  InitCurlOnce();
  CURL* c = curl_easy_init();
  if (!c) {
    out.networkError = true;
    out.error = "cannot start a transfer";
    return out;
  }
  // Curl writes here until the handle is cleaned up. It can stay empty on failure, and then the
  // general text for the code is used.
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(c, CURLOPT_URL, r.url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects may upgrade to https but never leave it.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR,
                   StartsWithNoCase(r.url, "https:") ? "https" : "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);  // signals cannot reach worker threads
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeout));
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, Milliseconds(r.timeout));
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Less than 1 byte per second for this long ends the transfer. The floor of 1 matters because 0
  // would switch the check off: a stallTime of 0.5 truncates to 0 and becomes 1.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(r.stallTime)));
  // Refuses an announced length over the limit before the body arrives; the count in OnData covers
  // a response that announces none.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBytes));
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
  // Progress calls are off by default, and without them the cancel flag would never be read.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(c, CURLOPT_HEADERDATA, &t);
  curl_slist* headers = nullptr;
  for (const std::string& h : r.headers) headers = curl_slist_append(headers, h.c_str());
  if (r.method == WebRequest::Method::Post) {
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The explicit size lets the body hold zero bytes. Curl does not copy the body, so the request
    // must stay unchanged until the transfer ends.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
    if (!r.contentType.empty())
      headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
  }
  if (headers) curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);

  CURLcode rc = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &out.status);
  // Curl uses the list in place, so it can be freed only after the transfer.
  curl_slist_free_all(headers);
  curl_easy_cleanup(c);

  // A transfer cut short may still carry a 200 status, so the code decides first.
  if (rc != CURLE_OK) {
    out.networkError = true;
    if (t.tooLarge || rc == CURLE_FILESIZE_EXCEEDED)
      out.error = "response larger than " + std::to_string(r.maxBytes) + " bytes";
    else if (t.sinkFailed)
      out.error = "cannot write the response";
    else
      out.error = errorText[0] ? errorText : curl_easy_strerror(rc);
  } else if (out.status < 200 || out.status > 299) {
    // The sink has already taken the error page, so after Send a 404 still has its body.
    out.httpError = true;
    out.error = "HTTP " + std::to_string(out.status);
  } else {
    out.ok = true;
  }
  return out;
}

}  // namespace

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

WebRequest WebRequest::Get(std::string url) {
  WebRequest r;
  r.url = std::move(url);
  return r;
}

WebRequest WebRequest::Post(std::string url, std::string body, std::string contentType) {
  WebRequest r;
  r.url = std::move(url);
  r.method = Method::Post;
  r.body = std::move(body);
  r.contentType = std::move(contentType);
  return r;
}

WebResponse WebRequest::Send(const std::atomic<bool>* cancel) const {
  std::string body;
  Transfer t;
  t.maxBytes = maxBytes;
  t.cancel = cancel;
  t.sink = [&body](const char* data, size_t n) {
    body.append(data, n);
    return true;
  };
  WebResponse out = Perform(*this, t);
  out.body = std::move(body);
  return out;
}

WebResponse WebRequest::DownloadTo(const std::string& path, const std::atomic<bool>* cancel) const {
  // Beside the target, so that the final rename stays on one file system.
  std::string temp = path + ".part-XXXXXX";
  // mkstemp puts the real name into `temp`; a unique name keeps two downloads to one path apart.
  int fd = mkstemp(temp.data());
  if (fd < 0) {
    WebResponse out;
    out.error = WriteError(path);
    return out;
  }
  Transfer t;
  t.maxBytes = maxBytes;
  t.cancel = cancel;
  t.sink = [fd](const char* data, size_t n) { return WriteAll(fd, data, n); };
  WebResponse out = Perform(*this, t);

  // On disk before the name appears, so a crash never leaves a short file under it.
  bool written = out.ok && fsync(fd) == 0;
  // close comes first in the condition so that the descriptor is released even when the transfer
  // failed.
  written = close(fd) == 0 && written;
  if (written && std::rename(temp.c_str(), path.c_str()) == 0) return out;
  // Only a failure to store lands here; a failed transfer keeps the error from Perform.
  if (out.ok) {
    out.ok = false;
    out.error = WriteError(path);
  }
  std::remove(temp.c_str());
  return out;
}

}  // namespace engine
