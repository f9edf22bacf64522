// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/code_page.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>

namespace kiv {
namespace {

static_assert(sizeof(wchar_t) == 4, "the converters deliver UCS-4 code points");

constexpr uint32_t Windows1252 = 1252;

// Every one is a Microsoft code page under glibc's name "CP<number>".
constexpr uint32_t Known[] = {866,  874,  932,  936,  949,  950,  1250, 1251,
                              1252, 1253, 1254, 1255, 1256, 1257, 1258};

// 0x80..0x9F of Windows-1252; the five unassigned bytes map to themselves.
constexpr char16_t Windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

const iconv_t NoConverter = reinterpret_cast<iconv_t>(-1);

bool isKnown(uint32_t codePage) {
  return std::binary_search(std::begin(Known), std::end(Known), codePage);
}

iconv_t openConverter(uint32_t codePage) {
  return iconv_open("WCHAR_T", ("CP" + std::to_string(codePage)).c_str());
}

// An iconv_t may not be shared between threads: each keeps its own, for the
// code page it read last.
class ThreadConverter {
 public:
  ThreadConverter() = default;
  ThreadConverter(const ThreadConverter&) = delete;
  ThreadConverter& operator=(const ThreadConverter&) = delete;
  ~ThreadConverter() { close(); }

  // NoConverter when the system cannot convert the code page.
  iconv_t get(uint32_t codePage) {
    if (codePage != codePage_) {
      close();
      cd_ = openConverter(codePage);
      codePage_ = codePage;
    }
    return cd_;
  }

 private:
  void close() {
    if (cd_ != NoConverter) iconv_close(cd_);
    cd_ = NoConverter;
  }

  uint32_t codePage_ = DefaultCodePage;
  iconv_t cd_ = NoConverter;
};

std::u16string decodeWindows1252(std::span<const uint8_t> bytes, size_t maxUnits) {
  std::u16string out;
  for (uint8_t b : bytes) {
    if (b == 0 || out.size() == maxUnits) break;
    out.push_back(b >= 0x80 && b < 0xA0 ? Windows1252High[b - 0x80] : char16_t{b});
  }
  return out;
}

// False, adding nothing, when the character does not fit.
bool appendCharacter(std::u16string& out, char32_t c, size_t maxUnits) {
  if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) c = 0xFFFD;
  size_t units = c >= 0x10000 ? 2 : 1;
  if (out.size() + units > maxUnits) return false;
  if (units == 2) {
    c -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 | c >> 10));
    out.push_back(static_cast<char16_t>(0xDC00 | (c & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(c));
  }
  return true;
}

std::u16string convert(iconv_t cd, std::span<const uint8_t> bytes, size_t maxUnits) {
  std::u16string out;
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* in = reinterpret_cast<char*>(const_cast<uint8_t*>(bytes.data()));
  size_t inLeft = bytes.size();
  wchar_t chars[64];
  for (;;) {
    // With the input used up, the converter still gives out a character it
    // held back to see whether a combining mark follows.
    bool flushing = inLeft == 0;
    char* outPos = reinterpret_cast<char*>(chars);
    size_t outLeft = sizeof chars;
    size_t result = flushing ? iconv(cd, nullptr, nullptr, &outPos, &outLeft)
                             : iconv(cd, &in, &inLeft, &outPos, &outLeft);
    int error = result == size_t(-1) ? errno : 0;
    size_t produced = (sizeof chars - outLeft) / sizeof(wchar_t);
    for (size_t i = 0; i < produced; ++i)
      if (!appendCharacter(out, static_cast<char32_t>(chars[i]), maxUnits)) return out;
    if (error == E2BIG) continue;
    if (flushing) return out;
    if (error != 0) {
      // An undefined or unfinished sequence: one replacement, then on from
      // the next byte.
      if (!appendCharacter(out, 0xFFFD, maxUnits)) return out;
      ++in;
      --inLeft;
    }
  }
}

}  // namespace

std::span<const uint32_t> knownCodePages() { return Known; }

bool codePageSupported(uint32_t codePage) {
  if (codePage == DefaultCodePage || codePage == Windows1252) return true;
  if (!isKnown(codePage)) return false;
  iconv_t cd = openConverter(codePage);
  if (cd == NoConverter) return false;
  iconv_close(cd);
  return true;
}

std::u16string decodeCodePage(std::span<const uint8_t> bytes, size_t maxUnits, uint32_t codePage) {
  if (codePage == DefaultCodePage || codePage == Windows1252 || !isKnown(codePage))
    return decodeWindows1252(bytes, maxUnits);
  thread_local ThreadConverter converter;
  iconv_t cd = converter.get(codePage);
  if (cd == NoConverter) return decodeWindows1252(bytes, maxUnits);
  return convert(cd, bytes.first(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin()), maxUnits);
}

}  // namespace kiv
