// Plays one sound file with the player, as whichever user runs this, over
// the recording fake platform: prints the path of the copy, and exits with
// 0 when the sound was played, 1 when the failure beep stood in for it, and
// 2 when called wrongly. The sound tests run it as a second user.

#include "fake_platform.h"
#include "u_pudlo.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s sound.wav\n", argv[0]);
        return 2;
    }
    zd::test::FakePlatformScope fake;
    zd::TMediaPlayerSki player;
    player.FileName = QFile::decodeName(argv[1]);
    player.Play();
    std::printf("%s\n", QFile::encodeName(player.TempCopyPath).constData());
    const bool played = fake->soundVoice.names() == QStringList{player.FileName} && fake->beeps() == 0;
    return played ? 0 : 1;
}
