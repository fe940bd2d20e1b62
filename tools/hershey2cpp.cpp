// Placeholder generator; the owner replaces it.
#include <cstdio>
int main(int argc, char** argv) {
  if (argc < 3) return 2;
  FILE* f = std::fopen(argv[2], "w");
  if (!f) return 1;
  std::fputs("// empty\n", f);
  std::fclose(f);
  return 0;
}
