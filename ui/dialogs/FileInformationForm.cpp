/*
 * Builds the read-only File Information dialog from a document's Exif metadata. TReader wraps the
 * Exiv2 data and turns missing, empty, malformed or failing tags into empty text or no value.
 * TSectionBuilder adds a row only when that text is non-empty, so an absent tag leaves no gap.
 * MainSection, ExifSection and GpsSection each read a fixed list of keys in display order, and
 * FileInformationSections keeps a section only when its group holds some tag. The form's
 * constructor fetches the active document's Exif data and lays out bold headers and caption/value
 * rows in one scrolling column, which ShownRows reads back as text.
 */
#include "ui/dialogs/FileInformationForm.h"

#include <QDateTime>
#include <QFrame>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <charconv>
#include <cmath>
#include <initializer_list>

#include "document/DocumentData.h"
#include "document/Exif.h"
#include "platform/ui/ModalPolicy.h"
#include "ui/base/Styles.h"
#include "ui/controls/Button.h"
#include "ui/controls/FormHelper.h"
#include "ui/controls/Labl.h"
#include "ui/mainwindow/forms/ProgramForms.h"

namespace velvorin {

namespace {

// --- Reading the values ---

struct TTableEntry {
  // Compared as text with Raw's output, which is the tag's first component only, so an entry
  // matches just that exact string.
  const char* Value;  // the tag's text: a number, or the letter of a GPS reference
  const char* Text;
};
using TTable = std::initializer_list<TTableEntry>;

const TTable OrientationTable = {{"1", "Normal"},
                                 {"2", "Mirror horizontal"},
                                 {"3", "Rotate 180°"},
                                 {"4", "Mirror vertical"},
                                 {"5", "Mirror horizontal and rotate 270°"},
                                 {"6", "Rotate 90°"},
                                 {"7", "Mirror horizontal and rotate 90°"},
                                 {"8", "Rotate 270°"}};
const TTable ColorSpaceTable = {
    {"1", "RGB"}, {"2", "Adobe RGB"}, {"65533", "Wide-gamut RGB"}, {"65534", "ICC profile"}, {"65535", "Uncalibrated"}};
const TTable ExposureProgramTable = {{"1", "Manual"},           {"2", "Normal"},    {"3", "Aperture priority"},
                                     {"4", "Shutter priority"}, {"5", "Creative"},  {"6", "Action"},
                                     {"7", "Portrait"},         {"8", "Landscape"}};
const TTable FileSourceTable = {{"1", "Film scanner"}, {"2", "Reflection print scanner"}, {"3", "Digital camera"}};
const TTable GainControlTable = {
    {"0", "None"}, {"1", "Low gain up"}, {"2", "High gain up"}, {"3", "Low gain down"}, {"4", "High gain down"}};
const TTable LightSourceTable = {{"1", "Daylight"},
                                 {"2", "Fluorescent"},
                                 {"3", "Tungsten"},
                                 {"4", "Flash"},
                                 {"9", "Fine weather"},
                                 {"10", "Cloudy weather"},
                                 {"11", "Shade"},
                                 {"12", "Daylight fluorescent"},
                                 {"13", "Day white fluorescent"},
                                 {"14", "Cool white fluorescent"},
                                 {"15", "White fluorescent"},
                                 {"17", "Standard light A"},
                                 {"18", "Standard light B"},
                                 {"19", "Standard light C"},
                                 {"20", "D55"},
                                 {"21", "D65"},
                                 {"22", "D75"},
                                 {"23", "D50"},
                                 {"24", "ISO studio tungsten"},
                                 {"255", "Other"}};
const TTable MeteringModeTable = {{"1", "Average"},    {"2", "Center weighted average"}, {"3", "Spot"},
                                  {"4", "Multi spot"}, {"5", "Pattern"},                 {"6", "Partial"}};
const TTable RenderingTable = {{"0", "Normal"}, {"1", "Custom"}};
const TTable SceneCaptureTable = {{"0", "Standard"}, {"1", "Landscape"}, {"2", "Portrait"}, {"3", "Night scene"}};
const TTable SceneTypeTable = {{"1", "Directly photographed"}};
const TTable SensingMethodTable = {{"1", "Monochrome"},       {"2", "One chip"},   {"3", "Two chip"},
                                   {"4", "Three chip"},       {"5", "Color sequential"}, {"7", "Triliniear"},
                                   {"8", "Sequential linear"}};
const TTable DistanceRangeTable = {{"1", "Macro"}, {"2", "Close"}, {"3", "Distant"}};
const TTable WhiteBalanceTable = {{"0", "Auto"}, {"1", "Manual"}};
const TTable GpsStatusTable = {{"A", "Measurement active"}, {"V", "Measurement void"}};
const TTable GpsMeasureModeTable = {{"2", "2D"}, {"3", "3D"}};
const TTable DifferentialTable = {{"0", "Without correction"}, {"1", "Correction applied"}};
const TTable FlashModeTable = {{"1", "Compulsory fire"}, {"2", "Compulsory suppression"}, {"3", "Auto"}};
const TTable FlashStrobeTable = {{"0", "No detection function"}, {"2", "Undetected"}, {"3", "Detected"}};
// Units of the GPS values; the first entry also stands for a missing reference.
const TTable SpeedUnitTable = {{"K", "km/h"}, {"M", "mph"}, {"N", "knots"}};
const TTable DistanceUnitTable = {{"K", "kilometres"}, {"M", "miles"}, {"N", "knots"}};
// GpsSection passes these with MissingIsFirst false, so a track or bearing without a reference
// gets no unit rather than true north.
const TTable DirectionTable = {{"T", "True north"}, {"M", "Magnetic north"}};

// Linear scan where the first match wins. No match gives an empty string, which
// TSectionBuilder::Row treats as no row. For example, "9" in LightSourceTable gives "Fine
// weather", while "5" gives nothing.
std::string Lookup(const TTable& Table, const std::string& Value) {
  for (const TTableEntry& entry : Table)
    if (Value == entry.Value) return entry.Text;
  return {};
}

// Four significant digits, the same in every locale.
std::string Number(double Value) {
  char text[32];
  // General format with precision 4 picks fixed or scientific notation by exponent and drops
  // trailing zeros. For example, 2.5 gives "2.5", 0.0125 gives "0.0125" and 123456 gives
  // "1.235e+05".
  const auto [end, error] = std::to_chars(text, text + sizeof text, Value, std::chars_format::general, 4);
  // An error, such as the buffer being too small, yields an empty string, which drops the row
  // instead of showing partial text.
  return error == std::errc() ? std::string(text, end) : std::string();
}

// Holds a reference, so the ExifData must outlive the reader and any Exifdatum pointer that Find
// hands out.
class TReader {
 public:
  explicit TReader(const Exiv2::ExifData& Data) : FData(Data) {}

