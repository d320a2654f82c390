// A scene drawn through the main camera: probe pixels of a known scene, drawing order,
// lines in local and world space, copies that carry their stroke, scene files, overlays
// and a camera rendered into its own target.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/shape_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/type_registry.h"
#include "render_test_support.h"

namespace engine {

// Paints a colour bar and records the order it ran in.
class RenderOverlayBar : public Component, public OverlayPainter {
  ZEN_COMPONENT(RenderOverlayBar)
 public:
  Color colour;
  int order = 0;
  // Not owned, and may be null to record nothing. The vector has to live as long as frames are
  // rendered with this bar.
  std::vector<std::string>* calls = nullptr;
  // Every bar covers the same strip, the top 100 px over the full width, so the colour left there
  // is that of the bar painted last.
  void Paint(Renderer& r) override {
    r.FillRoundedRect({0, 0, static_cast<float>(r.targetWidth()), 100}, 0, colour);
    if (calls) calls->push_back(gameObject()->name);
  }
  int overlayOrder() const override { return order; }
};
ZEN_REGISTER(RenderOverlayBar, Component) {}

namespace render_scene_test {

using test::kBlue;
using test::kGreen;
using test::kGrey;
using test::kRed;
using test::Near;

// 720 x 1280: 128 pixels per unit, world (0, 0) at pixel (360, 640).
class RenderScene : public ::testing::Test {
 protected:
  // The camera keeps its default size, which has to show 10 units of height for the 128 px per
  // unit above (1280 / 10). World y points up and pixel y down: (1, 2) lands at (360 + 128, 640 -
  // 256) = (488, 384).
  void SetUp() override {
    renderer_ = Renderer::CreateHeadless(720, 1280);
    GameObject* cam = scene_.CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform()->SetPosition({0, 0, -10});
    camera_ = cam->AddComponent<Camera>();
    camera_->backgroundColor = kGrey;
  }
  // Renders the scene as it stands now and reads the screen back. Tests call it again after
  // changing a component, and each call shows the new state only. It does not advance the scene
  // clock.
  test::Pixels Frame() {
    RenderSystem::Of(scene_).Render(*renderer_);
    return test::Read(*renderer_);
  }
  // Position and side are in the parent's space, so a scaled parent scales both. The scene holds
  // the object; the returned pointer is for adjusting the shape and is good only while that object
  // exists.
  ShapeRenderer* Square(const std::string& name, Vec2 at, float side, Color fill,
                        Transform* parent = nullptr) {
    GameObject* o = scene_.CreateObject(name, parent);
    o->transform()->SetLocalPosition({at.x, at.y, 0});
    auto* s = o->AddComponent<ShapeRenderer>();
    s->kind = ShapeKind::RoundedRect;
    s->size = {side, side};
    s->cornerRadius = 0;
    s->fillColor = fill;
    return s;
  }

