// A module with the window module's entry points from another build of the
// game: the program must refuse it.
extern "C" {
const char* qv_window_module_version(void) { return "0.9"; }
int qv_window_module_interface(void) { return 0; }
void* qv_window_module_backend(int /*fullscreen*/) { return nullptr; }
}
