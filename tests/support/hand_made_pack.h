#pragma once
// ZIP files made by a test itself, through libarchive, to stand for packs
// made by anyone: hostile ones, encrypted ones, or ones the program's own
// writer refuses to make (two names a USB stick takes for one).

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <archive.h>
#include <archive_entry.h>

#include <locale.h>

namespace zd::test {

inline QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One entry of a ZIP file made by the test.
struct Entry {
    enum Kind { File, Symlink, Directory };
    Entry(const QByteArray &name = {}, const QByteArray &data = {}, Kind kind = File, const QByteArray &linkTarget = {})
        : name(name), data(data), kind(kind), linkTarget(linkTarget)
    {
    }
    QByteArray name;  // UTF-8, as stored
    QByteArray data;
    Kind kind;
    QByteArray linkTarget;
};

// Writes a ZIP file through libarchive, the names as UTF-8 bytes.
// With a passphrase, every entry is encrypted (the traditional ZIP way).
inline bool writeZip(const QString &path, const QList<Entry> &entries, const QByteArray &passphrase = {})
{
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    locale_t previous = uselocale(utf8);
    struct archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_set_format_option(zip, "zip", "hdrcharset", "UTF-8");
    if (!passphrase.isEmpty()) {
        archive_write_set_format_option(zip, "zip", "encryption", "zipcrypt");
        archive_write_set_passphrase(zip, passphrase.constData());
    }
    bool ok = archive_write_open_filename(zip, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Entry &entry : entries) {
        struct archive_entry *header = archive_entry_new();
        archive_entry_set_pathname_utf8(header, entry.name.constData());
        archive_entry_set_perm(header, 0644);
        switch (entry.kind) {
        case Entry::File:
            archive_entry_set_filetype(header, AE_IFREG);
            archive_entry_set_size(header, entry.data.size());
            break;
        case Entry::Symlink:
            archive_entry_set_filetype(header, AE_IFLNK);
            archive_entry_set_symlink(header, entry.linkTarget.constData());
            break;
        case Entry::Directory:
            archive_entry_set_filetype(header, AE_IFDIR);
            archive_entry_set_perm(header, 0755);
            break;
        }
        ok = ok && archive_write_header(zip, header) == ARCHIVE_OK;
        if (entry.kind == Entry::File && !entry.data.isEmpty())
            ok = ok && archive_write_data(zip, entry.data.constData(), entry.data.size()) == entry.data.size();
        archive_entry_free(header);
    }
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    uselocale(previous);
    freelocale(utf8);
    return ok;
}

struct Listed {
    QString name;
    qint64 size;
    QByteArray sha256;
};

inline QByteArray manifestOf(const QList<Listed> &files, int version = 1)
{
    QJsonArray list;
    for (const Listed &file : files) {
        list.append(QJsonObject{{QStringLiteral("name"), file.name},
                                {QStringLiteral("size"), double(file.size)},
                                {QStringLiteral("sha256"), QString::fromLatin1(file.sha256)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("zdaniomat-pakiet")},
                                     {QStringLiteral("version"), version},
                                     {QStringLiteral("title"), QStringLiteral("Obcy")},
                                     {QStringLiteral("author"), QString()},
                                     {QStringLiteral("files"), list}})
        .toJson();
}

// The manifest telling the truth about these entries.
inline QByteArray honestManifest(const QList<Entry> &entries)
{
    QList<Listed> files;
    for (const Entry &entry : entries)
        files.append({QString::fromUtf8(entry.name), entry.data.size(), sha256(entry.data)});
    return manifestOf(files);
}

}  // namespace zd::test
