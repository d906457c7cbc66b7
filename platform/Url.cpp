/*
 * Decides which URLs may be opened: any https address, and plain http only to a loopback host.
 */
#include "platform/Url.h"

#include <arpa/inet.h>

#include "platform/AsciiText.h"

namespace velvorin {

bool IsLoopbackHost(std::string Host) {
  Host = AsciiLowerCase(Host);
  if (Host == "localhost" || Host == "[::1]") return true;
  in_addr address{};
  if (inet_pton(AF_INET, Host.c_str(), &address) != 1) return false;
  return (ntohl(address.s_addr) >> 24) == 127;
}

bool IsAllowedUrl(const std::string& Url) {
  const std::string lower = AsciiLowerCase(Url);
  if (lower.rfind("https://", 0) == 0) return lower.size() > 8;
  if (lower.rfind("http://", 0) != 0) return false;
  const std::string rest = Url.substr(7);
  const std::string authority = rest.substr(0, rest.find_first_of("/?#"));
  if (authority.find('@') != std::string::npos) return false;
  std::string host = authority;
  if (!host.empty() && host[0] == '[') {
    // Keeps the brackets, so "[::1]:8080" yields "[::1]". Without a ']', npos + 1 wraps to 0 and
    // the empty host is refused.
    host = host.substr(0, host.find(']') + 1);
  } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
    host = host.substr(0, colon);
  }
  return IsLoopbackHost(host);
}

}  // namespace velvorin
