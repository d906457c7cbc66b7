#pragma once
// The open document windows, as the services below the main window use them.
namespace velvorin {

class IDocuments {
 public:
  virtual ~IDocuments() = default;
  // Closes every document as the user would (unsaved ones ask first); main thread only.
  // False when one stays open.
  virtual bool CloseAll() = 0;
};

}  // namespace velvorin
