#include "frontends/sdl/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <mutex>

#include "frontends/sdl/media_uri.h"

namespace game {

namespace {

// A picture bigger than this is scaled down as it is decoded: no advert slot
// shows more, and each queued frame costs its pixels.
constexpr int kLargestSide = 960;

std::string why(int error) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(error, text, sizeof text);
  return text;
}

int interrupted(void* cancel) { return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0; }

// Opens the decoder of the best stream of `type`; -1 when there is none that opens.
int openStream(AVFormatContext* format, AVMediaType type, int related, AVCodecContext*& codec) {
  const AVCodec* decoder = nullptr;
  int index = av_find_best_stream(format, type, -1, related, &decoder, 0);
  if (index < 0 || !decoder) return -1;
  codec = avcodec_alloc_context3(decoder);
  if (!codec || avcodec_parameters_to_context(codec, format->streams[index]->codecpar) < 0) return -1;
  // One thread: a few hundred pixels wide decodes in well under a frame, and
  // every decoding thread holds frames of its own.
  codec->thread_count = 1;
  if (avcodec_open2(codec, decoder, nullptr) < 0) return -1;
  return index;
}

}  // namespace

struct VideoDecoder::Parts {
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  int videoStream = -1;
  int audioStream = -1;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  SwsContext* scale = nullptr;
  SwrContext* resample = nullptr;
  int sampleRate = 0;
  std::int64_t start = 0;
  double timeBase = 0;
  double lastSeconds = -1;
  bool flushed = false;  // the end of the file was read: the decoder gives what it holds

  ~Parts() {
    sws_freeContext(scale);
    swr_free(&resample);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    avformat_close_input(&format);
  }

  void addSound(std::vector<std::int16_t>& sound);
  void toRgba(VideoFrame& out);
};

VideoDecoder::VideoDecoder(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}
VideoDecoder::~VideoDecoder() = default;

Result<std::unique_ptr<VideoDecoder>> VideoDecoder::open(const std::string& uri, int sampleRate,
                                                         const std::atomic<bool>& cancel) {
  static std::once_flag started;
  std::call_once(started, [] {
    // FFmpeg would log to stderr: its faults reach the player as our own message.
    av_log_set_level(AV_LOG_QUIET);
    avformat_network_init();  // TLS for https creatives
  });

  std::string url;
  const char* protocols = nullptr;
  if (isHttpUri(uri)) {
    url = uri;
    protocols = "http,https,tcp,tls,crypto";
  } else if (auto path = filePathOf(uri)) {
    url = "file:" + *path;
    protocols = "file";
  } else {
    return fail("cannot play " + uri + ": not an http, https or file URI");
  }
  auto parts = std::make_unique<Parts>();
  if (!parts->packet || !parts->frame) return fail("cannot play " + uri + ": out of memory");
  parts->sampleRate = sampleRate;
  parts->format = avformat_alloc_context();
  if (!parts->format) return fail("cannot play " + uri + ": out of memory");
  parts->format->interrupt_callback = {&interrupted, const_cast<std::atomic<bool>*>(&cancel)};
  AVDictionary* options = nullptr;
  // Only the creative's own protocol: a file may not point the demuxer elsewhere.
  av_dict_set(&options, "protocol_whitelist", protocols, 0);
  av_dict_set(&options, "rw_timeout", "10000000", 0);  // microseconds without a byte: a stalled server
  int opened = avformat_open_input(&parts->format, url.c_str(), nullptr, &options);
  av_dict_free(&options);
  if (opened < 0) return fail("cannot play " + uri + ": " + why(opened));
  if (int found = avformat_find_stream_info(parts->format, nullptr); found < 0) {
    return fail("cannot play " + uri + ": " + why(found));
  }
  parts->videoStream = openStream(parts->format, AVMEDIA_TYPE_VIDEO, -1, parts->video);
  if (parts->videoStream < 0) return fail("cannot play " + uri + ": no video in it that can be decoded");
  if (sampleRate > 0) {
    parts->audioStream = openStream(parts->format, AVMEDIA_TYPE_AUDIO, parts->videoStream, parts->audio);
    if (parts->audioStream < 0) avcodec_free_context(&parts->audio);  // a silent video plays on
  }
  const AVStream* stream = parts->format->streams[parts->videoStream];
  parts->start = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
  parts->timeBase = av_q2d(stream->time_base);
  return std::unique_ptr<VideoDecoder>(new VideoDecoder(std::move(parts)));
}

