/*
 * Declares the custom-shape preset library by filling the generic preset item and library
 * interfaces with vector figure groups as their data, plus its own message types and default id.
 */
#pragma once
// The custom shapes of the shape tool: groups of vector figures.
#include "document/fonts/VectorFigure.h"
#include "presets/interfaces/PresetLibrary.h"

namespace velvorin {

inline constexpr TGUID DefaultCustomShapeId{0x8A27FBBA, 0x82D8, 0x4DDD, {0x8D, 0xE5, 0x14, 0x4E, 0x1A, 0x42, 0x42, 0xD6}};

// Separate subclasses give the custom shapes message types of their own, apart from the other
// libraries' messages.
class TCustomShapeItemChangedMessage : public TPresetItemChangedMessage {
 public:
  using TPresetItemChangedMessage::TPresetItemChangedMessage;
};
class TCustomShapeLibraryActiveChangedMessage : public TPresetLibraryActiveChangedMessage {
 public:
  using TPresetLibraryActiveChangedMessage::TPresetLibraryActiveChangedMessage;
};

class ICustomShapeItem : public IPresetItem<TVectorFigureGroup> {};

class ICustomShapeLibrary : public IPresetLibrary<ICustomShapeItem, TVectorFigureGroup> {};

}  // namespace velvorin
