#pragma once
// A recording stand-in for the platform seam: dialogs are recorded instead
// of blocking, the exit code is recorded instead of ending the test, the
// screen size is chosen by the test, and the two audio voices record what
// they are given.

#include "platform.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace zd::test {

struct ShownMessage {
    QString text;
    QString caption;  // empty for the platform's error dialog
    MessageIcon icon;
    bool errorDialog;
    QString details;  // the "Szczegóły" part, when the message has one
};

class RecordingVoice : public AudioVoice {
public:
    // A sound given is waiting for the device (heard 0 ms) until the test
    // says how far it has been heard.
    void play(const Sound &sound) override
    {
        played.append(sound);
        heard = 0;
    }
    void stop() override
    {
        ++stops;
        heard = -1;
    }
    qint64 heardMs() const override { return heard; }
    QList<Sound> played;
    int stops = 0;
    qint64 heard = -1;  // what heardMs() answers; the test sets it
    // The names (file paths) of the sounds played, in order.
    QStringList names() const;
};

class FakePlatform : public Platform {
public:
    FakePlatform();
    ~FakePlatform() override;

    void messageBox(const QString &text, const QString &caption, MessageIcon icon) override;
    void messageBoxWithDetails(const QString &text, const QString &details, const QString &caption,
                               MessageIcon icon) override;
    void errorDialog(const QString &text) override;
    QString chooseDirectory(QWidget *parent, const QString &start) override;
    void exitProcess(int code) override;
    QSize primaryScreenSize() override { return screen; }
    QRect availableScreenArea() override { return available.isNull() ? QRect(QPoint(0, 0), screen) : available; }
    quint64 tickCount() override { return ticks; }
    AudioVoice &voice(int number) override { return number == 1 ? beepVoice : soundVoice; }
    bool openUrl(const QUrl &url) override;

    QList<ShownMessage> messages;
    QList<int> exitCodes;
    QList<QUrl> openedUrls;
    bool openUrlResult = true;
    QStringList directoryAnswers;  // answers of the folder chooser, first first; empty = cancel
    QSize screen{1024, 768};
    QRect available;  // the screen less its panels; null: the whole screen
    quint64 ticks = 12345;
    RecordingVoice soundVoice;  // voice 0
    RecordingVoice beepVoice;   // voice 1
    // Called while a message is "shown", as a user would see it (e.g. to inspect windows).
    std::function<void(const ShownMessage &)> onMessage;

    int beeps() const { return int(beepVoice.played.size()); }
    void clear();
};

// Installs a fresh fake for the lifetime of the object.
class FakePlatformScope {
public:
    FakePlatformScope();
    ~FakePlatformScope();
    FakePlatform &operator*() { return fake; }
    FakePlatform *operator->() { return &fake; }

private:
    FakePlatform fake;
};

}  // namespace zd::test
