// The queue of edits that wait for the store: order, newest value per field, rows first, and the
// record written when they could not be stored at all.
#include "store/pending_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Drains pending through WriteOut with a writer that records each edit as text ("row k", "k.f=v",
// "k.f+=v"). The writer returns false on the call whose zero-based number equals failAt, and -1
// never fails. calls counts the failing call too.
std::vector<std::string> Written(PendingEdits& pending, int failAt = -1) {
  std::vector<std::string> written;
  int calls = 0;
  pending.WriteOut([&](const PendingEdit& edit) {
    if (calls++ == failAt) return false;
    const std::string field = edit.key + "." + std::to_string(edit.field);
    switch (edit.kind) {
      case PendingEdit::Kind::kAddRow: written.push_back("row " + edit.key); break;
      case PendingEdit::Kind::kSetField: written.push_back(field + "=" + edit.value); break;
      case PendingEdit::Kind::kAppendToField: written.push_back(field + "+=" + edit.value); break;
    }
    return true;
  });
  return written;
}

TEST(PendingEdits, NewestValuePerFieldKeepsItsPlaceInTheOrder) {
  PendingEdits pending;
  pending.SetField("a", 0, "x", "t1");
  pending.SetField("b", 0, "y", "t2");
  pending.SetField("a", 0, "xx", "t3");  // replaces, keeps its place before b
  pending.SetField("a", 3, "log", "t4");
  std::string value;
  ASSERT_TRUE(pending.ValueOf("a", 0, &value));
  EXPECT_EQ(value, "xx");
  EXPECT_FALSE(pending.ValueOf("b", 1, &value));
  EXPECT_EQ(Written(pending), (std::vector<std::string>{"a.0=xx", "b.0=y", "a.3=log"}));
  EXPECT_TRUE(pending.empty());
}

TEST(PendingEdits, AFailedWriteStopsTheRunSoNothingOvertakesIt) {
  PendingEdits pending;
  pending.AddRow("new", "t0");
  pending.AddRow("new", "t0");  // once
  pending.SetField("new", 1, "张三", "t1");
  pending.SetField("old", 0, "VIP", "t2");
  // failAt 1 fails the second call, so only the row is written. The duplicate AddRow left a single
  // edit, so the two field edits stay queued.
  EXPECT_EQ(Written(pending, 1), (std::vector<std::string>{"row new"}));
  ASSERT_EQ(pending.size(), 2u);
  // A written row leaves the queue, so HasRowToAdd turns false for it.
  EXPECT_FALSE(pending.HasRowToAdd("new"));
  // failAt 0 fails the first call, so nothing is written and both edits stay.
  EXPECT_EQ(Written(pending, 0), std::vector<std::string>{});
  EXPECT_EQ(pending.size(), 2u);
  EXPECT_EQ(Written(pending), (std::vector<std::string>{"new.1=张三", "old.0=VIP"}));
  EXPECT_TRUE(pending.empty());
}

TEST(PendingEdits, EveryAppendedTextIsKeptInItsOrderBesideTheFieldEdits) {
  PendingEdits pending;
  pending.AppendToField("a", 3, "one\r\n", "t1");
  pending.SetField("a", 0, "VIP", "t2");
  pending.AppendToField("a", 3, "two\r\n", "t3");  // never merged into the first
  pending.AppendToField("b", 3, "other\r\n", "t4");
  std::string value;
  EXPECT_FALSE(pending.ValueOf("a", 3, &value));  // an append is no whole value
  EXPECT_EQ(pending.AppendedTo("a", 3), "one\r\ntwo\r\n");
  EXPECT_EQ(pending.AppendedTo("a", 0), "");
  // failAt 2 stops at the third edit, the second append. That append stays queued, so AppendedTo
  // now returns only its text.
  EXPECT_EQ(Written(pending, 2), (std::vector<std::string>{"a.3+=one\r\n", "a.0=VIP"}));
  EXPECT_EQ(pending.AppendedTo("a", 3), "two\r\n");
  EXPECT_EQ(Written(pending), (std::vector<std::string>{"a.3+=two\r\n", "b.3+=other\r\n"}));
  EXPECT_TRUE(pending.empty());
}

TEST(PendingEdits, UnsavedRecordNamesTimeKeyFieldAndTheWholeValue) {
  PendingEdits pending;
  pending.AddRow("k1", "2026-12-13 09:00");
  pending.SetField("k1", 3, "第一行\r\n第二行", "2026-12-13 09:01");
  pending.AppendToField("k1", 3, "追加的一条", "2026-12-13 09:02");
  // The callback names field 3. Each entry gets its time and key, a new-contact note for AddRow,
  // and an append marker after the field's name, and an empty line closes it.
  const std::string text =
      DescribeUnsavedEdits(pending.edits(), [](int field) { return field == 3 ? std::string("记录") : std::string("?"); });
  EXPECT_EQ(text,
            "2026-12-13 09:00  绝对识别值 k1  （新联系人）\r\n\r\n"
            "2026-12-13 09:01  绝对识别值 k1  记录\r\n第一行\r\n第二行\r\n\r\n"
            "2026-12-13 09:02  绝对识别值 k1  记录（追加）\r\n追加的一条\r\n\r\n");
}

}  // namespace
