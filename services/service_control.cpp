/*
 * Carries the fetched promotion list to KVcrossinstall and wires up push messages. Start launches
 * both paths: FetchData registers defaults and fetches, after which OnFetchCompleted queues
 * ApplyFetchedConfig, while the dependency check leads to InitializePush or PushUnavailable.
 * Update moves both along by pumping the push service and then draining the queue. Callbacks that
 * use the component hold a handle to it and test it first, so one that arrives after the component
 * is gone does nothing.
 */
#include "services/service_control.h"

#include <map>

#include "engine/log/log.h"
#include "engine/platform/remote_config.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "services/kv_crossinstall.h"
#include "services/service_settings.h"

namespace {
using engine::platform::TaskResult;
using engine::platform::TaskState;
}  // namespace

engine::Handle<ServiceControl> ServiceControl::mInstance;

// The lookup runs only while no live instance is cached, and its result is kept for later calls;
// null comes back when there is no current scene or no such component is found.
ServiceControl* ServiceControl::Instance() {
  if (!mInstance) {
    engine::Scene* s = engine::Scene::Current();
    if (s) mInstance = s->FindObjectOfType<ServiceControl>(true);
  }
  return mInstance.Get();
}

ServiceControl::ServiceControl() : topic(ServiceSettings::Current().pushTopic) {}

void ServiceControl::Start() {
  // An earlier Instance() call may already have stored this very object, so a set handle alone
  // does not mark a copy; the early return also keeps the copy from fetching or subscribing a
  // second time.
  if (mInstance && mInstance.Get() != this) {  // a second copy removes itself
    scene()->Destroy(gameObject());
    return;
  }
  mInstance = this;
  FetchData();
  engine::Handle<ServiceControl> self(this);
  // One handler serves both outcomes: the push service calls it with its result, and without a
  // service it is called directly below with UnavailableMissing, so dependencyStatus is set either
  // way.
  auto checked = [self](engine::platform::DependencyStatus status) {
    if (!self) return;
    self->dependencyStatus = status;
    if (status == engine::platform::DependencyStatus::Available)
      self->InitializePush();
    else
      self->PushUnavailable(status);
  };
  if (engine::platform::PushMessaging* push = engine::platform::Push())
    push->CheckDependenciesAsync(checked, topic);
  else
    checked(engine::platform::DependencyStatus::UnavailableMissing);
  gameObject()->persistent = true;
}

void ServiceControl::Update() {
  if (engine::platform::PushMessaging* push = engine::platform::Push()) push->Pump();
  ExecuteOnMainThread.Drain();
}

void ServiceControl::OnDestroy() {
  // A copy that removed itself in Start never set registered_, so its destruction leaves the live
  // instance's handlers in place.
  if (!registered_) return;
  if (engine::platform::PushMessaging* push = engine::platform::Push()) {
    push->SetMessageHandler({});
    push->SetTokenHandler({});
  }
}

// --- remote configuration ---

void ServiceControl::FetchData() {
  std::map<std::string, std::string> defaults = {{"adduration", ""}, {"ad_inhouse", ""}};
  engine::log::Info("Fetching data...");
  engine::platform::RemoteConfig* config = engine::platform::Remote();
  if (!config) {
    // Without a service the failure takes the normal completion path: OnFetchCompleted logs the
    // faulted task, finds no service either and stops.
    OnFetchCompleted(TaskResult::Faulted({{"no remote configuration service", "", {}}}));
    return;
  }
  engine::Handle<ServiceControl> self(this);
  // The fetch starts from the completion of the defaults, so they are registered before the fetch
  // is requested.
  config->SetDefaultsAsync(std::move(defaults), [self, config] {
    // Always from the server, never from a cache.
    config->FetchAsync(0, [self](const TaskResult& task) {
      if (self) self->OnFetchCompleted(task);
    });
  });
}

void ServiceControl::OnFetchCompleted(const TaskResult& task) {
  if (task.state == TaskState::Canceled)
    engine::log::Info("Fetch canceled.");
  else if (task.state == TaskState::Faulted)
    engine::log::Info("Fetch encountered an error.");
  else if (task.state == TaskState::Completed)
    engine::log::Info("Fetch completed successfully!");
  engine::platform::RemoteConfig* config = engine::platform::Remote();
  if (!config) {
    engine::log::Info("Fetch failed for unknown reason");
    return;
  }
  const engine::platform::FetchInfo& info = config->Info();
  using engine::platform::FetchFailureReason;
  using engine::platform::FetchStatus;
  // The task's state above only chooses a log line; whether the values are applied depends on the
  // service's own last fetch status.
  switch (info.lastFetchStatus) {
    case FetchStatus::Success: {
      engine::Handle<ServiceControl> self(this);
      ExecuteOnMainThread.Enqueue([self] {
        if (self) self->ApplyFetchedConfig();
      });
      break;
    }
    case FetchStatus::Failure:
      if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
        engine::log::Info("Fetch throttled until " +
                          engine::platform::FormatUtc(info.throttledEndTime));
      else if (info.lastFetchFailureReason == FetchFailureReason::Error)
        engine::log::Info("Fetch failed for unknown reason");
      break;
    case FetchStatus::Pending:
      engine::log::Info("Latest Fetch call still pending.");
      break;
  }
}

