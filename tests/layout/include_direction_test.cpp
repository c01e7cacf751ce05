// The rooms of src/ and the direction their includes may take, checked on the real tree and on
// small planted trees that break each rule once:
//   app -> library, delivery, tracking -> store -> common, platform;  platform -> common only;
//   no circle of includes between files; windows.h outside platform/ only in window files.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The rooms each room may include from, besides itself.
const std::map<std::string, std::set<std::string>> kAllowed = {
    {"app", {"library", "delivery", "tracking", "store", "common", "platform"}},
    {"library", {"store", "common", "platform"}},
    {"delivery", {"store", "common", "platform"}},
    {"tracking", {"store", "common", "platform"}},
    {"store", {"common", "platform"}},
    {"platform", {"common"}},
    {"common", {}},
};

// Headers that bring the Windows API with them.
const std::set<std::string> kWindowsHeaders = {"windows.h", "commctrl.h", "shellapi.h", "shlobj.h", "objbase.h",
                                               "ole2.h",    "wincodec.h", "wincrypt.h", "tlhelp32.h", "commdlg.h"};

struct SourceFile {
  std::string path;  // relative to src/, with forward slashes: "app/main.cpp"
  std::vector<std::string> quoted;  // "room/file.h" includes
  std::vector<std::string> system;  // <...> includes
};

std::string RoomOf(const std::string& path) { return path.substr(0, path.find('/')); }

std::vector<SourceFile> ScanTree(const fs::path& root) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::vector<SourceFile> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string extension = entry.path().extension().string();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) continue;
    SourceFile file;
    file.path = fs::relative(entry.path(), root).generic_string();
    std::ifstream in(entry.path());
    std::string line;
    std::smatch match;
    while (std::getline(in, line)) {
      if (!std::regex_search(line, match, include)) continue;
      (match[1] == "\"" ? file.quoted : file.system).push_back(match[2]);
    }
    files.push_back(file);
  }
  std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return files;
}

bool IsWindowFile(const std::string& path) {
  const std::string name = path.substr(path.rfind('/') + 1);
  if (RoomOf(path) == "app") {
    for (const char* part : {"window", "controls", "state", "list_view"}) {
      if (name.find(part) != std::string::npos) return true;
    }
  }
  return name.rfind("media_title_window.", 0) == 0;
}

// Every include that goes the wrong way, as "from -> to".
std::vector<std::string> WrongIncludes(const std::vector<SourceFile>& files) {
  std::vector<std::string> wrong;
  for (const SourceFile& file : files) {
    const std::string room = RoomOf(file.path);
    const auto allowed = kAllowed.find(room);
    for (const std::string& target : file.quoted) {
      const std::string targetRoom = RoomOf(target);
      if (targetRoom == room || target.find('/') == std::string::npos) continue;
      if (allowed == kAllowed.end() || !allowed->second.count(targetRoom)) wrong.push_back(file.path + " -> " + target);
    }
    if (room == "platform" || IsWindowFile(file.path)) continue;
    for (const std::string& target : file.system) {
      if (kWindowsHeaders.count(target)) wrong.push_back(file.path + " -> <" + target + ">");
    }
  }
  return wrong;
}

// One circle of includes per file that starts one, as "a -> b -> a"; none when the graph is a tree.
std::vector<std::string> Circles(const std::vector<SourceFile>& files) {
  std::map<std::string, std::vector<std::string>> edges;
  for (const SourceFile& file : files) edges[file.path] = file.quoted;
  std::map<std::string, int> state;  // 0 unseen, 1 on the current path, 2 done
  std::vector<std::string> path;
  std::vector<std::string> circles;
  std::function<void(const std::string&)> visit = [&](const std::string& node) {
    state[node] = 1;
    path.push_back(node);
    for (const std::string& next : edges[node]) {
      if (!edges.count(next)) continue;  // a system or generated header
      if (state[next] == 1) {
        std::string circle;
        for (auto it = std::find(path.begin(), path.end(), next); it != path.end(); ++it) circle += *it + " -> ";
        circles.push_back(circle + next);
      } else if (state[next] == 0) {
        visit(next);
      }
    }
    path.pop_back();
    state[node] = 2;
  };
  for (const auto& [node, targets] : edges) {
    if (state[node] == 0) visit(node);
  }
  return circles;
}

