#pragma once
// A quiet platform for the benchmarks that run the windows in their own
// process: no dialogs (a message is printed instead), no audio device, the
// real screen size and clock. Ending the process is real.

#include "platform.h"

#include <QGuiApplication>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zd::bench {

class SilentVoice : public AudioVoice {
public:
    void play(const Sound &) override {}
    void stop() override {}
};

class QuietPlatform : public Platform {
public:
    void messageBox(const QString &text, const QString &, MessageIcon) override
    {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    }
    void errorDialog(const QString &text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    QString chooseDirectory(QWidget *, const QString &) override { return {}; }
    void exitProcess(int code) override
    {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    QSize primaryScreenSize() override
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize(1024, 768);
    }
    quint64 tickCount() override
    {
        using namespace std::chrono;
        return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    AudioVoice &voice(int) override { return m_voice; }
    bool openUrl(const QUrl &) override { return false; }

private:
    SilentVoice m_voice;
};

}  // namespace zd::bench
