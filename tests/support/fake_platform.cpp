/*
 * Each dialog, exit or link request is appended to a list and returns at once, so a test can act
 * first and read the lists afterwards. Answers the test queued or set beforehand steer the code
 * under test.
 */
#include "fake_platform.h"

namespace zd::test {

QStringList RecordingVoice::names() const
{
    QStringList out;
    for (const Sound &s : played)
        out << s.name;
    return out;
}

FakePlatform::FakePlatform() = default;
FakePlatform::~FakePlatform() = default;

void FakePlatform::messageBox(const QString &text, const QString &caption, MessageIcon icon)
{
    // Recorded before the callback runs, so onMessage already finds this message in the list.
    messages.append({text, caption, icon, false, QString()});
    if (onMessage)
        onMessage(messages.last());
}

void FakePlatform::messageBoxWithDetails(const QString &text, const QString &details, const QString &caption,
                                         MessageIcon icon)
{
    messages.append({text, caption, icon, false, details});
    if (onMessage)
        onMessage(messages.last());
}

void FakePlatform::errorDialog(const QString &text)
{
    messages.append({text, QString(), MessageIcon::Stop, true, QString()});
    if (onMessage)
        onMessage(messages.last());
}

QString FakePlatform::chooseDirectory(QWidget *, const QString &)
{
    // Each call uses up one answer; with two queued, the third call gets a null string, meaning
    // cancel.
    return directoryAnswers.isEmpty() ? QString() : directoryAnswers.takeFirst();
}

void FakePlatform::exitProcess(int code) { exitCodes.append(code); }

bool FakePlatform::openUrl(const QUrl &url)
{
    openedUrls.append(url);
    return openUrlResult;
}

// Forgets only what was recorded: queued directoryAnswers, openUrlResult, screen, ticks and
// onMessage stay as set.
void FakePlatform::clear()
{
    messages.clear();
    exitCodes.clear();
    openedUrls.clear();
    soundVoice.played.clear();
    soundVoice.stops = 0;
    soundVoice.heard = -1;
    beepVoice.played.clear();
    beepVoice.stops = 0;
    beepVoice.heard = -1;
}

FakePlatformScope::FakePlatformScope() { installPlatform(&fake); }
// The body runs before the member fake is destroyed, so it is uninstalled while still alive.
FakePlatformScope::~FakePlatformScope() { installPlatform(nullptr); }

}  // namespace zd::test
