/*
 * Turns a hit by a box into one damped swing and one chime. OnContactEnter filters by tag and
 * hands over to Strike, which keeps isSwinging set until the whole sequence has completed, so hits
 * in between do nothing.
 */
#include "level_blocks/bell_ring.h"

#include "audio/sound_manager.h"
#include "core/tags.h"
#include "engine/scene/game_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tweens.h"

void BellRing::OnContactEnter(const engine::Contact& contact) {
  if (contact.other && contact.other->tag == tags::kBox) Strike();
}

void BellRing::Strike() {
  if (isSwinging || !swing) return;
  isSwinging = true;
  if (SoundManager* sm = SoundManager::instance.Get()) sm->PlayAudioClip(ring);
  engine::Transform* t = swing.Get();
  // Swings are measured from the angle found here: with rest 0 and 18 degrees they go to 18,
  // -12.6, 7.2, -3.6 and back to 0.
  const float rest = t->localRotation();
  engine::Handle<BellRing> self(this);
  engine::Sequence::Create(gameObject())
      .Append(engine::DoLocalRotate(t, rest + swingDegrees, 0.15f))
      .Append(engine::DoLocalRotate(t, rest - swingDegrees * 0.7f, 0.25f))
      .Append(engine::DoLocalRotate(t, rest + swingDegrees * 0.4f, 0.22f))
      .Append(engine::DoLocalRotate(t, rest - swingDegrees * 0.2f, 0.2f))
      .Append(engine::DoLocalRotate(t, rest, 0.18f))
      .OnComplete([self] {
        // The handle is tested because the bell may be gone by now.
        if (self) self->isSwinging = false;
      });
}

ZEN_REGISTER(BellRing, engine::Component) {
  type.Field("swing", &BellRing::swing);
  type.Field("ring", &BellRing::ring);
  type.Field("swingDegrees", &BellRing::swingDegrees);
  type.Field("isSwinging", &BellRing::isSwinging);
}
