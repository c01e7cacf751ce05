/*
 * Checks LibraryRows, which shows a shared listing of entries with blocks of rows added above it.
 * Show takes the listing by shared pointer and hands out pointers into its entries. Each AddAtTop
 * block goes above all earlier ones and keeps its own order. Show replaces every row and Clear
 * empties them, while Erase removes one row by index without touching the listing.
 */
#include "library/library_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Every field of the entry is derived from the serial, so entries in these tests differ only by
// serial.
LibraryEntry Entry(const std::string& serial) { return {serial, "t" + serial, "文本", "p" + serial}; }

std::vector<std::string> Serials(const LibraryRows& rows) {
  std::vector<std::string> serials;
  for (std::size_t row = 0; row < rows.Count(); ++row) serials.push_back(rows.At(row)->serial);
  return serials;
}

using Serial = std::vector<std::string>;

TEST(LibraryRows, BlocksAddedAtTheTopSitAboveTheSharedListingInTheirOrder) {
  LibraryRows rows;
  EXPECT_EQ(rows.Count(), 0u);
  // At past Count gives nullptr rather than failing, even when there are no rows.
  EXPECT_EQ(rows.At(0), nullptr);
  auto listing = std::make_shared<const std::vector<LibraryEntry>>(std::vector<LibraryEntry>{Entry("1"), Entry("2")});
  rows.Show(listing);
  EXPECT_EQ(rows.At(0), &(*listing)[0]);  // shared, not copied
  rows.AddAtTop({Entry("a"), Entry("b")});
  rows.AddAtTop({Entry("c")});
  EXPECT_EQ(Serials(rows), (Serial{"c", "a", "b", "1", "2"}));
  EXPECT_EQ(rows.At(5), nullptr);
  // A new listing replaces every row, the ones added at the top too.
  rows.Show(std::make_shared<const std::vector<LibraryEntry>>(std::vector<LibraryEntry>{Entry("9")}));
  EXPECT_EQ(Serials(rows), Serial{"9"});
  rows.Clear();
  EXPECT_EQ(rows.Count(), 0u);
  rows.AddAtTop({Entry("x")});
  EXPECT_EQ(Serials(rows), Serial{"x"});
}

TEST(LibraryRows, ErasingARowOfTheListingLeavesTheSharedListingAsItWas) {
  auto listing = std::make_shared<const std::vector<LibraryEntry>>(
      std::vector<LibraryEntry>{Entry("1"), Entry("2"), Entry("3")});
  LibraryRows rows;
  rows.Show(listing);
  // The rows are now a, b, 1, 2, 3, so index 3 is the listing's "2".
  rows.AddAtTop({Entry("a"), Entry("b")});
  const struct {
    std::size_t row;
    Serial after;
  } steps[] = {
      {3, {"a", "b", "1", "3"}},  // in the listing
      {1, {"a", "1", "3"}},       // among the rows added
      {9, {"a", "1", "3"}},       // past the end: nothing
      {0, {"1", "3"}},
      {1, {"1"}},
  };
  for (const auto& step : steps) {
    // The steps run in order, each on the rows the previous one left. Index 9 with four rows
    // changes nothing.
    rows.Erase(step.row);
    EXPECT_EQ(Serials(rows), step.after) << step.row;
  }
  // The listing still holds all three entries, so Erase only hides a listing row from this
  // LibraryRows.
  EXPECT_EQ(listing->size(), 3u);
  EXPECT_EQ((*listing)[1].serial, "2");
}

}  // namespace
