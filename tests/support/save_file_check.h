// What QV1.SAV holds after a first ranked time on an empty board: the
// signature, the one name and time in its puzzle's column of row 0, every
// other time empty, and the check value over the 24 ranked times.
#pragma once
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "support/headless_run.h"

namespace qvtest {

// The name a close gives a time solved but not yet named: the login name the
// password database has for this user, cut to the entry's ten characters, or
// none for a user it does not know (a build container's bare uid).
inline std::string login_name() {
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_name ? std::string(pw->pw_name).substr(0, 10) : std::string();
}

// puzzle: 0 Dari 8, 1 Dizu 9, 2 Vuzo 10.
inline void expect_first_time_only(const std::string& file, int puzzle, const std::string& player, int time) {
  ASSERT_EQ(file.size(), 428u);
  EXPECT_EQ(file.substr(0, 4), std::string("Q&V\x01", 4));
  EXPECT_EQ(std::string(file.c_str() + 4 + 12 * puzzle), player) << "row 0's name";
  for (int row = 0; row < 8; row++)
    for (int p = 0; p < 3; p++) {
      int want = row == 0 && p == puzzle ? time : 9999;
      EXPECT_EQ(le16(file, 4 + 42 * row + 36 + 2 * p), want) << "row " << row << ", puzzle " << p;
    }
  int32_t check;
  std::memcpy(&check, file.data() + 424, 4);
  EXPECT_EQ(check, 23 * 9999 + time) << "the check value over the ranked times";
}

}  // namespace qvtest
