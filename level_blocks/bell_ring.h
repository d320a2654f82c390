#pragma once
// A bell that answers being hit: a body tagged "box" that strikes it makes its picture swing
// about the point it hangs from and ring (through the sound manager, so the sound switch
// applies). Only the picture swings, so the bell's collider stays where it is. It rings once
// per strike that comes after it has come to rest.
#include "engine/audio/audio_clip.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/type_registry.h"

class BellRing : public engine::Component {
  ZEN_COMPONENT(BellRing)
 public:
  engine::Handle<engine::Transform> swing;  ///< the picture, pivoted where the bell hangs
  engine::AudioClip ring;                   ///< the chime
  float swingDegrees = 18;                  ///< first swing; each later one is smaller
  bool isSwinging = false;

  void OnContactEnter(const engine::Contact& contact) override;
  /// Swing and ring now.
  void Strike();
};
