// `ombrex render` as scripts use it: the binary, its output bytes and its exit status.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../support/run_binary.h"
#include "base/file_io.h"
#include "base/version.h"

namespace ombrex {
namespace {

const std::string kFixtures = std::string(OMBREX_FIXTURES) + "/render/";

using testing_support::BinaryRun;

BinaryRun render(const std::string& arguments) {
  return testing_support::runOmbrex("render " + arguments);
}

const std::string kData = "--autoline " + kFixtures + "plus.autoline --library " +
                          std::string(OMBREX_FIXTURES) + "/symbols/lamp.ini ";

TEST(Render, PrintsTheDrawingExactlyAsTheTextExportWritesIt) {
  // Rectangle, MagLine and straight lines: the pictures of the worked examples.
  const BinaryRun run = render(kData + kFixtures + "examples.obx");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, readFile(kFixtures + "examples.txt").bytes);
}

TEST(Render, ARandomListDrawsAsBeforeTheReplayWasMadeFaster) {
  // 3000 random lines of every kind, direction lines at all angles, items past the storage;
  // random.txt is the output of the build before the replay kept direction line patterns and
  // made status texts only for the last MagLines.
  const BinaryRun run = render(kData + "--size 4 " + kFixtures + "random.obx");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, readFile(kFixtures + "random.txt").bytes);
}

TEST(Render, StopsAtABadLineWritingWhatWasDrawnAndFailsWithStatusOne) {
  const BinaryRun run = render(kData + kFixtures + "stops.obx");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out.substr(0, 11), "\r\n + .-.\r\n ");  // earlier lines drawn, later ones not
  EXPECT_EQ(run.out.find("\r\n  +"), std::string::npos);
}

TEST(Render, SizesAndArguments) {
  const BinaryRun big = render(kData + "--size 4 " + kFixtures + "examples.obx");
  EXPECT_EQ(big.status, 0);
  int lines = 0;
  for (std::size_t i = big.out.find("\r\n"); i != std::string::npos;
       i = big.out.find("\r\n", i + 2))
    ++lines;
  EXPECT_EQ(lines, 71);  // 70 rows and the trailer
  EXPECT_EQ(render(kData + "--size 30x5 " + kFixtures + "examples.obx").status, 0);
  EXPECT_EQ(render(kData + "--size 201x5 " + kFixtures + "examples.obx").status, 2);
  EXPECT_EQ(render(kData + "--cell 0x13 " + kFixtures + "examples.obx").status, 2);
  EXPECT_EQ(render(kData + kFixtures + "no-such-file.obx").status, 2);
  EXPECT_EQ(render("--library /no/such/library.ini " + kFixtures + "examples.obx").status, 2);
  EXPECT_EQ(render("").status, 2);
}

TEST(Render, ACircuitWithoutASizeGetsTheSmallestThatHoldsIt) {
  const auto rows = [](const std::string& out) {
    int lines = 0;
    for (std::size_t i = out.find("\r\n"); i != std::string::npos; i = out.find("\r\n", i + 2))
      ++lines;
    return lines - 1;  // the trailer
  };
  const std::string file = ::testing::TempDir() + "ombrex-render-size.obx";
  writeFileAtomically(file, "text:far,97,48\r\n");
  BinaryRun run = render(kData + file);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(rows(run.out), 49);
  EXPECT_NE(run.out.find("far"), std::string::npos) << "drawn, not cut away";
  EXPECT_EQ(rows(render(kData + "--size 1 " + file).out), 36) << "a given size holds";

  // Beyond the largest size: drawn at 200 x 70, said, status 1.
  writeFileAtomically(file, "text:x,5,70\r\n");
  run = render(kData + file);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(rows(run.out), 70);
  std::remove(file.c_str());
}

TEST(CommandLine, VersionIsTheBuildsOwn) {
  const BinaryRun run = testing_support::runOmbrex("--version");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, std::string(kApplicationTitle) + "\n");
}

// The fitted import chooses the smallest size that holds the schematic; the exact import takes
// the largest; a size given wins over both.
TEST(Render, AnLTspiceSchematicGetsTheSizeItsImportChoosesUnlessASizeIsGiven) {
  const std::string small = testing::TempDir() + "ombrex-render-small.asc";
  const std::string wide = testing::TempDir() + "ombrex-render-wide.asc";
  for (const auto& [file, text] : {std::pair{small, "Version 4\nWIRE 32 64 96 64\n"},
                                   std::pair{wide, "Version 4\nWIRE 0 64 700 64\n"}}) {
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs(text, f);
    std::fclose(f);
  }
  auto rows = [](const std::string& text) {
    int n = 0;
    for (std::size_t i = text.find("\r\n"); i != std::string::npos; i = text.find("\r\n", i + 2))
      ++n;
    return n - 1;  // the trailer line
  };
  EXPECT_EQ(rows(render(kData + small).out), 36);
  EXPECT_EQ(rows(render(kData + wide).out), 49);  // 89 columns: 100 x 49 holds it
  EXPECT_EQ(rows(render(kData + "--exact " + small).out), 70);
  EXPECT_EQ(rows(render(kData + "--size 1 --exact " + small).out), 36);
  EXPECT_EQ(rows(render(kData + "--size 4 " + small).out), 70);
  std::remove(small.c_str());
  std::remove(wide.c_str());
}

