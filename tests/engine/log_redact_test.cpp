// Secrets in addresses: the user info and the query of every URL in a log line are replaced
// before the line reaches stderr, the trace or a listener.
#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/log/redact.h"
#include "tests/engine/error_lines.h"

namespace engine::log {
namespace log_redact_test {

TEST(RedactUrls, UserInfoAndQueryOfEveryAddressGo) {
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Analytics: cannot send to http://user:PASSWORD@127.0.0.1:1/collect?key=K (refused)",
       "Analytics: cannot send to http://***@127.0.0.1:1/collect?*** (refused)"},
      {"get https://cdn.example/v.mp4?token=abc#frag and \"ftp://a:b@host/x\"",
       "get https://cdn.example/v.mp4?*** and \"ftp://***@host/x\""},
      {"https://example.com/path", "https://example.com/path"},
      {"no address here: a://", "no address here: a://"},
      {"://x?y and 1://z?q", "://x?y and 1://z?q"},
      {"http://h?q", "http://h?***"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(RedactUrls(c.text), c.expected) << c.text;
  EXPECT_EQ(RedactUrls("https://u:p@store.example/app?id=7", Redact::UserInfo),
            "https://***@store.example/app?id=7");
}

TEST(RedactUrls, EveryCopyOfALogLineIsRedacted) {
  ErrorLines errors;
  Error("cannot fetch http://me:secret@example.com/config?key=K");
  ASSERT_EQ(errors.lines.size(), 1u);
  EXPECT_EQ(errors.lines[0], "cannot fetch http://***@example.com/config?***");
}

}  // namespace log_redact_test
}  // namespace engine::log
