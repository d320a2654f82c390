/*
 * Plays the levels of the requested range with strokes derived from their layouts and decides from
 * the wins and losses whether they work as puzzles. RunLazyProbe reads a level's layout,
 * LazyStrokes and NearMisses turn it into named strokes, and Play runs each stroke in a session of
 * its own and tallies the wins. Totals over the counted levels set the exit status. Fixed shapes
 * start in level coordinates and are scaled by InLevel; strokes built from characters or hints are
 * in world units from the start.
 */
#include "app/lazy_probe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/log/log.h"
#include "engine/scene/resources.h"

namespace app {
namespace {

using engine::Vec2;

constexpr double kDuration = 0.6;     ///< seconds a lazy stroke takes to draw
constexpr float kNearMissCut = 0.3f;  ///< share of the hint's length a cut near miss leaves out
// World units. The stroke names in NearMisses spell this 0.5 out, so the two change together.
constexpr float kNearMissShift = 0.5f;
// The fixed shapes make 16 strokes and a character adds 4, so one character already reaches 20.
// Only a level without characters needs the filler lines: four of them, at y 1.45, 0.35, -0.75 and
// -1.85.
constexpr int kMinLazyStrokes = 20;

std::string Num(float v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%+.1f", v);
  return buf;
}

/// A shape drawn in 9:16 level coordinates, placed as the level's content is.
ProbeStroke InLevel(const std::string& name, std::vector<Vec2> pts, float scale) {
  for (Vec2& p : pts) p = p * scale;
  return {name, std::move(pts)};
}

float Length(const std::vector<Vec2>& pts) {
  float total = 0;
  for (size_t i = 1; i < pts.size(); ++i) total += (pts[i] - pts[i - 1]).Length();
  return total;
}

/// The part of a polyline from length `from` to length `to` along it.
std::vector<Vec2> Slice(const std::vector<Vec2>& pts, float from, float to) {
  // `at` is the length walked before the current segment; clamping turns the range into a part of
  // that segment. For points at x 0, 1 and 3 and the range 0.9 to 3, the first segment gives 0.9
  // and 1, and the second adds only 3.
  std::vector<Vec2> out;
  float at = 0;
  for (size_t i = 1; i < pts.size(); ++i) {
    Vec2 a = pts[i - 1], b = pts[i];
    float len = (b - a).Length();
    float s0 = std::clamp(from - at, 0.f, len), s1 = std::clamp(to - at, 0.f, len);
    // Skips segments outside the range, and repeated points, whose zero length would otherwise be
    // divided by.
    if (len > 0 && s1 > s0) {
      Vec2 p0 = a + (b - a) * (s0 / len), p1 = a + (b - a) * (s1 / len);
      // A segment starts where the last one ended; without this test the inner corners would be in
      // the result twice.
      if (out.empty() || (out.back() - p0).Length() > 1e-4f) out.push_back(p0);
      out.push_back(p1);
    }
    at += len;
  }
  return out;
}

void AddCharacterStrokes(const LevelLayout::Box& box, int index, float half,
                         std::vector<ProbeStroke>& out) {
  const std::string who = index == 0 ? "hero" : "character " + std::to_string(index + 1);
  const Vec2 c = (box.min + box.max) * 0.5f;
  const Vec2 size = box.max - box.min;
  // Half the longer side plus a margin: a box of 0.9 by 1.2 gives 0.9, outside its corners, which
  // lie 0.75 from the centre.
  const float r = std::max(size.x, size.y) * 0.5f + 0.3f;
  std::vector<Vec2> circle;
  for (int i = 0; i <= 20; ++i) {
    float a = static_cast<float>(i) / 20 * 6.2831853f;
    circle.push_back(c + Vec2{std::cos(a), std::sin(a)} * r);
  }
  out.push_back({"circle around " + who, circle});
  out.push_back({"roof over " + who,
                 {{c.x - 1.0f, box.max.y + 0.25f},
                  {c.x, box.max.y + 0.7f},
                  {c.x + 1.0f, box.max.y + 0.25f}}});
  // In front: toward the middle of the view, where a character in these levels heads.
  const float dir = c.x <= 0 ? 1.f : -1.f;
  // A character at the exact middle counts as heading right. For a box from x -1.5 to -0.6 the
  // wall stands at -0.6 + 0.35 = -0.25.
  const float x = (dir > 0 ? box.max.x : box.min.x) + dir * 0.35f;
  out.push_back({"wall in front of " + who, {{x, box.max.y + 0.6f}, {x, box.min.y - 0.1f}}});
  // The ends are clamped to `half`, so that a character near the edge does not push the stroke out
  // of the view.
  out.push_back({"line through " + who,
                 {{std::max(-half, c.x - 1.1f), c.y}, {std::min(half, c.x + 1.1f), c.y}}});
}

struct Tally {
  int runs = 0, wins = 0;
  std::vector<std::string> winners;
};

// Runs the strokes one after another and keeps the names of those that win, for the report. An
// undecided or failed run raises `runs` alone, so the caller's runs minus wins includes it. A
// failed run also leaves its reason in `errors`.
Tally Play(int level, const std::vector<ProbeStroke>& strokes, RunDirs& dirs,
           const ProgramOptions& o, std::vector<std::string>& errors) {
  Tally t;
  const RunScreen screen{o.width, o.height};
  for (const ProbeStroke& s : strokes) {
    StrokePlan plan;
    plan.points = s.points;
    plan.duration = kDuration;
    LevelRunResult r = RunLevelOnce(level, plan, dirs.Next(), o.seed, kRunLimit, screen);
    ++t.runs;
    if (r.outcome == LevelRunResult::Outcome::Error) errors.push_back(s.name + ": " + r.error);
    if (r.outcome == LevelRunResult::Outcome::Win) {
      ++t.wins;
      t.winners.push_back(s.name);
    }
  }
  return t;
}

std::string Join(const std::vector<std::string>& names) {
  std::string out;
  for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
  return out;
}

std::string Percent(int part, int whole) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1f%%", whole ? 100.0 * part / whole : 0.0);
  return buf;
}

}  // namespace