bool VideoDecoder::next(VideoFrame& frame, std::vector<std::int16_t>& sound) {
  Parts& p = *parts_;
  for (;;) {
    int got = avcodec_receive_frame(p.video, p.frame);
    if (got == 0) {
      p.toRgba(frame);
      av_frame_unref(p.frame);
      return true;
    }
    if (got != AVERROR(EAGAIN) || p.flushed) {
      if (got != AVERROR_EOF && got != AVERROR(EAGAIN)) fault_ = why(got);
      return false;
    }
    int read = av_read_frame(p.format, p.packet);
    if (read < 0) {
      if (read != AVERROR_EOF) {
        fault_ = why(read);
        return false;
      }
      // The end of the file: the decoder still holds its last pictures.
      avcodec_send_packet(p.video, nullptr);
      p.flushed = true;
      continue;
    }
    if (p.packet->stream_index == p.videoStream) {
      avcodec_send_packet(p.video, p.packet);  // a damaged packet is skipped: the next key frame mends it
    } else if (p.packet->stream_index == p.audioStream && avcodec_send_packet(p.audio, p.packet) == 0) {
      while (avcodec_receive_frame(p.audio, p.frame) == 0) {
        p.addSound(sound);
        av_frame_unref(p.frame);
      }
    }
    av_packet_unref(p.packet);
  }
}

void VideoDecoder::Parts::toRgba(VideoFrame& out) {
  const int w = frame->width, h = frame->height;
  const double shrink = std::min(1.0, static_cast<double>(kLargestSide) / std::max(w, h));
  const int outW = std::max(1, static_cast<int>(std::lround(w * shrink)));
  const int outH = std::max(1, static_cast<int>(std::lround(h * shrink)));
  scale = sws_getCachedContext(scale, w, h, static_cast<AVPixelFormat>(frame->format), outW, outH, AV_PIX_FMT_RGBA,
                               SWS_BILINEAR, nullptr, nullptr, nullptr);
  out.width = outW;
  out.height = outH;
  out.rgba.resize(static_cast<std::size_t>(outW) * outH * 4);
  if (scale) {
    std::uint8_t* planes[4] = {out.rgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {outW * 4, 0, 0, 0};
    sws_scale(scale, frame->data, frame->linesize, 0, h, planes, strides);
  }
  const std::int64_t at = frame->best_effort_timestamp;
  // A frame without a time follows the one before it.
  out.seconds = at == AV_NOPTS_VALUE ? lastSeconds + 1.0 / 30 : static_cast<double>(at - start) * timeBase;
  lastSeconds = out.seconds;
}

void VideoDecoder::Parts::addSound(std::vector<std::int16_t>& sound) {
  if (!resample) {
    AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
    if (swr_alloc_set_opts2(&resample, &mono, AV_SAMPLE_FMT_S16, sampleRate, &frame->ch_layout,
                            static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr) < 0 ||
        swr_init(resample) < 0) {
      swr_free(&resample);
      avcodec_free_context(&audio);  // sound it cannot convert is left out; the picture plays on
      audioStream = -1;
      return;
    }
  }
  const int room = swr_get_out_samples(resample, frame->nb_samples);
  if (room <= 0) return;
  const std::size_t had = sound.size();
  sound.resize(had + static_cast<std::size_t>(room));
  std::uint8_t* out = reinterpret_cast<std::uint8_t*>(sound.data() + had);
  int made = swr_convert(resample, &out, room, const_cast<const std::uint8_t**>(frame->extended_data),
                         frame->nb_samples);
  sound.resize(had + static_cast<std::size_t>(std::max(made, 0)));
}

}  // namespace game
