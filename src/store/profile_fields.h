#pragma once
// What every engine of the ProfileStore shares: the four fields of a profile, their columns, a
// whole profile, and what adding a contact's row came to.
#include <string>

// The four fields of a profile, in the order they are emptied and loaded.
enum class ProfileField { kRemark, kName, kMobile, kLog };
inline constexpr ProfileField kProfileFields[] = {ProfileField::kRemark, ProfileField::kName, ProfileField::kMobile,
                                                  ProfileField::kLog};

// The column of a field: "备注", "姓名", "手机" or "记录".
const char* FieldName(ProfileField field);

// Adding the row of a new contact: added, there already, or failed.
enum class InsertResult { kAdded, kKnown, kFailed };

// A whole stored profile, as the tools read them.
struct StoredProfile {
  std::string key;
  std::string fields[4];  // in the order of kProfileFields
};