std::vector<ProbeStroke> LazyStrokes(const LevelLayout& layout) {
  // Dividing the view by the scale gives level units, as InLevel multiplies the scale back in. At
  // 1080x1920 with scale 1, 2.8125 - 0.3 = 2.5125, so the cap of 2.5 applies.
  const float s = layout.contentScale;
  // Level coordinates: 2.8 units either side, the play area from y 2.4 down to -4.4.
  const float half = std::min(2.5f, layout.viewHalfWidth / s - 0.3f);
  std::vector<ProbeStroke> out;
  for (float y : {2.0f, 0.9f, -0.2f, -1.3f, -2.4f, -3.5f})
    out.push_back(InLevel("across y" + Num(y), {{-half, y}, {half, y}}, s));
  out.push_back(InLevel("diagonal down", {{-half, 2.2f}, {half, -3.8f}}, s));
  out.push_back(InLevel("diagonal up", {{-half, -3.8f}, {half, 2.2f}}, s));
  for (float x : {-1.8f, -0.6f, 0.6f, 1.8f})
    out.push_back(InLevel("vertical x" + Num(x), {{x, 2.2f}, {x, -4.2f}}, s));
  out.push_back(InLevel("dab", {{-0.2f, -0.5f}, {0.2f, -0.5f}}, s));
  out.push_back(InLevel(
      "U",
      {{-1.8f, 1.2f}, {-1.8f, -2.6f}, {-0.9f, -3.4f}, {0.9f, -3.4f}, {1.8f, -2.6f}, {1.8f, 1.2f}},
      s));
  out.push_back(
      InLevel("arch", {{-2.2f, -3.6f}, {-1.6f, 0.2f}, {0, 1.4f}, {1.6f, 0.2f}, {2.2f, -3.6f}}, s));
  std::vector<Vec2> zig;
  for (int i = 0; i <= 8; ++i) zig.push_back({-half + 2 * half * i / 8, i % 2 ? -1.1f : -0.1f});
  out.push_back(InLevel("zigzag", zig, s));
  // The boxes are in world units, so these strokes skip InLevel and the view width is passed
  // undivided by the scale.
  for (size_t i = 0; i < layout.characters.size(); ++i)
    AddCharacterStrokes(layout.characters[i], static_cast<int>(i), layout.viewHalfWidth - 0.2f,
                        out);
  // A level without characters gets more lines across, between the others.
  for (float y = 1.45f; static_cast<int>(out.size()) < kMinLazyStrokes; y -= 1.1f)
    out.push_back(InLevel("across y" + Num(y), {{-half, y}, {half, y}}, s));
  return out;
}

