/*
 * Converts between code page 936, UTF-8 and UTF-16 by passing through UTF-16 with the Win32
 * conversion calls. Each call runs twice: once to size the output and once to fill it. Input is
 * cut at its first zero and output again at its first zero, so no embedded zero survives. A
 * conversion that fails gives an empty string.
 */
#include "platform/text_convert.h"

#include <windows.h>

namespace {

constexpr UINT kGbkCodePage = 936;

std::string UpToFirstZero(const std::string& text) { return text.substr(0, text.find('\0')); }

std::wstring ToWide(UINT codePage, const std::string& text) {
  const std::string input = UpToFirstZero(text);
  // Empty input returns at once, because MultiByteToWideChar fails on a zero-length input.
  if (input.empty()) return std::wstring();
  // With a null buffer the call only reports the length needed, in wide characters.
  const int length = MultiByteToWideChar(codePage, 0, input.data(), static_cast<int>(input.size()), nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(codePage, 0, input.data(), static_cast<int>(input.size()), &wide[0], length);
  return wide.substr(0, wide.find(L'\0'));
}

std::string FromWide(UINT codePage, const std::wstring& wide) {
  if (wide.empty()) return std::string();
  const int length = WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
  if (length <= 0) return std::string();
  std::string text(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(codePage, 0, wide.data(), static_cast<int>(wide.size()), &text[0], length, nullptr, nullptr);
  return UpToFirstZero(text);
}

}  // namespace

std::string Utf8ToGbk(const std::string& utf8) { return FromWide(kGbkCodePage, ToWide(CP_UTF8, utf8)); }
std::string GbkToUtf8(const std::string& gbk) { return FromWide(CP_UTF8, ToWide(kGbkCodePage, gbk)); }
std::wstring GbkToWide(const std::string& gbk) { return ToWide(kGbkCodePage, gbk); }
// FromWide does not cut its own input, so the wide text is cut at its first zero here.
std::string WideToGbk(const std::wstring& wide) { return FromWide(kGbkCodePage, wide.substr(0, wide.find(L'\0'))); }
