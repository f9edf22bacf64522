// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/json_line.h"

#include <gtest/gtest.h>

namespace kiv {
namespace {

TEST(JsonLine, TextsAreEscapedAndAlwaysValidUtf8) {
  struct Case {
    const char* text;
    const char* json;
  };
  for (Case c : {Case{"plain", "\"plain\""}, Case{"a\"b\\c", "\"a\\\"b\\\\c\""},
                 Case{"tab\there\n", "\"tab\\u0009here\\u000a\""},
                 Case{"caf\xC3\xA9 \"x\"", "\"caf\xC3\xA9 \\\"x\\\"\""},
                 Case{"caf\xE9", "\"caf\xEF\xBF\xBD\""}, Case{"", "\"\""}}) {
    EXPECT_EQ(JsonLine::quoted(c.text), c.json) << c.text;
  }
  EXPECT_EQ(JsonLine().field("k\"", "v").field("n", 3LL).flag("f", true).str(),
            "{\"k\\\"\":\"v\",\"n\":3,\"f\":true}");
}

}  // namespace
}  // namespace kiv