// A hint 4 units long keeps 1.2 to 4 after the cut at the start and 0 to 2.8 after the one at the
// end. A hint of fewer than two points makes both cuts empty.
std::vector<ProbeStroke> NearMisses(const std::vector<Vec2>& hint) {
  std::vector<ProbeStroke> out;
  const float len = Length(hint);
  out.push_back({"hint cut at the start", Slice(hint, len * kNearMissCut, len)});
  out.push_back({"hint cut at the end", Slice(hint, 0, len * (1 - kNearMissCut))});
  const struct {
    const char* name;
    Vec2 d;
  } shifts[] = {{"hint shifted x+0.5", {kNearMissShift, 0}},
                {"hint shifted x-0.5", {-kNearMissShift, 0}},
                {"hint shifted y+0.5", {0, kNearMissShift}},
                {"hint shifted y-0.5", {0, -kNearMissShift}}};
  for (const auto& sh : shifts) {
    std::vector<Vec2> pts = hint;
    for (Vec2& p : pts) p = p + sh.d;
    out.push_back({sh.name, pts});
  }
  return out;
}

std::vector<ProbeStroke> ToleranceStrokes(const std::vector<Vec2>& hint) {
  std::vector<ProbeStroke> out;
  const float len = Length(hint);
  for (float cut : {0.1f, 0.2f}) {
    const std::string pct = std::to_string(static_cast<int>(std::lround(cut * 100)));
    out.push_back({"hint cut " + pct + "% at the start", Slice(hint, len * cut, len)});
    out.push_back({"hint cut " + pct + "% at the end", Slice(hint, 0, len * (1 - cut))});
  }
  for (float r : {0.1f, 0.2f, 0.3f, 0.4f})
    for (int k = 0; k < 8; ++k) {
      // Steps of 45 degrees at the same distance, so a diagonal shift of 0.2 moves about 0.14
      // along each axis.
      const float a = static_cast<float>(k) * 3.14159265f / 4;
      const Vec2 d{r * std::cos(a), r * std::sin(a)};
      std::vector<Vec2> pts = hint;
      for (Vec2& p : pts) p = p + d;
      out.push_back({"hint shifted " + Num(d.x) + "," + Num(d.y), pts});
    }
  return out;
}

// A part without runs scores 0. With 28 of 42 close strokes and 19 of 20 lazy ones lost, the score
// is 100 * (0.8 * 0.667 + 0.2 * 0.95) = 72.3.
double Difficulty::Score() const {
  auto share = [](int part, int whole) { return whole > 0 ? double(part) / whole : 0.0; };
  return 100 * (0.8 * share(closeLosses, closeRuns) + 0.2 * share(lazyLosses, lazyRuns));
}