  // Constructing an ExifKey throws on a malformed key; catching that makes such a key read as
  // absent. A zero-count datum also counts as absent, so later indexed reads and printing never
  // see an empty value.
  const Exiv2::Exifdatum* Find(const char* Key) const {
    try {
      const auto it = FData.findKey(Exiv2::ExifKey(Key));
      return it == FData.end() || it->count() == 0 ? nullptr : &*it;
    } catch (const std::exception&) {
      return nullptr;
    }
  }
  // The library's text of the value (decoded Windows texts, lists, coordinates).
  std::string Print(const char* Key) const {
    const Exiv2::Exifdatum* datum = Find(Key);
    if (!datum) return {};
    try {
      // Passes the whole metadata to the library's print as context for rendering this value.
      std::string text = datum->print(&FData);
      while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
      return text;
    } catch (const std::exception&) {
      return {};
    }
  }
  std::string Raw(const char* Key) const {
    const Exiv2::Exifdatum* datum = Find(Key);
    if (!datum) return {};
    // Only the first component, without the library's interpretation; Table lookups and date
    // parsing use this raw form.
    std::string text = datum->toString(0);
    while (!text.empty() && (text.back() == '\0' || text.back() == ' ')) text.pop_back();
    return text;
  }
  // The quotient of a (signed or unsigned) fraction; nothing when missing or invalid.
  std::optional<double> Fraction(const char* Key, long Index = 0) const {
    const Exiv2::Exifdatum* datum = Find(Key);
    // An index past the last component gives nothing. For example, a GPSTimeStamp with two
    // components yields no seconds value.
    if (!datum || datum->count() <= Index) return std::nullopt;
    const Exiv2::Rational value = datum->toRational(Index);
    // A zero denominator gives nothing rather than infinity or NaN, so 0/0 produces no row.
    if (value.second == 0) return std::nullopt;
    return double(value.first) / double(value.second);
  }
  std::optional<long> Integer(const char* Key, long Index = 0) const {
    const Exiv2::Exifdatum* datum = Find(Key);
    if (!datum || datum->count() <= Index) return std::nullopt;
    return datum->toLong(Index);
  }
  // Scans every datum. A group counts as present if any of its tags exists, even if none of that
  // section's rows end up shown.
  bool HasGroup(const char* Group) const {
    for (const Exiv2::Exifdatum& datum : FData)
      if (datum.groupName() == Group) return true;
    return false;
  }

