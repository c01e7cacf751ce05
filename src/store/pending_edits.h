#pragma once
// Edits the store could not take yet (the database was locked by another program, say), kept in
// the order they were made and written again until they are stored. Per contact and field the
// newest value wins; a contact's row that could not be added is added before any of its fields.
// An entry appended to a contact's log on a shared server stays an edit of its own: each is
// appended there, in order, so nobody's entries are overwritten.
#include <functional>
#include <string>
#include <vector>

struct PendingEdit {
  enum class Kind { kAddRow, kSetField, kAppendToField };
  Kind kind = Kind::kSetField;
  std::string key;
  int field = 0;      // kSetField, kAppendToField: the field's number
  std::string value;  // kSetField: the whole new text; kAppendToField: the text appended
  std::string madeAt;  // when the edit was (last) made, for the record of unsaved edits
};

class PendingEdits {
 public:
  bool empty() const { return edits_.empty(); }
  std::size_t size() const { return edits_.size(); }
  const std::vector<PendingEdit>& edits() const { return edits_; }

  // Notes that the contact's row still has to be added (once).
  void AddRow(const std::string& key, const std::string& madeAt);
  bool HasRowToAdd(const std::string& key) const;
  // Notes a field's new text; a pending value of the same field and contact is replaced.
  void SetField(const std::string& key, int field, const std::string& value, const std::string& madeAt);
  // Notes a text to append to a field; every one is kept, in order.
  void AppendToField(const std::string& key, int field, const std::string& text, const std::string& madeAt);
  // The texts still to be appended to the field, joined in order.
  std::string AppendedTo(const std::string& key, int field) const;
  // The pending text of the field, if there is one.
  bool ValueOf(const std::string& key, int field, std::string* value) const;

  // Hands the edits, oldest first, to `write` and drops each that it stored; stops at the first
  // that it could not store, so later edits never overtake earlier ones. True when none is left.
  bool WriteOut(const std::function<bool(const PendingEdit&)>& write);

  void Clear() { edits_.clear(); }

 private:
  std::vector<PendingEdit> edits_;
};

// The record of edits that could not be stored, one block per edit, as a person reads it:
//   2026-12-13 17:14  绝对识别值 <key>  备注
//   <the value, as many lines as it has>
// followed by an empty line. `fieldName` names a field by its number.
std::string DescribeUnsavedEdits(const std::vector<PendingEdit>& edits,
                                 const std::function<std::string(int field)>& fieldName);
