// Where the engines change strategy for large inputs: when a second thread joins in, how
// large a part is, how far ahead of a random walk memory is asked for. One home for all
// of them, so that a figure is tuned in one place and a test can lower the cut-offs and
// run the two-thread paths on inputs of a few lines.
//
// Nothing here changes a result: every engine gives the same bytes whatever these hold.
#pragma once

#include <cstddef>

namespace drill {

struct Tuning {
  // Buffers of at least this many bytes that are about to be filled get their memory on
  // two threads first (populateSideBySide).
  size_t bytesForPopulatingSideBySide = size_t{4} << 20;
  // Files of at least this many bytes are read in two halves at once, and texts of at
  // least this many bytes have their lines cut, and looked at for options that name
  // others, in two halves at once.
  size_t fileBytesForTwoReads = size_t{8} << 20;
  size_t textBytesForTwoHalves = size_t{8} << 20;
  // A sheet of at least this many bytes is looked at for a pupil's work in pieces of
  // about lookPieceBytes, rather than read whole beside the bank in hand.
  size_t sheetBytesLookedAtInPieces = size_t{8} << 20;
  size_t lookPieceBytes = size_t{1} << 20;
  // Banks of at least this many lines are reported on in two halves at once, and a
  // draw of at least this many positions is made in two halves at once.
  size_t bankLinesForTwoHalves = size_t{1} << 17;
  size_t drawPositionsForTwoHalves = size_t{1} << 17;
  // Sheets of at least this many questions have each line's answers counted ahead,
  // so that the text of their parts can be written on two threads.
  size_t sheetLinesForCountingAhead = size_t{1} << 16;
  // Lines of a sheet formatted at a time: a part of a few hundred kilobytes.
  size_t sheetLinesPerPart = 4096;
  // Parts of a large sheet whose draws may be made before the first of them is written
  // out: each holds its picks and its text until then.
  size_t sheetPartsAhead = 4;
  // A sheet being marked may be split only every so many question pairs; a sheet of
  // at least twice that many is marked in two halves at once.
  size_t markingPairsPerStep = size_t{1} << 16;
  // Keys of at least this many lines have their questions read on a second thread.
  size_t keyLinesReadAhead = size_t{1} << 16;
  // Keys of at least this many lines are looked up in the index in two halves at once.
  size_t keyLinesForTwoHalves = size_t{1} << 17;
  // Review headers of sheets of at least this many questions are made in two halves at
  // once.
  size_t headerMarksForTwoHalves = size_t{1} << 17;
};

// The figures in force: the defaults above unless a test lowered them.
const Tuning& tuning();

// For tests: puts `lowered` in force until the object goes. Not for use while another
// thread runs an engine.
class ScopedTuning {
 public:
  explicit ScopedTuning(const Tuning& lowered);
  ~ScopedTuning();
  ScopedTuning(const ScopedTuning&) = delete;
  ScopedTuning& operator=(const ScopedTuning&) = delete;

 private:
  Tuning saved_;
};

// How many steps ahead of a random walk its memory is asked for: the view of a line
// (a small record) further ahead than its bytes, which the view must reach first.
inline constexpr size_t kViewsAhead = 16;
inline constexpr size_t kBytesAhead = 8;
// A walk whose view leads to a second small record before the bytes (the key index: a
// slot, then the question the slot names) asks for that record between the two.
inline constexpr size_t kLinkedViewsAhead = 12;

// How many question pairs ahead of its turn marking cuts a pair: in the walk that fills
// the key index, asking for the question's slot meanwhile; in the marking walk, asking
// for the question's key lines, then for the first of them kMarkingKeyLinesAhead pairs
// ahead and for that line's bytes kMarkingKeyBytesAhead ahead.
inline constexpr size_t kMarkingPairsAhead = 8;
inline constexpr size_t kMarkingKeyLinesAhead = 4;
inline constexpr size_t kMarkingKeyBytesAhead = 2;

}  // namespace drill
