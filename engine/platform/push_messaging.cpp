/*
 * Receives push messages as a stream of JSON lines over HTTP and hands them to the game on the
 * thread that calls Pump. Checks and subscriptions run on threads of their own, and their results
 * come back as steps queued by Post, which Pump runs in order. A subscription thread loops in
 * StreamLoop: RunStream holds one connection, OnStreamData cuts its bytes into lines and
 * HandleLine turns them into events. mutex_ guards the step queue and the multi handle, while the
 * handlers and held messages have no lock and belong to the pumping thread. Stop wakes and joins
 * the threads, and the destructor calls it.
 */
#include "engine/platform/push_messaging.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <nlohmann/json.hpp>
#include <optional>

#include "engine/net/web_request.h"

namespace engine::platform {
namespace {

/// Topic names and message ids of the protocol: they become part of the stream's address.
bool IsSafeName(const std::string& s) {
  // The allowed set leaves out '/', '?', '&' and '%', so a name can go into a path or query
  // without escaping.
  if (s.empty() || s.size() > 64) return false;
  return std::all_of(s.begin(), s.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

std::string Base64(const std::string& in) {
  static const char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes become four digits of six bits, with '=' in place of digits that have no input
  // byte. "Hi" gives n = 0x486900, whose groups 18, 6 and 36 are S, G and k, so the result is
  // "SGk=".
  for (size_t i = 0; i < in.size(); i += 3) {
    uint32_t n = static_cast<unsigned char>(in[i]) << 16;
    if (i + 1 < in.size()) n |= static_cast<unsigned char>(in[i + 1]) << 8;
    if (i + 2 < in.size()) n |= static_cast<unsigned char>(in[i + 2]);
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < in.size() ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < in.size() ? kDigits[n & 63] : '=';
  }
  return out;
}

/// The authorization header of the settings; empty when none is set.
std::string AuthorizationHeader(const PushMessaging::Settings& s) {
  // A secret with a line break or a control character would forge other headers.
  auto printable = [](const std::string& v) {
    return std::all_of(v.begin(), v.end(), [](unsigned char c) { return c >= 32 && c < 127; });
  };
  // An unprintable character in either secret drops the header altogether, even if the other one
  // is usable. When both are set, the access token wins.
  if (!printable(s.accessToken) || !printable(s.credentials)) return "";
  if (!s.accessToken.empty()) return "Authorization: Bearer " + s.accessToken;
  if (!s.credentials.empty()) return "Authorization: Basic " + Base64(s.credentials);
  return "";
}

// Paths are appended with a leading '/', so a slash kept here would be doubled.
std::string TrimSlash(std::string s) {
  while (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

/// The service's error code for a failed subscription.
std::string CodeForStatus(long status) {
  if (status == 401 || status == 403) return "Unauthorized";
  if (status == 404) return "NotFound";
  if (status == 429) return "QuotaExceeded";
  if (status >= 400 && status < 500) return "InvalidArgument";
  // Server errors, redirects that were not followed and status 0 (no response at all) end up here.
  return "Unavailable";
}

std::string AsText(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  // A list of strings is joined with commas, so ["a","b"] becomes a,b and an empty list becomes
  // empty text. A mixed list such as [1,"a"] fails the test and is written as JSON.
  if (v.is_array() && std::all_of(v.begin(), v.end(), [](auto& e) { return e.is_string(); })) {
    std::string joined;
    for (auto& e : v) joined += (joined.empty() ? "" : ",") + e.get<std::string>();
    return joined;
  }
  return v.dump();
}

struct StreamContext {
  CURL* easy = nullptr;
  std::string pending;    // bytes after the last line break
  bool rejected = false;  // a status outside 2xx: the body is an error, not events
  std::function<void(const std::string&)> onLine;
};

// libcurl calls this with pieces cut at arbitrary places, and a return value other than n makes it
// abort the transfer with a write error.
size_t OnStreamData(char* data, size_t size, size_t count, void* user) {
  auto* ctx = static_cast<StreamContext*>(user);
  size_t n = size * count;
  long status = 0;
  curl_easy_getinfo(ctx->easy, CURLINFO_RESPONSE_CODE, &status);
  // The error body is swallowed but reported as consumed, so the transfer is not aborted and
  // RunStream can report the HTTP status.
  if (status < 200 || status > 299) {
    ctx->rejected = true;
    return n;
  }
  ctx->pending.append(data, n);
  // One event per line; a line longer than any event of the protocol ends the stream.
  if (ctx->pending.size() > (1 << 20)) return 0;
  // What follows the last line break stays in pending for the next piece: after one whole line and
  // the start of another, the first is handled and the start waits for its end.
  for (size_t nl; (nl = ctx->pending.find('\n')) != std::string::npos;) {
    std::string line = ctx->pending.substr(0, nl);
    ctx->pending.erase(0, nl + 1);
    if (!line.empty()) ctx->onLine(line);
  }
  return n;
}

// Guards the pointer g_push, not the object it points to.
std::mutex g_installMutex;
std::unique_ptr<PushMessaging> g_push;

}  // namespace

bool PushMessage::FromEvent(const nlohmann::json& event, PushMessage& out) {
  if (!event.is_object()) return false;
  // An event without an "event" field is accepted as a message; another kind is refused, and out
  // stays untouched.
  if (event.contains("event") && event["event"] != "message") return false;
  static const char* const kRecordFields[] = {"event", "time",    "expires", "topic",
                                              "title", "message", "click"};
  auto text = [&event](const char* key) {
    return event.contains(key) ? AsText(event[key]) : std::string();
  };
  PushMessage m;
  // Presence counts, not content: an empty title still makes the message a notification.
  m.hasNotification = event.contains("title") || event.contains("message");
  m.title = text("title");
  m.body = text("message");
  m.from = text("topic");
  m.link = text("click");
  for (const auto& item : event.items()) {
    const std::string& key = item.key();  // clang 14 cannot capture a structured binding
    bool record = std::any_of(std::begin(kRecordFields), std::end(kRecordFields),
                              [&key](const char* f) { return key == f; });
    // Fields outside the record list become data for the game. "id" is not in that list, so it is
    // kept here too.
    if (!record) m.data.emplace_back(key, AsText(item.value()));
  }
  out = std::move(m);
  return true;
}

const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available:
      return "Available";
    case DependencyStatus::UnavailableDisabled:
      return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid:
      return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing:
      return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission:
      return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdating:
      return "UnavailableUpdating";
    case DependencyStatus::UnavailableUpdaterequired:
      return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableOther:
      return "UnavailableOther";
  }
  // Reached by a value outside the enumeration, such as one made by a cast.
  return "UnavailableOther";
}

// authorization_ is built from the member settings_, not from the moved parameter, so settings_
// has to be declared before it in the class.
PushMessaging::PushMessaging(Settings settings)
    : settings_(std::move(settings)), authorization_(AuthorizationHeader(settings_)) {
  settings_.server = TrimSlash(settings_.server);
}

PushMessaging::~PushMessaging() { Stop(); }

void PushMessaging::Post(std::function<void()> step) {
  std::lock_guard lock(mutex_);
  posted_.push_back(std::move(step));
}

int PushMessaging::Pump() {
  if (settings_.notifier) settings_.notifier->Pump();
  int ran = 0;
  for (;;) {
    std::function<void()> step;
    {
      std::lock_guard lock(mutex_);
      if (posted_.empty()) return ran;
      // Steps are taken one at a time and run without the lock, so a step may call Post itself;
      // what it adds runs in this same Pump.
      step = std::move(posted_.front());
      posted_.pop_front();
    }
    step();
    ++ran;
  }
}

void PushMessaging::Deliver(const PushMessage& m) {
  if (!onMessage_) return;
  // The game's handler runs before the desktop notification is queued, and a message with data
  // alone never reaches the notifier.
  onMessage_(m);
  if (settings_.notifier && m.hasNotification) settings_.notifier->Show(m.title, m.body);
}

void PushMessaging::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // RunStream may be asleep in curl_multi_poll, and the wakeup ends that sleep early. Holding
    // the mutex keeps the handle alive, because RunStream clears multi_ under the same mutex
    // before freeing it.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
  wake_.notify_all();
  // The joins happen without the lock because a finishing thread may still need it in Post. A
  // transfer thread must not call Stop, as it would join itself.
  for (std::thread& t : threads_)
    if (t.joinable()) t.join();
  threads_.clear();
}

bool PushMessaging::Wait(double seconds) {
  std::unique_lock lock(mutex_);
  // The predicate covers a stop that came before the wait as well as spurious wakeups. The result
  // is true when the full time passed and the caller may go on.
  wake_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_.load(); });
  return !stopping_;
}

