// The second-screen wait of the two-screen instruction pages.
#include "help/pages.h"
#include "toolkit/mouse.h"
#include "toolkit/wait.h"

namespace qv {

// The click that closed the previous screen may still be held: it must not
// close this one too. Keys typed meanwhile are dropped as well.
void Release_click_wait(void) {
  while (m_keyprs(0) != 0) {
  }
  Wait_key_or_click();
}

}  // namespace qv
