// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/interface_words.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "context/app.h"
#include "base/utf16.h"
#include "graphics/text.h"

namespace kiv {

namespace {

constexpr size_t ReadBytes = 512;  // 256 UTF-16 characters
constexpr size_t ReadUnits = ReadBytes / 2;
// Enough UTF-8 for those 256 characters at four bytes each.
constexpr size_t ReadUtf8Bytes = 4 * ReadUnits;
constexpr uint32_t White = colourRef(255, 255, 255), Black = 0;
constexpr uint32_t NearBlack = colourRef(0x0A, 0x0A, 0x0A), LightGrey = colourRef(0xC8, 0xC8, 0xC8);
constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The read may end inside a character; what is cut off there is not the file's fault.
std::string_view withoutCutCharacter(std::string_view bytes, bool cut) {
  if (!cut) return bytes;
  for (size_t back = 1; back <= 3 && back <= bytes.size(); ++back) {
    const auto c = static_cast<unsigned char>(bytes[bytes.size() - back]);
    // Continuation bytes are stepped over to reach the lead byte, which tells the full length. A
    // read ending in E2 82 stops at back = 2 with length 3, so both bytes are dropped.
    if ((c & 0xC0) == 0x80) continue;
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? bytes.substr(0, bytes.size() - back) : bytes;
  }
  // Three continuation bytes in a row may end a whole four-byte character, so nothing is cut.
  return bytes;
}

// Most Linux editors write UTF-8: a file with its byte-order mark, or one
// that is valid UTF-8 without a zero byte (UTF-16 text of these keys always
// has some) and without the UTF-16 mark, is read as UTF-8.
bool readAsUtf8(std::string_view bytes, bool cut) {
  if (bytes.substr(0, 3) == Utf8Mark) return true;
  if (bytes.substr(0, 2) == "\xFF\xFE" || bytes.find('\0') != std::string_view::npos) return false;
  std::string_view text = withoutCutCharacter(bytes, cut);
  // Decoding replaces invalid bytes, so the text survives the round trip unchanged only if it was
  // valid UTF-8.
  return toUtf8(toUtf16(text)) == text;
}

}  // namespace

std::u16string readWordsFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  char bytes[ReadUtf8Bytes];
  size_t got = 0;
  while (got < ReadUtf8Bytes) {
    ssize_t n = ::read(fd, bytes + got, ReadUtf8Bytes - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  const std::string_view read(bytes, got);
  const bool cut = got == ReadUtf8Bytes;
  std::u16string text;
  if (readAsUtf8(read, cut)) {
    std::string_view utf8 = withoutCutCharacter(read, cut);
    if (utf8.substr(0, 3) == Utf8Mark) utf8.remove_prefix(3);
    text = toUtf16(utf8);
    cutUtf16(text, ReadUnits);
    // Its lines may end with a line feed alone, and a value ends there too.
    std::replace(text.begin(), text.end(), u'\n', u'\r');
    return text;
  }
  const size_t units = std::min(got, ReadBytes) / 2;
  for (size_t i = 0; i < units; ++i)
    text.push_back(static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                         (static_cast<unsigned char>(bytes[2 * i + 1]) << 8)));
  return text;
}

std::string lookupWord(std::u16string_view text, std::u16string_view key, const std::string& fallback,
                       size_t maxUnits) {
  // This is a plain substring search, which is why callers pass the key with its "=". A key with
  // nothing after it gives an empty word, not the fallback.
  size_t at = text.find(key);
  if (at == std::u16string_view::npos) return fallback;
  std::u16string value;
  for (size_t i = at + key.size(); i < text.size() && value.size() < maxUnits; ++i) {
    if (text[i] == u'\r' || text[i] == 0) break;
    value.push_back(text[i]);
  }
  cutUtf16(value, maxUnits);
  return toUtf8(value);
}

void loadInterfaceWords(App& app) {
  const std::u16string text =
      app.paths.configDir.empty() ? std::u16string() : readWordsFile(app.paths.configDir + "/lang.ini");
  CaptionPictures& cap = app.lists.captions;
  const int s = app.geometry.uiScale;
  const int button = app.lists.metrics.labelFontHeight, small = app.lists.metrics.smallFontHeight;
  auto picture = [&](Surface& out, const std::string& word, int height, uint32_t colour, uint32_t back) {
    renderText(out, app.fonts, height, 700, colour, word, TextLeft, 0, 0, 0, back);
  };
  picture(cap.helpMark, " ?", button, White, Black);
  picture(cap.ok, lookupWord(text, u"s_OK=", "OK", 10), button, NearBlack, LightGrey);
  app.words.noService = lookupWord(text, u"s_NoService=", "No Service", 30);
  app.words.flightMode = lookupWord(text, u"s_FlightMode=", "Flight Mode", 30);
  picture(cap.cancel, lookupWord(text, u"s_Cancel=", "Cancel", 30), button, NearBlack, LightGrey);
  const std::string quit = lookupWord(text, u"s_Quit=", "Quit", 30);
  picture(cap.quitLight, quit, button, White, Black);
  picture(cap.quit, quit, button, NearBlack, LightGrey);
  renderText(cap.nowPlaying, app.fonts, small, 700, NearBlack,
             lookupWord(text, u"s_NowPlaying=", "Now Playing", 30), TextCentre | TextWordBreak,
             s * (app.skin.buttonFrameWidth - 4), s * app.skin.buttonHeight, 0, LightGrey);
  picture(cap.ellipsis, "...", button, NearBlack, LightGrey);
}

}  // namespace kiv
