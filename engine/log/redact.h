#pragma once
// Secrets carried in addresses: the user info ("user:password@") and the query ("?key=...")
// of every URL in a text are replaced by "***" before the text is logged.
#include <string>
#include <string_view>

namespace engine::log {

enum class Redact { UserInfoAndQuery, UserInfo };

/// `text` with the user info (and, unless only that is asked, the query and fragment) of
/// each "scheme://..." address inside it replaced by "***".
std::string RedactUrls(std::string_view text, Redact what = Redact::UserInfoAndQuery);

}  // namespace engine::log
