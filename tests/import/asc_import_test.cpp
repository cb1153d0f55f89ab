#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "base/file_io.h"
#include "base/messages.h"
#include "document/document.h"
#include "import/asc_encoding.h"
#include "import/asc_fit.h"
#include "import/asc_import.h"

namespace ombrex {
namespace {

const std::string kFixtures = std::string(OMBREX_FIXTURES) + "/import/";

// Symbols named the way a library names them; every pick point is zero unless a test sets it.
SymbolTable symbolsNamed(const std::vector<std::string>& names) {
  SymbolTable table;
  for (const std::string& name : names) {
    Symbol symbol;
    symbol.name = name;
    symbol.hasPickPoints = symbol.hasPickPointRecord = true;
    for (auto& block : symbol.blocks) block.set(0, 0, 'X');
    table.append(symbol);
  }
  return table;
}

std::vector<std::string> lines(const CommandList& list) {
  return {list.begin(), list.end()};
}

std::vector<std::string> commandsOf(std::string_view asc, const SymbolTable& symbols = {}) {
  return lines(importAscText(asc, symbols).commands);
}

TEST(AscImport, QuarterRoundsHalvesToEven) {
  const std::pair<long long, long long> cases[] = {{0, 0},   {2, 0},   {6, 2},    {10, 2},
                                                   {-6, -2}, {-2, 0},  {3, 1},    {5, 1},
                                                   {7, 2},   {-3, -1}, {-10, -2}, {64, 16}};
  for (const auto& [v, q] : cases) EXPECT_EQ(quarter(v), q) << v;
}

TEST(AscImport, OrientationTokens) {
  struct Case {
    const char* token;
    int number;
    bool mirrored;
  };
  const Case cases[] = {
      {"R0", 1, false},   {"R90", 2, false},  {"R180", 3, false}, {"R270", 4, false},
      {"M0", 1, true},    {"M90", 2, true},   {"M180", 3, true},  {"M270", 4, true},
      {"R45", 1, false},  {"R135", 3, false}, {"R91", 2, false},  {"R360", 1, false},
      {"R-90", 4, false}, {"M450", 2, true},  {"X90", 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const auto o = readOrientation(c.token);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->number, c.number);
    EXPECT_EQ(o->isMirrored, c.mirrored);
  }
  for (const char* bad : {"", "R", "Rx", "R 90", "R9.0"}) EXPECT_FALSE(readOrientation(bad)) << bad;
}

TEST(AscImport, WiresBecomeStraightOrDirectionLinesFromTheOrigin) {
  // The two-wire file: origin (2, 15), so the first end lands at column 6, row 1.
  EXPECT_EQ(commandsOf("WIRE 32 64 160 64\nWIRE 160 64 160 128\n"),
            (std::vector<std::string>{"line:0,6,1,38,1", "line:0,38,1,38,17"}));
  EXPECT_EQ(commandsOf("WIRE 0 0 64 32\r\nWIRE 0 0 0 64\r\n"),
            (std::vector<std::string>{"DirL:0,6,1,22,9", "line:0,6,1,6,17"}));
  // Coordinates off the 4-unit grid go to the nearest cell, halves to even.
  EXPECT_EQ(commandsOf("WIRE 2 0 6 0\n"), (std::vector<std::string>{"line:0,6,1,8,1"}));
}

TEST(AscImport, SymbolsArePlacedByTheirPickPointsAndCarryTheirLabels) {
  SymbolTable symbols = symbolsNamed({"Pressure gauge", "Resistor (RES)", "Resistor twin (res)"});
  symbols.symbol(2).pickPoints[1] = {2, 1, 0, 0};   // orientation 2
  symbols.symbol(2).pickPoints[0] = {0, 0, -3, 1};  // orientation 1, mirrored (-3, 1)
  // The wire and the block put the origin at (-6, 22): the block corner (22, 23), one row
  // above the symbol origin (24, 24), takes part, so the block is not lost above the drawing.
  const std::string wire = "WIRE 0 96 16 96\n";
  EXPECT_EQ(commandsOf(wire + "SYMBOL res 96 96 R90\n"
                              "SYMATTR InstName R1\n"
                              "SYMATTR Value 4k7\n",
                       symbols),
            (std::vector<std::string>{"line:0,6,2,10,2", "comp:2,2,28,1,n,Resistor (RES)",
                                      "text:R1,32,2", "text:4k7,32,3"}));
  // Mirrored: the block corner lies 9 columns further left before mx applies, and the labels
  // go right of the block.
  EXPECT_EQ(commandsOf(wire + "SYMBOL Res 96 96 M0\n"
                              "SYMATTR Value 4k7\n"
                              "SYMATTR InstName R1\n",
                       symbols),
            (std::vector<std::string>{"line:0,6,2,10,2", "comp:2,1,24,1,s,Resistor (RES)",
                                      "text:4k7,33,3", "text:R1,33,2"}));
}

TEST(AscImport, FlagsAndTextsBecomeTexts) {
  // A one-point wire at (24, 4) makes the origin (0, 0), so positions show unshifted.
  const std::string origin = "WIRE 24 4 24 4\n";
  EXPECT_EQ(commandsOf(origin + "FLAG 48 176 0\n"),
            (std::vector<std::string>{"line:0,6,1,6,1", "text:0,11,45"}));
  // A text left of the origin is dropped without a message; "text" in any case.
  const AscImport texts = importAscText(origin +
                                            "TEXT -4 40 Left 2 ;left of the origin\n"
                                            "text 40 40 Left 2 !.tran 1m\n"
                                            "TeXt 40 80 VLeft 4 ;a, b, c\n",
                                        {});
  EXPECT_EQ(
      lines(texts.commands),
      (std::vector<std::string>{"line:0,6,1,6,1", "text:!.tran 1m,10,11", "text:;a, b, c,10,21"}));
  EXPECT_TRUE(texts.messages.empty());
}

TEST(AscImport, FindsTheLastPathComponentAsAWholeWordFirst) {
  const SymbolTable symbols =
      symbolsNamed({"Pressure sensor", "Feedback", "Resistor (res)", "Capacitor (cap)",
                    "Op-amp (opamp)", "Source (e)", "Dual LM358", "Zener diode"});
  const std::pair<const char*, int> cases[] = {
      {"res", 3},  // a whole word beats the substring in entry 1
      {"Res", 3},  // any case
      {"CAP", 4},
      {"Opamps\\\\opamp", 5},  // a path: the last component counts
      {"OpAmps\\opamp", 5},    // a single backslash separates too
      {"MyLib\\\\OpAmp\\\\LM358", 7},
      {"My\\ Lib\\\\LM358", 7},
      {"e", 6},  // one letter: only as a whole word
      {"f", -1},
      {"g", -1},
      {"eed", 2},  // two letters or more may match inside a word
      {"ener", 8},
      {"opamp2", -1},
      {"", -1},
      {"Lib\\\\", -1},  // nothing after the last separator
  };
  for (const auto& [name, number] : cases)
    EXPECT_EQ(findSymbolByName(symbols, name), number) << name;
  EXPECT_EQ(symbolNameComponent("LTSpice\\ Library\\ with\\ \\ spaces\\\\logic_and"), "logic_and");
  EXPECT_EQ(symbolNameComponent("My\\ Part"), "My Part");
}

TEST(AscImport, SymbolNamesWithEscapedSpacesKeepTheirFields) {
  const SymbolTable symbols = symbolsNamed({"Logic and gate"});
  EXPECT_EQ(commandsOf("SYMBOL LTSpice\\ Library\\ with\\ \\ spaces\\\\and 16 32 R0\n", symbols),
            (std::vector<std::string>{"comp:1,1,6,1,n,Logic and gate"}));
}

TEST(AscImport, EachBadLineIsReportedOnceWithItsLineNumber) {
  const std::string wire = "WIRE 0 0 16 0\n";
  struct Case {
    std::string line;
    std::string suffix;
  };
  const std::string bad = " ist kein gültiges *.asc Kommando...";
  const std::string badWire = " ist kein gültiges *.asc wire Kommando...";
  const Case cases[] = {
      {"SYMBOL res x 0 R0", bad},
      {"SYMBOL res 0 0", bad},  // no orientation token
      {"SYMBOL res 0 0 Rx", bad},
      {"SYMBOL", bad},
      {"FLAG 0 q 0", bad},
      {"FLAG 0", bad},
      {"TEXT 72.0 272 Left 2.0 !.tran 1", bad},
      {"WIRE 0 0 a 0", badWire},
      {"WIRE 0 0 16", badWire},
  };
  const SymbolTable symbols = symbolsNamed({"Resistor (res)"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const AscImport result = importAscText(wire + c.line + "\n", symbols);
    ASSERT_EQ(result.messages.size(), 1u);
    const std::string& text = result.messages[0].text;
    EXPECT_EQ(text.substr(0, text.find('\r')), "Zeile 2: " + c.line + c.suffix);
    EXPECT_EQ(text.substr(text.find('\r') + 1, 8 + c.line.size()), "Line 2: " + c.line);
    EXPECT_EQ(result.messages[0].kind, AscMessageKind::BadLine);
    EXPECT_EQ(lines(result.commands), (std::vector<std::string>{"line:0,6,1,10,1"}));
  }
}

TEST(AscImport, MissingSymbolsAreReportedOnceEachAndTheirAttributesLeftOut) {
  const SymbolTable symbols = symbolsNamed({"Resistor (res)"});
  const AscImport result = importAscText(
      "SYMATTR InstName X0\n"  // before any symbol found: no label position
      "SYMBOL res 0 0 R0\n"
      "SYMATTR InstName R1\n"
      "SYMBOL Opamps\\\\opamp2 64 0 R0\n"
      "SYMATTR InstName U1\n"  // would overwrite R1
      "SYMBOL opamp2 128 0 R0\n",
      symbols);
  EXPECT_EQ(lines(result.commands),
            (std::vector<std::string>{"comp:1,1,6,1,n,Resistor (res)", "text:R1,10,2"}));
  const std::string missing =
      ": Couldn't find opamp2 in component list. Please edit the component.ini";
  EXPECT_EQ(result.messages,
            (std::vector<AscMessage>{{AscMessageKind::MissingSymbol, "Line 4" + missing},
                                     {AscMessageKind::MissingSymbol, "Line 6" + missing}}));
}

TEST(AscImport, ShortLinesAndFilesWithoutSymbolOrWire) {
  // Empty names and texts write nothing; only fields that must be integers are errors.
  EXPECT_EQ(commandsOf("WIRE 0 0 0 0\nFLAG 16 16\nTEXT 16 16 Left 2\nTEXT 16 16\n"
                       "SYMATTR InstName\nSYMATTR Value\n"),
            (std::vector<std::string>{"line:0,6,1,6,1"}));
  // Without a symbol or a wire the flags and texts decide the origin.
  EXPECT_EQ(commandsOf("Version 4\nFLAG 64 64 in\nTEXT 16 96 Left 2 ;note\n"),
            (std::vector<std::string>{"text:in,17,1", "text:;note,6,9"}));
  EXPECT_TRUE(commandsOf("Version 4\nSHEET 1 880 680\n").empty());
  EXPECT_TRUE(commandsOf("").empty());
}

TEST(AscImport, CommandsStayReplayableWhateverTheCoordinatesAndTexts) {
  const SymbolTable symbols = symbolsNamed({"Resistor (res)"});
  std::string commas = ";";
  for (int i = 0; i < 25; ++i) commas += "a,";
  std::string cut = ";";  // cut before the 20th comma: the command holds 21
  for (int i = 0; i < 19; ++i) cut += "a,";
  cut += "a";
  const AscImport result = importAscText(
      "WIRE 0 0 2000 0\n"     // clipped at column 255
      "WIRE 0 0 0 2000\n"     // clipped at row 255
      "WIRE 2000 0 3000 0\n"  // wholly beyond: left out
      "WIRE 0 0 2000 1000\n"  // slanted: left out
      "SYMBOL res 2000 0 R0\n"
      "SYMATTR InstName R9\n"  // no label position beyond the grid either
      "FLAG 16 2000 far\n"
      "TEXT 0 16 Left 2 " +
          commas + "\nTEXT 0 32 Left 2 " + std::string(240, 'x') + "\n",
      symbols);
  EXPECT_EQ(
      lines(result.commands),
      (std::vector<std::string>{"line:0,6,1,255,1", "line:0,6,1,6,255", "text:" + cut + ",6,6",
                                "text:" + std::string(200, 'x') + ",6,10"}));
  EXPECT_EQ(result.messages.size(), 2u);
  for (const auto& m : result.messages) EXPECT_EQ(m.kind, AscMessageKind::Notice);
  EXPECT_NE(result.messages[0].text.find("\r7 items"), std::string::npos)
      << result.messages[0].text;
  EXPECT_NE(result.messages[1].text.find("\r1 text with more than 19 commas was cut"),
            std::string::npos)
      << result.messages[1].text;

  Document document;
  document.setActiveSize(kGridColumns, kGridRows);
  document.setSymbols(symbols);
  document.replace(result.commands, Step::Reset);
  EXPECT_FALSE(document.replay().stopped);
}

// The counts in the notices agree with their nouns in both languages.
TEST(AscImport, NoticesSayOneItemAndTwoItems) {
  std::string wires;
  for (int i = 0; i <= 65536; ++i) wires += "WIRE 0 0 16 0\n";
  const std::string commas = "TEXT 0 16 Left 2 ;" + std::string(40, ',') + "\n";
  const struct {
    std::string schematic;
    std::vector<std::string> says;
  } cases[] = {
      {"WIRE 0 0 2000 0\n",
       {"1 Element läge jenseits von Spalte oder Zeile 255: es wurde gekürzt oder weggelassen.",
        "1 item would lie beyond column or row 255: it was clipped or left out."}},
      {"WIRE 0 0 2000 0\nWIRE 0 0 0 2000\n",
       {"2 Elemente lägen jenseits von Spalte oder Zeile 255: sie wurden gekürzt oder "
        "weggelassen.",
        "2 items would lie beyond column or row 255: they were clipped or left out."}},
      {commas,
       {"1 Text mit mehr als 19 Kommas wurde vor dem 20. Komma abgeschnitten.",
        "1 text with more than 19 commas was cut before the 20th comma."}},
      {commas + commas,
       {"2 Texte mit mehr als 19 Kommas wurden vor dem 20. Komma abgeschnitten.",
        "2 texts with more than 19 commas were cut before the 20th comma."}},
      {wires,
       {"Mehr als 65536 Kommandos: das letzte wurde weggelassen.",
        "More than 65536 commands: the last one was left out."}},
      {wires + "WIRE 0 0 16 0\n",
       {"Mehr als 65536 Kommandos: die letzten 2 wurden weggelassen.",
        "More than 65536 commands: the last 2 were left out."}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.schematic.substr(0, 40));
    const AscImport result = importAscText(c.schematic, {});
    ASSERT_EQ(result.messages.size(), 1u);
    EXPECT_EQ(result.messages[0].text, bilingual(c.says[0], c.says[1]));
  }
}

TEST(AscImport, Utf16FilesImportLikeTheirEightBitTwin) {
  const SymbolTable symbols = symbolsNamed({"Resistor (res)", "Capacitor (cap)", "Voltage"});
  const std::string plain = readFile(kFixtures + "lowpass.asc").bytes;
  ASSERT_FALSE(plain.empty());
  const AscImport expected = importAscText(plain, symbols);
  EXPECT_EQ(expected.commands.size(), 20u);
  EXPECT_NE(expected.commands.toText().find("text:10\xb5,"), std::string::npos);
  EXPECT_NE(expected.commands.toText().find("text:;Tiefpass f\xfcr 16 kHz,"), std::string::npos);
  for (const char* twin : {"lowpass-utf16-bom.asc", "lowpass-utf16.asc"}) {
    SCOPED_TRACE(twin);
    const AscImport decoded = importAscText(readFile(kFixtures + twin).bytes, symbols);
    EXPECT_EQ(decoded.commands, expected.commands);
    EXPECT_EQ(decoded.messages, expected.messages);
  }
  // Characters outside the code page become "?", surrogate pairs included; UTF-8 with its
  // byte order mark is decoded too.
  EXPECT_EQ(decodeAscText(std::string("\xff\xfeV\0\xac\x20=\xd8\x00\xde", 10)), "V\x80?");
  EXPECT_EQ(decodeAscText("\xef\xbb\xbf"
                          "10\xc2\xb5\xe2\x82\xac"),
            "10\xb5\x80");
  EXPECT_EQ(decodeAscText("WIRE 0 0 1 1"), "WIRE 0 0 1 1");
}

TEST(AscImport, ImportFileReplacesTheDrawingAndTheReimportMovesOnlyTheChangedSymbol) {
  Document document;
  document.setSymbols(symbolsNamed({"Resistor (res)", "Capacitor (cap)", "Voltage"}));
  document.replace({"text:old drawing,0,0"}, Step::Reset);
  AscImporter importer;
  EXPECT_FALSE(importer.importFile(document, kFixtures + "no-such-file.asc").imported);
  EXPECT_EQ(lines(document.commands()), (std::vector<std::string>{"text:old drawing,0,0"}));

  ASSERT_TRUE(importer.importFile(document, kFixtures + "lowpass.asc").imported);
  const CommandList first = document.commands();
  EXPECT_EQ(first,
            importAscText(readFile(kFixtures + "lowpass.asc").bytes, document.symbols()).commands);
  importer.importFile(document, kFixtures + "lowpass.asc");
  EXPECT_EQ(document.commands(), first);  // importing twice gives the same list

  // A changed pick point of the resistor's orientation 2 moves its block and its labels only.
  document.symbolsToEdit().symbol(1).pickPoints[1] = {3, 0, 0, 0};
  const AscImporter::Reimport again = importer.reimportLastFile(document);
  EXPECT_TRUE(again.import.imported);
  EXPECT_FALSE(again.replay.stopped);
  ASSERT_EQ(document.commands().size(), first.size());
  for (std::size_t i = 0; i < first.size(); ++i) {
    const bool resistor = i >= 12 && i <= 14;  // comp, InstName and Value of R1
    EXPECT_EQ(document.commands()[i] == first[i], !resistor) << first[i];
  }
  EXPECT_NE(document.grid(), Grid());  // the replay drew the import
}

// A file that is not a schematic it can read changes nothing, in either import, and says why.
TEST(AscImport, ARefusedFileChangesNothing) {
  testing_support::TempFolder folder;
  const auto& dir = folder.path();
  writeFileAtomically(dir / "huge.asc", "Version 4\n" + std::string(kMaxAscFileBytes, ' '));
  writeFileAtomically(dir / "notes.asc", "Shopping list\nbread\n");
  writeFileAtomically(dir / "empty.asc", "");
  std::filesystem::create_directories(dir / "folder.asc");
  // Read as schematics: the keywords in any case, and UTF-16 as LTspice may write it.
  writeFileAtomically(dir / "utf16.asc", std::string("V\0e\0r\0s\0i\0o\0n\0 \0004\0\n\0", 20));
  writeFileAtomically(dir / "wire.asc", "wire 0 0 64 0\n");

  Document document;
  document.setSymbols(symbolsNamed({"Resistor (res)"}));
  document.replace({"text:mine,0,0"}, Step::Reset);
  document.setActiveSize(72, 36);
  document.typeCell(0, 0, 'm');
  const CommandList commands = document.commands();
  const Grid grid = document.grid();
  for (const char* name : {"huge.asc", "notes.asc", "empty.asc", "folder.asc"}) {
    SCOPED_TRACE(name);
    const AscFileImport exact = importAscFile(document, dir / name);
    const AscFittedFileImport fitted = importAscFittedFile(document, dir / name, AscFitData());
    for (const auto& messages : {exact.messages, fitted.messages}) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0].kind, AscMessageKind::FileError);
      EXPECT_NE(messages[0].text.find(name), std::string::npos) << messages[0].text;
    }
    EXPECT_FALSE(exact.imported);
    EXPECT_FALSE(fitted.imported);
    EXPECT_EQ(document.commands(), commands);
    EXPECT_EQ(document.grid(), grid);
    EXPECT_EQ(document.grid().columns(), 72);
  }
  for (const char* name : {"utf16.asc", "wire.asc"}) {
    EXPECT_FALSE(readAscFile(dir / name).refusal) << name;
  }
}

}  // namespace
}  // namespace ombrex
