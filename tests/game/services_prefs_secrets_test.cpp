// The push registration token and other secret-like values in the preference store: a
// listing masks them, a deliberate `prefs get` reads them, a trace snapshot hides them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/prefs_command.h"

namespace services_prefs_secrets_test {

// Drives the built program through a shell and compares what it prints with what was stored. Each
// call captures standard output and error together in a file named after the process id, reads it
// back and deletes it. The tests share no store: the second makes its own data folder and passes
// it to each call, so values set by one run are read by the next.
std::string RunProgram(const std::string& args) {
  auto out = std::filesystem::temp_directory_path() /
             ("zentrovo_secrets_out_" + std::to_string(::getpid()));
  std::string cmd = std::string(ZENTROVO_BINARY) + " " + args + " > " + out.string() + " 2>&1";
  EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << cmd;
  std::ifstream in(out);
  std::string text(std::istreambuf_iterator<char>(in), {});
  std::filesystem::remove(out);
  return text;
}

TEST(PrefsSecrets, SecretLikeKeysAreKnownByName) {
  for (const char* key :
       {"PushDeviceToken", "pushAccessToken", "StudioSecret", "AdminPassword", "PushCredentials"})
    EXPECT_TRUE(app::IsSecretPref(key)) << key;
  // LastLevelKey is in this list because a name that merely contains "Key" must not count as
  // secret.
  for (const char* key : {"LastLevelKey", "RemoteConfigETag", "adsInfor1", "CROSS_TOTAL"})
    EXPECT_FALSE(app::IsSecretPref(key)) << key;
}

TEST(PrefsSecrets, ListMasksThemGetReadsThemSnapshotsHideThem) {
  auto dir =
      std::filesystem::temp_directory_path() / ("zentrovo_secrets_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  std::string data = " --data-dir " + (dir / "data").string();
  const std::string token = "5f0c9a1e2b3d4c5e6f708192a3b4c5d6";
  RunProgram("prefs set PushDeviceToken " + token + " --force" + data);
  RunProgram("prefs set ShortSecret abc --force" + data);

  std::string list = RunProgram("prefs list" + data);
  // The 32-character token shows its first four characters and an ellipsis. The three-character
  // value shows the ellipsis alone, since a four-character prefix would give all of it away.
  EXPECT_EQ(list, "PushDeviceToken = \"5f0c\u2026\"\nShortSecret = \"\u2026\"\n");
  EXPECT_EQ(RunProgram("prefs get PushDeviceToken" + data), "\"" + token + "\"\n");

  std::ofstream(dir / "in.jsonl") << R"({"t":0.1,"snapshot":"s"})"
                                  << "\n";
  RunProgram("--headless --frames 10" + data + " --cache-dir " + (dir / "cache").string() +
             " --input " + (dir / "in.jsonl").string() + " --trace " + (dir / "t.jsonl").string());
  std::ifstream in(dir / "t.jsonl");
  std::string trace(std::istreambuf_iterator<char>(in), {});
  EXPECT_NE(trace.find(R"x("PushDeviceToken":"(hidden)")x"), std::string::npos) << trace;
  EXPECT_NE(trace.find(R"x("ShortSecret":"(hidden)")x"), std::string::npos);
  // The search covers the whole trace, so the token may not turn up in a log line or another
  // record either.
  EXPECT_EQ(trace.find(token), std::string::npos);
  std::filesystem::remove_all(dir);
}

}  // namespace services_prefs_secrets_test
