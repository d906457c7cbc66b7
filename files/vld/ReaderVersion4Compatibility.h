#pragma once
// Reads the version-5 blocks of a version-4 compatibility file (the version-4 header
// with the compatibility tag); the legacy blocks in it are passed over.
#include "files/vld/ReaderVersion5.h"

namespace velvorin {

class TReaderVersion4Compatibility : public TReaderVersion5 {
 public:
  using TReaderVersion5::TReaderVersion5;

 protected:
  bool CheckHeader() override;
};

}  // namespace velvorin
