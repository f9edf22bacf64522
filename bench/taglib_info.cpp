// What kiv-info prints, as a TagLib program: FileRef with audio properties,
// then title, artist and album, one line per file through one stream.
#include <fileref.h>
#include <tag.h>

#include <cstdio>

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    TagLib::FileRef file(argv[i], true, TagLib::AudioProperties::Average);
    int ms = file.audioProperties() ? file.audioProperties()->lengthInMilliseconds() : 0;
    TagLib::Tag* tag = file.tag();
    std::printf("{\"file\":\"%s\",\"duration_ms\":%d,\"title\":\"%s\",\"artist\":\"%s\",\"album\":\"%s\"}\n",
                argv[i], ms, tag ? tag->title().toCString(true) : "", tag ? tag->artist().toCString(true) : "",
                tag ? tag->album().toCString(true) : "");
  }
  return 0;
}
