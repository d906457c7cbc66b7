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
  T* Get(const char* name) const {
    return findChild<T*>(QString::fromLatin1(name));
  }
};

// The gallery's picture as the screen shows it.
QImage GrabGallery(TGallery& gallery);

}  // namespace velvorin::testing
