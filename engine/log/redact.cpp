/*
 * Copies text to the output while masking the parts of each address that may hold secrets. The
 * scan jumps from one "://" to the next, finds the scheme before it and the end after it, then
 * splits the address into authority and rest. At the top of the loop, out holds the finished form
 * of everything before i.
 */
#include "engine/log/redact.h"

#include <cctype>

namespace engine::log {
namespace {

bool IsSchemeChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

/// An address ends at white space, a quote or a bracket that closes around it.
bool EndsUrl(char c) {
  return std::isspace(static_cast<unsigned char>(c)) || c == '"' || c == '\'' || c == '<' ||
         c == '>' || c == ')' || c == ']' || c == '}' || c == '`';
}

}  // namespace

std::string RedactUrls(std::string_view text, Redact what) {
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    size_t mark = text.find("://", i);
    if (mark == std::string_view::npos) break;
    size_t scheme = mark;
    while (scheme > i && IsSchemeChar(text[scheme - 1])) --scheme;
    // Without a scheme that starts with a letter this is not taken as an address, so the text
    // passes unchanged and the scan moves on.
    if (scheme == mark || !std::isalpha(static_cast<unsigned char>(text[scheme]))) {
      out.append(text.substr(i, mark + 3 - i));
      i = mark + 3;
      continue;
    }
    size_t end = mark + 3;
    while (end < text.size() && !EndsUrl(text[end])) ++end;
    std::string_view url = text.substr(mark + 3, end - mark - 3);
    out.append(text.substr(i, mark + 3 - i));
    size_t authorityEnd = url.find_first_of("/?#");
    std::string_view authority = url.substr(0, authorityEnd);
    std::string_view rest = authorityEnd == std::string_view::npos ? "" : url.substr(authorityEnd);
    // The last '@' counts, so "a:b@c@host" becomes "***@host" with no piece of the password left.
    size_t at = authority.rfind('@');
    if (at != std::string_view::npos) {
      out += "***@";
      out.append(authority.substr(at + 1));
    } else {
      out.append(authority);
    }
    size_t query = rest.find_first_of("?#");
    if (what == Redact::UserInfoAndQuery && query != std::string_view::npos) {
      out.append(rest.substr(0, query));
      // The first mark stays: "/p?k=v#top" becomes "/p?***".
      out += rest[query];
      out += "***";
    } else {
      out.append(rest);
    }
    i = end;
  }
  if (i < text.size()) out.append(text.substr(i));
  return out;
}

}  // namespace engine::log
