#pragma once
// Reading WAV (and other libsndfile formats) into memory for playback.

#include "platform.h"

#include <optional>

namespace zd {

// Decodes the whole file into 16-bit interleaved samples at the file's own
// rate and channel count. Empty on any failure (missing, unreadable, not a
// sound, no frames) and past the limits: more than 8 channels, a rate
// outside 1 kHz to 384 kHz, more than 15 minutes or 160 MiB of frames.
std::optional<Sound> loadSound(const QString &path);
// Decodes from memory (the same formats), for callers that already hold the bytes.
std::optional<Sound> loadSoundFromMemory(const QByteArray &bytes, const QString &name);
// Decodes an open file from its start, for callers that hold the very file
// they mean whatever has become of its name; the handle stays open.
std::optional<Sound> loadSoundFromHandle(int fd, const QString &name);

// The built-in beep tone.
Sound beepSound();
// A shorter, quieter and lower tone: a word going back where it came from.
Sound softSound();

}  // namespace zd
