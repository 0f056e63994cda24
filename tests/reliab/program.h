#pragma once
// The whole program in a test: a working directory of its own with the
// picture library "Zasoby" and a TEMP folder, the three windows created in
// the program's order and connected as the program connects them, over the
// recording platform, and a child's and an adult's hands: dragging the
// words in the right or a wrong order, reshuffling, skipping, the hints,
// and changing the settings and the folder. Also a listing of files to
// prove that nothing is written.

#include "env_scope.h"
#include "fake_platform.h"
#include "test_windows.h"
#include "tetykieta.h"
#include "timage.h"
#include "tshape.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace zd::test {

// What a file is: enough to see any write, replacement or removal.
struct FileState {
    char kind = '?';  // f file, d folder, l symbolic link
    qint64 size = 0;
    qint64 mtimeNs = 0;
    qint64 inode = 0;
    QString linkTarget;
    bool operator==(const FileState &) const = default;
};

// Every entry under the folder (hidden ones too, links not followed), by
// path relative to it. Raw byte names are kept as bytes.
inline QMap<QByteArray, FileState> listTree(const QString &root)
{
    QMap<QByteArray, FileState> out;
    const QByteArray base = QFile::encodeName(root);
    std::function<void(const QByteArray &)> walk = [&](const QByteArray &rel) {
        QDir dir(QFile::decodeName(base + rel));
        const QStringList names =
            dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString &name : names) {
            const QByteArray r = rel + '/' + QFile::encodeName(name);
            struct stat st {};
            if (::lstat((base + r).constData(), &st) != 0)
                continue;
            FileState s;
            s.kind = S_ISDIR(st.st_mode) ? 'd' : S_ISLNK(st.st_mode) ? 'l' : 'f';
            // A folder changes with its entries, which are listed themselves.
            if (s.kind != 'd') {
                s.size = qint64(st.st_size);
                s.mtimeNs = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
            }
            s.inode = qint64(st.st_ino);
            if (s.kind == 'l')
                s.linkTarget = QFile::symLinkTarget(QFile::decodeName(base + r));
            out.insert(r, s);
            if (s.kind == 'd' && (st.st_mode & S_IXUSR))
                walk(r);
        }
    };
    walk(QByteArray());
    return out;
}

inline QByteArray sha1Of(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(&f);
    return h.result().toHex();
}

// Resident memory of this process, in MiB.
inline double residentMiB()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> parts = f.readAll().split(' ');
    return parts.size() > 1 ? parts[1].toDouble() * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// A working directory "work" holding "Zasoby", and a folder "temp" for TEMP.
