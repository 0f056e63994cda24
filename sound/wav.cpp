#include "wav.h"
namespace zd {
std::optional<Sound> loadSound(const QString &) { return std::nullopt; }
std::optional<Sound> loadSoundFromMemory(const QByteArray &, const QString &) { return std::nullopt; }
Sound beepSound() { return {}; }
}
