// The Jet engine: ADO through late binding (IDispatch), as on the machines of earlier
// installations. Every COM error becomes the failure value of the operation.
#include <windows.h>
#include <ole2.h>
#include <oleauto.h>

#include <string>
#include <vector>

#include "platform/text_convert.h"
#include "platform/database_engines.h"
#include "platform/scoped.h"

namespace {

const char kConnectionPrefix[] = "Provider=Microsoft.Jet.OLEDB.4.0; Data Source=";
const long kAdCmdText = 1;
const long kAdUseClient = 3;
const long kAdOpenStatic = 3;
const long kAdLockOptimistic = 3;
const long kAdStateOpen = 1;

ScopedComPtr<IDispatch> g_connection;
ScopedComPtr<IDispatch> g_records;  // bound to g_connection once, reused by every query

class ScopedVariant {
 public:
  ScopedVariant() { VariantInit(&value_); }
  ~ScopedVariant() { VariantClear(&value_); }
  ScopedVariant(const ScopedVariant&) = delete;
  ScopedVariant& operator=(const ScopedVariant&) = delete;
  VARIANT* get() { return &value_; }
  const VARIANT& operator*() const { return value_; }

 private:
  VARIANT value_;
};

// The arguments of one call, in the order a script would write them.
class Arguments {
 public:
  Arguments() = default;
  ~Arguments() {
    for (VARIANT& item : items_) VariantClear(&item);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  // A text crosses only when it converts back to itself: a malformed double-byte pair would
  // otherwise swallow the byte after its lead byte - a quote, perhaps - and ADO would be given
  // another statement than the one that was built.
  bool AddText(const std::string& gbk) {
    const std::wstring wide = GbkToWide(gbk);
    if (WideToGbk(wide) != gbk) return false;
    VARIANT item;
    VariantInit(&item);
    item.vt = VT_BSTR;
    item.bstrVal = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (!item.bstrVal) return false;
    items_.push_back(item);
    return true;
  }
  void AddLong(long number) {
    VARIANT item;
    VariantInit(&item);
    item.vt = VT_I4;
    item.lVal = number;
    items_.push_back(item);
  }
  // An optional argument left out in the middle of a list.
  void AddMissing() {
    VARIANT item;
    VariantInit(&item);
    item.vt = VT_ERROR;
    item.scode = DISP_E_PARAMNOTFOUND;
    items_.push_back(item);
  }
  void AddObject(IDispatch* object) {
    VARIANT item;
    VariantInit(&item);
    item.vt = VT_DISPATCH;
    item.pdispVal = object;
    object->AddRef();
    items_.push_back(item);
  }
  // IDispatch takes its arguments last first.
  std::vector<VARIANT> Reversed() const { return std::vector<VARIANT>(items_.rbegin(), items_.rend()); }

 private:
  std::vector<VARIANT> items_;
};

// Calls member `name` of `target`; `result` may be null. The error details are dropped: no
// database error text is ever shown.
HRESULT Call(IDispatch* target, const wchar_t* name, WORD kind, const Arguments& arguments, VARIANT* result) {
  if (!target) return E_POINTER;
  DISPID member = DISPID_UNKNOWN;
  LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
  HRESULT hr = target->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &member);
  if (FAILED(hr)) return hr;
  std::vector<VARIANT> reversed = arguments.Reversed();
  DISPID propertyPut = DISPID_PROPERTYPUT;
  DISPPARAMS parameters = {reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()),
                           0};
  if (kind & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
    parameters.rgdispidNamedArgs = &propertyPut;
    parameters.cNamedArgs = 1;
  }
  EXCEPINFO exception = {};
  UINT badArgument = 0;
  hr = target->Invoke(member, IID_NULL, LOCALE_USER_DEFAULT, kind, &parameters, result, &exception, &badArgument);
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
  SysFreeString(exception.bstrHelpFile);
  return hr;
}

HRESULT Get(IDispatch* target, const wchar_t* name, VARIANT* result) {
  return Call(target, name, DISPATCH_PROPERTYGET, Arguments(), result);
}

// The object a call returned, owned by the caller from here on.
bool TakeObject(ScopedVariant& value, ScopedComPtr<IDispatch>* object) {
  VARIANT* raw = value.get();
  if (raw->vt != VT_DISPATCH || !raw->pdispVal) return false;
  *object->out() = raw->pdispVal;
  raw->vt = VT_EMPTY;
  raw->pdispVal = nullptr;
  return true;
}

bool CreateObject(const wchar_t* progId, ScopedComPtr<IDispatch>* object) {
  CLSID classId;
  if (FAILED(CLSIDFromProgID(progId, &classId))) return false;
  if (SUCCEEDED(CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, IID_IDispatch,
                                 reinterpret_cast<void**>(object->out())))) {
    return static_cast<bool>(*object);
  }
  object->reset();
  return false;
}

bool ToLong(const VARIANT& value, long* number) {
  ScopedVariant converted;
  if (FAILED(VariantChangeType(converted.get(), const_cast<VARIANT*>(&value), 0, VT_I4))) return false;
  *number = (*converted).lVal;
  return true;
}

// A field value as text: NULL and empty as empty text, numbers and dates as the system writes them.
bool ToText(const VARIANT& value, std::string* text) {
  if (value.vt == VT_NULL || value.vt == VT_EMPTY) {
    text->clear();
    return true;
  }
  ScopedVariant converted;
  if (FAILED(VariantChangeType(converted.get(), const_cast<VARIANT*>(&value), 0, VT_BSTR))) return false;
  const BSTR wide = (*converted).bstrVal;
  *text = wide ? WideToGbk(std::wstring(wide, SysStringLen(wide))) : std::string();
  return true;
}