void ServiceControl::ApplyFetchedConfig() {
  engine::platform::RemoteConfig* config = engine::platform::Remote();
  if (!config) return;
  config->ActivateAsync();
  // Each key is logged, but only a non-empty "ad_inhouse" is passed on; if no KVcrossinstall lives
  // at that moment, the value is not kept for it.
  for (const std::string& key : config->Keys()) {
    engine::log::Info("key: " + key);
    if (key != "ad_inhouse") continue;
    std::string value = config->GetString(key);
    if (value.empty()) continue;
    if (KVcrossinstall* cross = KVcrossinstall::instance.Get()) cross->InitCrossAds(value);
  }
}

// --- push messages ---

void ServiceControl::PushUnavailable(engine::platform::DependencyStatus status) {
  engine::log::Error(std::string("Could not resolve all push service dependencies: ") +
                     engine::platform::DependencyStatusName(status));
  engine::platform::PushMessaging* push = engine::platform::Push();
  if (int dropped = push ? push->DropHeldEvents() : 0)
    engine::log::Error("input: " + std::to_string(dropped) +
                       " push message(s) dropped: push messaging is not set up");
}

void ServiceControl::InitializePush() {
  engine::platform::PushMessaging* push = engine::platform::Push();
  if (!push) return;
  engine::Handle<ServiceControl> self(this);
  push->SetTokenRegistrationOnInitEnabled(false);
  // Both handlers are in place before the subscription and the token request go out, so what those
  // bring finds a receiver.
  push->SetMessageHandler([self](const engine::platform::PushMessage& m) {
    if (self) self->OnMessageReceived(nullptr, m);
  });
  push->SetTokenHandler([self](const std::string& token) {
    if (self) self->OnTokenReceived(nullptr, token);
  });
  registered_ = true;
  push->SubscribeAsync(topic, [self](const TaskResult& task) {
    if (self) self->LogTaskCompletion(task, "SubscribeAsync");
  });
  engine::log::Info("Push messaging initialized");
  push->RequestPermissionAsync([self](const TaskResult& task) {
    if (self) self->LogTaskCompletion(task, "RequestPermissionAsync");
  });
  // Captures no component, so it needs no liveness check, and the unnamed token argument stays out
  // of the log.
  push->GetTokenAsync([](const TaskResult& task, const std::string&) {
    if (task.state == TaskState::Completed)
      engine::log::Info("GET TOKEN ASYNC");
    else
      engine::log::Error("GetTokenAsync failed");
  });
}

void ServiceControl::OnMessageReceived(const void*, const engine::platform::PushMessage& e) {
  engine::log::Info("Received a new message");
  if (e.hasNotification) {
    engine::log::Info("title: " + e.title);
    engine::log::Info("body: " + e.body);
  }
  if (!e.from.empty()) engine::log::Info("from: " + e.from);
  if (!e.link.empty()) engine::log::Info("link: " + e.link);
  if (!e.data.empty()) {
    engine::log::Info("data:");
    for (auto& [key, value] : e.data) engine::log::Info("  " + key + ": " + value);
  }
}

void ServiceControl::OnTokenReceived(const void*, const std::string&) {
  engine::log::Info("Received Registration Token");
}

bool ServiceControl::LogTaskCompletion(const TaskResult& task, const std::string& operation) {
  switch (task.state) {
    case TaskState::Canceled:
      engine::log::Info(operation + " canceled.");
      return false;
    case TaskState::Faulted:
      engine::log::Info(operation + " encounted an error.");
      for (const engine::platform::TaskFailure& f : task.Flattened()) {
        // A failure with code "7" and message "lost" is logged as "Error.7: lost"; with an empty
        // code only "lost" is written.
        std::string prefix = f.code.empty() ? "" : "Error." + f.code + ": ";
        engine::log::Info(prefix + f.message);
      }
      return false;
    case TaskState::Completed:
      engine::log::Info(operation + " completed");
      return true;
    case TaskState::Running:
      return false;
  }
  return false;
}

ZEN_REGISTER(ServiceControl, engine::Component) { type.Field("topic", &ServiceControl::topic); }
