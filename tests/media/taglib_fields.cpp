// SPDX-License-Identifier: GPL-3.0-or-later
// The fields the container comparison checks, as TagLib reads them: one
// JSON line per file with kiv-info's keys, the picture as its length and a
// hash (the front cover, else the first picture, as the player picks).
#include <fileref.h>
#include <flacfile.h>
#include <mp4file.h>
#include <oggfile.h>
#include <opusfile.h>
#include <tag.h>
#include <vorbisfile.h>
#include <xiphcomment.h>

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Each byte is mixed in by xor and then a multiplication that wraps at 64 bits. The cast to
// uint8_t keeps bytes above 0x7F from being sign-extended, which would change the hash where char
// is signed.
std::string hashOf(const TagLib::ByteVector& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (char c : bytes) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
  // The longest result is 20 digits, a colon, 16 hex digits and the closing zero, 38 bytes in all.
  char text[40];
  std::snprintf(text, sizeof text, "%zu:%016llx", size_t(bytes.size()),
                static_cast<unsigned long long>(h));
  // No picture gives an empty string instead of a length of zero with a hash.
  return bytes.isEmpty() ? "" : text;
}

// The first front cover wins wherever it stands in the list; without one the first picture is
// taken, and an empty list gives empty bytes.
TagLib::ByteVector chosen(const TagLib::List<TagLib::FLAC::Picture*>& pictures) {
  for (auto* p : pictures)
    if (p->type() == TagLib::FLAC::Picture::FrontCover) return p->data();
  return pictures.isEmpty() ? TagLib::ByteVector() : pictures.front()->data();
}

// The casts ask for the real type of the file behind the FileRef. A type not named here, or a null
// file, falls through to empty bytes and so prints an empty picture.
TagLib::ByteVector pictureOf(TagLib::File* file) {
  if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) return chosen(flac->pictureList());
  if (auto* vorbis = dynamic_cast<TagLib::Vorbis::File*>(file))
    return chosen(vorbis->tag()->pictureList());
  if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file))
    return chosen(opus->tag()->pictureList());
  if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
    // MP4 cover art carries an image format but no picture type, so the first entry is taken.
    auto covers = mp4->tag()->item("covr").toCoverArtList();
    return covers.isEmpty() ? TagLib::ByteVector() : covers.front().data();
  }
  return {};
}

// Texts here never hold quotes or backslashes.
void print(const char* key, const TagLib::String& text) {
  std::printf(",\"%s\":\"%s\"", key, text.toCString(true));
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    // Accurate makes TagLib spend more time on the duration in place of a quick estimate.
    TagLib::FileRef ref(argv[i], true, TagLib::AudioProperties::Accurate);
    std::printf("{\"file\":\"%s\"", argv[i]);
    // A file TagLib cannot open still gets its line, holding only the file key, so output lines
    // and arguments stay in step.
    if (!ref.isNull() && ref.audioProperties() != nullptr) {
      auto* p = ref.audioProperties();
      std::printf(",\"duration_ms\":%d,\"sample_rate\":%d,\"channels\":%d", p->lengthInMilliseconds(),
                  p->sampleRate(), p->channels());
    }
    if (!ref.isNull() && ref.tag() != nullptr) {
      TagLib::Tag* tag = ref.tag();
      print("title", tag->title());
      print("artist", tag->artist());
      print("album", tag->album());
      std::printf(",\"year\":%u,\"track\":%u,\"picture\":\"%s\"", tag->year(), tag->track(),
                  hashOf(pictureOf(ref.file())).c_str());
    }
    std::printf("}\n");
  }
  return 0;
}