void PushMessaging::SetMessageHandler(std::function<void(const PushMessage&)> handler) {
  onMessage_ = std::move(handler);
  if (!onMessage_) return;
  std::vector<PushMessage> held;
  // The list is emptied before delivery, so a handler that comes back into this class does not
  // change the vector being walked.
  held.swap(held_);
  for (const PushMessage& m : held) Deliver(m);
}

void PushMessaging::SetTokenHandler(std::function<void(const std::string&)> handler) {
  onToken_ = std::move(handler);
}

void PushMessaging::CheckDependenciesAsync(std::function<void(DependencyStatus)> done,
                                           std::string topic) {
  if (settings_.server.empty()) {
    Post([done] { done(DependencyStatus::UnavailableMissing); });
    return;
  }
  auto request = [this](const std::string& url) {
    WebRequest r = WebRequest::Get(url);
    r.connectTimeout = settings_.connectTimeout;
    // The whole request gets twice the connection time: 5 for the connection makes 10 in total.
    r.timeout = settings_.connectTimeout * 2;
    if (!authorization_.empty()) r.headers.push_back(authorization_);
    return r;
  };
  WebRequest health = request(settings_.server + "/v1/health");
  // A poll for the messages from now on: nothing comes back, but a protected topic answers
  // 401 or 403 when this device may not read it. Any other failure of the topic is left to
  // the subscription, which reports it.
  std::optional<WebRequest> access;
  // An empty or unsafe topic leaves access unset, and the answer then rests on the health request
  // alone.
  if (IsSafeName(topic))
    access = request(settings_.server + "/" + topic +
                     "/json?poll=1&since=" + std::to_string(std::time(nullptr)));
  // Set up here, before a transfer thread, so that a run without a server never loads libcurl.
  InitCurlOnce();
  threads_.emplace_back([this, health, access, done] {
    auto denied = [](const WebResponse& r) { return r.status == 401 || r.status == 403; };
    WebResponse r = health.Send(&stopping_);
    DependencyStatus status = r.ok        ? DependencyStatus::Available
                              : denied(r) ? DependencyStatus::UnavailablePermission
                                          : DependencyStatus::UnavailableOther;
    // The topic is asked for just when the server is healthy, and 401 or 403 alone changes the
    // result.
    if (status == DependencyStatus::Available && access && denied(access->Send(&stopping_)))
      status = DependencyStatus::UnavailablePermission;
    Post([done, status] { done(status); });
  });
}

