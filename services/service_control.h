#pragma once
// Remote configuration and push messages. At start it registers the configuration defaults,
// fetches the configuration (always from the server) and hands the cross-promotion list
// "ad_inhouse" to KVcrossinstall; beside that it checks the push service and, when it is
// available, subscribes to the app's topic and logs every message that arrives. Nothing in
// the game waits for it. Every continuation runs on the main thread: the fetch's from the
// web requests' pump, the push service's from its own pump in this object's frame step.
#include <string>

#include "engine/platform/async_task.h"
#include "engine/platform/push_messaging.h"
#include "engine/scene/component.h"
#include "engine/scene/type_registry.h"
#include "services/main_thread_queue.h"

class ServiceControl : public engine::Component {
  ZEN_COMPONENT(ServiceControl)
 public:
  static engine::Handle<ServiceControl> mInstance;
  /// The live instance, looked up in the scene when none is set.
  static ServiceControl* Instance();

  engine::platform::DependencyStatus dependencyStatus =
      engine::platform::DependencyStatus::UnavailableOther;
  std::string topic;  ///< the push topic: a deployment setting
  MainThreadQueue ExecuteOnMainThread;

  ServiceControl();
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  /// Registers the defaults and starts a fetch.
  void FetchData();
  virtual void OnMessageReceived(const void* sender, const engine::platform::PushMessage& e);
  /// Logs that a token arrived; never the token itself.
  virtual void OnTokenReceived(const void* sender, const std::string& token);
  /// Logs how `task` ended under the label `operation`; true when it completed.
  bool LogTaskCompletion(const engine::platform::TaskResult& task, const std::string& operation);

 private:
  void OnFetchCompleted(const engine::platform::TaskResult& task);
  void ApplyFetchedConfig();
  void InitializePush();
  /// The dependency check failed: its line, and scripted messages that can never arrive.
  void PushUnavailable(engine::platform::DependencyStatus status);
  bool registered_ = false;  // this instance's handlers are on the push service
};