TEST(Render, ExportOptionsShapeTheText) {
  const std::string file = kFixtures + "examples.obx";
  const BinaryRun markdown =
      render(kData + "--lf --utf8 --no-trailer --crop --wrap markdown " + file);
  EXPECT_EQ(markdown.status, 0);
  EXPECT_EQ(markdown.out.substr(0, 12), "```\n.-----.\n");
  EXPECT_EQ(markdown.out.substr(markdown.out.size() - 16), "\n         +\n```\n");
  EXPECT_EQ(markdown.out.find('\r'), std::string::npos);

  // A typed prefix arrives as UTF-8 and is written in the chosen encoding.
  const BinaryRun latin = render(kData + "--crop --wrap 'comment:\xc2\xb5 ' " + file);
  EXPECT_EQ(latin.out.substr(0, 11), "\xb5 .-----.\r\n");
  const BinaryRun utf8 = render(kData + "--crop --utf8 --wrap 'comment:\xc2\xb5 ' " + file);
  EXPECT_EQ(utf8.out.substr(0, 12), "\xc2\xb5 .-----.\r\n");

  // --out writes the same bytes as standard output would get.
  const std::string out = testing::TempDir() + "ombrex-render-out.txt";
  EXPECT_EQ(render(kData + "--crop --wrap c --out " + out + " " + file).status, 0);
  EXPECT_EQ(readFile(out).bytes, render(kData + "--crop --wrap c " + file).out);
  std::remove(out.c_str());
  EXPECT_EQ(render(kData + "--out /no/such/folder/x.txt " + file).status, 2);

  // A PNG file, twice as wide at 200 %.
  const BinaryRun png = render(kData + "--crop --format png " + file);
  EXPECT_EQ(png.status, 0);
  EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  auto pngWidth = [](const std::string& bytes) {  // from the IHDR chunk, big-endian
    int width = 0;
    for (int i = 16; i < 20 && bytes.size() > 20; ++i)
      width = width * 256 + static_cast<unsigned char>(bytes[i]);
    return width;
  };
  EXPECT_EQ(pngWidth(render(kData + "--crop --format png --zoom 200 " + file).out),
            2 * pngWidth(png.out));

  for (const char* wrong : {"--wrap", "--wrap python", "--wrap comment:", "--format gif",
                            "--format svg --lf", "--format svg --wrap c", "--grid", "--out",
                            "--zoom 200", "--format png --zoom 20", "--format png --zoom x"}) {
    EXPECT_EQ(render(kData + wrong + " " + file).status, 2) << wrong;
  }
}

// The README shows one example both ways: its two code blocks are what render writes.
TEST(Render, UnicodeLinesAreUtf8AndTheReadmeShowsWhatRenderWrites) {
  const std::string source = std::string(OMBREX_DATA) + "/..";
  const std::string file = source + "/data/examples/opamp-inverting.obx";
  const std::string shaped = "--lf --no-trailer --crop ";
  const BinaryRun ascii = render(shaped + "--charset ascii " + file);
  const BinaryRun unicode = render(shaped + "--charset unicode " + file);
  EXPECT_EQ(ascii.status, 0);
  EXPECT_EQ(unicode.status, 0);
  EXPECT_EQ(ascii.out, render(shaped + file).out);
  const std::string readme = readFile(source + "/README.md").bytes;
  EXPECT_NE(readme.find("```\n" + ascii.out + "```\n\n```\n" + unicode.out + "```\n"),
            std::string::npos)
      << unicode.out;
  // The texts stay as they were.
  EXPECT_NE(unicode.out.find("IN o────┤   ├─────●"), std::string::npos);
  EXPECT_NE(unicode.out.find("Vout = -10 x Vin"), std::string::npos);
  EXPECT_NE(
      render(shaped + "--charset unicode --no-junction-dots " + file).out.find("─────┴──────"),
      std::string::npos);

  EXPECT_NE(render("--crop --charset unicode --format svg " + file).out.find(">IN o────┤   ├"),
            std::string::npos);
  const BinaryRun png = render("--crop --charset unicode --format png " + file);
  EXPECT_EQ(png.status, 0);
  EXPECT_EQ(png.out.substr(0, 8), "\x89PNG\r\n\x1a\n");
  for (const char* wrong : {"--charset", "--charset latin1", "--no-junction-dots"}) {
    EXPECT_EQ(render(std::string(wrong) + " " + file).status, 2) << wrong;
  }
}

TEST(Render, TheReadmesPictureIsWhatRenderMakes) {
  const std::string source = std::string(OMBREX_DATA) + "/..";
  const BinaryRun svg =
      render("--crop --format svg " + source + "/data/help/examples/amplifier.obx");
  EXPECT_EQ(svg.status, 0);
  EXPECT_EQ(svg.out, readFile(source + "/docs/amplifier.svg").bytes)
      << "refresh it with scripts/export-pictures.sh";
}

}  // namespace
}  // namespace ombrex