 private:
  const Exiv2::ExifData& FData;
};

// "YYYY:MM:DD HH:MM:SS" in the user's short format; empty for no valid date.
std::string DateText(const QDateTime& Date) {
  // Rejects unparsed dates and those before year 1, so an unset date shows no row.
  if (!Date.isValid() || Date.date().year() < 1) return {};
  // The default QLocale follows the user's settings, unlike Number, which is locale-independent.
  return QLocale().toString(Date, QLocale::ShortFormat).toStdString();
}

std::string ExifDate(const std::string& Text) {
  // The format string is exactly 19 characters, so left(19) drops anything after the seconds
  // before parsing.
  return DateText(QDateTime::fromString(QString::fromStdString(Text).left(19), QStringLiteral("yyyy:MM:dd HH:mm:ss")));
}

// Accumulates one section. Every helper reads through the shared TReader and ends in Row, so a
// helper on a missing or invalid tag adds nothing. Take moves the section out and ends the
// builder's use.
class TSectionBuilder {
 public:
  TSectionBuilder(const TReader& Reader, const char* Header) : FReader(Reader) { FSection.Header = Header; }

  void Row(const char* Caption, const std::string& Value) {
    if (!Value.empty()) FSection.Rows.push_back({Caption, Value});
  }
  void Text(const char* Caption, const char* Key) { Row(Caption, FReader.Print(Key)); }
  void Date(const char* Caption, const char* Key) { Row(Caption, ExifDate(FReader.Raw(Key))); }
  void Fraction(const char* Caption, const char* Key, const std::string& Unit = {}) {
    if (const auto value = FReader.Fraction(Key)) Row(Caption, Number(*value) + " " + Unit);
  }
  void SignedFraction(const char* Caption, const char* Key) {
    if (const auto value = FReader.Fraction(Key)) Row(Caption, Number(*value));
  }
  // Both axes are required. A unit code of 2 means inches and 3 means centimeters; any other code,
  // or none, adds no word. For example, 72/1, 72/1 with unit 2 gives "72 x 72 inches".
  void Resolution(const char* Caption, const char* XKey, const char* YKey, const char* UnitKey) {
    const auto x = FReader.Fraction(XKey), y = FReader.Fraction(YKey);
    if (!x || !y) return;
    const long unit = FReader.Integer(UnitKey).value_or(0);
    const char* word = unit == 2 ? "inches" : unit == 3 ? "centimeters" : "";
    Row(Caption, Number(*x) + " x " + Number(*y) + " " + word);
  }
  // Looks up the raw first component; for example, an Orientation of "6" shows "Rotate 90°", and
  // unlisted codes show nothing.
  void Table(const char* Caption, const char* Key, const TTable& Values) {
    Row(Caption, Lookup(Values, FReader.Raw(Key)));
  }
  void IntegerText(const char* Caption, const char* Key) {
    if (const auto value = FReader.Integer(Key)) Row(Caption, std::to_string(*value));
  }
  // A fraction whose unit a reference tag names; the first unit stands for none when
  // MissingIsFirst, else a missing reference leaves the unit empty.
  void ReferencedFraction(const char* Caption, const char* Key, const char* RefKey, const TTable& Units,
                          bool MissingIsFirst) {
    // For example, a ref of "M" in SpeedUnitTable gives "mph". A missing ref with MissingIsFirst
    // gives "km/h". An unknown letter such as "X" gives no unit even with MissingIsFirst, since
    // only an empty ref falls back.
    const std::string ref = FReader.Raw(RefKey);
    std::string unit = Lookup(Units, ref);
    // Dereferences the first entry, so Units must not be empty; every table passed here has
    // entries.
    if (ref.empty() && MissingIsFirst) unit = Units.begin()->Text;
    Fraction(Caption, Key, unit);
  }
  TFileInformationSection Take() { return std::move(FSection); }

