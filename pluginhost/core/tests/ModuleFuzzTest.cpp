// Mutated plug-in modules: the file check refuses what the loader cannot take, and a
// module that passes the check but still takes the loading process down (damaged
// code in a constructor cannot be seen from outside) is named by the marker it leaves
// and skipped at the next start. Each accepted module is loaded in a child process.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <elf.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <random>

#include "pluginhost/core/ModuleFileCheck.h"
#include "pluginhost/core/ModuleLoadGuard.h"
#include "pluginhost/core/PluginCollectorCache.h"
#include "pluginhost/core/PluginInterface.h"
#include "pluginhost/core/tests/PluginTestSupport.h"
#include "testing/FuzzSettings.h"

namespace velvorin {
namespace {

using namespace velvorin::testing;
namespace fs = std::filesystem;

// Flips bytes or writes extreme 32-bit values; most land in the headers and tables
// the loader reads, as those decide whether it can take the module at all.
std::string Mutate(const std::string& Good, std::mt19937& Random) {
  return MutateBytes(Good, Random, [](std::mt19937& R, size_t Size) {
    const size_t span = R() % 2 ? std::min<size_t>(Size, 0x4000) : Size;
    return R() % span;
  });
}

TEST(ModuleFuzzTest, AcceptedModulesThatCrashWhileLoadingAreSkippedNextTime) {
  TScratchFolder folder{"modulefuzz"};
  const std::string good = ReadText(TestPluginFile("GccPlain"));
  const std::string module = folder.File("Mutated.plg");
  const std::string guardFolder = folder.File("Cache");
  std::mt19937 random(FuzzSeed(77));
  const int rounds = FuzzCount(40);
  int accepted = 0, crashed = 0;
  for (int round = 0; round < rounds; ++round) {
    WriteBytes(module, Mutate(good, random));
    if (!CheckModuleFile(module).empty()) continue;
    ++accepted;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      alarm(10);
      TPluginInterface host;
      host.Loader().SetLoadGuard(std::make_shared<TModuleLoadGuard>(guardFolder));
      host.Loader().LoadModule(module);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    TModuleLoadGuard guard(guardFolder);
    // A signal, or the loader's own exit on an assertion it failed.
    const bool died = !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    EXPECT_EQ(guard.Recover(), died) << "round " << round;
    if (died) {
      ++crashed;
      EXPECT_TRUE(guard.IsBlocked(module)) << "round " << round;
    }
    fs::remove(guard.BlockedFile());
  }
  std::printf("modules: %d mutated, %d passed the check, %d of those crashed while loading\n", rounds, accepted,
              crashed);
}

}  // namespace
}  // namespace velvorin

namespace velvorin {
namespace {

using namespace velvorin::testing;

// One inconsistency at a time in a sound module, each of which the loader would take
// as an address to read or write: each is refused for its own reason.
TEST(ModuleFileCheckTest, InconsistentTablesAreRefusedEachForItsReason) {
  TScratchFolder folder{"modulecheck"};
  const std::string good = ReadText(TestPluginFile("GccPlain"));
  const std::string module = folder.File("Changed.plg");
  Elf64_Ehdr header;
  std::memcpy(&header, good.data(), sizeof header);
  std::vector<Elf64_Phdr> segments(header.e_phnum);
  std::memcpy(segments.data(), good.data() + header.e_phoff, segments.size() * sizeof(Elf64_Phdr));
  size_t dynamicIndex = 0, firstLoad = segments.size();
  for (size_t i = 0; i < segments.size(); ++i) {
    if (segments[i].p_type == PT_DYNAMIC) dynamicIndex = i;
    if (segments[i].p_type == PT_LOAD && firstLoad == segments.size()) firstLoad = i;
  }
  const uint64_t dynamic = segments[dynamicIndex].p_offset;
  // The file offset of the value of the first dynamic entry with the tag.
  const auto tagValue = [&](int64_t Tag) {
    for (uint64_t at = dynamic; at + 16 <= dynamic + segments[dynamicIndex].p_filesz; at += 16) {
      Elf64_Dyn entry;
      std::memcpy(&entry, good.data() + at, 16);
      if (entry.d_tag == Tag) return at + 8;
      if (entry.d_tag == DT_NULL) break;
    }
    return uint64_t(0);
  };
  const auto phdrField = [&](size_t Index, size_t Field) { return header.e_phoff + Index * sizeof(Elf64_Phdr) + Field; };
  struct TChange {
    const char* Reason;
    uint64_t At;
    uint64_t Value;
  };
  const TChange changes[] = {
      {"string table outside the loaded segments", tagValue(DT_STRTAB), 0x7FFF0000},
      {"symbol table outside the loaded segments", tagValue(DT_SYMTAB), 0x7FFF0000},
      {"relocations outside the loaded segments", tagValue(DT_RELA), 0x7FFF0000},
      {"name outside the string table", tagValue(DT_NEEDED), 0x7FFFFFFF},
      {"invalid relocation entry size", tagValue(DT_RELAENT), 16},
      {"segment larger in the file than in memory", phdrField(firstLoad, offsetof(Elf64_Phdr, p_memsz)), 1},
      {"dynamic table outside the loaded segments", phdrField(dynamicIndex, offsetof(Elf64_Phdr, p_vaddr)), 0x7FFF0000},
      {"misaligned loadable segment", phdrField(firstLoad, offsetof(Elf64_Phdr, p_align)), 3},
  };
  EXPECT_EQ(CheckModuleFile(TestPluginFile("GccPlain")), "");
  for (const TChange& change : changes) {
    ASSERT_NE(change.At, 0u) << change.Reason;
    std::string bytes = good;
    std::memcpy(&bytes[change.At], &change.Value, 8);
    WriteBytes(module, bytes);
    EXPECT_EQ(CheckModuleFile(module), change.Reason);
  }
}

}  // namespace
}  // namespace velvorin
