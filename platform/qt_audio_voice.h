#pragma once
// One voice of the real audio device, through Qt Multimedia's QAudioSink.

#include "platform.h"

#include <memory>

namespace zd {

class QtAudioVoice : public AudioVoice {
public:
    QtAudioVoice();
    ~QtAudioVoice() override;

    // Opens the default output once, so that the first sound is not late.
    void warmUp();

    void play(const Sound &sound) override;
    void stop() override;
    qint64 heardMs() const override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

}  // namespace zd
