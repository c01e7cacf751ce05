// AdoStandin.dll: an in-process COM server that answers to "ADODB.Connection" and
// "ADODB.Recordset" for the tests, since Wine has no Jet provider and its ADO fetches no rows.
// It serves the SQLite file "<Data Source>.standin" beside a Jet-headed Data Source file, writes
// every Invoke with its arguments and their VARIANT types into a log, counts its live objects,
// and is strict where ADO is strict: argument order and types, a unique key, Close before a
// reopen, the cursor location set only while closed, MoveNext and Value only on a row.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <string>
#include <vector>

namespace {

// {6D1F0C1A-3B7E-4C55-9A10-2F617E0D4B01} and ...02
const CLSID kConnectionClass = {0x6d1f0c1a, 0x3b7e, 0x4c55, {0x9a, 0x10, 0x2f, 0x61, 0x7e, 0x0d, 0x4b, 0x01}};
const CLSID kRecordsetClass = {0x6d1f0c1a, 0x3b7e, 0x4c55, {0x9a, 0x10, 0x2f, 0x61, 0x7e, 0x0d, 0x4b, 0x02}};

// ADO's error numbers, as their HRESULTs.
const HRESULT kErrObjectClosed = 0x800A0E78;    // 3704: not allowed when the object is closed
const HRESULT kErrObjectOpen = 0x800A0E79;      // 3705: not allowed when the object is open
const HRESULT kErrNoCurrentRecord = 0x800A0BCD; // 3021: BOF or EOF is true
const HRESULT kErrItemNotFound = 0x800A0CC1;    // 3265: item not found in the collection
const HRESULT kErrProviderNotFound = 0x800A0E7A;// 3706: provider cannot be found
const HRESULT kErrInvalidConnection = 0x800A0E7D;// 3709: connection cannot be used
const HRESULT kErrArgument = 0x800A0BB9;        // 3001: arguments of the wrong type or out of range

// Guards g_log, g_live, g_created and g_objects.
std::mutex g_mutex;
std::string g_log;
long g_live = 0;
// Only ever grows, and it numbers the object names, so names stay unique for as long as the module
// is loaded.
long g_created = 0;

std::string Narrow(const wchar_t* text, int length, UINT codePage) {
  // A zero or negative length gives an empty string without calling the conversion.
  if (length <= 0) return std::string();
  const int size = WideCharToMultiByte(codePage, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string out(size > 0 ? size : 0, '\0');
  if (size > 0) WideCharToMultiByte(codePage, 0, text, length, &out[0], size, nullptr, nullptr);
  return out;
}
std::string BstrText(BSTR text, UINT codePage) {
  // The length comes from SysStringLen, so embedded nulls are kept; a null BSTR gives "".
  return text ? Narrow(text, static_cast<int>(SysStringLen(text)), codePage) : std::string();
}
std::wstring Wide(const char* utf8) {
  if (!utf8) return std::wstring();
  // With a length of -1 the count includes the terminator: "ab" gives 3, and the resize below
  // drops the terminator to leave 2. A failed conversion gives a 1-character buffer that is
  // trimmed to empty.
  const int size = MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  std::wstring out(size > 0 ? size : 1, L'\0');
  if (size > 0) MultiByteToWideChar(CP_UTF8, 0, utf8, -1, &out[0], size);
  out.resize(out.size() - 1);
  return out;
}

void Log(const std::string& line) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log += line;
  g_log += '\n';
}

class Object;
// Each Object adds itself here in its constructor and removes itself in its destructor; Find scans
// this list to tell this module's objects from any others.
std::vector<Object*> g_objects;

struct Member {
  const wchar_t* name;
  DISPID id;
};

// When an EXCEPINFO is supplied, ADO's code goes into scode and the call returns DISP_E_EXCEPTION,
// which is how IDispatch reports rich errors. Without one, the code itself is returned.
HRESULT Fail(EXCEPINFO* exception, HRESULT code, const wchar_t* text) {
  if (!exception) return code;
  std::memset(exception, 0, sizeof *exception);
  exception->scode = code;
  exception->bstrSource = SysAllocString(L"ADODB.Standin");
  exception->bstrDescription = SysAllocString(text);
  return DISP_E_EXCEPTION;
}

// An optional argument that was left out arrives as VT_ERROR carrying DISP_E_PARAMNOTFOUND.
bool IsMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }

