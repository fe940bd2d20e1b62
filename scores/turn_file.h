// The turn file: where games take turns at the data folder while someone's
// read lock on QV1.SAV keeps them from the file's own lock.
#pragma once

namespace qv {

// Beside QV1.SAV, hidden, always empty; there only while it is in use (or
// after a save killed while it was, until its maker's next save).
constexpr char TURN_FILE_NAME[] = ".QV1.SAV.turn";

// Taking the turn file: taken (its descriptor, locked, in *turn_file),
// another game holds it, or there is none this game can use (then saves go
// on without turns while the read lock lasts, as where there are no locks).
constexpr int TURN_TAKEN = 0, TURN_BUSY = 1, TURN_UNUSABLE = 2;

// `table` is QV1.SAV, open for writing, whose own lock a reader's keeps
// from this game. Makes the turn file where there is none (*made then
// says so), with permissions that let only the table's writers open it.
int Take_turn_file(int dir, int table, int* turn_file, bool* made);

// With the table's own lock held (`table`): whether another game holds the
// turn file, which it then must wait for. One no game holds that this user
// made (a killed save's) is removed meanwhile.
bool Turn_file_held(int dir, int table);

// At the end of a turn: the turn file removed where this game made it or
// it is this user's, then let go.
void Let_turn_file_go(int dir, int turn_file, bool made);

}  // namespace qv
