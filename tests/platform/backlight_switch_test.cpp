// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/backlight_switch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace kiv::test {
namespace {

TEST(BacklightSwitch, WritesBlPowerOfTheNamedDeviceOnly) {
  TempDir dir;
  // The stream is a temporary that closes at the end of this statement, so the file is complete
  // before the switch looks for it.
  std::ofstream(dir / "bl_power") << "0\n";
  BacklightSwitch named(dir.path());
  ASSERT_TRUE(named.usable());
  // Off is written as 4 and on as 0, each with a newline.
  EXPECT_TRUE(named.set(false));
  EXPECT_EQ(readFile(dir / "bl_power"), "4\n");
  EXPECT_TRUE(named.set(true));
  EXPECT_EQ(readFile(dir / "bl_power"), "0\n");
  EXPECT_EQ(named.deviceName(), "") << "no max_brightness: no backlight device to name";
  writeFile(dir / "max_brightness", "255\n");
  // The same object now gives a name, so the answer follows the folder's present contents.
  EXPECT_EQ(named.deviceName(), std::filesystem::path(dir.path()).filename().string());
  for (const char* name : {"", "..", "no-such-panel-kiv"})
    EXPECT_FALSE(BacklightSwitch(name).usable()) << name;
}

}  // namespace
}  // namespace kiv::test