// Every object of the server: reference counting, names and the logging Invoke.
class Object : public IDispatch {
 public:
  explicit Object(const char* kind) {
    std::lock_guard<std::mutex> lock(g_mutex);
    ++g_live;
    // One counter is shared by all kinds, so the third object made is "Recordset#3" even when it
    // is the first Recordset.
    name_ = std::string(kind) + "#" + std::to_string(++g_created);
    g_objects.push_back(this);
  }
  virtual ~Object() {
    std::lock_guard<std::mutex> lock(g_mutex);
    --g_live;
    for (std::size_t i = 0; i < g_objects.size(); ++i) {
      if (g_objects[i] == this) {
        g_objects.erase(g_objects.begin() + i);
        break;
      }
    }
  }
  const std::string& name() const { return name_; }

  // Ours, or null for a foreign object.
  static Object* Find(IUnknown* unknown) {
    std::lock_guard<std::mutex> lock(g_mutex);
    for (Object* object : g_objects) {
      // Compares against the IDispatch base of each registered object, which is the pointer that
      // QueryInterface hands out.
      if (static_cast<IDispatch*>(object) == unknown) return object;
    }
    return nullptr;
  }

  // Only IUnknown and IDispatch are offered, and both give the same pointer.
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDispatch)) {
      *out = static_cast<IDispatch*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return InterlockedIncrement(&references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&references_);
    // The object is deleted when the count reaches zero; its destructor unregisters it and lowers
    // g_live.
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    // No type information is offered, so callers bind by name through GetIDsOfNames.
    if (count) *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    HRESULT hr = S_OK;
    for (UINT i = 0; i < count; ++i) {
      // Names are matched case-insensitively against the class's Members table up to its
      // null-named end. An unknown name gets DISPID_UNKNOWN and makes the whole call return
      // DISP_E_UNKNOWNNAME, while known names still receive their ids.
      ids[i] = DISPID_UNKNOWN;
      for (const Member* m = Members(); m->name; ++m) {
        if (_wcsicmp(m->name, names[i]) == 0) ids[i] = m->id;
      }
      if (ids[i] == DISPID_UNKNOWN) hr = DISP_E_UNKNOWNNAME;
    }
    return hr;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                   EXCEPINFO* exception, UINT*) override {
    if (!parameters) return E_POINTER;
    std::vector<VARIANT> arguments;  // in call order
    // rgvarg holds the arguments last to first; reversing them here makes arguments[0] the first
    // argument of the call.
    for (UINT i = parameters->cArgs; i > 0; --i) arguments.push_back(parameters->rgvarg[i - 1]);
    const char* memberName = "?";
    for (const Member* m = Members(); m->name; ++m) {
      if (m->id == id) {
        // The thread_local string keeps the narrowed name alive while memberName is in use; an id
        // missing from the table is logged as "?".
        static thread_local std::string narrow;
        narrow = Narrow(m->name, static_cast<int>(std::wcslen(m->name)), CP_ACP);
        memberName = narrow.c_str();
        break;
      }
    }
    // A line reads like: Connection#1.Execute call(VT_BSTR "select 1", VT_ERROR 0x80020004). It is
    // written before any check, so refused calls are logged too.
    std::string line = name_ + "." + memberName + " " + Kind(flags) + "(";
    for (std::size_t i = 0; i < arguments.size(); ++i) line += (i ? ", " : "") + Describe(arguments[i]);
    line += ")";
    const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
    const bool namedPut = parameters->cNamedArgs == 1 && parameters->rgdispidNamedArgs &&
                          parameters->rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
    // Named arguments other than the single put value are only marked in the log; the arguments
    // are still used by position.
    if (parameters->cNamedArgs > 0 && !(put && namedPut)) line += " named";
    Log(line);
    // A put must carry exactly one value and exactly the one named DISPID_PROPERTYPUT argument. A
    // put without it, or a non-put that carries it, is refused after logging.
    if (put != namedPut || (put && arguments.size() != 1)) return DISP_E_PARAMNOTFOUND;
    // The result starts as VT_EMPTY, which is what a member returns when it sets nothing, such as
    // ActiveConnection read with no connection bound.
    if (result) VariantInit(result);
    return Call(id, flags, arguments, result, exception);
  }

  static std::string Describe(const VARIANT& v) {
    char number[64];
    switch (v.vt) {
      case VT_EMPTY: return "VT_EMPTY";
      case VT_NULL: return "VT_NULL";
      case VT_I2: std::snprintf(number, sizeof number, "VT_I2 %d", v.iVal); return number;
      case VT_I4: std::snprintf(number, sizeof number, "VT_I4 %ld", static_cast<long>(v.lVal)); return number;
      case VT_BOOL: return v.boolVal ? "VT_BOOL true" : "VT_BOOL false";
      // Text is logged through code page 936; StandinReadLog hands out the log in that same code
      // page.
      case VT_BSTR: return "VT_BSTR \"" + BstrText(v.bstrVal, 936) + "\"";
      case VT_ERROR:
        std::snprintf(number, sizeof number, "VT_ERROR 0x%08lX", static_cast<unsigned long>(v.scode));
        return number;
      case VT_DISPATCH: {
        Object* object = Find(v.pdispVal);
        // One of this module's objects appears by its name; any other non-null pointer appears as
        // "foreign".
        return std::string("VT_DISPATCH ") + (object ? object->name() : v.pdispVal ? "foreign" : "null");
      }
      case VT_BYREF | VT_VARIANT: return "VT_BYREF|VT_VARIANT";
      default: std::snprintf(number, sizeof number, "VT %u", v.vt); return number;
    }
  }

 protected:
  virtual const Member* Members() const = 0;
  virtual HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& arguments, VARIANT* result,
                       EXCEPINFO* exception) = 0;

  static bool IsGet(WORD flags) { return (flags & DISPATCH_PROPERTYGET) != 0; }
  static bool IsMethod(WORD flags) { return (flags & DISPATCH_METHOD) != 0; }
  static bool IsPut(WORD flags) { return (flags & DISPATCH_PROPERTYPUT) != 0; }
  static bool IsPutRef(WORD flags) { return (flags & DISPATCH_PROPERTYPUTREF) != 0; }

 private:
  // Several flags are joined: DISPATCH_METHOD with DISPATCH_PROPERTYGET gives "call|get".
  static std::string Kind(WORD flags) {
    std::string kind;
    if (flags & DISPATCH_METHOD) kind += "call";
    if (flags & DISPATCH_PROPERTYGET) kind += kind.empty() ? "get" : "|get";
    if (flags & DISPATCH_PROPERTYPUT) kind += kind.empty() ? "put" : "|put";
    if (flags & DISPATCH_PROPERTYPUTREF) kind += kind.empty() ? "putref" : "|putref";
    return kind;
  }

  // Starts at 1 for the creator's reference, which Factory::CreateInstance drops after handing out
  // its own.
  LONG references_ = 1;
  std::string name_;
};

