// The filter host's callback tables as a filter module built in C reaches them: the
// probe module calls each once during its start selector and keeps the answers,
// which are read here from the module itself (kept loaded by the test).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <string>

#include "filter/PSFilterHost.h"

namespace velvorin::filter {
namespace {

// Slots of the probe's answers, in its order.
enum TSlot {
  // Each slot indexes the probe's exported ProbeResults array through At; SlotCount only marks the
  // end and holds no answer.
  BufferProcs, HandleProcs, EmptyBuffer, HugeBuffer64, Buffer64, Space, HandleResize, FreedHandle,
  FreedHandleSize, FreedHandleLock, HandleSuite2, HandleSuite1, PropertySuite1, UnknownSuite, NameProperty,
  NameSize, NameFirst, SetProperty, Background, BackgroundColor, InfoSize, ChooseColor, ChosenColor,
  ConvertColor, ImageServices, ChannelPorts, Resources, Blocks, IsEqual, Display, DisplayNoContext,
  DocumentInfo, Transparency, Abort, Advance, DescriptorTables, UnitFloat, PutObject, SlotCount
};

// Mirrors the layout of the probe's exported ProbeCallbacks, which is cast to this type, so field
// order and signatures must match the C side; the pointers are the host's callbacks as the probe
// kept them.
struct TProbeCallbacks {
  TPIResult (*Allocate)(int32_t Size, TPIBufferID* Buffer);
  int32_t (*AcquireSuite)(const char* Name, int32_t Version, const void** Suite);
  TPIAdvanceStateProc AdvanceState;
  TPITestAbortProc Abort;
  TPIColorServicesProc ColorServices;
};

// A host over a 16 x 16 RGBA image with fixed colours and a colour chooser that
// answers the colour it was given, each channel raised by one.
class TProbeHost : public TPSFilterHost {
 public:
  std::string Prompt;
  // The colour handed to ChooseColor before it is raised: the probe offers 10, 20, 30.
  uint8_t Offered[3] = {};

 protected:
  void GetImageSize(int32_t& Rows, int32_t& Columns) override { Rows = Columns = 16; }
  TPIRect32 GetImageBounds() override { return TPIRect32{0, 0, 16, 16}; }
  int32_t GetPlanes() override { return 4; }
  // The background 200, 150, 100 comes back from the probe packed as 200 << 16 | 150 << 8 | 100,
  // that is 13145700.
  void GetColors(uint8_t Foreground[3], uint8_t Background[3]) override {
    const uint8_t fg[3] = {1, 2, 3}, bg[3] = {200, 150, 100};
    std::memcpy(Foreground, fg, 3);
    std::memcpy(Background, bg, 3);
  }
  // These two colours fill the checkerboard that the transparent-pixel test expects, one byte of
  // each per channel: 0xC0 and 0xFF.
  void GetCheckerColors(uint32_t& Color1, uint32_t& Color2) override {
    Color1 = 0xC0C0C0;
    Color2 = 0xFFFFFF;
  }
  // Records the prompt and the offered colour, then answers each channel one higher and reports a
  // choice: 10, 20, 30 come back as 11, 21, 31, packed by the probe as 726303; a channel at 255
  // would wrap to 0.
  bool ChooseColor(const std::string& Text, uint8_t Color[3]) override {
    Prompt = Text;
    std::memcpy(Offered, Color, 3);
    for (int c = 0; c < 3; ++c) ++Color[c];
    return true;
  }
};

class FilterCallbacksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Path = std::string(VELVORIN_TEST_FILTER_DIR) + "/Probe.8bf";
    // Kept loaded across the host's own load and unload, so its answers stay readable.
    Module = dlopen(Path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(Module, nullptr) << dlerror();
    // Looked up by name through the test's own handle; all four must exist or the test stops in
    // SetUp.
    Results = static_cast<int64_t*>(dlsym(Module, "ProbeResults"));
    Picture = static_cast<uint8_t*>(dlsym(Module, "ProbePicture"));
    Runs = static_cast<int32_t*>(dlsym(Module, "ProbeRuns"));
    Callbacks = static_cast<TProbeCallbacks*>(dlsym(Module, "ProbeCallbacks"));
    ASSERT_TRUE(Results && Picture && Runs && Callbacks);
    // The host loads the probe from this property list, which here holds just its path and the
    // PluginMain entrypoint.
    Manager.PluginName = Path;
    Manager.SetEntrypoint("PluginMain");
  }
  void TearDown() override {
    // Closed only after the checks, since Results, Picture, Runs and Callbacks point into the
    // module's data.
    if (Module) dlclose(Module);
  }
  void Run(TPSFilterHost& Host) {
    // The probe's run count must rise by exactly one, so the answers read afterwards come from
    // this run and not an earlier one.
    const int32_t runs = *Runs;
    ASSERT_TRUE(Host.LoadPlugin(Manager));
    EXPECT_TRUE(Host.ExecuteFilter());
    Host.UnloadPlugin();
    ASSERT_EQ(*Runs, runs + 1);
  }
  // Slot must be below SlotCount, as the array is read without a check.
  int64_t At(TSlot Slot) const { return Results[Slot]; }

