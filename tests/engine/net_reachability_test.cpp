// Reachability: local network until told otherwise, and the scripted input line's names.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/log/log.h"
#include "engine/net/reachability.h"

namespace engine {
namespace net_reachability_test {

// The reachability value outlives each line, so the cases run in order and build on one another:
// the last two expect NotReachable because the fourth line set it and neither of them may change
// it.
TEST(Reachability, FollowsTheInputLineFromALocalNetworkStart) {
  EXPECT_EQ(InternetReachability(), Reachability::ViaLocalArea);

  struct Case {
    const char* line;
    Reachability expected;
  } cases[] = {
      {R"({"t":1,"reachability":"none"})", Reachability::NotReachable},
      {R"({"t":1,"reachability":"carrier"})", Reachability::ViaCarrier},
      {R"({"t":1,"reachability":"local"})", Reachability::ViaLocalArea},
      {R"({"t":1,"reachability":"none"})", Reachability::NotReachable},
      // Unknown values change nothing.
      {R"({"t":1,"reachability":"wifi"})", Reachability::NotReachable},
      {R"({"t":1,"reachability":3})", Reachability::NotReachable},
  };
  int errors = 0;
  log::SetStderrEnabled(false);
  // The listener holds a reference to the local counter, so it has to be removed before the test
  // returns.
  int id = log::AddListener([&](log::Level level, std::string_view) {
    if (level == log::Level::Error) ++errors;
  });
  for (const Case& c : cases) {
    ApplyReachabilityLine(nlohmann::json::parse(c.line));
    EXPECT_EQ(InternetReachability(), c.expected) << c.line;
  }
  log::RemoveListener(id);
  log::SetStderrEnabled(true);
  // The four known values log no error, and the two unusable ones, "wifi" and the number 3,
  // account for both.
  EXPECT_EQ(errors, 2);
  // Restores the starting value, which the first check needs if the test is repeated in the same
  // process.
  SetInternetReachability(Reachability::ViaLocalArea);
}

}  // namespace net_reachability_test
}  // namespace engine