void PushMessaging::SubscribeAsync(std::string topic, std::function<void(const TaskResult&)> done) {
  auto fail = [this, done](std::string message, std::string code) {
    // Even an immediate failure goes through Post, so done runs in Pump and not inside the
    // caller's SubscribeAsync.
    Post([done, message, code] { done(TaskResult::Faulted({{message, code, {}}})); });
  };
  if (settings_.server.empty()) return fail("no push server is set", "Unavailable");
  if (!IsSafeName(topic)) return fail("the topic name is not valid", "InvalidArgument");
  InitCurlOnce();
  threads_.emplace_back([this, topic, done] { StreamLoop(topic, done); });
}

void PushMessaging::RequestPermissionAsync(std::function<void(const TaskResult&)> done) {
  // There is no permission to ask for, so this succeeds, but still from Pump like the other
  // answers.
  Post([done] { done(TaskResult::Completed()); });
}

void PushMessaging::GetTokenAsync(std::function<void(const TaskResult&, const std::string&)> done) {
  std::string token = settings_.token ? settings_.token() : std::string();
  bool announce = !tokenAnnounced_;
  // The first request announces the token, later ones just answer. onToken_ is read when the step
  // runs, so a handler set before the next Pump still gets it, ahead of done.
  tokenAnnounced_ = true;
  Post([this, done, token, announce] {
    if (announce && onToken_) onToken_(token);
    done(TaskResult::Completed(), token);
  });
}

void PushMessaging::DeliverEvent(const nlohmann::json& event) {
  PushMessage m;
  if (!PushMessage::FromEvent(event, m)) return;
  // Without a handler the message waits in held_ until SetMessageHandler delivers it or
  // DropHeldEvents discards it.
  if (onMessage_)
    Deliver(m);
  else
    held_.push_back(std::move(m));
}

int PushMessaging::DropHeldEvents() {
  int n = static_cast<int>(held_.size());
  held_.clear();
  return n;
}

void PushMessaging::StreamLoop(std::string topic, std::function<void(const TaskResult&)> done) {
  double retry = settings_.firstRetry;
  bool everOpened = false;
  // Runs on this thread from within RunStream, so capturing the loop's locals by reference is
  // sound. done is posted for the first opening and not for reconnections.
  auto onOpen = [&] {
    ++opened_;
    retry = settings_.firstRetry;  // a stream that opened starts the waits afresh
    if (everOpened) return;
    everOpened = true;
    Post([done] { done(TaskResult::Completed()); });
  };
  for (;;) {
    std::string url = settings_.server + "/" + topic + "/json";
    // After a reconnection the stream resumes behind the last message seen, so those sent during
    // the gap are not lost. The id passed IsSafeName and needs no escaping.
    if (!lastId_.empty()) url += "?since=" + lastId_;
    bool confirmed = false;
    TaskFailure failure;
    StreamEnd end = RunStream(url, confirmed, failure, onOpen);
    // A stop before the first opening ends the thread without calling done.
    if (end == StreamEnd::Stopped) return;
    // Before the first opening a failure is final and reported through done; afterwards a lost
    // stream is retried until Stop.
    if (!everOpened) {
      TaskFailure outer{"cannot subscribe to the topic " + topic, "", {failure}};
      Post([done, outer] { done(TaskResult::Faulted({outer})); });
      return;
    }
    if (!Wait(retry)) return;
    // The wait doubles up to the limit: with firstRetry 1 and maxRetry 5 the waits are 1, 2, 4, 5,
    // 5. A stream that opens resets it to 1.
    retry = std::min(retry * 2, settings_.maxRetry);
  }
}

