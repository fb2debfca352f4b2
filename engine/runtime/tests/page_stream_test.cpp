/*
 * Checks a file stream that works through one page buffer: part pages are loaded, changed in
 * memory and written back later, while whole aligned pages go straight to the file. The tests
 * follow the buffer's state from not loaded to clean or dirty, and compare the file on disk with
 * the expected bytes at the moments when a write-back is due. Position is the sum of pageOffset
 * and inPage. The last test mixes the operations at random and holds them against a vector that
 * models the file.
 */
#include "engine/runtime/os/page_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "engine/runtime/tests/temp_dir.h"

namespace {

constexpr int32_t kShift = 12;
// Must stay equal to 1 << kShift, since the tests work out offsets from one and open the stream
// with the other.
constexpr uint64_t kPage = 4096;

class EnginePageStream : public ::testing::Test {
 protected:
  void TearDown() override {
    // Closes only a stream that a test left open. A closed one has fd -1; a record that was never
    // opened is zeroed, and as 0 is a valid descriptor number, the page pointer has to be checked
    // too.
    if (s_.fd >= 0 && s_.page != nullptr) fio_pageClose(&s_);
  }
  // Opens a file that holds bytes.
  void openWith(const std::vector<uint8_t>& bytes, int32_t flags = O_RDWR, int32_t shift = kShift) {
    writeFile(path_, bytes);
    // The stream record is reused, so a test that calls this twice has to close the first stream
    // before the second call.
    ASSERT_EQ(fio_pageOpen(&s_, path_.c_str(), flags, shift), 0);
  }
  std::vector<uint8_t> readAt(uint64_t at, uint64_t n) {
    EXPECT_EQ(fio_pageSeek(&s_, static_cast<int64_t>(at), TORSACORE_SEEK_SET), 0);
    // Filled with 0xCC so that bytes the read did not touch stand out, above all where zeros are
    // expected past the end of the file.
    std::vector<uint8_t> got(n, 0xCC);
    EXPECT_EQ(fio_pageRead(&s_, got.data(), n), static_cast<int64_t>(n));
    return got;
  }
  // Does no range check: at + n must not exceed v.size().
  static std::vector<uint8_t> slice(const std::vector<uint8_t>& v, size_t at, size_t n) {
    return std::vector<uint8_t>(v.begin() + at, v.begin() + at + n);
  }

