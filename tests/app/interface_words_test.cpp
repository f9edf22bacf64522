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
      {u"", u"s_OK=", "OK", 10, "OK"},                                      // no file
      {u"s_Quit=Beenden\r\n", u"s_Quit=", "Quit", 30, "Beenden"},           // seven letters
      {u"s_Quit=Beenden\r\n", u"s_OK=", "OK", 10, "OK"},                    // the others stay
      {u"s_OK=Thirteen char\r\n", u"s_OK=", "OK", 10, "Thirteen c"},        // cut at the maximum
      {u"s_Quit=Ende\ns_OK=Ja\r\n", u"s_Quit=", "Quit", 30, "Ende\ns_OK=Ja"},  // bare line feeds run on
      {u"s_OK=\r\n", u"s_OK=", "OK", 10, ""},                               // an empty word
      {u"s_OK=Ja\r\ns_OK=Nein\r\n", u"s_OK=", "OK", 10, "Ja"},              // the first one counts
      {u"xx s_Cancel=Abbruch", u"s_Cancel=", "Cancel", 30, "Abbruch"},     // text before the key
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
  // The same words saved as 8-bit text match no key.
  fd = open(path, O_WRONLY | O_TRUNC);
  ASSERT_EQ(write(fd, "s_OK=Oui\r\n", 10), 10);
  close(fd);
  EXPECT_EQ(lookupWord(readWordsFile(path), u"s_OK=", "OK", 10), "OK");
  unlink(path);
  EXPECT_TRUE(readWordsFile(path).empty());
}
