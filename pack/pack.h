#pragma once
// An exercise pack: a whole picture library in one file to share,
// "NAME.zdaniomat". It is a plain ZIP file holding the library's files side
// by side (no folders) and "manifest.json", which lists every file with its
// size and SHA-256 (format in docs/library-format.md, "Packs").
//
// Writing one takes only regular files reached without a link, read a
// block at a time. Reading one trusts nothing: the whole pack is unpacked
// into a locked scratch folder beside where it goes and checked there, and
// only a pack found good in every part is moved into place. A merge into a
// library is whole or nothing even when the process is killed half-way: its
// plan is written into the scratch folder first, and whoever finds the
// folder of a dead process later (the next import, the editor's next start)
// finishes or undoes it (recoverInterruptedImports).

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

namespace zd {

inline constexpr char PackSuffix[] = ".zdaniomat";
inline constexpr char PackManifestName[] = "manifest.json";
inline constexpr int PackFormatVersion = 1;
// What a pack may unpack to at most, and how many files it may hold.
inline constexpr qint64 PackMaxUnpackedBytes = qint64(2) << 30;
inline constexpr int PackMaxFiles = 5000;
// The manifest's own size at most.
inline constexpr qint64 PackMaxManifestBytes = qint64(4) << 20;

struct PackFile {
    QString name;       // a plain file name in composed form (NFC)
    qint64 size = 0;
    QByteArray sha256;  // lower-case hexadecimal
};

struct PackManifest {
    int version = PackFormatVersion;
    QString title;
    QString author;
    QList<PackFile> files;
};

QByteArray serializePackManifest(const PackManifest &manifest);
// The manifest of `bytes`, or false with the reason in Polish.
bool parsePackManifest(const QByteArray &bytes, PackManifest *manifest, QString *error);

// Why a pack of this many files, or of this many bytes in all, is too
// large: the same words for the export that would write it and the import
// that would read it. Empty when it is not.
QString packSizeFault(qsizetype files, qint64 bytes);

// A long pack job's progress and its stop. The worker reports how far it
// is and asks, between blocks, whether it should stop; stopped, it leaves
// everything as it was. For the tests, ZD_PACK_PAUSE=STEP:N holds the work
// at the N-th time it passes the named step (see `step`) until it is
// stopped, or for ever: a test can kill the process there.
class PackProgress {
public:
    PackProgress();
    // `report` (may be empty) hears the work done of the whole, in the
    // job's own units; `stop` (may be null) is set to stop it.
    PackProgress(std::function<void(qint64 done, qint64 total)> report, const std::atomic<bool> *stop);

    // Reports and says whether to go on.
    bool go(qint64 done, qint64 total) const;
    bool stopped() const { return m_stop && m_stop->load(); }
    // A named step, the `count`-th time it is passed: "export", "unpack",
    // "aside", "bring", "committed". Holds there when ZD_PACK_PAUSE asks,
    // after saying so on the standard error ("ZD_PACK_PAUSE STEP:N").
    void step(const char *name, int count) const;

private:
    std::function<void(qint64, qint64)> m_report;
    const std::atomic<bool> *m_stop = nullptr;
    QByteArray m_pauseAt;
};

// Whether a FAT-formatted stick can hold a file of this name: none of
// ? : * " < > | \ or a control character, and no dot or space at its end
// (of the whole name or of the part before the extension).
bool fatSafeName(const QString &fileName);
// A sentence with what a FAT stick cannot hold replaced by spaces; the
// caller tidies it as any typed sentence.
QString fatSafeSentence(const QString &sentence);

// One file of a library as a pack stores it: its name in the folder and
// the name in the pack (in composed form, a recording and a data file
// spelled as their picture).
struct PackSource {
    QString fileName;
    QString storedName;
};

// What of the library folder goes into a pack: every picture (*.jpg, also
// .JPG), its recording and its data file, and the two feedback sounds.
// Nothing else (no other files, no subfolders). Links and special files of
// those names are among them; writePack leaves them out.
QList<PackSource> packSources(const QString &library);
// The pictures of those whose names a FAT stick cannot hold.
QStringList fatUnsafePictures(const QString &library);

// What an export did besides writing the pack.
struct PackExportReport {
    // Each file left out, with why: "„Kot.wav”: to kolejka (FIFO), a nie
    // zwykły plik".
    QStringList leftOut;
    int files = 0;     // the files written, without the manifest
    qint64 bytes = 0;  // their bytes
};

// Writes the library as a pack at `packPath`. Only regular files reached
// without a link are taken (opened with O_NOFOLLOW, checked on the open
// handle), each read a block at a time; any other is left out and told in
// the report (a picture left out takes its recording and data file with
// it). The pack is written into a file of no name where the disk has
// them (O_TMPFILE), else into a locked temporary one that the next export
// into that folder removes if a killed export left it, and given the pack's
// name only when whole (an entry of that name, a link too, is replaced;
// nothing is written through it). JPEG and WAV are stored as they are, the
// data files and the manifest deflated. Refused, with the reason in Polish
// and nothing written, when a name is one a FAT stick cannot hold
// (fatUnsafePictures) or one an import refuses, two files would share a
// name, the library has no picture to write, the pack would be larger
// than an import takes (packSizeFault), or `progress` is stopped.
bool writePack(const QString &library, const QString &packPath, const QString &title, const QString &author,
               QString *error, PackExportReport *report = nullptr, const PackProgress &progress = {});

// How the pack's pictures meet a library's (UnpackedPack::planFor). Names
// are compared as the library's disk compares them: a USB stick finds
// "Kot.jpg" under "KOT.JPG" too.
struct PackMergePlan {
    // The sentences the library already has in another form (some file of
    // the sentence differs, or one side has a file the other lacks), in the
    // pack's order; "oklaski" and "zle" for the feedback sounds.
    QStringList conflicts;
    // The sentences the library has byte for byte as the pack does: left
    // as they are, no question asked.
    QStringList identical;
    // The pack's sentences the library has none of a file of.
    QStringList added;
    // The library's own files of each sentence, as its folder lists them.
    QHash<QString, QStringList> libraryFiles;
};

// Gives a library's replaced file to the trash: the file at `path` (where
// it waits meanwhile), recorded as coming from `formerPath` (its place in
// the library), so that the trash puts it back there. False with the
// reason in Polish when the trash does not take it.
using PackDiscard = std::function<bool(const QString &path, const QString &formerPath, QString *error)>;

// A sentence as a person reads it in a question: the sentence itself, or
// what a feedback sound is.
QString shownPackSentence(const QString &sentence);

// A pack unpacked and checked, in a locked scratch folder that goes with it.
class UnpackedPack {
public:
    ~UnpackedPack();
    UnpackedPack(const UnpackedPack &) = delete;
    UnpackedPack &operator=(const UnpackedPack &) = delete;

