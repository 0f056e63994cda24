// Plays one sound file with the player, as whichever user runs this, over
// the recording fake platform: prints the path of the copy (and, with
// --samples-hash, on a second line the SHA-1 of the samples played, in
// hex), and exits with 0 when the sound was played, 1 when the failure
// beep stood in for it, and 2 when called wrongly. The sound tests run it
// as a second user.

#include "fake_platform.h"
#include "u_pudlo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const bool hash = argc == 3 && std::strcmp(argv[2], "--samples-hash") == 0;
    if (argc != 2 && !hash) {
        std::fprintf(stderr, "usage: %s sound.wav [--samples-hash]\n", argv[0]);
        return 2;
    }
    zd::test::FakePlatformScope fake;
    zd::TMediaPlayerSki player;
    player.FileName = QFile::decodeName(argv[1]);
    player.Play();
    std::printf("%s\n", QFile::encodeName(player.TempCopyPath).constData());
    const bool played = fake->soundVoice.names() == QStringList{player.FileName} && fake->beeps() == 0;
    if (hash && played) {
        const QByteArray samples = fake->soundVoice.played.first().samples;
        std::printf("%s\n", QCryptographicHash::hash(samples, QCryptographicHash::Sha1).toHex().constData());
    }
    return played ? 0 : 1;
}