  // Has to be declared before path_, whose initialiser calls tmp_.file; members are initialised in
  // the order of declaration.
  TempDir tmp_;
  std::string path_ = tmp_.file("pages.bin");
  TorsaCore_Page_Stream s_{};
};

TEST_F(EnginePageStream, AReadAcrossAPageBoundaryLoadsBothPages) {
  const std::vector<uint8_t> bytes = patternBytes(3 * kPage);
  openWith(bytes);
  // The range 4090 to 4099 takes 6 bytes from the first page and 4 from the second, hence inPage 4
  // below.
  EXPECT_EQ(readAt(4090, 10), slice(bytes, 4090, 10));
  // The second page is the current one now, loaded and clean, read up to
  // its end from the file.
  EXPECT_EQ(s_.pageOffset, kPage);
  EXPECT_EQ(s_.inPage, 4u);
  EXPECT_EQ(s_.pageState, FIO_PAGE_CLEAN);
  EXPECT_EQ(s_.filePointer, 2 * kPage);
  EXPECT_EQ(slice(std::vector<uint8_t>(s_.page, s_.page + kPage), 0, kPage), slice(bytes, kPage, kPage));
}

TEST_F(EnginePageStream, AWholeAlignedPageWriteBypassesThePageBuffer) {
  openWith(patternBytes(3 * kPage));
  // Marks the buffer, so that a write passing through it would change at least part of the 0xEE
  // bytes.
  memset(s_.page, 0xEE, kPage);
  const std::vector<uint8_t> data = patternBytes(kPage, 9);

  ASSERT_EQ(fio_pageSeek(&s_, 8192, TORSACORE_SEEK_SET), 0);
  EXPECT_EQ(fio_pageWrite(&s_, data.data(), kPage), static_cast<int64_t>(kPage));

  EXPECT_EQ(std::count(s_.page, s_.page + kPage, 0xEE), static_cast<long>(kPage));
  EXPECT_EQ(s_.pageState, FIO_PAGE_NOT_LOADED);
  // The position still moves on: 8192 + 4096 = 12288, the start of the next page, which nothing
  // has loaded yet.
  EXPECT_EQ(s_.pageOffset, 3 * kPage);
  EXPECT_EQ(s_.inPage, 0u);
  std::vector<uint8_t> file = readFile(path_);
  ASSERT_EQ(file.size(), 3 * kPage);
  EXPECT_EQ(slice(file, 8192, kPage), data);
}

// A dirty page of the same offset must not be written over the page that
// went straight to the file.
TEST_F(EnginePageStream, AWholePageWriteSupersedesADirtyBuffer) {
  openWith(patternBytes(2 * kPage));
  const uint8_t one = 1;
  // One byte is less than a page, so it goes into the buffer and leaves it dirty; going back to
  // offset 0 stays within that page and does not write it out.
  ASSERT_EQ(fio_pageWrite(&s_, &one, 1), 1);
  ASSERT_EQ(s_.pageState, FIO_PAGE_DIRTY);
  ASSERT_EQ(fio_pageSeek(&s_, 0, TORSACORE_SEEK_SET), 0);
  const std::vector<uint8_t> data = patternBytes(kPage, 4);
  ASSERT_EQ(fio_pageWrite(&s_, data.data(), kPage), static_cast<int64_t>(kPage));
  ASSERT_EQ(fio_pageClose(&s_), 0);
  // If the old buffer were still dirty at the close, it would put the old pattern back over the
  // new page.
  EXPECT_EQ(slice(readFile(path_), 0, kPage), data);
}

// A whole aligned page read straight from the file must see what the dirty
// buffer still holds for it.
TEST_F(EnginePageStream, AWholePageReadSeesADirtyBuffer) {
  std::vector<uint8_t> bytes = patternBytes(2 * kPage);
  openWith(bytes);
  const uint8_t mark[3] = {0xAB, 0xCD, 0xEF};
  ASSERT_EQ(fio_pageSeek(&s_, 10, TORSACORE_SEEK_SET), 0);
  ASSERT_EQ(fio_pageWrite(&s_, mark, sizeof mark), 3);
  std::copy(mark, mark + 3, bytes.begin() + 10);
  EXPECT_EQ(readAt(0, kPage), slice(bytes, 0, kPage));
  // The stream is still open here, so the mark is in the file because the direct read had the
  // dirty page written back first.
  EXPECT_EQ(readFile(path_), bytes);
}

TEST_F(EnginePageStream, ReadsPastTheEndOfTheFileGiveZeros) {
  const std::vector<uint8_t> bytes = patternBytes(5000);
  openWith(bytes);
  // With 5000 bytes in the file, a read of 200 at 4900 gives 100 real bytes and 100 zeros, and the
  // whole page at 4096 gives 904 real bytes and 3192 zeros. The count returned is the full length
  // in each case.
  struct Case {
    uint64_t at, length;
  };
  // Through the page buffer, whole pages straight from the file, and pages
  // that lie wholly past the end.
  for (Case c : {Case{4900, 200}, Case{4096, 4096}, Case{0, 3 * kPage}, Case{4999, 1}, Case{20000, 50},
                 Case{16384, 4096}, Case{3000, 6000}}) {
    std::vector<uint8_t> expected(c.length, 0);
    for (uint64_t i = 0; i < c.length; ++i)
      if (c.at + i < bytes.size()) expected[i] = bytes[c.at + i];
    EXPECT_EQ(readAt(c.at, c.length), expected) << c.at << "+" << c.length;
  }
  // Reading past the end must not make the file longer.
  EXPECT_EQ(readFile(path_), bytes);
}

TEST_F(EnginePageStream, ADirtyPageIsWrittenBackWhenLeftOrFlushed) {
  std::vector<uint8_t> bytes = patternBytes(3 * kPage);
  openWith(bytes);
  const uint8_t mark[5] = {9, 8, 7, 6, 5};

  ASSERT_EQ(fio_pageSeek(&s_, 100, TORSACORE_SEEK_SET), 0);
  ASSERT_EQ(fio_pageWrite(&s_, mark, sizeof mark), 5);
  EXPECT_EQ(s_.pageState, FIO_PAGE_DIRTY);
  // Moving within the page keeps it in the buffer.
  ASSERT_EQ(fio_pageSeek(&s_, 3000, TORSACORE_SEEK_CUR), 0);
  // The position is now 105 + 3000 = 3105, still below 4096, so the change lives in memory and the
  // file keeps its old bytes.
  EXPECT_EQ(s_.pageState, FIO_PAGE_DIRTY);
  EXPECT_EQ(readFile(path_), bytes);

  ASSERT_EQ(fio_pageSeek(&s_, 5000, TORSACORE_SEEK_SET), 0);
  // Leaving the page writes it back, but the new page is not loaded by the seek; that waits for
  // the first access that needs it.
  EXPECT_EQ(s_.pageState, FIO_PAGE_NOT_LOADED);
  std::copy(mark, mark + 5, bytes.begin() + 100);
  EXPECT_EQ(readFile(path_), bytes);

  ASSERT_EQ(fio_pageWrite(&s_, mark, sizeof mark), 5);
  EXPECT_EQ(s_.pageState, FIO_PAGE_DIRTY);
  ASSERT_EQ(fio_pageFlush(&s_), 0);
  // A flush writes the page and keeps it loaded, unlike a seek to another page, so further access
  // needs no new load.
  EXPECT_EQ(s_.pageState, FIO_PAGE_CLEAN);
  std::copy(mark, mark + 5, bytes.begin() + 5000);
  EXPECT_EQ(readFile(path_), bytes);

  // Through the operations table, too.
  ASSERT_EQ(s_.stream.ops->write(&s_.stream, mark, 2), 2);
  ASSERT_EQ(s_.stream.ops->flush(&s_.stream, 0), 0);
  std::copy(mark, mark + 2, bytes.begin() + 5005);
  EXPECT_EQ(readFile(path_), bytes);
}

// Writing back a page writes only what the file holds, so short files stay
// short.
TEST_F(EnginePageStream, WritingBackDoesNotPadTheFileToAWholePage) {
  openWith({});
  const std::vector<uint8_t> data = patternBytes(10);
  ASSERT_EQ(fio_pageWrite(&s_, data.data(), data.size()), 10);
  ASSERT_EQ(fio_pageClose(&s_), 0);
  EXPECT_EQ(readFile(path_), data);

  std::vector<uint8_t> bytes = patternBytes(5000);
  openWith(bytes);
  ASSERT_EQ(fio_pageSeek(&s_, 4500, TORSACORE_SEEK_SET), 0);
  ASSERT_EQ(fio_pageWrite(&s_, data.data(), data.size()), 10);
  // Offsets 4500 and 6000 both lie in the page from 4096 to 8191, so one buffer holds both writes,
  // the second of them past the old end at 5000.
  ASSERT_EQ(fio_pageSeek(&s_, 6000, TORSACORE_SEEK_SET), 0);
  ASSERT_EQ(fio_pageWrite(&s_, data.data(), data.size()), 10);
  ASSERT_EQ(fio_pageClose(&s_), 0);
  std::copy(data.begin(), data.end(), bytes.begin() + 4500);
  // The last write ends at 6000 + 10 = 6010, so that is the new size, not the page's end at 8192.
  // The gap from 5000 to 5999 must read as zeros.
  bytes.resize(6010, 0);
  std::copy(data.begin(), data.end(), bytes.begin() + 6000);
  EXPECT_EQ(readFile(path_), bytes);
}

TEST_F(EnginePageStream, WholePageStepsLeaveThePositionAlone) {
  openWith(patternBytes(kPage));
  const std::vector<uint8_t> data = patternBytes(kPage, 3);
  // Position 17 within the third page: the whole-page calls must use the start of that page, 8192,
  // and ignore the 17.
  ASSERT_EQ(fio_pageSetPosition(&s_, 2 * kPage + 17), 0);
  ASSERT_EQ(fio_pageWriteWhole(&s_, data.data()), 0);
  std::vector<uint8_t> back(kPage);
  ASSERT_EQ(fio_pageReadWhole(&s_, back.data()), 0);
  EXPECT_EQ(back, data);
  EXPECT_EQ(s_.pageOffset, 2 * kPage);
  EXPECT_EQ(s_.inPage, 17u);
  EXPECT_EQ(s_.pageState, FIO_PAGE_NOT_LOADED);

  ASSERT_EQ(fio_pageLoad(&s_), 0);
  EXPECT_EQ(std::vector<uint8_t>(s_.page, s_.page + kPage), data);
  // The file had one page; writing the third one makes it three pages long, although the second
  // was never written.
  EXPECT_EQ(readFile(path_).size(), 3 * kPage);
}

TEST_F(EnginePageStream, Errors) {
  TorsaCore_Page_Stream other{};
  EXPECT_EQ(fio_pageOpen(&other, tmp_.file("missing").c_str(), O_RDONLY, kShift), TORSACORE_E_NOT_FOUND);
  // A directory is answered like a missing file, not opened.
  EXPECT_EQ(fio_pageOpen(&other, tmp_.path().c_str(), O_RDONLY, kShift), TORSACORE_E_NOT_FOUND);
  // Append mode sends writes to the end of the file whatever the position is, which does not go
  // with writing a page back to its own place.
  EXPECT_EQ(fio_pageOpen(&other, path_.c_str(), O_RDWR | O_CREAT | O_APPEND, kShift), TORSACORE_E_BAD_ARG);
  // A page size of 1 << 31 would not fit a signed 32-bit value; the negative shift below is
  // refused with the same code.
  EXPECT_EQ(fio_pageOpen(&other, path_.c_str(), O_RDWR | O_CREAT, 31), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(fio_pageOpen(&other, path_.c_str(), O_RDWR | O_CREAT, -1), TORSACORE_E_BAD_ARG);
  EXPECT_EQ(fio_pageOpen(&other, nullptr, O_RDONLY, kShift), TORSACORE_E_BAD_ARG);
  // A failed open leaves a closed record.
  uint8_t byte = 0;
  EXPECT_EQ(fio_pageRead(&other, &byte, 1), TORSACORE_E_NOT_READY);
  EXPECT_EQ(fio_pageClose(&other), TORSACORE_E_NOT_READY);

  openWith(patternBytes(100));
  EXPECT_EQ(fio_pageSeek(&s_, -1, TORSACORE_SEEK_SET), TORSACORE_E_IO);
  EXPECT_EQ(fio_pageSeek(&s_, 10, TORSACORE_SEEK_SET), 0);
  // 10 - 11 gives -1, a position before the start.
  EXPECT_EQ(fio_pageSeek(&s_, -11, TORSACORE_SEEK_CUR), TORSACORE_E_IO);
  // 10 + INT64_MAX does not fit a signed 64-bit value, so the sum has to be checked before it is
  // used.
  EXPECT_EQ(fio_pageSeek(&s_, INT64_MAX, TORSACORE_SEEK_CUR), TORSACORE_E_IO);
  EXPECT_EQ(fio_pageSeek(&s_, 2, 2), 0);  // from the start
  EXPECT_EQ(s_.inPage, 2u);
  EXPECT_EQ(fio_pageSetPosition(&s_, UINT64_MAX), TORSACORE_E_IO);
  EXPECT_EQ(fio_pageRead(&s_, nullptr, 1), TORSACORE_E_BAD_ARG);
  // A length of zero is not an error and returns 0, in contrast to the null buffer above.
  EXPECT_EQ(fio_pageRead(&s_, &byte, 0), 0);
  ASSERT_EQ(fio_pageClose(&s_), 0);
  EXPECT_EQ(fio_pageClose(&s_), TORSACORE_E_NOT_READY);
  EXPECT_EQ(fio_pageSeek(&s_, 0, TORSACORE_SEEK_SET), TORSACORE_E_NOT_READY);
  EXPECT_EQ(fio_pageWrite(&s_, &byte, 1), TORSACORE_E_NOT_READY);
  EXPECT_EQ(fio_pageFlush(&s_), TORSACORE_E_NOT_READY);

  // Failing file calls: a part page cannot be loaded from a write-only file,
  // nor written to a read-only one.
  ASSERT_EQ(fio_pageOpen(&s_, path_.c_str(), O_WRONLY, kShift), 0);
  EXPECT_EQ(fio_pageWrite(&s_, &byte, 1), TORSACORE_E_IO);
  ASSERT_EQ(fio_pageClose(&s_), 0);
  ASSERT_EQ(fio_pageOpen(&s_, path_.c_str(), O_RDONLY, kShift), 0);
  // The write succeeds because it changes the buffer alone; a read-only file shows its error only
  // when the page has to be written back.
  EXPECT_EQ(fio_pageWrite(&s_, &byte, 1), 1);
  EXPECT_EQ(fio_pageFlush(&s_), TORSACORE_E_IO);
  // Still dirty after the failed flush, so the changed bytes are not taken for saved.
  EXPECT_EQ(s_.pageState, FIO_PAGE_DIRTY);
  // A page that cannot be written back keeps the stream where it was.
  EXPECT_EQ(fio_pageSeek(&s_, 2 * kPage, TORSACORE_SEEK_SET), TORSACORE_E_IO);
  EXPECT_EQ(s_.pageOffset, 0u);
  EXPECT_EQ(s_.inPage, 1u);
  // The close reports the failed write-back but closes the descriptor all the same, as fd -1
  // shows.
  EXPECT_EQ(fio_pageClose(&s_), TORSACORE_E_IO);
  EXPECT_EQ(s_.fd, -1);
  EXPECT_EQ(readFile(path_), patternBytes(100));
}

// Interleaved seeks, writes, reads and flushes against a plain in-memory
// copy of what the file should hold.
TEST_F(EnginePageStream, MatchesAnInMemoryModel) {
  // Pages of 256 and 4096 bytes, so that nothing depends on one page size.
  for (int32_t shift : {8, 12}) {
    SCOPED_TRACE(shift);
    const uint64_t page = uint64_t{1} << shift;
    // The seed is fixed for each shift, so a failing step can be met again by running the test
    // once more.
    std::mt19937 rng(20240611u + static_cast<uint32_t>(shift));
    // The extra 37 bytes make the last page a partial one from the start.
    std::vector<uint8_t> model = patternBytes(10 * page + 37, static_cast<uint32_t>(shift));
    openWith(model, O_RDWR, shift);
    uint64_t position = 0;
    // Gives 0 to n - 1. n must not be 0, because n - 1 would wrap around.
    auto below = [&rng](uint64_t n) { return std::uniform_int_distribution<uint64_t>(0, n - 1)(rng); };

    for (int step = 0; step < 600; ++step) {
      // Of ten values, three write, three read, two seek from the start, one seeks from the
      // current position and one flushes.
      uint64_t what = below(10);
      if (what < 3) {
        // Lengths around whole pages, so both the buffer and the direct
        // paths run.
        uint64_t length = below(3) == 0 ? page * (1 + below(3)) : 1 + below(3 * page);
        std::vector<uint8_t> data(length);
        for (uint8_t& b : data) b = static_cast<uint8_t>(rng());
        ASSERT_EQ(fio_pageWrite(&s_, data.data(), length), static_cast<int64_t>(length));
        // A write beyond the end first fills the gap with zeros, as the file is expected to do.
        if (model.size() < position + length) model.resize(position + length, 0);
        std::copy(data.begin(), data.end(), model.begin() + position);
        position += length;
      } else if (what < 6) {
        uint64_t length = below(3) == 0 ? page : 1 + below(3 * page);
        std::vector<uint8_t> got(length, 0xCC);
        ASSERT_EQ(fio_pageRead(&s_, got.data(), length), static_cast<int64_t>(length));
        for (uint64_t i = 0; i < length; ++i) {
          uint8_t expected = position + i < model.size() ? model[position + i] : 0;
          ASSERT_EQ(got[i], expected) << "step " << step << " at " << position + i;
        }
        // The position moves by the full length even when part of the read lay past the end.
        position += length;
      } else if (what < 8) {
        // Mostly aligned targets, some anywhere, a little past the end.
        uint64_t target = below(model.size() + 2 * page);
        // Clears the offset within the page: with 256-byte pages, 1000 becomes 768.
        if (below(2) == 0) target &= ~(page - 1);
        ASSERT_EQ(fio_pageSeek(&s_, static_cast<int64_t>(target), TORSACORE_SEEK_SET), 0);
        position = target;
      } else if (what < 9) {
        int64_t delta = static_cast<int64_t>(below(2 * page)) - static_cast<int64_t>(page);
        // Limits a step back to the start of the file, as a seek below 0 would be refused.
        if (static_cast<int64_t>(position) + delta < 0) delta = -static_cast<int64_t>(position);
        ASSERT_EQ(fio_pageSeek(&s_, delta, TORSACORE_SEEK_CUR), 0);
        position = static_cast<uint64_t>(static_cast<int64_t>(position) + delta);
      } else {
        ASSERT_EQ(fio_pageFlush(&s_), 0);
      }
      // Checked after each step, so a drift in the position is caught where it arises and not at
      // some later read.
      ASSERT_EQ(s_.pageOffset + s_.inPage, position);
    }
    ASSERT_EQ(fio_pageClose(&s_), 0);
    // Compared after the close, which writes back the last dirty page; before it the file may lag
    // behind the model.
    EXPECT_EQ(readFile(path_), model);
  }
}

}  // namespace
