// The hidden names a write gives the files it makes beside a data file: its
// new version (".new") and, for a write in place, the old bytes (".old").
#pragma once
#include <cstddef>

namespace qv {

constexpr char NEW_ENDING[] = ".new";
constexpr char OLD_ENDING[] = ".old";

// ".<name>.<process>-<six random letters or digits><ending>": the process
// says whether its writer still runs, the random part keeps it apart from
// any file someone else left under a name like it.
void Name_beside(char* out, size_t size, const char* name, const char* ending);

// The process number in such a name (also of the older form without the
// random part, ".<name>.<process><ending>"), or 0 when it is not one.
long Writer_named(const char* entry, const char* name, const char* ending);

}  // namespace qv
