#pragma once
// A multicast event without arguments: the success event a rewarded request hands to the ad
// service, shared by reference between the requester and the service.
#include <functional>
#include <memory>
#include <vector>

class ActionEvent {
 public:
  void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
  /// Calls every listener, oldest first.
  void Invoke() const {
    for (const auto& l : listeners_)
      if (l) l();
  }

 private:
  std::vector<std::function<void()>> listeners_;
};

using ActionEventPtr = std::shared_ptr<ActionEvent>;
