#pragma once
// Follows the exercise window while a child plays under their own name and
// makes a record of each exercise when it ends: solved, skipped, or left
// unfinished (another exercise started without it being solved, or the
// program closed).

#include "exercise_record.h"
#include "u_operacje.h"

#include <QObject>

#include <functional>
#include <optional>

namespace zd {

class ExerciseTracker : public QObject
{
    Q_OBJECT
public:
    using Keep = std::function<void(const ExerciseRecord &)>;

    // `keep` is given each record as its exercise ends.
    ExerciseTracker(qint64 childId, Keep keep, QObject *parent = nullptr);

    // Listens to the window's reports of what the child does.
    void follow(TFOperacje &exercise);

    // An exercise is on the screen and has not ended.
    bool inProgress() const { return m_current.has_value(); }

public slots:
    void started(const QString &pictureFileName);
    void placed(zd::WordPlacing way);
    void judged(bool right);
    void writtenHint();
    void spokenHint();
    void skipped();
    // The program is closing: an exercise on the screen is unfinished.
    void finish();

private:
    void end(Outcome outcome);

    qint64 m_childId;
    Keep m_keep;
    std::optional<ExerciseRecord> m_current;
    quint64 m_startTick = 0;
};

} // namespace zd
