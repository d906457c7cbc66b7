#include "services/errors/StackTrace.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace velvorin {

namespace {

constexpr int MaxFrames = 64;

// Raw return addresses only: resolving names at throw time would slow every throw.
struct TCapturedStack {
  void* Frames[MaxFrames];
  int Count = 0;
};

thread_local TCapturedStack LastStack;

// backtrace loads its unwinder on first use; do that at start, not inside a throw.
const int WarmUp = [] {
  void* frame[1];
  return backtrace(frame, 1);
}();

std::string Demangle(const char* Name) {
  if (!Name) return "?";
  int status = 0;
  char* demangled = abi::__cxa_demangle(Name, nullptr, nullptr, &status);
  std::string result = status == 0 && demangled ? demangled : Name;
  std::free(demangled);
  return result;
}

std::string BaseName(const char* Path) {
  if (!Path) return "?";
  const char* slash = std::strrchr(Path, '/');
  return slash ? slash + 1 : Path;
}

}  // namespace

std::vector<std::string> LastExceptionStack() {
  std::vector<std::string> lines;
  bool atThrowSite = true;
  for (int i = 0; i < LastStack.Count; ++i) {
    void* address = LastStack.Frames[i];
    Dl_info info{};
    char line[1024];
    const bool known = dladdr(address, &info) && info.dli_fbase;
    // A sanitizer's own throw entry can stand between the throw and this hook.
    if (atThrowSite && known && info.dli_sname && std::strcmp(info.dli_sname, "__cxa_throw") == 0) continue;
    atThrowSite = false;
    if (known) {
      // A return address points after the call; one back stays inside the caller.
      const auto offset = static_cast<unsigned long>(static_cast<char*>(address) - static_cast<char*>(info.dli_fbase) - 1);
      std::snprintf(line, sizeof line, "%s [0x%lx] %s", BaseName(info.dli_fname).c_str(), offset,
                    Demangle(info.dli_sname).c_str());
    } else {
      std::snprintf(line, sizeof line, "? [%p]", address);
    }
    lines.emplace_back(line);
  }
  return lines;
}

void ClearLastExceptionStack() { LastStack.Count = 0; }

}  // namespace velvorin

// The runtime's throw entry: records the stack, then hands over to the real one.
extern "C" [[noreturn]] void __cxa_throw(void* Object, std::type_info* Type, void (*Destructor)(void*)) {
  using TThrow = void (*)(void*, std::type_info*, void (*)(void*));
  static TThrow real = reinterpret_cast<TThrow>(dlsym(RTLD_NEXT, "__cxa_throw"));
  auto& stack = velvorin::LastStack;
  const int count = backtrace(stack.Frames, velvorin::MaxFrames);
  // The first frame is this function itself.
  if (count > 1) {
    std::memmove(stack.Frames, stack.Frames + 1, sizeof(void*) * static_cast<size_t>(count - 1));
    stack.Count = count - 1;
  } else {
    stack.Count = 0;
  }
  real(Object, Type, Destructor);
  __builtin_unreachable();
}
