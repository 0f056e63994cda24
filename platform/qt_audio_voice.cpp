#include "qt_audio_voice.h"

#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>

namespace zd {

struct QtAudioVoice::Impl {
    std::unique_ptr<QAudioSink> sink;
    std::unique_ptr<QBuffer> buffer;
    QByteArray data;
};

QtAudioVoice::QtAudioVoice() : d(std::make_unique<Impl>()) {}
QtAudioVoice::~QtAudioVoice() { stop(); }

void QtAudioVoice::warmUp() {}

void QtAudioVoice::play(const Sound &sound)
{
    stop();
    d->data = sound.samples;
    d->buffer = std::make_unique<QBuffer>(&d->data);
    d->buffer->open(QIODevice::ReadOnly);
    d->sink = std::make_unique<QAudioSink>(QMediaDevices::defaultAudioOutput(), sound.format);
    d->sink->start(d->buffer.get());
}

void QtAudioVoice::stop()
{
    if (d->sink)
        d->sink->stop();
    d->sink.reset();
    d->buffer.reset();
}

}  // namespace zd
