// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/media_info_reader.h"

#include <algorithm>
#include <limits>

#include "media/file_name_title.h"
#include "media/flac.h"
#include "media/id3_tags.h"
#include "media/mp4.h"

namespace kiv {

// Identifies a music file by trying one parser after another, FLAC, Ogg, MP4, MPEG, then WAVE, and
// keeps the first match's header and sample count. durationMs computes from those two, while
// readTags uses the kind and the Ogg codec to choose the tag format. A file no parser accepts
// stays open with kind None, so its ID3 tags can still be read. Where both locks are taken,
// objectLock_ comes before fileLock_.
bool MediaInfoReader::open(const std::string& path) {
  std::lock_guard object(objectLock_);
  close();
  std::lock_guard fileGuard(fileLock_);
  openError_ = file_.open(path);
  if (openError_ != 0) return false;
  path_ = path;
  uint64_t flacMarker = 0;
  if (findFlacMarker(file_, flacMarker) && parseFlac(file_, flacMarker, container_))
    return useContainer(StreamKind::Flac);
  if (parseOgg(file_, oggCodec_, container_)) {
    return useContainer(oggCodec_ == OggCodec::Vorbis ? StreamKind::Vorbis
                        : oggCodec_ == OggCodec::Opus ? StreamKind::Opus
                                                      : StreamKind::Flac);
  }
  // readTags tests oggCodec_ before the kind, so a value left by the failed parse would send an
  // MP4 file to the Ogg tag reader.
  oggCodec_ = OggCodec::None;
  if (parseMp4(file_, container_)) return useContainer(StreamKind::Mp4);
  container_ = ContainerStream{};
  auto head = file_.head();
  MpegStream mpeg;
  if (looksLikeMpegAudio(head) && analyseMpeg(file_, id3v2TagLength(head), mpeg)) {
    kind_ = StreamKind::Mpeg;
    streamInfo_ = mpeg.header;
    totalSamples_ = mpeg.totalSamples;
    return true;
  }
  if (parseWave(file_, wave_)) {
    kind_ = StreamKind::Wave;
    streamInfo_ = wave_.header;
    totalSamples_ = wave_.totalSamples;
    return true;
  }
  wave_ = WaveStream{};
  return false;
}

bool MediaInfoReader::useContainer(StreamKind kind) {
  kind_ = kind;
  streamInfo_ = container_.header;
  totalSamples_ = container_.totalSamples;
  return true;
}

// openError_ and the tag code page outlast a close.
void MediaInfoReader::close() {
  std::lock_guard object(objectLock_);
  std::lock_guard fileGuard(fileLock_);
  file_.close();
  wave_ = WaveStream{};
  container_ = ContainerStream{};
  oggCodec_ = OggCodec::None;
  streamInfo_ = FrameHeader{};
  totalSamples_ = 0;
  path_.clear();
  kind_ = StreamKind::None;
}

// 441000 samples at 44100 Hz give 10000 ms. The cap, about 24.8 days, keeps the cast within
// int32_t, as converting a larger double is undefined.
int32_t MediaInfoReader::durationMs() const {
  if (kind_ == StreamKind::None || streamInfo_.sampleRate <= 0) return 0;
  double ms = double(totalSamples_) / streamInfo_.sampleRate * 1000.0;
  return static_cast<int32_t>(std::min(ms, double(std::numeric_limits<int32_t>::max())));
}

bool MediaInfoReader::readTags(TrackInfo& info, bool fastPictures, const std::string& picturePath) {
  std::lock_guard fileGuard(fileLock_);
  if (!file_.isOpen()) return false;
  // Comes first because FLAC inside Ogg has kind Flac too, but its comments are read through the
  // Ogg reader.
  if (oggCodec_ != OggCodec::None) return readOggTags(file_, oggCodec_, container_, info, picturePath);
  if (kind_ == StreamKind::Mp4) return readMp4Tags(file_, container_, info, picturePath);
  if (kind_ == StreamKind::Flac && readFlacTags(file_, container_, info, picturePath)) return true;
  // An ID3v2 tag with none of the wanted frames still counts as found, so ID3v1 is not consulted
  // then.
  if (readId3v2(file_, info, fastPictures, picturePath, tagCodePage_)) return true;
  return readId3v1(file_.tail(), info, tagCodePage_);
}

bool MediaInfoReader::setTagCodePage(uint32_t codePage) {
  bool supported = codePageSupported(codePage);
  std::lock_guard object(objectLock_);
  tagCodePage_ = supported ? codePage : DefaultCodePage;
  return supported;
}

std::unique_ptr<MediaInfoReader> createSharedReader() { return std::make_unique<MediaInfoReader>(); }

bool displayTitle(MediaInfoReader* reader, const std::string& songPath, bool fastPictures,
                  std::string& title) {
  title.clear();
  if (reader == nullptr) return false;
  TrackInfo info;
  // The result can be ignored: without a tag the title stays empty and titleToShow takes the file
  // name.
  reader->readTags(info, fastPictures, {});
  title = titleToShow(info, songPath);
  return true;
}

std::string titleToShow(const TrackInfo& tags, std::string_view songPath) {
  return tags.title.empty() ? fileNameTitle(songPath) : tags.title;
}

}  // namespace kiv
