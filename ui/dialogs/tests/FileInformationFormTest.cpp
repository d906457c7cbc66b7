// The file information dialog: which sections and rows the Exif data gives, how each
// kind of value is written, and what the window shows for the active document.
#include "ui/dialogs/FileInformationForm.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include "document/DocumentData.h"
#include "document/Exif.h"
#include "ui/dialogs/tests/DialogTestSupport.h"

namespace velvorin {
namespace {

// Reads a space-separated list such as "120 80" into one unsigned-short value, so a tag gets
// several numbers at once, which a single assignment through the bracket operator would not give.
void SetShorts(Exiv2::ExifData& Data, const char* Key, const char* Values) {
  Exiv2::UShortValue value;
  value.read(Values);
  Data.add(Exiv2::ExifKey(Key), &value);
}

// The rows of one section as "caption=value", or empty when the section is absent.
std::vector<std::string> RowsOf(const std::vector<TFileInformationSection>& Sections, const std::string& Header) {
  // Takes the first section whose header matches, so the result cannot tell a missing section from
  // one with no rows.
  for (const auto& section : Sections)
    if (section.Header == Header) {
      std::vector<std::string> rows;
      for (const auto& row : section.Rows) rows.push_back(row.Caption + "=" + row.Value);
      return rows;
    }
  return {};
}

// Whole-row match: caption, "=" and the exact value, trailing spaces included.
bool Has(const std::vector<std::string>& Rows, const std::string& Row) {
  return std::find(Rows.begin(), Rows.end(), Row) != Rows.end();
}

// Matches the caption alone; rfind with position 0 only tests whether the row starts with
// "Caption=".
bool HasCaption(const std::vector<std::string>& Rows, const std::string& Caption) {
  return std::any_of(Rows.begin(), Rows.end(), [&](const std::string& R) { return R.rfind(Caption + "=", 0) == 0; });
}

// Tags of the main directory alone must give exactly one section, whose rows appear in a fixed
// order of their own.
TEST(FileInformationTest, MainDirectoryAloneGivesOneSection) {
  Exiv2::ExifData data;
  data["Exif.Image.Make"] = "Canon";
  data["Exif.Image.Model"] = "EOS";
  data["Exif.Image.XResolution"] = Exiv2::URational(300, 1);
  data["Exif.Image.YResolution"] = Exiv2::URational(300, 1);
  data["Exif.Image.ResolutionUnit"] = uint16_t(2);
  data["Exif.Image.Orientation"] = uint16_t(6);
  data["Exif.Image.DateTime"] = "2024:05:06 07:08:09";
  const auto sections = FileInformationSections(data);
  ASSERT_EQ(sections.size(), 1u);
  EXPECT_EQ(sections[0].Header, "Main IFD");
  const auto rows = RowsOf(sections, "Main IFD");
  // The expected date follows the running machine's locale in its short format, so the test holds
  // under any locale.
  const std::string date =
      QLocale().toString(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)), QLocale::ShortFormat).toStdString();
  // The rows come out as producer, model, date, orientation, resolution, not in the order the tags
  // were added. So the sections order rows themselves, and orientation 6 reads as "Rotate 90°".
  EXPECT_EQ(rows, (std::vector<std::string>{"Camera producer=Canon", "Camera model=EOS", "Date/time=" + date,
                                            "Orientation=Rotate 90°", "Resolution=300 x 300 inches"}));

  // Another unit leaves the text after the second number and a space.
  data["Exif.Image.ResolutionUnit"] = uint16_t(1);
  // Orientation 9 is outside the values that get a caption, and an all-zero date is not a date, so
  // neither gets a row.
  data["Exif.Image.Orientation"] = uint16_t(9);
  data["Exif.Image.DateTime"] = "0000:00:00 00:00:00";
  const auto other = RowsOf(FileInformationSections(data), "Main IFD");
  // With unit 1 the text after the second number is empty, but the space before it stays.
  EXPECT_TRUE(Has(other, "Resolution=300 x 300 "));
  EXPECT_FALSE(HasCaption(other, "Orientation"));
  EXPECT_FALSE(HasCaption(other, "Date/time"));
}

