#pragma once
// The colour-set (swatch) library, as the start-up and shut-down steps use it.
#include <string>

namespace velvorin {

class IColorSetLibrary {
 public:
  virtual ~IColorSetLibrary() = default;
  // The built-in set of 122 colours, after emptying the list unless append.
  virtual void LoadDefault(bool append) = 0;
  // Reads a swatch file (ACO), emptying the list first unless append.
  virtual bool LoadFromFile(const std::string& fileName, bool append) = 0;
  virtual bool SaveToFile(const std::string& fileName) = 0;
};

}  // namespace velvorin
