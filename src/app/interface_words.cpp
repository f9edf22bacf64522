#include "app/interface_words.h"

#include <fcntl.h>
#include <unistd.h>

#include "app/app.h"
#include "base/utf16.h"
#include "graphics/text.h"

namespace kiv {

namespace {

constexpr size_t ReadBytes = 512;
constexpr uint32_t White = colourRef(255, 255, 255), Black = 0;
constexpr uint32_t NearBlack = colourRef(0x0A, 0x0A, 0x0A), LightGrey = colourRef(0xC8, 0xC8, 0xC8);

}  // namespace

std::u16string readWordsFile(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  unsigned char bytes[ReadBytes];
  size_t got = 0;
  while (got < ReadBytes) {
    ssize_t n = ::read(fd, bytes + got, ReadBytes - got);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  ::close(fd);
  std::u16string text;
  for (size_t i = 0; i + 1 < got; i += 2) text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  return text;
}

std::string lookupWord(std::u16string_view text, std::u16string_view key, const std::string& fallback,
                       size_t maxUnits) {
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
  renderText(cap.nowPlaying, app.fonts, small, 700, NearBlack, lookupWord(text, u"s_NowPlaying=", "Now Playing", 30),
             TextCentre | TextWordBreak, s * (app.skin.buttonFrameWidth - 4), s * app.skin.buttonHeight, 0, LightGrey);
  picture(cap.ellipsis, "...", button, NearBlack, LightGrey);
}

}  // namespace kiv