  // Declared before the scene, so it is destroyed after it: components go while the renderer still
  // exists.
  std::unique_ptr<Renderer> renderer_;
  Scene scene_;
  Camera* camera_ = nullptr;
};

TEST_F(RenderScene, KnownSceneShowsAtItsProbePixels) {
  GameObject* ball = scene_.CreateObject("ball");
  ball->transform()->SetPosition({1, 2, 0});
  auto* circle = ball->AddComponent<ShapeRenderer>();
  circle->radius = 1;
  circle->fillColor = kRed;
  circle->outlineColor = kBlue;
  circle->outlineWidth = 0.1f;

  GameObject* pic = scene_.CreateObject("pic");
  pic->transform()->SetPosition({-1, -2, 0});
  auto* sprite = pic->AddComponent<SpriteRenderer>();
  sprite->sprite = Sprite("art/test_halves.svg");
  // Centred on pixel (232, 896) and 256 x 128 px large, with the two halves of the picture meeting
  // at x = 232.
  sprite->size = {2, 1};

  auto* line = scene_.CreateObject("line")->AddComponent<LineRenderer>();
  line->SetPositionCount(2);
  line->SetPosition(0, {-2, 4, 0});
  line->SetPosition(1, {2, 4, 0});
  line->startWidth = line->endWidth = 0.2f;
  line->color = kGreen;

  GameObject* scaled = scene_.CreateObject("scaled");
  scaled->transform()->SetPosition({2, -4, 0});
  scaled->transform()->SetLocalScale({2, 2, 1});
  Square("inner", {0, 0}, 0.5f, kBlue, scaled->transform());

  GameObject* hidden = scene_.CreateObject("hidden");
  // Large enough to cover the whole frame, so nearly every probe below would turn green if an
  // inactive parent did not hide its children.
  Square("cover", {0, 0}, 20, kGreen, hidden->transform());
  hidden->SetActive(false);
  // The fill stays opaque and only the renderer's overall colour loses its alpha, which shows that
  // the two are multiplied.
  Square("faded", {-2, 2}, 0.5f, kRed)->color.a = 0;

  auto px = Frame();
  EXPECT_TRUE(Near(px.At(488, 384), kRed));         // circle centre (1, 2)
  // The radius is 128 px and the outline about 13 px wide, so 125 px from the centre is on the
  // outline and 140 px is clear of it.
  EXPECT_TRUE(Near(px.At(488, 384 - 125), kBlue));  // its outline at radius 1
  EXPECT_TRUE(Near(px.At(488 + 140, 384), kGrey));
  EXPECT_TRUE(Near(px.At(232 - 64, 896), kRed));  // sprite's left half at (-1.5, -2)
  EXPECT_TRUE(Near(px.At(232 + 64, 896), kBlue));
  EXPECT_TRUE(Near(px.At(232, 896 - 70), kGrey));  // above its 1-unit height
  EXPECT_TRUE(Near(px.At(360, 128), kGreen));      // line at y = 4
  // The line is 0.2 units or 25.6 px wide, about 13 px to each side, so 16 px away is background.
  EXPECT_TRUE(Near(px.At(360, 128 + 16), kGrey));
  EXPECT_TRUE(Near(px.At(616 - 60, 1152), kBlue));  // 0.5 square scaled by 2: 128 px
  EXPECT_TRUE(Near(px.At(616 - 70, 1152), kGrey));
  EXPECT_TRUE(Near(px.At(104, 384), kGrey));  // the faded square
  EXPECT_TRUE(Near(px.At(10, 10), kGrey));    // the hidden cover

  // Flipped and turned: the left (red) half goes right, then a quarter turn puts it on top.
  sprite->flipX = true;
  // The flip has to act before the rotation. Turned first, red would sit at the bottom, and a flip
  // in x would leave it there.
  pic->transform()->SetRotation(90);
  px = Frame();
  EXPECT_TRUE(Near(px.At(232, 896 - 64), kRed));
  EXPECT_TRUE(Near(px.At(232, 896 + 64), kBlue));
}

TEST_F(RenderScene, DrawOrderIsLayerThenOrderThenCreation) {
  struct Case {
    const char* name;
    int layer[3], order[3];
    Color top;
  };
  // Entries follow creation order: a red, b green, c blue. In the last case c has the highest
  // order, 9, but the lowest layer, -2, so it goes under; a and b tie at layer -1 and the later
  // one, b, ends on top.
  const Case cases[] = {
      {"creation order", {0, 0, 0}, {0, 0, 0}, kBlue},
      {"order beats creation", {0, 0, 0}, {5, 0, 0}, kRed},
      {"layer beats order", {0, 1, 0}, {5, 0, 0}, kGreen},
      {"negative order goes under", {0, 0, 0}, {0, 0, -1}, kGreen},
      {"layers below zero", {-1, -1, -2}, {0, 0, 9}, kGreen},
  };
  ShapeRenderer* s[3] = {Square("a", {0, 0}, 1, kRed), Square("b", {0, 0}, 1, kGreen),
                         Square("c", {0, 0}, 1, kBlue)};
  // The same three squares serve every case, so both fields are set on all of them each time and
  // nothing carries over from the case before.
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) {
      s[i]->sortingLayer = c.layer[i];
      s[i]->sortingOrder = c.order[i];
    }
    EXPECT_TRUE(Near(Frame().At(360, 640), c.top)) << c.name;
  }
}

TEST_F(RenderScene, CullingMaskSkipsLayers) {
  Square("ui", {0, 0}, 1, kRed)->gameObject()->layer = 5;
  // Clears bit 5 only. An object is drawn when the bit for its layer is set in the mask, so the
  // camera skips layer 5 and still sees the others.
  camera_->cullingMask = ~(1u << 5);
  EXPECT_TRUE(Near(Frame().At(360, 640), kGrey));
  camera_->cullingMask = 0xffffffffu;
  EXPECT_TRUE(Near(Frame().At(360, 640), kRed));
}

