#pragma once
// "Powtarzaj trudne": the pictures a child found hard come back sooner.
// A picture is hard when the child arranged its words wrong before getting
// them right, or skipped it. Such a picture comes again after two other
// exercises; pictures the child found hard before this run are mixed in
// early, every other exercise. A picture solved at the first try is no
// longer hard. Pictures are known by their sentence (the file name less
// its extension, compared in composed Unicode form), so a rename in the
// editor that keeps the sentence keeps the history.

#include <QList>
#include <QString>
#include <QStringList>

#include <random>

namespace zd {

class HardPictures
{
public:
    // Exercises that pass before a picture found hard in this run comes again.
    static constexpr int ComesBackAfter = 2;

    // The sentences found hard in earlier runs, hardest first.
    void setKnownHard(const QStringList &sentences);
    // An exercise ended: solved (hard when there were wrong arrangements)
    // or skipped (hard).
    void exerciseEnded(const QString &sentence, bool hard);

    // The position in `pictures` (file names) to show next instead of the
    // usual draw, or -1 for the usual draw. Never `lastPicture`. At the
    // end of the pictures (`atEnd`), a picture waiting to come back comes
    // at once.
    int pick(const QStringList &pictures, int lastPicture, bool atEnd, std::mt19937 &generator);

    // Sentences waiting to come back in this run.
    QStringList waiting() const;

private:
    struct Waiting
    {
        QString sentence;
        int exercisesLeft = 0;
    };
    QList<Waiting> m_waiting;
    QStringList m_known;  // found hard in earlier runs, not yet shown in this one
    bool m_knownTurn = true;
};

} // namespace zd
