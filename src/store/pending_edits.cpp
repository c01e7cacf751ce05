/*
 * Keeps the unsaved edits in one vector, in the order they were made. Adding a row and setting a
 * field merge with an earlier matching entry; appends never do. Readers scan the whole vector, and
 * WriteOut drains it from the front.
 */
#include "store/pending_edits.h"

#include <algorithm>

void PendingEdits::AddRow(const std::string& key, const std::string& madeAt) {
  if (HasRowToAdd(key)) return;
  PendingEdit edit;
  edit.kind = PendingEdit::Kind::kAddRow;
  edit.key = key;
  edit.madeAt = madeAt;
  edits_.push_back(edit);
}

bool PendingEdits::HasRowToAdd(const std::string& key) const {
  return std::any_of(edits_.begin(), edits_.end(), [&](const PendingEdit& edit) {
    // Keys compare exactly here, case included.
    return edit.kind == PendingEdit::Kind::kAddRow && edit.key == key;
  });
}

void PendingEdits::SetField(const std::string& key, int field, const std::string& value, const std::string& madeAt) {
  for (PendingEdit& edit : edits_) {
    // The replaced entry keeps its place, so the newer value is written where the first one
    // waited.
    if (edit.kind == PendingEdit::Kind::kSetField && edit.key == key && edit.field == field) {
      edit.value = value;
      edit.madeAt = madeAt;
      return;
    }
  }
  // `kind` starts as kSetField.
  PendingEdit edit;
  edit.key = key;
  edit.field = field;
  edit.value = value;
  edit.madeAt = madeAt;
  edits_.push_back(edit);
}

void PendingEdits::AppendToField(const std::string& key, int field, const std::string& text,
                                 const std::string& madeAt) {
  PendingEdit edit;
  edit.kind = PendingEdit::Kind::kAppendToField;
  edit.key = key;
  edit.field = field;
  edit.value = text;
  edit.madeAt = madeAt;
  edits_.push_back(edit);
}

std::string PendingEdits::AppendedTo(const std::string& key, int field) const {
  std::string appended;
  for (const PendingEdit& edit : edits_) {
    if (edit.kind == PendingEdit::Kind::kAppendToField && edit.key == key && edit.field == field) {
      // Appends "a" then "b" to the same key and field give "ab".
      appended += edit.value;
    }
  }
  return appended;
}

bool PendingEdits::ValueOf(const std::string& key, int field, std::string* value) const {
  for (const PendingEdit& edit : edits_) {
    // SetField keeps one entry per key and field, so the first one found is the only one.
    if (edit.kind == PendingEdit::Kind::kSetField && edit.key == key && edit.field == field) {
      *value = edit.value;
      return true;
    }
  }
  return false;
}

bool PendingEdits::WriteOut(const std::function<bool(const PendingEdit&)>& write) {
  std::size_t stored = 0;
  while (stored < edits_.size() && write(edits_[stored])) ++stored;
  edits_.erase(edits_.begin(), edits_.begin() + static_cast<std::ptrdiff_t>(stored));
  return edits_.empty();
}

std::string DescribeUnsavedEdits(const std::vector<PendingEdit>& edits,
                                 const std::function<std::string(int field)>& fieldName) {
  std::string text;
  for (const PendingEdit& edit : edits) {
    // Every block starts with the time and the key; an added row gets only its mark, and other
    // edits get the field name, then the value.
    text += edit.madeAt + "  绝对识别值 " + edit.key + "  ";
    if (edit.kind == PendingEdit::Kind::kAddRow) {
      text += "（新联系人）\r\n";
    } else if (edit.kind == PendingEdit::Kind::kAppendToField) {
      text += fieldName(edit.field) + "（追加）\r\n" + edit.value + "\r\n";
    } else {
      text += fieldName(edit.field) + "\r\n" + edit.value + "\r\n";
    }
    text += "\r\n";
  }
  return text;
}
