#pragma once
// The descriptors of one filter run: values a module writes under four-character
// keys, kept in memory until the run ends, and readers over them. Writer tokens only
// ever increase within a run, so a writer opened after another was closed never
// shares the token of one still open.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "filter/api/PIFilter.h"

namespace velvorin::filter {

struct TDescriptorValue {
  uint32_t Type = 0;
  std::vector<uint8_t> Bytes;
};
using TDescriptorValues = std::map<uint32_t, TDescriptorValue>;

class TDescriptorSuite {
 public:
  TDescriptorSuite();
  ~TDescriptorSuite();
  TDescriptorSuite(const TDescriptorSuite&) = delete;
  TDescriptorSuite& operator=(const TDescriptorSuite&) = delete;

  static TDescriptorSuite* Current();

  TPIWriteDescriptorProcs* WriteProcs() { return &FWriteProcs; }
  TPIReadDescriptorProcs* ReadProcs() { return &FReadProcs; }
  // Everything of the run is forgotten; tokens start again.
  void Clear();

  TPIWriteDescriptor OpenWriter();
  // The finished values go under Descriptor, a handle the caller made.
  bool CloseWriter(TPIWriteDescriptor Writer, TPIHandle Descriptor);
  bool Put(TPIWriteDescriptor Writer, uint32_t Key, uint32_t Type, const void* Bytes, size_t Size);
  bool IsWriter(TPIWriteDescriptor Writer) const { return FWriters.contains(Writer); }

  struct TReader {
    const TDescriptorValues* Values = nullptr;
    std::vector<uint32_t> Keys;
    size_t Next = 0;
    uint32_t CurrentKey = 0;
  };
  TPIReadDescriptor OpenReader(TPIHandle Descriptor, const uint32_t* Keys);
  bool CloseReader(TPIReadDescriptor Reader);
  TReader* Reader(TPIReadDescriptor Reader);

 private:
  TPIWriteDescriptorProcs FWriteProcs{};
  TPIReadDescriptorProcs FReadProcs{};
  TPIWriteDescriptor FNextWriter = 1;
  std::map<TPIWriteDescriptor, TDescriptorValues> FWriters;
  std::map<const void*, TDescriptorValues> FDescriptors;
  std::map<const void*, std::unique_ptr<TReader>> FReaders;
};

}  // namespace velvorin::filter
