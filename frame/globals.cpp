#include "frame/globals.h"

namespace qv {

unsigned char* Screenstore = nullptr;

}  // namespace qv