// ---- rows --------------------------------------------------------------------------------------

struct Cell {
  // Holds the SQLITE_* storage class, and only the matching member is filled; NULL and BLOB cells
  // come out of Field as VT_NULL.
  int type = SQLITE_NULL;
  std::wstring text;
  sqlite3_int64 integer = 0;
  double real = 0;
};
struct Rows {
  // Columns are filled even when no row comes back; an empty list marks a statement that yields no
  // result set, such as an insert.
  std::vector<std::wstring> columns;
  std::vector<std::vector<Cell>> rows;
};

// Runs one statement. Like Jet, refuses a second statement after the first.
HRESULT RunStatement(sqlite3* db, BSTR text, Rows* rows, long* changed, EXCEPINFO* exception) {
  const std::string utf8 = BstrText(text, CP_UTF8);
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(db, utf8.c_str(), static_cast<int>(utf8.size()), &statement, &tail) != SQLITE_OK ||
      !statement) {
    sqlite3_finalize(statement);
    return Fail(exception, E_FAIL, L"Syntax error in SQL statement.");
  }
  // After the first statement, only spaces, tabs, CR and LF may follow.
  for (; tail && *tail; ++tail) {
    if (!std::strchr(" \t\r\n", *tail)) {
      sqlite3_finalize(statement);
      return Fail(exception, E_FAIL, L"Characters found after end of SQL statement.");
    }
  }
  const int columns = sqlite3_column_count(statement);
  if (rows) {
    for (int c = 0; c < columns; ++c) rows->columns.push_back(Wide(sqlite3_column_name(statement, c)));
  }
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    // Every step still runs when no rows are wanted, so writes take full effect; only the
    // collecting is skipped.
    if (!rows) continue;
    std::vector<Cell> row(columns);
    for (int c = 0; c < columns; ++c) {
      row[c].type = sqlite3_column_type(statement, c);
      if (row[c].type == SQLITE_INTEGER) row[c].integer = sqlite3_column_int64(statement, c);
      if (row[c].type == SQLITE_FLOAT) row[c].real = sqlite3_column_double(statement, c);
      if (row[c].type == SQLITE_TEXT) row[c].text = Wide(reinterpret_cast<const char*>(sqlite3_column_text(statement, c)));
    }
    rows->rows.push_back(row);
  }
  sqlite3_finalize(statement);
  // An error after some rows have been gathered still fails the whole call. A constraint failure
  // maps to Jet's duplicate-index text, and any other error maps to a generic text.
  if (rc != SQLITE_DONE) {
    return Fail(exception, E_FAIL,
                rc == SQLITE_CONSTRAINT ? L"The changes you requested to the table were not successful because they "
                                          L"would create duplicate values in the index."
                                        : L"The statement failed.");
  }
  // sqlite3_changes counts the rows changed by the most recent insert, update or delete on this
  // connection.
  if (changed) *changed = sqlite3_changes(db);
  return S_OK;
}

