// SPDX-License-Identifier: GPL-3.0-or-later
// Songs with pictures inside, picture files, and folders that cannot be
// written, for the album-art tests.
#pragma once

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

#include "graphics/image_fixtures.h"
#include "media/media_fixtures.h"
#include "media/track_list.h"

namespace kiv::test {

// A folder's track list as the panels load it, every row decoded.
struct LoadedTracks {
  std::vector<TrackRow> rows;
  bool fromCache = false;
};
inline LoadedTracks loadTracks(const std::string& folder, const std::vector<std::string>& songs,
                               MediaInfoReader* reader, const MediaLog& log = nullptr) {
  StoredTrackList stored = loadStoredTrackList(
      folder, songs.size(), [&](size_t i) { return songs[i]; }, reader, true, log);
  LoadedTracks list{{}, stored.fromCache};
  for (size_t i = 0; i < stored.size(); ++i) list.rows.push_back(stored.row(i));
  return list;
}

inline Bytes jpegOf(int w, int h) { return encodeJpeg(gradientRgb(w, h), w, h); }

struct SongTags {
  std::string title, artist, album;
  Bytes picture;  // a JPEG; none when empty
};

// An MP3 of three frames with an ID3v2.3 tag holding what is set.
inline Bytes songBytes(const SongTags& tags) {
  Bytes frames;
  for (auto [id, value] :
       {std::pair{"TIT2", &tags.title}, {"TPE1", &tags.artist}, {"TALB", &tags.album}})
    if (!value->empty()) frames += id3Frame(3, id, textBody(0, bytesOf(*value)));
  if (!tags.picture.empty())
    frames += id3Frame(3, "APIC", Bytes{0} + bytesOf("image/jpeg") + Bytes{0, 3, 0} + tags.picture);
  Bytes tag = frames.empty() ? Bytes{} : id3Tag(3, frames);
  return tag + mpegFrames(Cbr128Header, Cbr128Length, 3);
}

// Runs body in a child process that cannot write to folder (made read-only;
// root gives up its rights first, since permission bits do not stop it).
// The folder's parents must let others through. True when body returned true.
inline bool withReadOnlyFolder(const std::string& folder, const std::function<bool()>& body) {
  chmod(folder.c_str(), 0555);
  pid_t child = fork();
  if (child == 0) {
    constexpr uid_t Nobody = 65534;
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(Nobody, Nobody, Nobody) != 0 ||
                           setresuid(Nobody, Nobody, Nobody) != 0))
      _exit(2);
    _exit(body() ? 0 : 1);
  }
  int status = -1;
  waitpid(child, &status, 0);
  chmod(folder.c_str(), 0755);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A folder others may enter, holding an album folder and a place for the
// extraction files that anyone may write.
struct ArtFolders {
  TempFolder root;
  std::string album = root.file("Band - Album");
  std::string cache = root.file("cache");
  ArtFolders() {
    chmod(root.path().c_str(), 0755);
    mkdir(album.c_str(), 0755);
    mkdir(cache.c_str(), 0777);
    chmod(cache.c_str(), 0777);
  }
  std::string put(const std::string& name, const Bytes& bytes) const {
    std::string path = album + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    chmod(path.c_str(), 0644);
    return path;
  }
};

}  // namespace kiv::test
