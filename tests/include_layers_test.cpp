// Reads every #include in the tree and refuses an edge that goes up the
// layers: the game reaches the platform only through toolkit/kit.h and
// platform/host/services.h, the platform never sees the game, the toolkit
// never sees the screens built on it; and no two folders include each other.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace include_layers_test {

namespace fs = std::filesystem;

// Which folders a folder's files may include from ("*": anything). A file
// belongs to the longest folder in the table that holds it.
struct Layer {
  const char* folder;
  std::vector<std::string> may_include;
};

const std::vector<Layer> LAYERS = {
    // Plain text work (the JSON writer, the code page 437 table) that
    // everything may use.
    {"charset", {"charset"}},
    {"dump", {"dump", "charset"}},
    // The platform, bottom up: what is on show, what the backends share,
    // the kit, console and mouse driver on them, the backends on top.
    {"platform/screen", {"platform/screen", "charset"}},
    {"platform/host", {"platform/host", "platform/screen"}},
    {"platform/kit", {"platform/kit", "platform/host", "platform/screen"}},
    {"platform/console", {"platform/console", "platform/kit", "platform/host", "platform/screen"}},
    {"platform/mouse", {"platform/mouse", "platform/host", "platform/screen"}},
    {"platform/headless",
     {"platform/headless", "platform/kit", "platform/console", "platform/mouse", "platform/host", "platform/screen",
      "dump"}},
    // What a frame of the window or the page shows; no SDL.
    {"platform/frame", {"platform/frame", "platform/screen"}},
    {"platform/sdl",
     {"platform/sdl", "platform/frame", "platform/kit", "platform/console", "platform/mouse", "platform/host",
      "platform/screen", "dump"}},
    {"platform/web",
     {"platform/web", "platform/frame", "platform/kit", "platform/console", "platform/mouse", "platform/host",
      "platform/screen", "dump"}},
    // The game, bottom up: the instruction panel and its general page
    // below the puzzles, each puzzle with its own page.
    {"toolkit", {"toolkit", "dump"}},
    {"scores", {"scores", "toolkit", "dump", "charset"}},
    {"PCX_SCRN", {"PCX_SCRN", "toolkit"}},
    {"help", {"help", "toolkit", "dump", "scores/save_place.h"}},
    {"maze8", {"maze8", "toolkit", "scores", "help", "dump"}},
    {"find9", {"find9", "toolkit", "scores", "help", "dump"}},
    {"dial10", {"dial10", "toolkit", "scores", "help", "dump"}},
    {"frame", {"frame", "toolkit", "scores", "PCX_SCRN", "maze8", "find9", "dial10", "help", "dump"}},
    // The program, and what builds, tests and measures it.
    {"app", {"*"}},
    {"tests", {"*"}},
    {"tools", {"*"}},
    {"bench", {"*"}},
    {"fuzz", {"*"}},
};

// The platform headers the game sees: the kit, console and mouse driver
// through toolkit/kit.h alone, the host's two services from anywhere.
struct Seam {
  const char* from;  // a file, or a folder of game code
  const char* to;
};
const std::vector<Seam> SEAM = {
    {"toolkit/kit.h", "platform/kit/graphics.h"},    {"toolkit/kit.h", "platform/console/console.h"},
    {"toolkit/kit.h", "platform/mouse/interrupt.h"}, {"toolkit", "platform/host/services.h"},
    {"scores", "platform/host/services.h"},          {"PCX_SCRN", "platform/host/services.h"},
    {"maze8", "platform/host/services.h"},           {"find9", "platform/host/services.h"},
    {"dial10", "platform/host/services.h"},          {"help", "platform/host/services.h"},
    {"frame", "platform/host/services.h"},
};

// Only the window backend sees SDL; libpng only the headless snapshots.
struct System {
  const char* header_prefix;
  std::vector<std::string> allowed;
};
const std::vector<System> SYSTEM = {
    {"SDL", {"platform/sdl", "tests", "tools", "bench", "fuzz", "app"}},
    {"png.h", {"platform/headless", "tests", "tools", "bench", "fuzz"}},
    {"emscripten", {"platform/web", "tests", "tools", "bench", "fuzz"}},
};

