// The portable code page 936 text rules: character stepping, searching on character boundaries,
// ASCII case folding (common/gbk_text) and the file name rules built on them (common/file_names).
// The conversions between code pages call Windows and are not here. Each search is compared with
// a plain search over the list of character starts; a title IsPlainFileTitle accepts must name
// exactly one file inside its folder.
#include <vector>

#include "common/file_names.h"
#include "common/gbk_text.h"
#include "fuzz_check.h"

namespace {

// Every position where a character starts, and the end.
std::vector<std::size_t> CharStarts(const std::string& text) {
  // Walks the text with GbkCharLength alone, so a wrong step shows up here as a length other than
  // 1 or 2, or as a walk that overshoots the end. The final push adds text.size() itself as a
  // start, which lets PlainFind report a match of an empty part at the very end.
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  while (pos < text.size()) {
    starts.push_back(pos);
    const std::size_t length = GbkCharLength(text, pos);
    fuzz::Require(length == 1 || length == 2, "a character is one or two bytes");
    pos += length;
  }
  fuzz::Require(pos == text.size(), "characters end with the text");
  starts.push_back(pos);
  return starts;
}

// The reference search tries only positions from CharStarts at or after from, so a match beginning
// on the second byte of a double-byte character is skipped. For the text 81 5C 5C and the part 5C,
// the starts are 0, 2 and 3, so the answer is 2 and not the trail byte at 1.
std::size_t PlainFind(const std::string& text, const std::string& part, std::size_t from) {
  for (const std::size_t pos : CharStarts(text)) {
    if (pos >= from && pos + part.size() <= text.size() && text.compare(pos, part.size(), part) == 0) return pos;
  }
  return std::string::npos;
}

void CheckSearch(const std::string& text, const std::string& part, std::size_t from) {
  const std::size_t found = FindOnCharBoundary(text, part, from);
  fuzz::Require(found == PlainFind(text, part, from), "the search finds the first match on a character start");
  // Contains is compared with Find from its default start, not with from, so it is checked over
  // the whole text.
  fuzz::Require(ContainsOnCharBoundary(text, part) == (FindOnCharBoundary(text, part) != std::string::npos),
                "Contains agrees with Find");
}

void CheckFolding(const std::string& text) {
  const std::string folded = FoldAsciiCase(text);
  fuzz::Require(folded.size() == text.size(), "folding keeps the length");
  fuzz::Require(FoldAsciiCase(folded) == folded, "folding twice changes nothing more");
  const std::vector<std::size_t> starts = CharStarts(text);
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    const std::size_t pos = starts[i];
    const bool single = starts[i + 1] - pos == 1;
    const char c = text[pos];
    // A byte is lowered only when it begins a one-byte character. A byte in A..Z that
    // GbkCharLength places second in a two-byte character must come out unchanged.
    const char expected = single && c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    fuzz::Require(folded[pos] == expected, "only single-byte capitals change");
    if (!single) fuzz::Require(folded[pos + 1] == text[pos + 1], "both bytes of a double-byte character stay");
  }
}

void CheckFileNames(const std::string& path, const std::string& title) {
  // The comparisons use the path only up to its first zero byte, so the name and the extension
  // must end that shorter text. A path without a zero keeps its full length, since find gives npos
  // and substr then takes everything.
  const std::string text = path.substr(0, path.find('\0'));
  const std::string name = FileNameOf(path);
  const std::string extension = ExtensionOf(path);
  fuzz::Require(text.size() >= name.size() && text.compare(text.size() - name.size(), name.size(), name) == 0,
                "the file name ends the path");
  fuzz::Require(text.size() >= extension.size() && text.compare(text.size() - extension.size(), extension.size(), extension) == 0,
                "the extension ends the path");
  fuzz::Require(extension.empty() || extension[0] == '.', "an extension starts with its dot");
  const std::string titleOfPath = TitleOf(path);
  fuzz::Require(name.compare(0, titleOfPath.size(), titleOfPath) == 0, "the title begins the file name");

  // Only titles IsPlainFileTitle accepts reach this part. The checks below then require
  // FileNameOf, ExtensionOf and TitleOf to cut the built path exactly at the last backslash of the
  // fixed folder and at the added dot.
  if (!IsPlainFileTitle(title)) return;
  const std::string file = "C:\\ChatDock\\res\\text\\" + title + ".txt";
  fuzz::Require(FileNameOf(file) == title + ".txt", "a plain title names a file in its folder");
  fuzz::Require(ExtensionOf(file) == ".txt", "a plain title keeps the extension added to it");
  fuzz::Require(TitleOf(file) == title, "a plain title is the title of its file");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string parts[2];
  fuzz::SplitAtZeros(fuzz::Bytes(data + 1, size - 1), parts, 2);
  const std::string& text = parts[0];
  const std::string& part = parts[1];
  // from runs over 0 to text.size() + 1, so starts at the end and one past it are tried as well.
  // The + 2 also keeps the divisor nonzero for an empty text.
  CheckSearch(text, part, data[0] % (text.size() + 2));
  CheckFolding(text);
  // File names are checked twice. The second run takes the whole unsplit input as the path, zero
  // bytes included, which exercises the cut at the first zero in CheckFileNames, and uses the text
  // as the title.
  CheckFileNames(text, part);
  CheckFileNames(fuzz::Bytes(data + 1, size - 1), text);
  return 0;
}
