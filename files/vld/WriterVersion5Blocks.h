/*
 * Declares one writer class per version-5 block, each taking its base's constructors unchanged and
 * overriding only Process. The property blocks derive from TWriterVersion5BaseBlock, and the
 * layer, selection, event and image data blocks derive from TWriterVersion5DataBaseBlock, so the
 * data blocks share whatever that base adds. ThumbnailSize gives the scaled picture size that the
 * thumbnail is drawn at.
 */
#pragma once
// The block processors of the version-5 writer, in the order of their lists.
#include "files/vld/WriterVersion5.h"

namespace velvorin {

// Expands to a class with a public inheriting constructor and a Process override, so a block gets
// no state or constructor of its own. The macro is undefined after the list, so it cannot reach
// any file that includes this header.
#define VELVORIN_WRITER_BLOCK(Name, Base)   \
  class Name : public Base {                \
   public:                                  \
    using Base::Base;                       \
    bool Process() override;                \
  };

// Adding a block takes one line here plus a definition of its Process; the second argument picks
// which base it builds on.
VELVORIN_WRITER_BLOCK(TWriterVersion5CreatorIDBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5ThumbnailBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5DocLayerInfoBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5LayerPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5GuidesBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5ImpastoPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5SelectionPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5PrintPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5ImagePropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5EventVersionExBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5ExifPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5PerspectiveGridPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5MirrorPaintingPropsBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5FontEngineBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5TextDataBlock, TWriterVersion5BaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5LayerDataBlock, TWriterVersion5DataBaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5SelectionDataBlock, TWriterVersion5DataBaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5EventDataExBlock, TWriterVersion5DataBaseBlock)
VELVORIN_WRITER_BLOCK(TWriterVersion5ImageDataBlock, TWriterVersion5DataBaseBlock)

#undef VELVORIN_WRITER_BLOCK

// Thumbnail size: the longer side 128 pixels, each side at least 1.
TSize ThumbnailSize(int32_t Width, int32_t Height);

}  // namespace velvorin
