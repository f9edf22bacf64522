// SPDX-License-Identifier: GPL-3.0-or-later
// Which tag texts a song yields, from crafted ID3v2 and ID3v1 tags.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>

#include "media/media_fixtures.h"
#include "media/media_info_reader.h"

namespace kiv {

// Builds small music files from byte-level helpers, writes them to a temporary folder and compares
// the TrackInfo that MediaInfoReader fills in with the expected one. Tables hold most of the
// rules, and one reader serves a whole table, so opening a file must replace the state of the one
// before. A file has to be opened before its tags are read, but tags can be read even where open
// returns false for want of audio. The printer stands outside the unnamed namespace so that
// GoogleTest finds it by argument-dependent lookup and shows the fields when a comparison fails.
void PrintTo(const TrackInfo& t, std::ostream* o) {
  *o << '"' << t.title << "\" \"" << t.artist << "\" \"" << t.album << "\" " << t.year << ' '
     << t.trackNumber;
}

namespace {

using namespace test;

// Encoding byte 0 marks single-byte text, which the reader decodes in the chosen code page.
Bytes latin(const std::string& s) { return textBody(0, bytesOf(s)); }

// What a writer does to a tag or frame it marks unsynchronised.
Bytes unsynchronised(const Bytes& in) {
  Bytes out;
  for (size_t i = 0; i < in.size(); ++i) {
    out.push_back(in[i]);
    // A zero goes in after FF wherever the next byte could complete a frame sync, so FF E0 becomes
    // FF 00 E0. FF 00 becomes FF 00 00, as undoing the scheme would otherwise remove a genuine
    // zero. A final FF gets one too, since its next byte is not known here.
    if (in[i] == 0xFF && (i + 1 == in.size() || in[i + 1] >= 0xE0 || in[i + 1] == 0)) out.push_back(0);
  }
  return out;
}

// The trailer goes last because an ID3v1 tag is found in the final 128 bytes of a file.
Bytes song(const Bytes& tag, const Bytes& trailer = {}) {
  return tag + mpegFrames(Cbr128Header, Cbr128Length, 4) + trailer;
}

// Unlike id3Tag, this writes whatever size it is given, so a case can claim more bytes than
// follow.
Bytes header(int major, uint8_t flags, uint32_t size) {
  return Bytes{'I', 'D', '3', uint8_t(major), 0, flags} + synchsafe(size);
}

TrackInfo info(std::string title, std::string artist = "", std::string album = "", int year = 0,
               int track = 0) {
  return TrackInfo{std::move(title), std::move(artist), std::move(album), year, track};
}

struct TagCase {
  const char* name;
  Bytes file;
  bool found;
  TrackInfo expected;
  // Seeds the record before reading, which tells a field that was left alone from one that was set
  // to empty or 0. TRCK "x" must turn a seeded 99 into 0, while text without a byte-order mark
  // must leave "Keep" standing.
  TrackInfo before = {};
};

TEST(ReadTags, Id3v2AndId3v1Rules) {
  Bytes v1 = id3v1("Old", "Old Artist", "Old Album", "1999", 7);
  Bytes v10 = id3v1("T", "", "", "", 0);
  // The comment starts at 3 + 30 + 30 + 30 + 4 = 97, so 125 is its 29th byte. ID3v1.1 needs a zero
  // there before a track number in 126; with a letter instead, the seeded track 5 must survive.
  v10[125] = 'c';  // a full 30-byte comment: version 1.0, no track
  // ÿà: FF E0 is what unsynchronisation exists for.
  Bytes yAcute = latin("\xFF\xE0");
  Bytes allFrames = id3Frame(3, "TIT2", latin("Title")) + id3Frame(3, "TPE1", latin("Artist")) +
                    id3Frame(3, "TALB", latin("Album")) + id3Frame(3, "TRCK", latin("3/12"));
  // In version 2.3 the stuffing covers the finished frames, so sizes count the bytes before it:
  // TIT2 says 3 but takes 4. The reader must undo the stuffing before walking the frames, or it
  // would look for TPE1 one byte too early.
  Bytes unsyncV23 = unsynchronised(id3Frame(3, "TIT2", yAcute) + id3Frame(3, "TPE1", latin("B")));
  // Flags 0x03 announce unsynchronisation and a data length. The frame size is 8: four bytes
  // giving the original length 3, then the four stuffed bytes.
  Bytes v24Frame = id3Frame(4, "TIT2", synchsafe(3) + unsynchronised(yAcute), 0x03);
  // Here the frame is stuffed before its header is made, so the size already counts the added
  // zero. Undoing the whole tag first, as in version 2.3, would misplace the next frame.
  Bytes v24TagUnsync = id3Frame(4, "TIT2", unsynchronised(yAcute)) + id3Frame(4, "TPE1", latin("B"));
  // The version 2.3 size is a plain number that leaves out its own four bytes, so 10 bytes are
  // skipped. The version 2.4 size below is synchsafe and includes them, so 6 are skipped.
  Bytes v23Extended = be32(6) + Bytes(6, 0) + id3Frame(3, "TIT2", latin("Ext"));
  Bytes v24Extended = synchsafe(6) + Bytes{1, 0} + id3Frame(4, "TIT2", latin("Ext"));
  Bytes allFramesV24 = id3Frame(4, "TIT2", latin("Title")) + id3Frame(4, "TPE1", latin("Artist")) +
                       id3Frame(4, "TALB", latin("Album")) + id3Frame(4, "TRCK", latin("3/12"));
  // Version 2.3 frames have plain sizes; 200 bytes read synchsafe are 72.
  Bytes plainSized = id3Frame(3, "COMM", latin(std::string(199, 'c'))) + allFrames;
  // Some cases turn on exact sizes. A header claiming 9 bytes makes a 19-byte tag, one short of
  // the minimum. The 150 t's give a 151-byte body, which read synchsafe would be 23. Where a
  // usable ID3v2 tag holds only a title, artist and album stay empty rather than being filled from
  // the ID3v1 tag.
  const TagCase cases[] = {
      {"v2.3 with all text frames", song(id3Tag(3, allFrames)), true,
       info("Title", "Artist", "Album", 0, 3)},
      {"v2.3 TIT2 only, ID3v1 behind it", song(id3Tag(3, id3Frame(3, "TIT2", latin("New"))), v1), true,
       info("New")},
      {"version 5 falls back to ID3v1", song(id3Tag(5, id3Frame(3, "TIT2", latin("New"))), v1), true,
       info("Old", "Old Artist", "Old Album", 1999, 7)},
      {"tag shorter than 20 bytes is none", song(header(3, 0, 9) + Bytes(9, 0), v1), true,
       info("Old", "Old Artist", "Old Album", 1999, 7)},
      {"tag longer than the file is none",
       header(3, 0, 100'000) + id3Frame(3, "TIT2", latin("New")) + v1, true,
       info("Old", "Old Artist", "Old Album", 1999, 7)},
      {"TRCK x reads as 0", song(id3Tag(3, id3Frame(3, "TRCK", latin("x")))), true,
       info("", "", "", 0, 0), info("", "", "", 0, 99)},
      {"TRCK with blanks and sign", song(id3Tag(4, id3Frame(4, "TRCK", latin(" +12th")))), true,
       info("", "", "", 0, 12)},
      {"encoding 1 without a mark leaves the field",
       song(id3Tag(3, id3Frame(3, "TIT2", textBody(1, bytesOf("A\0B\0"))))), true, info("Keep"),
       info("Keep")},
      {"a later frame overwrites",
       song(id3Tag(3, id3Frame(3, "TIT2", latin("A")) + id3Frame(3, "TIT2", latin("B")))), true,
       info("B")},
      {"a frame that does not fit ends the walk",
       song(id3Tag(3, id3Frame(3, "TPE1", latin("Kept")) + bytesOf("TIT2") + be32(500) + Bytes{0, 0} +
                          latin("Lost"))),
       true, info("", "Kept")},
      {"v2.2 three-letter frames",
       song(id3Tag(2, id3Frame(2, "TT2", latin("T")) + id3Frame(2, "TP1", latin("P")) +
                          id3Frame(2, "TAL", latin("L")) + id3Frame(2, "TRK", latin("9")))),
       true, info("T", "P", "L", 0, 9)},
      {"v2.3 unsynchronised tag", song(id3Tag(3, unsyncV23, 0x80)), true, info("ÿà", "B")},
      {"v2.4 unsynchronised frame with data length", song(id3Tag(4, v24Frame)), true, info("ÿà")},
      {"v2.4 unsynchronised tag", song(id3Tag(4, v24TagUnsync, 0x80)), true, info("ÿà", "B")},
      {"v2.3 extended header", song(id3Tag(3, v23Extended, 0x40)), true, info("Ext")},
      {"v2.4 extended header", song(id3Tag(4, v24Extended, 0x40)), true, info("Ext")},
      {"v2.4 extended-header flag without one", song(id3Tag(4, allFramesV24, 0x40, 100)), true,
       info("Title", "Artist", "Album", 0, 3)},
      {"v2.3 extended-header flag without one", song(id3Tag(3, allFrames, 0x40, 100)), true,
       info("Title", "Artist", "Album", 0, 3)},
      {"v2.4 with plain frame sizes", song(id3Tag(4, plainSized, 0, 400)), true,
       info("Title", "Artist", "Album", 0, 3)},
      {"v2.4 with plain frame sizes, the long one ending the tag",
       song(id3Tag(
           4, id3Frame(3, "TPE1", latin("Artist")) + id3Frame(3, "TIT2", latin(std::string(150, 't'))))),
       true, info(std::string(150, 't'), "Artist")},
      {"ID3v1 trailing spaces and Windows-1252",
       song({}, id3v1("Song                          ", "Caf\xE9", "                              ",
                      "20x4", 0)),
       true, info("Song", "Café", " ", 20, 0)},
      {"ID3v1 without a track byte", song({}, v10), true, info("T", "", "", 0, 5),
       info("", "", "", 0, 5)},
      {"no tags", song({}), false, info("")},
  };
  TempFolder folder;
  MediaInfoReader reader;
  for (const TagCase& c : cases) {
    // Each case overwrites the same song.mp3, so a reader that held on to an earlier file's tags
    // would fail the next comparison.
    std::string path = folder.write("song.mp3", c.file);
    reader.open(path);
    TrackInfo got = c.before;
    EXPECT_EQ(reader.readTags(got, false, {}), c.found) << c.name;
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST(ReadTags, LegacyTextsInTheChosenCodePage) {
  // "日本語" in code page 932 whose last character starts in the title's last
  // byte and ends in the artist's first.
  std::string splitKanji = std::string(25, 'a') + "\x93\xFA\x96\x7B\x8C";
  Bytes v1 = id3v1("\xCA\xE8\xED\xEE", "\xC3\xF0\xF3\xEF\xEF\xE0", "", "", 0);
  // The artist is UTF-16 with a byte-order mark, and 1A 04 is U+041A. It must come out the same
  // whatever code page is set, as that applies only to single-byte text.
  Bytes v2 = id3Tag(3, id3Frame(3, "TIT2", latin("\x93\xFA\x96\x7B")) +
                           id3Frame(3, "TPE1", textBody(1, {0xFF, 0xFE, 0x1A, 0x04})));
  struct Case {
    uint32_t codePage;
    Bytes file;
    TrackInfo expected;
  } cases[] = {
      {1251, song({}, v1), info("Кино", "Группа")},
      {932, song(v2), info("日本", "К")},
      {932, song({}, id3v1(splitKanji, "\xEA", "", "", 0)),
       info(std::string(25, 'a') + "日本\uFFFD", "\uFFFD")},
      {0, song({}, v1), info("Êèíî", "Ãðóïïà")},
  };
  TempFolder folder;
  MediaInfoReader reader;
  for (const Case& c : cases) {
    ASSERT_TRUE(reader.setTagCodePage(c.codePage));
    reader.open(folder.write("song.mp3", c.file));
    TrackInfo got;
    EXPECT_TRUE(reader.readTags(got, false, {})) << c.codePage;
    EXPECT_EQ(got, c.expected) << c.codePage;
  }
  // One it does not know leaves Windows-1252 in force.
  ASSERT_TRUE(reader.setTagCodePage(1251));
  // Setting 1251 first shows that an unknown page resets the choice rather than keeping the
  // previous one: the same bytes now read as Êèíî, not Кино.
  EXPECT_FALSE(reader.setTagCodePage(1234));
  reader.open(folder.write("song.mp3", song({}, v1)));
  TrackInfo got;
  reader.readTags(got, false, {});
  EXPECT_EQ(got.title, "Êèíî");
}

uint64_t peakResidentBytes() {
  struct rusage usage;
  getrusage(RUSAGE_SELF, &usage);
  // Linux reports ru_maxrss in kilobytes. It is a peak that never falls, so the difference between
  // two calls shows how far the peak rose in between.
  return uint64_t(usage.ru_maxrss) * 1024;
}

TEST(ReadTags, LargeFramesAreSteppedOverNotHeld) {
  constexpr uint32_t Big = 40 << 20;  // more than a picture may take
  // These bytes end with the header of a picture frame whose 40 MiB body is left as a hole in the
  // sparse file.
  Bytes before = id3Frame(3, "TIT2", latin("Big")) + bytesOf("APIC") + be32(Big) + Bytes{0, 0};
  Bytes after = id3Frame(3, "TALB", latin("After"));
  // The tag is its 10-byte header, the frames and 1000 bytes of zero padding. The size field
  // leaves out the header, hence the 10 subtracted below.
  uint64_t tagLength = 10 + before.size() + Big + after.size() + 1000;
  TempFolder folder;
  std::string path = writeSparse(folder.file("big.mp3"), tagLength + Cbr128Length * 10,
                                 {{0, header(3, 0, uint32_t(tagLength - 10)) + before},
                                  {10 + before.size() + Big, after},
                                  {tagLength, mpegFrames(Cbr128Header, Cbr128Length, 10)}});
  ASSERT_FALSE(path.empty());
  uint64_t peakBefore = peakResidentBytes();
  MediaInfoReader reader;
  EXPECT_TRUE(reader.open(path));
  // Ten frames of 1152 samples at 44100 Hz last 261.2 ms, so the audio was found behind the whole
  // tag.
  EXPECT_EQ(reader.durationMs(), 261);
  TrackInfo got;
  EXPECT_TRUE(reader.readTags(got, false, folder.file("picture")));
  // The album comes after the huge frame, so reading it proves that the walk carried on past the
  // picture.
  EXPECT_EQ(got, info("Big", "", "After"));
  EXPECT_FALSE(exists(folder.file("picture")));
  // The bound lies well below the 40 MiB frame, so loading its body into memory would break it.
  EXPECT_LT(peakResidentBytes() - peakBefore, uint64_t(16 << 20));
}

TEST(ReadTags, WorksOnFilesThatAreNotAudio) {
  TempFolder folder;
  MediaInfoReader reader;
  std::string path =
      folder.write("notes.mp3", id3Tag(3, id3Frame(3, "TIT2", latin("Text"))) + Bytes(5000, 'x'));
  // A false result here means that no audio was found. The file stays open, so its path and tags
  // are still available, unlike after the failures in the next test.
  EXPECT_FALSE(reader.open(path));
  EXPECT_EQ(reader.path(), path);
  TrackInfo got;
  EXPECT_TRUE(reader.readTags(got, false, {}));
  EXPECT_EQ(got.title, "Text");
}

TEST(ReadTags, FilesThatCannotBeOpened) {
  TempFolder folder;
  MediaInfoReader reader;
  TrackInfo got;
  EXPECT_FALSE(reader.open(folder.file("missing.mp3")));
  EXPECT_EQ(reader.openError(), ENOENT);
  EXPECT_FALSE(reader.readTags(got, false, {}));
  // The second failure must replace the earlier ENOENT, and a directory counts as a file that
  // cannot be opened, not as one without audio.
  EXPECT_FALSE(reader.open(folder.path()));
  EXPECT_EQ(reader.openError(), EISDIR);
  EXPECT_FALSE(reader.readTags(got, false, {}));
  EXPECT_EQ(reader.path(), "");
}

TEST(DisplayTitle, TagTitleElseFileName) {
  TempFolder folder;
  std::string untagged = folder.write("Song.mp3", song({}));
  std::string tagged = folder.write("x.mp3", song(id3Tag(3, id3Frame(3, "TIT2", latin("Tagged")))));
  MediaInfoReader reader;
  std::string title = "old";
  ASSERT_TRUE(reader.open(untagged));
  EXPECT_TRUE(displayTitle(&reader, untagged, false, title));
  EXPECT_EQ(title, "Song");
  ASSERT_TRUE(reader.open(tagged));
  EXPECT_TRUE(displayTitle(&reader, tagged, false, title));
  EXPECT_EQ(title, "Tagged");
  // Without a reader there is no fallback to the file name: the call fails and clears the title
  // left from the previous one.
  EXPECT_FALSE(displayTitle(nullptr, tagged, false, title));
  EXPECT_EQ(title, "");
}

}  // namespace
}  // namespace kiv
