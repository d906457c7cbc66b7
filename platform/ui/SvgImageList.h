#pragma once
// A list of SVG drawings rendered as icons. Each item has a name and an SVG text; an
// optional outer SVG wraps every item when it is rendered (its "&cur_svg;" stands for
// the item's drawing), which is how a whole list is recoloured at once. Rendered
// pixmaps are cached per item and size until the list changes.
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QString>
#include <map>
#include <vector>

namespace velvorin {

struct TSvgItem {
  QString SVGName;
  QString SVGText;
};

class TSvgImageList : public QObject {
  Q_OBJECT
 public:
  explicit TSvgImageList(QObject* Parent = nullptr);

  int Count() const { return static_cast<int>(FItems.size()); }
  void Add(const QString& Name, const QString& SvgText);
  const TSvgItem& Item(int Index) const { return FItems.at(size_t(Index)); }
  void SetSvgText(int Index, const QString& SvgText);
  int IndexOf(const QString& Name) const;

  // Icons are FWidth by FHeight pixels unless asked otherwise.
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  void SetSize(int Width, int Height);

  bool AlwaysRender() const { return FAlwaysRender; }
  void SetAlwaysRender(bool Value) { FAlwaysRender = Value; }
  // One byte of the owner's own flags.
  uint8_t Tag() const { return FTag; }
  void SetTag(uint8_t Tag) { FTag = Tag; }

  // The wrapping outer SVG; empty when the items render as they are.
  bool HasStyle() const { return FHasStyle; }
  QString StyleName() const { return FStyleName; }
  QString OuterSvg() const { return FOuterSvg; }
  void AddStyle(const QString& Name);
  void SetOuterSvg(const QString& OuterSvg);

  // Changes inside one bracket announce themselves once, at the last EndUpdate.
  void BeginUpdate() { ++FUpdateCount; }
  void EndUpdate();
  void ClearCache();

  // The item's drawing as it is rendered (outer SVG applied).
  QString RenderedSvg(int Index) const;
  // A transparent pixmap for an index outside the list or a drawing that does not parse.
  QPixmap Pixmap(int Index, QSize Size = {}, qreal DevicePixelRatio = 1.0) const;
  // An icon that draws from the list each time it is painted, so a list recoloured for a
  // new style shows on every button that holds one of its icons.
  QIcon Icon(int Index) const;

 signals:
  void Changed();

 private:
  void NotifyChanged();

  std::vector<TSvgItem> FItems;
  int FWidth = 18;
  int FHeight = 18;
  bool FAlwaysRender = false;
  uint8_t FTag = 0;
  bool FHasStyle = false;
  QString FStyleName;
  QString FOuterSvg;
  int FUpdateCount = 0;
  bool FPendingChange = false;
  mutable std::map<std::tuple<int, int, int, int>, QPixmap> FCache;
};

// The item's drawing put inside outer at "&cur_svg;": the item's root element is
// dropped and its view box moves to the outer root, so nested roots never occur.
QString WrapSvg(const QString& Outer, const QString& Item);

}  // namespace velvorin
