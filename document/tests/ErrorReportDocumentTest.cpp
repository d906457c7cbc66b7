/*
 * Tests how TErrorReportDocument describes a document window. DocumentLines gives size,
 * resolution, mode, layer count and, when there is one, the active layer. HistoryLines lists the
 * newest four events and then the first event, each named by the kind its registered id belongs
 * to. The test item types are registered once per process, and deliberately include one with no id
 * and one with an id that matches no command.
 */
#include "document/ErrorReportDocument.h"

#include <gtest/gtest.h>

#include "document/tests/DocumentTestSupport.h"
#include "files/events/Factory.h"
#include "files/events/tests/TestItems.h"
#include "testing/DocumentWindows.h"

namespace velvorin {
namespace {

// Each item is its own class so that it can be registered under its own id; all share the empty
// test item's behavior.
class TSelectAllItem : public TEventsItemOf<TSelectAllItem, TTestEmptyItem> {};
class TBrushItem : public TEventsItemOf<TBrushItem, TTestEmptyItem> {};
class TPaperItem : public TEventsItemOf<TPaperItem, TTestEmptyItem> {};
// Never registered, so the report shows it with id -1.
class TUnregisteredItem : public TEventsItemOf<TUnregisteredItem, TTestEmptyItem> {};
class TStrayCommandItem : public TEventsItemOf<TStrayCommandItem, TTestEmptyItem> {};

void RegisterItems() {
  // A function-local static runs the registrations only once, however many tests call
  // RegisterItems.
  static const bool once = [] {
    RegisterEventsItem<TSelectAllItem>(EventsCommandItemIDs + 49);
    RegisterEventsItem<TBrushItem>(EventsToolItemIDs + 14);
    RegisterEventsItem<TPaperItem>(EventsPresetItemIDs + 0);
    RegisterEventsItem<TStrayCommandItem>(EventsCommandItemIDs + 950);  // no command has this ordinal
    return true;
  }();
  (void)once;
}

class ErrorReportDocumentTest : public DocumentTest {};

TEST_F(ErrorReportDocumentTest, SizeModeLayersAndTheActiveLayer) {
  Doc = NewDocument(640, 480, TTesselColorMode::RGB16);
  testing::TDocumentWindow window(1, Doc.get());
  TErrorReportDocument report;
  // With no layers there is no active-layer line.
  EXPECT_EQ(report.DocumentLines(window), (std::vector<std::string>{"Active Document: 640x480@72 (RGB16), Layers: 0"}));
  AddPixel(*Doc, "Bottom", -1, 30, 20);
  AddPixel(*Doc, "Top", -1, 12, 8);
  Doc->Layer()->SetActiveIndex(0);
  EXPECT_EQ(report.DocumentLines(window),
            (std::vector<std::string>{"Active Document: 640x480@72 (RGB16), Layers: 2",
                                      "Active Layer:    30x20 (Pixel), Index: 0"}));
  // A window with no document yields no lines at all.
  testing::TDocumentWindow empty(1, nullptr);
  EXPECT_TRUE(report.DocumentLines(empty).empty());
}

// The newest four events newest first, then the very first one; each named by the kind
// its registered id stands for.
TEST_F(ErrorReportDocumentTest, EventsHistoryNamesTheLatestEventsAndTheFirst) {
  RegisterItems();
  Doc = NewDocument();
  testing::TDocumentWindow window(1, Doc.get());
  TErrorReportDocument report;
  EXPECT_TRUE(report.HistoryLines(window).empty());
  Doc->Events()->Add(TSelectAllItem::Create());
  EXPECT_EQ(report.HistoryLines(window), (std::vector<std::string>{"1: SelectAllCommand"}));
  Doc->Events()->Add(TBrushItem::Create());
  Doc->Events()->Add(TPaperItem::Create());
  Doc->Events()->Add(TUnregisteredItem::Create());
  Doc->Events()->Add(TStrayCommandItem::Create());
  Doc->Events()->Add(TBrushItem::Create());
  // Event 2 is left out because only the newest four are listed before the first; unknown kinds
  // show their id in parentheses.
  EXPECT_EQ(report.HistoryLines(window),
            (std::vector<std::string>{"6: BrushTool", "5: Unknown (1950)", "4: Unknown (-1)", "3: PaperPreset",
                                      "1: SelectAllCommand"}));
}

}  // namespace
}  // namespace velvorin
