/*
 * Checks two conversions: readSpiceNumber, which turns a value as written on a drawing into SPICE
 * text and its number, or nothing; and spiceSourceValue, which turns a source's written value into
 * netlist text. Each test runs a table of inputs through one function and tags every failure with
 * the input.
 */
#include "circuit/spice_value.h"

#include <gtest/gtest.h>

#include <string>

namespace ombrex {
namespace {

// Values as engineers write them on drawings, and what SPICE must read.
TEST(SpiceValue, ReadsAnEngineersValueAsSpiceWritesIt) {
  struct Case {
    const char* written;
    const char* spice;  // nullptr: no number
    double value;
  };
  const Case cases[] = {
      {"10k", "10k", 1e4},
      {"10K", "10k", 1e4},
      {"1M", "1Meg", 1e6},  // mega on a drawing, milli to SPICE
      {"1m", "1m", 1e-3},
      {"2.2Meg", "2.2Meg", 2.2e6},
      {"1meg", "1Meg", 1e6},
      {"1M5", "1.5Meg", 1.5e6},
      {"4R7", "4.7", 4.7},
      {"R47", "0.47", 0.47},
      {"100R", "100", 100},
      {"4k7", "4.7k", 4.7e3},
      {"2n2", "2.2n", 2.2e-9},
      {"4\xB5"
       "7",
       "4.7u", 4.7e-6},
      {"100\xB5"
       "F",
       "100u", 1e-4},
      {"10kOhm", "10k", 1e4},
      {"10k\xCE\xA9", "10k", 1e4},  // an ohm sign in UTF-8 bytes
      {"100nF", "100n", 1e-7},
      {"5V", "5", 5},
      {"1F", "1", 1},  // the farad, not femto
      {"10f", "10f", 1e-14},
      {"47p", "47p", 47e-12},
      {"1G", "1G", 1e9},
      {"4,7k", "4.7k", 4.7e3},
      {"4.7 k", "4.7k", 4.7e3},
      {"100n 50V", "100n", 1e-7},
      {"1e-6", "1e-6", 1e-6},
      {"-5", "-5", -5},
      {"0", "0", 0},
      {"BC547", nullptr, 0},
      {"SINE(0 1 1k)", nullptr, 0},
      {"1k2k3", nullptr, 0},
      {"", nullptr, 0},
      {"k", nullptr, 0},
  };
  for (const Case& c : cases) {
    const auto read = readSpiceNumber(c.written);
    if (!c.spice) {
      // The streamed message runs only when the expectation fails, which happens only when read
      // holds a value, so read->text is never taken from an empty optional.
      EXPECT_FALSE(read.has_value()) << c.written << " read as " << read->text;
      continue;
    }
    // An ASSERT ends the whole test here, so the later lines never dereference an empty read.
    ASSERT_TRUE(read.has_value()) << c.written;
    EXPECT_EQ(read->text, c.spice) << c.written;
    // The tolerance is relative, 4.7e3 allows 4.7e-6, with 1e-30 added so the case expecting 0
    // still has a tolerance above zero.
    EXPECT_NEAR(read->value, c.value, 1e-9 * std::abs(c.value) + 1e-30) << c.written;
  }
}

TEST(SpiceValue, WritesSourceValuesAsWrittenButALoneNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"5", "5"},
      {"5V", "5"},
      {"12 V", "12"},
      {"1M", "1Meg"},
      {"DC 5", "DC 5"},
      {"AC 1", "AC 1"},
      {"5 AC 1", "5 AC 1"},
      {"SINE(0 1 1k)", "SINE(0 1 1k)"},
      {"PULSE(0 5 0 1\xB5 1\xB5 1m 2m)", "PULSE(0 5 0 1u 1u 1m 2m)"},
  };
  for (const auto& [written, spice] : cases) EXPECT_EQ(spiceSourceValue(written), spice) << written;
}

}  // namespace
}  // namespace ombrex
