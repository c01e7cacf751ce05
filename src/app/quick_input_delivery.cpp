// Delivery by double-click in the QuickInputWindow: the title and content boxes, the entry on the
// clipboard, the paste into the chat. A text too long to read on the GUI thread is read on a
// thread of its own and delivered when it is there, unless another double-click came meanwhile.
#include <atomic>

#include "app/library_list_view.h"
#include "app/list_view_row_paths.h"
#include "app/quick_input_state.h"
#include "delivery/chat_delivery.h"
#include "delivery/reply_placeholders.h"
#include "library/library_listing.h"
#include "platform/files.h"
#include "platform/window_kit.h"

const char kContentCutNote[] = "\r\n……（内容过长，只显示了开头部分）";

namespace {

// 内容_编辑框 shows at most the start of an entry: under Wine an edit box takes about 6 ms per KB
// it is given, and the window would not answer meanwhile. The clipboard still gets the whole text.
constexpr std::size_t kContentBoxFileBytes = 12 << 10;
// Texts whose files are longer are read and converted in the background.
constexpr long long kReadOnGuiThreadLimit = 1 << 20;

void SetText(const QuickInputState& state, QuickControl control, const std::string& text) {
  SetWindowTextA(state.Control(control), text.c_str());
}

void ShowEntryStart(QuickInputState& state, const std::wstring& path) {
  const LibraryTextStart start = ReadLibraryTextStart(path, kContentBoxFileBytes);
  state.contentCut = !start.whole;
  SetText(state, QuickControl::ContentBox, start.whole ? start.text : start.text + kContentCutNote);
}

// Pastes (and sends) only what the clipboard took just now, and only while "置顶跟随" is ticked.
void PasteIfFollowing(const QuickInputState& state, bool delivered) {
  if (!delivered || !IsTicked(state.Control(QuickControl::Following))) return;
  PasteIntoChat(state.links.chatWindow ? state.links.chatWindow() : nullptr,
                IsTicked(state.Control(QuickControl::DirectSend)));
}

bool IsLongText(const LibraryEntry& entry) {
  return entry.kind == kKindText && FileSizeAtWide(RealPathOf(entry)) > kReadOnGuiThreadLimit;
}

// The latest double-click's delivery, for the background readers to compare with theirs.
std::atomic<unsigned> g_latestDelivery{0};

// Reading, converting and handing tens of megabytes to the clipboard all happen on the reader's
// thread; the window only pastes. The reply is filled for the contact on show at the double-click.
void DeliverInBackground(QuickInputState& state, const std::wstring& path) {
  const HWND window = state.window;
  const unsigned delivery = state.delivery;
  ReadLibraryTextInBackground(path, [window, delivery, values = state.ReplyValuesNow()](std::string text, bool ok) {
    // A later double-click has the clipboard: a stale text is not put over it.
    EntryTextRead read{std::string(), ok && delivery == g_latestDelivery &&
                                          DeliverTextToClipboard(FillPlaceholders(text, values))};
    // Sent, so the window has taken the outcome before the reader ends; a window that has gone takes nothing.
    SendMessageA(window, kEntryTextMessage, delivery, reinterpret_cast<LPARAM>(&read));
  });
}

}  // namespace

// The main list: title box, delivery of the row that bears the selected row's serial number,
// paste, then the content box from the selected row's file.
void OnMainListDoubleClick(QuickInputState& state) {
  HWND mainList = state.Control(QuickControl::MainList);
  const int row = SelectedRow(mainList);
  SetText(state, QuickControl::TitleBox, ListCellText(mainList, row, kColumnTitle));
  const std::wstring boxPath = RowPath(mainList, row);
  const auto entries = state.entries;
  const LibraryEntry* entry = FindEntryBySerial(*entries, ListCellText(mainList, row, kColumnSerial));
  g_latestDelivery = ++state.delivery;
  state.boxPathAfterDelivery.clear();
  if (entry && IsLongText(*entry)) {
    state.boxPathAfterDelivery = boxPath;
    DeliverInBackground(state, RealPathOf(*entry));
    return;
  }
  PasteIfFollowing(state, entry && DeliverToClipboard(*entry, state.ReplyValuesNow()));
  if (!IsWindow(mainList)) return;
  ShowEntryStart(state, boxPath);
}

// The search list: title box, content box, then the delivery of the clicked row's own entry (its
// own path and kind, whatever the main list holds now; nothing when its file is gone), then the paste.
void OnSearchListDoubleClick(QuickInputState& state) {
  HWND searchList = state.Control(QuickControl::SearchList);
  const LibraryEntry row = RowEntry(searchList, SelectedRow(searchList));
  SetText(state, QuickControl::TitleBox, row.title);
  ShowEntryStart(state, row.widePath);
  g_latestDelivery = ++state.delivery;
  state.boxPathAfterDelivery.clear();
  if (KindOfPathWide(row.widePath) != PathKind::kFile) return;
  if (IsLongText(row)) {
    DeliverInBackground(state, row.widePath);
    return;
  }
  PasteIfFollowing(state, DeliverToClipboard(row, state.ReplyValuesNow()));
}

LRESULT OnEntryTextRead(QuickInputState& state, unsigned delivery, EntryTextRead& read) {
  if (delivery != state.delivery) return 0;  // another double-click came since
  const HWND window = state.window;
  const bool boxPath = !state.boxPathAfterDelivery.empty();
  PasteIfFollowing(state, read.ok);
  // The content box comes in a message of its own, so the window answers in between. The paste
  // let other events run, the window's closing among them.
  if (boxPath && IsWindow(window)) PostMessageA(window, kEntryStartMessage, delivery, 0);
  return 1;
}

void OnEntryStartDue(QuickInputState& state, unsigned delivery) {
  if (delivery == state.delivery && !state.boxPathAfterDelivery.empty()) ShowEntryStart(state, state.boxPathAfterDelivery);
}