// Each kind of Exif sub-directory value gets its own format; a zero denominator or an unnamed code
// gives no row.
TEST(FileInformationTest, ExifValuesInTheirFormats) {
  Exiv2::ExifData data;
  data["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  data["Exif.Photo.ExposureTime"] = Exiv2::URational(1, 250);
  data["Exif.Photo.BrightnessValue"] = Exiv2::Rational(-3, 2);
  data["Exif.Photo.FocalLength"] = Exiv2::URational(5, 0);  // invalid: no row
  data["Exif.Photo.MeteringMode"] = uint16_t(255);
  data["Exif.Photo.LightSource"] = uint16_t(21);
  data["Exif.Photo.ShutterSpeedValue"] = Exiv2::Rational(8, 1);
  data["Exif.Photo.Flash"] = uint16_t(0x19);  // fired, auto mode
  SetShorts(data, "Exif.Photo.SubjectLocation", "120 80");
  const auto rows = RowsOf(FileInformationSections(data), "Exif sub-IFD");
  // 28/10 is written as 2.8, followed by a space and an empty unit.
  EXPECT_TRUE(Has(rows, "F number=2.8 ")) << "an empty unit leaves its space";
  // 1/250 is written in decimal, 0.004, not as a fraction.
  EXPECT_TRUE(Has(rows, "Exposure time=0.004 seconds"));
  // A signed rational keeps its sign: -3/2 gives -1.5.
  EXPECT_TRUE(Has(rows, "Brightness value=-1.5"));
  EXPECT_FALSE(HasCaption(rows, "Focal length"));
  // Metering mode 255 gives no row, unlike light source 21, which gets the name D65.
  EXPECT_FALSE(HasCaption(rows, "Metering mode"));
  EXPECT_TRUE(Has(rows, "Light source=D65"));
  // The shutter speed is an APEX value: 8 means 2^-8 s, which is 0.00390625 s, shown as 3.906
  // milliseconds.
  EXPECT_TRUE(Has(rows, "Shutter speed=3.906 milliseconds"));
  // One flag value gives five rows. 0x19 is binary 11001: bit 0 set (fired), bits 3–4 both set
  // (auto), bits 1–2 clear (no detection function), and bits 5 and 6 clear (a flash is present, no
  // red-eye reduction).
  EXPECT_TRUE(Has(rows, "Flash present=Yes"));
  EXPECT_TRUE(Has(rows, "Flash mode=Auto"));
  EXPECT_TRUE(Has(rows, "Flash fired=Yes"));
  EXPECT_TRUE(Has(rows, "Flash red eye reduction=No"));
  EXPECT_TRUE(Has(rows, "Flash strobe light=No detection function"));
  EXPECT_TRUE(Has(rows, "Subject location=(120, 80)"));
  // Only sub-directory tags were set, so no main-directory section is built.
  EXPECT_TRUE(RowsOf(FileInformationSections(data), "Main IFD").empty());

  // The subject location 65535, 65535 counts as unset and gives no row.
  Exiv2::ExifData unset;
  SetShorts(unset, "Exif.Photo.SubjectLocation", "65535 65535");
  EXPECT_FALSE(HasCaption(RowsOf(FileInformationSections(unset), "Exif sub-IFD"), "Subject location"));
}

// GPS units depend on their companion reference tags; a missing reference picks a default or
// leaves the unit empty.
TEST(FileInformationTest, GpsUnitsFollowTheirReferences) {
  Exiv2::ExifData data;
  data["Exif.GPSInfo.GPSSpeed"] = Exiv2::URational(50, 1);
  data["Exif.GPSInfo.GPSTrack"] = Exiv2::URational(90, 1);
  data["Exif.GPSInfo.GPSImgDirection"] = Exiv2::URational(45, 1);
  data["Exif.GPSInfo.GPSImgDirectionRef"] = "M";
  data["Exif.GPSInfo.GPSDestDistance"] = Exiv2::URational(3, 2);
  data["Exif.GPSInfo.GPSDestDistanceRef"] = "N";
  data["Exif.GPSInfo.GPSStatus"] = "A";
  data["Exif.GPSInfo.GPSAltitude"] = Exiv2::URational(1234, 10);
  const auto rows = RowsOf(FileInformationSections(data), "GPS sub-IFD");
  EXPECT_TRUE(Has(rows, "Speed=50 km/h")) << "a missing reference is kilometres per hour";
  EXPECT_TRUE(Has(rows, "Track=90 ")) << "a missing direction reference leaves the unit empty";
  // Reference "M" names the direction's north.
  EXPECT_TRUE(Has(rows, "Image direction=45 Magnetic north"));
  // 3/2 is 1.5, and reference "N" makes the unit knots.
  EXPECT_TRUE(Has(rows, "Destination distance=1.5 knots"));
  EXPECT_TRUE(Has(rows, "Status=Measurement active"));
  // The altitude needs no reference here: 1234/10 gives 123.4 metres.
  EXPECT_TRUE(Has(rows, "Altitude=123.4 metres"));
}

// The window writes section headers as their own rows and data rows as "Caption: Value".
TEST(FileInformationTest, TheWindowListsTheActiveDocumentsSections) {
  testing::Application();
  auto documents = std::make_shared<testing::TDocumentWindows>();
  // The document's last constructor argument reappears as the "Software: Velvorin" row, although
  // no Software tag was set in the Exif data.
  auto data = std::make_unique<TDocumentData>("/pictures/Photo.vld", 64, 48, 300, TTesselColorMode::RGB16, "New", 10,
                                              false, "Velvorin");
  data->Exif()->Data()["Exif.Photo.FNumber"] = Exiv2::URational(28, 10);
  documents->Add(std::move(data));
  TFileInformationForm form(nullptr, documents);
  const std::vector<std::string> rows = form.ShownRows();
  // At least the two headers and the two data rows checked below.
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows.front(), "Main IFD");
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Exif sub-IFD"), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "F number: 2.8 "), rows.end());
  EXPECT_NE(std::find(rows.begin(), rows.end(), "Software: Velvorin"), rows.end());
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "GPS sub-IFD"), rows.end());

  // With no documents left, a new form shows no rows at all.
  documents->CloseAll();
  TFileInformationForm empty(nullptr, documents);
  EXPECT_TRUE(empty.ShownRows().empty());
}

}  // namespace
}  // namespace velvorin
