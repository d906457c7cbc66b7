// The one export of Filter.so.
#include "filter/MosfilFilter.h"

extern "C" __attribute__((visibility("default"))) int32_t PLGMain(const char* Name, uint32_t Selector, void* Data) {
  // Hands every call, whatever its selector, to the shared dispatcher instantiated for
  // TMosfilFilter.
  return velvorin::filter::TPluginFilter::PlgMain<velvorin::filter::TMosfilFilter>(Name, Selector, Data);
}
