/*
 * Hands out the build's score-service address, installs the score key from its two stored pieces,
 * and hashes the memory key into an odd number.
 */
#include "scores/buildsettings.h"

#include <string>

#include "score_settings.h"
#include "scores/highscore.h"

const char* ScoreServiceHost() { return QX_SCORE_HOST; }
int ScoreServicePort() { return QX_SCORE_PORT; }

void InstallScoreKey() {
  const std::string order = StringUnShuffle(QX_KEY_SHUFFLED);
  TScore::Key(StringDeCrypt(QX_KEY_SEALED, order));
}

uint32_t ScoreMemoryKey() {
  uint32_t k = 0x811C9DC5u;
  for (const char* c = QX_MEMORY_KEY; *c; ++c) k = (k ^ static_cast<uint8_t>(*c)) * 0x01000193u;
  return k | 1u;
}