// ---- Connection --------------------------------------------------------------------------------

enum { kOpen = 1, kExecute, kClose, kState, kConnectionString, kEof, kBof, kFields, kMoveNext, kCursorLocation,
       kActiveConnection, kRecordCount, kCount, kName };

class Connection : public Object {
 public:
  Connection() : Object("Connection") {}
  ~Connection() override {
    // A connection that is still open is closed at its final Release.
    if (db_) sqlite3_close(db_);
  }
  sqlite3* db() const { return db_; }

 protected:
  const Member* Members() const override {
    static const Member members[] = {{L"Open", kOpen}, {L"Execute", kExecute}, {L"Close", kClose},
                                     {L"State", kState}, {L"ConnectionString", kConnectionString}, {nullptr, 0}};
    return members;
  }
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) override;

 private:
  HRESULT Open(const std::vector<VARIANT>& args, EXCEPINFO* ex);
  HRESULT Execute(const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex);

  sqlite3* db_ = nullptr;
  std::wstring connectionString_;
};

// ---- Recordset, Fields, Field ------------------------------------------------------------------

class Recordset : public Object {
 public:
  Recordset() : Object("Recordset") {}
  ~Recordset() override {
    // The Recordset holds one reference to its bound connection, taken in the ActiveConnection
    // put.
    if (connection_) connection_->Release();
  }
  bool open() const { return open_; }
  // Opened by Connection.Execute on the rows of a query.
  void Fill(Rows rows) {
    // The rows are moved in and the cursor starts on the first row.
    rows_ = std::move(rows);
    open_ = true;
    current_ = 0;
  }
  const Rows& rows() const { return rows_; }
  // False when the Recordset is closed or the cursor has moved past the last row.
  bool OnRow() const { return open_ && current_ < rows_.rows.size(); }
  // Only valid while OnRow() is true.
  const Cell& CurrentCell(std::size_t column) const { return rows_.rows[current_][column]; }

 protected:
  const Member* Members() const override {
    static const Member members[] = {{L"Open", kOpen},
                                     {L"Close", kClose},
                                     {L"State", kState},
                                     {L"EOF", kEof},
                                     {L"BOF", kBof},
                                     {L"Fields", kFields},
                                     {L"MoveNext", kMoveNext},
                                     {L"CursorLocation", kCursorLocation},
                                     {L"ActiveConnection", kActiveConnection},
                                     {L"RecordCount", kRecordCount},
                                     {nullptr, 0}};
    return members;
  }
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) override;

 private:
  HRESULT Open(const std::vector<VARIANT>& args, EXCEPINFO* ex);

  bool open_ = false;
  // The put accepts only 2 or 3, and only while the Recordset is closed.
  long cursorLocation_ = 2;  // adUseServer
  Connection* connection_ = nullptr;
  Rows rows_;
  std::size_t current_ = 0;
};

class Field : public Object {
 public:
  Field(Recordset* records, std::size_t column) : Object("Field"), records_(records), column_(column) {
    // The Field keeps its Recordset alive and reads that Recordset's current row on every call, so
    // after MoveNext the same Field returns the next row's value.
    records_->AddRef();
  }
  ~Field() override { records_->Release(); }

 protected:
  const Member* Members() const override {
    static const Member members[] = {{L"Value", DISPID_VALUE}, {L"Name", kName}, {nullptr, 0}};
    return members;
  }
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) override {
    // Only property reads with no arguments are served.
    if (!IsGet(flags) || !args.empty() || !result) return DISP_E_MEMBERNOTFOUND;
    if (!records_->open()) return Fail(ex, kErrObjectClosed, L"Operation is not allowed when the object is closed.");
    // Name works with or without a current row; Value needs a row.
    if (id == kName) {
      result->vt = VT_BSTR;
      result->bstrVal = SysAllocString(records_->rows().columns[column_].c_str());
      return S_OK;
    }
    if (!records_->OnRow()) return Fail(ex, kErrNoCurrentRecord, L"Either BOF or EOF is True.");
    const Cell& cell = records_->CurrentCell(column_);
    switch (cell.type) {
      case SQLITE_INTEGER:
        result->vt = VT_I4;
        result->lVal = static_cast<LONG>(cell.integer);
        break;
      case SQLITE_FLOAT:
        result->vt = VT_R8;
        result->dblVal = cell.real;
        break;
      case SQLITE_TEXT:
        result->vt = VT_BSTR;
        result->bstrVal = SysAllocStringLen(cell.text.data(), static_cast<UINT>(cell.text.size()));
        break;
      default:
        result->vt = VT_NULL;
    }
    return S_OK;
  }

 private:
  Recordset* records_;
  std::size_t column_;
};