 private:
  const TReader& FReader;
  TFileInformationSection FSection;
};

// Rows appear in the order of these calls.
TFileInformationSection MainSection(const TReader& R) {
  TSectionBuilder b(R, "Main IFD");
  b.Text("Camera producer", "Exif.Image.Make");
  b.Text("Camera model", "Exif.Image.Model");
  b.Text("Software", "Exif.Image.Software");
  b.Date("Date/time", "Exif.Image.DateTime");
  b.Text("Image description", "Exif.Image.ImageDescription");
  b.Text("Copyright", "Exif.Image.Copyright");
  b.Table("Orientation", "Exif.Image.Orientation", OrientationTable);
  b.Resolution("Resolution", "Exif.Image.XResolution", "Exif.Image.YResolution", "Exif.Image.ResolutionUnit");
  // Artist is preferred; XPAuthor is read only when Artist is absent or blank.
  const std::string artist = R.Print("Exif.Image.Artist");
  b.Row("Author", artist.empty() ? R.Print("Exif.Image.XPAuthor") : artist);
  // XPComment is preferred over the Exif UserComment; at most one Comments row appears.
  const std::string comment = R.Print("Exif.Image.XPComment");
  b.Row("Comments", comment.empty() ? R.Print("Exif.Photo.UserComment") : comment);
  b.Text("Keywords", "Exif.Image.XPKeywords");
  b.Text("Subject", "Exif.Image.XPSubject");
  b.Text("Title", "Exif.Image.XPTitle");
  return b.Take();
}

// Decodes the Flash bit field, and only when that tag exists. For example, 0x19 (25) reads as
// present Yes, mode Auto ((25>>3)&3 = 3), fired Yes, red eye No, and strobe "No detection
// function" ((25>>1)&3 = 0).
void FlashRows(const TReader& R, TSectionBuilder& B) {
  const auto flash = R.Integer("Exif.Photo.Flash");
  if (!flash) return;
  const auto yesNo = [](bool Value) { return std::string(Value ? "Yes" : "No"); };
  // Bit 0x20 set means there is no flash function, so "present" is its inverse.
  B.Row("Flash present", yesNo((*flash & 0x20) == 0));
  // Mode 0 has no table entry, so that row is left out.
  B.Row("Flash mode", Lookup(FlashModeTable, std::to_string((*flash >> 3) & 3)));
  B.Row("Flash fired", yesNo((*flash & 1) != 0));
  B.Row("Flash red eye reduction", yesNo((*flash & 0x40) != 0));
  // A separate tag, read only when Flash itself exists because of the early return.
  B.Fraction("Flash strobe energy", "Exif.Photo.FlashEnergy");
  B.Row("Flash strobe light", Lookup(FlashStrobeTable, std::to_string((*flash >> 1) & 3)));
}

TFileInformationSection ExifSection(const TReader& R) {
  TSectionBuilder b(R, "Exif sub-IFD");
  b.Text("Exif version", "Exif.Photo.ExifVersion");
  b.Fraction("Aperture value", "Exif.Photo.ApertureValue");
  b.SignedFraction("Brightness value", "Exif.Photo.BrightnessValue");
  b.Table("Color space", "Exif.Photo.ColorSpace", ColorSpaceTable);
  b.Fraction("Compressed bpp", "Exif.Photo.CompressedBitsPerPixel");
  b.Date("Date/time original", "Exif.Photo.DateTimeOriginal");
  b.Date("Date/time digitized", "Exif.Photo.DateTimeDigitized");
  b.Fraction("Digitial zoom ratio", "Exif.Photo.DigitalZoomRatio");
  b.Table("Exposure program", "Exif.Photo.ExposureProgram", ExposureProgramTable);
  b.Fraction("Exposure time", "Exif.Photo.ExposureTime", "seconds");
  b.Fraction("Exposure index", "Exif.Photo.ExposureIndex");
  b.SignedFraction("Exposure bias value", "Exif.Photo.ExposureBiasValue");
  b.Table("File source", "Exif.Photo.FileSource", FileSourceTable);
  // Called here so the flash rows sit between File source and F number.
  FlashRows(R, b);
  b.Fraction("F number", "Exif.Photo.FNumber");
  b.Fraction("Focal length", "Exif.Photo.FocalLength");
  b.IntegerText("Focal length 35mm film", "Exif.Photo.FocalLengthIn35mmFilm");
  b.Resolution("Focal plane resolution", "Exif.Photo.FocalPlaneXResolution", "Exif.Photo.FocalPlaneYResolution",
               "Exif.Photo.FocalPlaneResolutionUnit");
  b.Table("Gain control", "Exif.Photo.GainControl", GainControlTable);
  b.Text("Image unique ID", "Exif.Photo.ImageUniqueID");
  b.Text("ISO speed rating(s)", "Exif.Photo.ISOSpeedRatings");
  b.Table("Light source", "Exif.Photo.LightSource", LightSourceTable);
  b.IntegerText("Offset schema", "Exif.Photo.OffsetSchema");
  b.Fraction("Max aperture value", "Exif.Photo.MaxApertureValue");
  b.Table("Metering mode", "Exif.Photo.MeteringMode", MeteringModeTable);
  b.Text("Related sound file", "Exif.Photo.RelatedSoundFile");
  b.Table("Rendering", "Exif.Photo.CustomRendered", RenderingTable);
  b.Table("Scene capture type", "Exif.Photo.SceneCaptureType", SceneCaptureTable);
  b.Table("Scene type", "Exif.Photo.SceneType", SceneTypeTable);
  b.Table("Sensing method", "Exif.Photo.SensingMethod", SensingMethodTable);
  // The shutter speed is stored as an APEX value: the exposure is 2^-value seconds.
  if (const auto apex = R.Fraction("Exif.Photo.ShutterSpeedValue")) {
    // For example, an APEX value of 7 gives 1000·2^-7 = 7.8125, shown as "7.813 milliseconds", and
    // -1 gives "2000". A very large value underflows to 0 and a very negative one overflows to
    // infinity; both are dropped.
    const double milliseconds = 1000.0 * std::exp2(-*apex);
    if (milliseconds != 0 && std::isfinite(milliseconds)) b.Row("Shutter speed", Number(milliseconds) + " milliseconds");
  }
  b.Fraction("Subject distance", "Exif.Photo.SubjectDistance");
  b.Text("Spectral sensitivity", "Exif.Photo.SpectralSensitivity");
  b.Table("Subject distance range", "Exif.Photo.SubjectDistanceRange", DistanceRangeTable);
  // Both components are read as longs, then reinterpreted as signed 16-bit values, so 65535
  // becomes -1. Only the pair (-1, -1) is hidden; for example, (100, 200) shows "(100, 200)".
  const auto x = R.Integer("Exif.Photo.SubjectLocation", 0), y = R.Integer("Exif.Photo.SubjectLocation", 1);
  if (x && y) {
    const auto sx = int16_t(uint16_t(*x)), sy = int16_t(uint16_t(*y));
    if (sx != -1 || sy != -1) b.Row("Subject location", "(" + std::to_string(sx) + ", " + std::to_string(sy) + ")");
  }
  b.Table("White balance mode", "Exif.Photo.WhiteBalance", WhiteBalanceTable);
  return b.Take();
}

// Takes the date stamp as UTC midnight, adds the hour, minute and second fractions, and shows the
// result in local time. For example, 13/1, 30/1 and 15/1 add 48615 seconds, giving 13:30:15 UTC.
std::string GpsDate(const TReader& R) {
  const std::string date = R.Raw("Exif.GPSInfo.GPSDateStamp");
  if (date.empty()) return {};
  QDateTime value = QDateTime::fromString(QString::fromStdString(date).left(10), QStringLiteral("yyyy:MM:dd"));
  // The time spec is set before adding seconds so the stamp counts as UTC; toLocalTime then shifts
  // it into the user's zone. An unparsable date stays invalid, and DateText returns empty.
  value.setTimeSpec(Qt::UTC);
  const auto h = R.Fraction("Exif.GPSInfo.GPSTimeStamp", 0), m = R.Fraction("Exif.GPSInfo.GPSTimeStamp", 1),
             s = R.Fraction("Exif.GPSInfo.GPSTimeStamp", 2);
  // All three parts are needed; otherwise midnight UTC is shown. The qint64 conversion drops
  // fractions, so 15.7 seconds counts as 15.
  if (h && m && s) value = value.addSecs(qint64(*h * 3600 + *m * 60 + *s));
  return DateText(value.toLocalTime());
}

TFileInformationSection GpsSection(const TReader& R) {
  TSectionBuilder b(R, "GPS sub-IFD");
  b.Text("Version", "Exif.GPSInfo.GPSVersionID");
  b.Row("Date/time", GpsDate(R));
  b.Text("Latitude", "Exif.GPSInfo.GPSLatitude");
  b.Text("Longitude", "Exif.GPSInfo.GPSLongitude");
  b.Fraction("Altitude", "Exif.GPSInfo.GPSAltitude", "metres");
  b.Text("Satellites", "Exif.GPSInfo.GPSSatellites");
  b.Table("Status", "Exif.GPSInfo.GPSStatus", GpsStatusTable);
  b.Table("Measure mode", "Exif.GPSInfo.GPSMeasureMode", GpsMeasureModeTable);
  b.Fraction("DOP", "Exif.GPSInfo.GPSDOP");
  // A missing speed reference reads as km/h, and a missing distance reference below reads as
  // kilometres.
  b.ReferencedFraction("Speed", "Exif.GPSInfo.GPSSpeed", "Exif.GPSInfo.GPSSpeedRef", SpeedUnitTable, true);
  b.ReferencedFraction("Track", "Exif.GPSInfo.GPSTrack", "Exif.GPSInfo.GPSTrackRef", DirectionTable, false);
  b.ReferencedFraction("Image direction", "Exif.GPSInfo.GPSImgDirection", "Exif.GPSInfo.GPSImgDirectionRef",
                       DirectionTable, false);
  b.Text("Map datum", "Exif.GPSInfo.GPSMapDatum");
  b.Text("Destination latitude", "Exif.GPSInfo.GPSDestLatitude");
  b.Text("Destination longitude", "Exif.GPSInfo.GPSDestLongitude");
  b.ReferencedFraction("Destination bearing", "Exif.GPSInfo.GPSDestBearing", "Exif.GPSInfo.GPSDestBearingRef",
                       DirectionTable, false);
  b.ReferencedFraction("Destination distance", "Exif.GPSInfo.GPSDestDistance", "Exif.GPSInfo.GPSDestDistanceRef",
                       DistanceUnitTable, true);
  b.Table("Differential", "Exif.GPSInfo.GPSDifferential", DifferentialTable);
  return b.Take();
}

}  // namespace

// Sections come in a fixed order: main, Exif, GPS. Each group name matches the key prefix its
// section reads, and empty data gives an empty vector.
std::vector<TFileInformationSection> FileInformationSections(const Exiv2::ExifData& Data) {
  std::vector<TFileInformationSection> sections;
  const TReader reader(Data);
  if (reader.HasGroup("Image")) sections.push_back(MainSection(reader));
  if (reader.HasGroup("Photo")) sections.push_back(ExifSection(reader));
  if (reader.HasGroup("GPSInfo")) sections.push_back(GpsSection(reader));
  return sections;
}

// --- The window ---

TFileInformationForm::TFileInformationForm(std::shared_ptr<ILocalization> Localization,
                                           std::shared_ptr<IDocuments> Documents, QWidget* Parent)
    : TDialogForm("FileInformationForm", "File Information", ClientWidth, ClientHeight, std::move(Localization),
                  Parent) {
  using namespace DialogMetrics;
  // Width kept free on the right for the dialog's buttons; the scroll area takes what remains
  // after this, the margin and 16 more pixels.
  constexpr int buttonColumn = 100;
  // Read only: OK alone closes it, and the cancel key does the same.
  CancelBtn()->hide();
  auto* scroll = new QScrollArea(this);
  scroll->setObjectName(QStringLiteral("ScrollBox"));
  scroll->setGeometry(Margin, Margin, ClientWidth - buttonColumn - Margin - 16, ClientHeight - 2 * Margin);
  // Lets FRows follow the viewport's size instead of keeping its own.
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::Box);
  const QColor border = ToQColor(GetStyleColor(StyleColor::PreviewBorder));
  const QColor fill = ToQColor(GetStyleColor(StyleColor::PreviewBackground));
  // The type#name selector limits the border and fill to this one scroll area, so they don't
  // cascade to the labels inside it.
  scroll->setStyleSheet(QStringLiteral("QScrollArea#ScrollBox { border: 1px solid %1; background: %2; }")
                            .arg(border.name(), fill.name()));
  FRows = new QWidget(scroll);
  FRows->setObjectName(QStringLiteral("Rows"));
  // FRows paints no background of its own, leaving the one set above visible behind the rows.
  FRows->setAutoFillBackground(false);
  FLayout = new QVBoxLayout(FRows);
  FLayout->setContentsMargins(1, 1, 1, 1);
  FLayout->setSpacing(0);
  scroll->setWidget(FRows);