    const PackManifest &manifest() const { return m_manifest; }
    QString folder() const { return m_folder; }

    // How the pack's sentences meet the library's (each file compared by
    // its size and SHA-256 where both have it).
    PackMergePlan planFor(const QString &library, const PackProgress &progress = {}) const;
    // The sentences of planFor(library).conflicts.
    QStringList conflicts(const QString &library) const;

    // Moves the whole unpacked folder to a new library in `parentFolder`,
    // named after the pack's title (newLibraryName). Its path, or empty
    // with the reason in Polish. `notice` says why the name is not the
    // title itself, when it is not.
    QString placeAsNewLibrary(const QString &parentFolder, QString *error, QString *notice = nullptr);

    // Moves the pack's files into the library, whole or not at all. A
    // sentence the library has byte for byte stays as it is; one among the
    // conflicts comes only when it is in `replace`, the library's own files
    // of it going to `discard` (the trash) once the pack's are in place; the
    // others are left out. The plan is written into the scratch folder
    // before anything moves and the library's replaced files wait in it, so
    // that a process killed half-way is finished or undone by
    // recoverInterruptedImports. The names added go to *added. On failure,
    // or when `progress` is stopped before all is in place, everything
    // moved goes back and `error` says why. A replaced file that the trash
    // does not take is told in `notice`, and kept in the scratch folder for
    // the next recovery to try again.
    // `plan`, when given, is the one planFor gave for this library a moment
    // ago (the moves never replace anything, so a library changed meanwhile
    // makes the merge fail whole rather than lose a file).
    bool mergeInto(const QString &library, const QSet<QString> &replace, const PackDiscard &discard,
                   QStringList *added, QString *error, const PackProgress &progress = {}, QString *notice = nullptr,
                   const PackMergePlan *plan = nullptr);

private:
    friend std::unique_ptr<UnpackedPack> unpackPack(const QString &, const QString &, QString *, const PackProgress &);
    UnpackedPack() = default;
    QString m_folder;
    int m_lock = -1;  // the scratch folder, open and locked
    PackManifest m_manifest;
};

// Unpacks and checks the pack at `packPath` in a new scratch folder in
// `besideFolder` (on the disk it will go to), locked while it is used. Null,
// with the reason in Polish and nothing left, when anything about it is
// wrong: not a ZIP or cut short, encrypted, a missing or unknown manifest,
// an entry that is no regular file, a name that is not a plain file name
// of a library (or one the exercise refuses), two names the disk takes for
// one (both told, before any byte is unpacked), an entry not listed or a
// listed file missing, a size or checksum not as listed, more than
// PackMaxUnpackedBytes or PackMaxFiles, or `progress` stopped.
std::unique_ptr<UnpackedPack> unpackPack(const QString &packPath, const QString &besideFolder, QString *error,
                                         const PackProgress &progress = {});

// Looks in `folder` for the scratch folders of imports whose process is
// gone (killed, or the machine switched off): a merge whose plan was
// complete is finished (the replaced files given to `discard`), any other
// is undone, and the folder removed. One in use by a running import is
// left alone. What was done, for the user, one line each.
QStringList recoverInterruptedImports(const QString &folder, const PackDiscard &discard);

// The name a new library of this title gets in `parentFolder`: a plain
// folder name a FAT stick holds (no character it refuses, no dot or space at
// the end, no control, direction or zero-width character, composed form,
// no longer in bytes than the disk takes), with " (2)", " (3)"… when that
// is taken. `notice` says why it is not the title itself, when a title too
// long had to be shortened.
QString newLibraryName(const QString &title, const QString &parentFolder, QString *notice = nullptr);

// The file name a pack of this title is offered under: the title as a
// plain name a FAT stick holds, with ".zdaniomat".
QString packFileNameFor(const QString &title);

// The sentence a pack's file belongs to: its name less its extension.
QString packFileSentence(const QString &fileName);

}  // namespace zd
