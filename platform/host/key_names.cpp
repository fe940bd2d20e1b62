// The names scripts give keys and their DOS codes.
#include "platform/host/key_names.h"

#include <algorithm>
#include <cctype>

namespace qv::host {

namespace {

// Translates between script key names and a code with an extended flag, both ways. A single
// printable character stands for itself, case kept; longer names match in either case, by the
// Ctrl+ rule or the one shared table. The two directions are not exact inverses: "Ctrl+M" gives
// 13, which comes back as "Enter".
struct NamedKey {
  const char* name;
  int code;
  // Code 72 is Up with this set, but the letter H without it.
  bool extended;
};

constexpr NamedKey NAMED_KEYS[] = {
    {"Enter", 13, false}, {"Esc", 27, false}, {"Backspace", 8, false}, {"Tab", 9, false},   {"Space", 32, false},
    {"Up", 72, true},     {"Down", 80, true}, {"Left", 75, true},      {"Right", 77, true}, {"Home", 71, true},
    {"End", 79, true},    {"PgUp", 73, true}, {"PgDn", 81, true},      {"Ins", 82, true},   {"Del", 83, true},
    {"F1", 59, true},     {"F2", 60, true},   {"F3", 61, true},        {"F4", 62, true},    {"F5", 63, true},
    {"F6", 64, true},     {"F7", 65, true},   {"F8", 66, true},        {"F9", 67, true},    {"F10", 68, true},
};

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower((unsigned char)x) == std::tolower((unsigned char)y);
         });
}

// Control and a letter types a control code, as on the DOS console.
constexpr std::string_view CTRL = "Ctrl+";

}  // namespace

bool key_from_name(std::string_view name, int& code, bool& extended) {
  // A failed lookup still clears this, but leaves code as it was.
  extended = false;
  if (name.size() == 1) {
    unsigned char c = (unsigned char)name[0];
    if (c < 33 || c > 126) return false;
    code = c;
    return true;
  }
  if (name.size() == CTRL.size() + 1 && equal_ignoring_case(name.substr(0, CTRL.size()), CTRL)) {
    int letter = std::toupper((unsigned char)name.back());
    if (letter < 'A' || letter > 'Z') return false;
    // "Ctrl+C" and "ctrl+c" both give 67 - 65 + 1 = 3.
    code = letter - 'A' + 1;
    return true;
  }
  for (const NamedKey& k : NAMED_KEYS) {
    if (equal_ignoring_case(name, k.name)) {
      code = k.code;
      extended = k.extended;
      return true;
    }
  }
  return false;
}

std::string key_name(int code, bool extended) {
  if (!extended && code >= 33 && code <= 126) return std::string(1, (char)code);
  for (const NamedKey& k : NAMED_KEYS)
    if (k.code == code && k.extended == extended) return k.name;
  if (!extended && code >= 1 && code <= 26) return std::string(CTRL) + (char)('A' + code - 1);
  return {};
}

}  // namespace qv::host
