#include "viewer3d/ui/video_recorder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace zov::viewer3d {

struct VideoRecorder::Impl {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scale = nullptr;
    int width = 0, height = 0;
    int64_t next = 0;
    int frames = 0;
    QString error;

    bool fail(const QString& text) {
        error = text;
        release();
        return false;
    }
    bool drain(AVFrame* input) {
        if (avcodec_send_frame(codec, input) < 0)
            return false;
        for (;;) {
            const int r = avcodec_receive_packet(codec, packet);
            if (r == AVERROR(EAGAIN) || r == AVERROR_EOF)
                return true;
            if (r < 0)
                return false;
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(format, packet) < 0)
                return false;
        }
    }
    void release() {
        sws_freeContext(scale);
        scale = nullptr;
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        if (format != nullptr) {
            if (format->pb != nullptr)
                avio_closep(&format->pb);
            avformat_free_context(format);
            format = nullptr;
        }
    }
};

VideoRecorder::VideoRecorder() : m(std::make_unique<Impl>()) {}
VideoRecorder::~VideoRecorder() {
    close();
}

bool VideoRecorder::open(const QString& fileName, int width, int height, int framesPerSecond) {
    close();
    m->error.clear();
    m->width = std::max(2, width & ~1);
    m->height = std::max(2, height & ~1);
    m->frames = 0;
    m->next = 0;
    const QByteArray name = fileName.toLocal8Bit();
    if (avformat_alloc_output_context2(&m->format, nullptr, "avi", name.constData()) < 0 ||
        m->format == nullptr)
        return m->fail(QStringLiteral("Filmformatet AVI findes ikke"));
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (encoder == nullptr)
        return m->fail(QStringLiteral("Film-codec'en MJPEG findes ikke"));
    m->stream = avformat_new_stream(m->format, nullptr);
    m->codec = avcodec_alloc_context3(encoder);
    if (m->stream == nullptr || m->codec == nullptr)
        return m->fail(QStringLiteral("Filmen kan ikke oprettes"));
    m->codec->width = m->width;
    m->codec->height = m->height;
    m->codec->pix_fmt = AV_PIX_FMT_YUVJ420P;
    m->codec->time_base = AVRational{1, std::max(1, framesPerSecond)};
    m->codec->framerate = AVRational{std::max(1, framesPerSecond), 1};
    m->codec->flags |= AV_CODEC_FLAG_QSCALE;
    m->codec->global_quality = FF_QP2LAMBDA * 3;
    if (m->format->oformat->flags & AVFMT_GLOBALHEADER)
        m->codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(m->codec, encoder, nullptr) < 0)
        return m->fail(QStringLiteral("Film-codec'en kan ikke åbnes"));
    avcodec_parameters_from_context(m->stream->codecpar, m->codec);
    m->stream->time_base = m->codec->time_base;
    if (avio_open(&m->format->pb, name.constData(), AVIO_FLAG_WRITE) < 0)
        return m->fail(QStringLiteral("Filen %1 kan ikke oprettes").arg(fileName));
    if (avformat_write_header(m->format, nullptr) < 0)
        return m->fail(QStringLiteral("Filen %1 kan ikke skrives").arg(fileName));
    m->frame = av_frame_alloc();
    m->packet = av_packet_alloc();
    m->frame->format = m->codec->pix_fmt;
    m->frame->width = m->width;
    m->frame->height = m->height;
    if (av_frame_get_buffer(m->frame, 0) < 0)
        return m->fail(QStringLiteral("Filmen kan ikke oprettes"));
    return true;
}

bool VideoRecorder::addFrame(const QImage& picture) {
    if (!isOpen())
        return false;
    QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    if (rgb.width() != m->width || rgb.height() != m->height)
        rgb = rgb.scaled(m->width, m->height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m->scale =
        sws_getCachedContext(m->scale, m->width, m->height, AV_PIX_FMT_RGB24, m->width, m->height,
                             AV_PIX_FMT_YUVJ420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (m->scale == nullptr || av_frame_make_writable(m->frame) < 0)
        return false;
    const uint8_t* source[1] = {rgb.constBits()};
    const int stride[1] = {int(rgb.bytesPerLine())};
    sws_scale(m->scale, source, stride, 0, m->height, m->frame->data, m->frame->linesize);
    m->frame->pts = m->next++;
    if (!m->drain(m->frame)) {
        m->error = QStringLiteral("Filmbilledet kan ikke skrives");
        return false;
    }
    ++m->frames;
    return true;
}

bool VideoRecorder::close() {
    if (!isOpen()) {
        m->release();
        return true;
    }
    bool ok = m->drain(nullptr);
    ok = av_write_trailer(m->format) == 0 && ok;
    m->release();
    return ok;
}

bool VideoRecorder::isOpen() const {
    return m->format != nullptr && m->frame != nullptr;
}
int VideoRecorder::frames() const {
    return m->frames;
}
QString VideoRecorder::error() const {
    return m->error;
}

} // namespace zov::viewer3d
