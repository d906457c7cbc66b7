#pragma once
// The style files of the program: one per style type, named "QDL<Name>Style" and
// found without regard to case. A style file here is data: the colours of the named
// style elements, from which the application palette and style sheet are made and
// which hand-painted controls read.
#include <QPalette>
#include <QString>
#include <map>
#include <stdexcept>
#include <string>

#include "ui/base/Styles.h"

namespace velvorin {

class EStyleResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TStyleResource {
  std::string Name;  // "QDLDarkStyle", ...
  // Element colours by "styleobject.part" name, lower case.
  std::map<std::string, TAlphaColor> Elements;

  // The element's colour; throws EStyleResourceError for a name the file lacks.
  TAlphaColor Color(const std::string& Element) const;
  bool Has(const std::string& Element) const;
  QPalette Palette() const;
  QString StyleSheet() const;
};

class TStyleResources {
 public:
  static TStyleResources& Instance();
  // The resource of that name (case ignored); throws EStyleResourceError when none.
  const TStyleResource& Load(const std::string& Name) const;
  bool Exists(const std::string& Name) const;
  // Tests take a resource away to see a failed load and put it back.
  void Remove(const std::string& Name);
  void Add(TStyleResource Resource);

 private:
  TStyleResources();
  std::map<std::string, TStyleResource> FItems;  // by lower-case name
};

// The element colour of the current style; fallback when no style file is applied or
// the file lacks the element (a missing element disables what needs it, never fails).
TAlphaColor StyleElementColor(const std::string& Element, TAlphaColor Fallback);
// The style file applied now; null for the platform default style.
const TStyleResource* CurrentStyleResource();
void SetCurrentStyleResource(const TStyleResource* Resource);

}  // namespace velvorin
