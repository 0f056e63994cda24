#pragma once
// The one seam between the program and what a test cannot have for real:
// blocking dialogs, ending the process, the screen, the clock, the audio
// device and the desktop's browser. Production installs QtPlatform; tests
// install a recording fake. Everything else in the program is plain Qt.

#include <QAudioFormat>
#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QUrl>

class QWidget;

namespace zd {

// A sound decoded into memory, ready for an audio output.
struct Sound {
    QAudioFormat format;  // sample rate, channels, sample format of `samples`
    QByteArray samples;   // interleaved frames in `format`
    QString name;         // what the caller asked for (a file path, or "beep")
};

// One voice of the audio device. It plays one sound at a time; a new play
// replaces the sound that is playing. A sound plays to its end unless a new
// one replaces it. Never blocks.
class AudioVoice {
public:
    virtual ~AudioVoice() = default;
    virtual void play(const Sound &sound) = 0;
    virtual void stop() = 0;
    // How far the sound given last to play() has been heard, in
    // milliseconds from its start, as the listener hears it now: 0 while it
    // waits for the device, -1 when no sound is playing (none given,
    // stopped, heard to its end, or one the device could not play). Cheap,
    // and called from the window's thread while the voice plays.
    virtual qint64 heardMs() const { return -1; }
};

enum class MessageIcon { Information, Stop };

class Platform {
public:
    virtual ~Platform() = default;

    // A modal message box with the given caption, icon and a single OK button.
    virtual void messageBox(const QString &text, const QString &caption, MessageIcon icon) = 0;
    // The same, with the system's own words (in English, say) kept out of
    // the text, in a part "Szczegóły" for whoever looks after the computer.
    virtual void messageBoxWithDetails(const QString &text, const QString &details, const QString &caption,
                                       MessageIcon icon)
    {
        Q_UNUSED(details);
        messageBox(text, caption, icon);
    }
    // The desktop's standard error dialog: its own caption, error icon, one OK button.
    virtual void errorDialog(const QString &text) = 0;
    // A modal folder chooser (hidden folders not shown); empty when cancelled.
    virtual QString chooseDirectory(QWidget *parent, const QString &start) = 0;

    // Ends the process with the exit code. In production it does not return;
    // a test fake records the code and returns, so every caller returns at
    // once after calling it.
    virtual void exitProcess(int code) = 0;

    virtual QSize primaryScreenSize() = 0;
    // The part of the primary screen that windows may take (the screen less
    // the desktop's panels), in the same device-independent pixels.
    virtual QRect availableScreenArea() { return QRect(QPoint(0, 0), primaryScreenSize()); }
    // A monotonic millisecond count, used to seed the random generator.
    virtual quint64 tickCount() = 0;

    // Voice 0 carries the program's sounds, voice 1 the short beep, so that
    // a beep never cuts a sentence or a reward.
    virtual AudioVoice &voice(int number) = 0;

    // Opens the address in the desktop's default browser; false on failure.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The installed platform. The program installs exactly one at start-up.
Platform &platform();
void installPlatform(Platform *p);  // not owned

}  // namespace zd
