#pragma once
// A window holding one of every control of the set, as the gallery tests grab it.
#include <QWidget>

#include "platform/ui/tests/TestApplication.h"

namespace velvorin::testing {

class TGallery : public QWidget {
 public:
  TGallery();
  // The control of that object name.
  template <class T>
  T* Get(const char* Name) const {
    return findChild<T*>(QString::fromLatin1(Name));
  }
};

// The gallery's picture as the screen shows it.
QImage GrabGallery(TGallery& Gallery);

}  // namespace velvorin::testing
