/*
 * Keeps each level's best stars and a short list of winning strokes in the preference store. The
 * list is text such as "3:A;2:B", with A and B standing for encoded solutions, best first:
 * RecordWin puts a win in its place and writes the list back, and BestSolution relies on that
 * order by taking the front entry.
 */
#include "settings/level_records.h"

#include <algorithm>
#include <sstream>

#include "engine/log/log.h"
#include "engine/prefs/player_prefs.h"

namespace {

std::string StarsKey(int level) { return LevelRecords::StarsPrefix + std::to_string(level); }
std::string SolutionsKey(int level) {
  return LevelRecords::SolutionsPrefix + std::to_string(level);
}

bool Better(const LevelRecords::Kept& a, const LevelRecords::Kept& b) {
  if (a.stars != b.stars) return a.stars > b.stars;
  return a.solution.Length() < b.solution.Length();
}

}  // namespace

int LevelRecords::BestStars(int level) {
  return std::clamp(engine::PlayerPrefs::GetInt(StarsKey(level), 0), 0, 3);
}

std::vector<LevelRecords::Kept> LevelRecords::Solutions(int level) {
  std::vector<Kept> kept;
  std::stringstream entries(engine::PlayerPrefs::GetString(SolutionsKey(level)));
  std::string entry;
  while (std::getline(entries, entry, ';') && static_cast<int>(kept.size()) < KeptSolutions) {
    const size_t colon = entry.find(':');
    // Exactly one star digit from 1 to 3 must precede the colon: "2:A" passes this test, while
    // "0:A" and "12:A" are skipped and do not count towards the limit.
    if (colon != 1 || entry[0] < '1' || entry[0] > '3') continue;
    std::string why;
    auto s = Solution::Decode(entry.substr(colon + 1), &why);
    if (!s || s->level != level) continue;
    kept.push_back({entry[0] - '0', *s});
  }
  return kept;
}

std::optional<Solution> LevelRecords::BestSolution(int level) {
  auto kept = Solutions(level);
  if (kept.empty()) return std::nullopt;
  return kept.front().solution;
}

void LevelRecords::RecordWin(int level, int stars, const Solution& stroke) {
  stars = std::clamp(stars, 1, 3);
  std::vector<Kept> kept = Solutions(level);
  // A replayed solution wins with the same stroke: it is kept once.
  std::erase_if(kept, [&](const Kept& k) { return k.solution.SameStroke(stroke); });
  Kept mine{stars, stroke};
  // The new win goes before the first strictly worse entry, so one equal in stars and length lands
  // behind the older one.
  auto at = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return Better(mine, k); });
  kept.insert(at, mine);
  // The list is in order, so the cut drops the worst entry.
  if (static_cast<int>(kept.size()) > KeptSolutions) kept.resize(KeptSolutions);
  std::string text;
  for (const Kept& k : kept) {
    if (!text.empty()) text += ';';
    text += std::to_string(k.stars) + ":" + k.solution.Encode();
  }
  // The solutions first: a kill between the two writes leaves the stars behind, not ahead.
  if (!engine::PlayerPrefs::SetString(SolutionsKey(level), text))
    engine::log::Error("cannot keep the solution of level " + std::to_string(level));
  // Stars only rise: a 2-star win after a 3-star one writes nothing here.
  if (stars > BestStars(level) && !engine::PlayerPrefs::SetInt(StarsKey(level), stars))
    engine::log::Error("cannot keep the stars of level " + std::to_string(level));
}