  std::string Path;
  void* Module = nullptr;
  int64_t* Results = nullptr;
  uint8_t* Picture = nullptr;
  int32_t* Runs = nullptr;
  TProbeCallbacks* Callbacks = nullptr;
  TPIPLManager Manager;
};

TEST_F(FilterCallbacksTest, EveryTableAnswersAsTheHostServesIt) {
  TProbeHost host;
  Run(host);
  struct TCase {
    TSlot Slot;
    int64_t Expected;
    const char* What;
  };
  // 208 and 108 read as version 2 and 1 with 8 entries each, the version times 100 plus the count.
  const TCase cases[] = {
      {BufferProcs, 208, "buffer procs version 2, 8 entries"},
      {HandleProcs, 108, "handle procs version 1, 8 entries"},
      {EmptyBuffer, 1, "a 0-byte buffer is a valid id locking to nil with size 0"},
      {HugeBuffer64, PIF_PARAMETER_ERROR, "64-bit allocation at the cap is refused"},
      {Buffer64, 1, "64-bit allocation below the cap"},
      {Space, 1, "free space, capped, and uncapped"},
      {HandleResize, 1, "a resized handle keeps its data pointer in its first field"},
      {FreedHandle, PIF_PARAMETER_ERROR, "resizing a freed handle"},
      {FreedHandleSize, 0, "a freed handle's size"},
      {FreedHandleLock, 1, "a freed handle locks to nil"},
      {HandleSuite2, PIF_SUITE_NOT_FOUND, "handle suite version 2"},
      {HandleSuite1, 1, "handle suite version 1 with its set-lock"},
      {PropertySuite1, 0, "property suite version 1"},
      {UnknownSuite, PIF_SUITE_NOT_FOUND, "a suite the host lacks"},
      {NameProperty, PIF_NO_PROPERTY, "properties without a handler"},
      {SetProperty, PIF_NO_PROPERTY, "set property without a handler"},
      {Background, 0, "special colour 1"},
      {BackgroundColor, 200 << 16 | 150 << 8 | 100, "the background colour"},
      {InfoSize, 52, "the record's size"},
      {ChooseColor, 0, "choosing a colour"},
      {ChosenColor, 11 << 16 | 21 << 8 | 31, "the chosen colour"},
      {ConvertColor, PIF_USER_CANCELED, "converting colours is not served"},
      {ImageServices, PIF_OUT_OF_MEMORY, "image services"},
      {ChannelPorts, PIF_CANNOT_SERVE, "channel ports"},
      {Resources, 1000, "no resources, adding answers 0, getting nil"},
      {Blocks, 1, "blocks of the basic suite, a wild pointer ignored"},
      {IsEqual, 0, "is equal is always false"},
      {Display, 0, "display pixels"},
      {DisplayNoContext, PIF_PARAMETER_ERROR, "display pixels without a context"},
      {DocumentInfo, 1, "the document's composite channels"},
      {Transparency, 1, "its transparency"},
      {Abort, 0, "the abort test without a handler"},
      {Advance, 0, "advance state"},
      {DescriptorTables, 1618, "descriptor tables with every entry"},
      {UnitFloat, PIF_PARAMETER_ERROR, "a unit float is stored but not read back"},
      {PutObject, PIF_PARAMETER_ERROR, "nested objects are refused"},
  };
  // EXPECT rather than ASSERT, so every wrong slot is reported with its description in one run.
  for (const TCase& c : cases) EXPECT_EQ(At(c.Slot), c.Expected) << c.What;
  // The probe asked for a colour with the prompt Pick, offering 10, 20, 30.
  EXPECT_EQ(host.Prompt, "Pick");
  EXPECT_EQ(host.Offered[0], 10);
  EXPECT_EQ(host.Offered[1], 20);
  EXPECT_EQ(host.Offered[2], 30);
}

TEST_F(FilterCallbacksTest, TransparentPixelsShowTheCheckerboard) {
  TProbeHost host;
  Run(host);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Squares of 8 by 8 pixels: at x 3, y 3 both halves are 0, giving 0xC0; at x 9, y 3 they
      // differ, giving 0xFF.
      const uint8_t expected = ((x / 8) & 1) == ((y / 8) & 1) ? 0xC0 : 0xFF;
      // The probe's picture is 16 rows of 16 pixels, 3 bytes each, row by row.
      const uint8_t* px = Picture + (y * 16 + x) * 3;
      ASSERT_TRUE(px[0] == expected && px[1] == expected && px[2] == expected) << x << "," << y;
    }
}

