// The recording dialog where the platform offers no audio device: the
// missing microphone is said in the dialog and nothing is kept; the
// computer's voice makes a take that is kept, or dropped at "Anuluj".

#include "computer_voice.h"
#include "record_dialog.h"
#include "voice_checks.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QMessageBox>
#include <QTemporaryDir>

using namespace zd;
using namespace zd::test;

class TestRecordDialog : public QObject {
    Q_OBJECT

private slots:
    void missingMicrophoneIsSaidAndNothingKept();
    void computerVoiceIsKeptOrDropped_data();
    void computerVoiceIsKeptOrDropped();
    void computerVoiceNeedsEspeak();

private:
    // Reads the sentence in the computer's voice and waits for the take.
    bool computerTake(RecordDialog &dialog);
};

bool TestRecordDialog::computerTake(RecordDialog &dialog)
{
    press(dialog, "BGlosKomputera");
    if (button(dialog, "BZachowaj")->isEnabled() || button(dialog, "BGlosKomputera")->isEnabled())
        return false;  // while the computer reads, there is nothing to keep and no second reading
    return QTest::qWaitFor([&] { return button(dialog, "BZachowaj")->isEnabled(); }, 20000);
}

void TestRecordDialog::missingMicrophoneIsSaidAndNothingKept()
{
    RecordDialog dialog(QStringLiteral("Ala ma kota"));
    dialog.show();
    press(dialog, "BNagraj");
    QVERIFY2(message(dialog).startsWith(QStringLiteral("Nie znaleziono mikrofonu")), qPrintable(message(dialog)));
    // The list of inputs says there is none.
    auto *inputs = dialog.findChild<QComboBox *>(QStringLiteral("CBMikrofon"));
    QCOMPARE(inputs->count(), 1);
    QCOMPARE(inputs->currentText(), QStringLiteral("Nie znaleziono mikrofonu"));
    QCOMPARE(button(dialog, "BNagraj")->text(), QStringLiteral("Nagraj"));
    for (const char *name : {"BZachowaj", "BOdsluchaj", "BNagrajPonownie"})
        QVERIFY2(!button(dialog, name)->isEnabled(), name);
    QVERIFY(dialog.findChildren<QMessageBox *>().isEmpty());
    QCOMPARE(QApplication::activeModalWidget(), nullptr);

    press(dialog, "BZachowaj");
    QVERIFY(dialog.isVisible());
    QVERIFY(dialog.keptWav().isEmpty());
}

void TestRecordDialog::computerVoiceIsKeptOrDropped_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("kept");
    QTest::newRow("Zachowaj") << QStringLiteral("BZachowaj") << true;
    QTest::newRow("Anuluj") << QStringLiteral("BAnuluj") << false;
}

// "Zachowaj" keeps the treated speech: 16-bit mono at -1 dBFS, with only
// the short breath of quiet before and after it. "Anuluj" keeps nothing.
void TestRecordDialog::computerVoiceIsKeptOrDropped()
{
    QFETCH(QString, button);
    QFETCH(bool, kept);
    if (!ComputerVoice::available())
        QSKIP("espeak-ng is not installed");
    RecordDialog dialog(QStringLiteral("Kot śpi na kanapie"));
    dialog.show();
    QVERIFY(computerTake(dialog));
    QVERIFY(zd::test::button(dialog, "BOdsluchaj")->isEnabled());
    press(dialog, button.toLatin1().constData());
    QCOMPARE(dialog.result(), int(kept ? QDialog::Accepted : QDialog::Rejected));
    QCOMPARE(dialog.keptWav().isEmpty(), !kept);
    QCOMPARE(dialog.keptTimings().has_value(), kept);
    if (!kept)
        return;

    const Take take = keptTake(dialog.keptWav());
    // The timings of the four words, for the take as kept.
    QCOMPARE(dialog.keptTimings()->words.size(), 4);
    QCOMPARE(dialog.keptTimings()->recordingMs, int(take.durationMs()));
    QVERIFY(!take.isEmpty());
    QVERIFY2(take.durationMs() > 800 && take.durationMs() < 5000, qPrintable(QString::number(take.durationMs())));
    QCOMPARE(peakOf(take.samples), kKeptPeak);
    const auto [before, after] = quietAtTheEnds(take, 0.03);
    QVERIFY2(before >= kBreathBeforeMs - 5 && before < 100, qPrintable(QString::number(before)));
    QVERIFY2(after >= kBreathAfterMs - 5 && after < 250, qPrintable(QString::number(after)));
}

// Without the speech library's data the button is off and its tooltip says
// how to install it: the dialog in a process of its own (the library starts
// once a process) with a data folder that holds nothing.
void TestRecordDialog::computerVoiceNeedsEspeak()
{
    QCOMPARE(rerunWithoutSpeechData(), 0);
}

// The child of computerVoiceNeedsEspeak.
int dialogWithoutData()
{
    RecordDialog dialog(QStringLiteral("Pies"));
    const QString tip = button(dialog, "BGlosKomputera")->toolTip();
    if (button(dialog, "BGlosKomputera")->isEnabled() || !tip.contains(QStringLiteral("apt install espeak-ng-data"))
        || !button(dialog, "BNagraj")->isEnabled()) {
        qWarning("the button: %s", qPrintable(tip));
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    // A sound server address where nothing listens: no audio device at all.
    qputenv("PULSE_SERVER", "unix:/nonexistent/zdaniomat/pulse/native");
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet("ZD_WITHOUT_DATA"))
        return dialogWithoutData();
    TestRecordDialog test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_record_dialog.moc"
