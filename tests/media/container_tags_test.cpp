// SPDX-License-Identifier: GPL-3.0-or-later
// FLAC, Ogg and MP4 songs through the reader and its callers: what the
// containers' edge cases give, lying sizes included, and an album of them
// getting its track list, its names and its cover as an MP3 album does.
#include <gtest/gtest.h>

#include <mutex>

#include "graphics/image_load.h"
#include "media/album_art.h"
#include "media/album_entry.h"
#include "media/art_fixtures.h"
#include "media/container_fixtures.h"
#include "media/media_info_reader.h"
#include "media/track_list.h"

namespace kiv {
namespace {

using namespace test;

// Placeholder bytes rather than real images: the reader is expected to copy a picture out
// unchanged, so two distinguishable strings are enough to tell which one it chose.
const Bytes Front = bytesOf("front cover bytes"), Other = bytesOf("another picture");

// What one pass over a song gave. The defaults stand for "nothing found", so a case that expects
// no audio compares against StreamKind::None and an empty title.
struct Read {
  StreamKind kind = StreamKind::None;
  int32_t ms = 0;
  bool tags = false;
  TrackInfo info;
  Bytes picture;
};

// Writes the bytes as a file and takes it through the reader in the order its callers use: open,
// then kind and duration, then tags, then close. The lock is held from before open until the
// function returns. The name "song" has no extension, so the kind can only come from the content.
Read readSong(const TempFolder& folder, const Bytes& bytes) {
  std::string song = folder.write("song", bytes), picture = folder.file("picture");
  // Several reads share one folder, so a picture left by the previous read would otherwise pass
  // for this one's.
  std::filesystem::remove(picture);
  MediaInfoReader reader;
  std::lock_guard hold(reader.objectLock());
  Read r;
  reader.open(song);
  r.kind = reader.kind();
  r.ms = reader.durationMs();
  r.tags = reader.readTags(r.info, false, picture);
  r.picture = readBytes(picture);
  reader.close();
  return r;
}

// The 30-byte identification packet: type 1, version 0, two channels, 44100 Hz, then the maximum,
// nominal and minimum bit rates. In 0xB8 the low half gives blocks of 2^8 = 256 samples and the
// high half 2^11 = 2048. The closing 1 is the framing bit.
Bytes vorbisId() {
  return Bytes{1} + bytesOf("vorbis") + le32(0) + Bytes{2} + le32(44100) + le32(0) + le32(128000) +
         le32(0) + Bytes{0xB8, 1};
}
// Type 3 and the closing framing bit are what Vorbis adds around the comment list; FLAC and Opus
// carry the same list without that last byte.
Bytes vorbisCommentPacket(const std::vector<std::string>& fields) {
  return Bytes{3} + bytesOf("vorbis") + vorbisComments(fields) + Bytes{1};
}
// Ogg has no picture block of its own, so the FLAC block body travels as base64 text in an
// ordinary comment.
std::string pictureField(uint32_t type, const Bytes& image) {
  return "METADATA_BLOCK_PICTURE=" + base64(pictureBlock(type, image));
}

TEST(ContainerTags, CommentsAcrossPagesAndSegmentsWithTheFrontCoverChosen) {
  TempFolder folder;
  // A field of 255 bytes ends a segment exactly; pages of 100 bytes split
  // every field and the picture over many pages.
  std::string title = "TITLE=" + std::string(249, 'x');
  // The order matters. The type 0 picture comes first and a second type 3 picture comes last, so
  // Front wins only if the reader prefers the first front cover over both. The lower-case "artist"
  // checks that field names match in any case.
  std::vector<std::string> fields = {title,
                                     "artist=Ärtist",
                                     pictureField(0, Other),
                                     "DATE=2019-05-03",
                                     "TRACKNUMBER=3/12",
                                     pictureField(3, Front),
                                     "ALBUM=Album",
                                     pictureField(3, Other),
                                     "TITLE=second title is ignored"};
  // The setup packet shares its page run with the comments, so the reader has to stop at the
  // packet's end and not at a page's end.
  Bytes setup = Bytes{5} + bytesOf("vorbis") + Bytes(300, 0);
  // A segment cannot be divided, so each 255-byte one fills a page alone despite the limit of 100.
  // The last page's granule gives the length: 441000 / 44100 = 10 s.
  Read r = readSong(folder, oggFile({vorbisId(), vorbisCommentPacket(fields), setup}, 441000, 100));
  EXPECT_EQ(r.kind, StreamKind::Vorbis);
  EXPECT_EQ(r.ms, 10'000);
  EXPECT_TRUE(r.tags);
  EXPECT_EQ(r.info, (TrackInfo{std::string(249, 'x'), "Ärtist", "Album", 2019, 3}));
  EXPECT_EQ(r.picture, Front);

  // Opus: 48 kHz granules less the pre-skip; without a front cover, the first picture.
  r = readSong(folder, oggFile({opusHead(2, 312),
                                opusTags({"TITLE=O", pictureField(4, Other), pictureField(5, Front)})},
                               48'000 * 3 + 312, 200));
  EXPECT_EQ(r.kind, StreamKind::Opus);
  // The head names 44100 Hz as its input rate, which must not be used here: 144312 - 312 = 144000
  // granules are 3000 ms at 48 kHz, but would be about 3265 ms at 44.1 kHz.
  EXPECT_EQ(r.ms, 3000);
  EXPECT_EQ(r.info.title, "O");
  EXPECT_EQ(r.picture, Other);
}

TEST(ContainerTags, FlacAndMp4FieldsWhereverTheyLie) {
  TempFolder folder;
  // Block type 4 is the comment list and 6 a picture. The back cover (picture type 4) lies before
  // the front cover (type 3), so taking the first picture would fail.
  std::vector<FlacBlock> blocks = {{4, vorbisComments({"TITLE=F", "TRACKNUMBER=7"})},
                                   {6, pictureBlock(4, Other)},
                                   {6, pictureBlock(3, Front)}};
  Bytes flac = flacFile(44100 * 2, blocks);
  // The second file has an ID3 tag in front with a title of its own. The reader must get past it
  // to find "fLaC", and the FLAC comments must win: the title stays "F".
  for (const Bytes& bytes :
       {flac, id3Tag(3, id3Frame(3, "TIT2", textBody(0, bytesOf("id3"))), 0, 300) + flac}) {
    Read r = readSong(folder, bytes);
    EXPECT_EQ(r.kind, StreamKind::Flac);
    EXPECT_EQ(r.ms, 2000);
    EXPECT_EQ(r.info, (TrackInfo{"F", "", "", 0, 7}));
    EXPECT_EQ(r.picture, Front);
  }
  // Without comments, the ID3 tag in front is what the file has.
  Read r = readSong(folder,
                    id3Tag(3, id3Frame(3, "TIT2", textBody(0, bytesOf("id3")))) + flacFile(44100, {}));
  EXPECT_EQ(r.info.title, "id3");

  // The day atom's name is split in two literals because 'd' and 'a' are hex digits and would be
  // swallowed by the \xA9 escape; 'n' is not, so "\xA9nam" can stay whole. The trkn payload holds
  // track 4 of 9.
  Bytes items = atom("\xA9nam", dataAtom(1, bytesOf("M"))) +
                atom(
                    "\xA9"
                    "day",
                    dataAtom(1, bytesOf("2021-02-03"))) +
                atom("trkn", dataAtom(0, Bytes{0, 0, 0, 4, 0, 9, 0, 0})) +
                atom("covr", dataAtom(13, Front));
  for (bool moovFirst : {true, false}) {
    // 110250 samples at a timescale of 44100 are 2.5 s. With the movie last, the reader has to
    // step over the media data to reach it.
    r = readSong(folder, mp4File(44100 * 5 / 2, items, moovFirst));
    EXPECT_EQ(r.kind, StreamKind::Mp4);
    EXPECT_EQ(r.ms, 2500);
    EXPECT_EQ(r.info, (TrackInfo{"M", "", "", 2021, 4}));
    EXPECT_EQ(r.picture, Front);
  }
  // A 64-bit media data size in front of the movie.
  Bytes moovFirst = mp4File(44100, items, true, 0);
  const long ftyp = 24, emptyMdat = 8;
  // A size field of 1 means that the real size follows the type as 64 bits. It counts the 16-byte
  // header too, hence 16 + 50.
  Bytes large = be32(1) + bytesOf("mdat") + be64(16 + 50) + Bytes(50, 0);
  // Puts the large atom between ftyp (24 bytes) and the movie, and drops the empty mdat of 8 bytes
  // from the end.
  r = readSong(folder, Bytes(moovFirst.begin(), moovFirst.begin() + ftyp) + large +
                           Bytes(moovFirst.begin() + ftyp, moovFirst.end() - emptyMdat));
  EXPECT_EQ(r.kind, StreamKind::Mp4);
  EXPECT_EQ(r.info.title, "M");
}

// Sizes that lie: what comes before the lie is kept, nothing past the file
// is believed, and a file whose stream cannot be measured is no audio.
TEST(ContainerTags, LyingAndCutFiles) {
  TempFolder folder;
  Bytes flacLying = flacFile(44100, {{4, vorbisComments({"TITLE=kept"})}, {6, pictureBlock(3, Front)}});
  // Counting back from the end: 64 audio bytes, the picture body, then the three length bytes of
  // its header. They now claim 16777215 bytes.
  std::fill_n(flacLying.end() - 64 - long(pictureBlock(3, Front).size()) - 3, 3, 0xFF);
  Bytes noRate = flacFile(44100, {});
  // The stream information starts at 8 and its sample rate at 18, taking 20 bits: two bytes and
  // the upper half of the third. The lower half belongs to the channels and sample size and is
  // kept.
  noRate[18] = noRate[19] = 0, noRate[20] &= 0x0F;
  Bytes hugeCount = vorbisComments({"TITLE=kept"});
  // The count follows the vendor's length and its four letters, so it sits at 8 to 11.
  hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xFF;
  Bytes hugeField = vorbisComments({"TITLE=kept", "ARTIST=x"});
  // Skips vendor length, vendor, count, first length and the ten bytes of "TITLE=kept" to reach
  // the second field's length.
  std::fill_n(hugeField.begin() + 4 + 4 + 4 + 4 + 10, 4, 0xF0);
  Bytes items = atom("\xA9nam", dataAtom(1, bytesOf("kept"))) + be32(4) +
                bytesOf(
                    "\xA9"
                    "ART") +
                Bytes(20, 'x');
  Bytes mp4 = mp4File(44100, items, true);
  // The cut at 200 falls in the second page. Its body starts at 86 and the title ends at 119, so
  // the title is whole while the 400-byte field is not.
  Bytes ogg = oggFile({vorbisId(), vorbisCommentPacket({"TITLE=kept", std::string(400, 'x')}), Bytes{5}},
                      44100, 100);
  Bytes noMoov = atom("ftyp", bytesOf("M4A ")) + atom("mdat", Bytes(100, 0));
  struct Case {
    const char* name;
    Bytes bytes;
    StreamKind kind;
    std::string title;
  } cases[] = {
      {"a FLAC block longer than the file", flacLying, StreamKind::Flac, "kept"},
      {"FLAC without a sample rate", noRate, StreamKind::None, ""},
      {"four billion comments", flacFile(44100, {{4, hugeCount}}), StreamKind::Flac, "kept"},
      {"a comment of four gigabytes", oggFile({opusHead(2, 0), bytesOf("OpusTags") + hugeField}, 48000),
       StreamKind::Opus, "kept"},
      {"a comment count beyond its packet",
       oggFile({vorbisId(), Bytes{3} + bytesOf("vorbis") + le32(0) + le32(1),
                le32(10) + bytesOf("TITLE=evil")},
               44100),
       StreamKind::Vorbis, ""},
      {"Ogg cut in its comments", Bytes(ogg.begin(), ogg.begin() + 200), StreamKind::Vorbis, "kept"},
      {"an MP4 atom smaller than its header", mp4, StreamKind::Mp4, "kept"},
      {"MP4 without a movie", noMoov, StreamKind::None, ""},
  };
  // In the case of the count beyond its packet, the following packet is shaped like a valid
  // comment; its title showing up would mean that the list was read across the packet boundary.
  for (const Case& c : cases) {
    Read r = readSong(folder, c.bytes);
    EXPECT_EQ(r.kind, c.kind) << c.name;
    EXPECT_EQ(r.info.title, c.title) << c.name;
    EXPECT_TRUE(r.picture.empty()) << c.name;
  }
}

// An album of FLAC, Opus and MP4 songs is listed, named and covered by
// the same callers as an MP3 album.
TEST(ContainerTags, AnAlbumOfTheNewFormatsThroughTheReadersCallers) {
  ArtFolders f;
  Bytes cover = jpegOf(40, 40);
  std::string flac = f.put(
      "1.flac", flacFile(44100 * 215, {{4, vorbisComments({"TITLE=One", "ARTIST=Band", "ALBUM=Record"})},
                                       {6, pictureBlock(3, cover)}}));
  std::string opus =
      f.put("2.opus", oggFile({opusHead(2, 312), opusTags({"TITLE=Two"})}, 48000 * 61 + 312));
  std::string m4a =
      f.put("3.m4a", mp4File(44100 * 5, atom("\xA9nam", dataAtom(1, bytesOf("Three"))), false));
  MediaInfoReader reader;

  LoadedTracks list = loadTracks(f.album, {flac, opus, m4a}, &reader);
  EXPECT_EQ(list.rows, (std::vector<TrackRow>{{"One", 215}, {"Two", 61}, {"Three", 5}}));
  // With no songs given, the rows can only come from what the first call stored in the folder.
  LoadedTracks cached = loadTracks(f.album, {}, &reader);
  EXPECT_TRUE(cached.fromCache);
  EXPECT_EQ(cached.rows, list.rows);

  // The album flow: names from the first song, its front cover saved as folder.jpg.
  Surface placeholder;
  loadImageData(placeholder, jpegOf(8, 8).data(), jpegOf(8, 8).size(), FitNative, 0, 0);
  AlbumLoadOptions options;
  options.reader = &reader;
  options.extractionFile = f.cache + "/kivaf.bmp";
  options.coverSide = 152;
  options.placeholderCover = &placeholder;
  // Answers with the FLAC file for whatever folder is asked, as it is the one song here with an
  // album, an artist and a picture.
  options.firstSong = [&](const std::string&) { return flac; };
  AlbumEntry entry;
  entry.folder = f.album;
  ASSERT_TRUE(loadAlbumEntry(entry, AlbumLoad::Foreground, options));
  EXPECT_EQ(entry.albumName, "Record");
  EXPECT_EQ(entry.artist, "Band");
  EXPECT_EQ(entry.cover.width, 152);
  EXPECT_TRUE(exists(f.album + "/kiv1.tag"));
  // The shown cover is scaled to 152, but the saved file must be the embedded 40 by 40 JPEG byte
  // for byte.
  EXPECT_EQ(readBytes(f.album + "/folder.jpg"), cover);

  // Now playing: the song's tags, the folder's picture.
  std::filesystem::remove(f.album + "/folder.jpg");
  // With folder.jpg gone, the song's own picture is the source left, and reading the song must put
  // the file back.
  ArtOptions art;
  art.extractionFile = f.cache + "/kiv.bmp";
  TrackInfo info;
  {
    std::lock_guard hold(reader.objectLock());
    reader.open(flac);
    EXPECT_TRUE(readSongInfo(&reader, flac, art, info));
    reader.close();
  }
  EXPECT_EQ(info, (TrackInfo{"One", "Band", "Record", 0, 0}));
  EXPECT_EQ(readBytes(f.album + "/folder.jpg"), cover);
}

}  // namespace
}  // namespace kiv
