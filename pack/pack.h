#pragma once
// An exercise pack: a whole picture library in one file to share,
// "NAME.zdaniomat". It is a plain ZIP file holding the library's files side
// by side (no folders) and "manifest.json", which lists every file with its
// size and SHA-256 (format in docs/library-format.md, "Packs").
//
// A pack comes from anyone, so reading one trusts nothing: the whole pack
// is unpacked into a temporary folder beside where it goes and checked
// there, and only a pack found good in every part is moved into place. A
// refused pack leaves nothing behind.

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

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
// Nothing else (no other files, no subfolders).
QList<PackSource> packSources(const QString &library);
// The pictures of those whose names a FAT stick cannot hold.
QStringList fatUnsafePictures(const QString &library);

// Writes the library as a pack at `packPath`, through a new temporary file
// in the pack's folder renamed into place (an entry of that name, a link
// too, is replaced; nothing is written through it). Refused, with the
// reason in Polish and nothing written, when a name is one a FAT stick
// cannot hold (fatUnsafePictures), or two files would share a name.
bool writePack(const QString &library, const QString &packPath, const QString &title, const QString &author,
               QString *error);

// A pack unpacked and checked, in a temporary folder that goes with it.
class UnpackedPack {
public:
    ~UnpackedPack();
    UnpackedPack(const UnpackedPack &) = delete;
    UnpackedPack &operator=(const UnpackedPack &) = delete;

    const PackManifest &manifest() const { return m_manifest; }
    QString folder() const { return m_folder; }

    // The pack's pictures' sentences (and "oklaski", "zle") of which the
    // library at `library` already has a file: the picture, its recording
    // or its data file, in any spelling of the same composed form.
    QStringList conflicts(const QString &library) const;

    // Moves the whole unpacked folder to a new library in `parentFolder`,
    // named after the pack's title (made unique: "Zwierzęta (2)"). Its
    // path, or empty with the reason in Polish.
    QString placeAsNewLibrary(const QString &parentFolder, QString *error);

    // Moves the pack's files into the library. A sentence among the
    // conflicts comes only when it is in `replace`: the library's own
    // files of that sentence are first given to `discard` (the trash),
    // which says whether it took them. The others are left out. The names
    // added go to *added. On failure the files moved so far go back and
    // `error` says why.
    bool mergeInto(const QString &library, const QSet<QString> &replace,
                   const std::function<bool(const QString &path, QString *error)> &discard, QStringList *added,
                   QString *error);

private:
    friend std::unique_ptr<UnpackedPack> unpackPack(const QString &, const QString &, QString *);
    UnpackedPack() = default;
    QString m_folder;
    PackManifest m_manifest;
};

// Unpacks and checks the pack at `packPath` in a new temporary folder in
// `besideFolder` (on the disk it will go to). Null, with the reason in
// Polish and nothing left, when anything about it is wrong: not a ZIP or
// cut short, a missing or unknown manifest, an entry that is no regular
// file, a name that is not a plain file name of a library (or one the
// exercise refuses), an entry not listed or a listed file missing, a size
// or checksum not as listed, more than PackMaxUnpackedBytes or
// PackMaxFiles.
std::unique_ptr<UnpackedPack> unpackPack(const QString &packPath, const QString &besideFolder, QString *error);

// The name a new library of this title gets in `parentFolder`: the title
// as a plain folder name, with " (2)", " (3)"… when that is taken.
QString newLibraryName(const QString &title, const QString &parentFolder);

// The sentence a pack's file belongs to: its name less its extension.
QString packFileSentence(const QString &fileName);

}  // namespace zd
