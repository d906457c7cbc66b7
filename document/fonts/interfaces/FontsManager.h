#pragma once
// The font manager as the start-up step uses it.
namespace velvorin {

class IFontsManager {
 public:
  virtual ~IFontsManager() = default;
  // Creates the font engine and fills the list of installed fonts; failures
  // propagate as exceptions.
  virtual void Initialize() = 0;
};

}  // namespace velvorin
