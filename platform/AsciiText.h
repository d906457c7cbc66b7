#pragma once
// Letter case of ASCII letters only, the same in every locale: for names, keys,
// switches and addresses, never for text shown to the user.
#include <string>
#include <string_view>

namespace velvorin {

inline std::string AsciiLowerCase(std::string Text) {
  for (char& c : Text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return Text;
}

inline std::string AsciiUpperCase(std::string Text) {
  for (char& c : Text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return Text;
}

inline bool SameAsciiText(std::string_view A, std::string_view B) {
  if (A.size() != B.size()) return false;
  for (size_t i = 0; i < A.size(); ++i) {
    const char a = (A[i] >= 'A' && A[i] <= 'Z') ? static_cast<char>(A[i] - 'A' + 'a') : A[i];
    const char b = (B[i] >= 'A' && B[i] <= 'Z') ? static_cast<char>(B[i] - 'A' + 'a') : B[i];
    if (a != b) return false;
  }
  return true;
}

}  // namespace velvorin
