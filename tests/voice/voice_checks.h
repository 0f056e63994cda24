#pragma once
// Helpers of the recording tests: the dialog's controls by their names, and
// what a kept take holds.

#include "voice_take.h"
#include "wav.h"

#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cmath>

namespace zd::test {

// The peak of a kept take, -1 dBFS.
inline const int kKeptPeak = int(std::lround(32767.0 * std::pow(10.0, kKeptPeakDbfs / 20.0)));

// This test program run again in a process of its own, whose speech
// library finds an empty data folder (the library starts once a process);
// ZD_WITHOUT_DATA tells the program's main to run the one check that needs
// it. Its exit code, or -1 when it could not run or did not end.
inline int rerunWithoutSpeechData()
{
    QTemporaryDir empty;
    if (!empty.isValid() || !QDir(empty.path()).mkdir(QStringLiteral("espeak-ng-data")))
        return -1;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ESPEAK_DATA_PATH"), empty.path());
    environment.insert(QStringLiteral("ZD_WITHOUT_DATA"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath());
    if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit)
        return -1;
    return child.exitCode();
}

inline QPushButton *button(QWidget &dialog, const char *name)
{
    auto *b = dialog.findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qFatal("the dialog has no button %s", name);
    return b;
}

inline void press(QWidget &dialog, const char *name)
{
    QTest::mouseClick(button(dialog, name), Qt::LeftButton);
}

inline QString message(QWidget &dialog)
{
    return dialog.findChild<QLabel *>(QStringLiteral("LKomunikat"))->text();
}

// The kept WAV as a take; empty unless it is 16-bit mono.
inline Take keptTake(const QByteArray &wav)
{
    const std::optional<Sound> sound = loadSoundFromMemory(wav, QStringLiteral("kept.wav"));
    if (!sound || sound->format.channelCount() != 1 || sound->format.sampleFormat() != QAudioFormat::Int16)
        return {};
    return takeFromSound(*sound);
}

// How many ms of quiet (under `fraction` of the peak) a take has before its
// sound starts and after it ends.
inline std::pair<double, double> quietAtTheEnds(const Take &take, double fraction)
{
    const int loud = int(std::lround(peakOf(take.samples) * fraction));
    const auto isLoud = [loud](qint16 s) { return std::abs(int(s)) >= loud; };
    const auto first = std::find_if(take.samples.begin(), take.samples.end(), isLoud);
    const auto last = std::find_if(take.samples.rbegin(), take.samples.rend(), isLoud);
    return {1000.0 * double(first - take.samples.begin()) / take.sampleRate,
            1000.0 * double(last - take.samples.rbegin()) / take.sampleRate};
}

}  // namespace zd::test