int RunLazyProbe(const ProgramOptions& o) {
  engine::log::SetStderrEnabled(false);
  RunDirs dirs;
  const RunScreen screen{o.width, o.height};
  int levels = 0, lazyRuns = 0, lazyWins = 0, nearRuns = 0, nearLosses = 0;
  std::vector<int> overCap, broken;
  std::vector<std::pair<int, double>> difficulty;  ///< the puzzles in order of play
  bool missing = false;
  for (int level = o.firstLevel; level <= o.lastLevel; ++level) {
    if (!engine::Resources::Exists("Levels/Level_" + std::to_string(level))) {
      if (o.levelsGiven) {
        std::printf("Level %d: MISSING\n", level);
        missing = true;
      }
      continue;
    }
    const bool known = IsKnownFailing(o, level);
    LevelLayout layout = ReadLayout(level, dirs.Next(), screen);
    std::vector<std::string> errors;
    // RunLevelOnce takes an empty stroke to mean the hint dots, so the cuts of such a hint are no
    // near misses; this entry marks the level broken whatever those runs return.
    if (layout.hint.size() < 2) errors.push_back("no hint path");
    Tally lazy = Play(level, LazyStrokes(layout), dirs, o, errors);
    Tally near = Play(level, NearMisses(layout.hint), dirs, o, errors);
    const int nearLost = near.runs - near.wins;
    const bool capped = !ProbeGoals::IsTutorial(level);
    const bool over = capped && lazy.wins > ProbeGoals::kMaxLazyWinsPerLevel;

    std::string line = "Level " + std::to_string(level) + ": lazy " + std::to_string(lazy.wins) +
                       "/" + std::to_string(lazy.runs) + " win";
    if (!lazy.winners.empty()) line += " (" + Join(lazy.winners) + ")";
    line += "; near misses " + std::to_string(nearLost) + "/" + std::to_string(near.runs) + " lose";
    if (!near.winners.empty()) line += " (won: " + Join(near.winners) + ")";
    if (o.difficulty && layout.hint.size() >= 2) {
      Tally close = Play(level, ToleranceStrokes(layout.hint), dirs, o, errors);
      // Near misses count as close strokes too, 36 + 6 = 42 runs; their results are reused rather
      // than played again.
      Difficulty d{close.runs + near.runs, close.runs - close.wins + nearLost, lazy.runs,
                   lazy.runs - lazy.wins};
      char buf[96];
      std::snprintf(buf, sizeof buf, "; difficulty %.1f (close strokes %d/%d lose)", d.Score(),
                    d.closeLosses, d.closeRuns);
      line += buf;
      if (capped && !known) difficulty.emplace_back(level, d.Score());
    }
    if (!errors.empty())
      line += "; ERROR";
    else if (!capped)
      line += "; tutorial";
    else if (over)
      line += known ? "; over the cap, known failing" : "; FAILED, over the cap";
    else
      line += "; ok";
    std::printf("%s\n", line.c_str());
    for (const std::string& e : errors) std::printf("    %s\n", e.c_str());
    // Recorded before the skip below, so an error fails the command even on a tutorial or a known
    // failing level.
    if (!errors.empty()) broken.push_back(level);
    // A known failing level is reported but kept out of the goals until it is redesigned;
    // the tutorials are meant to be won by almost any stroke.
    if (known || !capped) continue;
    ++levels;
    if (over) overCap.push_back(level);
    lazyRuns += lazy.runs;
    lazyWins += lazy.wins;
    nearRuns += near.runs;
    nearLosses += nearLost;
  }
  if (o.difficulty && !difficulty.empty()) {
    std::string order, falls;
    for (size_t i = 0; i < difficulty.size(); ++i) {
      char buf[32];
      std::snprintf(buf, sizeof buf, "%s%d (%.1f)", i ? ", " : "", difficulty[i].first,
                    difficulty[i].second);
      order += buf;
      // Compares with the puzzle before it in the list, which need not be the level number before.
      // Scores of 40, 55 and 50 for levels 3, 5 and 6 give "5->6"; equal scores are no fall. This
      // is only printed and leaves the exit status alone.
      if (i && difficulty[i].second < difficulty[i - 1].second)
        falls += (falls.empty() ? "" : ", ") + std::to_string(difficulty[i - 1].first) + "->" +
                 std::to_string(difficulty[i].first);
    }
    std::printf("Difficulty in order of play: %s\nDifficulty falls at: %s\n", order.c_str(),
                falls.empty() ? "none" : falls.c_str());
  }
  const bool shareOk = ProbeGoals::LazyShareOk(lazyWins, lazyRuns);
  const bool nearOk = ProbeGoals::NearMissShareOk(nearLosses, nearRuns);
  // Both shares pass on 0 of 0, so `levels > 0` is what fails a run that counted no level.
  const bool ok = levels > 0 && !missing && broken.empty() && overCap.empty() && shareOk && nearOk;
  std::string over;
  for (int l : overCap) over += (over.empty() ? "" : ", ") + std::to_string(l);
  std::printf(
      "Lazy probe at %dx%d: %d levels; lazy strokes %d/%d win (%s, at most 5%%); near misses "
      "%d/%d lose (%s, at least 66.7%%); over the cap of %d: %s; %s\n",
      o.width, o.height, levels, lazyWins, lazyRuns, Percent(lazyWins, lazyRuns).c_str(),
      nearLosses, nearRuns, Percent(nearLosses, nearRuns).c_str(), ProbeGoals::kMaxLazyWinsPerLevel,
      over.empty() ? "none" : over.c_str(), ok ? "ok" : "FAILED");
  std::fflush(stdout);
  return ok ? 0 : 1;
}

}  // namespace app
