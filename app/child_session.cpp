#include "child_session.h"

#include "child_chooser.h"
#include "option_keys.h"
#include "options.h"
#include "picture_list.h"
#include "picture_name_check.h"
#include "platform.h"
#include "u_operacje.h"
#include "u_parametry.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>

#include <cstdio>

namespace zd {

namespace {

void tellOnStandardError(const QString &message, const QString &details = {})
{
    std::fputs(qPrintable(message + u'\n'), stderr);
    if (!details.isEmpty())
        std::fputs(qPrintable(QStringLiteral("Szczegóły: %1\n").arg(details)), stderr);
}

// Told to the adult in a window before anything else: a child must never
// become a guest without anyone knowing why.
void tellAdult(const QString &message, const QString &details)
{
    tellOnStandardError(message, details);
    platform().messageBoxWithDetails(message, details, QStringLiteral("Zdaniomat"), MessageIcon::Information);
}

// The children's records of the last weeks that decide what is hard.
constexpr int HistoryForHardPictures = 300;

// How long the start waits for the school's server before the chooser
// shows the class from the local copy.
constexpr std::chrono::milliseconds ServerWaitAtStart{1500};

} // namespace

Choice showChildChooser(const QList<Child> &children, const QRect &available)
{
    ChildChooser chooser(children, available);
    chooser.move(available.center() - chooser.rect().center());
    Choice choice;
    choice.chosen = chooser.exec() == QDialog::Accepted;
    choice.child = chooser.chosenChild();
    return choice;
}

bool requestedChild(const QStringList &arguments, QString *name)
{
    name->clear();
    const QString option = QStringLiteral("--dziecko");
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == option) {
            if (i + 1 >= arguments.size() || arguments.at(i + 1).trimmed().isEmpty()) {
                tellOnStandardError(QStringLiteral("Po --dziecko podaj imię dziecka."));
                return false;
            }
            *name = arguments.at(i + 1);
            return true;
        }
        if (argument.startsWith(option + u'=')) {
            *name = argument.mid(option.size() + 1);
            if (name->trimmed().isEmpty()) {
                tellOnStandardError(QStringLiteral("Po --dziecko podaj imię dziecka."));
                return false;
            }
            return true;
        }
    }
    return true;
}

std::variant<Player, int> whoPlays(const QString &requested, const QString &configFile, const ChooseChild &choose)
{
    const auto noSuchChild = [&requested] {
        tellOnStandardError(QStringLiteral("Nie ma dziecka o imieniu „%1”.").arg(requested));
        return 1;
    };
    QString error;
    const std::optional<StorageLocation> location = chooseStorageLocation(configFile, &error);
    if (!location) {
        tellOnStandardError(error);
        if (!requested.isEmpty())
            return 1;
        return Player{};
    }
    // Without a database of the user's there is no child: nothing is made.
    if (!location->server && !QFileInfo::exists(location->sqliteFile)) {
        if (!requested.isEmpty())
            return noSuchChild();
        return Player{};
    }
    auto store = std::make_unique<ChildStore>(*location);
    // A school's server is never waited for longer than a moment: its link
    // works in the background, and the class comes from the local copy
    // when the server has not answered by then.
    const bool opened = store->isSchool()
        ? store->openWithLink(ServerWaitAtStart, ChildStore::LinkUse::Background)
        : store->open();
    if (!store->notice().isEmpty())
        tellAdult(store->notice(), store->noticeDetails());
    std::optional<QList<Child>> children;
    if (opened)
        children = store->children();
    if (!children) {
        // The children cannot be had: who asked for one is told; otherwise
        // the adult is told why, and the exercise starts as for a guest.
        if (!requested.isEmpty()) {
            tellOnStandardError(store->errorString(), store->errorDetails());
            return 1;
        }
        tellAdult(QStringLiteral("Nie udało się odczytać listy dzieci. %1\n\nĆwiczenie zaczyna się dla gościa: "
                                 "jego wyniki nie zostaną zapisane.")
                      .arg(store->errorString()),
                  store->errorDetails());
        return Player{};
    }
    if (!requested.isEmpty()) {
        const QString wanted = requested.trimmed().normalized(QString::NormalizationForm_C);
        for (const Child &child : std::as_const(*children)) {
            if (child.name == wanted)
                return Player{std::move(store), child};
        }
        return noSuchChild();
    }
    if (children->isEmpty())
        return Player{};
    const Choice choice = choose(*children);
    if (!choice.chosen)
        return 0;
    if (!choice.child)
        return Player{};
    return Player{std::move(store), choice.child};
}

QStringList hardSentences(const QList<ExerciseRecord> &newestFirst)
{
    QStringList hard;
    QSet<QString> seen;
    for (const ExerciseRecord &record : newestFirst) {
        const QString key = record.sentence.normalized(QString::NormalizationForm_C);
        if (seen.contains(key) || record.outcome == Outcome::Unfinished)
            continue;
        seen.insert(key);
        if (record.outcome == Outcome::Skipped || record.wrongArrangements > 0)
            hard << key;
    }
    return hard;
}

