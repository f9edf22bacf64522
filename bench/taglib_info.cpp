// SPDX-License-Identifier: GPL-3.0-or-later
// What kiv-info prints, as a TagLib program: FileRef with audio properties
// (length, channels, sample rate, bitrate), then title, artist, album, year
// and track, one line per file through one stream.
#include <fileref.h>
#include <tag.h>

#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    TagLib::FileRef file(argv[i], true, TagLib::AudioProperties::Average);
    TagLib::AudioProperties* p = file.audioProperties();
    TagLib::Tag* tag = file.tag();
    std::printf(
        "{\"file\":\"%s\",\"duration_ms\":%d,\"channels\":%d,\"sample_rate\":%d,\"bitrate\":%d,"
        "\"title\":\"%s\","
        "\"artist\":\"%s\",\"album\":\"%s\",\"year\":%u,\"track\":%u}\n",
        argv[i], p ? p->lengthInMilliseconds() : 0, p ? p->channels() : 0, p ? p->sampleRate() : 0,
        p ? p->bitrate() : 0, tag ? tag->title().toCString(true) : "",
        tag ? tag->artist().toCString(true) : "", tag ? tag->album().toCString(true) : "",
        tag ? tag->year() : 0, tag ? tag->track() : 0);
  }
  return 0;
}
