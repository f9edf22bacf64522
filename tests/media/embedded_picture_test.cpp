// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures extracted from ID3v2 tags: where the image starts, the repair of
// unsynchronised JPEGs, and files that appear whole or not at all.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "media/embedded_picture.h"
#include "media/media_fixtures.h"
#include "media/media_info_reader.h"

namespace kiv {
namespace {

using namespace test;
using namespace std::string_literals;

// The eight-byte PNG signature and the length of the first chunk. The tests compare bytes and
// never decode them, so a beginning is enough.
const Bytes Png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D};
// The FF 00 near the end belongs to the image itself. Its stored form has FF 00 00 there, so the
// repair must take out exactly one zero after each FF, and not every zero.
const Bytes Jpeg = {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0xFF, 0x00, 0xFF, 0xD9};
// Jpeg as stored unsynchronised, followed by padding after its end marker.
const Bytes StuffedJpeg = {0xFF, 0xD8, 0xFF, 0x00, 0xE0, 0x00, 0x10, 'J',  'F',
                           'I',  'F',  0xFF, 0x00, 0x00, 0xFF, 0xD9, 0x00, 0x00};

// 12 + 272 = 284 bytes; the 13 bytes of encoding, MIME type, picture type and description before
// it bring the frame to 297, a size that reads differently as plain and as synchsafe.
const Bytes LongPng = Png + Bytes(272, 0x11);

// The 0 ends the MIME type and the 3 marks a front cover. The description has to bring its own
// terminator: one zero byte, or two in UTF-16.
Bytes apic(uint8_t encoding, const std::string& mime, const Bytes& description, const Bytes& image) {
  return Bytes{encoding} + bytesOf(mime) + Bytes{0, 3} + description + image;
}

// The title frame follows the picture, so finding "T" proves that the reader stepped over the
// picture by its right size. Version 2.2 has three-letter frame names.
Bytes songWith(int major, const std::string& id, const Bytes& body) {
  return id3Tag(major, id3Frame(major, id, body) +
                           id3Frame(major, major == 2 ? "TT2" : "TIT2", textBody(0, bytesOf("T")))) +
         mpegFrames(Cbr128Header, Cbr128Length, 3);
}

struct PictureCase {
  const char* name;
  Bytes song;
  bool fastPictures;
  Bytes expected;  // empty: no picture file
};

TEST(ReadTagsPicture, WhereTheImageStarts) {
  // A byte order mark, 'F' in little-endian order and a two-byte terminator.
  Bytes utf16Description = {0xFF, 0xFE, 'F', 0, 0, 0};
  const PictureCase cases[] = {
      {"PNG from its first 0x89", songWith(3, "APIC", apic(0, "image/png", bytesOf("d\0"s), Png)), false,
       Png},
      {"unsynchronised JPEG repaired", songWith(3, "APIC", apic(0, "image/jpeg", {0}, StuffedJpeg)),
       false, Jpeg},
      {"unsynchronised JPEG as stored with fast pictures",
       songWith(3, "APIC", apic(0, "image/jpeg", {0}, StuffedJpeg)), true, StuffedJpeg},
      // The description's mark FF FE is not the start of a JPEG.
      {"after a UTF-16 description", songWith(4, "APIC", apic(1, "image/jpeg", utf16Description, Jpeg)),
       false, Jpeg},
      {"v2.2 PIC after a UTF-16 description",
       songWith(2, "PIC", Bytes{1} + bytesOf("JPG") + Bytes{3} + utf16Description + Jpeg), false, Jpeg},
      // 2.3 frames have plain sizes: 297 bytes read synchsafe are 169.
      {"v2.4 tag with plain frame sizes",
       id3Tag(4, id3Frame(3, "APIC", apic(0, "image/png", {0}, LongPng)) +
                     id3Frame(3, "TIT2", textBody(0, bytesOf("T")))) +
           mpegFrames(Cbr128Header, Cbr128Length, 3),
       false, LongPng},
      {"no image bytes at all",
       songWith(3, "APIC", apic(0, "image/jpeg", {0}, bytesOf("abc"))),
       false,
       {}},
  };
  TempFolder folder;
  MediaInfoReader reader;
  for (const PictureCase& c : cases) {
    std::string picture = folder.file("picture");
    // All cases write to the same name, so the last case's picture must not be there to be
    // mistaken for this one's.
    std::filesystem::remove(picture);
    reader.open(folder.write("song.mp3", c.song));
    TrackInfo info;
    // The tags count as read even in the case without an image, where only the picture file is
    // missing.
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
  // The song and the picture: a third entry would be a temporary file left over.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// A picture replaces a regular file or takes a new name; a link, a folder
// or a device stays as it is, and no temporary file is left beside it.
TEST(ReadTagsPicture, TargetsThatAreNotRegularFilesStay) {
  TempFolder folder;
  std::string kept = folder.write("kept", bytesOf("kept"));
  std::string link = folder.file("link");
  std::string fifo = folder.file("fifo");
  std::string dir = folder.file("dir");
  ASSERT_EQ(symlink(kept.c_str(), link.c_str()), 0);
  // Opening a FIFO for writing waits for a reader, and there is none here, so a target that was
  // not refused beforehand could hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  ASSERT_TRUE(std::filesystem::create_directory(dir));
  MediaInfoReader reader;
  reader.open(folder.write("song.mp3", songWith(3, "APIC", apic(0, "image/png", {0}, Png))));
  for (const std::string& target : {link, fifo, dir}) {
    TrackInfo info;
    // A refused target costs only the picture; the call still succeeds and fills in the title.
    EXPECT_TRUE(reader.readTags(info, false, target)) << target;
    EXPECT_EQ(info.title, "T") << target;
  }
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  // Together with the check above it, this rules out both ways of going wrong: replacing the link,
  // and writing through it into the file it names.
  EXPECT_EQ(readBytes(kept), bytesOf("kept"));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
  EXPECT_TRUE(std::filesystem::is_empty(dir));
  // kept, link, fifo, dir and song.mp3.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 5);
  EXPECT_STREQ(pictureTargetRefusal(link), "is a symbolic link");
  // Null means that the target may be written, which holds for a regular file and for a name not
  // yet taken.
  EXPECT_EQ(pictureTargetRefusal(kept), nullptr);
  EXPECT_EQ(pictureTargetRefusal(folder.file("new")), nullptr);
}

TEST(ReadTagsPicture, TargetThatCannotBeMadeIsSkipped) {
  TempFolder folder;
  MediaInfoReader reader;
  reader.open(folder.write("song.mp3", songWith(3, "APIC", apic(0, "image/png", {0}, Png))));
  TrackInfo info;
  // The folders on the way are missing, so no file can be created; as with a refused target, the
  // title must still arrive.
  EXPECT_TRUE(reader.readTags(info, false, folder.file("no/such/folder/picture")));
  EXPECT_EQ(info.title, "T");
}

}  // namespace
}  // namespace kiv
