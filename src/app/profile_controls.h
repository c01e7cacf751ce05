#pragma once
// Control ids of the ProfileWindow. Tests and the end-to-end driver find its controls by them,
// also from another process (the two group boxes hold 编辑框4 and 编辑框5).
#include "app/profile_window.h"

enum ProfileControlId : int {
  kRemarkLabelId = 101,  // 透明标签1
  kNameLabelId,          // 透明标签2
  kMobileLabelId,        // 透明标签3
  kNoteGroupId,          // 分组框1
  kLogGroupId,           // 分组框2
  kScreenshotBoxId,      // 图片框_截图
  kFaceTextId,           // the key of a contact told by its title, in the bottom band
  kCustomerListButtonId,  // "客户列表", at the right of the band below 记录查看
  kFirstBoxId = 201,     // the edit boxes follow in the order of ProfileBox
};

constexpr int ProfileBoxControlId(ProfileBox box) { return kFirstBoxId + static_cast<int>(box); }
