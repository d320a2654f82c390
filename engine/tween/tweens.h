#pragma once
// Tweens of transforms, colours and plain values. Each tween belongs to the object of its
// target and dies with it, silently; it keeps running while that object is inactive.
// Positions and paths are world units, rotations degrees about z, durations seconds of game
// time. A tween started during a frame moves from the next frame on (a zero duration sets
// the end value then). A null target logs an error and returns an inactive handle.
#include <functional>
#include <vector>

#include "engine/scene/colored.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween_handle.h"

namespace engine {

TweenHandle DoMove(Transform* target, Vec3 worldPosition, float duration);
TweenHandle DoLocalMove(Transform* target, Vec3 localPosition, float duration);
/// Local scale.
TweenHandle DoScale(Transform* target, Vec3 scale, float duration);
/// Local scale, the same on every axis.
TweenHandle DoScale(Transform* target, float scale, float duration);
/// World rotation, by the shorter way round.
TweenHandle DoRotate(Transform* target, float degrees, float duration);
/// Local rotation, by the shorter way round.
TweenHandle DoLocalRotate(Transform* target, float degrees, float duration);
/// `target` must be a component (sprite, image, group alpha...); it is looked up again
/// every frame, so its destruction ends the tween.
TweenHandle DoColor(Colored* target, Color color, float duration);
TweenHandle DoFade(Colored* target, float alpha, float duration);
/// A value read and written through functions; dies with `owner`, whose members the
/// functions may use.
TweenHandle DoFloat(Component* owner, std::function<float()> get, std::function<void(float)> set,
                    float to, float duration);
TweenHandle DoVector(Component* owner, std::function<Vec3()> get, std::function<void(Vec3)> set,
                     Vec3 to, float duration);
/// Moves in world space from where the target is through `points`, along straight segments
/// at one speed (time per segment in proportion to its length). A restarting loop starts
/// again from the first position.
TweenHandle DoPath(Transform* target, std::vector<Vec3> points, float duration);

}  // namespace engine
