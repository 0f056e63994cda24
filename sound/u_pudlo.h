#pragma once
// The one sound player of the program. Every sound is a WAV file; it is
// never handed to the audio output under its own name but first copied to
// the plain-ASCII name "kopia_ansii.wav" in the temporary folder (see
// temp_folder.h), and that copy is decoded and played: the very file
// written, through the handle it was written with, never whatever has the
// copy's name by the time it is read.

#include "platform.h"
#include "temp_folder.h"

#include <QString>

#include <optional>

namespace zd {

class TTimer;

class TMediaPlayerSki {
public:
    TMediaPlayerSki();

    QString FileName;      // the WAV file to play next; set by the callers
    bool Delayed = false;  // true: the next Play waits for the delay timer's tick
    QString TempCopyPath;  // the copy actually played; set by PlayNow
    int PlayedMs = 0;      // how long the sound PlayNow started lasts (0: none)
    int PlayNumber = 0;    // counts the sounds given to the voice, so that one can be told from the next
    QString PlayedFile;    // the file of the sound given last (FileName as it was)

    // The exercise window's delay timer; the player switches it on for a
    // delayed play and off after every play.
    void setDelayTimer(TTimer *timer) { m_delayTimer = timer; }
    TTimer *delayTimer() const { return m_delayTimer; }

    // The user the copy is made for; without one, the program's own user as
    // it is at each play (TempUser::current()).
    void setTempUser(const TempUser &user) { m_tempUser = user; }

    void Play();
    void PlayNow();
    // The delay timer's tick: plays the pending delayed request, if any.
    void DelayTick();
    // Plays now the part of FileName from `fromMs` to `toMs` (a word of a
    // sentence), provided the whole file lasts `wholeMs` within `slackMs`
    // (the part belongs to that recording); PlayedMs is the part's length.
    // Plays nothing, and is false, otherwise. Cancels a pending delayed play.
    bool PlayPart(int fromMs, int toMs, int wholeMs, int slackMs);

private:
    // The copy of FileName decoded, or nothing (with a failure beep).
    std::optional<Sound> decodeCopy();
    void give(const Sound &sound);
    void played();

    TTimer *m_delayTimer = nullptr;
    bool m_delayedPending = false;
    std::optional<TempUser> m_tempUser;
};

// The short system beep (a built-in tone on its own voice).
void messageBeep();
// The soft tone on the beep's voice (softSound()).
void softBeep();
}  // namespace zd