ChildSession::ChildSession(ChildStore &store, const Child &child, Options &options, TFOperacje &exercise,
                           TFParametry &settings, QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_child(child)
    , m_options(options)
    , m_tracker(child.id, [this](const ExerciseRecord &record) { keep(record); })
{
    // Records that waited for a school's server go first; a link sends
    // them in the background.
    if (!m_store.link())
        m_store.flushQueue();

    QStringList errors;
    // With a link, from the local copy of the class, which the link has
    // read again at the start when the server answered in time.
    const std::optional<QHash<QString, QString>> saved = m_store.settings(child.id);
    if (!saved)
        tellOnStandardError(m_store.errorString(), m_store.errorDetails());
    const OptionValues values = applyOptionSettings(Options::defaults(), saved.value_or(QHash<QString, QString>{}),
                                                    &errors);
    for (const QString &e : std::as_const(errors))
        tellOnStandardError(e);
    settings.applyChildOptions(values, usableLibrary());

    if (SchoolLink *link = m_store.link()) {
        // The history comes when the server gives it; what the child plays
        // meanwhile counts over it.
        connect(link, &SchoolLink::recordsRead, this,
                [this, window = QPointer<TFOperacje>(&exercise)](qint64 childId, const QList<ExerciseRecord> &records) {
                    if (childId != m_child.id || !window)
                        return;
                    QStringList hard = hardSentences(records);
                    hard.removeIf([this](const QString &sentence) { return m_playedHere.contains(sentence); });
                    window->hardPictures().setKnownHard(hard);
                });
        link->readRecords(child.id, HistoryForHardPictures);
    } else if (const auto records = m_store.records(child.id, HistoryForHardPictures)) {
        exercise.hardPictures().setKnownHard(hardSentences(*records));
    }

    m_tracker.follow(exercise);
    connect(&settings, &TFParametry::optionsConfirmed, this, &ChildSession::saveOptions);
}

QString ChildSession::usableLibrary()
{
    if (m_child.library.isEmpty())
        return QString();
    // The same rules as the folder check, asked beforehand: a child's
    // library that is gone (a stick not plugged in) must not end the
    // program before it has started.
    PictureList list;
    list.setDirectory(m_child.library);
    bool good = QFileInfo(m_child.library).isDir() && list.count() > 0;
    for (const QString &name : list.items()) {
        if (checkPictureName(name).fault != PictureNameCheck::None)
            good = false;
    }
    if (good)
        return QDir::cleanPath(m_child.library);
    platform().messageBox(QStringLiteral("Biblioteka obrazków dziecka „%1” (%2) jest niedostępna albo ma obrazki "
                                         "o błędnych nazwach. Ćwiczenie korzysta z biblioteki Zasoby.")
                              .arg(m_child.name, QDir::toNativeSeparators(m_child.library)),
                          QStringLiteral("Zdaniomat"), MessageIcon::Information);
    return QString();
}

void ChildSession::keep(const ExerciseRecord &given)
{
    ExerciseRecord record = given;
    record.childUuid = m_child.uuid;
    m_playedHere.insert(record.sentence.normalized(QString::NormalizationForm_C));
    // On a school's server: written to the local queue at once, the link
    // sending it; the window never waits for the network.
    if (m_store.addRecord(record))
        return;
    tellOnStandardError(m_store.errorString(), m_store.errorDetails());
    // Said once: the child should not be stopped after every exercise.
    if (m_toldRecordFailure)
        return;
    m_toldRecordFailure = true;
    platform().messageBoxWithDetails(QStringLiteral("Nie udało się zapisać wyniku ćwiczenia. %1").arg(m_store.errorString()),
                                     m_store.errorDetails(), QStringLiteral("Zdaniomat"), MessageIcon::Stop);
}

void ChildSession::saveOptions()
{
    QHash<QString, QString> settings;
    for (const OptionKey &key : optionKeys())
        settings.insert(key.name, optionValueText(key, key.get(m_options.values())));
    // The folder accepted is the child's library; the working directory's
    // "Zasoby" is the default, kept as none.
    QString folder = QDir::cleanPath(m_options.libraryPath());
    if (folder == QDir::cleanPath(defaultLibraryFolder()))
        folder.clear();
    const std::optional<QString> library = folder != m_child.library ? std::optional(folder) : std::nullopt;
    // With a link, into the local queue and copy at once, sent by the link.
    if (m_store.setSettings(m_child.id, settings, library)) {
        if (library)
            m_child.library = folder;
        return;
    }
    platform().errorDialog(QStringLiteral("Nie udało się zapisać ustawień dziecka „%1”. %2")
                               .arg(m_child.name, m_store.errorString()));
}

} // namespace zd
