#pragma once
// Builds game objects from scene and prefab files (format: docs/scene-format.md).
#include <string>
#include <vector>

#include "engine/scene/scene.h"

namespace engine {

class SceneLoader {
 public:
  /// Creates every root object of resource `path` ("Levels/Level_7") under `parent`.
  /// On any error: one error-level log line naming the file, the object and the field,
  /// nothing created, and an empty result.
  static std::vector<GameObject*> Load(Scene& scene, const std::string& path,
                                       Transform* parent = nullptr);
  /// The single root of resource `path`, or null (with the error line) when it has none.
  static GameObject* Instantiate(Scene& scene, const std::string& path, Transform* parent);
  /// As Load, from an already parsed document; `label` names it in error lines.
  static std::vector<GameObject*> Build(Scene& scene, const nlohmann::json& doc,
                                        const std::string& label, Transform* parent,
                                        std::string* error);
};

}  // namespace engine
