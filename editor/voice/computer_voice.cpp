#include "computer_voice.h"

#include "wav.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

namespace zd {

namespace {

// The build reads these from tools/voice_settings.sh (see editor/voice/CMakeLists.txt).
constexpr const char *kVoice = ZD_GLOS;
constexpr int kSpeed = ZD_TEMPO;
constexpr int kPitch = ZD_WYSOKOSC;
constexpr int kWordGap = ZD_PRZERWA;

constexpr int kTimeoutMs = 30000;  // a sentence takes espeak-ng well under a second

QString program()
{
    return QStandardPaths::findExecutable(QStringLiteral("espeak-ng"));
}

}  // namespace

ComputerVoice::ComputerVoice(QObject *parent) : QObject(parent), m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    m_timeout->setInterval(kTimeoutMs);
    connect(m_timeout, &QTimer::timeout, this, [this] { fail(tr("Program espeak-ng nie odpowiada.")); });
}

ComputerVoice::~ComputerVoice()
{
    cancel();
}

bool ComputerVoice::available()
{
    return !program().isEmpty();
}

QString ComputerVoice::spokenText(const QString &sentence)
{
    // Letters in composed form: the voice reads a decomposed "ż" (a name
    // made on another system) as a plain "z".
    QString t = sentence.normalized(QString::NormalizationForm_C);
    t.replace(QLatin1Char('+'), QLatin1String(" plus "));
    t.replace(QLatin1Char('='), QStringLiteral(" równa się "));
    static const QRegularExpression spaces(QStringLiteral(" {2,}"));
    t.replace(spaces, QStringLiteral(" "));
    if (t.startsWith(QLatin1Char(' ')))
        t.remove(0, 1);
    if (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    if (!(t.endsWith(QLatin1Char('.')) || t.endsWith(QLatin1Char('!')) || t.endsWith(QLatin1Char('?'))))
        t += QLatin1Char('.');
    return t;
}

QStringList ComputerVoice::arguments()
{
    // -b 1: the text is UTF-8.
    return {QStringLiteral("-v"), QString::fromLatin1(kVoice), QStringLiteral("-b"), QStringLiteral("1"),
            QStringLiteral("-s"), QString::number(kSpeed), QStringLiteral("-p"), QString::number(kPitch),
            QStringLiteral("-g"), QString::number(kWordGap), QStringLiteral("--stdin"), QStringLiteral("--stdout")};
}

void ComputerVoice::speak(const QString &sentence)
{
    cancel();
    const QString espeak = program();
    if (espeak.isEmpty()) {
        emit failed(tr("Nie znaleziono programu espeak-ng. Zainstaluj go poleceniem: "
                       "sudo apt install espeak-ng"));
        return;
    }
    m_process = new QProcess(this);
    connect(m_process, &QProcess::finished, this, &ComputerVoice::processEnded);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            fail(tr("Nie udało się uruchomić programu espeak-ng."));
    });
    m_process->start(espeak, arguments());
    // The sentence goes in on standard input, never as an argument.
    m_process->write((spokenText(sentence) + QLatin1Char('\n')).toUtf8());
    m_process->closeWriteChannel();
    m_timeout->start();
}

void ComputerVoice::cancel()
{
    m_timeout->stop();
    if (!m_process)
        return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    process->deleteLater();
}

void ComputerVoice::processEnded()
{
    const QByteArray wav = m_process->readAllStandardOutput();
    const QString errors = QString::fromUtf8(m_process->readAllStandardError()).trimmed();
    const bool ok = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    cancel();
    const std::optional<Sound> sound = ok ? loadSoundFromMemory(wav, QStringLiteral("espeak-ng")) : std::nullopt;
    const Take take = sound ? treatTake(takeFromSound(*sound)) : Take{};
    if (take.isEmpty()) {
        emit failed(errors.isEmpty() ? tr("Program espeak-ng nie przeczytał zdania.")
                                     : tr("Program espeak-ng nie przeczytał zdania: %1").arg(errors));
        return;
    }
    emit finished(take);
}

void ComputerVoice::fail(const QString &message)
{
    cancel();
    emit failed(message);
}

}  // namespace zd
