// The container the build writes into the program folder, read back as the program
// reads it.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sstream>

#include "services/CipherKeys.h"
#include "services/ResourcesStorage.h"
#include "services/StandardResources.h"

namespace velvorin {
namespace {

// Copies the whole stream through its buffer, so content loaded from the container can be compared
// byte for byte with the source file.
std::string ReadAll(std::istream& Stream) {
  std::stringstream text;
  text << Stream.rdbuf();
  return text.str();
}

// The Standard folder is expected next to the built program file.
QString StandardFolder() { return QFileInfo(QStringLiteral(VELVORIN_PROGRAM_FILE)).absolutePath() + "/Standard"; }

TEST(StandardResourcesFileTest, EveryShippedStandardFileIsFoundByName) {
  const std::string folder = StandardFolder().toStdString();
  TResourcesStorage probe;
  ASSERT_TRUE(probe.IsResourcesStorage(folder + "/Resources.dat"));

  TStandardResources resources;
  resources.Initialize(folder);
  ASSERT_TRUE(resources.Storage().Opened());
  // Messages.dat is expected under its plain name, and every other source file under the key Key
  // gives for its path; the loop does not add Messages.dat a second time.
  std::vector<std::string> expected = {"Messages.dat"};
  const QString source = QStringLiteral(VELVORIN_STANDARD_SOURCE);
  for (QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
    const QString file = it.next();
    const std::string relative = QDir(source).relativeFilePath(file).toStdString();
    const std::string path = folder + "/" + relative;
    ASSERT_TRUE(resources.Exists(path)) << relative;
    QFile original(file);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(ReadAll(*resources.Load(path)), original.readAll().toStdString()) << relative;
    if (relative != "Messages.dat") expected.push_back(resources.Key(path));
  }
  // Both lists are sorted so order does not matter, while any extra, missing or duplicated stored
  // entry still fails.
  std::sort(expected.begin(), expected.end());
  auto stored = resources.Storage().Files();
  std::sort(stored.begin(), stored.end());
  EXPECT_EQ(stored, expected);

  // The shipped welcome messages, enciphered as their format says.
  const std::string messages = ReadAll(*resources.Load(folder + "/Messages.dat"));
  std::vector<uint8_t> bytes(messages.begin(), messages.end());
  std::vector<uint8_t> key;
  // The key is the default key text widened to UTF-16LE, each character followed by a zero byte,
  // then cut or zero-padded to 38 bytes; a 5-character text gives 10 bytes and 28 zeros.
  for (const char c : std::string(MessagesKeyTextDefault)) key.insert(key.end(), {static_cast<uint8_t>(c), 0});
  key.resize(38);
  TResourcesStorageRC4Encryption(key).Decrypt(bytes.data(), bytes.size());
  std::u16string text;
  // Rebuilds little-endian UTF-16 code units from byte pairs, so bytes 0x41, 0x00 become 'A'; an
  // odd trailing byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
  QFile shipped(QStringLiteral(VELVORIN_STANDARD_MESSAGES));
  ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
  // The shipped file is UTF-8, so it is converted to UTF-16 before the comparison.
  EXPECT_EQ(text, QString::fromUtf8(shipped.readAll()).toStdU16String());
}

}  // namespace
}  // namespace velvorin
