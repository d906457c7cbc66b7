#pragma once
// The application-wide image lists: every item starts with the program's own drawing
// (":/icons/<name>.svg"), an icon set may replace it, and monochrome lists follow the
// style's foreground colour on every style switch.
#include <QObject>
#include <memory>

#include "ui/base/Styles.h"
#include "ui/controls/interfaces/SharedResources.h"

class QFileDialog;
class QWidget;

namespace velvorin {

class IGlyphImages;
class TContainer;
class TSvgImageList;

class TSharedResources : public QObject, public ISharedResources {
  Q_OBJECT
 public:
  // The first one made becomes the process's shared instance.
  explicit TSharedResources(std::shared_ptr<IGlyphImages> GlyphImages, QObject* Parent = nullptr);
  ~TSharedResources() override;

  // Creates the process's instance with the container's glyph service and registers it
  // as the ISharedResources instance; Destroy frees it.
  static TSharedResources* Create(TContainer& Container);
  static void Destroy();
  static TSharedResources* Instance();

  void Initialize() override;
  TSvgImageList* MessageImageList() override { return MessageImages; }

  // Prepare or update any list with the shared glyph service; logged and dropped when
  // no shared instance exists.
  static void PrepareImageList(TSvgImageList& ImageList, TAlphaColor FillColor);
  static void UpdateImageList(TSvgImageList& ImageList, TAlphaColor FillColor);

  TSvgImageList* ButtonImages;
  TSvgImageList* HistoryImages;
  TSvgImageList* ToolImages;
  TSvgImageList* ExpressionImages;
  TSvgImageList* ProfileImages;
  TSvgImageList* MessageImages;

 private:
  void StyleChanged();

  std::shared_ptr<IGlyphImages> FGlyphImages;
  int FMessageId = 0;
};

// The file dialogs of preset packages (".pbv"): import asks for an existing file,
// export for a name (with an overwrite prompt).
std::unique_ptr<QFileDialog> CreatePresetsImportDialog(QWidget* Parent);
std::unique_ptr<QFileDialog> CreatePresetsExportDialog(QWidget* Parent);

// A new list named name holding the program's own drawings of the given items.
TSvgImageList* CreateBuiltInImageList(const QString& Name, const QStringList& Items, QObject* Parent);
// The program's own drawing of an icon; a neutral mark for names it has none for.
QString BuiltInIconSvg(const QString& Name);

}  // namespace velvorin
