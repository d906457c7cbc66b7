// Mutated brush packages and pictures: the readers end with a result or a clear
// refusal, never a crash, and nothing lands outside the Brushes folder.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <random>

#include "presets/previews/ImageReader.h"
#include "presets/transfer/tests/TransferTestSupport.h"
#include "testing/FuzzSettings.h"

namespace velvorin::transfer_testing {
namespace {

class PackageReaderFuzzTest : public TransferTest {};

TEST_F(PackageReaderFuzzTest, MutatedPackagesAreImportedOrRefused) {
  const std::string definition =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Velvorin-Brush-Definition>\r\n\t<variant-parameters\r\n"
      "\t\tvariant-name=\"F\">\r\n\t</variant-parameters>\r\n</Velvorin-Brush-Definition>\r\n";
  WriteZip(File("seed.pbv"), {{"Cat.jpg", "jpeg bytes"}, {"Cat\\F.xml", definition}, {"Cat\\F.bmp", "BM...."}});
  const std::vector<uint8_t> seed = testing::FileBytes(File("seed.pbv"));
  std::mt19937 random(testing::FuzzSeed(5));
  const int rounds = testing::FuzzCount(60);
  for (int round = 0; round < rounds; ++round) {
    std::vector<uint8_t> bytes = seed;
    for (int i = 0, n = 1 + int(random() % 6); i < n; ++i) bytes[random() % bytes.size()] = uint8_t(random());
    testing::WriteBytes(File("mutated.pbv"), bytes);
    try {
      Importer->Import(File("mutated.pbv"));
    } catch (const EPresetsImportError&) {
    }
  }
  EXPECT_EQ(OutsideBrushes(), std::vector<std::string>{});
}

TEST(PresetImageReaderTest, HugeOrBrokenPicturesAreRefusedBeforeDecoding) {
  // A BMP header announcing 30000 x 30000 pixels over a few bytes of data.
  QImage small(4, 4, QImage::Format_RGB32);
  small.fill(Qt::gray);
  QByteArray bmp;
  QBuffer buffer(&bmp);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(small.save(&buffer, "BMP"));
  const TPresetImageResult good = ReadPresetImage(bmp);
  EXPECT_TRUE(good.Error.empty());
  EXPECT_EQ(good.Image.size(), QSize(4, 4));
  QByteArray huge = bmp;
  const int32_t side = 30000;
  std::memcpy(huge.data() + 18, &side, 4);
  std::memcpy(huge.data() + 22, &side, 4);
  const TPresetImageResult refused = ReadPresetImage(huge);
  EXPECT_TRUE(refused.Image.isNull());
  EXPECT_FALSE(refused.Error.empty());
  EXPECT_FALSE(ReadPresetImage(QByteArray("not a picture")).Error.empty());
  // Sides are checked against the limit before the pixels are decoded.
  EXPECT_EQ(ReadPresetImage(bmp, 3).Error, "The picture is larger than 3 pixels on a side");
}

}  // namespace
}  // namespace velvorin::transfer_testing