TEST_F(RenderScene, LinesInLocalOrWorldSpaceWithTaperedWidth) {
  GameObject* o = scene_.CreateObject("stroke");
  o->transform()->SetPosition({1, 0, 0});
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositions(std::vector<Vec3>{{0, -3, 0}, {0, 3, 0}});
  line->startWidth = 0.5f;  // 64 px at the bottom
  line->endWidth = 0;
  line->color = kRed;

  line->useWorldSpace = false;  // drawn at x = 1 (pixel 488)
  auto px = Frame();
  // The width shrinks evenly over the 6 units. At y = -2.5 it is 11/12 of 64 px, about 29 px to
  // each side, so 25 px off the axis is inside. At y = 2.5 it is 1/12, under 3 px to each side.
  EXPECT_TRUE(Near(px.At(488 + 25, 640 + 320), kRed));   // wide near the start (y = -2.5)
  EXPECT_TRUE(Near(px.At(488 + 25, 640 - 320), kGrey));  // narrow near the end
  EXPECT_TRUE(Near(px.At(488, 640 - 320), kRed));
  EXPECT_TRUE(Near(px.At(360, 640), kGrey));

  // The points are now taken as world coordinates and the object's own position of x = 1 is left
  // out.
  line->useWorldSpace = true;  // the same numbers at x = 0
  px = Frame();
  EXPECT_TRUE(Near(px.At(360, 640), kRed));
  EXPECT_TRUE(Near(px.At(488, 640), kGrey));
}

TEST_F(RenderScene, LinePositionsAreBoundsCheckedAndCopiedWithTheObject) {
  test::ErrorLog errors;
  GameObject* o = scene_.CreateObject("Line");
  auto* line = o->AddComponent<LineRenderer>();
  line->SetPositionCount(3);
  line->SetPosition(0, {-2, 0, 0});
  line->SetPosition(1, {0, 1, 0});
  line->SetPosition(2, {2, 0, 0});
  // With a count of 3 the valid indices are 0 to 2. Writing past them changes nothing and does not
  // grow the line; reading past them gives a zero vector. Each logs one error, hence the 2 below.
  line->SetPosition(3, {9, 9, 9});
  EXPECT_EQ(line->GetPosition(7), Vec3{});
  EXPECT_EQ(errors.Count("out of range"), 2);
  EXPECT_EQ(line->GetPosition(1), (Vec3{0, 1, 0}));

  GameObject* copy = scene_.Instantiate(o);
  auto* copied = copy->GetComponent<LineRenderer>();
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->positionCount(), 3);
  EXPECT_EQ(copied->GetPosition(1), (Vec3{0, 1, 0}));
  line->SetPositionCount(0);  // clearing the original leaves the copy's stroke
  // Only the copy is blue, so the blue probe at the stroke's peak, world (0, 1), cannot come from
  // the original.
  copied->color = kBlue;
  EXPECT_TRUE(Near(Frame().At(360, 640 - 128), kBlue));
}

TEST_F(RenderScene, WorldTextIsDrawnAtItsPlaceAndSize) {
  GameObject* o = scene_.CreateObject("label");
  o->transform()->SetPosition({0, 3, 0});
  auto* text = o->AddComponent<TextRenderer>();
  text->text = "HELLO";
  text->fontSize = 1;  // 128 px
  text->color = kRed;
  auto px = Frame();
  // Counts clearly red pixels in a rectangle whose right and bottom edges are excluded. The limits
  // leave out the grey background and the soft glyph edges that blend with it, so the thresholds
  // below count solid glyph area.
  auto count = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        auto c = px.At(x, y);
        n += c[0] > 190 && c[1] < 70 && c[2] < 70;
      }
    return n;
  };
  EXPECT_GT(count(160, 200, 560, 320), 2000);  // glyphs around y = 3 (pixel 256)
  EXPECT_EQ(count(0, 400, 720, 1280), 0);

  // Until here the text used the default alignment, which spreads it to both sides of the object.
  // The empty check stops at x = 350 to leave 10 px of room before the start at 360.
  text->alignment = TextAlignment::Left;  // now starts at x = 0 (pixel 360)
  px = Frame();
  EXPECT_EQ(count(0, 200, 350, 320), 0);
  EXPECT_GT(count(360, 200, 720, 320), 2000);
}