// A throwaway tree of sources: path -> the lines it holds.
class PlantedTree {
 public:
  explicit PlantedTree(const std::map<std::string, std::string>& files)
      : root_(fs::temp_directory_path() / ("include-direction-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(root_);
    for (const auto& [path, text] : files) {
      fs::create_directories((root_ / path).parent_path());
      std::ofstream(root_ / path) << text;
    }
  }
  ~PlantedTree() { fs::remove_all(root_); }
  std::vector<SourceFile> Scan() const { return ScanTree(root_); }

 private:
  fs::path root_;
};

TEST(IncludeDirection, TheRealTreeKeepsEveryRule) {
  const std::vector<SourceFile> files = ScanTree(CHATDOCK_SOURCE_DIR);
  ASSERT_GT(files.size(), 50u);
  for (const SourceFile& file : files) EXPECT_TRUE(kAllowed.count(RoomOf(file.path))) << "a file outside the rooms: " << file.path;
  EXPECT_EQ(WrongIncludes(files), std::vector<std::string>{});
  EXPECT_EQ(Circles(files), std::vector<std::string>{});
}

TEST(IncludeDirection, PlantedWrongIncludesAreEachFound) {
  const PlantedTree tree({
      {"common/names.h", "#pragma once\n#include <string>\n"},
      {"common/names.cpp", "#include \"common/names.h\"\n#include \"platform/files.h\"\n"},  // common sees nothing
      {"platform/files.h", "#pragma once\n#include <windows.h>\n#include \"common/names.h\"\n"},
      {"platform/capture.cpp", "#include \"tracking/tracker.h\"\n"},  // platform looks up
      {"store/store.h", "#pragma once\n#include \"platform/files.h\"\n"},
      {"tracking/tracker.h", "#pragma once\n#include \"store/store.h\"\n"},
      {"library/search.cpp", "#include \"delivery/paste.h\"\n"},  // peers never see each other
      {"delivery/paste.h", "#pragma once\n#include <windows.h>\n"},  // not a window file
      {"delivery/media_title_window.h", "#pragma once\n#include <windows.h>\n"},
      {"app/profile_window.h", "#pragma once\n#include <windows.h>\n#include \"tracking/tracker.h\"\n"},
      {"app/main.cpp", "#include <commctrl.h>\n#include \"app/profile_window.h\"\n"},
  });
  EXPECT_EQ(WrongIncludes(tree.Scan()), (std::vector<std::string>{
                                            "app/main.cpp -> <commctrl.h>",
                                            "common/names.cpp -> platform/files.h",
                                            "delivery/paste.h -> <windows.h>",
                                            "library/search.cpp -> delivery/paste.h",
                                            "platform/capture.cpp -> tracking/tracker.h",
                                        }));
}

TEST(IncludeDirection, PlantedCirclesAreFoundDirectAndThroughOthers) {
  const PlantedTree direct({
      {"store/a.h", "#include \"store/b.h\"\n"},
      {"store/b.h", "#include \"store/a.h\"\n"},
  });
  EXPECT_EQ(Circles(direct.Scan()), std::vector<std::string>{"store/a.h -> store/b.h -> store/a.h"});
  const PlantedTree throughOthers({
      {"app/a.h", "#include \"app/b.h\"\n"},
      {"app/b.h", "#include \"app/c.h\"\n"},
      {"app/c.h", "#include \"app/a.h\"\n"},
      {"app/d.cpp", "#include \"app/a.h\"\n"},
  });
  EXPECT_EQ(Circles(throughOthers.Scan()), std::vector<std::string>{"app/a.h -> app/b.h -> app/c.h -> app/a.h"});
  const PlantedTree tree({
      {"app/a.h", "#include \"app/b.h\"\n#include \"app/c.h\"\n"},
      {"app/b.h", "#include \"app/c.h\"\n"},
      {"app/c.h", "#include <string>\n"},
  });
  EXPECT_EQ(Circles(tree.Scan()), std::vector<std::string>{});
}

}  // namespace
