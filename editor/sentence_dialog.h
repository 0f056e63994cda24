#pragma once
// Asks for the sentence of a photo (a new one, or one of the library being
// renamed). As the sentence is typed it shows the words as the child will
// see them, and why a sentence cannot be used; it can be accepted only
// when it names a picture the exercise takes.

#include <QDialog>

#include <memory>

namespace Ui {
class SentenceDialog;
}

namespace zd {

class SentenceDialog : public QDialog {
    Q_OBJECT
public:
    // `picture` is shown above the field; `caption` names the file the
    // sentence is for; `accept` is the OK button's text.
    SentenceDialog(const QImage &picture, const QString &caption, const QString &sentence,
                   const QString &acceptText, QWidget *parent = nullptr);
    ~SentenceDialog() override;

    // The longest file name the library's disk takes, in bytes; a sentence
    // too long for it cannot be accepted.
    void setLongestFileName(int bytes);

    // Adds the button that goes on to the next photo without this one.
    void offerSkip();
    // Whether the user asked to skip this photo.
    bool skipped() const { return m_skipped; }

    QString sentence() const;

    // The words as the child will see them, for the preview: each word on a
    // label of its own.
    static QString previewHtml(const QString &sentence);

private slots:
    void EZdanieChange(const QString &text);

private:
    std::unique_ptr<Ui::SentenceDialog> ui;
    bool m_skipped = false;
    int m_longestFileName;
};

}  // namespace zd
