// The headless commands start without Qt: the dynamic loader, asked to list what it loads,
// never names a Qt library while `ombrex` renders, imports or prints its usage or version.
#include <gtest/gtest.h>

#include <string>

#include "base/file_io.h"

namespace ombrex {
namespace {

TEST(HeadlessFront, LoadsNoQtLibrary) {
  const std::string fixtures = OMBREX_FIXTURES;
  const std::string log = testing::TempDir() + "ombrex-headless-libs.txt";
  const std::string commands[] = {
      "--help",
      "--version",
      "render --library " + fixtures + "/symbols/lamp.ini --autoline " + fixtures +
          "/render/plus.autoline " + fixtures + "/render/examples.obx",
      "import-asc --library " + fixtures + "/symbols/lamp.ini " + fixtures + "/import/lowpass.asc",
  };
  for (const std::string& command : commands) {
    SCOPED_TRACE(command);
    const std::string line =
        "LD_DEBUG=libs " + std::string(OMBREX_BINARY) + " " + command + " >/dev/null 2>" + log;
    ASSERT_NE(std::system(line.c_str()), -1);
    const std::string loaded = readFile(log).bytes;
    // The loader did report: the C library is always there.
    EXPECT_NE(loaded.find("libc.so"), std::string::npos);
    EXPECT_EQ(loaded.find("libQt6"), std::string::npos);
  }
}

}  // namespace
}  // namespace ombrex