bool within(const std::string& path, const std::string& folder) {
  return path == folder ||
         (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/');
}

const Layer* layer_of(const std::string& path) {
  const Layer* best = nullptr;
  for (const Layer& l : LAYERS)
    if (within(path, l.folder) && (!best || std::string(l.folder).size() > std::string(best->folder).size())) best = &l;
  return best;
}

bool seam_allows(const std::string& from, const std::string& to) {
  for (const Seam& s : SEAM)
    if (to == s.to && (from == s.from || within(from, s.from))) return true;
  return false;
}

// Hidden folders, build trees (the package's build makes one inside the
// source) and test scratch folders are not source.
bool skipped_dir(const fs::path& p) {
  std::string name = p.filename().string();
  return name.empty() || name[0] == '.' || name == "build" || name == "work" || fs::exists(p / "CMakeCache.txt");
}

// One #include line of a source file below the root.
struct Include {
  std::string file;  // from the root
  int line;
  std::string header;
  bool angled;  // <...> rather than "..."
};

// The header an #include line names, "..." or <...>, spaces allowed round
// the '#' as the preprocessor allows them; false for any other line.
bool included(const std::string& line, std::string& header, bool& angled) {
  size_t i = 0;
  auto blanks = [&] {
    while (i < line.size() && std::isspace((unsigned char)line[i])) i++;
  };
  blanks();
  if (i >= line.size() || line[i] != '#') return false;
  i++;
  blanks();
  if (line.compare(i, 7, "include") != 0) return false;
  i += 7;
  blanks();
  if (i >= line.size() || (line[i] != '"' && line[i] != '<')) return false;
  angled = line[i] == '<';
  size_t end = line.find(angled ? '>' : '"', i + 1);
  if (end == std::string::npos || end == i + 1) return false;
  header = line.substr(i + 1, end - i - 1);
  return true;
}

std::vector<Include> includes_below(const fs::path& root) {
  std::vector<Include> found;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    if (it->is_directory()) {
      if (skipped_dir(it->path())) it.disable_recursion_pending();
      continue;
    }
    std::string ext = it->path().extension().string();
    if (ext != ".cpp" && ext != ".h" && ext != ".hpp" && ext != ".inc") continue;
    const std::string file = fs::relative(it->path(), root).generic_string();
    if (file.find('/') == std::string::npos) continue;  // nothing lives at the top
    std::ifstream in(it->path());
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      number++;
      std::string header;
      bool angled = false;
      if (included(line, header, angled)) found.push_back({file, number, header, angled});
    }
  }
  return found;
}

std::string where(const Include& i) { return i.file + ":" + std::to_string(i.line) + ": "; }

// Every edge the table refuses, as "file:line: what".
std::vector<std::string> upward_edges(const fs::path& root) {
  std::vector<std::string> refused;
  std::string unknown_file;  // one complaint for a file of a folder the table does not know
  for (const Include& i : includes_below(root)) {
    if (i.angled) {
      for (const System& s : SYSTEM) {
        if (i.header.compare(0, std::string(s.header_prefix).size(), s.header_prefix) != 0) continue;
        bool ok = false;
        for (const std::string& a : s.allowed) ok = ok || within(i.file, a);
        if (!ok) refused.push_back(where(i) + "<" + i.header + "> is for " + s.allowed.front() + " only");
      }
      continue;
    }
    const Layer* layer = layer_of(i.file);
    if (!layer) {
      if (i.file != unknown_file) refused.push_back(where(i) + "a folder the layer table does not know: add it there");
      unknown_file = i.file;
      continue;
    }
    bool ok = false;
    for (const std::string& a : layer->may_include) ok = ok || a == "*" || within(i.header, a);
    if (ok || seam_allows(i.file, i.header)) continue;
    if (i.header.find("..") != std::string::npos || !fs::exists(root / i.header))
      refused.push_back(where(i) + "\"" + i.header + "\" is not named from the source root");
    else
      refused.push_back(where(i) + layer->folder + "/ may not include \"" + i.header + "\"");
  }
  return refused;
}

// Every pair of folders (of the layer table) that include each other, as
// "a/ and b/: file:line: ... and file:line: ...", one include of each way.
std::vector<std::string> two_way_folders(const fs::path& root) {
  std::map<std::pair<std::string, std::string>, Include> first;  // (from, to) folders
  for (const Include& i : includes_below(root)) {
    const Layer* from = layer_of(i.file);
    const Layer* to = layer_of(i.header);
    if (i.angled || !from || !to || from == to) continue;
    auto [at, added] = first.emplace(std::make_pair(std::string(from->folder), std::string(to->folder)), i);
    if (!added && i.file < at->second.file) at->second = i;  // the same example whatever the walk's order
  }
  std::vector<std::string> pairs;
  for (const auto& [edge, i] : first) {
    auto back = first.find({edge.second, edge.first});
    if (edge.first < edge.second && back != first.end())
      pairs.push_back(edge.first + "/ and " + edge.second + "/: " + where(i) + "\"" + i.header + "\", " +
                      where(back->second) + "\"" + back->second.header + "\"");
  }
  return pairs;
}

