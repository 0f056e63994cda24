#pragma once
// The about window: the program's name and version, a few words about it,
// its logo and a link to its user guide.

#include <QDialog>
#include <QString>

#include <memory>

class QShowEvent;

namespace Ui {
class TFOprogramie;
}

namespace zd {

class TFOprogramie : public QDialog {
    Q_OBJECT
public:
    // `parent` is the exercise window: the about window opens at a fixed
    // offset from wherever it stands.
    explicit TFOprogramie(QWidget *parent = nullptr);
    ~TFOprogramie() override;

    // The user guide page the logo and the link open (guidePath() unless
    // set otherwise).
    QString guidePath() const { return m_guidePath; }
    void setGuidePath(const QString &path) { m_guidePath = path; }

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    // ---- window events ----
    void FormCreate();
    void FormShow();

    // ---- controls ----
    void Button1Click();
    // The logo and the link both open the user guide.
    void Image1Click();
    void Image1MouseEnter();
    void Image1MouseLeave();
    void LWebLinkMouseEnter();
    void LWebLinkMouseLeave();

private:
    void applyDesignFonts();
    void wireHandlers();

    std::unique_ptr<Ui::TFOprogramie> ui;
    QString m_guidePath;
};

// The first line of the text: the program's name and version. ZD_VERSION
// is the version of project() in the top-level CMakeLists.txt.
inline constexpr char AboutTitleLine[] = "Zdaniomat - wersja " ZD_VERSION;

}  // namespace zd
