// Writes the standard resources container "Resources.dat": the 26-byte header
// (identification "VelvorinResources" zero-padded to 22 bytes, version 2, reserved 0)
// and no records yet. Usage: velvorin_make_resources <output file>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output file>\n", argv[0]);
    return 2;
  }
  unsigned char header[26] = {};
  const char id[] = "VelvorinResources";
  std::memcpy(header, id, sizeof id - 1);
  header[22] = 2;  // version, little-endian
  const std::string target = argv[1];
  const std::string temporary = target + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) {
    std::perror(temporary.c_str());
    return 1;
  }
  const bool written = std::fwrite(header, 1, sizeof header, file) == sizeof header;
  if (std::fclose(file) != 0 || !written || std::rename(temporary.c_str(), target.c_str()) != 0) {
    std::perror(target.c_str());
    std::remove(temporary.c_str());
    return 1;
  }
  return 0;
}
