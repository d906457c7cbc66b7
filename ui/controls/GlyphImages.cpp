#include "ui/controls/GlyphImages.h"

#include <QRegularExpression>
#include <QStringList>
#include <iterator>

#include "platform/ui/SvgImageList.h"
#include "services/ApplicationFolders.h"
#include "services/Log.h"
#include "services/interfaces/Preferences.h"
#include "services/interfaces/StandardResources.h"

namespace velvorin {

namespace {
std::string ReadAll(std::istream& stream) {
  return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
}

// Options/Colored of an icon set's options file, "1" meaning true.
bool ReadColoredOption(const std::string& xml) {
  static const QRegularExpression colored(QStringLiteral("<Options\\b[^>]*\\bColored\\s*=\\s*\"([^\"]*)\""));
  const QRegularExpressionMatch m = colored.match(QString::fromStdString(xml));
  return m.hasMatch() && m.captured(1) == QLatin1String("1");
}

QString HexColor(TAlphaColor c) { return QStringLiteral("#%1").arg(c & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper(); }
}  // namespace

QString RemoveBlackFills(const QString& svgText) {
  QStringList lines = svgText.split(QLatin1Char('\n'));
  for (QString& line : lines) {
    if (!line.contains(QStringLiteral("fill=\""))) continue;
    line.remove(QStringLiteral(" fill=\"#000000\""));
    line.remove(QStringLiteral(" fill=\"#000\""));
    line.remove(QStringLiteral("fill=\"#000000\""));
    line.remove(QStringLiteral("fill=\"#000\""));
  }
  return lines.join(QLatin1Char('\n'));
}

TGlyphImages::TGlyphImages(std::shared_ptr<IStandardResources> resources,
                           std::shared_ptr<IStartupPreferences> preferences)
    : FResources(std::move(resources)) {
  if (preferences) {
    const TValue value = preferences->GetValue(TPreferencesEntry::IconStyle);
    if (IsString(value)) FIconSet = EnumFromNameDef(std::get<std::string>(value), TIconSet::Filled);
  }
}

void TGlyphImages::Prepare(TSvgImageList& imageList, TAlphaColor fillColor) {
  imageList.SetAlwaysRender(true);
  if (imageList.Count() == 0) return;
  imageList.BeginUpdate();
  LoadIconSet(imageList);
  imageList.EndUpdate();
  if (imageList.Tag() & IconSetColoredTag) return;
  imageList.BeginUpdate();
  for (int i = 0; i < imageList.Count(); ++i) imageList.SetSvgText(i, RemoveBlackFills(imageList.Item(i).SVGText));
  imageList.EndUpdate();
  Update(imageList, fillColor);
}

void TGlyphImages::LoadIconSet(TSvgImageList& imageList) {
  if (!FResources) return;
  const std::string setName = EnumName(FIconSet);
  const std::string folder = GetIconSetsFolder() + "/" + setName;
  const std::string optionsFile = folder + "/" + setName + ".xml";
  if (!FResources->Exists(optionsFile)) return;
  imageList.SetTag(0);
  if (auto stream = FResources->Load(optionsFile)) {
    const std::string xml = ReadAll(*stream);
    if (!xml.empty() && ReadColoredOption(xml)) imageList.SetTag(imageList.Tag() | IconSetColoredTag);
  }
  TLog<TGlyphImages>::Info("Using icon set %s", setName);
  imageList.BeginUpdate();
  for (int i = 0; i < imageList.Count(); ++i) {
    const std::string name = imageList.Item(i).SVGName.toStdString();
    const std::string file = folder + "/" + name + ".svg";
    auto stream = FResources->Exists(file) ? FResources->Load(file) : nullptr;
    if (stream)
      imageList.SetSvgText(i, QString::fromStdString(ReadAll(*stream)));
    else
      TLog<TGlyphImages>::Warning("Iconglyph \"%s\" does not exist", name);
  }
  imageList.EndUpdate();
}

void TGlyphImages::Update(TSvgImageList& imageList, TAlphaColor fillColor) {
  if (imageList.Tag() & IconSetColoredTag) return;
  imageList.BeginUpdate();
  if (!imageList.HasStyle()) imageList.AddStyle(QStringLiteral("FillColor"));
  // Solid parts inherit the fill; line parts draw in currentColor, so both follow.
  const QString color = HexColor(fillColor);
  imageList.SetOuterSvg(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                       "xmlns:xlink=\"http://www.w3.org/1999/xlink\">"
                                       "<g fill=\"%1\" color=\"%1\">&cur_svg;</g></svg>")
                            .arg(color));
  imageList.ClearCache();
  imageList.EndUpdate();
}

}  // namespace velvorin
