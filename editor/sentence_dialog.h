#pragma once
// Asks for the sentence of a photo (a new one, or one of the library being
// renamed). As the sentence is typed it shows the words as the child will
// see them, and why a sentence cannot be used; it can be accepted only
// when it names a picture the exercise takes. Below it, the picture's data
// beyond its name: extra words dealt among the sentence's, and other right
// orders of its words, arranged as chips and added one by one.

#include "picture_extras.h"

#include <QDialog>

#include <memory>
#include <optional>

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

    // The picture's data to start with (its unknown keys are kept).
    void setExtras(const PictureExtras &extras);
    // The picture's data file cannot be read: its section only says why,
    // and extras() is empty (the file stays as it is).
    void setExtrasProblem(const QString &problem);
    // The data for the sentence: the extra words and the other orders that
    // fit it (an order that no longer fits the sentence as typed is left
    // out, as the dialog shows); empty when the file is not to be touched.
    std::optional<PictureExtras> extras() const;

    // The words as the child will see them, for the preview: each word on a
    // label of its own.
    static QString previewHtml(const QString &sentence);

private slots:
    void EZdanieChange(const QString &text);
    void EDodatkoweChange();
    void BWlewoClick();
    void BWprawoClick();
    void BDodajSzykClick();
    void BUsunSzykClick();

private:
    // The words of the extra words' field.
    QStringList extraWords() const;
    // The chips filled again with the sentence's words in its order, each
    // as wide as its word, in a row as tall as a chip.
    void fillChips();
    // Moves the chosen chip by `step` places.
    void moveChip(int step);
    // The list of added orders shown again against the typed sentence, and
    // whether the data can be accepted.
    void showExtras();
    bool extrasAcceptable() const;
    void updateAccept();

    std::unique_ptr<Ui::SentenceDialog> ui;
    bool m_skipped = false;
    int m_longestFileName;
    bool m_sentenceGood = false;
    QList<QStringList> m_orders;
    QJsonObject m_unknown;
    // The words' places in the recording, kept for as many words.
    std::optional<WordTimings> m_wordTimings;
    QString m_extrasProblem;
};

}  // namespace zd