std::string listed(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += "  " + l + "\n";
  return s;
}

TEST(IncludeLayers, NoEdgeInTheTreeGoesUpTheLayers) {
  const fs::path root = QV_SOURCE_ROOT;
  ASSERT_TRUE(fs::exists(fs::path(root) / "toolkit/kit.h")) << root;
  const std::vector<std::string> refused = upward_edges(root);
  EXPECT_TRUE(refused.empty()) << "includes that go up the layers:\n" << listed(refused);
}

TEST(IncludeLayers, NoTwoFoldersIncludeEachOther) {
  const std::vector<std::string> pairs = two_way_folders(QV_SOURCE_ROOT);
  EXPECT_TRUE(pairs.empty()) << "folders that include each other:\n" << listed(pairs);
}

// A small tree with one of each kind of edge, to show what is refused.
TEST(IncludeLayers, TheTableRefusesExactlyTheUpwardEdges) {
  const fs::path root = fs::current_path() / "tree";
  auto put = [&](const std::string& file, const std::string& text) {
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file) << text;
  };
  put("frame/globals.h", "");
  put("maze8/maze8.h", "");
  put("maze8/board.h", "");
  put("help/help.h", "");
  put("toolkit/kit.h", "#include \"platform/kit/graphics.h\"\n");
  put("platform/kit/graphics.h", "");
  put("platform/kit/screen.h", "");
  put("platform/host/services.h", "");
  put("platform/host/host.h", "");

  struct Case {
    const char* file;
    const char* text;
    bool refused;
  } cases[] = {
      {"toolkit/wait.cpp", "#include \"frame/globals.h\"\n", true},
      {"toolkit/mouse.cpp", "  #  include \"toolkit/kit.h\"\n", false},
      {"maze8/play.cpp", "#include \"help/help.h\"\n#include \"scores/hi_score.h\"\n", false},
      {"help/demo.cpp", "#include \"maze8/maze8.h\"\n", true},
      {"help/other.cpp", "#include \"maze8/board.h\"\n", true},
      {"scores/save.cpp", "#include \"platform/host/services.h\"\n", false},
      {"scores/entry.cpp", "#include \"platform/host/host.h\"\n", true},
      {"frame/menu.cpp", "#include \"platform/kit/graphics.h\"\n", true},
      {"frame/main.cpp", "#include \"../toolkit/kit.h\"\n", true},
      {"platform/host/host.cpp", "#include \"platform/kit/screen.h\"\n", true},
      {"platform/kit/text.cpp", "#include \"toolkit/kit.h\"\n", true},
      {"dump/json.cpp", "#include \"platform/host/host.h\"\n", true},
      {"find9/draw.cpp", "#include <SDL.h>\n", true},
      {"scores/file.cpp", "#include <png.h>\n", true},
      {"newfolder/x.cpp", "#include \"toolkit/kit.h\"\n", true},
      {"app/main.cpp", "#include \"platform/host/host.h\"\n#include \"frame/globals.h\"\n", false},
      {"tests/t.cpp", "#include \"platform/kit/screen.h\"\n#include <png.h>\n", false},
  };
  for (const Case& c : cases) put(c.file, c.text);

  const std::vector<std::string> refused = upward_edges(root);
  for (const Case& c : cases) {
    bool found = false;
    for (const std::string& r : refused) found = found || r.rfind(std::string(c.file) + ":", 0) == 0;
    EXPECT_EQ(found, c.refused) << c.file << "\nrefused:\n" << listed(refused);
  }
  // The fixture's own headers are all in order.
  for (const std::string& r : refused) EXPECT_EQ(r.find("toolkit/kit.h:"), std::string::npos) << r;

  // Two folders the table lets include anything still may not include each
  // other; one way (app/ to frame/) is fine.
  put("tools/gen.cpp", "#include \"bench/figures.h\"\n");
  put("bench/figures.h", "#include \"tools/gen.h\"\n");
  put("tools/gen.h", "");
  const std::vector<std::string> pairs = two_way_folders(root);
  EXPECT_EQ(pairs, (std::vector<std::string>{
                       "bench/ and tools/: bench/figures.h:1: \"tools/gen.h\", tools/gen.cpp:1: \"bench/figures.h\"",
                       "help/ and maze8/: help/demo.cpp:1: \"maze8/maze8.h\", maze8/play.cpp:1: \"help/help.h\"",
                       "platform/kit/ and toolkit/: platform/kit/text.cpp:1: \"toolkit/kit.h\", toolkit/kit.h:1: "
                       "\"platform/kit/graphics.h\"",
                   }));
}

}  // namespace include_layers_test
