// SPDX-License-Identifier: GPL-3.0-or-later
// kiv-info: shows, one JSON line per file, what the player learns about a
// music file: stream kind, duration, format and tags. It runs the player's
// own reader, so what it prints is what the player shows.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "app/json_line.h"
#include "media/embedded_picture.h"
#include "media/media_info_reader.h"

namespace {

// Reads the options, settles the picture target and the code page, and only then runs the files
// one after another through a single shared reader. Each file adds one JSON line to a string that
// main owns and that goes to standard output in chunks. A file that cannot be opened still gets
// its line and only changes the exit status, while a usage error returns 2 before any JSON line is
// made.
constexpr const char* Usage =
    "Usage: kiv-info [--fast-pictures] [--extract-picture OUT] [--code-page N] FILE...\n";
constexpr const char* Help =
    "Prints one line of JSON per FILE with what KIV sees in it: the kind of\n"
    "stream (\"mpeg\", \"wav\", \"flac\", \"vorbis\", \"opus\", \"mp4\" or \"none\"), its\n"
    "duration and format, its tags (ID3, Vorbis comments or MP4 items) and its\n"
    "display title: the title tag, else the file name without its ending.\n"
    "\n"
    "  --fast-pictures        take JPEG pictures as stored, without undoing the\n"
    "                         unsynchronisation of their bytes (the player's\n"
    "                         fast album picture setting)\n"
    "  --extract-picture OUT  write the embedded picture to OUT, a new name or a\n"
    "                         regular file it replaces (never a link or a\n"
    "                         device); adds \"picture_written\" to each line\n"
    "  --code-page N          read ID3v1 tags and ID3v2 texts declared ISO-8859-1\n"
    "                         in the Windows or DOS code page N (the player's\n"
    "                         TagCodePage setting); 0, the default, is 1252;\n"
    "                         the tags of the other formats are always UTF-8\n"
    "  -h, --help             show this help and exit\n"
    "\n"
    "Exit status: 0 when every FILE could be examined (recognised or not),\n"
    "1 when a FILE could not be opened (its line has an \"error\", and standard\n"
    "error says it too; the other FILEs are still examined), 2 on a\n"
    "usage error, a code page this system cannot read or an OUT that is not a\n"
    "regular file.\n";

// There is no default label, so compilers that check switches over enums can warn when a kind is
// added without a name here.
const char* kindName(kiv::StreamKind kind) {
  switch (kind) {
    case kiv::StreamKind::Mpeg: return "mpeg";
    case kiv::StreamKind::Wave: return "wav";
    case kiv::StreamKind::Flac: return "flac";
    case kiv::StreamKind::Vorbis: return "vorbis";
    case kiv::StreamKind::Opus: return "opus";
    case kiv::StreamKind::Mp4: return "mp4";
    case kiv::StreamKind::None: break;
  }
  return "none";
}

// The working folder, asked once; "" when it cannot be told.
std::string currentFolder() {
  std::vector<char> cwd(4096);
  // ERANGE means the buffer is too small, so it doubles from 4096 to 8192 and so on. Any other
  // error gives the empty string, and absolute() then leaves relative paths as they are.
  while (getcwd(cwd.data(), cwd.size()) == nullptr) {
    if (errno != ERANGE) return {};
    cwd.resize(cwd.size() * 2);
  }
  return cwd.data();
}

// The song lists work with absolute paths; so does the title rule.
std::string absolute(const std::string& path, const std::string& cwd) {
  if ((!path.empty() && path[0] == '/') || cwd.empty()) return path;
  // A working folder of "/" is dropped before joining, so "a.mp3" becomes "/a.mp3" and not
  // "//a.mp3".
  return (cwd == "/" ? "" : cwd) + "/" + path;
}

// The lines go out in large writes, not one per file.
constexpr size_t OutputChunk = 64 * 1024;

void flushOutput(std::string& out) {
  std::fwrite(out.data(), 1, out.size(), stdout);
  out.clear();
}

// The inode of path, 0 when it does not exist; a rename gives a new one.
ino_t inodeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// "866, 874, ... 1258": what --code-page takes besides 0.
std::string codePageList() {
  std::string list;
  for (uint32_t page : kiv::knownCodePages()) list += (list.empty() ? "" : ", ") + std::to_string(page);
  return list;
}

// A decimal number, nothing else; false for anything that is not one.
bool parseCodePage(const std::string& text, uint32_t& codePage) {
  // Nine digits at most keep the value at or below 999999999, which fits in 32 bits, so stoul
  // cannot throw and the cast loses nothing. "1252" passes; "", "-1" and "12x" do not.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  codePage = static_cast<uint32_t>(std::stoul(text));
  return true;
}

std::string openErrorText(int error) {
  // The system's own text for EINVAL speaks of an invalid argument, which would tell the user
  // little about the file.
  return error == EINVAL ? "not a regular file" : std::strerror(error);
}

// Prints the line for one file; false when it could not be opened.
bool describe(kiv::MediaInfoReader& reader, const std::string& file, const std::string& cwd,
              bool fastPictures, const std::string& picturePath, std::string& out) {
  // Held until the function returns, so the open, all the reads and the close happen under one
  // lock.
  std::lock_guard hold(reader.objectLock());
  std::string path = absolute(file, cwd);
  // Failure is not checked here: openError() is asked further down, so a file that fails to open
  // still gets every field before its "error".
  reader.open(path);
  const kiv::FrameHeader& s = reader.streamInfo();
  kiv::JsonLine line;
  line.field("file", file);
  line.field("kind", kindName(reader.kind()));
  line.field("duration_ms", reader.durationMs());
  line.field("version", s.version);
  line.field("layer", s.layer);
  line.field("channels", s.channels);
  line.field("sample_rate", s.sampleRate);
  line.field("bitrate", s.bitrate);
  line.field("total_samples", reader.totalSamples());
  // Has to be taken before readTags(), which is given the picture's path. With no file before and
  // inode 70 after, the picture counts as written; with 70 both times it does not.
  ino_t before = picturePath.empty() ? 0 : inodeOf(picturePath);
  kiv::TrackInfo info;
  line.flag("tags", reader.readTags(info, fastPictures, picturePath));
  line.field("title", info.title);
  line.field("artist", info.artist);
  line.field("album", info.album);
  line.field("year", info.year);
  line.field("track", info.trackNumber);
  line.field("display_title", kiv::titleToShow(info, path));
  if (!picturePath.empty()) {
    ino_t after = inodeOf(picturePath);
    line.flag("picture_written", after != 0 && after != before);
  }
  int error = reader.openError();
  if (error != 0) {
    std::string why = "cannot open: " + openErrorText(error);
    line.field("error", why);
    // Also where a person reading the output sees it: the lines may go to a program.
    std::fprintf(stderr, "kiv-info: %s: %s\n", file.c_str(), why.c_str());
  }
  reader.close();
  out.append(line.str()).push_back('\n');
  // Checked only after a whole line is added, so a chunk may run past 64 KiB but never ends inside
  // a line. What stays below the limit is left for main to flush.
  if (out.size() >= OutputChunk) flushOutput(out);
  return error == 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool fastPictures = false;
  std::string picturePath;
  // Kept as text until the loop ends, so when the option is repeated the last value is the one
  // that is checked.
  std::string codePageText = "0";
  std::vector<std::string> files;
  // Cleared by "--", after which even an argument such as "-h" is taken as a file name.
  bool options = true;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (options && (arg == "-h" || arg == "--help")) {
      std::printf("%s\n%s\nCode pages: 0, %s.\n", Usage, Help, codePageList().c_str());
      return 0;
    } else if (options && arg == "--fast-pictures") {
      fastPictures = true;
    } else if (options && arg == "--extract-picture") {
      // The step to the value comes first, and the test against argc keeps a missing value from
      // being read. An empty name is refused because an empty picturePath means that no picture is
      // wanted.
      if (++i == argc || argv[i][0] == '\0') {
        std::fprintf(stderr, "kiv-info: --extract-picture needs a file name\n%s", Usage);
        return 2;
      }
      picturePath = argv[i];
    } else if (options && arg.rfind("--extract-picture=", 0) == 0) {
      picturePath = arg.substr(std::strlen("--extract-picture="));
    } else if (options && arg == "--code-page") {
      if (++i == argc) {
        std::fprintf(stderr, "kiv-info: --code-page needs a code page number\n%s", Usage);
        return 2;
      }
      codePageText = argv[i];
    } else if (options && arg.rfind("--code-page=", 0) == 0) {
      codePageText = arg.substr(std::strlen("--code-page="));
    } else if (options && arg == "--") {
      options = false;
    } else if (options && arg.size() > 1 && arg[0] == '-') {
      // Reached only by arguments longer than one character, so a lone "-" counts as a file name.
      std::fprintf(stderr, "kiv-info: unknown option %s\n%s", arg.c_str(), Usage);
      return 2;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::fprintf(stderr, "kiv-info: no FILE given\n%sTry 'kiv-info --help'.\n", Usage);
    return 2;
  }
  // Asked once, before any file is opened. The refusal is a phrase that completes "it ..." in the
  // message below; a null pointer means there is no objection.
  if (const char* refusal = picturePath.empty() ? nullptr : kiv::pictureTargetRefusal(picturePath)) {
    std::fprintf(stderr, "kiv-info: will not write the picture to %s: it %s\n", picturePath.c_str(),
                 refusal);
    return 2;
  }
  uint32_t codePage = 0;
  if (!parseCodePage(codePageText, codePage)) {
    std::fprintf(stderr, "kiv-info: a code page is a number, not '%s'\n%s", codePageText.c_str(), Usage);
    return 2;
  }
  auto reader = kiv::createSharedReader();
  // parseCodePage() has only checked that the text is a number; whether that page can be used is
  // the reader's answer.
  if (!reader->setTagCodePage(codePage)) {
    std::fprintf(stderr, "kiv-info: code page %s is not supported; use 0 or one of %s\n",
                 codePageText.c_str(), codePageList().c_str());
    return 2;
  }
  bool allOpened = true;
  std::string cwd = currentFolder(), out;
  // The &= does not short-circuit as && would, so describe() runs for each file even after one has
  // failed.
  for (const std::string& file : files)
    allOpened &= describe(*reader, file, cwd, fastPictures, picturePath, out);
  // Sends the lines still waiting below the chunk size; without it a short run would print
  // nothing.
  flushOutput(out);
  return allOpened ? 0 : 1;
}
