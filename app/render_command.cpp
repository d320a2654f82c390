/*
 * Renders PNG pictures headless, from a scene file, one level or all levels together. RunRender
 * picks the form and gives level renders a scratch folder that it deletes afterwards. A level goes
 * through a whole game session in RenderLevel, and the contact sheet calls that once per level,
 * then pastes the resulting files into a grid. A scene file skips the game session and is built
 * directly into a bare runtime.
 */
#include "app/render_command.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "app/game_session.h"
#include "core/game_controller.h"
#include "core/level.h"
#include "engine/app/runtime.h"
#include "engine/log/log.h"
#include "engine/platform/file_read.h"
#include "engine/prefs/player_prefs.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_loader.h"

namespace app {
namespace {

constexpr double kFirstFrameTime = 0.25;  // the hint indicator and the tutorial hand settle

// The level number reaches the session only through the two preferences, so they must be set
// before the session is created. The clock then runs to kFirstFrameTime before the picture is
// taken. On failure the reason is left in *error.
bool RenderLevel(const ProgramOptions& base, int level, bool hint, const std::string& out, int w,
                 int h, std::string* error) {
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::SetInt("CurrentLevelKey", level);
  engine::PlayerPrefs::SetInt("LastLevelKey", level);
  ProgramOptions o = base;
  o.headless = true;
  o.memoryStore = true;
  o.width = w;
  o.height = h;
  o.inputFile.clear();
  GameSession session(o);
  int code = 0;
  if (!session.Start(error, &code)) return false;
  engine::Runtime& rt = session.runtime();
  while (rt.scene().clock.time < kFirstFrameTime) rt.RunFrame();
  GameController* gc = GameController::instance.Get();
  Level* lvl = gc ? gc->currentLevel.Get() : nullptr;
  if (!lvl) {
    *error = "level " + std::to_string(level) + " cannot be shown";
    return false;
  }
  // The hint is used before the captured frame so that its dots are in the picture.
  if (hint) lvl->UseHint();
  // The request is served by the frame that follows, so the error can be read only after RunFrame.
  // An empty error means success.
  rt.RequestScreenshot(out);
  rt.RunFrame();
  *error = rt.screenshotError();
  return error->empty();
}

// Returns 2 when the file cannot be read, parsed or built into a scene, and 1 when the runtime
// does not start or the picture fails.
int RenderSceneFile(const ProgramOptions& o) {
  std::string text, why;
  nlohmann::json doc;
  if (!engine::platform::ReadFileCapped(o.sceneFile, engine::platform::kMaxFileBytes, true, &text,
                                        &why) ||
      !engine::platform::ParseJsonCapped(text, true, engine::platform::kMaxJsonDepth, &doc, &why)) {
    std::cerr << "zentrovo: cannot read the scene file " << o.sceneFile << " (" << why << ")\n";
    return 2;
  }
  engine::RuntimeOptions ro;
  ro.width = o.width;
  ro.height = o.height;
  engine::Runtime rt(ro);
  std::string error;
  if (!rt.Init(&error)) {
    std::cerr << "zentrovo: " << error << "\n";
    return 1;
  }
  auto roots = engine::SceneLoader::Build(rt.scene(), doc, o.sceneFile, nullptr, &error);
  // No root objects is how a failed build shows; the reason is in error.
  if (roots.empty()) {
    std::cerr << "zentrovo: " << error << "\n";
    return 2;
  }
  // A scene file may come without a camera, so a default one is added to have a view to draw from.
  if (!engine::Camera::main())
    rt.scene().CreateObject("Main Camera")->AddComponent<engine::Camera>();
  rt.RequestScreenshot(o.outFile);
  rt.RunFrame();
  if (!rt.screenshotError().empty()) {
    std::cerr << "zentrovo: " << rt.screenshotError() << "\n";
    return 1;
  }
  return 0;
}

int RenderContactSheet(const ProgramOptions& o) {
  const int cellW = 270, cellH = 480, columns = 5, label = 40;
  std::vector<int> levels;
  // Missing level numbers are skipped and the remaining levels close up, so a cell's place follows
  // its index in this list, not the level number.
  for (int n = 1; n <= 96; ++n)
    if (engine::Resources::Exists("Levels/Level_" + std::to_string(n))) levels.push_back(n);
  if (levels.empty()) {
    std::cerr << "zentrovo: no levels to render\n";
    return 1;
  }
  // The process id keeps two renders running at once out of each other's folder.
  auto dir =
      std::filesystem::temp_directory_path() / ("zentrovo-sheet-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::vector<std::string> shots;
  std::string error;
  for (int n : levels) {
    std::string file = (dir / ("level_" + std::to_string(n) + ".png")).string();
    // Hints are always shown on the sheet, whatever the hint option says.
    if (!RenderLevel(o, n, true, file, cellW, cellH, &error)) {
      std::cerr << "zentrovo: " << error << "\n";
      // An empty path keeps shots in step with levels; the drawing loop then leaves that cell with
      // its caption only.
      file.clear();
    }
    shots.push_back(file);
  }
  // Rounds up so that a part-filled last row gets its space: 96 levels give (96 + 4) / 5 = 20
  // rows, a sheet of 1350 by 10400 pixels.
  int rows = (static_cast<int>(levels.size()) + columns - 1) / columns;
  auto sheet = engine::Renderer::CreateHeadless(columns * cellW, rows * (cellH + label));
  sheet->Clear(engine::Color::FromHex("#2b2d42"));
  for (size_t i = 0; i < levels.size(); ++i) {
    // Index 7 falls in column 2 of row 1, so x = 540 and y = 520, the row height being 480 plus
    // the 40 of the label strip.
    float x = static_cast<float>(i % columns) * cellW;
    float y = static_cast<float>(i / columns) * (cellH + label);
    std::string caption = "Level " + std::to_string(levels[i]);
    if (auto text = sheet->RenderText(engine::Resources::FullPath("fonts/DejaVuSans-Bold.ttf"), 26,
                                      caption, engine::Color::White())) {
      // Centres the caption in the label strip: a text 100 wide and 30 high is moved in by 85 and
      // down by 5.
      float tx = x + (cellW - text->width()) / 2.f, ty = y + (label - text->height()) / 2.f;
      engine::Vec2 c[4] = {{tx, ty},
                           {tx + text->width(), ty},
                           {tx + text->width(), ty + text->height()},
                           {tx, ty + text->height()}};
      sheet->DrawTexture(*text, c, engine::Color::White());
    }
    if (shots[i].empty()) continue;
    if (auto img = sheet->LoadImage(shots[i])) {
      engine::Vec2 c[4] = {{x, y + label},
                           {x + cellW, y + label},
                           {x + cellW, y + label + cellH},
                           {x, y + label + cellH}};
      sheet->DrawTexture(*img, c, engine::Color::White());
    }
  }
  // The shots can go only now that the sheet has drawn them. The error_code form keeps a failed
  // clean-up from throwing.
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
  if (!sheet->SavePng(o.outFile, &error)) {
    std::cerr << "zentrovo: " << error << "\n";
    return 2;
  }
  return 0;
}

}  // namespace

// A scene file takes precedence over the level options and uses no scratch folder.
int RunRender(const ProgramOptions& options) {
  engine::log::SetStderrEnabled(false);
  if (!options.sceneFile.empty()) return RenderSceneFile(options);
  // Level 0 is the option's default, meaning that no level was named, so it is not looked up.
  if (options.level != 0 &&
      !engine::Resources::Exists("Levels/Level_" + std::to_string(options.level))) {
    std::cerr << "zentrovo: level " << options.level << " is not in this build (no "
              << engine::Resources::FullPath("Levels/Level_" + std::to_string(options.level))
              << ".json)\n";
    return 2;
  }
  // A render is a throwaway run: it leaves the user's data and cache folders alone.
  ProgramOptions o = options;
  auto scratch =
      std::filesystem::temp_directory_path() / ("zentrovo-render-" + std::to_string(::getpid()));
  o.dataDir = (scratch / "data").string();
  o.cacheDir = (scratch / "cache").string();
  int status = 0;
  if (o.renderAll) {
    status = RenderContactSheet(o);
  } else {
    std::string error;
    if (!RenderLevel(o, o.level, o.hint, o.outFile, o.width, o.height, &error)) {
      std::cerr << "zentrovo: " << (error.empty() ? "cannot write " + o.outFile : error) << "\n";
      status = 1;
    }
  }
  std::error_code ec;
  // RenderLevel's session is local to it and has been destroyed by now, so nothing of it still
  // uses the folder.
  std::filesystem::remove_all(scratch, ec);
  return status;
}

}  // namespace app
