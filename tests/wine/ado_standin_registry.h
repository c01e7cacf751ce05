#pragma once
// Registers AdoStandin.dll (built beside the test programs) for the current user under the
// ProgIDs "ADODB.Connection" and "ADODB.Recordset", which then win over any machine-wide ADO,
// and removes the registration again. Also reads the stand-in's call log.
#include <windows.h>
#include <ole2.h>

#include <string>
#include <vector>

namespace support {

const wchar_t kStandinConnectionClass[] = L"{6D1F0C1A-3B7E-4C55-9A10-2F617E0D4B01}";
const wchar_t kStandinRecordsetClass[] = L"{6D1F0C1A-3B7E-4C55-9A10-2F617E0D4B02}";
// Classes nobody serves: ProgIDs that lead nowhere, as on a machine without ADO.
const wchar_t kUnservedConnectionClass[] = L"{6D1F0C1A-3B7E-4C55-9A10-2F617E0D4BF1}";
const wchar_t kUnservedRecordsetClass[] = L"{6D1F0C1A-3B7E-4C55-9A10-2F617E0D4BF2}";

inline std::wstring BinFolder() {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder = self;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

inline bool SetKeyValue(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyExW(root, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, &handle, nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG rc = RegSetValueExW(handle, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(handle);
  return rc == ERROR_SUCCESS;
}

// The key's default text; false when there is none.
inline bool GetKeyValue(HKEY root, const std::wstring& key, const wchar_t* name, std::wstring* value) {
  wchar_t buffer[256] = {};
  DWORD size = sizeof buffer - sizeof(wchar_t);
  if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS) return false;
  *value = buffer;
  return true;
}

// Registration as on Windows: per user, under HKCU\Software\Classes. Wine 8 does not merge those
// keys into HKEY_CLASSES_ROOT, so there the same keys go into HKEY_CLASSES_ROOT itself; the
// ProgIDs' earlier classes are kept under HKCU\Software\ChatDockTests (which survives a crashed
// run) and put back at the end.
class AdoRegistration {
 public:
  // With `serve` false the ProgIDs name classes that no server provides.
  explicit AdoRegistration(bool serve = true) {
    const std::wstring connection = serve ? kStandinConnectionClass : kUnservedConnectionClass;
    const std::wstring recordset = serve ? kStandinRecordsetClass : kUnservedRecordsetClass;
    const std::wstring dll = BinFolder() + L"\\AdoStandin.dll";
    ok_ = Register(HKEY_CURRENT_USER, L"Software\\Classes\\", connection, recordset, serve, dll);
    std::wstring seen;
    if (ok_ && !(GetKeyValue(HKEY_CLASSES_ROOT, L"ADODB.Connection\\CLSID", nullptr, &seen) && seen == connection)) {
      for (const wchar_t* progId : kProgIds) {
        std::wstring before;
        const std::wstring backup = std::wstring(kBackupKey) + progId;
        if (!GetKeyValue(HKEY_CURRENT_USER, backup, nullptr, &before) &&
            GetKeyValue(HKEY_CLASSES_ROOT, std::wstring(progId) + L"\\CLSID", nullptr, &before)) {
          SetKeyValue(HKEY_CURRENT_USER, backup, nullptr, before);
        }
      }
      ok_ = Register(HKEY_CLASSES_ROOT, L"", connection, recordset, serve, dll);
    }
    if (serve) {
      module_ = LoadLibraryW(dll.c_str());
      ok_ = ok_ && module_;
    }
  }
  ~AdoRegistration() {
    for (const wchar_t* progId : kProgIds) {
      RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\") + progId).c_str());
      std::wstring before;
      const std::wstring backup = std::wstring(kBackupKey) + progId;
      if (GetKeyValue(HKEY_CURRENT_USER, backup, nullptr, &before)) {
        SetKeyValue(HKEY_CLASSES_ROOT, std::wstring(progId) + L"\\CLSID", nullptr, before);
        RegDeleteTreeW(HKEY_CURRENT_USER, backup.c_str());
      }
    }
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\ChatDockTests");
    for (const wchar_t* id : {kStandinConnectionClass, kStandinRecordsetClass}) {
      RegDeleteTreeW(HKEY_CURRENT_USER, (std::wstring(L"Software\\Classes\\CLSID\\") + id).c_str());
      RegDeleteTreeW(HKEY_CLASSES_ROOT, (std::wstring(L"CLSID\\") + id).c_str());
    }
    CoFreeUnusedLibraries();
    if (module_) FreeLibrary(module_);
  }
  AdoRegistration(const AdoRegistration&) = delete;
  AdoRegistration& operator=(const AdoRegistration&) = delete;

  bool ok() const { return ok_; }

  // The calls since the last ClearLog, one a line.
  std::vector<std::string> Log() const {
    std::vector<std::string> lines;
    auto read = reinterpret_cast<int(__cdecl*)(char*, int)>(GetProcAddress(module_, "StandinReadLog"));
    if (!read) return lines;
    std::string text(read(nullptr, 0), '\0');
    read(&text[0], static_cast<int>(text.size()));
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
      lines.push_back(text.substr(start, end - start));
    }
    return lines;
  }
  void ClearLog() const {
    auto clear = reinterpret_cast<void(__cdecl*)()>(GetProcAddress(module_, "StandinClearLog"));
    if (clear) clear();
  }
  long LiveObjects() const { return Count("StandinLiveObjects"); }
  long CreatedObjects() const { return Count("StandinCreatedObjects"); }

 private:
  long Count(const char* name) const {
    auto count = reinterpret_cast<long(__cdecl*)()>(GetProcAddress(module_, name));
    return count ? count() : -1;
  }

  static bool Register(HKEY root, const std::wstring& classes, const std::wstring& connection,
                       const std::wstring& recordset, bool serve, const std::wstring& dll) {
    bool ok = SetKeyValue(root, classes + L"ADODB.Connection\\CLSID", nullptr, connection) &&
              SetKeyValue(root, classes + L"ADODB.Recordset\\CLSID", nullptr, recordset);
    if (!serve) return ok;
    for (const std::wstring& id : {connection, recordset}) {
      const std::wstring server = classes + L"CLSID\\" + id + L"\\InprocServer32";
      ok = ok && SetKeyValue(root, server, nullptr, dll) && SetKeyValue(root, server, L"ThreadingModel", L"Both");
    }
    return ok;
  }

  static constexpr const wchar_t* kProgIds[] = {L"ADODB.Connection", L"ADODB.Recordset"};
  static constexpr const wchar_t* kBackupKey = L"Software\\ChatDockTests\\AdoStandin\\";

  bool ok_ = false;
  HMODULE module_ = nullptr;
};

}  // namespace support
