#pragma once
// The program's 65 tool cursors, loaded into the cursor table once at start-up.
#include <QPoint>
#include <QString>
#include <map>

#include "ui/controls/interfaces/CustomCursor.h"

namespace velvorin {

// The resource name ("RESCURSOR%d") and hot spot of a cursor.
QString CustomCursorResource(TCustomCursor Cursor);
QPoint CustomCursorHotSpot(TCustomCursor Cursor);

class TCustomCursorStore : public ICustomCursor {
 public:
  void Initialize() override;
  TCursor Get(TCustomCursor Cursor) override;

 private:
  std::map<TCustomCursor, TCursor> FItems;
};

}  // namespace velvorin
