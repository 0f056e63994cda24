#pragma once
// Reading WAV (and other libsndfile formats) into memory for playback.

#include "platform.h"

#include <optional>

namespace zd {

// Decodes the whole file into 16-bit interleaved samples at the file's own
// rate and channel count. Empty on any failure (missing, unreadable, not a
// sound, no frames).
std::optional<Sound> loadSound(const QString &path);
// Decodes from memory (the same formats), for callers that already hold the bytes.
std::optional<Sound> loadSoundFromMemory(const QByteArray &bytes, const QString &name);

// The built-in beep tone.
Sound beepSound();

}  // namespace zd
