/*
 * Implements the Platform interface over Qt and owns the two audio voices that voice() lends out,
 * so a reference from it must not outlive this object.
 */
#pragma once
// The production platform: real dialogs, the real screen and audio device.

#include "platform.h"

#include <memory>

namespace zd {

class QtAudioVoice;

class QtPlatform : public Platform {
public:
    QtPlatform();
    ~QtPlatform() override;

    void messageBox(const QString &text, const QString &caption, MessageIcon icon) override;
    void messageBoxWithDetails(const QString &text, const QString &details, const QString &caption,
                               MessageIcon icon) override;
    void errorDialog(const QString &text) override;
    QString chooseDirectory(QWidget *parent, const QString &start) override;
    void exitProcess(int code) override;
    QSize primaryScreenSize() override;
    QRect availableScreenArea() override;
    quint64 tickCount() override;
    AudioVoice &voice(int number) override;
    bool openUrl(const QUrl &url) override;

private:
    // Filled by the constructor and not reassigned in this class, so voice() dereferences them
    // without a null check.
    std::unique_ptr<QtAudioVoice> m_voices[2];
};

}  // namespace zd