class Fields : public Object {
 public:
  explicit Fields(Recordset* records) : Object("Fields"), records_(records) { records_->AddRef(); }
  ~Fields() override { records_->Release(); }

 protected:
  const Member* Members() const override {
    static const Member members[] = {{L"Item", DISPID_VALUE}, {L"Count", kCount}, {nullptr, 0}};
    return members;
  }
  HRESULT Call(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) override {
    // Item is served both as a method and as a property read, so Fields("id") and Fields.Item(0)
    // both work.
    if (!IsGet(flags) && !IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
    if (!result) return E_POINTER;
    if (!records_->open()) return Fail(ex, kErrObjectClosed, L"Operation is not allowed when the object is closed.");
    const std::vector<std::wstring>& columns = records_->rows().columns;
    if (id == kCount) {
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(columns.size());
      return S_OK;
    }
    if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
    std::size_t column = columns.size();
    // Names are matched case-insensitively, and if two columns share a name the last one wins. A
    // negative VT_I4, or any other type (VT_I2 included), is a type mismatch.
    if (args[0].vt == VT_BSTR) {
      for (std::size_t c = 0; c < columns.size(); ++c) {
        if (args[0].bstrVal && _wcsicmp(columns[c].c_str(), args[0].bstrVal) == 0) column = c;
      }
    } else if (args[0].vt == VT_I4 && args[0].lVal >= 0) {
      column = static_cast<std::size_t>(args[0].lVal);
    } else {
      return DISP_E_TYPEMISMATCH;
    }
    // An unknown name leaves column at columns.size(), so both an unknown name and an index past
    // the end give 3265.
    if (column >= columns.size()) {
      return Fail(ex, kErrItemNotFound, L"Item cannot be found in the collection corresponding to the requested name.");
    }
    result->vt = VT_DISPATCH;
    // The new Field's single starting reference goes to the caller.
    result->pdispVal = new Field(records_, column);
    return S_OK;
  }

 private:
  Recordset* records_;
};

HRESULT Connection::Call(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) {
  switch (id) {
    case kOpen:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return Open(args, ex);
    case kExecute:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return Execute(args, result, ex);
    case kClose:
      if (!IsMethod(flags) || !args.empty()) return DISP_E_BADPARAMCOUNT;
      // Closing twice gives 3704. Recordsets bound to this connection keep their reference, but
      // their Open then sees db() as null and fails with 3709.
      if (!db_) return Fail(ex, kErrObjectClosed, L"Operation is not allowed when the object is closed.");
      sqlite3_close(db_);
      db_ = nullptr;
      return S_OK;
    case kState:
      if (!IsGet(flags) || !result) return DISP_E_MEMBERNOTFOUND;
      result->vt = VT_I4;
      result->lVal = db_ ? 1 : 0;
      return S_OK;
    case kConnectionString:
      if (!IsGet(flags) || !result) return DISP_E_MEMBERNOTFOUND;
      result->vt = VT_BSTR;
      // The text kept from the last Open call that passed the type checks, even if that Open then
      // failed.
      result->bstrVal = SysAllocString(connectionString_.c_str());
      return S_OK;
  }
  return DISP_E_MEMBERNOTFOUND;
}

std::wstring Trim(const std::wstring& text) {
  // Trims only spaces: " Data Source = C:\a.mdb " gives key "Data Source" and value "C:\a.mdb".
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == std::wstring::npos) return std::wstring();
  return text.substr(first, text.find_last_not_of(L' ') - first + 1);
}

