#pragma once
// Playing as a child: who plays is settled before the windows are made
// (the chooser "Kto ćwiczy?", or a name given on the command line), then
// the session gives the windows the child's saved options and library,
// keeps a record of every exercise, and saves the options on OK.
//
// With no child defined nothing of this shows and nothing is written: not
// even the database file is made.

#include "child_store.h"
#include "exercise_tracker.h"

#include <QObject>
#include <QRect>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace zd {

class Options;
class TFOperacje;
class TFParametry;

// The one who plays. Without a store or a child: a guest, who plays with
// the defaults and leaves nothing behind.
struct Player
{
    std::unique_ptr<ChildStore> store;
    std::optional<Child> child;
};

// The chooser as the program shows it; a test may answer it itself. Given
// the children (at least one), it returns Accepted with the choice, or
// Rejected when closed without one.
struct Choice
{
    bool chosen = false;       // false: the window was closed
    std::optional<Child> child;  // none: the guest
};
using ChooseChild = std::function<Choice(const QList<Child> &children)>;

// The real chooser, on the screen area given.
Choice showChildChooser(const QList<Child> &children, const QRect &available);

// Who plays. `requested` is the name given with --dziecko (empty when
// none). The result is the player, or the exit code the program ends with
// at once: 1 after a message on the standard error (no such child, the
// children's database cannot be had), 0 when the chooser was closed.
std::variant<Player, int> whoPlays(const QString &requested, const QString &configFile, const ChooseChild &choose);

// The name given with "--dziecko NAME" or "--dziecko=NAME"; empty when
// none. False with a message on the standard error when the option has no
// name.
bool requestedChild(const QStringList &arguments, QString *name);

class ChildSession : public QObject
{
    Q_OBJECT
public:
    // To be made after the windows and before the exercise window is
    // shown: the settings window takes the child's options and library at
    // once, and the exercise window the pictures the child found hard.
    ChildSession(ChildStore &store, const Child &child, Options &options, TFOperacje &exercise,
                 TFParametry &settings, QObject *parent = nullptr);

    const Child &child() const { return m_child; }

private:
    void keep(const ExerciseRecord &record);
    void saveOptions();
    // The child's library when it passes the folder check, else empty
    // (the working directory's "Zasoby") after telling the adult.
    QString usableLibrary();

    ChildStore &m_store;
    Child m_child;
    Options &m_options;
    ExerciseTracker m_tracker;
    bool m_toldRecordFailure = false;
    // The sentences played in this session (composed form): the history
    // read later from a school's server does not count over them.
    QSet<QString> m_playedHere;
};

// The sentences this child found hard, hardest first: of the records given
// (newest first), those whose latest exercise was skipped or had wrong
// arrangements.
QStringList hardSentences(const QList<ExerciseRecord> &newestFirst);

} // namespace zd
