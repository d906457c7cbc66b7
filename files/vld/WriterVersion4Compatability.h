#pragma once
// The version-4 compatibility writer: the whole version-5 block set behind a
// version-4 header with the compatibility tag, plus the flattened picture as one
// legacy layer "Background" that older readers show. A 16-bit document, or one saved
// while memory is low, is written as a plain version-5 file.
#include "files/vld/WriterVersion5.h"

namespace velvorin {

class TWriterVersion4Compatability : public TWriterVersion5 {
 public:
  using TWriterVersion5::TWriterVersion5;

  bool Supported() const;

 protected:
  void RegisterBlocks() override;
  bool WriteHeader() override;
};

}  // namespace velvorin
