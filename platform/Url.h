#pragma once
// The one rule for addresses the program fetches from or sends to: HTTPS, or plain
// HTTP to a loopback address (tests and local staging servers only).
#include <string>

namespace velvorin {

bool IsLoopbackHost(std::string Host);
// "https://..." or "http://" to 127.0.0.0/8, localhost or [::1]; never a user part.
bool IsAllowedUrl(const std::string& Url);

}  // namespace velvorin
