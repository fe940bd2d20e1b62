// The hidden names a write gives the files it makes beside a data file: its
// new version (".new"), for a write in place the old bytes (".old"), and
// the turn file in the making (".turn"), before it goes in place.
#pragma once
#include <cstddef>

namespace qv {

constexpr char NEW_ENDING[] = ".new";
constexpr char OLD_ENDING[] = ".old";
constexpr char TURN_ENDING[] = ".turn";
constexpr int BESIDE_NAME_ROOM = 256;

// ".<name>.<process>-<six random letters or digits><ending>": the process
// says whether its writer still runs, the random part keeps it apart from
// any file someone else left under a name like it.
void Name_beside(char* out, size_t size, const char* name, const char* ending);

// The process number in such a name (also of the older form without the
// random part, ".<name>.<process><ending>"), or 0 when it is not one.
long Writer_named(const char* entry, const char* name, const char* ending);

// Whether the process of such a number has ended: gone, or this one (its
// number used again), which has nothing of its own waiting there. A
// number that is none (0 or less) has not.
bool Writer_ended(long pid);

// A new file of such a name in `dir`, made exclusively with no permissions
// at all and opened for writing (its name in `made`, BESIDE_NAME_ROOM
// bytes): the descriptor, or -1.
int Make_beside(int dir, const char* name, const char* ending, char* made);

// Removes the file made so, and only if the name still is that file.
void Remove_made(int dir, const char* made, int fd);

}  // namespace qv
