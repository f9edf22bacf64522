// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/interface_words.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace kiv;

TEST(InterfaceWords, LookupFollowsTheFileRules) {
  struct Case {
    std::u16string text;
    const char16_t* key;
    const char* fallback;
    size_t max;
    std::string expected;
  } cases[] = {
      {u"", u"s_OK=", "OK", 10, "OK"},                                         // no file
      {u"s_Quit=Beenden\r\n", u"s_Quit=", "Quit", 30, "Beenden"},              // seven letters
      {u"s_Quit=Beenden\r\n", u"s_OK=", "OK", 10, "OK"},                       // the others stay
      {u"s_OK=Thirteen char\r\n", u"s_OK=", "OK", 10, "Thirteen c"},           // cut at the maximum
      {u"s_Quit=Ende\ns_OK=Ja\r\n", u"s_Quit=", "Quit", 30, "Ende\ns_OK=Ja"},  // bare line feeds run on
      {u"s_OK=\r\n", u"s_OK=", "OK", 10, ""},                                  // an empty word
      {u"s_OK=Ja\r\ns_OK=Nein\r\n", u"s_OK=", "OK", 10, "Ja"},                 // the first one counts
      {u"xx s_Cancel=Abbruch", u"s_Cancel=", "Cancel", 30, "Abbruch"},         // text before the key
  };
  for (const Case& c : cases) EXPECT_EQ(lookupWord(c.text, c.key, c.fallback, c.max), c.expected);
}

TEST(InterfaceWords, OnlyTheFirst512BytesOfAUtf16FileAreRead) {
  char path[] = "/tmp/kiv-lang-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string bytes;
  auto put = [&](const std::u16string& s) {
    for (char16_t c : s) bytes += char(c & 0xFF), bytes += char(c >> 8);
  };
  put(u"s_OK=Oui\r\n");
  put(std::u16string(260, u' '));
  put(u"s_Quit=Fin\r\n");
  ASSERT_EQ(write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  close(fd);
  std::u16string text = readWordsFile(path);
  EXPECT_EQ(text.size(), 256u);
  EXPECT_EQ(lookupWord(text, u"s_OK=", "OK", 10), "Oui");
  EXPECT_EQ(lookupWord(text, u"s_Quit=", "Quit", 30), "Quit");
  unlink(path);
  EXPECT_TRUE(readWordsFile(path).empty());
}

// UTF-8, as Linux editors write it, is read too; other 8-bit text is not.
TEST(InterfaceWords, Utf8FilesAreReadAndOther8BitTextMatchesNoKey) {
  char path[] = "/tmp/kiv-lang-XXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  close(fd);
  auto words = [&](const std::string& bytes) {
    int out = open(path, O_WRONLY | O_TRUNC);
    EXPECT_EQ(write(out, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    close(out);
    return readWordsFile(path);
  };
  struct Case {
    std::string bytes;
    const char16_t* key;
    const char* fallback;
    size_t max;
    std::string expected;
  } cases[] = {
      {"s_OK=Oui\r\n", u"s_OK=", "OK", 10, "Oui"},  // plain ASCII
      {"\xEF\xBB\xBFs_Quit=Schlie\xC3\x9F\r\n", u"s_Quit=", "Quit", 30,
       "Schlie\xC3\x9F"},  // with its mark
      {"s_Cancel=Abbr\xC3\xBC\x63h\r\n", u"s_Cancel=", "Cancel", 30, "Abbr\xC3\xBC\x63h"},  // without
      {"s_OK=Oui\xE9\r\n", u"s_OK=", "OK", 10, "OK"},  // Latin-1: no key
      // A line feed alone ends a line of UTF-8; in UTF-16 it runs on, as above.
      {"s_Quit=Beenden\ns_OK=Jawohl\n", u"s_Quit=", "Quit", 30, "Beenden"},
      {"s_Quit=Beenden\ns_OK=Jawohl\n", u"s_OK=", "OK", 10, "Jawohl"},
      {std::string(256, ' ') + "s_OK=Oui\r\n", u"s_OK=", "OK", 10, "OK"},  // past 256 characters
      {std::string(200, ' ') + "s_OK=Oui\r\n", u"s_OK=", "OK", 10, "Oui"},
      // A long file whose read ends inside a character is still UTF-8.
      {"s_OK=\xC3\xA9t\xC3\xA9\r\n" + std::string(1011, 'x') + "\xC3\xA9", u"s_OK=", "OK", 10,
       "\xC3\xA9t\xC3\xA9"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(lookupWord(words(c.bytes), c.key, c.fallback, c.max), c.expected) << c.bytes;
  EXPECT_EQ(words(std::string(2000, 'a')).size(), 256u);
  unlink(path);
}
