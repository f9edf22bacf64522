#include "platform/reg_file_store.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace kiv {
namespace {

using test::TempDir;

constexpr const char* Key = "Software\\Wex\\KIV";

// The unnamed (default) value of a key is a value like any other: writing it
// must not be mistaken for creating the key, and removing it must remove it.
TEST(RegFileStore, UnnamedValueIsKeptWrittenAndRemoved) {
  TempDir dir;
  {
    RegFileStore store(dir / "settings.reg");
    ASSERT_TRUE(store.writeString(Key, "", "default"));
    StoredValue v;
    ASSERT_TRUE(store.read(Key, "", v));
    EXPECT_EQ(v.text, "default");
    ASSERT_TRUE(store.flush());
  }
  RegFileStore reread(dir / "settings.reg");
  StoredValue v;
  ASSERT_TRUE(reread.read(Key, "", v));
  EXPECT_EQ(v.text, "default");
  ASSERT_TRUE(reread.remove(Key, ""));
  EXPECT_FALSE(reread.read(Key, "", v));
  ASSERT_TRUE(reread.flush());
  EXPECT_FALSE(RegFileStore(dir / "settings.reg").read(Key, "", v));
  EXPECT_TRUE(RegFileStore(dir / "settings.reg").keyExists(Key));
}

}  // namespace
}  // namespace kiv
