/*
 * Names, hot-spots and loads the custom cursors: Initialize creates the cursor table, then adds
 * each of the 65 from its resource, and Get hands back the stored cursor.
 */
#include "ui/controls/CustomCursor.h"

#include <array>

#include "platform/ui/CursorTable.h"

namespace velvorin {

namespace {
constexpr int CursorCount = 65;
constexpr std::array<QPoint, CursorCount> HotSpots = {{
    {12, 14}, {16, 8}, {11, 6}, {11, 6}, {2, 15}, {0, 0}, {6, 1}, {16, 15}, {1, 1}, {7, 7}, {7, 7},
    {1, 1}, {7, 7}, {8, 22}, {19, 16}, {6, 0}, {16, 15}, {16, 15}, {16, 15}, {16, 15}, {2, 1}, {22, 20},
    {23, 19}, {24, 20}, {22, 19}, {11, 21}, {11, 21}, {11, 21}, {11, 21}, {5, 16}, {5, 16}, {5, 16},
    {5, 16}, {5, 16}, {12, 10}, {8, 8}, {8, 8}, {7, 8}, {7, 8}, {15, 15}, {7, 7}, {12, 12}, {1, 1},
    {1, 1}, {1, 1}, {1, 1}, {1, 1}, {12, 12}, {15, 9}, {15, 9}, {1, 1}, {1, 1}, {7, 6}, {10, 5}, {9, 7},
    {10, 10}, {7, 9}, {5, 10}, {6, 7}, {5, 5}, {1, 11}, {9, 14}, {20, 21}, {15, 7}, {0, 0},
}};
}  // namespace

QString CustomCursorResource(TCustomCursor Cursor) {
  // The pixel cursor of tools shows the painting pixel's image.
  const int number = Cursor == TCustomCursor::ToolPixel ? 6 : int(Cursor) + 1;
  // Index 0 gives "RESCURSOR1".
  return QStringLiteral("RESCURSOR%1").arg(number);
}

// std::array::at throws std::out_of_range for an index of 65 or more.
QPoint CustomCursorHotSpot(TCustomCursor Cursor) { return HotSpots.at(size_t(Cursor)); }

void TCustomCursorStore::Initialize() {
  TCursorTable::Create();
  for (int i = 0; i < CursorCount; ++i) {
    const auto cursor = TCustomCursor(i);
    // Entries are keyed by enum value, so a second Initialize overwrites them.
    FItems[cursor] =
        TCursorTable::AddIconAsCursorFromResource(CustomCursorResource(cursor), CustomCursorHotSpot(cursor));
  }
}

TCursor TCustomCursorStore::Get(TCustomCursor Cursor) {
  auto it = FItems.find(Cursor);
  // Cursors not loaded, as before Initialize, come back as crNo.
  return it == FItems.end() ? crNo : it->second;
}

}  // namespace velvorin
