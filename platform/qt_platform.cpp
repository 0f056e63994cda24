/*
 * Hands requests for dialogs, screen measures, time, sound and process exit to Qt and the standard
 * library. Its state is the two voices, built and warmed up in the constructor and then lent by
 * reference. Dialog calls block in a nested event loop until closed.
 */
#include "qt_platform.h"

#include "qt_audio_voice.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace zd {

QtPlatform::QtPlatform()
{
    for (auto &v : m_voices) {
        v = std::make_unique<QtAudioVoice>();
        v->warmUp();
    }
}

// Defaulted here, where QtAudioVoice is a complete type, as unique_ptr needs it to delete the
// voices.
QtPlatform::~QtPlatform() = default;

void QtPlatform::messageBox(const QString &text, const QString &caption, MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Information,
                    caption, text, QMessageBox::Ok);
    box.exec();
}

void QtPlatform::messageBoxWithDetails(const QString &text, const QString &details, const QString &caption,
                                       MessageIcon icon)
{
    QMessageBox box(icon == MessageIcon::Stop ? QMessageBox::Critical : QMessageBox::Information,
                    caption, text, QMessageBox::Ok);
    // Qt's own button for it reads "Pokaż szczegóły…" in Polish.
    if (!details.isEmpty())
        box.setDetailedText(details);
    box.exec();
}

void QtPlatform::errorDialog(const QString &text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Błąd"), text, QMessageBox::Ok);
    box.exec();
}

QString QtPlatform::chooseDirectory(QWidget *parent, const QString &start)
{
    return QFileDialog::getExistingDirectory(parent, QString(), start, QFileDialog::ShowDirsOnly);
}

void QtPlatform::exitProcess(int code)
{
    // _Exit runs no destructors or atexit handlers and may leave stdio buffers unwritten, so they
    // are flushed first.
    std::fflush(nullptr);
    std::_Exit(code);
}

QSize QtPlatform::primaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QRect QtPlatform::availableScreenArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

quint64 QtPlatform::tickCount()
{
    using namespace std::chrono;
    // Counted from an arbitrary start, so only differences between two calls mean anything.
    return quint64(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

AudioVoice &QtPlatform::voice(int number)
{
    // Any number but 1 gives voice 0, so 2 or -1 cannot index past the array.
    return *m_voices[number == 1 ? 1 : 0];
}

bool QtPlatform::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

}  // namespace zd
