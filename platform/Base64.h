#pragma once
// Base64 as mail and form fields carry it: a CR LF after every 76 characters.
#include <string>
#include <string_view>

namespace velvorin {

std::string EncodeBase64(std::string_view Bytes);

}  // namespace velvorin
