/*
 * Turns a star count into the colour and scale of each image in the row.
 */
#include "ui/star_row.h"

#include <algorithm>

#include "engine/scene/game_object.h"

void StarRow::Show(int count) {
  // Clamping keeps shown() within the row: with three stars, 5 becomes 3 and -1 becomes 0.
  shown_ = std::clamp(count, 0, static_cast<int>(stars.size()));
  for (size_t i = 0; i < stars.size(); ++i) {
    engine::UIImage* star = stars[i].Get();
    if (!star) continue;
    const bool lit = static_cast<int>(i) < shown_;
    star->color = lit ? litColor : dimColor;
    const float s = lit ? 1.f : dimScale;
    star->transform()->SetLocalScale({s, s, 1});
  }
}

ZEN_REGISTER(StarRow, engine::Component) {
  type.Field("stars", &StarRow::stars);
  type.Field("litColor", &StarRow::litColor);
  type.Field("dimColor", &StarRow::dimColor);
  type.Field("dimScale", &StarRow::dimScale);
}
