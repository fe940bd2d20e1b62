// Placeholder until the best-times file lands; the owner deletes this file.
#include "scores/hi_score.h"
namespace qv {
const char SAVE_FILE_NAME[] = "QV1.SAV";
Score_row hi_score[SCORE_ROWS];
int16_t Load(void) { return 1; }
void Save(void) {}
}  // namespace qv
