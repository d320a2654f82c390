#pragma once
// Plays one level headless from a fresh store and reports how and when it was decided.
#include <memory>
#include <string>
#include <vector>

#include "app/program_options.h"
#include "engine/math/vec.h"

namespace app {

class GameSession;

struct LevelRunResult {
  enum class Outcome { Win, Lose, Undecided, Error } outcome = Outcome::Undecided;
  double time = 0;  ///< game seconds from the start of the run to the decision
  std::string error;
};

/// Folders for the runs of one command, removed with it. Each run gets a folder that holds
/// nothing of an earlier run: the one handed out last when its run left nothing in it (runs
/// on a store in memory write nothing; making and removing a folder per run was a tenth of
/// autoplay's time), else a new empty one.
class RunDirs {
 public:
  RunDirs();
  ~RunDirs();
  RunDirs(const RunDirs&) = delete;
  RunDirs& operator=(const RunDirs&) = delete;
  /// A folder for one run, holding nothing of another run.
  std::string Next();

 private:
  std::string root_;
  std::string last_;
  int count_ = 0;
};

/// The screen a run plays on, in pixels (the headless default is 9:16).
struct RunScreen {
  int width = 1080, height = 1920;
};

struct StrokePlan {
  std::vector<engine::Vec2> points;  ///< world points; empty = the level's hint dots
  engine::Vec2 shift;                ///< added to every point
  double start = 0.5;                ///< seconds after the start of the run
  double duration = 0.6;             ///< seconds of drawing
  /// Draws instead a short stroke in a corner of the view where nothing of the started level
  /// blocks or triggers; a level without one gives an error result saying kNoEmptyCorner.
  bool inEmptyCorner = false;
};

inline constexpr const char* kNoEmptyCorner = "no empty corner";

/// Game seconds a probe's run may take to be decided.
inline constexpr double kRunLimit = 12;

/// Runs level `level` with one stroke, stopping as soon as the level is decided or after
/// `limit` seconds. `dataDir` holds nothing of another run (see RunDirs); it is the run's folder.
LevelRunResult RunLevelOnce(int level, const StrokePlan& plan, const std::string& dataDir,
                            uint32_t seed, double limit = kRunLimit, RunScreen screen = {});

/// The hint path of a level (its hint dots in list order), read from a fresh load.
std::vector<engine::Vec2> HintPath(int level, const std::string& dataDir, RunScreen screen = {});

/// What a player sees of a level before drawing, read from a fresh load, in world units.
struct LevelLayout {
  struct Box {
    engine::Vec2 min, max;
  };
  float viewHalfWidth = 0;         ///< half the width of the view
  float contentScale = 1;          ///< the scale of the level content (below 1 on narrow screens)
  std::vector<engine::Vec2> hint;  ///< the hint dots in list order
  std::vector<Box> characters;     ///< the solid bounds of each character (objects tagged "nc")
};

/// The layout of a level on `screen`; empty hint when the level does not load.
LevelLayout ReadLayout(int level, const std::string& dataDir, RunScreen screen = {});

/// A headless session from an empty store in memory that starts straight in `level` (a
/// first launch goes into the stored level); the level is loaded when it returns.
std::unique_ptr<GameSession> StartSessionAt(int level, const std::string& dataDir, uint32_t seed,
                                            RunScreen screen, std::string* error);
/// Runs frames until the level in play is decided or the game time reaches `limit`.
LevelRunResult RunUntilDecided(GameSession& session, double limit);

const char* OutcomeName(LevelRunResult::Outcome o);

/// A level named by --known-failing: reported, but not counted against the run.
bool IsKnownFailing(const ProgramOptions& options, int level);

}  // namespace app
