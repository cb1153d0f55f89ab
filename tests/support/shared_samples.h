#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace ombrex::testing_support {

// True when the run must have the LTspice samples beside the repository (../shared): CI sets
// OMBREX_REQUIRE_SHARED=1, so a moved or missing folder fails there instead of skipping.
inline bool sharedSamplesRequired() {
  const char* value = std::getenv("OMBREX_REQUIRE_SHARED");
  return value != nullptr && std::string_view(value) != "" && std::string_view(value) != "0";
}

// Where the LTspice samples lie when ../shared stands beside the repository.
inline std::filesystem::path sharedSamplesFolder() {
  return std::filesystem::path(OMBREX_FIXTURES) / ".." / ".." / ".." / "shared" / "ltspice-samples";
}

}  // namespace ombrex::testing_support

// Ends the test when `folder` is not there: a skip in a plain clone, a failure where the samples
// are required.
#define OMBREX_NEED_SHARED_SAMPLES(folder)                                              \
  do {                                                                                  \
    if (!std::filesystem::is_directory(folder)) {                                       \
      if (::ombrex::testing_support::sharedSamplesRequired()) {                         \
        FAIL() << "OMBREX_REQUIRE_SHARED is set, but there are no LTspice samples in "  \
               << std::filesystem::path(folder).lexically_normal().string();            \
      }                                                                                 \
      GTEST_SKIP() << "no LTspice samples beside the repository ("                      \
                   << std::filesystem::path(folder).lexically_normal().string() << ")"; \
    }                                                                                   \
  } while (false)
