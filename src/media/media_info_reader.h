// SPDX-License-Identifier: GPL-3.0-or-later
// Answers, for a music file and without playing it: can the program measure
// it (MPEG audio, also inside RIFF, WAV, FLAC, Ogg Vorbis, Opus or MP4), how
// long is it, what do its tags say. The app owns one reader, shared by the main thread and the
// album-flow cache worker.
//
// Calling order: open, then any number of durationMs and readTags, then
// close. A caller on either thread holds objectLock() from before its open
// until after its close; open and close take it again (it is re-entrant),
// durationMs and readTags rely on the caller holding it.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "media/code_page.h"
#include "media/container_stream.h"
#include "media/media_file.h"
#include "media/mpeg_audio.h"
#include "media/ogg.h"
#include "media/track_info.h"
#include "media/wave_format.h"

namespace kiv {

// FLAC is Flac whether it stands alone or lies in Ogg.
enum class StreamKind : int32_t {
  None = 0,
  Mpeg = 1,
  Wave = 3,
  Flac = 4,
  Vorbis = 5,
  Opus = 6,
  Mp4 = 7
};

class MediaInfoReader {
 public:
  // True when the file is of a kind above and could be measured. The file
  // stays open for readTags whenever it could be opened at all.
  bool open(const std::string& path);
  void close();

  // 0 when nothing is measured.
  int32_t durationMs() const;

  // Reads the tags of the file of the last open; true when a tag was found:
  // the comments of FLAC (failing them, ID3 tags around it), Vorbis and
  // Opus, the item list of MP4, else an ID3v2 or, failing that, an ID3v1
  // tag. Fields the tag lacks are left as they were. A non-empty
  // picturePath receives the embedded picture (of several, the front
  // cover where the format tells it).
  bool readTags(TrackInfo& info, bool fastPictures, const std::string& picturePath);

  // The code page of ID3v1 texts and of frames declared ISO-8859-1, for the
  // readTags calls that follow (the other tag formats are UTF-8). False, and Windows-1252 from then on,
  // for one that is not supported (code_page.h).
  bool setTagCodePage(uint32_t codePage);

  std::recursive_mutex& objectLock() { return objectLock_; }

  StreamKind kind() const { return kind_; }
  const FrameHeader& streamInfo() const { return streamInfo_; }
  uint64_t totalSamples() const { return totalSamples_; }
  // The path of the last open whose file could be opened; empty after close.
  const std::string& path() const { return path_; }
  // errno of the last open that could not open the file, else 0.
  int openError() const { return openError_; }

 private:
  bool useContainer(StreamKind kind);

  std::recursive_mutex fileLock_;    // every read of file_
  std::recursive_mutex objectLock_;  // open and close as a whole
  MediaFile file_;
  std::string path_;
  StreamKind kind_ = StreamKind::None;
  uint64_t totalSamples_ = 0;
  FrameHeader streamInfo_;
  WaveStream wave_;
  ContainerStream container_;
  OggCodec oggCodec_ = OggCodec::None;
  int openError_ = 0;
  uint32_t tagCodePage_ = DefaultCodePage;
};

// The one reader the app creates at start-up and passes to its users.
std::unique_ptr<MediaInfoReader> createSharedReader();

// The title a song is listed with: its tag title, else its file name without
// the extension. `songPath` is absolute; the reader is open on that song.
// False (and an empty title) only without a reader.
// titleToShow gives the same from tags a caller has read already.
std::string titleToShow(const TrackInfo& tags, std::string_view songPath);
bool displayTitle(MediaInfoReader* reader, const std::string& songPath, bool fastPictures,
                  std::string& title);

}  // namespace kiv