  // Any missing link (no document list, no active document, no data, no Exif, or empty Exif)
  // leaves the column without rows.
  TDocumentData* data = nullptr;
  if (Documents)
    if (const std::shared_ptr<IDocument> document = Documents->GetActive()) data = document->Data();
  if (data && data->Exif() && !data->Exif()->Data().empty())
    for (const TFileInformationSection& section : FileInformationSections(data->Exif()->Data())) {
      AddHeader(section.Header);
      for (const TFileInformationRow& row : section.Rows) AddRow(row.Caption, row.Value);
    }
  // The stretch after the rows keeps them packed at the top when they don't fill the view.
  FLayout->addStretch(1);
  // Captions and headers are translated with the window; values are the file's own.
  FinishSetup();
}

// Each header gets a numbered object name, HeaderN. Every header except the first is preceded by 8
// pixels of spacing, which separates the sections.
void TFileInformationForm::AddHeader(const std::string& Text) {
  auto* label = new TQDLLabel(QString::fromStdString(Text), FRows);
  label->setObjectName(QStringLiteral("Header%1").arg(FHeaderCount));
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  label->setFixedHeight(RowHeight);
  label->setContentsMargins(8, 0, 0, 0);
  if (FHeaderCount > 0) FLayout->addSpacing(8);
  FLayout->addWidget(label);
  ++FHeaderCount;
}

