// Recordings of the previous generation convert through the command parameter
// classes' own property tables: each converted item reads back as its class with
// the converted values, and a converted recording replays into the same document as
// the same session run with today's commands.
#include <filesystem>
#include <sstream>

#include "commands/FillLayerCommand.h"
#include "commands/HistoryCommands.h"
#include "commands/LayerContentCommands.h"
#include "commands/LayerPropertyCommands.h"
#include "commands/LayerStackCommands.h"
#include "commands/SelectionCommands.h"
#include "commands/DocumentLifecycleCommands.h"
#include "commands/tests/CommandTestSupport.h"
#include "files/events/Player.h"
#include "files/events/tests/Version1File.h"

namespace velvorin::command_testing {
namespace {

using N = TCommandName;
using recording_testing::Append;
using recording_testing::Bytes;
using recording_testing::Int;
using recording_testing::TVersion1File;

// The gradient preset the old program used when a recording named none.
constexpr TGUID OldDefaultGradient{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x3C, 0x20, 0x3D, 0xE1}};

// Lays out one old-format task: the type byte, then each value in Int's encoding, in the order
// given.
Bytes Task(uint8_t Type, std::initializer_list<int32_t> Values) {
  Bytes data{Type};
  for (int32_t v : Values) Append(data, Int(v));
  return data;
}

class MigratedRecordingTest : public CommandTest {
 protected:
  // Files go into the fixture's Dir, so each test writes its own old.vle there.
  std::string PathOf(const std::string& Name) const { return (std::filesystem::path(Dir) / Name).string(); }
  // Round-trips through disk: saves the old file, then the registered IEventsLoader converts it
  // into Events. historyCount is filled by the loader but never checked.
  void Load(const TVersion1File& File, TEvents& Events) {
    File.Save(PathOf("old.vle"));
    int32_t historyCount = 0;
    EXPECT_TRUE(Container->Resolve<IEventsLoader>()->LoadFromFile(PathOf("old.vle"), &Events, historyCount));
  }
  template <class T>
  T* ItemAt(TEvents& Events, int32_t Index) {
    // Yields nullptr both for an index past the end and for an item of another class, so one
    // ASSERT_TRUE covers both.
    return Index < Events.Count() ? dynamic_cast<T*>(Events.GetItem(Index)) : nullptr;
  }
  // Name, then the ints 64, 48 and 150, then Type and three more bytes. The second test pairs
  // these with the width, height, dpi and 200, 210, 220 colour it passes to NewDocument.
  static Bytes NewImage(uint8_t Type) {
    Bytes data = recording_testing::Text("Old");
    Append(data, Int(64));
    Append(data, Int(48));
    Append(data, Int(150));
    Append(data, {Type, 200, 210, 220});
    return data;
  }
};

TEST_F(MigratedRecordingTest, ChunksBecomeTheirCommandsParameters) {
  TVersion1File file;
  file.Chunk(10, NewImage(4));
  Bytes preset{3, 0, 0, 0, 0};
  const TGUID gradient{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  // Appends the GUID's 16 bytes in memory order; the test expects the loader to read them back as
  // the same TGUID.
  Append(preset, Bytes(reinterpret_cast<const uint8_t*>(&gradient), reinterpret_cast<const uint8_t*>(&gradient) + 16));
  Append(preset, {0, 0, 2, 0, 9, 9});
  file.Chunk(3, preset);
  Bytes fill = Int(0);
  Append(fill, {6, 200, 1});
  file.Chunk(21, fill);
  file.Chunk(20, Task(7, {0}));
  file.Chunk(20, Task(7, {0}));
  file.Chunk(16, Task(1, {0, 0}));
  file.Chunk(16, Task(8, {0, 0}));
  file.Chunk(14, Task(7, {3, 1, 0}));
  file.Chunk(14, Task(7, {1, 3, 1}));
  file.Chunk(99, {1, 2, 3});
  TEvents events;
  Load(file, events);
  // Ten chunks give eight items, so two of the chunks produce no item of their own.
  ASSERT_EQ(events.Count(), 8);

  auto* document = ItemAt<TNewDocumentCommandParameter>(events, 0);
  ASSERT_TRUE(document);
  EXPECT_EQ(document->FName, "Old");
  EXPECT_EQ(document->FWidth, 64);
  EXPECT_EQ(document->FDpi, 150);
  EXPECT_EQ(document->FMode, TTesselColorMode::RGB16);
  EXPECT_TRUE(document->FTransparent);
  auto* filled = ItemAt<TFillLayerCommandParameter>(events, 1);
  ASSERT_TRUE(filled);
  EXPECT_EQ(filled->FKind, TFillLayerKind::Gradient);
  // The gradient id is written only into the preset chunk, yet it ends up on the fill item, so
  // conversion carries it from one chunk into a later item.
  EXPECT_EQ(TEventsGUIDHelper::ToGUID(filled->FGradient), gradient);
  EXPECT_EQ(filled->FOpacity, 200);
  EXPECT_TRUE(filled->FPreserveOpacity);
  EXPECT_TRUE(filled->FImpasto);
  // Pastes as new layers count on from the document's first layer.
  auto* first = ItemAt<TNewLayerCommandParameter>(events, 2);
  auto* second = ItemAt<TNewLayerCommandParameter>(events, 3);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->FName, "Layer 2");
  EXPECT_EQ(second->FName, "Layer 3");
  EXPECT_EQ(first->FBlendMode, TTesselBlendMode::Blend);
  auto* saved = ItemAt<TSaveSelectionCommandParameter>(events, 4);
  auto* made = ItemAt<TNewSelectionCommandParameter>(events, 5);
  ASSERT_TRUE(saved && made);
  EXPECT_EQ(saved->FName, "Selection 1");
  EXPECT_EQ(saved->FSelectionsIndex, -1);
  EXPECT_EQ(made->FName, "Selection 2");
  auto* down = ItemAt<TMoveLayerCommandParameter>(events, 6);
  auto* up = ItemAt<TMoveLayerCommandParameter>(events, 7);
  ASSERT_TRUE(down && up);
  EXPECT_EQ(down->FDirection, TMoveLayerDirection::SendBackward);
  EXPECT_EQ(up->FDirection, TMoveLayerDirection::BringForward);
  EXPECT_TRUE(up->FDoNotLink);
  EXPECT_FALSE(down->FDoNotLink);
}

// Both halves must reach the same document. The session is first run with today's commands and its
// state kept as text; then the old recording of it is converted and played.
TEST_F(MigratedRecordingTest, AConvertedRecordingReplaysLikeTheSameSessionToday) {
  // Today's session.
  ASSERT_TRUE(Run(CommandNameText(N::NewDocument),
                  std::make_unique<TNewDocumentCommandParameter>("Old", 64, 48, 150, TTesselColorMode::RGB8, false,
                                                                 TColorRGB8{200, 210, 220})));
  ASSERT_TRUE(Run<TNewLayerCommandParameter>(N::NewLayer, TLayerStyle::Pixel, "Paint", 100, TTesselBlendMode::Blend,
                                             TLayerColor()));
  // The layer moved off centre, so that mirroring it one way or the other differs.
  ASSERT_TRUE(Run<TSetActiveLayerCommandParameter>(N::SetActiveLayer, 1));
  ASSERT_TRUE(Run<TSetLayerPropertiesCommandParameter>(N::SetLayerProperties, 1, "Paint", TLayerColor(), TPoint{7, -3},
                                                       100, TTesselBlendMode::Blend));
  ASSERT_TRUE(Run<TFillLayerCommandParameter>(N::FillLayer, 1, TFillLayerKind::Color, TColorRGB8{10, 20, 30},
                                              TColorRGB8{0, 0, 0}, OldDefaultGradient, 80, false, true));
  ASSERT_TRUE(Run<TSelectAllCommandParameter>(N::SelectAll));
  ASSERT_TRUE(Run<TModifySelectionCommandParameter>(N::ModifySelection, TModifySelectionKind::Contract, 5));
  ASSERT_TRUE(Run<TClearLayerContentCommandParameter>(N::ClearLayerContent, 1));
  ASSERT_TRUE(Run<TDeselectCommandParameter>(N::Deselect));
  ASSERT_TRUE(Run<TSetLayerOpacityCommandParameter>(N::SetLayerOpacity, 1, 50, true));
  ASSERT_TRUE(Run<TMirrorLayerCommandParameter>(N::MirrorLayer, 1, TBitmapMirrorKind::Vertical));
  ASSERT_TRUE(Run<TMirrorLayerCommandParameter>(N::MirrorLayer, 1, TBitmapMirrorKind::Horizontal));
  // Steps back once, so the horizontal mirror is undone and the compared state keeps only the
  // vertical one.
  ASSERT_TRUE(Run<TUndoRedoCommandParameter>(N::UndoRedo, TUndoRedoCommandDirection::OneBack, 0));
  const std::string today = DocumentState(Data());
  // Closing everything leaves the replay's document as the only one open when Data() is read
  // again.
  Documents->CloseAll();

  // The same session as the old program recorded it.
  TVersion1File file;
  file.Chunk(10, NewImage(0));
  Bytes layer{0};
  Append(layer, recording_testing::Text("Paint"));
  Append(layer, {255, 0, 0, 0, 0, 0});
  file.Chunk(12, layer);
  file.Chunk(14, Task(4, {1, 0, 0}));
  Bytes properties = recording_testing::Text("Paint");
  Append(properties, {0, 0, 0, 0});
  Append(properties, Int(7));
  Append(properties, Int(-3));
  Append(properties, {uint8_t(TTesselBlendMode::Blend), 255});
  file.Chunk(34, properties);
  Bytes fill = Int(1);
  Append(fill, {1, 80, 0, 10, 20, 30, 0, 0, 0});
  file.Chunk(29, fill);
  file.Chunk(16, Task(2, {0, 0}));
  file.Chunk(16, Task(12, {0, 5}));
  file.Chunk(20, Task(5, {1}));
  file.Chunk(16, Task(5, {0, 0}));
  file.Chunk(14, Task(8, {1, 128, 0}));
  file.Chunk(14, Task(16, {1, 0, 0}));
  file.Chunk(14, Task(17, {1, 0, 0}));
  file.Chunk(15, Bytes{1, 0, 0, 0, 0, 0, 0, 0});
  TEvents recording;
  Load(file, recording);
  // Thirteen chunks, thirteen items: each chunk of this recording converts to exactly one item.
  ASSERT_EQ(recording.Count(), 13);
  // Play consumes the items as it runs them, which the empty count right after confirms.
  Play(recording);
  EXPECT_EQ(recording.Count(), 0);
  ASSERT_NE(Documents->GetActive(), nullptr);
  // Drops "layer" and the token after it from each layer line, keeping the rest from the next
  // space on. For example, "layer 12 Paint x" becomes " Paint x", while all other lines pass
  // unchanged.
  auto withoutIds = [](std::string State) {
    std::string out;
    std::istringstream in(State);
    for (std::string line; std::getline(in, line);) {
      // rfind with position 0 is a prefix test: it only finds "layer " at the very start of the
      // line.
      if (line.rfind("layer ", 0) == 0) line = line.substr(line.find(' ', 6));
      out += line + "\n";
    }
    return out;
  };
  EXPECT_EQ(withoutIds(DocumentState(Data())), withoutIds(today));
  // Playing must also report no errors, so a step that failed quietly still fails the test.
  EXPECT_TRUE(Errors->FErrors.Lines().empty());
}

}  // namespace
}  // namespace velvorin::command_testing
