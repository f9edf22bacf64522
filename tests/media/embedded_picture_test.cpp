// Pictures extracted from ID3v2 tags: where the image starts, the repair of
// unsynchronised JPEGs, and files that appear whole or not at all.
#include <gtest/gtest.h>

#include <filesystem>

#include "media/media_fixtures.h"
#include "media/media_info_reader.h"

namespace kiv {
namespace {

using namespace test;
using namespace std::string_literals;

const Bytes Png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D};
const Bytes Jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0xFF, 0x00, 0xFF, 0xD9};
// Jpeg as stored unsynchronised, followed by padding after its end marker.
const Bytes StuffedJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0xE0, 0x00, 0x10, 'J', 'F', 'I',
                           'F',  0xFF, 0x00, 0x00, 0xFF, 0xD9, 0x00, 0x00};

Bytes apic(uint8_t encoding, const std::string& mime, const Bytes& description, const Bytes& image) {
  return Bytes{encoding} + bytesOf(mime) + Bytes{0, 3} + description + image;
}

Bytes songWith(int major, const std::string& id, const Bytes& body) {
  return id3Tag(major, id3Frame(major, id, body) + id3Frame(major, major == 2 ? "TT2" : "TIT2",
                                                             textBody(0, bytesOf("T")))) +
         mpegFrames(Cbr128Header, Cbr128Length, 3);
}

struct PictureCase {
  const char* name;
  Bytes song;
  bool fastPictures;
  Bytes expected;  // empty: no picture file
};

TEST(ReadTagsPicture, WhereTheImageStarts) {
  Bytes utf16Description = {0xFF, 0xFE, 'F', 0, 0, 0};
  const PictureCase cases[] = {
      {"PNG from its first 0x89", songWith(3, "APIC", apic(0, "image/png", bytesOf("d\0"s), Png)),
       false, Png},
      {"unsynchronised JPEG repaired",
       songWith(3, "APIC", apic(0, "image/jpeg", {0}, StuffedJpeg)), false, Jpeg},
      {"unsynchronised JPEG as stored with fast pictures",
       songWith(3, "APIC", apic(0, "image/jpeg", {0}, StuffedJpeg)), true, StuffedJpeg},
      // The description's mark FF FE is not the start of a JPEG.
      {"after a UTF-16 description", songWith(4, "APIC", apic(1, "image/jpeg", utf16Description, Jpeg)),
       false, Jpeg},
      {"v2.2 PIC after a UTF-16 description",
       songWith(2, "PIC", Bytes{1} + bytesOf("JPG") + Bytes{3} + utf16Description + Jpeg), false,
       Jpeg},
      {"no image bytes at all", songWith(3, "APIC", apic(0, "image/jpeg", {0}, bytesOf("abc"))),
       false, {}},
  };
  TempFolder folder;
  MediaInfoReader reader;
  for (const PictureCase& c : cases) {
    std::string picture = folder.file("picture");
    std::filesystem::remove(picture);
    reader.open(folder.write("song.mp3", c.song));
    TrackInfo info;
    EXPECT_TRUE(reader.readTags(info, c.fastPictures, picture)) << c.name;
    EXPECT_EQ(info.title, "T") << c.name;
    EXPECT_EQ(exists(picture), !c.expected.empty()) << c.name;
    if (!c.expected.empty()) {
      EXPECT_EQ(readBytes(picture), c.expected) << c.name;
    }
  }
}

TEST(ReadTagsPicture, ReplacesTheTargetAndLeavesNothingBehind) {
  TempFolder folder;
  std::string picture = folder.write("picture", bytesOf("old picture"));
  MediaInfoReader reader;
  reader.open(folder.write("song.mp3", songWith(3, "APIC", apic(0, "image/png", {0}, Png))));
  TrackInfo info;
  ASSERT_TRUE(reader.readTags(info, false, picture));
  EXPECT_EQ(readBytes(picture), Png);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST(ReadTagsPicture, TargetThatCannotBeMadeIsSkipped) {
  TempFolder folder;
  MediaInfoReader reader;
  reader.open(folder.write("song.mp3", songWith(3, "APIC", apic(0, "image/png", {0}, Png))));
  TrackInfo info;
  EXPECT_TRUE(reader.readTags(info, false, folder.file("no/such/folder/picture")));
  EXPECT_EQ(info.title, "T");
}

}  // namespace
}  // namespace kiv
