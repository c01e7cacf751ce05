// The system libraries the program loads at their first call instead of at start-up: a call
// through the import address, as the system headers declare every function, reaches the library.
// The linker keeps such a call's stub only when asked to; without it the call jumps to nothing.
#include <gtest/gtest.h>

#include <windows.h>
#define SECURITY_WIN32
#include <commdlg.h>
#include <oleauto.h>
#include <security.h>
#include <shlobj.h>

namespace {

TEST(LaterLoadedLibraries, EachAnswersItsFirstCall) {
  {
    SCOPED_TRACE("secur32: the team store's sign-in");
    unsigned long count = 0;
    PSecPkgInfoA packages = nullptr;
    ASSERT_EQ(EnumerateSecurityPackagesA(&count, &packages), SEC_E_OK);
    EXPECT_GT(count, 0u);
    EXPECT_EQ(FreeContextBuffer(packages), SEC_E_OK);
    EXPECT_NE(GetModuleHandleA("secur32.dll"), nullptr);
  }
  {
    SCOPED_TRACE("comdlg32: the file dialogs");
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_NE(GetModuleHandleA("comdlg32.dll"), nullptr);
  }
  {
    SCOPED_TRACE("shell32: the recycle bin and the documents folder");
    char folder[MAX_PATH] = {};
    EXPECT_EQ(SHGetFolderPathA(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, folder), S_OK);
    EXPECT_NE(folder[0], '\0');
  }
  {
    SCOPED_TRACE("oleaut32: pictures and the legacy database");
    BSTR text = SysAllocStringLen(L"abc", 3);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(SysStringLen(text), 3u);
    SysFreeString(text);
  }
}

}  // namespace
