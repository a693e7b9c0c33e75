// The output buffer and the exchange file written from it: the bytes the host
// reads back, the 255-byte line limit, the growth of the buffer, and what is
// left on disk when creating, writing or closing the file fails.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "WriterTestState.h"
#include "common/MyFunc.h"
#include "exchange/ZizAvodi.h"
#include "tests/support/TestFiles.h"

using namespace ZizAvodi;
using TestWriter::StartRun;

namespace {

// Starts a fresh run, then appends the lines as given, without going through the Emit calls.
void Buffer(const std::vector<std::string>& lines) {
  StartRun();
  for (const std::string& line : lines) AppendOutputLine(line);
}

// A short run as the driver and the builder produce it.
void EmitTypicalRun() {
  StartRun(true);
  // The width written below is this 2, not the -1 passed to EmitLineWidth.
  Exchange.InitialLineWidth = 2;
  EmitLayerGroup(2);
  EmitLayer(5);
  EmitLineColor(3, 1);
  EmitLineType(0, 1);
  EmitLineWidth(-1);
  EmitLine(0, 10, 87, 10);
  EmitLine(87, 10, 90, 13);
  EmitLine(90, 13, 90, 100);
  // The repeated line type and width add no line to the bytes; only lc101 stands between the two
  // drawing groups.
  EmitLineColor(10, 1);
  EmitLineType(0, 1);
  EmitLineWidth(-1);
  // One third is written with 15 significant digits, as 0.333333333333333.
  EmitLine(0.5, -1, 1000, 1.0 / 3.0);
  EmitText(0, "ABC", 10, 20, 1, 0);
}

// The expected output of EmitTypicalRun, CRLF after every line.
const std::string TypicalRunBytes =
    "lg2\r\n"
    "ly5\r\n"
    "lc3\r\n"
    "lt1\r\n"
    "lw2\r\n"
    "0 10 87 10\r\n"
    "87 10 90 13\r\n"
    "90 13 90 100\r\n"
    "lc101\r\n"
    "0.5 -1 1000 0.333333333333333\r\n"
    "ch 10 20 1 0 \"ABC\r\n";

// A run that buffered nothing still writes a file: the single line hq.
TEST(RenderExchangeFile, EmptyBufferIsTheQuitCommand) {
  StartRun();
  EXPECT_EQ(RenderExchangeFile(), "hq\r\n");
}

TEST(RenderExchangeFile, TypicalRun) {
  EmitTypicalRun();
  EXPECT_EQ(RenderExchangeFile(), TypicalRunBytes);
}

// A line whose last byte is a quote is written without CRLF, so the next line follows it directly.
// The joined line then ends normally, even if it too ends in a quote. A last line ending in a
// quote gets no CRLF at all.
TEST(RenderExchangeFile, LineEndingInAQuoteTakesTheNextLine) {
  const struct {
    std::vector<std::string> Lines;
    std::string Expected;
  } cases[] = {
      {{"a"}, "a\r\n"},
      {{"a", "b"}, "a\r\nb\r\n"},
      {{"a\""}, "a\""},
      {{"a\"", "b"}, "a\"b\r\n"},
      {{"x", "y\""}, "x\r\ny\""},
      {{"a\"", "b\"", "c"}, "a\"b\"\r\nc\r\n"}, // a joined line does not join again
      {{"a\"", "b\"", "c\"", "d"}, "a\"b\"\r\nc\"d\r\n"},
      {{"\"", "x"}, "\"x\r\n"},
      {{"a\"", ""}, "a\"\r\n"},
      {{"", "x"}, "\r\nx\r\n"},
      {{""}, "\r\n"},
      {{"", ""}, "\r\n\r\n"},
      {{"\"a", "b"}, "\"a\r\nb\r\n"}, // a quote elsewhere in the line does not count
      {{"cn\"$<Font\"", "0 0 1 0"}, "cn\"$<Font\"0 0 1 0\r\n"},
  };
  for (const auto& c : cases) {
    // Buffer starts a new run, so no case sees the lines of the one before.
    Buffer(c.Lines);
    EXPECT_EQ(RenderExchangeFile(), c.Expected) << TestWriter::Joined(c.Lines);
  }
}

TEST(RenderExchangeFile, WritingLeavesTheBufferAsItWas) {
  EmitTypicalRun();
  TestFiles::MemoryFileLayer files;
  TestFiles::ScopedFileLayer use(files);
  ASSERT_TRUE(WriteExchangeFile("JWC_TEMP.TXT"));
  EXPECT_EQ(files.Bytes("JWC_TEMP.TXT"), TypicalRunBytes);
  // The second write gives the same bytes, so writing does not use up the buffer.
  ASSERT_TRUE(WriteExchangeFile("JWC_TEMP.TXT"));
  EXPECT_EQ(files.Bytes("JWC_TEMP.TXT"), TypicalRunBytes);
}

TEST(WriteExchangeFile, OnDiskHoldsExactlyTheNewBytesWhateverWasThere) {
  // The host's file is written over in place and cut after the new bytes.
  const struct {
    const char* Name;
    bool Exists;
    std::string Before;
  } cases[] = {
      {"no file yet", false, ""},
      {"an empty file", true, ""},
      {"a longer file: its tail is cut", true, std::string(3 * TypicalRunBytes.size(), 'x')},
      {"a shorter file", true, "hq\r\n"},
      {"a file of the same length", true, std::string(TypicalRunBytes.size(), 'y')},
  };
  for (const auto& c : cases) {
    // Each case gets its own folder, so no case sees the previous one's file.
    TestFiles::TempFolder folder("rewrite");
    const std::filesystem::path path = folder / "JWC_TEMP.TXT";
    if (c.Exists) {
      ASSERT_TRUE(TestFiles::WriteFileBytes(path, c.Before)) << c.Name;
    }
    EmitTypicalRun();
    ASSERT_TRUE(WriteExchangeFile(path)) << c.Name;
    EXPECT_EQ(TestFiles::ReadFileBytes(path), TypicalRunBytes) << c.Name;
  }
  // Where a folder stands in the way nothing is written, and it stays.
  TestFiles::TempFolder folder("rewrite");
  const std::filesystem::path blocked = folder / "JWC_TEMP.TXT";
  std::filesystem::create_directory(blocked);
  EmitTypicalRun();
  EXPECT_FALSE(WriteExchangeFile(blocked));
  EXPECT_TRUE(std::filesystem::is_directory(blocked));
}

// A file begun while the run draws, its lines flushed at any point (a
// quote's join across a flush too): the bytes written at the end. A failed
// write on the way, or a reset before the end, leaves no file.
TEST(BeginExchangeFile, FlushedAtAnyPointTheSameBytesAndNoPartialFile) {
  // Quotes end lines at several points, the last line among them, so a flush can fall between a
  // quote and the line it joins.
  const std::vector<std::string> lines = {"lg2", "a\"", "q\"", "b", "c\"", "", "d", "x\""};
  Buffer(lines);
  // The one-shot rendering is the reference that every flushing pattern must match.
  const std::string expected = RenderExchangeFile();
  const std::filesystem::path path = "JWC_TEMP.TXT";
  const auto run = [&](TestFiles::MemoryFileLayer& files, std::size_t flushEvery) {
    TestFiles::ScopedFileLayer use(files);
    StartRun();
    EXPECT_TRUE(BeginExchangeFile(path));
    for (std::size_t i = 0; i < lines.size(); ++i) {
      AppendOutputLine(lines[i]);
      if ((i + 1) % flushEvery == 0) FlushExchangeFile();
    }
    return WriteExchangeFile(path);
  };
  // every goes from 1 to 9; at 8 and 9 nothing is flushed before the final write.
  for (std::size_t every = 1; every <= lines.size() + 1; ++every) {
    TestFiles::MemoryFileLayer files;
    // The 100 bytes already there must be replaced, with nothing of them left over.
    files.Put(path, std::string(100, 'x'));
    EXPECT_TRUE(run(files, every)) << "flushed every " << every;
    EXPECT_EQ(files.Bytes(path), expected) << "flushed every " << every;
    TestFiles::MemoryFileLayer full;
    // Only 7 bytes may be written, fewer than the expected output, and this layer starts with no
    // file. A failure must leave it with none.
    full.WriteBudget = 7;
    EXPECT_FALSE(run(full, every)) << "flushed every " << every;
    EXPECT_FALSE(full.Has(path)) << "flushed every " << every;
  }
  TestFiles::MemoryFileLayer files;
  TestFiles::ScopedFileLayer use(files);
  StartRun();
  ASSERT_TRUE(BeginExchangeFile(path));
  // A begun file with nothing buffered still ends as the quit command.
  EXPECT_TRUE(WriteExchangeFile(path));
  EXPECT_EQ(files.Bytes(path), "hq\r\n") << "nothing to write";
  ASSERT_TRUE(BeginExchangeFile(path));
  AppendOutputLine("lg2");
  FlushExchangeFile();
  // The reset drops the begun file: it never appears.
  StartRun();
  EXPECT_FALSE(files.Has(path)) << "a run reset before its file was written";
  // After the reset, WriteExchangeFile writes the new buffer without another BeginExchangeFile.
  AppendOutputLine("ly1");
  EXPECT_TRUE(WriteExchangeFile(path));
  EXPECT_EQ(files.Bytes(path), "ly1\r\n");
}

TEST(AppendOutputLine, KeepsAtMost255Bytes) {
  const std::string a255(255, 'a');
  const struct {
    const char* Name;
    std::string Line;
    std::string Stored;
  } cases[] = {
      {"empty", "", ""},
      {"254 bytes", std::string(254, 'a'), std::string(254, 'a')},
      {"255 bytes", a255, a255},
      {"256 bytes", a255 + "b", a255},
      {"300 bytes", a255 + std::string(45, 'b'), a255},
      // The cut ignores character boundaries: half a double-byte character stays.
      {"double-byte character across the limit", std::string(254, 'a') + "\x82\xa0",
       std::string(254, 'a') + "\x82"},
  };
  for (const auto& c : cases) {
    StartRun();
    AppendOutputLine(c.Line);
    // An over-long line is cut, not split: it stays a single line.
    ASSERT_EQ(OutputBuffer.Count(), 1) << c.Name;
    EXPECT_EQ(OutputBuffer[0].View(), c.Stored) << c.Name;
  }
}

TEST(AppendOutputLine, CutLineIsWrittenAsStored) {
  Buffer({std::string(300, 'z'), "0 0 1 0"});
  EXPECT_EQ(RenderExchangeFile(), std::string(255, 'z') + "\r\n0 0 1 0\r\n");
  // A cut that ends just after a quote joins the next line on.
  Buffer({std::string(254, 'q') + "\"tail", "next"});
  EXPECT_EQ(RenderExchangeFile(), std::string(254, 'q') + "\"next\r\n");
}

TEST(AppendOutputLine, GrowsInBlocksOfAThousand) {
  StartRun();
  EXPECT_EQ(OutputBuffer.Count(), 0);
  AppendOutputLine("line 1");
  // The first line makes room for a whole block of 1000.
  EXPECT_EQ(OutputBuffer.Capacity(), 1000);
  for (int i = 2; i <= 1000; ++i) {
    std::string line = "line ";
    line += MyFunc::FormatInt(i);
    AppendOutputLine(line);
  }
  EXPECT_EQ(OutputBuffer.Count(), 1000);
  EXPECT_EQ(OutputBuffer.Capacity(), 1000);
  AppendOutputLine("line 1001");
  EXPECT_EQ(OutputBuffer.Count(), 1001);
  EXPECT_EQ(OutputBuffer.Capacity(), 2000);
  EXPECT_EQ(OutputBuffer[0].View(), "line 1");
  EXPECT_EQ(OutputBuffer[999].View(), "line 1000");
  EXPECT_EQ(OutputBuffer[1000].View(), "line 1001");
  for (int i = 1002; i <= 2001; ++i) AppendOutputLine("x");
  EXPECT_EQ(OutputBuffer.Capacity(), 3000);

  // Every line reaches the file, in order, across the block boundaries.
  const std::string bytes = RenderExchangeFile();
  EXPECT_EQ(bytes.substr(0, 8), "line 1\r\n");
  EXPECT_NE(bytes.find("line 1000\r\nline 1001\r\nx\r\n"), std::string::npos);
  EXPECT_EQ(bytes.size(), 9u * 8u + 90u * 9u + 900u * 10u + 2u * 11u + 1000u * 3u);
}

TEST(WriteExchangeFile, EmptyBufferWritesExactlyTheQuitCommand) {
  StartRun();
  TestFiles::MemoryFileLayer files;
  // The host's earlier contents are replaced, not added to.
  files.Put("JWC_TEMP.TXT", "hs 1 1 1\r\nhp1 0 0\r\nhp2 10 0\r\n");
  TestFiles::ScopedFileLayer use(files);
  EXPECT_TRUE(WriteExchangeFile("JWC_TEMP.TXT"));
  EXPECT_EQ(files.Bytes("JWC_TEMP.TXT"), "hq\r\n");
}

TEST(WriteExchangeFile, LastLineEndingInAQuoteEndsTheFile) {
  Buffer({"0 0 1 0", "ch 1 1 1 0 \""});
  TestFiles::MemoryFileLayer files;
  TestFiles::ScopedFileLayer use(files);
  EXPECT_TRUE(WriteExchangeFile("JWC_TEMP.TXT"));
  // The file ends right after the quote, with no CRLF.
  EXPECT_EQ(files.Bytes("JWC_TEMP.TXT"), "0 0 1 0\r\nch 1 1 1 0 \"");
}

// Only a failed create keeps the earlier file. A failure while writing or closing leaves no file
// at all.
TEST(WriteExchangeFile, FailuresLeaveNoPartialFile) {
  const std::string previous = "hs 1 1 1\r\nhp1 0 0\r\nhp2 10 0\r\n";
  const struct {
    const char* Name;
    bool FailCreate;
    std::size_t WriteBudget;
    bool FailClose;
    bool FileRemains; // else no file at all
  } cases[] = {
      {"create fails", true, SIZE_MAX, false, true},
      {"write fails at once", false, 0, false, false},
      {"write fails part way", false, 20, false, false},
      {"write fails at the last byte", false, TypicalRunBytes.size() - 1, false, false},
      {"close fails", false, SIZE_MAX, true, false},
  };
  for (const auto& c : cases) {
    EmitTypicalRun();
    TestFiles::MemoryFileLayer files;
    files.Put("JWC_TEMP.TXT", previous);
    files.FailCreate = c.FailCreate;
    files.WriteBudget = c.WriteBudget;
    files.FailClose = c.FailClose;
    TestFiles::ScopedFileLayer use(files);
    EXPECT_FALSE(WriteExchangeFile("JWC_TEMP.TXT")) << c.Name;
    if (c.FileRemains) {
      ASSERT_TRUE(files.Has("JWC_TEMP.TXT")) << c.Name;
      EXPECT_EQ(files.Bytes("JWC_TEMP.TXT"), previous) << c.Name;
    } else {
      EXPECT_FALSE(files.Has("JWC_TEMP.TXT")) << c.Name;
    }
    // No second file, such as a leftover temporary, remains in the layer.
    EXPECT_LE(files.Stored.size(), 1u) << c.Name << ": no other file is made";
  }
}

TEST(WriteExchangeFile, RealFileIsReplacedByteForByte) {
  TestFiles::TempFolder folder;
  const auto path = folder / "JWC_TEMP.TXT";
  // A file of 5002 bytes, longer than anything written here.
  TestFiles::WriteFileBytes(path, std::string(5000, 'o') + "\r\n");

  StartRun();
  ASSERT_TRUE(WriteExchangeFile(path));
  EXPECT_EQ(TestFiles::ReadFileBytes(path), "hq\r\n") << "an existing longer file is emptied";

  EmitTypicalRun();
  ASSERT_TRUE(WriteExchangeFile(path));
  EXPECT_EQ(TestFiles::ReadFileBytes(path), TypicalRunBytes) << "line ends are written as given";
  // The folder holds just the one file afterwards, with no leftover temporary.
  EXPECT_EQ(TestFiles::FolderEntries(folder.Path()), std::vector<std::string>{"JWC_TEMP.TXT"});
}

TEST(WriteExchangeFile, MissingFolderFailsAndCreatesNothing) {
  TestFiles::TempFolder folder;
  EmitTypicalRun();
  // The missing subfolder is not created to make room for the file.
  EXPECT_FALSE(WriteExchangeFile(folder / "missing" / "JWC_TEMP.TXT"));
  EXPECT_TRUE(TestFiles::FolderEntries(folder.Path()).empty());
}

} // namespace
