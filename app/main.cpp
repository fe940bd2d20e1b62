// Placeholder entry until the command line lands; its owner replaces it.
#include "frame/frame.h"
#include "platform/host/host.h"
int main() {
  qv::main();
  qv::host::echo_text_screen();
  qv::host::end_program(0);
}