// Opens the record set with `query`, closing any earlier result first.
bool OpenRecords(const std::string& query) {
  if (!g_connection || !g_records) return false;
  Arguments open;
  if (query.empty() || !open.AddText(query)) return false;
  open.AddObject(g_connection.get());
  open.AddLong(kAdOpenStatic);
  open.AddLong(kAdLockOptimistic);
  open.AddLong(kAdCmdText);

  ScopedVariant state;
  long stateFlags = 0;
  if (FAILED(Get(g_records.get(), L"State", state.get())) || !ToLong(*state, &stateFlags)) return false;
  if ((stateFlags & kAdStateOpen) && FAILED(Call(g_records.get(), L"Close", DISPATCH_METHOD, Arguments(), nullptr))) {
    return false;
  }
  // The cursor location can only be set while the record set is closed.
  Arguments location;
  location.AddLong(kAdUseClient);
  if (FAILED(Call(g_records.get(), L"CursorLocation", DISPATCH_PROPERTYPUT, location, nullptr))) return false;
  return SUCCEEDED(Call(g_records.get(), L"Open", DISPATCH_METHOD, open, nullptr));
}

// Whether the record set stands past its last row; false when that cannot be told.
bool AtEnd(bool* end) {
  ScopedVariant value;
  if (FAILED(Get(g_records.get(), L"EOF", value.get()))) return false;
  ScopedVariant flag;
  if (FAILED(VariantChangeType(flag.get(), value.get(), 0, VT_BOOL))) return false;
  *end = (*flag).boolVal != VARIANT_FALSE;
  return true;
}

// Fields.Item(name).Value of the current row, as text.
bool ReadCurrentField(IDispatch* fields, const std::string& name, std::string* text) {
  Arguments which;
  if (!which.AddText(name)) return false;
  ScopedVariant item;
  if (FAILED(Call(fields, L"Item", DISPATCH_METHOD | DISPATCH_PROPERTYGET, which, item.get()))) return false;
  ScopedComPtr<IDispatch> field;
  ScopedVariant value;
  if (!TakeObject(item, &field) || FAILED(Get(field.get(), L"Value", value.get()))) return false;
  return ToText(*value, text);
}

bool CurrentFields(ScopedComPtr<IDispatch>* fieldSet) {
  ScopedVariant fields;
  return SUCCEEDED(Get(g_records.get(), L"Fields", fields.get())) && TakeObject(fields, fieldSet);
}

}  // namespace

bool ado_engine::Open(const std::string& path) {
  Close();
  ScopedComPtr<IDispatch> connection;
  ScopedComPtr<IDispatch> records;
  if (!CreateObject(L"ADODB.Connection", &connection) || !CreateObject(L"ADODB.Recordset", &records)) return false;
  Arguments open;
  if (!open.AddText(kConnectionPrefix + path)) return false;
  open.AddText("");  // user
  open.AddText("");  // password
  if (FAILED(Call(connection.get(), L"Open", DISPATCH_METHOD, open, nullptr))) return false;
  // Bound once; a failure here shows at the first query, which names the connection itself.
  Arguments bind;
  bind.AddObject(connection.get());
  Call(records.get(), L"ActiveConnection", DISPATCH_PROPERTYPUTREF, bind, nullptr);
  *g_connection.out() = connection.get();
  connection.get()->AddRef();
  *g_records.out() = records.get();
  records.get()->AddRef();
  return true;
}

void ado_engine::Close() {
  if (g_records) {
    ScopedVariant state;
    long stateFlags = 0;
    if (SUCCEEDED(Get(g_records.get(), L"State", state.get())) && ToLong(*state, &stateFlags) &&
        (stateFlags & kAdStateOpen)) {
      Call(g_records.get(), L"Close", DISPATCH_METHOD, Arguments(), nullptr);
    }
  }
  g_records.reset();
  if (g_connection) Call(g_connection.get(), L"Close", DISPATCH_METHOD, Arguments(), nullptr);
  g_connection.reset();
}

bool ado_engine::IsOpen() { return static_cast<bool>(g_connection); }

bool ado_engine::Execute(const std::string& statement) {
  if (!g_connection) return false;
  Arguments execute;
  if (statement.empty() || !execute.AddText(statement)) return false;
  execute.AddMissing();  // no count of affected rows
  execute.AddLong(kAdCmdText);
  ScopedVariant result;  // the result object, released unread
  return SUCCEEDED(Call(g_connection.get(), L"Execute", DISPATCH_METHOD, execute, result.get()));
}

DbFieldResult ado_engine::QueryFirstRowField(const std::string& query, const std::string& field) {
  DbFieldResult result;
  if (!OpenRecords(query)) return result;
  result.ran = true;
  bool end = false;
  if (!AtEnd(&end)) {
    result.hasRow = true;  // unknown: reads as a value that could not be read
    return result;
  }
  result.hasRow = !end;
  if (end) return result;
  ScopedComPtr<IDispatch> fields;
  result.readOk = CurrentFields(&fields) && ReadCurrentField(fields.get(), field, &result.value);
  if (!result.readOk) result.value.clear();
  return result;
}

bool ado_engine::ForEachRow(const std::string& query, const std::vector<std::string>& fields,
                            const DbRowVisitor& visit) {
  if (!OpenRecords(query)) return false;
  ScopedComPtr<IDispatch> fieldSet;
  if (!CurrentFields(&fieldSet)) return false;
  std::vector<std::string> values(fields.size());
  for (;;) {
    bool end = false;
    if (!AtEnd(&end)) return false;
    if (end) return true;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (!ReadCurrentField(fieldSet.get(), fields[i], &values[i])) return false;
    }
    if (!visit(values)) return false;
    if (FAILED(Call(g_records.get(), L"MoveNext", DISPATCH_METHOD, Arguments(), nullptr))) return false;
  }
}