TEST_F(RenderScene, SceneFilesNameSpritesShapesAndTextByTheirFields) {
  test::ErrorLog errors;
  auto doc = nlohmann::json::parse(R"({"objects":[
    {"id":"pic","position":[0,0],"components":[
      {"type":"SpriteRenderer","sprite":"art/test_halves.svg","size":[2,1],"flipX":true,
       "sortingOrder":3,"color":"#ffffffff"}]},
    {"id":"box","components":[{"type":"ShapeRenderer","kind":"capsule","size":[1,2],
       "fillColor":"#00ff00"}]},
    {"id":"txt","components":[{"type":"TextRenderer","text":"Hi","alignment":"right"}]}]})");
  std::string error;
  auto roots = SceneLoader::Build(scene_, doc, "test scene", nullptr, &error);
  // Has to stop the test on failure, since the lines below index the roots, which come in the
  // order of the file.
  ASSERT_EQ(roots.size(), 3u) << error;
  auto* sprite = roots[0]->GetComponent<SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->sprite.path, "art/test_halves.svg");
  EXPECT_TRUE(sprite->flipX);
  EXPECT_EQ(sprite->sortingOrder, 3);
  EXPECT_EQ(roots[1]->GetComponent<ShapeRenderer>()->kind, ShapeKind::Capsule);
  EXPECT_EQ(roots[2]->GetComponent<TextRenderer>()->alignment, TextAlignment::Right);
  auto px = Frame();
  // The picture's left half is red, so blue here shows the flip, and sorting order 3 lifts it over
  // the later capsule. The next probe, 100 px down, is past the sprite's 64 px half height but
  // within the capsule's 128 px.
  EXPECT_TRUE(Near(px.At(360 - 64, 640), kBlue)) << "flipped sprite on top of the capsule";
  EXPECT_TRUE(Near(px.At(360, 640 + 100), kGreen));

  auto bad = nlohmann::json::parse(
      R"({"objects":[{"id":"b","components":[{"type":"ShapeRenderer","kind":"hexagon"}]}]})");
  // One unknown enum value makes the whole build fail: no roots come back, and the error names the
  // field.
  EXPECT_TRUE(SceneLoader::Build(scene_, bad, "bad scene", nullptr, &error).empty());
  EXPECT_NE(error.find("kind"), std::string::npos) << error;
}

TEST_F(RenderScene, AMissingSpriteIsAnErrorLineAndDrawsNothing) {
  test::ErrorLog errors;
  auto* s = scene_.CreateObject("ghost")->AddComponent<SpriteRenderer>();
  s->sprite = Sprite("art/no_such_sprite.svg");
  // Three frames ask for the missing picture, but the log may name it only once.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(Frame().At(360, 640), kGrey));
  EXPECT_EQ(errors.Count("no_such_sprite.svg"), 1);
}

TEST_F(RenderScene, OverlaysPaintOverTheWorldInOrderAndLeaveWhenDestroyed) {
  Square("world", {0, 0}, 20, kRed);
  std::vector<std::string> calls;
  auto add = [&](const char* name, int order, Color c) {
    auto* b = scene_.CreateObject(name)->AddComponent<RenderOverlayBar>();
    b->order = order;
    b->colour = c;
    b->calls = &calls;
    RenderSystem::Of(scene_).AddOverlay(b);
    return b;
  };
  // Added in an order that differs from the overlay order, so the expected calls show sorting by
  // overlayOrder() and not by registration.
  add("top", 10, kBlue);
  RenderOverlayBar* under = add("under", -1, kGreen);
  add("middle", 0, kGreen);
  auto px = Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"under", "middle", "top"}));
  EXPECT_TRUE(Near(px.At(10, 50), kBlue));
  EXPECT_TRUE(Near(px.At(10, 500), kRed));

  calls.clear();
  // Nothing removes the overlay by hand. The system has to drop it along with its object, or the
  // next frame would call a painter that no longer exists.
  scene_.DestroyImmediate(under->gameObject());
  Frame();
  EXPECT_EQ(calls, (std::vector<std::string>{"middle", "top"}));
}

TEST_F(RenderScene, ACameraRendersIntoItsTargetOnDemand) {
  Square("thing", {0, 0}, 1, kRed);
  GameObject* capObject = scene_.CreateObject("capture");
  auto* cap = capObject->AddComponent<Camera>();
  cap->backgroundColor = kBlue;
  // The size is half the visible height, so 200 px show 2 units at 100 px each. The square covers
  // y 50 to 150, which puts the probe at y = 100 on it and the one at y = 40 on the background.
  cap->orthographicSize = 1;  // 2 units tall: the 1-unit square fills the middle half
  cap->SetTargetTexture(renderer_->CreateTarget(100, 200));

  auto screen = Frame();  // the frame goes through the main camera only
  EXPECT_TRUE(Near(screen.At(360, 640), kRed));
  EXPECT_TRUE(Near(screen.At(360, 300), kGrey));

  ASSERT_TRUE(cap->Render());
  // Bound again only for reading: beginning a target does not clear it. It has to be ended before
  // the last check, which reads the screen.
  renderer_->BeginTarget(cap->targetTexture());
  auto shot = test::Read(*renderer_);
  renderer_->EndTarget();
  ASSERT_EQ(shot.width, 100);
  ASSERT_EQ(shot.height, 200);
  EXPECT_TRUE(Near(shot.At(50, 100), kRed));
  EXPECT_TRUE(Near(shot.At(50, 40), kBlue));
  EXPECT_TRUE(Near(test::Read(*renderer_).At(360, 300), kGrey)) << "screen left alone";
}

}  // namespace render_scene_test
}  // namespace engine
