#include "platform/message_box.h"

#include <windows.h>

namespace {

const char kMessageCaption[] = "信息：";

}  // namespace

MessageAnswer ShowMessage(const std::string& text, MessageButtons buttons) {
  const UINT type = buttons == MessageButtons::kYesNo ? MB_YESNO : MB_OK;
  switch (MessageBoxA(nullptr, text.c_str(), kMessageCaption, type)) {
    case IDOK: return MessageAnswer::kOk;
    case IDYES: return MessageAnswer::kYes;
    case IDNO: return MessageAnswer::kNo;
    default: return MessageAnswer::kNone;
  }
}