PushMessaging::StreamEnd PushMessaging::RunStream(const std::string& url, bool& confirmed,
                                                  TaskFailure& failure,
                                                  const std::function<void()>& onOpen) {
  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (!easy || !multi) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    failure = {"cannot start a transfer", "Unavailable", {}};
    return StreamEnd::Failed;
  }
  StreamContext ctx;
  ctx.easy = easy;
  ctx.onLine = [&](const std::string& line) { HandleLine(line, confirmed, onOpen); };
  char errorText[CURL_ERROR_SIZE] = {0};
  curl_slist* headers = curl_slist_append(nullptr, "Accept: application/x-ndjson");
  if (!authorization_.empty()) headers = curl_slist_append(headers, authorization_.c_str());
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for timeouts, which do not work well with several threads.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                   static_cast<long>(settings_.connectTimeout * 1000));
  // The stream has no natural end, so no total timeout is set. Instead a connection slower than 1
  // byte per second for silenceTimeout seconds counts as dead.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Zero would switch the check off, so a fraction such as 0.5, cut to 0, is raised to 1.
  curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME,
                   std::max(1L, static_cast<long>(settings_.silenceTimeout)));
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnStreamData);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &ctx);
  curl_multi_add_handle(multi, easy);
  {
    // From here Stop can wake the poll. A stop that came earlier is caught by the loop's test of
    // stopping_.
    std::lock_guard lock(mutex_);
    multi_ = multi;
  }
  int running = 1;
  while (running && !stopping_) {
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    // Sleeps until there is network activity, a wakeup or one second has passed.
    if (running) curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  CURLcode rc = CURLE_OK;
  int left = 0;
  // The transfer's own result arrives as a message of the multi handle; curl_multi_perform reports
  // just errors of the handle itself.
  while (CURLMsg* msg = curl_multi_info_read(multi, &left))
    if (msg->msg == CURLMSG_DONE) rc = msg->data.result;
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  {
    std::lock_guard lock(mutex_);
    multi_ = nullptr;
  }
  // The easy handle leaves the multi handle before either is freed. The header list goes last
  // because libcurl uses it without copying it.
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);
  curl_slist_free_all(headers);

  // The order matters: a stopped transfer may look like a clean or failed one, and a stream that
  // had opened counts as dropped whatever ended it, so failure is filled in just for one that
  // never opened.
  if (stopping_) return StreamEnd::Stopped;
  if (confirmed) return StreamEnd::Dropped;
  if (ctx.rejected || (status != 0 && (status < 200 || status > 299)))
    failure = {"HTTP " + std::to_string(status), CodeForStatus(status), {}};
  else if (rc != CURLE_OK)
    failure = {errorText[0] ? errorText : curl_easy_strerror(rc), "Unavailable", {}};
  else
    failure = {"the server ended the stream before it opened", "Unavailable", {}};
  return StreamEnd::Failed;
}

void PushMessaging::HandleLine(const std::string& line, bool& confirmed,
                               const std::function<void()>& onOpen) {
  // Parsing without exceptions turns bad text into a value that is no object, so the next line
  // skips it. Kinds other than "open" and "message" are ignored as well.
  nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
  if (!event.is_object() || !event.contains("event") || !event["event"].is_string()) return;
  std::string kind = event["event"].get<std::string>();
  if (kind == "open") {
    confirmed = true;
    onOpen();
  } else if (kind == "message") {
    // A missing or unsafe id leaves the previous resume point in place, and the message is still
    // delivered.
    if (event.contains("id") && event["id"].is_string() && IsSafeName(event["id"]))
      lastId_ = event["id"].get<std::string>();
    PushMessage m;
    if (!PushMessage::FromEvent(event, m)) return;
    Post([this, m] { Deliver(m); });
  }
}

// Ownership stays here: the pointer is good until the next InstallPush, and is null when nothing
// is installed.
PushMessaging* Push() {
  std::lock_guard lock(g_installMutex);
  return g_push.get();
}

void InstallPush(std::unique_ptr<PushMessaging> push) {
  std::unique_ptr<PushMessaging> old;
  {
    std::lock_guard lock(g_installMutex);
    // The old service is moved out so that its destructor, which joins threads, does not hold up
    // callers of Push. Passing null uninstalls the service.
    old = std::move(g_push);
    g_push = std::move(push);
  }
  // Its threads end here, outside the lock.
}

}  // namespace engine::platform