TEST_F(FilterCallbacksTest, PropertiesGoToTheHandler) {
  TProbeHost host;
  host.OnGetProperty = [&host](uint32_t Signature, uint32_t Key, int32_t, intptr_t&, TPIHandle& Complex) -> TPIResult {
    // Any other signature or key gets PIF_NO_PROPERTY, the same answer the probe sees with no
    // handler.
    if (Signature != 0x3842494Du || Key != 0x756E6E6Du) return PIF_NO_PROPERTY;
    // A host handle, so the probe can read it through the handle callbacks; u"A" is 'A' plus its
    // terminator, 2 UTF-16 units filling the 4 bytes.
    Complex = host.NewHandle(4);
    std::memcpy(*Complex, u"A", 4);
    return PIF_NO_ERROR;
  };
  Run(host);
  EXPECT_EQ(At(NameProperty), 0);
  EXPECT_EQ(At(NameSize), 4);
  EXPECT_EQ(At(NameFirst), 'A');
}

TEST_F(FilterCallbacksTest, CallbacksWithoutAHostAnswerSafely) {
  {
    // The host lives only in this block, so the calls below reach callbacks whose host is gone.
    TProbeHost host;
    Run(host);
  }
  // A module that kept the callbacks past the run and the host.
  TPIBufferID buffer = reinterpret_cast<TPIBufferID>(1);
  EXPECT_EQ(Callbacks->Allocate(16, &buffer), PIF_PARAMETER_ERROR);
  // Non-null beforehand, so the check below shows the failed lookup clears it.
  const void* suite = &buffer;
  EXPECT_EQ(Callbacks->AcquireSuite(PIF_HANDLE_SUITE_NAME, 1, &suite), PIF_SUITE_NOT_FOUND);
  EXPECT_EQ(suite, nullptr);
  EXPECT_EQ(Callbacks->AdvanceState(), PIF_CANNOT_SERVE);
  // Without a host the abort test answers 1, asking the module to stop.
  EXPECT_EQ(Callbacks->Abort(), 1);
  TPIColorServicesInfo info{};
  EXPECT_EQ(Callbacks->ColorServices(&info), PIF_CANNOT_SERVE);
}

TEST_F(FilterCallbacksTest, TheAbortHandlerCancelsTheRun) {
  TProbeHost host;
  bool asked = false;
  // Records that it was asked and always asks for the run to stop.
  host.OnTestAbort = [&asked](bool& Abort) {
    asked = true;
    Abort = true;
  };
  // Loaded by hand rather than through Run, which expects ExecuteFilter to succeed.
  ASSERT_TRUE(host.LoadPlugin(Manager));
  // The probe's abort test at its start selector sets the flag: the run is cancelled.
  EXPECT_FALSE(host.ExecuteFilter());
  host.UnloadPlugin();
  EXPECT_TRUE(asked);
  // The probe kept the abort test's answer, 1.
  EXPECT_EQ(At(Abort), 1);
}

}  // namespace
}  // namespace velvorin::filter
