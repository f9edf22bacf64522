// SPDX-License-Identifier: GPL-3.0-or-later
// Tag texts in the legacy code pages, through the text frame decoder that
// every ISO-8859-1 frame and ID3v1 field goes through.
#include "media/code_page.h"

#include <gtest/gtest.h>

#include <latch>
#include <thread>

#include "media/media_fixtures.h"
#include "media/tag_text.h"

namespace kiv {
namespace {

using namespace test;
using namespace std::string_literals;

std::string decoded(const std::string& bytes, uint32_t codePage) {
  std::string text;
  EXPECT_TRUE(decodeTagText(Bytes{0} + bytesOf(bytes), text, codePage));
  return text;
}

struct CodePageCase {
  uint32_t codePage;
  std::string bytes;
  const char* text;
};

TEST(DecodeCodePage, EachCodePageReadsItsOwnText) {
  const CodePageCase cases[] = {
      {866, "\x8F\xE0\xA8\xA2\xA5\xE2", "Привет"},
      {874, "\xCA\xC7\xD1\xCA\xB4\xD5", "สวัสดี"},
      {932, "\x93\xFA\x96\x7B\x8C\xEA\x82\xCC\x83\x5E\x83\x43\x83\x67\x83\x8B", "日本語のタイトル"},
      {936, "\xD6\xD0\xCE\xC4\xB8\xE8\xC7\xFA\x80", "中文歌曲€"},
      {949, "\xC7\xD1\xB1\xB9\xBE\xEE \xB3\xEB\xB7\xA1", "한국어 노래"},
      {950, "\xBB\x4F\xC6\x57\xBA\x71\xA6\xB1", "臺灣歌曲"},
      {1250, "P\xF8\xEDli\x9A \x9Elu\x9Dou\xE8k\xFD k\xF9\xF2", "Příliš žluťoučký kůň"},
      {1251, "\xCA\xE8\xED\xEE \x97 \xC3\xF0\xF3\xEF\xEF\xE0", "Кино — Группа"},
      {1252, "Caf\xE9 \x80\x81", "Café €\u0081"},
      {1253, "\xC5\xEB\xEB\xE7\xED\xE9\xEA\xDC", "Ελληνικά"},
      {1254,
       "T\xFCrk\xE7"
       "e \xFE"
       "ark\xFD",
       "Türkçe şarkı"},
      {1255, "\xF9\xEC\xE5\xED", "שלום"},
      {1256, "\xE3\xD1\xCD\xC8\xC7", "مرحبا"},
      {1257, "Lietuvi\xF8 daina", "Lietuvių daina"},
      // A base letter and its tone mark come out as one character.
      {1258, "Ti\xEA\xECng Vi\xEA\xF2t", "Tiếng Việt"},
      // The last letter is held back in case a mark follows; it still comes.
      {1258, "Ti\xEA", "Tiê"},
  };
  for (const CodePageCase& c : cases) EXPECT_EQ(decoded(c.bytes, c.codePage), c.text) << c.codePage;
}

TEST(DecodeCodePage, DefaultAndUnsupportedReadTheWindows1252Table) {
  // The table maps the unassigned 0x81 to itself, where a converter refuses it.
  for (uint32_t codePage : {0u, 1252u, 1234u, 65001u})
    EXPECT_EQ(decoded("\x80\x81\x9F\xE9", codePage), "€\u0081Ÿé") << codePage;
}

TEST(DecodeCodePage, WhichCodePagesAreSupported) {
  EXPECT_TRUE(codePageSupported(DefaultCodePage));
  for (uint32_t codePage : knownCodePages()) EXPECT_TRUE(codePageSupported(codePage)) << codePage;
  for (uint32_t codePage : {1u, 437u, 1234u, 65001u, 0xFFFFFFFFu})
    EXPECT_FALSE(codePageSupported(codePage)) << codePage;
}

TEST(DecodeCodePage, UndefinedBytesBecomeReplacementCharacters) {
  const CodePageCase cases[] = {
      {1251,
       "a\x98"
       "b",
       "a\uFFFD"
       "b"},                                        // unassigned in Windows-1251
      {1253, "\xAA\xC1", "\uFFFDΑ"},                // unassigned in Windows-1253
      {932, "a\x82", "a\uFFFD"},                    // a lead byte the text ends on
      {932, "\x82 x", "\uFFFD x"},                  // a lead byte without its second
      {949, "\xC7\xD1\xFF\xB1\xB9", "한\uFFFD국"},  // no character starts with FF
      {932, "\x93\xFA\0\x96\x7B"s, "日"},           // NUL ends the text
  };
  for (const CodePageCase& c : cases) EXPECT_EQ(decoded(c.bytes, c.codePage), c.text) << c.codePage;
}

TEST(DecodeCodePage, TwoByteCharactersAreNeverCutInHalf) {
  // One double-byte character each: what the limit of 254 units does to it.
  const CodePageCase kanji[] = {{932, "\x93\xFA", "日"},
                                {936, "\xD6\xD0", "中"},
                                {949, "\xC7\xD1", "한"},
                                {950, "\xBB\x4F", "臺"}};
  for (const CodePageCase& c : kanji) {
    std::string a253(253, 'a');
    EXPECT_EQ(decoded(a253 + c.bytes + "z", c.codePage), a253 + c.text) << c.codePage;
    EXPECT_EQ(decoded(a253 + "a" + c.bytes, c.codePage), a253 + "a") << c.codePage;
    // 254 characters of two bytes each: the limit counts units, not bytes.
    std::string many, expected;
    for (int i = 0; i < 300; ++i) many += c.bytes;
    for (int i = 0; i < 254; ++i) expected += c.text;
    EXPECT_EQ(decoded(many, c.codePage), expected) << c.codePage;
  }
  EXPECT_EQ(decoded(std::string(254, 'a') + "\x98", 1251), std::string(254, 'a'));
}

TEST(DecodeCodePage, UnicodeFramesIgnoreTheCodePage) {
  const Bytes frames[] = {{1, 0xFF, 0xFE, 0x1A, 0x04, 'x', 0}, {2, 0x04, 0x1A}, {3, 0xD0, 0x9A}};
  for (const Bytes& frame : frames) {
    std::string plain, paged;
    ASSERT_TRUE(decodeTagText(frame, plain, DefaultCodePage));
    ASSERT_TRUE(decodeTagText(frame, paged, 932));
    EXPECT_EQ(paged, plain);
    EXPECT_EQ(plain.substr(0, 2), "К");
  }
}

TEST(DecodeCodePage, ThreadsDecodeDifferentCodePagesAtOnce) {
  std::latch start(2);
  auto decodeMany = [&](uint32_t codePage, const char* bytes, const char* text, int& wrong) {
    start.arrive_and_wait();
    for (int i = 0; i < 20000; ++i) {
      std::string got;
      decodeTagText(Bytes{0} + bytesOf(bytes), got, codePage);
      wrong += got != text;
    }
  };
  int wrongCyrillic = 0, wrongJapanese = 0;
  std::thread other(decodeMany, 932, "\x93\xFA\x96\x7B", "日本", std::ref(wrongJapanese));
  decodeMany(1251, "\xCA\xE8\xED\xEE", "Кино", wrongCyrillic);
  other.join();
  EXPECT_EQ(wrongCyrillic, 0);
  EXPECT_EQ(wrongJapanese, 0);
}

}  // namespace
}  // namespace kiv
