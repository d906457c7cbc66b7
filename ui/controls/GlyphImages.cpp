/*
 * Fills SVG image lists from the icon set chosen in the startup preferences and recolours
 * monochrome sets. LoadIconSet reads the set's options file, sets bit IconSetColoredTag in the
 * list's tag from its Colored option, and replaces each item's SVG with the file named after the
 * item. Prepare must run the load first, because its recolouring depends on that tag. For
 * monochrome sets, Prepare strips black fills and Update wraps every glyph in a group whose fill
 * and colour follow the given colour.
 */
#include "ui/controls/GlyphImages.h"

#include <QRegularExpression>
#include <QStringList>
#include <iterator>

#include "platform/Scope.h"
#include "platform/ui/SvgImageList.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

namespace {
std::string ReadAll(std::istream& Stream) {
  return std::string(std::istreambuf_iterator<char>(Stream), std::istreambuf_iterator<char>());
}

// Options/Colored of an icon set's options file, "1" meaning true.
bool ReadColoredOption(const std::string& Xml) {
  // Matches the Colored attribute anywhere in the Options element's opening tag; only the exact
  // value "1" counts as true.
  static const QRegularExpression colored(QStringLiteral("<Options\\b[^>]*\\bColored\\s*=\\s*\"([^\"]*)\""));
  const QRegularExpressionMatch m = colored.match(QString::fromStdString(Xml));
  return m.hasMatch() && m.captured(1) == QLatin1String("1");
}

// Drops alpha and prints six uppercase hex digits: 0xFF1A2B3C gives "#1A2B3C".
QString HexColor(TAlphaColor C) { return QStringLiteral("#%1").arg(C & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }
}  // namespace

QString RemoveBlackFills(const QString& SvgText) {
  QStringList lines = SvgText.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    // Only lines holding a fill attribute are touched; the forms with a leading space go first so
    // no double space is left behind.
    if (!line.contains(QStringLiteral("fill=\""))) continue;
    line.remove(QStringLiteral(" fill=\"#000000\""));
    line.remove(QStringLiteral(" fill=\"#000\""));
    line.remove(QStringLiteral("fill=\"#000000\""));
    line.remove(QStringLiteral("fill=\"#000\""));
  }
  return lines.join(QLatin1Char('\n'));
}

TGlyphImages::TGlyphImages(std::shared_ptr<IStandardResources> Resources,
                           std::shared_ptr<IStartupPreferences> Preferences)
    : FResources(std::move(Resources)) {
  // Without preferences, the icon set stays Filled.
  if (Preferences) FIconSet = Preferences->GetValueAs<TIconSet>(TPreferencesEntry::IconStyle, TIconSet::Filled);
}

void TGlyphImages::Prepare(TSvgImageList& ImageList, TAlphaColor FillColor) {
  // This is set even for an empty list, which then returns before any loading.
  ImageList.SetAlwaysRender(true);
  if (ImageList.Count() == 0) return;
  {
    TUpdateScope update(ImageList);
    LoadIconSet(ImageList);
  }
  // This tag was just set by LoadIconSet, so a coloured set keeps its own fills.
  if (ImageList.Tag() & IconSetColoredTag) return;
  {
    TUpdateScope update(ImageList);
    for (int i = 0; i < ImageList.Count(); ++i) ImageList.SetSvgText(i, RemoveBlackFills(ImageList.Item(i).SVGText));
  }
  Update(ImageList, FillColor);
}

void TGlyphImages::LoadIconSet(TSvgImageList& ImageList) {
  if (!FResources) return;
  const std::string setName = EnumName(FIconSet);
  const std::string folder = GetIconSetsFolder() + "/" + setName;
  const std::string optionsFile = folder + "/" + setName + ".xml";
  // Without an options file, the list keeps its SVGs and its previous tag.
  if (!FResources->Exists(optionsFile)) return;
  // Clearing the tag first means the coloured bit comes only from this set's file.
  ImageList.SetTag(0);
  if (auto stream = FResources->Load(optionsFile)) {
    const std::string xml = ReadAll(*stream);
    if (!xml.empty() && ReadColoredOption(xml)) ImageList.SetTag(ImageList.Tag() | IconSetColoredTag);
  }
  TLog<TGlyphImages>::Info("Using icon set %s", setName);
  TUpdateScope update(ImageList);
  for (int i = 0; i < ImageList.Count(); ++i) {
    const std::string name = ImageList.Item(i).SVGName.toStdString();
    const std::string file = folder + "/" + name + ".svg";
    // A missing glyph file keeps the item's current SVG and only logs a warning.
    auto stream = FResources->Exists(file) ? FResources->Load(file) : nullptr;
    if (stream)
      ImageList.SetSvgText(i, QString::fromStdString(ReadAll(*stream)));
    else
      TLog<TGlyphImages>::Warning("Iconglyph \"%s\" does not exist", name);
  }
}

void TGlyphImages::Update(TSvgImageList& ImageList, TAlphaColor FillColor) {
  if (ImageList.Tag() & IconSetColoredTag) return;
  TUpdateScope update(ImageList);
  if (!ImageList.HasStyle()) ImageList.AddStyle(QStringLiteral("FillColor"));
  // Solid parts inherit the fill; line parts draw in currentColor, so both follow.
  const QString color = HexColor(FillColor);
  ImageList.SetOuterSvg(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                       "<g fill=\"%1\" color=\"%1\">&cur_svg;</g></svg>")
                            .arg(color));
  // Drops images rendered before the new wrapper so glyphs draw again in the new colour.
  ImageList.ClearCache();
}

}  // namespace velvorin
