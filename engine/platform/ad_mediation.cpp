#include "engine/platform/ad_mediation.h"

namespace engine::platform {
namespace {
std::unique_ptr<AdMediation> gService;
}  // namespace

AdMediation* Ads() { return gService.get(); }

void InstallAdMediation(std::unique_ptr<AdMediation> service) {
  // Ads() reads null while the old service shuts down.
  gService.reset();
  gService = std::move(service);
}

}  // namespace engine::platform