class Program {
public:
    explicit Program(FakePlatform &fake) : fake(fake), m_oldCurrent(QDir::currentPath())
    {
        root = m_root.path();
        work = root + QStringLiteral("/work");
        zasoby = work + QStringLiteral("/Zasoby");
        temp = root + QStringLiteral("/temp");
        QDir().mkpath(zasoby);
        QDir().mkpath(temp);
        // The user's own TEMP, written in directly whatever the umask.
        QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QDir::setCurrent(work);
        work = QDir::currentPath();
        zasoby = work + QStringLiteral("/Zasoby");
        m_temp = std::make_unique<EnvScope>("TEMP", QFile::encodeName(temp));
    }
    ~Program()
    {
        op = nullptr;
        par = nullptr;
        w.reset();
        QDir::setCurrent(m_oldCurrent);
        // Everything made removable again (tests take permissions away) and
        // removed, also files whose names are no text.
        namespace fs = std::filesystem;
        const fs::path top(QFile::encodeName(root).toStdString());
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(top, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (!it->is_symlink())
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(top, ec);
    }
    Program(const Program &) = delete;
    Program &operator=(const Program &) = delete;

    // Points TEMP elsewhere (a null value unsets it).
    void setTemp(const QByteArray &value)
    {
        m_temp.reset();
        m_temp = std::make_unique<EnvScope>("TEMP", value);
    }

    // The start-up of the program: the three windows in order, then the
    // event loop shows the exercise window (unless the program has ended).
    // False when the program ended on the way.
    bool start()
    {
        w = std::make_unique<Windows>();
        w->createAll();
        op = w->op.get();
        par = w->par;
        if (ended())
            return false;
        op->show();
        if (!QTest::qWaitForWindowExposed(op))
            return false;
        return !ended();
    }

    bool ended() const { return !fake.exitCodes.isEmpty(); }

    // ---- the adult's and the child's actions ----

    // The buttons' handlers, run directly (whether or not the button could
    // be pressed now).
    void next() { runHandler(op, "BDalejClick"); }
    void skip() { runHandler(op, "BPominClick"); }
    void reshuffle() { runHandler(op, "BMieszjajClick"); }
    void hint() { runHandler(op, "BPodpowiedzClick"); }
    void speak() { runHandler(op, "BGrajClick"); }

    QString currentPicture() const { return w->pictures.fileName(); }
    // Words of the current sentence.
    int wordCount() const { return op->round().wordCount(); }
    // The label carrying word k (1 ... wordCount()) of the sentence.
    TEtykieta *word(int k) const { return op->wordLabel(op->round().labelForWord(k - 1)); }
    // The answer strip's edges: "ll" left, "lp" right, "lg" top, "ld"
    // bottom, and the snap line "ltrim".
    TShape *edge(const char *name) const { return control<TShape>(op, name); }
    TImage *picture() const { return control<TImage>(op, "Image1"); }
    QPushButton *button(const char *name) const { return control<QPushButton>(op, name); }
    QTimer *timer(const char *name) const { return control<QTimer>(op, name); }

    // A point of the label inside the window where the pointer reaches this
    // label and no other lying over it.
    QPoint grabPoint(TEtykieta *label) const
    {
        for (int y = label->height() / 2; y < label->height(); y += 3) {
            for (int x = 0; x < label->width(); x += 3) {
                const QPoint p = label->mapTo(op, QPoint(x, y));
                if (op->rect().contains(p) && op->childAt(p) == label)
                    return p;
            }
        }
        for (int y = 0; y < label->height(); ++y) {
            for (int x = 0; x < label->width(); ++x) {
                const QPoint p = label->mapTo(op, QPoint(x, y));
                if (op->rect().contains(p) && op->childAt(p) == label)
                    return p;
            }
        }
        return label->mapTo(op, QPoint(0, 0));
    }

    // Presses on the label, moves it by `delta` in a few steps, releases.
    void drag(TEtykieta *label, QPoint delta, int steps = 3)
    {
        QWindow *win = op->windowHandle();
        const QPoint start = grabPoint(label);
        QTest::mousePress(win, Qt::LeftButton, {}, start);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(win, start + delta * i / steps);
        QTest::mouseRelease(win, Qt::LeftButton, {}, start + delta);
    }

    // Puts the words into the strip, word order[0] leftmost. Every word
    // lands at its own Left, a little below the strip's top edge.
    void arrange(const QList<int> &order)
    {
        const int n = int(order.size());
        const int first = edge("ll")->x() + 4;
        const int span = std::max(n, edge("lp")->x() - first - 12);
        for (int i = 0; i < n; ++i) {
            TEtykieta *label = word(order[i]);
            const QPoint target(first + span * i / n, edge("lg")->y() + 2);
            drag(label, target - label->pos());

        }
    }

    // The words in the right order, then waits for the solved sentence
    // (the next-picture button comes on). False when it did not come.
    bool solve()
    {
        QList<int> order;
        for (int k = 1; k <= wordCount(); ++k)
            order << k;
        arrange(order);
        QPushButton *const nextButton = button("BDalej");
        QTimer *const orderOk = timer("TimerOrderOk");
        return QTest::qWaitFor([&] { return nextButton->isEnabled() && !orderOk->isActive(); }, 3000);
    }

    // Where the words stand, for a failure message.
    QString describe() const
    {
        QString out = QStringLiteral("strip x %1..%2 y %3..%4, snap %5; Solved %6, next %7;")
                          .arg(edge("ll")->x())
                          .arg(edge("lp")->x())
                          .arg(edge("lg")->y())
                          .arg(edge("ld")->y())
                          .arg(edge("ltrim")->y())
                          .arg(op->round().solved())
                          .arg(button("BDalej")->isEnabled());
        for (int k = 1; k <= wordCount(); ++k)
            out += QStringLiteral(" [%1 \"%2\" %3,%4 %5x%6]")
                       .arg(op->round().labelForWord(k - 1))
                       .arg(word(k)->text())
                       .arg(word(k)->x())
                       .arg(word(k)->y())
                       .arg(word(k)->width())
                       .arg(word(k)->height());
        return out;
    }

    // The words in an order that reads other than the right one (when
    // there are two words or more with different captions).
    void wrongOrder(std::mt19937 &gen)
    {
        QList<int> order;
        QStringList right;
        for (int k = 1; k <= wordCount(); ++k) {
            order << k;
            right << word(k)->text();
        }
        auto reads = [&] {
            QStringList r;
            for (int k : order)
                r << word(k)->text();
            return r;
        };
        for (int tries = 0; tries < 50 && reads() == right; ++tries)
            std::shuffle(order.begin(), order.end(), gen);
        arrange(order);
    }

    // Opens the settings window from the menu and, inside it, does what
    // `inside` does; then presses OK if it can be pressed. When OK stays
    // disabled (a refused folder), the folder edit is set to `fallback`
    // before OK, as a user must. Returns whether OK was enabled at once.
    bool inSettings(const std::function<void(TFParametry *)> &inside, const QString &fallback = QString())
    {
        bool okAtOnce = false;
        QTimer::singleShot(0, par, [&] {
            inside(par);
            QPushButton *const ok = control<QPushButton>(par, "BOK");
            okAtOnce = ok->isEnabled();
            if (!okAtOnce && !fallback.isEmpty())
                control<QLineEdit>(par, "DEKatalog")->setText(fallback);
            if (ok->isEnabled())
                ok->click();
            else
                par->reject();
        });
        runHandler(op, "ParametryClick");
        return okAtOnce;
    }

    bool changeFolder(const QString &folder, const QString &fallback = QString())
    {
        return inSettings([&](TFParametry *p) { control<QLineEdit>(p, "DEKatalog")->setText(folder); }, fallback);
    }

    FakePlatform &fake;
    // The program's windows and what they share, made by start().
    std::unique_ptr<Windows> w;
    TFOperacje *op = nullptr;
    TFParametry *par = nullptr;
    QString root, work, zasoby, temp;

private:
    QTemporaryDir m_root;
    QString m_oldCurrent;
    std::unique_ptr<EnvScope> m_temp;
};

}  // namespace zd::test
