#pragma once
// The block processors of the version-5 reader, one per block ID.
#include <functional>
#include <memory>

#include "files/vld/ReaderVersion5.h"

namespace velvorin {

using TReaderBlockRegistration = std::function<void(uint32_t ID, std::unique_ptr<TReaderBaseBlockProcessor>)>;

// The 22 processors of version 5.
void RegisterVersion5ReaderBlocks(TReaderVersion5& Reader, const TReaderBlockRegistration& Add);

}  // namespace velvorin