// Each row is a fixed-height plain widget whose labels use absolute geometry. The caption sits at
// x=16 and the value at 216, which is 16 plus CaptionWidth. Their object names are what ShownRows
// searches for.
void TFileInformationForm::AddRow(const std::string& Caption, const std::string& Value) {
  auto* row = new QWidget(FRows);
  row->setFixedHeight(RowHeight);
  auto* caption = new TQDLLabel(QString::fromStdString(Caption), row);
  caption->setObjectName(QStringLiteral("Caption"));
  caption->setGeometry(16, 0, CaptionWidth, RowHeight);
  auto* value = new TQDLLabel(QString::fromStdString(Value), row);
  value->setObjectName(QStringLiteral("Value"));
  value->setGeometry(16 + CaptionWidth, 0, 1000, RowHeight);
  // Values can be selected with the mouse, so they can be copied; captions can't.
  value->setTextInteractionFlags(Qt::TextSelectableByMouse);
  FLayout->addWidget(row);
}

// Layout items without a widget (spacings and the stretch) are skipped. A widget that is itself a
// label is a header. Any other widget is a row read through its named children.
std::vector<std::string> TFileInformationForm::ShownRows() const {
  std::vector<std::string> rows;
  for (int i = 0; i < FLayout->count(); ++i) {
    QWidget* widget = FLayout->itemAt(i)->widget();
    if (!widget) continue;
    if (auto* header = qobject_cast<QLabel*>(widget)) {
      rows.push_back(header->text().toStdString());
      continue;
    }
    const auto* caption = widget->findChild<QLabel*>(QStringLiteral("Caption"));
    const auto* value = widget->findChild<QLabel*>(QStringLiteral("Value"));
    if (caption && value) rows.push_back(caption->text().toStdString() + ": " + value->text().toStdString());
  }
  return rows;
}

// The form is a local inside the lambda, so it is created, shown modally and destroyed in one
// main-thread run, and each Show reads the active document afresh.
void TFileInformationFormAccess::Show() {
  Log::Info("Showing");
  RunOnMainThread([&] {
    TFileInformationForm form(FLocalization, FDocuments, MainFormWidget());
    form.ShowModal();
  });
}

}  // namespace velvorin
