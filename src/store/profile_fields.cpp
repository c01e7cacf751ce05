/*
 * Names each field's column; a value outside the enum gets an empty name.
 */
#include "store/profile_fields.h"

const char* FieldName(ProfileField field) {
  switch (field) {
    case ProfileField::kRemark: return "备注";
    case ProfileField::kName: return "姓名";
    case ProfileField::kMobile: return "手机";
    case ProfileField::kLog: return "记录";
  }
  return "";
}
