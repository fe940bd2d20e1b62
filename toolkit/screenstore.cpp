// The screen-save buffer's pointer; start-up fills it in.
#include "toolkit/screenstore.h"

namespace qv {

unsigned char* Screenstore = nullptr;

}  // namespace qv