// Open(ConnectionString, UserID, Password, Options): texts, then a long; the last three may be
// left out.
HRESULT Connection::Open(const std::vector<VARIANT>& args, EXCEPINFO* ex) {
  if (args.empty() || args.size() > 4) return DISP_E_BADPARAMCOUNT;
  if (args[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  // UserID and Password must be text or left out, and Options must be a long or left out.
  for (std::size_t i = 1; i < args.size() && i < 3; ++i) {
    if (args[i].vt != VT_BSTR && !IsMissing(args[i])) return DISP_E_TYPEMISMATCH;
  }
  if (args.size() == 4 && args[3].vt != VT_I4 && !IsMissing(args[3])) return DISP_E_TYPEMISMATCH;
  // The types are checked before the state, so an open connection given a wrong type reports a
  // type mismatch, not 3705.
  if (db_) return Fail(ex, kErrObjectOpen, L"Operation is not allowed when the object is open.");
  connectionString_ = args[0].bstrVal ? args[0].bstrVal : L"";
  std::wstring provider, source;
  std::size_t start = 0;
  // The <= lets the part after the last ';' be read. "Provider=X;Data Source=C:\a.mdb" splits into
  // two parts, and a trailing ';' adds an empty part. Parts without '=' are skipped, a repeated
  // key keeps its last value, and start = size + 1 ends the loop.
  while (start <= connectionString_.size()) {
    std::size_t end = connectionString_.find(L';', start);
    if (end == std::wstring::npos) end = connectionString_.size();
    const std::wstring part = connectionString_.substr(start, end - start);
    const std::size_t equals = part.find(L'=');
    if (equals != std::wstring::npos) {
      const std::wstring key = Trim(part.substr(0, equals));
      if (_wcsicmp(key.c_str(), L"Provider") == 0) provider = Trim(part.substr(equals + 1));
      if (_wcsicmp(key.c_str(), L"Data Source") == 0) source = Trim(part.substr(equals + 1));
    }
    start = end + 1;
  }
  // Compared case-insensitively; a missing Provider key fails here too.
  if (_wcsicmp(provider.c_str(), L"Microsoft.Jet.OLEDB.4.0") != 0) {
    return Fail(ex, kErrProviderNotFound, L"Provider cannot be found. It may not be properly installed.");
  }
  // The Jet provider reads only Jet files.
  char header[20] = {};
  DWORD read = 0;
  // Sharing for write lets the file open while another handle is writing to it.
  HANDLE file = CreateFileW(source.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return Fail(ex, E_FAIL, L"Could not find file.");
  ReadFile(file, header, sizeof header, &read, nullptr);
  CloseHandle(file);
  // A file shorter than the 20-byte header, or with other leading bytes, is refused.
  if (read != sizeof header || std::memcmp(header, "\0\x01\0\0Standard Jet DB\0", sizeof header) != 0) {
    return Fail(ex, E_FAIL, L"Unrecognized database format.");
  }
  const std::wstring twin = source + L".standin";
  const std::string utf8 = Narrow(twin.c_str(), static_cast<int>(twin.size()), CP_UTF8);
  sqlite3* db = nullptr;
  // The SQLite file beside the source must already exist, because it is opened read-write without
  // SQLITE_OPEN_CREATE.
  if (sqlite3_open_v2(utf8.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can hand back a handle even when it fails; closing it frees that handle.
    sqlite3_close(db);
    return Fail(ex, E_FAIL, L"Could not use the file.");
  }
  db_ = db;
  return S_OK;
}

// Execute(CommandText, RecordsAffected, Options): a text, the count's place (or left out), a long.
HRESULT Connection::Execute(const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) {
  if (args.empty() || args.size() > 3) return DISP_E_BADPARAMCOUNT;
  if (args[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  // RecordsAffected must be VT_BYREF|VT_VARIANT so the count can be written back; a plain value is
  // refused.
  if (args.size() > 1 && !IsMissing(args[1]) && args[1].vt != (VT_BYREF | VT_VARIANT)) return DISP_E_TYPEMISMATCH;
  if (args.size() > 2 && args[2].vt != VT_I4 && !IsMissing(args[2])) return DISP_E_TYPEMISMATCH;
  // Only the low byte is checked: 0x81 passes, while 2 fails with 3001.
  if (args.size() > 2 && args[2].vt == VT_I4 && (args[2].lVal & 0xFF) != 1) {
    return Fail(ex, kErrArgument, L"Only command text is served here.");
  }
  if (!db_) return Fail(ex, kErrObjectClosed, L"Operation is not allowed when the object is closed.");
  Rows rows;
  long changed = 0;
  const HRESULT hr = RunStatement(db_, args[0].bstrVal, &rows, &changed, ex);
  if (FAILED(hr)) return hr;
  if (args.size() > 1 && args[1].vt == (VT_BYREF | VT_VARIANT) && args[1].pvarVal) {
    // The caller's variant is cleared before the count overwrites it as VT_I4.
    VariantClear(args[1].pvarVal);
    args[1].pvarVal->vt = VT_I4;
    args[1].pvarVal->lVal = changed;
  }
  if (result) {
    Recordset* records = new Recordset();
    // A Recordset is returned even for a statement without columns, but it stays closed, so its
    // EOF and Fields calls give 3704.
    if (!rows.columns.empty()) records->Fill(rows);
    result->vt = VT_DISPATCH;
    result->pdispVal = records;
  }
  return S_OK;
}

HRESULT Recordset::Call(DISPID id, WORD flags, const std::vector<VARIANT>& args, VARIANT* result, EXCEPINFO* ex) {
  const wchar_t* closedText = L"Operation is not allowed when the object is closed.";
  switch (id) {
    case kOpen:
      if (!IsMethod(flags)) return DISP_E_MEMBERNOTFOUND;
      return Open(args, ex);
    case kClose:
      if (!IsMethod(flags) || !args.empty()) return DISP_E_BADPARAMCOUNT;
      if (!open_) return Fail(ex, kErrObjectClosed, closedText);
      open_ = false;
      // The rows are dropped; current_ is left as it is until Fill resets it.
      rows_ = Rows();
      return S_OK;
    case kState:
      if (!IsGet(flags) || !result) return DISP_E_MEMBERNOTFOUND;
      result->vt = VT_I4;
      result->lVal = open_ ? 1 : 0;
      return S_OK;
    case kEof:
    case kBof:
      if (!IsGet(flags) || !result) return DISP_E_MEMBERNOTFOUND;
      if (!open_) return Fail(ex, kErrObjectClosed, closedText);
      result->vt = VT_BOOL;
      // BOF is true only for an empty result, because the cursor never moves back. With 2 rows,
      // after two MoveNext calls EOF is true and BOF is false.
      result->boolVal = (id == kEof ? current_ >= rows_.rows.size() : rows_.rows.empty()) ? VARIANT_TRUE : VARIANT_FALSE;
      return S_OK;
    case kRecordCount:
      if (!IsGet(flags) || !result) return DISP_E_MEMBERNOTFOUND;
      if (!open_) return Fail(ex, kErrObjectClosed, closedText);
      result->vt = VT_I4;
      result->lVal = static_cast<LONG>(rows_.rows.size());
      return S_OK;
    case kFields:
      if (!IsGet(flags) || !result) return DISP_E_MEMBERNOTFOUND;
      result->vt = VT_DISPATCH;
      // Fields is handed out even while the Recordset is closed; each Fields call checks the state
      // itself.
      result->pdispVal = new Fields(this);
      return S_OK;
    case kMoveNext:
      if (!IsMethod(flags) || !args.empty()) return DISP_E_BADPARAMCOUNT;
      if (!open_) return Fail(ex, kErrObjectClosed, closedText);
      // At EOF, MoveNext fails with 3021 and the cursor stays where it is.
      if (current_ >= rows_.rows.size()) return Fail(ex, kErrNoCurrentRecord, L"Either BOF or EOF is True.");
      ++current_;
      return S_OK;
    case kCursorLocation:
      if (IsGet(flags) && result) {
        result->vt = VT_I4;
        result->lVal = cursorLocation_;
        return S_OK;
      }
      if (!IsPut(flags)) return DISP_E_MEMBERNOTFOUND;
      // Invoke has already ensured that a put carries exactly one argument, so args[0] exists.
      if (args[0].vt != VT_I4) return DISP_E_TYPEMISMATCH;
      if (open_) return Fail(ex, kErrObjectOpen, L"Operation is not allowed when the object is open.");
      // Any long other than 2 or 3 gives 3001.
      if (args[0].lVal != 2 && args[0].lVal != 3) return Fail(ex, kErrArgument, L"Arguments are of the wrong type.");
      cursorLocation_ = args[0].lVal;
      return S_OK;
    case kActiveConnection: {
      // With no connection bound, the read succeeds and returns the VT_EMPTY set in Invoke.
      if (IsGet(flags) && result) {
        if (connection_) {
          result->vt = VT_DISPATCH;
          result->pdispVal = connection_;
          connection_->AddRef();
        }
        return S_OK;
      }
      if (!IsPut(flags) && !IsPutRef(flags)) return DISP_E_MEMBERNOTFOUND;
      if (args[0].vt != VT_DISPATCH) return DISP_E_TYPEMISMATCH;
      // Only a Connection made by this module is accepted; a foreign object, or one of another
      // class, gives 3709 before the open state is checked.
      Connection* connection = dynamic_cast<Connection*>(Find(args[0].pdispVal));
      if (!connection) return Fail(ex, kErrInvalidConnection, L"The connection cannot be used.");
      if (open_) return Fail(ex, kErrObjectOpen, L"Operation is not allowed when the object is open.");
      // The new reference is taken before the old one is released, so rebinding to the same
      // connection cannot drop its count to zero.
      connection->AddRef();
      if (connection_) connection_->Release();
      connection_ = connection;
      return S_OK;
    }
  }
  return DISP_E_MEMBERNOTFOUND;
}

// Open(Source, ActiveConnection, CursorType, LockType, Options): a text, a connection (or left
// out for the bound one), three longs.
HRESULT Recordset::Open(const std::vector<VARIANT>& args, EXCEPINFO* ex) {
  // All five positions must be present; callers fill the ones they leave out with the missing
  // marker.
  if (args.size() != 5) return DISP_E_BADPARAMCOUNT;
  if (args[0].vt != VT_BSTR) return DISP_E_TYPEMISMATCH;
  if (args[1].vt != VT_DISPATCH && !IsMissing(args[1])) return DISP_E_TYPEMISMATCH;
  for (int i = 2; i < 5; ++i) {
    if (args[i].vt != VT_I4) return DISP_E_TYPEMISMATCH;
  }
  // The same low-byte rule as Execute applies.
  if ((args[4].lVal & 0xFF) != 1) return Fail(ex, kErrArgument, L"Only command text is served here.");
  if (open_) return Fail(ex, kErrObjectOpen, L"Operation is not allowed when the object is open.");
  Connection* connection = connection_;
  // An explicit connection is used for this call only and is not stored as the bound one.
  if (args[1].vt == VT_DISPATCH) connection = dynamic_cast<Connection*>(Find(args[1].pdispVal));
  if (!connection || !connection->db()) return Fail(ex, kErrInvalidConnection, L"The connection cannot be used.");
  Rows rows;
  const HRESULT hr = RunStatement(connection->db(), args[0].bstrVal, &rows, nullptr, ex);
  if (FAILED(hr)) return hr;
  // A statement without columns runs but leaves the Recordset closed.
  if (!rows.columns.empty()) Fill(rows);
  return S_OK;
}

// ---- class factory -----------------------------------------------------------------------------

class Factory : public IClassFactory {
 public:
  explicit Factory(bool connection) : connection_(connection) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
      *out = static_cast<IClassFactory*>(this);
      // No AddRef is needed, because the factories are static and their counts are fixed.
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant and nothing is ever deleted.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    Object* object = connection_ ? static_cast<Object*>(new Connection()) : static_cast<Object*>(new Recordset());
    Log(object->name() + " created");
    // The constructor's reference plus the one from QueryInterface make two; the Release leaves
    // the caller with one. If QueryInterface fails, the Release takes the count to zero and
    // deletes the object.
    const HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

 private:
  bool connection_;
};

Factory g_connectionFactory(true);
Factory g_recordsetFactory(false);

}  // namespace

extern "C" {

__declspec(dllexport) HRESULT __stdcall DllGetClassObject(REFCLSID classId, REFIID iid, void** out) {
  if (IsEqualCLSID(classId, kConnectionClass)) return g_connectionFactory.QueryInterface(iid, out);
  if (IsEqualCLSID(classId, kRecordsetClass)) return g_recordsetFactory.QueryInterface(iid, out);
  // Any other class gets a null out pointer.
  if (out) *out = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

// The tests read the log from the loaded module: it stays loaded.
__declspec(dllexport) HRESULT __stdcall DllCanUnloadNow() { return S_FALSE; }

// The log so far, one call a line (code page 936); copies up to `size` bytes and returns the
// whole length.
__declspec(dllexport) int __cdecl StandinReadLog(char* buffer, int size) {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Copies min(length, size) bytes with no terminating null and returns the full length: a
  // 300-byte log read with a size of 256 copies 256 and returns 300, so the caller can retry with
  // a larger buffer.
  if (buffer && size > 0) std::memcpy(buffer, g_log.data(), g_log.size() < static_cast<std::size_t>(size) ? g_log.size() : size);
  return static_cast<int>(g_log.size());
}

__declspec(dllexport) void __cdecl StandinClearLog() {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_log.clear();
}

// Objects not yet released, and objects made since the module was loaded.
__declspec(dllexport) long __cdecl StandinLiveObjects() {
  std::lock_guard<std::mutex> lock(g_mutex);
  // Counts every kind of Object, Fields and Field included.
  return g_live;
}
__declspec(dllexport) long __cdecl StandinCreatedObjects() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_created;
}

}  // extern "C"
